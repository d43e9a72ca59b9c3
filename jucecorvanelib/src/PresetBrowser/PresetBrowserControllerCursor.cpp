// The hardware cursor over the browser's entry buttons and filter items, the hardware category
// buttons and the hardware controller's side of the browser.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/Preset/PresetUtils.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// SelectHardwareCategory turns kVariations into mVariationsPanel and kTypes into mTypesPanel.
// kNone gives a null panel, so the button changes the category and opens nothing.
enum class EHardwarePanel
{
    kNone,
    kVariations,
    kTypes
};

// One hardware category button: the category it sets and the panel it opens with the items it
// selects there (none: the panel's selection stays).
struct SHardwareCategoryButton
{
    int mCategory;
    EHardwarePanel mPanel;
    std::vector<std::string> mItems;
};

// A button's number is its position in this array, so moving a row changes what the hardware
// button does. Button 5, for instance, sets category 1, opens the types panel and selects "Bass"
// there.
const std::array<SHardwareCategoryButton, 10>& HardwareCategoryButtons()
{
    static const std::array<SHardwareCategoryButton, 10> buttons = {{
        {0, EHardwarePanel::kNone, {}},
        {2, EHardwarePanel::kVariations, {"Piano Upright", "Piano Grand"}},
        {2, EHardwarePanel::kVariations,
         {"Clavi", "Stage", "Suitcase", PresetBrowserController::kHardwareExtraPianoVariation}},
        {3, EHardwarePanel::kVariations, {}},
        {1, EHardwarePanel::kTypes, {"Pad", "Strings"}},
        {1, EHardwarePanel::kTypes, {"Bass"}},
        {1, EHardwarePanel::kTypes, {"Lead"}},
        {1, EHardwarePanel::kTypes, {"Sequence"}},
        {1, EHardwarePanel::kTypes, {"Keys"}},
        {4, EHardwarePanel::kNone, {}},
    }};
    return buttons;
}

// Scrolls the browser's filter area so that the item is in view.
void ScrollIntoView(IPresetBrowserView* inBrowser, const SCursorRecord& inTarget)
{
    IFilterAreaView* area = inBrowser ? inBrowser->GetFilterArea() : nullptr;
    if (!area)
        return;
    // The item's y is shifted by the distance between its component and the attached content, both
    // measured in the window. With y 40, a component at 300 and content at 100, the result is 40 +
    // 300 - 100 = 240. If either position is missing, y is used unshifted.
    int y = inTarget.GetY();
    const std::optional<int> componentY = inTarget.GetWindowY();
    const std::optional<int> attachedY = area->GetAttachedWindowY();
    if (componentY && attachedY)
        y += *componentY - *attachedY;
    area->AutoScroll(0, y, 2 * inTarget.GetHeight(), PresetBrowserController::kCursorScrollSpeed);
}

} // namespace

// A record stands for a panel item when mPanel is set, otherwise for an entry button. For an
// entry, mHighlighted is kept in step with the component's hover state, because BuildCursorList
// finds the cursor by that flag. An entry without a component is never flagged here.
void SCursorRecord::Highlight() const
{
    if (mPanel)
    {
        mPanel->SetHoveredItem(mItem);
        return;
    }
    if (!mEntry || !mEntry->mComponent)
        return;
    mEntry->mComponent->SetHovered(true);
    mEntry->mHighlighted = true;
}

// For a panel this clears the hover of the whole panel, whichever item the record names. Code that
// moves the cursor within one panel must therefore unhighlight first and highlight afterwards.
void SCursorRecord::Unhighlight() const
{
    if (mPanel)
    {
        mPanel->SetHoveredItem(-1);
        return;
    }
    if (!mEntry || !mEntry->mComponent)
        return;
    mEntry->mComponent->SetHovered(false);
    mEntry->mHighlighted = false;
}

void SCursorRecord::Click() const
{
    // The panel toggles the item it has hovered, not mItem, so the two agree only if this record
    // was the one last highlighted in the panel.
    if (mPanel)
        mPanel->ToggleHoveredItem();
    else if (mEntry && mEntry->mComponent)
        mEntry->mComponent->Click();
}

SCursorInfo SCursorRecord::Describe() const
{
    if (mPanel)
        return mPanel->DescribeHoveredItem();
    if (!mEntry)
        return {};
    return SCursorInfo{mEntry->mLabel, mEntry->mTitle, mEntry->mComponent && mEntry->mComponent->IsToggledOn()};
}

int SCursorRecord::GetY() const
{
    if (mPanel)
        return mPanel->GetItemY(mItem);
    return mEntry && mEntry->mComponent ? mEntry->mComponent->GetY() : 0;
}

int SCursorRecord::GetHeight() const
{
    if (mPanel)
        return mPanel->GetItemHeight();
    return mEntry && mEntry->mComponent ? mEntry->mComponent->GetHeight() : 0;
}

std::optional<int> SCursorRecord::GetWindowY() const
{
    if (mPanel)
        return mPanel->GetWindowY();
    if (mEntry && mEntry->mComponent)
        return mEntry->mComponent->GetWindowY();
    return std::nullopt;
}

// If just one side is a panel, the other pointer is null and the result is false. All items of one
// panel compare as shared, which lets NextFilterGroup jump over them together. Two entries without
// a component also compare as shared.
bool SCursorRecord::SharesComponentWith(const SCursorRecord& inOther) const
{
    if (mPanel || inOther.mPanel)
        return mPanel == inOther.mPanel;
    const ICursorButtonView* mine = mEntry ? mEntry->mComponent : nullptr;
    const ICursorButtonView* theirs = inOther.mEntry ? inOther.mEntry->mComponent : nullptr;
    return mine == theirs;
}

std::vector<SCursorRecord> PresetBrowserController::GetCursorEntries()
{
    std::vector<SCursorRecord> records;
    if (!mPresetBrowser)
        return records;
    // The records hold the addresses of the elements of mCursorEntries, so they must not be kept
    // across a change to that container.
    for (SCursorEntry& entry : mCursorEntries)
        records.push_back(SCursorRecord{&entry, nullptr, -1});
    return records;
}

void PresetBrowserController::OnFilterComponentSelected(const SCursorRecord& inRecord)
{
    // The null check matters: an entry record has a null mPanel, which would otherwise equal a
    // missing playlists panel and switch playlist mode on. Choosing anything outside the playlists
    // panel leaves playlist mode.
    SetPlaylistMode(mPlaylistsPanel && inRecord.mPanel == static_cast<IFilterPanelView*>(mPlaylistsPanel));
}

void PresetBrowserController::OnPanelClicked(IFilterPanelView& inPanel)
{
    // A panel that is not one of these six is ignored. The item is passed as -1 because only the
    // panel decides the mode.
    for (const IFilterPanelView* panel : {mPacksPanel, mTypesPanel, mCharacteristicsPanel, mVariationsPanel,
                                          mSynthVariationsPanel, static_cast<IFilterPanelView*>(mPlaylistsPanel)})
        if (panel == &inPanel)
        {
            OnFilterComponentSelected(SCursorRecord{nullptr, &inPanel, -1});
            return;
        }
}

// Puts the entry buttons first and then the shown items of each visible panel, in the order
// GetVisibleFilterComponents gives. The active position is the last highlighted entry, else it
// comes from a hovered item, else it is 0. With 3 entries and a first panel showing items 2, 5 and
// 7, a hover on 5 gives position 4.
void PresetBrowserController::BuildCursorList(std::vector<SCursorRecord>& outList, std::size_t& outActive)
{
    outActive = 0;
    outList = GetCursorEntries();
    for (std::size_t i = 0; i < outList.size(); ++i)
        if (outList[i].mEntry->mHighlighted)
            outActive = i;
    for (IFilterPanelView* panel : GetVisibleFilterComponents())
    {
        const int hovered = panel->GetHoveredIndex();
        for (int item : panel->GetShownItemIndexes())
        {
            outList.push_back(SCursorRecord{nullptr, panel, item});
            // Using <= rather than == keeps the cursor near its place when the hovered item is no
            // longer shown: with items 2, 5 and 7 shown, a hover on 4 lands on 5. The test for 0
            // means the first match wins, and also that a hovered item takes precedence over a
            // highlighted first entry.
            if (hovered != -1 && outActive == 0 && hovered <= item)
                outActive = outList.size() - 1;
        }
    }
}

// Moves without wrapping; a step of 0 shows the current position again. With 6 records, active 4
// and step 3, the sum 7 is clamped to 5. The sum is made in 64 bits so that a large step cannot
// overflow.
SCursorInfo PresetBrowserController::MoveFilterCursor(int inStep)
{
    std::vector<SCursorRecord> list;
    std::size_t active = 0;
    BuildCursorList(list, active);
    if (list.empty())
        return {};
    // Every highlight is removed before the new one is set, since unhighlighting a record of the
    // target's panel afterwards would wipe the new hover too.
    for (const SCursorRecord& record : list)
        record.Unhighlight();
    const auto last = static_cast<std::int64_t>(list.size()) - 1;
    const auto target = static_cast<std::size_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(active) + inStep, 0, last));
    const SCursorRecord& record = list[target];
    record.Highlight();
    ScrollIntoView(mPresetBrowser, record);
    if (mPlaylistsPanel)
        mPlaylistsPanel->SetShownWithCompanion(record.mPanel == static_cast<IFilterPanelView*>(mPlaylistsPanel));
    return record.Describe();
}

// Without a press this only describes the active record. With one, the returned mark is the
// opposite of the state read before the click; it is not read back from the control.
SCursorInfo PresetBrowserController::ActivateFilterCursor(bool inPress)
{
    std::vector<SCursorRecord> list;
    std::size_t active = 0;
    BuildCursorList(list, active);
    if (active >= list.size())
        return {};
    // A copy, because the list is filled anew further down while this record is still needed.
    const SCursorRecord record = list[active];
    SCursorInfo info = record.Describe();
    if (!inPress)
        return info;
    const bool wasSelected = info.mMarked;
    info.mMarked = !wasSelected;
    // A hardware press makes these four panels a single choice; the others add to theirs.
    const bool singleChoice = record.mPanel && (record.mPanel == mPacksPanel || record.mPanel == mTypesPanel ||
                                                record.mPanel == mVariationsPanel ||
                                                record.mPanel == mSynthVariationsPanel);
    // The old choice is cleared before the click, so only the pressed item ends up selected. For
    // an item already selected the clearing is skipped; otherwise the toggle in Click would select
    // it again instead of removing it.
    if (!wasSelected && singleChoice)
        record.mPanel->ClearSelection();
    record.Click();
    record.Highlight();
    OnFilterComponentSelected(record);
    // A category chosen: the cursor goes on to the first filter item.
    if (info.mMarked && active != 0 && record.mEntry)
    {
        // The click may have changed which panels and items are shown, so the list is built again.
        // The new list can be shorter than the old position, hence the bound on the start of the
        // search below.
        std::size_t activeAfterClick = 0;
        BuildCursorList(list, activeAfterClick);
        const auto firstItem = std::find_if(list.begin() + static_cast<std::ptrdiff_t>(std::min(active + 1, list.size())),
                                            list.end(), [](const SCursorRecord& inRecord) { return inRecord.mPanel; });
        if (firstItem != list.end())
        {
            record.Unhighlight();
            firstItem->Highlight();
        }
    }
    return info;
}

// The first call after browsing results only returns to the filters and shows the cursor where it
// was. Later calls go to the first record of the next component and wrap from the last group to
// position 0. From position 4 in a panel filling 3 to 6, the step is 7 - 4 = 3.
SCursorInfo PresetBrowserController::NextFilterGroup()
{
    if (!mBrowsingFilters)
    {
        mBrowsingFilters = true;
        return MoveFilterCursor(0);
    }
    std::vector<SCursorRecord> list;
    std::size_t active = 0;
    BuildCursorList(list, active);
    if (list.empty())
        return {};
    const SCursorRecord& current = list[active];
    const auto next = std::find_if(list.begin() + static_cast<std::ptrdiff_t>(active + 1), list.end(),
                                   [&](const SCursorRecord& inRecord) { return !inRecord.SharesComponentWith(current); });
    const auto activePosition = static_cast<int>(active);
    const int step = next == list.end() ? -activePosition : static_cast<int>(next - list.begin()) - activePosition;
    return MoveFilterCursor(step);
}

// A step of 0 shows the current row without moving on, unless that row has no name. Clearing
// mBrowsingFilters makes the next NextFilterGroup call redisplay the filter cursor instead of
// advancing it.
std::pair<std::string, std::string> PresetBrowserController::BrowseResults()
{
    mBrowsingFilters = false;
    return MoveResultCursor(0);
}

void PresetBrowserController::ClearCursorHighlight()
{
    std::vector<SCursorRecord> list;
    std::size_t active = 0;
    BuildCursorList(list, active);
    for (const SCursorRecord& record : list)
        record.Unhighlight();
}

// Pack selection and sort order are reset even for a button number outside the table; only the
// category and panel steps depend on a valid number.
bool PresetBrowserController::SelectHardwareCategory(int inButton)
{
    if (mPacksPanel)
        mPacksPanel->SetSelectedItems({});
    if (mPresetBrowser)
        mPresetBrowser->ResetSort();
    const auto& buttons = HardwareCategoryButtons();
    if (inButton >= 0 && static_cast<std::size_t>(inButton) < buttons.size())
    {
        const SHardwareCategoryButton& button = buttons[static_cast<std::size_t>(inButton)];
        // The category must be set before the items are selected, because SetInstrumentCategory
        // clears the variations and types selections.
        SelectInstrumentCategory(button.mCategory);
        IFilterPanelView* panel = button.mPanel == EHardwarePanel::kVariations ? mVariationsPanel
                                  : button.mPanel == EHardwarePanel::kTypes    ? mTypesPanel
                                                                               : nullptr;
        if (panel)
        {
            panel->OpenFilter();
            if (!button.mItems.empty())
                panel->SetSelectedItems(button.mItems);
        }
    }
    // Leaving playlist mode also refreshes the results, so this comes before row 0 is loaded.
    // Category 0 loads nothing.
    SetPlaylistMode(false);
    if (mInstrumentCategory != 0)
        LoadResult(0);
    return true;
}

bool PresetBrowserController::SetMultiCategory(bool inOn)
{
    // Switching off goes to category 0, not back to the category that was set before.
    SelectInstrumentCategory(inOn ? 4 : 0);
    return true;
}

// The number is a position in the array below, from 0 for variations to 5 for playlists. Numbers
// outside it and panels that do not exist are ignored.
void PresetBrowserController::OpenFilterPanel(int inPanel)
{
    const std::array<IFilterPanelView*, 6> panels = {mVariationsPanel, mSynthVariationsPanel, mTypesPanel,
                                                     mCharacteristicsPanel, mPacksPanel, mPlaylistsPanel};
    if (inPanel >= 0 && static_cast<std::size_t>(inPanel) < panels.size() && panels[static_cast<std::size_t>(inPanel)])
        panels[static_cast<std::size_t>(inPanel)]->OpenFilter();
}

bool PresetBrowserController::IsControllerTabPressed(int inTab) const
{
    return inTab >= 0 && static_cast<std::size_t>(inTab) < mControllerTabsPressed.size() &&
           mControllerTabsPressed[static_cast<std::size_t>(inTab)];
}

void PresetBrowserController::SetControllerTabPressed(int inTab, bool inPressed)
{
    if (inTab >= 0 && static_cast<std::size_t>(inTab) < mControllerTabsPressed.size())
        mControllerTabsPressed[static_cast<std::size_t>(inTab)] = inPressed;
}

// Moves the row cursor and returns its texts; no load is started here.
HardwareDisplayItem PresetBrowserController::SelectPresetInResults(int inStep)
{
    auto [name, instrument] = MoveResultCursor(inStep);
    return HardwareDisplayItem{std::move(name), std::move(instrument), false};
}

std::string PresetBrowserController::FormatBrowseItem(const HardwareDisplayItem& inItem) const
{
    return GetHardwareBrowseText(inItem.mValue, inItem.mTitle);
}

// Not a plain getter: through BrowseResults it ends filter browsing and may set the row cursor.
HardwareDisplayItem PresetBrowserController::GetActivePresetItem()
{
    auto [name, instrument] = BrowseResults();
    return HardwareDisplayItem{std::move(name), std::move(instrument), false};
}

} // namespace JuceCorvaneLib
} // namespace Corvane
