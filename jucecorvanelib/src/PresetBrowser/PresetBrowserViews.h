#pragma once

#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/IHardwareBrowser.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// A piece of SQL with the values bound to its "?", in order.
struct SqlText
{
    bool IsEmpty() const { return mText.empty(); }
    void Append(const SqlText& inOther)
    {
        mText += inOther.mText;
        mValues.insert(mValues.end(), inOther.mValues.begin(), inOther.mValues.end());
    }

    std::string mText;
    SqlValues mValues;
};

// What the hardware cursor shows of the item it is on: label, title, and whether it is selected.
using SCursorInfo = HardwareDisplayItem;

// A filter panel of the browser (packs, types, characteristics, variations, playlists), as the
// controller uses it: the browser's panels implement it, tests use fakes.
class IFilterPanelView
{
public:
    virtual ~IFilterPanelView() = default;
    // The condition of the selected names, their terms joined by inJoiner (" OR ", " AND "); empty
    // when nothing is selected. A panel that needs a join appends it to ioJoins.
    virtual SqlText BuildCondition(const std::string& inJoiner, std::string& ioJoins) = 0;
    // The query of the names this panel lists for the given FROM part (joins) and conditions (a
    // " WHERE " stream, maybe empty, that may end with a " GROUP BY " part). Probing each name with
    // EXISTS under the conditions keeps it fast on a large index.
    virtual SqlText BuildListQuery(const std::string& inFrom, const SqlText& inConditions, const std::string& inAlias) = 0;
    virtual int GetSelectedCount() const = 0;
    virtual void ClearSelection() = 0;
    // The panel's items.
    virtual void SetItems(const std::vector<std::string>& inNames) = 0;
    // The items that would still give results; the others are shown as giving none.
    virtual void SetAvailableItems(const std::vector<std::string>& inNames) = 0;
    virtual void RefreshLayout() = 0;
    // The panel and the component that holds it are visible.
    virtual bool IsShown() const = 0;
    // The component that holds the panel is visible, whether or not the panel is.
    virtual bool IsParentShown() const = 0;
    virtual void SetParentShown(bool inShown) = 0;

    // ---- the hardware cursor over the items
    // -1 for none; repaints the old and the new item.
    virtual void SetHoveredItem(int inIndex) = 0;
    virtual int GetHoveredIndex() const = 0;
    // Adds or removes the hovered item's text in the selection (a single-choice panel clears first).
    virtual void ToggleHoveredItem() = 0;
    virtual std::vector<int> GetShownItemIndexes() const = 0;
    virtual std::string GetItemText(int inIndex) const = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::set<std::string> GetSelectedNames() const = 0;
    // The panel's "OpenFilter" signal.
    virtual void OpenFilter() = 0;
    // Within the panel; 0 outside the items.
    virtual int GetItemY(int inIndex) const = 0;
    // The row height at the GUI's scale.
    virtual int GetItemHeight() const = 0;
    // The panel's top in its window.
    virtual int GetWindowY() const = 0;
    // Title, the hovered item's text and whether it is selected; no label without a hovered item.
    virtual SCursorInfo DescribeHoveredItem() const = 0;
    // The selection becomes the texts (only the first in a single-choice panel); "SelectionChanged".
    virtual void SetSelectedItems(const std::vector<std::string>& inTexts) = 0;
};

// One of the browser's entry buttons ("All Sounds", the instrument categories) as the hardware
// cursor drives it.
class ICursorButtonView
{
public:
    virtual ~ICursorButtonView() = default;
    // Looks hovered, or not, as under the mouse.
    virtual void SetHovered(bool inHovered) = 0;
    // Acts as when clicked, and no longer looks hovered.
    virtual void Click() = 0;
    virtual bool IsToggledOn() const = 0;
    // Within its parent.
    virtual int GetY() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetWindowY() const = 0;
};

// One entry button of the browser ("All Sounds", then one per instrument category) for the
// hardware cursor; the browser hands the list over when it is built.
struct SCursorEntry
{
    ICursorButtonView* mComponent = nullptr;
    std::string mTitle;
    std::string mLabel;
    bool mHighlighted = false;
};

// The browser's scrollable filter area.
class IFilterAreaView
{
public:
    virtual ~IFilterAreaView() = default;
    // The top in its window of the component the area scrolls; none without one.
    virtual std::optional<int> GetAttachedWindowY() const = 0;
    virtual void AutoScroll(int inX, int inY, int inEdgeDistance, int inMaxSpeed) = 0;
};

// What the browser controller asks of the attached preset browser: the browser component
// implements it, tests use fakes.
class IPresetBrowserView
{
public:
    virtual ~IPresetBrowserView() = default;
    // The one refresh of the result list.
    virtual void UpdateResults(bool inRefilter, bool inReselect) = 0;
    // The row becomes the selected, current result (and is announced as selected).
    virtual void SelectResultRow(std::int32_t inRow) = 0;
    // The result list's highlighted row; -1 for none.
    virtual void ScrollToRow(std::int32_t inRow) = 0;
    // The result list's selection becomes exactly that row (-1: none); the result count follows.
    virtual void SelectRow(std::int32_t inRow) = 0;
    // The "SetInstrumentCategories" and "Hotswap" signals: the browser's controls follow and their
    // handlers call the controller's SetInstrumentCategory and SetCurrentSlot.
    virtual void EmitInstrumentCategory(int inCategory) = 0;
    virtual void EmitHotswap(int inSlot) = 0;
    // Category buttons 0 to 4.
    virtual void EnableCategoryButtons(const std::array<bool, 5>& inEnabled) = 0;
    // When the category buttons' holder is visible: hides it and shows its own holder, or not.
    virtual void FoldCategoryButtons(bool inShowOuterHolder) = 0;
    // The entry buttons of the hardware cursor: "All Sounds", then the categories 1 to 4 while
    // their buttons show.
    virtual std::vector<SCursorEntry> GetCursorButtons() = 0;
    // Empties the search text box, when there is one.
    virtual void ClearSearchText() = 0;
    // The text of the sound-design filter box; empty without one.
    virtual std::string GetSoundDesignFilterText() const = 0;
    // Empties the search and the favourites choice, resets the controller's filters and, with
    // inUpdate, refreshes the results.
    virtual void ResetAllFilters(bool inUpdate) = 0;
    // Back to the default sort: column 6 then 2, both ascending, the header following.
    virtual void ResetSort() = 0;
    // Null without one.
    virtual IFilterAreaView* GetFilterArea() = 0;
};

// Told by the playlist panel when its selected playlist gets a new name.
class IPlaylistPanelListener
{
public:
    virtual ~IPlaylistPanelListener() = default;
    virtual void SetPlaylistHeaderText(const std::string& inName) = 0;
};

// What the browser controller and screen ask of the attached playlist panel.
class IPlaylistPanelView : public virtual IFilterPanelView
{
public:
    // Not owned; a listener removes itself before it goes.
    virtual void AddPlaylistListener(IPlaylistPanelListener* inListener) = 0;
    virtual void RemovePlaylistListener(IPlaylistPanelListener* inListener) = 0;
    // Recounts the filled places of each shown playlist.
    virtual void UpdatePresetCounts() = 0;
    // The row of the shown playlist that is selected (a refresh of the playlist view keeps it);
    // -1 for none.
    virtual void SetSelectedRow(std::int32_t inRow) = 0;
    // Highlights the line of that playlist.
    virtual void SelectPlaylist(std::int32_t inIndex) = 0;
    // Shows or hides the panel with the component shown and hidden with it.
    virtual void SetShownWithCompanion(bool inShown) = 0;
    // The playlist chosen in the panel and its chosen row; -1 for none.
    virtual std::int32_t GetSelectedPlaylist() const = 0;
    virtual std::int32_t GetSelectedRow() const = 0;
    // The playlists' names: only these characters, at most that many (the name editors and
    // the names the panel accepts).
    virtual void SetNameRestrictions(const std::string& inAllowedCharacters, int inMaxLength) = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
