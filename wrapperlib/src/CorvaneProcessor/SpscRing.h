#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Corvane {
namespace WrapperLib {

// Fixed-size lock-free ring between exactly one producer thread and one consumer thread. It holds
// up to N elements in N + 1 cells (one cell stays empty so that full and empty differ). Each side
// owns one position: the producer publishes its write position with release after the cell is
// written, the consumer publishes its read position with release after the cell is read; each
// reads the other's position with acquire. Nothing here allocates or blocks, so both sides may
// run on the audio thread. The cells live inside the object: create rings on the heap.
template <typename T, std::size_t N>
class SpscRing
{
    static_assert(N > 0, "a ring holds at least one element");

public:
    static constexpr std::size_t kCapacity = N;
    static constexpr std::size_t kCellCount = N + 1;

    SpscRing() = default;
    SpscRing(const SpscRing&) = delete;
    SpscRing& operator=(const SpscRing&) = delete;

    // Producer side. False (nothing written) when the ring is full.
    bool Push(const T& inValue)
    {
        const std::size_t write = mWrite.load(std::memory_order_relaxed);
        const std::size_t next = Next(write);
        if (next == mRead.load(std::memory_order_acquire))
            return false;
        mCells[write] = inValue;
        mWrite.store(next, std::memory_order_release);
        return true;
    }

    // Producer side: a cell to fill in place, or null when full; CommitWrite publishes it. For
    // large elements that should not be built on the stack first.
    T* BeginWrite()
    {
        const std::size_t write = mWrite.load(std::memory_order_relaxed);
        if (Next(write) == mRead.load(std::memory_order_acquire))
            return nullptr;
        return &mCells[write];
    }
    void CommitWrite() { mWrite.store(Next(mWrite.load(std::memory_order_relaxed)), std::memory_order_release); }

    // Consumer side. False (outValue untouched) when the ring is empty.
    bool Pop(T& outValue)
    {
        const std::size_t read = mRead.load(std::memory_order_relaxed);
        if (read == mWrite.load(std::memory_order_acquire))
            return false;
        outValue = mCells[read];
        mRead.store(Next(read), std::memory_order_release);
        return true;
    }

    // Consumer side: the oldest element in place, or null when empty; EndRead releases it.
    const T* BeginRead() const
    {
        const std::size_t read = mRead.load(std::memory_order_relaxed);
        if (read == mWrite.load(std::memory_order_acquire))
            return nullptr;
        return &mCells[read];
    }
    void EndRead() { mRead.store(Next(mRead.load(std::memory_order_relaxed)), std::memory_order_release); }

    // Either side: a snapshot that may be stale by the time it is used.
    std::size_t Size() const
    {
        const std::size_t write = mWrite.load(std::memory_order_acquire);
        const std::size_t read = mRead.load(std::memory_order_acquire);
        return write >= read ? write - read : kCellCount - read + write;
    }
    bool IsEmpty() const { return Size() == 0; }
    // Room the producer is sure to have (the consumer can only make more).
    std::size_t FreeSpace() const { return kCapacity - Size(); }

private:
    static std::size_t Next(std::size_t inPosition) { return inPosition + 1 == kCellCount ? 0 : inPosition + 1; }

    alignas(64) std::atomic<std::size_t> mWrite{0};
    alignas(64) std::atomic<std::size_t> mRead{0};
    alignas(64) std::array<T, kCellCount> mCells{};
};

} // namespace WrapperLib
} // namespace Corvane
