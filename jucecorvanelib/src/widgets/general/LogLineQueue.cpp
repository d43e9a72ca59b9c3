/*
 * Passes log lines through a ring of slots whose sequence numbers tell whose turn it is. A slot is
 * free for the writer at position p when its sequence is p, and readable at p + 1; Drain then adds
 * the capacity to p for the next lap.
 */
#include "jucecorvanelib/src/widgets/general/LogLineQueue.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

std::size_t PowerOfTwoAtLeast(std::size_t inValue)
{
    std::size_t power = 1;
    while (power < inValue)
        power <<= 1;
    return power;
}

} // namespace

// At least two slots, since with one "filled" and "free for the next lap" would be the same
// number. A capacity of 100 becomes 128.
LogLineQueue::LogLineQueue(std::size_t inCapacity, std::size_t inLineReserve)
    : mMask(PowerOfTwoAtLeast(inCapacity < 2 ? 2 : inCapacity) - 1), mSlots(new SSlot[mMask + 1])
{
    for (std::size_t index = 0; index <= mMask; ++index)
    {
        mSlots[index].mSequence.store(index, std::memory_order_relaxed);
        mSlots[index].mLine.reserve(inLineReserve);
    }
}

LogLineQueue::~LogLineQueue() = default;

bool LogLineQueue::Push(const std::string& inLine)
{
    std::size_t position = mWritePosition.load(std::memory_order_relaxed);
    for (;;)
    {
        SSlot& slot = mSlots[position & mMask];
        const std::size_t sequence = slot.mSequence.load(std::memory_order_acquire);
        // Negative means the slot still holds last lap's line: with 4 slots, position 4 meets
        // sequence 1. Positive means another writer took the position.
        const auto lag = static_cast<std::ptrdiff_t>(sequence - position);
        if (lag == 0)
        {
            if (mWritePosition.compare_exchange_weak(position, position + 1, std::memory_order_relaxed))
            {
                slot.mLine.assign(inLine);
                // Publishes the text: Drain's acquire load sees the finished line.
                slot.mSequence.store(position + 1, std::memory_order_release);
                return true;
            }
        }
        else if (lag < 0)
        {
            mDropped.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        else
            position = mWritePosition.load(std::memory_order_relaxed);
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
