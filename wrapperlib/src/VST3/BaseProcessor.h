#pragma once

#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "jucecorvanelib/src/Midi/MidiRoutingSnapshot.h"
#include "wrapperlib/src/CorvaneProcessor/IControllerValueSender.h"
#include "wrapperlib/src/CorvaneProcessor/IMidiControllerRouter.h"
#include "wrapperlib/src/CorvaneProcessor/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/PlugInsMixer.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessDataManager.h"
#include "wrapperlib/src/Params/IParametersModifier.h"
#include "wrapperlib/src/Params/InternalParamValues.h"
#include "wrapperlib/src/VST3/AtomicRefCount.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ValuePump.h"

#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "public.sdk/source/vst/vstcomponent.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane {
namespace WrapperLib {

// The VST3 audio component. It reads the processor contents file, loads the processor libraries
// and hands each host call to the processing core (PlugInsMixer, ProcessDataManager); the value
// pump sends what the processors report back to the connected edit controller.
//
// Threads. Host calls other than process() come from the host's main thread; the value pump and
// JUCE's messages run on JUCE's message thread, which is the host's main thread when the host
// lends its run loop, else a thread of the module's own. Everything that touches the core's
// message-thread side (host calls, notify, the pump) holds mMessageLock, so the core sees one
// message thread at a time whichever thread the work comes from. process() takes no lock of its
// own; it may run on any thread and may overlap terminate() (the core skips the block).
//
// Decisions where the description leaves a choice:
// - Every host entry, initialize included, catches what escapes and answers the host's failure
//   result with a log line: a description reader's exception must not reach the host.
// - Work from the host's thread is serialised with the value pump by mMessageLock rather than
//   posted to JUCE's thread: host calls need no round trip through JUCE's queue, and notify()
//   has applied its value when it returns, with or without a host run loop.
// - One arrangement for all buses: stereo (default) or mono. The bus names stay "Stereo In" and
//   "Stereo Out". Telling the controller about mono ("Mono" = 1) comes with the controller.
// - Output silence flags are never set: the output is one block late, so an input flagged silent
//   says nothing about it. Input channels flagged silent are read as silence.
// - A failing call is logged once per processing run; the count follows at the next stop.
// - The processors' own changes of host-visible parameters (a linked channel following the other,
//   the link switched off by mid/side) go into the component's values and, as output parameter
//   changes, to the host, which forwards them to the edit controller and to its automation: the
//   saved state holds what plays. The controller reports no edit of its own for them.
//
// MIDI assignments. The component is its own MIDI assignment manager (the base), edited on the
// message thread: from the configuration files at initialize, from the edit controller's records
// of single slots and its whole-configuration messages. After each change it publishes a copy of
// both current tables for the audio thread (MidiRoutingPublisher), which routes the values of the
// MIDI controller parameters with its own take-over states (MidiAudioRouter).
class BaseProcessor : public Steinberg::Vst::Component,
                      public Steinberg::Vst::IAudioProcessor,
                      public Steinberg::Vst::IProcessContextRequirements,
                      public IParametersModifier,
                      public JuceCorvaneLib::IMidiAssignmentManager,
                      private IControllerValueSender,
                      private IMidiControllerRouter
{
public:
    static constexpr std::uint32_t kMaxHostBlockSize = PlugInsMixer::kMaxBlockSize;
    static constexpr std::uint32_t kMaxChannels = 2;
    static constexpr std::uint32_t kMaxParamChangesPerCall = ProcessDataManager::kMaxParamChangesPerCall;
    static constexpr std::uint32_t kMaxMidiEventsPerCall = ProcessDataManager::kMaxMidiEventsPerCall;
    // The processors' own changes of host-visible parameters passed to the host in one call.
    static constexpr std::uint32_t kMaxOutputChangesPerCall = 512;

    static constexpr std::uint32_t kReasonController = 2;

    // The session-state seam: the component's preset record by default (PresetStateHooks);
    // without hooks getState and setState answer kNotImplemented.
    struct StateHooks
    {
        std::function<Steinberg::tresult(BaseProcessor&, Steinberg::IBStream*)> mGetState;
        std::function<Steinberg::tresult(BaseProcessor&, Steinberg::IBStream*)> mSetState;
    };

    // The factory's creation function: a new component with one reference, null on failure.
    static Steinberg::FUnknown* CreateInstance(const Steinberg::FUID& inControllerClassId);

    // inProductName names the parameter description ("<name>.xml"); empty: the module's file name,
    // as a plug-in's component is.
    explicit BaseProcessor(const Steinberg::FUID& inControllerClassId, const std::string& inProductName = {});
    ~BaseProcessor() override;

    // --- IPluginBase
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* inContext) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    // --- IComponent
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool inState) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* inState) override;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* outState) override;

    // --- IConnectionPoint
    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* inOther) override;
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* inOther) override;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* inMessage) override;

    // --- IAudioProcessor
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inInputs,
                                                     Steinberg::int32 inNumIns,
                                                     Steinberg::Vst::SpeakerArrangement* inOutputs,
                                                     Steinberg::int32 inNumOuts) override;
    Steinberg::tresult PLUGIN_API getBusArrangement(Steinberg::Vst::BusDirection inDirection, Steinberg::int32 inIndex,
                                                    Steinberg::Vst::SpeakerArrangement& outArrangement) override;
    Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 inSymbolicSampleSize) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& inSetup) override;
    Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool inState) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& ioData) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    // --- IProcessContextRequirements
    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override;

    // --- IParametersModifier (message thread)
    float GetVstParameterValue(std::uint32_t inParamId) override;
    void SetVstValue(std::uint32_t inParamId, std::uint32_t inReason, float inValue) override;
    void GetInternalValue(std::uint32_t inParamId, std::uint32_t& outByteSize, const void*& outBytes) override;
    bool SetInternalValue(std::uint32_t inParamId, std::uint32_t inByteSize, const void* inBytes,
                          std::uint32_t inReason) override;

    // One parameter value to the edit controller as a "setInternalParam" message, sent once the
    // component's lock is let go; false without a controller or when the message could not be
    // made. Message thread.
    bool SendMessageToController(std::uint32_t inParamId, const void* inData, std::uint32_t inSize);

    void SetStateHooks(StateHooks inHooks);
    // One preset record of the component's parameters (BaseProcessorState.cpp).
    static StateHooks PresetStateHooks();

    // --- IMidiAssignmentManager: the audio component's answers
    bool IsAfterTouchController(std::int32_t) override { return true; }
    bool IsPitchBendController(std::int32_t) override { return true; }
    bool CheckConfigDimensions(std::int32_t, std::int32_t) override { return true; }
    bool IsMidiAssignModeOn() override { return true; }
    std::uint32_t GetMidiAssignParamId() override { return 0; }
    std::uint32_t GetMidiAssignmentChangedParamId() override { return JuceCorvaneLib::kParamIdMidiAssignmentChanged; }
    std::string GetParamName(std::uint32_t) override { return std::string(); }

    // For tests and diagnostics.
    const std::string& GetHostApplicationName() const { return mHostApplicationName; }
    bool HasHostRunLoop() const { return mMessageThread && mMessageThread->HasHostRunLoop(); }
    std::uint64_t GetControllerToProcessorAddress() const { return mControllerToProcessor.load(); }
    float GetCpuLoad() const { return mMixer.GetCpuLoad(); }

    OBJ_METHODS(BaseProcessor, Steinberg::Vst::Component)
    DEFINE_INTERFACES
        DEF_INTERFACE(Steinberg::Vst::IAudioProcessor)
        DEF_INTERFACE(Steinberg::Vst::IProcessContextRequirements)
    END_DEFINE_INTERFACES(Steinberg::Vst::Component)
    TOLVA_ATOMIC_REFCOUNT_METHODS

private:
    // The component's lock (see Threads above). Messages for the controller made while it is held
    // wait in an outbox and go out once the outermost holder lets go: the component never holds
    // its lock while the peer runs, since the peer may be calling into the component from another
    // thread with its own lock held.
    class MessageLock
    {
    public:
        void lock();
        void unlock();
        // Holder only: inMessage goes to inPeer when the lock is let go.
        void Post(Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> inPeer,
                  Steinberg::IPtr<Steinberg::Vst::IMessage> inMessage, std::uint32_t inParamId);
        // A message that could not be made or was refused: the first since the last count is logged.
        void Drop(std::uint32_t inParamId);
        // Messages dropped since the last call.
        std::uint32_t TakeDroppedCount() { return mDropped.exchange(0, std::memory_order_relaxed); }

    private:
        struct Letter
        {
            Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> mPeer;
            Steinberg::IPtr<Steinberg::Vst::IMessage> mMessage;
            std::uint32_t mParamId = 0;
        };
        std::recursive_mutex mMutex;
        int mDepth = 0;
        std::vector<Letter> mOutbox;
        std::atomic<std::uint32_t> mDropped{0};
    };
    using Lock = std::lock_guard<MessageLock>;

    // The host-visible values of one slot, written by the message thread and by host automation
    // on the audio thread.
    struct SVstValues
    {
        std::unique_ptr<std::atomic<float>[]> mValues;
        std::uint32_t mCount = 0;
    };

    bool InitializeLocked(Steinberg::FUnknown* inContext);
    bool ReadContents();
    void SetUpSlotValues(std::uint32_t inSlot);
    void AddBuses(bool inWithInput);
    void ShutDownLocked();
    void PumpValues();
    void SendValueToController(std::uint32_t inParamId, const void* inData, std::uint32_t inSize) override;

    // Audio thread: the host's changes and events into the core's records; the last value of
    // each host parameter into the value store. Count of entries written.
    std::uint32_t CollectParameterChanges(Steinberg::Vst::IParameterChanges* inChanges);
    std::uint32_t CollectMidiEvents(Steinberg::Vst::IEventList* inEvents);
    void StoreHostValue(std::uint32_t inParamId, float inValue);
    // The processors' own changes of host-visible parameters: into the value store and, when the
    // host gives a list, to the host, which forwards them to the edit controller and its
    // automation.
    void PassOutputChanges(const HostOutputChanges& inChanges, Steinberg::Vst::IParameterChanges* outHostChanges);
    // The value of an internal parameter id, or null (logged) when no slot holds it.
    ParamValue* FindInternalValue(std::uint32_t inParamId);
    void LogProcessFailure(const char* inText, const char* inWhat);
    // Message thread, at each start or stop of processing and at terminate: the failed host calls
    // and the dropped sends to the controller since the last report.
    void ReportProcessFailures();
    // The component's half of the state hand-shake: "StateSynchronisation" 0.1 from the
    // controller is answered with 0.4 (BaseProcessorState.cpp).
    void AnswerStateSynchronisation(std::uint32_t inParamId, const void* inData, std::uint32_t inSize);
    // A preset record into the component's own parameters, as a session state is applied
    // (BaseProcessorState.cpp).
    void ApplyPresetRecord(const JuceCorvaneLib::PresetData& inRecord);
    // "PresetLoading" of every slot's processor, in order with the values around it.
    void SetPresetLoading(float inValue);

    // MIDI assignments (BaseProcessorMidi.cpp). Message thread: the configuration files at
    // initialize; the MIDI values among the internal ones (false: a record refused); the other
    // side's current configurations; the copy for the audio thread.
    void LoadMidiConfigs();
    bool SetMidiInternalValue(std::uint32_t inParamId, std::uint32_t inByteSize, const void* inBytes);
    bool ApplyMidiConfigsMessage(const void* inBytes, std::uint32_t inSize);
    void PublishMidiTables();
    // Audio thread (IMidiControllerRouter).
    void BeginMidiRouting() override;
    void EndMidiRouting() override;
    bool RouteMidiControllerValue(std::uint32_t inSlot, std::uint32_t inParamId, float inValue,
                                  std::uint32_t& outTargetId, float& outTargetValue) override;
    // A host parameter that carries a MIDI controller's messages rather than a setting.
    bool IsMidiControllerHelper(std::uint32_t inSlot, std::uint32_t inParamId) const;

    MessageLock mMessageLock;
    std::string mDescriptionFileName;
    std::string mHostApplicationName;
    bool mInitialized = false;
    Steinberg::int32 mProcessMode = Steinberg::Vst::kRealtime;
    std::atomic<std::uint64_t> mControllerToProcessor{0};
    StateHooks mStateHooks;

    std::array<InternalParamValues, kSlotCount> mInternalValues;
    std::array<SVstValues, kSlotCount> mVstValues;

    // The audio thread's MIDI routing; destroyed after the core that calls it.
    JuceCorvaneLib::MidiRoutingPublisher mMidiTables;
    JuceCorvaneLib::MidiAudioRouter mMidiRouter{mMidiTables, GetTakeOverResets()};
    // First MIDI controller parameter of slot 0, -1 when none (set before processing).
    std::atomic<std::int32_t> mFirstMidiHelper{-1};

    // Members of the core in this order: destroyed mixer first, manager last.
    PlugInsManager mPlugIns;
    ProcessDataManager mData;
    PlugInsMixer mMixer;

    std::unique_ptr<MessageThreadAttachment> mMessageThread;
    ValuePump mPump;
    Steinberg::IPtr<Steinberg::Vst::IAttributeList> mStagingAttributes;

    // Audio thread storage, sized by the first setupProcessing; until then a block collects
    // neither changes nor events.
    std::vector<Processor::ParamChange> mParamChanges;
    std::vector<Processor::MidiPacket> mMidiEvents;
    std::vector<Processor::ParamChange> mOutputChanges;
    std::atomic<bool> mProcessFailureLogged{false};
    std::atomic<std::uint32_t> mProcessFailures{0};
};

} // namespace WrapperLib
} // namespace Corvane
