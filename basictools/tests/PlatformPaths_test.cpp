#include "platform/PlatformPaths.h"

#include "basictools/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
namespace PlatformPaths_test {

using Corvane::Platform::BundleBinaryPath;
using Corvane::Platform::CreateFolders;
using Corvane::Platform::LogFolderText;
using Corvane::Platform::ProgramDataFolder;
using Corvane::Platform::UserConfigFolder;
using testsupport::ScopedEnv;
using testsupport::TempDir;

TEST(PlatformPaths, XdgFoldersFollowTheEnvironment)
{
    TempDir dir;
    ScopedEnv home("HOME", dir.Path());
    {
        ScopedEnv data("XDG_DATA_HOME", std::nullopt);
        ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
        EXPECT_EQ(ProgramDataFolder(), dir.Path() + "/.local/share/");
        EXPECT_EQ(UserConfigFolder(), dir.Path() + "/.config/");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", "/srv/data");
        ScopedEnv config("XDG_CONFIG_HOME", "/srv/config/");
        EXPECT_EQ(ProgramDataFolder(), "/srv/data/");
        EXPECT_EQ(UserConfigFolder(), "/srv/config/");
    }
    {
        // Relative values are invalid and must not make lookups depend on the working folder.
        ScopedEnv data("XDG_DATA_HOME", "relative/data");
        ScopedEnv config("XDG_CONFIG_HOME", "");
        EXPECT_EQ(ProgramDataFolder(), dir.Path() + "/.local/share/");
        EXPECT_EQ(UserConfigFolder(), dir.Path() + "/.config/");
    }
}

TEST(PlatformPaths, RelativeHomeGivesNoFolder)
{
    ScopedEnv home("HOME", "relative-home");
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(ProgramDataFolder(), "");
}

TEST(PlatformPaths, LogFolderIsDesktopOrHome)
{
    TempDir dir;
    ScopedEnv home("HOME", dir.Path());
    EXPECT_EQ(LogFolderText(), dir.Path() + "/");
    std::filesystem::create_directories(dir / "Desktop");
    EXPECT_EQ(LogFolderText(), dir.Path() + "/Desktop/");
    ScopedEnv noHome("HOME", std::nullopt);
    EXPECT_EQ(LogFolderText(), "~/Desktop/");
}

TEST(PlatformPaths, BundleBinary)
{
    EXPECT_EQ(BundleBinaryPath("/p/Tolva-Pre.vst3"), "/p/Tolva-Pre.vst3/Contents/x86_64-linux/Tolva-Pre.so");
    EXPECT_EQ(BundleBinaryPath("/p/Tolva-Pre.vst3/"), "/p/Tolva-Pre.vst3/Contents/x86_64-linux/Tolva-Pre.so");
    EXPECT_EQ(BundleBinaryPath("Plain"), "Plain/Contents/x86_64-linux/Plain.so");
}

TEST(PlatformPaths, CreateFoldersMakesParents)
{
    TempDir dir;
    EXPECT_TRUE(CreateFolders(dir / "a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(CreateFolders(dir / "a/b/c")) << "existing folder";
    testsupport::WriteFile(dir / "file", "x");
    EXPECT_FALSE(CreateFolders(dir / "file/sub"));
    EXPECT_FALSE(CreateFolders(""));
}

} // namespace PlatformPaths_test
} // namespace
