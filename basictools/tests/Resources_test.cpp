/*
 * Exercises the Resources singleton against a throwaway home folder, checking which folders it
 * searches, in which order, and what it logs. Before each fixture test the logger and Resources
 * are built anew, with a sink attached to the logger, so folders and log lines from an earlier
 * test cannot leak in. The tests then set a resources folder or add paths, look files up, and
 * compare the reported folder with the list. The last test does without the fixture and watches
 * the program-data path follow a scoped home and return.
 */
#include "basictools/Resources.h"

#include "basictools/ModulePath.h"
#include "basictools/logger/CLog.h"
#include "basictools/tests/TestSupport.h"
#include "tests/support/ScopedHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {
namespace Resources_test {

using Corvane::Resources;
using testsupport::CapturingSink;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteFile;
using ::testing::HasSubstr;

namespace {

// The environment is changed in the constructor and the singletons are built in SetUp, so
// Resources first sees HOME when it already points into mDir.
class ResourcesTest : public ::testing::Test
{
protected:
    // mDir has a default initialiser and is declared before mHome, so it exists when the home path
    // is formed from it. Unsetting XDG_DATA_HOME makes the data path come from HOME on any
    // machine.
    ResourcesTest() : mHome("HOME", mDir / "home"), mData("XDG_DATA_HOME", std::nullopt) {}

    void SetUp() override
    {
        // Both instances are dropped first because the resources folder, the search list and the
        // log settings live in them; getInstance then makes new ones.
        CSingleton<Resources>::deleteInstance();
        CSingleton<CLog>::deleteInstance();
        // Attached before Resources is created, so anything it logs while starting reaches the
        // sink too.
        CSingleton<CLog>::getInstance()->mOutput = &mSink;
        mResources = CSingleton<Resources>::getInstance();
    }
    void TearDown() override
    {
        // mSink dies with the fixture, so the logger must let go of it before then.
        CSingleton<CLog>::getInstance()->mOutput = nullptr;
        CSingleton<Resources>::deleteInstance();
        CSingleton<CLog>::deleteInstance();
    }

    // The program-data product folder of this test program (search-list entry 10).
    std::string ProductDataFolder() const
    {
        // For a test program named "tests" this gives <mDir>/home/.local/share/Corvane/tests/. The
        // closing slash lets tests append a file name and compare the result directly with the
        // folder that FindFile reports.
        return mDir.Path() + "/home/.local/share/Corvane/" + mResources->GetProductName() + "/";
    }

    TempDir mDir;
    ScopedEnv mHome;
    ScopedEnv mData;
    CapturingSink mSink;
    // Owned by the singleton and valid from SetUp until TearDown deletes the instance.
    Resources* mResources = nullptr;
};

} // namespace

TEST_F(ResourcesTest, ProductNameAndProgramData)
{
    const std::string module = GetDyLibFullPath();
    // The product name is the module's file name. If the path held no slash, rfind would give
    // npos, and npos + 1 wraps to 0, so the whole path would be compared.
    EXPECT_EQ(mResources->GetProductName(), module.substr(module.rfind('/') + 1));
    // The data path carries no closing slash, unlike the folders of the search list.
    EXPECT_EQ(mResources->GetProgramDataPath(), mDir.Path() + "/home/.local/share");
}

TEST_F(ResourcesTest, SetResourcesFolderEndsWithSlash)
{
    // A slash is added where it is absent and never doubled: "/r" and "/r/" are both stored as
    // "/r/".
    const struct
    {
        const char* in;
        const char* stored;
    } cases[] = {{"/r", "/r/"}, {"/r/", "/r/"}, {"/a/b", "/a/b/"}};
    for (const auto& c : cases)
    {
        mResources->SetResourcesFolder(c.in);
        EXPECT_EQ(mResources->GetResourcesFolder(), c.stored);
    }
    EXPECT_TRUE(mSink.Lines().empty());

    // An empty folder stays empty and does not become "/", which would name the root. Setting and
    // reading it logs exactly one error.
    mResources->SetResourcesFolder("");
    EXPECT_EQ(mResources->GetResourcesFolder(), "");
    ASSERT_EQ(mSink.Lines().size(), 1u);
    EXPECT_THAT(mSink.Lines()[0], ::testing::EndsWith("| description     | error  | Resources Folder not yet defined\n"));
}

TEST_F(ResourcesTest, ResourcesFolderComesBeforeTheSearchList)
{
    // desc.xml lies in both places and only.xml just in the product folder, so the first lookup
    // shows the precedence and the second the fall-through to the search list.
    const std::string resources = mDir / "res/";
    WriteFile(resources + "desc.xml", "r");
    WriteFile(ProductDataFolder() + "desc.xml", "p");
    WriteFile(ProductDataFolder() + "only.xml", "p");
    mResources->SetResourcesFolder(resources);

    std::string folder;
    ASSERT_TRUE(mResources->FindFile("desc.xml", folder, true));
    // FindFile reports the folder with its closing slash, not the full path.
    EXPECT_EQ(folder, resources);
    ASSERT_TRUE(mResources->FindFile("only.xml", folder, true));
    EXPECT_EQ(folder, ProductDataFolder());
}

TEST_F(ResourcesTest, FindsFoldersAndAbsoluteNames)
{
    // A lookup asks whether the name exists, so a directory satisfies it as well as a file does.
    std::filesystem::create_directories(ProductDataFolder() + "images");
    std::string folder;
    ASSERT_TRUE(mResources->FindFile("images", folder, true));
    EXPECT_EQ(folder, ProductDataFolder());

    WriteFile(mDir / "abs.xml", "a");
    // The preset text proves that the call itself clears the folder. With an empty folder, folder
    // + name is still the full path of the file.
    folder = "untouched";
    ASSERT_TRUE(mResources->FindFile(mDir / "abs.xml", folder, true));
    EXPECT_EQ(folder, "");
}

TEST_F(ResourcesTest, MissingFileLeavesFolderAndListsTriedPaths)
{
    // On failure the output argument keeps its old value, so callers must go by the returned bool.
    std::string folder = "keep";
    EXPECT_FALSE(mResources->FindFile("/nowhere/absent.xml", folder, true));
    EXPECT_EQ(folder, "keep");
    const std::vector<std::string> warnings = mSink.LinesContaining("[CONF] File not found on ");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("| warning | "));
    // The number of line ends is one for each of the 11 entries plus one more, 12 in all.
    const std::string& line = warnings[0];
    // One tried path per search-list entry, the empty entry included, each on its own line.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 11 + 1);
    // The name is simply appended to each folder, even when it starts with a slash: the empty
    // entry yields the bare name, and the last entry yields "resources//nowhere/absent.xml".
    EXPECT_THAT(line, HasSubstr("\n/nowhere/absent.xml\n"));
    EXPECT_THAT(line, HasSubstr(ProductDataFolder() + "resources//nowhere/absent.xml\n"));

    mSink.Lines();
    // The sink has already received the warning above, so the count is compared with its value
    // just before the call.
    const std::size_t before = mSink.Lines().size();
    EXPECT_FALSE(mResources->FindFile("absent.xml", folder, false));
    EXPECT_EQ(mSink.Lines().size(), before) << "not-found is info without the warn flag";
}

TEST_F(ResourcesTest, WorkingDirectoryIsNeverSearched)
{
    // A stray file in the host's working folder must not be taken for a library or description.
    const std::string cwd = mDir / "cwd";
    // The first file would be hit by joining the empty search entry with the bare name, the second
    // by joining a relative folder "rel" with it.
    WriteFile(cwd + "/stray.xml", "s");
    WriteFile(cwd + "/rel/stray.xml", "s");
    char oldCwd[4096];
    ASSERT_NE(getcwd(oldCwd, sizeof(oldCwd)), nullptr);
    // The working directory belongs to the whole process. Until it is restored no assertion may
    // leave the test, which is why the results are kept in variables.
    ASSERT_EQ(chdir(cwd.c_str()), 0);

    std::string folder = "keep";
    const bool foundBare = mResources->FindFile("stray.xml", folder, false);
    // Stored as a relative folder this would lead to "rel/stray.xml", which does exist from here,
    // yet the lookup has to miss.
    mResources->SetResourcesFolder("rel");
    const bool foundRelative = mResources->FindFile("stray.xml", folder, false);
    mResources->AddNewResourcesPath("rel");
    const bool foundAdded = mResources->FindFile("stray.xml", folder, false);

    // Restored ahead of the checks, so later tests start from the original folder whatever the
    // outcome.
    ASSERT_EQ(chdir(oldCwd), 0);
    EXPECT_FALSE(foundBare);
    EXPECT_FALSE(foundRelative);
    EXPECT_FALSE(foundAdded);
    EXPECT_EQ(folder, "keep");
}

TEST_F(ResourcesTest, AddNewResourcesPathMovesFolderToFront)
{
    // Builds the list without adding to it or setting a resources folder, which gives the starting
    // point for the counts below.
    mResources->AddNewResourcesPath("");
    const std::vector<std::string> built = mResources->GetSearchFolders();
    ASSERT_EQ(built.size(), 11u) << "an empty path only builds the list";
    EXPECT_EQ(mResources->GetResourcesFolder(), "");

    // Each call puts its folder first, so the latest one leads. Two new folders make 11 + 2 = 13
    // entries; the third call names an entry already listed and leaves the count alone.
    mResources->AddNewResourcesPath("/extra/one");
    mResources->AddNewResourcesPath("/extra/two/");
    mResources->AddNewResourcesPath(built[2]);
    const std::vector<std::string> list = mResources->GetSearchFolders();
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(list[0], built[2]);
    EXPECT_EQ(list[1], "/extra/two/");
    EXPECT_EQ(list[2], "/extra/one/");
    EXPECT_EQ(std::count(list.begin(), list.end(), built[2]), 1) << "moved, not copied";
    // Adding a path also makes it the resources folder.
    EXPECT_EQ(mResources->GetResourcesFolder(), built[2]);
}

TEST_F(ResourcesTest, ProductFolderOfAResourcesFolder)
{
    std::string product;
    // The last component is dropped, then "data" above it. The result is true only if that "data"
    // was there, and a closing slash makes no difference.
    EXPECT_TRUE(mResources->GetProductFolder("/p/Prod/data/resources/", product));
    EXPECT_EQ(product, "/p/Prod");
    EXPECT_FALSE(mResources->GetProductFolder("/p/Prod/resources/", product));
    EXPECT_EQ(product, "/p/Prod");
    // "metadata" merely ends in "data", and the whole component must match. The product folder is
    // written even when the result is false, so the bool tells about the layout, not about whether
    // the output is set.
    EXPECT_FALSE(mResources->GetProductFolder("/p/metadata/resources", product));
    EXPECT_EQ(product, "/p/metadata");
}

TEST_F(ResourcesTest, HostProductFoldersOnlyInsideThePresetHost)
{
    mResources->SetResourcesFolder("/host/Patchyard/resources/");
    mResources->AddHostProductResourcesPaths(); // no product table: not the preset host
    EXPECT_TRUE(mResources->GetSearchFolders().empty());

    // With 5 from the first function nothing is added and the list is not even built; the next
    // test returns 1 there and gets the folders.
    mResources->SetProductTable({[] { return 5u; }, [](unsigned row) { return "P" + std::to_string(row); }});
    mResources->AddHostProductResourcesPaths();
    EXPECT_TRUE(mResources->GetSearchFolders().empty());
}

TEST_F(ResourcesTest, HostProductFoldersOrder)
{
    const std::string rf = "/host/Patchyard/resources/";
    mResources->SetResourcesFolder(rf);
    mResources->BuildSearchPaths();
    const std::vector<std::string> before = mResources->GetSearchFolders();
    mResources->SetProductTable({[] { return 1u; }, [](unsigned row) { return "P" + std::to_string(row); }});
    mResources->AddHostProductResourcesPaths();

    // The resources folder is not under "data", so each row adds a folder beside the product
    // folder and one inside the resources folder; every addition goes to the front.
    std::vector<std::string> expected = {rf};
    // Rows 2 to 33 are added in rising order, each to the front, so the list shows them falling
    // from 33. Within a row the folder beside the product is added first and thus stands second.
    // That makes 32 * 2 + 1 = 65 entries ahead of the earlier list.
    for (unsigned row = 33; row >= 2; --row)
    {
        const std::string name = "P" + std::to_string(row);
        expected.push_back(rf + name + "/resources/");
        expected.push_back("/host/" + name + "/data/resources/");
    }
    expected.insert(expected.end(), before.begin(), before.end());
    EXPECT_EQ(mResources->GetSearchFolders(), expected);
    // Adding a path changes the resources folder, so it has to be back at its first value, and at
    // the front, once the rows are done.
    EXPECT_EQ(mResources->GetResourcesFolder(), rf);
}

namespace statedump {
struct Record
{
    std::string mText;
};
// Lies in the same namespace as Record, so the dump finds it by argument-dependent lookup when it
// is called with a Record.
void SerializePreset(std::ostream& ioStream, const Record& inRecord)
{
    ioStream << "22 serialization::archive 10 " << inRecord.mText;
}
} // namespace statedump

TEST_F(ResourcesTest, StateDumpOnlyAtDebug)
{
    mResources->SetResourcesFolder(mDir / "res");
    // The dump does not create folders, so the target has to exist for the last of the three
    // levels to write into.
    std::filesystem::create_directories(mDir / "res");
    const statedump::Record record{"x"};

    // Every attempt uses a name of its own, so a file left by one cannot pass for the result of
    // another.
    mResources->DumpStateToFile(record, "dump1.bin");
    EXPECT_FALSE(std::filesystem::exists(mDir / "res/dump1.bin"));

    TempDir confDir;
    testsupport::ConfiguredLogger(confDir, "state info\n", &mSink);
    mResources->DumpStateToFile(record, "dump2.bin");
    EXPECT_FALSE(std::filesystem::exists(mDir / "res/dump2.bin"));

    // Loads new settings into the same logger instance; the level is looked at on each dump, so
    // the next call already writes.
    testsupport::ConfiguredLogger(confDir, "state debug\n", &mSink);
    mResources->DumpStateToFile(record, "dump3.bin");
    EXPECT_EQ(testsupport::ReadFile(mDir / "res/dump3.bin"), "22 serialization::archive 10 x");

    mResources->DumpStateToFile(record, "missing/dump4.bin"); // cannot be opened: silently skipped
    EXPECT_FALSE(std::filesystem::exists(mDir / "res/missing"));
}

// A test's own user folders: the program-data folder (where the presets and their index lie) is
// that test's under each, another for the next test, and the program's own again after both.
TEST(ResourcesScopedHome, EachTestHasAProgramDataFolderOfItsOwn)
{
    // Drops an instance that another test may have left, so the first path comes from the
    // program's own environment.
    CSingleton<Resources>::deleteInstance();
    const std::string before = Resources::getInstance()->GetProgramDataPath();
    std::string first;
    {
        const testsupport::ScopedHome home;
        // The instance is fetched again for each reading and never kept in a variable, because the
        // scope may replace it. No deleteInstance call stands between the scopes: the new path has
        // to show without one.
        first = Resources::getInstance()->GetProgramDataPath();
        EXPECT_EQ(first, home.Folder() / "data");
    }
    {
        const testsupport::ScopedHome home;
        EXPECT_EQ(Resources::getInstance()->GetProgramDataPath(), home.Folder() / "data");
        EXPECT_NE(Resources::getInstance()->GetProgramDataPath(), first);
    }
    EXPECT_EQ(Resources::getInstance()->GetProgramDataPath(), before);
    CSingleton<Resources>::deleteInstance();
}

} // namespace Resources_test
} // namespace
