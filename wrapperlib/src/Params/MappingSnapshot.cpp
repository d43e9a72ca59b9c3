/*
 * Computes what happens to mapping targets when a source parameter moves, from tables frozen in a
 * snapshot. The message thread adds sources, targets, values and base values, seals the snapshot
 * and publishes it through a MappingShare. The audio thread opens a ReadScope, takes the snapshot
 * from it and lets ApplyMappedValue append the resulting changes to containers reserved
 * beforehand. A process-wide registry lets a processor find the share of a manager by its
 * identity.
 */
#include "wrapperlib/src/Params/MappingSnapshot.h"

#include <algorithm>
#include <map>

namespace Corvane::WrapperLib {

namespace {

float Clamp01(float inValue)
{
    return std::min(1.0f, std::max(0.0f, inValue));
}

template <typename Entry>
const Entry* FindById(const std::vector<Entry>& inEntries, std::uint32_t inId)
{
    // The binary search needs entries sorted by id, so lookups give reliable results only after
    // Seal.
    const auto found = std::lower_bound(inEntries.begin(), inEntries.end(), inId,
                                        [](const Entry& inEntry, std::uint32_t inKey) { return inEntry.mId < inKey; });
    return found != inEntries.end() && found->mId == inId ? &*found : nullptr;
}

template <typename Entry>
void SortById(std::vector<Entry>& ioEntries)
{
    // Stable, so entries with equal ids keep the order they were added in and FindById returns the
    // first: of two values set for one id, the earlier one counts.
    std::stable_sort(ioEntries.begin(), ioEntries.end(),
                     [](const Entry& inA, const Entry& inB) { return inA.mId < inB.mId; });
}

std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::uint64_t, std::shared_ptr<MappingShare>>& Registry()
{
    static std::map<std::uint64_t, std::shared_ptr<MappingShare>> registry;
    return registry;
}

std::uint64_t KeyOf(const void* inIdentity)
{
    // The address serves purely as a number to compare and is not dereferenced.
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(inIdentity));
}

} // namespace

float ResolveBaseValue(std::uint32_t inTarget, bool inDirectLinkOfSource, float inValue, float inCurrent,
                       std::vector<BaseValue>& ioTable, bool inBounded)
{
    auto entry = std::find_if(ioTable.begin(), ioTable.end(),
                              [inTarget](const BaseValue& inBase) { return inBase.mParamId == inTarget; });
    // At capacity push_back would reallocate, which the audio thread must avoid. When a bounded
    // table is full the base is still returned, just not remembered.
    const bool mayGrow = !inBounded || ioTable.size() < ioTable.capacity();
    if (inDirectLinkOfSource)
    {
        if (entry != ioTable.end())
            entry->mValue = inValue;
        else if (mayGrow)
            ioTable.push_back({inTarget, inValue});
        return inValue;
    }
    if (entry != ioTable.end())
        return entry->mValue;
    if (mayGrow)
        ioTable.push_back({inTarget, inCurrent});
    return inCurrent;
}

void MappingSnapshot::AddSource(std::uint32_t inSourceId, const std::vector<std::uint32_t>& inPageTargets)
{
    // The offset is the list's size before the insert below, so the two steps cannot be swapped.
    // With 5 page targets stored, a source with 3 more gets first 5, count 3.
    mSources.push_back({inSourceId, static_cast<std::uint32_t>(mPageTargets.size()),
                        static_cast<std::uint32_t>(inPageTargets.size())});
    mPageTargets.insert(mPageTargets.end(), inPageTargets.begin(), inPageTargets.end());
}

void MappingSnapshot::AddTarget(std::uint32_t inTargetId, const std::vector<Pair>& inPairs)
{
    mTargets.push_back(
        {inTargetId, static_cast<std::uint32_t>(mPairs.size()), static_cast<std::uint32_t>(inPairs.size())});
    mPairs.insert(mPairs.end(), inPairs.begin(), inPairs.end());
}

void MappingSnapshot::SetValue(std::uint32_t inParamId, float inValue)
{
    mValues.push_back({inParamId, inValue});
}

void MappingSnapshot::Seal()
{
    SortById(mSources);
    SortById(mTargets);
    SortById(mValues);
}

std::size_t MappingSnapshot::GetChangeCapacity() const
{
    // Each target once per source of a chain, with its directly linked sources.
    return (mPageTargets.size() + mPairs.size()) * (mSources.size() + 1);
}

const MappingSnapshot::SourceEntry* MappingSnapshot::FindSource(std::uint32_t inId) const
{
    return FindById(mSources, inId);
}

const MappingSnapshot::TargetEntry* MappingSnapshot::FindTarget(std::uint32_t inId) const
{
    return FindById(mTargets, inId);
}

float MappingSnapshot::ValueOf(std::uint32_t inId) const
{
    const ValueEntry* entry = FindById(mValues, inId);
    // An id without a recorded value reads as 0.0. For an amount that means a factor of -1, so the
    // amounts used in pairs need their values set while building.
    return entry ? entry->mValue : 0.0f;
}

void MappingSnapshot::CopyBaseValues(std::vector<BaseValue>& outTable) const
{
    for (const BaseValue& base : mBaseValues)
    {
        if (outTable.size() >= outTable.capacity())
            return;
        outTable.push_back(base);
    }
}

void MappingSnapshot::ApplyMappedValue(std::uint32_t inSourceId, float inValue, std::vector<MappedChange>& ioChanges,
                                       std::vector<BaseValue>& ioTable, std::vector<std::uint32_t>& ioVisited) const
{
    // Clearing keeps the capacity, which bounds the chain; a vector without reserved room would
    // stop Apply at the first source.
    ioVisited.clear();
    Apply(inSourceId, inValue, ioChanges, ioTable, ioVisited);
}

void MappingSnapshot::Apply(std::uint32_t inSourceId, float inValue, std::vector<MappedChange>& ioChanges,
                            std::vector<BaseValue>& ioTable, std::vector<std::uint32_t>& ioVisited) const
{
    const SourceEntry* source = FindSource(inSourceId);
    if (source == nullptr || source->mTargetCount == 0)
        return;
    // A chain that comes back to a source already moved ends there.
    if (std::find(ioVisited.begin(), ioVisited.end(), inSourceId) != ioVisited.end() ||
        ioVisited.size() >= ioVisited.capacity())
        return;
    // Entries stay until the whole call ends, so a source reached by two paths is followed only
    // the first time, though its new value is appended for both.
    ioVisited.push_back(inSourceId);

    auto append = [&ioChanges](std::uint32_t inId, float inChangeValue) {
        if (ioChanges.size() < ioChanges.capacity())
            ioChanges.push_back({inId, inChangeValue});
    };
    for (std::uint32_t page = 0; page < source->mTargetCount; ++page)
    {
        const std::uint32_t target = mPageTargets[source->mFirstTarget + page];
        if (target == kNone)
            continue;
        const TargetEntry* entry = FindTarget(target);
        const Pair* pairs = entry ? mPairs.data() + entry->mFirstPair : nullptr;
        const std::uint32_t pairCount = entry ? entry->mPairCount : 0;

        bool directLink = false;
        for (std::uint32_t i = 0; i < pairCount; ++i)
            directLink = directLink || (pairs[i].mSource == inSourceId && pairs[i].mAmount == kNone);
        // The base excludes the contributions summed below. Keeping it in ioTable stops an already
        // mapped value from being taken as the base of the next move.
        const float base = ResolveBaseValue(target, directLink, inValue, ValueOf(target), ioTable, true);

        float sum = 0.0f;
        for (std::uint32_t i = 0; i < pairCount; ++i)
        {
            if (pairs[i].mSource == kNone || pairs[i].mAmount == kNone)
                continue;
            // The automated source contributes with the value it is moving to.
            const float sourceValue = pairs[i].mSource == inSourceId ? inValue : ValueOf(pairs[i].mSource);
            // Amounts are bipolar: 0.5 contributes nothing, 0.0 subtracts the full source and 1.0
            // adds it. Amount 0.75 with source 0.4 adds 0.5 * 0.4 = 0.2, so base 0.7 gives 0.9,
            // while base 0.9 is clamped to 1.0.
            sum += (2.0f * ValueOf(pairs[i].mAmount) - 1.0f) * sourceValue;
        }
        const float value = Clamp01(base + sum);
        append(target, value);
        // Directly linked sources follow the base, not the sum, so contributions from other
        // sources do not move them.
        for (std::uint32_t i = 0; i < pairCount; ++i)
            if (pairs[i].mAmount == kNone && pairs[i].mSource != kNone)
                append(pairs[i].mSource, base);
        // A target that is itself a source passes its clamped new value on, since the snapshot
        // still holds its old one.
        if (FindSource(target) != nullptr)
            Apply(target, value, ioChanges, ioTable, ioVisited);
    }
}

MappingShare::~MappingShare()
{
    delete mSnapshot.exchange(nullptr);
}

void MappingShare::Publish(std::unique_ptr<MappingSnapshot> inSnapshot)
{
    std::lock_guard<std::mutex> lock(mRetiredMutex);
    MappingSnapshot* old = mSnapshot.exchange(inSnapshot.release(), std::memory_order_seq_cst);
    // The old snapshot may still be in use by a reader, so it is parked here. If a reader is
    // active now, it waits for a later Publish that finds none, or for the destructor.
    if (old != nullptr)
        mRetired.emplace_back(old);
    // A reader arriving after the exchange sees only the new snapshot: with no reader in
    // between, every retired one is free to go.
    if (mReaders.load(std::memory_order_seq_cst) == 0)
        mRetired.clear();
}

MappingShare::ReadScope::ReadScope(MappingShare& inShare) : mShare(inShare)
{
    // The count must rise before the pointer is loaded. The other way round, Publish could see no
    // readers and free the snapshot just picked up.
    mShare.mReaders.fetch_add(1, std::memory_order_seq_cst);
    mSnapshot = mShare.mSnapshot.load(std::memory_order_seq_cst);
}

MappingShare::ReadScope::~ReadScope()
{
    // Leaving only lowers the count; freeing is left to Publish, which keeps deallocation off the
    // audio thread.
    mShare.mReaders.fetch_sub(1, std::memory_order_seq_cst);
}

std::shared_ptr<MappingShare> MappingManagerRegistry::Register(const void* inIdentity)
{
    auto share = std::make_shared<MappingShare>();
    std::lock_guard<std::mutex> lock(RegistryMutex());
    // Registering an identity again replaces its entry; holders of the earlier share keep it alive
    // but receive nothing published to the new one.
    Registry()[KeyOf(inIdentity)] = share;
    return share;
}

void MappingManagerRegistry::Unregister(const void* inIdentity)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    // Drops the registry's reference only, so processors already holding the share can go on using
    // it.
    Registry().erase(KeyOf(inIdentity));
}

std::shared_ptr<MappingShare> MappingManagerRegistry::Find(std::uint64_t inIdentity)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    const auto found = Registry().find(inIdentity);
    // The shared pointer is copied while the lock is still held, so a concurrent Unregister cannot
    // destroy the share in between.
    return found == Registry().end() ? nullptr : found->second;
}

} // namespace Corvane::WrapperLib
