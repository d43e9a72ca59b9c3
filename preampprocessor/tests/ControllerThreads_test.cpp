// The edit controller's host calls while the audio component's values arrive from the message
// thread: both components of the bundle, the component's meters flowing during a render, the host
// editing, reading and restoring the controller meanwhile (the state hand-shake then runs against
// the real component). Under ThreadSanitizer this also checks the order of the two locks.

#include "preampprocessor/tests/PluginTestSupport.h"
#include "tools/vst3-testhost/StateStream.h"

#include "public.sdk/source/common/memorystream.h"

#include <atomic>

namespace {
namespace ControllerThreads_test {

using namespace Steinberg;
using namespace PluginTest;
using Vst3TestHost::HostOptions;
using Vst3TestHost::PluginHost;
using Vst3TestHost::ReceivedMessage;
using Vst3TestHost::RenderRequest;
using Vst3TestHost::RenderResult;

namespace {

std::string StateOf(Vst::IEditController* inController)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    EXPECT_EQ(inController->getState(stream), kResultOk);
    return std::string(stream->getData(), static_cast<std::size_t>(stream->getSize()));
}

using Vst3TestHost::StreamOf;

std::size_t MeterMessages(const std::vector<ReceivedMessage>& inMessages)
{
    const std::uint32_t meter = ContentIds::Of("Ch1OutputVumeter");
    std::size_t count = 0;
    for (const auto& message : inMessages)
        count += message.mHasInternalParam && message.mParamId == meter ? 1 : 0;
    return count;
}

class ControllerThreads : public ::testing::TestWithParam<bool>
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P(RunLoop, ControllerThreads, ::testing::Bool(),
                         [](const auto& inInfo) { return inInfo.param ? "HostRunLoop" : "OwnMessageThread"; });

TEST_P(ControllerThreads, HostCallsWhileComponentValuesArrive)
{
    HostOptions options;
    options.mOfferRunLoop = GetParam();
    PluginHost host(options);
    ASSERT_TRUE(host.Open(BundlePath(), Config())) << host.GetLastError();
    Vst::IEditController* controller = host.GetController();
    ASSERT_NE(controller, nullptr);
    const std::string saved = StateOf(controller);

    // Seconds of audio in small blocks: the component's value pump reports its meters to the
    // controller all along.
    RenderRequest request;
    request.mInput = Noise(2, static_cast<std::int64_t>(5 * kRate));
    request.mBlockSizes = {64};
    const int calls = static_cast<int>(5 * kRate) / 64;
    std::atomic<int> done{0};
    request.mAfterCall = [&](int, tresult) { done.fetch_add(1, std::memory_order_relaxed); };
    ASSERT_TRUE(host.StartRender(request));

    const Vst::ParamID gain = ContentIds::Of("Ch1InputGain");
    const Vst::ParamID trim = ContentIds::Of("Ch2InputGain");
    int round = 0;
    double lastGain = 0.0;
    while (round < 40 || done.load(std::memory_order_relaxed) < calls)
    {
        lastGain = static_cast<double>(round % 10) / 10.0;
        EXPECT_EQ(controller->setParamNormalized(gain, lastGain), kResultOk);
        EXPECT_NEAR(controller->getParamNormalized(gain), lastGain, 1e-6);
        controller->getParamNormalized(trim);
        if (round % 8 == 0)
        {
            // A restore runs the hand-shake with the component, whose answers and meters cross it.
            EXPECT_EQ(controller->setState(StreamOf(saved)), kResultOk);
            EXPECT_EQ(controller->setParamNormalized(gain, lastGain), kResultOk);
            StateOf(controller);
        }
        host.PumpMessages(2);
        ++round;
    }
    const RenderResult result = host.FinishRender();
    ASSERT_TRUE(result.mCompleted) << result.mError;
    EXPECT_EQ(result.mFailedCalls, 0);
    host.PumpMessagesUntil([&] { return MeterMessages(host.GetPeer().GetMessages()) >= 1; }, 5000);
    EXPECT_GE(MeterMessages(host.GetPeer().GetMessages()), 1u) << "the component's values reached the controller";
    EXPECT_NEAR(controller->getParamNormalized(gain), lastGain, 1e-6);

    // The state taken after the storm holds the last edit: restoring the first state and then it
    // brings that edit back.
    const std::string last = StateOf(controller);
    ASSERT_EQ(controller->setState(StreamOf(saved)), kResultOk);
    ASSERT_EQ(controller->setParamNormalized(gain, 1.0), kResultOk);
    ASSERT_EQ(controller->setState(StreamOf(last)), kResultOk);
    EXPECT_NEAR(controller->getParamNormalized(gain), lastGain, 1e-6);
    EXPECT_EQ(StateOf(controller), last);
}

} // namespace ControllerThreads_test
} // namespace
