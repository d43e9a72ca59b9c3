// The search list of a plug-in binary inside its bundle, checked on a copy of a probe module
// placed in a temporary bundle tree, with HOME pointed at a temporary folder.
#include "basictools/StlUtils.h"
#include "basictools/tests/ProbeLibrary.h"
#include "basictools/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {
namespace SearchList_test {

using testsupport::ProbeLibrary;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Loads the probe from inside a made-up bundle, because the search list is derived from where the
// module file lies. The probe is declared last and therefore destroyed first, ahead of the
// environment overrides and the temporary folder.
class SearchListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The entries derived from the binary are expected with symbolic links resolved, so they
        // are compared against mRoot. Entries derived from HOME keep the path as given and use
        // mDir.Path().
        mRoot = std::filesystem::canonical(mDir.Path()).string();
        mBundle = mRoot + "/wc/build/Release/Tolva-Pre.vst3";
        const std::string binary = mBundle + "/Contents/x86_64-linux/Tolva-Pre.so";
        std::filesystem::create_directories(mBundle + "/Contents/x86_64-linux");
        // A copy is needed so that the loaded module has its path within the bundle.
        std::filesystem::copy_file(TOLVA_PROBE_A, binary);
        mProbe = std::make_unique<ProbeLibrary>(binary);
    }

    std::vector<std::string> SearchFolders()
    {
        std::vector<std::string> folders;
        // Empty tokens must be kept, since the eighth entry is an empty one and dropping it would
        // shift those behind it.
        Corvane::stlutils::tokenize(mProbe->SearchFolders(), folders, "\n", true);
        return folders;
    }

    TempDir mDir;
    ScopedEnv mData{"XDG_DATA_HOME", std::nullopt};
    // Set before the module's Resources exists, which reads it.
    ScopedEnv mHome{"HOME", mDir / "home"};
    std::string mRoot;
    std::string mBundle;
    std::unique_ptr<ProbeLibrary> mProbe;
};

} // namespace

TEST_F(SearchListTest, EntriesFollowTheBundleLayout)
{
    // The extension is cut off: Tolva-Pre.so gives Tolva-Pre.
    EXPECT_EQ(std::string(mProbe->ProductName()), "Tolva-Pre");
    EXPECT_EQ(std::string(mProbe->ProgramDataPath()), mDir.Path() + "/home/.local/share");

    const std::string binaryFolder = mBundle + "/Contents/x86_64-linux/";
    const std::string holder = mRoot + "/wc/build/Release/";
    const std::string contentsResources = mBundle + "/Contents/Resources/";
    const std::string programData = mDir.Path() + "/home/.local/share/Corvane/Tolva-Pre/";
    // Order is part of the check, since the first folder holding a file wins. The seventh entry is
    // reached from the bundle's holder by going up two levels, from wc/build/Release to wc.
    const std::vector<std::string> expected = {
        binaryFolder,
        binaryFolder + "resources/",
        contentsResources,
        contentsResources + "resources/",
        holder,
        holder + "resources/",
        mRoot + "/wc/data/resources/",
        "",
        mBundle + "/data/resources/",
        programData,
        programData + "resources/",
    };
    EXPECT_EQ(SearchFolders(), expected);
}

TEST_F(SearchListTest, FileIsFoundInTheFirstFolderThatHoldsIt)
{
    const std::vector<std::string> folders = SearchFolders();
    ASSERT_EQ(folders.size(), 11u);
    // Put the file into every non-empty entry, then take it away from the front one by one.
    std::vector<std::string> holding;
    for (const std::string& folder : folders)
    {
        if (folder.empty())
            continue;
        WriteFile(folder + "probe.xml", folder);
        holding.push_back(folder);
    }
    // Ten folders hold the file at first. Each round expects the frontmost remaining one and
    // removes its file, so the next round must move on by exactly one entry.
    for (const std::string& folder : holding)
    {
        const char* found = mProbe->FindFile("probe.xml");
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(std::string(found), folder);
        std::filesystem::remove(folder + "probe.xml");
    }
    EXPECT_EQ(mProbe->FindFile("probe.xml"), nullptr);

    // The resources folder, once set, comes first.
    const std::string resources = mRoot + "/res/";
    WriteFile(resources + "probe.xml", "r");
    // Put back into the first entry so that both places hold the file and the resources folder has
    // to win over it.
    WriteFile(folders[0] + "probe.xml", "b");
    mProbe->SetResourcesFolder(resources.c_str());
    EXPECT_EQ(std::string(mProbe->FindFile("probe.xml")), resources);
}

TEST_F(SearchListTest, NothingIsFoundThroughTheWorkingFolder)
{
    const std::string cwd = mRoot + "/cwd";
    WriteFile(cwd + "/stray.so", "x");
    char oldCwd[4096];
    ASSERT_NE(getcwd(oldCwd, sizeof(oldCwd)), nullptr);
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    const char* found = mProbe->FindFile("stray.so");
    // The directory is restored before the result is checked, so a failure does not affect later
    // tests.
    ASSERT_EQ(chdir(oldCwd), 0);
    EXPECT_EQ(found, nullptr);
}

} // namespace SearchList_test
} // namespace
