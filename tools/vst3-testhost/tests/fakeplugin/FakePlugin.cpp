// A small VST3 plug-in for the host's own tests: a sample-accurate gain with an edit controller.
//
// What it reports, so that a test can see what the host delivered:
// - output parameter changes: every input point again under id + kEchoOffset (same offset), and
//   per call kTempoId (tempo), kPlayingId (0/1), kProjectTimeId (project time in samples),
//   kProcessModeId (process mode), kCallFramesId (numSamples), all at offset 0;
// - output events: every input event again (same offset);
// - messages, as the wrapper's "setInternalParam" floats: kMeterId (the last block's peak) every
//   10 ms from the host's run loop when it offers one, else from a thread of the plug-in's own;
//   an answer to every "setInternalParam" it receives (id + kEchoOffset, same bytes) and
//   kControllerSeenId when a "ContToProc" arrives.
// The controller sends "ContToProc" when connected and mirrors received meter values in its
// kMeterId parameter. process() refuses blocks over the announced maximum and answers an empty
// call at once. FAKE_ENTRY_FAILS builds a module whose entry fails, FAKE_CONTROLLER_FAILS one whose
// controller refuses initialize.

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/vst/vstcomponent.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "tools/vst3-testhost/HostObject.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

using namespace Steinberg;

namespace
{

// The values from here to kLatency repeat those of FakeIds in TestSupport.h, which the tests use;
// a change has to be made in both places.
constexpr Vst::ParamID kGainId = 1;
constexpr Vst::ParamID kMeterId = 27;
constexpr Vst::ParamID kEchoOffset = 1000;
constexpr Vst::ParamID kTempoId = 200;
constexpr Vst::ParamID kPlayingId = 201;
constexpr Vst::ParamID kProjectTimeId = 202;
constexpr Vst::ParamID kProcessModeId = 203;
constexpr Vst::ParamID kCallFramesId = 204;
constexpr Vst::ParamID kControllerSeenId = 300;
// Announced to the host but not applied: process writes frame n from input frame n.
constexpr uint32 kLatency = 16;
constexpr int kMeterIntervalMs = 10;
// Both directions use this id; what a message means is told by the attribute it carries,
// setInternalParam or ContToProc.
constexpr const char* kMessageId = "corvanewrapperlibmsg";

const FUID kComponentCid(0x6A1F0C21, 0x3E2B4D57, 0x9C1B8E40, 0x52D7A3F1);
const FUID kControllerCid(0x6A1F0C22, 0x3E2B4D57, 0x9C1B8E40, 0x52D7A3F1);

// Packs a value as a 4-byte id, a 4-byte data size and then the data. A float thus makes 12 bytes,
// the length the controller's notify insists on.
IPtr<Vst::IMessage> MakeInternalParamMessage(const Vst::ComponentBase& inSender, uint32 inId, const void* inData,
                                             uint32 inSize)
{
    // May be null, which is passed on; the callers then send nothing.
    IPtr<Vst::IMessage> message = owned(inSender.allocateMessage());
    if (!message)
        return message;
    uint8 block[64] = {};
    // At most 56 data bytes fit behind the 8-byte header; longer data is cut, and the stored size
    // is the cut one.
    inSize = std::min<uint32>(inSize, sizeof block - 8);
    std::memcpy(block, &inId, 4);
    std::memcpy(block + 4, &inSize, 4);
    std::memcpy(block + 8, inData, inSize);
    message->setMessageID(kMessageId);
    message->getAttributes()->setBinary("setInternalParam", block, inSize + 8);
    return message;
}

// The timer needs the name for its reference, while the body of onTimer has to wait until the
// class is complete.
class FakeProcessor;

// Calls back into the processor from the host's run loop.
class MeterTimer final : public Vst3TestHost::HostObject<Linux::ITimerHandler>
{
public:
    explicit MeterTimer(FakeProcessor& inOwner) : HostObject(Linux::ITimerHandler_iid), mOwner(inOwner) {}
    void PLUGIN_API onTimer() override;

private:
    // A plain reference that keeps nothing alive, so the timer must be unregistered before the
    // processor goes; terminate sees to that.
    FakeProcessor& mOwner;
};

class FakeProcessor final : public Vst::Component, public Vst::IAudioProcessor
{
public:
    // Tells the host through the component which class to create as its controller; the id must be
    // the one the factory lists.
    FakeProcessor() { setControllerClass(kControllerCid); }

    tresult PLUGIN_API initialize(FUnknown* inContext) override
    {
        // Comes first, so that a failing base leaves no buses, timer or thread behind.
        const tresult result = Component::initialize(inContext);
        if (result != kResultOk)
            return result;
        audioInputs.push_back(owned(new Vst::AudioBus(STR16("Stereo In"), Vst::kMain, Vst::BusInfo::kDefaultActive,
                                                      Vst::SpeakerArr::kStereo)));
        audioOutputs.push_back(owned(new Vst::AudioBus(STR16("Stereo Out"), Vst::kMain, Vst::BusInfo::kDefaultActive,
                                                       Vst::SpeakerArr::kStereo)));
        eventInputs.push_back(owned(new Vst::EventBus(STR16("Midi In"), Vst::kMain, Vst::BusInfo::kDefaultActive, 16)));

        // A host that offers a run loop gets the meter on its own thread. Without one a thread
        // takes over, which also makes SendMeter run beside the host's calls.
        Linux::IRunLoop* runLoop = nullptr;
        if (inContext && inContext->queryInterface(Linux::IRunLoop_iid, reinterpret_cast<void**>(&runLoop)) == kResultOk)
        {
            // queryInterface has already added a reference for the caller, so owned takes it over
            // without adding another.
            mRunLoop = owned(runLoop);
            mTimer = owned(new MeterTimer(*this));
            mRunLoop->registerTimer(mTimer, kMeterIntervalMs);
        }
        else
        {
            // terminate leaves the flag set, so a second initialize has to clear it or the new
            // thread would end at once.
            mStopThread = false;
            // The thread uses this object through its captured pointer and therefore has to be
            // joined before the object is destroyed.
            mThread = std::thread([this] {
                while (!mStopThread)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(kMeterIntervalMs));
                    SendMeter();
                }
            });
        }
        return kResultOk;
    }

    tresult PLUGIN_API terminate() override
    {
        // The timer is unregistered while mTimer still points to it, and the pointers are dropped
        // after that.
        if (mRunLoop)
            mRunLoop->unregisterTimer(mTimer);
        mRunLoop = nullptr;
        mTimer = nullptr;
        if (mThread.joinable())
        {
            // The thread sees the flag after its current sleep and one last send, so the join may
            // take about one interval. It must not be made under mSendMutex, which that last send
            // needs, and it must come before the base class gives up the connection.
            mStopThread = true;
            mThread.join();
        }
        return Component::terminate();
    }

    // The meter thread sends while the host may disconnect: both under one lock.
    tresult PLUGIN_API connect(Vst::IConnectionPoint* inOther) override
    {
        std::lock_guard<std::mutex> lock(mSendMutex);
        return Component::connect(inOther);
    }
    tresult PLUGIN_API disconnect(Vst::IConnectionPoint* inOther) override
    {
        std::lock_guard<std::mutex> lock(mSendMutex);
        return Component::disconnect(inOther);
    }

    // Called from the run loop's timer or from the plug-in's thread, and sends the same message
    // either way.
    void SendMeter()
    {
        // Stays locked across the send. The mutex is not recursive, so whoever receives the
        // message must not call connect, disconnect or notify of this object from within that
        // call.
        std::lock_guard<std::mutex> lock(mSendMutex);
        const float peak = mPeak.load();
        if (auto message = MakeInternalParamMessage(*this, kMeterId, &peak, sizeof peak))
            sendMessage(message);
    }

    // Handles the two attributes this plug-in knows and leaves messages with a different or no id
    // to the base class.
    tresult PLUGIN_API notify(Vst::IMessage* inMessage) override
    {
        if (!inMessage || !inMessage->getMessageID() || std::strcmp(inMessage->getMessageID(), kMessageId) != 0)
            return Component::notify(inMessage);
        const void* data = nullptr;
        uint32 size = 0;
        std::lock_guard<std::mutex> lock(mSendMutex);
        // Fewer than 8 bytes could not hold the header, and the unsigned size - 8 below would wrap
        // to a huge length.
        if (inMessage->getAttributes()->getBinary("setInternalParam", data, size) == kResultOk && size >= 8)
        {
            uint32 id = 0;
            std::memcpy(&id, data, 4);
            // Example: id 5 with the float 0.125 is answered as id 1005 with the same 4 bytes.
            if (auto answer = MakeInternalParamMessage(*this, id + kEchoOffset, static_cast<const uint8*>(data) + 8, size - 8))
                sendMessage(answer);
        }
        // Expects the 8 bytes of the address the controller sends. The address itself is not used;
        // its arrival is what gets reported.
        if (inMessage->getAttributes()->getBinary("ContToProc", data, size) == kResultOk && size == 8)
        {
            const float seen = 1.f;
            if (auto answer = MakeInternalParamMessage(*this, kControllerSeenId, &seen, sizeof seen))
                sendMessage(answer);
        }
        return kResultOk;
    }

    // Accepts one input and one output with the same arrangement, mono or stereo. The checks come
    // before any change, so a refused request leaves the buses as they were; the command-line test
    // with 3 channels relies on the refusal.
    tresult PLUGIN_API setBusArrangements(Vst::SpeakerArrangement* inInputs, int32 inNumIns,
                                          Vst::SpeakerArrangement* inOutputs, int32 inNumOuts) override
    {
        // The counts are tested first, since the arrays may be read at index 0 only when they hold
        // an entry.
        if (inNumIns != 1 || inNumOuts != 1 || inInputs[0] != inOutputs[0])
            return kResultFalse;
        if (inInputs[0] != Vst::SpeakerArr::kStereo && inInputs[0] != Vst::SpeakerArr::kMono)
            return kResultFalse;
        for (auto* bus : {audioInputs[0].get(), audioOutputs[0].get()})
            static_cast<Vst::AudioBus*>(bus)->setArrangement(inInputs[0]);
        return kResultTrue;
    }

    tresult PLUGIN_API getBusArrangement(Vst::BusDirection inDir, int32 inIndex, Vst::SpeakerArrangement& outArr) override
    {
        Vst::BusList& list = inDir == Vst::kInput ? audioInputs : audioOutputs;
        if (inIndex < 0 || inIndex >= static_cast<int32>(list.size()))
            return kInvalidArgument;
        outArr = static_cast<Vst::AudioBus*>(list[inIndex].get())->getArrangement();
        return kResultTrue;
    }

    // process works on the 32-bit channel buffers alone, so 64-bit samples have to be refused
    // here.
    tresult PLUGIN_API canProcessSampleSize(int32 inSize) override
    {
        return inSize == Vst::kSample32 ? kResultTrue : kResultFalse;
    }
    uint32 PLUGIN_API getLatencySamples() override { return kLatency; }
    uint32 PLUGIN_API getTailSamples() override { return 0; }
    tresult PLUGIN_API setupProcessing(Vst::ProcessSetup& inSetup) override
    {
        // process takes its block limit from this copy.
        mSetup = inSetup;
        return kResultOk;
    }
    tresult PLUGIN_API setProcessing(TBool) override { return kResultOk; }

    // Reports what came in first and renders afterwards. The reports go through the output queues,
    // and the peak is left in mPeak for the next meter message.
    tresult PLUGIN_API process(Vst::ProcessData& ioData) override
    {
        // Comes before the bus checks, so that a call without frames succeeds even when it brings
        // no buses.
        if (ioData.numSamples == 0)
            return kResultOk;
        // A refused call returns before anything is reported or rendered, and gain and peak keep
        // their values.
        if (ioData.numSamples > mSetup.maxSamplesPerBlock || ioData.numOutputs < 1 || ioData.numInputs < 1)
            return kResultFalse;

        // Remembered while the points are echoed, because the audio loop walks the same queue
        // again.
        Vst::IParamValueQueue* gainQueue = nullptr;
        if (auto* changes = ioData.inputParameterChanges)
        {
            for (int32 i = 0; i < changes->getParameterCount(); ++i)
            {
                Vst::IParamValueQueue* queue = changes->getParameterData(i);
                if (queue->getParameterId() == kGainId)
                    gainQueue = queue;
                for (int32 p = 0; p < queue->getPointCount(); ++p)
                {
                    int32 offset = 0;
                    Vst::ParamValue value = 0;
                    queue->getPoint(p, offset, value);
                    Report(ioData, queue->getParameterId() + kEchoOffset, offset, value);
                }
            }
        }
        // Without an output list there is nowhere to put the copies, so both lists have to be
        // present.
        if (ioData.inputEvents && ioData.outputEvents)
        {
            for (int32 i = 0; i < ioData.inputEvents->getEventCount(); ++i)
            {
                Vst::Event event{};
                if (ioData.inputEvents->getEvent(i, event) == kResultOk)
                    ioData.outputEvents->addEvent(event);
            }
        }
        // The context is optional: without it tempo, playing state and project time go unreported,
        // while process mode and call size still appear.
        if (const Vst::ProcessContext* context = ioData.processContext)
        {
            Report(ioData, kTempoId, 0, context->tempo);
            Report(ioData, kPlayingId, 0, (context->state & Vst::ProcessContext::kPlaying) ? 1.0 : 0.0);
            Report(ioData, kProjectTimeId, 0, static_cast<double>(context->projectTimeSamples));
        }
        Report(ioData, kProcessModeId, 0, ioData.processMode);
        Report(ioData, kCallFramesId, 0, ioData.numSamples);

        // The gain follows its points sample by sample: each value holds from its offset on.
        int32 nextPoint = 0;
        // Starts at zero in every call, so the meter shows the last block and not a running
        // maximum.
        float peak = 0.f;
        const Vst::AudioBusBuffers& in = ioData.inputs[0];
        Vst::AudioBusBuffers& out = ioData.outputs[0];
        for (int32 n = 0; n < ioData.numSamples; ++n)
        {
            // Applies every point due by frame n, so of several points at one offset the last
            // wins. With a point at offset 3, frames 0 to 2 keep the old gain and frame 3 has the
            // new one. The index only moves forward, so the points must come in ascending order of
            // offset.
            while (gainQueue && nextPoint < gainQueue->getPointCount())
            {
                int32 offset = 0;
                Vst::ParamValue value = 0;
                gainQueue->getPoint(nextPoint, offset, value);
                // Leaves nextPoint where it is, so that the same point is looked at again for the
                // next frame.
                if (offset > n)
                    break;
                // Kept in the member, so the value carries over into later blocks that bring no
                // point.
                mGain = value;
                ++nextPoint;
            }
            for (int32 c = 0; c < out.numChannels; ++c)
            {
                // Output channels without a matching input are filled with zeros. The input is
                // read before the output is written, so a host may pass the same buffer for both.
                const float x = c < in.numChannels ? in.channelBuffers32[c][n] : 0.f;
                out.channelBuffers32[c][n] = static_cast<float>(x * mGain);
                peak = std::max(peak, std::fabs(out.channelBuffers32[c][n]));
            }
        }
        // Silent input stays silent under a finite gain, so the flags can be handed on.
        out.silenceFlags = in.silenceFlags;
        // Stored once per block, so the sender sees the peak of a finished block and not a partial
        // one.
        mPeak = peak;
        return kResultOk;
    }

    // The state is the bare 8 bytes of the gain. The controller's setComponentState reads the same
    // bytes, so the three functions must agree on this format.
    tresult PLUGIN_API getState(IBStream* inState) override
    {
        return inState->write(&mGain, sizeof mGain, nullptr);
    }
    tresult PLUGIN_API setState(IBStream* inState) override
    {
        return inState->read(&mGain, sizeof mGain, nullptr);
    }

    // These macros add the audio processor interface to what queryInterface answers and send
    // reference counting to the base class, so that both interfaces share one count.
    OBJ_METHODS(FakeProcessor, Component)
    DEFINE_INTERFACES
        DEF_INTERFACE(IAudioProcessor)
    END_DEFINE_INTERFACES(Component)
    REFCOUNT_METHODS(Component)

private:
    // Adds one point under the given id. The variable index receives the queue's position and then
    // the point's, and neither is needed here.
    static void Report(Vst::ProcessData& ioData, Vst::ParamID inId, int32 inOffset, double inValue)
    {
        // A host may pass no output list; the call is then processed as usual without reports.
        if (!ioData.outputParameterChanges)
            return;
        int32 index = 0;
        if (Vst::IParamValueQueue* queue = ioData.outputParameterChanges->addParameterData(inId, index))
            queue->addPoint(inOffset, inValue, index);
    }

    // The block limit starts at 0, so process refuses any call with frames until setupProcessing
    // has been called.
    Vst::ProcessSetup mSetup{Vst::kRealtime, Vst::kSample32, 0, 44100.0};
    double mGain = 1.0;
    // Atomic because process may write it while the meter thread reads it.
    std::atomic<float> mPeak{0.f};
    IPtr<Linux::IRunLoop> mRunLoop;
    IPtr<Linux::ITimerHandler> mTimer;
    std::thread mThread;
    std::atomic<bool> mStopThread{false};
    // Guards the connection and the sends that use it. process does not take it, so audio never
    // waits for a message.
    std::mutex mSendMutex;
};

void PLUGIN_API MeterTimer::onTimer()
{
    mOwner.SendMeter();
}

class FakeController final : public Vst::EditController
{
public:
    tresult PLUGIN_API initialize(FUnknown* inContext) override
    {
#ifdef FAKE_CONTROLLER_FAILS
        (void)inContext;
        // Returns without initializing the base class, so the host meets a controller that exists
        // but cannot be used.
        return kResultFalse;
#endif
        const tresult result = EditController::initialize(inContext);
        if (result != kResultOk)
            return result;
        // The default of 1.0 equals the processor's starting gain, so both sides agree before any
        // state or change arrives.
        parameters.addParameter(STR16("Gain"), STR16("x"), 0, 1.0, Vst::ParameterInfo::kCanAutomate, kGainId, 0, STR16("Gn"));
        // Read-only, because its value comes from the processor's meter messages and not from the
        // user.
        parameters.addParameter(STR16("Output Meter"), nullptr, 0, 0.0, Vst::ParameterInfo::kIsReadOnly, kMeterId, 0,
                                STR16("Meter"));
        return kResultOk;
    }

    // Takes the gain out of the component's state, so that after a load the controller shows what
    // the processor uses.
    tresult PLUGIN_API setComponentState(IBStream* inState) override
    {
        double gain = 0.0;
        if (!inState || inState->read(&gain, sizeof gain, nullptr) != kResultOk)
            return kResultFalse;
        return setParamNormalized(kGainId, gain);
    }

    tresult PLUGIN_API connect(Vst::IConnectionPoint* inOther) override
    {
        // The base class has to record the other side first, since sendMessage below goes to it.
        const tresult result = EditController::connect(inOther);
        if (result != kResultOk)
            return result;
        IPtr<Vst::IMessage> message = owned(allocateMessage());
        if (message)
        {
            // Widened to 64 bits so that the data is 8 bytes long whatever the pointer size, as
            // the processor's check demands.
            const auto address = reinterpret_cast<uint64>(this);
            message->setMessageID(kMessageId);
            message->getAttributes()->setBinary("ContToProc", &address, sizeof address);
            // The processor replies from within this call through its own connection, so its
            // answer needs that side to be connected already.
            sendMessage(message);
        }
        return kResultOk;
    }

    tresult PLUGIN_API notify(Vst::IMessage* inMessage) override
    {
        const void* data = nullptr;
        uint32 size = 0;
        // 12 bytes are the 8-byte header and one float. Data of another length goes to the base
        // class instead.
        if (inMessage && inMessage->getAttributes() &&
            inMessage->getAttributes()->getBinary("setInternalParam", data, size) == kResultOk && size == 12)
        {
            uint32 id = 0;
            float value = 0.f;
            std::memcpy(&id, data, 4);
            std::memcpy(&value, static_cast<const uint8*>(data) + 8, 4);
            // Answers with other ids, such as the echoes from 1000 up, are accepted without any
            // effect on the parameters.
            if (id == kMeterId)
                setParamNormalized(kMeterId, value);
            return kResultOk;
        }
        return EditController::notify(inMessage);
    }
};

class FakeFactory final : public IPluginFactory2
{
public:
    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* outInfo) override
    {
        *outInfo = PFactoryInfo("Fake Vendor", "https://fake.invalid", "fake@fake.invalid", PFactoryInfo::kUnicode);
        return kResultOk;
    }
    // Has to match the indices that getClassInfo2 answers, 0 and 1.
    int32 PLUGIN_API countClasses() override { return 2; }
    tresult PLUGIN_API getClassInfo(int32 inIndex, PClassInfo* outInfo) override
    {
        PClassInfo2 info{};
        // Takes the data from the fuller version, so the two descriptions of a class cannot drift
        // apart.
        const tresult result = getClassInfo2(inIndex, &info);
        if (result == kResultOk)
            *outInfo = PClassInfo(info.cid, info.cardinality, info.category, info.name);
        return result;
    }
    tresult PLUGIN_API getClassInfo2(int32 inIndex, PClassInfo2* outInfo) override
    {
        if (inIndex == 0)
            *outInfo = PClassInfo2(kComponentCid.toTUID(), PClassInfo::kManyInstances, kVstAudioEffectClass, "Fake Gain",
                                   0, "Fx", "Fake Vendor", "1.2.3.4", "VST 3.5.2");
        else if (inIndex == 1)
            *outInfo = PClassInfo2(kControllerCid.toTUID(), PClassInfo::kManyInstances, kVstComponentControllerClass,
                                   "Fake Gain", 0, "", "Fake Vendor", "1.2.3.4", "VST 3.5.2");
        else
            return kInvalidArgument;
        return kResultOk;
    }
    tresult PLUGIN_API createInstance(FIDString inCid, FIDString inIid, void** outObj) override
    {
        *outObj = nullptr;
        FUnknown* created = nullptr;
        // Both classes reach FUnknown through several bases, so the cast names one interface to
        // settle which path is meant.
        if (FUnknownPrivate::iidEqual(inCid, kComponentCid.toTUID()))
            created = static_cast<Vst::IComponent*>(new FakeProcessor);
        else if (FUnknownPrivate::iidEqual(inCid, kControllerCid.toTUID()))
            created = static_cast<Vst::IEditController*>(new FakeController);
        if (!created)
            return kInvalidArgument;
        // A new object starts with one reference and queryInterface adds the caller's. Releasing
        // the first leaves the caller as sole owner, or destroys the object when it does not have
        // the requested interface.
        const tresult result = created->queryInterface(inIid, outObj);
        created->release();
        return result;
    }

    tresult PLUGIN_API queryInterface(const TUID inIid, void** outObj) override
    {
        if (FUnknownPrivate::iidEqual(inIid, IPluginFactory2::iid) || FUnknownPrivate::iidEqual(inIid, IPluginFactory::iid) ||
            FUnknownPrivate::iidEqual(inIid, FUnknown::iid))
        {
            addRef();
            *outObj = static_cast<IPluginFactory2*>(this);
            return kResultOk;
        }
        *outObj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++mRefCount; }
    uint32 PLUGIN_API release() override
    {
        // Kept in a local because the member no longer exists once the object has deleted itself.
        const uint32 left = --mRefCount;
        if (left == 0)
            delete this;
        return left;
    }

private:
    // The first reference belongs to the caller of GetPluginFactory, who has to release it.
    std::atomic<uint32> mRefCount{1};
};

}  // namespace

extern "C" {

// Gives a new factory on each call. The visibility attribute keeps the function exported even in a
// build that hides symbols by default.
__attribute__((visibility("default"))) IPluginFactory* PLUGIN_API GetPluginFactory()
{
    return new FakeFactory;
}

__attribute__((visibility("default"))) bool ModuleEntry(void*)
{
#ifdef FAKE_ENTRY_FAILS
    // The library loads and has its exports, but the host must give up on it; the test expects an
    // error that names ModuleEntry.
    return false;
#else
    return true;
#endif
}

__attribute__((visibility("default"))) bool ModuleExit()
{
    return true;
}

// The same entry under the second name, forwarded so that a module built to fail does so through
// either one.
__attribute__((visibility("default"))) bool bundleEntry(void* inHandle)
{
    return ModuleEntry(inHandle);
}

__attribute__((visibility("default"))) bool bundleExit()
{
    return ModuleExit();
}

}
