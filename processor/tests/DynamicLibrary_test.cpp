// The library loader this library carries (its own copy of the plug-in's), over dlopen.

#include "platform/DynamicLibrary.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {
namespace DynamicLibrary_test {

namespace {

using Corvane::WrapperLib::DynamicLibrary;
namespace fs = std::filesystem;

// A bundle folder "TestBundle.vst3" in a temporary folder, holding the stand-in binary.
class DynamicLibraryBundle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The binary's name has to repeat the folder's name without its extension, since the
        // loader derives the inner path from the bundle path.
        mBundle = mRoot / "TestBundle.vst3";
        fs::create_directories(mBundle / "Contents" / "x86_64-linux");
        fs::copy_file(TOLVA_TEST_BUNDLE_BINARY, mBundle / "Contents" / "x86_64-linux" / "TestBundle.so");
    }
    // The environment belongs to the whole process, so a value left behind would reach later
    // tests. TearDown also runs after a failed ASSERT.
    void TearDown() override { unsetenv("TOLVA_TEST_BUNDLE_ENTRY"); }

    // Standard output written while inAction runs.
    template <typename Action>
    static std::string Printed(Action inAction)
    {
        ::testing::internal::CaptureStdout();
        inAction();
        // Text still in the stdio buffer would otherwise be missing from the captured output.
        std::fflush(stdout);
        return ::testing::internal::GetCapturedStdout();
    }

    // Must be declared before mRoot, which is initialised from its path.
    testsupport::TempDir mFolder;
    const fs::path mRoot{mFolder.Path()};
    fs::path mBundle;
};

TEST(DynamicLibraryPlain, ResolvesExportedFunctionsAndReportsWhatIsMissing)
{
    DynamicLibrary library;
    EXPECT_FALSE(library.IsLoaded());
    // Asking an empty library has to give an empty function, which tests as false.
    EXPECT_FALSE(library.GetFunction<int>("CreateAnswer", true)) << "nothing loaded";

    // ASSERT rather than EXPECT, because calling an empty function below would throw.
    ASSERT_TRUE(library.Load(TOLVA_TEST_BUNDLE_BINARY, false));
    EXPECT_FALSE(library.IsBundle());
    const auto create = library.GetFunction<int>("CreateAnswer", true);
    ASSERT_TRUE(create);
    EXPECT_EQ(*create(), 42);

    EXPECT_FALSE(library.GetFunction<int>("NoSuchFunction", false));
    // The error text has to name the symbol, so that a failed lookup can be traced.
    EXPECT_NE(library.GetLastError().find("NoSuchFunction"), std::string::npos) << library.GetLastError();
}

TEST(DynamicLibraryPlain, FailedLoadKeepsTheLoadersText)
{
    DynamicLibrary library;
    EXPECT_FALSE(library.Load("/nonexistent/libNothing.so", false));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_NE(library.GetLastError().find("/nonexistent/libNothing.so"), std::string::npos) << library.GetLastError();
    // A null path must be reported as an ordinary failure.
    EXPECT_FALSE(library.Load(nullptr, false));
}

TEST_F(DynamicLibraryBundle, BundlePathOpensTheBinaryInsideAndCallsItsEntry)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.Load(mBundle.c_str(), true));
    EXPECT_TRUE(library.IsBundle());
    // Declared outside the lambda so that the result outlives the capture and can be called
    // afterwards.
    std::function<int*()> create;
    // A bundle whose entry succeeds prints nothing.
    EXPECT_EQ(Printed([&] { create = library.GetFunction<int>("CreateAnswer", true); }), "");
    ASSERT_TRUE(create);
    EXPECT_EQ(*create(), 42);

    // The comparison is exact, including the newline, which the entry messages in the tests below
    // don't have.
    EXPECT_EQ(Printed([&] { create = library.GetFunction<int>("Missing", false); }), "Function not found Missing\n");
    // The failed lookup also replaces the working function from the previous call with an empty
    // one.
    EXPECT_FALSE(create);
}

// Load still succeeds when the entry is going to refuse. The refusal appears at the first
// GetFunction, which prints the message, returns an empty function and leaves the library
// unloaded.
TEST_F(DynamicLibraryBundle, RefusedEntryClosesTheBundle)
{
    setenv("TOLVA_TEST_BUNDLE_ENTRY", "refuse", 1);
    DynamicLibrary library;
    ASSERT_TRUE(library.Load(mBundle.c_str(), true));
    std::function<int*()> create;
    EXPECT_EQ(Printed([&] { create = library.GetFunction<int>("CreateAnswer", true); }), "FAILED what happened here ??? ");
    EXPECT_FALSE(create);
    EXPECT_FALSE(library.IsLoaded());
}

TEST_F(DynamicLibraryBundle, BundleWithoutEntryStillResolves)
{
    // A plain library placed as a bundle binary has no module entry.
    fs::copy_file(TOLVA_ENGINE_LIBRARY, mBundle / "Contents" / "x86_64-linux" / "TestBundle.so",
                  fs::copy_options::overwrite_existing);
    DynamicLibrary library;
    // The trailing slash is deliberate: the last path component is then empty, and the loader must
    // still find the name "TestBundle".
    ASSERT_TRUE(library.Load((mBundle.string() + "/").c_str(), true));
    std::function<void*()> create;
    // Unlike a refusal, a missing entry only prints a message, and the function is still resolved.
    EXPECT_EQ(Printed([&] { create = library.GetFunction<void>("createDrennikVEngine", true); }),
              "Bundle Entry not found");
    EXPECT_TRUE(create);
}

TEST_F(DynamicLibraryBundle, MissingBundleBinaryFails)
{
    DynamicLibrary library;
    // This folder is never created. The error must contain the complete inner path, which shows
    // how the binary's name is built from "Other.vst3".
    EXPECT_FALSE(library.Load((mRoot / "Other.vst3").c_str(), true));
    EXPECT_NE(library.GetLastError().find("Other.vst3/Contents/x86_64-linux/Other.so"), std::string::npos)
        << library.GetLastError();
}

} // namespace

} // namespace DynamicLibrary_test
} // namespace
