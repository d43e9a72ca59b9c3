// The browser screen built by the real builder: its wiring and its errors, the sort and
// favourites choices with their preferences, the display rows, playlist editing, the edited
// preset's reselection, and the screen leaving the controller when the editor closes.
#include "jucecorvanelib/tests/widgets/browser/BrowserScreenRig.h"

#include "jucecorvanelib/tests/PresetBrowser/DatabaseTestSupport.h"

#include "jucecorvanelib/src/widgets/browser/SmartFilledComponent.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace BrowserScreen_test {

using test::BrowserScreenRig;
using test::SScreenParts;
using Names = std::vector<std::string>;
using Sort = std::array<PresetBrowser::SSort, 2>;

// Places are compared in order, so the same two columns with primary and secondary exchanged count
// as different. A direction mismatch in either place is enough to fail.
bool SameSort(const Sort& inLeft, const Sort& inRight)
{
    for (std::size_t k = 0; k < inLeft.size(); ++k)
        if (inLeft[k].mColumn != inRight[k].mColumn || inLeft[k].mDescending != inRight[k].mDescending)
            return false;
    return true;
}

// Gives failure messages and traces a readable sort, primary first: {{2, true}, {6, false}}
// becomes "2v 6^ ", where v is descending and ^ ascending.
std::string SortText(const Sort& inSort)
{
    std::string text;
    for (const PresetBrowser::SSort& sort : inSort)
        text += std::to_string(sort.mColumn) + (sort.mDescending ? "v " : "^ ");
    return text;
}

TEST(BrowserScreen, InSlotZeroItWiresItselfOnceAndElsewhereIsAPlainComponent)
{
    {
        BrowserScreenRig rig(1);
        ASSERT_TRUE(rig.Build()) << rig.Error();
        auto* plain = rig.mView->Get<DeclarativeUI::SmartComponent>(PresetBrowser::kComponentName);
        ASSERT_NE(plain, nullptr);
        // The element exists under the browser's name but is only the base type, so the builder
        // chose another class for this slot. The checks below show that its child elements were
        // not added and that the controller heard nothing.
        EXPECT_EQ(dynamic_cast<PresetBrowser*>(plain), nullptr);
        EXPECT_EQ(plain->getNumChildComponents(), 0);
        EXPECT_FALSE(rig.mController->IsBrowserInitialised());
        EXPECT_EQ(rig.mController->GetPresetBrowser(), nullptr);
        // The manager counts a read before it looks the name up, so zero means that no preference
        // was even asked for, not just that none was found.
        EXPECT_EQ(rig.mManager.mPreferenceReads, 0);
    }
    BrowserScreenRig rig;
    ASSERT_TRUE(rig.Build()) << rig.Error();
    ASSERT_NE(rig.mBrowser, nullptr);
    EXPECT_TRUE(rig.mController->IsBrowserInitialised());
    EXPECT_EQ(rig.mController->GetPresetBrowser(), rig.mBrowser);
    EXPECT_EQ(rig.mController->GetPacksPanel(), rig.mView->Get<SmartFilledComponent>("Packs Filter"));
    EXPECT_EQ(rig.mController->GetPlaylistsPanel(), rig.mPlaylists);
    EXPECT_EQ(rig.mPlaylists->mNameRestrictions,
              std::make_pair(std::string(PresetBrowserController::kPlaylistNameCharacters), 21));
    EXPECT_EQ(rig.mPlaylists->mPlaylistListeners.count(rig.mBrowser), 1u);
    // Three presets give two items because the panel lists distinct packs: Pads holds both Amber
    // and Coral, Leads holds Blue.
    EXPECT_EQ(rig.mView->Get<SmartFilledComponent>("Packs Filter")->GetItemCount(), 2) << "the panels were filled";
    // This product has no variations: the category buttons fold away with their holders, and the
    // hardware cursor has "All Sounds" only.
    EXPECT_FALSE(rig.mView->Get<DeclarativeUI::SmartComponent>("Categories Holder")->isVisible());
    // The expected visibility is worked out from the variations table for the current instrument
    // instead of being written as a constant. The outer categories holder and the variations
    // holder are both expected to show exactly when the product has an entry there.
    const bool variations = PresetUtils::kInstrumentVariations.count(
                                static_cast<unsigned>(PresetUtils::GetCurrentInstrumentId())) != 0;
    EXPECT_EQ(rig.mView->Get<DeclarativeUI::SmartComponent>("Categories Outer")->isVisible(), variations);
    EXPECT_EQ(rig.mView->Get<DeclarativeUI::SmartComponent>("Variations Holder")->isVisible(), variations);
    EXPECT_FALSE(rig.mView->Get<DeclarativeUI::SmartComponent>("Bottom Holder")->isVisible());
    const std::vector<SCursorRecord> entries = rig.mController->GetCursorEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].mEntry->mLabel, "All Sounds");
    // While the buttons show, the four categories follow.
    rig.mView->Get<DeclarativeUI::SmartComponent>("Categories Holder")->setVisible(true);
    // The holder was shown by hand, so the test asks for the rebuild itself before it reads the
    // entries again. The count goes from 1 to 5: "All Sounds" stays at index 0 and the categories
    // take 1 to 4. Title and label are separate texts, as "Instruments" labelled "Synths" shows.
    rig.mController->RebuildCursorEntries();
    const std::vector<SCursorRecord> all = rig.mController->GetCursorEntries();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[1].mEntry->mTitle, "Instruments");
    EXPECT_EQ(all[1].mEntry->mLabel, "Synths");
    EXPECT_EQ(all[4].mEntry->mLabel, "Multi");

    // A second screen while the first is wired leaves the wiring alone.
    PresetBrowser second("second", rig.mManager);
    // This browser is made directly, not by the builder, so its wiring step has to be called by
    // hand. It is a local declared after the rig and so is destroyed first, while the manager it
    // refers to still exists.
    second.UpdateAfterChildrenLoading();
    EXPECT_EQ(rig.mController->GetPresetBrowser(), rig.mBrowser);
}

// Each case swaps one mandatory child for a plain component with the same title. The lookup by
// name can succeed while the type check cannot, and the build has to stop with the message for
// that child.
TEST(BrowserScreen, AMissingOrMistypedChildIsNamed)
{
    // The texts are searched for character by character inside the builder's error, so their
    // spelling and wording are part of what is tested. A change to a message in the browser needs
    // the same change here.
    const std::pair<std::string, std::string> cases[] = {
        {"Packs Filter", "Failed to load mandatory banks filters"},
        {"Types Filter", "Failed to load mandatory types filters"},
        {"Characteristics Filter", "Failed to load mandatory characteristcs filter"},
        {"Playlists Filter", "Failed to load mandatory playlists filter"},
        {"Variations Filter", "Failed to load mandatory variations filter"},
        {"VariationsBottom Filter", "Failed to load mandatory variations bottom filter"},
        {"Category Organs", "Failed to load mandatory component Category Organs"},
        {"clear_searchbar_button", "Failed to load mandatory component clear_searchbar_button to clear searchbar"},
        {"clear_filter_button", "Failed to load mandatory component clear_filter_button to clear filters"},
        {"PRL Body", "Failed to load mandatory component PRL Body"},
        {"PRL Header", "Failed to load mandatory component PRL Header"},
        {"searchbar", "Failed to load mandatory component searchbar"},
        {"searchbarSD", "Failed to load mandatory component searchbarSD"},
    };
    for (const auto& [child, message] : cases)
    {
        SCOPED_TRACE(child);
        // Every case needs a rig of its own. A failed build leaves the controller marked as
        // initialised, as the last check in the loop shows, and a screen that finds the controller
        // already wired leaves the wiring alone, so a second build on the same rig would not reach
        // the child under test.
        BrowserScreenRig rig;
        SScreenParts parts;
        // A plain component of that name: present, but not of the type asked for.
        parts.mReplaced[child] = "<smartcomponent title='" + child + "' x='0' y='0' w='10' h='10'/>";
        EXPECT_FALSE(rig.Build(parts));
        EXPECT_NE(rig.Error().find(message), std::string::npos) << rig.Error();
        EXPECT_TRUE(rig.mController->IsBrowserInitialised()) << "what came before stays wired";
    }
}

TEST(BrowserScreen, WithoutAFilterViewportItWarnsAndScrollsNothing)
{
    BrowserScreenRig rig;
    SScreenParts parts;
    parts.mFilterViewport = false;
    // The log has to be open before Build, because the warning is written while the screen wires
    // itself. Exactly one line is expected, so a warning repeated for each panel would fail too.
    test::DatabaseLog log(true, "debug", "browser");
    ASSERT_TRUE(rig.Build(parts)) << rig.Error();
    EXPECT_EQ(log.LinesContaining("No ZoomableComponent named 'Filter Viewport' found").size(), 1u) << log.Text();
    EXPECT_EQ(rig.mBrowser->GetFilterArea(), nullptr);
    // There is no result to check here: the filter area is null, and the call passes by returning
    // without using it.
    rig.mBrowser->AutoScrollFilters(10, 5, 100, rig.mView->Get<SmartFilledComponent>("Types Filter"));

    BrowserScreenRig scrolled;
    ASSERT_TRUE(scrolled.Build()) << scrolled.Error();
    IFilterAreaView* area = scrolled.mBrowser->GetFilterArea();
    ASSERT_NE(area, nullptr);
    auto* types = scrolled.mView->Get<SmartFilledComponent>("Types Filter");
    auto* filters = scrolled.mView->Get<DeclarativeUI::SmartComponent>("Filters");
    ASSERT_TRUE(area->GetAttachedWindowY().has_value());
    EXPECT_EQ(*area->GetAttachedWindowY(), GetWindowY(*filters));
    // Types Filter is laid out at y 60 inside Filters, and the viewport that holds Filters at y
    // 40. Taking one window position from the other cancels the 40 and leaves 60, the offset that
    // scrolling works with.
    EXPECT_EQ(GetWindowY(*types) - *area->GetAttachedWindowY(), 60) << "the panel's place in what scrolls";
}

// Sort and favourites-first choices: from the preferences, the header's clicks, and what they write.
TEST(BrowserScreen, SortAndFavouritesFollowThePreferencesAndTheHeader)
{
    // mExpected holds column ids, while mHeaderItems holds the index of the chosen item within
    // each header column, so the numbers differ. In the stored case id 5 is item 2 of the second
    // header column, and id 1 is item 1 of the first. The ids used in these tests are 1 name, 2
    // type, 3 designer, 4 instrument, 5 pack and 6 featured.
    struct SCase
    {
        const char* mName;
        std::map<std::string, float> mPreferences;
        Sort mExpected;
        bool mFavouritesFirst;
        std::pair<int, int> mHeaderItems;
    };
    // The stored value 1.7 must become column 1, so the fraction is dropped; rounding would give
    // 2, the type column. The preferences hold columns but no directions, which is why each
    // expected sort is ascending.
    const SCase cases[] = {
        {"no preferences: featured then type, ascending", {}, Sort{{{6, false}, {2, false}}}, false, {0, 0}},
        {"stored choices",
         {{PresetBrowser::kColumn1Preference, 1.7f}, {PresetBrowser::kColumn2Preference, 5.0f},
          {PresetBrowser::kFavouritesPreference, 1.0f}},
         Sort{{{1, false}, {5, false}}},
         true,
         {1, 2}},
        {"favourites at 0 stay off", {{PresetBrowser::kFavouritesPreference, 0.0f}}, Sort{{{6, false}, {2, false}}}, false,
         {0, 0}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mName);
        BrowserScreenRig rig;
        // The map is filled before Build because the browser takes its sort and favourites choice
        // from it while it is being built. The checks follow with no further refresh.
        rig.mManager.mPreferences = test.mPreferences;
        ASSERT_TRUE(rig.Build()) << rig.Error();
        EXPECT_TRUE(SameSort(rig.mBrowser->GetSort(), test.mExpected)) << SortText(rig.mBrowser->GetSort());
        EXPECT_EQ(rig.mBrowser->IsFavouritesFirst(), test.mFavouritesFirst);
        EXPECT_EQ(rig.mHeader->GetColumnItem(0), test.mHeaderItems.first);
        EXPECT_EQ(rig.mHeader->GetColumnItem(1), test.mHeaderItems.second);
        EXPECT_EQ(rig.mHeader->IsFavouritesOn(), test.mFavouritesFirst);
    }

    // Header events from the default sort, each step on the state the last one left.
    struct SStep
    {
        const char* mName;
        std::function<void(PresetBrowser&)> mEvent;
        Sort mExpected;
        Names mRows;
        std::map<std::string, float> mWritten;
    };
    BrowserScreenRig rig;
    ASSERT_TRUE(rig.Build()) << rig.Error();
    // The order of the steps matters. Type descending gives Blue (Keys) and then the two Bass
    // presets. Designer takes over that descending direction, giving Zed, Bob, Ann, which is
    // Amber, Coral, Blue. Name as the secondary column then changes nothing because the designers
    // are all different, and only the last step, with Name primary, reorders the rows.
    const SStep steps[] = {
        {"a sort click on the second column (Type) makes it primary; Featured keeps its direction",
         [](PresetBrowser& ioBrowser) { ioBrowser.OnSortOrderChanged(1, 0, true); }, Sort{{{2, false}, {6, false}}},
         {"Amber", "Coral", "Blue"}, {}},
        {"a second click on it only flips its direction",
         [](PresetBrowser& ioBrowser) { ioBrowser.OnSortOrderChanged(1, 0, false); }, Sort{{{2, true}, {6, false}}},
         {"Blue", "Amber", "Coral"}, {}},
        {"column 1 shows Designer: it replaces Type, the direction stays",
         [](PresetBrowser& ioBrowser) { ioBrowser.OnColumnItemChanged(1, 1); }, Sort{{{3, true}, {6, false}}},
         {"Amber", "Coral", "Blue"}, {{PresetBrowser::kColumn2Preference, 3.0f}}},
        {"column 0 shows Name: it replaces Featured",
         [](PresetBrowser& ioBrowser) { ioBrowser.OnColumnItemChanged(0, 1); }, Sort{{{3, true}, {1, false}}},
         {"Amber", "Coral", "Blue"},
         {{PresetBrowser::kColumn2Preference, 3.0f}, {PresetBrowser::kColumn1Preference, 1.0f}}},
        {"a sort click on Name makes it primary, descending",
         [](PresetBrowser& ioBrowser) { ioBrowser.OnSortOrderChanged(0, 1, false); }, Sort{{{1, true}, {3, true}}},
         {"Coral", "Blue", "Amber"},
         {{PresetBrowser::kColumn2Preference, 3.0f}, {PresetBrowser::kColumn1Preference, 1.0f}}},
    };
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.mName);
        // The event goes straight to the browser's handler, as the header would send it. The
        // header itself is not clicked, so its own display is not checked in this loop.
        step.mEvent(*rig.mBrowser);
        EXPECT_TRUE(SameSort(rig.mBrowser->GetSort(), step.mExpected)) << SortText(rig.mBrowser->GetSort());
        EXPECT_EQ(rig.RowNames(), step.mRows);
        EXPECT_EQ(rig.mManager.mPreferences, step.mWritten);
    }

    // Favourites first: Amber, last by name, marked and then listed first.
    rig.mController->SetFavorite({std::to_string(rig.mController->GetModel().mRows[2].mKey)}, true);
    // The last step left Name descending: Coral, Blue, Amber, so index 2 above is Amber's key.
    // With favourites first Amber moves to the top, and the other two keep their descending order
    // behind it.
    rig.mBrowser->SetFavoritesFirst(true);
    EXPECT_EQ(rig.RowNames(), (Names{"Amber", "Coral", "Blue"}));
    EXPECT_EQ(rig.mManager.mPreferences.at(PresetBrowser::kFavouritesPreference), 1.0f);
    rig.mBrowser->SetFavoritesFirst(false);
    // Switching the choice off stores 0 and does not remove the entry. The table's last case
    // covers the reading side, where a stored 0 leaves favourites off.
    EXPECT_EQ(rig.mManager.mPreferences.at(PresetBrowser::kFavouritesPreference), 0.0f);

    // The sort is Name then Designer, both descending, when this runs. The reset therefore has to
    // change both columns and both directions, and the header has to follow.
    rig.mBrowser->ResetSort(true);
    EXPECT_TRUE(SameSort(rig.mBrowser->GetSort(), (Sort{{{6, false}, {2, false}}})));
    EXPECT_EQ(rig.mHeader->GetColumnItem(0), 0);
    EXPECT_EQ(rig.mHeader->GetSortColumn(), 0);
}

TEST(BrowserScreen, DisplayRowsShowTheTextOfTheSortColumns)
{
    BrowserScreenRig rig;
    ASSERT_TRUE(rig.Build()) << rig.Error();
    // This product lists variations: the instrument column shows the row's variation name.
    const auto product = static_cast<unsigned>(PresetUtils::GetCurrentInstrumentId());
    // This must be a fatal check: at() on the next line throws when the product has no entry in
    // the table.
    ASSERT_EQ(PresetUtils::kInstrumentVariations.count(product), 1u);
    const std::vector<std::string>& variations = PresetUtils::kInstrumentVariations.at(product).variationNames;
    rig.mBrowser->UpdateResults(true, false);
    const int variation = rig.mController->GetModel().mRows[0].mId.mVariation;
    // The index is checked on both sides before it is used on the names; a negative value would
    // become a huge one in the cast. The name found for row 0 is later expected for Amber, which
    // relies on the three presets sharing one variation. The rig sets only their type and designer
    // itself.
    ASSERT_TRUE(variation >= 0 && static_cast<std::size_t>(variation) < variations.size()) << variation;
    const std::string kInstrument = variations[static_cast<std::size_t>(variation)];
    struct SCase
    {
        Sort mSort;
        std::string mSecondText; // Amber's
    };
    // In these cases the second text comes from the first sort column that is neither name (1) nor
    // featured (6). With 3 before 2 it is the designer Zed and not the type Bass, and with 6
    // before 2 it is Bass. Column 0 has no text to show, so the cell is empty.
    const SCase cases[] = {
        {Sort{{{6, false}, {2, false}}}, "Bass"},  {Sort{{{6, false}, {3, false}}}, "Zed"},
        {Sort{{{3, false}, {2, false}}}, "Zed"},   {Sort{{{1, false}, {5, false}}}, "Pads"},
        {Sort{{{1, false}, {4, false}}}, kInstrument},
        {Sort{{{1, false}, {0, false}}}, ""},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(SortText(test.mSort));
        // SetSort only sets the choice here; the refresh after it orders the rows and fills the
        // list. BuildDisplayRows is called after both, so its rows line up with the names read
        // below.
        rig.mBrowser->SetSort(test.mSort[0], test.mSort[1]);
        rig.mBrowser->UpdateResults(true, false);
        std::vector<SBrowserRow> rows;
        rig.mBrowser->BuildDisplayRows(rows);
        ASSERT_EQ(rows.size(), 3u);
        const Names names = rig.RowNames();
        // Amber's row depends on the sort, so it is looked up by name. Sorted by designer first,
        // for example, Zed comes after Ann and Bob and Amber is row 2.
        const auto amber = std::find(names.begin(), names.end(), "Amber") - names.begin();
        EXPECT_EQ(rows[static_cast<std::size_t>(amber)].mSecondText, test.mSecondText);
        EXPECT_EQ(rig.mList->GetCellText(static_cast<int>(amber), 1), test.mSecondText) << "the list shows them";
        EXPECT_FALSE(rows[static_cast<std::size_t>(amber)].mIsMulti);
    }
    EXPECT_EQ(rig.mHeader->GetSecondTitle(), "3 presets");
}

TEST(BrowserScreen, TheHeaderCountsResultsOutsidePlaylistsOnly)
{
    BrowserScreenRig rig;
    ASSERT_TRUE(rig.Build()) << rig.Error();
    // Zero takes the singular form, the plural starts at 2, and large counts are written without a
    // thousands separator.
    const std::pair<int, const char*> counts[] = {{0, "0 preset"}, {1, "1 preset"}, {2, "2 presets"}, {10000, "10000 presets"}};
    for (const auto& [count, text] : counts)
    {
        rig.mHeader->SetResultCount(count);
        EXPECT_EQ(rig.mHeader->GetSecondTitle(), text);
        rig.mHeader->SetPlaylistText("ignored");
        EXPECT_EQ(rig.mHeader->GetSecondTitle(), text) << "a playlist's text waits for playlist mode";
    }
    rig.mHeader->SetPlaylistMode(true, SPlaylistEntry{"Live", 1});
    // In playlist mode the second title belongs to the playlist, so a result count arriving now
    // must not replace "Live".
    rig.mHeader->SetResultCount(5);
    EXPECT_EQ(rig.mHeader->GetSecondTitle(), "Live");
    rig.mHeader->SetPlaylistText("Gig");
    EXPECT_EQ(rig.mHeader->GetSecondTitle(), "Gig");
    EXPECT_EQ(rig.mHeader->GetTitle(), "Playlist");
    rig.mHeader->SetFavoritesButtonVisible(true);
    rig.mHeader->SetCompactButtonVisible(true);
    EXPECT_TRUE(rig.mHeader->IsFavouritesButtonShown() && rig.mHeader->IsFoldButtonShown());
    rig.mHeader->SetFavoritesButtonState(true);
    EXPECT_TRUE(rig.mHeader->GetFavouritesButton()->GetToggleState());
    rig.mHeader->ResetFavoritesButton();
    EXPECT_FALSE(rig.mHeader->GetFavouritesButton()->GetToggleState());

    // Both values are moved away from their defaults first; otherwise the checks after the reset
    // would pass even if it did nothing.
    rig.mHeader->SetColumnItem(0, 1);
    rig.mHeader->SetSortColumn(1);
    rig.mHeader->ResetSortDisplay();
    EXPECT_EQ(rig.mHeader->GetColumnItem(0), 0);
    EXPECT_EQ(rig.mHeader->GetSortColumn(), 0);
    EXPECT_TRUE(rig.mHeader->GetColumns()[0].mSortFlag);
}

TEST(BrowserScreen, KeyLookupsReadOnlyRowsThatExist)
{
    BrowserScreenRig rig;
    ASSERT_TRUE(rig.Build()) << rig.Error();
    rig.mBrowser->SetSort({1, false}, {0, false});
    rig.mBrowser->UpdateResults(true, false);
    // This has to be a copy. The filter call below replaces the controller's rows, and the keys of
    // the rows that disappear are still needed for the comparisons.
    const std::vector<SPresetEntry> all = rig.mController->GetModel().mRows;
    rig.mList->SetSelectedRows({0, 2}, false);
    // The controller's rows shrink under a selection the list has not been refreshed for.
    rig.mController->filterPresetList("Am", PresetBrowserController::SFilterArgs{false, 2, 1, false, 0, false});
    ASSERT_EQ(rig.RowNames(), Names{"Amber"});
    // The list still has rows 0 and 2 selected, but the controller now has one row. Row 0 gives
    // Amber's key and row 2 must be skipped, not read past the end.
    EXPECT_EQ(rig.mBrowser->GetSelectedKeys(), std::vector<std::int64_t>{all[0].mKey});

    rig.mBrowser->UpdateResults(true, false);
    // The answer follows the order of the keys asked for, not the order of the rows: Coral gives
    // 2, the unknown key -5 gives nothing, and Amber gives 0.
    EXPECT_EQ(rig.mBrowser->FindRowsOfKeys({all[2].mKey, -5, all[0].mKey}), (std::vector<std::int32_t>{2, 0}));
}

TEST(BrowserScreen, AttributesAndTheRemainingSlots)
{
    BrowserScreenRig rig;
    ASSERT_TRUE(rig.Build({}, "highlight-color='FF102030' darker-color-coef='0.25'")) << rig.Error();
    EXPECT_EQ(rig.mBrowser->GetHighlightColour(), juce::Colour(0xFF102030));
    EXPECT_FLOAT_EQ(rig.mBrowser->GetDarkerColourCoefficient(), 0.25f);
    EXPECT_FALSE(rig.mBrowser->ShouldSaveBounds());

    rig.mBrowser->SetSort({1, false}, {0, false});
    rig.mBrowser->UpdateResults(true, false);
    rig.mBrowser->SelectResult(2);
    // Clearing the list's selection does not clear the controller's current entry. The slot called
    // next uses that entry to find row 2 again, so the selection seen afterwards can only come
    // from the slot.
    rig.mList->SetSelectedRows({}, false);
    ASSERT_TRUE(rig.mBrowser->CallSlot<void()>("ScrollToCurrentPresetOnResultList"));
    EXPECT_EQ(rig.mList->GetSelectedRows(), std::vector<std::int32_t>{2});

    // Into playlist mode with a current preset: the list goes to its top and highlights nothing.
    rig.mController->SavePlaylist("Live", 1);
    // The panel's field is set directly, without SelectPlaylist, so the slot itself has to notice
    // the chosen playlist and enter playlist mode.
    rig.mPlaylists->mSelectedPlaylist = 1;
    ASSERT_TRUE(rig.mBrowser->CallSlot<void()>("UpdateResultPlaylist"));
    EXPECT_TRUE(rig.mController->IsPlaylistMode());
    EXPECT_EQ(rig.mList->GetHighlightedRow(), -1);
    ASSERT_TRUE(rig.mBrowser->CallSlot<void()>("UpdateResult"));
    EXPECT_FALSE(rig.mController->IsPlaylistMode());

    testsupport::gui::SignalRecorder recorder;
    // Listening starts only now, after the earlier selections and refreshes, so the comparison
    // sees just the signal sent by the call below.
    ASSERT_TRUE(recorder.Listen<void(const std::string&, int)>(*rig.mBrowser, "NewPresetToDisplay"));
    rig.mBrowser->OnResultListRefreshed({0});
    EXPECT_EQ(recorder.Events(), Names{"NewPresetToDisplay(,0)"});

    rig.mBrowser->ClearSelection();
    EXPECT_EQ(rig.mController->GetModel().mCurrentEntry.mFilePath, "");
    EXPECT_TRUE(rig.mList->GetSelectedRows().empty());

    // A preset rewritten by the information panel shows with its new type.
    PresetDataId changed = rig.mIds.at("Blue");
    changed.mType = "Pad";
    // Name as the primary column keeps Blue at row 1 whatever its type becomes, and type as the
    // secondary column puts the changed value in the second cell.
    rig.mBrowser->SetSort({1, false}, {2, false});
    rig.mBrowser->RefreshAfterPresetUpdate(changed, rig.mPaths.at("Blue"));
    EXPECT_EQ(rig.mList->GetCellText(1, 1), "Pad");
}

// A playlist of six places shown in the list.
class BrowserScreenPlaylist : public ::testing::Test
{
protected:
    static constexpr int kPlaylist = 2;

    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the rig's
    // pointers without checking them.
    void SetUp() override { ASSERT_TRUE(mRig.Build()) << mRig.Error(); }
    // Puts playlist 2 into a known state. The index in inPlaces is the place, and a null leaves
    // that place empty. Deleting the playlist first removes what an earlier case stored. The
    // panel's playlist and row are set before playlist mode starts because the refresh consults
    // the panel, and mPlaces is cleared last so that it holds only the rows sent by the action
    // under test.
    void Show(const std::vector<const char*>& inPlaces, std::int32_t inSelectedRow)
    {
        mRig.mController->DeletePlaylist(kPlaylist);
        mRig.mController->SavePlaylist("Live", kPlaylist);
        for (std::size_t place = 0; place < inPlaces.size(); ++place)
            if (inPlaces[place])
                mRig.mController->AddPresetToPlaylist(mRig.mPaths.at(inPlaces[place]), kPlaylist,
                                                      static_cast<std::int32_t>(place));
        mRig.mPlaylists->mSelectedPlaylist = kPlaylist;
        mRig.mPlaylists->mSelectedRow = inSelectedRow;
        mRig.mController->SetPlaylistMode(true);
        mRig.mPlaylists->mPlaces.clear();
    }
    // In playlist mode there is a row for each place, and an empty place has an empty name. The
    // result is cut to the first inCount names; if there were fewer rows, resize would fill up
    // with empty strings, which look the same as empty places.
    Names Places(std::size_t inCount) const
    {
        Names names = mRig.RowNames();
        names.resize(inCount);
        return names;
    }

    BrowserScreenRig mRig;
};

TEST_F(BrowserScreenPlaylist, CompactionMovesThePresetsUpInOrderAndTheSelectionFollows)
{
    // The filled places 0, 3 and 5 become 0, 1 and 2. The selection starts on Coral at place 5 and
    // so has to end at 2. The fold button shows while there are gaps and goes once they are
    // closed.
    Show({"Amber", nullptr, nullptr, "Blue", nullptr, "Coral"}, 5);
    ASSERT_TRUE(mRig.mHeader->IsFoldButtonShown());
    mRig.mBrowser->CompactPlaylist();
    ASSERT_TRUE(mRig.mController->IsPlaylistMode());
    EXPECT_EQ(Places(6), (Names{"Amber", "Blue", "Coral", "", "", ""}));
    // The check is fatal because front() on an empty vector is undefined.
    ASSERT_FALSE(mRig.mPlaylists->mPlaces.empty());
    EXPECT_EQ(mRig.mPlaylists->mPlaces.front(), 2) << "selected C is selected at place 2";
    EXPECT_EQ(mRig.mPlaylists->GetSelectedRow(), 2);
    EXPECT_FALSE(mRig.mHeader->IsFoldButtonShown());
}

TEST_F(BrowserScreenPlaylist, EntryMovesAndClearsIgnoreRowsOutsideThePlaylist)
{
    struct SCase
    {
        const char* mName;
        int mTarget;
        int mSource;
        bool mSwap;
        Names mPlaces;
        std::vector<std::int32_t> mSelected; // the panel's row after the move, from row 0
    };
    // Rows run from 0 to count - 1, so count is the first row past the end and, with -1, covers
    // both edges.
    const int count = static_cast<int>(PresetBrowserController::kPlaylistPlaces);
    const SCase cases[] = {
        // The list empties the source itself (OnPlaylistEntriesCleared) after a move.
        {"move", 2, 0, false, {"Amber", "Blue", "Amber"}, {2}},
        {"swap", 1, 0, true, {"Blue", "Amber", ""}, {1}},
        {"source -1", 1, -1, false, {"Amber", "Blue", ""}, {}},
        {"source past the rows", 1, count, false, {"Amber", "Blue", ""}, {}},
        {"target past the rows", count, 0, false, {"Amber", "Blue", ""}, {}},
        {"target -1", -1, 0, true, {"Amber", "Blue", ""}, {}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mName);
        // Each case starts again from Amber and Blue with row 0 selected, so a move in one case
        // cannot affect the next. An ignored move must leave the places alone and also send
        // nothing to the panel, hence the empty mSelected.
        Show({"Amber", "Blue"}, 0);
        mRig.mBrowser->OnPlaylistEntryMoved(test.mTarget, test.mSource, test.mSwap);
        ASSERT_TRUE(mRig.mController->IsPlaylistMode());
        EXPECT_EQ(Places(3), test.mPlaces);
        EXPECT_EQ(mRig.mPlaylists->mPlaces, test.mSelected);
    }

    Show({"Amber", "Blue", "Coral"}, -1);
    // The log opens after Show, so the presets Show adds are not counted. Of the four rows cleared
    // below only 2 and 0 exist, which gives two lines. The later move writes one line, ending with
    // the target place, idx 2.
    test::DatabaseLog log(true, "debug", "preset");
    mRig.mBrowser->OnPlaylistEntriesCleared({2, -1, count, 0});
    EXPECT_EQ(Places(3), (Names{"", "Blue", ""}));
    EXPECT_EQ(log.LinesContaining("Clean preset on playlist 2 at idx ").size(), 2u) << log.Text();
    mRig.mBrowser->OnPlaylistEntryMoved(2, 1, false);
    const std::vector<std::string> moved = log.LinesContaining("Update preset ");
    ASSERT_EQ(moved.size(), 1u) << log.Text();
    EXPECT_NE(moved[0].find(" on playlist 2 at idx 2"), std::string::npos) << moved[0];
}

TEST_F(BrowserScreenPlaylist, AClickOnAnEmptyPlaceLeavesThePanelsRow)
{
    Show({"Amber", nullptr, "Blue"}, -1);
    // Place 1 is empty, so this click must not reach the panel: the recorded rows start with 2.
    // The click past the last place is passed on to the panel but makes nothing current, and Blue
    // stays the current entry.
    mRig.mBrowser->OnResultRowClicked(1, true);
    mRig.mBrowser->OnResultRowClicked(2, true);
    mRig.mBrowser->OnResultRowClicked(PresetBrowserController::kPlaylistPlaces + 3, true);
    // Row 2 is made current by the controller, which tells the panel too.
    EXPECT_EQ(mRig.mPlaylists->mPlaces,
              (std::vector<std::int32_t>{2, 2, PresetBrowserController::kPlaylistPlaces + 3}));
    EXPECT_EQ(mRig.mController->GetModel().mCurrentEntry.mFilePath, mRig.mPaths.at("Blue"));

    mRig.mBrowser->SetPlaylistHeaderText("Renamed");
    EXPECT_EQ(mRig.mHeader->GetSecondTitle(), "Renamed");
}

TEST(BrowserScreen, TheEditedPresetIsReselected)
{
    BrowserScreenRig rig;
    ASSERT_TRUE(rig.Build()) << rig.Error();
    rig.mBrowser->SetSort({1, false}, {0, false});
    // mSlot picks what is edited: 0 is the preset itself and n is child n - 1, so slot 2 of Blue
    // and Coral means Coral. mSelection holds rows in name order: Amber 0, Blue 1, Coral 2.
    struct SCase
    {
        const char* mName;
        std::function<PresetData(BrowserScreenRig&)> mEdited;
        std::int32_t mSlot;
        bool mFirstChild;
        std::vector<std::int32_t> mSelection;
        std::string mCurrentPath;
    };
    const auto single = [](const char* inName) {
        return [inName](BrowserScreenRig& ioRig) {
            PresetData preset;
            preset.mId = ioRig.mIds.at(inName);
            return preset;
        };
    };
    // The returned lambda keeps its own copy of the child list, because the parameter is gone by
    // the time the case runs. The names it points to are string literals, which live as long as
    // the program.
    const auto withChildren = [](const char* inOwn, std::vector<const char*> inChildren) {
        return [inOwn, inChildren](BrowserScreenRig& ioRig) {
            PresetData preset;
            preset.mId = ioRig.mIds.at(inOwn);
            for (const char* child : inChildren)
                preset.mChildren.push_back(ioRig.mIds.at(child));
            return preset;
        };
    };
    // The cases share one rig and their order counts. The last one finds nothing and expects the
    // current entry left by the case before it, Blue; a case put between them would change that
    // expectation.
    const SCase cases[] = {
        {"the edited preset", single("Coral"), 0, false, {2}, "Coral"},
        {"the edited part's preset", withChildren("Amber", {"Blue", "Coral"}), 2, false, {2}, "Coral"},
        {"a part beyond the children: the preset itself", withChildren("Amber", {"Blue"}), 2, false, {0}, "Amber"},
        {"the first child when asked", withChildren("Amber", {"Blue", "Coral"}), 0, true, {1}, "Blue"},
        {"not in the index: nothing selected, the entry kept", [](BrowserScreenRig&) {
             PresetData preset;
             preset.mId.mName = "Nowhere";
             preset.mId.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
             return preset;
         },
         0, false, {}, "Blue"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mName);
        rig.mManager.SetEdited(test.mEdited(rig));
        rig.mController->SetCurrentSlot(test.mSlot);
        rig.mBrowser->UpdateResults(true, false);
        // The selection is emptied so that the rows checked below come from the reselection and
        // not from the previous case or the refresh.
        rig.mList->SetSelectedRows({}, false);
        rig.mBrowser->SelectCurrentPresetInResults(test.mFirstChild);
        EXPECT_EQ(rig.mList->GetSelectedRows(), test.mSelection);
        EXPECT_EQ(rig.mController->GetModel().mCurrentEntry.mFilePath, rig.mPaths.at(test.mCurrentPath));
        EXPECT_EQ(rig.mList->GetHighlightedRow(), -1);
    }

    // The unsaved "New Multi" is never the current entry.
    PresetData multi;
    // Apart from its name this id is Amber's. The current entry must stay Blue, as the table's
    // last case left it.
    multi.mId = rig.mIds.at("Amber");
    multi.mId.mName = PresetBrowser::kNewMulti;
    rig.mManager.SetEdited(multi);
    rig.mController->SetCurrentSlot(0);
    rig.mBrowser->SelectCurrentPresetInResults(false);
    EXPECT_EQ(rig.mController->GetModel().mCurrentEntry.mFilePath, rig.mPaths.at("Blue"));
}

// The controller's timers outlive every editor: after the screen goes they reach none of its parts.
TEST(BrowserScreen, TheScreenAndItsPanelsLeaveTheControllerWhenTheyGo)
{
    BrowserScreenRig rig;
    ASSERT_TRUE(rig.Build()) << rig.Error();
    // A panel that goes alone is forgotten at once.
    delete rig.mView->Get<SmartFilledComponent>("Types Filter");
    // A JUCE component takes itself out of its parent when it is deleted, and the panel also has
    // to clear the controller's pointer to it. The update that follows has no result to check; it
    // passes by not touching the deleted panel.
    EXPECT_EQ(rig.mController->GetTypesPanel(), nullptr);
    rig.mController->UpdateSmartFilledComponents(true);

    // From here until the next Build the rig's own pointers to the browser, list, header and
    // playlist panel are dangling. The checks therefore go through the controller only.
    rig.CloseView();
    EXPECT_FALSE(rig.mController->IsBrowserInitialised());
    EXPECT_EQ(rig.mController->GetPresetBrowser(), nullptr);
    EXPECT_EQ(rig.mController->GetPacksPanel(), nullptr);
    EXPECT_EQ(rig.mController->GetPlaylistsPanel(), nullptr);
    // What the update task's timer does when the index changed, and the hardware's steps.
    rig.mController->UpdateSmartFilledComponents(true);
    rig.mController->SetPlaylistMode(false);
    rig.mController->RebuildCursorEntries();
    // Not even "All Sounds" remains, since without a screen there is nothing for the cursor to
    // step through.
    EXPECT_TRUE(rig.mController->GetCursorEntries().empty());

    // The next editor's screen wires itself again.
    rig.mView = std::make_unique<testsupport::gui::BuiltView>(600, 400, 0);
    test::SetConstants(rig.mView->Builder().GetShared());
    rig.mView->Builder().GetShared().mPresetManager = &rig.mManager;
    ASSERT_TRUE(rig.Build()) << rig.Error();
    EXPECT_EQ(rig.mController->GetPresetBrowser(), rig.mBrowser);
}

TEST(BrowserScreen, SlotsAndClicksRunInTheEventGuard)
{
    BrowserScreenRig rig;
    ASSERT_TRUE(rig.Build()) << rig.Error();
    rig.mPlaylists->mSelectedPlaylist = 1;
    rig.mPlaylists->mThrow = true;
    auto* filter = rig.mView->Get<Button>("filter_button");
    // The results of CallSlot are not checked here. A slot that did not run would leave the
    // panel's record empty, and the check in the loop would report it.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"UpdateResult", [&] { rig.mBrowser->CallSlot<void()>("UpdateResult"); }},
        {"UpdateResultStr", [&] { rig.mBrowser->CallSlot<void(const std::string&)>("UpdateResultStr", std::string()); }},
        {"SetFavoritesFirst", [&] { rig.mBrowser->SetFavoritesFirst(true); }},
        {"OnColumnItemChanged", [&] { rig.mBrowser->OnColumnItemChanged(0, 1); }},
        {"filter click",
         [&] { rig.mBrowser->onSmartComponentClicked(filter, testsupport::gui::MakeMouseEvent(*filter, {1, 1})); }},
    };
    // Each one refreshes (the refresh selects the playlist again), and the panel's failure stops
    // at the screen, logged.
    for (const auto& [what, call] : calls)
    {
        SCOPED_TRACE(what);
        // A new log and an emptied record for each call keep an earlier call's message or
        // selection from passing for this one's.
        testsupport::gui::ScopedGuiLog log;
        rig.mPlaylists->mSelectedPlaylists.clear();
        EXPECT_NO_THROW(call());
        EXPECT_FALSE(rig.mPlaylists->mSelectedPlaylists.empty()) << "no refresh reached the panel";
        EXPECT_TRUE(log.Contains("panel failed")) << log.Text();
    }
    // Switched off before the rig is torn down, so no late call to the panel can throw during
    // destruction.
    rig.mPlaylists->mThrow = false;
}

TEST(BrowserScreen, SlotsAndButtonsDriveTheResults)
{
    BrowserScreenRig rig;
    ASSERT_TRUE(rig.Build()) << rig.Error();
    testsupport::gui::SignalRecorder recorder;
    // Both listeners are in place before the first refresh, and the event list is compared as a
    // whole. The refresh must therefore send neither signal, and the slot must send the selection
    // before the display.
    ASSERT_TRUE(recorder.Listen<void(const std::string&, int)>(*rig.mBrowser, "NewPresetSelected"));
    ASSERT_TRUE(recorder.Listen<void(const std::string&, int)>(*rig.mBrowser, "NewPresetToDisplay"));
    rig.mBrowser->SetSort({1, false}, {0, false});
    rig.mBrowser->UpdateResults(true, false);

    ASSERT_TRUE(rig.mBrowser->CallSlot<void(const std::string&, int)>("SetSelectedPreset", std::string(), 1));
    EXPECT_EQ(rig.mList->GetSelectedRows(), std::vector<std::int32_t>{1});
    EXPECT_EQ(recorder.Events(), (Names{"NewPresetSelected(" + rig.mPaths.at("Blue") + ",0)", "NewPresetToDisplay(,0)"}));
    EXPECT_EQ(rig.mHeader->GetSecondTitle(), "3 presets");

    // The category slot: 5 and above change nothing.
    ASSERT_TRUE(rig.mBrowser->CallSlot<void(int)>("SwitchInstrumentCategories", 5));
    // A rejected value leaves the category at 0 and does not clamp it to the highest one. The slot
    // still works afterwards, as the call with 3 shows.
    EXPECT_EQ(rig.mController->GetInstrumentCategory(), 0);
    ASSERT_TRUE(rig.mBrowser->CallSlot<void(int)>("SwitchInstrumentCategories", 3));
    EXPECT_EQ(rig.mController->GetInstrumentCategory(), 3);

    // The clear-filter button: every filter and the search reset.
    auto* search = rig.mView->Get<TextBox>("searchbar");
    search->SetText("Am");
    auto* clear = rig.mView->Get<Button>("clear_filter_button");
    rig.mBrowser->onSmartComponentClicked(clear, testsupport::gui::MakeMouseEvent(*clear, {1, 1}));
    // One click undoes two things set above, category 3 and the text "Am", and all three rows come
    // back.
    EXPECT_EQ(rig.mController->GetInstrumentCategory(), 0);
    EXPECT_EQ(search->GetCommittedText(), "");
    EXPECT_EQ(rig.RowNames(), (Names{"Amber", "Blue", "Coral"}));

    search->SetText("Co");
    auto* filter = rig.mView->Get<Button>("filter_button");
    rig.mBrowser->onSmartComponentClicked(filter, testsupport::gui::MakeMouseEvent(*filter, {1, 1}));
    // The click runs the search with the text in the field: "Co" matches Coral alone, and the
    // header's count drops to the singular form.
    EXPECT_EQ(rig.RowNames(), Names{"Coral"});
    EXPECT_EQ(rig.mHeader->GetSecondTitle(), "1 preset");
    auto* clearSearch = rig.mView->Get<Button>("clear_searchbar_button");
    rig.mBrowser->onSmartComponentClicked(clearSearch, testsupport::gui::MakeMouseEvent(*clearSearch, {1, 1}));
    EXPECT_EQ(search->GetCommittedText(), "");

    // A favourite toggled on the current row tells the preset manager's listeners.
    rig.mBrowser->UpdateResults(true, false);
    rig.mBrowser->SelectResult(0);
    // Only the favourite flag of this hand-made row is filled in. The index passed with it decides
    // which preset changes: row 0, Amber.
    SBrowserRow row;
    row.mIsFavourite = true;
    rig.mBrowser->OnFavoriteToggled(0, row);
    EXPECT_TRUE(rig.mController->GetModel().mRows[0].mId.mFavorite);
    // There are three rows, so 3 is just past the end and -1 just before the start. Both calls
    // pass by returning without touching a row.
    rig.mBrowser->OnFavoriteToggled(3, row);
    rig.mBrowser->OnFavoriteToggled(-1, row);
}

} // namespace BrowserScreen_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
