/*
 * Runs a toolbar through which the user stores, selects, deletes, imports and exports MIDI
 * configurations held by a manager. Set-up has two steps: InitAfterBuild finds the toolbar's own
 * menu button, and InitAfterAllGUILoaded finds the pop-ups that live elsewhere under the root. A
 * click on the menu button leads to ShowMenu, whose answer comes back later to OnMenuResult; that
 * either acts at once or opens a pop-up or file chooser with its own later answer. Paths that
 * alter the manager's state finish with Announce, after the change, while an export only reads.
 */
#include "jucecorvanelib/src/widgets/midi/CorvaneToolbarMidiConfig.h"

#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"

#include <limits>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kUnit = "CorvaneToolbarMidiConfig";
constexpr const char* kSaveTitle = "Save Current Config... ";
constexpr int kLastUsableItem = 0x7FFFFFFE;

// The match is exact and case-sensitive. BuildMenu uses it to grey out deletion, CheckAndSave to
// refuse a name.
bool IsReservedName(const std::string& inName)
{
    return inName == MidiConfigManager::kDefaultConfigName || inName == MidiConfigManager::kEmptyConfigName;
}

template <typename T>
T* FindAs(DeclarativeUI::SmartComponent& inRoot, const char* inName)
{
    // Null means either that no such child was found or that it has another type; the caller
    // decides whether that is an error.
    return dynamic_cast<T*>(inRoot.FindChild(inName, true));
}

} // namespace

CorvaneToolbarMidiConfig* CorvaneToolbarMidiConfig::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                           IPresetManager&, IMidiAssignmentManager* inManager,
                                                           DeclarativeUI::SShared& inShared)
{
    // The constructor keeps the manager as a reference, so a null pointer has to be stopped here,
    // before it is dereferenced below.
    if (!inManager)
        throw std::runtime_error("toolbar_midiconfig " + inName + " needs a MIDI assignment manager");
    const std::string extension = DeclarativeUI::UIBuilderUtils::GetStringAttribute("extension", inNode, nullptr, {},
                                                                    inShared.mStringConstants);
    return new CorvaneToolbarMidiConfig(inName, *inManager, extension, inShared.mParamControllerGenerator,
                                        inManager->GetMidiAssignmentChangedParamId());
}

// The manager is referenced, not owned, and must outlive the toolbar. Widget pointers stay null
// until the two set-up steps have run.
CorvaneToolbarMidiConfig::CorvaneToolbarMidiConfig(const std::string& inName, IMidiAssignmentManager& inManager,
                                                   const std::string& inExtension,
                                                   DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                   std::uint32_t inParamId)
    : SmartComponent(inName),
      IViewControlled(inGenerator, inParamId, this),
      ISmartComponentListener(inName + "_Listener"),
      mExtension(inExtension),
      mManager(inManager)
{
}

CorvaneToolbarMidiConfig::~CorvaneToolbarMidiConfig()
{
    // A null entry is a button that was not found or that OnComponentDeleted has cleared; the
    // others still hold this object as a listener and must let go of it.
    for (Button* button : {mMenuButton, mSaveOkButton, mSaveCancelButton})
        if (button)
            button->RemoveListener(this);
}

// Wraps work begun by a click, a menu answer or a chooser answer, passing on the component name
// and a short label for the action. Answers that arrive later need their own call, because the
// guard around the original click has returned by then.
template <typename Body>
void CorvaneToolbarMidiConfig::Guard(const char* inWhat, Body&& inBody)
{
    widgetlog::GuardedShown(mMessagePopup, getName().toStdString(), inWhat, std::forward<Body>(inBody));
}

void CorvaneToolbarMidiConfig::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    mMenuButton = dynamic_cast<Button*>(FindChild("Toolbar_MidiConfig_MidiMenu", false));
    if (mMenuButton)
        mMenuButton->AddListener(this);
}

void CorvaneToolbarMidiConfig::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    // A null root ends in the same exception as a missing pop-up, which is why inRoot can be
    // dereferenced further down without another test.
    mSavePopup = inRoot ? inRoot->FindChild("MidiSavePopup", true) : nullptr;
    if (!mSavePopup)
        throw std::runtime_error("Mandatory component midiconfig save popup not found");
    mNameEditor = FindAs<TextBox>(*mSavePopup, "Save MidiConfig Name Editor");
    mSaveOkButton = FindAs<Button>(*mSavePopup, "MidiConfig Save Buttons Ok");
    mSaveCancelButton = FindAs<Button>(*mSavePopup, "MidiConfig Save Buttons Cancel");
    // Only the two pop-ups are mandatory. A missing button is left null and gets no listener; a
    // missing name editor makes saving do nothing.
    for (Button* button : {mSaveOkButton, mSaveCancelButton})
        if (button)
            button->AddListener(this);
    mMessagePopup = FindAs<MessagePopup>(*inRoot, MessagePopup::kComponentName);
    if (!mMessagePopup)
        throw std::runtime_error(std::string("Mandatory component ") + MessagePopup::kComponentName + " not found");
}

void CorvaneToolbarMidiConfig::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    Guard("click", [&] { OnComponentClicked(inComponent); });
}

void CorvaneToolbarMidiConfig::onSmartComponentDeleted(SmartComponent* inComponent)
{
    OnComponentDeleted(inComponent);
}

// Only addresses are compared. Clearing the pointer keeps the destructor from calling a button
// that is already gone.
void CorvaneToolbarMidiConfig::OnComponentDeleted(SmartComponent* inComponent)
{
    for (Button** button : {&mMenuButton, &mSaveOkButton, &mSaveCancelButton})
        if (*button == inComponent)
            *button = nullptr;
}

void CorvaneToolbarMidiConfig::OnComponentClicked(SmartComponent* inComponent)
{
    // The null tests matter because a button that was not found is null too: without them a null
    // component would match it. A match with a save button also implies mSavePopup is set, since
    // those buttons are looked up inside it.
    if (inComponent != nullptr && inComponent == mMenuButton)
        ShowMenu();
    else if (inComponent != nullptr && inComponent == mSaveCancelButton)
        mSavePopup->CloseComponent({});
    else if (inComponent != nullptr && inComponent == mSaveOkButton)
    {
        // The name is read from the editor after the pop-up has closed, so closing must leave the
        // editor's text in place.
        mSavePopup->CloseComponent({});
        CheckAndSave();
    }
    else
        // Laid out as a failed check, but nothing is raised.
        CLog::getInstance()->buildLog("gui", kLogError, "assert fail  => ", "false", "\n", "at file : ", kUnit, " +",
                                      __LINE__, "\n", "No widgets contains the event");
}

std::string CorvaneToolbarMidiConfig::GetFilePattern() const
{
    // The extension is expected without its dot: "abc" gives "*.abc".
    return mExtension.empty() ? std::string("*") : "*." + mExtension;
}

// Asked when the menu is built and again in Export, since the manager's state may change between
// showing the menu and its answer.
bool CorvaneToolbarMidiConfig::HasCurrentUserConfig() const
{
    // The writer takes an empty name for "all of them".
    const std::string current = mManager.GetCurrentConfigName();
    return !current.empty() && mManager.ConfigExists(current);
}

juce::PopupMenu CorvaneToolbarMidiConfig::BuildMenu() const
{
    const bool any = mManager.GetNbConfigs() > 0;
    const std::string current = mManager.GetCurrentConfigName();
    juce::PopupMenu menu;
    menu.addSectionHeader("MIDI Controller Configs");
    menu.addItem(kSaveItem, kSaveTitle);
    // Deletion needs at least one stored configuration and a current one whose name is not
    // reserved.
    menu.addItem(kDeleteItem, "Delete Current Config", any && !IsReservedName(current));
    menu.addSeparator();
    menu.addItem(kImportItem, "Import Config");
    // Only a stored current configuration can be written out: an empty name would export them all.
    menu.addItem(kExportItem, "Export Current Config", any && HasCurrentUserConfig());
    menu.addSeparator();
    const std::vector<std::string> names = mManager.GetConfigNames();
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // The index is tested before it is cast and added, so the id cannot overflow an int: the
        // largest accepted index, 0x7FFFFFF9, gives id 0x7FFFFFFE.
        if (i > static_cast<std::size_t>(kLastUsableItem - kFirstConfigItem))
        {
            CLog::getInstance()->buildLog("midi", kLogError, "Could not add midi config to the popup");
            continue;
        }
        // The third name (i = 2) gets id 7, and OnMenuResult subtracts kFirstConfigItem to return
        // to index 2. The tick goes to the name equal to the current one.
        menu.addItem(kFirstConfigItem + static_cast<int>(i), names[i], true, names[i] == current);
    }
    return menu;
}

void CorvaneToolbarMidiConfig::ShowMenu()
{
    // This pass only writes the log; the menu does not depend on it. param is set back to -1 for
    // each pair, so an assignment found for one controller and channel cannot be reported for the
    // next. Channels are logged counting from 0.
    for (std::int32_t controller = 0; controller < 128; ++controller)
        for (std::int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        {
            std::int32_t param = -1;
            float min = 0.0f;
            float max = 1.0f;
            bool relative = false;
            std::int32_t takeOver = 0;
            mManager.GetMIDICCAssignment(controller, channel, param, min, max, relative, takeOver, false);
            if (param != -1)
                CLog::getInstance()->buildLog("midi", kLogNotice, "[Current midi config] CC", controller, "-Ch",
                                              channel, ":", mManager.GetParamName(static_cast<std::uint32_t>(param)));
        }
    // The names as the menu shows them: the answer picks from this list.
    const std::vector<std::string> names = mManager.GetConfigNames();
    // The answer may come after this component is destroyed; SafePointer then reads as null and
    // the answer is dropped. The names are captured by value, so ids still match what was
    // displayed if the manager's list has changed since.
    const juce::Component::SafePointer<CorvaneToolbarMidiConfig> safe(this);
    mMenu.Show(BuildMenu(), juce::PopupMenu::Options().withTargetComponent(mMenuButton), [safe, names](int inId) {
        if (safe)
            safe->Guard("menu", [&] { safe->OnMenuResult(inId, names); });
    });
}

void CorvaneToolbarMidiConfig::OnMenuResult(int inId, const std::vector<std::string>& inNames)
{
    switch (inId)
    {
    case kSaveItem:
        if (mSavePopup && mNameEditor)
        {
            mSavePopup->OpenComponent({});
            // The current name is offered as a start: confirming it unchanged leads to the
            // overwrite question if it is stored, or to the refusal if it is reserved.
            mNameEditor->SetText(mManager.GetCurrentConfigName());
        }
        break;
    case kDeleteItem:
        mMessagePopup->Reset();
        mMessagePopup->SetTitle("Delete Current Config");
        mMessagePopup->SetMessage("Are you sure you want to delete this config?");
        // Nothing is deleted until this callback runs, so Cancel leaves the configuration
        // untouched.
        mMessagePopup->SetButton(0, "Ok", [this] { DeleteCurrent(); return true; }, true);
        mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true);
        mMessagePopup->OpenComponent({});
        break;
    case kImportItem:
        Import();
        break;
    case kExportItem:
        Export();
        break;
    default:
        // Id 0 (menu dismissed) ends here and fails the first test. That test must come first: a
        // negative difference cast to size_t would become a huge index.
        if (inId >= kFirstConfigItem && static_cast<std::size_t>(inId - kFirstConfigItem) < inNames.size())
        {
            mManager.SetCurrentConfig(inNames[static_cast<std::size_t>(inId - kFirstConfigItem)]);
            Announce();
        }
        break;
    }
}

void CorvaneToolbarMidiConfig::CheckAndSave()
{
    if (!mNameEditor)
        return;
    // Stored names keep 127 bytes: the name is cut once, before it is checked or selected.
    const std::string name =
        CutAtCharacterBoundary(mNameEditor->GetEditorText(), MidiAssignmentConfig::kMaxNameBytes);
    // Tested before the existence check, so a reserved name is refused outright and never reaches
    // the overwrite question.
    if (IsReservedName(name))
    {
        mMessagePopup->Reset();
        mMessagePopup->SetTitle(kSaveTitle);
        mMessagePopup->SetMessage("This config name is reserved");
        mMessagePopup->SetButton(0, "Ok", [] { return true; }, true);
        mMessagePopup->OpenComponent({});
        return;
    }
    // The lookup uses the cut name: 130 ASCII characters typed are compared by their first 127,
    // and so find a configuration stored under that same cut.
    if (mManager.ConfigExists(name))
    {
        mMessagePopup->Reset();
        mMessagePopup->SetTitle(kSaveTitle);
        mMessagePopup->SetMessage("This config name is already in use. Overwrite ?");
        // The name is captured by value because this function has returned by the time the user
        // answers.
        mMessagePopup->SetButton(0, "Overwrite", [this, name] { Save(name); return true; }, true);
        mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true);
        mMessagePopup->OpenComponent({});
        return;
    }
    Save(name);
}

// Renames a copy, so the configuration being edited keeps its own name. It is stored before it is
// selected, so that the selected name already exists in the manager.
void CorvaneToolbarMidiConfig::Save(const std::string& inName)
{
    auto copy = std::make_unique<MidiAssignmentConfig>(mManager.GetCurrentConfig());
    copy->SetName(inName);
    mManager.SaveConfig(inName, *copy);
    mManager.SetCurrentConfig(inName);
    Announce();
}

// Which configuration becomes current afterwards is left to the manager; the announcement makes
// the controls follow it.
void CorvaneToolbarMidiConfig::DeleteCurrent()
{
    mManager.DeleteConfig(mManager.GetCurrentConfigName());
    Announce();
}

void CorvaneToolbarMidiConfig::Import()
{
    SFileChooserRequest request{SFileChooserRequest::kOpen, "Import MIDI Configuration File ", DefaultExchangeFolder(),
                                GetFilePattern()};
    const juce::Component::SafePointer<CorvaneToolbarMidiConfig> safe(this);
    mChooser.Show(request, [safe](const juce::File& inFile) {
        // An empty File stands for a chooser closed without a choice.
        if (!safe || inFile == juce::File())
            return;
        safe->Guard("import", [&] {
            // The file may hold the current configuration's name: shown as after a selection.
            safe->mManager.LoadUserMIDIConfigs(inFile.getFullPathName().toStdString());
            safe->Announce();
        });
    });
}

void CorvaneToolbarMidiConfig::Export()
{
    if (!HasCurrentUserConfig())
        return;
    // A name proposed as the preset export proposes one: product, kind, name and time.
    const std::string name =
        PresetUtils::GetProductName(static_cast<unsigned>(PresetUtils::GetCurrentInstrumentId())) + "_MIDI_" +
        mManager.GetCurrentConfigName() + "_" + ExportTimeStamp(juce::Time::getCurrentTime());
    // With product "Synth" and configuration "Live" the proposed name starts "Synth_MIDI_Live_"
    // and ends with the time. It is decoded as UTF-8 so that accented names survive, and the same
    // pattern serves for the proposed file's extension and the chooser's filter.
    SFileChooserRequest request{
        SFileChooserRequest::kSave, "Export MIDI Configuration",
        WithRequestedExtension(DefaultExchangeFolder().getChildFile(juce::String::fromUTF8(name.c_str())), GetFilePattern()),
        GetFilePattern()};
    const juce::Component::SafePointer<CorvaneToolbarMidiConfig> safe(this);
    mChooser.Show(request, [safe](const juce::File& inFile) {
        if (!safe || inFile == juce::File())
            return;
        // Written to a temporary file renamed over the old one: a failed write keeps it. The file
        // carries the extension the import's chooser lists.
        safe->Guard("export", [&] {
            safe->mManager.SaveMIDIConfigs(inFile.getFullPathName().toStdString(),
                                           safe->mManager.GetCurrentConfigName());
        });
    });
}

// Call it once the manager holds the new state, so that a control refreshing on the announcement
// reads the new assignments. The record fills the buffer exactly, and the whole buffer is sent.
void CorvaneToolbarMidiConfig::Announce()
{
    std::uint8_t bytes[MidiAssignmentChangedInfo::kByteSize];
    MidiAssignmentChangedInfo::Refresh().Write(bytes);
    SetAllData({bytes, sizeof(bytes)}, false);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
