#include "jucecorvanelib/src/widgets/displays/DisplayRegistration.h"

#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/widgets/displays/DistortionScreen.h"
#include "jucecorvanelib/src/widgets/displays/GraduationComponent.h"
#include "jucecorvanelib/src/widgets/displays/ReverbScreen.h"
#include "jucecorvanelib/src/widgets/displays/Spinner.h"
#include "jucecorvanelib/src/widgets/displays/WaveformDisplay.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::ComponentFactory;
using DeclarativeUI::CreatedBy;
using DeclarativeUI::ESlotRule;

void RegisterDisplays()
{
    ComponentFactory& factory = ComponentFactory::Get();
    factory.Register({12, {"distortion-screen"}, {}, ESlotRule::kAnySlot, true, CreatedBy<DistortionScreen>()});
    factory.Register({14, {"graduation"}, {}, ESlotRule::kAnySlot, true, CreatedBy<GraduationComponent>()});
    factory.Register({22, {"reverb-screen"}, {}, ESlotRule::kAnySlot, true, CreatedBy<ReverbScreen>()});
    factory.Register({104, {"waveformdisplay"}, {}, ESlotRule::kAnySlot, true, CreatedBy<WaveformDisplay>()});
    factory.Register({105, {"spinner"}, {}, ESlotRule::kAnySlot, true, CreatedBy<Spinner>()});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
