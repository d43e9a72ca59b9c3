#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ActionFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/widgets/general/ATopLevelComponent.h"
#include "jucecorvanelib/src/widgets/general/AWindow.h"
#include "jucecorvanelib/src/widgets/general/BlurableComponent.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/general/CircularButton.h"
#include "jucecorvanelib/src/widgets/general/ClickAndDragSelector.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"
#include "jucecorvanelib/src/widgets/general/ComboboxCustom.h"
#include "jucecorvanelib/src/widgets/general/DoubleSlider.h"
#include "jucecorvanelib/src/widgets/general/FileNavigator.h"
#include "jucecorvanelib/src/widgets/general/Keyboard.h"
#include "jucecorvanelib/src/widgets/general/Led.h"
#include "jucecorvanelib/src/widgets/general/LoggerOutputView.h"
#include "jucecorvanelib/src/widgets/general/OpenGLRenderedSmartComponent.h"
#include "jucecorvanelib/src/widgets/general/ParamTextDisplay.h"
#include "jucecorvanelib/src/widgets/general/QuimboWaveDrawer.h"
#include "jucecorvanelib/src/widgets/general/ResizableCornerComponent.h"
#include "jucecorvanelib/src/widgets/general/ResizableTabbedGroup.h"
#include "jucecorvanelib/src/widgets/general/Ribbon.h"
#include "jucecorvanelib/src/widgets/general/SCList.h"
#include "jucecorvanelib/src/widgets/general/Slider.h"
#include "jucecorvanelib/src/widgets/general/SlidingTabbedGroup.h"
#include "jucecorvanelib/src/widgets/general/SoftKeyboard.h"
#include "jucecorvanelib/src/widgets/general/StatusBar.h"
#include "jucecorvanelib/src/widgets/general/TabbedGroup.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "jucecorvanelib/src/widgets/general/VuMeter.h"
#include "jucecorvanelib/src/widgets/general/WebBrowser.h"
#include "jucecorvanelib/src/widgets/general/ZoomableComponent.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::ComponentFactory;
using DeclarativeUI::CreatedBy;
using DeclarativeUI::ESlotRule;
using DeclarativeUI::SComponentRequest;
using DeclarativeUI::SmartComponent;

namespace {

using DeclarativeUI::ActionFactory;
using DeclarativeUI::ISmartComponentListener;
using DeclarativeUI::SActionRequest;

// A group is parameter-bound when its first "default" child names a parameter (even an empty one).
bool NamesParameter(rapidxml::xml_node<char>* inNode)
{
    const auto* defaultNode = inNode->first_node("default");
    return defaultNode && xml_tools::FindAttribute(defaultNode, "param");
}

// The group's tabs and pages, wired by the builder; a failure destroys the group.
std::unique_ptr<ISmartComponentListener> Connected(std::unique_ptr<TabbedGroup> inGroup, const SActionRequest& inRequest)
{
    inRequest.mBuilder.BuildTabbedGroupConnections(inGroup.get(), inRequest.mNode, inRequest.mTitle);
    return inGroup;
}

std::unique_ptr<ISmartComponentListener> CreateTabbedGroup(const SActionRequest& inRequest)
{
    std::unique_ptr<TabbedGroup> group(
        NamesParameter(inRequest.mNode)
            ? static_cast<TabbedGroup*>(TabbedGroupControlled::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared))
            : TabbedGroup::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared));
    return Connected(std::move(group), inRequest);
}

std::unique_ptr<ISmartComponentListener> CreateResizableTabbedGroup(const SActionRequest& inRequest)
{
    std::unique_ptr<TabbedGroup> group;
    ResizableTabbedGroupBase* resizable = nullptr;
    if (NamesParameter(inRequest.mNode))
    {
        auto* controlled = ResizableTabbedGroupControlled::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared);
        group.reset(controlled);
        resizable = controlled;
    }
    else
    {
        auto* plain = ResizableTabbedGroup::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared);
        group.reset(plain);
        resizable = plain;
    }
    resizable->ReadAttributes(inRequest.mNode, inRequest.mBuilder);
    return Connected(std::move(group), inRequest);
}

std::unique_ptr<ISmartComponentListener> CreateSlidingTabbedGroup(const SActionRequest& inRequest)
{
    return Connected(std::unique_ptr<TabbedGroup>(
                         SlidingTabbedGroupControlled::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared)),
                     inRequest);
}

} // namespace

void RegisterGeneralWidgets()
{
    ActionFactory& actions = ActionFactory::Get();
    actions.Register({4, {"tabbed_group"}, {}, false, CreateTabbedGroup});
    actions.Register({5, {"resizable_tabbed_group"}, {}, false, CreateResizableTabbedGroup});
    actions.Register({6, {"sliding_tabbed_group"}, {}, false, CreateSlidingTabbedGroup});
    actions.Register({9, {"click_and_drag_selector"}, {}, false, [](const SActionRequest& inRequest) {
                          return std::unique_ptr<ISmartComponentListener>(
                              ClickAndDragSelector::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared));
                      }});

    ComponentFactory& factory = ComponentFactory::Get();
    factory.Register({4, {"sclist"}, {}, ESlotRule::kAnySlot, true, CreatedBy<SCList>()});
    factory.Register({5, {"button", "icon-button"}, {}, ESlotRule::kAnySlot, true, CreatedBy<Button>()});
    factory.Register({6, {"combobox"}, {}, ESlotRule::kAnySlot, true, CreatedBy<Combobox>()});
    factory.Register({7, {"combobox-custom"}, {}, ESlotRule::kAnySlot, true, CreatedBy<ComboboxCustom>()});
    factory.Register({8, {"buttoncontrolled", "icon-buttoncontrolled"}, {}, ESlotRule::kAnySlot, true, CreatedBy<ButtonControlled>()});
    factory.Register({9, {"circularbutton"}, {}, ESlotRule::kAnySlot, true, CreatedBy<CircularButton>()});
    factory.Register({16, {"knob", "fader"}, {}, ESlotRule::kAnySlot, false, [](const SComponentRequest& inRequest) {
                          return std::unique_ptr<SmartComponent>(Slider::Create(
                              inRequest.mNode, inRequest.mTitle, inRequest.mShared.mMidiAssignmentManager, inRequest.mShared));
                      }});
    factory.Register({17, {"double_knob", "double_fader"}, {}, ESlotRule::kAnySlot, false,
                      [](const SComponentRequest& inRequest) {
                          return std::unique_ptr<SmartComponent>(DoubleSlider::Create(
                              inRequest.mNode, inRequest.mTitle, inRequest.mShared.mMidiAssignmentManager, inRequest.mShared));
                      }});
    factory.Register({24, {"paramtext"}, {}, ESlotRule::kAnySlot, true, CreatedBy<ParamTextDisplay>()});
    factory.Register({28, {"vumeter"}, {}, ESlotRule::kAnySlot, true, CreatedBy<VuMeter>()});
    factory.Register({29, {"textbox", "data_message_textbox"}, {}, ESlotRule::kAnySlot, true, CreatedBy<TextBox>()});
    factory.Register({30, {"file_navigator"}, {}, ESlotRule::kAnySlot, true, CreatedBy<FileNavigator>()});
    factory.Register({32, {"zoomablecomponent"}, {}, ESlotRule::kAnySlot, true, CreatedBy<ZoomableComponent>()});
    factory.Register({33, {"webbrowser"}, {}, ESlotRule::kAnySlot, true, CreatedBy<WebBrowser>()});
    factory.Register({41, {"keyboard"}, {}, ESlotRule::kAnySlot, true, CreatedBy<Keyboard>()});
    factory.Register({42, {"soft-keyboard"}, {}, ESlotRule::kAnySlot, true, CreatedBy<SoftKeyboard>()});
    factory.Register({49, {"logger_output"}, {}, ESlotRule::kAnySlot, true, [](const SComponentRequest& inRequest) {
                          auto view = std::make_unique<LoggerOutputView>(inRequest.mTitle);
                          view->RegisterAsLoggerOutput();
                          return std::unique_ptr<SmartComponent>(std::move(view));
                      }});
    factory.Register({55, {"window"}, {}, ESlotRule::kAnySlot, true, CreatedBy<AWindow>()});
    factory.Register({56, {"toplevel"}, {}, ESlotRule::kAnySlot, true, [](const SComponentRequest& inRequest) {
                          return std::unique_ptr<SmartComponent>(
                              ATopLevelComponent::Create(inRequest.mNode, inRequest.mTitle));
                      }});
    factory.Register({58, {"statusbar"}, {}, ESlotRule::kAnySlot, true, CreatedBy<StatusBar>()});
    factory.Register({59, {"resizablecornercomponent"}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<ResizableCornerComponent>()});
    factory.Register({61, {"ribbon"}, {}, ESlotRule::kAnySlot, true, CreatedBy<Ribbon>()});
    factory.Register({99, {"quimbo-wavedrawer"}, {}, ESlotRule::kAnySlot, true, CreatedBy<QuimboWaveDrawer>()});
    factory.Register({109, {"led"}, {}, ESlotRule::kAnySlot, true, CreatedBy<Led>()});
    factory.Register({110, {"blurable-component"}, {}, ESlotRule::kAnySlot, true,
                      [](const SComponentRequest& inRequest) {
                          return std::unique_ptr<SmartComponent>(BlurableComponent::Create(inRequest.mTitle));
                      }});
    factory.Register({111, {"opengl-smartcomponent"}, {}, ESlotRule::kAnySlot, true,
                      [](const SComponentRequest& inRequest) {
                          return std::unique_ptr<SmartComponent>(OpenGLRenderedSmartComponent::Create(inRequest.mTitle));
                      }});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
