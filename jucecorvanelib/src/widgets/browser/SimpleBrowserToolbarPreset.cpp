/*
 * Builds the filter menu behind the Type button and turns the chosen number into a pack or type
 * filter. OpenTypeMenu numbers the entries, and OnFilterChoice decodes the number with copies of
 * the same two lists, so the order of numbering binds both methods. The last choice, mFilterKind,
 * decides which entry is ticked when the menu opens again. The filters themselves live in the
 * controller's two panels; the browser refreshes after they have been set.
 */
#include "jucecorvanelib/src/widgets/browser/SimpleBrowserToolbarPreset.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowser.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// The set is ordered, so with several names selected this is the lowest one; an empty string means
// no selection.
std::string FirstSelected(const IFilterPanelView& inPanel)
{
    const std::set<std::string> names = inPanel.GetSelectedNames();
    return names.empty() ? std::string() : *names.begin();
}

} // namespace

SimpleBrowserToolbarPreset* SimpleBrowserToolbarPreset::Create(rapidxml::xml_node<char>* inNode,
                                                               const std::string& inTitle,
                                                               IPresetManager& inPresetManager,
                                                               const DeclarativeUI::SShared& inShared)
{
    const SAttributes attributes = ReadAttributes(inNode, inShared);
    // Held by a unique_ptr until the attributes are set, so a throw on the way frees the toolbar;
    // the caller owns the released pointer.
    auto toolbar = std::make_unique<SimpleBrowserToolbarPreset>(inTitle, inPresetManager, attributes.mExtension,
                                                                attributes.mSlot);
    toolbar->SetAttributes(attributes);
    return toolbar.release();
}

void SimpleBrowserToolbarPreset::OpenTypeMenu()
{
    Button* typeButton = GetTypeButton();
    if (!GetPresetBrowser() || !typeButton)
        return;
    PresetBrowserController& controller = Controller();
    const IFilterPanelView* packsPanel = controller.GetPacksPanel();
    const IFilterPanelView* typesPanel = controller.GetTypesPanel();
    if (!packsPanel || !typesPanel)
    {
        presetlog::Log(presetlog::kCategory, kLogError, "Failed to find Packs or Types smart filled component");
        return;
    }
    const int instrument = PresetUtils::GetCurrentInstrumentId();
    const std::vector<std::string> packs = controller.GetPackNames(PresetBrowserController::kAllPacks,
                                                                   PresetBrowserController::kAnyMode, instrument);
    const std::vector<std::string> types = controller.GetTypeNames(
        PresetBrowserController::kAnyMode, std::string(), PresetBrowserController::kAllPacks, instrument);
    const std::string selectedPack = FirstSelected(*packsPanel);
    const std::string selectedType = FirstSelected(*typesPanel);

    // One counter runs through both submenus, incremented before each use. With 3 packs and 4
    // types, "ALL" is 1, the packs are 2 to 4 and the types 5 to 8.
    int number = kAllItem;
    juce::PopupMenu banks;
    for (const std::string& pack : packs)
        banks.addItem(++number, pack, true, mFilterKind == kFilterPack && pack == selectedPack);
    juce::PopupMenu typeMenu;
    for (const std::string& type : types)
        typeMenu.addItem(++number, type, true, mFilterKind == kFilterType && type == selectedType);
    juce::PopupMenu menu;
    // With neither packs nor types to offer, "ALL" is ticked whatever the last choice was.
    menu.addItem(kAllItem, "ALL", true, mFilterKind == kFilterAll || (packs.empty() && types.empty()));
    menu.addSeparator();
    menu.addSubMenu("Banks", banks);
    menu.addSubMenu("Types", typeMenu);

    typeButton->SetToggleState(true);
    // The answer comes after this method has returned, when the toolbar may be gone; the lists are
    // captured by value for the same reason.
    const juce::Component::SafePointer<SimpleBrowserToolbarPreset> safe(this);
    Menu().Show(std::move(menu),
                juce::PopupMenu::Options()
                    .withTargetComponent(typeButton)
                    .withMinimumWidth(typeButton->getWidth())
                    .withMaximumNumColumns(kMaximumColumns),
                [safe, packs, types](int inResult) {
                    if (safe)
                        safe->OnFilterChoice(inResult, packs, types);
                });
}

void SimpleBrowserToolbarPreset::OnFilterChoice(int inResult, const std::vector<std::string>& inPacks,
                                                const std::vector<std::string>& inTypes)
{
    widgetlog::Guarded(getName().toStdString(), "filter menu choice", [&] {
        // Released before the checks below, so the button also comes up when the menu is closed
        // without a choice (JUCE reports 0).
        GetTypeButton()->SetToggleState(false);
        PresetBrowser* browser = GetPresetBrowser();
        IFilterPanelView* packsPanel = Controller().GetPacksPanel();
        IFilterPanelView* typesPanel = Controller().GetTypesPanel();
        if (inResult < kAllItem || !browser || !packsPanel || !typesPanel)
            return;
        // With 3 packs this is 3 + 1 + 1 = 5: result 3 is the pack at index 3 - 1 - 1 = 1, result
        // 6 the type at index 6 - 5 = 1.
        const auto firstType = static_cast<int>(inPacks.size()) + kAllItem + 1;
        if (inResult == kAllItem)
        {
            packsPanel->ClearSelection();
            typesPanel->ClearSelection();
            mFilterKind = kFilterAll;
        }
        else if (inResult < firstType)
        {
            packsPanel->SetSelectedItems({inPacks[static_cast<std::size_t>(inResult - kAllItem - 1)]});
            typesPanel->ClearSelection();
            mFilterKind = kFilterPack;
        }
        else if (static_cast<std::size_t>(inResult - firstType) < inTypes.size())
        {
            typesPanel->SetSelectedItems({inTypes[static_cast<std::size_t>(inResult - firstType)]});
            packsPanel->ClearSelection();
            mFilterKind = kFilterType;
        }
        // Refreshed once, after both panels hold their final selection.
        browser->UpdateResults(true, true);
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
