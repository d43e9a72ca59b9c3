#pragma once

#include "wrapperlib/src/Params/ChangeReason.h"

#include <cstdint>

namespace Corvane::WrapperLib {

// Hands out the handles that registered parameter listeners use as their change reason.
// Handles never collide with a fixed change reason, also after the counter wraps around.
class ListenerHandleAllocator
{
public:
    uint32_t Next()
    {
        const uint32_t handle = mNext;
        mNext = (mNext == UINT32_MAX) ? ChangeReason::kFirstListenerHandle : mNext + 1;
        return handle;
    }

    // Only for tests of the wrap-around.
    void SetNextForTesting(uint32_t inNext)
    {
        mNext = inNext < ChangeReason::kFirstListenerHandle ? ChangeReason::kFirstListenerHandle : inNext;
    }

private:
    uint32_t mNext = ChangeReason::kFirstListenerHandle;
};

} // namespace Corvane::WrapperLib
