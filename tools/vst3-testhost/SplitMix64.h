#pragma once

// A fixed pseudo-random generator (splitmix64): the same seed gives the same sequence on every
// platform and library, which the standard distributions do not promise.

#include <cstdint>

namespace Vst3TestHost
{

class SplitMix64
{
public:
    explicit SplitMix64(std::uint64_t inSeed) : mState(inSeed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double NextUnit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t mState;
};

}  // namespace Vst3TestHost
