/*
 * Runs the playlist panel together with a real controller, a result list and the message pop-up,
 * and checks selection, renaming, adding, deleting, renumbering, drag and drop, and handling of
 * failures. SetUp creates the controller and seeds 40 presets; Build then stores the playlists,
 * builds the GUI, connects panel, controller and listeners, and fills the list. Tests act through
 * the panel's handlers and compare its labels with what the controller has stored. Playlists are
 * identified by a stored index that may have gaps, entries by their position in the panel, and
 * labels show the index plus one.
 */
#include "jucecorvanelib/src/widgets/browser/PlaylistComponent.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/browser/EditableButton.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserWidgetRegistration.h"
#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "jucecorvanelib/tests/widgets/browser/ResultListTestSupport.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PlaylistComponent_test {

using testsupport::gui::BuiltView;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::SignalRecorder;
using Names = std::vector<std::string>;
using Details = juce::DragAndDropTarget::SourceDetails;

// Given to the panel as item-h, and larger than the panel's described height of 20, so the panel
// has to grow even for one entry.
constexpr int kItemHeight = 21;

// The real controller; its playlist list throws while armed, as over a broken index.
class PlaylistTestController : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    std::vector<SPlaylistEntry> GetPlaylists() override
    {
        // Throws before reaching the base class, so arming it affects callers of GetPlaylists and
        // leaves the stored playlists untouched.
        if (mFailing)
            throw std::runtime_error("playlists unreadable");
        return PresetBrowserController::GetPlaylists();
    }
    bool mFailing = false;
};

// Collects the header texts the panel sends, so a test can tell one update from none.
struct HeaderListener : IPlaylistPanelListener
{
    void SetPlaylistHeaderText(const std::string& inName) override { mNames.push_back(inName); }
    Names mNames;
};

// The playlist panel as the attached component of a zoomable view, the result list with the 40
// presets "P00" to "P39" and the GUI's message pop-up, built from a description.
class PlaylistComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::PrepareBrowserBuild();
        auto controller = std::make_unique<PlaylistTestController>(mTree.DatabasePath(), &mManager,
                                                                   std::vector<std::string>{mTree.Product()});
        // The manager takes ownership in the next statement; this raw pointer keeps access and
        // stays valid while the manager holds the controller.
        mController = controller.get();
        mManager.SetPresetBrowserController(std::move(controller));
        // Waits for the controller's pending update to end before rows are seeded, so that the
        // update cannot run over them.
        ASSERT_TRUE(test::PumpMessagesUntil([&] { return !mController->IsUpdatePending(); }));
        test::SeedResultRows(*mController, mTree);
        test::SetConstants(mView.Builder().GetShared());
        mContainer.setSize(test::kWidth, 400);
        mContainer.addAndMakeVisible(mView.View());
    }
    void TearDown() override
    {
        // The header listener is declared after the view and so is destroyed before it; without
        // this call the panel would still point to it. The panel is null in a test that does not
        // call Build.
        if (mPanel)
            mPanel->RemovePlaylistListener(&mHeader);
    }

    static std::string PanelXml(const std::string& inMore = "")
    {
        return "<zoomablecomponent title='PL Scroll' attached_comp='Playlists' zooming='0' x='0' y='200' w='300' "
               "h='150'><playlistcomponent title='Playlists' table='Playlists' column='name' item-h='" +
               std::to_string(kItemHeight) +
               "' padding='0' elem-by-row='1' text-color-active='FFFF8000' item-active-color='FF0000FF' "
               "item-bg-color='FF202020' item-hover-color='FF00FF00' x='0' y='0' w='300' h='20' " +
               inMore + "/></zoomablecomponent>";
    }
    // Playlists first (name, index), then the GUI; more attributes of the panel's element.
    void Build(const std::vector<SPlaylistEntry>& inPlaylists, const std::string& inMore = "")
    {
        // Saved before the GUI exists, so the panel finds the playlists when it is built.
        for (const SPlaylistEntry& playlist : inPlaylists)
            mController->SavePlaylist(playlist.mName, playlist.mIndex);
        mView.Builder().GetShared().mPresetManager = &mManager;
        // A failed ASSERT returns from this helper alone, not from the calling test, so the first
        // failure reported is the one to read.
        ASSERT_TRUE(mView.Build(test::ListXml() + test::PopupXml() + PanelXml(inMore))) << mView.Error();
        mPanel = mView.Get<PlaylistComponent>("Playlists");
        mList = mView.Get<PresetBrowserResultList>("PRL Body");
        mPopup = mView.Get<MessagePopup>(MessagePopup::kComponentName);
        ASSERT_NE(mPanel, nullptr);
        ASSERT_NE(mList, nullptr);
        ASSERT_NE(mPopup, nullptr);
        mController->SetPlaylistsPanel(mPanel);
        mPanel->AddPlaylistListener(&mHeader);
        // The list takes its rows from the controller's model, so the model has to be filtered
        // before SetRows.
        mController->filterPresetList("", PresetBrowserController::SFilterArgs{false, 2, 1, false, 2, false});
        mList->SetRows(mController->GetModel().mRows);
        // Listening comes last, which keeps signals sent during the setup out of the record.
        ASSERT_TRUE(mSignals.Listen<void(int)>(*mPanel, "ShowOrHideRenumberPlaylists"));
        ASSERT_TRUE(mSignals.Listen<void()>(*mPanel, "UpdatePresetInfo"));
    }
    Names Labels() const
    {
        Names labels;
        // Includes the "+ New playlist" entry, which sits at the end.
        for (int k = 0; k < mPanel->GetItemCount(); ++k)
            labels.push_back(mPanel->GetItem(k)->GetText());
        return labels;
    }
    std::vector<std::int32_t> Indexes() const
    {
        std::vector<std::int32_t> indexes;
        for (const SPlaylistEntry& playlist : mController->GetPlaylists())
            indexes.push_back(playlist.mIndex);
        return indexes;
    }
    Names PlaylistPresets(std::int32_t inIndex) const
    {
        Names names;
        // A place may be empty, shown by an empty file path; those are skipped, so the result
        // lists presets in place order without telling of gaps.
        for (const SPlaylistPlace& place : mController->GetPlaylistPresets(inIndex))
            if (!place.mFilePath.empty())
                names.push_back(mController->GetPresetByFilePath(place.mFilePath).mName);
        return names;
    }
    void ClickPopupButton(int inIndex)
    {
        // In the pop-ups used here button 0 confirms and button 1 cancels.
        Button* button = mPopup->GetButton(inIndex);
        mPopup->onSmartComponentClicked(button, MakeMouseEvent(*button, {1.0f, 1.0f}));
    }
    void ClickEntry(int inEntry)
    {
        FilterItem& item = *mPanel->GetItem(inEntry);
        // The press alone is enough to select an entry. Leaving out the release keeps the rename
        // box from coming into play.
        item.mouseDown(MakeMouseEvent(item, {5.0f, 5.0f}));
    }
    void ClickPart(Button* inButton)
    {
        // Hands the click straight to the panel, as the icon is hidden until the mouse is over its
        // entry.
        mPanel->onSmartComponentClicked(inButton, MakeMouseEvent(*inButton, {1.0f, 1.0f}));
    }
    // Renames an entry through its edit button, the typed text and Return.
    void Rename(int inEntry, const std::string& inText)
    {
        FilterItem& item = *mPanel->GetItem(inEntry);
        ClickPart(item.GetEditButton());
        ASSERT_TRUE(item.IsEditing());
        item.GetEditor().GetEditor().setText(inText, false);
        // Return is delivered by calling the entry's handler, so no keyboard focus is needed.
        item.textEditorReturnKeyPressed(item.GetEditor().GetEditor());
    }
    // A point in the panel at that share of an entry's height.
    juce::Point<int> At(int inEntry, float inShare) const
    {
        const FilterItem& item = *mPanel->GetItem(inEntry);
        // The offset is cut to whole pixels: in an entry 21 high a share of 0.1 gives 2 and 0.5
        // gives 10.
        return {5, item.getY() + static_cast<int>(inShare * static_cast<float>(item.getHeight()))};
    }
    // Starts a drag of a result row: a move of 10 pixels.
    void DragRow(int inRow)
    {
        // The middle of the row, so that rounding cannot move the drag into a neighbouring row.
        const float y = static_cast<float>(inRow * test::kRowHeight + test::kRowHeight / 2);
        mList->mouseDrag(MakeDragEvent(*mList, {40.0f, y}, {50.0f, y}));
    }
    void Fill(std::int32_t inIndex, int inCount)
    {
        // Rows repeat after 40, so place 40 holds the preset of row 0 again. This allows playlists
        // longer than the list of presets.
        for (int k = 0; k < inCount; ++k)
            mController->AddPresetToPlaylist(mController->GetModel().mRows[static_cast<std::size_t>(k % 40)].mFilePath,
                                             inIndex, k);
    }

    test::PresetTree mTree;
    test::RecordingManager mManager;
    PlaylistTestController* mController = nullptr;
    test::DragContainer mContainer;
    BuiltView mView{test::kWidth, 400};
    PlaylistComponent* mPanel = nullptr;
    PresetBrowserResultList* mList = nullptr;
    MessagePopup* mPopup = nullptr;
    HeaderListener mHeader;
    SignalRecorder mSignals;
};

TEST_F(PlaylistComponentTest, EntriesShowIndexNameAndCountAndTheRenumberSignalTellsOfGaps)
{
    Build({});
    EXPECT_EQ(Labels(), (Names{"+ New playlist"}));
    mSignals.Clear();
    mPanel->UpdatePlaylistItems(true);
    mController->SavePlaylist("A", 0);
    mPanel->UpdatePlaylistItems(true);
    // One playlist at index 0 has no gap, so the signal carries 0. With indexes 0, 2 and 5 below
    // it carries 1.
    EXPECT_EQ(mSignals.Events().back(), "ShowOrHideRenumberPlaylists(0)");

    mController->SavePlaylist("B", 2);
    mController->SavePlaylist("C", 5);
    Fill(2, 3);
    mPanel->UpdatePlaylistItems(true);
    EXPECT_EQ(Labels(), (Names{"1 - A", "3 - B", "6 - C", "+ New playlist"}));
    EXPECT_EQ(mPanel->GetItem(1)->GetOptionalText(), "(3)");
    EXPECT_EQ(mPanel->GetItem(0)->GetOptionalText(), "(0)");
    EXPECT_EQ(mSignals.Events().back(), "ShowOrHideRenumberPlaylists(1)");
    EXPECT_EQ(mPanel->GetShownItemIndexes(), (std::vector<int>{0, 1, 2})) << "the hardware cursor skips the add entry";

    // A count follows the controller's change at once.
    mController->AddPresetToPlaylist(mController->GetModel().mRows[9].mFilePath, 0, 0);
    EXPECT_EQ(mPanel->GetItem(0)->GetOptionalText(), "(1)");

    // Reset indexes, confirmed: 0, 1, 2 in the same order, the selection on the same playlist.
    mPanel->SelectPlaylist(5);
    ASSERT_TRUE(mPanel->CallSlot<void()>("RenumberPlaylists"));
    EXPECT_EQ(mPopup->GetTitle()->GetText(), "Reset playlists indexes");
    ClickPopupButton(1);
    EXPECT_EQ(Indexes(), (std::vector<std::int32_t>{0, 2, 5})) << "cancelled";
    ASSERT_TRUE(mPanel->CallSlot<void()>("RenumberPlaylists"));
    ClickPopupButton(0);
    // Indexes 0, 2 and 5 close up to 0, 1 and 2. The selection moves from 5 to 2 with playlist C,
    // and the three presets of B are found under 1 instead of 2.
    EXPECT_EQ(Indexes(), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(Labels(), (Names{"1 - A", "2 - B", "3 - C", "+ New playlist"}));
    EXPECT_EQ(mPanel->GetSelectedPlaylist(), 2);
    EXPECT_TRUE(mPanel->GetItem(2)->GetToggleState());
    EXPECT_FALSE(mPanel->GetItem(1)->GetToggleState());
    EXPECT_EQ(PlaylistPresets(1).size(), 3u) << "the presets move with their playlist";
    EXPECT_EQ(mSignals.Events().back(), "ShowOrHideRenumberPlaylists(0)");
}

TEST_F(PlaylistComponentTest, ClicksSelectOnePlaylistAndDeletionKeepsAnotherOnesSelection)
{
    Build({{"A", 0}, {"B", 1}, {"C", 2}});
    ClickEntry(1);
    EXPECT_EQ(mPanel->GetSelectedPlaylist(), 1);
    ClickEntry(2);
    EXPECT_EQ(mPanel->GetSelectedPlaylist(), 2);
    EXPECT_FALSE(mPanel->GetItem(1)->GetToggleState());
    EXPECT_EQ(mPanel->GetSelectedRow(), -1);

    // Deleting another playlist keeps the selection; cancel deletes nothing.
    ClickPart(mPanel->GetItem(0)->GetDeleteButton());
    // The index waits here while the pop-up is open; cancelling puts it back to -1.
    EXPECT_EQ(mPanel->GetPlaylistToDelete(), 0);
    EXPECT_EQ(mPopup->GetTitle()->GetText(), "Delete Playlist");
    ClickPopupButton(1);
    EXPECT_EQ(mPanel->GetPlaylistToDelete(), -1);
    EXPECT_EQ(Indexes(), (std::vector<std::int32_t>{0, 1, 2}));
    ClickPart(mPanel->GetItem(0)->GetDeleteButton());
    mSignals.Clear();
    ClickPopupButton(0);
    EXPECT_EQ(Labels(), (Names{"2 - B", "3 - C", "+ New playlist"}));
    // The selection is kept as an index, not a position: C still has index 2 but now sits at entry
    // 1. Deleting leaves a gap and renumbers nothing.
    EXPECT_EQ(mPanel->GetSelectedPlaylist(), 2);
    EXPECT_TRUE(mPanel->GetItem(1)->GetToggleState());
    EXPECT_EQ(std::count(mSignals.Events().begin(), mSignals.Events().end(), "UpdatePresetInfo()"), 1);

    // Deleting the selected one leaves none selected.
    ClickPart(mPanel->GetItem(1)->GetDeleteButton());
    ClickPopupButton(0);
    EXPECT_EQ(Labels(), (Names{"2 - B", "+ New playlist"}));
    EXPECT_EQ(mPanel->GetSelectedPlaylist(), -1);

    // Clicking the selected playlist again deselects it.
    ClickEntry(0);
    ClickEntry(0);
    EXPECT_EQ(mPanel->GetSelectedPlaylist(), -1);
}

// A click tells the controller, which shows playlists for its own panel only (another GUI's
// panel is not the one it shows).
TEST_F(PlaylistComponentTest, AClickInTheControllersPanelTurnsThePlaylistViewOnAndInAnotherNot)
{
    Build({{"A", 0}, {"B", 1}});
    ClickEntry(1);
    EXPECT_TRUE(mController->IsPlaylistMode());
    // Playlist mode is turned off first, so that it could be on later only through the second
    // click.
    mController->SetPlaylistMode(false);
    mController->SetPlaylistsPanel(nullptr);
    ClickEntry(0);
    EXPECT_FALSE(mController->IsPlaylistMode());
    mController->SetPlaylistsPanel(mPanel);
}

TEST_F(PlaylistComponentTest, TheHardwareCursorTogglesAPlaylistAndClearingDeselectsEveryEntry)
{
    Build({{"A", 0}, {"B", 4}});
    mPanel->SetHoveredItem(1);
    // The hovered item is an entry position, while the selected playlist is a stored index: entry
    // 1 is playlist B at index 4.
    EXPECT_EQ(mPanel->GetHoveredIndex(), 1);
    mPanel->ToggleHoveredItem();
    EXPECT_EQ(mPanel->GetSelectedPlaylist(), 4);
    EXPECT_TRUE(mPanel->GetItem(1)->GetToggleState());
    mPanel->ToggleHoveredItem();
    EXPECT_EQ(mPanel->GetSelectedPlaylist(), -1);

    mPanel->SelectPlaylist(0);
    mPanel->SetSelectedRow(3);
    // A separate recorder connected after the two selections, so the single event it holds comes
    // from ClearSelection.
    SignalRecorder selection;
    ASSERT_TRUE(selection.Listen<void(int)>(*mPanel, "SelectionChanged"));
    mPanel->ClearSelection();
    EXPECT_EQ(mPanel->GetSelectedPlaylist(), -1);
    EXPECT_EQ(mPanel->GetSelectedRow(), -1);
    EXPECT_EQ(selection.Events(), Names{"SelectionChanged(0)"});
    for (int k = 0; k < mPanel->GetItemCount(); ++k)
        EXPECT_FALSE(mPanel->GetItem(k)->GetToggleState()) << k;
    EXPECT_EQ(mPanel->GetItem(2)->GetText(), "+ New playlist");
}

TEST_F(PlaylistComponentTest, RenamesSaveUsableNamesAndKeepTheLabelOtherwise)
{
    Build({{"A", 0}, {"B", 1}});
    ClickEntry(1);
    struct SCase
    {
        const char* mTyped;
        const char* mName;
        const char* mLabel;
        Names mHeader;
    };
    // The selected entry, renamed again and again.
    const SCase cases[] = {
        {"Live", "Live", "2 - Live", {"Live"}},
        {"", "Live", "2 - Live", {}},
        {"...", "Live", "2 - Live", {}},
        {" . .", "Live", "2 - Live", {}},
        {"Live", "Live", "2 - Live", {}},
        {"2 - Live", "Live", "2 - Live", {}},
        {"Set.2", "Set.2", "2 - Set.2", {"Set.2"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string("typed \"") + c.mTyped + "\"");
        mHeader.mNames.clear();
        Rename(1, c.mTyped);
        // Position 1 in the list sorted by index, the same playlist as entry 1 of the panel.
        EXPECT_EQ(mController->GetPlaylists()[1].mName, c.mName);
        EXPECT_EQ(mPanel->GetItem(1)->GetText(), c.mLabel);
        EXPECT_FALSE(mPanel->GetItem(1)->IsEditing());
        EXPECT_TRUE(mPanel->GetItem(1)->GetToggleState()) << "the renamed entry stays selected";
        EXPECT_EQ(mHeader.mNames, c.mHeader);
    }
    // An unselected entry's new name reaches no header.
    mHeader.mNames.clear();
    Rename(0, "Warm");
    EXPECT_EQ(mPanel->GetItem(0)->GetText(), "1 - Warm");
    EXPECT_TRUE(mHeader.mNames.empty());
    EXPECT_FALSE(mPanel->GetItem(0)->GetToggleState());
}

TEST_F(PlaylistComponentTest, TheAddEntryNamesANewPlaylistAtTheNextIndexAndHidesWhenNoneIsFree)
{
    Build({{"A", 0}, {"B", 3}});
    // The new playlist goes after the highest index, 3 + 1 = 4, and is labelled 5. The free
    // indexes 1 and 2 are not filled.
    mPanel->AddItem("Gig");
    EXPECT_EQ(Labels(), (Names{"1 - A", "4 - B", "5 - Gig", "+ New playlist"}));
    mPanel->AddItem(". .");
    EXPECT_EQ(Indexes(), (std::vector<std::int32_t>{0, 3, 4})) << "a name of dots is refused";
    EXPECT_TRUE(mPanel->GetItem(3)->isVisible());

    // Taking the last index is enough to hide the entry, although lower indexes are still free,
    // because new playlists go after the highest one.
    mController->SavePlaylist("Last", PresetBrowserController::kPlaylistPlaces - 1);
    mPanel->UpdatePlaylistItems(true);
    EXPECT_FALSE(mPanel->GetItem(4)->isVisible()) << "index 127 taken: no index left";
}

// The browser refreshes and clears the panel's selection while the user names a new playlist
// (the click on "+ New playlist" commits a search typed before it, the index's watch fires): the
// entry stays in its naming, and Return adds the playlist under a fresh "+ New playlist".
TEST_F(PlaylistComponentTest, ARefreshWhileANewPlaylistIsNamedKeepsTheNaming)
{
    Build({{"A", 0}});
    for (const bool pressedOnly : {true, false})
    {
        SCOPED_TRACE(pressedOnly ? "refresh between press and release" : "refresh while typing");
        // Fetched again in each pass, since adding "Gig" moves the add entry down. The reference
        // is used across ClearSelection, so the entry has to survive the refresh as the same
        // object.
        FilterItem& add = *mPanel->GetItem(mPanel->GetItemCount() - 1);
        const juce::MouseEvent event = MakeMouseEvent(add, {5.0f, 5.0f});
        add.mouseDown(event);
        if (pressedOnly)
            mPanel->ClearSelection();
        add.mouseUp(event);
        ASSERT_TRUE(add.IsEditing());
        // The second pass clears the selection after the text is typed, so it also shows that the
        // typed text survives.
        add.GetEditor().GetEditor().insertTextAtCaret(pressedOnly ? "Gig" : "Tour");
        if (!pressedOnly)
            mPanel->ClearSelection();
        ASSERT_TRUE(add.IsEditing());
        add.textEditorReturnKeyPressed(add.GetEditor().GetEditor());
    }
    EXPECT_EQ(Labels(), (Names{"1 - A", "2 - Gig", "3 - Tour", "+ New playlist"}));
    EXPECT_TRUE(mPanel->GetItem(3)->isVisible());
}

// A description may turn the panel's font resizing on: the panel grows with its entries, and the
// entries made as it grows still take the described size.
TEST_F(PlaylistComponentTest, EntriesMadeAsThePanelGrowsKeepTheDescribedFontSize)
{
    Build({}, "fontsize='12' resize-font='1'");
    for (const char* name : {"One", "Two", "Three"})
        mPanel->AddItem(name);
    ASSERT_EQ(Labels(), (Names{"1 - One", "2 - Two", "3 - Three", "+ New playlist"}));
    // Four entries of 21 pixels need 84, far more than the described height of 20, so a font
    // scaled with the panel would no longer be 12.
    for (int k = 0; k < mPanel->GetItemCount(); ++k)
        EXPECT_FLOAT_EQ(mPanel->GetItem(k)->GetFont().getHeight(), 12.0f) << mPanel->GetItem(k)->GetText();
}

TEST_F(PlaylistComponentTest, APlaylistMovesIntoTheFreeIndexBeforeTheEntryWhoseTopThirdItIsDroppedOn)
{
    Build({{"A", 0}, {"B", 3}});
    // Returns the position of the entry to insert before, or -1 for no move. The top third of an
    // entry is 7 of its 21 pixels: a share of 0.1 falls at pixel 2, inside it, and 0.5 at pixel
    // 10, below it.
    EXPECT_EQ(mPanel->GetReorderTarget(At(1, 0.1f)), 1);
    EXPECT_EQ(mPanel->GetReorderTarget(At(1, 0.5f)), -1) << "the lower two thirds";
    EXPECT_EQ(mPanel->GetReorderTarget(At(0, 0.1f)), -1) << "the first entry";
    EXPECT_EQ(mPanel->GetReorderTarget(At(2, 0.1f)), -1) << "the add entry";

    mPanel->itemDragMove(Details(juce::var(PlaylistComponent::kDragDescription), mPanel->GetItem(0), At(1, 0.1f)));
    EXPECT_TRUE(mPanel->GetDraggingLine().isVisible());
    // The line lies 2 pixels above the entry, marking the gap the playlist would go into.
    EXPECT_EQ(mPanel->GetDraggingLine().getY(), mPanel->GetItem(1)->getY() - 2);
    mPanel->itemDragMove(Details(juce::var(PlaylistComponent::kDragDescription), mPanel->GetItem(0), At(1, 0.6f)));
    EXPECT_FALSE(mPanel->GetDraggingLine().isVisible());

    ClickEntry(0);
    mPanel->itemDropped(Details(juce::var(PlaylistComponent::kDragDescription), mPanel->GetItem(0), At(1, 0.6f)));
    EXPECT_EQ(Indexes(), (std::vector<std::int32_t>{0, 3})) << "no target, no move";
    mSignals.Clear();
    mPanel->itemDropped(Details(juce::var(PlaylistComponent::kDragDescription), mPanel->GetItem(0), At(1, 0.1f)));
    // Indexes 1 and 2 are free between A and B; A takes 1, the first of them, and B keeps 3.
    EXPECT_EQ(Indexes(), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(Labels(), (Names{"2 - A", "4 - B", "+ New playlist"}));
    EXPECT_EQ(mPanel->GetSelectedPlaylist(), 1) << "the selection follows the moved playlist";
    EXPECT_FALSE(mPanel->GetDraggingLine().isVisible());
    // One move leads to one refresh of the preset info, counted since the Clear before the drop.
    EXPECT_EQ(std::count(mSignals.Events().begin(), mSignals.Events().end(), "UpdatePresetInfo()"), 1);
}

TEST_F(PlaylistComponentTest, DropsAddTheDraggedRowsNotTheSelectionShown)
{
    Build({{"A", 0}, {"B", 1}});
    // Selects rows other than the dragged one, so that a drop reading the selection would add P00
    // and P01 and fail the test.
    mList->SetSelectedRows({0, 1}, false);
    DragRow(5);
    ASSERT_EQ(mList->GetDraggedRows(), (std::vector<int>{5}));
    ASSERT_EQ(mList->GetSelectedRows(), (std::vector<int>{0, 1})) << "the list restores its selection";
    // The details carry the source and the position, and the panel asks the list for the dragged
    // rows. The same object can therefore serve a later drag onto this entry.
    const Details rows(juce::var(PresetBrowserResultList::kDragDescription), mList, At(1, 0.5f));
    EXPECT_TRUE(mPanel->isInterestedInDragSource(rows));
    mPanel->itemDropped(rows);
    EXPECT_EQ(PlaylistPresets(1), (Names{"P05"}));
    EXPECT_EQ(mPanel->GetItem(1)->GetOptionalText(), "(1)");
    // The release ends the drag in the list before the next one starts.
    mList->mouseUp(MakeMouseEvent(*mList, {50.0f, 5.0f}));

    // Several rows go at the end, in row order.
    mList->SetSelectedRows({7, 3}, false);
    DragRow(3);
    mPanel->itemDropped(rows);
    EXPECT_EQ(PlaylistPresets(1), (Names{"P05", "P03", "P07"}));
    mList->mouseUp(MakeMouseEvent(*mList, {50.0f, 5.0f}));

    // Another source, or a drop beside the entries, adds nothing.
    mPanel->itemDropped(Details(juce::var(PresetBrowserResultList::kDragDescription), mPanel, At(0, 0.5f)));
    mPanel->itemDropped(Details(juce::var(PresetBrowserResultList::kDragDescription), mList, {5, 1000}));
    EXPECT_TRUE(PlaylistPresets(0).empty());
    EXPECT_EQ(PlaylistPresets(1).size(), 3u);
}

TEST_F(PlaylistComponentTest, AFullPlaylistNeitherFlashesNorTakesMoreThanItsLastPlace)
{
    Build({{"Roomy", 0}, {"Nearly full", 1}});
    // With 128 places, 126 presets leave room for two, one fewer than the three rows dragged
    // below.
    Fill(1, 126);
    mList->SetSelectedRows({10, 11, 12}, false);
    DragRow(10);
    ASSERT_EQ(mList->GetDraggedRows().size(), 3u);

    // Three presets: the flash leaves out the playlist with 126 presets.
    ASSERT_TRUE(mPanel->CallSlot<void(int)>("StartDraggingPresetList", 3));
    // One flag per entry; the last is the add entry, which takes no drop.
    EXPECT_EQ(mPanel->GetFlashSet(), (std::vector<bool>{true, false, false}));
    // Ten steps fading the active colour, then the entries' own backgrounds.
    const juce::Colour active(0xFF0000FF);
    // The first step leaves 9 and shows the full colour, the second leaves 8 and shows it at 0.9
    // alpha. The steps come from a running timer, so messages have to be pumped.
    ASSERT_TRUE(test::PumpMessagesUntil([&] { return mPanel->GetFlashStepsLeft() == 9; }, 2000));
    EXPECT_EQ(mPanel->GetItem(0)->GetBackgroundColour(), active);
    EXPECT_EQ(mPanel->GetItem(1)->GetBackgroundColour(), juce::Colour(0xFF202020));
    ASSERT_TRUE(test::PumpMessagesUntil([&] { return mPanel->GetFlashStepsLeft() == 8; }, 2000));
    EXPECT_EQ(mPanel->GetItem(0)->GetBackgroundColour(), active.withMultipliedAlpha(0.9f));
    ASSERT_TRUE(test::PumpMessagesUntil([&] { return mPanel->GetFlashSet().empty(); }, 3000));
    EXPECT_EQ(mPanel->GetItem(0)->GetBackgroundColour(), juce::Colour(0xFF202020));

    // The hover over the full one shows no welcome.
    mPanel->itemDragMove(Details(juce::var(PresetBrowserResultList::kDragDescription), mList, At(1, 0.5f)));
    // Room is judged for the whole drag: the entry could take two presets but not three, so it
    // keeps its normal background.
    EXPECT_EQ(mPanel->GetItem(1)->GetBackgroundColour(), juce::Colour(0xFF202020));
    mPanel->itemDragMove(Details(juce::var(PresetBrowserResultList::kDragDescription), mList, At(0, 0.5f)));
    EXPECT_EQ(mPanel->GetItem(0)->GetBackgroundColour(), juce::Colour(0xFF00FF00));

    // Opened just before the drop, so the count covers this drop alone.
    test::DatabaseLog log;
    mPanel->itemDropped(Details(juce::var(PresetBrowserResultList::kDragDescription), mList, At(1, 0.5f)));
    EXPECT_EQ(PlaylistPresets(1).size(), 128u) << "places 126 and 127 taken";
    // The first two rows fill places 126 and 127. No place is found for the third, which gives -1
    // and a single log entry.
    EXPECT_EQ(log.Count("Cannot add preset idx -1 on playlist 1"), 1u) << log.Text();
    mList->mouseUp(MakeMouseEvent(*mList, {50.0f, 5.0f}));
}

TEST_F(PlaylistComponentTest, FailuresInDropsAndSlotsStayInThePanel)
{
    Build({{"A", 0}});
    // The drag starts while the controller still works, so the failure is met in the panel's
    // handlers and not in the setup.
    DragRow(4);
    mController->mFailing = true;
    test::DatabaseLog log;
    const Details rows(juce::var(PresetBrowserResultList::kDragDescription), mList, At(0, 0.5f));
    EXPECT_NO_THROW(mPanel->itemDropped(rows));
    EXPECT_NO_THROW(mPanel->CallSlot<void(int)>("StartDraggingPresetList", 1));
    EXPECT_NO_THROW(mPanel->itemDragMove(rows));
    // Three calls were made above, so at least one entry for each is expected; a handler may read
    // the playlists more than once.
    EXPECT_GE(log.Count("playlists unreadable"), 3u) << log.Text();
    // Disarmed before the playlist is read, so the final check sees the stored state: the failed
    // drop has added nothing.
    mController->mFailing = false;
    EXPECT_TRUE(PlaylistPresets(0).empty());
    mList->mouseUp(MakeMouseEvent(*mList, {50.0f, 5.0f}));
}

TEST_F(PlaylistComponentTest, TheMainEditorNeedsTheZoomableThirdAncestorAndOtherSlotsNothing)
{
    // The fixture's Build is not used, as it would set up the zoomable parent whose absence is
    // checked here. The preset manager therefore has to be set by hand for each view.
    mView.Builder().GetShared().mPresetManager = &mManager;
    EXPECT_FALSE(mView.Build(test::PopupXml() + "<smartcomponent title='Holder' x='0' y='0' w='300' h='300'>"
                                                "<playlistcomponent title='Lonely' item-h='20' x='0' y='0' w='300' "
                                                "h='20'/></smartcomponent>"));
    // The searched text has two spaces before the title; it must match the message exactly.
    EXPECT_NE(mView.Error().find("Cannot found Zoomable Grand-Grand-Grand-Parent of  Lonely"), std::string::npos)
        << mView.Error();

    // With the check turned off by its attribute, the panel builds without a zoomable ancestor.
    BuiltView unchecked{test::kWidth, 400};
    unchecked.Builder().GetShared().mPresetManager = &mManager;
    EXPECT_TRUE(unchecked.Build(test::PopupXml() + "<playlistcomponent title='Free' check-grand-grand-grand-parent='0' "
                                                   "item-h='20' x='0' y='0' w='300' h='20'/>"))
        << unchecked.Error();

    // The third argument places this view in slot 1. There the panel builds without a zoomable
    // ancestor and without the pop-up in the description.
    BuiltView slot{test::kWidth, 400, 1};
    slot.Builder().GetShared().mPresetManager = &mManager;
    EXPECT_TRUE(slot.Build("<playlistcomponent title='Slot' item-h='20' x='0' y='0' w='300' h='20'/>")) << slot.Error();
}

} // namespace PlaylistComponent_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
