// The plug-in's threads: the value pump on the host's run loop or on a message thread of the
// plug-in's own, controller messages applied while the audio thread runs, and terminate while a
// block is being processed.

#include "preampprocessor/tests/PluginTestSupport.h"
#include "tools/vst3-testhost/PluginModule.h"

#include "pluginterfaces/vst/ivstcomponent.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace Steinberg;
using namespace PluginTest;
using Vst3TestHost::AudioData;
using Vst3TestHost::HostOptions;
using Vst3TestHost::PluginHost;
using Vst3TestHost::ReceivedMessage;
using Vst3TestHost::RenderRequest;
using Vst3TestHost::RenderResult;

namespace {

HostOptions WithRunLoop(bool inOffered)
{
    HostOptions options;
    options.mOfferRunLoop = inOffered;
    return options;
}

// The last value the peer received for an id, if any.
std::optional<float> LastValue(const std::vector<ReceivedMessage>& inMessages, std::uint32_t inId)
{
    std::optional<float> value;
    for (const auto& message : inMessages)
        if (message.mHasInternalParam && message.mParamId == inId)
            value = message.GetFloat();
    return value;
}

bool HasMeterReadings(const std::vector<ReceivedMessage>& inMessages)
{
    for (const char* meter : {"Ch1OutputVumeter", "Ch2OutputVumeter"})
    {
        const auto value = LastValue(inMessages, ContentIds::Of(meter));
        if (!value || !(*value > 0.f))
            return false;
    }
    return true;
}

RenderResult RenderSine(PluginHost& ioHost, double inSeconds)
{
    RenderRequest request;
    request.mInput = Vst3TestHost::GenerateSine(2, static_cast<std::int64_t>(kRate * inSeconds), kRate, 1000.0, 0.5f);
    request.mBlockSizes = {256};
    RenderResult result = ioHost.Render(request);
    EXPECT_TRUE(result.mCompleted) << result.mError;
    return result;
}

bool OutputIsDelayedInput(const AudioData& inOutput, const AudioData& inInput, std::int64_t inFrom, std::int64_t inTo)
{
    for (std::int64_t n = std::max<std::int64_t>(inFrom, kProcessorBlock); n < inTo; ++n)
        for (int c = 0; c < inOutput.GetChannelCount(); ++c)
            if (inOutput.mChannels[c][n] != inInput.mChannels[c][n - kProcessorBlock])
                return false;
    return true;
}

TEST(PluginValuePump, RunsOnTheHostsRunLoopWhenOffered)
{
    PluginHost host(WithRunLoop(true));
    ASSERT_TRUE(host.Open(BundlePath(), Config())) << host.GetLastError();
    // Without an editor the host serves the module through its timer only: a host that lets its
    // run loop go with the last instance has no descriptor callback of the module left to call.
    EXPECT_EQ(host.GetRunLoop()->GetTimerCount(), 1u) << "the module's timer";
    EXPECT_EQ(host.GetRunLoop()->GetEventHandlerCount(), 0u) << "no descriptor without an editor";
    RenderSine(host, 0.5);
    ASSERT_TRUE(host.PumpMessagesUntil([&] { return HasMeterReadings(host.GetPeer().GetMessages()); }, 5000));

    const auto messages = host.GetPeer().GetMessages();
    for (const auto& message : messages)
    {
        EXPECT_EQ(message.mId, "corvanewrapperlibmsg");
        EXPECT_TRUE(message.mHasInternalParam && message.mInternalParamCoherent);
        EXPECT_EQ(message.mThread, std::this_thread::get_id()) << "the host's main thread";
    }
    host.Unload();
    EXPECT_EQ(host.GetRunLoop()->GetTimerCount(), 0u) << "nothing left registered after unloading";
}

TEST(PluginValuePump, RunsOnAMessageThreadOfItsOwnWithoutRunLoop)
{
    PluginHost host(WithRunLoop(false));
    ASSERT_TRUE(host.Open(BundlePath(), Config())) << host.GetLastError();
    const RenderResult result = RenderSine(host, 0.5);
    ASSERT_TRUE(host.GetPeer().WaitForMessages(HasMeterReadings, 5000));

    std::set<std::thread::id> threads;
    for (const auto& message : host.GetPeer().GetMessages())
        threads.insert(message.mThread);
    ASSERT_EQ(threads.size(), 1u) << "one message thread";
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
    EXPECT_NE(*threads.begin(), result.mAudioThread);
}

TEST(PluginValuePump, ReportsClipsTheProcessorSignals)
{
    // Full-scale input at the highest input gain drives the output stage into its clipper.
    PluginHost host;
    ASSERT_TRUE(host.Open(BundlePath(), Config())) << host.GetLastError();
    RenderRequest request;
    request.mInput = Vst3TestHost::GenerateSine(2, 24000, kRate, 200.0, 1.0f);
    request.mAutomation = {{0, ContentIds::Of("Ch1InputGain"), 1.0}, {0, ContentIds::Of("Ch2InputGain"), 1.0}};
    ASSERT_TRUE(host.Render(request).mCompleted);
    const auto clipped = [](const std::vector<ReceivedMessage>& inMessages) {
        return LastValue(inMessages, ContentIds::Of("Ch1OutputClip")) == std::optional<float>(1.f) &&
               LastValue(inMessages, ContentIds::Of("Ch2OutputClip")) == std::optional<float>(1.f);
    };
    host.PumpMessagesUntil([&] { return clipped(host.GetPeer().GetMessages()); }, 5000);
    const auto messages = host.GetPeer().GetMessages();
    EXPECT_EQ(LastValue(messages, ContentIds::Of("Ch1OutputClip")), std::optional<float>(1.f));
    EXPECT_EQ(LastValue(messages, ContentIds::Of("Ch2OutputClip")), std::optional<float>(1.f));
}

class PluginControllerMessages : public ::testing::TestWithParam<bool>
{
};

TEST_P(PluginControllerMessages, ApplyBeforeProcessingAndWhileTheAudioThreadRuns)
{
    PluginHost host(WithRunLoop(GetParam()));
    ASSERT_TRUE(host.Open(BundlePath(), Config())) << host.GetLastError();
    const std::uint32_t bypass = ContentIds::Of("Bypass");
    constexpr int kBlock = 64;
    constexpr int kCallOfChange = 40;
    const AudioData input = Noise(2, kBlock * 100);

    // Before processing: applied at once, the very first block is bypassed.
    ASSERT_EQ(host.GetPeer().SendInternalParamFloat(bypass, 1.f), kResultOk);
    RenderRequest request;
    request.mInput = input;
    request.mFrames = kBlock * 10;
    request.mBlockSizes = {kBlock};
    RenderResult result = host.Render(request);
    ASSERT_TRUE(result.mCompleted) << result.mError;
    EXPECT_TRUE(OutputIsDelayedInput(result.mOutput, input, 0, request.mFrames));

    // While processing: the audio thread waits before one call until the message went in; the
    // change reaches that call.
    std::atomic<bool> reached{false};
    std::atomic<bool> sent{false};
    request.mFrames = -1;
    request.mBeforeCall = [&](int inCall) {
        if (inCall != kCallOfChange)
            return;
        reached = true;
        while (!sent)
            std::this_thread::yield();
    };
    ASSERT_TRUE(host.StartRender(request));
    while (!reached)
        std::this_thread::yield();
    EXPECT_EQ(host.GetPeer().SendInternalParamFloat(bypass, 0.f), kResultOk);
    sent = true;
    result = host.FinishRender();
    ASSERT_TRUE(result.mCompleted) << result.mError;
    const std::int64_t landed = kCallOfChange * kBlock + kProcessorBlock;
    EXPECT_TRUE(OutputIsDelayedInput(result.mOutput, input, 0, landed)) << "bypassed up to the change";
    EXPECT_FALSE(OutputIsDelayedInput(result.mOutput, input, landed, landed + kProcessorBlock))
        << "processed from the block of the change";
}

INSTANTIATE_TEST_SUITE_P(RunLoop, PluginControllerMessages, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& inInfo) {
                             return std::string(inInfo.param ? "HostRunLoop" : "OwnMessageThread");
                         });

TEST_P(PluginControllerMessages, ValuesSentWhileTheAudioThreadRunsCostNoBlock)
{
    // A controller that keeps sending (a knob being turned) must never make the audio thread
    // find its processor busy: a skipped call would show as silence in the bypassed signal.
    PluginHost host(WithRunLoop(GetParam()));
    ASSERT_TRUE(host.Open(BundlePath(), Config())) << host.GetLastError();
    ASSERT_EQ(host.GetPeer().SendInternalParamFloat(ContentIds::Of("Bypass"), 1.f), kResultOk);
    constexpr int kCalls = 30000;
    constexpr int kBlock = 32;
    const AudioData input = Noise(2, std::int64_t{kCalls} * kBlock);
    std::atomic<int> calls{0};
    RenderRequest request;
    request.mInput = input;
    request.mBlockSizes = {kBlock};
    request.mAfterCall = [&](int, tresult) { calls.fetch_add(1, std::memory_order_relaxed); };
    ASSERT_TRUE(host.StartRender(request));
    // Values sent before the first call are applied directly, under the lock that first call
    // try-locks: the test sends from the first call on.
    while (calls.load(std::memory_order_relaxed) == 0)
        std::this_thread::yield();
    const std::uint32_t gain = ContentIds::Of("Ch1InputGain");
    int sent = 0;
    while (calls.load(std::memory_order_relaxed) < kCalls)
    {
        ASSERT_EQ(host.GetPeer().SendInternalParamFloat(gain, static_cast<float>(sent % 100) / 100.f), kResultOk);
        ++sent;
    }
    const RenderResult result = host.FinishRender();
    ASSERT_TRUE(result.mCompleted) << result.mError;
    EXPECT_EQ(result.mFailedCalls, 0);
    EXPECT_GT(sent, kCalls / 10);
    EXPECT_TRUE(OutputIsDelayedInput(result.mOutput, input, 0, input.GetFrameCount()));
}

TEST(PluginControllerMessagesFaults, RefusesBlocksItCannotApply)
{
    BundleCopy bundle;
    PluginHost host;
    ASSERT_TRUE(host.Open(bundle.Path(), Config())) << host.GetLastError();
    const std::uint32_t bypass = ContentIds::Of("Bypass");
    const std::uint32_t meter = ContentIds::Of("Ch1OutputVumeter");
    const std::uint8_t threeBytes[3] = {1, 2, 3};
    const std::uint8_t tooLong[300] = {};
    Vst3TestHost::MessagePeer& peer = host.GetPeer();
    EXPECT_EQ(peer.SendInternalParam(bypass, threeBytes, sizeof(threeBytes)), kResultFalse);
    EXPECT_EQ(peer.SendInternalParam(meter, tooLong, sizeof(tooLong)), kResultFalse);
    EXPECT_EQ(peer.SendInternalParamFloat(0x80000000u | 59999u, 1.f), kResultFalse);
    EXPECT_EQ(peer.SendInternalParamFloat(meter, 0.25f), kResultOk);
    EXPECT_EQ(peer.SendControllerToProcessor(0x1234), kResultOk);
    // Someone else's message is left to the SDK, without a report of ours.
    IPtr<Vst::IMessage> foreign = owned(new Vst::HostMessage);
    foreign->setMessageID("someone else's");
    peer.Send(foreign);
    host.Unload();

    const std::string log = bundle.ReadLog();
    EXPECT_NE(log.find("could not process the paramdata (id:" + std::to_string(bypass) + ", name:Bypass)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(" desc size shorter than param size received "), std::string::npos) << log;
    EXPECT_NE(log.find("BaseProcessor: internal param id does not exist: "), std::string::npos) << log;
    std::size_t reports = 0;
    for (std::size_t at = log.find("could not convert message"); at != std::string::npos;
         at = log.find("could not convert message", at + 1))
        ++reports;
    EXPECT_EQ(reports, 3u) << "one for each refused message of ours, none for the foreign one";
}

TEST(PluginControllerMessagesFaults, ARefusedSendIsLoggedOncePerRunAndCounted)
{
    // A host's connection proxy that refuses messages from the plug-in's own thread refuses every
    // pump round: one line per run and the count at its end, not a line every 20 ms.
    BundleCopy bundle;
    PluginHost host(WithRunLoop(false));
    ASSERT_TRUE(host.Open(bundle.Path(), Config())) << host.GetLastError();
    std::atomic<int> refused{0};
    host.GetPeer().SetNotifyHook([&] {
        ++refused;
        return kResultFalse;
    });
    for (int run = 0; run < 2; ++run)
    {
        // A rising level, so that every pump round has meter readings to send, at about the pace
        // of a host, so that the pump runs several rounds.
        RenderRequest request;
        request.mInput = Noise(2, static_cast<std::int64_t>(kRate) / 2, 0.5f);
        for (auto& channel : request.mInput.mChannels)
            for (std::size_t n = 0; n < channel.size(); ++n)
                channel[n] *= static_cast<float>(n + 1) / static_cast<float>(channel.size());
        request.mBlockSizes = {256};
        request.mBeforeCall = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
        ASSERT_TRUE(host.Render(request).mCompleted);
    }
    host.Unload();
    ASSERT_GT(refused.load(), 4);

    const std::string log = bundle.ReadLog();
    std::size_t firstRefusals = 0;
    for (std::size_t at = log.find("could not send message to the controller"); at != std::string::npos;
         at = log.find("could not send message to the controller", at + 1))
        ++firstRefusals;
    const std::string reportTail = " messages to the controller were dropped in the last run";
    std::size_t reports = 0;
    long counted = 0;
    for (std::size_t at = log.find(reportTail); at != std::string::npos; at = log.find(reportTail, at + 1))
    {
        const std::size_t start = log.rfind(' ', at - 1) + 1;
        counted += std::stol(log.substr(start, at - start));
        ++reports;
    }
    EXPECT_GE(reports, 1u) << log;
    EXPECT_EQ(firstRefusals, reports) << log;
    EXPECT_EQ(counted, refused.load()) << "every refused send counted once";
    EXPECT_LT(firstRefusals, static_cast<std::size_t>(refused.load())) << log;
}

TEST(PluginInstances, ShareOneMessageThreadAndFallBackWhenTheRunLoopGoes)
{
    PluginHost withLoop(WithRunLoop(true));
    PluginHost withoutLoop(WithRunLoop(false));
    ASSERT_TRUE(withLoop.Open(BundlePath(), Config())) << withLoop.GetLastError();
    ASSERT_TRUE(withoutLoop.Open(BundlePath(), Config())) << withoutLoop.GetLastError();

    // The first host run loop offered serves both instances.
    RenderSine(withoutLoop, 0.25);
    EXPECT_TRUE(withLoop.PumpMessagesUntil([&] { return HasMeterReadings(withoutLoop.GetPeer().GetMessages()); },
                                           5000));
    for (const auto& message : withoutLoop.GetPeer().GetMessages())
        EXPECT_EQ(message.mThread, std::this_thread::get_id());

    // Without it the plug-in's own message thread takes over; silence makes the meters fall, so
    // that they have news to report.
    withLoop.Unload();
    withoutLoop.GetPeer().ClearMessages();
    RenderRequest silence;
    silence.mInput = AudioData(2, static_cast<std::int64_t>(kRate / 4), kRate);
    ASSERT_TRUE(withoutLoop.Render(silence).mCompleted);
    const std::uint32_t meter = ContentIds::Of("Ch1OutputVumeter");
    ASSERT_TRUE(withoutLoop.GetPeer().WaitForMessages(
        [meter](const std::vector<ReceivedMessage>& inMessages) { return LastValue(inMessages, meter).has_value(); },
        5000));
    EXPECT_NE(withoutLoop.GetPeer().GetMessages().front().mThread, std::this_thread::get_id());
}

TEST(PluginInstances, LaterInstancesAreServedAfterTheLastOneWasReleased)
{
    // A scanning host keeps the module loaded while instances come and go: JUCE stays up in
    // between, and each new instance must again be served by the run loop it brings, or by the
    // plug-in's own thread.
    std::string error;
    const auto module = Vst3TestHost::PluginModule::Open(BundlePath(), error);
    ASSERT_TRUE(module) << error;
    for (const bool offered : {true, false, true, false})
    {
        SCOPED_TRACE(offered ? "with a run loop" : "without a run loop");
        PluginHost host(WithRunLoop(offered));
        ASSERT_TRUE(host.Open(BundlePath(), Config())) << host.GetLastError();
        RenderSine(host, 0.25);
        if (offered)
        {
            EXPECT_EQ(host.GetRunLoop()->GetTimerCount(), 1u);
        }
        ASSERT_TRUE(host.PumpMessagesUntil([&] { return HasMeterReadings(host.GetPeer().GetMessages()); }, 5000));
        for (const auto& message : host.GetPeer().GetMessages())
            EXPECT_EQ(message.mThread == std::this_thread::get_id(), offered);
        host.Unload();
        if (offered)
        {
            EXPECT_EQ(host.GetRunLoop()->GetTimerCount(), 0u);
        }
    }
}

TEST(PluginValuePump, UsesTheRunLoopTheFactoryWasGiven)
{
    // Some hosts offer their run loop only through the factory's host context.
    HostOptions options;
    options.mRunLoopThroughFactoryOnly = true;
    PluginHost host(options);
    ASSERT_TRUE(host.Open(BundlePath(), Config())) << host.GetLastError();
    EXPECT_EQ(host.GetRunLoop()->GetTimerCount(), 1u);
    RenderSine(host, 0.25);
    ASSERT_TRUE(host.PumpMessagesUntil([&] { return HasMeterReadings(host.GetPeer().GetMessages()); }, 5000));
    const auto messages = host.GetPeer().GetMessages();
    for (const auto& message : messages)
        EXPECT_EQ(message.mThread, std::this_thread::get_id()) << "the host's main thread";
}

TEST(PluginValuePump, SetProcessingOnTheAudioThreadDoesNotWaitForThePump)
{
    // The pump holds the component while the peer takes a message; a host that switches
    // processing from its audio thread meanwhile must not wait for it.
    PluginHost host(WithRunLoop(false));
    ASSERT_TRUE(host.Open(BundlePath(), Config())) << host.GetLastError();
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::atomic<bool> switched{false};
    RenderRequest request;
    request.mInput = Noise(2, 64 * 400);
    request.mBlockSizes = {64};
    request.mBeforeCall = [&](int inCall) {
        if (inCall != 200)
            return;
        while (!holding)
            std::this_thread::yield();
        host.GetProcessor()->setProcessing(false);
        host.GetProcessor()->setProcessing(true);
        switched = true;
    };
    ASSERT_TRUE(host.StartRender(request));
    host.GetPeer().SetNotifyHook([&] {
        holding = true;
        while (!release)
            std::this_thread::yield();
        return kResultOk;
    });
    // A generous bound that only a wait for the held pump exceeds.
    for (int i = 0; i < 10000 && !switched; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(switched.load());
    host.GetPeer().SetNotifyHook(nullptr);
    release = true;
    const RenderResult result = host.FinishRender();
    EXPECT_TRUE(result.mCompleted) << result.mError;
}

class PluginExit : public ::testing::TestWithParam<bool>
{
};

bool gLiveInstanceAtExit = false;

TEST_P(PluginExit, AHostQuittingWithALiveInstanceExitsCleanly)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // A host that quits without terminating or releasing the plug-in.
        gLiveInstanceAtExit = true;
        auto* host = new PluginHost(WithRunLoop(GetParam()));
        if (!host->Open(BundlePath(), Config()))
            std::_Exit(3);
        RenderRequest request;
        request.mInput = Noise(2, 4800);
        if (!host->Render(request).mCompleted)
            std::_Exit(4);
        host->PumpMessages(50);
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(RunLoop, PluginExit, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& inInfo) {
                             return std::string(inInfo.param ? "HostRunLoop" : "OwnMessageThread");
                         });

TEST(PluginInstances, MoreInstancesStartWhileTheFirstOneRuns)
{
    // The parameter tables belong to the process: later instances find them bound while the
    // first instance's value pump reads them (ThreadSanitizer watches the two).
    PluginHost first(WithRunLoop(false));
    ASSERT_TRUE(first.Open(BundlePath(), Config())) << first.GetLastError();
    RenderRequest request;
    request.mInput = Vst3TestHost::GenerateSine(2, static_cast<std::int64_t>(kRate) * 20, kRate, 1000.0, 0.5f);
    request.mBlockSizes = {256};
    ASSERT_TRUE(first.StartRender(request));
    for (int round = 0; round < 3; ++round)
    {
        PluginHost later(WithRunLoop(false));
        ASSERT_TRUE(later.Open(BundlePath(), Config())) << later.GetLastError();
        const RenderResult result = RenderSine(later, 0.1);
        EXPECT_EQ(result.mFailedCalls, 0);
        EXPECT_TRUE(later.GetPeer().WaitForMessages(HasMeterReadings, 5000)) << "round " << round;
    }
    first.RequestRenderStop();
    EXPECT_EQ(first.FinishRender().mFailedCalls, 0);
    EXPECT_TRUE(first.GetPeer().WaitForMessages(HasMeterReadings, 5000));
}

TEST(PluginTermination, TerminateWhileProcessingSkipsBlocksAndUnloadsCleanly)
{
    PluginHost host;
    ASSERT_TRUE(host.Open(BundlePath(), Config())) << host.GetLastError();
    RenderRequest request;
    request.mInput = Noise(2, static_cast<std::int64_t>(kRate) * 20);
    request.mBlockSizes = {64};
    std::atomic<int> calls{0};
    request.mBeforeCall = [&calls](int) { ++calls; };
    ASSERT_TRUE(host.StartRender(request));
    // Calls before and after terminate, counted rather than timed: a loaded machine may start
    // the audio thread late.
    const auto waitForCalls = [&calls](int inCount) {
        while (calls.load() < inCount)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    waitForCalls(10);
    EXPECT_EQ(host.GetComponent()->terminate(), kResultOk);
    waitForCalls(calls.load() + 10);
    host.RequestRenderStop();
    const RenderResult result = host.FinishRender();
    ASSERT_FALSE(result.mCalls.empty());
    // After terminate the processor is gone: the last call gives silence.
    const auto& last = result.mCalls.back();
    for (int c = 0; c < 2; ++c)
        for (std::int64_t n = last.mStartFrame; n < last.mStartFrame + last.mFrames; ++n)
            ASSERT_EQ(result.mOutput.mChannels[c][n], 0.f) << "frame " << n;
    host.Unload();
}

} // namespace

// The leak check would count what a host that quits without releasing leaves behind.
extern "C" int __lsan_is_turned_off()
{
    return gLiveInstanceAtExit ? 1 : 0;
}
