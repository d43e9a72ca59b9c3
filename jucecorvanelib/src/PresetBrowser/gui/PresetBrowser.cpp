/*
 * Keeps the result list and its header in line with the controller's rows, and passes choices on
 * as signals and controller calls. UpdateResults settles whether a playlist or the filter results
 * are shown; ShowPlaylistView or ShowFilterView then recomputes the rows if asked, hands them to
 * the list and reselects. The rows live in the controller's model, so a row number is an index
 * into that vector and may mean another preset once the rows are recomputed.
 */
#include "jucecorvanelib/src/PresetBrowser/gui/PresetBrowser.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/gui/PresetBrowserResultList.h"
#include "jucecorvanelib/src/widgets/TextBox.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kNewPresetSelectedSignal = "NewPresetSelected";
constexpr const char* kNewPresetToDisplaySignal = "NewPresetToDisplay";
constexpr const char* kSetInstrumentCategoriesSignal = "SetInstrumentCategories";
constexpr const char* kHotswapSignal = "Hotswap";
using PathSignal = void(const std::string&, int);

// A playlist's gap before one of its presets: an empty place followed, later, by a named one.
bool HasGapBeforeAPreset(const std::vector<SPresetEntry>& inRows)
{
    // Without an empty place, gap is the end and the search below finds nothing. Names "A", "",
    // "B" give true; "A", "B", "" give false.
    const auto gap = std::find_if(inRows.begin(), inRows.end(),
                                  [](const SPresetEntry& inRow) { return inRow.mId.mName.empty(); });
    return std::any_of(gap, inRows.end(), [](const SPresetEntry& inRow) { return !inRow.mId.mName.empty(); });
}

} // namespace

PresetBrowser::PresetBrowser(const std::string& inName, IPresetManager& inPresetManager)
    : SmartComponent(inName), mPresetManager(inPresetManager),
      mController(inPresetManager.GetPresetBrowserController())
{
    RegisterSignal<PathSignal>(kNewPresetSelectedSignal);
    RegisterSignal<PathSignal>(kNewPresetToDisplaySignal);
    RegisterSignal<void(int)>(kSetInstrumentCategoriesSignal);
    RegisterSignal<void(int)>(kHotswapSignal);
    mController.SetPresetBrowser(this);
}

PresetBrowser::~PresetBrowser()
{
    // Another browser may have attached since; it must stay attached.
    if (mController.GetPresetBrowser() == this)
        mController.SetPresetBrowser(nullptr);
}

void PresetBrowser::SetParts(PresetBrowserResultList* inResultList, PresetBrowserResultListHeader* inHeader,
                             TextBox* inSearchBox, TextBox* inSoundDesignFilterBox, IFilterAreaView* inFilterArea)
{
    mResultList = inResultList;
    mHeader = inHeader;
    mSearchBox = inSearchBox;
    mSoundDesignFilterBox = inSoundDesignFilterBox;
    mFilterArea = inFilterArea;
}

PresetBrowserController::SFilterArgs PresetBrowser::FilterArgs(int inInstrumentFilter) const
{
    // Read afresh at each call: a new sort or favourites setting reaches the rows only with the
    // next filter run.
    return PresetBrowserController::SFilterArgs{mFavouritesFirst, inInstrumentFilter, mSort[0].mColumn,
                                                mSort[0].mDescending, mSort[1].mColumn, mSort[1].mDescending};
}

void PresetBrowser::UpdateResults(bool inRefilter, bool inReselect)
{
    // The two Show methods use mResultList unchecked and rely on this test.
    if (!mResultList || mUpdating)
        return;
    // Cleared on every way out, an exception included.
    const juce::ScopedValueSetter<bool> guard(mUpdating, true);

    IPlaylistPanelView* playlists = mController.GetPlaylistsPanel();
    std::int32_t playlist = -1;
    std::int32_t row = -1;
    if (playlists && playlists->GetSelectedPlaylist() != -1)
    {
        playlist = playlists->GetSelectedPlaylist();
        playlists->SelectPlaylist(playlist);
        // Read after SelectPlaylist, so it is the row as that call leaves it.
        row = playlists->GetSelectedRow();
    }
    else
    {
        // The controller's own refresh: the browser it serves (nothing when that is this one, its
        // guard being set), or its last filter when it serves none.
        mController.SetPlaylistMode(false);
        if (IPresetBrowserView* served = mController.GetPresetBrowser(); !served)
            mController.Refilter();
        else if (served != this)
            served->UpdateResults(true, true);
        // Off again whatever the refresh in between did, so that the choice below takes the filter
        // view.
        mController.SetPlaylistMode(false);
    }

    if (mController.IsPlaylistMode())
        ShowPlaylistView(inRefilter, inReselect, playlist, row);
    else
        ShowFilterView(inRefilter, inReselect);
    UpdatePanelVisibility(mController.GetInstrumentCategory());
}

void PresetBrowser::ShowFilterView(bool inRefilter, bool inReselect)
{
    if (IPlaylistPanelView* playlists = mController.GetPlaylistsPanel())
        playlists->ClearSelection();
    if (inRefilter)
        mController.filterPresetList(GetSearchText(), FilterArgs(mController.GetCurrentSlot() == 0 ? 2 : 0));
    mResultList->SetPlaylistDisplay(false);
    if (mHeader)
        mHeader->ShowFilterView();
    mResultList->SetRows(GetDisplayRows());
    // Comes after the filter run, because the preset's row is looked up in the new rows.
    if (inReselect)
        SelectEditedPreset(false);
}

void PresetBrowser::ShowPlaylistView(bool inRefilter, bool inReselect, std::int32_t inPlaylist, std::int32_t inRow)
{
    if (inRefilter)
    {
        // Also makes the controller filter, so ShowPlaylist follows and has the last word on the
        // rows. False avoids a further UpdateResults.
        ResetAllFilters(false);
        mController.ShowPlaylist(inPlaylist);
    }
    const std::vector<SPresetEntry>& rows = GetDisplayRows();
    if (mHeader)
    {
        // Stays ("", -1) when no playlist has that index.
        SPlaylistEntry shown{std::string(), -1};
        for (const SPlaylistEntry& entry : mController.GetPlaylists())
            if (entry.mIndex == inPlaylist)
                shown = entry;
        mHeader->SetPlaylistMode(true, shown);
        mHeader->SetFoldButtonShown(HasGapBeforeAPreset(rows));
    }
    mResultList->SetPlaylistDisplay(true);
    mResultList->SetRows(rows);
    if (!inReselect)
        return;
    if (inRow == -1)
    {
        mResultList->SetSelectedRows({}, false);
    }
    else
    {
        SelectResultRow(inRow);
        // Drops the highlight but not the place: with row 3 the call above selected 3 and brought
        // it into view, and -1 leaves it there.
        mResultList->ScrollToRow(-1);
    }
    if (mHeader)
        mHeader->Update();
}

void PresetBrowser::SelectPreset(const PresetDataId& inId, const std::string& inPath)
{
    const std::vector<SPresetEntry>& rows = mController.GetModel().mRows;
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const SPresetEntry& inRow) { return inRow.mFilePath == inPath; });
    std::int32_t row = -1;
    if (found != rows.end())
    {
        row = static_cast<std::int32_t>(found - rows.begin());
        if (mResultList)
            mResultList->SetSelectedRows({row}, true);
    }
    // Done for a path outside the rows too, with row -1. It precedes the signals, so that a
    // receiver can find the new entry in the model.
    mController.GetModel().AssignPresetEntry(inId, inPath, row);
    Emit<PathSignal>(kNewPresetSelectedSignal, inPath, 0);
    Emit<PathSignal>(kNewPresetToDisplaySignal, inPath, 0);
}

void PresetBrowser::ResetAllFilters(bool inUpdate)
{
    ClearSearchText();
    // Must be off before FilterArgs reads it below. The sort is left as it is.
    mFavouritesFirst = false;
    if (mHeader)
        mHeader->SetFavouritesOn(false);
    mController.ResetFiltersAndFilter(std::string(), FilterArgs(2));
    // No refilter, as the controller has just filtered; within a running refresh the call is
    // dropped.
    if (inUpdate)
        UpdateResults(false, true);
}

void PresetBrowser::ResetSort()
{
    // Only stores the sort; the rows keep their order until the next filter run.
    SetSort({kDefaultSortColumn1, false}, {kDefaultSortColumn2, false});
    if (!mHeader)
        return;
    mHeader->SetColumnItem(0, 0);
    mHeader->SetSortColumn(0);
}

void PresetBrowser::SetSort(const SSort& inFirst, const SSort& inSecond)
{
    mSort = {inFirst, inSecond};
}

void PresetBrowser::SelectEditedPreset(bool inFirstChild)
{
    const PresetData& edited = mPresetManager.GetCurrentPreset();
    const PresetDataId* id = &edited.mId;
    const int slot = mController.GetCurrentSlot();
    // Slots count the children from 1: slot 2 of three children takes mChildren[1]. Slot 3 of two
    // children fails the size test and falls to the next choice, by default the whole preset.
    if (slot > 0 && edited.mChildren.size() >= static_cast<std::size_t>(slot))
        id = &edited.mChildren[static_cast<std::size_t>(slot - 1)];
    else if (inFirstChild && edited.mId.mInstrumentId == PresetUtils::kPresetHostRow && edited.mId.mMode == 0 &&
             !edited.mChildren.empty())
        id = &edited.mChildren.front();
    const std::string path = mController.GetPresetFilePath(*id);
    const std::vector<SPresetEntry>& rows = mController.GetModel().mRows;
    std::int32_t row = -1;
    // An empty path would match a playlist's empty place, so it is not searched and row stays -1,
    // which clears the selection.
    if (!path.empty())
    {
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&](const SPresetEntry& inRow) { return inRow.mFilePath == path; });
        if (found != rows.end())
            row = static_cast<std::int32_t>(found - rows.begin());
    }
    SelectRow(row);
}

// Must stay a reference into the model, since the list keeps the address it is given.
const std::vector<SPresetEntry>& PresetBrowser::GetDisplayRows() const
{
    return mController.GetModel().mRows;
}

void PresetBrowser::SelectResultRow(std::int32_t inRow)
{
    const std::vector<SPresetEntry>& rows = mController.GetModel().mRows;
    // A row out of range leaves the current entry, which is then the one announced below.
    if (inRow >= 0 && static_cast<std::size_t>(inRow) < rows.size())
        mController.SetCurrentResult(inRow);
    Emit<PathSignal>(kNewPresetSelectedSignal, mController.GetModel().mCurrentEntry.mFilePath, 0);
    SelectRow(inRow);
    Emit<PathSignal>(kNewPresetToDisplaySignal, std::string(), 0);
}

void PresetBrowser::ScrollToRow(std::int32_t inRow)
{
    if (mResultList)
        mResultList->ScrollToRow(inRow);
}

// Changes the selection without a signal, unlike SelectResultRow. A negative row selects none, and
// the list then keeps its row in view.
void PresetBrowser::SelectRow(std::int32_t inRow)
{
    if (mResultList)
        mResultList->SetSelectedRows(inRow >= 0 ? std::vector<std::int32_t>{inRow} : std::vector<std::int32_t>{}, true);
    if (mHeader)
        mHeader->Update();
}

void PresetBrowser::EmitInstrumentCategory(int inCategory)
{
    // Sent before the controller is told, so a receiver run by the signal still finds the old
    // category there.
    Emit<void(int)>(kSetInstrumentCategoriesSignal, inCategory);
    mController.SetInstrumentCategory(inCategory);
}

void PresetBrowser::EmitHotswap(int inSlot)
{
    // As with the category, the signal goes out before the controller's slot changes.
    Emit<void(int)>(kHotswapSignal, inSlot);
    mController.SetCurrentSlot(inSlot);
}

void PresetBrowser::ClearSearchText()
{
    if (mSearchBox)
        mSearchBox->SetText(std::string());
}

std::string PresetBrowser::GetSearchText() const
{
    return mSearchBox ? mSearchBox->GetCommittedText() : std::string();
}

std::string PresetBrowser::GetSoundDesignFilterText() const
{
    return mSoundDesignFilterBox ? mSoundDesignFilterBox->GetCommittedText() : std::string();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
