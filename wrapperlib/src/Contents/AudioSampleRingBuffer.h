#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace Corvane {

// The sample ring of one feedback channel: one writer (the audio thread), one reader (a display
// on the message thread). Positions run from 0 to mCellCount - 1 and wrap; read == write means
// empty, so the ring holds mCellCount - 1 samples. The writer stores the write position with
// release after the cells, the reader stores the read position with release after copying.
struct AudioSampleRing
{
    alignas(64) std::atomic<std::uint64_t> mWritePosition{0};
    alignas(64) std::atomic<std::uint64_t> mReadPosition{0};
    alignas(64) std::uint64_t mCellCount = 0;
    float* mCells = nullptr;
};

// The record through which the audio host hands one feedback channel of a processor to the GUI.
// Its address is published to the edit controller and stays valid, at a fixed place, until the
// host publishes another address or null. The layout is shared with the reader: busy flag, ring
// pointer, sample rate.
//
// Exclusion: the reader holds the busy flag while it reads; SetSampleRate takes it too, so a
// ring is never replaced under a reader. Append never touches the flag (the audio thread must
// not sleep): the host calls SetSampleRate only while it holds the processor handler's mutex,
// which the audio thread needs (try-lock) before it appends.
struct AudioSampleRingBuffer
{
    // Cells per second of sample rate: the ring keeps 80 ms of audio.
    static constexpr float kRingSecondsDivider = 12.5f;

    // Construction and destruction enter and leave the registry of live records.
    AudioSampleRingBuffer();
    ~AudioSampleRingBuffer();
    AudioSampleRingBuffer(const AudioSampleRingBuffer&) = delete;
    AudioSampleRingBuffer& operator=(const AudioSampleRingBuffer&) = delete;

    // Message thread. A different rate replaces the ring by an empty one of
    // inSampleRate / 12.5 + 1 cells (under the busy flag); the same rate does nothing. A rate
    // that is not positive and finite removes the ring.
    void SetSampleRate(float inSampleRate);

    // Audio thread: appends as many of the samples as fit (no ring: none) and returns how many.
    std::uint32_t Append(const float* inSamples, std::uint32_t inCount);

    // Reader side: take the busy flag (exchange with 1; while it was taken, sleep 1 ms and retry)
    // and give it back (exchange with 0).
    void AcquireBusyFlag();
    void ReleaseBusyFlag();
    // Reader side, busy flag held: copies up to inMaxCount of the oldest samples, frees them in
    // the ring and returns how many.
    std::uint64_t ReadSamples(float* outSamples, std::uint64_t inMaxCount);

    // A reader that only knows an address (a published parameter value) finds the record through
    // this guard: while it lives, the registry stays locked, so no record is created or destroyed
    // and the one found stays valid. Found() is null when no live record has that address.
    class LiveRecordGuard
    {
    public:
        explicit LiveRecordGuard(const void* inAddress);
        AudioSampleRingBuffer* Found() const { return mRecord; }

    private:
        std::unique_lock<std::mutex> mLock;
        AudioSampleRingBuffer* mRecord = nullptr;
    };

    std::atomic<std::uint8_t> mBusy{0};
    AudioSampleRing* mRing = nullptr;
    float mSampleRate = 0.f;
};

static_assert(sizeof(std::atomic<std::uint8_t>) == 1 && sizeof(std::atomic<std::uint64_t>) == 8,
              "atomics must have the size of their values");

} // namespace Corvane
