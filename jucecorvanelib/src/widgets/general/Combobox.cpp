/*
 * Lets the user choose one value of a discrete parameter from a popup menu or step through the
 * values by slots, and keeps the shown text in line with the parameter. Two numberings run through
 * the code: an item is the parameter's own index, an entry is a position in the menu, and
 * mParamToDisplay and mDisplayToParam translate between them. A click goes from mouseDown through
 * BuildMenu and PendingMenu, and the answer reaches the parameter in ApplyDisplayValue. Parameter
 * changes come back through ParameterChanged and UpdateViewFromModel. The main display order has
 * to be set before submenus are added, as these continue its entry numbers.
 */
#include "jucecorvanelib/src/widgets/general/Combobox.h"

#include "basictools/CException.h"
#include "basictools/StlUtils.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;
using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kUnit = "Combobox.cpp";

// The presenter PendingMenu falls back on. Show returns at once, and the result callback runs
// later from the message loop, with 0 when the menu closes without a choice.
class AsyncMenuPresenter : public IComboboxMenuPresenter
{
public:
    void Show(juce::Component&, juce::PopupMenu inMenu, const juce::PopupMenu::Options& inOptions,
              std::function<void(int)> inOnResult) override
    {
        inMenu.showMenuAsync(inOptions, std::move(inOnResult));
    }

    // JUCE leaves a menu open when its target component is deleted, and one shown at the mouse
    // has no target at all. Only one menu shows at a time: closing all closes the owner's.
    void Dismiss(juce::Component&) override { juce::PopupMenu::dismissAllActiveMenus(); }
};

// Looks the attribute up on the node and its style through GetAttribute; the default applies only
// when it is absent, so a present value is parsed in any case.
bool ReadBool(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle, const char* inName,
              bool inDefault)
{
    const auto* attribute = ub::GetAttribute(inName, inNode, inStyle);
    return attribute ? xml_tools::StringToBool(attribute->value(), inNode->name(), inName) : inDefault;
}

// The first inBytes bytes, backed off to a whole UTF-8 character.
std::string CutToBytes(const std::string& inText, std::size_t inBytes)
{
    // Besides saving work, this return guarantees that inText[end] below is a valid index.
    if (inText.size() <= inBytes)
        return inText;
    std::size_t end = inBytes;
    // UTF-8 continuation bytes have the form 10xxxxxx. While the first byte left out is one of
    // them, the cut lies inside a character and moves back. In "aéb" (61 C3 A9 62) a limit of 2
    // first meets A9, steps back to C3 and stops, which leaves "a". The result can therefore be
    // shorter than the limit, even empty.
    while (end > 0 && (static_cast<unsigned char>(inText[end]) & 0xC0u) == 0x80u)
        --end;
    return inText.substr(0, end);
}

} // namespace

// ---- PendingMenu

PendingMenu::PendingMenu(juce::Component& inOwner)
    : mOwner(inOwner), mPresenter(std::make_shared<AsyncMenuPresenter>()), mAlive(std::make_shared<bool>(true))
{
}

// Dismisses only while an answer is still pending, because Dismiss of the default presenter closes
// the active menus of the whole application. mAlive goes away with the object, and an answer that
// arrives afterwards is dropped.
PendingMenu::~PendingMenu()
{
    // A menu left on screen would outlive its owner and choose for nothing.
    if (mShown)
        mPresenter->Dismiss(mOwner);
}

// Null brings back the default presenter, so mPresenter can be used without a check.
void PendingMenu::SetPresenter(std::shared_ptr<IComboboxMenuPresenter> inPresenter)
{
    mPresenter = inPresenter ? std::move(inPresenter) : std::make_shared<AsyncMenuPresenter>();
}

// Hands the menu to the presenter and wraps the answer, so that it reaches inOnResult only while
// this object exists.
void PendingMenu::Show(juce::PopupMenu inMenu, const juce::PopupMenu::Options& inOptions,
                       std::function<void(int)> inOnResult)
{
    // The callback holds only a weak reference to the token. A strong one would keep it from
    // expiring, and the callback could no longer tell that the owner is gone.
    const std::weak_ptr<bool> alive = mAlive;
    const std::string owner = mOwner.getName().toStdString();
    // Set before the presenter runs: one that answers inside its Show clears the flag in the
    // callback, and setting it afterwards would leave it true with no menu open.
    mShown = true;
    mPresenter->Show(mOwner, std::move(inMenu), inOptions,
                     [this, alive, owner, onResult = std::move(inOnResult)](int inResult) {
                         // Has to come before any use of this, which may already be destroyed.
                         if (alive.expired())
                             return;
                         mShown = false;
                         widgetlog::Guarded(owner, "menu result", [&] { onResult(inResult); });
                     });
}

// ---- ComboboxIconItem

ComboboxIconItem::ComboboxIconItem(const std::string& inName) : SmartComponent(inName)
{
    SetText(inName);
}

// A custom menu item sits inside a PopupMenu::CustomComponent, and that parent knows whether the
// row is highlighted. The hover colour is used only for a highlighted row that is not selected, so
// the current entry keeps its active background under the mouse. Without such a parent the item is
// drawn as not highlighted.
void ComboboxIconItem::Draw(juce::Graphics& inGraphics)
{
    auto* holder = dynamic_cast<juce::PopupMenu::CustomComponent*>(getParentComponent());
    const bool highlighted = holder && holder->isItemHighlighted();
    inGraphics.setColour(!highlighted || mSelected ? GetBackgroundColour() : GetHoverColour());
    inGraphics.fillRect(getLocalBounds());
    PaintText(inGraphics);
}

// ---- Combobox

Combobox::Combobox(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   std::uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this), mMenu(*this)
{
    SetClickOnMouseDown(true);
    CheckParamIsDiscrete(inParamId);
    // Must be registered before the first refresh below: UpdateTextValue dereferences mSwitchIdx
    // without a check.
    mSwitchIdx = RegisterSignal<void(int)>("SwitchIdx");
    const std::string name = inName;
    RegisterSlot<void()>("SetNextItem", [this, name] { widgetlog::Guarded(name, "SetNextItem", [this] { SetNextItem(); }); });
    RegisterSlot<void()>("SetPreviousItem", [this, name] {
        widgetlog::Guarded(name, "SetPreviousItem", [this] { SetPreviousItem(); });
    });
    RegisterSlot<void(int)>("SwitchToIdx", [this, name](int inIndex) {
        widgetlog::Guarded(name, "SwitchToIdx", [this, inIndex] { SwitchToIdx(inIndex); });
    });
    RegisterSlot<void(int, int)>("SetItemDisabled", [this](int inEntry, int inFlag) { SetItemDisabled(inEntry, inFlag != 0); });
    // One flag for each item, indexed by entry. The size is fixed here, and SetItemDisabled
    // ignores indices beyond it.
    mDisabledItems.assign(static_cast<std::size_t>(std::max(0, ItemCount())), false);
    // Starts with the identity mapping, so a combobox without a display-order attribute lists its
    // items in index order.
    ResetDisplayOrder();
    mDisplayValue = 0;
    UpdateViewFromModel();
    UpdateTextValue();
    SetShowParamTooltip(false);
}

Combobox::~Combobox() = default;

// The caller owns the result. Until release() the unique_ptr holds it, so an exception from a
// malformed attribute destroys the half-configured combobox.
Combobox* Combobox::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    auto combobox = std::make_unique<Combobox>(inTitle, inShared.mParamControllerGenerator, params.mParamId);
    ub::ApplyStyleAndMacroParam(inNode, inTitle, inShared, params, combobox.get(), false);
    combobox->SetMidiLearnCallbacks(inShared.mMidiAssignmentManager, combobox.get());
    combobox->ReadAttributes(inNode, inShared);
    if (inShared.mParamTooltipManager && params.mShowParamTooltip)
        inShared.mParamTooltipManager->RecordComponent(combobox.get(), combobox.get());
    return combobox.release();
}

// Reads the attributes in a fixed order where it matters: display-order resets the entry count and
// the submenus then append to it.
void Combobox::ReadAttributes(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared)
{
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    if (const auto* nbChar = ub::GetAttribute("nb-char-max", inNode, style))
        mNbCharMax = xml_tools::LeadingInt(nbChar);
    // Without the attribute the height is -1. Values below 1 mean no fixed row height, which
    // BuildMenu, mouseDown and UpdateAfterChildrenLoading test for.
    mItemHeight = static_cast<std::int32_t>(
        widgetattributes::GetNumber("item-height", inNode, style, inShared, -1.0, ub::kMaxInt));
    mHeader = ReadBool(inNode, style, "header", true);
    if (const auto* text = ub::GetAttribute("default-text", inNode, style))
        mDefaultText = text->value();
    mUsesIcon = ReadBool(inNode, style, "uses-icon", false);
    if (mUsesIcon)
        if (const auto* colour = ub::GetAttribute("bg-active-color", inNode, style))
            mBgActiveColour = AColour::ColourFromAttribute(colour, inShared);
    if (const auto* header = ub::GetAttribute("header-name", inNode, style))
        mHeaderName = header->value();
    if (const auto* order = ub::GetAttribute("display-order", inNode, style))
        SetDisplayOrder(xml_tools::ReplaceConstants(order->value(), inShared.mStringConstants));
    // A submenu needs both a title and a display-order; one that lacks either is skipped without
    // an error.
    for (auto* submenu = inNode->first_node("submenu"); submenu; submenu = submenu->next_sibling("submenu"))
    {
        const auto* title = xml_tools::FindAttribute(submenu, "title");
        const auto* order = xml_tools::FindAttribute(submenu, "display-order");
        if (title && order)
            AddSubMenu(title->value(), order->value());
    }
    mShowPopup = ReadBool(inNode, style, "show-popup", true);
    // The constructor already set a text, before nb-char-max and default-text were known, so it is
    // built again here.
    UpdateTextValue();
}

int Combobox::ItemCount()
{
    return GetParameterController(ParamId())->GetNbDiscreteValues();
}

// Maps entry i to item i and back, with all entries on the main level. A negative item count is
// treated as zero and leaves both tables empty.
void Combobox::ResetDisplayOrder()
{
    const int n = std::max(0, ItemCount());
    mParamToDisplay.resize(static_cast<std::size_t>(n));
    mDisplayToParam.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        mParamToDisplay[static_cast<std::size_t>(i)] = i;
        mDisplayToParam[static_cast<std::size_t>(i)] = i;
    }
    mMainCount = static_cast<std::uint64_t>(n);
}

// Turns one token into an item index and checks that the entry it will fill exists too. Both
// bounds matter, since callers use the two numbers as table indices straight away. Throws
// CException when either is out of range.
std::int32_t Combobox::ParseOrderToken(const std::string& inOrder, const std::string& inToken, std::uint32_t inEntry,
                                       int inCount)
{
    const std::string name = getName().toStdString();
    const std::int32_t item = widgetattributes::GetWholeNumber(inToken, "combobox " + name + ": display-order");
    const std::string prefix = "display-order " + inOrder + " attribute on component " + name;
    // The unsigned comparison catches negative numbers as well: -1 becomes 4294967295, which is
    // not below any count.
    if (static_cast<std::uint32_t>(item) >= static_cast<std::uint32_t>(inCount))
        throw CException(prefix + " out of order for indexParam " + std::to_string(item), kUnit, __LINE__);
    if (inEntry >= static_cast<std::uint32_t>(inCount))
        throw CException(prefix + " out of order for indexDisplay " + std::to_string(inEntry), kUnit, __LINE__);
    return item;
}

// Fills both tables from a list such as "2_0". With four items, entry 0 is item 2 and entry 1 is
// item 0, while items 1 and 3 keep kNoEntry and do not appear. mEntryCount and mMainCount are then
// both 2. More tokens than items throw CException.
void Combobox::SetDisplayOrder(const std::string& inOrder)
{
    const int n = std::max(0, ItemCount());
    mParamToDisplay.assign(static_cast<std::size_t>(n), kNoEntry);
    mDisplayToParam.assign(static_cast<std::size_t>(n), kNoEntry);
    std::vector<std::string> tokens;
    stlutils::tokenize(inOrder, tokens, "_", false);
    if (tokens.size() > static_cast<std::size_t>(n))
        throw CException("display-order " + inOrder + " attribute on component " + getName().toStdString() +
                             " not well formed (idxVstX_idxVstY_...)",
                         kUnit, __LINE__);
    mEntryCount = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i)
    {
        const std::int32_t item = ParseOrderToken(inOrder, tokens[i], static_cast<std::uint32_t>(i), n);
        mParamToDisplay[static_cast<std::size_t>(item)] = static_cast<std::int32_t>(i);
        mDisplayToParam[i] = item;
        ++mEntryCount;
    }
    mMainCount = mEntryCount;
    UpdateViewFromModel();
}

// Appends entries after those already placed and leaves mMainCount alone, so they appear only
// inside the submenu. After the main order "2_0" of four items, a submenu "3_1" takes entries 2
// and 3 and raises mEntryCount to 4. A further token would throw in ParseOrderToken, as no entry
// is left.
void Combobox::AddSubMenu(const std::string& inTitle, const std::string& inOrder)
{
    const int n = std::max(0, ItemCount());
    std::vector<std::string> tokens;
    stlutils::tokenize(inOrder, tokens, "_", false);
    if (tokens.size() > static_cast<std::size_t>(n))
        throw CException("display-order " + inOrder + " attribute on component " + getName().toStdString() +
                             " not well formed (idxVstX_idxVstY_...)",
                         kUnit, __LINE__);
    SSubMenu submenu{inTitle, {}, true};
    for (const std::string& token : tokens)
    {
        const std::int32_t item = ParseOrderToken(inOrder, token, mEntryCount, n);
        const std::int32_t entry = static_cast<std::int32_t>(mEntryCount);
        submenu.mEntries.push_back(entry);
        mParamToDisplay[static_cast<std::size_t>(item)] = entry;
        mDisplayToParam[static_cast<std::size_t>(entry)] = item;
        ++mEntryCount;
    }
    // Stored only after all its tokens were accepted; an exception above adds no submenu record.
    mSubMenus.push_back(std::move(submenu));
}

// Derives the displayed entry from the parameter's 0..1 value. Values outside that range are
// logged and clamped before they are used for an index.
void Combobox::UpdateViewFromModel()
{
    IParameterController* controller = GetParameterController(ParamId());
    const int n = controller->GetNbDiscreteValues();
    // A changed item count makes the old tables unusable as an index, so the order goes back to
    // the identity.
    if (mParamToDisplay.size() != static_cast<std::size_t>(std::max(0, n)))
        ResetDisplayOrder();
    float value = controller->GetValue();
    if (value < 0.0f)
    {
        WIDGET_LOG_AT("gui", kLogError, "UpdateViewFromModel", "Combobox updated to a negative value",
                      widgetlog::Named("getName()", getName()), widgetlog::Named("param_value", value));
        value = 0.0f;
    }
    else if (value > 1.0f)
    {
        WIDGET_LOG_AT("gui", kLogError, "UpdateViewFromModel", "Combobox updated to a > 1 value",
                      widgetlog::Named("getName()", getName()), widgetlog::Named("param_value", value));
        value = 1.0f;
    }
    int item = 0;
    // Splits 0..1 into n equal bands. With five items 0.75 gives 3.75 and so item 3; 1.0 gives 5
    // and is held at 4 by the upper bound.
    if (n > 0)
        item = std::max(0, std::min(n - 1, static_cast<int>(value * static_cast<float>(n))));
    // An item left out of the display order yields kNoEntry here, and then no menu entry is marked
    // as current.
    mDisplayValue = mParamToDisplay.empty() ? 0 : mParamToDisplay[static_cast<std::size_t>(item)];
    UpdateTextValue();
}

// Takes the item from the controller, not from mDisplayValue, so an item without a menu entry
// still shows its name. A negative nb-char-max means no limit. Both signals go out on each
// successful refresh, even when the item is the same; for an invalid index the old text stays and
// neither is sent.
void Combobox::UpdateTextValue()
{
    IParameterController* controller = GetParameterController(ParamId());
    const int item = controller->GetDiscreteIndex();
    const std::vector<std::string> names = controller->GetItemNames();
    if (item != -1 && item >= 0 && static_cast<std::size_t>(item) < names.size())
    {
        const std::string& full = names[static_cast<std::size_t>(item)];
        std::string shown = full;
        if (mNbCharMax >= 0)
            shown = CutToBytes(full, static_cast<std::size_t>(mNbCharMax));
        // The component's own text signal would carry the cut text: the full name goes out below.
        ADrawable::SetText(mDefaultText.empty() ? shown : mDefaultText);
        Emit<void(const std::string&)>("TextChanged", full);
        (*mSwitchIdx)(item);
        repaint();
        return;
    }
    WIDGET_LOG_AT("parameters", kLogError, "UpdateTextValue", "Combobox::UpdateTextValue failed",
                  widgetlog::Named("item_index", item), widgetlog::Named("getName()", getName()),
                  widgetlog::Named("GetParameterController().GetTextArray().size()", static_cast<int>(names.size())));
    repaint();
}

void Combobox::ParameterChanged(std::uint32_t)
{
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [this] { UpdateViewFromModel(); });
}

// Returns the item behind the displayed entry: -1 when there is none or the entry is invalid, and
// 0 when the tables are empty.
int Combobox::GetParamIdxDisplayed()
{
    if (mDisplayValue == kNoEntry)
        return -1;
    if (mDisplayToParam.empty())
        return 0;
    if (mDisplayValue >= 0 && static_cast<std::size_t>(mDisplayValue) < mDisplayToParam.size())
        return mDisplayToParam[static_cast<std::size_t>(mDisplayValue)];
    WIDGET_LOG_AT("parameters", kLogError, "GetParamIdxDisplayed", "Combobox::UpdateTextValue failed - invalid mDisplayValue",
                  widgetlog::Named("mDisplayValue", mDisplayValue),
                  widgetlog::Named("mDisplayToParam.size()", static_cast<int>(mDisplayToParam.size())));
    return -1;
}

// Takes an item index, not a menu entry, so the display order plays no part. An index out of range
// is logged and changes nothing.
void Combobox::SwitchToIdx(int inItemIndex)
{
    const int n = ItemCount();
    if (inItemIndex < 0 || inItemIndex >= n)
    {
        // A value outside 0..1 would reach the parameter.
        WIDGET_LOG_AT("parameters", kLogError, "SwitchToIdx", "item index out of range",
                      widgetlog::Named("inIdx", inItemIndex), widgetlog::Named("getName()", getName()));
        return;
    }
    // Spreads the items over 0..1 with both ends included: item 2 of 5 becomes 0.5. A single item
    // is handled apart, since 0/0 is not a number.
    const float value = n == 1 ? 0.0f : static_cast<float>(inItemIndex) / static_cast<float>(n - 1);
    SetAllValues(true, value);
    if (mValueChangedWithParamId)
        (*mValueChangedWithParamId)(static_cast<int>(ParamId()), value);
}

// The index is a menu entry, not an item. The flag takes effect in BuildMenu; stepping and
// SwitchToIdx do not consult it.
void Combobox::SetItemDisabled(int inEntry, bool inDisabled)
{
    if (inEntry < 0 || static_cast<std::size_t>(inEntry) >= mDisabledItems.size())
        return;
    mDisabledItems[static_cast<std::size_t>(inEntry)] = inDisabled;
}

bool Combobox::IsItemDisabled(int inEntry) const
{
    return inEntry >= 0 && static_cast<std::size_t>(inEntry) < mDisabledItems.size() &&
           mDisabledItems[static_cast<std::size_t>(inEntry)];
}

// Counts submenu entries too, so stepping runs on from the main level into the submenus.
std::uint32_t Combobox::StepCount()
{
    // Without a display order the entries are the items in index order.
    return mEntryCount > 0 ? mEntryCount : static_cast<std::uint32_t>(std::max(0, ItemCount()));
}

void Combobox::SetNextItem()
{
    const std::uint32_t count = StepCount();
    if (count == 0)
        return;
    // Wraps from the last entry to the first: with four entries, 3 leads to 0. The unsigned sum
    // also turns -1 into 0, so a step from there lands on the first entry.
    mDisplayValue = static_cast<std::int32_t>((static_cast<std::uint32_t>(mDisplayValue) + 1u) % count);
    ApplyDisplayValue();
}

void Combobox::SetPreviousItem()
{
    const std::int64_t count = StepCount();
    if (count == 0)
        return;
    // Signed 64-bit arithmetic is needed here: from entry 0 the remainder is -1, and adding a
    // count of 3 gives 2. In unsigned 32-bit arithmetic 0 - 1 would be 4294967295, whose remainder
    // by 3 is 0, and the step would go nowhere.
    std::int64_t entry = (static_cast<std::int64_t>(mDisplayValue) - 1) % count;
    if (entry < 0)
        entry += count;
    mDisplayValue = static_cast<std::int32_t>(entry);
    ApplyDisplayValue();
}

// Writes the item behind mDisplayValue to the parameter; menu choices and both step slots end
// here. An entry without an item returns before BeginEdit, so no gesture is left open.
void Combobox::ApplyDisplayValue()
{
    IParameterController* controller = GetParameterController(ParamId());
    const int n = controller->GetNbDiscreteValues();
    int item = 0;
    if (!mDisplayToParam.empty())
    {
        if (mDisplayValue < 0 || static_cast<std::size_t>(mDisplayValue) >= mDisplayToParam.size() ||
            mDisplayToParam[static_cast<std::size_t>(mDisplayValue)] < 0)
        {
            WIDGET_LOG_AT("parameters", kLogError, "ApplyDisplayValue", "entry without item",
                          widgetlog::Named("mDisplayValue", mDisplayValue), widgetlog::Named("getName()", getName()));
            return;
        }
        item = mDisplayToParam[static_cast<std::size_t>(mDisplayValue)];
    }
    const float value = n <= 1 ? 0.0f : static_cast<float>(item) / static_cast<float>(n - 1);
    // The gesture is opened and closed even if the value is already set. Only the write depends on
    // a change, and the signal below is sent in both cases.
    controller->BeginEdit();
    if (value != controller->GetValue())
        SetAllValues(true, value);
    controller->EndEdit();
    if (mValueChangedWithParamId)
        (*mValueChangedWithParamId)(static_cast<int>(ParamId()), value);
}

void Combobox::SetMenuPresenter(std::shared_ptr<IComboboxMenuPresenter> inPresenter)
{
    mMenu.SetPresenter(std::move(inPresenter));
}

// Builds the menu so that the result id is the entry plus one, because PopupMenu reserves 0 for no
// choice. The menu only refers to its custom components, so outIconItems takes ownership of them
// and has to outlive the menu.
juce::PopupMenu Combobox::BuildMenu(std::vector<std::unique_ptr<ComboboxIconItem>>& outIconItems)
{
    IParameterController* controller = GetParameterController(ParamId());
    const std::vector<std::string> names = controller->GetItemNames();
    auto nameOf = [&names, this](std::int64_t inEntry) -> std::string {
        if (inEntry < 0 || static_cast<std::size_t>(inEntry) >= mDisplayToParam.size())
            return {};
        const std::int32_t item = mDisplayToParam[static_cast<std::size_t>(inEntry)];
        return item >= 0 && static_cast<std::size_t>(item) < names.size() ? names[static_cast<std::size_t>(item)]
                                                                           : std::string();
    };
    juce::PopupMenu menu;
    if (mHeader)
        menu.addSectionHeader(mHeaderName.empty() ? controller->GetCurrentName() : mHeaderName);
    for (std::uint64_t i = 0; i < mMainCount; ++i)
    {
        const int entry = static_cast<int>(i);
        const bool current = entry == mDisplayValue;
        if (!mUsesIcon)
        {
            // The current entry stays enabled and ticked even when it is flagged as disabled.
            menu.addItem(entry + 1, nameOf(entry), current || !IsItemDisabled(entry), current);
            continue;
        }
        auto item = std::make_unique<ComboboxIconItem>(nameOf(entry));
        item->UpdateFontRatio(GetFont());
        item->SetHoverColour(GetHoverColour());
        item->SetTextColour(GetTextColour());
        item->SetIgnoreAlphaOnHitTest(true);
        item->setRepaintsOnMouseActivity(GetHoverColour().getAlpha() != 0);
        if (current)
        {
            item->SetBackgroundColour(mBgActiveColour);
            item->SetSelected(true);
        }
        // The row height follows the combobox: an item-height of 24 on a component 30 high gives a
        // scale of 0.8, and at a height of 60 the rows become 48. Without an item-height, rows are
        // as high as the combobox.
        const int height = mItemHeight >= 1 ? static_cast<int>(static_cast<float>(getHeight()) * mItemScale) : getHeight();
        menu.addCustomItem(entry + 1, *item, getWidth(), height, true);
        outIconItems.push_back(std::move(item));
    }
    // Submenu ids run on from the main level and must still equal entry plus one, which mouseDown
    // relies on. This holds because AddSubMenu numbers entries consecutively and the records are
    // visited in the same order.
    int id = static_cast<int>(mMainCount);
    for (const SSubMenu& record : mSubMenus)
    {
        juce::PopupMenu submenu;
        for (std::int32_t entry : record.mEntries)
        {
            const bool current = entry == mDisplayValue;
            submenu.addItem(++id, nameOf(entry), current || !IsItemDisabled(entry), current);
        }
        menu.addSubMenu(record.mTitle, submenu, record.mEnabled);
    }
    menu.setLookAndFeel(&getLookAndFeel());
    return menu;
}

// Tells whether a click may go on to the menu. SelectForAssignment is called first for any click,
// so it also sees clicks on a disabled combobox. A click taken for assignment, or made in assign
// mode, is refused without a log entry; the other refusals are logged.
bool Combobox::AcceptsClick(const juce::MouseEvent& inEvent)
{
    IParameterController* controller = GetParameterController(ParamId());
    const bool assigning = controller->SelectForAssignment(inEvent.mods.isRightButtonDown());
    auto* midi = GetMidiAssignable();
    if (assigning || (midi && midi->IsInAssignMode()))
        return false;
    if (!isEnabled() || !controller->IsDefined() || controller->GetItemNames().empty())
    {
        CLog::getInstance()->buildLog("parameters", kLogError, widgetlog::Named("isEnabled()", isEnabled() ? 1 : 0),
                                      widgetlog::Named("GetParameterController().IsValid()", controller->IsDefined() ? 1 : 0));
        return false;
    }
    return true;
}

// Prepares the menu in one guarded step and shows it in another. open becomes true only after
// BuildMenu has returned, so a refused click or a combobox with show-popup off shows nothing. The
// base class still handles the click when the popup is off.
void Combobox::mouseDown(const juce::MouseEvent& inEvent)
{
    bool open = false;
    auto iconItems = std::make_shared<std::vector<std::unique_ptr<ComboboxIconItem>>>();
    juce::PopupMenu menu;
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        if (!AcceptsClick(inEvent))
            return;
        SmartComponent::mouseDown(inEvent);
        if (!mShowPopup)
            return;
        menu = BuildMenu(*iconItems);
        open = true;
    });
    if (!open)
        return;
    auto options = juce::PopupMenu::Options().withTargetComponent(this).withMinimumWidth(0);
    if (mItemHeight >= 1)
        options = options.withMaximumNumColumns(1).withStandardItemHeight(
            ub::ToPixels(static_cast<float>(mItemHeight) * GetRenderingScale()));
    // The answer arrives after mouseDown has returned, when the combobox may be deleted; the
    // SafePointer is then null.
    juce::Component::SafePointer<Combobox> safe(this);
    // The answer holds the icon items: they live as long as the menu that shows them.
    auto onResult = [safe, iconItems](int inResult) {
        // Skips 0, the result of a menu closed without a choice. Otherwise the id is turned back
        // into an entry, so 3 selects entry 2.
        if (safe && inResult > 0)
        {
            safe->mDisplayValue = inResult - 1;
            safe->ApplyDisplayValue();
        }
    };
    widgetlog::Guarded(getName().toStdString(), "mouseDown",
                       [&] { mMenu.Show(std::move(menu), options, std::move(onResult)); });
}

// Fixes the ratio of row height to component height at load time, so later rows scale with the
// component. The height check avoids a division by zero.
void Combobox::UpdateAfterChildrenLoading()
{
    if (mItemHeight >= 1 && getHeight() > 0)
        mItemScale = static_cast<float>(mItemHeight) / static_cast<float>(getHeight());
}

// Adds the assignment overlay on top of the normal drawing when PaintAssignOverlay returns true.
// The last drawImage argument makes the image's alpha channel a mask for the current brush, so the
// overlay takes the shape of the background; without an image the whole area is filled.
void Combobox::Draw(juce::Graphics& inGraphics)
{
    SmartComponent::Draw(inGraphics);
    auto* midi = GetMidiAssignable();
    if (!midi || !midi->PaintAssignOverlay(inGraphics))
        return;
    const auto area = getLocalBounds().toFloat();
    const juce::Image image = GetImage("bg-image");
    if (image.isValid())
        inGraphics.drawImage(image, area, juce::RectanglePlacement::stretchToFit, true);
    else
        inGraphics.fillRect(area);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
