#include "jucecorvanelib/src/dialogs/DialogRegistration.h"

#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::ComponentFactory;
using DeclarativeUI::ESlotRule;
using DeclarativeUI::SComponentRequest;
using DeclarativeUI::SmartComponent;

void RegisterDialogs()
{
    ComponentFactory::Get().Register({53, {CorvaneDialog::kXmlType}, {}, ESlotRule::kAnySlot, true,
                                      [](const SComponentRequest& inRequest) {
                                          return std::unique_ptr<SmartComponent>(
                                              CorvaneDialog::Create(inRequest.mNode, inRequest.mTitle, inRequest.mShared));
                                      }});
    ComponentFactory::Get().Register({54, {OkCancelDialog::kXmlType}, {}, ESlotRule::kAnySlot, true,
                                      [](const SComponentRequest& inRequest) {
                                          return std::unique_ptr<SmartComponent>(OkCancelDialog::Create(
                                              inRequest.mNode, inRequest.mTitle, inRequest.mShared));
                                      }});
    ComponentFactory::Get().Register({79, {MessagePopup::kXmlType}, {}, ESlotRule::kAnySlot, true,
                                      [](const SComponentRequest& inRequest) {
                                          return std::unique_ptr<SmartComponent>(
                                              MessagePopup::Create(inRequest.mNode, inRequest.mTitle));
                                      }});
    // The edit controller finds the last pop-up built in the shared record.
    ComponentFactory::Get().Register({80, {SampleMissingPopup::kXmlType}, {}, ESlotRule::kAnySlot, true,
                                      [](const SComponentRequest& inRequest) {
                                          auto* popup = SampleMissingPopup::Create(inRequest.mNode, inRequest.mTitle,
                                                                                   inRequest.mShared);
                                          inRequest.mShared.mSampleMissingPopup = popup;
                                          return std::unique_ptr<SmartComponent>(popup);
                                      }});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
