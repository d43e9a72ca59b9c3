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
        return static_cast<double>(mState) * 1.0842021724855044e-19 - 1.0; // 2^-63
    }

    void fill(double* outSamples, int inCount)
    {
        for (int i = 0; i < inCount; ++i)
            outSamples[i] = next();
    }
};

} // namespace dsp
