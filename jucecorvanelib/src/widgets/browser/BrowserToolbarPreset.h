#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/widgets/browser/PresetPopupMenu.h"
#include "jucecorvanelib/src/widgets/browser/PresetSavePopup.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"
#include "jucecorvanelib/src/widgets/general/FileChooserSeam.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class Button;
class ButtonControlled;
class MessagePopup;
class PresetBrowser;
class PresetBrowserController;
namespace DeclarativeUI {
struct SShared;
class IBuilderRequests;
}

// The bar above the preset browser: the edited preset's name (with the modified marker) on its
// Preset button, previous and next with a short reload delay, the Type menu, saving, and a
// drop-down of the results. It turns the preset manager's notifications into named signals. A
// toolbar of Multi slot N (N >= 1) finds neither buttons nor browser and hands choices to the main
// browser. Message thread; every callback is guarded.
class BrowserToolbarPreset : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public IPresetManager::IListener,
                             public SavePopupListener,
                             public juce::Timer
{
public:
    static constexpr const char* kXmlType = "browser_toolbar_preset";
    static constexpr int kReloadDelayMs = 150;
    static constexpr const char* kAllTypes = "ALL TYPES";
    static constexpr const char* kFilter = "FILTER";
    static constexpr const char* kDeleteCurrent = "Delete current";
    static constexpr int kDeleteCurrentId = -1;
    static constexpr const char* kProductTitle = "Tolva-Pre";
    // The settings menu's icons, in the order they are kept.
    enum EMenuIcon
    {
        kSaveIcon,
        kSaveAsIcon,
        kExportIcon,
        kImportIcon,
        kInfoIcon,
        kSettingsIcon,
        kZoomIcon,
        kMenuIconCount
    };
    using MenuIcons = std::array<juce::Drawable*, kMenuIconCount>;
    // The settings menu's item ids.
    enum ESettingsItem
    {
        kSaveItem = 1,
        kSaveAsItem = 2,
        kImportItem = 3,
        kExportPresetItem = 4,
        kAudioSettingsItem = 5,
        kAboutItem = 6,
        kExportPlaylistsItem = 8,
        kShowLegacyItem = 9
    };
    static constexpr int kFirstResolutionItem = 201;
    // Banks start beyond every resolution item: however many banks there are, no bank item takes
    // a resolution's id.
    static constexpr int kFirstBankItem = 0x10000;
    // Gives the time stamp of the default export file names.
    using Clock = std::function<juce::Time()>;

    BrowserToolbarPreset(const std::string& inName, IPresetManager& inPresetManager, const std::string& inExtension,
                         unsigned int inSlot);
    ~BrowserToolbarPreset() override;

    // Attributes "extension" (constants replaced), "inline-delete" ("0"/"1") and
    // "show-playlist-io" (a flag or a numeric constant).
    // The builder's slot index is the toolbar's.
    static BrowserToolbarPreset* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                        IPresetManager& inPresetManager, const DeclarativeUI::SShared& inShared);

    // Finds the buttons and the menu icons (the main toolbar only); throws CException for a
    // missing mandatory button, a failed Next/Previous connection or an undefined icon path.
    void InitAfterBuild() override;
    // Finds the browser and the pop-ups (the main toolbar only; std::runtime_error when missing).
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inSender, const juce::MouseEvent& inEvent) override;
    virtual void OpenTypeMenu();

    void OnPresetManagerChanged() override;
    void OnCurrentPresetChanged() override;
    void OnSlotPresetChanged(const PresetDataId& inId, int inSlot, int inIndex) override;
    void timerCallback() override;
    void OnSaveValidated(const PresetDataId& inId) override;
    void OnSaveCancelled() override;

    // ---- browsing and loading
    // Above 0 (a press) steps in the result list and arms the reload.
    void LoadNextPreset(double inValue);
    void LoadPreviousPreset(double inValue);
    void StartReloadTimer();
    // Prepares the file for the slot and loads it at once, or shows why it cannot be loaded.
    void LoadPresetFromPath(int inSlot, const std::string& inPath, bool inCheckIdentity);
    // Slot "NewPresetToLoad".
    void NewPresetToLoad(const std::string& inPath, int inSlot);

    // ---- saving
    void Save(bool inSaveAs, int inSlot);
    static PresetDataId GetIdentityToSave(const PresetData& inEdited, int& ioSlot);
    // Throws std::out_of_range for a slot beyond the edited preset's children.
    static PresetData BuildPresetToSave(const PresetDataId& inId, const PresetData& inEdited, int inSlot,
                                        int inRunningInstrument);

    // ---- the settings menu, import and export
    void OpenSettingsMenu();
    void Import(const std::string& inExportPattern);
    // Appends every playlist of the current instrument, and the preset of each readable place
    // re-labelled as a user preset of the pack "Playlist".
    static void CollectPlaylistsForExport(PresetBrowserController& inController, std::vector<PresetData>& ioPresets,
                                          std::vector<SPlaylistInfo>& ioPlaylists);
    // The readable presets of the bank for the instruments given (user packs only outside
    // sound-design mode), in name order.
    static std::vector<PresetData> CollectBankForExport(IPresetManager& inManager, const std::string& inBank,
                                                        int inInstrumentFilter);
    void SetChooserPresenter(std::shared_ptr<IFileChooserPresenter> inPresenter);
    void SetClock(Clock inClock);
    void SetUIBuilder(DeclarativeUI::IBuilderRequests* inBuilder) { mUIBuilder = inBuilder; }
    const juce::File& GetLastFolder() const { return mLastFolder; }
    void SetLastFolder(const juce::File& inFolder) { mLastFolder = inFolder; }

    // ---- the result drop-down
    void OpenResultList();
    const PresetDataId& GetEditedPresetId() const;

    // ---- the rest
    bool IsMandatoryButtonsDefined() const;
    void SetPresetName(const std::string& inName, int inSlot);
    void EmitLoadSignals();
    void EmitNameSignals();
    void OnResultListChanged();
    void CopyToOtherPart(int inSlot);
    bool ConfirmCopyToOtherPart();
    bool CancelCopyToOtherPart();
    void SetMenuPresenter(std::shared_ptr<IComboboxMenuPresenter> inPresenter);

    unsigned int GetSlotIndex() const { return mSlotIndex; }
    bool IsReloadArmed() const { return isTimerRunning(); }
    const std::string& GetReloadPath() const { return mReloadPath; }
    PresetBrowser* GetPresetBrowser() const { return mPresetBrowser; }
    Button* GetTypeButton() const { return mTypeButton; }
    Button* GetPresetButton() const { return mPresetButton; }
    PresetPopupMenu& GetTypeMenu() { return mTypeMenu; }
    bool IsAudioSettingsEnabled() const { return mAudioSettingsEnabled; }
    const std::string& GetExtension() const { return mExtension; }
    bool IsInlineDelete() const { return mInlineDelete; }
    bool IsShowingPlaylistIO() const { return mShowPlaylistIO; }
    // Owned by the image manager, which replaces them when the image size changes: looked up
    // again at each call. Null where a file did not load.
    MenuIcons GetMenuIcons() const;

protected:
    // What the element's attributes and the builder give a toolbar.
    struct SAttributes
    {
        std::string mExtension;
        bool mInlineDelete = false;
        bool mShowPlaylistIO = true;
        unsigned int mSlot = 0;
    };
    static SAttributes ReadAttributes(rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared);
    void SetAttributes(const SAttributes& inAttributes);
    PresetBrowserController& Controller() const;
    // The toolbar's menus, one at a time.
    PendingMenu& Menu() { return mMenu; }

private:
    // The toolbar's preset: the edited preset's identity, or its slot's child for a slot toolbar.
    const PresetDataId& ToolbarPresetId() const;
    void Step(bool inNext, double inValue);
    void OnTypeMenuChoice(int inResult);
    void OnResultListChoice(int inResult, const std::vector<SPresetEntry>& inShownRows);
    void AskToDeleteCurrent();
    void ShowError(const std::string& inMessage);
    // What the settings menu was opened with; its choice acts on that.
    struct SSettingsMenu
    {
        std::string mTimeStamp;
        std::string mExportPattern;
        int mInstrumentFilter = 0;
        std::vector<std::string> mBanks;
    };
    juce::PopupMenu BuildSettingsMenu(const SSettingsMenu& inState);
    void OnSettingsMenuChoice(int inResult, const SSettingsMenu& inState);
    void ShowWaiting(const std::string& inTitle, const std::string& inText);
    void ClosePopup();
    // Waiting pop-up, then the chooser; inWork runs with the chosen file, which becomes the last
    // folder. inWork's exceptions are logged and shown as inErrorText.
    void ChooseAndRun(const std::string& inTitle, const std::string& inWaitingText, SFileChooserRequest inRequest,
                      const std::string& inErrorText, std::function<void(const juce::File&)> inWork);
    // The file an export's dialog proposes: the name in the last folder, with the patterns' extension.
    juce::File ExportStart(const std::string& inName, const std::string& inPatterns) const;
    void ExportToFile(const juce::File& inFile, std::vector<PresetData> inPresets, const SPlaylists& inPlaylists,
                      const std::string& inErrorText);
    void ExportEditedPreset(const SSettingsMenu& inState);
    void ExportAllPlaylists(const SSettingsMenu& inState);
    void ExportBank(const SSettingsMenu& inState, const std::string& inBank);
    void ImportFile(const juce::File& inFile);
    void SwitchLegacy();
    // The browser controller shows paired products while the Show-legacy button is on.
    void ApplyShowLegacy();
    void ChooseResolution(std::size_t inIndex);
    std::string PackKindWord() const;
    void LoadMenuIcons();
    // Removes the copy written for the other part and its folder when that is then empty.
    bool RemoveCopyFile();
    void RegisterSignals();
    void RegisterSlots();
    // A slot body, guarded.
    template <typename Body>
    void Guard(const char* inWhat, Body&& inBody);

    IPresetManager& mPresetManager;
    PresetBrowser* mPresetBrowser = nullptr;
    Button* mTypeButton = nullptr;
    Button* mPresetButton = nullptr;
    Button* mSettingsButton = nullptr;
    Button* mNextButton = nullptr;
    Button* mPreviousButton = nullptr;
    ButtonControlled* mShowLegacyButton = nullptr;
    bool mAudioSettingsEnabled = false;
    std::string mSettingsImagePath;
    std::array<std::string, kMenuIconCount> mMenuIconPaths;
    juce::Component::SafePointer<PresetSavePopup> mSavePopup;
    int mSaveSlot = 0;
    std::string mCopyFileName;
    unsigned int mSlotIndex;
    std::string mExtension;
    PresetPopupMenu mTypeMenu;
    juce::Component::SafePointer<MessagePopup> mMessagePopup;
    std::string mReloadPath;
    // Loads started by LoadPresetFromPath: tells whether a selection loaded through the description.
    std::uint64_t mLoadsStarted = 0;
    bool mInlineDelete = false;
    bool mShowPlaylistIO = true;
    PendingMenu mMenu;
    PendingFileChooser mChooser;
    Clock mClock;
    juce::File mLastFolder;
    DeclarativeUI::IBuilderRequests* mUIBuilder = nullptr;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
