// The hardware cursor over the browser's entry buttons and filter items, and the hardware
// category buttons, on a real controller with fake panels and buttons.
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowserFilterCursor_test {

using test::FakeBrowser;
using test::FakeCursorButton;
using test::FakeFilterArea;
using test::FakeFilterPanel;
using test::FakePlaylistPanel;
using test::PresetTree;
using test::PumpMessagesUntil;
using test::RecordingManager;
using Args = PresetBrowserController::SFilterArgs;

// The index does triple duty: it is the button's place in mButtons, its place in the cursor list,
// and the category number the controller reports, so "Pianos" is button 2, cursor item 2 and
// category 2. The array must keep one label for each of the five buttons.
constexpr const char* kEntryLabels[] = {"All Sounds", "Synths", "Pianos", "Organs", "Multi"};

// Cursor list: 0 "All Sounds", 1-4 the categories, 5-6 types Bass and Lead, 7 characteristic Warm,
// 8 pack Pads, 9 playlist Live (the variations panels have no items).
class PresetBrowserFilterCursor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mController = std::make_unique<PresetBrowserController>(mTree.DatabasePath(), &mManager,
                                                                std::vector<std::string>{mTree.Product()});
        // The new controller starts with an update pending. Waiting for it here keeps that update
        // from mixing with the rows registered below.
        ASSERT_TRUE(PumpMessagesUntil([&] { return !mController->IsUpdatePending(); }));
        for (const char* name : {"Amber", "Blue"})
        {
            // Each preset is written as a real file, its id is read back from that file, and the
            // two are registered together, so the database row and the file agree.
            const std::string path = mTree.Write(mTree.Product(), false, "Pads", name);
            PresetDataId id;
            ASSERT_TRUE(ReadPresetIdFromFile(path, id));
            ASSERT_GT(mController->UpdatePresetInDatabase(id, path, 1600000000, true), 0);
        }
        // Two rows must be listed before a test starts, because leaving the filter cursor later
        // answers with a result row, and that test expects the first one, "Amber".
        mController->filterPresetList("", Args{false, 2, 1, false, 0, false});
        ASSERT_EQ(mController->GetModel().mRows.size(), 2u);

        mBrowser.mController = mController.get();
        mBrowser.mFilterArea = &mArea;
        mController->SetPresetBrowser(&mBrowser);
        mController->SetPlaylistsPanel(&mPlaylists);
        // The argument order is not the cursor order: packs come first here, but the cursor passes
        // types and characteristics before it reaches packs.
        mController->SetFilterPanels(&mPacks, &mTypes, &mCharacteristics, &mVariations, &mSynthVariations);
        Fill(mTypes, "Types", {"Bass", "Lead"});
        Fill(mCharacteristics, "Characteristics", {"Warm"});
        Fill(mPacks, "Packs", {"Pads"});
        Fill(mPlaylists, "Playlists", {"Live"});
        // The scroll test subtracts the scrolled component's window position, 100, from this
        // value, which gives the 150 it counts on.
        mTypes.mWindowY = 250;

        std::vector<SCursorEntry> entries;
        for (std::size_t i = 0; i < mButtons.size(); ++i)
        {
            // The buttons stand 30 apart, so button 2 lies at 60, the place the scroll test
            // expects for "Pianos".
            mButtons[i].mY = static_cast<int>(i) * 30;
            entries.push_back(SCursorEntry{&mButtons[i], i == 0 ? "Clear" : "Instruments", kEntryLabels[i], false});
        }
        // The entries point at the elements of mButtons. These stay where they are for the whole
        // test because the array is a member of fixed size.
        mController->SetCursorEntries(entries);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, so the browser, panels and buttons go before the
        // controller that points at them. Both calls must therefore run first. They also have to
        // bear being repeated, since one test already makes them in its body.
        mController->DetachPanels();
        mController->SetPlaylistsPanel(nullptr);
    }
    template <class Panel>
    static void Fill(Panel& ioPanel, const std::string& inTitle, const std::vector<std::string>& inItems)
    {
        ioPanel.mTitle = inTitle;
        ioPanel.mItems = inItems;
    }
    // The labels of the highlighted entries and hovered items; exactly one is expected.
    std::vector<std::string> Highlighted() const
    {
        // Every highlight is collected instead of stopping at the first, so one left behind by an
        // earlier move makes the list longer and fails the comparison. A hovered index of -1 means
        // that the panel has none.
        std::vector<std::string> labels;
        for (std::size_t i = 0; i < mButtons.size(); ++i)
            if (mButtons[i].mHovered)
                labels.push_back(kEntryLabels[i]);
        for (const test::FakeItemsPanel<IFilterPanelView>* panel :
             {&mVariations, &mSynthVariations, &mTypes, &mCharacteristics, &mPacks})
            if (panel->mHovered != -1)
                labels.push_back(panel->GetItemText(panel->mHovered));
        if (mPlaylists.mHovered != -1)
            labels.push_back(mPlaylists.GetItemText(mPlaylists.mHovered));
        return labels;
    }

    // Declared first so that JUCE is initialised before the other members are built and shut down
    // only after they are gone.
    juce::ScopedJuceInitialiser_GUI mJuce;
    PresetTree mTree;
    RecordingManager mManager;
    std::unique_ptr<PresetBrowserController> mController;
    FakeBrowser mBrowser;
    FakeFilterArea mArea;
    // The panels are built while mController is still empty, since SetUp creates the controller
    // later. They can only refer to the pointer itself, so mController has to stay declared above
    // them.
    FakeFilterPanel mPacks{mController, "Packs", "pi.pack", FakeFilterPanel::EKind::kPacks};
    FakeFilterPanel mTypes{mController, "Types", "pi.type"};
    FakeFilterPanel mCharacteristics{mController, "Characteristics", "", FakeFilterPanel::EKind::kCharacteristics};
    // Both variation panels carry the same title and column and start without items, so they take
    // no place in the cursor list until a test fills them.
    FakeFilterPanel mVariations{mController, "Variations", "pi.instrument_variation_key_id"};
    FakeFilterPanel mSynthVariations{mController, "Variations", "pi.instrument_variation_key_id"};
    FakePlaylistPanel mPlaylists;
    std::array<FakeCursorButton, 5> mButtons;
};

TEST_F(PresetBrowserFilterCursor, MovesAreClampedAndHighlightExactlyOneItem)
{
    struct SMove
    {
        int mStep;
        const char* mLabel;
        const char* mTitle;
    };
    // From nothing highlighted (the first item counts as active).
    const SMove moves[] = {
        {+1, "Synths", "Instruments"}, {-5, "All Sounds", "Clear"}, {-1, "All Sounds", "Clear"},
        {+4, "Multi", "Instruments"},  {+1, "Bass", "Types"},       {+2, "Warm", "Characteristics"},
        {+100, "Live", "Playlists"},   {+1, "Live", "Playlists"},   {-2, "Warm", "Characteristics"},
    };
    // The moves build on each other. The index runs 0, 1, 0, 0, 4, 5, 7, 9, 9, 7: -5 from 1 stops
    // at 0, and +100 from 7 stops at 9. A row added in the middle shifts what the later rows
    // expect.
    for (const SMove& move : moves)
    {
        const SCursorInfo info = mController->MoveFilterCursor(move.mStep);
        EXPECT_EQ(info.mValue, move.mLabel) << move.mStep;
        EXPECT_EQ(info.mTitle, move.mTitle) << move.mStep;
        EXPECT_FALSE(info.mMarked);
        EXPECT_EQ(Highlighted(), std::vector<std::string>{move.mLabel}) << move.mStep;
    }

    // Without a browser there are no entries; without panels either, nothing to move over.
    mController->DetachPanels();
    mController->SetPlaylistsPanel(nullptr);
    const SCursorInfo none = mController->MoveFilterCursor(1);
    // With no items left, the move answers with empty texts instead of failing.
    EXPECT_TRUE(none.mValue.empty() && none.mTitle.empty());
}

TEST_F(PresetBrowserFilterCursor, ThePlaylistPanelShowsOnlyWhileTheCursorIsOnIt)
{
    // The cursor goes from 0 to 9 "Live", then to 8 "Pads", then to 5 "Bass". The panel is told
    // after each move, so the last step adds a second false although the panel was hidden already.
    mController->MoveFilterCursor(9);
    mController->MoveFilterCursor(-1);
    mController->MoveFilterCursor(-3);
    EXPECT_EQ(mPlaylists.mShownWithCompanion, (std::vector<bool>{true, false, false}));
}

TEST_F(PresetBrowserFilterCursor, TheFilterAreaScrollsTheItemIntoView)
{
    // Lead: row 1 of the types panel, which sits 150 below the area's scrolled component.
    mArea.mAttachedWindowY = 100;
    // Six steps from item 0 reach "Lead". Its row lies at 20 within the panel, so the area is
    // asked to scroll to 20 + 250 - 100 = 170.
    mController->MoveFilterCursor(6);
    // An entry button: its place in its parent, moved by its own window position.
    mButtons[2].mWindowY = 120;
    // From 6 back to 2, the "Pianos" button: 60 + 120 - 100 = 80.
    mController->MoveFilterCursor(-4);
    // Without a scrolled component only the place within the component counts.
    mArea.mAttachedWindowY.reset();
    // Back on "Lead". The types panel still has its window position of 250, yet the expected place
    // is now the bare 20.
    mController->MoveFilterCursor(4);
    using Scroll = FakeFilterArea::SScroll;
    EXPECT_EQ(mArea.mScrolls, (std::vector<Scroll>{{0, 20 + 250 - 100, 40, 10000},
                                                   {0, 60 + 120 - 100, 60, 10000},
                                                   {0, 20, 40, 10000}}));

    // A browser may have no filter area. The move must still work, and the count of three shows
    // that no further scroll was asked for.
    mBrowser.mFilterArea = nullptr;
    mController->MoveFilterCursor(0);
    EXPECT_EQ(mArea.mScrolls.size(), 3u);
}

TEST_F(PresetBrowserFilterCursor, APressIsASingleChoiceInFourPanelsAndAddsInTwo)
{
    // The flag tells whether a press replaces the panel's choice (true) or adds to it (false).
    // Characteristics is the one adding panel here; the playlist panel, checked after the loop, is
    // the other.
    const std::pair<test::FakeItemsPanel<IFilterPanelView>*, bool> filterPanels[] = {
        {&mPacks, true}, {&mTypes, true}, {&mVariations, true}, {&mSynthVariations, true}, {&mCharacteristics, false}};
    for (const auto& [panel, single] : filterPanels)
    {
        SCOPED_TRACE(panel->mTitle + (single ? " single" : " adding"));
        // Clearing comes before the panel is set up, because it would otherwise wipe the hover
        // that is placed by hand a few lines down.
        mController->ClearCursorHighlight();
        panel->mItems = {"A", "B"};
        panel->mSelected = {"A"};
        // No move is made: the controller takes the cursor's position from the view's hovered
        // item, so setting it puts the cursor on "B".
        panel->mHovered = 1;
        SCursorInfo info = mController->ActivateFilterCursor(true);
        EXPECT_EQ(info.mValue, "B");
        EXPECT_TRUE(info.mMarked);
        // Starting from {A} with the cursor on B, a single-choice panel goes to {B} and then to
        // the empty set, while an adding panel goes to {A, B} and then back to {A}.
        EXPECT_EQ(panel->mSelected, (single ? std::set<std::string>{"B"} : std::set<std::string>{"A", "B"}));
        EXPECT_EQ(panel->mHovered, 1) << "the cursor stays on the item";
        EXPECT_FALSE(mController->IsPlaylistMode());

        // Pressed again, the item is deselected and reported so.
        info = mController->ActivateFilterCursor(true);
        EXPECT_FALSE(info.mMarked);
        EXPECT_EQ(panel->mSelected, (single ? std::set<std::string>{} : std::set<std::string>{"A"}));
        // Without a press the item is only described.
        info = mController->ActivateFilterCursor(false);
        EXPECT_EQ(info.mValue, "B");
        EXPECT_FALSE(info.mMarked);
        // The panel is emptied and its hover removed so that the next round has one panel with
        // items under the cursor and no second highlight.
        panel->mItems.clear();
        panel->mHovered = -1;
    }

    // A playlist adds to its panel's choice and turns playlist mode on.
    mPlaylists.mItems = {"Live", "Studio"};
    mPlaylists.mSelected = {"Live"};
    mPlaylists.mHovered = 1;
    EXPECT_TRUE(mController->ActivateFilterCursor(true).mMarked);
    EXPECT_EQ(mPlaylists.mSelected, (std::set<std::string>{"Live", "Studio"}));
    // The loop above found this mode off after each filter press, so it is the playlist press that
    // turned it on.
    EXPECT_TRUE(mController->IsPlaylistMode());
}

TEST_F(PresetBrowserFilterCursor, ACategoryPressMovesTheCursorToTheFirstFilterItem)
{
    // The fake buttons do not change state by themselves, so each gets a click handler that flips
    // it, and mMarked can follow the new state. The reference names the array element, so it stays
    // valid after the loop.
    for (FakeCursorButton& button : mButtons)
        button.mOnClick = [&button] { button.mOn = !button.mOn; };

    mController->MoveFilterCursor(1);
    SCursorInfo info = mController->ActivateFilterCursor(true);
    EXPECT_EQ(info.mValue, "Synths");
    EXPECT_TRUE(info.mMarked);
    EXPECT_EQ(mButtons[1].mClicks, 1);
    // The returned info still describes the pressed category, while the highlight has already gone
    // from item 1 to item 5.
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"Bass"});

    // Switched off again, the cursor stays on the category.
    mController->MoveFilterCursor(-4);
    info = mController->ActivateFilterCursor(true);
    EXPECT_EQ(info.mValue, "Synths");
    EXPECT_FALSE(info.mMarked);
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"Synths"});

    // "All Sounds" keeps the cursor whatever its state.
    mController->MoveFilterCursor(-1);
    // This press switches the button on, which would have moved the cursor had it been a category.
    EXPECT_TRUE(mController->ActivateFilterCursor(true).mMarked);
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"All Sounds"});
}

TEST_F(PresetBrowserFilterCursor, NextFilterGroupWalksEntriesThenPanelsAndWraps)
{
    EXPECT_FALSE(mController->GetHardwareFilterFlag());
    // The first call lands on the first entry, not the second, as nothing is highlighted yet. Each
    // entry button is a group of its own, whereas a panel counts once, so "Lead" is passed over.
    // Five entries and four panels make nine stops, and the tenth call wraps.
    const char* walk[] = {"All Sounds", "Synths", "Pianos", "Organs", "Multi", "Bass",
                          "Warm",       "Pads",   "Live",   "All Sounds", "Synths"};
    for (const char* label : walk)
        EXPECT_EQ(mController->NextFilterGroup().mValue, label);
    EXPECT_TRUE(mController->GetHardwareFilterFlag());

    // From within a panel the next group is the next panel.
    mController->MoveFilterCursor(5);
    EXPECT_EQ(mController->NextFilterGroup().mValue, "Warm");

    // Back to the result rows: the flag goes and the cursor's row answers.
    const HardwareDisplayItem row = mController->GetActivePresetItem();
    EXPECT_FALSE(mController->GetHardwareFilterFlag());
    EXPECT_EQ(row.mValue, "Amber");
}

TEST_F(PresetBrowserFilterCursor, HardwareCategoryButtons)
{
    struct SCase
    {
        int mButton;
        int mCategory;
        // Counts of how often each of the two panels was opened during the case, not panel
        // numbers.
        std::vector<int> mOpened; // variations, types
        std::set<std::string> mVariations;
        std::set<std::string> mTypes;
        bool mLoads;
    };
    // Several buttons share a category and differ in what they preselect: 1 and 2 both choose
    // category 2 with different variations, and 4 to 8 all choose category 1 with different types.
    // The order matters at the end, because the unknown buttons expect category 0, which button 0
    // has just set.
    const SCase cases[] = {
        {1, 2, {1, 0}, {"Piano Upright", "Piano Grand"}, {}, true},
        {2, 2, {1, 0}, {"Clavi", "Stage", "Suitcase", PresetBrowserController::kHardwareExtraPianoVariation}, {}, true},
        {3, 3, {1, 0}, {}, {}, true},
        {4, 1, {0, 1}, {}, {"Pad", "Strings"}, true},
        {5, 1, {0, 1}, {}, {"Bass"}, true},
        {6, 1, {0, 1}, {}, {"Lead"}, true},
        {7, 1, {0, 1}, {}, {"Sequence"}, true},
        {8, 1, {0, 1}, {}, {"Keys"}, true},
        {9, 4, {0, 0}, {}, {}, true},
        {0, 0, {0, 0}, {}, {}, false},
        // Unknown buttons keep the category (All here) and load nothing.
        {10, 0, {0, 0}, {}, {}, false},
        {-1, 0, {0, 0}, {}, {}, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mButton);
        // A pack is chosen and playlist mode switched on before each button, so that the checks
        // below can see the button undo both.
        mPacks.mSelected = {"Pads"};
        mVariations.mOpenFilters = mTypes.mOpenFilters = 0;
        // The browser's and the manager's counters run on through all cases, so each case compares
        // against the value from before its own press.
        const int sortResets = mBrowser.mSortResets;
        const std::size_t loads = mManager.mLoads.size();
        mController->SetPlaylistMode(true);

        EXPECT_TRUE(mController->SelectHardwareCategory(c.mButton));
        EXPECT_EQ(mController->GetInstrumentCategory(), c.mCategory);
        EXPECT_EQ((std::vector<int>{mVariations.mOpenFilters, mTypes.mOpenFilters}), c.mOpened);
        // The sets are compared whole, so a choice left over from the previous button fails:
        // button 3 must leave none of button 2's variations.
        EXPECT_EQ(mVariations.mSelected, c.mVariations);
        EXPECT_EQ(mTypes.mSelected, c.mTypes);
        EXPECT_TRUE(mPacks.mSelected.empty());
        EXPECT_EQ(mBrowser.mSortResets, sortResets + 1);
        EXPECT_FALSE(mController->IsPlaylistMode());
        EXPECT_EQ(mManager.mLoads.size(), loads + (c.mLoads ? 1u : 0u));
    }

    // Without panels the category still follows.
    mController->SetFilterPanels(nullptr, nullptr, nullptr, nullptr, nullptr);
    // The last case left category 0, so arriving at 1 proves that the button had an effect without
    // any panel to open.
    EXPECT_TRUE(mController->SelectHardwareCategory(5));
    EXPECT_EQ(mController->GetInstrumentCategory(), 1);

    // The Multi key.
    EXPECT_TRUE(mController->SelectMultiFilter(true));
    EXPECT_EQ(mController->GetInstrumentCategory(), 4);
    EXPECT_TRUE(mController->SelectMultiFilter(false));
    EXPECT_EQ(mController->GetInstrumentCategory(), 0);
}

TEST_F(PresetBrowserFilterCursor, ButtonStatesAndPanelsOpenedByNumber)
{
    // The states are set through the hardware interface and read back from the controller, which
    // checks that both sides share them.
    IHardwareBrowser& hardware = *mController;
    hardware.SetPreviousPresetPressed(true);
    hardware.SetControllerTabPressed(2, true);
    // Tabs 0 to 2 exist. Numbers outside that range are ignored: 3 reads back as not pressed, and
    // -1 does not disturb tabs 0 and 1.
    hardware.SetControllerTabPressed(3, true);
    hardware.SetControllerTabPressed(-1, true);
    EXPECT_TRUE(mController->IsPreviousPresetPressed());
    EXPECT_FALSE(mController->IsNextPresetPressed());
    EXPECT_EQ((std::vector<bool>{mController->IsControllerTabPressed(0), mController->IsControllerTabPressed(1),
                                 mController->IsControllerTabPressed(2), mController->IsControllerTabPressed(3)}),
              (std::vector<bool>{false, false, true, false}));

    // Eight numbers are tried on six panels and each panel opens exactly once, so two of the
    // numbers open none of them. The check does not tie a number to a particular panel.
    for (int panel = -1; panel <= 6; ++panel)
        mController->OpenFilterPanel(panel);
    EXPECT_EQ((std::vector<int>{mVariations.mOpenFilters, mSynthVariations.mOpenFilters, mTypes.mOpenFilters,
                                mCharacteristics.mOpenFilters, mPacks.mOpenFilters, mPlaylists.mOpenFilters}),
              (std::vector<int>{1, 1, 1, 1, 1, 1}));
}

} // namespace PresetBrowserFilterCursor_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
