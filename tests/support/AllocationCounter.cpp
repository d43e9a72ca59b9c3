#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_MEMORY__)
#define TOLVA_COUNT_MALLOC 0
#else
#define TOLVA_COUNT_MALLOC 1
#endif

#define TOLVA_EXPORTED __attribute__((visibility("default")))

namespace
{

// initial-exec: reading these from inside malloc must not allocate TLS on the way.
__attribute__((tls_model("initial-exec"))) thread_local bool tArmed = false;
__attribute__((tls_model("initial-exec"))) thread_local std::size_t tAllocations = 0;
__attribute__((tls_model("initial-exec"))) thread_local std::size_t tDeallocations = 0;

inline void countAllocation()
{
    if (tArmed)
        ++tAllocations;
}

inline void countDeallocation(void* inPointer)
{
    if (tArmed && inPointer != nullptr)
        ++tDeallocations;
}

} // namespace

#if TOLVA_COUNT_MALLOC
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

TOLVA_EXPORTED void* malloc(std::size_t inSize)
{
    countAllocation();
    return __libc_malloc(inSize);
}

TOLVA_EXPORTED void* calloc(std::size_t inCount, std::size_t inSize)
{
    countAllocation();
    return __libc_calloc(inCount, inSize);
}

TOLVA_EXPORTED void* realloc(void* inPointer, std::size_t inSize)
{
    countAllocation();
    countDeallocation(inPointer);
    return __libc_realloc(inPointer, inSize);
}

TOLVA_EXPORTED void free(void* inPointer)
{
    countDeallocation(inPointer);
    __libc_free(inPointer);
}
}
#endif

namespace
{

// With malloc counted, operator new reaches it and must not count twice.
void* allocate(std::size_t inSize)
{
#if !TOLVA_COUNT_MALLOC
    countAllocation();
#endif
    void* pointer = std::malloc(inSize == 0 ? 1 : inSize);
    return pointer;
}

void* allocateAligned(std::size_t inSize, std::align_val_t inAlignment)
{
#if !TOLVA_COUNT_MALLOC
    countAllocation();
#endif
    void* pointer = nullptr;
    std::size_t alignment = static_cast<std::size_t>(inAlignment);
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    if (posix_memalign(&pointer, alignment, inSize == 0 ? 1 : inSize) != 0)
        return nullptr;
#if TOLVA_COUNT_MALLOC
    // posix_memalign is not wrapped above.
    countAllocation();
#endif
    return pointer;
}

void release(void* inPointer)
{
#if !TOLVA_COUNT_MALLOC
    countDeallocation(inPointer);
#endif
    std::free(inPointer);
}

void* allocateOrThrow(std::size_t inSize)
{
    void* pointer = allocate(inSize);
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

void* allocateAlignedOrThrow(std::size_t inSize, std::align_val_t inAlignment)
{
    void* pointer = allocateAligned(inSize, inAlignment);
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

} // namespace

TOLVA_EXPORTED void* operator new(std::size_t inSize) { return allocateOrThrow(inSize); }
TOLVA_EXPORTED void* operator new[](std::size_t inSize) { return allocateOrThrow(inSize); }
TOLVA_EXPORTED void* operator new(std::size_t inSize, const std::nothrow_t&) noexcept { return allocate(inSize); }
TOLVA_EXPORTED void* operator new[](std::size_t inSize, const std::nothrow_t&) noexcept { return allocate(inSize); }
TOLVA_EXPORTED void* operator new(std::size_t inSize, std::align_val_t inAlignment)
{
    return allocateAlignedOrThrow(inSize, inAlignment);
}
TOLVA_EXPORTED void* operator new[](std::size_t inSize, std::align_val_t inAlignment)
{
    return allocateAlignedOrThrow(inSize, inAlignment);
}
TOLVA_EXPORTED void* operator new(std::size_t inSize, std::align_val_t inAlignment, const std::nothrow_t&) noexcept
{
    return allocateAligned(inSize, inAlignment);
}
TOLVA_EXPORTED void* operator new[](std::size_t inSize, std::align_val_t inAlignment, const std::nothrow_t&) noexcept
{
    return allocateAligned(inSize, inAlignment);
}

TOLVA_EXPORTED void operator delete(void* inPointer) noexcept { release(inPointer); }
TOLVA_EXPORTED void operator delete[](void* inPointer) noexcept { release(inPointer); }
TOLVA_EXPORTED void operator delete(void* inPointer, std::size_t) noexcept { release(inPointer); }
TOLVA_EXPORTED void operator delete[](void* inPointer, std::size_t) noexcept { release(inPointer); }
TOLVA_EXPORTED void operator delete(void* inPointer, const std::nothrow_t&) noexcept { release(inPointer); }
TOLVA_EXPORTED void operator delete[](void* inPointer, const std::nothrow_t&) noexcept { release(inPointer); }
TOLVA_EXPORTED void operator delete(void* inPointer, std::align_val_t) noexcept { release(inPointer); }
TOLVA_EXPORTED void operator delete[](void* inPointer, std::align_val_t) noexcept { release(inPointer); }
TOLVA_EXPORTED void operator delete(void* inPointer, std::size_t, std::align_val_t) noexcept { release(inPointer); }
TOLVA_EXPORTED void operator delete[](void* inPointer, std::size_t, std::align_val_t) noexcept { release(inPointer); }
TOLVA_EXPORTED void operator delete(void* inPointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(inPointer);
}
TOLVA_EXPORTED void operator delete[](void* inPointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(inPointer);
}

namespace testsupport
{

ScopedAllocationCounter::ScopedAllocationCounter()
    : mWasArmed(tArmed), mPreviousAllocations(tAllocations), mPreviousDeallocations(tDeallocations)
{
    tAllocations = 0;
    tDeallocations = 0;
    tArmed = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    // A surrounding counter keeps counting what happened inside this one.
    const std::size_t allocations = tAllocations;
    const std::size_t deallocations = tDeallocations;
    tArmed = mWasArmed;
    tAllocations = mPreviousAllocations + (mWasArmed ? allocations : 0);
    tDeallocations = mPreviousDeallocations + (mWasArmed ? deallocations : 0);
}

std::size_t ScopedAllocationCounter::allocations() const { return tAllocations; }

std::size_t ScopedAllocationCounter::deallocations() const { return tDeallocations; }

bool allocationCounterCoversMalloc() { return TOLVA_COUNT_MALLOC != 0; }

} // namespace testsupport
