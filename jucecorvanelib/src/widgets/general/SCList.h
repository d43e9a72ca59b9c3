/*
 * Declares the list and the state its methods must keep in step. The selection is stored as
 * positions in mItems, so whatever removes items also has to correct mActiveIndices and
 * mLastActive. The setters of the selection rules change a flag and leave the current selection as
 * it is.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// A vertical list of item components with a selection: clicks (Command toggles, Shift extends),
// the arrow and page keys, active items marked with a colour. Items of the description are the
// children "<list>_Item_1", "_2", ...; an item's child "<item>_Clean" is its clean button.
//
// Signals: "SCList_LastActive" (list name, index), "SCList_CleanItem" (list name, index).
// Slot: "SCList_UpdateLastActive" (index).
class SCList : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    // One row of the list, in stacking order from top to bottom.
    struct SItem
    {
        // The list's own wish for the item; ReorganizeToFit also requires the component to be
        // visible.
        bool mShown = true;
        DeclarativeUI::SmartComponent* mComponent = nullptr;
        // True for components handed over through AddItem or AddItems, which the list deletes when
        // they leave. Children from the description stay false.
        bool mOwned = false;
    };

    explicit SCList(const std::string& inName);
    ~SCList() override;

    // "sclist".
    static SCList* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared);

    void UpdateAfterChildrenLoading() override;
    void OnResized() override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* inComponent) override;
    bool onSmartComponentVisibilityRequested(DeclarativeUI::SmartComponent* inComponent, bool inVisible) override;

    // Null (logged) for an index that names no item.
    DeclarativeUI::SmartComponent* GetItem(int inIndex) const;
    int GetLastActiveIdx() const { return mLastActive; }
    const std::vector<int>& GetActiveIndices() const { return mActiveIndices; }
    DeclarativeUI::SmartComponent* GetLastActiveItem() const;
    bool IsEmpty() const { return mItems.empty(); }
    int GetNbItems() const;

    // Adds to the selection and clamps the index; does nothing in an empty list.
    void Activate(int inIndex, bool inNotify);
    void ToggleItem(int inIndex);
    void ClearSelection();
    // The list takes ownership of the component; null is logged and ignored.
    void AddItem(DeclarativeUI::SmartComponent* inComponent, bool inShown);
    void AddItems(std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>>& ioComponents);
    void SetItemShown(DeclarativeUI::SmartComponent* inComponent, bool inShown);
    // With inResize the list's height becomes the bottom of the last remaining item, or 0 when
    // none remain.
    void RemoveLastItems(bool inResize, int inCount);
    void ClearItems();
    // Restacks from this index downwards; a negative index is ignored.
    void ReorganizeToFit(int inIndex);

    void SetActiveColour(juce::Colour inColour);
    juce::Colour GetActiveColour() const { return mActiveColour; }
    void SetItemActiveColour(int inIndex);
    void RestoreItemColour(int inIndex);
    void SetFitOnChildResize(bool inOn) { mFitOnChildResize = inOn; }
    bool IsFitOnChildResize() const { return mFitOnChildResize; }
    void SetAllowEmptySelection(bool inOn) { mAllowEmptySelection = inOn; }
    bool IsAllowEmptySelection() const { return mAllowEmptySelection; }
    void SetAllowMultipleSelection(bool inOn) { mAllowMultipleSelection = inOn; }
    bool IsAllowMultipleSelection() const { return mAllowMultipleSelection; }
    void SetMultiSelectOrder(int inOrder) { mMultiSelectOrder = inOrder; }
    int GetMultiSelectOrder() const { return mMultiSelectOrder; }
    unsigned GetShownCount() const { return mShownCount; }

private:
    void PlaceAndAdd(DeclarativeUI::SmartComponent* inComponent, bool inShown, bool inOwned);
    void ListenToItem(DeclarativeUI::SmartComponent* inComponent);
    void LeaveItem(const SItem& inItem);
    DeclarativeUI::SmartComponent* CleanButtonOf(DeclarativeUI::SmartComponent* inComponent);
    void EmitLastActive();

    std::vector<SItem> mItems;
    // Selected positions in the order they were added. The back entry is the one that takes over
    // when the last active item is removed.
    std::vector<int> mActiveIndices;
    // The anchor for Shift clicks and the starting point for keys; -1 when nothing is active.
    int mLastActive = -1;
    bool mFitOnChildResize = false;
    bool mReorganizing = false;
    // Adjusted as items come, go or change visibility, and counted afresh by ReorganizeToFit.
    unsigned mShownCount = 0;
    juce::Colour mActiveColour = juce::Colours::transparentBlack;
    // Transparent black until the first item is marked, then the background that unmarked items
    // get back.
    juce::Colour mNormalColour = juce::Colours::transparentBlack;
    bool mColoursOn = false;
    bool mAllowEmptySelection = true;
    bool mAllowMultipleSelection = true;
    // 1 makes an item added by a toggle the last active one; 0 leaves the last active item in
    // place.
    int mMultiSelectOrder = 1;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
