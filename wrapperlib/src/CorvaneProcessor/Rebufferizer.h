#pragma once

#include "processor/include/ProcessorInterface.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Corvane {
namespace WrapperLib {

// Re-blocks host buffers of any size (0 to kMaxHostBlockSize frames, varying from call to call)
// into blocks of the processor's block size B, with exactly B samples of latency: every input
// sample goes into an input block, every output sample comes out of the previous processed block,
// and each time the input block fills it is processed. Output sample n is therefore the processed
// input sample n - B, whatever the host's block sizes.
//
// Parameter changes and MIDI events are re-timed: an event at host offset o belongs to the block
// that receives input sample o of the call (offsets at or past the end of the call count as the
// last sample). A block gets its events in their original order; the events of the block still
// being filled at the end of a call are kept for the next call. Parameter changes keep their
// offset field as given (the processor ignores it); a MIDI packet's offset becomes its position
// inside its block.
//
// Configure allocates everything; Process and Reset never allocate, lock or log.
class Rebufferizer
{
public:
    static constexpr std::uint32_t kMaxHostBlockSize = 4096;
    static constexpr std::uint32_t kMaxBlockSize = 4096;
    // What one host call can bring, and what can wait for a block across calls.
    static constexpr std::uint32_t kMaxParamChanges = 16384;
    static constexpr std::uint32_t kMaxMidiEvents = 4096;

    // One processor block: buffers of mNumSamples (= block size) frames owned by the re-blocker,
    // valid during the call only.
    struct Block
    {
        const float* const* mInputs = nullptr;
        float* const* mOutputs = nullptr;
        std::uint32_t mNumInputs = 0;
        std::uint32_t mNumOutputs = 0;
        std::uint32_t mNumSamples = 0;
        const Processor::ParamChange* mParamChanges = nullptr;
        std::uint32_t mNumParamChanges = 0;
        const Processor::MidiPacket* mMidiEvents = nullptr;
        std::uint32_t mNumMidiEvents = 0;
        std::uint32_t mIndexInCall = 0; // 0 for the first block completed by this host call
    };

    class IBlockProcessor
    {
    public:
        virtual ~IBlockProcessor() = default;
        // Fills inBlock.mOutputs (cleared to zero before the call).
        virtual void ProcessBlock(const Block& inBlock) = 0;
    };

    Rebufferizer() = default;
    Rebufferizer(const Rebufferizer&) = delete;
    Rebufferizer& operator=(const Rebufferizer&) = delete;

    // Message thread, while no Process runs: sizes the buffers and clears them. False (nothing
    // changed) for a block size of 0 or above kMaxBlockSize.
    bool Configure(std::uint32_t inMaxInputs, std::uint32_t inMaxOutputs, std::uint32_t inBlockSize);
    // Message thread, while no Process runs: room for the events, made once (most of a megabyte,
    // which a host that only scans the plug-in never needs). Until then Process drops every event.
    void AllocateEventLists();
    // Silence in both blocks, no pending events, fill position 0.
    void Reset();
    // The parameter changes waiting for the block being filled, in their order; valid until the
    // next Process, Reset or DropPendingEvents.
    const Processor::ParamChange* GetPendingChanges() const { return mPendingChanges.data(); }
    std::uint32_t GetNumPendingChanges() const { return mNumPendingChanges; }
    // Forgets the waiting changes and MIDI events; the audio stays.
    void DropPendingEvents();

    std::uint32_t GetBlockSize() const { return mBlockSize; }
    std::uint32_t GetLatencySamples() const { return mBlockSize; }
    // Audio thread: the frames of the block being filled that earlier calls brought.
    std::uint32_t GetFillPosition() const { return mFillPosition; }
    std::uint32_t GetMaxInputs() const { return mMaxInputs; }
    std::uint32_t GetMaxOutputs() const { return mMaxOutputs; }

    // Audio thread. Uses mInputs/mNumInputs, mOutputs/mNumOutputs, mNumSamples, mParamChanges,
    // mNumMidiEvents of the host record (a null input channel reads as silence; channels beyond
    // the configured counts are left alone, extra outputs untouched); runs inProcessor for every
    // completed block and returns how many blocks ran. A call above kMaxHostBlockSize frames does
    // nothing and returns 0. Input and output channels may be the same buffers.
    std::uint32_t Process(const Processor::ProcessData_V3& inHost, IBlockProcessor& inProcessor);

    // Events that did not fit (more than kMaxParamChanges / kMaxMidiEvents waiting for one
    // block); read and cleared by the message thread.
    std::uint32_t TakeDroppedEventCount();

private:
    void ClearBlocks();

    std::uint32_t mMaxInputs = 0;
    std::uint32_t mMaxOutputs = 0;
    std::uint32_t mBlockSize = 0;
    std::uint32_t mFillPosition = 0;

    std::vector<float> mInputStorage;  // mMaxInputs x mBlockSize
    std::vector<float> mOutputStorage; // mMaxOutputs x mBlockSize
    std::vector<float*> mInputBlock;
    std::vector<float*> mOutputBlock;

    // Events sorted by block (counting sort over the blocks of one call); the pending ones belong
    // to the block being filled.
    std::vector<Processor::ParamChange> mPendingChanges;
    std::uint32_t mNumPendingChanges = 0;
    std::vector<Processor::ParamChange> mSortedChanges;
    std::vector<Processor::MidiPacket> mPendingMidi;
    std::uint32_t mNumPendingMidi = 0;
    std::vector<Processor::MidiPacket> mSortedMidi;
    // Where each block of a call begins in the sorted events, then the pending block, then the end.
    std::vector<std::uint32_t> mBucketStarts;
    std::vector<std::uint32_t> mMidiBucketStarts;
    std::vector<std::uint32_t> mEventBlocks;  // block of each incoming event of the call

    std::atomic<std::uint32_t> mDroppedEvents{0};
};

} // namespace WrapperLib
} // namespace Corvane
