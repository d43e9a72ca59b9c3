/*
 * Shows a list of names as toggle buttons that filter the presets, laid out as a grid or as
 * flowing text, with a height that follows the rows. UpdateItems fills a pool of reused buttons;
 * mSelected, a set of names, holds the selection, and StyleItem carries it over to the buttons. A
 * click runs the other way: the button's toggle goes through OnItemToggled into mSelected, then
 * the controller is told. The controller gets its SQL from BuildCondition and BuildListQuery.
 * InitAfterAllGUILoaded has to run before resizing scales the items and before a deletion can be
 * confirmed, since it records the reference width and finds the popup.
 */
#include "jucecorvanelib/src/widgets/browser/SmartFilledComponent.h"

#include "basictools/CException.h"
#include "basictools/HeaderConstants.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/browser/EditableButton.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;
using DeclarativeUI::SmartComponent;

namespace {

// Marks a colour attribute that was not given. Its alpha is 0, so it draws nothing even where
// IsSet is not asked first; a description that gives exactly this colour counts as unset.
const juce::Colour kNone = juce::Colours::transparentWhite;
constexpr float kDimmedAlpha = 0.4f;
constexpr const char* kIndexError = "SmartFilledComponent: index out of range";

bool IsSet(juce::Colour inColour)
{
    return inColour != kNone;
}

std::string ColourText(juce::Colour inColour)
{
    // Eight hex digits and the terminating null: opaque red becomes "FFFF0000".
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(inColour.getARGB()));
    return text;
}

} // namespace

SmartFilledComponent::SFilledComponentData SmartFilledComponent::ReadData(rapidxml::xml_node<char>* inNode,
                                                                           DeclarativeUI::SShared& inShared)
{
    rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    const std::string element = inNode->name();
    const auto text = [&](const char* inName, const std::string& inDefault = {}) {
        return ub::GetStringAttribute(inName, inNode, style, inDefault, inShared.mStringConstants);
    };
    const auto number = [&](const char* inName, double inDefault) {
        return ub::GetNumberAttribute(inName, inNode, style, inShared.mConstants, inDefault, ub::kMaxInt);
    };
    const auto flag = [&](const char* inName, bool inDefault) {
        return ub::GetBoolAttribute(inName, inNode, style, inDefault, inShared.mConstants);
    };
    const auto colour = [&](const char* inName) {
        const xml_tools::XmlAttribute* attribute = ub::GetAttribute(inName, inNode, style);
        return attribute ? AColour::ColourFromAttribute(attribute, inShared) : kNone;
    };

    SFilledComponentData data;
    data.mItemHeight = static_cast<int>(
        ub::GetMandatoryNumberAttribute("item-h", inNode, style, inShared.mConstants, element, ub::kMaxInt));
    data.mTable = text("table");
    data.mColumn = text("column");
    // Used in the texts of the delete menu and its popup, where the table's name stands in when no
    // display name is given.
    data.mDisplayName = text("display-name", data.mTable);
    data.mFilterColumn = text("filter-column");
    data.mFilterValue = text("filter-value");
    // The two are joined as "column = value" in the queries, so one without the other could not
    // form a condition. Both empty means no extra filter.
    if (data.mFilterColumn.empty() != data.mFilterValue.empty())
        throw CException("SmartFilledComponent: attribute filter-value is required if attribute filter-column is "
                         "present (and vice-versa)",
                         __FILE__, __LINE__);
    // 0, the default, selects the flowing layout; from 1 on it is the number of grid columns.
    data.mColumns = static_cast<int>(number("elem-by-row", 0.0));
    data.mPadding = static_cast<int>(number("padding", 1.0));
    data.mItemActiveColour = colour("item-active-color");
    data.mTextHoverColour = colour("text-color-hover");
    data.mTextActiveColour = colour("text-color-active");
    data.mItemHoverColour = colour("item-hover-color");
    data.mItemBackgroundColour = colour("item-bg-color");
    data.mItemDisabledColour = colour("item-disable-color");
    data.mTitleTextColour = colour("title-text-color");
    data.mTitleTextSelectedColour = colour("title-text-selected-color");
    // The order is the index into mItemImages that SetItemCount relies on: on, off, hover on,
    // hover off, disabled.
    const char* images[] = {"item-bg-img-on", "item-bg-img-off", "item-bg-img-on-hover", "item-bg-img-off-hover",
                            "item-bg-img-disable"};
    for (std::size_t k = 0; k < data.mItemImages.size(); ++k)
        data.mItemImages[k] = text(images[k]);
    data.mDefaultSelected = text("default-selected");
    data.mLastElement = number("last-element", 0.0) > 0.0;
    const std::string notMatching = text("not-matching");
    // Any other text, or none, leaves the mode the data starts with.
    if (notMatching == "show")
        data.mNotMatching = kShowNotMatching;
    else if (notMatching == "obscure")
        data.mNotMatching = kObscureNotMatching;
    else if (notMatching == "hide")
        data.mNotMatching = kHideNotMatching;
    data.mIcon = Button::GetIconAttribute(inNode, inShared);
    data.mMultipleSelection = flag("multiple-selection", true);
    data.mMultipleSelectionUsingCommand = flag("multiple-selection-using-command", true);
    data.mDeleteItem = flag("delete-item", false);
    data.mEnableIcon = flag("enable-icon", false);
    const std::string ellipsis = text("nb-char-before-ellipsize");
    if (!ellipsis.empty())
        data.mCharsBeforeEllipsis = widgetattributes::GetWholeNumber(ellipsis, element + " nb-char-before-ellipsize");
    return data;
}

PresetBrowserController& SmartFilledComponent::ControllerOf(DeclarativeUI::SShared& inShared, const std::string& inTitle)
{
    if (!inShared.mPresetManager)
        throw CException("Filter panel " + inTitle + " needs a preset manager", __FILE__, __LINE__);
    return inShared.mPresetManager->GetPresetBrowserController();
}

SmartFilledComponent* SmartFilledComponent::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                   DeclarativeUI::SShared& inShared)
{
    // Fetched before the attributes are read, so a panel without a preset manager fails here
    // first.
    PresetBrowserController& controller = ControllerOf(inShared, inTitle);
    return new SmartFilledComponent(inTitle, ReadData(inNode, inShared), controller);
}

SmartFilledComponent::SmartFilledComponent(const std::string& inName, const SFilledComponentData& inData,
                                           PresetBrowserController& inController)
    : SmartComponent(inName), ISmartComponentListener(inData.mTable + inData.mColumn + "_Listener"), mData(inData),
      mController(inController), mMenu(std::make_unique<PendingMenu>(*this))
{
    // One row to begin with; RefreshLayout replaces it with the height of the rows.
    SetHeight(mData.mItemHeight);
    SetResizeFont(false);
    RegisterSignal<void(const std::string&)>("UpdateListenersColor");
    RegisterSignal<void(int)>("IsEmpty");
    RegisterSignal<void(int)>("SelectionChanged");
    RegisterSignal<void()>("NewComponentAdded");
    RegisterSignal<void()>("Reorganized");
    RegisterSignal<void()>("OpenFilter");
    // Each slot captures its own copy of this lambda, because the local one is gone once the
    // constructor returns.
    const auto guarded = [this](const char* inWhat, auto inBody) {
        widgetlog::Guarded(getName().toStdString(), inWhat, inBody);
    };
    RegisterSlot<void(const std::string&)>("update-filled-component", [this, guarded](const std::string&) {
        guarded("update-filled-component", [this] { RefreshLayout(); });
    });
    RegisterSlot<void()>("update-components-view", [this, guarded] {
        guarded("update-components-view", [this] { StyleAllItems(); });
    });
    // A zero is ignored, so a signal that carries a 0 or 1 flag can drive this slot and clear on 1
    // alone.
    RegisterSlot<void(int)>("clear-selection", [this, guarded](int inValue) {
        guarded("clear-selection", [this, inValue] {
            if (inValue != 0)
                ClearSelection();
        });
    });
    RegisterSlot<void()>("clear-selection-void", [this, guarded] {
        guarded("clear-selection-void", [this] { ClearSelection(); });
    });
}

SmartFilledComponent::~SmartFilledComponent()
{
    // The controller's timers outlive the GUI.
    mController.ForgetPanel(this);
    // The items are destroyed after this body; unhooked here, none can call back into a panel that
    // is going away.
    for (auto& item : mItems)
        item->RemoveListener(this);
}

// ---- filling -------------------------------------------------------------------------------

void SmartFilledComponent::UpdateItems(const std::vector<std::string>& inNames, bool inResetAvailable,
                                       bool inTrackChanges)
{
    // The texts by index: the optional caption, the names, then the optional last item. With a
    // caption, two names and a last item there are four, and the names sit at 1 and 2.
    std::vector<std::string> shown;
    if (!mFirstItemText.empty())
        shown.push_back(mFirstItemText);
    shown.insert(shown.end(), inNames.begin(), inNames.end());
    if (mData.mLastElement)
        shown.push_back(mLastItemText);
    // The count comes first, because SetItemText throws for an index that has no button.
    SetItemCount(static_cast<unsigned>(shown.size()));
    // Set before the texts, since SetItemText styles each button by its availability. Without the
    // reset the buttons are judged by the names that were available before.
    if (inResetAvailable)
        mAvailable = std::set<std::string>(shown.begin(), shown.end());
    for (std::size_t k = 0; k < shown.size(); ++k)
        SetItemText(static_cast<int>(k), shown[k]);
    // Names that are no longer shown leave the selection, so a filter cannot go on working without
    // a button to switch it off. The erase returns the next valid iterator.
    for (auto name = mSelected.begin(); name != mSelected.end();)
        name = std::find(shown.begin(), shown.end(), *name) == shown.end() ? mSelected.erase(name) : std::next(name);
    EmitListenersColor();
    EmitSelectionChanged();
    OnResized();
    // Set last, with an empty log, so the log holds changes made after this fill and none from
    // before it.
    mTrackChanges = inTrackChanges;
    mChangeLog.clear();
}

void SmartFilledComponent::SetAvailableItems(const std::vector<std::string>& inNames)
{
    // Every filter hands the names over again; mostly they are the same ones.
    std::set<std::string> available(inNames.begin(), inNames.end());
    if (available == mAvailable)
        return;
    mAvailable = std::move(available);
    // Styling comes before the layout: it may show or hide buttons, and both layouts place visible
    // ones only. The comparison above is between sets, so a new order or a repeated name does not
    // count as a change.
    StyleAllItems();
    RefreshLayout();
}

// The pool grows and never shrinks: buttons beyond the count are hidden and used again by a later
// fill. A button gets its look when it is made, so mUsedCount, not the size of mItems, says how
// many are in use.
void SmartFilledComponent::SetItemCount(unsigned inCount)
{
    const int height = static_cast<int>(static_cast<float>(mData.mItemHeight) * mScale);
    // The font as described: a description may turn the panel's font resizing on, and the
    // panel's height follows its rows, so the resized font would grow with every row.
    juce::Font font = mFont;
    font.setHeight(mFont.getHeight() * mScale);
    while (mItems.size() < inCount)
    {
        auto item = std::make_unique<FilterItem>(mData.mTable + " filters button " + std::to_string(mItems.size()), false);
        item->setSize(height, height);
        item->UpdateFontRatio(font);
        item->SetIconAttributes(mData.mIcon);
        ButtonToggleAttributes toggle;
        const auto& images = mData.mItemImages;
        toggle.mImgOn = images[0];
        toggle.mImgOff = images[1];
        // Without a hover image of its own, a state keeps its normal image under the pointer.
        toggle.mImgHoverOn = images[2].empty() ? images[0] : images[2];
        toggle.mImgHoverOff = images[3].empty() ? images[1] : images[3];
        toggle.mImgDisable = images[4];
        toggle.mTextColourOn = mData.mTextActiveColour;
        toggle.mTextColourHover = mData.mTextHoverColour;
        toggle.mBackgroundOn = mData.mItemActiveColour;
        // A selected item keeps its highlight under the pointer.
        toggle.mHoverColourOn = mData.mItemActiveColour;
        item->SetToggleAttributes(toggle);
        item->SetStateTextColours(mData.mTextActiveColour, GetTextColour());
        item->SetStateBackgrounds(mData.mItemActiveColour, mData.mItemBackgroundColour);
        item->SetDisabledColour(mData.mItemDisabledColour);
        item->SetHoverColour(mData.mItemHoverColour);
        // An unset hover colour has alpha 0, so such items skip the repaint when the pointer
        // enters or leaves.
        item->setRepaintsOnMouseActivity(mData.mItemHoverColour.getAlpha() != 0);
        item->SetBorderColour(mBorderColour);
        item->SetBorderThickness(mBorderThickness);
        if (GetBorderThickness() > 0.0f)
        {
            item->SetBorder(true);
            item->SetGradientOutlineColour(mGradientOutlineColour);
        }
        item->SetTextJustification(GetTextJustification());
        item->SetCorners(GetCorners());
        item->SetCornerSize(mCornerSize);
        item->SetTextDisplay(IsTextDisplayed());
        item->SetResizeFont(true);
        item->SetMaxDisplayChars(mData.mCharsBeforeEllipsis);
        item->SetInputRestrictions(mItemMaxLength, mItemAllowedChars);
        item->ApplyEditorLook();
        // Each item gets copies, and the templates stay here for items made by later fills.
        for (const auto& drawable : mItemDrawables)
            item->AddDrawable(SmartComponent::CopyDrawable(*drawable));
        // The size was set before the drawables were added, so they are fitted to it now.
        if (!mItemDrawables.empty())
            item->OnResized();
        item->SetClickOnMouseDown(true);
        item->SetIgnoreAlphaOnHitTest(true);
        item->AddListener(this);
        addAndMakeVisible(*item);
        mItems.push_back(std::move(item));
    }
    // Touches just the buttons whose use changes. Going from 5 to 3 hides 3 and 4; going from 3 to
    // 6 shows 3, 4 and 5, the last of them newly made.
    for (unsigned k = std::min(inCount, mUsedCount); k < std::max(inCount, mUsedCount); ++k)
        mItems[k]->setVisible(inCount > mUsedCount);
    mUsedCount = inCount;
    // Sent on every call, even when the count is the same. The count includes the caption and the
    // last item, so a panel showing just one of these is not empty.
    Emit<void(int)>("IsEmpty", inCount == 0 ? 1 : 0);
}

void SmartFilledComponent::SetItemText(int inIndex, const std::string& inText)
{
    FilterItem* item = GetItem(inIndex);
    if (!item)
        throw std::out_of_range(kIndexError);
    item->SetText(inText);
    // Only the add item can be typed into. This is decided on each fill, because a reused button
    // may have been the add item before.
    item->SetEditable(inText == GetAddItemText());
    item->SetTextX(0);
    // Clears the badge and position left by the button's previous name; StyleItem below puts the
    // badge back where it belongs.
    item->SetIconText({});
    item->SetTextJustification(GetTextJustification());
    StyleItem(inIndex);
}

// Covers the whole pool, hidden spare buttons included. Callers that want a button in use also
// compare the index with mUsedCount.
FilterItem* SmartFilledComponent::GetItem(int inIndex) const
{
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mItems.size())
        return nullptr;
    return mItems[static_cast<std::size_t>(inIndex)].get();
}

juce::Rectangle<int> SmartFilledComponent::GetItemBounds(int inIndex) const
{
    const FilterItem* item = GetItem(inIndex);
    return item ? item->getBounds() : juce::Rectangle<int>();
}

// ---- styling -------------------------------------------------------------------------------

void SmartFilledComponent::SetItemInputRestrictions(int inMaxLength, const std::string& inAllowedCharacters)
{
    mItemAllowedChars = inAllowedCharacters;
    mItemMaxLength = inMaxLength;
    for (auto& item : mItems)
        item->SetInputRestrictions(inMaxLength, inAllowedCharacters);
}

// Derives one button's visibility, toggle, colours and badge from mSelected, mAvailable and the
// mode for names that do not match. It has to be called again whenever one of these changes, as
// the button does not follow them by itself.
void SmartFilledComponent::StyleItem(int inIndex)
{
    FilterItem* item = GetItem(inIndex);
    if (!item)
        throw std::out_of_range(kIndexError);
    // Saved and restored rather than simply cleared, so a styling call inside another leaves the
    // flag set for the outer one.
    const bool wasStyling = mStyling;
    mStyling = true;
    const std::string name = item->GetText();
    const bool selected = mSelected.count(name) != 0;
    // The add item names nothing: it stays usable whatever the other filters leave.
    const bool available = mAvailable.count(name) != 0 || name == GetAddItemText();
    const bool inUse = static_cast<unsigned>(inIndex) < mUsedCount;
    const juce::Colour hover = IsSet(mData.mItemHoverColour) ? mData.mItemHoverColour : juce::Colours::white.withAlpha(kDimmedAlpha);
    const bool current = inIndex == mCurrentIndex;
    // The caption is a label: dimmed, disabled and visible in every mode, whatever the filters
    // leave.
    if (inIndex == 0 && !mFirstItemText.empty())
    {
        item->setVisible(true);
        item->SetTextColour(GetTextColour().withAlpha(kDimmedAlpha));
        item->setEnabled(false);
    }
    else if (mData.mNotMatching == kHideNotMatching)
    {
        item->setVisible(inUse && available);
        // A hidden item also gives up its selection, since the user would have no button left to
        // clear it with.
        if (!available)
        {
            item->SetToggleState(false);
            mSelected.erase(name);
        }
    }
    else
    {
        item->setVisible(inUse);
        // The add item's toggle says it is being named, which no selection changes.
        if (name != GetAddItemText())
            item->SetToggleState(selected);
        if (mData.mNotMatching == kObscureNotMatching)
        {
            // A selected item stays lit and enabled even when the other filters exclude it, so it
            // can still be switched off.
            const bool lit = selected || available;
            item->SetTextColour(lit ? GetTextColour() : GetTextColour().withAlpha(kDimmedAlpha));
            item->setEnabled(lit);
            // The current item's hover colour wins over the selection, and the selection over the
            // plain background.
            item->SetBackgroundColour(current ? hover : selected ? mData.mItemActiveColour : mData.mItemBackgroundColour);
        }
        else
            item->SetBackgroundColour(current ? hover : mData.mItemBackgroundColour);
    }
    if (mData.mEnableIcon)
    {
        // The empty text matters as much as the glyph: it removes the badge from an item that no
        // longer shows the factory pack.
        const bool factory = name == kFactoryPackName;
        item->SetIconText(factory ? kFactoryBadgeGlyph : "");
        if (factory)
            item->SetTextJustification(juce::Justification::centredLeft);
    }
    OnItemStyled(*item, name, selected, available);
    item->repaint();
    mStyling = wasStyling;
}

// The selection is kept by name while buttons are found by index, so each button in use that shows
// the name is styled.
void SmartFilledComponent::StyleItemsShowing(const std::string& inName)
{
    for (unsigned k = 0; k < mUsedCount; ++k)
        if (mItems[k]->GetText() == inName)
            StyleItem(static_cast<int>(k));
}

void SmartFilledComponent::StyleAllItems()
{
    for (unsigned k = 0; k < mUsedCount; ++k)
        StyleItem(static_cast<int>(k));
}

// Tells listeners, such as a title, which colour to take. It depends only on whether something is
// selected, so callers may skip it when that has not changed. Each of the two title colours falls
// back to the matching text colour when unset.
void SmartFilledComponent::EmitListenersColor()
{
    juce::Colour colour;
    if (!mSelected.empty())
        colour = IsSet(mData.mTitleTextSelectedColour) ? mData.mTitleTextSelectedColour : mData.mTextActiveColour;
    else
        colour = IsSet(mData.mTitleTextColour) ? mData.mTitleTextColour : GetTextColour();
    Emit<void(const std::string&)>("UpdateListenersColor", ColourText(colour));
}

void SmartFilledComponent::EmitSelectionChanged()
{
    Emit<void(int)>("SelectionChanged", static_cast<int>(mSelected.size()));
}

// ---- selection -----------------------------------------------------------------------------

void SmartFilledComponent::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "onSmartComponentClicked", [&] {
        auto* item = dynamic_cast<FilterItem*>(inComponent);
        if (!item)
            return;
        const std::string name = item->GetText();
        // Handled before the selection is touched; the styling puts the toggle back to what
        // mSelected says.
        if (inEvent.mods.isRightButtonDown() && mData.mDeleteItem)
        {
            // The press toggled the item: a right click changes no selection.
            StyleItemsShowing(name);
            ShowDeleteMenu(*item, name);
            return;
        }
        // A plain click replaces the selection when just one item may be selected, or when adding
        // needs the command key (Ctrl on Windows and Linux) and it is not held. With A and B
        // selected, a plain click on C switches both off and logs them, empties the set, and
        // OnItemToggled then adds C.
        if (mExclusiveClicks &&
            (!mData.mMultipleSelection ||
             (mData.mMultipleSelectionUsingCommand && !juce::ModifierKeys::currentModifiers.isCommandDown())))
        {
            // The names given up are logged too: the log must not keep them as selected.
            for (unsigned k = 0; k < mUsedCount; ++k)
                if (mItems[k].get() != item && mSelected.count(mItems[k]->GetText()) != 0)
                {
                    mItems[k]->SetToggleState(false);
                    RecordChange(mItems[k]->GetText(), false);
                }
            mSelected.clear();
        }
        // Has to come before the controller is told, so that the controller finds the new
        // selection in place.
        OnItemToggled(*item, name);
        // Only a click refreshes: the controller's own changes of the selection refresh once.
        mController.OnPanelClicked(*this);
        Emit<void()>("MouseDownVoid");
    });
}

void SmartFilledComponent::onSmartComponentDoubleClicked(SmartComponent*, const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "onSmartComponentDoubleClicked", [&] {
        // Positions are converted to the panel's coordinates, because the listeners are told of a
        // double click on the panel, not on the item.
        const juce::MouseEvent copy = inEvent.getEventRelativeTo(this);
        // A listener may remove itself while told.
        const std::vector<DeclarativeUI::ISmartComponentListener*> listeners = GetListeners();
        for (DeclarativeUI::ISmartComponentListener* listener : listeners)
            listener->onSmartComponentDoubleClicked(this, copy);
    });
}

// Drops one trailing "s" to get the singular: "Banks" becomes "Bank", the word that brings the
// longer warning in the confirmation.
std::string SmartFilledComponent::DeleteKind() const
{
    const std::string& display = mData.mDisplayName;
    return !display.empty() && display.back() == 's' ? display.substr(0, display.size() - 1) : display;
}

void SmartFilledComponent::ShowDeleteMenu(FilterItem& inItem, const std::string& inName)
{
    // Only a user pack can go: a factory pack of the same name keeps its presets.
    if (inName == kFactoryPackName || !IsPackPanel() ||
        mController.GetConnection().executeForCount("SELECT COUNT(*) FROM Packs WHERE name = ? AND factory = 0",
                                                    {inName}) == 0)
        return;
    juce::PopupMenu menu;
    menu.addItem(1, ToJuceString("Delete " + DeleteKind() + " " + inName));
    // Taken as text now, because the answer comes later, when the button may show another name or
    // none.
    const std::string itemName = inItem.getName().toStdString();
    // The menu's answer arrives only while this panel lives (the pending menu goes with it).
    mMenu->Show(std::move(menu),
                juce::PopupMenu::Options().withTargetComponent(&inItem).withMinimumWidth(inItem.getWidth()),
                [this, itemName, inName](int inChoice) {
                    // Closing the menu without a choice gives 0 in JUCE, and nothing happens.
                    if (inChoice != 1)
                        return;
                    widgetlog::GuardedShown(mMessagePopup, getName().toStdString(), "delete menu",
                                            [&] { AskDeleteConfirmation(itemName, inName); });
                });
}

void SmartFilledComponent::AskDeleteConfirmation(const std::string& inItemName, const std::string& inName)
{
    CLog::getInstance()->buildLog("gui", kLogError, "Right-Click - Delete ", inItemName);
    // Kept until "Ok" is pressed; ConfirmDelete reads it from here, so the name asked about last
    // is the one deleted.
    mPendingDelete = inName;
    const std::string kind = DeleteKind();
    MessagePopup& popup = *mMessagePopup;
    // The popup is found in the GUI's root, not owned by this panel, so whatever it showed before
    // is cleared first.
    popup.Reset();
    popup.SetTitle("Delete");
    popup.SetMessage("Are you sure you want to delete " + kind + " " + inName +
                     (kind == "Bank" ? " ? This will delete any presets it contains. This process cannot be undone."
                                     : " ?"));
    // The popup's buttons may outlive this panel; the pointer turns null when the panel is
    // deleted.
    const juce::Component::SafePointer<SmartFilledComponent> panel(this);
    popup.SetButton(0, "Ok", [panel] {
        if (panel)
            panel->ConfirmDelete();
        return true;
    }, true);
    popup.SetButton(1, "Cancel", [] { return true; }, true);
    popup.OpenComponent({});
}

void SmartFilledComponent::ConfirmDelete()
{
    widgetlog::GuardedShown(mMessagePopup, getName().toStdString(), "delete confirmation",
                            [this] { mController.DeleteUserPack(mPendingDelete); });
}

// Takes over the button's toggle into mSelected, so the button must already be in its new state.
// It logs the change and sends both signals, but leaves refreshing the results to the caller.
void SmartFilledComponent::OnItemToggled(FilterItem& inItem, const std::string& inName)
{
    if (inName.empty())
        return;
    // The add item's toggle means that it is being named, so it never counts as selected.
    const bool selected = inItem.GetToggleState() && inName != GetAddItemText();
    if (selected)
    {
        if (!mData.mMultipleSelection && !mSelected.empty())
            ClearSelection();
        mSelected.insert(inName);
    }
    else
        mSelected.erase(inName);
    RecordChange(inName, selected);
    EmitListenersColor();
    EmitSelectionChanged();
}

// Keeps one entry per name with its latest state, in the order of the first change. Selecting A,
// selecting B and deselecting A leaves A as deselected, then B as selected.
void SmartFilledComponent::RecordChange(const std::string& inName, bool inSelected)
{
    if (!mTrackChanges)
        return;
    const auto found = std::find_if(mChangeLog.begin(), mChangeLog.end(),
                                    [&](const SItemInfo& inInfo) { return inInfo.mName == inName; });
    if (found != mChangeLog.end())
        found->mSelected = inSelected;
    else
        mChangeLog.push_back({inName, inSelected});
}

// Writes nothing to the change log and does not call the controller; a caller that needs either
// has to do it.
void SmartFilledComponent::ClearSelection()
{
    mSelected.clear();
    EmitListenersColor();
    EmitSelectionChanged();
    StyleAllItems();
}

// Adds the name, or in single selection replaces the old one. The name need not be on a button
// yet, but the next UpdateItems drops it if it is still not shown.
void SmartFilledComponent::SelectItem(const std::string& inName)
{
    const bool wasEmpty = mSelected.empty();
    const bool clears = !mData.mMultipleSelection && !wasEmpty;
    if (clears)
        ClearSelection();
    mSelected.insert(inName);
    StyleItemsShowing(inName);
    RefreshLayout();
    // The colour changes only between empty and not empty. After clearing it must be sent again,
    // because ClearSelection has just sent the colour of an empty selection.
    if (wasEmpty || clears)
        EmitListenersColor();
    EmitSelectionChanged();
}

// Adds to the selection when several items may be selected; otherwise the first name replaces it,
// and an empty list changes nothing. With A selected, passing B gives A and B here, but B alone in
// SetSelectedItems.
void SmartFilledComponent::SelectItems(const std::vector<std::string>& inNames)
{
    const bool wasEmpty = mSelected.empty();
    if (mData.mMultipleSelection)
        mSelected.insert(inNames.begin(), inNames.end());
    else if (!inNames.empty())
        mSelected = {inNames.front()};
    StyleAllItems();
    RefreshLayout();
    if (wasEmpty)
        EmitListenersColor();
    EmitSelectionChanged();
}

// Replaces the selection, so an empty list clears it. In single selection only the first text is
// taken.
void SmartFilledComponent::SetSelectedItems(const std::vector<std::string>& inTexts)
{
    mSelected.clear();
    for (const std::string& text : inTexts)
    {
        mSelected.insert(text);
        if (!mData.mMultipleSelection)
            break;
    }
    StyleAllItems();
    RefreshLayout();
    EmitListenersColor();
    EmitSelectionChanged();
}

void SmartFilledComponent::DeselectItem(const std::string& inName)
{
    mSelected.erase(inName);
    StyleItemsShowing(inName);
    // While another name is still selected, the listeners' colour stays right as it is.
    if (mSelected.empty())
        EmitListenersColor();
    EmitSelectionChanged();
}

void SmartFilledComponent::SetMultipleSelection(bool inMultiple)
{
    mData.mMultipleSelection = inMultiple;
    if (inMultiple || mSelected.size() < 2)
        return;
    // Keeps the lowest name in the set's order, not the one selected first. The braces copy it
    // before the set's old contents are replaced.
    mSelected = {*mSelected.begin()};
    EmitListenersColor();
    EmitSelectionChanged();
    StyleAllItems();
}

// In the set's order and without duplicates; the add item's text is left out because it names no
// row of the table.
std::vector<std::string> SmartFilledComponent::GetSelectedItems() const
{
    std::vector<std::string> names;
    for (const std::string& name : mSelected)
        if (name != GetAddItemText())
            names.push_back(name);
    return names;
}

void SmartFilledComponent::SetCurrentIndex(int inIndex)
{
    const int old = mCurrentIndex;
    // Stored before styling, since StyleItem compares with it: the old item loses the highlight
    // and the new one gets it. An index without a button, such as -1, means that no item is
    // current.
    mCurrentIndex = inIndex;
    for (int index : {old, inIndex})
        if (index >= 0 && GetItem(index))
            StyleItem(index);
}

// Toggles the current item without a mouse click. Listeners hear of it through the two signals;
// the change log and the controller are not involved.
void SmartFilledComponent::ActivateCurrentItem()
{
    FilterItem* item = GetItem(mCurrentIndex);
    // Refuses spare buttons and disabled ones, which include the caption and the items dimmed
    // because they do not match.
    if (!item || static_cast<unsigned>(mCurrentIndex) >= mUsedCount || !item->isEnabled())
        return;
    const std::string name = item->GetText();
    if (mSelected.count(name) != 0)
        mSelected.erase(name);
    else
    {
        if (!mData.mMultipleSelection && !mSelected.empty())
            ClearSelection();
        mSelected.insert(name);
    }
    StyleItem(mCurrentIndex);
    EmitListenersColor();
    EmitSelectionChanged();
}

std::vector<int> SmartFilledComponent::GetAvailableIndices() const
{
    std::vector<int> indices;
    for (unsigned k = 0; k < mUsedCount; ++k)
        if (mAvailable.count(mItems[k]->GetText()) != 0)
            indices.push_back(static_cast<int>(k));
    return indices;
}

// ---- the controller's view -----------------------------------------------------------------

bool SmartFilledComponent::IsPackPanel() const
{
    return mData.mTable == "Packs";
}

// Turns the selected names into a condition on the presets' key column. With column "pack", keys 3
// and 7 and joiner " OR " the result is "(pack=3 OR pack=7)". An empty text means no condition.
SqlText SmartFilledComponent::BuildCondition(const std::string& inJoiner, std::string&)
{
    if (mSelected.empty() && mData.mFilterColumn.empty())
        return {};
    SqlValues names(mSelected.begin(), mSelected.end());
    std::string marks;
    // One mark per name, so three names give "?, ?, ?"; the names are bound as values and may hold
    // quotes.
    for (std::size_t k = 0; k < names.size(); ++k)
        marks += k ? ", ?" : "?";
    std::string query = "SELECT key_id FROM " + mData.mTable + " WHERE name IN (" + (marks.empty() ? "''" : marks) + ")";
    if (!mData.mFilterColumn.empty())
        query += " AND " + mData.mFilterColumn + " = " + mData.mFilterValue;
    std::vector<std::string> keys;
    mController.GetConnection().executeForList(query, keys, names);
    std::string text;
    // The opening bracket takes the joiner's place before the first key. The keys are written into
    // the text, which is why the result carries no values.
    for (const std::string& key : keys)
        text += (text.empty() ? "(" : inJoiner) + mData.mColumn + "=" + key;
    return SqlText{text.empty() ? text : text + ")", {}};
}

SqlText SmartFilledComponent::BuildListQuery(const std::string& inFrom, const SqlText& inConditions,
                                             const std::string&)
{
    // Each name is probed: it is listed when a preset of it meets the conditions, which on a large
    // index is much faster than a DISTINCT over the joined presets.
    const std::size_t groupAt = inConditions.mText.find(" GROUP BY ");
    // A GROUP BY tail is split off so that the link to the outer row can join the WHERE part, and
    // is put back after it. " WHERE a=1 GROUP BY b" becomes " WHERE a=1 AND <column> = o.key_id
    // GROUP BY b", all inside the EXISTS. Without a tail the whole text is kept.
    SqlText where{inConditions.mText.substr(0, groupAt), inConditions.mValues};
    const std::string groupBy = groupAt == std::string::npos ? "" : inConditions.mText.substr(groupAt);
    where.mText += where.IsEmpty() ? " WHERE " : " AND ";
    where.mText += mData.mColumn + " = o.key_id";
    // A user pack may share its name with a factory pack, so pack names are made distinct; other
    // tables skip that work.
    SqlText query{std::string(IsPackPanel() ? "SELECT DISTINCT" : "SELECT") + " o.name FROM " + mData.mTable +
                      " o WHERE EXISTS (SELECT 1 FROM Preset_Id pi " + inFrom,
                  {}};
    query.Append(where);
    query.mText += groupBy + ")";
    if (!mData.mFilterColumn.empty())
        query.mText += " AND o." + mData.mFilterColumn + (mFilterOperator == 0 ? " = " : " != ") + mData.mFilterValue;
    // The pack named Factory comes first, then the other factory packs, then the user packs, each
    // group by name regardless of case. Other panels are sorted only when mSorted asks for it.
    if (IsPackPanel())
        query.mText += " ORDER BY o.name = 'Factory' DESC, o.factory DESC, LOWER(o.name) ASC";
    else if (mSorted)
        query.mText += " ORDER BY LOWER(o.name) ASC";
    return query;
}

// Looks at the panel and its direct parent only; a hidden component further up does not count.
bool SmartFilledComponent::IsShown() const
{
    return isVisible() && IsParentShown();
}

bool SmartFilledComponent::IsParentShown() const
{
    const juce::Component* parent = getParentComponent();
    return parent && parent->isVisible();
}

// Shows or hides the component that holds the panel, with everything else in it. Without a parent
// nothing happens.
void SmartFilledComponent::SetParentShown(bool inShown)
{
    if (juce::Component* parent = getParentComponent())
        parent->setVisible(inShown);
}

std::vector<int> SmartFilledComponent::GetShownItemIndexes() const
{
    std::vector<int> indexes;
    // Reads each item's own flag, so the answer is the same while the panel or its parent is
    // hidden. Dimmed items count, unlike in GetAvailableIndices.
    for (unsigned k = 0; k < mUsedCount; ++k)
        if (mItems[k]->isVisible())
            indexes.push_back(static_cast<int>(k));
    return indexes;
}

std::string SmartFilledComponent::GetItemText(int inIndex) const
{
    const FilterItem* item = GetItem(inIndex);
    // Spare buttons may still hold the text of an earlier fill, hence the check against
    // mUsedCount. DescribeHoveredItem relies on the empty string to tell that no item is current.
    return item && static_cast<unsigned>(inIndex) < mUsedCount ? item->GetText() : std::string();
}

void SmartFilledComponent::OpenFilter()
{
    Emit<void()>("OpenFilter");
}

int SmartFilledComponent::GetItemY(int inIndex) const
{
    const FilterItem* item = GetItem(inIndex);
    return item && static_cast<unsigned>(inIndex) < mUsedCount ? item->getY() : 0;
}

int SmartFilledComponent::GetItemHeight() const
{
    return static_cast<int>(static_cast<float>(mData.mItemHeight) * mScale);
}

int GetWindowY(const juce::Component& inComponent)
{
    const juce::Component* top = inComponent.getTopLevelComponent();
    // The component's origin in the coordinates of its outermost parent. A component without a
    // parent is its own top level and gets 0.
    return top ? top->getLocalPoint(&inComponent, juce::Point<int>()).y : inComponent.getY();
}

int SmartFilledComponent::GetWindowY() const
{
    // Qualified, because the member of the same name hides the free function here.
    return JuceCorvaneLib::GetWindowY(*this);
}

SCursorInfo SmartFilledComponent::DescribeHoveredItem() const
{
    const std::string text = GetItemText(mCurrentIndex);
    if (text.empty())
        return SCursorInfo{std::string(), GetTitle(), false};
    return SCursorInfo{text, GetTitle(), mSelected.count(text) != 0};
}

// ---- layout --------------------------------------------------------------------------------

void SmartFilledComponent::OnResized()
{
    SmartComponent::OnResized();
    // Scaling starts once the reference width is known, and is skipped while RefreshLayout sets
    // the panel's own bounds. With a reference width of 200, a width of 300 gives scale 1.5, and
    // an item height of 20 becomes 30.
    if (mScaling && !mLayingOut && mReferenceWidth > 0.0f)
    {
        mScale = static_cast<float>(getWidth()) / mReferenceWidth;
        const int height = GetItemHeight();
        for (auto& item : mItems)
        {
            // A square for now: the height is what the font follows, and the layout below sets the
            // real width.
            item->setSize(height, height);
            item->OnResized();
        }
    }
    RefreshLayout();
}

void SmartFilledComponent::RefreshLayout()
{
    if (mLayingOut)
        return;
    // Setting the bounds below calls OnResized, which calls this method again; the flag ends that
    // loop.
    mLayingOut = true;
    const int rows = mData.mColumns >= 1 ? LayoutGrid(mData.mColumns) : LayoutFlow();
    // With item height 20, padding 2, scale 1 and three rows this is 22 * 3 + 4 = 70. A grid
    // without visible items has no rows and shrinks to about a pixel, while the flowing layout
    // reports at least one row.
    int height = rows > 0 ? static_cast<int>(mScale * static_cast<float>((mData.mItemHeight + mData.mPadding) * rows +
                                                                          2 * mData.mPadding))
                          : static_cast<int>(mScale);
    // The layouts put at least a pixel between rows (and a grid of several columns its widened
    // gap): with a small padding the rows reach below that height, and the last ones would be cut.
    for (unsigned k = 0; k < mUsedCount; ++k)
        if (mItems[k]->isVisible())
            height = std::max(height, mItems[k]->getBottom());
    setBounds(getX(), getY(), getWidth(), height);
    mLayingOut = false;
    // Sent after the flag is cleared, so a listener that resizes the panel gets a full layout.
    Emit<void()>("Reorganized");
}

float SmartFilledComponent::ItemGap() const
{
    // At least one pixel, so neighbours never touch, even with a padding of 0 or a small scale.
    return std::max(1.0f, static_cast<float>(mData.mPadding) * mScale);
}

int SmartFilledComponent::LayoutGrid(int inColumns)
{
    const int width = getWidth();
    float gap = ItemGap();
    const int itemWidth = static_cast<int>((static_cast<float>(width) - static_cast<float>(inColumns - 1) * gap) /
                                           static_cast<float>(inColumns));
    // The pixels lost in rounding the item width go into the gaps, so the last column ends at the
    // panel's edge. Width 100, three columns and gap 1 give items of 32 and a gap of (100 - 96) /
    // 2 = 2, so x is 0, 34 and 68.
    if (inColumns >= 2)
        gap = static_cast<float>(width - itemWidth * inColumns) / static_cast<float>(inColumns - 1);
    const int itemHeight = GetItemHeight();
    int placed = 0;
    int rows = 0;
    for (unsigned k = 0; k < mUsedCount; ++k)
    {
        FilterItem& item = *mItems[k];
        if (!item.isVisible())
            continue;
        // Counted by items placed, not by index, so hidden items leave no hole. With three columns
        // the fifth visible item (placed is 4) goes to row 1, column 1.
        const int row = placed / inColumns;
        const int column = placed % inColumns;
        if (column == 0)
            ++rows;
        const int x = static_cast<int>(static_cast<float>(column) * (static_cast<float>(itemWidth) + gap));
        const int y = static_cast<int>(static_cast<float>(row * mData.mItemHeight) * mScale + static_cast<float>(row) * gap);
        item.setBounds(x, y, itemWidth, itemHeight);
        item.SetCornerSize(mCornerSize);
        item.SetBorderThickness(mBorderThickness);
        ++placed;
    }
    return rows;
}

int SmartFilledComponent::LayoutFlow()
{
    if (mUsedCount == 0)
        return 1;
    const float gap = ItemGap();
    const float height = static_cast<float>(mData.mItemHeight) * mScale;
    const bool rounded = GetCornerSize() > 0.0f && GetCorners() != 0;
    int x = 0;
    int rows = 1;
    for (unsigned k = 0; k < mUsedCount; ++k)
    {
        FilterItem& item = *mItems[k];
        // Done for hidden items too, so they have the right height when a filter shows them again.
        item.setSize(item.getWidth(), static_cast<int>(height));
        const std::string& text = item.GetText();
        if (text.empty())
            continue;
        // Measured on the shown text, which may be shorter than the item's name, plus a margin of
        // 10 and room for rounded corners.
        int width = item.GetFont().getStringWidth(ToJuceString(item.GetShownText())) + 10 +
                    (rounded ? static_cast<int>(GetCornerSize()) : 0);
        if (item.HasIcon() && !item.GetIconText().empty() && item.GetIconFont().getHeight() >= 1.0f)
            width += static_cast<int>(item.GetIconFont().getHeight()) + 8;
        // The add item does not get narrower than it is, whatever its text needs.
        if (text == GetAddItemText())
            width = std::max(width, item.getWidth());
        if (!item.isVisible())
            continue;
        // Short names still get a button twice as wide as it is high: at height 20, a text of 12
        // pixels asks for 22 and gets 40.
        width = std::max(width, 2 * static_cast<int>(height));
        if (static_cast<float>(x + width) + gap > static_cast<float>(getWidth()))
        {
            x = 0;
            ++rows;
        }
        item.setBounds(x, static_cast<int>(static_cast<float>(rows - 1) * (height + gap)), width, static_cast<int>(height));
        item.SetCornerSize(mCornerSize);
        item.SetBorderThickness(mBorderThickness);
        x += width + static_cast<int>(gap);
    }
    return rows;
}

// ---- build hooks ---------------------------------------------------------------------------

void SmartFilledComponent::UpdateAfterChildrenLoading()
{
    // A style's "resize-font" is the items' business: the panel's own font would follow the
    // panel's height, which grows with its rows, and items made after a refill would get it.
    SetResizeFont(false);
    // The drawables described for the panel are meant for its items: copies are kept as templates
    // for SetItemCount, and the panel's own are removed so that it does not draw them itself.
    mItemDrawables.clear();
    for (const auto& drawable : GetDrawables())
        mItemDrawables.push_back(SmartComponent::CopyDrawable(*drawable));
    mDrawables.clear();
}

void SmartFilledComponent::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    mMessagePopup = inRoot ? MessagePopup::Find(*inRoot) : nullptr;
    // The delete confirmation and its error reports need the popup, so a GUI without one fails at
    // loading and not at the first deletion.
    if (!mMessagePopup)
        throw std::runtime_error(std::string("Mandatory component ") + MessagePopup::kComponentName + " not found");
    // The width as loaded stands for scale 1; later widths are measured against it. Both lines
    // come before the OnResized below, which uses them.
    mReferenceWidth = static_cast<float>(getWidth());
    mScaling = true;
    if (!mData.mDefaultSelected.empty())
    {
        SelectItem(mData.mDefaultSelected);
        // SelectItem only changes the panel, so the results are refreshed here to match the
        // default selection.
        if (IPresetBrowserView* browser = mController.GetPresetBrowser())
            browser->UpdateResults(true, true);
    }
    OnResized();
    // SetItemCount signals this only when the panel is filled, so a panel without items reports it
    // once the whole GUI exists.
    if (mUsedCount == 0)
        Emit<void(int)>("IsEmpty", 1);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
