/*
 * Adds the preset loader, the smart search bar and the preset toolbar to the shared component
 * factory, each under its own tag and slot rule. No widget is built here: the two lambdas take the
 * node, the title and the preset manager from the request they are called with, so registering
 * needs no manager yet.
 */
#include "jucecorvanelib/src/PresetBrowser/gui/PresetBrowserWidgetRegistration.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/gui/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/PresetBrowser/gui/PresetLoaderComponent.h"
#include "jucecorvanelib/src/PresetBrowser/gui/SmartSearchBar.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::ComponentFactory;
using DeclarativeUI::CreatedBy;
using DeclarativeUI::ESlotRule;
using DeclarativeUI::SComponentRequest;
using DeclarativeUI::SmartComponent;

void RegisterPresetBrowserWidgets()
{
    ComponentFactory& factory = ComponentFactory::Get();
    factory.Register({51, {PresetUtils::kPresetLoaderTag}, {}, ESlotRule::kAnySlot, true,
                      [](const SComponentRequest& inRequest) {
                          // The pointer is dereferenced in the return statement, so a request
                          // without a manager has to stop here. The title in the message tells
                          // which element of the layout was affected.
                          if (!inRequest.mShared.mPresetManager)
                              throw CException("presetloader " + inRequest.mTitle + " needs a preset manager",
                                               __FILE__, __LINE__);
                          // The base type is spelled out because the lambda's return type is
                          // deduced from it.
                          return std::unique_ptr<SmartComponent>(PresetLoaderComponent::Create(
                              inRequest.mNode, inRequest.mTitle, *inRequest.mShared.mPresetManager));
                      }});
    factory.Register({88, {"smartsearchbar"}, {}, ESlotRule::kAnySlot, true, CreatedBy<SmartSearchBar>()});
    // The one entry of the three with the narrower slot rule. Its creator also hands over the
    // whole shared state beside the manager.
    factory.Register({89, {BrowserToolbarPreset::kXmlType}, {}, ESlotRule::kChildrenInMainViewOnly, true,
                      [](const SComponentRequest& inRequest) {
                          if (!inRequest.mShared.mPresetManager)
                              throw CException(std::string(BrowserToolbarPreset::kXmlType) + " " + inRequest.mTitle +
                                                   " needs a preset manager",
                                               __FILE__, __LINE__);
                          return std::unique_ptr<SmartComponent>(BrowserToolbarPreset::Create(
                              inRequest.mNode, inRequest.mTitle, *inRequest.mShared.mPresetManager, inRequest.mShared));
                      }});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
