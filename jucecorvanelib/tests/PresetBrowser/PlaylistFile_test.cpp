#include "jucecorvanelib/src/PresetBrowser/PlaylistFile.h"

#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/tests/PresetBrowser/DatabaseTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PlaylistFile_test {

namespace fs = std::filesystem;

// The playlist file lies in the product's user folder of the data folder, which is made when
// missing; without a data folder nothing is made anywhere, not even beside the host.
TEST(PlaylistFile, ThePathIsInTheUserFolderOfTheDataFolderAndWithoutOneNothingIsCreated)
{
    test::ScopedHome home;
    const fs::path data = home.Folder().Path() + "/data";
    PlaylistFile::GetPlaylistFilePath();
    const fs::path user = data / "Corvane" / PresetUtils::kThisProductName / "User";
    EXPECT_EQ(PlaylistFile::sPlaylistConfFile, (user / PlaylistFile::kPlaylistFileName).string());
    EXPECT_TRUE(fs::is_directory(user));
    EXPECT_EQ(PlaylistFile::sPresetsFolder, PresetUtils::GetPresetsFolder());

    // No data folder: HOME relative (ignored), no XDG_DATA_HOME and no home in the password
    // database.
    const fs::path host = home.Folder().Path() + "/host";
    fs::create_directories(host);
    const fs::path before = fs::current_path();
    fs::current_path(host);
    ::setenv("HOME", "relative", 1);
    ::unsetenv("XDG_DATA_HOME");
    testsupport::ScopedEnv noPasswordHome("TOLVA_TEST_PASSWORD_HOME", std::string());
    test::DatabaseLog log;
    PlaylistFile::GetPlaylistFilePath();
    fs::current_path(before);
    EXPECT_EQ(log.Count("Resources Folder not yet defined"), 1u) << log.Text();
    EXPECT_TRUE(fs::is_empty(host)) << "nothing made in the folder the host runs in";
    PlaylistFile::sPlaylistConfFile.clear();
    PlaylistFile::sPresetsFolder.clear();
}

} // namespace PlaylistFile_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
