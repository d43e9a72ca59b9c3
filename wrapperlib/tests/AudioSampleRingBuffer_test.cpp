/*
 * Exercises the sample ring that an audio writer fills and a GUI reader empties, along with the
 * busy flag that keeps the ring from being replaced during a read. The tests cover the memory
 * layout, the size derived from the sample rate, partial appends, wrap-around and the lookup of
 * live records by address. Reads are made between AcquireBusyFlag and ReleaseBusyFlag, and one
 * test runs a rate change on a second thread to show that it waits for that flag.
 */
#include "wrapperlib/src/Contents/AudioSampleRingBuffer.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace AudioSampleRingBuffer_test {

using Corvane::AudioSampleRing;
using Corvane::AudioSampleRingBuffer;

namespace {

// True while a thread of this process sleeps in a timed wait (the kernel's view of its call).
bool IsSleeping(pid_t inThread)
{
    // The kernel puts the number of the call a blocked thread is in at the start of this file. For
    // a running thread it holds a word instead, so the extraction fails and the result is false,
    // as it is when the file cannot be opened.
    std::ifstream file("/proc/self/task/" + std::to_string(inThread) + "/syscall");
    long call = -1;
    // Either call may stand behind a timed sleep, depending on the C library.
    return file >> call && (call == SYS_clock_nanosleep || call == SYS_nanosleep);
}

} // namespace

// The reader in the GUI relies on this layout.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(AudioSampleRingBuffer, mBusy) == 0 && offsetof(AudioSampleRingBuffer, mRing) == 8 &&
                  offsetof(AudioSampleRingBuffer, mSampleRate) == 16,
              "record layout");
// With 64-byte cache lines, offsets 0, 64 and 128 keep the writer's position, the reader's
// position and the shared fields apart, so that one side's updates do not slow the other.
static_assert(offsetof(AudioSampleRing, mWritePosition) == 0 && offsetof(AudioSampleRing, mReadPosition) == 64 &&
                  offsetof(AudioSampleRing, mCellCount) == 128 && offsetof(AudioSampleRing, mCells) == 136,
              "ring layout: the two positions on cache lines of their own");
#pragma GCC diagnostic pop

TEST(AudioSampleRingBuffer, RingHoldsEightyMillisecondsOfTheRate)
{
    struct Case
    {
        float mRate;
        std::uint64_t mCells; // rate / 12.5 + 1
    };
    // 80 ms is 1 / 12.5 of a second: 44100 / 12.5 = 3528 samples, plus one cell that stays free,
    // gives 3529. The spare cell lets a full ring be told from an empty one, where both positions
    // are equal.
    for (const Case& c : {Case{44100.f, 3529}, Case{48000.f, 3841}, Case{96000.f, 7681}, Case{22050.f, 1765}})
    {
        AudioSampleRingBuffer record;
        EXPECT_EQ(record.mRing, nullptr) << "no ring before a rate is set";
        record.SetSampleRate(c.mRate);
        ASSERT_NE(record.mRing, nullptr);
        EXPECT_EQ(record.mRing->mCellCount, c.mCells) << c.mRate;
        EXPECT_EQ(record.mSampleRate, c.mRate);
        EXPECT_EQ(record.mBusy.load(), 0) << "flag given back";
    }
}

TEST(AudioSampleRingBuffer, SameRateKeepsTheRingAnotherRateEmptiesIt)
{
    AudioSampleRingBuffer record;
    record.SetSampleRate(44100.f);
    const float samples[3] = {1.f, 2.f, 3.f};
    ASSERT_EQ(record.Append(samples, 3), 3u);
    AudioSampleRing* ring = record.mRing;

    record.SetSampleRate(44100.f);
    EXPECT_EQ(record.mRing, ring);
    EXPECT_EQ(record.mRing->mWritePosition.load(), 3u) << "contents kept";

    // The size and the zero positions identify the new ring, and show that the three samples were
    // not carried over.
    record.SetSampleRate(48000.f);
    ASSERT_NE(record.mRing, nullptr);
    EXPECT_EQ(record.mRing->mCellCount, 3841u);
    EXPECT_EQ(record.mRing->mWritePosition.load(), 0u);
    EXPECT_EQ(record.mRing->mReadPosition.load(), 0u);

    // A rate of 0 takes the existing ring away, and Append then has to report 0 samples taken.
    record.SetSampleRate(0.f);
    EXPECT_EQ(record.mRing, nullptr) << "no usable rate, no ring";
    EXPECT_EQ(record.Append(samples, 3), 0u);
}

TEST(AudioSampleRingBuffer, AppendTakesOnlyWhatFitsAndReadsWrapAround)
{
    AudioSampleRingBuffer record;
    record.SetSampleRate(100.f); // 100 / 12.5 + 1 = 9 cells, 8 samples
    ASSERT_EQ(record.mRing->mCellCount, 9u);

    std::vector<float> input(20);
    std::iota(input.begin(), input.end(), 1.f);
    EXPECT_EQ(record.Append(input.data(), 20), 8u);
    EXPECT_EQ(record.Append(input.data(), 1), 0u) << "full";

    std::vector<float> out(20, 0.f);
    record.AcquireBusyFlag();
    // Taking 5 of the 8 samples leaves 6, 7 and 8 in the ring and frees 5 places.
    EXPECT_EQ(record.ReadSamples(out.data(), 5), 5u);
    record.ReleaseBusyFlag();
    EXPECT_EQ(out[0], 1.f);
    EXPECT_EQ(out[4], 5.f);

    // The write now wraps past the end of the cells.
    EXPECT_EQ(record.Append(input.data() + 10, 6), 5u);
    record.AcquireBusyFlag();
    EXPECT_EQ(record.ReadSamples(out.data(), 20), 8u);
    record.ReleaseBusyFlag();
    // The second append offered 11 to 16 with 5 places free, so 16 was turned away. The read
    // returns the three older samples first, then 11 to 15 across the wrap.
    const std::vector<float> expected = {6.f, 7.f, 8.f, 11.f, 12.f, 13.f, 14.f, 15.f};
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 8), expected);
    EXPECT_EQ(record.mRing->mReadPosition.load(), record.mRing->mWritePosition.load()) << "empty";
}

TEST(AudioSampleRingBuffer, RateChangeWaitsForTheReaderToLetGo)
{
    AudioSampleRingBuffer record;
    record.SetSampleRate(44100.f);
    AudioSampleRing* ring = record.mRing;

    record.AcquireBusyFlag();
    std::atomic<bool> done{false};
    std::atomic<pid_t> changerId{0};
    std::thread changer([&] {
        // The proc file system is indexed by kernel thread ids, not by std::thread ids. It is
        // stored before the rate change starts, so 0 means that the thread has not got that far.
        changerId = static_cast<pid_t>(syscall(SYS_gettid));
        record.SetSampleRate(48000.f);
        done = true;
    });
    // The change's only timed wait is its retry of the busy flag: it is there once it sleeps.
    // It wakes every millisecond to retry: judge the sleep seen in the loop, not a second look.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The deadline turns a change that never sleeps into a failed test instead of an endless loop.
    bool waited = false;
    while (!waited && std::chrono::steady_clock::now() < deadline)
    {
        waited = changerId.load() != 0 && IsSleeping(changerId.load());
        std::this_thread::yield();
    }
    // These checks must not leave the test early: destroying a thread that has not been joined
    // ends the process.
    EXPECT_TRUE(waited) << "the change never waited";
    EXPECT_FALSE(done.load()) << "the ring must not be replaced under a reader";
    EXPECT_EQ(record.mRing, ring);
    // Has to come before join, because the changer cannot finish while the flag is held.
    record.ReleaseBusyFlag();
    changer.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(record.mRing->mCellCount, 3841u);
}

// The address of a record that has ended is the point: it must be found dead, never read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
TEST(AudioSampleRingBuffer, OnlyLiveRecordsAreFoundByAddress)
{
    const void* gone = nullptr;
    {
        AudioSampleRingBuffer record;
        gone = &record;
        // Declared after the record, so it is destroyed first and does not outlive the record it
        // has found.
        const AudioSampleRingBuffer::LiveRecordGuard guard(&record);
        EXPECT_EQ(guard.Found(), &record);
    }
    const int notARecord = 0;
    // Three kinds of miss: a record whose scope has ended, an object that never was a record, and
    // null.
    for (const void* address : {gone, static_cast<const void*>(&notARecord), static_cast<const void*>(nullptr)})
        EXPECT_EQ(AudioSampleRingBuffer::LiveRecordGuard(address).Found(), nullptr) << address;
}
#pragma GCC diagnostic pop

} // namespace AudioSampleRingBuffer_test
} // namespace
