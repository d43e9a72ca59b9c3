/*
 * Connects the processor to a mapping manager found by its identity. Accept publishes the
 * manager's share through an atomic pointer, Release clears it, and ComputeChanges and
 * IsTabButtonHeld each load that pointer once, so a switch made during a call shows from the next
 * call on.
 */
#include "wrapperlib/src/CorvaneProcessor/MappingProcessorSide.h"

namespace Corvane::WrapperLib {

MappingProcessorSide::MappingProcessorSide()
{
    mChanges.reserve(kChangeCapacity);
    mBaseValues.reserve(kBaseValueCapacity);
    mVisited.reserve(kChainCapacity);
}

bool MappingProcessorSide::Accept(std::uint64_t inIdentity)
{
    std::shared_ptr<MappingShare> share = MappingManagerRegistry::Find(inIdentity);
    // The share is held before its pointer is published below. Accepting the same one twice
    // running adds no second entry.
    if (share && (mHeld.empty() || mHeld.back() != share))
        mHeld.push_back(share);
    mActive.store(share.get(), std::memory_order_release);
    return share != nullptr;
}

void MappingProcessorSide::Release()
{
    mActive.store(nullptr, std::memory_order_release);
}

const std::vector<MappedChange>& MappingProcessorSide::ComputeChanges(std::uint32_t inSourceId, float inValue)
{
    mChanges.clear();
    MappingShare* share = mActive.load(std::memory_order_acquire);
    if (share == nullptr)
        return mChanges;
    // The scope must outlive ApplyMappedValue, since the snapshot pointer is obtained through it.
    MappingShare::ReadScope scope(*share);
    const MappingSnapshot* snapshot = scope.Get();
    if (snapshot == nullptr || !snapshot->IsSource(inSourceId))
        return mChanges;
    mBaseValues.clear();
    snapshot->CopyBaseValues(mBaseValues);
    snapshot->ApplyMappedValue(inSourceId, inValue, mChanges, mBaseValues, mVisited);
    return mChanges;
}

bool MappingProcessorSide::IsTabButtonHeld(std::uint32_t inButton) const
{
    const MappingShare* share = mActive.load(std::memory_order_acquire);
    return share != nullptr && inButton < share->mTabButtonHeld.size() && share->mTabButtonHeld[inButton].load();
}

} // namespace Corvane::WrapperLib
