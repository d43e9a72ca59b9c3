#pragma once

namespace core
{

constexpr int kAlignment = 64;

// A block of inSize bytes at a 64-byte boundary, not initialised; the heap address sits in the
// 8 bytes just before it. Null for inSize <= 0. Throws std::bad_alloc when the heap is exhausted,
// so a caller never goes on with a null block.
void* alignedMalloc(int inSize);

// Gives back a block from alignedMalloc; null is ignored.
void alignedFree(void* inPointer);

} // namespace core
