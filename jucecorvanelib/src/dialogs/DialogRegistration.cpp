#include "jucecorvanelib/src/dialogs/DialogRegistration.h"

#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::ComponentFactory;
using DeclarativeUI::ESlotRule;
using DeclarativeUI::SComponentRequest;
using DeclarativeUI::SmartComponent;

void RegisterDialogs()
{
    ComponentFactory::Get().Register({79, {MessagePopup::kXmlType}, {}, ESlotRule::kAnySlot, true,
                                      [](const SComponentRequest& inRequest) {
                                          return std::unique_ptr<SmartComponent>(
                                              MessagePopup::Create(inRequest.mNode, inRequest.mTitle));
                                      }});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
