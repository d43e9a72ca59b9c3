#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/ItemGrid.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserViews.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class FilterItem;
class MessagePopup;
class PendingMenu;
class PresetBrowserController;

// The component's top in its window: the hardware cursor scrolls the filters with it.
int GetWindowY(const juce::Component& inComponent);

// The preset browser's filter panel: a grid or a flowing row of toggle items, one per name found
// in one column of the preset database. The controller asks it for the query of its names
// (BuildListQuery), hands the names back (SetItems) and later the names that still give results
// (SetAvailableItems); the panel keeps the names the user selected and turns them into a condition
// on the presets (BuildCondition). Names no longer available are kept, dimmed or hidden, as
// configured. Only the first GetItemCount() items are in use; the others are hidden.
//
// Names: the controller's view interface holds (BuildCondition, BuildListQuery, SetItems,
// SetHoveredItem, ToggleHoveredItem...); UpdateItems, SetCurrentIndex and ActivateCurrentItem are
// the panel's own spellings of the same operations. Values reach the SQL only as bound parameters;
// "filter-value" is a literal of the GUI description.
//
// Signals: "UpdateListenersColor" (AARRGGBB text), "IsEmpty" (int), "SelectionChanged" (int),
// "NewComponentAdded", "Reorganized", "OpenFilter". Slots: "update-filled-component" (text,
// ignored), "update-components-view", "clear-selection" (int), "clear-selection-void".
class SmartFilledComponent : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public DeclarativeUI::IItemGrid,
                             public virtual IFilterPanelView
{
public:
    static constexpr const char* kXmlType = "smartfilledcomponent";
    static constexpr const char* kAddItemText = " + ";
    static constexpr const char* kFactoryPackName = "Factory";
    static constexpr const char* kFactoryBadgeGlyph = "\xEE\xA4\x80"; // U+E900

    enum ENotMatching
    {
        kShowNotMatching = 0,
        kObscureNotMatching = 1,
        kHideNotMatching = 2
    };

    // The element's attributes (on the element or its predefined style).
    struct SFilledComponentData
    {
        std::string mTable;
        std::string mColumn;
        std::string mDisplayName;
        std::string mFilterColumn;
        std::string mFilterValue;
        int mColumns = 0; // 0: flowing layout
        int mPadding = 1;
        juce::Colour mItemActiveColour = juce::Colours::transparentWhite;
        juce::Colour mTextHoverColour = juce::Colours::transparentWhite;
        juce::Colour mTextActiveColour = juce::Colours::transparentWhite;
        juce::Colour mItemHoverColour = juce::Colours::transparentWhite;
        juce::Colour mItemBackgroundColour = juce::Colours::transparentWhite;
        juce::Colour mItemDisabledColour = juce::Colours::transparentWhite;
        juce::Colour mTitleTextColour = juce::Colours::transparentWhite;
        juce::Colour mTitleTextSelectedColour = juce::Colours::transparentWhite;
        // on, off, on-hover, off-hover, disabled
        std::array<std::string, 5> mItemImages;
        std::string mDefaultSelected;
        bool mLastElement = false;
        int mNotMatching = kObscureNotMatching;
        ButtonIconAttributes mIcon;
        int mItemHeight = 0;
        bool mMultipleSelection = true;
        bool mMultipleSelectionUsingCommand = true;
        bool mDeleteItem = false;
        bool mEnableIcon = false;
        int mCharsBeforeEllipsis = 0;
    };

    // A selection change recorded while changes are tracked.
    struct SItemInfo
    {
        std::string mName;
        bool mSelected = false;
        bool operator==(const SItemInfo& inOther) const
        {
            return mName == inOther.mName && mSelected == inOther.mSelected;
        }
    };

    SmartFilledComponent(const std::string& inName, const SFilledComponentData& inData,
                         PresetBrowserController& inController);
    ~SmartFilledComponent() override;

    // Throws the builder's missing-attribute error without "item-h", and CException when only one
    // of "filter-column" and "filter-value" is given.
    static SFilledComponentData ReadData(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared);
    // The controller comes from the builder's preset manager.
    static SmartFilledComponent* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                        DeclarativeUI::SShared& inShared);

    // ---- filling
    // The items become the names (between the optional first and last items); with
    // inResetAvailable every one counts as available; selected names no longer listed leave the
    // selection. inTrackChanges starts a new change log.
    void UpdateItems(const std::vector<std::string>& inNames, bool inResetAvailable, bool inTrackChanges);
    const std::vector<SItemInfo>& GetChangeLog() const { return mChangeLog; }

    // ---- selection
    std::vector<std::string> GetSelectedItems() const;
    void SelectItem(const std::string& inName);
    void SelectItems(const std::vector<std::string>& inNames);
    void DeselectItem(const std::string& inName);
    bool IsMultipleSelection() const { return mData.mMultipleSelection; }
    void SetMultipleSelection(bool inMultiple);
    void SetCurrentIndex(int inIndex);
    void ActivateCurrentItem();
    // Positions below the count of items in use whose name is available.
    std::vector<int> GetAvailableIndices() const;
    void EmitListenersColor();

    // ---- items
    int GetItemCount() const override { return static_cast<int>(mUsedCount); }
    // Relative to the panel; the empty rectangle for an index past the items.
    juce::Rectangle<int> GetItemBounds(int inIndex) const override;
    FilterItem* GetItem(int inIndex) const;
    const std::string& GetTable() const { return mData.mTable; }
    void SetTable(const std::string& inTable) { mData.mTable = inTable; }
    void SetSorted(bool inSorted) { mSorted = inSorted; }
    void SetFirstItemText(const std::string& inText) { mFirstItemText = inText; }
    const SFilledComponentData& GetData() const { return mData; }
    // The right-click delete menu of a user pack's item ("delete-item"): tests give it a presenter.
    PendingMenu& GetMenu() { return *mMenu; }
    int GetNotMatchingMode() const { return mData.mNotMatching; }
    void StyleItem(int inIndex);
    // The editors of the items, present and to come.
    void SetItemInputRestrictions(int inMaxLength, const std::string& inAllowedCharacters);
    // The text of an editable panel's last item, which takes a new name.
    virtual std::string GetAddItemText() const { return kAddItemText; }

    // ---- the controller's view of the panel
    SqlText BuildCondition(const std::string& inJoiner, std::string& ioJoins) override;
    SqlText BuildListQuery(const std::string& inFrom, const SqlText& inConditions, const std::string& inAlias) override;
    int GetSelectedCount() const override { return static_cast<int>(mSelected.size()); }
    void ClearSelection() override;
    void SetItems(const std::vector<std::string>& inNames) override { UpdateItems(inNames, true, false); }
    void SetAvailableItems(const std::vector<std::string>& inNames) override;
    void RefreshLayout() override;
    bool IsShown() const override;
    bool IsParentShown() const override;
    void SetParentShown(bool inShown) override;
    void SetHoveredItem(int inIndex) override { SetCurrentIndex(inIndex); }
    int GetHoveredIndex() const override { return mCurrentIndex; }
    void ToggleHoveredItem() override { ActivateCurrentItem(); }
    std::vector<int> GetShownItemIndexes() const override;
    std::string GetItemText(int inIndex) const override;
    std::string GetTitle() const override { return mData.mDisplayName; }
    std::set<std::string> GetSelectedNames() const override { return mSelected; }
    void OpenFilter() override;
    int GetItemY(int inIndex) const override;
    int GetItemHeight() const override;
    int GetWindowY() const override;
    SCursorInfo DescribeHoveredItem() const override;
    void SetSelectedItems(const std::vector<std::string>& inTexts) override;

    // ---- component
    void mouseDown(const juce::MouseEvent&) override {}
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void OnResized() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inComponent,
                                       const juce::MouseEvent& inEvent) override;

protected:
    // The builder's preset manager's controller; CException without a preset manager.
    static PresetBrowserController& ControllerOf(DeclarativeUI::SShared& inShared, const std::string& inTitle);
    // Hook of the variants, after an item was styled.
    virtual void OnItemStyled(FilterItem&, const std::string&, bool, bool) {}
    void SetItemCount(unsigned inCount);
    void SetItemText(int inIndex, const std::string& inText);
    void OnItemToggled(FilterItem& inItem, const std::string& inName);
    void RecordChange(const std::string& inName, bool inSelected);
    // "SelectionChanged" with the selection's size.
    void EmitSelectionChanged();
    void StyleItemsShowing(const std::string& inName);
    void StyleAllItems();

    SFilledComponentData mData;
    PresetBrowserController& mController;
    std::vector<std::unique_ptr<FilterItem>> mItems;
    unsigned mUsedCount = 0;
    std::set<std::string> mSelected;
    std::set<std::string> mAvailable;
    int mCurrentIndex = -1;
    float mScale = 1.0f;
    float mReferenceWidth = 1.0f;
    bool mScaling = false;
    bool mLayingOut = false;
    bool mStyling = false;
    bool mTrackChanges = false;
    std::vector<SItemInfo> mChangeLog;
    int mEditWidth = 100;
    bool mExclusiveClicks = true;
    int mFilterOperator = 0; // 0: " = ", 1: " != "
    bool mSorted = true;
    std::string mFirstItemText;
    std::string mLastItemText = "Fake";
    MessagePopup* mMessagePopup = nullptr;
    std::string mPendingDelete;
    std::unique_ptr<PendingMenu> mMenu;
    std::vector<std::unique_ptr<IDrawable>> mItemDrawables;
    int mItemMaxLength = 0;
    std::string mItemAllowedChars;

private:
    // "Bank" for the display name "Banks".
    std::string DeleteKind() const;
    void ShowDeleteMenu(FilterItem& inItem, const std::string& inName);
    void AskDeleteConfirmation(const std::string& inItemName, const std::string& inName);
    void ConfirmDelete();
    // The gap between items and between rows: the padding, at least one pixel.
    float ItemGap() const;
    int LayoutGrid(int inColumns);
    int LayoutFlow();
    bool IsPackPanel() const;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
