/*
 * Registers the factory entry named toolbar_midiconfig, whose lambda builds the toolbar from the
 * request's node, title and shared services.
 */
#include "jucecorvanelib/src/widgets/midi/MidiWidgetRegistration.h"

#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/midi/CorvaneToolbarMidiConfig.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

void RegisterMidiWidgets()
{
    using DeclarativeUI::SComponentRequest;
    using DeclarativeUI::SmartComponent;
    DeclarativeUI::ComponentFactory::Get().Register(
        {50, {"toolbar_midiconfig"}, {}, DeclarativeUI::ESlotRule::kPlaceholderInSlotView, true,
         [](const SComponentRequest& inRequest) {
             // The raw pointer from Create goes straight into a unique_ptr, so the requester owns
             // the component. The preset manager is dereferenced here, so it must be set before a
             // build reaches this element.
             return std::unique_ptr<SmartComponent>(
                 CorvaneToolbarMidiConfig::Create(inRequest.mNode, inRequest.mTitle, *inRequest.mShared.mPresetManager,
                                                  inRequest.mShared.mMidiAssignmentManager, inRequest.mShared));
         }});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
