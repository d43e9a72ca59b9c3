// The host driving the fake plug-in (fakeplugin/FakePlugin.cpp), which reports back what it
// received: automation, events and transport as output parameter changes, messages as answers.

#include "tools/vst3-testhost/PluginHost.h"
#include "tools/vst3-testhost/SignalGenerator.h"
#include "tools/vst3-testhost/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>

namespace
{
namespace PluginHost_test
{

using namespace Vst3TestHost;
using Steinberg::int32;
using Steinberg::kResultOk;

namespace
{

constexpr double kRate = 48000.0;

// The defaults give a realtime stereo setup with blocks of up to 4096 frames; a test names just
// what it changes.
ProcessConfig Config(int inChannels = 2, int32 inMaxBlock = 4096, bool inOffline = false)
{
    ProcessConfig config;
    config.mSampleRate = kRate;
    config.mMaxBlockSize = inMaxBlock;
    config.mOffline = inOffline;
    config.mChannels = inChannels;
    return config;
}

// The fake's reports of one id, in order.
std::vector<AutomationPoint> Reports(const RenderResult& inResult, unsigned inId)
{
    std::vector<AutomationPoint> reports;
    for (const auto& point : inResult.mOutputParameterChanges)
        if (point.mId == inId)
            reports.push_back(point);
    return reports;
}

// Holds the host under test. Each test opens it itself, because the options and the process
// configuration differ between tests.
class PluginHostTest : public ::testing::Test
{
protected:
    // Returns void because ASSERT_TRUE can only be used in such functions. A second call replaces
    // the former host with a new one, which the transport test relies on to change the process
    // mode.
    void Open(HostOptions inOptions = HostOptions(), ProcessConfig inConfig = Config())
    {
        mHost = std::make_unique<PluginHost>(inOptions);
        ASSERT_TRUE(mHost->Open(FakeBundle("FakeGain"), inConfig)) << mHost->GetLastError();
    }

    std::unique_ptr<PluginHost> mHost;
};

TEST_F(PluginHostTest, ReBlocksAnyHostBlockSizesWithoutChangingTheSignal)
{
    Open();
    EXPECT_EQ(mHost->GetLatencySamples(), FakeIds::kLatency);
    EXPECT_EQ(mHost->GetBusChannelCount(Steinberg::Vst::kOutput, 0), 2);

    RenderRequest request;
    request.mInput = GenerateNoise(2, 10000, kRate, 0.5f, 1);
    // One round of the list is 4711 frames. Two rounds make 9422, the next six sizes bring that to
    // 9526, and the size 511 is then cut to the 474 frames left: 23 calls in all. The odd sizes
    // make the calls start at uneven frames.
    request.mBlockSizes = {1, 7, 0, 31, 32, 33, 511, 4096};
    const RenderResult result = mHost->Render(request);

    ASSERT_TRUE(result.mCompleted) << result.mError;
    EXPECT_EQ(result.mFailedCalls, 0);
    // An exact comparison without any shift: each output sample must equal the input sample of the
    // same frame, however the blocks were cut.
    EXPECT_EQ(result.mOutput.mChannels, request.mInput.mChannels);

    // The calls follow the list in turn, the last one cut to what is left.
    std::int64_t frame = 0;
    for (std::size_t i = 0; i < result.mCalls.size(); ++i)
    {
        const int32 planned = request.mBlockSizes[i % request.mBlockSizes.size()];
        EXPECT_EQ(result.mCalls[i].mStartFrame, frame) << i;
        EXPECT_EQ(result.mCalls[i].mFrames, std::min<std::int64_t>(planned, 10000 - frame)) << i;
        // A call of zero frames leaves the position where it is, so the next call must start at
        // the same frame.
        frame += result.mCalls[i].mFrames;
    }
    EXPECT_EQ(frame, 10000);
    EXPECT_TRUE(std::any_of(result.mCalls.begin(), result.mCalls.end(),
                            [](const CallRecord& inCall) { return inCall.mFrames == 0; }))
        << "the empty calls were made";
}

TEST_F(PluginHostTest, AutomationReachesTheBlockAndOffsetOfItsFrame)
{
    Open();
    Steinberg::Vst::ParamID gain = 0;
    ASSERT_TRUE(mHost->FindParameter("Gain", gain));
    ASSERT_EQ(gain, FakeIds::kGain);

    RenderRequest request;
    // A constant input of 1 makes each output sample equal to the gain in force at that frame.
    request.mInput = AudioData(2, 2000, kRate);
    for (auto& channel : request.mInput.mChannels)
        std::fill(channel.begin(), channel.end(), 1.f);
    request.mBlockSizes = {64};
    // Unsorted on purpose; 100 and 1000 fall inside blocks, 128 on a block start.
    request.mAutomation = {{1000, gain, 0.25}, {100, gain, 0.5}, {128, gain, 0.75}};
    const RenderResult result = mHost->Render(request);
    ASSERT_TRUE(result.mCompleted) << result.mError;

    for (int n = 0; n < 2000; ++n)
    {
        // Each value holds from its own frame until the next point, as a step and not a ramp.
        // Frame 100 is offset 36 of the block starting at 64, and frame 1000 is offset 40 of the
        // block starting at 960; a host that rounded to block starts would fail at 64.
        const float expected = n < 100 ? 1.f : n < 128 ? 0.5f : n < 1000 ? 0.75f : 0.25f;
        ASSERT_EQ(result.mOutput.mChannels[0][n], expected) << "frame " << n;
        ASSERT_EQ(result.mOutput.mChannels[1][n], expected) << "frame " << n;
    }
    // The fake reports each gain point it receives under the gain's id plus kEchoOffset. The
    // reports must come back in frame order, although the request was not sorted.
    const auto echoes = Reports(result, FakeIds::kGain + FakeIds::kEchoOffset);
    ASSERT_EQ(echoes.size(), 3u);
    EXPECT_EQ(echoes[0].mFrame, 100);
    EXPECT_EQ(echoes[1].mFrame, 128);
    EXPECT_EQ(echoes[2].mFrame, 1000);
    EXPECT_EQ(echoes[2].mValue, 0.25);
}

TEST_F(PluginHostTest, EventsArriveInTheirBlockAtTheirOffset)
{
    Open();
    RenderRequest request;
    // With no input signal given, mFrames sets the length of the render.
    request.mFrames = 1000;
    request.mBlockSizes = {33};
    // Out of order on purpose, like the automation points. With blocks of 33 frames, frame 70 is
    // offset 4 of the block at 66, 500 is offset 5 of the block at 495, and 999 is offset 9 of the
    // block at 990.
    request.mEvents = {{500, MakeNoteOff(0, 60, 0.f)}, {70, MakeNoteOn(2, 60, 0.8f)}, {999, MakeNoteOn(0, 64, 1.f)}};
    const RenderResult result = mHost->Render(request);
    ASSERT_TRUE(result.mCompleted) << result.mError;

    ASSERT_EQ(result.mOutputEvents.size(), 3u);
    EXPECT_EQ(result.mOutputEvents[0].mFrame, 70);
    EXPECT_EQ(result.mOutputEvents[0].mEvent.sampleOffset, 70 - 66);
    EXPECT_EQ(result.mOutputEvents[0].mEvent.type, Steinberg::Vst::Event::kNoteOnEvent);
    EXPECT_EQ(result.mOutputEvents[0].mEvent.noteOn.channel, 2);
    EXPECT_FLOAT_EQ(result.mOutputEvents[0].mEvent.noteOn.velocity, 0.8f);
    EXPECT_EQ(result.mOutputEvents[1].mFrame, 500);
    EXPECT_EQ(result.mOutputEvents[1].mEvent.type, Steinberg::Vst::Event::kNoteOffEvent);
    EXPECT_EQ(result.mOutputEvents[2].mFrame, 999);
    EXPECT_EQ(result.mOutputEvents[2].mEvent.noteOn.pitch, 64);
}

TEST_F(PluginHostTest, TransportAndProcessModeReachTheProcessor)
{
    struct Case
    {
        bool mPlaying;
        bool mOffline;
        std::int64_t mStart;
    };
    for (const Case& c : {Case{true, false, 0}, Case{false, true, 4800}, Case{true, true, 100}})
    {
        // The process mode belongs to the configuration and not to the request, so each case needs
        // a newly opened host.
        Open(HostOptions(), Config(2, 4096, c.mOffline));
        RenderRequest request;
        request.mFrames = 300;
        request.mBlockSizes = {100};
        request.mTransport.mTempo = 96.0;
        request.mTransport.mPlaying = c.mPlaying;
        request.mTransport.mStartFrame = c.mStart;
        const RenderResult result = mHost->Render(request);
        ASSERT_TRUE(result.mCompleted) << result.mError;

        const auto tempo = Reports(result, FakeIds::kTempo);
        const auto playing = Reports(result, FakeIds::kPlaying);
        const auto position = Reports(result, FakeIds::kProjectTime);
        const auto mode = Reports(result, FakeIds::kProcessMode);
        // 300 frames in blocks of 100 make three calls, with one report of each kind per call.
        ASSERT_EQ(tempo.size(), 3u);
        ASSERT_EQ(position.size(), 3u);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(tempo[i].mValue, 96.0);
            EXPECT_EQ(playing[i].mValue, c.mPlaying ? 1.0 : 0.0);
            // The position moves only while playing. From start 100 the calls report 100, 200 and
            // 300; stopped at 4800, they report 4800 three times.
            EXPECT_EQ(position[i].mValue, static_cast<double>(c.mStart + (c.mPlaying ? 100 * i : 0)));
            EXPECT_EQ(mode[i].mValue, static_cast<double>(c.mOffline ? Steinberg::Vst::kOffline : Steinberg::Vst::kRealtime));
        }
    }

    Open();
    RenderRequest request;
    request.mFrames = 64;
    request.mTransport.mProvideContext = false;
    const RenderResult result = mHost->Render(request);
    EXPECT_TRUE(Reports(result, FakeIds::kTempo).empty());
    // The missing tempo report must come from the missing context and not from a missing call: the
    // fake still reports the one call that took the 64 frames.
    EXPECT_EQ(Reports(result, FakeIds::kCallFrames).size(), 1u);
}

TEST_F(PluginHostTest, RefusedCallsAreCountedAndTheRenderGoesOn)
{
    // The maximum block is 512, so the plug-in refuses the calls of 600 frames.
    Open(HostOptions(), Config(2, 512));
    RenderRequest request;
    request.mInput = GenerateSine(2, 2 * (512 + 600), kRate, 1000.0, 0.5f);
    request.mBlockSizes = {512, 600};
    const RenderResult result = mHost->Render(request);
    EXPECT_TRUE(result.mCompleted);
    // The 2224 frames are used up by 512, 600, 512 and 600. Refused calls also move the position
    // on; otherwise more calls would follow.
    ASSERT_EQ(result.mCalls.size(), 4u);
    EXPECT_EQ(result.mFailedCalls, 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(result.mCalls[i].mResult == kResultOk, i % 2 == 0) << i;
}

TEST_F(PluginHostTest, BusArrangementsMonoStereoAndRefused)
{
    Open(HostOptions(), Config(1));
    EXPECT_EQ(mHost->GetBusChannelCount(Steinberg::Vst::kInput, 0), 1);
    RenderRequest request;
    // A stereo signal for a mono bus: the plug-in gets the first channel, and the second is left
    // out.
    request.mInput = GenerateSine(2, 256, kRate, 1000.0, 0.5f);
    const RenderResult result = mHost->Render(request);
    ASSERT_EQ(result.mOutput.GetChannelCount(), 1);
    EXPECT_EQ(result.mOutput.mChannels[0], request.mInput.mChannels[0]);

    PluginHost host;
    // Load and Initialize are called one at a time here, so that the refusal of three channels
    // shows up in Configure itself.
    ASSERT_TRUE(host.Load(FakeBundle("FakeGain")) && host.Initialize()) << host.GetLastError();
    EXPECT_FALSE(host.Configure(Config(3)));
    EXPECT_NE(host.GetLastError().find("setBusArrangements refused 3 channels"), std::string::npos) << host.GetLastError();
    // After a refused configuration the host must not start, and a render returns a result with
    // its error set.
    EXPECT_FALSE(host.Start());
    EXPECT_FALSE(host.Render(RenderRequest()).mError.empty());
}

TEST_F(PluginHostTest, SilenceFlagsGoToThePlugInOnlyWhenAsked)
{
    Open();
    RenderRequest request;
    // With blocks of 64 the impulse at frame 70 falls in the second block, so the first one is
    // entirely silent.
    request.mInput = GenerateImpulse(2, 128, kRate, 70, 1.f);
    request.mBlockSizes = {64};
    request.mFlagSilentInput = true;
    RenderResult result = mHost->Render(request);
    ASSERT_EQ(result.mCalls.size(), 2u);
    // One bit per channel: 3 marks both channels of the silent block. The block with the impulse
    // has no bit set.
    EXPECT_EQ(result.mCalls[0].mOutputSilenceFlags, 3u);
    EXPECT_EQ(result.mCalls[1].mOutputSilenceFlags, 0u);

    request.mFlagSilentInput = false;
    result = mHost->Render(request);
    // The samples are the same silent ones as before, so the flags seen above came from the host's
    // input flags.
    EXPECT_EQ(result.mCalls[0].mOutputSilenceFlags, 0u);
}

TEST_F(PluginHostTest, HooksRunOnTheAudioThreadAroundEveryCall)
{
    Open();
    std::vector<int> before;
    std::vector<int> after;
    // A set, so that its size is the number of different threads the hook ran on.
    std::set<std::thread::id> threads;
    RenderRequest request;
    request.mFrames = 100;
    request.mBlockSizes = {30};
    request.mBeforeCall = [&](int inCall) {
        before.push_back(inCall);
        threads.insert(std::this_thread::get_id());
    };
    request.mAfterCall = [&](int inCall, Steinberg::tresult inResult) {
        after.push_back(inCall);
        EXPECT_EQ(inResult, kResultOk);
    };
    const RenderResult result = mHost->Render(request);
    // 100 frames in blocks of 30 make calls of 30, 30, 30 and 10 frames, numbered from 0.
    EXPECT_EQ(before, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(after, before);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(*threads.begin(), result.mAudioThread);
    EXPECT_NE(result.mAudioThread, std::this_thread::get_id());
}

TEST_F(PluginHostTest, ARenderCanBeStoppedFromTheMainThread)
{
    Open();
    // Both flags are shared between the main and the audio thread, hence atomic. The hook refers
    // to them by reference, so they must live until FinishRender has returned.
    std::atomic<bool> reached{false};
    std::atomic<bool> stopRequested{false};
    RenderRequest request;
    request.mFrames = 6400;
    request.mBlockSizes = {64};
    // The audio thread waits in call 3 until the stop is requested: it ends after that call.
    request.mBeforeCall = [&](int inCall) {
        if (inCall != 3)
            return;
        reached = true;
        while (!stopRequested)
            std::this_thread::yield();
    };
    ASSERT_TRUE(mHost->StartRender(request));
    EXPECT_TRUE(mHost->IsRendering());
    // A second render is refused while the first one is running.
    EXPECT_FALSE(mHost->StartRender(request));
    // Holds the main thread until the audio thread is inside call 3, so that the stop always
    // arrives in the middle of the render.
    while (!reached)
        std::this_thread::yield();
    // Must come before stopRequested is set: released first, the audio thread could go on to
    // further calls before it saw the request.
    mHost->RequestRenderStop();
    stopRequested = true;
    const RenderResult result = mHost->FinishRender();
    EXPECT_FALSE(result.mCompleted);
    // Calls 0 to 3 were made. The call in progress is finished, which gives the 4 times 64, or
    // 256, frames of the message.
    EXPECT_EQ(result.mCalls.size(), 4u);
    EXPECT_EQ(result.mError, "render stopped after 256 of 6400 frames");
    EXPECT_FALSE(mHost->IsRendering());
}

TEST_F(PluginHostTest, MessagesFlowThroughTheHostRunLoopOnTheMainThread)
{
    Open();
    ASSERT_NE(mHost->GetRunLoop(), nullptr);
    EXPECT_EQ(mHost->GetRunLoop()->GetTimerCount(), 1u);

    RenderRequest request;
    request.mInput = GenerateSine(2, 4800, kRate, 1000.0, 0.5f);
    mHost->Render(request);
    // The meter goes out every 10 ms: wait for one sent after the render.
    const auto meterAfterRender = [&] {
        // The sine has an amplitude of 0.5, so a meter above 0.49 can only follow from rendered
        // audio. GetFloat() is tested before it is dereferenced, as a message may carry no float.
        for (const auto& message : mHost->GetPeer().GetMessages())
            if (message.mParamId == FakeIds::kMeter && message.GetFloat() && *message.GetFloat() > 0.49f)
                return true;
        return false;
    };
    ASSERT_TRUE(mHost->GetRunLoop()->RunUntil(meterAfterRender, 5000));
    // The run loop is not run again before the answer is looked for below, so the answer must
    // already be recorded when this call returns.
    EXPECT_EQ(mHost->GetPeer().SendInternalParamFloat(5, 0.25f), kResultOk);

    bool answer = false;
    bool controllerSeen = false;
    for (const auto& message : mHost->GetPeer().GetMessages())
    {
        EXPECT_EQ(message.mId, kWrapperMessageId);
        EXPECT_EQ(message.mThread, std::this_thread::get_id());
        ASSERT_TRUE(message.mHasInternalParam && message.mInternalParamCoherent);
        if (message.mParamId == FakeIds::kMeter)
        {
            const float meter = *message.GetFloat();
            // Meters sent before the render read 0, and those after it the peak of the sine; a
            // value in between would be wrong.
            EXPECT_TRUE(meter == 0.f || std::fabs(meter - 0.5f) < 1e-3f) << meter;
        }
        // The fake answers with the same value under the parameter id plus kEchoOffset.
        answer = answer || (message.mParamId == 5 + FakeIds::kEchoOffset && *message.GetFloat() == 0.25f);
        controllerSeen = controllerSeen || message.mParamId == FakeIds::kControllerSeen;
    }
    EXPECT_TRUE(answer);
    EXPECT_TRUE(controllerSeen) << "the controller's ContToProc reached the component through the proxy";

    // The controller side: its ContToProc was recorded, and the meter reached its parameter.
    ASSERT_NE(mHost->GetControllerPeer(), nullptr);
    const auto fromController = mHost->GetControllerPeer()->GetMessages();
    // Fatal, because the first element is read next.
    ASSERT_FALSE(fromController.empty());
    EXPECT_TRUE(fromController[0].mHasControllerToProcessor);
    EXPECT_EQ(fromController[0].mControllerToProcessor.size(), 8u);
    EXPECT_NEAR(mHost->GetController()->getParamNormalized(FakeIds::kMeter), 0.5, 1e-3);

    // The run loop outlives the plug-in's termination, so its counts show whether the plug-in took
    // back its timer and its event handlers.
    mHost->Terminate();
    EXPECT_EQ(mHost->GetRunLoop()->GetTimerCount(), 0u);
    EXPECT_EQ(mHost->GetRunLoop()->GetEventHandlerCount(), 0u);
}

TEST_F(PluginHostTest, WithoutARunLoopThePlugInSendsFromItsOwnThread)
{
    HostOptions options;
    // With neither a run loop nor a controller, both getters and the controller's peer must return
    // null.
    options.mOfferRunLoop = false;
    options.mCreateController = false;
    Open(options);
    EXPECT_EQ(mHost->GetRunLoop(), nullptr);
    EXPECT_EQ(mHost->GetController(), nullptr);
    EXPECT_EQ(mHost->GetControllerPeer(), nullptr);

    // Messages arrive from another thread here, so the test has to wait for the first one before
    // it reads messages[0].
    ASSERT_TRUE(mHost->GetPeer().WaitForMessages([](const std::vector<ReceivedMessage>& inMessages) { return !inMessages.empty(); },
                                                 5000));
    const auto messages = mHost->GetPeer().GetMessages();
    EXPECT_NE(messages[0].mThread, std::this_thread::get_id());
    EXPECT_EQ(messages[0].mParamId, FakeIds::kMeter);
}

TEST_F(PluginHostTest, FindsParametersByTitleShortTitleOrId)
{
    Open();
    const auto parameters = mHost->GetParameters();
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters[0].mTitle, "Gain");
    EXPECT_EQ(parameters[0].mShortTitle, "Gn");
    EXPECT_EQ(parameters[0].mUnits, "x");
    EXPECT_EQ(parameters[0].mDefault, 1.0);

    // Titles and short titles match in either case. A number is taken as an id, in decimal or hex,
    // even if no listed parameter has it: 42 is found although the plug-in lists just two
    // parameters. 4294967295 is the largest 32-bit id.
    const std::map<std::string, Steinberg::Vst::ParamID> found = {
        {"Gain", 1}, {"gain", 1}, {"GN", 1}, {"Output Meter", 27}, {"42", 42}, {"0x2A", 42}, {"4294967295", 4294967295u}};
    for (const auto& [name, id] : found)
    {
        Steinberg::Vst::ParamID got = 0;
        EXPECT_TRUE(mHost->FindParameter(name, got)) << name;
        EXPECT_EQ(got, id) << name;
    }
    // 4294967296 is one too large for an id and must not wrap to 0. "0x" has no digits, and "1e3"
    // is not read as 1 with the rest ignored.
    for (const char* missing : {"", "Volume", "4294967296", "-1", "0x", "1e3"})
    {
        Steinberg::Vst::ParamID got = 0;
        EXPECT_FALSE(mHost->FindParameter(missing, got)) << missing;
    }
}

TEST_F(PluginHostTest, CyclesOfStartStopAndRepeatedInitialisation)
{
    Open();
    RenderRequest request;
    request.mInput = GenerateSine(2, 256, kRate, 1000.0, 0.5f);
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        ASSERT_TRUE(mHost->Stop());
        // A render on a stopped host must return as not completed, and the host must still be
        // usable afterwards.
        EXPECT_FALSE(mHost->Render(request).mCompleted);
        // The cycles use one, two and one channels, so the bus arrangement changes on each
        // restart.
        ASSERT_TRUE(mHost->Configure(Config(cycle % 2 + 1)));
        ASSERT_TRUE(mHost->Start());
        EXPECT_TRUE(mHost->Render(request).mCompleted);
    }
    mHost->Terminate();
    // Terminate keeps the module loaded, so the plug-in can be initialised again without Load.
    // Unload below drops the module, and Initialize then has to fail.
    ASSERT_TRUE(mHost->Initialize()) << mHost->GetLastError();
    // Goes back to stereo after the mono setup of the last cycle; the comparison below needs both
    // channels.
    ASSERT_TRUE(mHost->Configure(Config()) && mHost->Start()) << mHost->GetLastError();
    EXPECT_EQ(mHost->Render(request).mOutput.mChannels, request.mInput.mChannels);
    mHost->Unload();
    EXPECT_EQ(mHost->GetModule(), nullptr);
    EXPECT_FALSE(mHost->Initialize());
}

// A host does not run a plug-in whose controller refuses initialize; nor does it keep the component.
TEST(PluginHostControllerTest, AControllerThatRefusesInitializeFailsTheInitialisation)
{
    PluginHost host;
    // Loading succeeds: the refusal comes later, when the controller is initialised.
    ASSERT_TRUE(host.Load(FakeBundle("FakeControllerFails"))) << host.GetLastError();
    EXPECT_FALSE(host.Initialize());
    EXPECT_NE(host.GetLastError().find("initialize of the edit controller failed"), std::string::npos)
        << host.GetLastError();
    EXPECT_EQ(host.GetController(), nullptr);
    // The component is released along with the controller, so the host is not left half
    // initialised and Configure below has nothing to work on.
    EXPECT_EQ(host.GetComponent(), nullptr);
    EXPECT_FALSE(host.Configure(Config()));
}

}  // namespace

}  // namespace PluginHost_test
}  // namespace
