#include "engine/libraries/core/core_AlignedAllocation.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace core
{

namespace
{
// Room in front of the block for the heap address and for reaching the next boundary.
constexpr std::size_t kOverhead = sizeof(void*) + kAlignment;
} // namespace

void* alignedMalloc(int inSize)
{
    if (inSize <= 0)
        return nullptr;
    void* start = std::malloc(static_cast<std::size_t>(inSize) + kOverhead);
    if (start == nullptr)
        throw std::bad_alloc();
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(start) + kOverhead - 1;
    const std::uintptr_t aligned = first & ~static_cast<std::uintptr_t>(kAlignment - 1);
    void* block = reinterpret_cast<void*>(aligned);
    std::memcpy(static_cast<char*>(block) - sizeof(void*), &start, sizeof(void*));
    return block;
}

void alignedFree(void* inPointer)
{
    if (inPointer == nullptr)
        return;
    void* start = nullptr;
    std::memcpy(&start, static_cast<char*>(inPointer) - sizeof(void*), sizeof(void*));
    std::free(start);
}

} // namespace core
