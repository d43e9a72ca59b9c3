/*
 * Checks that processing allocates and frees no memory on the audio thread once it has warmed up.
 * The test loads the host with scripted outputs, automation, MIDI and queued values, processes a
 * few calls uncounted, and then counts the heap operations of a second audio thread. A final run
 * of the value pump shows that outputs really arrived, so the zeros don't come from work left
 * undone.
 */
#include "wrapperlib/tests/fakeprocessor/ProcessingTestSupport.h"

#include "tests/support/AllocationCounter.h"

#include <thread>

namespace {
namespace ProcessingAllocation_test {

using namespace ProcessingTest;
using namespace FakeProcessorTest;

namespace {

class ProcessingAllocationTest : public ProcessingFixture
{
};

} // namespace

TEST_F(ProcessingAllocationTest, TheAudioThreadAllocatesAndFreesNothingAfterWarmUp)
{
    mControl->mNumFeedbacks = 1;
    mControl->mLogBlockCalls = false;
    // Reports follow the blocks 20, 23 and so on up to 209. The warm-up covers the blocks 0 to 63,
    // so most of the reports fall into the counted calls.
    for (std::uint32_t i = 0; i < Control::kMaxScripted; ++i)
        mControl->mScripted[i] = ScriptedChange{20 + i * 3, kGainId, 0.5f};
    mControl->mNumScripted = Control::kMaxScripted;
    mControl->mToolTipAfterBlock = 40;
    Host host;
    ASSERT_TRUE(host.mLoaded);

    std::vector<Processor::ParamChange> automation;
    for (std::uint32_t i = 0; i < 200; ++i)
        automation.push_back(Processor::ParamChange{i % 2 ? kHostGain : kHostOffset, (i * 37) % 4096, 0.001f * i});
    std::vector<Processor::MidiPacket> midi(50);
    for (std::uint32_t i = 0; i < midi.size(); ++i)
    {
        midi[i].mStatus = 0x90;
        midi[i].mData1 = static_cast<std::uint8_t>(i);
        midi[i].mSampleOffset = i * 80;
    }

    Buffers buffers(2, 4097);
    // Both start at 1 so that the test fails if the thread doesn't store its counts.
    std::size_t allocations = 1;
    std::size_t frees = 1;
    auto call = [&](std::uint32_t inFrames) {
        HostProcessData data = buffers.Call(inFrames);
        data.mParamChanges = automation.data();
        data.mNumParamChanges = static_cast<std::uint32_t>(automation.size());
        data.mMidiEvents = midi.data();
        data.mNumMidiEvents = static_cast<std::uint32_t>(midi.size());
        data.mTimeInfo.mTempoValid = true;
        data.mTimeInfo.mTempo = 100.0;
        host.mMixer.Process(data);
    };

    // Warm-up on the audio thread, then values queued from this thread, then the counted calls.
    std::thread warmUp([&] {
        for (int i = 0; i < 4; ++i)
            call(512);
    });
    warmUp.join();
    const std::uint8_t text[kTextSize] = {'q'};
    for (std::uint32_t i = 0; i < 100; ++i)
    {
        host.mData.SendProcessorParameter(0, kOffsetId, 0.01f * i);
        host.mData.SendProcessorData(0, kTextId, text, sizeof(text));
        host.mData.SendMidiToProcessor(0, midi[i % midi.size()]);
    }

    std::thread audio([&] {
        testsupport::ScopedAllocationCounter counter;
        // Sizes on both sides of 32 and 4096, plus an empty call; 4097 is the most the buffers
        // hold.
        for (const std::uint32_t frames : {1u, 7u, 31u, 32u, 33u, 511u, 4096u, 0u, 4097u, 64u, 4096u, 4096u})
            call(frames);
        allocations = counter.allocations();
        frees = counter.deallocations();
    });
    audio.join();
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(frees, 0u);
    EXPECT_GT(mControl->mBlocks.load(), 100u);

    // Everything the counted calls produced reaches the value pump.
    host.mData.timerCallback();
    EXPECT_FALSE(host.mSender.For(kHostGain).empty());
    EXPECT_FALSE(host.mSender.For(kText).empty());
    EXPECT_EQ(mControl->mLastData[0], 'q');
}

} // namespace ProcessingAllocation_test
} // namespace
