/*
 * Checks what the controller writes to its index and to the preset folder: adding presets,
 * indexing them again, reading them back, and deleting presets and packs with their files. A test
 * of the fixture starts with an empty tree and index, writes files or rows, calls the controller,
 * and then looks at the tables, the disk and the log. Several tests create a second controller on
 * the same database, because reading the folder and its featured list happens in the update that a
 * new controller starts. A last test covers path and SQL helpers with tables of cases.
 */
#include "basictools/ModulePath.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "tests/support/CraftedXml.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowserRows_test {

using test::DatabaseLog;
using test::PresetTree;
using test::PumpMessagesUntil;

// The controller is declared last and so is destroyed first, while JUCE and the tree holding its
// database file still exist. No panels are attached; a test that needs one registers a local fake
// and must remove it again before the fake goes out of scope.
class PresetBrowserRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mController = std::make_unique<PresetBrowserController>(mTree.DatabasePath(), nullptr,
                                                                std::vector<std::string>{mTree.Product()});
        // The update started by the constructor finds an empty tree. Waiting for it here keeps it
        // from picking up files that a test writes afterwards.
        ASSERT_TRUE(PumpMessagesUntil([&] { return !mController->IsUpdatePending(); }));
    }
    // Builds an identity with the fields most tests do not care about already filled in. The
    // current instrument id matters, as pack deletion and the pack lists work per instrument.
    PresetDataId Identity(const std::string& inName, const std::string& inPack, bool inFactory = false)
    {
        PresetDataId id;
        id.mName = inName;
        id.mPack = inPack;
        id.mFactory = inFactory;
        id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
        id.mType = "Standard";
        id.mSoundDesigner = "Tester";
        return id;
    }
    // Returns the number in the first result of a statement. It is used for COUNT(*) and also to
    // read a single number column, such as featured_idx.
    std::uint64_t Count(const std::string& inSql)
    {
        return mController->GetModel().GetDatabase().executeForCount(inSql);
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    PresetTree mTree;
    std::unique_ptr<PresetBrowserController> mController;
};

TEST_F(PresetBrowserRows, HostileTextsComeBackByteForByteInEveryField)
{
    const std::string texts[] = {
        "O'Brien", "it''s", "x'); DROP TABLE Preset_Id; --", "a;b", "\xc3\xa9t\xc3\xa9 \xe2\x99\xab", "%_", "-- comment",
    };
    // The length is given because the text contains a zero byte: 3 + 1 + 4 = 8 bytes. Built from
    // the literal alone, the string would end after "nul".
    const std::string nul("nul\0byte", 8);
    int n = 0;
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text);
        PresetDataId id = Identity(text, text + " pack");
        id.mSoundDesigner = text + nul;
        id.mType = text + " type";
        id.mComment = nul + text;
        id.mCharacteristics = {text, text + nul};
        id.mMetadata = {{text, text + nul}, {nul, text}};
        id.mProductIds = {3, 7};
        id.mFavorite = true;
        // The running number gives each text a folder of its own, so that no two share a path and
        // thereby a row. The text is also the file name, which tests the path column too.
        const std::string path = mTree.Root() + "/hostile " + std::to_string(n++) + "/" + text;
        const std::int64_t key = mController->UpdatePresetInDatabase(id, path, 1234, true);
        ASSERT_GT(key, 0);
        const PresetDataId back = mController->GetPresetByFilePath(path);
        EXPECT_EQ(back.mName, id.mName);
        EXPECT_EQ(back.mPack, id.mPack);
        EXPECT_EQ(back.mSoundDesigner, id.mSoundDesigner);
        EXPECT_EQ(back.mType, id.mType);
        EXPECT_EQ(back.mComment, id.mComment);
        EXPECT_EQ(back.mCharacteristics, id.mCharacteristics);
        EXPECT_EQ(back.mMetadata, id.mMetadata);
        EXPECT_TRUE(back.mFavorite);
        EXPECT_EQ(back.mTimeLastSave, 1234u);
        EXPECT_EQ(mController->GetPresetFilePathFromKey(key), path);
        EXPECT_TRUE(mController->PresetNameExists(text));
        EXPECT_TRUE(mController->PackExists(text + " pack"));
    }
    // One of the texts tries to drop a table. The unchanged number of tables shows that it was
    // stored as text and not run as a statement.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), 13u);
    EXPECT_EQ(mController->GetPresetCount(), std::size(texts));
}

TEST_F(PresetBrowserRows, SymlinkedRootKeepsOneRowAndKey)
{
    const std::string file = mTree.Write(mTree.Product(), false, "Pack", "Linked");
    // The link sits beside the presets folder and points to it, so one file can be reached through
    // two paths that differ as text.
    const std::string link = mTree.Root() + "/../linked-root";
    ASSERT_EQ(symlink(mTree.Root().c_str(), link.c_str()), 0);
    const std::string viaLink = link + "/" + mTree.Product() + "/User/Pack/Linked";

    // The first call uses the path through the link and the second the real one. Both must resolve
    // to the same canonical path, since that is what the index stores and looks up; otherwise the
    // preset would be listed twice.
    const std::int64_t first = mController->UpdatePresetInDatabase(Identity("Linked", "Pack"), viaLink, 0, true);
    const std::int64_t second = mController->addPresetFromFile(Identity("Linked", "Pack"), file, 0, true, false);
    EXPECT_EQ(first, second);
    EXPECT_EQ(mController->GetPresetKey(viaLink), first);
    EXPECT_EQ(mController->GetPresetCount(), 1u);
    EXPECT_EQ(mController->GetPresetFilePathFromKey(first), PresetBrowserController::GetCanonicalPath(file));
}

TEST_F(PresetBrowserRows, IndexingAgainKeepsKeyFeaturedIndexAndProductIds)
{
    const std::string file = mTree.Write(mTree.Product(), false, "Pack", "Again");
    PresetDataId id = Identity("Again", "Pack");
    id.mProductIds = {4};
    const std::int64_t key = mController->UpdatePresetInDatabase(id, file, 0, true);
    Database& database = mController->GetModel().GetDatabase();
    // Sets values that indexing does not supply, to see which of them survive the next write. The
    // featured index must stay at 3, while the hidden flag must go back to 0.
    database.execute("UPDATE Preset_Id SET featured_idx = 3, hide_in_browser = 1 WHERE key_id = ?", {key});

    id.mComment = "changed";
    id.mProductIds = {9};
    // Of the two changed fields only the comment is taken over. The product id stays 4, as written
    // the first time, although the identity now says 9.
    EXPECT_EQ(mController->UpdatePresetInDatabase(id, file, 0, true), key);
    EXPECT_EQ(database.executeForCount("SELECT featured_idx FROM Preset_Id WHERE key_id = ?", {key}), 3u);
    EXPECT_EQ(database.executeForCount("SELECT hide_in_browser FROM Preset_Id WHERE key_id = ?", {key}), 0u);
    EXPECT_EQ(database.executeForCount("SELECT product_id FROM Preset_ProductIds WHERE preset_key = ?", {key}), 4u);
    EXPECT_EQ(mController->GetPreset(key).mComment, "changed");

    // Read from the file again (the update's road): same key, featured index kept.
    EXPECT_EQ(mController->addPresetFromFile(id, file, 0, true, false), key);
    EXPECT_EQ(database.executeForCount("SELECT featured_idx FROM Preset_Id WHERE key_id = ?", {key}), 3u);
}

// A featured list the reader refuses costs only itself: the folders after it are still indexed.
TEST_F(PresetBrowserRows, ARefusedFeaturedListLeavesTheRestOfTheUpdate)
{
    // One preset of this product and one of another. Both must be indexed, so the update has to
    // get past the featured list and through all product folders.
    mTree.Write(mTree.Product(), false, "Pack", "Mine");
    mTree.Write("Other", false, "Pack", "Theirs");
    std::ofstream(mTree.Root() + "/" + PresetUtils::GetFeaturedPresetsFileName())
        << "<rootnode>" << testsupport::SlashInTextBomb(100000) << "</rootnode>";
    // The controller from SetUp finished its update before these files existed, so a new one is
    // needed to read them. The old one is destroyed first, so that the two never have the database
    // open together.
    mController.reset();
    mController = std::make_unique<PresetBrowserController>(mTree.DatabasePath(), nullptr,
                                                            std::vector<std::string>{mTree.Product()});
    ASSERT_TRUE(PumpMessagesUntil([&] { return !mController->IsUpdatePending(); }));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id"), 2u);
}

// The featured list has the places 1 to 9999 (10000 is "not featured"): a list filling them is
// read in full, and one of as many bytes with 200,000 items past them takes no longer (at most
// twice and 100 ms more, measured in one run), the items past the last place ignored and logged.
TEST_F(PresetBrowserRows, FeaturedItemsPastTheLastPlaceAreIgnoredAndCostNothing)
{
    // 10000 marks a preset that is not featured, which leaves 9999 real places.
    constexpr std::size_t kPlaces = PresetBrowserModel::kDefaultFeaturedIndex - 1;
    const std::string pack = "/" + mTree.Product() + "/User/Pack/";
    mTree.Write(mTree.Product(), false, "Pack", "Last");
    mTree.Write(mTree.Product(), false, "Pack", "Past");
    // Writes 9998 items that match no preset, then "Last" on place 9999, then inPast further items
    // that begin with "Past". The padding lengthens each unknown name to bring the text to a
    // wanted size.
    auto list = [&](std::size_t inPast, std::size_t inPadding) {
        std::string text = "<rootnode>";
        for (std::size_t n = 1; n < kPlaces; ++n)
            text += "<item path=\"" + pack + "Unknown " + std::to_string(n) + std::string(inPadding, 'x') + "\"/>";
        text += "<item path=\"" + pack + "Last\"/>";
        for (std::size_t n = 0; n < inPast; ++n)
            text += "<item path=\"" + pack + (n == 0 ? std::string("Past") : "More " + std::to_string(n)) + "\"/>";
        return text + "</rootnode>";
    };
    const std::string past = list(200000, 0);
    // Spreads the extra bytes of the long list over the 9998 unknown items. The division rounds
    // down, so the two texts differ by less than 9998 bytes, and the timing compares the number of
    // items rather than the file size.
    const std::string clean = list(0, (past.size() - list(0, 0).size()) / (kPlaces - 1));
    auto update = [&](const std::string& inList) {
        test::WriteFile(mTree.Root() + "/" + PresetUtils::GetFeaturedPresetsFileName(), inList);
        // The old controller is destroyed before the clock starts, so that closing it does not
        // count towards the measured time.
        mController.reset();
        const auto start = std::chrono::steady_clock::now();
        mController = std::make_unique<PresetBrowserController>(mTree.DatabasePath(), nullptr,
                                                                std::vector<std::string>{mTree.Product()});
        // This has to be EXPECT and not ASSERT: a GoogleTest ASSERT returns without a value, which
        // does not compile in a lambda that returns a duration.
        EXPECT_TRUE(PumpMessagesUntil([&] { return !mController->IsUpdatePending(); }, 60000));
        return std::chrono::steady_clock::now() - start;
    };
    auto featured = [&](const std::string& inName) {
        return Count("SELECT featured_idx FROM Preset_Id WHERE name = '" + inName + "'");
    };

    DatabaseLog log;
    const auto cleanTime = update(clean);
    EXPECT_EQ(featured("Last"), kPlaces);
    // The first list does not mention this preset at all. In the second it is the 10000th item,
    // one past the last place, and must end up with the same value.
    EXPECT_EQ(featured("Past"), 10000u);
    EXPECT_EQ(log.Count("featured presets in"), 0u) << log.Text();

    const auto pastTime = update(past);
    EXPECT_EQ(featured("Last"), kPlaces);
    EXPECT_EQ(featured("Past"), 10000u);
    EXPECT_GT(log.Count("More than 9999 featured presets in"), 0u) << log.Text();
    EXPECT_LE(pastTime, 2 * cleanTime + std::chrono::milliseconds(100))
        << std::chrono::duration_cast<std::chrono::milliseconds>(pastTime).count() << " ms against "
        << std::chrono::duration_cast<std::chrono::milliseconds>(cleanTime).count() << " ms";
}

TEST_F(PresetBrowserRows, DeletionLeavesNoOrphans)
{
    const std::string file = mTree.Write(mTree.Product(), false, "Pack", "Doomed");
    PresetDataId id = Identity("Doomed", "Pack");
    // Gives the preset rows in each of the linked tables checked below. Without them, the counts
    // of 0 after the deletion would be true from the start.
    id.mCharacteristics = {"Warm"};
    id.mProductIds = {1, 2};
    id.mMetadata = {{"k", "v"}};
    const std::int64_t key = mController->UpdatePresetInDatabase(id, file, 0, true);
    mController->SavePlaylist("A", 0);
    mController->SavePlaylist("B", 1);
    mController->AddPresetToPlaylist(file, 0, 2);
    mController->AddPresetToPlaylist(file, 1, 7);

    ASSERT_TRUE(mController->DeletePresetByPath(file));
    EXPECT_FALSE(std::ifstream(file).is_open());
    for (const char* table : {"Preset_Characteristics", "Preset_ProductIds", "Preset_Metadata", "Preset_Playlists"})
        EXPECT_EQ(mController->GetModel().GetDatabase().executeForCount(
                      std::string("SELECT COUNT(*) FROM ") + table + " WHERE preset_key = ?", {key}),
                  0u)
            << table;
    // Two playlists of 128 places each make 256. Places 2 and 7 held the preset and must now be
    // empty like the others; deleting their rows would give 254 and shift the playlists.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Playlists WHERE preset_key = -1"), 256u) << "places emptied, kept";
    EXPECT_EQ(mController->GetPresetCount(), 0u);
}

TEST_F(PresetBrowserRows, FileThatCannotBeDeletedKeepsItsRows)
{
    // A non-empty folder where the preset file should be: removing it fails.
    const std::string path = mTree.Root() + "/" + mTree.Product() + "/User/Pack/Stuck";
    Platform::CreateFolders(path + "/inside");
    const std::int64_t key = mController->UpdatePresetInDatabase(Identity("Stuck", "Pack"), path, 5, true);
    DatabaseLog log;
    // When the file stays, its rows must stay too. Otherwise a preset still on the disk would
    // vanish from the browser until the next update.
    EXPECT_FALSE(mController->DeletePresetByKey(key));
    EXPECT_TRUE(log.Contains("Failed to remove preset " + std::to_string(key) + " with error : ")) << log.Text();
    EXPECT_EQ(mController->GetPresetCount(), 1u);
}

// Rows of a crafted index naming files elsewhere, directly or through "..": deleting their pack
// removes none of those files.
TEST_F(PresetBrowserRows, APacksRowsNamingFilesOutsideThePresetsFolderDeleteNothingThere)
{
    testsupport::TempDir home;
    const std::string notes = home / "notes.txt";
    test::WriteFile(notes, "the user's notes");
    // The path is chosen to get past a plain text comparison. It starts with the presets folder as
    // written, and even when resolved it starts with the same characters, as "/tmp/abc-notes.txt"
    // does for a folder "/tmp/abc".
    const std::string escaping =
        mTree.Root() + "/../" + std::filesystem::path(mTree.Root()).filename().string() + "-notes.txt";
    test::WriteFile(escaping, "beside the presets");
    const std::string inside = mTree.Write(mTree.Product(), false, "Pack", "Inside");
    mController->UpdatePresetInDatabase(Identity("Notes", "Pack"), notes, 0, true);
    mController->UpdatePresetInDatabase(Identity("Beside", "Pack"), escaping, 0, true);
    // All three rows name the same pack, so the deletion meets them in one run and has to decide
    // for each file separately.
    mController->UpdatePresetInDatabase(Identity("Inside", "Pack"), inside, 0, true);
    DatabaseLog log;
    mController->DeletePackPresets("Pack", PresetUtils::GetCurrentInstrumentId());
    EXPECT_EQ(test::ReadFile(notes), "the user's notes");
    EXPECT_EQ(test::ReadFile(escaping), "beside the presets");
    EXPECT_FALSE(std::filesystem::exists(inside)) << "the pack's own preset goes";
    EXPECT_EQ(log.LinesContaining("DeletePreset: lies outside the presets folder").size(), 2u) << log.Text();
    // This file lies outside the presets folder, so the test removes it itself.
    std::filesystem::remove(escaping);
}

TEST_F(PresetBrowserRows, FactoryAndUserTwinsAreToldApart)
{
    // The two files have the same name and pack, and only the factory flag tells their identities
    // apart.
    const std::string user = mTree.Write(mTree.Product(), false, "Bass", "Twin");
    const std::string factory = mTree.Write(mTree.Product(), true, "Bass", "Twin");
    mController->UpdatePresetInDatabase(Identity("Twin", "Bass", false), user, 0, true);
    mController->UpdatePresetInDatabase(Identity("Twin", "Bass", true), factory, 0, true);
    EXPECT_EQ(mController->GetPresetFilePath(Identity("Twin", "Bass", false)), PresetBrowserController::GetCanonicalPath(user));
    EXPECT_EQ(mController->GetPresetFilePath(Identity("Twin", "Bass", true)),
              PresetBrowserController::GetCanonicalPath(factory));
    // A factory pack and a user pack of the same name are two rows in Packs, so deleting one can
    // leave the other alone.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Packs WHERE name = 'Bass'"), 2u);

    // A user pack goes with its ".json"; the factory twin stays unless sound design is on.
    const std::string json = mTree.Root() + "/Bass.json";
    test::WriteFile(json, "{}");
    EXPECT_TRUE(mController->DeletePackPresets("Bass", PresetUtils::GetCurrentInstrumentId()));
    EXPECT_FALSE(std::ifstream(user).is_open());
    EXPECT_TRUE(std::ifstream(factory).is_open());
    EXPECT_FALSE(std::ifstream(json).is_open());
    EXPECT_EQ(mController->GetPresetCount(), 1u);

    mController->SetSoundDesignMode(true);
    // The user pack's file is gone by now, so the name is free for a folder. With something
    // inside, it cannot be removed like a file. The call then reports failure, although the preset
    // itself is deleted, as the next lines check.
    Platform::CreateFolders(json + "/busy");
    EXPECT_FALSE(mController->DeletePackPresets("Bass", PresetUtils::GetCurrentInstrumentId()))
        << "a .json that cannot be removed is reported";
    EXPECT_FALSE(std::ifstream(factory).is_open());
    EXPECT_EQ(mController->GetPresetCount(), 0u);
    EXPECT_FALSE(mController->DeletePackPresets("../outside", PresetUtils::GetCurrentInstrumentId()))
        << "a pack name that is no file name never names a file";
}

TEST_F(PresetBrowserRows, DeletePackRefusesFactoryAndUnlistedPacksAndCleansUpAfterAUserPack)
{
    using test::FakeFilterPanel;
    // One call to DeletePack each, run in this order on the same index. Only the last one may
    // change anything, so the first three also show that a refusal has no side effects.
    struct SCase
    {
        const char* mName;
        std::string mPack;
        // The product folder of the pack's one preset; empty for no preset.
        std::string mProduct;
        bool mDeleted;
    };
    const std::string product = mTree.Product();
    const SCase cases[] = {
        {"a pack named as the factory folder is refused", "Factory", product, false},
        {"another product's pack is not in this product's list", "Elsewhere", PresetUtils::GetProductName(2), false},
        {"a pack the index does not hold", "Nowhere", "", false},
        {"a user pack of this product", "Mine", product, true},
    };
    test::FakeBrowser browser;
    test::FakePlaylistPanel playlists;
    FakeFilterPanel packs{mController, "Packs", "pi.pack", FakeFilterPanel::EKind::kPacks};
    FakeFilterPanel types{mController, "Types", "pi.type"};
    FakeFilterPanel characteristics{mController, "Characteristics", "", FakeFilterPanel::EKind::kCharacteristics};
    FakeFilterPanel variations{mController, "Variations", "pi.instrument_variation_key_id"};
    FakeFilterPanel synthVariations{mController, "Variations", "pi.instrument_variation_key_id"};
    mController->SetPresetBrowser(&browser);
    mController->SetPlaylistsPanel(&playlists);
    mController->SetFilterPanels(&packs, &types, &characteristics, &variations, &synthVariations);

    const auto json = [&](const SCase& inCase) { return mTree.Root() + "/" + inCase.mPack + ".json"; };
    const auto exists = [](const std::string& inPath) { return std::ifstream(inPath).is_open(); };
    std::map<std::string, std::string> files;
    for (const SCase& c : cases)
    {
        // The pack that is not in the index gets a ".json" as well. A refused deletion must leave
        // even that file in place.
        test::WriteFile(json(c), "{}");
        if (c.mProduct.empty())
            continue;
        // Each pack's preset has a type of its own, which goes with the pack.
        const std::string file = mTree.Write(c.mProduct, false, c.mPack, c.mPack + " Preset", 1600000000,
                                             [&c](PresetDataId& ioId) { ioId.mType = c.mPack + " Type"; });
        PresetDataId id;
        ASSERT_TRUE(ReadPresetIdFromFile(file, id));
        ASSERT_GT(mController->UpdatePresetInDatabase(id, file, 0, true), 0);
        files[c.mPack] = file;
    }
    // Fills the packs panel, which is the list that DeletePack is measured against. "Elsewhere" is
    // missing from it because its preset belongs to another product.
    mController->UpdateSmartFilledComponents(false);
    ASSERT_EQ(packs.mItems, (std::vector<std::string>{"Factory", "Mine"}));

    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const int updates = browser.mUpdates;
        // True for a pack that has a preset and was refused. "Nowhere" is refused too, but has no
        // preset, so its pack and type must not exist either.
        const bool kept = !c.mDeleted && !c.mProduct.empty();
        EXPECT_EQ(mController->DeletePack(c.mPack), c.mDeleted);
        EXPECT_EQ(exists(json(c)), !c.mDeleted);
        if (files.count(c.mPack))
        {
            EXPECT_EQ(exists(files[c.mPack]), kept);
        }
        EXPECT_EQ(mController->PackExists(c.mPack), kept);
        // The type was used by this pack's preset alone. It has to go together with the pack, and
        // to stay when the deletion is refused.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Types WHERE name = '" + c.mPack + " Type'"), kept ? 1u : 0u);
        // A refused deletion does not refresh the browser, and a successful one does so once.
        EXPECT_EQ(browser.mUpdates - updates, c.mDeleted ? 1 : 0);
        const bool listed = std::find(packs.mItems.begin(), packs.mItems.end(), c.mPack) != packs.mItems.end();
        // A pack can be kept and still not be listed: "Elsewhere" remains in the index, but the
        // panel shows packs of this product only.
        EXPECT_EQ(listed, kept && c.mProduct == product);
    }
    EXPECT_EQ(browser.mLastUpdate, std::make_pair(true, true));
    // The fakes are local to this test, so the controller, which lives until the fixture is
    // destroyed, has to forget them here.
    mController->DetachPanels();
    mController->SetPlaylistsPanel(nullptr);
    mController->SetPresetBrowser(nullptr);
}

TEST_F(PresetBrowserRows, MissingCharacteristicKeepsTheOldLinks)
{
    const std::string file = mTree.Write(mTree.Product(), false, "Pack", "Linked");
    PresetDataId id = Identity("Linked", "Pack");
    id.mCharacteristics = {"Warm"};
    // This call takes over words that are new to the index, so "Warm" becomes known and linked.
    mController->UpdatePresetInDatabase(id, file, 0, true);
    id.mCharacteristics = {"Unknown Word"};
    DatabaseLog log;
    // The other way in, as called here, does not add new words. It logs the unknown one and keeps
    // the link to "Warm", but still returns the key, so the rest of the preset is written.
    EXPECT_GT(mController->addPresetFromFile(id, file, 0, true, false), 0);
    EXPECT_TRUE(log.Contains("Some characteristics are missing in the database")) << log.Text();
    EXPECT_EQ(mController->GetPresetByFilePath(file).mCharacteristics, std::vector<std::string>{"Warm"});
}

TEST_F(PresetBrowserRows, LookupsOfNothing)
{
    // Each lookup has its own answer for "not found": a default identity of type "Unknown", an
    // empty path, false, or key 0. None of them needs a check before the call.
    const PresetDataId none = mController->GetPreset(12345);
    EXPECT_EQ(none.mType, "Unknown");
    EXPECT_EQ(none.mVariation, 0);
    EXPECT_EQ(mController->GetPresetFilePath(Identity("None", "Pack")), "");
    EXPECT_FALSE(mController->PresetNameExists("None"));
    EXPECT_EQ(mController->GetPresetKey("/no/such/file"), 0);
}

TEST_F(PresetBrowserRows, SteppingSkipsEmptyPlacesAndTellsThePlaylistPanel)
{
    test::FakePlaylistPanel panel;
    mController->SetPlaylistsPanel(&panel);
    auto& rows = mController->GetModel().mRows;
    // Four blank rows, of which only row 2 gets a path and so can be loaded.
    rows.resize(4);
    rows[2].mId = Identity("Third", "Pack");
    rows[2].mFilePath = "/third";
    // The search includes the row it is given and goes on in its direction without wrapping. From
    // 0 it reaches 2; from 3 upwards and from 1 downwards it finds nothing, and the current entry
    // then stays as it was.
    mController->SelectNextLoadableRow(0);
    EXPECT_EQ(mController->GetModel().mCurrentEntry.mPart, 2);
    EXPECT_EQ(mController->GetModel().mCurrentEntry.mFilePath, "/third");
    mController->SelectNextLoadableRow(3);
    EXPECT_EQ(mController->GetModel().mCurrentEntry.mPart, 2) << "nothing loadable from row 3 on";
    mController->SelectPreviousLoadableRow(1);
    EXPECT_EQ(mController->GetModel().mCurrentEntry.mPart, 2);
    EXPECT_TRUE(panel.mPlaces.empty()) << "not in playlist mode";
    // The panel is local and ends before the controller does.
    mController->SetPlaylistsPanel(nullptr);
}

// The small pure functions of the index, one table.
TEST(PresetBrowserPure, Functions)
{
    const int host = PresetUtils::kPresetHostRow;
    struct SCondition
    {
        std::vector<std::string> mIds;
        bool mWithoutMode;
        std::string mExpected;
    };
    // Instrument 26 is limited to mode 1 unless the caller asks for conditions without the mode; 3
    // and 30 have no such limit. An id that is not a plain number is left out, and the remaining
    // ids still form a valid condition.
    const SCondition conditions[] = {
        {{}, false, ""},
        {{"30"}, false, "((pi.instrument_key='30'))"},
        {{"3", "26"}, false, "((pi.instrument_key='3') OR (pi.instrument_key='26' AND pi.mode=1))"},
        {{"3", "26"}, true, "((pi.instrument_key='3') OR (pi.instrument_key='26'))"},
        {{"3 OR 1=1", "7"}, false, "((pi.instrument_key='7'))"},
    };
    ASSERT_NE(PresetUtils::GetCurrentInstrumentId(), host) << "the paired exclusion only applies to the host";
    // Without the fixture, the test sets up JUCE, a home folder and a database folder itself. The
    // controller comes last so that it is destroyed before them.
    juce::ScopedJuceInitialiser_GUI juce;
    test::ScopedHome home;
    testsupport::TempDir folder;
    PresetBrowserController controller(folder / "db.db3", nullptr, {});
    PumpMessagesUntil([&] { return !controller.IsUpdatePending(); });
    for (const SCondition& c : conditions)
        EXPECT_EQ(controller.BuildInstrumentCondition(c.mIds, c.mWithoutMode, false), c.mExpected);
    EXPECT_EQ(controller.GetPairedInstrumentExclusion(false), "");

    struct SParent
    {
        const char* mPath;
        const char* mParent;
    };
    // A slash at the end is not counted as a level, so "/a/b/" gives "/a". A file directly under
    // the root gives an empty text and not "/", the same as a name without a folder.
    for (const SParent& c : {SParent{"/a/b/db.db3", "/a/b"}, SParent{"/a/b/", "/a"}, SParent{"db.db3", ""},
                             SParent{"///", ""}, SParent{"/db.db3", ""}})
        EXPECT_EQ(GetParentFolder(c.mPath), c.mParent) << c.mPath;

    const std::string real = folder / "real";
    test::WriteFile(real, "x");
    ASSERT_EQ(symlink(real.c_str(), (folder / "link").c_str()), 0);
    EXPECT_EQ(PresetBrowserController::GetCanonicalPath(folder / "link"),
              PresetBrowserController::GetCanonicalPath(real));
    // Nothing exists under this path, so it cannot be resolved and comes back exactly as given,
    // with its "./" and ".." still in it.
    EXPECT_EQ(PresetBrowserController::GetCanonicalPath(folder / "./missing/../x"), folder / "./missing/../x");
}

} // namespace PresetBrowserRows_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
