#pragma once

#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Corvane {
namespace JuceCorvaneLib {

// Resets of take-over states asked for on one thread and carried out on another (the audio
// thread, which owns its states): "all" as a generation count, single slots as bits. Lock-free;
// one consumer.
class TakeOverResetSignal
{
public:
    static constexpr std::size_t kWordCount = (MidiAssignmentConfig::kNbAssignableControllers + 63) / 64;

    // Any thread.
    void RequestAll() { mGeneration.fetch_add(1, std::memory_order_release); }
    void Request(std::int32_t inSlot)
    {
        if (inSlot < 0 || inSlot >= MidiAssignmentConfig::kNbAssignableControllers)
            return;
        mBits[static_cast<std::size_t>(inSlot) / 64].fetch_or(std::uint64_t(1) << (inSlot % 64),
                                                             std::memory_order_release);
        mAnySlot.store(true, std::memory_order_release);
    }

    // The consumer: resets what was asked for since its last call. ioSeenGeneration is the
    // consumer's own copy of the generation.
    void Consume(TakeOverState* ioStates, std::uint32_t& ioSeenGeneration)
    {
        const std::uint32_t generation = mGeneration.load(std::memory_order_acquire);
        if (generation != ioSeenGeneration)
        {
            ioSeenGeneration = generation;
            for (std::int32_t i = 0; i < MidiAssignmentConfig::kNbAssignableControllers; ++i)
                ioStates[i] = TakeOverState{};
        }
        if (!mAnySlot.exchange(false, std::memory_order_acq_rel))
            return;
        for (std::size_t word = 0; word < kWordCount; ++word)
        {
            std::uint64_t bits = mBits[word].exchange(0, std::memory_order_acq_rel);
            while (bits != 0)
            {
                const int bit = __builtin_ctzll(bits);
                bits &= bits - 1;
                ioStates[word * 64 + static_cast<std::size_t>(bit)] = TakeOverState{};
            }
        }
    }

private:
    std::atomic<std::uint32_t> mGeneration{0};
    std::atomic<bool> mAnySlot{false};
    std::array<std::atomic<std::uint64_t>, kWordCount> mBits{};
};

} // namespace JuceCorvaneLib
} // namespace Corvane
