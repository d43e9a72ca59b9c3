// The processing host with real threads: run under ThreadSanitizer too (label tsan).
#include "wrapperlib/tests/fakeprocessor/MappingTestSupport.h"
#include "wrapperlib/tests/fakeprocessor/ProcessingTestSupport.h"

#include "wrapperlib/src/CorvaneProcessor/SpscRing.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
namespace ProcessingThreads_test {

using namespace ProcessingTest;
using namespace FakeProcessorTest;

namespace {

class ProcessingThreadsTest : public ProcessingFixture
{
protected:
    // Walks the call log by index up to the published count, so the result keeps arrival order and
    // any repeats. The entries themselves are read without a lock, which is why the callers join
    // the audio thread first.
    std::vector<float> ReceivedValues(std::uint32_t inId) const
    {
        std::vector<float> values;
        for (std::uint32_t i = 0; i < mControl->mNumCalls.load(); ++i)
            if (mControl->mCalls[i].mCall == kCallSetParameter && mControl->mCalls[i].mId == inId)
                values.push_back(mControl->mCalls[i].mValue);
        return values;
    }
};

} // namespace

// Even sequence numbers are written with Push and odd ones in place, while multiples of three are
// read with Pop and the rest in place. Every pairing of the two write paths with the two read
// paths therefore occurs: 0 is Push/Pop, 1 in place/in place, 2 Push/in place, 3 in place/Pop.
TEST(SpscRingThreads, OneProducerOneConsumerSeeEveryValueInOrder)
{
    struct Packet
    {
        std::uint64_t mSequence;
        // Holds the complement of the sequence number, so a cell read half written, or mixed from
        // two packets, fails the second assertion even when the sequence looks right.
        std::uint64_t mCheck;
    };
    // The ring is tiny next to 300000 packets, so its slots are reused thousands of times and the
    // index wrap is exercised throughout.
    auto ring = std::make_unique<SpscRing<Packet, 63>>();
    constexpr std::uint64_t kCount = 300000;
    std::thread producer([&] {
        // The loop header has no increment: i moves on only after a successful write, so a full
        // ring makes the producer retry the same value instead of dropping it.
        for (std::uint64_t i = 0; i < kCount;)
        {
            if (i % 2 == 0)
            {
                if (ring->Push(Packet{i, ~i}))
                    ++i;
            }
            else if (Packet* cell = ring->BeginWrite())
            {
                *cell = Packet{i, ~i};
                ring->CommitWrite();
                ++i;
            }
        }
    });
    std::uint64_t expected = 0;
    while (expected < kCount)
    {
        Packet packet{};
        if (expected % 3 == 0)
        {
            if (!ring->Pop(packet))
                continue;
        }
        else
        {
            const Packet* cell = ring->BeginRead();
            if (!cell)
                continue;
            // The copy must come before EndRead, which gives the cell back to the producer for
            // overwriting.
            packet = *cell;
            ring->EndRead();
        }
        ASSERT_EQ(packet.mSequence, expected);
        ASSERT_EQ(packet.mCheck, ~expected);
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(ring->IsEmpty());
}

// Values sent while the audio thread starts processing reach the processor once each, in order,
// whichever way each one went.
TEST_F(ProcessingThreadsTest, HandOverToTheRingsLosesAndDuplicatesNothing)
{
    // The audio thread runs 10 blocks in the first round and 29 in the last, so the sends overlap
    // with the start of processing differently from round to round.
    for (int round = 0; round < 20; ++round)
    {
        // A new control for each round starts an empty call log; otherwise the count of 200 would
        // include values from earlier rounds.
        ResetProcessWideTables();
        mControl = &FreshControl();
        Host host;
        ASSERT_TRUE(host.mLoaded);
        std::atomic<bool> go{false};
        std::thread audio([&] {
            Buffers buffers;
            // Holding the audio thread here until the host is ready lets its first Process call
            // race with the first sends.
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < 10 + round; ++i)
                host.mMixer.Process(buffers.Call(32));
        });
        go = true;
        for (int i = 1; i <= 200; ++i)
        {
            // Whole numbers from 1 to 200 are exact in a float, so the later comparison needs no
            // tolerance.
            host.mData.SendProcessorParameter(0, kOffsetId, static_cast<float>(i));
            if (i % 50 == 0)
                host.mData.timerCallback();
        }
        audio.join();
        // With the audio thread joined, this thread can take over its role and drain the queue
        // without a second consumer.
        Buffers buffers;
        host.mMixer.Process(buffers.Call(32)); // takes what is still queued

        std::vector<float> received = ReceivedValues(kOffsetId);
        ASSERT_FALSE(received.empty());
        received.erase(received.begin()); // the value sent when the processor was loaded
        ASSERT_EQ(received.size(), 200u) << "round " << round;
        // Position i must hold i + 1: a lost value shifts the rest down, a duplicate shifts them
        // up, and either one also breaks the size check above.
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(received[i], static_cast<float>(i + 1)) << "round " << round;
    }
}

TEST_F(ProcessingThreadsTest, TerminateWhileTheAudioThreadProcessesSkipsBlocksAndUnloadsCleanly)
{
    // The number of blocks depends on scheduling, so block calls are kept out of the log.
    mControl->mLogBlockCalls = false;
    mControl->mNumFeedbacks = 1;
    Host host;
    ASSERT_TRUE(host.mLoaded);
    std::atomic<bool> stop{false};
    std::atomic<int> callsAfterTerminate{0};
    std::atomic<bool> terminated{false};
    // A plain float is enough: the audio thread alone writes it while running, and the test reads
    // it after the join.
    float lastAfterTerminate = -1.f;
    std::thread audio([&] {
        Buffers buffers;
        // The input is non-zero so that a zero in the output means silence was produced, not that
        // silence was passed through.
        for (auto& channel : buffers.mIn)
            std::fill(channel.begin(), channel.end(), 0.5f);
        while (!stop.load())
        {
            // Sampled before Process, so a block that began before termination finished isn't
            // counted as a later one, even if the flag changes during the call.
            const bool wasTerminated = terminated.load();
            const PlugInsMixer::EResult result = host.mMixer.Process(buffers.Call(64));
            EXPECT_EQ(result, PlugInsMixer::EResult::kProcessed);
            if (wasTerminated)
            {
                lastAfterTerminate = buffers.mOut[0][63];
                ++callsAfterTerminate;
            }
        }
    });
    // Terminate must meet a running processor, however late a loaded machine starts the thread.
    while (mControl->mBlocks.load() == 0)
        std::this_thread::yield();
    // The value pump polls the processor while it runs, one poll per block at most.
    for (int i = 0; i < 20; ++i)
    {
        // Waiting for the block count to move after each tick guarantees that the processor ran
        // between two polls.
        const auto blocks = mControl->mBlocks.load();
        host.mData.timerCallback();
        while (mControl->mBlocks.load() == blocks)
            std::this_thread::yield();
    }
    // The audio thread keeps calling Process across both steps: the streams are withdrawn first,
    // then the processor is destroyed. The flag is set last, so blocks seen after it run with the
    // processor already gone.
    host.mData.UnpublishStreams();
    host.mPlugIns.TerminateAll();
    terminated = true;
    while (callsAfterTerminate.load() < 20)
        std::this_thread::yield();
    stop = true;
    audio.join();

    EXPECT_GT(mControl->mBlocks.load(), 0u);
    EXPECT_EQ(mControl->mLiveProcessors.load(), 0u);
    EXPECT_FALSE(host.Handler().IsLoaded());
    EXPECT_FALSE(IsLibraryLoaded(FakeLibrary()));
    EXPECT_EQ(lastAfterTerminate, 0.f) << "silence once the processor is gone";
    host.mData.timerCallback();
}

TEST_F(ProcessingThreadsTest, ADisplayReadsTheFeedbackRingWhileTheAudioThreadFillsItAndTheRateChanges)
{
    mControl->mLogBlockCalls = false;
    mControl->mNumFeedbacks = 1;
    Host host(true, 44100.f);
    AudioSampleRingBuffer* record = host.mData.GetFeedbackRecord(0, 0);
    ASSERT_NE(record, nullptr);

    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> blocks{0};
    std::thread audio([&] {
        // A rising ramp: whatever the display reads must rise too.
        Buffers buffers;
        // The ramp starts at 1, which keeps 0 free to mean a gap. The first block carries 1 to
        // 100, the second 101 to 200.
        float next = 1.f;
        while (!stop.load())
        {
            for (auto& channel : buffers.mIn)
                for (std::uint32_t i = 0; i < 100; ++i)
                    channel[i] = next + static_cast<float>(i);
            next += 100.f;
            host.mMixer.Process(buffers.Call(100));
            ++blocks;
        }
    });
    std::atomic<std::uint64_t> read{0};
    std::atomic<bool> ordered{true};
    std::thread display([&] {
        std::vector<float> samples(8000);
        float last = 0.f;
        while (!stop.load())
        {
            // The busy flag is held just for the copy; the samples are checked afterwards from the
            // local buffer.
            record->AcquireBusyFlag();
            const std::uint64_t count = record->ReadSamples(samples.data(), samples.size());
            record->ReleaseBusyFlag();
            for (std::uint64_t i = 0; i < count; ++i)
            {
                // Zeros are skipped, and everything else must exceed the last value seen, also
                // across reads. After 4, the samples 0, 0, 5, 6 pass, while 4 or 3 fails; a jump
                // from 4 to 9 is accepted.
                if (samples[i] != 0.f && samples[i] <= last)
                    ordered = false;
                if (samples[i] != 0.f)
                    last = samples[i];
            }
            read += count;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Each rate holds until the audio thread has filled and the display has read under it.
    const auto bothSidesRan = [&] {
        // Both counters must move from these snapshots before the wait ends. The deadline stops a
        // stalled thread from hanging the test.
        const std::uint64_t blocksBefore = blocks.load();
        const std::uint64_t readBefore = read.load();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((blocks.load() == blocksBefore || read.load() == readBefore) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    };
    for (int i = 0; i < 10; ++i)
    {
        bothSidesRan();
        // The host starts at 44100 and the first pass sets 48000, so every call here is a real
        // change of rate.
        host.mData.SetSampleRate(i % 2 ? 44100.f : 48000.f);
    }
    bothSidesRan();
    stop = true;
    audio.join();
    display.join();
    EXPECT_GT(read.load(), 0u);
    EXPECT_TRUE(ordered.load());
}

TEST_F(ProcessingThreadsTest, MappingIsAcceptedRepublishedAndItsManagerDestroyedWhileTheAudioThreadProcesses)
{
    testsupport::TempDir resources;
    WriteMappingConfig(resources.Path());
    mControl->mLogBlockCalls = false;
    auto host = MakeMappingHost();
    ASSERT_TRUE(host->mLoaded);
    auto peer = std::make_unique<ControllerSide>();
    // The identity is kept as a number so that it can still be offered after the peer has been
    // destroyed.
    const std::uint64_t identity = peer->Identity();

    std::atomic<bool> stop{false};
    std::atomic<std::uint32_t> calls{0};
    std::thread audio([&] {
        Buffers buffers;
        std::vector<Processor::ParamChange> changes;
        Processor::MidiPacket note{};
        note.mStatus = 0x90;
        for (std::uint32_t i = 0; !stop.load(); ++i)
        {
            // Both changes lie inside the 64-sample block, at offsets 3 and 40. The vector and the
            // note live outside the loop body because the process data holds raw pointers to them
            // during the call.
            changes.assign({Processor::ParamChange{kHostSrc, 3, (i % 100) / 100.f},
                            Processor::ParamChange{kHostLink, 40, (i % 7) / 7.f}});
            HostProcessData data = buffers.Call(64);
            data.mParamChanges = changes.data();
            data.mNumParamChanges = static_cast<std::uint32_t>(changes.size());
            data.mMidiEvents = &note;
            data.mNumMidiEvents = 1;
            host->mMixer.Process(data);
            calls.fetch_add(1);
        }
    });

    // The message thread takes the manager and lets it go, its snapshot changes with every amount
    // and target edit, the tab button flips; then the manager goes while processing continues.
    for (int i = 0; i < 300; ++i)
    {
        // Every fourth pass sends 0 to let the manager go, and the following pass takes it again.
        host->mData.AcceptMappingManager(i % 4 == 3 ? 0 : identity);
        peer->mController.Change("Amount1", static_cast<float>(i % 10) / 10.f);
        peer->mController.Change("HostOffset", static_cast<float>(i % 5) / 5.f);
        peer->mManager->GetShare().mTabButtonHeld[0] = (i % 2) == 1;
    }
    // The last pass, 299, sent 0 (299 % 4 is 3), so the manager has to be accepted again for its
    // destruction to happen while it is in use.
    host->mData.AcceptMappingManager(identity);
    const std::uint32_t before = calls.load();
    peer.reset();
    while (calls.load() < before + 20)
        std::this_thread::yield();
    stop = true;
    audio.join();
    // The identity of a destroyed manager must be refused.
    EXPECT_FALSE(host->mData.AcceptMappingManager(identity));
    EXPECT_GT(calls.load(), 20u);
}

} // namespace ProcessingThreads_test
} // namespace
