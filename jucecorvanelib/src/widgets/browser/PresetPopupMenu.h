#pragma once

#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class PresetBrowserController;

// The cascading menu of presets by pack and type, from the preset index. Not a component: its
// owner shows it through the menu seam and reads the chosen entry; it loads nothing. It keeps
// the entries behind the item numbers (item n is entry n - 1), the current preset (ticked), and
// steps to the previous or next entry without showing anything. Message thread.
class PresetPopupMenu : public IPresetManager::IListener
{
public:
    static constexpr int kPackMenu = 0;
    static constexpr int kTypeMenu = 1;
    // Display modes: Multi presets shown by their parts (or hidden) only in "single".
    static constexpr int kDisplaySingle = 0;
    static constexpr int kDisplayMulti = 1;
    static constexpr int kDisplayAll = 2;

    // The item number chosen (at least 1), 0 when dismissed or matching no entry, -1 when the
    // menu was built but not shown.
    using ChoiceCallback = std::function<void(int)>;

    // inOwner: the component the menu is shown for; it outlives the menu.
    PresetPopupMenu(IPresetManager& inManager, int inDisplayMode, bool inDisplayMultiChild, juce::Component& inOwner);
    ~PresetPopupMenu() override;
    PresetPopupMenu(const PresetPopupMenu&) = delete;
    PresetPopupMenu& operator=(const PresetPopupMenu&) = delete;

    // Rebuilds the entries and the menu of the kind (kPackMenu, kTypeMenu over all packs, any
    // other kind an empty menu); shown, the choice reaches inOnChoice once, later; not shown, -1
    // at once. Throws std::runtime_error when the manager has no browser controller.
    void ShowPopupMenu(int inKind, bool inShow, ChoiceCallback inOnChoice);
    // The same rebuild, giving the menu instead of showing it.
    juce::PopupMenu BuildMenu(int inKind);

    SPresetEntry GetCurrentEntry() const { return mCurrent; }
    // The identity becomes current; the current part stays.
    void SetCurrentId(const PresetDataId& inId) { mCurrent.mId = inId; }
    // The neighbour of the current entry becomes current (a Multi at its first part); its
    // position, or the list's size when there is none. The list is built first when empty.
    std::size_t SelectNextEntry();
    std::size_t SelectPreviousEntry();

    void SetAttachComponent(juce::Component* inComponent) { mAttachComponent = inComponent; }
    void SetShowFilterMenu(int inShow) { mShowFilterMenu = inShow; }
    void SetMenuPresenter(std::shared_ptr<IComboboxMenuPresenter> inPresenter);
    // 1 (Multi presets only) for the row whose presets are Multis, 2 (any mode) otherwise.
    static int GetModeFilterForInstrument(int inInstrumentId);

    // Other callers' names of the same operations.
    void SetAnchor(juce::Component* inComponent) { SetAttachComponent(inComponent); }
    void SetCurrentPreset(const PresetDataId& inId) { SetCurrentId(inId); }
    SPresetEntry GetChosenEntry() const { return GetCurrentEntry(); }
    static int GetPresetModeOfInstrument(int inInstrumentId) { return GetModeFilterForInstrument(inInstrumentId); }

    const std::vector<SPresetEntry>& GetEntries() const { return mEntries; }
    std::uint32_t GetAllTypesFirst() const { return mAllTypesFirst; }
    std::uint32_t GetAllTypesCount() const { return mAllTypesCount; }
    int GetInstrumentId() const { return mInstrumentId; }
    int GetModeFilter() const { return mModeFilter; }

    // The entries go with the preset set; the next menu or step rebuilds them.
    void OnPresetManagerChanged() override { mEntries.clear(); }
    void OnCurrentPresetChanged() override {}

private:
    PresetBrowserController& Controller();
    // Empties the entries and takes the filters from the edited preset (its slot's child).
    void ChooseFilters();
    juce::PopupMenu BuildPackMenu();
    juce::PopupMenu BuildTypeMenu(const std::string& inPack, int inPackKind);
    juce::PopupMenu BuildFilterMenu();
    juce::PopupMenu AddPresetItems(const std::string& inPack, int inPackKind, const std::string& inType);
    juce::PopupMenu FillPresetItems(const std::vector<PresetDataId>& inIds);
    // The entry of the menu's answer made current; the number handed on.
    int TakeChoice(int inResult);
    std::size_t Step(int inStep);
    // Name, pack and type equal the current ones.
    bool IsCurrent(const PresetDataId& inId) const;

    IPresetManager& mPresetManager;
    int mDisplayMode;
    bool mDisplayMultiChild;
    int mInstrumentId = 1;
    int mModeFilter = 2;
    int mShowFilterMenu = 1;
    SPresetEntry mCurrent;
    std::vector<SPresetEntry> mEntries;
    std::uint32_t mAllTypesFirst = 0;
    std::uint32_t mAllTypesCount = 0;
    juce::Component* mAttachComponent = nullptr;
    PendingMenu mMenu;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
