/*
 * Drives playlists from two sides and checks that the index database and the XML playlist file
 * agree. Some tests change playlists through the controller, then compare the rows it returns or
 * the bytes on disk; others write XML by hand, parse it into SPlaylists and load that into the
 * index, or let a new controller read it during its update. The fixture shares one preset tree
 * between successive controllers, so a restart is a reset followed by NewController(). Ending a
 * controller saves the playlist file, so a test that plants its own text for a restart must end
 * the old controller first.
 */
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "tests/support/FolderEvents.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowserPlaylists_test {

using test::DatabaseLog;
using test::FakePlaylistPanel;
using test::PresetTree;
using test::PumpMessagesUntil;

// Holds one controller on a temporary preset tree, with a fake panel that counts recounts. A test
// may replace or drop mController; it then detaches the panel first, and the new controller runs
// without one, because only SetUp attaches it.
class PresetBrowserPlaylists : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mController = NewController();
        mController->SetPlaylistsPanel(&mPanel);
    }
    void TearDown() override
    {
        // Some tests finish with mController already reset, so the pointer can be null here.
        if (mController)
            mController->SetPlaylistsPanel(nullptr);
    }
    // Returns a controller whose start-up update has finished, so callers can read the index at
    // once. Each call opens the same database and so acts as the next run of the program. Messages
    // must be pumped while waiting; a timeout is reported as a failure, but the controller is
    // still returned.
    std::unique_ptr<PresetBrowserController> NewController()
    {
        auto controller = std::make_unique<PresetBrowserController>(mTree.DatabasePath(), nullptr,
                                                                    std::vector<std::string>{mTree.Product()});
        EXPECT_TRUE(PumpMessagesUntil([&] { return !controller->IsUpdatePending(); }));
        return controller;
    }
    // An indexed preset of the running product.
    std::string Preset(const std::string& inPack, const std::string& inName, bool inFactory = false)
    {
        // Writes the preset file and also enters it in the index by hand, since the controller's
        // update has already run. The id must match the name, pack and factory flag that the file
        // was written with. The canonical path is returned because that is the spelling the
        // playlist places are compared with.
        const std::string path = mTree.Write(mTree.Product(), inFactory, inPack, inName);
        PresetDataId id;
        id.mName = inName;
        id.mPack = inPack;
        id.mFactory = inFactory;
        id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
        EXPECT_GT(mController->UpdatePresetInDatabase(id, path, 0, true), 0);
        return PresetBrowserController::GetCanonicalPath(path);
    }
    std::vector<std::int32_t> Indexes()
    {
        // Keeps the order GetPlaylists() gives, so the comparisons in the tests check that order
        // as well as the values.
        std::vector<std::int32_t> indexes;
        for (const SPlaylistEntry& entry : mController->GetPlaylists())
            indexes.push_back(entry.mIndex);
        return indexes;
    }
    // The filled places of a playlist, as "<place> <path>".
    std::vector<std::string> FilledPlaces(std::int32_t inPlaylist)
    {
        // An existing playlist yields all its 128 places, most of them empty here, so the empty
        // ones are skipped and the position is put in front. A preset in place 3 gives "3 "
        // followed by its path.
        std::vector<std::string> filled;
        for (const SPlaylistPlace& place : mController->GetPlaylistPresets(inPlaylist))
            if (!place.mFilePath.empty())
                filled.push_back(std::to_string(place.mPosition) + " " + place.mFilePath);
        return filled;
    }

    // Members are destroyed in reverse order: the controller goes first, while the panel, the
    // folder tree and JUCE's message handling still exist. Ending the controller can write the
    // playlist file, so it must stay declared after mTree.
    juce::ScopedJuceInitialiser_GUI mJuce;
    PresetTree mTree;
    FakePlaylistPanel mPanel;
    std::unique_ptr<PresetBrowserController> mController;
};

TEST_F(PresetBrowserPlaylists, NewPlaylistHas128EmptyPlacesAndRenameKeepsThem)
{
    mController->SavePlaylist("Live", 0);
    const auto places = mController->GetPlaylistPresets(0);
    ASSERT_EQ(places.size(), 128u);
    for (int i = 0; i < 128; ++i)
    {
        EXPECT_EQ(places[static_cast<std::size_t>(i)].mPosition, i);
        EXPECT_TRUE(places[static_cast<std::size_t>(i)].mFilePath.empty());
    }
    // The end index is the place after the last filled one, so it is 0 for an empty playlist. The
    // new playlist index is likewise one above the highest in use, here 0 + 1.
    EXPECT_EQ(mController->GetPlaylistEndIndex(0), 0);
    EXPECT_EQ(mController->GetNewPlaylistIndex(), 1);
    EXPECT_EQ(mPanel.mRecounts, 1);

    const std::string warm = Preset("Pack", "Warm");
    mController->AddPresetToPlaylist(warm, 0, 5);
    // Saving under an index already in use renames that playlist instead of adding one. The
    // apostrophes check that the name passes unharmed through the database, and place 5 must still
    // hold its preset.
    mController->SavePlaylist("O'Brien's Gig", 0);
    ASSERT_EQ(mController->GetPlaylists().size(), 1u);
    EXPECT_EQ(mController->GetPlaylists()[0].mName, "O'Brien's Gig");
    EXPECT_EQ(mController->GetPlaylistPresets(0)[5].mFilePath, warm);

    // Refused: nothing written, the file included.
    const std::string before = test::ReadFile(mTree.PlaylistFile());
    // Taken after the calls above, which may have raised the count, so the comparison below covers
    // just the two refused saves: an empty name and a negative index.
    const int recounts = mPanel.mRecounts;
    mController->SavePlaylist("", 1);
    mController->SavePlaylist("Negative", -1);
    EXPECT_EQ(Indexes(), std::vector<std::int32_t>{0});
    EXPECT_EQ(test::ReadFile(mTree.PlaylistFile()), before);
    EXPECT_EQ(mPanel.mRecounts, recounts);
}

TEST_F(PresetBrowserPlaylists, PlacesFillEmptyAndCount)
{
    const std::string warm = Preset("Pack", "Warm");
    const std::string cold = Preset("Pack", "Cold");
    mController->SavePlaylist("Live", 0);
    mController->AddPresetToPlaylist(warm, 0, 5);
    // Place 5 is the last one filled, so the end index is 5 + 1 = 6, while the count is 1 because
    // places 0 to 4 are empty.
    EXPECT_EQ(mController->GetPlaylistEndIndex(0), 6);
    EXPECT_EQ(mController->GetPlaylistPresetCount(0), 1);

    // Place 5 held a preset until now. A path without an index row does not leave the old entry
    // standing; it clears the place.
    mController->AddPresetToPlaylist(mTree.Root() + "/not/indexed", 0, 5);
    EXPECT_EQ(mController->GetPlaylistPresetCount(0), 0) << "an unknown preset empties the place";

    // The same preset goes into two places. The lookup must still name the playlist once, and one
    // removal must clear both places while keeping all 128 rows.
    mController->AddPresetToPlaylist(cold, 0, 2);
    mController->AddPresetToPlaylist(cold, 0, 7);
    EXPECT_EQ(mController->GetPlaylistsOfPreset(cold), (std::vector<std::pair<std::int32_t, std::string>>{{0, "Live"}}));
    mController->RemovePresetFromPlaylist(cold, 0);
    EXPECT_EQ(mController->GetPlaylistPresetCount(0), 0);
    EXPECT_EQ(mController->GetPlaylistPresets(0).size(), 128u);

    // Filling the last place leaves nothing after it, so the end index is -1 although the other
    // 127 places are empty. "Full" refers to the end of the playlist, not to the number of presets
    // in it, and a playlist that does not exist gives the same -1.
    mController->AddPresetToPlaylist(warm, 0, 127);
    EXPECT_EQ(mController->GetPlaylistEndIndex(0), -1) << "full";
    EXPECT_EQ(mController->GetPlaylistEndIndex(9), -1) << "no such playlist";
}

TEST_F(PresetBrowserPlaylists, IndexesAreKeptAndHandedOut)
{
    for (int i = 0; i < 3; ++i)
        mController->SavePlaylist("P" + std::to_string(i), i);
    // Deleting leaves a gap: the others keep their indexes, and the next new index is 2 + 1 = 3,
    // not the freed 1.
    mController->DeletePlaylist(1);
    EXPECT_EQ(Indexes(), (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(mController->GetNewPlaylistIndex(), 3);
    // With the highest index at 127, nothing is left above it, so -1 is handed out even though 1
    // to 126 are free.
    mController->MovePlaylist("P2", 2, 127);
    EXPECT_EQ(Indexes(), (std::vector<std::int32_t>{0, 127}));
    EXPECT_EQ(mController->GetNewPlaylistIndex(), -1);
    // Two playlists of 128 places make 256 rows. More would mean that the deletion or the move
    // left rows behind; fewer, that the move lost some.
    EXPECT_EQ(mController->GetModel().GetDatabase().executeForCount("SELECT COUNT(*) FROM Preset_Playlists"), 256u);
    mController->DeleteAllPlaylists();
    EXPECT_TRUE(Indexes().empty());
    EXPECT_EQ(mController->GetModel().GetDatabase().executeForCount("SELECT COUNT(*) FROM Preset_Playlists"), 0u);
}

TEST_F(PresetBrowserPlaylists, ImportFindsFreeIndexesAndNewNames)
{
    Preset("Pack", "Taken");
    Preset("Pack", "Taken_1");
    // Leaves 2, 3 and 4 as the lowest free indexes. Import fills such gaps, unlike
    // GetNewPlaylistIndex(), which looks above the highest index in use.
    for (int index : {0, 1, 5})
        mController->SavePlaylist("Mine", index);

    PresetData preset;
    preset.mId.mName = "Taken";
    preset.mId.mPack = "Pack";
    preset.mId.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
    const std::string product = PresetUtils::GetProductName(static_cast<unsigned>(preset.mId.mInstrumentId));
    // The path under the preset's present name, which the playlist entry below refers to. When
    // import renames the preset, the entry has to follow, or it would point to the preset already
    // installed under that name.
    const std::string oldPath = PresetUtils::GetPresetFilePath(preset.mId, product);
    std::vector<PresetData> presets{preset};
    std::vector<SPlaylistInfo> playlists(3);
    playlists[0].mPresets.push_back(SPresetInfo{0, oldPath});

    // Both vectors are changed in place. "Taken" and "Taken_1" exist in the pack, so the imported
    // preset becomes "Taken_2", and the entry's path is rebuilt from the new id.
    EXPECT_TRUE(mController->PrepareImportedPlaylists(presets, playlists, false));
    EXPECT_EQ(playlists[0].mIndex, 2);
    EXPECT_EQ(playlists[1].mIndex, 3);
    EXPECT_EQ(playlists[2].mIndex, 4);
    EXPECT_EQ(presets[0].mId.mName, "Taken_2");
    EXPECT_EQ(playlists[0].mPresets[0].mPresetPath, PresetUtils::GetPresetFilePath(presets[0].mId, product));

    // Indexes 0 to 125 taken (rows only: no file to write for each).
    for (int index : {2, 3, 4})
        mController->SavePlaylist("Imported", index);
    // Together with the saved 0 to 5 this leaves just 126 and 127 free: two indexes for three
    // playlists.
    for (int index = 6; index < 126; ++index)
        mController->GetModel().GetDatabase().execute("INSERT INTO Playlists (name, idx, instrument_id) VALUES (?, ?, ?)",
                                                      {"Full", index, mController->GetInstrumentId()});
    DatabaseLog log;
    EXPECT_FALSE(mController->PrepareImportedPlaylists(presets, playlists, false));
    // Import is all or nothing. The two playlists that would fit are dropped as well, and so are
    // the presets, which leaves the caller with nothing to import.
    EXPECT_TRUE(presets.empty());
    EXPECT_TRUE(playlists.empty());
    EXPECT_TRUE(log.Contains("[Import Playlist] Not enough space to import playlist")) << log.Text();
}

// The file's exact bytes for the worked example: relative paths below the presets folder, an
// absolute one elsewhere, entities and a playlist without entries.
TEST_F(PresetBrowserPlaylists, FileHoldsTheExactBytes)
{
    const std::string warm = Preset("My Pack", "Warm Keys");
    const std::string deep = Preset("Bass", "Deep Sub", true);
    PresetDataId loose;
    loose.mName = "Loose Preset";
    loose.mPack = "Other";
    loose.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
    // This path lies outside the preset tree and no file is written for it; the index row alone is
    // enough for it to be added to a playlist.
    mController->UpdatePresetInDatabase(loose, "/Other/Loose Preset", 1, true);
    mController->SavePlaylist("Live set", 0);
    mController->AddPresetToPlaylist(warm, 0, 0);
    mController->AddPresetToPlaylist(deep, 0, 1);
    // Place 2 is left out on purpose: empty places are not written, and the item after the gap
    // keeps its own idx of 3.
    mController->AddPresetToPlaylist("/Other/Loose Preset", 0, 3);
    // The name holds an ampersand, double quotes and the UTF-8 bytes of U+00E9. In the file they
    // become an entity, an attribute delimited by single quotes, and &#xe9;.
    mController->SavePlaylist("Ideas & \"Drafts\" \xc3\xa9", 2);

    // Paths below the presets folder are stored from the product folder on, yet still with a
    // leading slash, so they look like the absolute path of the third item.
    const std::string product = "/" + mTree.Product();
    const std::string expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<rootnode>\n"
                                 "\t<playlist idx=\"0\" name=\"Live set\">\n"
                                 "\t\t<item idx=\"0\" path=\"" + product + "/User/My Pack/Warm Keys\"/>\n"
                                 "\t\t<item idx=\"1\" path=\"" + product + "/Factory/Bass/Deep Sub\"/>\n"
                                 "\t\t<item idx=\"3\" path=\"/Other/Loose Preset\"/>\n"
                                 "\t</playlist>\n"
                                 "\t<playlist idx=\"2\" name='Ideas &amp; \"Drafts\" &#xe9;'/>\n"
                                 "</rootnode>\n";
    EXPECT_EQ(test::ReadFile(mTree.PlaylistFile()), expected);

    // Reading the file back has to undo the escaping and give the two original bytes for the
    // accented letter.
    SPlaylists read;
    ASSERT_TRUE(PlaylistFile::ParseFromFile(read));
    ASSERT_EQ(read.mPlaylists.size(), 2u);
    EXPECT_EQ(read.mPlaylists[1].mName, "Ideas & \"Drafts\" \xc3\xa9");
    EXPECT_TRUE(read.mPlaylists[1].mPresets.empty());
    ASSERT_EQ(read.mPlaylists[0].mPresets.size(), 3u);
    EXPECT_EQ(read.mPlaylists[0].mPresets[2].mIndex, 3);
    EXPECT_EQ(read.mPlaylists[0].mPresets[2].mPresetPath, "/Other/Loose Preset");
}

TEST_F(PresetBrowserPlaylists, AnUnchangedSaveLeavesTheFileAndItsBackupAlone)
{
    const std::string warm = Preset("Pack", "Warm");
    mController->SavePlaylist("Live", 0);
    mController->AddPresetToPlaylist(warm, 0, 1);
    const std::string file = mTree.PlaylistFile();
    const std::string saved = test::ReadFile(file);
    // The backup holds the text from before the preset was added, so it differs from the file.
    // That matters below: another write would copy the current text into the backup, which shows
    // even if the file's own bytes stay the same.
    const std::string backup = test::ReadFile(file + ".bak");
    struct stat before{};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    // What every instance does when it ends, a host's scan too.
    EXPECT_TRUE(PlaylistFile::SaveToFile(mController.get()));
    struct stat after{};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // Equal contents cannot reveal a rewrite with the same bytes, so the inode is compared too; a
    // save that puts a new file in place of the old one would change it.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was written again";
    EXPECT_EQ(test::ReadFile(file), saved);
    EXPECT_EQ(test::ReadFile(file + ".bak"), backup);

    // A change is written, with the earlier file as its backup.
    mController->SavePlaylist("Studio", 1);
    EXPECT_NE(test::ReadFile(file), saved);
    EXPECT_EQ(test::ReadFile(file + ".bak"), saved);
}

TEST_F(PresetBrowserPlaylists, ReadingEdgeCases)
{
    // mPlaylists is the number of playlists kept even when mResult is false, since a failed read
    // can still hand over what came before the fault.
    struct SCase
    {
        const char* mName;
        const char* mText;
        bool mResult;
        std::size_t mPlaylists;
    };
    // A missing attribute ends the read with false: the first playlist stays, and "c" after the
    // fault is never reached. An attribute that is present but no number costs just its own
    // playlist, so "m" is still read and the result is true. A playlist whose item lacks a path is
    // not kept at all.
    const SCase cases[] = {
        {"empty root", "<?xml version=\"1.0\"?>\n<rootnode/>\n", true, 0},
        {"missing idx keeps the playlists before",
         "<rootnode><playlist idx=\"1\" name=\"a\"/><playlist name=\"b\"/><playlist idx=\"3\" name=\"c\"/></rootnode>",
         false, 1},
        {"missing item path", "<rootnode><playlist idx=\"1\" name=\"a\"><item idx=\"0\"/></playlist></rootnode>", false, 0},
        {"other letter case and other elements are ignored, an idx that is no number refused",
         "<rootnode><Playlist idx=\"1\" name=\"a\"/><other/><playlist name=\"n\" idx=\"x\"/>"
         "<playlist name=\"m\" idx=\"4\"/></rootnode>",
         true, 1},
        {"no rootnode", "<other/>", false, 0},
        {"malformed", "<rootnode><playlist", false, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        test::WriteFile(mTree.PlaylistFile(), c.mText);
        SPlaylists read;
        // Starts as the opposite of the expected value, so the check passes only if the parser
        // sets it. The same is done with false for the missing file below.
        bool absent = true;
        EXPECT_EQ(PlaylistFile::ParseFromFile(read, &absent), c.mResult);
        EXPECT_FALSE(absent);
        EXPECT_EQ(read.mPlaylists.size(), c.mPlaylists);
    }
    std::remove(mTree.PlaylistFile().c_str());
    SPlaylists read;
    bool absent = false;
    // A missing file and a damaged one both return false; the absent flag is what tells them
    // apart.
    EXPECT_FALSE(PlaylistFile::ParseFromFile(read, &absent));
    EXPECT_TRUE(absent);
}

// Indexes and places that are no number of 0 to 127 are refused one by one; the rest of the file
// is read as written.
TEST_F(PresetBrowserPlaylists, DamagedIndexesCostOnlyTheirOwnEntries)
{
    // Covers one above the range, a negative number, trailing letters, an empty value, a number
    // too large for 64 bits and a leading blank. A refused playlist takes its items with it, so
    // "/p/Gone" must not turn up under another one.
    test::WriteFile(mTree.PlaylistFile(),
                    "<rootnode>"
                    "<playlist idx=\"128\" name=\"beyond\"><item idx=\"0\" path=\"/p/Gone\"/></playlist>"
                    "<playlist idx=\"-1\" name=\"negative\"/>"
                    "<playlist idx=\"2x\" name=\"suffix\"/>"
                    "<playlist idx=\"\" name=\"empty\"/>"
                    "<playlist idx=\"99999999999999999999\" name=\"huge\"/>"
                    "<playlist idx=\"127\" name=\"Live\">"
                    "<item idx=\"0\" path=\"/p/First\"/><item idx=\"128\" path=\"/p/Beyond\"/>"
                    "<item idx=\"abc\" path=\"/p/Word\"/><item idx=\" 3\" path=\"/p/Blank\"/>"
                    "<item idx=\"127\" path=\"/p/Last\"/>"
                    "</playlist>"
                    "<playlist idx=\"0\" name=\"Studio\"/>"
                    "</rootnode>");
    SPlaylists read;
    ASSERT_TRUE(PlaylistFile::ParseFromFile(read));
    ASSERT_EQ(read.mPlaylists.size(), 2u);
    // The order of the file is kept, not sorted by index: 127 comes before 0.
    EXPECT_EQ(read.mPlaylists[0].mName, "Live");
    EXPECT_EQ(read.mPlaylists[0].mIndex, 127);
    ASSERT_EQ(read.mPlaylists[0].mPresets.size(), 2u);
    EXPECT_EQ(read.mPlaylists[0].mPresets[0].mPresetPath, "/p/First");
    EXPECT_EQ(read.mPlaylists[0].mPresets[1].mPresetPath, "/p/Last");
    EXPECT_EQ(read.mPlaylists[0].mPresets[1].mIndex, 127);
    EXPECT_EQ(read.mPlaylists[1].mName, "Studio");
    EXPECT_EQ(read.mPlaylists[1].mIndex, 0);
}

// Playlist entries leading out of the presets folder through ".." fill no place even when a crafted
// index row names the file they lead to; each is logged. A link the user made in a pack folder is
// the user's own: its entry fills its place under the link's path.
TEST_F(PresetBrowserPlaylists, EntriesLeadingOutOfThePresetsFolderFillNoPlace)
{
    const std::string inside = Preset("Pack", "Inside");
    const std::filesystem::path elsewhere = std::filesystem::path(mTree.Root()).parent_path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    const std::string outside = (elsewhere / "Mine").string();
    // Preset() writes and indexes the file inside the tree; moving it then leaves the content
    // outside the presets folder.
    std::filesystem::rename(Preset("Pack", "Mine"), outside);
    PresetDataId id;
    id.mName = "Mine";
    id.mPack = "Pack";
    id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
    // Gives the outside file an index row of its own. Without it the entries would stay empty
    // merely because the preset is unknown, and the test would not show that the location is what
    // refuses them.
    ASSERT_GT(mController->UpdatePresetInDatabase(id, outside, 0, true), 0);
    const std::string pack = mTree.Product() + "/User/Pack/";
    const std::string linked = mTree.Root() + "/" + pack + "Linked";
    std::filesystem::create_symlink(outside, linked);
    id.mName = "Linked";
    ASSERT_GT(mController->UpdatePresetInDatabase(id, linked, 0, true), 0);
    // Items 0 and 2 reach the same outside file. The second starts in a real pack folder and needs
    // four steps up: from Pack to User, to the product folder, to the presets folder and to its
    // parent.
    test::WriteFile(mTree.PlaylistFile(), "<rootnode><playlist idx=\"0\" name=\"Live\">"
                                          "<item idx=\"0\" path=\"../elsewhere/Mine\"/>"
                                          "<item idx=\"1\" path=\"" + pack + "Linked\"/>"
                                          "<item idx=\"2\" path=\"" + pack + "../../../../elsewhere/Mine\"/>"
                                          "<item idx=\"3\" path=\"" + pack + "Inside\"/>"
                                          "</playlist></rootnode>");
    SPlaylists read;
    ASSERT_TRUE(PlaylistFile::ParseFromFile(read));
    DatabaseLog log;
    PlaylistFile::LoadFromFileIntoDB(mController.get(), read, true);
    // Place 1 carries the path of the link, not of its target, although the target is the very
    // file that is refused when reached through "..".
    EXPECT_EQ(FilledPlaces(0), (std::vector<std::string>{"1 " + linked, "3 " + inside}));
    EXPECT_EQ(log.Count("Playlist: lies outside the presets folder, refused"), 2u) << log.Text();
}


// An entry leading out of the presets folder is refused as it is read: no folder or file there is
// opened, not even to tell whether the preset it names is gone, and its place stays empty.
TEST_F(PresetBrowserPlaylists, EntriesLeadingOutOfThePresetsFolderAreRefusedBeforeAnythingThereIsRead)
{
    const std::string inside = Preset("Pack", "Inside");
    const std::filesystem::path elsewhere = std::filesystem::path(mTree.Root()).parent_path() / "elsewhere";
    std::filesystem::create_directories(elsewhere / "Bank");
    test::WriteFile((elsewhere / "Bank" / "There").string(), "not a preset");
    const std::string pack = mTree.Product() + "/User/Pack/";
    // Three kinds of outside target: a file that does not exist, one that exists but is no preset,
    // and a folder.
    test::WriteFile(mTree.PlaylistFile(), "<rootnode><playlist idx=\"0\" name=\"Live\">"
                                          "<item idx=\"0\" path=\"" + pack + "Inside\"/>"
                                          "<item idx=\"1\" path=\"../elsewhere/Bank/Gone\"/>"
                                          "<item idx=\"2\" path=\"" + pack + "../../../../elsewhere/Bank/There\"/>"
                                          "<item idx=\"3\" path=\"../elsewhere/Bank\"/>"
                                          "</playlist></rootnode>");
    SPlaylists read;
    ASSERT_TRUE(PlaylistFile::ParseFromFile(read));
    // The opens and reads of the folders outside and of anything in them.
    testsupport::FolderEvents reads({elsewhere, elsewhere / "Bank"}, IN_OPEN | IN_ACCESS);
    DatabaseLog log;
    PlaylistFile::LoadFromFileIntoDB(mController.get(), read, true);
    EXPECT_EQ(FilledPlaces(0), std::vector<std::string>{"0 " + inside});
    // The watch began after the test's own writes outside, so whatever is counted comes from the
    // loading. It sees opens and reads of the folders as well as of files in them, but not a mere
    // stat.
    EXPECT_EQ(reads.Count(), 0);
    EXPECT_EQ(log.Count("Playlist: lies outside the presets folder, refused"), 3u) << log.Text();
}

// There are 128 playlists of 128 places: a playlist or a place written again replaces the earlier
// one, so a file of any length keeps at most 128 of each, and an update reading one far past the
// bounds into the index takes no longer than one reading a file at them: at most twice and 100 ms
// more, measured in one run.
TEST_F(PresetBrowserPlaylists, PlaylistAndEntryCountsAreBoundedWhereRead)
{
    // Builds a file whose idx values wrap at 128, so item 128 writes place 0 again. Without a path
    // each item is named after its running number, which shows which one survived; with a path
    // every item names the same preset.
    auto text = [](int inPlaylists, int inItems, const std::string& inPath) {
        std::string file = "<rootnode>";
        for (int p = 0; p < inPlaylists; ++p)
        {
            file += "<playlist idx=\"" + std::to_string(p % 128) + "\" name=\"P" + std::to_string(p) + "\">";
            for (int i = 0; i < inItems; ++i)
                file += "<item idx=\"" + std::to_string(i % 128) + "\" path=\"" +
                        (inPath.empty() ? "e" + std::to_string(i) : inPath) + "\"/>";
            file += "</playlist>";
        }
        return file + "</rootnode>";
    };
    struct SCase
    {
        const char* mWhat;
        int mPlaylists;
        int mItems;
        std::size_t mKeptPlaylists;
        std::string mFirstName;   // of the playlist of idx 0
        std::size_t mKeptEntries; // of that playlist
        std::string mFirstPath;   // of its entry of idx 0
    };
    // The last write to idx 0 wins, and it is the largest multiple of 128 below the count: 128 for
    // 129 items, 781 * 128 = 99968 for 100,000 and 156 * 128 = 19968 for 20,000.
    const SCase cases[] = {
        {"at the bounds", 128, 128, 128, "P0", 128, "e0"},
        {"one past each", 129, 129, 128, "P128", 128, "e128"},
        {"100,000 entries", 1, 100000, 1, "P0", 128, "e99968"},
        {"20,000 playlists", 20000, 0, 128, "P19968", 0, ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        test::WriteFile(mTree.PlaylistFile(), text(c.mPlaylists, c.mItems, ""));
        SPlaylists read;
        DatabaseLog log;
        ASSERT_TRUE(PlaylistFile::ParseFromFile(read));
        ASSERT_EQ(read.mPlaylists.size(), c.mKeptPlaylists);
        EXPECT_EQ(read.mPlaylists[0].mName, c.mFirstName);
        ASSERT_EQ(read.mPlaylists[0].mPresets.size(), c.mKeptEntries);
        if (c.mKeptEntries > 0)
        {
            EXPECT_EQ(read.mPlaylists[0].mPresets[0].mIndex, 0);
            EXPECT_EQ(read.mPlaylists[0].mPresets[0].mPresetPath, c.mFirstPath);
        }
        // The same limit holds for the file of 100,000 entries, so repeated entries must not be
        // logged one by one.
        EXPECT_LE(log.Lines().size(), 130u) << "a line per playlist at most";
    }

    mTree.Write(mTree.Product(), false, "Pack", "Warm");
    const std::string warm = mTree.Product() + "/User/Pack/Warm";
    // The update of a new instance reads the file into the index.
    auto intoIndex = [&](const std::string& inText) {
        // The running controller has to end before the text is written, since its own save would
        // replace it. The clock starts after the writing and stops when NewController() has seen
        // the update finish, so it covers the reading into the index.
        mController->SetPlaylistsPanel(nullptr);
        mController.reset();
        test::WriteFile(mTree.PlaylistFile(), inText);
        const auto start = std::chrono::steady_clock::now();
        mController = NewController();
        return std::chrono::steady_clock::now() - start;
    };
    const auto clean = intoIndex(text(128, 128, warm));
    // Shows that the file really was read into the index; otherwise the time would measure an
    // update without playlists.
    EXPECT_EQ(mController->GetPlaylistPresetCount(127), 128);
    // 128,000 entries against 16,384 in the first file, almost eight times as many, with the same
    // 128 by 128 places left at the end.
    const auto hostile = intoIndex(text(128, 1000, warm));
    EXPECT_EQ(mController->GetPlaylistPresetCount(127), 128);
    EXPECT_EQ(mController->GetPlaylists().size(), 128u);
    // The limit grows with the speed measured on this machine: if the first file takes 50 ms, the
    // second may take 200 ms. The fixed part absorbs noise when both are short.
    EXPECT_LE(hostile, 2 * clean + std::chrono::milliseconds(100))
        << std::chrono::duration_cast<std::chrono::milliseconds>(hostile).count() << " ms against "
        << std::chrono::duration_cast<std::chrono::milliseconds>(clean).count() << " ms";
}

TEST_F(PresetBrowserPlaylists, OldVersionNamesOfTheHostProductAreRenamedWhenRead)
{
    // The preset-hosting product was renamed from "Patchyard 2" to "Patchyard 3".
    ASSERT_EQ(PresetUtils::GetProductName(PresetUtils::kPresetHostRow), "Patchyard 3");
    struct SCase
    {
        const char* mStored;
        const char* mRead;
    };
    // The old name is replaced wherever it occurs in the path, in the pack name too. A path
    // already under the new name, another product ending in " 2" and a different letter case stay
    // as they are.
    const SCase cases[] = {
        {"/Patchyard 2/User/Pack/Keys", "/Patchyard 3/User/Pack/Keys"},
        {"/Patchyard 2/User/Patchyard 2 Sounds/Keys", "/Patchyard 3/User/Patchyard 3 Sounds/Keys"},
        {"/Patchyard 3/User/Pack/Keys", "/Patchyard 3/User/Pack/Keys"},
        {"/Synth D 2/User/Pack/Keys", "/Synth D 2/User/Pack/Keys"},
        {"/patchyard 2/User/Pack/Keys", "/patchyard 2/User/Pack/Keys"},
    };
    std::string file = "<rootnode><playlist idx=\"0\" name=\"Live\">";
    // The idx equals the position in the table, so entry i of the result can be compared with case
    // i.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        file += "<item idx=\"" + std::to_string(i) + "\" path=\"" + cases[i].mStored + "\"/>";
    test::WriteFile(mTree.PlaylistFile(), file + "</playlist></rootnode>");
    SPlaylists read;
    ASSERT_TRUE(PlaylistFile::ParseFromFile(read));
    ASSERT_EQ(read.mPlaylists.size(), 1u);
    ASSERT_EQ(read.mPlaylists[0].mPresets.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(read.mPlaylists[0].mPresets[i].mPresetPath, cases[i].mRead);
}

TEST_F(PresetBrowserPlaylists, EntryUnderAnOldVersionNameSurvivesTheNextSave)
{
    const std::string keys = mTree.Write(PresetUtils::GetProductName(PresetUtils::kPresetHostRow), false, "Pack", "Keys");
    // The first run indexes the preset; the playlist file of an older version names its old folder.
    mController->SetPlaylistsPanel(nullptr);
    mController.reset();
    mController = NewController();
    // Ends this run before the old text is planted, so that its save cannot overwrite it.
    mController.reset();
    test::WriteFile(mTree.PlaylistFile(), "<rootnode><playlist idx=\"0\" name=\"Live\">"
                                          "<item idx=\"5\" path=\"/Patchyard 2/User/Pack/Keys\"/></playlist></rootnode>");

    mController = NewController();
    const auto places = mController->GetPlaylistPresets(0);
    ASSERT_EQ(places.size(), 128u);
    EXPECT_EQ(places[5].mFilePath, PresetBrowserController::GetCanonicalPath(keys));
    // Ending the controller saves the playlists again, now under the new name, so the renaming is
    // carried into the file and not repeated just in memory.
    mController.reset();
    EXPECT_NE(test::ReadFile(mTree.PlaylistFile()).find("path=\"/Patchyard 3/User/Pack/Keys\""), std::string::npos);
}

TEST_F(PresetBrowserPlaylists, PlaylistsAndFavouritesSurviveARebuild)
{
    // The favourite flag is set in the preset file itself, which is why a rebuild from the files
    // can bring it back.
    const std::string warm = mTree.Write(mTree.Product(), false, "Pack", "Warm", 1600000000,
                                         [](PresetDataId& ioId) { ioId.mFavorite = true; });
    mController->SetPlaylistsPanel(nullptr);
    mController.reset();
    mController = NewController();
    mController->SavePlaylist("Live", 0);
    mController->AddPresetToPlaylist(warm, 0, 4);
    mController.reset();
    const std::string file = test::ReadFile(mTree.PlaylistFile());
    // Guards the comparison at the end, which two files without the entry would also pass.
    ASSERT_NE(file.find("Warm"), std::string::npos);

    // An outdated schema: the index is emptied and rebuilt from the files.
    {
        // Closed at the end of this block, before the next controller opens the same database.
        Database database(mTree.DatabasePath(), 1000);
        database.SetUserVersion(19);
    }
    mController = NewController();
    const auto places = mController->GetPlaylistPresets(0);
    ASSERT_EQ(places.size(), 128u);
    EXPECT_EQ(places[4].mFilePath, PresetBrowserController::GetCanonicalPath(warm));
    EXPECT_TRUE(mController->GetPresetByFilePath(warm).mFavorite);
    mController.reset();
    // The playlists were restored from this file, so the save on ending has to produce exactly the
    // same bytes.
    EXPECT_EQ(test::ReadFile(mTree.PlaylistFile()), file);
}

TEST_F(PresetBrowserPlaylists, DestroyRightAfterARebuildLeavesTheFileAlone)
{
    const std::string warm = Preset("Pack", "Warm");
    mController->SavePlaylist("Live", 0);
    mController->AddPresetToPlaylist(warm, 0, 1);
    mController->SetPlaylistsPanel(nullptr);
    mController.reset();
    const std::string file = test::ReadFile(mTree.PlaylistFile());
    {
        Database database(mTree.DatabasePath(), 1000);
        database.SetUserVersion(19);
    }
    // Rebuilt, and another instance's update marker is fresh: this instance never reads the file
    // back before it is destroyed, and must not write its empty playlists over it.
    {
        // Opening the model alone empties the outdated index but does not read the playlist file,
        // as the count of 0 confirms. The status written next makes the following controller treat
        // an update as already being done.
        PresetBrowserModel rebuilt(mTree.DatabasePath(), {});
        ASSERT_EQ(rebuilt.GetDatabase().executeForCount("SELECT COUNT(*) FROM Playlists"), 0u);
        rebuilt.WriteStatus("DBUpdate", "1");
    }
    {
        PresetBrowserController early(mTree.DatabasePath(), nullptr, {mTree.Product()});
        // Confirms the case under test: no update is pending right after construction, so the
        // controller ends at the closing brace with an empty playlist table while the file still
        // holds "Live".
        EXPECT_FALSE(early.IsUpdatePending());
    }
    EXPECT_EQ(test::ReadFile(mTree.PlaylistFile()), file);
    EXPECT_EQ(test::ReadFile(mTree.PlaylistFile() + ".bak").empty(), false);
}

TEST_F(PresetBrowserPlaylists, NoFileWithoutAPath)
{
    // The path is static, not part of the controller, so clearing it affects each later save in
    // this test, including the one when the fixture's controller ends.
    PlaylistFile::sPlaylistConfFile.clear();
    DatabaseLog log;
    EXPECT_FALSE(PlaylistFile::SaveToFile(mController.get()));
    EXPECT_TRUE(log.Contains(" Cannot save playlist to file because sPlaylistConfFile is empty")) << log.Text();
}

} // namespace PresetBrowserPlaylists_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
