#pragma once

#include <xmmintrin.h>

namespace Corvane {
namespace Platform {

// Flush-to-zero and denormals-are-zero for the SSE unit while it lives, restoring the caller's
// mode afterwards: denormal numbers in recursive filters cost up to a hundred times the normal
// time. Cheap enough (two MXCSR accesses) to wrap every processing block.
class ScopedNoDenormals
{
public:
    static constexpr unsigned kFlushToZero = 0x8000;     // FTZ, bit 15
    static constexpr unsigned kDenormalsAreZero = 0x0040; // DAZ, bit 6

    ScopedNoDenormals() : mSavedMode(_mm_getcsr()) { _mm_setcsr(mSavedMode | kFlushToZero | kDenormalsAreZero); }
    ~ScopedNoDenormals() { _mm_setcsr(mSavedMode); }

    ScopedNoDenormals(const ScopedNoDenormals&) = delete;
    ScopedNoDenormals& operator=(const ScopedNoDenormals&) = delete;

private:
    unsigned mSavedMode;
};

} // namespace Platform
} // namespace Corvane
