/*
 * Runs PresetBrowserController against a small index in a temporary preset tree and checks the
 * rows, their order and what the browser and its panels are told. Tests of the fixture start from
 * the same seeded rows, set the selections of the fake panels, call Filter or a controller method,
 * and read the result back from the controller's model or from counters in the fakes. The
 * controller has to finish its first update before rows are seeded, and the fakes have to be
 * detached before they are destroyed. The last test needs no controller and checks the static
 * functions that build SQL text.
 */
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserQueryCases.h"

#include <gtest/gtest.h>

#include <optional>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowserQuery_test {

using test::DatabaseLog;
using test::FakeBrowser;
using test::FakeFilterPanel;
using test::FakePlaylistPanel;
using test::PresetTree;
using test::PumpMessagesUntil;
using Args = PresetBrowserController::SFilterArgs;

// Members are built from top to bottom and destroyed in reverse, and the tests depend on that
// order: JUCE and the preset tree outlive the controller, while the fakes die before it. A new
// member that the controller uses at its own destruction belongs above mController.
class PresetBrowserQuery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mController = std::make_unique<PresetBrowserController>(mTree.DatabasePath(), nullptr,
                                                                std::vector<std::string>{mTree.Product()});
        // The controller begins an index update by itself when it is created. Seeding waits for
        // its end, so that the update and the seeded rows do not mix. A failed assertion here
        // leaves SetUp early, and GoogleTest then skips the test body.
        ASSERT_TRUE(PumpMessagesUntil([&] { return !mController->IsUpdatePending(); }));
        // Maps a row's label to its preset file path, which the playlist tests pass to
        // AddPresetToPlaylist.
        mPaths = test::SeedQueryRows(*mController, mTree);
        mBrowser.mController = mController.get();
        mController->SetPresetBrowser(&mBrowser);
        mController->SetPlaylistsPanel(&mPlaylists);
        AttachPanels();
    }
    void TearDown() override
    {
        // The fakes are destroyed before mController, so the controller has to let go of them
        // while both sides still exist.
        mController->DetachPanels();
        mController->SetPlaylistsPanel(nullptr);
    }
    void AttachPanels()
    {
        // The order of the arguments is fixed: packs, types, characteristics, variations, synth
        // variations. Tests that swap in null or a local panel call this again to put the
        // fixture's own panels back.
        mController->SetFilterPanels(&mPacks, &mTypes, &mCharacteristics, &mVariations, &mSynthVariations);
    }
    Database& Db() { return mController->GetConnection(); }
    // Two seeded presets are both named Warm Pad and differ in being factory or user presets. The
    // labels keep them apart: "Warm Pad F" is the factory one.
    static std::string Label(const PresetDataId& inId) { return test::QueryLabel(inId); }
    std::vector<std::string> Results() { return test::QueryResultLabels(*mController); }
    // The default arguments sort by name and then by type, both ascending, without favourites
    // first. Selections are not arguments: the controller takes them from the attached panels, so
    // a test sets mSelected before it calls this.
    std::vector<std::string> Filter(const std::string& inSearch, const Args& inArgs = Args{false, 2, 1, false, 2, false})
    {
        mController->filterPresetList(inSearch, inArgs);
        return Results();
    }

    // Declared first so that JUCE's message handling exists before the controller is built and is
    // shut down after it is gone. The waits in these tests pump that message queue.
    juce::ScopedJuceInitialiser_GUI mJuce;
    PresetTree mTree;
    std::unique_ptr<PresetBrowserController> mController;
    std::map<std::string, std::string> mPaths;
    FakeBrowser mBrowser;
    FakePlaylistPanel mPlaylists;
    // The panels receive the unique_ptr itself, which is still null at this point because SetUp
    // runs after the members are built. Moving them above mController would hand them a member
    // that is not yet constructed.
    FakeFilterPanel mPacks{mController, "Packs", "pi.pack", FakeFilterPanel::EKind::kPacks};
    FakeFilterPanel mTypes{mController, "Types", "pi.type"};
    FakeFilterPanel mCharacteristics{mController, "Characteristics", "", FakeFilterPanel::EKind::kCharacteristics};
    FakeFilterPanel mVariations{mController, "Variations", "pi.instrument_variation_key_id"};
    FakeFilterPanel mSynthVariations{mController, "Variations", "pi.instrument_variation_key_id"};
};

TEST_F(PresetBrowserQuery, SelectionsSearchAndSortGiveTheseRowsInThisOrder)
{
    // All three selections are assigned for each entry, so nothing is carried over from the entry
    // before. The comparison is of whole vectors and therefore checks the order as well as the set
    // of rows.
    for (const test::SQuerySelectionCase& entry : test::QuerySelectionCases())
    {
        mPacks.mSelected = entry.mPacks;
        mTypes.mSelected = entry.mTypes;
        mCharacteristics.mSelected = entry.mCharacteristics;
        EXPECT_EQ(Filter(entry.mSearch, entry.mArgs), entry.mExpected) << entry.mWhat;
    }
    // One sort column: no favourites first (the favourite is a twin, so only the head is fixed).
    EXPECT_EQ(Filter("", Args{true, 2, 1, false, 0, false}).front(), "100% Gain");
    // This counts the rows of the table itself, including those that no filter shows, so it is
    // compared with the full seed list and not with the last result.
    EXPECT_EQ(mController->GetPresetCount(), test::QueryRows().size()) << "the hostile search left the table intact";
    EXPECT_EQ(mController->GetLastSearchText(), "");
    EXPECT_EQ(mController->GetShownPlaylist(), -1);
}

// The rows are ordered after reading: every sort the browser can ask for must give the order the
// sort clause gives in SQL. Rows equal under the sort terms may come in either order, so the rows
// are compared by the values of those terms.
TEST_F(PresetBrowserQuery, RowsComeInTheOrderOfTheSortClause)
{
    struct SExtra
    {
        const char* mName;
        const char* mPack;
        const char* mType;
        const char* mDesigner;
        int mFavorite;
        // Without a value, the column is written as NULL, which has to sort just as SQLite sorts
        // it.
        std::optional<int> mFeatured;
    };
    // Mixed case, non-ASCII bytes (LOWER() folds ASCII only), favourites and a NULL featured index.
    const std::vector<SExtra> extras{
        {"apple", "zoo", "Standard", "bob", 1, 3},
        {"Banana", "Zoo", "processed", "Alice", 0, 3},
        {"\xc3\x84ther", "Pads", "Standard", "\xc3\xa9mile", 1, std::nullopt},
        {"zeta", "rock", "Processed", "alice", 0, 1},
        {"Zeta", "Rock", "Standard", "Bob", 1, 10000},
        {"\xc3\xa9" "clair", "pads", "Processed", "Zed", 0, std::nullopt},
    };
    for (const SExtra& extra : extras)
    {
        PresetDataId id;
        id.mName = extra.mName;
        id.mPack = extra.mPack;
        id.mType = extra.mType;
        id.mSoundDesigner = extra.mDesigner;
        id.mFavorite = extra.mFavorite == 1;
        // The filter shows presets of the current instrument, so the extra rows must carry its id
        // to appear at all.
        id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
        // The path decides which row is written. Pack and name are both part of it, so "rock/zeta"
        // and "Rock/Zeta" become two rows although they are equal once folded to lower case.
        const std::int64_t key =
            mController->UpdatePresetInDatabase(id, mTree.Root() + "/X/" + extra.mPack + "/" + extra.mName, 1600000000, true);
        ASSERT_GT(key, 0) << extra.mName;
        // The featured index is set directly in the table. The values cover a tie (3 twice), a low
        // place (1), the value 10000 that stands for "not featured", and NULL.
        Db().execute("UPDATE Preset_Id SET featured_idx = ? WHERE key_id = ?",
                     {extra.mFeatured ? SqlValue(*extra.mFeatured) : SqlValue(), key});
    }
    // These joins supply each alias that a sort clause can name: pi, t, i, p and sd. The clause
    // can then be run unchanged in a statement of the test's own.
    const std::string joins = "FROM Preset_Id pi INNER JOIN Types t ON t.key_id = pi.type INNER JOIN Instruments i ON "
                              "i.key_id = pi.instrument_key INNER JOIN Packs p ON p.key_id = pi.pack INNER JOIN "
                              "Sound_Designers sd ON sd.key_id = pi.sound_designer ";
    // The values of the terms a sort uses, one text per row.
    auto termsOf = [&](const std::string& inTerms, const std::string& inWhere, const std::string& inOrder,
                       const SqlValues& inValues) {
        std::vector<std::string> rows;
        Db().execute("SELECT " + inTerms + " " + joins + inWhere + inOrder, inValues, [&rows](const DatabaseRow& inRow) {
            // Each value is closed with a bar and NULL is written out as a word, so that different
            // rows cannot end up as the same text just because their columns run together.
            std::string text;
            for (int column = 0; column < inRow.GetColumnCount(); ++column)
                text += (inRow.IsNull(column) ? std::string("NULL") : inRow.GetText(column)) + "|";
            rows.push_back(text);
        });
        return rows;
    };
    // Goes through 2 x 8 x 6 x 4 = 384 combinations. The two low bits of directions are the two
    // descending flags: 0 is ascending twice, 1 reverses the first column, 2 the second and 3
    // both.
    for (bool favourites : {false, true})
        for (int column1 = 0; column1 <= 7; ++column1)
            for (int column2 : {0, 1, 2, 3, 5, 6})
                for (int directions = 0; directions < 4; ++directions)
                {
                    const Args args{favourites, 2, column1, (directions & 1) != 0, column2, (directions & 2) != 0};
                    const std::string order = PresetBrowserController::BuildSortClause(
                        args.mFavouritesFirst, args.mSortColumn1, args.mSortDescending1, args.mSortColumn2,
                        args.mSortDescending2);
                    // An empty clause asks for no order, so there is nothing to compare. A first
                    // column of 0 or 7 gives one.
                    if (order.empty())
                        continue;
                    mController->filterPresetList("", args);
                    // Turns the clause into a list of columns to select. " ORDER BY LOWER(p.name)
                    // DESC , LOWER(sd.name) ASC " first loses everything up to "BY" and then its
                    // direction words, which leaves " LOWER(p.name) , LOWER(sd.name) ".
                    std::string terms = order.substr(order.find("BY") + 2);
                    for (const std::string direction : {" DESC", " ASC"})
                        for (std::string::size_type at; (at = terms.find(direction)) != std::string::npos;)
                            terms.erase(at, direction.size());
                    std::vector<std::string> shown;
                    std::string keys;
                    for (const SPresetEntry& row : mController->GetModel().mRows)
                    {
                        keys += (keys.empty() ? "" : ",") + std::to_string(row.mKey);
                        // Reads the sort terms one row at a time, in the order the model shows the
                        // rows. One query for all keys would return them in an order of SQLite's
                        // choosing and hide a wrong sort.
                        const std::vector<std::string> one = termsOf(terms, "WHERE pi.key_id = ?", "", {row.mKey});
                        ASSERT_EQ(one.size(), 1u);
                        shown.push_back(one.front());
                    }
                    // Five seeded rows that a plain filter shows, plus the six extras. Without
                    // this check, a sort that lost rows would still pass, since the statement
                    // below asks only for the keys that were shown.
                    ASSERT_EQ(shown.size(), 11u);
                    // The same keys are read once more, this time ordered by SQLite with the
                    // clause itself. Limiting the statement to those keys leaves out the rows that
                    // the filter holds back.
                    EXPECT_EQ(shown, termsOf(terms, "WHERE pi.key_id IN (" + keys + ")", order, {})) << order;
                }
}

// The result rows come from a cache of every preset's row: each write must show at the next
// filter, whoever made it, and rows read inside a transaction must not outlive a rollback.
TEST_F(PresetBrowserQuery, RowsFollowEveryWriteToTheIndex)
{
    // A second connection to the same file. Its writes do not pass through the controller, so the
    // controller can learn of them only from the database.
    Database other(mTree.DatabasePath(), PresetBrowserModel::kBusyTimeoutMs, false);
    // Filters again on each call, so each comparison sees what a user would get after the write.
    // The pack is included because it comes from another table than the preset's name.
    auto namesAndPacks = [&] {
        Filter("");
        std::vector<std::string> shown;
        for (const SPresetEntry& entry : mController->GetModel().mRows)
            shown.push_back(Label(entry.mId) + "/" + entry.mId.mPack);
        return shown;
    };
    ASSERT_EQ(namesAndPacks(), (std::vector<std::string>{"100% Gain/Rock", "Rock'n'Roll/Rock", "Under_Score/Pads",
                                                         "Warm Pad F/Pads", "Warm Pad/Pads"}));
    struct SStep
    {
        const char* mWhat;
        Database& mConnection;
        std::string mStatement;
        std::vector<std::string> mExpected;
    };
    // The steps build on each other and cannot be reordered: the third renames "Zulu", a name that
    // exists only after the first. The second writes to Packs alone, yet two presets must show the
    // new pack name.
    const std::vector<SStep> steps{
        {"this connection renames a preset", Db(), "UPDATE Preset_Id SET name = 'Zulu' WHERE name = '100% Gain'",
         {"Rock'n'Roll/Rock", "Under_Score/Pads", "Warm Pad F/Pads", "Warm Pad/Pads", "Zulu/Rock"}},
        {"another connection renames a pack", other, "UPDATE Packs SET name = 'Stone' WHERE name = 'Rock'",
         {"Rock'n'Roll/Stone", "Under_Score/Pads", "Warm Pad F/Pads", "Warm Pad/Pads", "Zulu/Stone"}},
        {"another connection renames a preset", other, "UPDATE Preset_Id SET name = 'Alpha' WHERE name = 'Zulu'",
         {"Alpha/Stone", "Rock'n'Roll/Stone", "Under_Score/Pads", "Warm Pad F/Pads", "Warm Pad/Pads"}},
    };
    for (const SStep& step : steps)
    {
        ASSERT_EQ(step.mConnection.execute(step.mStatement), 0) << step.mWhat;
        EXPECT_EQ(namesAndPacks(), step.mExpected) << step.mWhat;
    }

    const std::vector<std::string> beforeTransaction = namesAndPacks();
    ASSERT_EQ(Db().execute("BEGIN"), 0);
    ASSERT_EQ(Db().execute("UPDATE Preset_Id SET name = 'Beta' WHERE name = 'Alpha'"), 0);
    // The transaction is open on the controller's own connection, so its reads see the uncommitted
    // name. "Beta" comes to the front because it sorts before "Rock'n'Roll". This filter also
    // makes the controller read rows that the rollback then undoes.
    EXPECT_EQ(namesAndPacks().front(), "Beta/Stone") << "rows written in the open transaction";
    ASSERT_EQ(Db().execute("ROLLBACK"), 0);
    EXPECT_EQ(namesAndPacks(), beforeTransaction) << "after the rollback";
}

TEST_F(PresetBrowserQuery, MissingPanelKeepsHiddenOtherProductAndSearchOut)
{
    // With nothing selected, the panels add no restriction, so these two results are what the
    // filter must still give once panels are missing. The rules that hold back hidden rows and
    // other products, and the search text, may not depend on a panel being there.
    const std::vector<std::string> withPanels = Filter("");
    const std::vector<std::string> searched = Filter("pad");
    // One missing panel is tried before all five are, since a single null among valid pointers is
    // a case of its own.
    mController->SetFilterPanels(nullptr, &mTypes, &mCharacteristics, &mVariations, &mSynthVariations);
    EXPECT_EQ(Filter(""), withPanels);
    EXPECT_EQ(Filter("pad"), searched);
    mController->SetFilterPanels(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Filter(""), withPanels);
    EXPECT_EQ(Filter("pad"), searched);
}

// The statement reads the presets alone and looks their names up: a panel column of a joined
// table still filters, and a preset whose row in a named table is gone is left out.
TEST_F(PresetBrowserQuery, JoinedTablesStillFilterAndLeaveOutPresetsWithoutTheirRows)
{
    mPacks.mSelected = {"Rock"};
    const std::vector<std::string> expected{"100% Gain", "Rock'n'Roll"};
    ASSERT_EQ(Filter(""), expected);
    // This panel filters on p.key_id of the Packs table, where the fixture's panel uses pi.pack.
    // The two are equal for a preset that has its pack row, so the same two presets are expected.
    FakeFilterPanel packsByJoin{mController, "Packs", "p.key_id", FakeFilterPanel::EKind::kPacks};
    packsByJoin.mSelected = {"Rock"};
    mController->SetFilterPanels(&packsByJoin, &mTypes, &mCharacteristics, &mVariations, &mSynthVariations);
    EXPECT_EQ(Filter(""), expected);
    // Adds a second panel to the first: of the two presets in Rock, only one has this
    // characteristic, which shows that the selections of different panels are combined with AND.
    mCharacteristics.mSelected = {"Bright"};
    EXPECT_EQ(Filter(""), std::vector<std::string>{"Rock'n'Roll"});

    mCharacteristics.mSelected.clear();
    // Points the preset to a type that has no row in Types. The pack is still selected, so "100%
    // Gain" would be listed if the missing type were overlooked.
    Db().execute("UPDATE Preset_Id SET type = 999 WHERE name = ?", {"100% Gain"});
    EXPECT_EQ(Filter(""), std::vector<std::string>{"Rock'n'Roll"});
    // Filters again with pi.pack, to show that the preset stays out whichever column the panel
    // uses. It also makes the controller drop the local panel before that goes out of scope at the
    // end of the test.
    AttachPanels();
    EXPECT_EQ(Filter(""), std::vector<std::string>{"Rock'n'Roll"});
    // Each preset refers to a sound designer, so with that table emptied no row is left to show,
    // even though Preset_Id itself is untouched.
    Db().execute("DELETE FROM Sound_Designers");
    EXPECT_TRUE(Filter("").empty());
}

TEST_F(PresetBrowserQuery, PanelsLearnWhichNamesStillGiveResults)
{
    for (const test::SQueryAvailableCase& entry : test::QueryAvailableCases())
    {
        mPacks.mSelected = entry.mPacks;
        mCharacteristics.mSelected = entry.mCharacteristics;
        // The returned rows are not needed here. The call is made for its side effect: while
        // filtering, the controller hands each panel the names that would still give results.
        Filter("");
        EXPECT_EQ(mPacks.mAvailable, entry.mAvailablePacks);
        EXPECT_EQ(mTypes.mAvailable, entry.mAvailableTypes);
        EXPECT_EQ(mCharacteristics.mAvailable, entry.mAvailableCharacteristics);
    }

    // Category buttons: this product is in "All" (0), the other product's row in category 1.
    const std::array<bool, 5> expected{true, true, false, false, false};
    EXPECT_EQ(mBrowser.mCategoryButtons, expected);
}

TEST_F(PresetBrowserQuery, PlaylistViewShowsEveryPlaceInOrder)
{
    // Saving the playlist comes first, as it creates the places that the presets are then put
    // into. A playlist has 128 of them, filled or not.
    mController->SavePlaylist("Live", 0);
    mController->AddPresetToPlaylist(mPaths.at("Rock'n'Roll"), 0, 0);
    mController->AddPresetToPlaylist(mPaths.at("Warm Pad F"), 0, 5);
    mController->ShowPlaylist(0);
    const std::vector<SPresetEntry>& rows = mController->GetModel().mRows;
    ASSERT_EQ(rows.size(), 128u);
    // The model holds one row per place, so the row index is the place number. Empty places stay
    // in the list as blank rows; leaving them out would move Warm Pad from 5 to 1.
    for (std::size_t place = 0; place < rows.size(); ++place)
    {
        const std::string expected = place == 0 ? "Rock'n'Roll" : place == 5 ? "Warm Pad" : "";
        EXPECT_EQ(rows[place].mId.mName, expected) << place;
        EXPECT_EQ(rows[place].mFilePath.empty(), expected.empty()) << place;
        // A blank row has key 0 and instrument 0 beside its empty name and path, so code that
        // walks the rows can tell it from a preset.
        if (expected.empty())
        {
            EXPECT_EQ(rows[place].mKey, 0);
            EXPECT_EQ(rows[place].mId.mInstrumentId, 0);
        }
    }
    EXPECT_TRUE(rows[5].mId.mFactory);
    EXPECT_TRUE(rows[0].mFeatured);
    EXPECT_EQ(mController->GetShownPlaylist(), 0);
    // Compares the whole list of notifications, so being told twice about the same playlist would
    // fail as well.
    EXPECT_EQ(mPlaylists.mSelectedPlaylists, std::vector<std::int32_t>{0});
    EXPECT_EQ(mBrowser.mLastUpdate, std::make_pair(false, true));

    // Another instrument's playlist of the same index is not shown.
    mController->ShowPlaylist(1);
    EXPECT_TRUE(mController->GetModel().mRows.empty());
}

TEST_F(PresetBrowserQuery, FilterQueryIsLoggedExpanded)
{
    DatabaseLog log(true, "debug");
    Filter("it's");
    // The log is searched for the statement with its values written in, not with question marks.
    // One call to Filter has to leave exactly one such line.
    const std::vector<std::string> lines = log.LinesContaining("[Filter Query] SELECT pi.key_id FROM Preset_Id pi ");
    ASSERT_EQ(lines.size(), 1u) << log.Text();
    // The search text contains a quote, which appears doubled as SQL text requires. The wildcards
    // are joined on in SQL, outside the value.
    EXPECT_NE(lines[0].find("LIKE LOWER('%' || 'it''s' || '%')"), std::string::npos) << lines[0];
}

TEST_F(PresetBrowserQuery, CategorySlotAndPlaylistSwitchesRefreshOnce)
{
    // The fake counts each refresh. The test compares differences, because attaching the panels
    // and filling the index may already have caused some.
    const int before = mBrowser.mUpdates;
    mController->SetInstrumentCategory(4);
    EXPECT_EQ(mController->GetInstrumentCategory(), 4);
    EXPECT_EQ(mBrowser.mUpdates, before + 1);
    EXPECT_EQ(mBrowser.mCategoryFolds.size(), 1u) << "the panels' holders follow the category";

    // A slot of the Multi leaves the Multi category; the Multi itself returns to it.
    struct SStep
    {
        std::int32_t mSlot;
        int mCategory;
        std::pair<bool, bool> mLastUpdate;
    };
    // Each step starts where the one before ended. From category 4, slot 2 goes to category 0 (two
    // refreshes), slot 3 stays in 0 (one refresh), and slot 0 goes back to 4 (two refreshes).
    for (const SStep& step : {SStep{2, 0, {true, false}}, SStep{3, 0, {true, false}}, SStep{0, 4, {true, true}}})
    {
        const int updates = mBrowser.mUpdates;
        mController->SelectCurrentSlot(step.mSlot);
        EXPECT_EQ(mController->GetCurrentSlot(), step.mSlot);
        EXPECT_EQ(mController->GetInstrumentCategory(), step.mCategory) << step.mSlot;
        EXPECT_EQ(mBrowser.mLastUpdate, step.mLastUpdate) << step.mSlot;
        // Slot 2 also changes the category, which refreshes once of its own.
        EXPECT_EQ(mBrowser.mUpdates - updates, step.mSlot == 3 ? 1 : 2) << step.mSlot;
    }

    // Entering the playlist view resets category and slot, then refreshes once.
    mController->SelectInstrumentCategory(1);
    mController->SelectCurrentSlot(1);
    // Set after the category and slot calls above, because a category change clears the types. Set
    // any earlier, the selection could be gone before the playlist mode is switched on, and the
    // check below would prove nothing.
    mTypes.mSelected = {"Standard"};
    mPacks.mSelected = {"Rock"};
    const int updates = mBrowser.mUpdates;
    mController->SetPlaylistMode(true);
    EXPECT_TRUE(mController->IsPlaylistMode());
    EXPECT_EQ(mController->GetInstrumentCategory(), 0);
    EXPECT_EQ(mController->GetCurrentSlot(), 0);
    // Category, slot and mode all change in the one call, but the browser is refreshed once and
    // not for each of them.
    EXPECT_EQ(mBrowser.mUpdates, updates + 1);
    EXPECT_TRUE(mTypes.mSelected.empty()) << "a category change clears the types";
    EXPECT_EQ(mPacks.mSelected, std::set<std::string>{"Rock"}) << "and keeps the packs";

    // A category chosen in the playlist view leaves it.
    mController->SelectInstrumentCategory(2);
    EXPECT_FALSE(mController->IsPlaylistMode());
}

TEST_F(PresetBrowserQuery, ClearingSelectionsReachesPanelsHiddenInAShownHolder)
{
    struct SCase
    {
        const char* mName;
        FakeFilterPanel* mPanel;
        // The result for a panel that is hidden while its holder is shown. Variations, types and
        // packs are cleared in that state; synth variations and characteristics keep their
        // selection.
        bool mClearedWhenHiddenItself;
    };
    const SCase cases[] = {{"variations", &mVariations, true},
                           {"synth variations", &mSynthVariations, false},
                           {"types", &mTypes, true},
                           {"characteristics", &mCharacteristics, false},
                           {"packs", &mPacks, true}};
    for (const SCase& c : cases)
    {
        struct SVisibility
        {
            bool mShown;
            bool mParentShown;
            bool mCleared;
        };
        // Three states per panel: shown in a shown holder is cleared, hidden in a shown holder
        // depends on the panel, and shown in a hidden holder is kept.
        for (const SVisibility& v : {SVisibility{true, true, true}, SVisibility{false, true, c.mClearedWhenHiddenItself},
                                     SVisibility{true, false, false}})
        {
            SCOPED_TRACE(std::string(c.mName) + (v.mShown ? " shown" : " hidden") +
                         (v.mParentShown ? " in a shown holder" : " in a hidden holder"));
            c.mPanel->mSelected = {"Standard"};
            c.mPanel->mShown = v.mShown;
            c.mPanel->mParentShown = v.mParentShown;
            const int playlistClears = mPlaylists.mClears;
            mController->ClearFilterSelections(false);
            EXPECT_EQ(c.mPanel->mSelected.empty(), v.mCleared);
            EXPECT_EQ(mPlaylists.mClears, playlistClears + 1) << "the playlists panel always";
            // Makes the panel visible again, so that the next state or panel does not inherit this
            // one's flags.
            c.mPanel->mShown = c.mPanel->mParentShown = true;
        }
    }

    // A type chosen before its panel was hidden stops filtering once the selections are cleared.
    mTypes.mSelected = {"Processed"};
    // The type narrows the five rows to two. This result is needed first: without it, the five
    // rows at the end could also mean that the type never filtered.
    EXPECT_EQ(Filter("").size(), 2u);
    mTypes.mShown = false;
    mController->ClearFilterSelections(false);
    EXPECT_EQ(Filter("").size(), 5u);
}

TEST_F(PresetBrowserQuery, PanelsAreFilledFromTheIndex)
{
    mController->SavePlaylist("Live", 0);
    mController->SavePlaylist("Studio", 1);
    // The playlist names come from the two playlists saved above, the other lists from the seeded
    // presets.
    mController->UpdateSmartFilledComponents(true);
    EXPECT_EQ(mTypes.mItems, test::kQueryFilledTypes);
    EXPECT_EQ(mCharacteristics.mItems, test::kQueryFilledCharacteristics);
    EXPECT_EQ(mPacks.mItems, test::kQueryFilledPacks);
    EXPECT_EQ(mPlaylists.mItems, (std::vector<std::string>{"Live", "Studio"}));
    // This test makes no Filter call of its own, so the five rows come from what the controller
    // did by itself.
    EXPECT_EQ(Results().size(), 5u) << "refilter repeats the last filter";

    // Nothing without all six panels.
    mTypes.mItems.clear();
    // The sixth panel is the playlists panel, which is still set. One null pointer among the six
    // is enough to leave the others unfilled, which shows because the types were emptied just
    // before.
    mController->SetFilterPanels(&mPacks, &mTypes, &mCharacteristics, nullptr, &mSynthVariations);
    mController->UpdateSmartFilledComponents(false);
    EXPECT_TRUE(mTypes.mItems.empty());
}

TEST_F(PresetBrowserQuery, TypeCharacteristicAndNameLists)
{
    PresetDataId first;
    first.mName = "Vintage One";
    first.mPack = "Rock";
    first.mType = "Standard";
    first.mSoundDesigner = "Tester";
    // The characteristics expected further down start with this one, ahead of Bright, Vintage and
    // Warm, so the index needs a preset that carries it.
    first.mCharacteristics = {PresetUtils::kFirstCharacteristic};
    first.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
    ASSERT_GT(mController->UpdatePresetInDatabase(first, mTree.Root() + "/U/Rock/Vintage One", 1600000000, true), 0);

    std::vector<std::string> types;
    // For category 0 the names come back in alphabetical order. For category 3 below, they come in
    // a set order that is not alphabetical and include Experimental.
    mController->GetTypes(types, 0);
    EXPECT_EQ(types, (std::vector<std::string>{"Processed", "Standard"}));
    types.clear();
    mController->GetTypes(types, 3);
    EXPECT_EQ(types, (std::vector<std::string>{"Standard", "Processed", "Experimental"})) << "fixed names only";

    std::vector<std::string> characteristics;
    mController->GetCharacteristics(characteristics, 5);
    EXPECT_EQ(characteristics,
              (std::vector<std::string>{PresetUtils::kFirstCharacteristic, "Bright", "Vintage", "Warm"}));

    // Created after the valid calls, so that the two entries counted below belong to the two calls
    // with an unknown category. Such a call leaves the list empty.
    DatabaseLog log;
    std::vector<std::string> none;
    mController->GetTypes(none, 6);
    mController->GetCharacteristics(none, 9);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(log.Count("no instrument category"), 2u) << log.Text();

    struct SCase
    {
        const char* mTable;
        int mMode;
        int mInstrument;
        const char* mJoin;
        const char* mColumn;
        const char* mValue;
        std::vector<std::string> mExpected;
    };
    const int product = PresetUtils::GetCurrentInstrumentId();
    // The first four rows are ordinary questions: with 34 the pack Leads is found as well, which
    // the product's own id does not reach, and mode 1 finds nothing. The last three put SQL into
    // the value, the table and the column in turn, and each must come back empty.
    const std::vector<SCase> cases{
        {"Packs", 2, 34, "pack", "", "", {"Leads", "Pads", "Rock"}},
        {"Packs", 2, 34, "pack", "factory", "1", {"Pads"}},
        {"Packs", 2, product, "pack", "", "", {"Pads", "Rock"}},
        {"Packs", 1, 34, "pack", "", "", {}},
        {"Packs", 2, 34, "pack", "factory", "1 OR 1=1", {}},
        {"Packs; DROP TABLE Packs", 2, 34, "pack", "", "", {}},
        {"Packs", 2, 34, "pack", "factory = 1 OR name", "x", {}},
    };
    for (const SCase& entry : cases)
        EXPECT_EQ(mController->GetDistinctNames(entry.mTable, entry.mMode, entry.mInstrument, entry.mJoin,
                                                entry.mColumn, entry.mValue),
                  entry.mExpected)
            << entry.mTable << " " << entry.mColumn << " " << entry.mValue;
    EXPECT_EQ(mController->GetDistinctNames("Packs", 2, 34, "pack", "", "").size(), 3u) << "tables intact";

    const std::vector<PresetDataId> presets = mController->GetPresetList(2, product);
    // The five rows that a plain filter shows, Vintage One from above, and one more that the
    // filter holds back. This list is therefore not the same as the browser's result.
    ASSERT_EQ(presets.size(), 7u);
    EXPECT_EQ(presets.front().mName, "100% Gain");
    EXPECT_EQ(mController->GetPresetList(2, 2).size(), 1u);
}

TEST_F(PresetBrowserQuery, FindPresetInResultsTellsTwinsApart)
{
    Filter("");
    PresetDataId factory;
    factory.mName = "Warm Pad";
    factory.mPack = "Pads";
    factory.mFactory = true;
    PresetDataId user = factory;
    user.mFactory = false;
    // The second argument is a row to try first, and -1 means that there is none. The twins share
    // name and pack, so only mFactory decides which row is found.
    const std::int32_t factoryRow = mController->FindPresetInResults(factory, -1);
    const std::int32_t userRow = mController->FindPresetInResults(user, 0);
    ASSERT_NE(factoryRow, -1);
    ASSERT_NE(userRow, -1);
    EXPECT_NE(factoryRow, userRow);
    EXPECT_EQ(mController->FindPresetInResults(factory, userRow), factoryRow) << "a stale hint is searched past";
    // A hint far beyond the five rows must be ignored and not used as an index.
    EXPECT_EQ(mController->FindPresetInResults(factory, 99), factoryRow);
    // Only the pack differs from a row that exists, and the hint even points to that row. It must
    // still be reported as not found.
    PresetDataId missing = factory;
    missing.mPack = "Rock";
    EXPECT_EQ(mController->FindPresetInResults(missing, factoryRow), -1);
}

TEST_F(PresetBrowserQuery, NextAndPreviousStopAtTheEnds)
{
    Filter("");
    const std::int32_t last = static_cast<std::int32_t>(Results().size()) - 1;
    // Despite its name, the call also moves: the row it returns becomes the current entry, as the
    // next check shows. Calling it twice would advance by two rows.
    EXPECT_EQ(mController->GetNextResultRow(), 0) << "no current entry: the first row";
    EXPECT_EQ(mController->GetModel().mCurrentEntry.mPart, 0);
    EXPECT_EQ(mController->GetPreviousResultRow(), -1);
    mController->SetCurrentResult(last);
    // At an end the answer is -1 and the current entry stays where it is. That is why the step
    // back which follows gives last - 1, counted from the last row.
    EXPECT_EQ(mController->GetNextResultRow(), -1);
    EXPECT_EQ(mController->GetPreviousResultRow(), last - 1);
    const PresetBrowserModel& model = mController->GetModel();
    EXPECT_EQ(model.mCurrentEntry.mFilePath, model.mRows[static_cast<std::size_t>(last - 1)].mFilePath);
}

TEST_F(PresetBrowserQuery, HardwareCursorSteps)
{
    struct SCase
    {
        const char* mWhat;
        std::string mRows;
        std::int32_t mCursor;
        std::int32_t mCurrent; // -1: no current entry among the rows
        int mStep;
        std::int32_t mExpectedRow;
        std::string mExpectedName;
    };
    // Each letter in mRows is a preset and each dot an empty place. Steps wrap around: from row 0
    // of five, 7 steps end on row 2 and -7 steps on row 3. In "ab..." a step back passes the empty
    // rows 4, 3 and 2 and stops on row 1. With no starting point at all, the count begins at row
    // 0.
    const std::vector<SCase> cases{
        {"wraps forward", "abcde", 4, -1, 1, 0, "a"},
        {"unset cursor starts at the current entry", "abcde", -1, 2, -1, 1, "b"},
        {"current entry not among the rows", "abcde", -1, -1, 1, 1, "b"},
        {"skips empty places", "a...e", 0, -1, 1, 4, "e"},
        {"wraps backward over empty places", "ab...", 0, -1, -1, 1, "b"},
        {"step back from the first row", "abcde", 0, -1, -1, 4, "e"},
        {"step larger than the rows", "abcde", 0, -1, 7, 2, "c"},
        {"step back larger than the rows", "abcde", 0, -1, -7, 3, "d"},
        {"only empty places: a full round", "...", 0, -1, 1, 0, ""},
        {"no rows", "", -1, -1, 1, -1, ""},
    };
    for (const SCase& entry : cases)
    {
        // The rows are written straight into the model. Filtering in between would replace them
        // with rows from the index.
        PresetBrowserModel& model = mController->GetModel();
        model.mRows = test::LetterRows(entry.mRows);
        // The same controller serves all cases, so the current entry is cleared to keep the
        // previous case from supplying a starting point.
        model.mCurrentEntry.mId = PresetDataId();
        model.mCurrentEntry.mPart = -1;
        if (entry.mCurrent >= 0)
        {
            model.AssignCurrentEntry(entry.mCurrent);
            model.mCurrentEntry.mPart = 0; // stale: found again by identity
        }
        model.mCurrentEntry.mCursorRow = entry.mCursor;
        const auto shown = mController->MoveResultCursor(entry.mStep);
        EXPECT_EQ(model.mCurrentEntry.mCursorRow, entry.mExpectedRow) << entry.mWhat;
        EXPECT_EQ(shown.first, entry.mExpectedName) << entry.mWhat;
        // A place without a preset has no instrument to show and no scrolling to compare. The
        // guard also keeps back() away from a list that may still be empty.
        if (!entry.mExpectedName.empty())
        {
            EXPECT_EQ(shown.second, PresetUtils::GetInstrumentName(static_cast<unsigned>(PresetUtils::GetCurrentInstrumentId())));
            EXPECT_EQ(mBrowser.mScrolled.back(), entry.mExpectedRow) << entry.mWhat;
        }
    }
}

TEST_F(PresetBrowserQuery, DeferredCursorIsTakenOnceAfterTheLastMove)
{
    PresetBrowserModel& model = mController->GetModel();
    model.mRows = test::LetterRows("abcde");
    mBrowser.mSelected.clear();
    // No cursor and no current entry means a start at row 0, so three steps lead to row 3. Each
    // turn comes before the delay of the previous one has run out and starts the wait again.
    for (int turn = 0; turn < 3; ++turn)
    {
        mController->MoveResultCursorDeferred(1);
        test::PumpMessagesFor(200);
    }
    EXPECT_TRUE(mBrowser.mSelected.empty()) << "still turning";
    ASSERT_TRUE(PumpMessagesUntil([&] { return !mBrowser.mSelected.empty(); }, 3000));
    // Keeps the message queue running a little longer, so that a second selection from one of the
    // earlier turns would be seen in the comparison below.
    test::PumpMessagesFor(300);
    EXPECT_EQ(mBrowser.mSelected, std::vector<std::int32_t>{3});
    EXPECT_EQ(model.mCurrentEntry.mPart, 3);
    EXPECT_EQ(model.mCurrentEntry.mCursorRow, -1);

    // A press takes the cursor row at once (within 100 ms).
    mController->MoveResultCursor(1);
    // The cursor was reset to -1 when the row was taken, so the move above starts from the current
    // entry, row 3, and reaches row 4. Moving alone selects nothing; this call does.
    mController->CommitCursorSoon();
    ASSERT_TRUE(PumpMessagesUntil([&] { return mBrowser.mSelected.size() == 2; }, 900));
    EXPECT_EQ(mBrowser.mSelected.back(), 4);
}

TEST_F(PresetBrowserQuery, BankSelectShowsAnExistingPlaylistOnly)
{
    mController->SavePlaylist("Live", 3);
    mController->AddPresetToPlaylist(mPaths.at("Rock'n'Roll"), 3, 2);
    // Chosen so that a refused call can be told from one that resets the category: it has to stay
    // 2 after the refusal and become 0 once a playlist is shown.
    mController->SelectInstrumentCategory(2);
    EXPECT_FALSE(mController->SelectPlaylistViaCC(64));
    EXPECT_FALSE(mController->IsPlaylistMode());
    EXPECT_EQ(mController->GetInstrumentCategory(), 2) << "nothing changes";

    EXPECT_TRUE(mController->SelectPlaylistViaCC(3));
    EXPECT_TRUE(mController->IsPlaylistMode());
    EXPECT_EQ(mController->GetInstrumentCategory(), 0);
    EXPECT_EQ(mController->GetShownPlaylist(), 3);
    ASSERT_EQ(mController->GetModel().mRows.size(), 128u);
    EXPECT_EQ(mController->GetModel().mRows[2].mId.mName, "Rock'n'Roll");
    EXPECT_EQ(mPlaylists.mSelectedPlaylists.back(), 3);

    // The current place follows a filled row only.
    mController->SetCurrentResult(5);
    mController->SetCurrentResult(2);
    EXPECT_EQ(mPlaylists.mPlaces, std::vector<std::int32_t>{2});
    EXPECT_EQ(mController->GetModel().mCurrentEntry.mPart, 2);
}

TEST_F(PresetBrowserQuery, HardwareDisplayTitles)
{
    struct SCase
    {
        std::int32_t mSlot;
        std::string mName;
        std::string mExpected;
    };
    // Titles hold at most 15 bytes, and a slot above 0 puts its part number in front, which counts
    // too: "Part12 " takes 7 bytes and leaves 8 for "Twenty C". The last name has six characters
    // of three bytes each, 18 in all, of which five fit exactly.
    const std::vector<SCase> cases{
        {0, "", "Preset"},
        {0, "Warm Pad", "Warm Pad"},
        {2, "Mellow", "Part2 Mellow"},
        {12, "Twenty Characters Ok", "Part12 Twenty C"},
        {0, "Sixteen Chars Ab", "Sixteen Chars A"},
        // 15 bytes would end inside the two-byte "\xC3\xA9": cut before it.
        {0, "Fourteen Bytes\xC3\xA9x", "Fourteen Bytes"},
        {0, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D"},
    };
    for (const SCase& entry : cases)
    {
        mController->SetCurrentSlot(entry.mSlot);
        EXPECT_EQ(mController->GetHardwareDisplayTitle(entry.mName), entry.mExpected) << entry.mName;
    }
}

TEST(PresetBrowserQuerySql, SortClausesAndConditions)
{
    struct SCase
    {
        bool mFavourites;
        int mColumn1;
        bool mDescending1;
        int mColumn2;
        bool mDescending2;
        std::string mExpected;
    };
    // The cases fix the column numbers: 1 name, 2 type, 3 sound designer, 4 instrument, 5 pack,
    // and 6 the featured index followed by the name. A second column of 0 leaves a single term and
    // drops the favourites as well, even when they are asked for.
    const std::vector<SCase> cases{
        {true, 0, false, 1, false, ""},
        {true, 7, false, 1, false, ""},
        {true, 1, false, 0, false, " ORDER BY LOWER(pi.name) ASC "},
        {true, 1, false, 2, false, " ORDER BY  favorite DESC, LOWER(pi.name) ASC , LOWER(t.name) ASC "},
        {false, 5, true, 3, false, " ORDER BY LOWER(p.name) DESC , LOWER(sd.name) ASC "},
        {false, 6, true, 4, false, " ORDER BY pi.featured_idx, LOWER(pi.name) DESC , LOWER(i.name) ASC "},
    };
    for (const SCase& entry : cases)
        EXPECT_EQ(PresetBrowserController::BuildSortClause(entry.mFavourites, entry.mColumn1, entry.mDescending1,
                                                           entry.mColumn2, entry.mDescending2),
                  entry.mExpected);

    // The first condition that is not empty is introduced by WHERE and later ones by AND. An empty
    // condition must add nothing, or the statement would end in a bare WHERE.
    SqlText where;
    PresetBrowserController::AppendWhereOrAnd(where, SqlText{});
    EXPECT_EQ(where.mText, "");
    PresetBrowserController::AppendWhereOrAnd(where, SqlText{"a = ?", {1}});
    PresetBrowserController::AppendWhereOrAnd(where, SqlText{"b = ?", {"x"}});
    EXPECT_EQ(where.mText, " WHERE a = ? AND b = ?");
    // The values are collected in the order of their question marks, which is how SQLite binds
    // them. The size is asserted because the next line reads the second element.
    ASSERT_EQ(where.mValues.size(), 2u);
    EXPECT_EQ(where.mValues[1].GetText(), "x");
}

} // namespace PresetBrowserQuery_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
