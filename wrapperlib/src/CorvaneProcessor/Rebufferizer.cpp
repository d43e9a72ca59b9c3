/*
 * Cuts host calls of varying length into fixed blocks, delaying the output by one block. Configure
 * must succeed before Process does any work, and AllocateEventLists must have run before events
 * get through. Process first sorts the call's parameter changes and MIDI events by the block they
 * fall in, then walks the samples, storing new input, handing out earlier results and calling the
 * IBlockProcessor at each block boundary. The fill position and the pending lists carry the
 * unfinished block into the next call.
 */
#include "wrapperlib/src/CorvaneProcessor/Rebufferizer.h"

#include <algorithm>

namespace Corvane {
namespace WrapperLib {

namespace {

using Processor::MidiPacket;
using Processor::ParamChange;

// An event's block in the call: the block that receives input sample (fill position + offset).
// Offsets at or past the end of the call count as its last sample.
inline std::uint32_t RelativePosition(std::uint32_t inOffset, std::uint32_t inFillPosition, std::uint32_t inNumSamples)
{
    // For an empty call, 0 - 1 would wrap to the largest unsigned value. With 0 here its events
    // land at the fill position, in the block still being filled.
    const std::uint32_t last = inNumSamples == 0 ? 0 : inNumSamples - 1;
    return inFillPosition + std::min(inOffset, last);
}

// Leaves the change as it is; having both overloads lets SortIntoBlocks serve the two event types
// with one body.
inline void Retime(ParamChange&, std::uint32_t) {}
inline void Retime(MidiPacket& ioEvent, std::uint32_t inOffsetInBlock) { ioEvent.mSampleOffset = inOffsetInBlock; }

// Counting sort of the pending events (all in block 0) and the call's events into the blocks
// 0..inLastBlock of the call; outStarts[k] is where block k begins, outStarts[inLastBlock + 1]
// the end. Returns how many events were dropped for want of room.
template <typename Event>
std::uint32_t SortIntoBlocks(const Event* inEvents, std::uint32_t inCount, const Event* inPending,
                             std::uint32_t inNumPending, std::uint32_t inFillPosition, std::uint32_t inNumSamples,
                             std::uint32_t inBlockSize, std::uint32_t inLastBlock, std::uint32_t inMaxIncoming,
                             std::vector<std::uint32_t>& ioEventBlocks, std::vector<std::uint32_t>& outStarts,
                             std::vector<Event>& outSorted)
{
    // When the call brings too many events, the last ones in host order are lost and counted. The
    // cap also bounds the writes to ioEventBlocks and outSorted. A null array counts as no events
    // and no drops, whatever inCount says.
    const std::uint32_t count = inEvents ? std::min(inCount, inMaxIncoming) : 0;
    const std::uint32_t dropped = inEvents ? inCount - count : 0;

    // The size of block k is gathered in entry k + 1, so the running sum below turns entry k into
    // the start of block k.
    std::fill(outStarts.begin(), outStarts.begin() + inLastBlock + 2, 0u);
    outStarts[1] = inNumPending;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // With block size 4, fill position 3 and 6 samples, offsets 0, 1 and 5 give positions 3, 4
        // and 8, hence blocks 0, 1 and 2. Blocks 0 and 1 complete in this call; block 2 waits.
        const std::uint32_t block = RelativePosition(inEvents[i].mSampleOffset, inFillPosition, inNumSamples) / inBlockSize;
        ioEventBlocks[i] = block;
        ++outStarts[block + 1];
    }
    for (std::uint32_t k = 1; k <= inLastBlock + 1; ++k)
        outStarts[k] += outStarts[k - 1];

    // outStarts is used as the running insert position, then shifted back.
    std::copy(inPending, inPending + inNumPending, outSorted.begin());
    std::uint32_t* next = outStarts.data();
    // Pending events hold the front of block 0, so new ones for that block go after them. They are
    // not retimed, as their offsets were made relative to this same block when they arrived.
    next[0] = inNumPending;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::uint32_t block = ioEventBlocks[i];
        Event event = inEvents[i];
        const std::uint32_t position = RelativePosition(event.mSampleOffset, inFillPosition, inNumSamples);
        Retime(event, position - block * inBlockSize);
        outSorted[next[block]++] = event;
    }
    // After the inserts, entry k holds the end of block k, which is the start of block k + 1.
    // Going from the top down reads each entry before it is overwritten. One pending event plus
    // the three above leave 2, 3, 4, shifted to starts 0, 2, 3 and end 4.
    for (std::uint32_t k = inLastBlock + 1; k > 0; --k)
        outStarts[k] = outStarts[k - 1];
    outStarts[0] = 0;
    return dropped;
}

} // namespace

bool Rebufferizer::Configure(std::uint32_t inMaxInputs, std::uint32_t inMaxOutputs, std::uint32_t inBlockSize)
{
    if (inBlockSize == 0 || inBlockSize > kMaxBlockSize)
        return false;

    mMaxInputs = inMaxInputs;
    mMaxOutputs = inMaxOutputs;
    mBlockSize = inBlockSize;

    mInputStorage.assign(static_cast<std::size_t>(mMaxInputs) * mBlockSize, 0.f);
    mOutputStorage.assign(static_cast<std::size_t>(mMaxOutputs) * mBlockSize, 0.f);
    mInputBlock.resize(mMaxInputs);
    mOutputBlock.resize(mMaxOutputs);
    // These pointers are rebuilt after the assign calls, which may move the storage.
    for (std::uint32_t channel = 0; channel < mMaxInputs; ++channel)
        mInputBlock[channel] = mInputStorage.data() + static_cast<std::size_t>(channel) * mBlockSize;
    for (std::uint32_t channel = 0; channel < mMaxOutputs; ++channel)
        mOutputBlock[channel] = mOutputStorage.data() + static_cast<std::size_t>(channel) * mBlockSize;

    // Blocks of the largest call (block size 1: one per frame) plus the pending block plus the end.
    mBucketStarts.resize((kMaxHostBlockSize + mBlockSize - 1) / mBlockSize + 3);
    mMidiBucketStarts.resize(mBucketStarts.size());

    // The fill position and the pending MIDI offsets refer to the former block size, so they
    // cannot carry over.
    Reset();
    return true;
}

void Rebufferizer::AllocateEventLists()
{
    mPendingChanges.resize(kMaxParamChanges);
    // A full pending list and a full call of new events are merged here.
    mSortedChanges.resize(2 * static_cast<std::size_t>(kMaxParamChanges));
    mPendingMidi.resize(kMaxMidiEvents);
    mSortedMidi.resize(2 * static_cast<std::size_t>(kMaxMidiEvents));
    // The two sorts run one after the other and share this scratch list, so the larger limit is
    // enough.
    mEventBlocks.resize(std::max(kMaxParamChanges, kMaxMidiEvents));
}

void Rebufferizer::Reset()
{
    ClearBlocks();
    std::fill(mInputStorage.begin(), mInputStorage.end(), 0.f);
    mFillPosition = 0;
    mNumPendingChanges = 0;
    mNumPendingMidi = 0;
}

void Rebufferizer::DropPendingEvents()
{
    mNumPendingChanges = 0;
    mNumPendingMidi = 0;
}

void Rebufferizer::ClearBlocks() { std::fill(mOutputStorage.begin(), mOutputStorage.end(), 0.f); }

std::uint32_t Rebufferizer::Process(const Processor::ProcessData_V3& inHost, IBlockProcessor& inProcessor)
{
    const std::uint32_t numSamples = inHost.mNumSamples;
    // An oversized call leaves the host outputs unwritten and the fill position and pending events
    // unchanged; its events do not enter the dropped count. mBucketStarts is sized for this limit.
    if (mBlockSize == 0 || numSamples > kMaxHostBlockSize)
        return 0;

    const std::uint32_t blockSize = mBlockSize;
    const std::uint32_t fill = mFillPosition;
    // Blocks that complete in this call; block numCompleted is the one left being filled.
    const std::uint32_t numCompleted = (fill + numSamples) / blockSize;
    const std::uint32_t numInputs = inHost.mInputs ? std::min(inHost.mNumInputs, mMaxInputs) : 0;
    const std::uint32_t numOutputs = inHost.mOutputs ? std::min(inHost.mNumOutputs, mMaxOutputs) : 0;

    // No room at all before AllocateEventLists.
    const std::uint32_t maxChanges = static_cast<std::uint32_t>(mPendingChanges.size());
    const std::uint32_t maxMidi = static_cast<std::uint32_t>(mPendingMidi.size());
    std::uint32_t dropped = 0;
    dropped += SortIntoBlocks(inHost.mParamChanges, inHost.mNumParamChanges, mPendingChanges.data(), mNumPendingChanges,
                              fill, numSamples, blockSize, numCompleted, maxChanges, mEventBlocks, mBucketStarts,
                              mSortedChanges);
    std::vector<std::uint32_t>& midiStarts = mMidiBucketStarts;
    dropped += SortIntoBlocks(inHost.mMidiEvents, inHost.mNumMidiEvents, mPendingMidi.data(), mNumPendingMidi, fill,
                              numSamples, blockSize, numCompleted, maxMidi, mEventBlocks, midiStarts, mSortedMidi);

    std::uint32_t position = fill;
    std::uint32_t done = 0;
    std::uint32_t blockIndex = 0;
    // The position is below the block size on each pass, so a segment has at least one sample.
    // Block size 4, fill position 3 and 6 samples give segments of 1, 4 and 1, two processed
    // blocks and a final position of 1.
    while (done < numSamples)
    {
        const std::uint32_t segment = std::min(blockSize - position, numSamples - done);
        // Input is stored before output is written; the other order would overwrite unread input
        // when the host shares buffers.
        for (std::uint32_t channel = 0; channel < numInputs; ++channel)
        {
            const float* source = inHost.mInputs[channel];
            float* target = mInputBlock[channel] + position;
            if (source)
                std::copy(source + done, source + done + segment, target);
            else
                std::fill(target, target + segment, 0.f);
        }
        for (std::uint32_t channel = 0; channel < numOutputs; ++channel)
        {
            float* target = inHost.mOutputs[channel];
            if (target)
            {
                const float* source = mOutputBlock[channel] + position;
                std::copy(source, source + segment, target + done);
            }
        }
        position += segment;
        done += segment;

        if (position == blockSize)
        {
            // The previous results have had their turn to be copied out by now, so their storage
            // can take the new block, read from position 0 onwards.
            ClearBlocks();
            Block block;
            block.mInputs = mInputBlock.data();
            block.mOutputs = mOutputBlock.data();
            block.mNumInputs = numInputs;
            block.mNumOutputs = numOutputs;
            block.mNumSamples = blockSize;
            block.mParamChanges = mSortedChanges.data() + mBucketStarts[blockIndex];
            block.mNumParamChanges = mBucketStarts[blockIndex + 1] - mBucketStarts[blockIndex];
            block.mMidiEvents = mSortedMidi.data() + midiStarts[blockIndex];
            block.mNumMidiEvents = midiStarts[blockIndex + 1] - midiStarts[blockIndex];
            block.mIndexInCall = blockIndex;
            inProcessor.ProcessBlock(block);
            ++blockIndex;
            position = 0;
        }
    }
    mFillPosition = position;

    // The events of the block being filled wait for the next call.
    const std::uint32_t pendingChanges = mBucketStarts[numCompleted + 1] - mBucketStarts[numCompleted];
    // Many short calls can pile up more events for one block than the list holds. The earliest
    // stay, the rest are counted as dropped.
    mNumPendingChanges = std::min(pendingChanges, maxChanges);
    std::copy_n(mSortedChanges.begin() + mBucketStarts[numCompleted], mNumPendingChanges, mPendingChanges.begin());
    const std::uint32_t pendingMidi = midiStarts[numCompleted + 1] - midiStarts[numCompleted];
    mNumPendingMidi = std::min(pendingMidi, maxMidi);
    std::copy_n(mSortedMidi.begin() + midiStarts[numCompleted], mNumPendingMidi, mPendingMidi.begin());
    dropped += (pendingChanges - mNumPendingChanges) + (pendingMidi - mNumPendingMidi);

    if (dropped > 0)
        mDroppedEvents.fetch_add(dropped, std::memory_order_relaxed);
    return blockIndex;
}

// Reading and clearing in one atomic step means a drop added concurrently shows up in this result
// or the next. Relaxed order suffices because the count guards no other data.
std::uint32_t Rebufferizer::TakeDroppedEventCount() { return mDroppedEvents.exchange(0, std::memory_order_relaxed); }

} // namespace WrapperLib
} // namespace Corvane
