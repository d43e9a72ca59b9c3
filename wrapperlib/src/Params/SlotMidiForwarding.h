#pragma once

#include "basictools/HeaderConstants.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace Corvane::WrapperLib {

// Which slot parameters a change of a slot-0 MIDI controller parameter is forwarded to, worked
// out when a slot loads and read on the audio thread. Every field is an atomic word under a
// sequence counter: a reader never locks or allocates and never sees half of a slot load (it
// reads again when a publication overlapped its read).
class SlotMidiForwarding
{
public:
    static constexpr std::size_t kControllerCount = kMidiControllerParamCount;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // Slot-0 ids of the controller names: plain, "OnlySlot1_", "OnlySlot2_", then "Panic".
    static constexpr std::size_t kPlainBase = 0;
    static constexpr std::size_t kOnlySlot1Base = kControllerCount;
    static constexpr std::size_t kOnlySlot2Base = 2 * kControllerCount;
    static constexpr std::size_t kPanicIndex = 3 * kControllerCount;
    static constexpr std::size_t kSourceCount = kPanicIndex + 1;

    struct SlotRow
    {
        std::uint32_t mMapped = 0;
        std::uint32_t mPanicId = kNone;
        std::array<std::uint32_t, kControllerCount> mTargets{};
        // Slot-0 ids of the transfer switches of this slot.
        std::array<std::uint32_t, kControllerCount> mSwitches{};
    };

    struct Table
    {
        Table();
        std::array<std::uint32_t, kSourceCount> mSourceIds{};
        std::array<SlotRow, 2> mRows{}; // slots 1 and 2
    };

    // Room for the targets of one change: at most one per slot.
    struct TargetList
    {
        std::array<std::uint32_t, 2> mIds{};
        std::uint32_t mCount = 0;

        void Clear() { mCount = 0; }
        void Append(std::uint32_t inId) { mIds[mCount++] = inId; }
        std::uint32_t size() const { return mCount; }
        std::uint32_t operator[](std::uint32_t inIndex) const { return mIds[inIndex]; }
    };

    SlotMidiForwarding();

    // Message thread (or wherever slots load).
    void Publish(const Table& inTable);
    // Any thread; no lock, no allocation.
    void Read(Table& outTable) const;

private:
    static constexpr std::size_t kWordCount = kSourceCount + 2 * (2 + 2 * kControllerCount);

    std::atomic<std::uint32_t> mSequence{0};
    std::array<std::atomic<std::uint32_t>, kWordCount> mWords;
    // Two components' loads never interleave their publications.
    std::mutex mWriterMutex;
};

} // namespace Corvane::WrapperLib
