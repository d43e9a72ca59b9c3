// The information panel's edits written back into preset files and rows, in a temporary tree.
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowserWriteBack_test {

namespace fs = std::filesystem;
using test::DatabaseLog;
using test::FakeBrowser;
using test::PresetTree;
using test::PumpMessagesUntil;
using test::RecordingManager;

// Runs inCheck on this thread with the folder read-only and without the rights that let root
// write anywhere; answers what it answers.
bool WithReadOnlyFolder(const std::string& inFolder, const std::function<bool()>& inCheck)
{
    // Version 3 of the kernel's interface passes the capability bits in two structs of 32 bits
    // each, hence the arrays of two. The pid 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2]{};
    // If the rights cannot be read, nothing is lowered or restored and the check runs with the
    // folder's mode alone.
    const bool capabilities = syscall(SYS_capget, &header, saved) == 0;
    if (capabilities)
    {
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        // The three capabilities have numbers below 32, so their bits are in the first struct.
        // Just the effective set is lowered; the permitted set stays, and that is what lets the
        // thread take the rights back below.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        syscall(SYS_capset, &header, lowered);
    }
    // Without write permission on the folder no file in it can be created, renamed or removed,
    // while reading and listing still work.
    chmod(inFolder.c_str(), 0555);
    const bool result = inCheck();
    // The folder is left at 0755 whatever mode it had before. inCheck has to return, not throw,
    // for this and the next step to run.
    chmod(inFolder.c_str(), 0755);
    if (capabilities)
        syscall(SYS_capset, &header, saved);
    return result;
}

// Each test gets its own temporary tree, with a real database and a controller over it, so an edit
// can be followed through the file, the row and the model.
class PresetBrowserWriteBack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Open();
        mBrowser.mController = mController.get();
        mController->SetPresetBrowser(&mBrowser);
    }
    void TearDown() override
    {
        // The pointer can be empty here: FavouriteSurvivesARebuild resets it before it opens a new
        // controller, and an exception in between would leave it so. Detaching comes first because
        // the fake browser is destroyed before the controller.
        if (mController)
            mController->DetachPanels();
    }
    // Apart from SetUp so that a test can open a second controller on the same tree. It waits for
    // the pending update, so that the index has taken in the files before a test looks at it.
    void Open()
    {
        mController = std::make_unique<PresetBrowserController>(mTree.DatabasePath(), &mManager,
                                                                std::vector<std::string>{mTree.Product()});
        ASSERT_TRUE(PumpMessagesUntil([&] { return !mController->IsUpdatePending(); }));
    }
    // A preset file of this product, indexed; answers its key.
    std::int64_t Add(const std::string& inName, const std::string& inPack = "Pads", bool inFactory = false,
                     const std::string& inProduct = "")
    {
        const std::string path =
            mTree.Write(inProduct.empty() ? mTree.Product() : inProduct, inFactory, inPack, inName, 1600000000,
                        [](PresetDataId& ioId) {
                            ioId.mComment = "old comment";
                            ioId.mCharacteristics = {"Warm"};
                        });
        PresetDataId id;
        // The id is read back from the file, so the row starts from what the file really holds.
        // EXPECT is used because GoogleTest's ASSERT macros cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(ReadPresetIdFromFile(path, id));
        const std::int64_t key = mController->UpdatePresetInDatabase(id, path, 0, true);
        EXPECT_GT(key, 0);
        return key;
    }
    std::string Folder(const std::string& inPack, bool inFactory = false) const
    {
        return mTree.Root() + "/" + mTree.Product() + "/" + (inFactory ? "Factory/" : "User/") + inPack;
    }
    std::string PathOf(const std::string& inName, const std::string& inPack = "Pads", bool inFactory = false) const
    {
        // Just the folder is resolved, so it has to exist, or canonical throws; the file may be
        // missing, which lets tests name a file that should be gone. Links in the temporary path
        // are resolved, as the rows' paths are compared with this.
        return fs::canonical(Folder(inPack, inFactory)).string() + "/" + inName;
    }
    // The row's columns by name.
    std::map<std::string, std::string> Row(std::int64_t inKey)
    {
        // The left joins keep a preset whose pack or designer has no row. A key without a preset
        // gives an empty map, on which at() throws.
        std::map<std::string, std::string> row;
        mController->GetConnection().execute(
            "SELECT pi.name, pi.file_path, pi.favorite, pi.comment, pi.hide_in_browser, pi.time_last_save, p.name, "
            "sd.name FROM Preset_Id pi LEFT JOIN Packs p ON p.key_id = pi.pack LEFT JOIN Sound_Designers sd ON "
            "sd.key_id = pi.sound_designer WHERE pi.key_id = ?",
            {inKey}, [&row](const DatabaseRow& inRow) {
                // The order must follow the columns of the SELECT, as they are read by position.
                const char* names[] = {"name", "path", "favorite", "comment", "hidden", "time", "pack", "designer"};
                for (int column = 0; column < 8; ++column)
                    row[names[column]] = inRow.GetText(column);
            });
        return row;
    }
    static PresetData Read(const std::string& inPath)
    {
        PresetData preset;
        // A file that cannot be read fails the test with its path and gives back a default preset,
        // so the comparisons after it still run.
        EXPECT_TRUE(ReadPresetFile(inPath, preset, false, false)) << inPath;
        return preset;
    }
    std::string PackKey(const std::string& inName, bool inFactory = false)
    {
        std::string key;
        // The factory flag is part of the search: a user pack and a factory pack of the same name
        // have different keys.
        mController->GetConnection().executeForText("SELECT key_id FROM Packs WHERE name = ? AND factory = ?", key,
                                                   {inName, inFactory ? 1 : 0});
        if (key.empty())
        {
            mController->GetConnection().execute("INSERT INTO Packs (name, factory) VALUES (?, ?)",
                                                 {inName, inFactory ? 1 : 0});
            // Looks again after inserting, so the key comes from the row itself and the second
            // call ends at the return below.
            return PackKey(inName, inFactory);
        }
        return key;
    }

    // The tree and the manager are declared before the controller, which uses both, and so are
    // destroyed after it. The browser comes after the controller and goes first.
    juce::ScopedJuceInitialiser_GUI mJuce;
    PresetTree mTree;
    RecordingManager mManager;
    std::unique_ptr<PresetBrowserController> mController;
    FakeBrowser mBrowser;
};

TEST_F(PresetBrowserWriteBack, RenameMoveAndBoth)
{
    struct SCase
    {
        const char* mWhat;
        std::string mName;      // the preset's name
        std::string mNewName;   // "" keeps it
        std::string mNewPack;   // "" keeps "Pads"
    };
    // The cases share one tree and run in turn, so each uses a name of its own; a repeated one
    // could meet the file of an earlier case.
    const std::vector<SCase> cases{
        {"rename", "Rename Me", "Renamed", ""},
        {"same name: rewritten in place", "Same", "Same", ""},
        {"pack move into a new folder", "Mover", "", "Brand New"},
        {"both at once", "Both", "Both Renamed", "Other Pack"},
    };
    for (const SCase& entry : cases)
    {
        const std::string& pack = entry.mNewPack;
        const std::int64_t key = Add(entry.mName);
        const std::string oldPath = PathOf(entry.mName);
        SPresetInfoChanges changes;
        changes.mName = entry.mNewName;
        changes.mPackName = pack;
        // A move gives the pack's name and its key together; without a move both stay empty.
        changes.mPackKey = pack.empty() ? "" : PackKey(pack);
        changes.mFavourite = "1";
        // With false for both flags the empty mComment leaves the old comment alone. The test of
        // comment and characteristics passes true for both and gets the comment emptied.
        ASSERT_TRUE(mController->updatePreset(changes, key, false, false)) << entry.mWhat;

        const std::string name = entry.mNewName.empty() ? entry.mName : entry.mNewName;
        const std::string newPack = pack.empty() ? "Pads" : pack;
        const std::string newPath = PathOf(name, newPack);
        // The old file may be there only if the path did not change: it must survive for "Same"
        // and be gone after a rename or a move.
        EXPECT_EQ(fs::exists(oldPath), oldPath == newPath) << entry.mWhat;
        const PresetData written = Read(newPath);
        EXPECT_EQ(written.mId.mName, name) << entry.mWhat;
        EXPECT_EQ(written.mId.mPack, newPack) << entry.mWhat;
        EXPECT_EQ(written.mId.mComment, "old comment") << "comment not asked for: " << entry.mWhat;
        EXPECT_TRUE(written.mId.mFavorite) << entry.mWhat;
        // Later than the time Add stamped on the file, so the edit has set a new one.
        EXPECT_GT(written.mId.mTimeLastSave, 1600000000u) << entry.mWhat;
        const auto row = Row(key);
        EXPECT_EQ(row.at("name"), name) << entry.mWhat;
        EXPECT_EQ(row.at("path"), newPath) << entry.mWhat;
        EXPECT_EQ(row.at("pack"), newPack) << entry.mWhat;
        EXPECT_EQ(row.at("favorite"), "1") << entry.mWhat;
        EXPECT_EQ(row.at("hidden"), "0") << entry.mWhat;
        EXPECT_EQ(row.at("time"), std::to_string(PresetTree::TimeOf(newPath))) << entry.mWhat;
        // No temporary file stays behind.
        for (const auto& file : fs::directory_iterator(fs::path(newPath).parent_path()))
            EXPECT_NE(file.path().filename().string().front(), '.') << file.path();
    }
}

TEST_F(PresetBrowserWriteBack, NeverReplacesAnotherPreset)
{
    // Three presets prepare the collisions: Pads/First is edited, Pads/Second blocks the rename,
    // and Elsewhere/First blocks both the move and the case that gives name and pack together.
    const std::int64_t first = Add("First");
    Add("Second");
    Add("First", "Elsewhere");
    // The bytes are compared, not the parsed presets, so even a rewrite with the same contents but
    // a new time would show.
    const std::string firstBytes = test::ReadFile(PathOf("First"));
    const std::string secondBytes = test::ReadFile(PathOf("Second"));
    struct SCase
    {
        const char* mWhat;
        std::string mName;
        std::string mPack;
    };
    const std::vector<SCase> cases{
        {"rename onto a name in use", "Second", ""},
        {"move onto a name in use", "", "Elsewhere"},
        {"both onto a name in use", "First", "Elsewhere"},
    };
    for (const SCase& entry : cases)
    {
        // A new log for each case, so that a message from the case before cannot satisfy the
        // check.
        DatabaseLog log;
        SPresetInfoChanges changes;
        changes.mName = entry.mName;
        changes.mPackName = entry.mPack;
        EXPECT_FALSE(mController->updatePreset(changes, first, true, false)) << entry.mWhat;
        EXPECT_TRUE(log.Contains("Another preset has this name")) << entry.mWhat;
        EXPECT_EQ(test::ReadFile(PathOf("First")), firstBytes) << entry.mWhat;
        EXPECT_EQ(test::ReadFile(PathOf("Second")), secondBytes) << entry.mWhat;
        // The row must stay as well: a refusal that came after the row's update would leave it
        // naming a file that does not exist.
        EXPECT_EQ(Row(first).at("name"), "First") << entry.mWhat;
        EXPECT_EQ(Row(first).at("comment"), "old comment") << entry.mWhat;
    }
}

TEST_F(PresetBrowserWriteBack, RefusedAndFailedEditsChangeNothing)
{
    const std::int64_t key = Add("Stays");
    const std::string path = PathOf("Stays");
    const std::string bytes = test::ReadFile(path);
    // All eight columns are kept, so one comparison shows that the row did not change at all, its
    // time included.
    const auto before = Row(key);
    struct SCase
    {
        const char* mWhat;
        std::string mName;
        std::string mPack;
        const char* mLogged;
    };
    // Names and packs are used as parts of a path, so a separator or a "." or ".." in them would
    // lead to another folder; such values are refused before anything is written.
    const std::vector<SCase> cases{
        {"a slash in the name", "a/b", "", "Not a valid preset file name"},
        {"a parent folder as the name", "..", "", "Not a valid preset file name"},
        {"a parent folder in the pack", "", "../../escape", "Not a valid preset file name"},
        {"the current folder as the pack", "", ".", "Not a valid preset file name"},
    };
    for (const SCase& entry : cases)
    {
        DatabaseLog log;
        SPresetInfoChanges changes;
        changes.mName = entry.mName;
        changes.mPackName = entry.mPack;
        EXPECT_FALSE(mController->updatePreset(changes, key, true, false)) << entry.mWhat;
        EXPECT_TRUE(log.Contains(entry.mLogged)) << entry.mWhat;
        EXPECT_EQ(test::ReadFile(path), bytes) << entry.mWhat;
        EXPECT_EQ(Row(key), before) << entry.mWhat;
    }
    EXPECT_FALSE(fs::exists(mTree.Root() + "/../escape"));

    {
        DatabaseLog log;
        // A key that no row has: the edit answers false and logs the key.
        EXPECT_FALSE(mController->updatePreset(SPresetInfoChanges(), 987654, true, false));
        EXPECT_TRUE(log.Contains("Preset not found in DB. key_id=987654"));
    }

    // A read-only folder: nothing can be written beside the file.
    SPresetInfoChanges comment;
    comment.mComment = "new";
    // The lambda answers true when the edit is refused. The folder's mode changes and the file's
    // own does not, so the refusal shows that an edit needs a new entry in the folder, not just a
    // file it may write to.
    EXPECT_TRUE(WithReadOnlyFolder(Folder("Pads"), [&] { return !mController->updatePreset(comment, key, true, false); }));
    EXPECT_EQ(test::ReadFile(path), bytes);
    EXPECT_EQ(Row(key), before);

    // A vanished file.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    DatabaseLog log;
    EXPECT_FALSE(mController->updatePreset(comment, key, true, false));
    EXPECT_TRUE(log.Contains("Preset path not exiting. key_id=" + std::to_string(key)));
    EXPECT_EQ(Row(key), before);
}

TEST_F(PresetBrowserWriteBack, CommentCharacteristicsDesignerAndSoundDesignMode)
{
    const std::int64_t key = Add("Edited");
    // The panel has rewritten the links: Warm and Bright.
    mController->GetConnection().execute("INSERT OR IGNORE INTO Characteristics (name) VALUES ('Bright')");
    mController->GetConnection().execute("INSERT INTO Preset_Characteristics (preset_key, characteristic_key) "
                                         "SELECT ?, key_id FROM Characteristics WHERE name = 'Bright'",
                                         {key});
    SPresetInfoChanges changes;
    changes.mSoundDesigner = "Someone Else";
    changes.mTypeName = "Processed";
    // The changes hold no characteristics: the edit takes them from the preset's links in the
    // database, which is why "Bright" was linked there first. The file then lists Warm and Bright,
    // in that order.
    ASSERT_TRUE(mController->updatePreset(changes, key, true, true));
    PresetData written = Read(PathOf("Edited"));
    EXPECT_EQ(written.mId.mComment, "") << "one preset, empty comment: applied";
    EXPECT_EQ(written.mId.mCharacteristics, (std::vector<std::string>{"Warm", "Bright"}));
    EXPECT_EQ(written.mId.mSoundDesigner, "Someone Else");
    EXPECT_EQ(written.mId.mType, "Processed");
    EXPECT_FALSE(written.mId.mFavorite) << "an empty favourite text unmarks";
    EXPECT_EQ(Row(key).at("designer"), "Someone Else");
    EXPECT_EQ(Row(key).at("comment"), "");
    EXPECT_EQ(Row(key).at("favorite"), "0");

    // Sound-design mode: written as a factory preset, and a pack change moves it under Factory.
    mController->SetSoundDesignMode(true);
    SPresetInfoChanges move;
    move.mPackName = "Shipped";
    // The key is that of a factory pack, to agree with the mode: the file is expected under
    // Factory, not under User.
    move.mPackKey = PackKey("Shipped", true);
    ASSERT_TRUE(mController->updatePreset(move, key, false, false));
    const std::string moved = PathOf("Edited", "Shipped", true);
    EXPECT_TRUE(Read(moved).mId.mFactory);
    EXPECT_EQ(Row(key).at("path"), moved);
    // The move took the preset out of the user folder; no second copy stays there.
    EXPECT_FALSE(fs::exists(Folder("Pads") + "/Edited"));
}

TEST_F(PresetBrowserWriteBack, CurrentEntryAndIdentityFollow)
{
    const std::int64_t current = Add("Current");
    const std::int64_t other = Add("Other");
    PresetDataId id;
    ASSERT_TRUE(ReadPresetIdFromFile(PathOf("Current"), id));
    PresetBrowserModel& model = mController->GetModel();
    // The model is given the first preset as its current entry, with 4 as its place, so that a
    // change to it can be seen.
    model.AssignPresetEntry(id, PathOf("Current"), 4);
    // The manager starts with an empty preset, so an empty name after the first edit proves that
    // the edit of the other preset did not reach it.
    mManager.SetEdited(PresetData());

    SPresetInfoChanges changes;
    changes.mName = "Other Renamed";
    ASSERT_TRUE(mController->updatePreset(changes, other, false, false));
    EXPECT_EQ(model.mCurrentEntry.mFilePath, PathOf("Current")) << "another preset leaves the entry alone";
    EXPECT_EQ(model.mCurrentEntry.mPart, 4);
    EXPECT_TRUE(mManager.GetCurrentPreset().mId.mName.empty());

    changes.mName = "Current Renamed";
    ASSERT_TRUE(mController->updatePreset(changes, current, false, false));
    // An edit of the current preset is carried on to the model's path and name and to the
    // manager's preset. The place in the list is dropped: 4 becomes -1.
    EXPECT_EQ(model.mCurrentEntry.mFilePath, PathOf("Current Renamed"));
    EXPECT_EQ(model.mCurrentEntry.mId.mName, "Current Renamed");
    EXPECT_EQ(model.mCurrentEntry.mPart, -1);
    EXPECT_EQ(model.mCurrentEntry.mCursorRow, -1);
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Current Renamed");
}

TEST_F(PresetBrowserWriteBack, FavouriteSurvivesARebuild)
{
    const std::int64_t user = Add("Loved");
    const std::int64_t factory = Add("Loved Factory", "Shipped", true);
    SPresetInfoChanges changes;
    changes.mFavourite = "1";
    ASSERT_TRUE(mController->updatePreset(changes, user, false, false));
    // The same changes are used again, so the favourite mark is still set: this edit marks the
    // factory preset and renames it at once.
    changes.mName = "Loved Factory Renamed";
    ASSERT_TRUE(mController->updatePreset(changes, factory, false, false));
    // The information file beside a factory preset has to follow its rename. Left under the old
    // name, it would no longer belong to any preset and the mark would be lost in the rebuild.
    EXPECT_TRUE(fs::exists(GetPresetInfoFilePath(PathOf("Loved Factory Renamed", "Shipped", true))));
    EXPECT_FALSE(fs::exists(GetPresetInfoFilePath(PathOf("Loved Factory", "Shipped", true))));

    // A new index from the files.
    mController->DetachPanels();
    mController.reset();
    // The empty suffix is the database itself; the other two are SQLite's write-ahead log and
    // shared memory files. All have to go, so that the favourites can come from the preset files
    // alone. A missing one is no error.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::remove((mTree.DatabasePath() + suffix).c_str());
    Open();
    // The fake browser still points to the destroyed controller and needs the new one.
    mBrowser.mController = mController.get();
    std::vector<std::string> favourites;
    mController->GetConnection().executeForList("SELECT name FROM Preset_Id WHERE favorite = 1 ORDER BY name",
                                               favourites);
    // Both marks are back: the user preset's from its own file, the factory preset's from the
    // information file beside it.
    EXPECT_EQ(favourites, (std::vector<std::string>{"Loved", "Loved Factory Renamed"}));
}

TEST_F(PresetBrowserWriteBack, PackNames)
{
    Add("A", "Mine");
    Add("B", "Shipped", true);
    // The one preset of a product that is not an effect: its pack "Theirs" must be missing from
    // every list below.
    Add("C", "Theirs", false, "Synth A V");
    Add("D", "Other Effect", false, "Effect A");
    // Takes a copy and sorts it, so the checks do not depend on the order in which the packs are
    // listed.
    auto sorted = [](std::vector<std::string> inNames) {
        std::sort(inNames.begin(), inNames.end());
        return inNames;
    };
    // This product is an effect: every kind lists the packs of the effects' presets only.
    ASSERT_TRUE(PresetUtils::IsCurrentProductEffect());
    // Kind 0 gives the factory packs, 1 the user packs and 2 both.
    EXPECT_EQ(sorted(mController->ListPackNames(0)), std::vector<std::string>{"Shipped"});
    EXPECT_EQ(sorted(mController->ListPackNames(1)), (std::vector<std::string>{"Mine", "Other Effect"}));
    EXPECT_EQ(sorted(mController->ListPackNames(2)), (std::vector<std::string>{"Mine", "Other Effect", "Shipped"}));
    EXPECT_EQ(sorted(mController->GetPackNamesOfKind(2)), sorted(mController->ListPackNames(2)));
}

// Reads in binary mode, so nothing is converted. A file that cannot be opened gives an empty text,
// so a removed file also fails a comparison with its earlier bytes.
std::string FileBytes(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(PresetBrowserWriteBack, FavouriteInFilesAndRows)
{
    const std::int64_t user = Add("Mine");
    const std::int64_t factory = Add("Shipped One", "Shipped", true);
    const std::string factoryBytes = FileBytes(PathOf("Shipped One", "Shipped", true));
    const std::string userBytes = FileBytes(PathOf("Mine"));

    mController->SetFavorite({}, true);
    EXPECT_EQ(Row(user)["favorite"], "0");
    EXPECT_EQ(FileBytes(PathOf("Mine")), userBytes) << "an empty list writes nothing";

    // One call with both sorts of preset: the user preset takes the flag in its own file, the
    // factory preset in the information file beside it.
    mController->SetFavorite({std::to_string(user), std::to_string(factory)}, true);
    EXPECT_EQ(Row(user)["favorite"], "1");
    EXPECT_EQ(Row(factory)["favorite"], "1");
    EXPECT_TRUE(Read(PathOf("Mine")).mId.mFavorite);
    EXPECT_EQ(FileBytes(PathOf("Shipped One", "Shipped", true)), factoryBytes) << "a factory file is never rewritten";
    // Read into a fresh id, so a true flag can come from nowhere but the information file.
    PresetDataId side;
    ASSERT_TRUE(ReadPresetInfoFile(PathOf("Shipped One", "Shipped", true), side));
    EXPECT_TRUE(side.mFavorite);

    mController->SetFavorite({std::to_string(user), std::to_string(factory)}, false);
    EXPECT_EQ(Row(user)["favorite"], "0");
    EXPECT_EQ(Row(factory)["favorite"], "0");
    // Unmarking writes the file too. With the row alone changed, a rebuild of the index would
    // bring the mark back.
    EXPECT_FALSE(Read(PathOf("Mine")).mId.mFavorite);
}

TEST_F(PresetBrowserWriteBack, FavouriteGoesOnPastFilesItCannotUse)
{
    const std::int64_t first = Add("First");
    const std::int64_t broken = Add("Broken");
    const std::int64_t third = Add("Third");
    // The file is overwritten after it was indexed, so the row is intact while the file can no
    // longer be read as a preset.
    std::ofstream(PathOf("Broken"), std::ios::trunc) << "not a preset";
    test::DatabaseLog log;
    // The two bad keys stand between good ones, so the third preset shows that the loop goes on.
    // "12x" begins with a number, but the whole text has to be one: it must not be taken as key
    // 12.
    mController->SetFavorite({std::to_string(first), "12x", std::to_string(broken), std::to_string(third)}, true);
    EXPECT_EQ(Row(first)["favorite"], "1");
    EXPECT_EQ(Row(broken)["favorite"], "0") << "its file could not take the flag";
    EXPECT_EQ(Row(third)["favorite"], "1") << "the keys after a failure are still done";
    EXPECT_TRUE(Read(PathOf("Third")).mId.mFavorite);
    EXPECT_EQ(log.Count("Cannot read preset " + PathOf("Broken")), 1u) << log.Text();
    EXPECT_TRUE(log.Contains("Not a preset key: \"12x\"")) << log.Text();

    // A file that cannot be written keeps its old flag in its row.
    const std::int64_t locked = Add("Locked", "Locked Pack");
    const std::string lockedBytes = FileBytes(PathOf("Locked", "Locked Pack"));
    // The lambda answers true because the helper wants an answer; what matters is checked after
    // the folder is writable again.
    EXPECT_TRUE(WithReadOnlyFolder(Folder("Locked Pack"), [&] {
        // The locked preset comes first, so the change of the second, whose folder can be written,
        // shows again that a failure does not end the call.
        mController->SetFavorite({std::to_string(locked), std::to_string(first)}, false);
        return true;
    }));
    EXPECT_EQ(Row(locked)["favorite"], "0");
    EXPECT_EQ(FileBytes(PathOf("Locked", "Locked Pack")), lockedBytes);
    EXPECT_EQ(Row(first)["favorite"], "0");
    EXPECT_FALSE(Read(PathOf("First")).mId.mFavorite);
}

// Rows of a crafted index naming a preset file outside the presets folder: directly or through
// "..", after a link in a pack folder too. No edit of the information panel writes, renames or
// removes that file, each is refused and logged, and the row keeps its flag.
TEST_F(PresetBrowserWriteBack, RowsNamingFilesOutsideThePresetsFolderAreNeverWritten)
{
    const fs::path elsewhere = fs::path(mTree.Root()).parent_path() / "elsewhere";
    fs::create_directories(elsewhere);
    const std::string outside = (elsewhere / "Mine").string();
    // A real preset is moved out, so the file can be read and parsed: a refusal has to come from
    // its place, not from its contents.
    fs::rename(mTree.Write(mTree.Product(), false, "Pads", "Mine"), outside);
    const std::string bytes = FileBytes(outside);
    // The kernel takes ".." after the link from the link's target: the row leads to elsewhere/Mine.
    const std::string link = Folder("Pads") + "/Out";
    fs::create_directory_symlink(elsewhere, link);
    // The name of the presets folder itself, needed for the path that leaves the folder, enters it
    // again and leaves it once more.
    const std::string root = fs::path(mTree.Root()).filename().string();

    struct SAction
    {
        const char* mWhat;
        std::function<void(PresetBrowserController&, std::int64_t)> mRun;
    };
    // The edits differ in what they answer, so each action checks its own result; what must hold
    // for all of them is checked in the loop.
    const std::vector<SAction> actions{
        {"favourite", [](PresetBrowserController& inController,
                         std::int64_t inKey) { inController.SetFavorite({std::to_string(inKey)}, true); }},
        {"rename",
         [](PresetBrowserController& inController, std::int64_t inKey) {
             SPresetInfoChanges changes;
             changes.mName = "Renamed";
             changes.mFavourite = "1";
             EXPECT_FALSE(inController.updatePreset(changes, inKey, true, false));
         }},
        {"favourite in place",
         [](PresetBrowserController& inController, std::int64_t inKey) {
             SPresetInfoChanges changes;
             changes.mFavourite = "1";
             EXPECT_FALSE(inController.updatePreset(changes, inKey, true, false));
         }},
        {"delete", [](PresetBrowserController& inController,
                      std::int64_t inKey) { EXPECT_FALSE(inController.DeletePresetByKey(inKey)); }},
    };
    // All but the first begin with the presets folder, so comparing beginnings would accept them.
    // In the third, striking out "Out/.." as text gives Pads/elsewhere/Mine, which looks inside;
    // followed on disk, Out leads to elsewhere, ".." to its parent, and the path ends at the
    // outside file.
    const std::vector<std::string> rows{outside, mTree.Root() + "/../elsewhere/Mine", link + "/../elsewhere/Mine",
                                        mTree.Root() + "/../" + root + "/../elsewhere/Mine"};
    for (const std::string& row : rows)
        for (const SAction& action : actions)
        {
            const std::string what = std::string(action.mWhat) + " of " + row;
            // Each of the sixteen rounds starts from a new, valid preset whose row is then pointed
            // outside, so no round depends on what the one before did.
            const std::int64_t key = Add("Inside");
            mController->GetConnection().execute("UPDATE Preset_Id SET file_path = ? WHERE key_id = ?", {row, key});
            DatabaseLog log;
            action.mRun(*mController, key);
            EXPECT_EQ(FileBytes(outside), bytes) << what;
            EXPECT_EQ(Row(key)["favorite"], "0") << what;
            EXPECT_EQ(Row(key)["path"], row) << what;
            // Exactly one message, with the path as the row has it: the refusal is logged once and
            // not repeated at a later step of the same edit.
            EXPECT_EQ(log.Count("lies outside the presets folder, refused: " + row), 1u) << what << "\n" << log.Text();
            // The moved preset must be the one entry in that folder: no renamed copy, temporary
            // file or information file may appear beside it.
            EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1) << what;
            EXPECT_FALSE(fs::exists(Folder("Pads") + "/Renamed")) << what;
            // The row no longer names the file that Add wrote, so the two are removed separately
            // before the next round adds the preset again.
            mController->GetConnection().execute("DELETE FROM Preset_Id WHERE key_id = ?", {key});
            fs::remove(PathOf("Inside"));
        }
    // A row of the folder itself is still written.
    const std::int64_t inside = Add("Inside");
    mController->SetFavorite({std::to_string(inside)}, true);
    EXPECT_EQ(Row(inside)["favorite"], "1");
    EXPECT_TRUE(Read(PathOf("Inside")).mId.mFavorite);
}

TEST_F(PresetBrowserWriteBack, NextFilterShowsFavouriteWithoutReadingAllRows)
{
    const std::int64_t loved = Add("Loved");
    Add("Other");
    using Args = PresetBrowserController::SFilterArgs;
    // Looks the preset up in the rows of the model, which is what the list shows. A missing row
    // fails the test, so that it is not taken for an unmarked preset.
    const auto favouriteShown = [&] {
        for (const SPresetEntry& row : mController->GetModel().mRows)
            if (row.mKey == loved)
                return row.mId.mFavorite;
        ADD_FAILURE() << "no row for the preset";
        return false;
    };
    mController->filterPresetList("", Args{});
    ASSERT_FALSE(favouriteShown());

    // Opened after the first filtering, so a reading of all rows done there is not counted.
    test::DatabaseLog log(true);
    // A piece of the controller's statement. If its wording changed, the check for 0 would pass
    // without meaning anything, but the check for 1 at the end would fail.
    const std::string readAll = "FROM Preset_Id ORDER BY key_id";
    // The flag must reach the list although no full reading is logged, so the call has to bring
    // the rows in memory up to date itself.
    mController->SetFavorite({std::to_string(loved)}, true);
    mController->filterPresetList("", Args{});
    EXPECT_TRUE(favouriteShown());
    EXPECT_EQ(log.Count(readAll), 0u);

    // Any other write is followed by a reading of all rows.
    mController->GetConnection().execute("UPDATE Preset_Id SET favorite = 0 WHERE key_id = ?", {loved});
    mController->filterPresetList("", Args{});
    EXPECT_FALSE(favouriteShown());
    // One reading in the whole time since the log was opened: the filtering after the favourite
    // needed none, the one after this write exactly one.
    EXPECT_EQ(log.Count(readAll), 1u);
}


} // namespace PresetBrowserWriteBack_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
