#pragma once

// PluginHost: a small VST3 host for tests and for the command-line tool.
//
// It loads a bundle, creates the audio component (and the edit controller when the factory
// offers one), connects a recording peer, initialises both with a host context that offers a
// Linux::IRunLoop (or not), configures and starts processing, and renders audio on an audio
// thread of its own while the calling thread - the host's main thread - runs the run loop.
//
// Typical use in a test:
//
//     Vst3TestHost::PluginHost host;                       // HostOptions: run loop, controller
//     ASSERT_TRUE(host.Open(bundlePath, {48000.0, 4096, false, 2})) << host.GetLastError();
//
//     Vst3TestHost::RenderRequest request;
//     request.mInput = Vst3TestHost::GenerateSine(2, 48000, 48000.0, 1000.0, 0.5f);
//     request.mBlockSizes = {1, 7, 31, 32, 33, 511, 4096};  // used in turn
//     Steinberg::Vst::ParamID gain = 0;
//     ASSERT_TRUE(host.FindParameter("Gain", gain));         // title, else a numeric id
//     request.mAutomation = {{0, gain, 0.5}, {1000, gain, 0.25}};
//     request.mEvents = {{64, Vst3TestHost::MakeNoteOn(0, 60, 1.f)}};
//     request.mTransport.mTempo = 96.0;
//
//     Vst3TestHost::RenderResult result = host.Render(request);
//     ASSERT_TRUE(result.mCompleted) << result.mError;
//     // result.mOutput: output bus 0; result.mCalls: one record per process() call;
//     // result.mOutputParameterChanges / mOutputEvents: what the plug-in reported.
//
//     host.PumpMessages(100);                              // lets the value pump deliver
//     for (const auto& message : host.GetPeer().GetMessages()) ...
//     host.GetPeer().SendInternalParamFloat(27, 0.5f);     // a message to the component
//
//     host.Unload();                                       // or let the destructor do it
//
// Finer steps: Load, Initialize, Configure, Start, Render (or StartRender / FinishRender to act
// on the main thread while the audio thread processes), Stop, Terminate, Unload. Raw
// interfaces (GetComponent, GetProcessor, GetController) are there for what the steps do not
// cover. All calls except the render hooks belong to one thread, the host's main thread.

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "tools/vst3-testhost/AudioData.h"
#include "tools/vst3-testhost/EventList.h"
#include "tools/vst3-testhost/MessagePeer.h"
#include "tools/vst3-testhost/PluginModule.h"
#include "tools/vst3-testhost/RunLoop.h"
#include "tools/vst3-testhost/TestHostContext.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Vst3TestHost
{

// A plug-in's UTF-16 text as UTF-8.
std::string Utf8(const Steinberg::Vst::TChar* inText);

struct HostOptions
{
    // Answer Linux::IRunLoop from the host context; off, the plug-in must run its own message
    // thread.
    bool mOfferRunLoop = true;
    // With mOfferRunLoop: offer the run loop only through the context given to the factory
    // (IPluginFactory3::setHostContext), not through the one given to initialize().
    bool mRunLoopThroughFactoryOnly = false;
    // With mOfferRunLoop: the run loop refuses every handler and timer (see RunLoop).
    bool mRunLoopRefusesHandlers = false;
    // Create the edit controller named by the component, when the factory can make it.
    bool mCreateController = true;
    std::string mHostName = "Tolva VST3 test host";
};

struct ProcessConfig
{
    double mSampleRate = 48000.0;
    Steinberg::int32 mMaxBlockSize = 4096;
    bool mOffline = false;  // process mode kOffline instead of kRealtime
    // Channels asked of every audio bus: 1 mono, 2 stereo, n any n-speaker arrangement.
    int mChannels = 2;
};

struct AutomationPoint
{
    std::int64_t mFrame;  // from the start of the render
    Steinberg::Vst::ParamID mId;
    double mValue;  // normalised
};

struct TimedEvent
{
    std::int64_t mFrame;
    Steinberg::Vst::Event mEvent;  // its sampleOffset is set by the host
};

struct Transport
{
    bool mProvideContext = true;  // false: process() gets no ProcessContext
    double mTempo = 120.0;
    bool mPlaying = false;  // the project position advances only while playing
    Steinberg::int32 mTimeSigNumerator = 4;
    Steinberg::int32 mTimeSigDenominator = 4;
    std::int64_t mStartFrame = 0;  // project position of the first frame
};

struct RenderRequest
{
    // Fed to input bus 0 (a bus channel the input lacks repeats the input's last channel);
    // other input buses get silence. May be empty for a plug-in without inputs.
    AudioData mInput;
    std::int64_t mFrames = -1;  // frames to render; -1: the length of mInput
    // Host block sizes, used in turn; empty: the configured maximum. A 0 entry makes an empty
    // call, larger entries than the maximum are passed as they are.
    std::vector<Steinberg::int32> mBlockSizes;
    std::vector<AutomationPoint> mAutomation;  // need not be sorted
    std::vector<TimedEvent> mEvents;           // need not be sorted
    Transport mTransport;
    bool mFlagSilentInput = false;  // set the input silence flags of all-zero channels
    // The main thread runs the run loop while the audio thread renders; off, it only waits, as a
    // host (or validator) that processes a block between two calls of its own does.
    bool mServeRunLoop = true;
    // Called on the audio thread around each process() call (index from 0), e.g. to arm an
    // allocation counter after warm-up. The host's own loop allocates nothing between them.
    std::function<void(int)> mBeforeCall;
    std::function<void(int, Steinberg::tresult)> mAfterCall;
};

struct CallRecord
{
    std::int64_t mStartFrame;
    Steinberg::int32 mFrames;
    Steinberg::tresult mResult;
    Steinberg::uint64 mOutputSilenceFlags;  // of output bus 0
};

struct RenderResult
{
    bool mCompleted = false;  // every frame went through process() (failed calls included)
    std::string mError;
    AudioData mOutput;  // output bus 0, the requested number of frames
    std::vector<CallRecord> mCalls;
    int mFailedCalls = 0;  // calls that did not return kResultOk
    std::vector<AutomationPoint> mOutputParameterChanges;
    std::vector<TimedEvent> mOutputEvents;
    std::size_t mDroppedOutputs = 0;  // output changes and events beyond the host's capacity
    std::thread::id mAudioThread;
};

struct ParameterDesc
{
    Steinberg::Vst::ParamID mId = 0;
    std::string mTitle;
    std::string mShortTitle;
    std::string mUnits;
    Steinberg::int32 mStepCount = 0;
    double mDefault = 0.0;
    Steinberg::int32 mFlags = 0;
    Steinberg::Vst::UnitID mUnitId = 0;
};

class PluginHost
{
public:
    explicit PluginHost(HostOptions inOptions = HostOptions());
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // Load, Initialize, Configure and Start in one.
    bool Open(const std::string& inBundlePath, const ProcessConfig& inConfig);

    bool Load(const std::string& inBundlePath);
    bool Initialize();
    bool Configure(const ProcessConfig& inConfig);
    bool Start();
    RenderResult Render(const RenderRequest& inRequest);
    // Starts rendering on the audio thread and returns; FinishRender runs the run loop until the
    // render ends and returns its result. RequestRenderStop makes it end after the current call.
    bool StartRender(const RenderRequest& inRequest);
    RenderResult FinishRender();
    void RequestRenderStop() { mStopRender = true; }
    bool IsRendering() const { return mRenderThread.joinable(); }
    bool IsProcessing() const { return mProcessing; }
    bool Stop();
    void Terminate();
    void Unload();

    // Runs the host's run loop for inMs (or just waits, without one); returns the callbacks made.
    int PumpMessages(int inMs);
    // Runs the run loop (or waits) until inDone answers true or inMaxMs pass; true when inDone did.
    bool PumpMessagesUntil(const std::function<bool()>& inDone, int inMaxMs);
    // Runs the run loop until every timer the plug-in registered has fired once more: what its
    // message thread had been handed before has been served then. Without a run loop the
    // plug-in's own thread serves it, out of the host's sight: true at once. False after inMaxMs.
    bool PumpUntilServed(int inMaxMs = 5000);
    // Runs the run loop until the plug-in has read everything sent to its descriptors (its X
    // connection's input among them). Without a run loop the plug-in's own thread reads them, out
    // of the host's sight: a short pause then. False after inMaxMs.
    bool PumpUntilInputTaken(int inMaxMs = 2000);
    // Session state: inPrefix + ".component" and ".controller" (the latter only with a separate
    // edit controller that keeps a state). Load: component setState, controller setComponentState and setState, as
    // hosts restore a project; before Configure. False with GetLastError() on a failure.
    bool SaveState(const std::string& inPrefix);
    bool LoadState(const std::string& inPrefix);

    std::vector<ParameterDesc> GetParameters() const;
    // By title, then case-insensitively by title or short title, then as a decimal or 0x id.
    bool FindParameter(const std::string& inNameOrId, Steinberg::Vst::ParamID& outId) const;

    const std::string& GetLastError() const { return mLastError; }
    Steinberg::uint32 GetLatencySamples() const;
    Steinberg::int32 GetBusChannelCount(Steinberg::Vst::BusDirection inDirection, Steinberg::int32 inIndex) const;
    const ProcessConfig& GetConfig() const { return mConfig; }

    PluginModule* GetModule() const { return mModule.get(); }
    Steinberg::Vst::IComponent* GetComponent() const { return mComponent; }
    Steinberg::Vst::IAudioProcessor* GetProcessor() const { return mProcessor; }
    Steinberg::Vst::IEditController* GetController() const { return mController; }
    // The component's peer: records what the component sends, sends to the component.
    MessagePeer& GetPeer() const { return *mPeer; }
    // The controller's side when a controller is connected, else null.
    MessagePeer* GetControllerPeer() const { return mControllerPeer; }
    RunLoop* GetRunLoop() const { return mOfferedRunLoop ? mRunLoop.get() : nullptr; }

private:
    struct BusBuffers;
    struct RenderJob;

    bool Fail(const std::string& inText);
    void ConnectPeers();
    void DisconnectPeers();
    void RunRender(RenderJob& ioJob);
    void FillContext(RenderJob& ioJob, std::int64_t inFrame) const;
    static void RecordOutputs(RenderJob& ioJob, std::int64_t inFrame);

    HostOptions mOptions;
    Steinberg::IPtr<RunLoop> mRunLoop;
    bool mOfferedRunLoop;
    std::unique_ptr<TestHostContext> mContext;
    // Given to the module's factory; taken back before the module is released.
    std::unique_ptr<TestHostContext> mFactoryContext;
    std::unique_ptr<PluginModule> mModule;
    Steinberg::IPtr<Steinberg::Vst::IComponent> mComponent;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> mProcessor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> mController;
    bool mControllerIsComponent = false;
    Steinberg::IPtr<MessagePeer> mPeer;
    Steinberg::IPtr<MessagePeer> mControllerPeer;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> mComponentConnection;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> mControllerConnection;

    ProcessConfig mConfig;
    bool mInitialized = false;
    bool mConfigured = false;
    bool mActive = false;
    bool mProcessing = false;
    std::string mLastError;

    std::thread mRenderThread;
    std::atomic<bool> mStopRender{false};
    std::atomic<bool> mRenderDone{false};
    std::unique_ptr<RenderJob> mRenderJob;
};

}  // namespace Vst3TestHost
