/*
 * Keeps a set of tabs in which choosing one button opens its page and closes the others, and a
 * variant that binds the choice to a parameter. Connections pair a button with a page; clicks
 * arrive through the component listener, pass through OnButtonClicked and ClickTab, and end in
 * SetActivePage, which updates the components and then emits signals. With an off page the group
 * works as a single toggle between two pages. The parameter-bound class overrides SetActivePage to
 * follow the parameter, so code that wants a given page calls the base version by its qualified
 * name.
 */
#include "jucecorvanelib/src/widgets/general/TabbedGroup.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

// Passed as the source name in the exceptions thrown here.
constexpr const char* kUnit = "TabbedGroup.cpp";

bool ReadBool(rapidxml::xml_node<char>* inNode, const char* inName, bool inDefault)
{
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    if (!attribute)
        return inDefault;
    return xml_tools::StringToBool(attribute->value(), inNode->name(), inName);
}

} // namespace

// ---- TabbedGroup

TabbedGroup::TabbedGroup(const std::string& inName) : ISmartComponentListener(inName)
{
    // The int carried by these signals is a page index.
    mSwitchVisible = RegisterSignal<void(int)>("SwitchVisible");
    mSwitchVisibleByClick = RegisterSignal<void(int)>("SwitchVisibleByClick");
    mChangeFinished = RegisterSignal<void()>("ChangeFinished");
    mChangeFinishedForComponent = RegisterSignal<void(int)>("ChangeFinishedForComponent");
    RegisterSlot<void()>("AllVisible", [this] { Guard("AllVisible", [this] { AllVisible(); }); });
    // Calls the virtual SetActivePage, so in a parameter-bound group this slot follows the
    // parameter and the index has no effect.
    RegisterSlot<void(int)>("SetActive", [this](int inIndex) {
        Guard("SetActive", [this, inIndex] { SetActivePage(inIndex, false); });
    });
}

// Null means that no component is being deleted, so the group unregisters from all of them.
TabbedGroup::~TabbedGroup()
{
    ForgetConnections(nullptr);
}

TabbedGroup* TabbedGroup::Create(XmlNode* inNode, const std::string& inTitle, DeclarativeUI::SShared&)
{
    auto group = std::make_unique<TabbedGroup>(inTitle);
    group->ReadAttributes(inNode, inTitle);
    return group.release();
}

void TabbedGroup::ReadAttributes(XmlNode* inNode, const std::string&)
{
    mSelectOnMouseEntry = ReadBool(inNode, "select-on-mouse-entry", false);
    mSetActiveOnShow = ReadBool(inNode, "set-active-on-show", true);
    // Without the attribute mAllOffIdx keeps its initial value. ClickTab takes -1 as "no all-off
    // page".
    if (const auto* allOff = xml_tools::FindAttribute(inNode, "all-off-idx"))
        mAllOffIdx = xml_tools::LeadingInt(allOff);
}

void TabbedGroup::Guard(const char* inWhat, const std::function<void()>& inBody)
{
    widgetlog::Guarded(GetName(), inWhat, inBody);
}

// Null both for an index out of range and for a connection that has no button.
Button* TabbedGroup::GetButton(int inIndex) const
{
    return inIndex >= 0 && inIndex < GetNbConnections() ? mConnections[static_cast<std::size_t>(inIndex)].mButton
                                                          : nullptr;
}

SmartComponent* TabbedGroup::GetPage(int inIndex) const
{
    return inIndex >= 0 && inIndex < GetNbConnections() ? mConnections[static_cast<std::size_t>(inIndex)].mPage
                                                          : nullptr;
}

// The first connection starts selected and later ones start closed. Slot names carry the index, so
// the order of the calls decides them: the second connection gets HidePage_1 and SetActivePage_1.
void TabbedGroup::AddConnection(Button* inButton, SmartComponent* inPage, SmartComponent* inOffPage)
{
    const bool first = mConnections.empty();
    mConnections.push_back({inButton, inPage});
    const int index = GetNbConnections() - 1;
    const std::string suffix = std::to_string(index);
    RegisterSlot<void()>("HidePage_" + suffix, [this, index] { Guard("HidePage", [this, index] { HidePage(index); }); });
    RegisterSlot<void()>("SetActivePage_" + suffix, [this, index] {
        Guard("SetActivePage", [this, index] { SetActivePage(index, false); });
    });
    if (inButton)
    {
        inButton->AddListener(this);
        inButton->SetToggleState(first);
    }
    if (inPage)
    {
        inPage->AddListener(this);
        inPage->OpenOrClose(first ? 1 : 0);
    }
    if (mOffPage)
        throw CException("Cannot add another connection when using a tabbed group controlled by one toggle for component " +
                             GetName(),
                         kUnit, __LINE__);
    // The off page has no connection of its own, so the names for index 1 are registered here. In
    // a single toggle, SetActivePage_0 shows the off page and SetActivePage_1 the toggle's own
    // page.
    if (inOffPage)
    {
        mOffPage = inOffPage;
        mOffPage->AddListener(this);
        RegisterSlot<void()>("HidePage_1", [this] { Guard("HidePage", [this] { HidePage(1); }); });
        RegisterSlot<void()>("SetActivePage_1", [this] {
            Guard("SetActivePage", [this] { SetActivePage(1, false); });
        });
    }
}

void TabbedGroup::HidePage(int inIndex)
{
    // A bad index is logged and ignored here, whereas SetActivePage throws.
    if (inIndex < 0 || inIndex >= GetNbConnections())
    {
        WIDGET_LOG_AT("gui", kLogError, "HidePage", "Inavlid index for TabbedGroup::HidePage ",
                      widgetlog::Named("inIdx", inIndex), widgetlog::Named("mName", GetName()));
        return;
    }
    const SConnection& connection = mConnections[static_cast<std::size_t>(inIndex)];
    if (connection.mButton)
        connection.mButton->CloseComponent({});
    if (connection.mPage)
        connection.mPage->CloseComponent({});
}

// Opens everything without touching toggle states or emitting a signal, so the selected button
// stays as it was.
void TabbedGroup::AllVisible()
{
    for (const SConnection& connection : mConnections)
    {
        if (connection.mButton)
            connection.mButton->OpenComponent({});
        if (connection.mPage)
            connection.mPage->OpenComponent({});
    }
}

void TabbedGroup::SelectPageOfComponent(SmartComponent* inComponent)
{
    if (IsSingleToggle())
    {
        // Any component other than the off page counts as the "on" side.
        SetSingleToggle(inComponent != mOffPage);
        return;
    }
    if (!mSetActiveOnShow)
        return;
    // The qualified call skips overrides: a parameter-bound group shows this very page, not the
    // one its parameter names.
    for (int i = 0; i < GetNbConnections(); ++i)
        if (mConnections[static_cast<std::size_t>(i)].mPage == inComponent)
            TabbedGroup::SetActivePage(i, false);
}

// Emits its signals even if the page was already active. With 3 connections, -1 and 3 throw before
// anything has changed.
void TabbedGroup::SetActivePage(int inIndex, bool inByClick)
{
    if (IsSingleToggle())
    {
        SetSingleToggle(inIndex > 0);
        return;
    }
    if (inIndex < 0 || inIndex >= GetNbConnections())
        throw CException("Idx " + std::to_string(inIndex) + " not valid for tabbed button group " + GetName(), kUnit,
                         __LINE__);
    // The others are closed before the chosen page is opened, so a page shared by several tabs
    // ends up open. The reverse order would close it again.
    for (int j = 0; j < GetNbConnections(); ++j)
    {
        if (j == inIndex)
            continue;
        const SConnection& other = mConnections[static_cast<std::size_t>(j)];
        if (other.mButton)
            other.mButton->SetToggleState(false);
        if (other.mPage)
            other.mPage->CloseComponent({});
    }
    const SConnection& chosen = mConnections[static_cast<std::size_t>(inIndex)];
    if (chosen.mButton)
        chosen.mButton->SetToggleState(true);
    if (chosen.mPage)
        chosen.mPage->OpenComponent({});
    // From here on the index alone is used, not the connection, because a listener may empty
    // mConnections.
    if (inByClick)
        (*mSwitchVisibleByClick)(inIndex);
    (*mSwitchVisible)(inIndex);
    (*mChangeFinishedForComponent)(inIndex);
}

// The two pages always get opposite states. This path emits ChangeFinished in place of the indexed
// signals of SetActivePage.
void TabbedGroup::SetSingleToggle(bool inOn)
{
    if (mOffPage)
        mOffPage->OpenOrClose(inOn ? 0 : 1);
    if (!mConnections.empty())
    {
        const SConnection& toggle = mConnections.front();
        if (toggle.mButton)
            toggle.mButton->SetToggleState(inOn);
        if (toggle.mPage)
            toggle.mPage->OpenOrClose(inOn ? 1 : 0);
    }
    (*mChangeFinished)();
}

void TabbedGroup::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (mSelectOnMouseEntry)
        return;
    // The group listens to its pages as well as its buttons, so a click on a page has to be
    // filtered out.
    const bool isTab = std::any_of(mConnections.begin(), mConnections.end(), [inComponent](const SConnection& inConnection) {
        return inConnection.mButton && inConnection.mButton == inComponent;
    });
    if (isTab)
        Guard("click", [this, inComponent] { OnButtonClicked(inComponent); });
}

// No filter here: ClickTab drops whatever is not a Button.
void TabbedGroup::onSmartComponentMouseEnter(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (mSelectOnMouseEntry)
        Guard("mouse entry", [this, inComponent] { OnButtonClicked(inComponent); });
}

// The loss of one component dissolves the whole group: every connection is dropped, not just the
// one concerned.
void TabbedGroup::onSmartComponentDeleted(SmartComponent* inComponent)
{
    ForgetConnections(inComponent);
}

void TabbedGroup::ForgetConnections(SmartComponent* inDeleted)
{
    // Skips the component being deleted, which must not be called back, and the null entries of
    // incomplete connections.
    auto leave = [this, inDeleted](SmartComponent* inComponent) {
        if (inComponent && inComponent != inDeleted)
            inComponent->RemoveListener(this);
    };
    for (const SConnection& connection : mConnections)
    {
        leave(connection.mButton);
        leave(connection.mPage);
    }
    leave(mOffPage);
    mConnections.clear();
    mOffPage = nullptr;
}

void TabbedGroup::OnButtonClicked(SmartComponent* inComponent)
{
    ClickTab(inComponent, false);
}

// inThroughBase picks the qualified SetActivePage. The parameter-bound group needs it, since its
// override ignores the index and would go back to the parameter's old page before the click has
// been written.
void TabbedGroup::ClickTab(SmartComponent* inComponent, bool inThroughBase)
{
    auto* button = dynamic_cast<Button*>(inComponent);
    if (!button)
        return;
    if (IsSingleToggle())
    {
        SetSingleToggle(button->GetToggleState());
        return;
    }
    for (int i = 0; i < GetNbConnections(); ++i)
    {
        if (mConnections[static_cast<std::size_t>(i)].mButton != button)
            continue;
        // With an all-off index of 0, a click that leaves tab 2 switched off selects page 0; with
        // -1 the clicked tab is selected whatever its toggle state.
        const int index = mAllOffIdx == -1 || button->GetToggleState() ? i : mAllOffIdx;
        if (inThroughBase)
            TabbedGroup::SetActivePage(index, true);
        else
            SetActivePage(index, true);
        // The page change may have emptied the group (a listener deleting a component).
        if (i >= GetNbConnections())
            break;
    }
}

// ---- TabbedGroupControlled

TabbedGroupControlled::TabbedGroupControlled(const std::string& inName,
                                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                             std::uint32_t inParamId)
    : TabbedGroup(inName), IViewControlled(inGenerator, inParamId, nullptr)
{
    RegisterSlot<void(int)>("ActivateParameter", [this](int inIndex) {
        Guard("ActivateParameter", [this, inIndex] { ActivateParameter(inIndex); });
    });
    // One slot per discrete value of the parameter, whose number need not match the connections,
    // as none exist yet.
    int items = 0;
    try
    {
        items = GetParameterController(ParamId())->GetNbDiscreteValues();
    }
    catch (const std::exception&)
    {
        items = 0; // no controller: CheckParameter reports the binding
    }
    for (int i = 0; i < items; ++i)
        RegisterSlot<void()>("ActivateParameterIdx_" + std::to_string(i), [this, i] {
            Guard("ActivateParameterIdx", [this, i] { ActivateParameter(i); });
        });
    // Writes the default first and then asks the controller for its index, so the page matches the
    // value it now holds.
    RegisterSlot<void()>("ResetParameter", [this] {
        Guard("ResetParameter", [this] {
            IParameterController* controller = GetParameterController(ParamId());
            controller->BeginEdit();
            SetAllValues(true, controller->GetDefaultValue());
            controller->EndEdit();
            TabbedGroup::SetActivePage(controller->GetDiscreteIndex(), false);
        });
    });
    // Does not consult IsFrozen, so it moves the page even where ParameterChanged would not.
    RegisterSlot<void()>("RefreshParameter", [this] {
        Guard("RefreshParameter", [this] {
            TabbedGroup::SetActivePage(GetParameterController(ParamId())->GetDiscreteIndex(), false);
        });
    });
}

TabbedGroupControlled::~TabbedGroupControlled() = default;

TabbedGroupControlled* TabbedGroupControlled::Create(XmlNode* inNode, const std::string& inTitle,
                                                     DeclarativeUI::SShared& inShared)
{
    // The parameter is described by the "default" child, while the group's own attributes stay on
    // the node itself.
    XmlNode* defaultNode = inNode->first_node("default");
    if (!defaultNode)
        throw CException("tabbed_group " + inTitle + ": a parameter-bound group needs a \"default\" element", kUnit,
                         __LINE__);
    const DeclarativeUI::ParametersAttributes params(defaultNode, inTitle, inShared);
    auto group = std::make_unique<TabbedGroupControlled>(inTitle, inShared.mParamControllerGenerator, params.mParamId);
    group->ReadAttributes(inNode, inTitle);
    return group.release();
}

void TabbedGroupControlled::ReadAttributes(XmlNode* inNode, const std::string& inTitle)
{
    TabbedGroup::ReadAttributes(inNode, inTitle);
    mNoChangeAfterInit = ReadBool(inNode, "no-change-after-init", false);
}

// Cuts 0..1 into n equal parts. With n = 4, 0.5 gives page 2, and 1.0 gives 4, which is clamped to
// 3.
int TabbedGroupControlled::GetParameterPageIndex()
{
    IParameterController* controller = GetParameterController(ParamId());
    const int n = controller->GetNbDiscreteValues();
    if (n <= 0)
        return 0;
    const float scaled = controller->GetValue() * static_cast<float>(n);
    // Clamped as a float first: a value far outside 0..1 would overflow the conversion.
    const float clamped = std::min(std::max(scaled, 0.0f), static_cast<float>(n - 1));
    // NaN passes through both min and max in this argument order, so it is caught here, before the
    // conversion to int.
    return std::isnan(clamped) ? 0 : static_cast<int>(clamped);
}

// Spreads the indices over 0..1 with both ends included, and avoids dividing by zero for a single
// value. GetParameterPageIndex maps the result back: with n = 4, index 1 gives 0.333, then 1.33,
// then 1.
float TabbedGroupControlled::GetValueOfIndex(int inIndex)
{
    const int n = GetParameterController(ParamId())->GetNbDiscreteValues();
    return n <= 1 ? 0.0f : static_cast<float>(inIndex) / static_cast<float>(n - 1);
}

void TabbedGroupControlled::WriteInsideGesture(float inValue)
{
    IParameterController* controller = GetParameterController(ParamId());
    controller->BeginEdit();
    SetAllValues(true, inValue);
    controller->EndEdit();
}

// Shows the page through the base class, so it changes even if the group is frozen.
void TabbedGroupControlled::ActivateParameter(int inIndex)
{
    WriteInsideGesture(GetValueOfIndex(inIndex));
    TabbedGroup::SetActivePage(inIndex, false);
}

// Valid once all connections have been added, since it compares their number with the parameter's
// items. A single toggle has one connection but two pages, hence the fixed 2.
void TabbedGroupControlled::CheckParameter()
{
    const int items = static_cast<int>(GetParameterController(ParamId())->GetItemNames().size());
    if (IsSingleToggle())
    {
        if (items != 2)
            throw CException("Parameter used for tabbed group '" + GetName() +
                                 "' with 2 elements should have 2 items instead of " + std::to_string(items),
                             kUnit, __LINE__);
        return;
    }
    if (items != GetNbConnections())
        throw CException("There is not as many parameter id as buttons in the tabbed group '" + GetName() +
                             "'. comp: " + std::to_string(GetNbConnections()) + " param: " + std::to_string(items),
                         kUnit, __LINE__);
}

// Announces the parameter's page through SwitchVisible without opening or closing any page itself.
void TabbedGroupControlled::InitAfterAllGUILoaded()
{
    (*mSwitchVisible)(GetParameterPageIndex());
    mInitialised = true;
}

// Both arguments are ignored: the parameter decides. To reach a given page, write the parameter
// first or call the base version.
void TabbedGroupControlled::SetActivePage(int, bool)
{
    if (IsFrozen())
        return;
    UpdatePageFromParameter();
}

void TabbedGroupControlled::UpdatePageFromParameter()
{
    if (IsFrozen())
        return;
    TabbedGroup::SetActivePage(GetParameterPageIndex(), false);
}

// Goes straight to the base class, not through the virtual UpdatePageFromParameter, so a subclass
// with its own transition has to override this method as well.
void TabbedGroupControlled::ParameterChanged(std::uint32_t)
{
    Guard("ParameterChanged", [this] {
        if (!IsFrozen())
            TabbedGroup::SetActivePage(GetParameterPageIndex(), false);
    });
}

void TabbedGroupControlled::OnButtonClicked(SmartComponent* inComponent)
{
    // Must come before the write: it settles the toggle states from which the value below is read.
    // It goes through the base class, so a click changes the page even when the group is frozen.
    ClickTab(inComponent, true);
    if (IsSingleToggle())
    {
        // Matches GetParameterPageIndex for two values: 1.0 gives index 1, the toggle's own page,
        // and 0.0 gives index 0, the off page.
        if (Button* toggle = GetButton(0))
            WriteInsideGesture(toggle->GetToggleState() ? 1.0f : 0.0f);
        return;
    }
    // Looks for the button that is on, not the one clicked, so an all-off redirect writes the page
    // really shown. With 4 values, button 2 writes 2/3.
    for (int i = 0; i < GetNbConnections(); ++i)
    {
        Button* button = GetButton(i);
        if (button && button->GetToggleState())
            WriteInsideGesture(GetValueOfIndex(i));
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
