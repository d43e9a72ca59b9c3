#include "wrapperlib/src/VST3/BaseProcessor.h"

#include "basictools/HostApplicationName.h"
#include "basictools/Resources.h"
#include "basictools/logger/LogHandler.h"
#include "jucecorvanelib/src/Midi/MidiConfigFileSet.h"
#include "wrapperlib/src/Contents/ContentLoader.h"
#include "wrapperlib/src/Params/Vst3Messages.h"
#include "wrapperlib/src/Params/WrapperLog.h"
#include "wrapperlib/src/VST3/EntryLog.h"
#include "wrapperlib/src/VST3/ModuleEntry.h"
#include "wrapperlib/src/VST3/OutputMidiManager.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "public.sdk/source/vst/vstbus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>

namespace Corvane {
namespace WrapperLib {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr const char* kInitCategory = "init";
constexpr const char* kExitCategory = "exit";
constexpr const char* kProcessCategory = "process";
constexpr const char* kMessageCategory = "message";
constexpr const char* kParametersCategory = "parameters";
// "Mono" among the internal parameter names.
constexpr std::uint32_t kMonoIndex = 12;

// The only arrangements the processor can serve; input and output alike.
bool IsSupportedArrangement(SpeakerArrangement inArrangement)
{
    return inArrangement == SpeakerArr::kStereo || inArrangement == SpeakerArr::kMono;
}

std::uint8_t ToMidiByte(float inNormalised)
{
    const float scaled = std::round(std::clamp(inNormalised, 0.f, 1.f) * 127.f);
    return static_cast<std::uint8_t>(scaled);
}

// Logs and answers the host's failure result for whatever a host entry point let escape.
template <typename Body>
tresult GuardHostEntry(const char* inCategory, const char* inOperation, Body&& inBody)
{
    try
    {
        return inBody();
    }
    catch (const std::exception& e)
    {
        wlog::Log(inCategory, kLogError, "exception in ", inOperation, " : ", e.what());
    }
    catch (...)
    {
        wlog::Log(inCategory, kLogError, "exception in ", inOperation);
    }
    return kResultFalse;
}

// The hardware controllers of the controller file beside the contents file: the items of "MIDI
// Controller" whichever component reads the contents file first. A broken file names none; it is
// reported when its configurations are read (LoadMidiConfigs).
std::vector<std::string> ControllerNames(std::string inFolder)
{
    while (!inFolder.empty() && inFolder.back() == '/')
        inFolder.pop_back();
    const std::string file = JuceCorvaneLib::MidiConfigFileSet::FindControllerFile(inFolder);
    if (file.empty())
        return {};
    try
    {
        return OutputMidiManager::ParseControllerNames(file);
    }
    catch (...)
    {
        return {};
    }
}

// The last point from inFirst on (whose offset is below inEnd) with an offset below inEnd, found
// by halving: a queue's points come by offset.
int32 LastPointBefore(IParamValueQueue& inQueue, int32 inFirst, int32 inPoints, int32 inEnd)
{
    int32 last = inFirst;
    for (int32 high = inPoints - 1; last < high;)
    {
        const int32 middle = last + (high - last + 1) / 2;
        int32 offset = 0;
        Vst::ParamValue value = 0.0;
        if (inQueue.getPoint(middle, offset, value) == kResultOk && offset < inEnd)
            last = middle;
        else
            high = middle - 1;
    }
    return last;
}

} // namespace

FUnknown* BaseProcessor::CreateInstance(const FUID& inControllerClassId)
{
    try
    {
        return static_cast<IAudioProcessor*>(new BaseProcessor(inControllerClassId));
    }
    catch (const std::exception& e)
    {
        wlog::Log(kInitCategory, kLogError, "could not create instance of processor : ", e.what());
    }
    catch (...)
    {
        wlog::Log(kInitCategory, kLogError, "could not create instance of processor");
    }
    return nullptr;
}

BaseProcessor::BaseProcessor(const FUID& inControllerClassId, const std::string& inProductName)
    : mPlugIns(*this), mData(mPlugIns, *this), mMixer(mPlugIns, mData)
{
    LogHandler::Init();
    WRAPPER_ENTRY_LOG(kInitCategory, "BaseProcessor");
    setControllerClass(inControllerClassId);
    mData.SetMidiRouter(this);
    mStateHooks = PresetStateHooks();
    // The parameter description is named after the product, by default the module's own file.
    const std::string product = inProductName.empty() ? Resources::getInstance()->GetProductName() : inProductName;
    if (!product.empty())
        mDescriptionFileName = product + ".xml";
}

BaseProcessor::~BaseProcessor()
{
    try
    {
        WRAPPER_ENTRY_LOG(kExitCategory, "~BaseProcessor");
        mPump.Stop();
        Lock lock(mMessageLock);
        if (mInitialized)
            ShutDownLocked();
        // The core unloads its libraries before the logger reference goes.
        mPlugIns.TerminateAll();
    }
    catch (...)
    {
    }
    LogHandler::Release("BaseProcessor");
}

// ---------------------------------------------------------------------------------------------
// Life cycle

tresult PLUGIN_API BaseProcessor::initialize(FUnknown* inContext)
{
    return GuardHostEntry(kInitCategory, "initialize", [&]() -> tresult {
        WRAPPER_ENTRY_LOG(kInitCategory, "initialize");
        Lock lock(mMessageLock);
        if (mInitialized)
        {
            wlog::Log(kInitCategory, kLogError, "[Processor] initialize called twice without terminate");
            return kResultFalse;
        }
        const tresult base = Component::initialize(inContext);
        if (base != kResultOk)
        {
            wlog::Log(kInitCategory, kLogError, "[Processor] the SDK's component initialisation failed");
            return base;
        }
        bool ok = false;
        try
        {
            ok = InitializeLocked(inContext);
        }
        catch (const std::exception& e)
        {
            wlog::Log(kInitCategory, kLogError, "[Processor] initialisation failed : ", e.what());
        }
        if (!ok)
        {
            ShutDownLocked();
            return kResultFalse;
        }
        mInitialized = true;
        mIsInitialized = true;
        // The pump's first round comes from the message thread, after this lock is released.
        mPump.Start([this] { PumpValues(); });
        return kResultOk;
    });
}

bool BaseProcessor::InitializeLocked(FUnknown* inContext)
{
    mHostApplicationName = ::GetHostApplicationName(inContext);
    wlog::Log(kInitCategory, kLogNotice, "[Processor] host application: ", mHostApplicationName);

    // Some hosts offer their run loop only through the context they gave the factory.
    Linux::IRunLoop* runLoop = MessageThread::QueryRunLoop(inContext);
    if (!runLoop)
        runLoop = MessageThread::QueryRunLoop(PluginModule::GetHostContext());
    mMessageThread = std::make_unique<MessageThreadAttachment>(runLoop);
    if (runLoop)
        runLoop->release();

    if (!ReadContents())
        return false;

    // Slot 0 is the main instrument, bound to instrument 0 from construction.
    if (!mInternalValues[0].IsInitialized())
        mInternalValues[0].Init(GetInstrumentParamDesc(0));
    SetUpSlotValues(0);
    ResolveParamIds(0);
    LoadMidiConfigs();

    if (!mPlugIns.LoadAll())
    {
        wlog::Log(kInitCategory, kLogError, "[Processor] could not load the processor libraries");
        return false;
    }
    mData.AttachSlots();
    mData.SetValueSender(this);

    const PlugInHandler* main = mPlugIns.GetSlotHandler(0);
    AddBuses(main && main->GetInfo().mNumInputs > 0);

    mStagingAttributes = owned(new HostAttributeList());

    // The product's init preset, applied to the processors like a session state.
    if (LoadFactoryInitPreset())
    {
        wlog::Log(kInitCategory, kLogNotice, "[Processor] Preset Initialization");
        ApplyPresetRecord(GetInitPreset());
    }
    return true;
}

bool BaseProcessor::ReadContents()
{
    if (mDescriptionFileName.empty())
    {
        wlog::Log(kInitCategory, kLogError, "[Processor] the module's name is unknown: no contents file to read");
        return false;
    }
    Resources* resources = Resources::getInstance();
    std::string folder;
    if (!resources->FindFile(mDescriptionFileName, folder, true))
    {
        wlog::Log(kInitCategory, kLogError, "[Processor] contents file not found: ", mDescriptionFileName);
        return false;
    }
    // The folder of the contents file is the resources folder of the plug-in.
    resources->AddNewResourcesPath(folder);
    resources->AddHostProductResourcesPaths();

    const std::string path = folder + mDescriptionFileName;
    ContentLoader loader(0, ControllerNames(folder));
    const int result = loader.Init(path, mHostApplicationName);
    if (result != 0 && result != 1)
    {
        wlog::Log(kInitCategory, kLogError, "[Processor] could not read the contents file ", path, " (", result, ")");
        return false;
    }
    return true;
}

void BaseProcessor::SetUpSlotValues(std::uint32_t inSlot)
{
    const InstrumentParamDesc& table = GetInstrumentParamDesc(inSlot);
    const std::uint32_t count = table.GetVstParamCount();
    SVstValues& values = mVstValues[inSlot];
    // The storage keeps its address once made: process() may still run on another thread.
    if (!values.mValues || values.mCount != count)
    {
        values.mValues.reset(new std::atomic<float>[count]);
        values.mCount = count;
    }
    for (std::uint32_t index = 0; index < count; ++index)
        values.mValues[index].store(table.GetDescriptor(index).mData.GetFloat(), std::memory_order_relaxed);
}

void BaseProcessor::AddBuses(bool inWithInput)
{
    removeAllBusses();
    audioOutputs.push_back(
        owned(new AudioBus(STR16("Stereo Out"), kMain, BusInfo::kDefaultActive, SpeakerArr::kStereo)));
    eventInputs.push_back(owned(new EventBus(STR16("Midi In"), kMain, BusInfo::kDefaultActive, 16)));
    if (inWithInput)
        audioInputs.push_back(
            owned(new AudioBus(STR16("Stereo In"), kMain, BusInfo::kDefaultActive, SpeakerArr::kStereo)));
}

tresult PLUGIN_API BaseProcessor::terminate()
{
    return GuardHostEntry(kExitCategory, "terminate", [&]() -> tresult {
        WRAPPER_ENTRY_LOG(kExitCategory, "terminate");
        // Before the lock: a pump round under way holds the pump's link and waits for the lock.
        mPump.Stop();
        Lock lock(mMessageLock);
        if (!mInitialized)
            return kResultOk;
        ShutDownLocked();
        return kResultOk;
    });
}

void BaseProcessor::ShutDownLocked()
{
    ReportProcessFailures();
    mIsInitialized = false;
    mInitialized = false;
    // Published addresses become null for the controller before the records may go away.
    mData.UnpublishStreams();
    mData.SetValueSender(nullptr);
    mPlugIns.TerminateAll();
    removeAllBusses();
    mStagingAttributes = nullptr;
    mControllerToProcessor = 0;
    Component::terminate();
    mMessageThread.reset();
}

tresult PLUGIN_API BaseProcessor::setActive(TBool inState)
{
    return GuardHostEntry(kInitCategory, "setActive", [&]() -> tresult {
        WRAPPER_ENTRY_LOG(kInitCategory, "setActive");
        Lock lock(mMessageLock);
        mMixer.ApplyProcessingChange();
        const tresult result = Component::setActive(inState);
        // Hosts expect an activated plug-in to start from silence.
        if (inState)
            mMixer.RequestRestart();
        else
            mMixer.StopProcessing();
        ReportProcessFailures();
        return result;
    });
}

tresult PLUGIN_API BaseProcessor::setProcessing(TBool inState)
{
    // Hosts may call this on their audio thread: no lock, no log, nothing allocated. The message
    // thread acts on it (value pump, next host call), and the next processed call starts afresh.
    if (!mInitialized)
        return kNotInitialized;
    mMixer.SetProcessing(inState != 0);
    return kResultOk;
}

void BaseProcessor::ReportProcessFailures()
{
    const std::uint32_t failures = mProcessFailures.exchange(0, std::memory_order_relaxed);
    if (failures > 1)
        wlog::Log(kProcessCategory, kLogError, "[Processor] ", failures, " host calls failed in the last run");
    mProcessFailureLogged.store(false, std::memory_order_relaxed);
    if (const std::uint32_t dropped = mMessageLock.TakeDroppedCount(); dropped > 0)
        wlog::Log(kMessageCategory, kLogError, "[Processor] ", dropped,
                  " messages to the controller were dropped in the last run");
}

namespace {

// The processors take the rate as a float and run at whole hertz in a 32-bit int: from 1 Hz to
// 2147483392 Hz, the largest float they take. A rate of 0, a negative one, a NaN or an infinity
// has no processing at all.
constexpr double kLowestSampleRate = 1.0;
constexpr double kHighestSampleRate = 2147483392.0;

bool IsProcessableSampleRate(double inSampleRate)
{
    return inSampleRate >= kLowestSampleRate && inSampleRate <= kHighestSampleRate;
}

} // namespace

tresult PLUGIN_API BaseProcessor::setupProcessing(ProcessSetup& inSetup)
{
    return GuardHostEntry(kInitCategory, "setupProcessing", [&]() -> tresult {
        WRAPPER_ENTRY_LOG(kInitCategory, "setupProcessing");
        Lock lock(mMessageLock);
        if (!mInitialized)
            return kNotInitialized;
        if (inSetup.symbolicSampleSize != kSample32)
        {
            wlog::Log(kInitCategory, kLogError, "[Processor] only 32-bit samples are processed");
            return kResultFalse;
        }
        // Refused before anything changes, so that the previous set-up stays in use.
        if (!IsProcessableSampleRate(inSetup.sampleRate))
        {
            wlog::Log(kInitCategory, kLogError, "[Processor] no processing at a sample rate of ", inSetup.sampleRate,
                      " Hz");
            return kResultFalse;
        }
        if (mMixer.ApplyProcessingChange())
            ReportProcessFailures();
        // Made, and written through, here rather than with the component: a host that only scans
        // never sets up processing, and the audio thread must not meet fresh pages.
        mParamChanges.resize(kMaxParamChangesPerCall);
        mMidiEvents.resize(kMaxMidiEventsPerCall);
        mOutputChanges.resize(kMaxOutputChangesPerCall);
        mProcessMode = inSetup.processMode;
        if (!mMixer.SetUpProcessing(static_cast<float>(inSetup.sampleRate)))
        {
            wlog::Log(kInitCategory, kLogError, "[Processor] a processor refused the set-up at ", inSetup.sampleRate,
                      " Hz");
            return kResultFalse;
        }
        return kResultOk;
    });
}

// ---------------------------------------------------------------------------------------------
// Buses and formats

tresult PLUGIN_API BaseProcessor::setBusArrangements(SpeakerArrangement* inInputs, int32 inNumIns,
                                                     SpeakerArrangement* inOutputs, int32 inNumOuts)
{
    return GuardHostEntry(kInitCategory, "setBusArrangements", [&]() -> tresult {
        WRAPPER_ENTRY_LOG(kInitCategory, "setBusArrangements");
        Lock lock(mMessageLock);
        if (inNumIns < 0 || inNumOuts < 0 || (inNumIns > 0 && !inInputs) || (inNumOuts > 0 && !inOutputs))
            return kInvalidArgument;
        if (static_cast<std::size_t>(inNumIns) != audioInputs.size() ||
            static_cast<std::size_t>(inNumOuts) != audioOutputs.size())
            return kResultFalse;
        // Stereo by default, mono accepted; one width for the whole plug-in.
        const SpeakerArrangement wanted = inNumOuts > 0 ? inOutputs[0] : (inNumIns > 0 ? inInputs[0] : 0);
        if (!IsSupportedArrangement(wanted))
            return kResultFalse;
        for (int32 i = 0; i < inNumIns; ++i)
            if (inInputs[i] != wanted)
                return kResultFalse;
        for (int32 i = 0; i < inNumOuts; ++i)
            if (inOutputs[i] != wanted)
                return kResultFalse;
        for (auto& bus : audioInputs)
            static_cast<AudioBus*>(bus.get())->setArrangement(wanted);
        for (auto& bus : audioOutputs)
            static_cast<AudioBus*>(bus.get())->setArrangement(wanted);
        wlog::Log(kInitCategory, kLogInfo, "[Processor] bus arrangement: ",
                  wanted == SpeakerArr::kMono ? "mono" : "stereo");
        // The controller hides the parameters that mean nothing in mono.
        std::uint32_t monoId = kInvalidParamId;
        if (wanted == SpeakerArr::kMono && peerConnection && GetInternalParamId(kMonoIndex, monoId, 0))
        {
            const float mono = 1.0f;
            SendMessageToController(monoId, &mono, sizeof mono);
        }
        return kResultTrue;
    });
}

tresult PLUGIN_API BaseProcessor::getBusArrangement(BusDirection inDirection, int32 inIndex,
                                                    SpeakerArrangement& outArrangement)
{
    return GuardHostEntry(kInitCategory, "getBusArrangement", [&]() -> tresult {
        Lock lock(mMessageLock);
        BusList* list = getBusList(kAudio, inDirection);
        if (!list || inIndex < 0 || static_cast<std::size_t>(inIndex) >= list->size())
            return kInvalidArgument;
        outArrangement = static_cast<AudioBus*>(list->at(static_cast<std::size_t>(inIndex)).get())->getArrangement();
        return kResultTrue;
    });
}

tresult PLUGIN_API BaseProcessor::canProcessSampleSize(int32 inSymbolicSampleSize)
{
    return inSymbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

// Both from any thread, without a lock.
uint32 PLUGIN_API BaseProcessor::getLatencySamples()
{
    return mMixer.GetLatencySamples();
}

uint32 PLUGIN_API BaseProcessor::getTailSamples()
{
    return mMixer.GetTailSamples();
}

uint32 PLUGIN_API BaseProcessor::getProcessContextRequirements()
{
    return IProcessContextRequirements::kNeedTempo | IProcessContextRequirements::kNeedTransportState |
           IProcessContextRequirements::kNeedProjectTimeMusic;
}

// ---------------------------------------------------------------------------------------------
// Processing (audio thread: no allocation, no lock of our own, no log below error)

tresult PLUGIN_API BaseProcessor::process(ProcessData& ioData)
{
    try
    {
        const bool hasChanges = ioData.inputParameterChanges && ioData.inputParameterChanges->getParameterCount() > 0;
        if (ioData.numSamples == 0 && !hasChanges)
            return kResultOk;
        if (ioData.numSamples < 0)
            return kInvalidArgument;
        if (ioData.symbolicSampleSize != kSample32)
            return kResultFalse;

        HostProcessData host;
        std::array<const float*, kMaxChannels> inputs{};
        std::array<float*, kMaxChannels> outputs{};
        if (ioData.numInputs > 0 && ioData.inputs && ioData.inputs[0].channelBuffers32)
        {
            const AudioBusBuffers& bus = ioData.inputs[0];
            const std::uint32_t count = std::min<std::uint32_t>(std::max(bus.numChannels, 0), kMaxChannels);
            // A channel the host flags as silent may hold anything: it reads as silence.
            for (std::uint32_t c = 0; c < count; ++c)
                inputs[c] = (bus.silenceFlags & (std::uint64_t(1) << c)) ? nullptr : bus.channelBuffers32[c];
            host.mInputs = inputs.data();
            host.mNumInputs = count;
        }
        if (ioData.numOutputs > 0 && ioData.outputs && ioData.outputs[0].channelBuffers32)
        {
            AudioBusBuffers& bus = ioData.outputs[0];
            const std::uint32_t count = std::min<std::uint32_t>(std::max(bus.numChannels, 0), kMaxChannels);
            for (std::uint32_t c = 0; c < count; ++c)
                outputs[c] = bus.channelBuffers32[c];
            // The re-blocked output is one block late: never silent by the input's flags alone.
            bus.silenceFlags = 0;
            host.mOutputs = outputs.data();
            host.mNumOutputs = count;
        }
        host.mNumSamples = static_cast<std::uint32_t>(ioData.numSamples);
        host.mParamChanges = mParamChanges.data();
        host.mNumParamChanges = CollectParameterChanges(ioData.inputParameterChanges);
        host.mMidiEvents = mMidiEvents.data();
        host.mNumMidiEvents = CollectMidiEvents(ioData.inputEvents);

        HostTimeInfo& time = host.mTimeInfo;
        time.mOffline = ioData.processMode == kOffline;
        if (const ProcessContext* context = ioData.processContext)
        {
            time.mSampleRate = context->sampleRate;
            time.mTempoValid = (context->state & ProcessContext::kTempoValid) != 0;
            time.mTempo = context->tempo;
            time.mPlaying = (context->state & ProcessContext::kPlaying) != 0;
            time.mMusicalPositionValid = (context->state & ProcessContext::kProjectTimeMusicValid) != 0;
            time.mMusicalPosition = context->projectTimeMusic;
        }

        HostOutputChanges outputChanges{mOutputChanges.data(), static_cast<std::uint32_t>(mOutputChanges.size()), 0};
        host.mOutputChanges = &outputChanges;
        const PlugInsMixer::EResult result = mMixer.Process(host);
        PassOutputChanges(outputChanges, ioData.outputParameterChanges);
        switch (result)
        {
        case PlugInsMixer::EResult::kProcessed:
        case PlugInsMixer::EResult::kEmpty:
            return kResultOk;
        case PlugInsMixer::EResult::kFailed:
            LogProcessFailure("[Processor] a processor failed to process the block", "");
            return kResultFalse;
        }
        return kResultFalse;
    }
    catch (const std::exception& e)
    {
        LogProcessFailure("exception in process : ", e.what());
    }
    catch (...)
    {
        LogProcessFailure("exception in process", "");
    }
    return kResultFalse;
}

void BaseProcessor::LogProcessFailure(const char* inText, const char* inWhat)
{
    // The first failure of a processing run is logged, the others only counted: the logger
    // writes synchronously, and a processor that fails once tends to fail every call.
    mProcessFailures.fetch_add(1, std::memory_order_relaxed);
    if (mProcessFailureLogged.exchange(true, std::memory_order_relaxed))
        return;
    try
    {
        wlog::Log(kProcessCategory, kLogError, inText, inWhat);
    }
    catch (...)
    {
    }
}

std::uint32_t BaseProcessor::CollectParameterChanges(IParameterChanges* inChanges)
{
    if (!inChanges)
        return 0;
    std::uint32_t count = 0;
    // The call's frames in the processor's blocks: the first block ends after blockSize - filled.
    std::uint32_t blockSize = 0;
    std::uint32_t filled = 0;
    mMixer.GetBlockPhase(blockSize, filled);
    const int32 block = std::max<int32>(1, static_cast<int32>(blockSize));
    const int32 phase = static_cast<int32>(filled) % block;
    const int32 queues = inChanges->getParameterCount();
    for (int32 q = 0; q < queues; ++q)
    {
        IParamValueQueue* queue = inChanges->getParameterData(q);
        if (!queue)
            continue;
        const ParamID id = queue->getParameterId();
        const int32 points = queue->getPointCount();
        bool taken = false;
        float last = 0.f;
        // A setting's last point in each processor block only (the block applies it at its
        // start): a flood of points costs what the call's frames do, and no point between them is
        // heard. A MIDI controller's messages all pass.
        const bool everyPoint = IsMidiControllerHelper(id / kParamIdsPerSlot, id);
        for (int32 next = 0; next < points;)
        {
            Vst::ParamValue value = 0.0;
            int32 offset = 0;
            if (queue->getPoint(next, offset, value) != kResultOk)
            {
                ++next;
                continue;
            }
            // In 64 bits: a host may claim an offset near the largest int.
            const std::int64_t blockEnd = (std::int64_t{std::max(offset, 0)} + phase) / block * block + block - phase;
            const int32 segmentEnd = static_cast<int32>(std::min<std::int64_t>(blockEnd, INT32_MAX));
            const int32 lastInBlock = everyPoint ? next : LastPointBefore(*queue, next, points, segmentEnd);
            if (lastInBlock != next && queue->getPoint(lastInBlock, offset, value) != kResultOk)
                break;
            next = lastInBlock + 1;
            // A NaN means nothing and is left out; values beyond the normalised range (an
            // infinity too) are taken at its ends. Neither reaches the processor or the state.
            if (std::isnan(value))
                continue;
            last = static_cast<float>(std::clamp(value, 0.0, 1.0));
            taken = true;
            if (count < mParamChanges.size())
                mParamChanges[count++] = Processor::ParamChange{id, static_cast<std::uint32_t>(std::max(offset, 0)), last};
        }
        if (taken)
            StoreHostValue(id, last);
    }
    return count;
}

std::uint32_t BaseProcessor::CollectMidiEvents(IEventList* inEvents)
{
    if (!inEvents)
        return 0;
    std::uint32_t count = 0;
    const int32 events = inEvents->getEventCount();
    for (int32 i = 0; i < events && count < mMidiEvents.size(); ++i)
    {
        Event event{};
        if (inEvents->getEvent(i, event) != kResultOk)
            continue;
        Processor::MidiPacket packet{};
        switch (event.type)
        {
        case Event::kNoteOnEvent:
            packet.mStatus = static_cast<std::uint8_t>(0x90 | (event.noteOn.channel & 0x0F));
            packet.mData1 = static_cast<std::uint8_t>(event.noteOn.pitch & 0x7F);
            packet.mData2 = ToMidiByte(event.noteOn.velocity);
            break;
        case Event::kNoteOffEvent:
            packet.mStatus = static_cast<std::uint8_t>(0x80 | (event.noteOff.channel & 0x0F));
            packet.mData1 = static_cast<std::uint8_t>(event.noteOff.pitch & 0x7F);
            packet.mData2 = ToMidiByte(event.noteOff.velocity);
            break;
        case Event::kPolyPressureEvent:
            packet.mStatus = static_cast<std::uint8_t>(0xA0 | (event.polyPressure.channel & 0x0F));
            packet.mData1 = static_cast<std::uint8_t>(event.polyPressure.pitch & 0x7F);
            packet.mData2 = ToMidiByte(event.polyPressure.pressure);
            break;
        default:
            continue; // other events carry nothing a processor reads
        }
        packet.mSampleOffset = static_cast<std::uint32_t>(std::max(event.sampleOffset, 0));
        packet.mLength = 3;
        mMidiEvents[count++] = packet;
    }
    return count;
}

void BaseProcessor::PassOutputChanges(const HostOutputChanges& inChanges, IParameterChanges* outHostChanges)
{
    for (std::uint32_t i = 0; i < inChanges.mCount; ++i)
    {
        const Processor::ParamChange& change = inChanges.mChanges[i];
        // What the processor plays is what the component's state saves and what the host shows.
        StoreHostValue(change.mId, change.mValue);
        int32 index = 0;
        IParamValueQueue* queue = outHostChanges ? outHostChanges->addParameterData(change.mId, index) : nullptr;
        if (queue)
            queue->addPoint(0, change.mValue, index);
    }
}

void BaseProcessor::StoreHostValue(std::uint32_t inParamId, float inValue)
{
    if (InternalParamIds::IsInternalParam(inParamId))
        return;
    const std::uint32_t slot = inParamId / kParamIdsPerSlot;
    const std::uint32_t index = inParamId % kParamIdsPerSlot;
    if (slot >= kSlotCount)
        return;
    const SVstValues& values = mVstValues[slot];
    if (values.mValues && index < values.mCount)
        values.mValues[index].store(inValue, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------------------------
// Messages and the value pump (message thread)

tresult PLUGIN_API BaseProcessor::connect(IConnectionPoint* inOther)
{
    return GuardHostEntry(kMessageCategory, "connect", [&]() -> tresult {
        WRAPPER_ENTRY_LOG(kInitCategory, "connect");
        Lock lock(mMessageLock);
        return Component::connect(inOther);
    });
}

tresult PLUGIN_API BaseProcessor::disconnect(IConnectionPoint* inOther)
{
    return GuardHostEntry(kMessageCategory, "disconnect", [&]() -> tresult {
        WRAPPER_ENTRY_LOG(kExitCategory, "disconnect");
        Lock lock(mMessageLock);
        return Component::disconnect(inOther);
    });
}

tresult PLUGIN_API BaseProcessor::notify(IMessage* inMessage)
{
    try
    {
        if (!inMessage)
            return kInvalidArgument;
        Lock lock(mMessageLock);
        tresult result = kResultOk;
        bool handled = false;

        std::uint32_t id = 0;
        const void* data = nullptr;
        std::uint32_t size = 0;
        if (ReadVst3Message(inMessage, id, data, size))
        {
            handled = true;
            bool applied = false;
            if (InternalParamIds::IsInternalParam(id))
            {
                applied = SetInternalValue(id, size, data, kReasonController);
                AnswerStateSynchronisation(id, data, size);
            }
            else if (size == sizeof(float))
            {
                float value = 0.f;
                std::memcpy(&value, data, sizeof(float));
                SetVstValue(id, kReasonController, value);
                applied = true;
            }
            if (!applied)
            {
                wlog::Log(kMessageCategory, kLogError, "could not process the paramdata (id:", id,
                          ", name:", GetDescriptor(id).mName, ")");
                result = kResultFalse;
            }
        }

        std::uint8_t address[kControllerToProcessorSize] = {};
        if (ReadControllerToProcessorMessage(inMessage, address))
        {
            handled = true;
            // A plain value: mapping follows it only when it names a mapping manager alive in
            // this process (0 takes it back).
            std::uint64_t value = 0;
            std::memcpy(&value, address, sizeof(value));
            mControllerToProcessor.store(value);
            if (!mData.AcceptMappingManager(value) && value != 0)
                wlog::Log(kMessageCategory, kLogInfo,
                          "ContToProc names no mapping manager of this process: mapping stays off");
        }

        const void* midiConfigs = nullptr;
        std::uint32_t midiConfigsSize = 0;
        if (ReadMidiConfigsMessage(inMessage, midiConfigs, midiConfigsSize))
        {
            handled = true;
            if (!ApplyMidiConfigsMessage(midiConfigs, midiConfigsSize))
                result = kResultFalse;
        }

        // Someone else's message is the SDK's to answer, without a report of ours.
        if (!handled)
            return Component::notify(inMessage);
        if (result != kResultOk)
            wlog::ReportAssert(kMessageCategory, "res == Steinberg::kResultOk", __FILE__, __LINE__,
                               "could not convert message");
        return result;
    }
    catch (const std::exception& e)
    {
        wlog::Log(kMessageCategory, kLogError, "exception in notify : ", e.what());
    }
    catch (...)
    {
        wlog::Log(kMessageCategory, kLogError, "exception in notify");
    }
    return kResultFalse;
}

bool BaseProcessor::SendMessageToController(std::uint32_t inParamId, const void* inData, std::uint32_t inSize)
{
    Lock lock(mMessageLock);
    // Without a connected controller there is nobody to tell.
    IPtr<IConnectionPoint> peer(getPeer());
    if (!peer)
        return false;
    IPtr<IMessage> message = owned(allocateMessage());
    if (!message || !WriteVst3Message(inParamId, inData, inSize, message, mStagingAttributes))
    {
        mMessageLock.Drop(inParamId);
        return false;
    }
    mMessageLock.Post(std::move(peer), std::move(message), inParamId);
    return true;
}

void BaseProcessor::MessageLock::lock()
{
    mMutex.lock();
    ++mDepth;
}

void BaseProcessor::MessageLock::unlock()
{
    if (--mDepth > 0 || mOutbox.empty())
    {
        mMutex.unlock();
        return;
    }
    std::vector<Letter> outbox;
    outbox.swap(mOutbox);
    mMutex.unlock();
    for (Letter& letter : outbox)
    {
        tresult result = kResultFalse;
        try
        {
            result = letter.mPeer->notify(letter.mMessage);
        }
        catch (...)
        {
        }
        if (result != kResultOk)
            Drop(letter.mParamId);
    }
}

void BaseProcessor::MessageLock::Post(IPtr<IConnectionPoint> inPeer, IPtr<IMessage> inMessage,
                                      std::uint32_t inParamId)
{
    mOutbox.push_back({std::move(inPeer), std::move(inMessage), inParamId});
}

void BaseProcessor::MessageLock::Drop(std::uint32_t inParamId)
{
    // A host that refuses one send usually refuses every pump round's: the first is logged, the
    // rest counted for ReportProcessFailures.
    if (mDropped.fetch_add(1, std::memory_order_relaxed) == 0)
        wlog::Log(kMessageCategory, kLogError, "BP::could not send message to the controller - idx = ", inParamId);
}

void BaseProcessor::SendValueToController(std::uint32_t inParamId, const void* inData, std::uint32_t inSize)
{
    SendMessageToController(inParamId, inData, inSize);
}

void BaseProcessor::PumpValues()
{
    Lock lock(mMessageLock);
    if (!mInitialized)
        return;
    if (mMixer.ApplyProcessingChange())
        ReportProcessFailures();
    mData.timerCallback();
}

// ---------------------------------------------------------------------------------------------
// Parameter values (message thread)

float BaseProcessor::GetVstParameterValue(std::uint32_t inParamId)
{
    Lock lock(mMessageLock);
    const std::uint32_t slot = inParamId / kParamIdsPerSlot;
    const std::uint32_t index = inParamId % kParamIdsPerSlot;
    if (!InternalParamIds::IsInternalParam(inParamId) && slot < kSlotCount && mVstValues[slot].mValues &&
        index < mVstValues[slot].mCount)
        return mVstValues[slot].mValues[index].load(std::memory_order_relaxed);
    wlog::Log(kParametersCategory, kLogError, "GetVstParameterValue: bad param id: ", inParamId);
    return -1.0f;
}

void BaseProcessor::SetVstValue(std::uint32_t inParamId, std::uint32_t /*inReason*/, float inValue)
{
    Lock lock(mMessageLock);
    const std::uint32_t slot = inParamId / kParamIdsPerSlot;
    const std::uint32_t index = inParamId % kParamIdsPerSlot;
    if (InternalParamIds::IsInternalParam(inParamId) || slot >= kSlotCount || !mVstValues[slot].mValues ||
        index >= mVstValues[slot].mCount)
    {
        wlog::Log(kParametersCategory, kLogError, "SetVstValue: bad param id: ", inParamId);
        return;
    }
    mVstValues[slot].mValues[index].store(inValue, std::memory_order_relaxed);
    mData.SendValueToProcessor(inParamId, &inValue, sizeof(inValue));
}

ParamValue* BaseProcessor::FindInternalValue(std::uint32_t inParamId)
{
    const std::uint32_t slot = InternalParamIds::GetParamIndex(inParamId) / kParamIdsPerSlot;
    const std::uint32_t index = InternalParamIds::GetParamIndex(inParamId) % kParamIdsPerSlot;
    ParamValue* value = nullptr;
    if (InternalParamIds::IsInternalParam(inParamId) && slot < kSlotCount && mInternalValues[slot].IsInitialized())
        value = mInternalValues[slot].GetValue(index | InternalParamIds::kInternalBit);
    if (!value)
        wlog::Log(kParametersCategory, kLogError, "BaseProcessor: internal param id does not exist: ", inParamId);
    return value;
}

void BaseProcessor::GetInternalValue(std::uint32_t inParamId, std::uint32_t& outByteSize, const void*& outBytes)
{
    Lock lock(mMessageLock);
    outByteSize = 0;
    outBytes = nullptr;
    const ParamValue* value = FindInternalValue(inParamId);
    if (!value)
        return;
    outByteSize = static_cast<std::uint32_t>(value->GetDataSize());
    outBytes = value->GetData();
}

bool BaseProcessor::SetInternalValue(std::uint32_t inParamId, std::uint32_t inByteSize, const void* inBytes,
                                     std::uint32_t /*inReason*/)
{
    Lock lock(mMessageLock);
    const ParamValue* value = FindInternalValue(inParamId);
    if (!value)
        return false;
    if (inByteSize > value->GetDataSize())
    {
        wlog::Log(kParametersCategory, kLogError, " desc size shorter than param size received ",
                  WLOG_NAMED(inParamId), WLOG_NAMED(inByteSize));
        return false;
    }
    if (!SetMidiInternalValue(inParamId, inByteSize, inBytes))
        return false;
    const std::uint32_t slot = InternalParamIds::GetParamIndex(inParamId) / kParamIdsPerSlot;
    const std::uint32_t index = InternalParamIds::GetParamIndex(inParamId) % kParamIdsPerSlot;
    mInternalValues[slot].SetValue(index | InternalParamIds::kInternalBit, inByteSize, inBytes);
    mData.SendValueToProcessor(inParamId, inBytes, inByteSize);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Session state: the preset model's seam

void BaseProcessor::SetStateHooks(StateHooks inHooks)
{
    Lock lock(mMessageLock);
    mStateHooks = std::move(inHooks);
}

tresult PLUGIN_API BaseProcessor::setState(IBStream* inState)
{
    return GuardHostEntry("state", "setState", [&]() -> tresult {
        WRAPPER_ENTRY_LOG("state", "setState");
        Lock lock(mMessageLock);
        if (!mStateHooks.mSetState)
            return kNotImplemented;
        return mStateHooks.mSetState(*this, inState);
    });
}

tresult PLUGIN_API BaseProcessor::getState(IBStream* outState)
{
    return GuardHostEntry("state", "getState", [&]() -> tresult {
        WRAPPER_ENTRY_LOG("state", "getState");
        Lock lock(mMessageLock);
        if (!mStateHooks.mGetState)
            return kNotImplemented;
        return mStateHooks.mGetState(*this, outState);
    });
}

} // namespace WrapperLib
} // namespace Corvane
