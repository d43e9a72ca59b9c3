#include "engine/libraries/core/core_SimdLevel.h"

#include <cstdlib>
#include <cstring>

namespace core
{

namespace
{

constexpr const char* kNames[kNumSimdLevels] = {"scalar", "sse2", "avx2", "avx512"};

} // namespace

const char* simdLevelName(SimdLevel inLevel)
{
    return kNames[static_cast<int>(inLevel)];
}

bool isSimdLevelSupported(SimdLevel inLevel)
{
    switch (inLevel)
    {
    case SimdLevel::kScalar:
    case SimdLevel::kSse2: // part of x86-64
        return true;
    // Both kernels also use fused multiply-add.
    case SimdLevel::kAvx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case SimdLevel::kAvx512:
        // The kernel's target: the foundation, double-word and 128/256-bit forms.
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")
               && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("fma");
    }
    return false;
}

SimdLevel bestSimdLevel()
{
    SimdLevel best = SimdLevel::kScalar;
    for (int level = 0; level < kNumSimdLevels; ++level)
        if (isSimdLevelSupported(static_cast<SimdLevel>(level)))
            best = static_cast<SimdLevel>(level);
    return best;
}

bool simdLevelFromName(const char* inName, SimdLevel& outLevel)
{
    for (int level = 0; level < kNumSimdLevels; ++level)
        if (inName != nullptr && std::strcmp(inName, kNames[level]) == 0)
        {
            outLevel = static_cast<SimdLevel>(level);
            return true;
        }
    return false;
}

SimdLevel initialSimdLevel()
{
    const SimdLevel best = bestSimdLevel();
    SimdLevel forced = best;
    if (!simdLevelFromName(std::getenv("TOLVA_ENGINE_SIMD"), forced))
        return best;
    return static_cast<int>(forced) < static_cast<int>(best) ? forced : best;
}

} // namespace core
