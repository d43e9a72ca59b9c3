#pragma once

namespace core
{

// The vector instruction sets the processing chain has kernels for, in rising order.
enum class SimdLevel : int
{
    kScalar,
    kSse2,
    kAvx2,
    kAvx512
};

constexpr int kNumSimdLevels = 4;

// "scalar", "sse2", "avx2", "avx512".
const char* simdLevelName(SimdLevel inLevel);

// Whether this processor runs a level's kernels.
bool isSimdLevelSupported(SimdLevel inLevel);

// The highest level this processor supports.
SimdLevel bestSimdLevel();

// The level a new engine starts at: the one the environment variable TOLVA_ENGINE_SIMD names
// (for tests and measurements), as far as this processor supports it; otherwise the best.
SimdLevel initialSimdLevel();

// The level a name gives, or false for an unknown name.
bool simdLevelFromName(const char* inName, SimdLevel& outLevel);

} // namespace core
