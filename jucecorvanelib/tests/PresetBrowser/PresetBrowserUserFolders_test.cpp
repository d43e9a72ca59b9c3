// What the user keeps in the presets folder survives a folder that cannot be read for one start,
// and a folder the user linked there (a synced folder, a drive) is theirs: listed, loaded, asked
// before being overwritten and kept in playlists.
#include "basictools/FileFaults.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowserUserFolders_test {

namespace fs = std::filesystem;
using test::FakeBrowser;
using test::PresetTree;
using test::RecordingManager;
using Args = PresetBrowserController::SFilterArgs;

// One start of the plug-in over the tree: the index brought up to date, the results of every
// preset shown; the playlists are saved when it ends, as every instance does.
class Start
{
public:
    explicit Start(const PresetTree& inTree) : mController(mManager.IndexTree(inTree))
    {
        mBrowser.mController = &mController;
        mController.SetPresetBrowser(&mBrowser);
        mController.filterPresetList("", Args{false, 2, 1, false, 0, false});
    }
    ~Start() { mController.DetachPanels(); }

    // "<place> <path>" of each filled place of playlist 0.
    std::vector<std::string> Places()
    {
        std::vector<std::string> filled;
        for (const SPlaylistPlace& place : mController.GetPlaylistPresets(0))
            if (!place.mFilePath.empty())
                filled.push_back(std::to_string(place.mPosition) + " " + place.mFilePath);
        return filled;
    }
    std::int32_t RowOf(const std::string& inPath) const
    {
        const std::vector<SPresetEntry>& rows = mController.GetModel().mRows;
        for (std::size_t row = 0; row < rows.size(); ++row)
            if (rows[row].mFilePath == inPath)
                return static_cast<std::int32_t>(row);
        return -1;
    }

    RecordingManager mManager;
    PresetBrowserController& mController;
    FakeBrowser mBrowser;
};

class PresetBrowserUserFolders : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI mJuce;
};

PresetDataId UserPreset(const std::string& inPack, const std::string& inName)
{
    PresetDataId id;
    id.mName = inName;
    id.mPack = inPack;
    id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
    return id;
}

// A bank folder that cannot be read for one start (mode 000 or a listing that fails, a drive or
// share that is not mounted, a loop of links in its place) keeps its presets' places in the playlist, in the index and in the
// playlist file, and they are there again when the folder is back. A bank deleted while its
// folder can be read is gone, with its places.
TEST_F(PresetBrowserUserFolders, ABankUnreadableForOneStartKeepsItsPlaylistPlaces)
{
    struct SCase
    {
        const char* mWhat;
        // Run once the bank is written; returns the steps that take it away and bring it back.
        std::function<std::pair<std::function<void()>, std::function<void()>>(const fs::path&)> mPrepare;
        bool mKept;
    };
    const std::vector<SCase> cases{
        {"mode 000",
         [](const fs::path& inBank) {
             return std::make_pair(std::function<void()>([inBank] { chmod(inBank.c_str(), 0); }),
                                   std::function<void()>([inBank] { chmod(inBank.c_str(), 0755); }));
         },
         true},
        {"its listing fails for the start (EACCES), as for root, who reads a folder of any mode",
         [](const fs::path& inBank) {
             return std::make_pair(std::function<void()>([inBank] {
                                       FileFaults::Arm(FileFaults::From(FileFaults::EKind::kFailFolderRead, 1,
                                                                        inBank.string()));
                                   }),
                                   std::function<void()>([] {
                                       EXPECT_GT(FileFaults::FaultsInjected(), 0) << "the bank was listed";
                                       FileFaults::Disarm();
                                   }));
         },
         true},
        {"a drive not mounted",
         [](const fs::path& inBank) {
             const fs::path drive = inBank.parent_path().parent_path().parent_path().parent_path() / "drive";
             fs::create_directories(drive);
             fs::rename(inBank, drive / "Bank A");
             fs::create_directory_symlink(drive / "Bank A", inBank);
             return std::make_pair(std::function<void()>([drive] { fs::rename(drive, drive.string() + ".away"); }),
                                   std::function<void()>([drive] { fs::rename(drive.string() + ".away", drive); }));
         },
         true},
        {"a loop of links",
         [](const fs::path& inBank) {
             const fs::path aside = inBank.string() + ".aside";
             return std::make_pair(std::function<void()>([inBank, aside] {
                                       fs::rename(inBank, aside);
                                       fs::create_directory_symlink(inBank, inBank);
                                   }),
                                   std::function<void()>([inBank, aside] {
                                       fs::remove(inBank);
                                       fs::rename(aside, inBank);
                                   }));
         },
         true},
        {"deleted",
         [](const fs::path& inBank) {
             return std::make_pair(std::function<void()>([inBank] { fs::remove_all(inBank); }),
                                   std::function<void()>([] {}));
         },
         false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        if (std::string(c.mWhat) == "mode 000" && geteuid() == 0)
        {
            // Root reads a folder of any mode: the other cases take the folder away instead.
            continue;
        }
        PresetTree tree;
        const std::string first = tree.Write(tree.Product(), false, "Bank A", "Preset 1");
        const std::string second = tree.Write(tree.Product(), false, "Bank A", "Preset 2");
        const std::string other = tree.Write(tree.Product(), false, "Bank B", "Other");
        const auto [takeAway, bringBack] = c.mPrepare(fs::path(first).parent_path());
        std::string file;
        {
            Start start(tree);
            start.mController.SavePlaylist("Live", 0);
            for (const auto& [path, place] : {std::make_pair(first, 0), std::make_pair(second, 1),
                                              std::make_pair(other, 2)})
                start.mController.AddPresetToPlaylist(path, 0, place);
            ASSERT_EQ(start.Places().size(), 3u);
        }
        file = test::ReadFile(tree.PlaylistFile());
        const std::vector<std::string> all{"0 " + first, "1 " + second, "2 " + other};

        takeAway();
        {
            Start start(tree);
            EXPECT_EQ(start.Places(), c.mKept ? all : std::vector<std::string>{"2 " + other});
        }
        EXPECT_EQ(test::ReadFile(tree.PlaylistFile()) == file, c.mKept);
        bringBack();
        {
            Start start(tree);
            EXPECT_EQ(start.Places(), c.mKept ? all : std::vector<std::string>{"2 " + other});
            if (c.mKept)
            {
                ASSERT_GE(start.RowOf(first), 0);
                EXPECT_TRUE(start.mController.LoadResult(start.RowOf(first)));
                EXPECT_EQ(start.mManager.LoadedNames(), std::vector<std::string>{"Preset 1"});
            }
        }
        if (c.mKept)
        {
            EXPECT_EQ(test::ReadFile(tree.PlaylistFile()), file);
        }
    }
}

// A bank folder linked into the User folder, or the whole User folder linked to a synced one: its
// presets are listed under their place in the folders, load from a click, count as indexed for the
// overwrite question of Save As and keep their playlist places across starts. A link back into the
// folders lists nothing twice, and a loop of links hangs no update.
TEST_F(PresetBrowserUserFolders, LinkedFoldersAreTheUsersOwn)
{
    struct SCase
    {
        const char* mWhat;
        const char* mLinked; // below the product folder
    };
    for (const SCase& c : {SCase{"a linked bank folder", "User/Synced Bank"}, SCase{"a linked User folder", "User"}})
    {
        SCOPED_TRACE(c.mWhat);
        PresetTree tree;
        const std::string product = tree.Root() + "/" + tree.Product();
        const std::string warm = tree.Write(tree.Product(), false, "Synced Bank", "Warm");
        const std::string cold = tree.Write(tree.Product(), false, "Synced Bank", "Cold");
        tree.Write(tree.Product(), false, "Bank", "Plain");
        // Written in place, then moved to the synced folder the link leads to.
        const fs::path linked = product + "/" + c.mLinked;
        const fs::path synced = fs::path(tree.Root()).parent_path() / "Sync" / linked.filename();
        fs::create_directories(synced.parent_path());
        fs::rename(linked, synced);
        fs::create_directory_symlink(synced, linked);
        fs::create_directory_symlink(product + "/User/Bank", product + "/User/Alias");
        fs::create_directory_symlink(product + "/User/Loop", product + "/User/Loop");
        ASSERT_TRUE(fs::is_regular_file(warm));

        {
            const auto begun = std::chrono::steady_clock::now();
            Start start(tree);
            EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(10));
            EXPECT_EQ(start.mController.GetPresetCount(), 3u) << "listed once each";
            EXPECT_EQ(start.mController.GetPresetFilePath(UserPreset("Synced Bank", "Warm")), warm);
            EXPECT_TRUE(start.mManager.IsPresetInDatabase(UserPreset("Synced Bank", "Warm")))
                << "Save As asks before overwriting it";
            ASSERT_GE(start.RowOf(warm), 0);
            EXPECT_TRUE(start.mController.LoadResult(start.RowOf(warm)));
            EXPECT_EQ(start.mManager.LoadedNames(), std::vector<std::string>{"Warm"});
            start.mController.SavePlaylist("Live", 0);
            start.mController.AddPresetToPlaylist(warm, 0, 0);
            start.mController.AddPresetToPlaylist(cold, 0, 5);
        }
        EXPECT_NE(test::ReadFile(tree.PlaylistFile()).find("path=\"/" + tree.Product() + "/User/Synced Bank/Cold\""),
                  std::string::npos)
            << test::ReadFile(tree.PlaylistFile());
        {
            Start start(tree);
            EXPECT_EQ(start.Places(), (std::vector<std::string>{"0 " + warm, "5 " + cold}));
        }
    }
}

// Rows and playlist places naming the presets folder itself, the User folder or a bank folder are
// no presets, nor are paths leading outside the folders: each is refused, and nothing there is read.
TEST_F(PresetBrowserUserFolders, RowsAndPlacesNamingNoPresetOfTheFoldersAreRefused)
{
    PresetTree tree;
    const std::string warm = tree.Write(tree.Product(), false, "Bank", "Warm");
    const fs::path documents = fs::path(tree.Root()).parent_path() / "Documents";
    fs::create_directories(documents);
    fs::copy_file(warm, documents / "Warm Take (copy)");
    const std::string root = fs::canonical(tree.Root()).string();
    const std::string user = root + "/" + tree.Product() + "/User";
    struct SCase
    {
        std::string mRow;
        std::string mPlace;
    };
    const std::vector<SCase> cases{
        {root, "/"},
        {root + "/", ""},
        {user, "/" + tree.Product() + "/User"},
        {user + "/Bank", "/" + tree.Product() + "/User/Bank"},
        {(documents / "Warm Take (copy)").string(), "/../Documents/Warm Take (copy)"},
        {user + "/Bank/../../../../Documents/Warm Take (copy)",
         "/" + tree.Product() + "/User/Bank/../../../../Documents/Warm Take (copy)"},
    };
    std::string items;
    for (std::size_t n = 0; n < cases.size(); ++n)
        items += "<item idx=\"" + std::to_string(n) + "\" path=\"" + cases[n].mPlace + "\"/>";
    items += "<item idx=\"100\" path=\"/" + tree.Product() + "/User/Bank/Warm\"/>";
    test::WriteFile(tree.PlaylistFile(), "<rootnode><playlist idx=\"0\" name=\"Live\">" + items + "</playlist></rootnode>");
    const auto documentsBefore = fs::last_write_time(documents / "Warm Take (copy)");

    Start start(tree);
    EXPECT_EQ(start.Places(), std::vector<std::string>{"100 " + warm});
    for (const SCase& c : cases)
    {
        EXPECT_EQ(start.mController.PathBelowPresets(c.mRow, "Test"), "") << c.mRow;
        const std::int64_t key = start.mController.GetPresetKey(warm);
        start.mController.GetConnection().execute("UPDATE Preset_Id SET file_path = ? WHERE key_id = ?", {c.mRow, key});
        start.mController.filterPresetList("", Args{false, 2, 1, false, 0, false});
        ASSERT_EQ(start.RowOf(c.mRow), 0) << c.mRow;
        EXPECT_TRUE(start.mController.LoadResult(0));
        EXPECT_EQ(start.mController.GetPresetFilePath(UserPreset("Bank", "Warm")), "") << c.mRow;
        start.mController.GetConnection().execute("UPDATE Preset_Id SET file_path = ? WHERE key_id = ?", {warm, key});
    }
    EXPECT_TRUE(start.mManager.mLoads.empty());
    EXPECT_EQ(fs::last_write_time(documents / "Warm Take (copy)"), documentsBefore);
}

} // namespace PresetBrowserUserFolders_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
