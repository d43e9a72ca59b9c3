/*
 * Opens an existing panel component in place of a menu and turns clicks on its numbered buttons
 * into parameter changes. Create finds the panel by name under the root view, and the constructor
 * then listens to the panel, its close button and one button per item. UpdateAfterChildrenLoading
 * has to run before the first opening, because it turns the position into fractions that
 * PlaceCustomComponent multiplies back into pixels. A press opens the panel, an item click stores
 * the entry and applies it through the base class, and a timer closes the panel afterwards. Clicks
 * count only while mOpen is true.
 */
#include "jucecorvanelib/src/widgets/general/ComboboxCustom.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;
using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kUnit = "ComboboxCustom.cpp";

} // namespace

ComboboxCustom::ComboboxCustom(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               std::uint32_t inParamId, SmartComponent* inCustomComponent, float inX, float inY,
                               bool inRelative)
    : Combobox(inName, inGenerator, inParamId), ISmartComponentListener(inName + "_Listener"),
      mCustomComponent(inCustomComponent), mX(inX), mY(inY), mRelative(inRelative)
{
    if (!mCustomComponent)
        throw CException("The window associated to ComboboxCustom " + inName +
                             " has not been found. It needs to be defined in the root XML",
                         kUnit, __LINE__);
    mCustomComponent->AddListener(this);
    // The close button is optional: the pointer stays null when the panel has no Button of that
    // name. For a panel named "Modes" the name looked for is "Modes_Close".
    mCloseButton =
        dynamic_cast<Button*>(mCustomComponent->FindChild(mCustomComponent->getName().toStdString() + "_Close", true));
    if (mCloseButton)
        mCloseButton->AddListener(this);
    RegisterSlot<void()>("CloseCustomComp", [this] {
        widgetlog::Guarded(getName().toStdString(), "CloseCustomComp", [this] {
            if (mCustomComponent)
                mCustomComponent->CloseComponent({});
        });
    });
    LinkItemButtons();
}

ComboboxCustom::~ComboboxCustom()
{
    // The timer goes first so that no delayed close can start during teardown. The panel and its
    // buttons are not owned here, so this object takes itself off their listener lists instead of
    // deleting them.
    stopTimer();
    StopListeningToItems();
    if (mCloseButton)
        mCloseButton->RemoveListener(this);
    if (mCustomComponent)
        mCustomComponent->RemoveListener(this);
}

ComboboxCustom* ComboboxCustom::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                       DeclarativeUI::SShared& inShared)
{
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const auto* customName = ub::GetAttribute("custom-comp", inNode, style);
    xml_tools::ThrowIfAttributeMissing(customName, kUnit, __LINE__, "custom-comp", inTitle);
    const std::string name = customName->value();
    // The panel is looked up while the description is still being built, so it has to be loaded
    // before this combo box; otherwise the lookup ends in one of the two exceptions.
    SmartComponent* root = inShared.mRootView;
    if (!root || root->getNumChildComponents() == 0)
        throw CException("The RootComponent has not yet loaded its children so the custom component " + name +
                             " cannot be found. \nPlease move the custom component definition outside of this component",
                         kUnit, __LINE__);
    SmartComponent* custom = root->FindChild(name, true);
    if (!custom)
        throw CException("The custom component " + name + " has not been found.", kUnit, __LINE__);
    // Both coordinates left at -1 mean that no place was given; UpdateAfterChildrenLoading then
    // puts the panel directly above the combo box.
    float x = -1.0f;
    float y = -1.0f;
    bool relative = false;
    // The inner cast drops the fraction, so 12.7 becomes 12. The close flags below go through the
    // same lambda: a value of 0.5 becomes 0 and counts as off.
    auto number = [&](const char* inName) {
        return static_cast<float>(static_cast<int>(widgetattributes::GetNumber(inName, inNode, style, inShared, 0.0, ub::kMaxFloat)));
    };
    if (ub::GetAttribute("custom-comp-x-rel", inNode, style))
    {
        x = number("custom-comp-x-rel");
        relative = true;
    }
    if (ub::GetAttribute("custom-comp-x", inNode, style))
        x = number("custom-comp-x");
    if (ub::GetAttribute("custom-comp-y-rel", inNode, style))
    {
        y = number("custom-comp-y-rel");
        relative = true;
    }
    if (ub::GetAttribute("custom-comp-y", inNode, style))
        y = number("custom-comp-y");
    auto combobox = std::make_unique<ComboboxCustom>(inTitle, inShared.mParamControllerGenerator, params.mParamId, custom,
                                                     x, y, relative);
    ub::ApplyStyleAndMacroParam(inNode, inTitle, inShared, params, combobox.get(), false);
    combobox->SetMidiLearnCallbacks(inShared.mMidiAssignmentManager, combobox.get());
    if (ub::GetAttribute("close-on-click", inNode, style))
        combobox->mCloseOnClick = number("close-on-click") > 0.0f;
    if (ub::GetAttribute("close-on-double-click", inNode, style))
        combobox->mCloseOnDoubleClick = number("close-on-double-click") > 0.0f;
    if (inShared.mParamTooltipManager && params.mShowParamTooltip)
        inShared.mParamTooltipManager->RecordComponent(combobox.get(), combobox.get());
    return combobox.release();
}

// Emptying the list together with the deregistration keeps a later call from touching the same
// buttons again.
void ComboboxCustom::StopListeningToItems()
{
    for (Button* button : mItemButtons)
        if (button)
            button->RemoveListener(this);
    mItemButtons.clear();
}

// Starts from an empty list, so it can be called again after the item count changes without
// registering twice on a button.
void ComboboxCustom::LinkItemButtons()
{
    StopListeningToItems();
    if (!mCustomComponent)
        return;
    const int n = ItemCount();
    const std::string prefix = mCustomComponent->getName().toStdString() + "_Item";
    // Button names count from 1 and list positions from 0: "_Item1" sits at position 0, and that
    // position is what the click handlers store as the entry.
    for (int i = 1; i <= n; ++i)
    {
        const std::string name = prefix + std::to_string(i);
        auto* button = dynamic_cast<Button*>(mCustomComponent->FindChild(name, true));
        // Buttons found before the missing one stay in the list. Its size then differs from the
        // item count, which makes the next accepted press try the linking again.
        if (!button)
            throw CException("The item has not been defined " + name + " for component " + getName().toStdString(), kUnit,
                             __LINE__);
        button->AddListener(this);
        mItemButtons.push_back(button);
    }
}

void ComboboxCustom::UpdateItemButtons()
{
    // The list position is compared directly with mDisplayValue, so at most one button is on: a
    // value of 2 lights "_Item3", and a value outside the list lights none.
    for (std::size_t i = 0; i < mItemButtons.size(); ++i)
    {
        mItemButtons[i]->SetToggleState(static_cast<std::int32_t>(i) == mDisplayValue);
        mItemButtons[i]->setEnabled(!IsItemDisabled(static_cast<int>(i)));
    }
}

// mX and mY hold pixels on entry and fractions of the panel's parent on return, so the conversion
// is meant to run once. Both components need a parent and their final sizes by then.
void ComboboxCustom::UpdateAfterChildrenLoading()
{
    Combobox::UpdateAfterChildrenLoading();
    juce::Component* parent = mCustomComponent ? mCustomComponent->getParentComponent() : nullptr;
    if (!getParentComponent() || !parent)
        throw CException("Shoud never happened, a component has always a parent", kUnit, __LINE__);
    // The combo box and the panel may sit in different parents, so the position is converted into
    // the coordinates of the panel's parent before the two are compared.
    const juce::Point<int> own = parent->getLocalPoint(getParentComponent(), getPosition());
    // With the combo box at y 200 and a panel 120 high, the panel goes to y 80 and its bottom edge
    // meets the top of the combo box. If just one coordinate was given and it is absolute, the
    // other is still -1 and fails the checks below.
    if (mX == -1.0f && mY == -1.0f)
    {
        mX = static_cast<float>(own.x);
        mY = static_cast<float>(own.y - mCustomComponent->getHeight());
    }
    else if (mRelative)
    {
        // An offset of (10, 30) from a combo box at (100, 200) gives (110, 230).
        mX += static_cast<float>(own.x);
        mY += static_cast<float>(own.y);
    }
    const int width = parent->getWidth();
    const int height = parent->getHeight();
    const int w = mCustomComponent->getWidth();
    const int h = mCustomComponent->getHeight();
    const std::string name = getName().toStdString();
    // The limits are tested in pixels, before the division below. Touching the edge is allowed: a
    // panel 200 wide at x 600 fits a parent of 800, while x 601 throws.
    if (mX < 0.0f)
        throw CException("Custom Component not well positionned - x:" + numbertext::FixedText(mX), kUnit, __LINE__);
    if (mX + static_cast<float>(w) > static_cast<float>(width))
        throw CException("Custom Component too large - x:" + numbertext::FixedText(mX) + " w:" + std::to_string(w) +
                             " pw:" + std::to_string(width) + " for component " + name,
                         kUnit, __LINE__);
    if (mY < 0.0f)
        throw CException("Custom Component not well positionned - y:" + numbertext::FixedText(mY), kUnit, __LINE__);
    if (mY + static_cast<float>(h) > static_cast<float>(height))
        throw CException("Custom Component too high - y:" + numbertext::FixedText(mY) + " h:" + std::to_string(h) +
                             " ph:" + std::to_string(height) + " for component " + name,
                         kUnit, __LINE__);
    // As a fraction the place follows a resized parent: 600 of 800 is stored as 0.75 and opens at
    // 750 once the parent is 1000 wide.
    mX /= static_cast<float>(width);
    mY /= static_cast<float>(height);
}

void ComboboxCustom::PlaceCustomComponent()
{
    juce::Component* parent = mCustomComponent ? mCustomComponent->getParentComponent() : nullptr;
    if (!parent)
        return;
    mCustomComponent->setTopLeftPosition(static_cast<int>(static_cast<float>(parent->getWidth()) * mX),
                                         static_cast<int>(static_cast<float>(parent->getHeight()) * mY));
}

void ComboboxCustom::OnResized()
{
    Combobox::OnResized();
    // A closed panel can be left alone here, since mouseDown places it at each opening.
    if (mOpen)
        PlaceCustomComponent();
}

void ComboboxCustom::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        if (!mCustomComponent || !AcceptsClick(inEvent))
            return;
        mOpen = true;
        SmartComponent::mouseDown(inEvent);
        if (static_cast<int>(mItemButtons.size()) != ItemCount())
            LinkItemButtons(); // a missing button is logged by the guard
        // The parameter or the disabled items may have changed while the panel was closed, so the
        // buttons are refreshed before it is shown.
        UpdateItemButtons();
        mCustomComponent->OpenComponent({});
        PlaceCustomComponent();
    });
}

int ComboboxCustom::ItemIndexOf(SmartComponent* inComponent) const
{
    for (std::size_t i = 0; i < mItemButtons.size(); ++i)
        if (mItemButtons[i] == inComponent)
            return static_cast<int>(i);
    return -1;
}

void ComboboxCustom::OnComponentClicked(SmartComponent* inComponent)
{
    if (!mOpen || !mCustomComponent)
        return;
    // The null test on inComponent matters when there is no close button: without it a null
    // component would equal the null mCloseButton and close the panel.
    if ((mCloseOnClick && inComponent == mCustomComponent) || (inComponent && inComponent == mCloseButton))
    {
        mCustomComponent->CloseComponent({});
        mOpen = false;
        return;
    }
    const int index = ItemIndexOf(inComponent);
    if (index < 0)
        return;
    mDisplayValue = index;
    ApplyDisplayValue();
    // In this mode a single click applies the item but leaves the panel open and mOpen true, so
    // that a following double-click is still accepted. The buttons are refreshed because they stay
    // in view.
    if (mCloseOnDoubleClick)
    {
        UpdateItemButtons();
        return;
    }
    startTimer(kCloseDelayMs);
    // Cleared at once although the panel remains visible until the timer fires, so further clicks
    // during the delay change nothing.
    mOpen = false;
}

void ComboboxCustom::OnComponentDoubleClicked(SmartComponent* inComponent)
{
    if (!mOpen || !mCloseOnDoubleClick)
        return;
    const int index = ItemIndexOf(inComponent);
    if (index < 0)
        return;
    mDisplayValue = index;
    ApplyDisplayValue();
    startTimer(kCloseDelayMs);
    mOpen = false;
}

// Keeps mOpen in step when something else hides the panel. The answer is true in every case, so
// this listener objects to no request.
bool ComboboxCustom::OnComponentVisibilityRequested(SmartComponent* inComponent, bool inVisible)
{
    if (mOpen && inComponent == mCustomComponent && !inVisible)
        mOpen = false;
    return true;
}

// With the panel pointer null, mouseDown, the timer and the destructor all skip the panel, and a
// press opens nothing from then on.
void ComboboxCustom::OnComponentDeleted(SmartComponent*)
{
    // Whatever went, the panel's parts are no longer trusted.
    mCustomComponent = nullptr;
    mCloseButton = nullptr;
    mItemButtons.clear();
    mOpen = false;
}

// Closes without the delay and cancels a close still pending, which would otherwise hit a panel
// reopened in the meantime.
void ComboboxCustom::CloseCustomComp()
{
    stopTimer();
    if (mCustomComponent)
        mCustomComponent->CloseComponent({});
}

void ComboboxCustom::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [this] {
        // A JUCE timer repeats until it is stopped. Stopping it before the close makes this a
        // single shot even if closing throws.
        stopTimer();
        if (mCustomComponent)
            mCustomComponent->CloseComponent({});
    });
}

// The listener callbacks forward to the virtual On... methods, so a derived class can change the
// reaction there and still run inside the guard.
void ComboboxCustom::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    widgetlog::Guarded(getName().toStdString(), "onSmartComponentClicked", [&] { OnComponentClicked(inComponent); });
}

void ComboboxCustom::onSmartComponentDoubleClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    widgetlog::Guarded(getName().toStdString(), "onSmartComponentDoubleClicked",
                       [&] { OnComponentDoubleClicked(inComponent); });
}

// Runs outside the guard, unlike the click callbacks: an exception from an override reaches the
// caller.
bool ComboboxCustom::onSmartComponentVisibilityRequested(SmartComponent* inComponent, bool inVisible)
{
    return OnComponentVisibilityRequested(inComponent, inVisible);
}

void ComboboxCustom::onSmartComponentDeleted(SmartComponent* inComponent)
{
    OnComponentDeleted(inComponent);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
