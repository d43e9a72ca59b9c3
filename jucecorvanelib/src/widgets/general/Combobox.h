#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// Shows a menu for its owner and hands one answer back: the chosen id, 0 when dismissed. The
// options say where (attached to a target component, or at the mouse), the minimum width and the
// columns. The default shows JUCE's menu asynchronously (JUCE has no modal loops here); tests put
// their own in to see the menu and pick an id. The answer may come after the owner is gone.
class IComboboxMenuPresenter
{
public:
    virtual ~IComboboxMenuPresenter() = default;
    virtual void Show(juce::Component& inOwner, juce::PopupMenu inMenu, const juce::PopupMenu::Options& inOptions,
                      std::function<void(int)> inOnResult) = 0;
    // Closes the menu the owner still shows when the owner goes; its answer then arrives as 0.
    virtual void Dismiss(juce::Component&) {}
};

// The owner's side of the menu seam: one menu at a time, its answer delivered only while this
// object lives, the menu still shown dismissed when it goes. Message thread.
class PendingMenu
{
public:
    explicit PendingMenu(juce::Component& inOwner);
    ~PendingMenu();
    PendingMenu(const PendingMenu&) = delete;
    PendingMenu& operator=(const PendingMenu&) = delete;

    // Null puts the default (JUCE's menu) back.
    void SetPresenter(std::shared_ptr<IComboboxMenuPresenter> inPresenter);
    // inOnResult runs once with the chosen id (0: dismissed), guarded, unless this object is gone.
    void Show(juce::PopupMenu inMenu, const juce::PopupMenu::Options& inOptions, std::function<void(int)> inOnResult);
    bool IsShown() const { return mShown; }
    const std::shared_ptr<IComboboxMenuPresenter>& GetPresenter() const { return mPresenter; }

private:
    juce::Component& mOwner;
    std::shared_ptr<IComboboxMenuPresenter> mPresenter;
    // Expires with this object: a late answer finds it gone.
    std::shared_ptr<bool> mAlive;
    bool mShown = false;
};

// A menu entry drawn like the combo box (font, colours, hover colour); the current one in its
// own background colour.
class ComboboxIconItem : public DeclarativeUI::SmartComponent
{
public:
    explicit ComboboxIconItem(const std::string& inName);

    void Draw(juce::Graphics& inGraphics) override;
    void SetSelected(bool inSelected) { mSelected = inSelected; }
    bool IsSelected() const { return mSelected; }

private:
    bool mSelected = false;
};

// The list bound to a discrete parameter: shows the current item's name and sets the parameter
// from a menu. A display order lists some items in an order of its own, further items go into
// submenus; entries are numbered over the main list, then over the submenus.
//
// Signal: "SwitchIdx" (item index). Slots: "SetNextItem", "SetPreviousItem", "SwitchToIdx" (int),
// "SetItemDisabled" (int entry, int flag).
class Combobox : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr std::int32_t kNoEntry = -1;

    struct SSubMenu
    {
        std::string mTitle;
        std::vector<std::int32_t> mEntries;
        bool mEnabled = true;
    };

    // Throws when the parameter is not discrete.
    Combobox(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    ~Combobox() override;

    // "combobox".
    static Combobox* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared);
    // The attributes after construction, in their order ("nb-char-max" ... "show-popup").
    void ReadAttributes(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void UpdateViewFromModel(std::uint32_t) override { UpdateViewFromModel(); }

    virtual void UpdateViewFromModel();
    virtual void UpdateTextValue();

    // Throw CException for a badly formed order (element and attribute named).
    void SetDisplayOrder(const std::string& inOrder);
    void AddSubMenu(const std::string& inTitle, const std::string& inOrder);
    void ResetDisplayOrder();

    // Item index of the current entry; -1 without one.
    int GetParamIdxDisplayed();
    void SwitchToIdx(int inItemIndex);
    void SetItemDisabled(int inEntry, bool inDisabled);
    bool IsItemDisabled(int inEntry) const;
    const std::vector<bool>& GetDisabledItems() const { return mDisabledItems; }
    void SetItemHeight(std::int32_t inHeight) { mItemHeight = inHeight; }
    void SetNextItem();
    void SetPreviousItem();
    void ApplyDisplayValue();

    void SetMenuPresenter(std::shared_ptr<IComboboxMenuPresenter> inPresenter);
    // What shows this combo box's menus; other elements show theirs at it through the same.
    const std::shared_ptr<IComboboxMenuPresenter>& GetMenuPresenter() const { return mMenu.GetPresenter(); }
    // The menu a click would show, with the icon items it refers to (owned by the caller until
    // the menu is gone).
    juce::PopupMenu BuildMenu(std::vector<std::unique_ptr<ComboboxIconItem>>& outIconItems);

    std::int32_t GetDisplayValue() const { return mDisplayValue; }
    void SetDisplayValue(std::int32_t inEntry) { mDisplayValue = inEntry; }
    const std::vector<std::int32_t>& GetDisplayToParam() const { return mDisplayToParam; }
    const std::vector<std::int32_t>& GetParamToDisplay() const { return mParamToDisplay; }
    std::uint32_t GetEntryCount() const { return mEntryCount; }
    std::uint64_t GetMainCount() const { return mMainCount; }
    const std::vector<SSubMenu>& GetSubMenus() const { return mSubMenus; }
    float GetItemScale() const { return mItemScale; }

protected:
    // The checks of a click (assign mode, enabled, valid parameter with items); false (logged
    // when not in assign mode) when the click goes no further.
    bool AcceptsClick(const juce::MouseEvent& inEvent);
    std::uint32_t ParamId() const { return GetParamIdFromIdx(0); }
    int ItemCount();
    // Entries to step through: those of the display orders, else every item.
    std::uint32_t StepCount();
    // Checks one display-order token and gives its item index.
    std::int32_t ParseOrderToken(const std::string& inOrder, const std::string& inToken, std::uint32_t inEntry, int inCount);

    std::int32_t mDisplayValue = 0;
    std::int32_t mNbCharMax = -1;
    bool mHeader = true;
    bool mUsesIcon = false;
    juce::Colour mBgActiveColour = juce::Colours::transparentWhite;
    std::int32_t mItemHeight = -1;
    std::string mDefaultText;
    std::vector<std::int32_t> mParamToDisplay;
    std::vector<std::int32_t> mDisplayToParam;
    std::uint32_t mEntryCount = 0;
    std::uint64_t mMainCount = 0;
    std::vector<bool> mDisabledItems;
    std::string mHeaderName;
    bool mShowPopup = true;
    float mItemScale = 1.0f;
    std::vector<SSubMenu> mSubMenus;
    boost::signals2::signal<void(int)>* mSwitchIdx = nullptr;
    PendingMenu mMenu;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
