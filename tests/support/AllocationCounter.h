#pragma once

#include <cstddef>

namespace testsupport
{

// Counts heap allocations and frees made by the calling thread while armed, so a test can prove
// that a real-time path neither allocates nor frees: malloc, calloc, realloc and free, operator
// new and delete, and what the runtime allocates itself (a thrown exception's object), in the
// test program and in the libraries it loads with dlopen. The program defines malloc and its
// friends (with default visibility) and operator new and delete on top of them; in sanitizer
// builds, whose runtimes own malloc, the runtime's allocator hooks count instead.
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

} // namespace testsupport
