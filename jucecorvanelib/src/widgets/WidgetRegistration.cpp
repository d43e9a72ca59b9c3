/*
 * Fills the shared component factory with the general widgets. Each entry ties a number and one or
 * more element names to a slot rule and a function that builds the widget from a request. The
 * factory is a single shared object, so the table must be registered before a GUI description that
 * uses these names is built.
 */
#include "jucecorvanelib/src/widgets/WidgetRegistration.h"

#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"
#include "jucecorvanelib/src/widgets/AboutPanel.h"
#include "jucecorvanelib/src/widgets/AWindow.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/CircularButton.h"
#include "jucecorvanelib/src/widgets/Combobox.h"
#include "jucecorvanelib/src/widgets/CpuMeter.h"
#include "jucecorvanelib/src/widgets/Led.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"
#include "jucecorvanelib/src/widgets/ParamTextDisplay.h"
#include "jucecorvanelib/src/widgets/SCList.h"
#include "jucecorvanelib/src/widgets/StatusBar.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/widgets/VuMeter.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::ComponentFactory;
using DeclarativeUI::CreatedBy;
using DeclarativeUI::ESlotRule;
using DeclarativeUI::SComponentRequest;
using DeclarativeUI::SmartComponent;

void RegisterGeneralWidgets()
{
    // No two entries of this table share a number or a name; keep it so when adding one, and keep
    // an entry's number when only its names or its creator change.
    ComponentFactory& factory = ComponentFactory::Get();
    factory.Register({4, {"sclist"}, {}, ESlotRule::kAnySlot, true, CreatedBy<SCList>()});
    // Two names in one entry build the same class: "button" and "icon-button" both give a Button.
    factory.Register({5, {"button", "icon-button"}, {}, ESlotRule::kAnySlot, true, CreatedBy<Button>()});
    factory.Register({6, {"combobox"}, {}, ESlotRule::kAnySlot, true, CreatedBy<Combobox>()});
    factory.Register({8, {"buttoncontrolled", "icon-buttoncontrolled"}, {}, ESlotRule::kAnySlot, true, CreatedBy<ButtonControlled>()});
    factory.Register({9, {"circularbutton"}, {}, ESlotRule::kAnySlot, true, CreatedBy<CircularButton>()});
    factory.Register({24, {"paramtext"}, {}, ESlotRule::kAnySlot, true, CreatedBy<ParamTextDisplay>()});
    factory.Register({27, {"cpumeter"}, {}, ESlotRule::kAnySlot, true, CreatedBy<CpuMeter>()});
    factory.Register({28, {"vumeter"}, {}, ESlotRule::kAnySlot, true, CreatedBy<VuMeter>()});
    factory.Register({29, {"textbox", "data_message_textbox"}, {}, ESlotRule::kAnySlot, true, CreatedBy<TextBox>()});
    factory.Register({32, {"zoomablecomponent"}, {}, ESlotRule::kAnySlot, true, CreatedBy<ZoomableComponent>()});
    factory.Register({55, {"window"}, {}, ESlotRule::kAnySlot, true, CreatedBy<AWindow>()});
    // Create here takes the node and the title, so a lambda picks them out of the request and
    // wraps the raw pointer at once, which makes the caller its owner.
    factory.Register({56, {"toplevel"}, {}, ESlotRule::kAnySlot, true, [](const SComponentRequest& inRequest) {
                          return std::unique_ptr<SmartComponent>(
                              ATopLevelComponent::Create(inRequest.mNode, inRequest.mTitle));
                      }});
    // The one entry with a rule other than kAnySlot. The panel is built from its title alone;
    // nothing of the request's node reaches it.
    factory.Register({57, {"aboutpanel"}, {}, ESlotRule::kPlaceholderInSlotView, true,
                      [](const SComponentRequest& inRequest) {
                          return std::unique_ptr<SmartComponent>(new AboutPanel(inRequest.mTitle));
                      }});
    factory.Register({58, {"statusbar"}, {}, ESlotRule::kAnySlot, true, CreatedBy<StatusBar>()});
    factory.Register({109, {"led"}, {}, ESlotRule::kAnySlot, true, CreatedBy<Led>()});
    // This Create takes the title alone, hence a lambda in place of CreatedBy.
    factory.Register({111, {"opengl-smartcomponent"}, {}, ESlotRule::kAnySlot, true,
                      [](const SComponentRequest& inRequest) {
                          return std::unique_ptr<SmartComponent>(OpenGLRenderedSmartComponent::Create(inRequest.mTitle));
                      }});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
