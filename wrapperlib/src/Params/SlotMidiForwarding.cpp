#include "wrapperlib/src/Params/SlotMidiForwarding.h"

namespace Corvane::WrapperLib {

namespace {

// The table flattened in one fixed order, so that writing and reading walk the same words.
template <typename Table, typename Visit>
void ForEachWord(Table& ioTable, Visit&& inVisit)
{
    for (auto& id : ioTable.mSourceIds)
        inVisit(id);
    for (auto& row : ioTable.mRows)
    {
        inVisit(row.mMapped);
        inVisit(row.mPanicId);
        for (auto& id : row.mTargets)
            inVisit(id);
        for (auto& id : row.mSwitches)
            inVisit(id);
    }
}

} // namespace

SlotMidiForwarding::Table::Table()
{
    mSourceIds.fill(kNone);
    for (SlotRow& row : mRows)
    {
        row.mTargets.fill(kNone);
        row.mSwitches.fill(kNone);
    }
}

SlotMidiForwarding::SlotMidiForwarding()
{
    Table empty;
    std::size_t i = 0;
    ForEachWord(empty, [&](std::uint32_t& inWord) { mWords[i++].store(inWord, std::memory_order_relaxed); });
}

void SlotMidiForwarding::Publish(const Table& inTable)
{
    std::lock_guard<std::mutex> lock(mWriterMutex);
    Table copy = inTable;
    const std::uint32_t sequence = mSequence.load(std::memory_order_relaxed);
    mSequence.store(sequence + 1, std::memory_order_relaxed);
    // Each word's release keeps the odd count before it: a reader that sees a new word then sees
    // the count changed. (No fences: ThreadSanitizer checks atomics, not fences.)
    std::size_t i = 0;
    ForEachWord(copy, [&](std::uint32_t& inWord) { mWords[i++].store(inWord, std::memory_order_release); });
    mSequence.store(sequence + 2, std::memory_order_release);
}

void SlotMidiForwarding::Read(Table& outTable) const
{
    for (;;)
    {
        const std::uint32_t before = mSequence.load(std::memory_order_acquire);
        if ((before & 1u) != 0)
            continue;
        std::size_t i = 0;
        // Acquire loads keep the count's second reading after them.
        ForEachWord(outTable, [&](std::uint32_t& outWord) { outWord = mWords[i++].load(std::memory_order_acquire); });
        if (mSequence.load(std::memory_order_relaxed) == before)
            return;
    }
}

} // namespace Corvane::WrapperLib
