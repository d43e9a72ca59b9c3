/*
 * Passes float samples from one writer to one reader through a circular array; each side stores
 * its own position atomically and loads the other's, so Append and ReadSamples need no lock
 * between them. SetSampleRate creates that array, and both calls return 0 until it has accepted a
 * rate. A process-wide set of addresses under one mutex turns a bare address into a live record or
 * null. A reader goes through the guard first, then the busy flag, then ReadSamples.
 */
#include "wrapperlib/src/Contents/AudioSampleRingBuffer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <thread>

namespace Corvane {

namespace {

void DeleteRing(AudioSampleRing* inRing)
{
    if (!inRing)
        return;
    delete[] inRing->mCells;
    delete inRing;
}

// The live records of the process, by address.
struct LiveRecords
{
    std::mutex mMutex;
    std::set<AudioSampleRingBuffer*, std::less<>> mAddresses;
};

LiveRecords& GetLiveRecords()
{
    static LiveRecords records;
    return records;
}

} // namespace

AudioSampleRingBuffer::AudioSampleRingBuffer()
{
    LiveRecords& live = GetLiveRecords();
    const std::lock_guard<std::mutex> lock(live.mMutex);
    live.mAddresses.insert(this);
}

AudioSampleRingBuffer::~AudioSampleRingBuffer()
{
    {
        LiveRecords& live = GetLiveRecords();
        const std::lock_guard<std::mutex> lock(live.mMutex);
        // Erased before the ring is deleted, so a guard made from now on cannot find a record that
        // is losing its ring.
        live.mAddresses.erase(this);
    }
    DeleteRing(mRing);
    mRing = nullptr;
}

void AudioSampleRingBuffer::SetSampleRate(float inSampleRate)
{
    const bool valid = std::isfinite(inSampleRate) && inSampleRate > 0.f;
    if (valid && inSampleRate == mSampleRate && mRing)
        return;

    AudioSampleRing* ring = nullptr;
    if (valid)
    {
        ring = new AudioSampleRing;
        // 48000 Hz gives 3840 + 1 cells; the extra one stays empty so that a full ring differs
        // from an empty one.
        ring->mCellCount = static_cast<std::uint64_t>(inSampleRate / kRingSecondsDivider) + 1;
        ring->mCells = new float[ring->mCellCount]();
    }

    // Allocation comes before and deletion after, so the flag covers just the swap.
    AcquireBusyFlag();
    AudioSampleRing* old = mRing;
    mRing = ring;
    mSampleRate = valid ? inSampleRate : 0.f;
    ReleaseBusyFlag();
    DeleteRing(old);
}

std::uint32_t AudioSampleRingBuffer::Append(const float* inSamples, std::uint32_t inCount)
{
    AudioSampleRing* ring = mRing;
    if (!ring || !inSamples || inCount == 0)
        return 0;

    const std::uint64_t cells = ring->mCellCount;
    const std::uint64_t write = ring->mWritePosition.load(std::memory_order_relaxed);
    const std::uint64_t read = ring->mReadPosition.load(std::memory_order_acquire);
    // With 10 cells, write 2 and read 8, 10 - 8 + 2 = 4 are used and 5 more fit.
    const std::uint64_t used = write >= read ? write - read : cells - read + write;
    const std::uint64_t count = std::min<std::uint64_t>(inCount, cells - 1 - used);
    if (count == 0)
        return 0;

    // Splits at the array's end: 4 samples at write 8 of 10 fill cells 8 and 9, then 0 and 1, and
    // the position becomes 2.
    const std::uint64_t first = std::min(count, cells - write);
    std::copy(inSamples, inSamples + first, ring->mCells + write);
    std::copy(inSamples + first, inSamples + count, ring->mCells);
    std::uint64_t next = write + count;
    if (next >= cells)
        next -= cells;
    ring->mWritePosition.store(next, std::memory_order_release);
    return static_cast<std::uint32_t>(count);
}

// The mutex is not recursive: a thread that holds a guard must not create or destroy a record, nor
// build a second guard.
AudioSampleRingBuffer::LiveRecordGuard::LiveRecordGuard(const void* inAddress)
    : mLock(GetLiveRecords().mMutex)
{
    const auto& addresses = GetLiveRecords().mAddresses;
    // The address is compared and not dereferenced, so a stale one can be looked up.
    const auto found = addresses.find(inAddress);
    if (found != addresses.end())
        mRecord = *found;
}

void AudioSampleRingBuffer::AcquireBusyFlag()
{
    while (mBusy.exchange(1) == 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void AudioSampleRingBuffer::ReleaseBusyFlag() { mBusy.exchange(0); }

std::uint64_t AudioSampleRingBuffer::ReadSamples(float* outSamples, std::uint64_t inMaxCount)
{
    AudioSampleRing* ring = mRing;
    if (!ring || !outSamples || inMaxCount == 0)
        return 0;

    const std::uint64_t cells = ring->mCellCount;
    const std::uint64_t read = ring->mReadPosition.load(std::memory_order_relaxed);
    const std::uint64_t write = ring->mWritePosition.load(std::memory_order_acquire);
    const std::uint64_t available = (write < read ? cells : 0) + write - read;
    const std::uint64_t count = std::min(available, inMaxCount);
    if (count == 0)
        return 0;

    const std::uint64_t first = std::min(count, cells - read);
    std::copy(ring->mCells + read, ring->mCells + read + first, outSamples);
    std::copy(ring->mCells, ring->mCells + (count - first), outSamples + first);
    std::uint64_t next = read + count;
    if (next >= cells)
        next -= cells;
    ring->mReadPosition.store(next, std::memory_order_release);
    return count;
}

} // namespace Corvane
