#include "platform/PlatformPaths.h"

#include "basictools/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {
namespace PlatformPaths_test {

using Corvane::Platform::BundleBinaryPath;
using Corvane::Platform::CreateFolders;
using Corvane::Platform::LogFilePath;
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

// The home folder: $HOME when absolute, else the password database's home when absolute, else
// none. An empty or relative $HOME would put the user's files at the root or in the working folder.
TEST(PlatformPaths, HomeFolderIsAnAbsoluteHomeOrThePasswordDatabasesOrNone)
{
    const struct
    {
        const char* mHome;
        const char* mPasswordHome;
        const char* mChosen;
    } cases[] = {
        {"/home/u", "/srv/pw", "/home/u/"},
        {"/home/u/", "/srv/pw", "/home/u/"},
        {"", "/srv/pw", "/srv/pw/"},
        {"relative/home", "/srv/pw", "/srv/pw/"},
        {"~", "/srv/pw", "/srv/pw/"},
        {nullptr, "/srv/pw", "/srv/pw/"},
        {nullptr, "", ""},
        {"", "relative/pw", ""},
        {"relative/home", "", ""},
    };
    static const char* sPasswordHome = nullptr;
    for (const auto& c : cases)
    {
        sPasswordHome = c.mPasswordHome;
        EXPECT_EQ(Corvane::Platform::ChooseHomeFolder(c.mHome, [] { return std::string(sPasswordHome); }), c.mChosen)
            << (c.mHome ? c.mHome : "(unset)") << " / " << c.mPasswordHome;
    }
    // The password database is not asked when $HOME counts.
    EXPECT_EQ(Corvane::Platform::ChooseHomeFolder("/home/u", []() -> std::string { throw std::logic_error("asked"); }),
              "/home/u/");
}

// Every user folder follows the one home folder: with an empty or relative HOME and no XDG
// variables, none of them is relative or at the root.
TEST(PlatformPaths, UserFoldersFollowTheHomeFolder)
{
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    for (const char* home : {"", "relative-home"})
    {
        ScopedEnv scoped("HOME", std::string(home));
        const std::string chosen = Corvane::Platform::HomeFolder();
        EXPECT_TRUE(chosen.empty() || (chosen[0] == '/' && chosen != "/")) << chosen;
        EXPECT_EQ(ProgramDataFolder(), chosen.empty() ? "" : chosen + ".local/share/") << home;
        EXPECT_EQ(UserConfigFolder(), chosen.empty() ? "" : chosen + ".config/") << home;
    }
}

TEST(PlatformPaths, LogFileGoesToTheDesktopOrTheHome)
{
    TempDir dir;
    ScopedEnv home("HOME", dir.Path());
    EXPECT_EQ(LogFilePath("log.txt"), dir.Path() + "/log.txt");
    std::filesystem::create_directories(dir / "Desktop");
    EXPECT_EQ(LogFilePath("log.txt"), dir.Path() + "/Desktop/log.txt");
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
