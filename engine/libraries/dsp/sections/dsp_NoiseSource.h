#pragma once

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
        mState = mState * 6364136223846793005ULL + 1442695040888963407ULL;
        return toDouble(mState) * 1.0842021724855044e-19 - 1.0; // 2^-63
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
};

} // namespace dsp
