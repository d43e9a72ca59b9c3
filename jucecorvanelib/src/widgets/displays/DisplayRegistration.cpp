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
using DeclarativeUI::ESlotRule;
using DeclarativeUI::SComponentRequest;
using DeclarativeUI::SmartComponent;

void RegisterDisplays()
{
    ComponentFactory& factory = ComponentFactory::Get();
    factory.Register({12, {"distortion-screen"}, {}, ESlotRule::kAnySlot, true, [](const SComponentRequest& inRequest) {
                          return std::unique_ptr<SmartComponent>(
                              DistortionScreen::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared));
                      }});
    factory.Register({14, {"graduation"}, {}, ESlotRule::kAnySlot, true, [](const SComponentRequest& inRequest) {
                          return std::unique_ptr<SmartComponent>(
                              GraduationComponent::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared));
                      }});
    factory.Register({22, {"reverb-screen"}, {}, ESlotRule::kAnySlot, true, [](const SComponentRequest& inRequest) {
                          return std::unique_ptr<SmartComponent>(
                              ReverbScreen::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared));
                      }});
    factory.Register({104, {"waveformdisplay"}, {}, ESlotRule::kAnySlot, true, [](const SComponentRequest& inRequest) {
                          return std::unique_ptr<SmartComponent>(
                              WaveformDisplay::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared));
                      }});
    factory.Register({105, {"spinner"}, {}, ESlotRule::kAnySlot, true, [](const SComponentRequest& inRequest) {
                          return std::unique_ptr<SmartComponent>(
                              Spinner::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared));
                      }});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
