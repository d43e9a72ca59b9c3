/*
 * Ties the XML type names of the browser widgets to the code that makes them, as rows in the
 * shared component factory. Registering builds no widget: a row carries a creator, which gets the
 * node, title, shared state and builder through an SComponentRequest when a component is wanted.
 * Most rows use the generic CreatedBy; the preset loader, the save pop-up and the two toolbars
 * have creators of their own because they take the preset manager from the shared state. The raw
 * pointers those creators get from Create go straight into a unique_ptr, which the caller then
 * owns.
 */
#include "jucecorvanelib/src/widgets/browser/PresetBrowserWidgetRegistration.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/widgets/browser/BrowserCombobox.h"
#include "jucecorvanelib/src/widgets/browser/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/widgets/browser/DropPresetComponent.h"
#include "jucecorvanelib/src/widgets/browser/EditableButton.h"
#include "jucecorvanelib/src/widgets/browser/PlaylistComponent.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowser.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/widgets/browser/PresetInfoViewer.h"
#include "jucecorvanelib/src/widgets/browser/PresetLoaderComponent.h"
#include "jucecorvanelib/src/widgets/browser/PresetMultiLoaderComponent.h"
#include "jucecorvanelib/src/widgets/browser/PresetSavePopup.h"
#include "jucecorvanelib/src/widgets/browser/SimpleBrowserToolbarPreset.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledComponent.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledVariants.h"
#include "jucecorvanelib/src/widgets/browser/SmartSearchBar.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::ComponentFactory;
using DeclarativeUI::CreatedBy;
using DeclarativeUI::ESlotRule;
using DeclarativeUI::SComponentRequest;
using DeclarativeUI::SmartComponent;

namespace {

// The creator of a toolbar, which needs the builder's preset manager; the builder gives its
// resolutions.
template <class Toolbar>
DeclarativeUI::SComponentFactoryRow::Creator CreatedWithPresetManager()
{
    // The lambda captures nothing, so one creator can serve many requests. A Toolbar type must
    // offer kXmlType, a Create taking node, title, manager and shared state, and SetUIBuilder.
    return [](const SComponentRequest& inRequest) {
        // Checked for each request, not at registration, so the rows can be registered before a
        // manager exists. It must stay ahead of the dereference in the Create call.
        if (!inRequest.mShared.mPresetManager)
            throw CException(std::string(Toolbar::kXmlType) + " " + inRequest.mTitle + " needs a preset manager",
                             __FILE__, __LINE__);
        // Owned from here on, so the toolbar is freed if SetUIBuilder throws.
        std::unique_ptr<Toolbar> toolbar(
            Toolbar::Create(inRequest.mNode, inRequest.mTitle, *inRequest.mShared.mPresetManager, inRequest.mShared));
        // Create is not handed the builder itself; this call supplies it, so it has to come before
        // the toolbar is returned.
        toolbar->SetUIBuilder(&inRequest.mBuilder);
        // Naming the base type makes the lambda return a SmartComponent pointer; the move leaves
        // the local one empty.
        return std::unique_ptr<SmartComponent>(std::move(toolbar));
    };
}

} // namespace

void RegisterPresetBrowserWidgets()
{
    ComponentFactory& factory = ComponentFactory::Get();
    // The tag comes from PresetUtils, not from the component class, while the error text below
    // spells the name out; a renamed tag does not change that message.
    factory.Register({51, {PresetUtils::kPresetLoaderTag}, {}, ESlotRule::kAnySlot, true,
                      [](const SComponentRequest& inRequest) {
                          // A separate creator from the toolbars' one: this Create takes neither
                          // the shared state nor a builder, but the manager is dereferenced here
                          // too and so must not be null.
                          if (!inRequest.mShared.mPresetManager)
                              throw CException("presetloader " + inRequest.mTitle + " needs a preset manager",
                                               __FILE__, __LINE__);
                          return std::unique_ptr<SmartComponent>(PresetLoaderComponent::Create(
                              inRequest.mNode, inRequest.mTitle, *inRequest.mShared.mPresetManager));
                      }});
    factory.Register({52, {PresetMultiLoaderComponent::kXmlType}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<PresetMultiLoaderComponent>()});
    factory.Register({77, {PresetBrowser::kXmlType}, {}, ESlotRule::kPlaceholderInSlotView, true,
                      CreatedBy<PresetBrowser>()});
    // The number 78 also selects the row in the older product call below, so both must change
    // together. Unlike the loader, the pop-up is passed the manager as a pointer without a check,
    // so a null one reaches Create instead of throwing here.
    factory.Register({78, {PresetSavePopup::kXmlType}, {}, ESlotRule::kAnySlot, true,
                      [](const SComponentRequest& inRequest) {
                          return std::unique_ptr<SmartComponent>(PresetSavePopup::Create(
                              inRequest.mNode, inRequest.mTitle, inRequest.mShared.mPresetManager));
                      }});
    // A slot view of the older product has no save pop-up of its own.
    factory.RegisterOlderProductVariant(78, nullptr);
    factory.Register({81, {PresetInfoViewer::kXmlType}, {}, ESlotRule::kPlaceholderInSlotView, true,
                      CreatedBy<PresetInfoViewer>()});
    factory.Register({82, {SmartFilledComponent::kXmlType}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<SmartFilledComponent>()});
    factory.Register({83, {SmartFilledBank::kXmlType}, {}, ESlotRule::kAnySlot, true, CreatedBy<SmartFilledBank>()});
    factory.Register({84, {DropPresetComponent::kXmlType}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<DropPresetComponent>()});
    factory.Register({85, {FilterCharacteristicsHolder::kXmlType}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<FilterCharacteristicsHolder>()});
    factory.Register({86, {EditableSmartFilledComponent::kXmlType}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<EditableSmartFilledComponent>()});
    factory.Register({87, {SmartFilledIcon::kXmlType}, {}, ESlotRule::kAnySlot, true, CreatedBy<SmartFilledIcon>()});
    // The tag is a literal here, so renaming it means editing this row.
    factory.Register({88, {"smartsearchbar"}, {}, ESlotRule::kAnySlot, true, CreatedBy<SmartSearchBar>()});
    factory.Register({89, {BrowserToolbarPreset::kXmlType}, {}, ESlotRule::kChildrenInMainViewOnly, true,
                      CreatedWithPresetManager<BrowserToolbarPreset>()});
    factory.Register({90, {SimpleBrowserToolbarPreset::kXmlType}, {}, ESlotRule::kAnySlot, true,
                      CreatedWithPresetManager<SimpleBrowserToolbarPreset>()});
    factory.Register({91, {PresetBrowserResultListHeader::kXmlType}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<PresetBrowserResultListHeader>()});
    // Create of the list takes only node, title and shared state, as does that of its header
    // above, so neither needs a creator that checks for a preset manager.
    factory.Register({92, {PresetBrowserResultList::kXmlType}, {}, ESlotRule::kAnySlot, true,
                      CreatedBy<PresetBrowserResultList>()});
    factory.Register({93, {PlaylistComponent::kXmlType}, {}, ESlotRule::kAnySlot, true, CreatedBy<PlaylistComponent>()});
    factory.Register({94, {BrowserCombobox::kXmlType}, {}, ESlotRule::kAnySlot, true, CreatedBy<BrowserCombobox>()});
    factory.Register({95, {EditableButton::kXmlType}, {}, ESlotRule::kAnySlot, true, CreatedBy<EditableButton>()});
    factory.Register({96, {FilterItem::kXmlType}, {}, ESlotRule::kAnySlot, true, CreatedBy<FilterItem>()});
}

} // namespace JuceCorvaneLib
} // namespace Corvane
