#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// A bounded queue of log lines from any number of threads to one reader, without locks: a full
// queue drops the line and counts it. Each slot keeps its text's storage, so a line that fits
// the reserve is queued without allocating.
class LogLineQueue
{
public:
    // inCapacity is rounded up to a power of two.
    LogLineQueue(std::size_t inCapacity, std::size_t inLineReserve);
    ~LogLineQueue();
    LogLineQueue(const LogLineQueue&) = delete;
    LogLineQueue& operator=(const LogLineQueue&) = delete;

    // Any thread; false (and counted) when the queue is full.
    bool Push(const std::string& inLine);
    // The reader only: hands at most inMaxLines lines, oldest first, to inTake; the number handed.
    template <typename Take>
    std::size_t Drain(std::size_t inMaxLines, Take&& inTake);

    std::uint64_t GetDroppedCount() const { return mDropped.load(std::memory_order_relaxed); }
    std::size_t GetCapacity() const { return mMask + 1; }

private:
    struct SSlot
    {
        std::atomic<std::size_t> mSequence{0};
        std::string mLine;
    };

    std::size_t mMask;
    std::unique_ptr<SSlot[]> mSlots;
    alignas(64) std::atomic<std::size_t> mWritePosition{0};
    alignas(64) std::size_t mReadPosition = 0;
    std::atomic<std::uint64_t> mDropped{0};
};

template <typename Take>
std::size_t LogLineQueue::Drain(std::size_t inMaxLines, Take&& inTake)
{
    std::size_t taken = 0;
    for (; taken < inMaxLines; ++taken)
    {
        SSlot& slot = mSlots[mReadPosition & mMask];
        if (slot.mSequence.load(std::memory_order_acquire) != mReadPosition + 1)
            break;
        inTake(static_cast<const std::string&>(slot.mLine));
        slot.mLine.clear(); // keeps the storage for the next writer
        slot.mSequence.store(mReadPosition + mMask + 1, std::memory_order_release);
        ++mReadPosition;
    }
    return taken;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
