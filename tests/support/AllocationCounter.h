#pragma once

#include <cstddef>

namespace testsupport
{

// Counts heap allocations and frees made by the calling thread while armed, so a test can prove
// that a real-time path neither allocates nor frees. The test program's operator new and delete
// are replaced (the replacements have default visibility, so code in libraries loaded with
// dlopen is counted too). malloc, calloc, realloc and free are counted as well, except in
// sanitizer builds, whose runtimes own those functions.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    ScopedAllocationCounter(const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator=(const ScopedAllocationCounter&) = delete;

    std::size_t allocations() const;
    std::size_t deallocations() const;

private:
    bool mWasArmed;
    std::size_t mPreviousAllocations;
    std::size_t mPreviousDeallocations;
};

// True when malloc and friends are counted in this build, not only operator new and delete.
bool allocationCounterCoversMalloc();

} // namespace testsupport
