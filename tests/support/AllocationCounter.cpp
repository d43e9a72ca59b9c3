/*
 * Counts the heap allocations and deallocations a thread makes while a ScopedAllocationCounter is
 * alive on it. Each heap call passes through a counting function, reached from sanitizer hooks in
 * a sanitizer build and from replaced malloc functions and operators otherwise. Those functions
 * only touch thread-local counters, and only while the thread is armed. The counter object saves
 * the previous state, starts from zero, and merges its counts back when it goes. Counters on one
 * thread must therefore end in the reverse order of their creation.
 */
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

// The sanitizers own malloc and its friends: there their allocator calls the hooks installed
// below for every block, operator new's and the exception runtime's included. Elsewhere this
// program defines malloc and its friends itself.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_MEMORY__)
#define TOLVA_SANITIZER_HOOKS 1
#else
#define TOLVA_SANITIZER_HOOKS 0
#endif

// Keeps the replacements visible to the dynamic linker even when the rest is built with hidden
// visibility, so shared libraries can bind to them too.
#define TOLVA_EXPORTED __attribute__((visibility("default")))

namespace
{

// initial-exec: reading these from inside malloc must not allocate TLS on the way.
__attribute__((tls_model("initial-exec"))) thread_local bool tArmed = false;
// Being per thread, the counts need no atomics, and other threads' heap use never shows up in
// them.
__attribute__((tls_model("initial-exec"))) thread_local std::size_t tAllocations = 0;
__attribute__((tls_model("initial-exec"))) thread_local std::size_t tDeallocations = 0;

inline void countAllocation()
{
    if (tArmed)
        ++tAllocations;
}

// Freeing a null pointer releases nothing, so it is not counted.
inline void countDeallocation(const volatile void* inPointer)
{
    if (tArmed && inPointer != nullptr)
        ++tDeallocations;
}

} // namespace

#if TOLVA_SANITIZER_HOOKS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*inMallocHook)(const volatile void*, std::size_t),
                                                         void (*inFreeHook)(const volatile void*));

namespace
{

void countMallocHook(const volatile void*, std::size_t) { countAllocation(); }

void countFreeHook(const volatile void* inPointer) { countDeallocation(inPointer); }

// Installed before main, before any test can arm a counter.
const bool kHooksInstalled = __sanitizer_install_malloc_and_free_hooks(countMallocHook, countFreeHook) != 0;

} // namespace

#else
extern "C" {
// The C library's own entry points. Forwarding to them keeps the wrappers below from calling
// themselves, and needs no symbol lookup that might allocate.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

TOLVA_EXPORTED void* malloc(std::size_t inSize)
{
    // Counted before the call, so a request that fails counts as well.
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
    // Counts as a new block plus the release of the old one, even if the C library resizes in
    // place. With a null pointer only the allocation is counted, as for malloc.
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

namespace
{

// malloc counts what operator new asks of it.
void* allocate(std::size_t inSize) { return std::malloc(inSize == 0 ? 1 : inSize); }

void* allocateAligned(std::size_t inSize, std::align_val_t inAlignment)
{
    void* pointer = nullptr;
    std::size_t alignment = static_cast<std::size_t>(inAlignment);
    // posix_memalign accepts only powers of two that are multiples of the pointer size. On a
    // 64-bit system a requested alignment of 2 is therefore raised to 8.
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    // A request for 0 bytes asks for 1, because operator new must return a non-null pointer on
    // success. A failure returns here before it is counted.
    if (posix_memalign(&pointer, alignment, inSize == 0 ? 1 : inSize) != 0)
        return nullptr;
    // posix_memalign is not wrapped above.
    countAllocation();
    return pointer;
}

// Goes through the free wrapper above, which does the counting, so counting here as well would
// double each delete. Memory from posix_memalign is also released with free, so aligned blocks
// need no path of their own.
void release(void* inPointer) { std::free(inPointer); }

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
// The nothrow forms pass a null result on to the caller. They are noexcept, so going through the
// throwing helper would end the program when memory runs out.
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
// The size and alignment passed to these overloads are dropped, since free needs only the pointer.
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

#endif

namespace testsupport
{

// The initialisers save the surrounding state before the body zeroes it, so a nested counter
// starts at 0 and nothing counted earlier is lost.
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
    // If the outer scope had counted 3 and this one 2, the outer resumes at 5. If the thread was
    // not armed before, the old value returns unchanged.
    tAllocations = mPreviousAllocations + (mWasArmed ? allocations : 0);
    tDeallocations = mPreviousDeallocations + (mWasArmed ? deallocations : 0);
}

// Reads the calling thread's live count, not a value kept in the object. Call it on the thread
// that made the counter and while no nested one is alive, or it reports that other count.
std::size_t ScopedAllocationCounter::allocations() const { return tAllocations; }

std::size_t ScopedAllocationCounter::deallocations() const { return tDeallocations; }

} // namespace testsupport
