/*
 * Fills the two process-wide factory tables with rows that tie a number and an element name to a
 * creator function. Nothing is built here: a creator runs later, when it is handed a request
 * carrying the node, the title and the shared data. Action creators yield a listener, component
 * creators a SmartComponent.
 */
#include "jucecorvanelib/src/builder/BuilderRegistration.h"

#include "jucecorvanelib/src/DeclarativeUI/ActionFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/builder/AboutPanel.h"
#include "jucecorvanelib/src/builder/AnimatedLayout.h"
#include "jucecorvanelib/src/builder/Animation.h"
#include "jucecorvanelib/src/builder/CpuMeter.h"
#include "jucecorvanelib/src/builder/FunctionGenerator.h"
#include "jucecorvanelib/src/builder/KnobMover.h"
#include "jucecorvanelib/src/builder/Layout.h"
#include "jucecorvanelib/src/builder/MultipleStepComponentAnimator.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

void RegisterBuilderElements()
{
    // Row fields are positional, so a new flag must keep its place; rows that stop early leave the
    // remaining flags at their defaults. The numbers used here are distinct within each table.
    ActionFactory& actions = ActionFactory::Get();
    // The connections leave only their title behind.
    actions.Register({2, {"connect"}, {}, true, [](const SActionRequest& inRequest) {
                          // The builder makes the connection during the call, so there is no
                          // listener to hand over and the returned pointer is empty.
                          inRequest.mBuilder.BuildConnection(inRequest.mNode);
                          return std::unique_ptr<ISmartComponentListener>();
                      }});
    actions.Register({3, {"multi_connect"}, {}, true, [](const SActionRequest& inRequest) {
                          inRequest.mBuilder.BuildMultiConnection(inRequest.mNode);
                          return std::unique_ptr<ISmartComponentListener>();
                      }});
    actions.Register({14, {"animation"}, {}, false, ActionOnComponentCreatedBy<Animation>(), true});
    actions.Register({15, {"knob-mover"}, {}, false, ActionOnComponentCreatedBy<KnobMover>(), true});
    // Layout is made through CreateFromNode, hence a lambda of its own instead of the
    // ActionCreatedBy helper; the unique_ptr takes ownership of the raw result.
    actions.Register({16, {"layout"}, {}, false,
                      [](const SActionRequest& inRequest) {
                          return std::unique_ptr<ISmartComponentListener>(
                              Layout::CreateFromNode(inRequest.mNode, inRequest.mTitle, inRequest.mShared));
                      },
                      false, true});
    actions.Register({17, {"animated-layout"}, {}, false, ActionCreatedBy<AnimatedLayout>(), false, true});
    actions.Register({18, {"component-animator"}, {}, false, ActionCreatedBy<ComponentAnimator>()});
    actions.Register({19, {"ms-component-animator"}, {}, false, ActionCreatedBy<MultipleStepComponentAnimator>()});
    actions.Register({21, {"function-generator"}, {}, false, ActionCreatedBy<FunctionGenerator>()});

    ComponentFactory& components = ComponentFactory::Get();
    components.Register({27, {"cpumeter"}, {}, ESlotRule::kAnySlot, true, CreatedBy<CpuMeter>()});
    // The panel is constructed from the title alone, so other attributes of its node do not reach
    // it through this row. Its slot rule differs from the CPU meter's.
    components.Register({57, {"aboutpanel"}, {}, ESlotRule::kPlaceholderInSlotView, true,
                         [](const SComponentRequest& inRequest) {
                             return std::unique_ptr<SmartComponent>(new AboutPanel(inRequest.mTitle));
                         }});
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
