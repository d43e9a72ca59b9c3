#pragma once

#include "base/source/fobject.h"

namespace Corvane {
namespace WrapperLib {

// The SDK's reference count on Linux adds atomically but then reads the count again: two threads
// releasing one object at once can both read zero and delete it twice. The components are
// released from the host's thread and from the message thread (the value pump's letters hold the
// peer), so they count with single atomic read-modify-writes. The count stays FObject's own.
inline Steinberg::uint32 AtomicAddRef(Steinberg::int32& ioCount)
{
    return static_cast<Steinberg::uint32>(__atomic_add_fetch(&ioCount, 1, __ATOMIC_RELAXED));
}

template <typename Object>
Steinberg::uint32 AtomicRelease(Object* inObject, Steinberg::int32& ioCount)
{
    const Steinberg::int32 left = __atomic_sub_fetch(&ioCount, 1, __ATOMIC_ACQ_REL);
    if (left != 0)
        return static_cast<Steinberg::uint32>(left);
    ioCount = -1000; // as FObject marks a deleted object
    delete inObject;
    return 0;
}

} // namespace WrapperLib
} // namespace Corvane

// In place of the SDK's REFCOUNT_METHODS in a class derived from FObject.
#define TOLVA_ATOMIC_REFCOUNT_METHODS                                                                  \
    Steinberg::uint32 PLUGIN_API addRef() override { return Corvane::WrapperLib::AtomicAddRef(refCount); } \
    Steinberg::uint32 PLUGIN_API release() override { return Corvane::WrapperLib::AtomicRelease(this, refCount); }
