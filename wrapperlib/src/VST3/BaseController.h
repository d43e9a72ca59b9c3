#pragma once

#include "jucecorvanelib/src/DeclarativeUI/StandaloneHostNotifier.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/PresetBrowser/IHardwareBrowser.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "wrapperlib/src/GUI/IPresetManagerController.h"
#include "wrapperlib/src/GUI/SamplesManager.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/IParametersModifier.h"
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ListenerHandleAllocator.h"
#include "wrapperlib/src/Params/MidiHelperParams.h"
#include "wrapperlib/src/Params/ParamMappingMgr.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/Params/Preferences.h"
#include "wrapperlib/src/VST3/AtomicRefCount.h"
#include "wrapperlib/src/VST3/OutputHWDisplay.h"
#include "wrapperlib/src/VST3/OutputMidiManager.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/VST3/ValuePump.h"

#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
struct MidiAssignmentChangedInfo;
class IPresetManager;
class PresetBrowserController;
class SampleMissingPopup;
namespace DeclarativeUI {
class SmartComponent;
}
}
namespace WrapperLib {

class BaseControllerMessageListener;
class JucedBaseView;
class JucedUIBuilder;
class JucedViewComp;
class NKSHostNotifier;
class MappingPresetHook;
class PresetManager;
class SamplesManager;
class VstParam;

// The VST3 edit controller: the parameter objects the host and the editor see (slot 0's
// host-visible ones in the SDK's container, internal ones of its own), their values and edits, the
// messages to and from the audio component and the session state.
//
// Threads. Host calls come from the host's main thread. With a host run loop that thread is JUCE's
// message thread and work from other threads is posted to it; without one the module's own thread
// is JUCE's, and one controller lock (mLock) serialises host calls and message-thread work, posted
// work running at once under it, as in the audio component.
//
// Lock order: the controller's lock may be held while the audio component is called (its lock
// is taken inside; it never calls back into the controller while holding it). The message
// thread is never waited for under the controller's lock: the attachment is made before the
// lock is taken and given back after it is released, and the hand-shake's timeout only tries
// the lock.
class BaseController : public Steinberg::Vst::EditControllerEx1,
                       public Steinberg::Vst::IMidiMapping,
                       public IParamManager,
                       public JuceCorvaneLib::IMidiAssignmentManager,
                       public IParametersModifier,
                       public IPresetManagerController,
                       public IParamListener,
                       public JuceCorvaneLib::StandaloneHostNotifier,
                       public JuceCorvaneLib::IStandaloneHostListener
{
public:
    static constexpr std::uint32_t kSlotCount = IParametersModifier::kSlotCount;
    // How long the hand-shake waits for the audio component's answer before it ends on its own,
    // and how often the message thread looks.
    static constexpr int kStateSyncTimeoutMs = 3000;
    static constexpr int kStateSyncCheckMs = 100;

    // The factory's creation function: a new controller with one reference, null on failure.
    static Steinberg::FUnknown* createInstance(void* inContext);

    BaseController();
    ~BaseController() override;

    // --- IPluginBase
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* inContext) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    // --- IConnectionPoint
    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* inOther) override;
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* inOther) override;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* inMessage) override;

    // --- IEditController
    // Every value from the component's state before it returns (BaseControllerState.cpp).
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* inState) override;
    // Session state: one preset record of the controller's parameters with the edited preset's
    // identity and modified flag (BaseControllerState.cpp).
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* outState) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* inState) override;
    // Applies a record as the controller's state (through the message thread); always ok.
    virtual Steinberg::tresult setStateFromPresetData(const JuceCorvaneLib::PresetData& inRecord,
                                                      bool inClearLoadingAtEnd, bool inApplyModifiedFlag);
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID inTag,
                                                     Steinberg::Vst::ParamValue inValue) override;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID inTag) override;
    // The host's list counts the MIDI-CC helpers, which have no SDK parameter object: each call
    // answers for a helper from its own record and leaves the others to the SDK.
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 inIndex, Steinberg::Vst::ParameterInfo& outInfo) override;
    Steinberg::tresult getParameterInfoByTag(Steinberg::Vst::ParamID inTag, Steinberg::Vst::ParameterInfo& outInfo) override;
    Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID inTag, Steinberg::Vst::ParamValue inValue,
                                                        Steinberg::Vst::String128 outText) override;
    Steinberg::tresult PLUGIN_API getParamValueByString(Steinberg::Vst::ParamID inTag, Steinberg::Vst::TChar* inText,
                                                        Steinberg::Vst::ParamValue& outValue) override;
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(Steinberg::Vst::ParamID inTag,
                                                                 Steinberg::Vst::ParamValue inValue) override;
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(Steinberg::Vst::ParamID inTag,
                                                                 Steinberg::Vst::ParamValue inPlain) override;
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString inName) override;
    Steinberg::tresult PLUGIN_API openAboutBox(Steinberg::TBool inOnlyCheck) override;

    // --- The editor (BaseControllerEditor.cpp). One plug view at a time; the GUI is built once
    // and kept across openings. Message thread.
    // The plug view, or null: before initialize, while a view lives, or when it cannot be made.
    virtual JucedBaseView* CreateView();
    // Builds slot 0's GUI into a new root view with a new builder; true when the builder built it.
    virtual bool BuildGUI(bool inRecordUsedComponents);
    virtual void CreateViewComp();
    // A new UI builder for the slot over the root view; the product's controller makes its own.
    virtual void CreateUIBuilder(std::uint32_t inSlot, const std::string& inProductName,
                                 JuceCorvaneLib::DeclarativeUI::SmartComponent* inViewComp);
    // std::runtime_error when the slot has no builder.
    virtual JucedUIBuilder& GetUIBuilder(std::uint32_t inSlot);
    JucedViewComp* GetViewComp() const { return mViewComp.get(); }
    JucedBaseView* GetPlugView() const { return mPlugView; }
    // Every parameter of the slot without "ignoreonload" shows its value to its listeners again.
    void RefreshParamListeners(std::uint32_t inSlot);
    // The "GUI Size" choice: the resolution of that item on the open GUI; nothing without one.
    void ApplyGuiSize(float inValue);
    // The "Anti-aliasing" choice: from 0.5 on, the open GUI asks for multisampling (kept until
    // OpenGL is allowed); below it, or without a GUI, nothing.
    void ApplyAntiAliasing(float inValue);
    void editorAttached(Steinberg::Vst::EditorView* inView) override;
    void editorRemoved(Steinberg::Vst::EditorView* inView) override;
    void editorDestroyed(Steinberg::Vst::EditorView* inView) override;

    // --- IUnitInfo
    Steinberg::tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType inType, Steinberg::Vst::BusDirection inDir,
                                               Steinberg::int32 inBusIndex, Steinberg::int32 inChannel,
                                               Steinberg::Vst::UnitID& outUnitId) override;

    // --- IParamManager
    JuceCorvaneLib::IMidiAssignmentManager* GetMidiAssignmentManager() override { return this; }
    // The GUI's MIDI-learn entry: the parameter (or its mapping target) becomes the one selected
    // for learning, or loses its assignment (BaseControllerMidi.cpp).
    void SetLastSelectedParameterId(std::uint32_t inParamId, bool inUnassign, juce::Component* inOwner) override;
    // The open view's MIDI learn dialog for the parameter beside the anchor, or closed; nothing
    // without a view (BaseControllerMidi.cpp).
    virtual void ShowMidiAssignDialog(std::uint32_t inParamId, juce::Component* inAnchor);
    virtual void HideMidiAssignDialog();
    std::uint32_t RegisterController(std::uint32_t inParamId, IParamListener* inListener) override;
    std::uint32_t GetNextUniqueId() override;
    void UnregisterController(std::uint32_t inParamId, IParamListener* inListener) override;
    void ChangeRegisteredController(IParamListener* inListener, std::uint32_t inOldId, std::uint32_t inNewId) override;
    BaseParameter& GetParamInterface(std::uint32_t inParamId) override;
    bool SetParamFromX(std::uint32_t inReason, std::uint32_t inParamId, const ParamValue& inValue) override;
    void BeginEdit(std::uint32_t inReason, std::uint32_t inParamId) override;
    void EndEdit(std::uint32_t inReason, std::uint32_t inParamId) override;
    void SetParamName(std::uint32_t inParamId, const std::string& inName) override;
    void SetParamTitle(std::uint32_t inParamId, const std::string& inTitle) override;
    void SetParamDefault(std::uint32_t inParamId, float inDefault) override;
    IParametersModifier& GetParametersModifier() override { return *this; }
    // True while the preset manager loads a preset.
    bool IsPresetLoading() const override;

    // --- IParametersModifier (the controller's parameter objects)
    float GetVstParameterValue(std::uint32_t inParamId) override;
    void SetVstValue(std::uint32_t inParamId, std::uint32_t inReason, float inValue) override;
    void GetInternalValue(std::uint32_t inParamId, std::uint32_t& outByteSize, const void*& outBytes) override;
    bool SetInternalValue(std::uint32_t inParamId, std::uint32_t inByteSize, const void* inBytes,
                          std::uint32_t inReason) override;

    // --- IMidiMapping (BaseControllerMidi.cpp): a reserved controller parameter of slot 0, else
    // the MIDI-CC helper of (channel, controller); false for a channel the "MIDI Channel" filter
    // leaves out.
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 inBusIndex, Steinberg::int16 inChannel,
                                                              Steinberg::Vst::CtrlNumber inController,
                                                              Steinberg::Vst::ParamID& outId) override;

    // --- IMidiAssignmentManager: the controller's answers. Each change of a slot is announced
    // ("ParamIdMidiAssignmentChanged"), a new assignment also to the host (restart flag 32); an
    // edit of a configuration that must not change in place copies it first and announces the
    // whole configurations to the audio component.
    bool IsAfterTouchController(std::int32_t inController) override;
    bool IsPitchBendController(std::int32_t inController) override;
    bool CheckConfigDimensions(std::int32_t inNbChannels, std::int32_t inNbControllersPerChannel) override;
    void SetMIDICCRelative(bool inIsRelative, std::int32_t inController, std::int32_t inChannel) override;
    void SetMIDICCMinMax(std::int32_t inController, std::int32_t inChannel, float inMin, float inMax) override;
    bool SetMIDICCAssigned(std::int32_t inParamId, std::int32_t inController, std::int32_t inChannel) override;
    // Configuration edits of the toolbar: selecting, saving, deleting and importing.
    void SaveConfig(const std::string& inName, const JuceCorvaneLib::MidiAssignmentConfig& inConfig) override;
    void DeleteConfig(const std::string& inName) override;
    void SetCurrentConfig(const std::string& inName) override;
    bool LoadUserMIDIConfigs(const std::string& inPath, ECountBound inBound = ECountBound::kRefuseFile) override;
    // The parameter selected for MIDI learn, all ones when none.
    std::uint32_t GetSelectedParamIdForMidiCCAssignment();
    // MIDI learn: the selected parameter takes (controller, channel) while assign mode is on.
    void LearnMidiController(std::int32_t inController, std::int32_t inChannel);
    bool IsMidiAssignModeOn() override;
    std::uint32_t GetMidiAssignParamId() override;
    std::uint32_t GetMidiAssignmentChangedParamId() override;
    std::string GetParamName(std::uint32_t inParamId) override;

    // The parameter object of any global id, or null (logged).
    BaseParameter* GetBaseParameter(std::uint32_t inParamId);

    // --- Reactions to the reserved parameters of slot 0: the hardware keyboard controller, choices
    // any party makes, and the key colours of hosts that show them (BaseControllerReserved.cpp).
    // Never throws.
    void OnParamChanged(std::uint32_t inParamId, const ParamValue& inValue, std::uint32_t inReason) override;
    // Part 1 or 2 one octave down (-1) or up (+1), shown on the hardware display.
    void OctaveShift(std::uint32_t inPart, std::int32_t inDelta);
    static std::string FormatHardwareDisplayItem(const JuceCorvaneLib::HardwareDisplayItem& inItem);

    // --- Host links: a stand-alone host application and the VST2 wrapper's notifier.
    // A host that registers learns at once which MIDI output device is in use.
    void SetHostListener(JuceCorvaneLib::IStandaloneHostListener* inListener) override;
    // Kind 0: the host uses that MIDI output device (handled on the message thread).
    void OnHostMessage(int inKind, const char* inText) override;
    // Not owned; set before any editor exists and cleared before terminate.
    void SetNKSHostNotifier(NKSHostNotifier* inNotifier) { mNKSHostNotifier = inNotifier; }
    NKSHostNotifier* GetNKSHostNotifier() const { return mNKSHostNotifier; }
    OutputMidiManager& GetOutputMidiManager() { return mOutputMidiManager; }
    OutputHWDisplay& GetOutputHWDisplay() { return mOutputHWDisplay; }
    // The stand-alone host's device choice, posted by OnHostMessage.
    void HandlePostedHostDevice(const std::string& inDevice, std::uint32_t inSession);

    // --- IPresetManagerController (what the preset manager asks of its controller)
    // Runs the work on the message thread: at once there (or, without a host run loop, under the
    // controller lock), else posted. Dropped before initialize and after terminate.
    void PostToGuiThread(ControllerMessageKind inKind, std::uint32_t inReason, std::uint32_t inParamId,
                         const ParamValue& inValue) override;
    // Product slots 1 and 2 (BaseControllerSlots.cpp): the product of a slot, its parameters and
    // actions, and its GUI inside the main GUI's "Slot <n> View". Other slots are ignored.
    void SetSlotChoice(std::uint32_t inSlot, std::uint32_t inInstrumentId) override;
    void RefreshSlotGUI(std::uint32_t inSlot) override;
    virtual bool BuildSlotGUI(std::uint32_t inSlot, const std::string& inProductName);
    virtual void RemoveSlotGUI(std::uint32_t inSlot);
    // The sample configuration of a product-table row: from a slot's samples manager, else from
    // the product's actions file.
    bool GetSamplesConfigForInstrument(std::uint32_t inInstrumentId, SamplesManager::Config& outConfig);
    // The product whose GUI the slot shows, empty when none.
    const std::string& GetSlotGuiName(std::uint32_t inSlot) const { return mSlots.at(inSlot).mGuiName; }
    void ResetSplitPointLearning(std::uint32_t inSlot) override;
    // Named GUI values of the preferences file.
    bool GetPreferenceValue(const std::string& inName, float& outValue) override;
    void SetPreferenceValue(const std::string& inName, float inValue) override;
    void ShowOnHardwareDisplay(const std::string& inText) override;
    // The product imports no SysEx banks.
    std::unique_ptr<ISysexBankReader> CreateSysexBankReader() override { return nullptr; }
    void GetAdditionalFilesToExport(JuceCorvaneLib::PresetData& ioPreset,
                                    std::vector<JuceCorvaneLib::FileToExport>& ioFiles) override;
    void ImportAdditionalFiles(JuceCorvaneLib::PresetData& ioPreset,
                               std::vector<JuceCorvaneLib::FileToImport>& ioFiles) override;
    void RestartComponent(std::int32_t inFlags) override;
    // The work of one message; the listener calls it. inSession: the life it was posted in.
    void HandlePostedMessage(ControllerMessageKind inKind, std::uint32_t inReason, std::uint32_t inParamId,
                             const ParamValue& inValue, std::uint32_t inSession);
    // A MIDI-CC helper value posted by setParamNormalized from another thread.
    void HandlePostedHelperValue(std::uint32_t inTag, float inValue, std::uint32_t inSession);

    // One value to the audio component as a "setInternalParam" message.
    bool SendInternalParamMessage(const void* inData, std::uint32_t inSize, std::uint32_t inParamId);
    // One value reported by the audio component.
    void ApplyParameterFromProcessor(const void* inData, std::uint32_t inSize, std::uint32_t inParamId);

    // For tests and diagnostics.
    const std::string& GetProductName() const { return mProductName; }
    const std::string& GetParamXML() const { return mParamXML; }
    bool HasHostRunLoop() const { return mMessageThread && mMessageThread->HasHostRunLoop(); }
    // The host's run loop this controller's message thread runs on, null without one.
    Steinberg::Linux::IRunLoop* GetHostRunLoop() const { return mMessageThread ? mMessageThread->GetRunLoop() : nullptr; }
    std::uint32_t GetStateSyncStep() const { return mStateSyncStep; }
    bool IsLoadingState() const { return mIsLoadingState; }
    // The controller's preset manager, null outside initialize..terminate.
    PresetManager* GetPresetManager() { return mPresetManager.get(); }
    ParamMappingMgr& GetParamMappingMgr() { return mParamMappingMgr; }
    std::size_t GetInternalParamCount(std::uint32_t inSlot) const;
    // The actions the parameter actions file built for a slot, in file order.
    const std::vector<std::unique_ptr<IParamAction>>& GetParamActions(std::uint32_t inSlot) const;
    // The slot's samples manager, null when its actions file has none.
    SamplesManager* GetSamplesManager(std::uint32_t inSlot) const;
    // The missing-sample pop-up of the built GUI, null without a GUI or without one in it.
    JuceCorvaneLib::SampleMissingPopup* GetSampleMissingPopup() const;
    static std::size_t GetJuceGuiUserCount();

    // Product name from a module file path: the file name, without a leading "lib".
    static std::string ProductNameFromModulePath(const std::string& inPath);
    // A file name without its extension ("." inside a folder name is not one).
    static std::string BaseNameOf(const std::string& inName);

    OBJ_METHODS(BaseController, Steinberg::Vst::EditControllerEx1)
    TOLVA_ATOMIC_REFCOUNT_METHODS
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObject) override;

protected:
    // A controller of the named product (the default one is named after the module's file).
    explicit BaseController(const std::string& inProductName);

    // Finds the description files of the product; called once by the constructor.
    virtual void LoadActionsAndGuiFiles(const std::string& inProductName);
    // The preset browser's hardware side; throws when the preset manager has none that serves it.
    virtual JuceCorvaneLib::IHardwareBrowser& GetHardwareBrowser();
    // A preset load sends the host one edit per parameter; every 52 of them the message thread
    // gives it 10 ms to take them in.
    virtual void PauseForHost();

    void CreateAndAddAllParameters(std::uint32_t inSlot, std::uint32_t inInstrument);
    // Slot 0's "Part<slot>" mapping sources back to their defaults, for a slot's new product.
    void ResetPartParameters(std::uint32_t inSlot);
    void CreateUnitsAndProgramList();
    // std::runtime_error (CException) when the product choices do not match the product table.
    void CheckSlotChoiceItems();
    bool ApplyPreferences();
    void SavePreferenceParameters(std::int32_t inParamId);
    // The preset browser's index for the products the GUI description names (else this product);
    // false, logged, when there is none: the plug-in then runs without a browser. Throws
    // CException for a product name the product table does not know.
    bool InitPresetDatabase();
    // The preset browser's model for program and bank changes; null (logged) without one.
    JuceCorvaneLib::PresetBrowserController* GetPresetBrowser();
    void ApplyMonoMode(std::uint32_t inSlot);
    // Reads the parameter actions file of a slot (slot 0: the product's; slots 1 and 2: that of
    // inProductName) and builds its actions; the file's errors are logged and thrown on
    // (BaseControllerActions.cpp).
    void CreateAndAddAllParamActions(std::uint32_t inSlot, const std::string& inProductName);
    // Replaces the slot's UI builder (the old one goes after the new one is in place).
    void InstallUIBuilder(std::uint32_t inSlot, std::unique_ptr<JucedUIBuilder> inBuilder);
    // A builder of the product's class over this controller's managers and descriptors.
    template <typename Builder>
    std::unique_ptr<Builder> MakeUIBuilder(std::uint32_t inSlot, JuceCorvaneLib::DeclarativeUI::SmartComponent* inView)
    {
        return std::make_unique<Builder>(*this, GetPresetManagerForBuilder(), *this, mParamMappingMgr, inView,
                                         GetParamDescProxy(), inSlot);
    }

private:
    // The display reads the preset browser's hardware texts.
    friend class OutputHWDisplay;
    using Lock = std::unique_lock<std::recursive_mutex>;

    struct SlotData
    {
        std::uint32_t mInstrumentId = 0;
        std::string mProductName;
        std::vector<std::unique_ptr<InternalParam>> mInternalParameters;
        std::vector<std::unique_ptr<VstParam>> mVstParameters;
        // Listeners of the parameters above: deleted first, last first.
        std::vector<std::unique_ptr<IParamAction>> mParamActions;
        // From the actions file's "samplesmanager"; deleted before the preset manager.
        std::unique_ptr<SamplesManager> mSamplesManager;
        // The slot's GUI builder; deleted before the root view and the parameters.
        std::unique_ptr<JucedUIBuilder> mUIBuilder;
        // The product whose GUI the slot shows.
        std::string mGuiName;
    };

    // The preset manager as builders take it (std::bad_cast when there is none).
    JuceCorvaneLib::IPresetManager& GetPresetManagerForBuilder();
    // Lets go of the editor on the message thread, outside the controller lock: the root view
    // leaves a living plug view, the builders and the root view are deleted.
    void ReleaseEditor();
    // Each samples manager processes the values it watches again, so that what it derives from
    // them reaches the audio component (which missed them before connect or during a restore).
    void ResendSamplesManagerValues();

    // The slot's new product: the old one's GUI, actions and samples manager go, the new
    // description is read; false (logged) when it does not parse.
    bool ChangeSlotProduct(std::uint32_t inSlot, std::uint32_t inInstrumentId, const std::string& inName);
    // A built slot GUI takes the main GUI's resolution and size, and hands its toolbar parts over.
    void PlaceSlotGUI(std::uint32_t inSlot, JucedUIBuilder& ioBuilder,
                      JuceCorvaneLib::DeclarativeUI::SmartComponent& ioHolder,
                      JuceCorvaneLib::DeclarativeUI::SmartComponent& ioRoot, const std::string& inResolution);
    // Runs the operation for each product of a preset that has a sample configuration, with the
    // name prefix of its values.
    template <typename Operation>
    void ForEachPresetProduct(JuceCorvaneLib::PresetData& ioPreset, Operation&& inOperation);
    bool InitializeLocked(Steinberg::FUnknown* inContext);
    // The controller listens to its reserved parameters of slot 0 (and "MIDI Assign").
    void RegisterReservedListeners();
    void ResetHardwareFilterDisplay();
    void ReactToParamChange(std::uint32_t inParamId, float inValue, std::uint32_t inReason);
    void OnKeyboardKey(std::uint32_t inNote, float inValue);
    // False when no command row matched.
    bool RunCommandRow(std::uint32_t inParamId, float inValue, std::uint32_t inReason);
    bool RunBrowserRow(std::uint32_t inParamId, float inValue, std::uint32_t inReason);
    void UpdateKeyColours(std::uint32_t inParamId, float inValue);
    void BuildActionsNode(std::uint32_t inSlot, rapidxml::xml_node<char>* inNode, const ArrayConstants* inArrayConstants);
    void BuildArrayActionsNode(std::uint32_t inSlot, rapidxml::xml_node<char>* inNode);
    // The slot's samples manager becomes inManager (null: none); the built GUI's missing-sample
    // pop-up lets the old one go first and watches the new one, which reports at once.
    void ReplaceSamplesManager(std::uint32_t inSlot, std::unique_ptr<SamplesManager> inManager);
    void DeleteParamActions(std::uint32_t inSlot);
    // Leaves mMessageThread to the caller, who gives it back once the lock is released.
    void TerminateLocked();
    bool ReadContents();
    // The controller's own JUCE user registration (look-and-feel and image cache).
    void AcquireJuceGui();
    void ReleaseJuceGui();

    // The channel index of a channel-selector parameter; false when it has no float value.
    bool ChannelSelectorIndex(std::uint32_t inParamId, std::int32_t& outIndex);
    void CopyConfigBeforeEdit();
    // Every change of the user's MIDI configurations is written to their file at once, one write
    // per outermost change, so that a crashing host loses nothing learned.
    class MidiConfigEdit;
    void WriteMidiConfigs();
    void AnnounceSlotChange(const JuceCorvaneLib::MidiAssignmentChangedInfo& inInfo);
    // Both current configurations to the connected component; false without one.
    bool AnnounceMidiConfigs();
    // Sends the mapping manager's identity (or 0, to revoke it) to the connected component.
    bool SendMappingIdentity(bool inRevoke);
    // The hand-shake ended by the component, or without it (inWhy: a failed send, the timeout,
    // disconnect or terminate).
    void EndStateSynchronisation(const char* inWhy);
    // Message thread: ends a hand-shake past its deadline; a round that finds the lock taken
    // leaves it to the next.
    void CheckStateSyncTimeout();
    // The pending record of the preset manager into the parameters (message thread).
    void ApplyPendingPreset(bool inMakeCurrent);
    // setState's record: applied, with the component told through the hand-shake where it has one.
    Steinberg::tresult ApplyControllerState(const JuceCorvaneLib::PresetData& inRecord);
    // A record into the parameters as one load; inMakeCurrent: it also becomes the edited preset.
    void ApplyRecord(const JuceCorvaneLib::PresetData& inRecord, bool inMakeCurrent);
    // MIDI-CC helper values of setParamNormalized.
    Steinberg::tresult ApplyMidiHelperValue(std::uint32_t inTag, float inValue, std::uint32_t inFirstHelper);
    // While a controller tab is held: the change's per-part transfer switches follow the held tabs.
    void UpdateSlotTransferParams(std::uint32_t inParamId);
    // inChanged: the change gave the parameter another value than it had.
    bool ForwardChange(std::uint32_t inReason, std::uint32_t inParamId, const ParamDescriptor& inDescriptor,
                       const ParamValue& inValue, bool inChanged, bool inSlotFound, std::uint32_t inSlot);
    // The parameter's value before a change, as the parameter model holds it: what the
    // preset-modified test of SetParamFromX compares with.
    ParamValue ValueBeforeChange(std::uint32_t inReason, std::uint32_t inParamId, BaseParameter& inParam,
                                 bool inHostParam) const;

    std::recursive_mutex mLock;
    std::string mProductName;
    std::string mParamXML;
    std::string mActionsXML;
    std::string mControllersXML;
    std::string mGUIXML;
    std::string mHostApplicationName;
    bool mIsLoadingState = false;
    std::uint32_t mStateSyncStep = 0;
    // The component's 0.4 arrived while this controller was still at step 1 (a host that delivers
    // messages synchronously answers inside the send).
    bool mStateSyncAnswered = false;
    std::unique_ptr<PresetManager> mPresetManager;
    std::chrono::steady_clock::time_point mStateSyncDeadline;
    ValuePump mStateSyncCheck;
    std::array<SlotData, kSlotCount> mSlots;
    // Slot 0's MIDI-CC helpers, beside its SDK parameters in "parameters".
    MidiHelperParams mMidiHelpers;
    ListenerHandleAllocator mHandles;
    // The value SetParamFromX last stored in each host-visible parameter of slot 0, with the
    // session it was stored in. The host's setParamNormalized writes its value into the SDK
    // parameter before the change reaches SetParamFromX, so a host change is compared with this.
    struct ModelValue
    {
        std::uint32_t mSession = 0;
        float mValue = 0.0f;
    };
    std::unordered_map<std::uint32_t, ModelValue> mModelValues;
    // The host's edit gestures the GUI opened, by host parameter id: the host hears the begin
    // with the first change, and the end only when it heard a begin, so that each gesture it
    // sees is begin, one or more performs, end. Ids the host does not list open none.
    struct HostGesture
    {
        int mDepth = 0;
        bool mBegun = false;
    };
    std::unordered_map<std::uint32_t, HostGesture> mHostGestures;
    // The host's performEdit, after the begin of an open gesture it has not heard yet.
    Steinberg::tresult PerformHostEdit(std::uint32_t inParamId, float inValue);
    Steinberg::IPtr<Steinberg::Vst::IAttributeList> mMessageAttributes;
    std::unique_ptr<BaseControllerMessageListener> mMessageListener;
    bool mMappingIdentitySent = false;
    ParamMappingMgr mParamMappingMgr;
    // The mapping manager's preset side, from initialize to terminate.
    std::unique_ptr<MappingPresetHook> mMappingPresetHook;
    Preferences mPreferences;
    // The user's MIDI configurations file; whether it could not be read (it is moved aside before
    // the first write), whether a change is not in it yet, and the depth of nested changes.
    std::string mMidiConfigFile;
    bool mMidiConfigFileUnreadable = false;
    bool mMidiConfigsUnsaved = false;
    int mMidiConfigEditDepth = 0;
    std::unique_ptr<MessageThreadAttachment> mMessageThread;
    // Incremented at every terminate: work posted in an earlier life is dropped.
    std::atomic<std::uint32_t> mSession{0};
    bool mJuceGuiUser = false;
    // The editor's root view, built once and kept across openings.
    std::unique_ptr<JucedViewComp> mViewComp;
    // The host holds the plug view; this pointer lives until editorDestroyed (or terminate).
    JucedBaseView* mPlugView = nullptr;
    OutputMidiManager mOutputMidiManager{this};
    OutputHWDisplay mOutputHWDisplay{*this};
    NKSHostNotifier* mNKSHostNotifier = nullptr;
    // In hosts that show key colours: slot 0's values are shown again once, shortly after the
    // editor opened, so that the host picks them up (BaseControllerEditor.cpp).
    class NKSColorUpdaterTimer;
    struct NKSColorUpdaterTimerDeleter
    {
        void operator()(NKSColorUpdaterTimer* inTimer) const;
    };
    std::unique_ptr<NKSColorUpdaterTimer, NKSColorUpdaterTimerDeleter> mNKSColorUpdaterTimer;
    // Split-point learning from the keyboard: the last learned key (255 none) and its value.
    bool mSplitLearnPending = false;
    std::uint8_t mSplitLearnNote = 255;
    float mSplitLearnValue = 0.0f;
};

} // namespace WrapperLib
} // namespace Corvane
