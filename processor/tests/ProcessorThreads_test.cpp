// Several processors of one library in one process, each on its own thread, with the value
// pump reading meters from another; construction and destruction in any order.

#include "processor/tests/ProcessorTestSupport.h"

#include <atomic>
#include <thread>

namespace {
namespace ProcessorThreads_test {

namespace {

using namespace processortest;

void ProcessBlocks(IProcessor_V3& ioProcessor, int inBlocks, double inPeak)
{
    SineSource source(440.0, 44100.0, inPeak);
    for (int b = 0; b < inBlocks; ++b)
    {
        Block block;
        for (uint32_t i = 0; i < kBlockSize; ++i)
            block.mIn[0][i] = block.mIn[1][i] = source.Next();
        ioProcessor.BeginParameterChanges();
        ioProcessor.SetParameter(kCh1InputGain, static_cast<float>(b % 10) / 10.f);
        ioProcessor.EndParameterChanges();
        ASSERT_TRUE(ioProcessor.Process(block.mData));
        ParamChange* changes = nullptr;
        uint32_t count = 0;
        ioProcessor.GetOutputParameterChanges(&changes, &count);
    }
}

class ProcessorPair : public ::testing::TestWithParam<bool>
{
};

TEST_P(ProcessorPair, RunOnTwoThreadsAndAreDestroyedInEitherOrder)
{
    const bool firstGoesFirst = GetParam();
    ProcessorLibrary library;
    auto factory = library.NewFactory();
    RecordingHandler handler;
    std::unique_ptr<IProcessor_V3> processors[2] = {std::unique_ptr<IProcessor_V3>(factory->CreateProcessor()),
                                                    std::unique_ptr<IProcessor_V3>(factory->CreateProcessor())};
    for (auto& processor : processors)
        ASSERT_TRUE(processor->Init(&handler));

    std::atomic<int> running{2};
    std::thread audio[2];
    for (int i = 0; i < 2; ++i)
        audio[i] = std::thread([&, i] {
            ProcessBlocks(*processors[i], 400, i == 0 ? 0.5 : 0.05);
            --running;
        });
    // The value pump reads the meters while the audio threads write them.
    while (running.load() > 0)
        for (auto& processor : processors)
            for (uint32_t id : {kVuMeter1, kVuMeter2, kClip1, kClip2, kBypass})
            {
                float value = 0.f;
                processor->GetParameter(id, &value);
            }
    for (auto& thread : audio)
        thread.join();
    // Each processor metered its own signal: the louder sine on the first.
    float meters[2] = {};
    for (int i = 0; i < 2; ++i)
        processors[i]->GetParameter(kVuMeter1, &meters[i]);
    EXPECT_GT(meters[1], 0.f);
    EXPECT_GT(meters[0], meters[1]);

    const int first = firstGoesFirst ? 0 : 1;
    processors[first]->Terminate();
    processors[first].reset();
    // The survivor keeps working and a new processor can still be made after the first is gone.
    ProcessBlocks(*processors[1 - first], 10, 0.5);
    std::unique_ptr<IProcessor_V3> late(factory->CreateProcessor());
    ASSERT_TRUE(late->Init(&handler));
    late.reset();
    processors[1 - first]->Terminate();
    processors[1 - first].reset();
    EXPECT_TRUE(handler.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Order, ProcessorPair, ::testing::Bool());

TEST(ProcessorLifetimes, ProcessorsComeAndGoOnSeveralThreadsAtOnce)
{
    ProcessorLibrary library;
    auto factory = library.NewFactory();
    std::thread workers[3];
    for (auto& worker : workers)
        worker = std::thread([&] {
            for (int round = 0; round < 8; ++round)
            {
                std::unique_ptr<IProcessor_V3> processor(factory->CreateProcessor());
                RecordingHandler handler;
                ASSERT_TRUE(processor->Init(&handler));
                ProcessBlocks(*processor, 16, 0.3);
                float meter = 0.f;
                processor->GetParameter(kVuMeter1, &meter);
                EXPECT_GT(meter, 0.f) << "each processor metered its own signal";
                processor->Terminate();
                EXPECT_TRUE(handler.Lines().empty());
            }
        });
    for (auto& worker : workers)
        worker.join();
}

} // namespace

} // namespace ProcessorThreads_test
} // namespace
