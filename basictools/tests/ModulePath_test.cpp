/*
 * Checks path handling as pure text on literal paths, then compares the reported module path with
 * the one the system gives for the running program.
 */
#include "basictools/ModulePath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {
namespace ModulePath_test {

// Trailing slashes and backslashes are dropped first, then the text is cut at the last '/'. A
// backslash inside the path does not split it, so "C:\x\y" has no parent.
TEST(GetParentFolder, Table)
{
    const struct
    {
        const char* path;
        const char* parent;
    } cases[] = {
        {"/a/b/c", "/a/b"}, {"/a/b/c/", "/a/b"}, {"/a/b//", "/a"},    {"/a", ""},        {"a", ""},
        {"/", ""},          {"", ""},            {"/a/b\\", "/a"},   {"C:\\x\\y", ""},  {"a\\b/c", "a\\b"},
        {"//", ""},         {"a/b", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetParentFolder(c.path), c.parent) << c.path;
}

TEST(ModulePath, CurrentDirSegmentsCollapseInOnePass)
{
    EXPECT_EQ(CollapseCurrentDirSegments("/x/./y/./z"), "/x/y/z");
    // The search resumes after each replacement, so the second of two adjacent segments survives.
    EXPECT_EQ(CollapseCurrentDirSegments("/x/././y"), "/x/./y");
    EXPECT_EQ(CollapseCurrentDirSegments("/x/y"), "/x/y");
    EXPECT_EQ(CollapseCurrentDirSegments("./x"), "./x");
}

TEST(ModulePath, NamesTheModuleHoldingTheCode)
{
    // The test program links the code statically, so the module is the program itself.
    char expected[PATH_MAX];
    ASSERT_NE(realpath("/proc/self/exe", expected), nullptr);
    EXPECT_EQ(GetDyLibFullPath(), expected);
}

} // namespace ModulePath_test
} // namespace
