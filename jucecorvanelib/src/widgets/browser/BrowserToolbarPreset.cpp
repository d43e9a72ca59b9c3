/*
 * Drives a preset toolbar: it steps through results, opens the type, result and settings menus,
 * and loads, saves, copies, imports and exports presets. The toolbar with slot index 0 owns the
 * buttons and finds the browser and pop-ups; one with a higher index stands for a part of the
 * edited preset and hands chosen presets to the main browser. Work arrives through slots, clicks,
 * the reload timer and late answers of menus and choosers, and runs inside Guard. Loads meet in
 * LoadPresetFromPath; the manager's callbacks then refresh the texts and emit the signals.
 */
#include "jucecorvanelib/src/widgets/browser/BrowserToolbarPreset.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/IBuilderRequests.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowser.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/ButtonControlled.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

// These names are the contract with the GUI description: InitAfterBuild looks them up among the
// direct children. Five of the six buttons are mandatory and their absence throws; the legacy one
// may be missing.
constexpr const char* kTypeButtonName = "Toolbar_Preset_Type";
constexpr const char* kPresetButtonName = "Toolbar_Preset_Preset";
constexpr const char* kSettingsButtonName = "Toolbar_Settings_Button";
constexpr const char* kPreviousButtonName = "Toolbar_Preset_Previous";
constexpr const char* kNextButtonName = "Toolbar_Preset_Next";
constexpr const char* kShowLegacyButtonName = "Toolbar_Preset_ShowLegacy";
constexpr const char* kValueChangedSignal = "ParameterValueChanged";
constexpr const char* kNewPresetSelectedSignal = "NewPresetSelected";
constexpr const char* kNewPresetToDisplaySignal = "NewPresetToDisplay";
// Subfolder of the presets folder that holds the file of a part being copied. The load in
// ConfirmCopyToOtherPart and the removal in RemoveCopyFile both build their path from it.
constexpr const char* kCopyFolder = "tmp";
// The mMode of a preset made of several parts, whose identities stand in mChildren.
// BuildPresetToSave writes 0 for the other kind.
constexpr int kMultiMode = 1;
using TextSignal = void(const std::string&);
using TextIndexSignal = void(const std::string&, int);

void SetToggle(Button* inButton, bool inOn)
{
    // A toolbar of a single part never looks its buttons up, so a null button is normal here.
    if (inButton)
        inButton->SetToggleState(inOn);
}

// A path given relative to the presets root: joined with one "/"; empty unless it names a preset
// below it.
std::string ResolveInPresetsRoot(const std::string& inRelative)
{
    // relative_path drops a leading root, so "/Bank/Pad" and "Bank/Pad" both become the folder
    // followed by "/Bank/Pad". Dots that climb out of the folder are left for ResolveBelow to
    // judge.
    const std::string folder = PresetUtils::GetPresetsFolder();
    return PresetUtils::ResolveBelow(folder, folder + "/" + std::filesystem::path(inRelative).relative_path().string(),
                                     PresetUtils::kPresetDepth);
}

// An absolute path to something that exists; a relative one never counts, whatever the working
// folder holds.
bool IsExistingAbsolutePath(const std::string& inPath)
{
    // The error_code overload keeps an unreadable path from throwing. The && order matters: exists
    // fills the error before it is read.
    std::error_code error;
    return std::filesystem::path(inPath).is_absolute() && std::filesystem::exists(inPath, error) && !error;
}

std::string Listed(const std::vector<std::string>& inNames)
{
    std::string text;
    // The separator goes in front of each name but the first: "A" and "B" give "A, B", and an
    // empty list gives an empty text.
    for (const std::string& name : inNames)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string RefusedText(const std::vector<std::string>& inNames)
{
    return " Names that cannot name a preset file (empty, only dots and spaces, starting with a dot, or holding "
           "a slash) were left out: " +
           Listed(inNames) + ".";
}

// What an import did, where it put the presets and what it changed on the way.
std::string ImportedText(const IPresetManager::SImportCounts& inAdded)
{
    // Sentences are added just for what happened. An import of playlists alone has mPresets at 0
    // and so names no bank, and a bank is called new when the stored name differs from the
    // archived one.
    std::string text = "Presets imported successfully.";
    if (inAdded.mPresets > 0)
        text += inAdded.mPack == inAdded.mArchivedPack
                    ? " They are in the bank \"" + inAdded.mPack + "\"."
                    : " The bank \"" + inAdded.mArchivedPack + "\" already holds some of them, so they are in a new bank, \"" +
                          inAdded.mPack + "\".";
    if (!inAdded.mRenamed.empty())
    {
        std::vector<std::string> renamed;
        for (const auto& [from, to] : inAdded.mRenamed)
            renamed.push_back(from + " is now " + to);
        text += " Presets of these names are listed already, so they were renamed: " + Listed(renamed) + ".";
    }
    if (!inAdded.mRefused.empty())
        text += RefusedText(inAdded.mRefused);
    if (!inAdded.mUnlisted.empty())
        text += " Without a sound designer or a type, the browser does not list: " + Listed(inAdded.mUnlisted) + ".";
    return text;
}

} // namespace

BrowserToolbarPreset::BrowserToolbarPreset(const std::string& inName, IPresetManager& inPresetManager,
                                           const std::string& inExtension, unsigned int inSlot)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mPresetManager(inPresetManager),
      mSlotIndex(inSlot), mExtension(inExtension),
      mTypeMenu(inPresetManager, PresetPopupMenu::kDisplayAll, true, *this), mMenu(*this), mChooser(*this),
      mClock([] { return juce::Time::getCurrentTime(); }),
      mLastFolder(DefaultExchangeFolder())
{
    mTypeMenu.SetShowFilterMenu(1);
    // The signals are registered before this object starts listening to the manager, because the
    // manager's callbacks emit them.
    RegisterSignals();
    mPresetManager.AddListener(this);
    RegisterSlots();
}

// Ends what could still call back or wait: the reload timer, a file chooser and the listener
// registrations. A preset chosen by stepping but not yet loaded is dropped with the timer.
BrowserToolbarPreset::~BrowserToolbarPreset()
{
    stopTimer();
    // The chooser's answer will not come: nothing is left waiting for it.
    if (mChooser.IsShown())
        ClosePopup();
    // The pointers stay null in a toolbar whose slot index is not 0, hence the test.
    for (Button* button : {mTypeButton, mPresetButton, mSettingsButton, mNextButton, mPreviousButton})
        if (button)
            button->RemoveListener(this);
    mPresetManager.RemoveListener(this);
}

// Reads the node without touching a toolbar, so Create can pass the extension and the slot to the
// constructor and set the rest afterwards.
BrowserToolbarPreset::SAttributes BrowserToolbarPreset::ReadAttributes(rapidxml::xml_node<char>* inNode,
                                                                       const DeclarativeUI::SShared& inShared)
{
    const auto* extension = xml_tools::FindAttribute(inNode, "extension");
    const auto* inlineDelete = xml_tools::FindAttribute(inNode, "inline-delete");
    const auto* playlistIO = xml_tools::FindAttribute(inNode, "show-playlist-io");
    SAttributes attributes;
    if (extension)
        attributes.mExtension = xml_tools::ReplaceConstants(extension->value(), inShared.mStringConstants);
    // The two switches have opposite defaults: without its attribute, inline delete is off, while
    // the playlist entries are shown.
    attributes.mInlineDelete =
        inlineDelete && xml_tools::StringToBool(inlineDelete->value(), inNode->name(), "inline-delete");
    attributes.mShowPlaylistIO =
        !playlistIO || xml_tools::GetBoolAttributeWithConstants(playlistIO, inNode->name(), inShared.mConstants);
    // A negative slot must become 0 before the cast: -1 would otherwise turn into a huge unsigned
    // index and the toolbar would take itself for one of a part.
    attributes.mSlot = static_cast<unsigned int>(std::max(0, inShared.mSlot));
    return attributes;
}

void BrowserToolbarPreset::SetAttributes(const SAttributes& inAttributes)
{
    mInlineDelete = inAttributes.mInlineDelete;
    mShowPlaylistIO = inAttributes.mShowPlaylistIO;
}

BrowserToolbarPreset* BrowserToolbarPreset::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                   IPresetManager& inPresetManager,
                                                   const DeclarativeUI::SShared& inShared)
{
    const SAttributes attributes = ReadAttributes(inNode, inShared);
    auto toolbar =
        std::make_unique<BrowserToolbarPreset>(inTitle, inPresetManager, attributes.mExtension, attributes.mSlot);
    toolbar->SetAttributes(attributes);
    // Held by the unique_ptr until here, so a throw in between frees it; from now on the caller
    // owns the toolbar.
    return toolbar.release();
}

template <typename Body>
void BrowserToolbarPreset::Guard(const char* inWhat, Body&& inBody)
{
    // The pop-up is null until InitAfterAllGUILoaded has found it, and stays null in a part's
    // toolbar. The pointer is read at each call because the pop-up may be destroyed before the
    // toolbar.
    widgetlog::GuardedShown(mMessagePopup.getComponent(), getName().toStdString(), inWhat, std::forward<Body>(inBody));
}

void BrowserToolbarPreset::RegisterSignals()
{
    // The signals are grouped by signature. An Emit call elsewhere names its signature again, so a
    // change here has to be made at the Emit as well.
    for (const char* name : {"LoadPreset", "LoadPresetMulti", "StartLoadingSinglePatchyardOnAnotherInstrument",
                             "StartLoadPresetMulti", "StartLoadPreset", "StopLoadPresetMulti", "StopLoadPreset",
                             "OpenAudioSettings", "OpenAbout", "ImportSuccessful"})
        RegisterSignal<void()>(name);
    for (const char* name : {"ChangeCurrentPresetName", "ChangeCurrentPresetMultiName", "ChangeCurrentInstrumentName"})
        RegisterSignal<TextSignal>(name);
    for (const char* name : {"SlotX_PresetNameChanged", "SlotX_InstrumentNameChanged", "SlotX_VariationNameChanged"})
        RegisterSignal<TextIndexSignal>(name);
    RegisterSignal<void(int, int)>("SlotX_VariationChanged");
    RegisterSignal<void(int)>("Save");
}

void BrowserToolbarPreset::RegisterSlots()
{
    // Takes effect the next time the settings menu is built; a menu already open keeps its
    // entries.
    RegisterSlot<void(int)>("SetAudioSettingsEnabled", [this](int inValue) { mAudioSettingsEnabled = inValue > 0; });
    // A hardware tab held down turns the Next and Previous parameters into something else.
    const auto hardwareTabHeld = [this] {
        const PresetBrowserController& controller = Controller();
        return controller.IsControllerTabPressed(1) || controller.IsControllerTabPressed(2);
    };
    RegisterSlot<void(double)>("GetNext", [this, hardwareTabHeld](double inValue) {
        Guard("GetNext", [&] {
            // Asked on each value, not once at registration, since the tab may be pressed or
            // released at any time.
            if (!hardwareTabHeld())
                LoadNextPreset(inValue);
        });
    });
    RegisterSlot<void(double)>("GetPrevious", [this, hardwareTabHeld](double inValue) {
        Guard("GetPrevious", [&] {
            if (!hardwareTabHeld())
                LoadPreviousPreset(inValue);
        });
    });
    RegisterSlot<void()>("ResultListChanged", [this] { Guard("ResultListChanged", [&] { OnResultListChanged(); }); });
    RegisterSlot<void(const std::string&, int)>("NewPresetToLoad", [this](const std::string& inPath, int inSlot) {
        Guard("NewPresetToLoad", [&] { NewPresetToLoad(inPath, inSlot); });
    });
    RegisterSlot<void()>("ConvertSingleToMulti", [this] {
        Guard("ConvertSingleToMulti", [&] { mPresetManager.ConvertCurrentEditedPresetFromSingleToMulti(true); });
    });
    RegisterSlot<void()>("ConvertSingleToMultiWithoutDuplicatingChild", [this] {
        Guard("ConvertSingleToMultiWithoutDuplicatingChild",
              [&] { mPresetManager.ConvertCurrentEditedPresetFromSingleToMulti(false); });
    });
    RegisterSlot<void()>("ConvertMultiToSingle", [this] {
        Guard("ConvertMultiToSingle", [&] { mPresetManager.ConvertCurrentEditedPresetFromMultiToSingle(); });
    });
    // The empty path is the request to clear the part. For slot 0 LoadPresetFromPath returns at
    // once, so this slot cannot empty the whole preset.
    RegisterSlot<void(int)>("ResetSlot", [this](int inSlot) {
        Guard("ResetSlot", [&] { LoadPresetFromPath(inSlot, std::string(), true); });
    });
    RegisterSlot<void(int)>("SetHotswappedSlot", [this](int inSlot) {
        Guard("SetHotswappedSlot", [&] {
            presetlog::Log(presetlog::kCategory, kLogWarning, "Hotswap mode for slot ", inSlot);
            Controller().SetCurrentSlot(inSlot);
        });
    });
    // Save as with a part number: the pop-up asks for a name when there is one. The plain "Save"
    // below overwrites where that is allowed.
    RegisterSlot<void(int)>("SaveSlot", [this](int inSlot) { Guard("SaveSlot", [&] { Save(true, inSlot); }); });
    RegisterSlot<void()>("Save", [this] { Guard("Save", [&] { Save(false, 0); }); });
    // The settings menu's "Save" signal carries a value: a description connects it here (0 saves nothing).
    RegisterSlot<void(int)>("SavePreset", [this](int inValue) {
        Guard("SavePreset", [&] {
            if (inValue != 0)
                Save(false, 0);
        });
    });
    RegisterSlot<void()>("SaveAs", [this] { Guard("SaveAs", [&] { Save(true, 0); }); });
    RegisterSlot<void(int)>("SetSlotEdited", [this](int inSlot) {
        Guard("SetSlotEdited", [&] { mPresetManager.SetCurrentSlot(inSlot); });
    });
    RegisterSlot<void(int)>("CopySlot", [this](int inSlot) { Guard("CopySlot", [&] { CopyToOtherPart(inSlot); }); });
    RegisterSlot<void(const std::string&, int)>("SetPresetName", [this](const std::string& inName, int inSlot) {
        Guard("SetPresetName", [&] { SetPresetName(inName, inSlot); });
    });
    // Both conversions end with the browser on the part that now holds the edited preset: the
    // controller's screen, which a slot's toolbar does not hold itself.
    const auto showPart = [this](int inSlot) {
        PresetBrowserController& controller = Controller();
        auto* browser = dynamic_cast<PresetBrowser*>(controller.GetPresetBrowser());
        // EmitHotswap and SetCurrentSlot are alternatives: without a browser on the controller the
        // slot is set directly, and the selection step is skipped.
        if (browser)
            browser->EmitHotswap(inSlot);
        else
            controller.SetCurrentSlot(inSlot);
        if (browser)
            browser->SelectEditedPreset(true);
        EmitNameSignals();
    };
    RegisterSlot<void()>("ConvertSingleToMultiUsingSlots", [this, showPart] {
        Guard("ConvertSingleToMultiUsingSlots", [&] {
            // The browser moves to part 2 after a conversion that succeeded; after a failed one
            // the screen stays as it was.
            if (mPresetManager.ConvertSingleToMulti())
                showPart(2);
        });
    });
    RegisterSlot<void(int)>("ConvertMultiToSingleRemovingSlot", [this, showPart](int inSlot) {
        Guard("ConvertMultiToSingleRemovingSlot", [&] {
            // Parts count from 1, so 0 names none and is ignored. Afterwards a single preset is
            // left, and the browser goes back to slot 0.
            if (inSlot != 0 && mPresetManager.ConvertMultiToSingle(inSlot))
                showPart(0);
        });
    });
}

PresetBrowserController& BrowserToolbarPreset::Controller() const
{
    return mPresetManager.GetPresetBrowserController();
}

// Returns the identity this toolbar speaks for. With slot index 2 and two children it is
// mChildren[1]; with one child, or with slot index 0, it is the whole preset's. The reference
// points into the manager's current preset, so copy it if it must outlive a load.
const PresetDataId& BrowserToolbarPreset::ToolbarPresetId() const
{
    const PresetData& edited = mPresetManager.GetCurrentPreset();
    if (mSlotIndex >= 1 && edited.mChildren.size() >= mSlotIndex)
        return edited.mChildren[mSlotIndex - 1];
    return edited.mId;
}

const PresetDataId& BrowserToolbarPreset::GetEditedPresetId() const
{
    return ToolbarPresetId();
}

// The check makes no exception for a product: a description has to define all five buttons even
// where one of them is switched off later.
bool BrowserToolbarPreset::IsMandatoryButtonsDefined() const
{
    if (mTypeButton && mPresetButton && mSettingsButton && mNextButton && mPreviousButton)
        return true;
    CLog::getInstance()->buildLog("internal", kLogError, presetlog::SourceName(__FILE__), ":", __LINE__,
                                  " [ IsMandatoryButtonsDefined ] ", "Missing mandatory button in toolbar. ");
    return false;
}

void BrowserToolbarPreset::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    // The toolbar of a part stops here: its button pointers stay null, and the rest of the class
    // tests for that.
    if (mSlotIndex != 0)
        return;
    const auto button = [this](const char* inName) { return dynamic_cast<Button*>(GetDirectChild(inName)); };
    mTypeButton = button(kTypeButtonName);
    mPresetButton = button(kPresetButtonName);
    mSettingsButton = button(kSettingsButtonName);
    mPreviousButton = button(kPreviousButtonName);
    mNextButton = button(kNextButtonName);
    mShowLegacyButton = dynamic_cast<ButtonControlled*>(GetDirectChild(kShowLegacyButtonName));
    // Must come before the listeners are added below, which dereference the five pointers without
    // a test.
    if (!IsMandatoryButtonsDefined())
        throw CException("Missing at least one mandatory button", __FILE__, __LINE__);

    auto* next = dynamic_cast<ButtonControlled*>(mNextButton);
    auto* previous = dynamic_cast<ButtonControlled*>(mPreviousButton);
    // The parameter connection is made when both buttons are of the controlled kind. With plain
    // buttons the toolbar still steps, through onSmartComponentClicked.
    if (next && previous)
    {
        if (!DeclarativeUI::SignalConnector::Connect(*next, kValueChangedSignal, *this, "GetNext"))
            throw CException(std::string("Cannot connect signal ") + kValueChangedSignal +
                                 " from ButtonControlled Next to slot GetNext from BrowserToolbarPreset",
                             __FILE__, __LINE__);
        if (!DeclarativeUI::SignalConnector::Connect(*previous, kValueChangedSignal, *this, "GetPrevious"))
            throw CException(std::string("Cannot connect signal ") + kValueChangedSignal +
                                 " from ButtonControlled Previous to slot GetPrevious from BrowserToolbarPreset",
                             __FILE__, __LINE__);
    }
    for (Button* listened : {mTypeButton, mPresetButton, mSettingsButton, mNextButton, mPreviousButton})
        listened->AddListener(this);
    mTypeButton->SetText(kAllTypes);
    mTypeButton->repaint();
    LoadMenuIcons();
    // Kept so that OnPresetManagerChanged can put the described image back.
    mSettingsImagePath = mSettingsButton->GetBackgroundImage();
    // Other products are finished here. What follows, the call to ApplyShowLegacy included,
    // concerns the preset host.
    if (PresetUtils::GetCurrentInstrumentId() != PresetUtils::kPresetHostRow)
        return;
    // The preset-hosting product names its preset on the button but opens no list from it: plain
    // text, without the look of a button or of a disabled one.
    const juce::Colour none = juce::Colours::transparentWhite;
    mPresetButton->SetStateBackgrounds(none, none);
    mPresetButton->SetTextColourHover(none);
    mPresetButton->SetTextDisabledColour(none);
    mPresetButton->SetDisabledColour(none);
    mPresetButton->SetHoverColour(none);
    mPresetButton->setEnabled(false);
    // Brings the controller in line with the toggle's initial state, which was set without
    // SwitchLegacy.
    ApplyShowLegacy();
}

void BrowserToolbarPreset::LoadMenuIcons()
{
    // Ties an image number to the name used in the error and to the place in the path array. The
    // place comes from the enum, so the rows may be reordered without mixing up icons; just the
    // order of checking changes.
    struct SIcon
    {
        int mImageId;
        const char* mName;
        EMenuIcon mIcon;
    };
    // The order their paths are checked in: the first undefined one is reported.
    static constexpr SIcon kIcons[] = {{6, "save", kSaveIcon},       {7, "save_as", kSaveAsIcon},
                                       {3, "export", kExportIcon},   {4, "import", kImportIcon},
                                       {5, "info", kInfoIcon},       {9, "zoom", kZoomIcon},
                                       {8, "settings", kSettingsIcon}};
    CorvaneImageManager& images = *CorvaneImageManager::getInstance();
    std::array<std::string, kMenuIconCount> paths;
    for (const SIcon& icon : kIcons)
    {
        paths[icon.mIcon] = images.ResolvePath(images.PredefinedImagePath(icon.mImageId));
        if (paths[icon.mIcon].empty())
            throw CException(std::string(icon.mName) + "_icon_path is undefined", __FILE__, __LINE__);
    }
    // Assigned after the loop, so an undefined icon throws and leaves the earlier paths as they
    // were, never a half-filled set.
    mMenuIconPaths = paths;
}

// A path that was never loaded leaves its entry null, and the menu item is then built without an
// icon instead of failing.
BrowserToolbarPreset::MenuIcons BrowserToolbarPreset::GetMenuIcons() const
{
    MenuIcons icons{};
    CorvaneImageManager& images = *CorvaneImageManager::getInstance();
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (!mMenuIconPaths[i].empty())
            icons[i] = images.GetDrawable(mMenuIconPaths[i]);
    return icons;
}

// Runs when the whole GUI exists, because the browser and the pop-ups lie outside this toolbar and
// are searched from the root through all levels. A null root finds nothing and so throws at the
// first mandatory component.
void BrowserToolbarPreset::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    if (mSlotIndex == 0)
    {
        const auto find = [inRoot](const char* inName) { return inRoot ? inRoot->FindChild(inName, true) : nullptr; };
        mPresetBrowser = dynamic_cast<PresetBrowser*>(find(PresetBrowser::kComponentName));
        if (!mPresetBrowser)
            throw std::runtime_error("Mandatory component preset browser not found in BrowserToolbarPreset");
        const bool soundDesign = mPresetManager.IsSoundDesignMode();
        // The mode is handed to the controller before UpdateResults below, so the first list is
        // already made in the right mode.
        Controller().SetSoundDesignMode(soundDesign);
        if (SmartComponent* search = mPresetBrowser->FindChild(PresetBrowser::kSoundDesignSearchName, true);
            search && soundDesign)
            search->setVisible(true);
        mSavePopup = dynamic_cast<PresetSavePopup*>(find(PresetSavePopup::kComponentName));
        if (!mSavePopup)
            throw std::runtime_error("Mandatory component preset save popup not found in BrowserToolbarPreset");
        mMessagePopup = dynamic_cast<MessagePopup*>(find(MessagePopup::kComponentName));
        if (!mMessagePopup)
            throw std::runtime_error(std::string("Mandatory component ") + MessagePopup::kComponentName +
                                     " not found  in BrowserToolbarPreset");
        // Previous, Next and the drop-down step through the results from the first frame, the
        // browser opened or not.
        mPresetBrowser->UpdateResults(true, true);
    }
    // Runs for a part's toolbar too: it gives the first texts and signals without waiting for a
    // change.
    OnPresetManagerChanged();
    // mMessagePopup is set in the slot 0 branch alone, so several toolbars do not each report the
    // same unusable database.
    if (isVisible() && mMessagePopup && !Controller().GetModel().GetDatabase().IsUsable())
        ShowError("Some critical files are corrupted. Please reinstall your plugin.");
}

void BrowserToolbarPreset::onSmartComponentClicked(SmartComponent* inSender, const juce::MouseEvent&)
{
    // Buttons of a part's toolbar are null and not listened to, so these comparisons matter for
    // the main toolbar.
    Guard("onSmartComponentClicked", [&] {
        if (inSender == mNextButton)
            LoadNextPreset(1.0);
        else if (inSender == mPreviousButton)
            LoadPreviousPreset(1.0);
        else if (inSender == mTypeButton)
            OpenTypeMenu();
        else if (inSender == mPresetButton)
            OpenResultList();
        else if (inSender == mSettingsButton && mSettingsButton->GetToggleState())
            OpenSettingsMenu();
    });
}

void BrowserToolbarPreset::OnPresetManagerChanged()
{
    Guard("OnPresetManagerChanged", [&] {
        if (mSettingsButton)
        {
            mSettingsButton->SetBackgroundImage(mSettingsImagePath);
            mSettingsButton->SetImage(mSettingsImagePath);
        }
        // Carries its own Guard, so a failure there is handled there and does not end this block
        // as an exception.
        OnCurrentPresetChanged();
    });
}

// Called when another preset has become current. It is the closing half of LoadPresetFromPath: the
// stop signal, then the load and name signals, and the toolbar and its step buttons enabled again.
void BrowserToolbarPreset::OnCurrentPresetChanged()
{
    Guard("OnCurrentPresetChanged", [&] {
        if (mPresetButton)
        {
            mPresetButton->SetText(ToolbarPresetId().mName + mPresetManager.GetModifiedMarker());
            mPresetButton->repaint();
        }
        // The main toolbar alone tells the browser, so several toolbars do not select the same
        // preset repeatedly.
        if (mSlotIndex == 0 && mPresetBrowser)
        {
            mPresetBrowser->SelectEditedPreset(false);
            mPresetBrowser->Emit<TextIndexSignal>(kNewPresetToDisplaySignal, std::string(), 0);
        }
        const PresetLoader& loader = mPresetManager.GetPresetLoader();
        // Same test as in LoadPresetFromPath, so the stop signal matches the start signal. A
        // preset of several parts loaded into slot 0 ends with "StopLoadPresetMulti"; a load into
        // a part ends with "StopLoadPreset".
        const bool multiLoading = loader.GetPendingPreset().mId.mMode == kMultiMode && loader.GetSlot() == 0;
        Emit<void()>(multiLoading ? "StopLoadPresetMulti" : "StopLoadPreset");
        EmitLoadSignals();
        for (juce::Component* component : {static_cast<juce::Component*>(mNextButton),
                                           static_cast<juce::Component*>(mPreviousButton)})
            if (component)
                component->setEnabled(true);
        setEnabled(true);
    });
}

void BrowserToolbarPreset::OnSlotPresetChanged(const PresetDataId& inId, int inSlot, int inIndex)
{
    Guard("OnSlotPresetChanged", [&] {
        if (mPresetButton)
        {
            // Slot 0 with index -1 means the whole preset, whose name comes with the call. For a
            // change in a part the name is read from the manager again, so a main toolbar keeps
            // the whole preset's name.
            const std::string& name = inSlot == 0 && inIndex == -1 ? inId.mName : ToolbarPresetId().mName;
            const std::string text = name + mPresetManager.GetModifiedMarker();
            // An equal text is not set again, which saves a repaint. The name signals below go out
            // either way.
            if (text != mPresetButton->GetText())
            {
                mPresetButton->SetText(text);
                mPresetButton->repaint();
            }
        }
        EmitNameSignals();
    });
}

void BrowserToolbarPreset::EmitLoadSignals()
{
    // The mode of this toolbar's own identity decides, so a part's toolbar can emit "LoadPreset"
    // while the main one emits "LoadPresetMulti".
    Emit<void()>(ToolbarPresetId().mMode == kMultiMode ? "LoadPresetMulti" : "LoadPreset");
    EmitNameSignals();
}

void BrowserToolbarPreset::EmitNameSignals()
{
    const PresetDataId& own = ToolbarPresetId();
    const std::string name = own.mName + mPresetManager.GetModifiedMarker();
    Emit<TextSignal>(own.mMode == kMultiMode ? "ChangeCurrentPresetMultiName" : "ChangeCurrentPresetName", name);
    // A part's toolbar announces its own name and stops; the main toolbar goes on to describe the
    // parts as well.
    if (mSlotIndex != 0)
        return;
    const PresetData& edited = mPresetManager.GetCurrentPreset();
    if (edited.mId.mMode == kMultiMode)
    {
        for (std::size_t i = 0; i < edited.mChildren.size(); ++i)
        {
            const PresetDataId& child = edited.mChildren[i];
            // The index sent counts from 0, unlike slot numbers: part 1 goes out as index 0.
            // Receivers of the SlotX signals must allow for that.
            Emit<TextIndexSignal>("SlotX_PresetNameChanged", child.mName, static_cast<int>(i));
            Emit<TextIndexSignal>("SlotX_InstrumentNameChanged",
                                  PresetUtils::GetInstrumentName(static_cast<unsigned>(child.mInstrumentId)),
                                  static_cast<int>(i));
        }
    }
    else
    {
        Emit<TextSignal>("ChangeCurrentInstrumentName",
                         PresetUtils::GetInstrumentName(static_cast<unsigned>(edited.GetSingleInstrumentId())));
    }
    // Outside the mode test on purpose of the data: variations are sent for whatever children
    // exist, also when a single preset carries one.
    const std::vector<std::string>& instruments = Controller().GetModel().GetInstrumentIds();
    for (std::size_t i = 0; i < edited.mChildren.size(); ++i)
    {
        const PresetDataId& child = edited.mChildren[i];
        const PresetUtils::SInstrumentEntry variation = PresetUtils::GetVariationNumberAndName(
            instruments, static_cast<int>(child.mInstrumentId), child.mVariation);
        Emit<void(int, int)>("SlotX_VariationChanged", variation.mIndex, static_cast<int>(i));
        Emit<TextIndexSignal>("SlotX_VariationNameChanged", variation.mName, static_cast<int>(i));
    }
}

void BrowserToolbarPreset::SetPresetName(const std::string& inName, int inSlot)
{
    mPresetManager.SetSlotPresetName(inName, inSlot);
}

void BrowserToolbarPreset::OnResultListChanged()
{
    // Sets the caption of the type button from the filters in force. A selected playlist comes
    // first, then a mixed filter, then a single type, and kAllTypes when nothing is selected.
    if (!mTypeButton)
        return;
    PresetBrowserController& controller = Controller();
    std::string caption = kAllTypes;
    const IPlaylistPanelView* playlists = controller.GetPlaylistsPanel();
    const auto selectedCount = [](const IFilterPanelView* inPanel) {
        return inPanel ? inPanel->GetSelectedCount() : 0;
    };
    // -1 stands for no selected playlist.
    if (playlists && playlists->GetSelectedPlaylist() != -1)
    {
        // Cleared first, so a selected playlist that is no longer listed gives an empty caption
        // instead of one that claims all types.
        caption.clear();
        for (const SPlaylistEntry& entry : controller.GetPlaylists())
            if (entry.mIndex == playlists->GetSelectedPlaylist())
                caption = entry.mName;
    }
    else if (selectedCount(controller.GetTypesPanel()) >= 2 ||
             (mPresetBrowser && !mPresetBrowser->GetSearchText().empty()) ||
             selectedCount(controller.GetPacksPanel()) > 0 || selectedCount(controller.GetCharacteristicsPanel()) > 0 ||
             selectedCount(controller.GetCategoryVariationsPanel()) > 0)
    {
        // Tested before the single type: one type with one pack selected shows kFilter, because
        // the type's name alone would hide that the pack narrows the list too.
        caption = kFilter;
    }
    else if (selectedCount(controller.GetTypesPanel()) == 1)
    {
        // The count of exactly 1 was checked just above, so begin() can be dereferenced.
        caption = *controller.GetTypesPanel()->GetSelectedNames().begin();
    }
    mTypeButton->SetText(caption);
    mTypeButton->repaint();
}

// ---- browsing and loading

void BrowserToolbarPreset::LoadNextPreset(double inValue)
{
    Step(true, inValue);
}

void BrowserToolbarPreset::LoadPreviousPreset(double inValue)
{
    Step(false, inValue);
}

void BrowserToolbarPreset::Step(bool inNext, double inValue)
{
    // Written as a negation so that NaN is turned away along with zero and negative values. A
    // button's release, which sends 0, therefore does not step a second time. While the save
    // pop-up is open stepping is blocked, so the preset being named cannot change under it.
    if (!(inValue > 0.0) || !mSavePopup || mSavePopup->isVisible() || !mPresetBrowser)
        return;
    presetlog::Log(presetlog::kCategory, kLogNotice, inNext ? "Load Next Preset - val:" : "Load Previous Preset - val:",
                   inValue);
    PresetBrowserController& controller = Controller();
    const std::int32_t row = inNext ? controller.GetNextResultRow() : controller.GetPreviousResultRow();
    // A negative row means there is none in that direction: nothing is selected and no reload is
    // started.
    if (row < 0)
        return;
    mPresetBrowser->SelectRow(row);
    mPresetBrowser->Emit<TextIndexSignal>(kNewPresetToDisplaySignal, std::string(), 0);
    // Has to follow SelectRow, because the timer reloads the model's current entry, not the row
    // number.
    StartReloadTimer();
}

void BrowserToolbarPreset::StartReloadTimer()
{
    const SPresetEntry& current = Controller().GetModel().mCurrentEntry;
    // The path is copied now: when the timer fires, the model may already point at another entry.
    mReloadPath = current.mFilePath;
    presetlog::Log(presetlog::kCategory, kLogNotice, "PreviousNextReloadTimer Selected : ", current.mId.mPack, ",",
                   current.mId.mName);
    if (mPresetButton)
    {
        // Shows the coming name before anything is loaded, and without the modified marker, which
        // belongs to the preset still being edited.
        mPresetButton->SetText(current.mId.mName);
        mPresetButton->repaint();
    }
    // The delay starts anew at each step. Three quick presses of Next show three names but load
    // the last preset alone.
    stopTimer();
    startTimer(kReloadDelayMs);
}

void BrowserToolbarPreset::timerCallback()
{
    Guard("timerCallback", [&] {
        // A JUCE timer repeats until it is stopped; stopping it first makes this a single reload,
        // even if the load below throws.
        stopTimer();
        // A row's path is read with the location check, which may rewrite the file: only a
        // preset of the presets folder.
        const std::string path =
            mReloadPath.empty() ? mReloadPath : Controller().PathBelowPresets(mReloadPath, "Reload");
        if (!path.empty())
            LoadPresetFromPath(0, path, true);
    });
}

// The common way into a load, for stepping, chosen paths, cleared parts and copies. It prepares
// the preset in the loader, announces the start, then loads; an answer other than kReady ends in a
// message.
void BrowserToolbarPreset::LoadPresetFromPath(int inSlot, const std::string& inPath, bool inCheckIdentity)
{
    // Slot 0 needs a file. A part may come with an empty path, which is how "ResetSlot" clears it.
    if (inSlot == 0 && inPath.empty())
        return;
    PresetLoader& loader = mPresetManager.GetPresetLoader();
    const int result = loader.InitPresetToLoad(inSlot, inPath, Controller().GetCurrentSlot(),
                                               PresetUtils::GetCurrentInstrumentId(), inCheckIdentity);
    if (result == PresetLoader::kReady)
    {
        // Counted before the load, so OnTypeMenuChoice can tell whether selecting a preset has
        // already started one.
        ++mLoadsStarted;
        SetToggle(mNextButton, false);
        SetToggle(mPreviousButton, false);
        const bool multi = loader.GetPendingPreset().mId.mMode == kMultiMode && loader.GetSlot() == 0;
        // Sent ahead of the load, so that listeners see the start before the stop signal of
        // OnCurrentPresetChanged.
        Emit<void()>(multi ? "StartLoadPresetMulti" : "StartLoadPreset");
        if (loader.IsSingleOnAnotherInstrument())
            Emit<void()>("StartLoadingSinglePatchyardOnAnotherInstrument");
        loader.LoadPendingNow();
        return;
    }
    // A hidden toolbar fails silently, since a pop-up from it would come without a visible cause.
    if (!isVisible())
        return;
    // kCannotOpen is told apart because the user can act on it; the other results share the advice
    // to update.
    ShowError(result == PresetLoader::kCannotOpen ? std::string("The preset can't be found.")
                                                  : std::string("This preset can't be opened in this version of ") +
                                                        kProductTitle + ".\nPlease update to the latest version.");
}

void BrowserToolbarPreset::NewPresetToLoad(const std::string& inPath, int inSlot)
{
    // The path is not checked here but passed on with this toolbar's slot index in place of 0. The
    // branch ends without a load of its own even when the controller has no PresetBrowser to take
    // the signals.
    if (inSlot == 0 && mSlotIndex != 0)
    {
        if (inPath.empty())
            return;
        presetlog::Log(presetlog::kCategory, kLogNotice, "Preset chosen on the toolbar of slot ", mSlotIndex,
                       " handed to the main browser: ", inPath);
        if (auto* browser = dynamic_cast<PresetBrowser*>(Controller().GetPresetBrowser()))
        {
            browser->Emit<TextIndexSignal>(kNewPresetSelectedSignal, inPath, static_cast<int>(mSlotIndex));
            browser->Emit<TextIndexSignal>(kNewPresetToDisplaySignal, inPath, static_cast<int>(mSlotIndex));
        }
        return;
    }
    // Changing a preset's information can select it anew; loading then would replace the sound
    // being edited.
    if (mPresetManager.IsInfoEditing())
    {
        presetlog::Log(presetlog::kCategory, kLogWarning,
                       "Do not load the preset when we changed its info through the info panel");
        return;
    }
    // An absolute path is a row's, a relative one is taken below the presets root: either must
    // name a preset of the presets folder.
    std::string path = inPath;
    if (!path.empty())
    {
        // The absolute form must also exist. An absolute path that does not is treated as relative
        // to the presets folder, where it normally resolves to nothing or fails to open.
        path = IsExistingAbsolutePath(inPath) ? Controller().PathBelowPresets(inPath, "NewPresetToLoad")
                                              : ResolveInPresetsRoot(inPath);
        if (path.empty())
        {
            presetlog::Log(presetlog::kCategory, kLogWarning, "Preset path outside the presets folder refused: ",
                           inPath);
            return;
        }
    }
    // An empty path passes the check above untouched, so a part can still be cleared through this
    // slot.
    LoadPresetFromPath(inSlot, path, true);
}

void BrowserToolbarPreset::OpenTypeMenu()
{
    if (!mPresetBrowser || !mTypeButton)
        return;
    mTypeMenu.SetAnchor(mTypeButton);
    // Given to the menu at each opening, because the current entry moves with stepping and
    // selecting.
    mTypeMenu.SetCurrentPreset(Controller().GetModel().mCurrentEntry.mId);
    mTypeButton->SetToggleState(true);
    // The menu answers after this method has returned, when the toolbar may be gone; the safe
    // pointer is then null and the answer is dropped.
    const juce::Component::SafePointer<BrowserToolbarPreset> safe(this);
    mTypeMenu.ShowPopupMenu(PresetPopupMenu::kTypeMenu, true, [safe](int inResult) {
        if (safe)
            safe->OnTypeMenuChoice(inResult);
    });
}

void BrowserToolbarPreset::OnTypeMenuChoice(int inResult)
{
    Guard("type menu choice", [&] {
        // Comes before the test for a dismissed menu, so the button does not stay pressed when
        // nothing was chosen.
        mTypeButton->SetToggleState(false);
        if (inResult < 1 || !mPresetBrowser)
            return;
        // Copied, because resetting the filters and updating the results below may change what the
        // menu refers to.
        const PresetDataId chosen = mTypeMenu.GetChosenEntry().mId;
        const auto number = static_cast<std::uint32_t>(inResult);
        const std::uint32_t allTypesEnd = mTypeMenu.GetAllTypesFirst() + mTypeMenu.GetAllTypesCount();
        PresetBrowserController& controller = Controller();
        // The answer's number tells which section it came from. If the section of all types has
        // first 10 and count 5, then 11 to 15 clear the filters, 16 and above also set the
        // preset's type, and 10 or less leaves the filters alone.
        if (number > mTypeMenu.GetAllTypesFirst() && number <= allTypesEnd)
        {
            mTypeButton->SetText(kAllTypes);
            mTypeButton->repaint();
            mPresetBrowser->ResetAllFilters(true);
        }
        else if (number > allTypesEnd)
        {
            if (IPlaylistPanelView* playlists = controller.GetPlaylistsPanel())
                playlists->ClearSelection();
            // The old filters are cleared before the type is set, as the reset would wipe the new
            // type out. UpdateResults then rebuilds the list, so that SelectPreset finds the
            // preset in it.
            mPresetBrowser->ResetAllFilters(true);
            if (IFilterPanelView* types = controller.GetTypesPanel())
                types->SetSelectedItems({chosen.mType});
            mPresetBrowser->UpdateResults(true, true);
            mTypeButton->SetText(chosen.mType);
            mTypeButton->repaint();
        }
        // Where the description connects the browser's selection to this toolbar, the selection
        // has loaded the preset already; the reload is for a description that does not.
        const std::uint64_t loadsBefore = mLoadsStarted;
        mPresetBrowser->SelectPreset(chosen, controller.GetPresetFilePath(chosen));
        // An unchanged counter means the selection reached no load, so the timer starts one.
        // Without the comparison the preset could be loaded twice.
        if (mLoadsStarted == loadsBefore)
            StartReloadTimer();
    });
}

// ---- the result drop-down

void BrowserToolbarPreset::OpenResultList()
{
    if (!mPresetButton)
        return;
    // Rows come from the model as it is, with no new search, so the list matches what stepping
    // moves through.
    const PresetBrowserModel& model = Controller().GetModel();
    juce::PopupMenu menu;
    // The answer comes later, after refreshes perhaps: it picks from the rows shown now.
    std::vector<SPresetEntry> shown = model.mRows;
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        const std::string& name = shown[i].mId.mName;
        // The id is the row's place plus 1, even when nameless rows are left out. If row 2 of 0 to
        // 3 has no name, the ids are 1, 2 and 4, and 4 still finds row 3 in the copy.
        if (!name.empty())
            menu.addItem(static_cast<int>(i) + 1, name, true, static_cast<std::int32_t>(i) == model.mCurrentEntry.mPart);
    }
    // Offered when the description asks for it and there is at least one row.
    if (!model.mRows.empty() && mInlineDelete)
    {
        menu.addSeparator();
        menu.addItem(kDeleteCurrentId, kDeleteCurrent, true, false);
    }
    mPresetButton->SetToggleState(true);
    const juce::Component::SafePointer<BrowserToolbarPreset> safe(this);
    mMenu.Show(std::move(menu),
                     juce::PopupMenu::Options().withTargetComponent(mPresetButton).withMinimumWidth(mPresetButton->getWidth()),
                     [safe, shown = std::move(shown)](int inResult) {
                         if (safe)
                             safe->OnResultListChoice(inResult, shown);
                     });
}

void BrowserToolbarPreset::OnResultListChoice(int inResult, const std::vector<SPresetEntry>& inShownRows)
{
    Guard("result list choice", [&] {
        mPresetButton->SetToggleState(false);
        // Tested before the row range, since this fixed id does not stand for a row.
        if (inResult == kDeleteCurrentId)
            AskToDeleteCurrent();
        else if (inResult >= 1 && static_cast<std::size_t>(inResult) <= inShownRows.size() && mPresetBrowser)
        {
            // Taken from the rows captured at opening, so a refresh while the menu was open cannot
            // make the id point at another preset. The bounds test also drops the 0 of a dismissed
            // menu.
            const SPresetEntry& row = inShownRows[static_cast<std::size_t>(inResult - 1)];
            mPresetBrowser->SelectPreset(row.mId, row.mFilePath);
        }
    });
}

void BrowserToolbarPreset::AskToDeleteCurrent()
{
    MessagePopup* popup = mMessagePopup.getComponent();
    if (!popup)
        return;
    // A copy: the question is answered later, and the edited preset may be another one by then.
    // What is deleted is the preset named in the message.
    const PresetDataId id = GetEditedPresetId();
    popup->Reset();
    popup->SetTitle("Delete Presets");
    // Factory presets can be deleted in sound design mode alone; elsewhere a notice replaces the
    // question.
    if (id.mFactory && !mPresetManager.IsSoundDesignMode())
    {
        popup->SetMessage("You are not allowed to delete the selected preset");
        popup->SetButton(0, "Ok", [] { return true; }, true);
        popup->OpenComponent(std::string());
        return;
    }
    popup->SetMessage("Are you sure you want to delete preset " + id.mName + "?");
    const juce::Component::SafePointer<BrowserToolbarPreset> safe(this);
    popup->SetButton(
        0, "Ok",
        [safe, id] {
            if (!safe)
                return false;
            PresetBrowserController& controller = safe->Controller();
            // The path is looked up when Ok is pressed, not when the question is asked.
            const bool deleted = controller.DeletePresetByPath(controller.GetPresetFilePath(id));
            // Refreshed whether or not the deletion worked, so the list shows what the database
            // holds.
            if (safe->mPresetBrowser)
                safe->mPresetBrowser->UpdateResults(true, true);
            return deleted;
        },
        true);
    popup->SetButton(1, "Cancel", [] { return true; }, true);
    popup->OpenComponent(std::string());
}

void BrowserToolbarPreset::SetMenuPresenter(std::shared_ptr<IComboboxMenuPresenter> inPresenter)
{
    // One presenter serves both menus: the first gets a copy and the second the moved original.
    // The other way round the type menu would get a null pointer.
    mTypeMenu.SetMenuPresenter(inPresenter);
    mMenu.SetPresenter(std::move(inPresenter));
}

// ---- the settings menu, import and export

void BrowserToolbarPreset::SetChooserPresenter(std::shared_ptr<IFileChooserPresenter> inPresenter)
{
    mChooser.SetPresenter(std::move(inPresenter));
}

void BrowserToolbarPreset::SetClock(Clock inClock)
{
    // An empty function brings back the system time, so mClock can be called without a test.
    mClock = inClock ? std::move(inClock) : Clock([] { return juce::Time::getCurrentTime(); });
}

void BrowserToolbarPreset::OpenSettingsMenu()
{
    if (!mSettingsButton)
        return;
    // This state is captured by value and handed back with the answer. A bank id is thus read
    // against the list that was shown, and the time stamp is that of the menu's opening.
    SSettingsMenu state;
    state.mTimeStamp = ExportTimeStamp(mClock());
    // An extension "abc" gives "*.abc"; without one, files of all kinds are shown.
    state.mExportPattern = mExtension.empty() ? std::string("*") : "*." + mExtension;
    state.mInstrumentFilter = static_cast<int>(mPresetManager.GetCurrentPreset().mId.mInstrumentId);
    // The preset host is no instrument of its own to filter by, so its banks are listed for all
    // instruments.
    if (state.mInstrumentFilter == PresetUtils::kPresetHostRow)
        state.mInstrumentFilter = PresetBrowserController::kAnyInstrument;
    state.mBanks = Controller().GetPackNames(
        mPresetManager.IsSoundDesignMode() ? PresetBrowserController::kAllPacks : PresetBrowserController::kUserPacks,
        PresetBrowserController::kAnyMode, state.mInstrumentFilter);
    juce::PopupMenu menu = BuildSettingsMenu(state);
    mSettingsButton->SetToggleState(true);
    const juce::Component::SafePointer<BrowserToolbarPreset> safe(this);
    mMenu.Show(std::move(menu),
               juce::PopupMenu::Options().withTargetComponent(mSettingsButton).withMinimumWidth(mSettingsButton->getWidth()),
               [safe, state](int inResult) {
                   if (safe)
                       safe->OnSettingsMenuChoice(inResult, state);
               });
}

juce::PopupMenu BrowserToolbarPreset::BuildSettingsMenu(const SSettingsMenu& inState)
{
    const MenuIcons icons = GetMenuIcons();
    const auto icon = [&icons](EMenuIcon inIcon) {
        // Each item takes ownership of its drawable, and one icon serves several items
        // (kExportIcon four times), so each gets its own copy.
        return icons[inIcon] ? icons[inIcon]->createCopy() : std::unique_ptr<juce::Drawable>();
    };
    juce::PopupMenu banks;
    // Bank ids run upward from kFirstBankItem without a limit, so that range must stay the highest
    // one in the menu.
    for (std::size_t i = 0; i < inState.mBanks.size(); ++i)
        banks.addItem(kFirstBankItem + static_cast<int>(i), juce::String::fromUTF8(inState.mBanks[i].c_str()));
    juce::PopupMenu resolutions;
    if (mUIBuilder)
    {
        int id = kFirstResolutionItem;
        for (const DeclarativeUI::SResolution& resolution : mUIBuilder->GetResolutionNames())
        {
            // Resolution ids must stay below the bank ids, or choosing a resolution would export a
            // bank. Those beyond the limit are left out of the menu.
            if (id >= kFirstBankItem)
                break;
            resolutions.addItem(id++, juce::String::fromUTF8(resolution.name.c_str()), true,
                                resolution.name == mUIBuilder->GetCurrentResolution());
        }
    }
    juce::PopupMenu exports;
    exports.addItem(kExportPresetItem, "Export Preset...", true, false, icon(kExportIcon));
    if (mShowPlaylistIO)
        exports.addItem(kExportPlaylistsItem, "Export All Playlists", true, false, icon(kExportIcon));
    exports.addSubMenu("Export Bank", banks, true, icon(kExportIcon));

    juce::PopupMenu menu;
    menu.addItem(kSaveItem, mPresetManager.IsSoundDesignMode() ? "Save (SD)" : "Save", true, false, icon(kSaveIcon));
    menu.addItem(kSaveAsItem, "Save As...", true, false, icon(kSaveAsIcon));
    menu.addItem(kImportItem, "Import...", true, false, icon(kImportIcon));
    menu.addSubMenu("Export", exports, true, icon(kExportIcon));
    menu.addSeparator();
    menu.addSubMenu("Resize Window", resolutions, true, icon(kZoomIcon));
    if (mAudioSettingsEnabled)
        menu.addItem(kAudioSettingsItem, "Audio Settings", true, false, icon(kSettingsIcon));
    menu.addItem(kAboutItem, "About", true, false, icon(kInfoIcon));
    menu.addSeparator();
    // Needs the preset host and at least one paired instrument. The tick follows the toggle
    // button; without the button the item shows unticked.
    if (PresetUtils::GetCurrentInstrumentId() == PresetUtils::kPresetHostRow && !PresetUtils::kPairedInstruments.empty())
        menu.addItem(kShowLegacyItem, "Show Legacy Products", true,
                     mShowLegacyButton && mShowLegacyButton->GetToggleState());
    return menu;
}

void BrowserToolbarPreset::OnSettingsMenuChoice(int inResult, const SSettingsMenu& inState)
{
    Guard("settings menu choice", [&] {
        mSettingsButton->SetToggleState(false);
        // The ranges are tested from the highest down: kFirstBankItem + 2 also passes the
        // resolution test below, so the bank test has to come first. It stands for mBanks[2] of
        // the captured state.
        if (inResult >= kFirstBankItem)
        {
            const auto bank = static_cast<std::size_t>(inResult - kFirstBankItem);
            if (bank < inState.mBanks.size())
                ExportBank(inState, inState.mBanks[bank]);
            return;
        }
        if (inResult >= kFirstResolutionItem)
        {
            ChooseResolution(static_cast<std::size_t>(inResult - kFirstResolutionItem));
            return;
        }
        switch (inResult)
        {
        case kSaveItem:
            // Emits the signal instead of calling Save. Whether the preset is saved depends on
            // what the description connects to it, such as the "SavePreset" slot.
            Emit<void(int)>("Save", 1);
            break;
        case kSaveAsItem:
            Save(true, 0);
            break;
        case kImportItem:
            Import(inState.mExportPattern);
            break;
        case kExportPresetItem:
            ExportEditedPreset(inState);
            break;
        case kAudioSettingsItem:
            Emit<void()>("OpenAudioSettings");
            break;
        case kAboutItem:
            Emit<void()>("OpenAbout");
            break;
        case kExportPlaylistsItem:
            ExportAllPlaylists(inState);
            break;
        case kShowLegacyItem:
            SwitchLegacy();
            break;
        // Covers the 0 of a dismissed menu as well.
        default:
            break;
        }
    });
}

void BrowserToolbarPreset::ChooseResolution(std::size_t inIndex)
{
    if (!mUIBuilder)
        return;
    // Read again: the list may have changed while the menu showed.
    const std::list<DeclarativeUI::SResolution> resolutions = mUIBuilder->GetResolutionNames();
    // The index is checked against the list read now; if the list has become shorter, the choice
    // is ignored. The name is what gets requested, not the index.
    if (inIndex < resolutions.size())
        mUIBuilder->RequestResolution(std::next(resolutions.begin(), static_cast<std::ptrdiff_t>(inIndex))->name);
}

void BrowserToolbarPreset::SwitchLegacy()
{
    if (mShowLegacyButton)
        mShowLegacyButton->SetToggleState(!mShowLegacyButton->GetToggleState());
    // Called even without the button, where ApplyShowLegacy takes the setting as off.
    ApplyShowLegacy();
}

// Carries the toggle's state to the controller and refreshes the filters and results. It does
// nothing when both already agree, which spares the start and repeated calls a database search.
void BrowserToolbarPreset::ApplyShowLegacy()
{
    const bool show = mShowLegacyButton && mShowLegacyButton->GetToggleState();
    PresetBrowserController& controller = Controller();
    if (show == controller.IsShowingPairedInstruments())
        return;
    controller.SetShowPairedInstruments(show);
    controller.UpdateSmartFilledComponents(false);
    if (auto* browser = controller.GetPresetBrowser())
        browser->UpdateResults(true, true);
}

std::string BrowserToolbarPreset::PackKindWord() const
{
    // Follows the edited preset's factory flag, also in the title of a bank export, where the
    // chosen bank may be of the other kind. It is used in titles, not in paths.
    return mPresetManager.GetCurrentPreset().mId.mFactory ? PresetUtils::kFactoryFolderName
                                                          : PresetUtils::kUserFolderName;
}

// Puts up a message without a real choice. What follows must end in ClosePopup or in another
// message, or the waiting text stays on screen.
void BrowserToolbarPreset::ShowWaiting(const std::string& inTitle, const std::string& inText)
{
    MessagePopup* popup = mMessagePopup.getComponent();
    if (!popup)
        return;
    popup->Reset();
    popup->SetTitle(inTitle);
    popup->SetMessage(inText);
    popup->SetButton(0, "Please wait", [] { return false; }, false);
    popup->OpenComponent(std::string());
}

void BrowserToolbarPreset::ClosePopup()
{
    if (MessagePopup* popup = mMessagePopup.getComponent())
        popup->CloseComponent(std::string());
}

// Shared course of the exports: waiting message, file chooser, then the work on the chosen file.
// The work runs after the caller has returned, so it must capture by value whatever local data it
// needs.
void BrowserToolbarPreset::ChooseAndRun(const std::string& inTitle, const std::string& inWaitingText,
                                        SFileChooserRequest inRequest, const std::string& inErrorText,
                                        std::function<void(const juce::File&)> inWork)
{
    ShowWaiting(inTitle, inWaitingText);
    const juce::Component::SafePointer<BrowserToolbarPreset> safe(this);
    mChooser.Show(inRequest, [safe, inTitle, inErrorText, work = std::move(inWork)](const juce::File& inFile) {
        if (!safe)
            return;
        safe->Guard("file chooser result", [&] {
            // An empty file is the chooser's answer for a cancel; the waiting message still has to
            // go.
            if (inFile == juce::File())
            {
                safe->ClosePopup();
                return;
            }
            // Remembered before the work starts, so the next chooser opens there even if this
            // export fails.
            safe->mLastFolder = inFile.getParentDirectory();
            // Caught here, inside the Guard, so that the user reads the text of this export while
            // the exception's own words go to the log.
            try
            {
                work(inFile);
            }
            catch (const std::exception& inError)
            {
                PRESET_LOG_AT(kLogError, inTitle.c_str(), inErrorText, " : ", inError.what());
                safe->ShowError(inErrorText);
            }
        });
    });
}

void BrowserToolbarPreset::ExportToFile(const juce::File& inFile, std::vector<PresetData> inPresets,
                                        const SPlaylists& inPlaylists, const std::string& inErrorText)
{
    if (mPresetManager.Export(inFile.getFullPathName().toStdString(), std::move(inPresets), inPlaylists))
    {
        // Success closes the waiting message and shows nothing else.
        ClosePopup();
        return;
    }
    // Why, where it can be told: the usual causes are the folder's.
    const juce::File folder = inFile.getParentDirectory();
    std::string reason;
    // Looked into after the failure, from the outside in: a missing folder, then one without write
    // access, and the file itself when both are fine. This is a likely cause read from the disk,
    // not the exporter's own report.
    if (!folder.isDirectory())
        reason = "The folder " + folder.getFullPathName().toStdString() + " does not exist.";
    else if (!folder.hasWriteAccess())
        reason = "The folder " + folder.getFullPathName().toStdString() + " cannot be written.";
    else
        reason = "The file " + inFile.getFullPathName().toStdString() + " could not be written.";
    ShowError(inErrorText + "\n" + reason);
}

juce::File BrowserToolbarPreset::ExportStart(const std::string& inName, const std::string& inPatterns) const
{
    // Proposes the name in the folder used last, completed with the extension the patterns ask
    // for.
    return WithRequestedExtension(mLastFolder.getChildFile(juce::String::fromUTF8(inName.c_str())), inPatterns);
}

void BrowserToolbarPreset::ExportEditedPreset(const SSettingsMenu& inState)
{
    const PresetData& edited = mPresetManager.GetCurrentPreset();
    // The archive keeps presets by bank and name: without them it would hold nothing.
    if (edited.mId.mName.empty() || edited.mId.mPack.empty())
    {
        ShowError("The sound being edited is no preset yet: save it as one, then export it.");
        return;
    }
    // For an instrument shown as "Inst" and a preset "Pad" the proposed name is "Inst_Preset_Pad_"
    // followed by the time stamp of the menu.
    const std::string name =
        PresetUtils::GetInstrumentName(static_cast<unsigned>(edited.GetSingleInstrumentId())) + "_Preset_" +
        edited.mId.mName + "_" + inState.mTimeStamp;
    SFileChooserRequest request{SFileChooserRequest::kSave,
                                "Export Preset " + PackKindWord() + "/" + edited.mId.mPack + "/" + edited.mId.mName,
                                ExportStart(name, inState.mExportPattern), inState.mExportPattern};
    // A static can be used in the lambda below without a capture and is still alive when the
    // chooser answers.
    static const std::string kError = "An error occured while exporting the preset(s).";
    ChooseAndRun("Export Preset", "Exporting , please wait . . .", std::move(request), kError,
                 [this](const juce::File& inFile) {
                     // The whole preset, whatever part this toolbar stands for.
                     ExportToFile(inFile, {mPresetManager.GetCurrentPreset()}, SPlaylists(), kError);
                 });
}

void BrowserToolbarPreset::ExportAllPlaylists(const SSettingsMenu& inState)
{
    const std::string name = PresetUtils::GetProductName(static_cast<unsigned>(PresetUtils::GetCurrentInstrumentId())) +
                             "_Playlists_" + inState.mTimeStamp;
    SFileChooserRequest request{SFileChooserRequest::kSave, "Export All Playlists",
                                ExportStart(name, "*.playlist"), "*.playlist"};
    static const std::string kError = "An error occured while exporting the playlist.";
    ChooseAndRun("Export Playlists", "Exporting, please wait . . .", std::move(request), kError,
                 [this](const juce::File& inFile) {
                     // Collected after the file is chosen, so a cancelled export reads no preset
                     // files and the archive holds the playlists as they are at that moment.
                     std::vector<PresetData> presets;
                     SPlaylists playlists;
                     CollectPlaylistsForExport(Controller(), presets, playlists.mPlaylists);
                     ExportToFile(inFile, std::move(presets), playlists, kError);
                 });
}

void BrowserToolbarPreset::CollectPlaylistsForExport(PresetBrowserController& inController,
                                                     std::vector<PresetData>& ioPresets,
                                                     std::vector<SPlaylistInfo>& ioPlaylists)
{
    // Room made in advance, so that the growing vector does not have to move its presets again and
    // again. It is no limit: more presets still fit.
    constexpr std::size_t kReserved = 16384;
    if (ioPresets.capacity() < kReserved)
        ioPresets.reserve(kReserved);
    for (const SPlaylistEntry& entry : inController.GetPlaylists())
    {
        SPlaylistInfo playlist;
        playlist.mIndex = entry.mIndex;
        playlist.mName = entry.mName;
        for (const SPlaylistPlace& place : inController.GetPlaylistPresets(entry.mIndex))
        {
            // A place without a file has nothing to archive and is skipped; the others keep their
            // own positions, so the indices may have gaps.
            if (place.mFilePath.empty())
                continue;
            // The location check may rewrite the file: only one of the presets folder is read.
            const std::string path = inController.PathBelowPresets(place.mFilePath, "Export playlists");
            PresetData preset;
            if (path.empty() || !ReadPresetFile(path, preset, true, true))
                continue;
            // The preset is filed under the pack "Playlist" as a user preset, whatever bank it
            // came from. This must precede the path below, which is built from the changed
            // identity; otherwise the playlist would point at the old bank.
            preset.mId.mFactory = false;
            preset.mId.mPack = "Playlist";
            SPresetInfo info;
            info.mIndex = place.mPosition;
            info.mPresetPath = PresetUtils::GetPresetFilePath(
                preset.mId, PresetUtils::GetProductName(static_cast<unsigned>(preset.mId.mInstrumentId)));
            // Moved away last, since the path above still reads its identity.
            ioPresets.push_back(std::move(preset));
            playlist.mPresets.push_back(std::move(info));
        }
        // Added even when none of its presets could be read, so an empty playlist keeps its name
        // and index.
        ioPlaylists.push_back(std::move(playlist));
    }
}

void BrowserToolbarPreset::ExportBank(const SSettingsMenu& inState, const std::string& inBank)
{
    const std::string name = PresetUtils::GetProductName(static_cast<unsigned>(PresetUtils::GetCurrentInstrumentId())) +
                             "_Bank_" + inBank + "_" + inState.mTimeStamp;
    SFileChooserRequest request{SFileChooserRequest::kSave, "Export Bank " + PackKindWord() + "/" + inBank,
                                ExportStart(name, inState.mExportPattern), inState.mExportPattern};
    static const std::string kError = "An error occured while exporting the bank.";
    // Copied out because inState is a reference that may be gone when the chooser answers.
    const int instruments = inState.mInstrumentFilter;
    ChooseAndRun("Export Bank", "Exporting, please wait . . .", std::move(request), kError,
                 [this, inBank, instruments](const juce::File& inFile) {
                     // The bank is read from the database after the file is chosen, with the
                     // instrument filter the menu was built with.
                     ExportToFile(inFile, CollectBankForExport(mPresetManager, inBank, instruments), SPlaylists(),
                                  kError);
                 });
}

std::vector<PresetData> BrowserToolbarPreset::CollectBankForExport(IPresetManager& inManager, const std::string& inBank,
                                                                   int inInstrumentFilter)
{
    // The same choice of pack kind as for the bank list in OpenSettingsMenu. If the two differed,
    // a listed bank could come out empty.
    const int packKind =
        inManager.IsSoundDesignMode() ? PresetBrowserController::kAllPacks : PresetBrowserController::kUserPacks;
    std::vector<PresetData> presets;
    for (const PresetDataId& id : inManager.GetPresetBrowserController().GetPresetIds(
             PresetBrowserController::kAnyMode, inBank, packKind, std::string(), inInstrumentFilter))
    {
        PresetData preset;
        // A preset that cannot be read is left out and the others are still exported, so the
        // result can be shorter than the bank.
        if (inManager.ReadPresetFromDatabase(id, preset))
            presets.push_back(std::move(preset));
    }
    return presets;
}

void BrowserToolbarPreset::Import(const std::string& inExportPattern)
{
    // For the extension "abc" with both additions the patterns read "*.abc;*.playlist;*.syx".
    std::string patterns = inExportPattern;
    if (mShowPlaylistIO)
        patterns += ";*.playlist";
    if (mPresetManager.CanImportSysex())
        patterns += ";*.syx";
    ShowWaiting("Import", "Importing, please wait . . .");
    const juce::Component::SafePointer<BrowserToolbarPreset> safe(this);
    mChooser.Show({SFileChooserRequest::kOpen, "Import Presets", mLastFolder, patterns}, [safe](const juce::File& inFile) {
        // A cancel is passed on too: ImportFile recognises the empty file and closes the waiting
        // message.
        if (safe)
            safe->Guard("import file chosen", [&] { safe->ImportFile(inFile); });
    });
}

// Sorts the chosen file by its extension: ".syx" goes through the Sysex converter, all else
// through the manager's archive import. Either way it ends in an error or in a success message
// that replaces the waiting one.
void BrowserToolbarPreset::ImportFile(const juce::File& inFile)
{
    if (inFile == juce::File())
    {
        ClosePopup();
        return;
    }
    const std::string path = inFile.getFullPathName().toStdString();
    mLastFolder = inFile.getParentDirectory();
    // The comparison ignores case, so ".SYX" is taken as well.
    if (inFile.getFileExtension().equalsIgnoreCase(".syx"))
    {
        std::vector<PresetData> presets;
        std::ifstream stream(path, std::ios::binary);
        if (stream)
        {
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
            mPresetManager.ImportSysex(bytes, presets, inFile.getParentDirectory().getFileName().toStdString());
        }
        // Covers a file that could not be opened as well as one the converter made nothing of,
        // since both leave the list empty.
        if (presets.empty())
        {
            ShowError("The Sysex file could not be converted.");
            return;
        }
    }
    std::string message = "Presets imported successfully.";
    if (!inFile.getFileExtension().equalsIgnoreCase(".syx"))
    {
        std::vector<PresetData> presets;
        SPlaylists playlists;
        IPresetManager::SImportCounts added;
        // Caught here and not left to the Guard, so the message names the file.
        try
        {
            mPresetManager.Import(path, presets, playlists, added);
        }
        catch (const std::exception& inError)
        {
            PRESET_LOG_AT(kLogError, "Import", "An error occured while importing ", path, " : ", inError.what());
            ShowError("An error occured while importing " + path);
            return;
        }
        // Success is what was added, not what the reader answered.
        if (added.mPresets == 0 && added.mPlaylists == 0)
        {
            // The most specific reason wins: a limit that was passed, then no free playlist place,
            // then refused names. A file with none of these simply held nothing to import.
            if (!added.mBoundPassed.empty())
                ShowError(added.mBoundPassed + ": " + path);
            else if (added.mNoPlaylistPlace)
                ShowError("No free playlist place is left for the playlists of " + path);
            else if (!added.mRefused.empty())
                ShowError("Nothing was imported from " + path + "." + RefusedText(added.mRefused));
            else
                ShowError("The file holds no preset to import: " + path);
            return;
        }
        message = ImportedText(added);
    }
    MessagePopup* popup = mMessagePopup.getComponent();
    if (popup)
    {
        const juce::Component::SafePointer<BrowserToolbarPreset> safe(this);
        popup->Reset();
        popup->SetTitle("Import");
        popup->SetMessage(message);
        popup->SetButton(
            0, "Ok",
            [safe] {
                if (safe)
                    safe->Emit<void()>("ImportSuccessful");
                return true;
            },
            true);
        popup->OpenComponent(std::string());
    }
    if (mPresetBrowser)
        mPresetBrowser->UpdateResults(true, true);
}

// ---- saving

PresetDataId BrowserToolbarPreset::GetIdentityToSave(const PresetData& inEdited, int& ioSlot)
{
    // Outside the preset host there are no parts to save on their own, so a part number passed in
    // is reset to 0 and the whole preset's identity is used.
    if (static_cast<int>(inEdited.mId.mInstrumentId) != PresetUtils::kPresetHostRow)
    {
        ioSlot = 0;
        return inEdited.mId;
    }
    // A single preset in the host is saved through its first part, whatever slot was asked for.
    if (inEdited.mId.mMode != kMultiMode)
        ioSlot = 1;
    // With two children, slot 2 gives mChildren[1]. Slot 0, or a number beyond the children, falls
    // through to the identity of the whole preset.
    if (ioSlot >= 1 && static_cast<std::size_t>(ioSlot) <= inEdited.mChildren.size())
        return inEdited.mChildren[static_cast<std::size_t>(ioSlot - 1)];
    return inEdited.mId;
}

// Builds the data for the manager without changing the edited preset. Slot 0 replaces the outer
// identity; a higher slot replaces one child, and the outer identity too when the preset is a
// single one.
PresetData BrowserToolbarPreset::BuildPresetToSave(const PresetDataId& inId, const PresetData& inEdited, int inSlot,
                                                   int inRunningInstrument)
{
    PresetData data;
    data.mId = inEdited.mId;
    data.mChildren = inEdited.mChildren;
    if (inSlot == 0)
    {
        data.mId = inId;
        data.mId.mInstrumentId = static_cast<unsigned>(inRunningInstrument);
        // Sets the mode but never clears it: a preset already of several parts stays so, whatever
        // the instrument's own mode.
        if (PresetPopupMenu::GetPresetModeOfInstrument(inRunningInstrument) == kMultiMode)
            data.mId.mMode = kMultiMode;
        const int slots = PresetUtils::GetSlotCount(inRunningInstrument);
        if (slots != 0 && data.mId.mMode == kMultiMode)
        {
            // The list is brought to the instrument's slot count: with 2 slots and one child an
            // empty child is added, and with three the last one is dropped.
            data.mChildren.resize(static_cast<std::size_t>(slots));
            // In the host each part may be of another instrument, so the children keep their
            // identities. Elsewhere they all belong to the running instrument and are single.
            if (inRunningInstrument != PresetUtils::kPresetHostRow)
                for (PresetDataId& child : data.mChildren)
                {
                    child.mMode = 0;
                    child.mInstrumentId = data.mId.mInstrumentId;
                }
        }
        return data;
    }
    // at() throws when the preset has no such part, and OnSaveValidated catches that. The
    // reference stays valid because the vector is not resized below.
    PresetDataId& child = data.mChildren.at(static_cast<std::size_t>(inSlot - 1));
    if (inEdited.mId.mMode != kMultiMode)
    {
        // A single preset of the host has one name for both levels: the outer identity takes that
        // of the part, but keeps the host as its instrument.
        data.mId = inId;
        data.mId.mInstrumentId = PresetUtils::kPresetHostRow;
        data.mId.mMode = 0;
    }
    child = inId;
    return data;
}

void BrowserToolbarPreset::Save(bool inSaveAs, int inSlot)
{
    int slot = inSlot;
    // GetIdentityToSave may change the slot: a single preset in the host comes back with 1
    // although 0 was passed in.
    PresetDataId id = GetIdentityToSave(mPresetManager.GetCurrentPreset(), slot);
    // Kept in a member because the pop-up answers later through OnSaveValidated, which is given an
    // identity but no slot.
    mSaveSlot = slot;
    // A preset still bearing the name for new ones has not been named by the user, so it is asked
    // for even on a plain save.
    bool needsPopup = inSaveAs || id.mName == PresetUtils::kNewMultiName;
    const bool refusedFactory = id.mFactory && !mPresetManager.IsSoundDesignMode();
    if (refusedFactory)
    {
        presetlog::Log(presetlog::kCategory, kLogNotice, "can t save factory preset, use save as instead");
        needsPopup = true;
    }
    if (id.mName.empty() || id.mPack.empty())
    {
        presetlog::Log(presetlog::kCategory, kLogNotice,
                       "can t save preset with no name or bank or type, use save as instead p b t ", id.ToString());
        needsPopup = true;
    }
    // Where no pop-up was found, the save goes on without asking; an identity without name or bank
    // is then turned away in OnSaveValidated.
    if (needsPopup && mSavePopup)
    {
        mSavePopup->Prepare(id, this, inSlot);
        mSavePopup->OpenComponent(std::string());
        return;
    }
    // Without a pop-up to ask, a factory preset is still not overwritten outside sound design.
    if (refusedFactory)
        return;
    // Stamped on the direct path alone; an identity that comes from the pop-up does not pass
    // through here.
    id.mTimeLastSave = static_cast<std::uint64_t>(PresetUtils::GetTimeInSeconds());
    OnSaveValidated(id);
}

// The second half of a save, reached directly from Save or later from the pop-up. It builds the
// data, stores it, and then moves the browser to the saved preset.
void BrowserToolbarPreset::OnSaveValidated(const PresetDataId& inId)
{
    Guard("OnSaveValidated", [&] {
        const PresetData& edited = mPresetManager.GetCurrentPreset();
        PresetData data;
        try
        {
            data = BuildPresetToSave(inId, edited, mSaveSlot, PresetUtils::GetCurrentInstrumentId());
        }
        catch (const std::out_of_range&)
        {
            PRESET_LOG_AT(kLogError, "OnSaveValidated", "no part ", mSaveSlot, " to save in ", edited.mId.ToString());
            return;
        }
        // The outer identity is tested, so a part cannot be saved while the whole preset has no
        // name or bank.
        if (data.mId.mName.empty() || data.mId.mPack.empty())
            return;
        if (!mPresetManager.Save(data, mSaveSlot))
        {
            PRESET_LOG_AT(kLogError, "OnSaveValidated", "could not save preset ... ", data.mId.ToString());
            return;
        }
        PresetBrowserController& controller = Controller();
        // Back to slot 0 and out of playlist mode before the results are updated, so that the list
        // made below is the ordinary one in which the saved preset can be selected.
        controller.SetCurrentSlot(0);
        controller.SetPlaylistMode(false);
        // Read again after Save, since the manager's current preset may differ from what was
        // passed in. The instrument is that of the saved part, which the file path depends on.
        PresetDataId saved = mPresetManager.GetCurrentPreset().mId;
        saved.mInstrumentId = static_cast<unsigned>(mPresetManager.GetCurrentPreset().GetInstrumentOnSlot(mSaveSlot));
        const std::string path = controller.GetPresetFilePath(saved);
        // Before UpdateResults, so a type or pack that is new with this preset is already in the
        // panels.
        controller.UpdateSmartFilledComponents(false);
        if (mPresetBrowser)
        {
            mPresetBrowser->UpdateResults(true, true);
            mPresetBrowser->SelectPreset(saved, path);
        }
    });
}

void BrowserToolbarPreset::OnSaveCancelled()
{
    // Releases the step buttons, which may still look pressed.
    SetToggle(mNextButton, false);
    SetToggle(mPreviousButton, false);
}

// ---- copy to the other part

void BrowserToolbarPreset::CopyToOtherPart(int inSlot)
{
    if (inSlot == 0)
        return;
    // Part 1 goes to 2, and any other part to 1. From here on mSaveSlot holds the target of the
    // copy, not the part copied from.
    mSaveSlot = inSlot == 1 ? 2 : 1;
    mCopyFileName.clear();
    // Writes the part to a file of its own and fills in the file's name, which the message, the
    // load and the removal all use.
    if (!mPresetManager.SaveSlotAsSinglePresetFile(mCopyFileName, inSlot))
        return;
    MessagePopup* popup = mMessagePopup.getComponent();
    if (!popup)
        return;
    const juce::Component::SafePointer<BrowserToolbarPreset> safe(this);
    popup->Reset();
    popup->SetTitle("Copy to other part ?");
    popup->SetMessage("Are you sure you want to copy the preset " + mCopyFileName + " to the other part ?");
    // The toolbar may be gone when the button is pressed; the answer is then false and nothing is
    // loaded or removed.
    popup->SetButton(0, "Ok", [safe] { return safe && safe->ConfirmCopyToOtherPart(); }, true);
    popup->SetButton(1, "Cancel", [safe] { return safe && safe->CancelCopyToOtherPart(); }, true);
    popup->OpenComponent(std::string());
}

bool BrowserToolbarPreset::ConfirmCopyToOtherPart()
{
    // Loading comes first because it reads the file that RemoveCopyFile deletes. The identity
    // check is switched off for this temporary copy, and the path is built here rather than passed
    // through NewPresetToLoad.
    LoadPresetFromPath(mSaveSlot, PresetUtils::GetPresetsFolder() + "/" + kCopyFolder + "/" + mCopyFileName, false);
    return RemoveCopyFile();
}

bool BrowserToolbarPreset::CancelCopyToOtherPart()
{
    // The file was written before the question was asked, so a cancel has to remove it as well.
    return RemoveCopyFile();
}

bool BrowserToolbarPreset::RemoveCopyFile()
{
    // Only the file written here: the folder is shared and may hold other files.
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::path(PresetUtils::GetPresetsFolder()) / kCopyFolder;
    // The name is tested first because an empty one would make the path the folder itself. The
    // answer is false when no file was there to remove.
    const bool removed = !mCopyFileName.empty() && fs::remove(folder / mCopyFileName, error);
    // The folder goes once nothing is left in it. is_empty sets the error again, so a folder that
    // cannot be read is not removed.
    if (fs::is_empty(folder, error) && !error)
        fs::remove(folder, error);
    return removed;
}

void BrowserToolbarPreset::ShowError(const std::string& inMessage)
{
    MessagePopup* popup = mMessagePopup.getComponent();
    // Without a pop-up the text is dropped, so a caller that needs a trace has to log it as well.
    if (!popup)
        return;
    popup->Reset();
    popup->SetTitle("Error");
    popup->SetMessage(inMessage);
    popup->OpenComponent(std::string());
}

} // namespace JuceCorvaneLib
} // namespace Corvane
