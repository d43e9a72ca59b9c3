#pragma once

#include "wrapperlib/src/Params/MappingSnapshot.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::WrapperLib {

// The processor's view of the controller's mapping manager: accepted from "ContToProc" only when
// the identity names a manager alive in this process, then read on the audio thread from the
// manager's published snapshot into containers reserved here, on the message thread.
class MappingProcessorSide
{
public:
    static constexpr std::size_t kChangeCapacity = 1024;
    static constexpr std::size_t kBaseValueCapacity = 512;
    static constexpr std::size_t kChainCapacity = 64;

    MappingProcessorSide();

    // Message thread, also while the audio thread processes. False (and mapping off) unless a live
    // manager has that identity.
    bool Accept(std::uint64_t inIdentity);
    void Release();
    bool IsAccepted() const { return mActive.load(std::memory_order_acquire) != nullptr; }

    // Audio thread: the mapped changes of one host change of inSourceId, for the block in hand.
    // The result stays valid until the next call; nothing is allocated.
    const std::vector<MappedChange>& ComputeChanges(std::uint32_t inSourceId, float inValue);
    // Audio thread: the tab-button flags of the manager (false when none is accepted).
    bool IsTabButtonHeld(std::uint32_t inButton) const;

private:
    // Every share accepted stays held until this object goes, so that the audio thread's pointer
    // never outlives what it points to.
    std::vector<std::shared_ptr<MappingShare>> mHeld;
    std::atomic<MappingShare*> mActive{nullptr};
    std::vector<MappedChange> mChanges;
    std::vector<BaseValue> mBaseValues;
    std::vector<std::uint32_t> mVisited;
};

} // namespace Corvane::WrapperLib
