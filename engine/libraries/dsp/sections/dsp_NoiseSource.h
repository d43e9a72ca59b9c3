#pragma once

#include "engine/libraries/dsp/sections/dsp_Lanes.h"

#include <cstdint>

namespace dsp
{

// White noise in [-1, 1] from a 64-bit linear congruential generator (Knuth's MMIX constants).
struct NoiseSource
{
    std::uint64_t mState;

    void seed(std::uint64_t inSeed) { mState = inSeed; }

    double next()
    {
        advance();
        return scaled(toDouble(mState));
    }

    // The next value of one source per lane of V, as each one's next() gives it: the states
    // advance one by one, their conversion runs on every lane at once.
    template <typename V>
    DSP_LANES_INLINE static V nextOfLanes(NoiseSource* const* ioSources)
    {
        if constexpr (kLaneCount<V> == 1)
        {
            return ioSources[0]->next();
        }
        else
        {
            Bits<V> states;
            for (int k = 0; k < kLaneCount<V>; ++k)
            {
                ioSources[k]->advance();
                states[k] = ioSources[k]->mState;
            }
            return scaled(toDoubleLanes<V>(states));
        }
    }

    // The state as a double, rounded as a direct conversion rounds: both halves convert
    // exactly, so the one rounding of their sum is the conversion's. Unlike the direct
    // conversion on x86-64 it has no branch on the top bit, which noise takes half the time.
    static double toDouble(std::uint64_t inValue)
    {
        const double high = static_cast<double>(static_cast<std::uint32_t>(inValue >> 32));
        const double low = static_cast<double>(static_cast<std::uint32_t>(inValue));
        return high * 4294967296.0 + low;
    }

    // States side by side, as many as V has lanes.
    template <typename V>
    struct LaneStates
    {
        typedef std::uint64_t Type __attribute__((vector_size(sizeof(V))));
    };
    template <typename V>
    using Bits = typename LaneStates<V>::Type;

    // toDouble on every lane: each half placed in the mantissa of 2^52 gives 2^52 plus the half
    // exactly, and subtracting 2^52 leaves the half, as its conversion would.
    template <typename V>
    DSP_LANES_INLINE static V toDoubleLanes(Bits<V> inValues)
    {
        const Bits<V> exponent = Bits<V>{} + 0x4330000000000000ULL;
        const V high = reinterpret_cast<V>((inValues >> 32) | exponent) - 0x1p52;
        const V low = reinterpret_cast<V>((inValues & 0xffffffffULL) | exponent) - 0x1p52;
        return high * 4294967296.0 + low;
    }

private:
    void advance() { mState = mState * 6364136223846793005ULL + 1442695040888963407ULL; }

    // The state's value in [-1, 1].
    template <typename V>
    DSP_LANES_INLINE static V scaled(V inValue)
    {
        return inValue * 1.0842021724855044e-19 - 1.0; // 2^-63
    }
};

} // namespace dsp
