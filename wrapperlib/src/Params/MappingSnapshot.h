#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Corvane::WrapperLib {

// The base value of a mapping target: its value before the sources' contributions.
struct BaseValue
{
    std::uint32_t mParamId;
    float mValue;
};

// One computed target value of the processor side.
struct MappedChange
{
    std::uint32_t mParamId;
    float mValue;
};

// What the processor side needs of the mapping manager, frozen at one moment: the targets of
// every source page, the (source, amount) pairs acting on every target, the values of sources,
// amounts and targets, and the base values. Built and freed on the message thread; read on the
// audio thread without locks or allocation.
class MappingSnapshot
{
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    struct Pair
    {
        std::uint32_t mSource;
        std::uint32_t mAmount; // kNone: a direct link
    };

    // Message thread: building.
    void AddSource(std::uint32_t inSourceId, const std::vector<std::uint32_t>& inPageTargets);
    void AddTarget(std::uint32_t inTargetId, const std::vector<Pair>& inPairs);
    void SetValue(std::uint32_t inParamId, float inValue);
    void SetBaseValues(const std::vector<BaseValue>& inBaseValues) { mBaseValues = inBaseValues; }
    // Sorts the tables for lookups; call once after building.
    void Seal();

    // Room the processor side's containers need (reserve them on the message thread).
    std::size_t GetChangeCapacity() const;
    std::size_t GetBaseValueCapacity() const { return mBaseValues.size() + mTargets.size(); }
    std::size_t GetChainCapacity() const { return mSources.size() + 1; }

    // Audio thread. Appends the base values to outTable, at most up to its capacity.
    void CopyBaseValues(std::vector<BaseValue>& outTable) const;
    // The target values that a source moving to inValue gives, and the values of the sources
    // directly linked to those targets, appended to ioChanges (up to its capacity); chains
    // of sources are followed once per source (ioVisited: its capacity bounds the chain).
    void ApplyMappedValue(std::uint32_t inSourceId, float inValue, std::vector<MappedChange>& ioChanges,
                          std::vector<BaseValue>& ioTable, std::vector<std::uint32_t>& ioVisited) const;

    bool IsSource(std::uint32_t inParamId) const { return FindSource(inParamId) != nullptr; }

private:
    struct SourceEntry
    {
        std::uint32_t mId;
        std::uint32_t mFirstTarget;
        std::uint32_t mTargetCount;
    };
    struct TargetEntry
    {
        std::uint32_t mId;
        std::uint32_t mFirstPair;
        std::uint32_t mPairCount;
    };
    struct ValueEntry
    {
        std::uint32_t mId;
        float mValue;
    };

    const SourceEntry* FindSource(std::uint32_t inId) const;
    const TargetEntry* FindTarget(std::uint32_t inId) const;
    float ValueOf(std::uint32_t inId) const;
    void Apply(std::uint32_t inSourceId, float inValue, std::vector<MappedChange>& ioChanges,
               std::vector<BaseValue>& ioTable, std::vector<std::uint32_t>& ioVisited) const;

    std::vector<SourceEntry> mSources;
    std::vector<std::uint32_t> mPageTargets;
    std::vector<TargetEntry> mTargets;
    std::vector<Pair> mPairs;
    std::vector<ValueEntry> mValues;
    std::vector<BaseValue> mBaseValues;
};

// The base value of a target: a direct link of the moving source sets it to inValue; otherwise
// the stored one, or inCurrent (the target's value), stored first. Shared by both threads; with
// inBounded the table grows only within its capacity.
float ResolveBaseValue(std::uint32_t inTarget, bool inDirectLinkOfSource, float inValue, float inCurrent,
                       std::vector<BaseValue>& ioTable, bool inBounded);

// What a mapping manager shares with the processors that know it: its published snapshot and
// its three tab-button flags. Lives as long as the manager or any processor holds it.
class MappingShare
{
public:
    MappingShare() = default;
    ~MappingShare();
    MappingShare(const MappingShare&) = delete;
    MappingShare& operator=(const MappingShare&) = delete;

    // Message thread. Null empties it (the manager is going away).
    void Publish(std::unique_ptr<MappingSnapshot> inSnapshot);

    // Audio thread: holds the snapshot of one block.
    class ReadScope
    {
    public:
        explicit ReadScope(MappingShare& inShare);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;
        const MappingSnapshot* Get() const { return mSnapshot; }

    private:
        MappingShare& mShare;
        const MappingSnapshot* mSnapshot;
    };

    std::array<std::atomic<bool>, 3> mTabButtonHeld{};

private:
    std::atomic<MappingSnapshot*> mSnapshot{nullptr};
    std::atomic<std::uint32_t> mReaders{0};
    std::mutex mRetiredMutex;
    std::vector<std::unique_ptr<MappingSnapshot>> mRetired;
};

// The mapping managers alive in this process, by identity (the value "ContToProc" carries).
// Consulted on the message thread only.
class MappingManagerRegistry
{
public:
    static std::shared_ptr<MappingShare> Register(const void* inIdentity);
    static void Unregister(const void* inIdentity);
    // Null unless a live manager has that identity.
    static std::shared_ptr<MappingShare> Find(std::uint64_t inIdentity);
};

} // namespace Corvane::WrapperLib
