/*
 * Carries parameter values, data blocks and MIDI between the message thread and the audio thread,
 * slot by slot, through lock-free rings. The Send methods queue towards the processor; for each
 * call SetUpCorvaneProcessData and ProcessMidiEventInSlots turn the queued and host input into the
 * slot's record, and CollectOutputs afterwards takes the results and hands used data blocks back.
 * timerCallback does the message thread's share: it frees returned blocks, refills rings from the
 * overflow lists and reports outputs. AttachSlots builds the id tables that the audio side reads,
 * and must run again when a slot's processor or parameter table changes.
 */
#include "wrapperlib/src/CorvaneProcessor/ProcessDataManager.h"

#include "wrapperlib/src/CorvaneProcessor/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/PlugInsManager.h"
#include "wrapperlib/src/Params/IParametersModifier.h"
#include "wrapperlib/src/Params/ParamSteps.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Corvane {
namespace WrapperLib {

namespace {

// Moves a slot's local id into the global range: local index 5 in slot 2 becomes 2 *
// kParamIdsPerSlot + 5. The internal bit is left out of the arithmetic and put back afterwards, so
// an internal id stays internal.
std::uint32_t GlobalId(std::uint32_t inSlot, std::uint32_t inLocalId)
{
    return (inSlot * kParamIdsPerSlot + InternalParamIds::GetParamIndex(inLocalId)) |
           (inLocalId & InternalParamIds::kInternalBit);
}

bool IsNoteEvent(const Processor::MidiPacket& inEvent)
{
    // The low four bits of a channel message hold the channel, so they are masked off: 0x93, a
    // note-on on the fourth channel, gives 0x90.
    const std::uint8_t kind = inEvent.mStatus & 0xF0;
    return kind == 0x80 || kind == 0x90;
}

} // namespace

// What only processing needs: most of a megabyte, written through when made (so that the audio thread
// never takes a page fault in them).
struct ProcessDataManager::Queues
{
    // The lists get their full size here because the audio thread writes them by index and must
    // not allocate. Each fill loop therefore stops at the matching kMax constant.
    Queues()
        : mChanges(kMaxParamChangesPerCall), mDataChanges(kMaxDataChangesPerCall), mTakenData(kMaxDataChangesPerCall),
          mMidiEvents(kMaxMidiEventsPerCall)
    {
    }

    // Rings between the two threads.
    SpscRing<ValuePacket, kParamInRingSize> mParamIn;
    // Each packet owns a block made with new[] in SendProcessorData. Whoever pops it must pass the
    // block on or delete it.
    SpscRing<DataInPacket, kDataInRingSize> mDataIn;
    // Has no overflow list behind it: an event that finds the ring full is counted as dropped.
    SpscRing<Processor::MidiPacket, kMidiInRingSize> mMidiIn;
    // Processor output values, written in CollectOutputs and read by DrainOutputs or
    // DiscardPendingReports.
    SpscRing<ValuePacket, kValueOutRingSize> mValueOut;
    // Output blocks are copied into the packet itself, so no allocation crosses from the audio
    // thread; the price is the size limit kMaxOutputDataSize.
    SpscRing<DataOutPacket, kDataOutRingSize> mDataOut;
    // Brings used input blocks back to the message thread, since delete[] may lock and has no
    // place on the audio thread.
    SpscRing<std::uint8_t*, kReturnRingSize> mReturn;

    // Audio thread: the record's incoming lists.
    std::vector<Processor::ParamChange> mChanges;
    // Points into blocks that mTakenData keeps until CollectOutputs, so the processor can read
    // them for the whole call.
    std::vector<Processor::ParamDataChange> mDataChanges;
    std::vector<std::uint8_t*> mTakenData;
    // Number of valid entries in mTakenData: set when a record is filled, back to 0 once
    // CollectOutputs has returned the blocks. The destructor reads it to free blocks caught
    // between the two.
    std::uint32_t mNumTakenData = 0;
    std::vector<Processor::MidiPacket> mMidiEvents;
};

// Everything one slot needs on both threads. The overflow lists and maps belong to the message
// thread and have no lock; only the rings, the atomics and the tables guarded by the handler's
// mutex are shared.
struct ProcessDataManager::Slot
{
    // Made by the first set-up or the first value queued: a host that only scans the plug-in
    // never needs them. Published to the audio thread with release; never replaced.
    std::unique_ptr<Queues> mQueuesOwner;
    std::atomic<Queues*> mQueues{nullptr};
    // Added to by both threads and emptied by ReportDrops. It is only a count that orders no other
    // data, so relaxed access is enough.
    std::atomic<std::uint32_t> mDropped{0};

    // Message thread: what did not fit in the input rings, in order; what was last reported.
    std::deque<ValuePacket> mParamOverflow;
    // The packets own their blocks here as they do in the ring; removing one means freeing or
    // handing on its mData.
    std::deque<DataInPacket> mDataOverflow;
    // Keyed by global parameter id. DrainOutputs and PollEngineListeners both write it, so a value
    // the processor sent itself is not reported a second time by polling.
    std::map<std::uint32_t, float> mLastValues;
    // Global parameter id to the record address last reported, or null after UnpublishStreams.
    std::map<std::uint32_t, const void*> mPublished;
    // Feedback records: never removed, so that published addresses stay valid.
    std::vector<std::unique_ptr<AudioSampleRingBuffer>> mFeedbackRecords;
    // The records in use now. It can be smaller than mFeedbackRecords.size(), because a processor
    // with fewer feedbacks leaves the surplus records in place; bounds checks must use this count.
    std::uint32_t mFeedbackCount = 0;

    // Written under the handler's mutex, read by the audio thread: host-visible index -> processor
    // parameter id or -1; and the item count of a stepped parameter, whose values reach the
    // processor as their nearest step (ParamSteps.h), or 0.
    std::vector<std::int32_t> mHostToProcessor;
    std::vector<std::uint32_t> mHostStepItems;
    // The reverse of mHostToProcessor: processor parameter id -> host-visible index or -1.
    std::vector<std::int32_t> mProcessorToHost;
    // The processor parameter of the slot's "PresetLoading", or -1.
    std::int32_t mPresetLoadingId = -1;
};

ProcessDataManager::ProcessDataManager(PlugInsManager& inPlugIns, IParametersModifier& inModifier)
    : mPlugIns(inPlugIns), mModifier(inModifier)
{
    for (std::unique_ptr<Slot>& slot : mSlots)
        slot = std::make_unique<Slot>();
}

// Each block still alive sits in exactly one place: overflow list, input ring, taken list or
// return ring. All four are emptied here without the handler's mutex, so the audio thread must
// have finished with this object.
ProcessDataManager::~ProcessDataManager()
{
    for (std::unique_ptr<Slot>& slot : mSlots)
    {
        for (const DataInPacket& waiting : slot->mDataOverflow)
            delete[] waiting.mData;
        Queues* queues = slot->mQueuesOwner.get();
        if (!queues)
            continue;
        DataInPacket data;
        while (queues->mDataIn.Pop(data))
            delete[] data.mData;
        // Blocks taken for a call whose CollectOutputs never ran. Once CollectOutputs has run the
        // count is 0, so nothing is deleted twice.
        for (std::uint32_t i = 0; i < queues->mNumTakenData; ++i)
            delete[] queues->mTakenData[i];
        FreeReturnedData(*slot);
    }
}

// Makes the queues on first use. The owner pointer is not atomic, so this belongs to the message
// thread; the audio thread loads mQueues instead and copes with null.
ProcessDataManager::Queues& ProcessDataManager::QueuesOf(Slot& ioSlot)
{
    if (!ioSlot.mQueuesOwner)
    {
        ioSlot.mQueuesOwner = std::make_unique<Queues>();
        // Stored only after construction has finished. The release pairs with the acquire loads on
        // the audio thread, which therefore see complete rings or null, never half-made ones.
        ioSlot.mQueues.store(ioSlot.mQueuesOwner.get(), std::memory_order_release);
    }
    return *ioSlot.mQueuesOwner;
}

// Returns null both for a slot without handler and for a handler that has nothing loaded, so
// callers need a single test.
PlugInHandler* ProcessDataManager::HandlerOf(std::uint32_t inSlot) const
{
    PlugInHandler* handler = mPlugIns.GetSlotHandler(inSlot);
    return handler && handler->IsLoaded() ? handler : nullptr;
}

bool ProcessDataManager::ToGlobalId(std::uint32_t inSlot, std::uint32_t inProcessorParamId,
                                    std::uint32_t& outParamId) const
{
    return mModifier.GetParamDescProxy().FindByProcessorId(inSlot, inProcessorParamId, outParamId);
}

// Builds the new tables in local vectors first and swaps them in at the end, so the mutex is held
// only for the swaps and not for the lookups and allocations.
void ProcessDataManager::AttachSlots()
{
    InstrumentParamDescProxy& proxy = mModifier.GetParamDescProxy();
    for (std::uint32_t slotIndex = 0; slotIndex < kSlotCount; ++slotIndex)
    {
        Slot& slot = *mSlots[slotIndex];
        PlugInHandler* handler = HandlerOf(slotIndex);
        const std::int32_t processorId = mPlugIns.GetSlotProcessorId(slotIndex);

        std::vector<std::int32_t> hostToProcessor;
        std::vector<std::uint32_t> hostStepItems;
        std::vector<std::int32_t> processorToHost;
        std::int32_t presetLoadingId = -1;
        std::uint32_t presetLoading = 0;
        if (handler && mModifier.GetInternalParamId(IParametersModifier::kPresetLoadingIndex, presetLoading, slotIndex))
        {
            const ParamDescriptor& descriptor = mModifier.GetDescriptor(presetLoading);
            // A descriptor bound to another processor would give an id that means something else
            // here, so the id stays -1 and MoveLoadEndAfterHostChanges does nothing for the slot.
            if (descriptor.mHasProcessorParam && descriptor.mProcessorIndex == processorId)
                presetLoadingId = descriptor.mProcessorParamId;
        }
        if (handler && proxy.IsSlotMapped(slotIndex))
        {
            try
            {
                const InstrumentParamDesc& table = mModifier.GetInstrumentParamDesc(slotIndex);
                // Starts with every index unbound; only parameters of this slot's own processor
                // that are flagged for transmission get an id. Automation of the others is not
                // passed to the processor.
                hostToProcessor.assign(table.GetVstParamCount(), -1);
                hostStepItems.assign(table.GetVstParamCount(), 0);
                for (std::uint32_t index = 0; index < table.GetVstParamCount(); ++index)
                {
                    const ParamDescriptor& descriptor = table.GetDescriptor(index);
                    if (descriptor.mProcessorIndex == processorId && descriptor.mHasProcessorParam &&
                        descriptor.mProcessorParamId >= 0 && descriptor.HasFlag(ParamFlags::kTransmittedToProcessor))
                        hostToProcessor[index] = descriptor.mProcessorParamId;
                    hostStepItems[index] =
                        static_cast<std::uint32_t>(ParamSteps::ProcessorStepItems(index, descriptor));
                }
            }
            catch (const std::out_of_range&)
            {
                // A table that turned out incomplete is dropped whole rather than used half
                // filled: with empty vectors no index counts as bound.
                hostToProcessor.clear();
                hostStepItems.clear();
            }
            for (std::size_t index = 0; index < hostToProcessor.size(); ++index)
            {
                const std::int32_t processorParamId = hostToProcessor[index];
                if (processorParamId < 0)
                    continue;
                // Processor ids may have gaps and come in any order, so the table grows as needed:
                // id 7 arriving at size 3 resizes it to 8, with -1 in the places not yet assigned.
                if (processorToHost.size() <= static_cast<std::size_t>(processorParamId))
                    processorToHost.resize(static_cast<std::size_t>(processorParamId) + 1, -1);
                // When two host indices share a processor parameter, the higher index wins, and
                // the processor's own changes are then reported to the host under that one.
                processorToHost[static_cast<std::size_t>(processorParamId)] = static_cast<std::int32_t>(index);
            }
        }

        slot.mFeedbackCount = handler ? handler->GetInfo().mNumFeedbacks : 0;
        // Only ever grows. Going from 4 feedbacks to 2 keeps all 4 records, whose addresses may
        // already have been handed out.
        while (slot.mFeedbackRecords.size() < slot.mFeedbackCount)
            slot.mFeedbackRecords.push_back(std::make_unique<AudioSampleRingBuffer>());
        std::vector<AudioSampleRingBuffer*> records;
        for (std::uint32_t channel = 0; channel < slot.mFeedbackCount; ++channel)
            records.push_back(slot.mFeedbackRecords[channel].get());

        if (handler)
        {
            // The swap keeps the audio thread from seeing tables of different states. The old
            // vectors end up in the locals and are freed after the mutex is released.
            handler->RunExclusive([&] {
                slot.mHostToProcessor.swap(hostToProcessor);
                slot.mHostStepItems.swap(hostStepItems);
                slot.mProcessorToHost.swap(processorToHost);
                slot.mPresetLoadingId = presetLoadingId;
            });
            handler->SetFeedbackRecords(records.data(), static_cast<std::uint32_t>(records.size()));
        }
        else
        {
            // Without a loaded handler the local tables are still empty and the id is -1, so this
            // clears the slot.
            slot.mHostToProcessor.swap(hostToProcessor);
            slot.mHostStepItems.swap(hostStepItems);
            slot.mProcessorToHost.swap(processorToHost);
            slot.mPresetLoadingId = presetLoadingId;
        }
    }
}

// Part of the set-up: also makes the queues of every slot, loaded or not, so that the first audio
// call finds them ready.
void ProcessDataManager::SetSampleRate(float inSampleRate)
{
    for (std::uint32_t slotIndex = 0; slotIndex < kSlotCount; ++slotIndex)
    {
        Slot& slot = *mSlots[slotIndex];
        QueuesOf(slot);
        auto apply = [&] {
            for (const std::unique_ptr<AudioSampleRingBuffer>& record : slot.mFeedbackRecords)
                record->SetSampleRate(inSampleRate);
        };
        // Setting the rate may change a record the audio thread is writing, so it runs under the
        // handler's mutex when there is a handler to share it with.
        if (PlugInHandler* handler = HandlerOf(slotIndex))
            handler->RunExclusive(apply);
        else
            apply();
    }
}

// Accepts a global id, works out its slot and checks that the slot's current processor really
// takes this parameter. False means nothing was sent; true means applied or queued, not yet
// necessarily seen by the processor.
bool ProcessDataManager::SendValueToProcessor(std::uint32_t inParamId, const void* inData, std::uint32_t inSize)
{
    const std::uint32_t slot = InternalParamIds::GetParamIndex(inParamId) / kParamIdsPerSlot;
    if (slot >= kSlotCount || !HandlerOf(slot))
        return false;
    const ParamDescriptor& descriptor = mModifier.GetDescriptor(inParamId);
    if (descriptor.mName.empty() || !descriptor.mHasProcessorParam || descriptor.mProcessorParamId < 0 ||
        !descriptor.HasFlag(ParamFlags::kTransmittedToProcessor) ||
        descriptor.mProcessorIndex != mPlugIns.GetSlotProcessorId(slot))
        return false;

    const std::uint32_t processorParamId = static_cast<std::uint32_t>(descriptor.mProcessorParamId);
    if (descriptor.mData.IsFloat())
    {
        // A float parameter must arrive as exactly four bytes. The memcpy that follows avoids
        // assuming that the caller's pointer is aligned for a float.
        if (!inData || inSize != sizeof(float))
            return false;
        float value = 0.f;
        std::memcpy(&value, inData, sizeof(value));
        // The same rounding as for host automation in SetUpCorvaneProcessData, so the processor
        // gets the same step whichever way a value comes.
        value = ParamSteps::ToNearestStep(value, ParamSteps::ProcessorStepItems(inParamId, descriptor));
        SendProcessorParameter(slot, processorParamId, value);
        return true;
    }
    // Null is accepted with size 0, which sends an empty block; null with a size would be read by
    // the memcpy in SendProcessorData.
    if (!inData && inSize > 0)
        return false;
    SendProcessorData(slot, processorParamId, inData, inSize);
    return true;
}

// Takes the processor's own parameter id and no longer checks or rounds. Until audio has started
// the value can be set on the processor directly; after that it has to go through the ring.
void ProcessDataManager::SendProcessorParameter(std::uint32_t inSlot, std::uint32_t inProcessorParamId, float inValue)
{
    PlugInHandler* handler = inSlot < kSlotCount ? HandlerOf(inSlot) : nullptr;
    if (!handler)
        return;
    Slot& slot = *mSlots[inSlot];
    // Values waiting in the list go first, whatever the audio thread does.
    if (slot.mParamOverflow.empty() &&
        handler->ApplyBeforeAudioStarted([&](Processor::IProcessor_V3& ioProcessor) {
            ioProcessor.SetParameter(inProcessorParamId, inValue);
        }))
        return;
    QueueValue(slot, ValuePacket{inProcessorParamId, inValue});
}

// Follows the same two ways as SendProcessorParameter. On the direct way the processor reads the
// caller's memory; on the queued way a copy is made, because the caller's memory need not last
// until the next audio call.
void ProcessDataManager::SendProcessorData(std::uint32_t inSlot, std::uint32_t inProcessorParamId, const void* inData,
                                           std::uint32_t inSize)
{
    PlugInHandler* handler = inSlot < kSlotCount ? HandlerOf(inSlot) : nullptr;
    if (!handler)
        return;
    Slot& slot = *mSlots[inSlot];
    if (slot.mDataOverflow.empty() &&
        handler->ApplyBeforeAudioStarted([&](Processor::IProcessor_V3& ioProcessor) {
            ioProcessor.SetParameterData(inProcessorParamId, inData, inSize);
        }))
        return;

    // An empty block keeps a null pointer, which travels through the rings like any other and is
    // harmless to delete[].
    DataInPacket packet{inProcessorParamId, inSize, nullptr};
    if (inSize > 0)
    {
        packet.mData = new std::uint8_t[inSize];
        std::memcpy(packet.mData, inData, inSize);
    }
    QueueData(slot, packet);
}

void ProcessDataManager::SendMidiToProcessor(std::uint32_t inSlot, const Processor::MidiPacket& inEvent)
{
    if (inSlot >= kSlotCount)
        return;
    Slot& slot = *mSlots[inSlot];
    // Events do not wait in a list when the ring is full, unlike values and data: a note played
    // late is of no use, so it is counted and lost.
    if (!QueuesOf(slot).mMidiIn.Push(inEvent))
        slot.mDropped.fetch_add(1, std::memory_order_relaxed);
}

void ProcessDataManager::QueueValue(Slot& ioSlot, const ValuePacket& inValue)
{
    // Once one value waits, later ones must queue behind it even if the ring has room again.
    // Otherwise, with B waiting and C pushed straight in, the processor would get C before B and
    // end on the old value.
    if (!ioSlot.mParamOverflow.empty() || !QueuesOf(ioSlot).mParamIn.Push(inValue))
        ioSlot.mParamOverflow.push_back(inValue);
}

void ProcessDataManager::QueueData(Slot& ioSlot, const DataInPacket& inData)
{
    // The same order rule as in QueueValue. The block's ownership moves with the packet, to the
    // ring or to the list.
    if (!ioSlot.mDataOverflow.empty() || !QueuesOf(ioSlot).mDataIn.Push(inData))
        ioSlot.mDataOverflow.push_back(inData);
}

void ProcessDataManager::MoveOverflowIntoRings(Slot& ioSlot)
{
    // Values wait in the lists only after a push: the rings are there.
    if (ioSlot.mParamOverflow.empty() && ioSlot.mDataOverflow.empty())
        return;
    Queues& queues = QueuesOf(ioSlot);
    // Push comes before pop_front, so a value leaves the list only when the ring has taken it. A
    // full ring ends the loop and the rest waits for the next timer tick.
    while (!ioSlot.mParamOverflow.empty() && queues.mParamIn.Push(ioSlot.mParamOverflow.front()))
        ioSlot.mParamOverflow.pop_front();
    while (!ioSlot.mDataOverflow.empty() && queues.mDataIn.Push(ioSlot.mDataOverflow.front()))
        ioSlot.mDataOverflow.pop_front();
}

// Message thread only, as the single reader of mReturn. Its calls also make the room that
// SetUpCorvaneProcessData needs before it may take further blocks.
void ProcessDataManager::FreeReturnedData(Slot& ioSlot)
{
    if (!ioSlot.mQueuesOwner)
        return;
    std::uint8_t* data = nullptr;
    while (ioSlot.mQueuesOwner->mReturn.Pop(data))
        delete[] data;
}

// Applies everything still queued to the processor at once, since no audio call may come to fetch
// it. Nothing set by the user shortly before the stop is lost.
void ProcessDataManager::StopProcessing()
{
    for (std::uint32_t slotIndex = 0; slotIndex < kSlotCount; ++slotIndex)
    {
        Slot& slot = *mSlots[slotIndex];
        PlugInHandler* handler = HandlerOf(slotIndex);
        if (!handler)
            continue;
        // Under the handler's mutex the audio thread cannot be emptying the rings: this thread
        // takes its place as their reader.
        // Values wait in the lists only after a push, which makes the rings.
        Queues* queues = slot.mQueuesOwner.get();
        if (!queues)
            continue;
        handler->StopAudio([&](Processor::IProcessor_V3& ioProcessor) {
            ValuePacket value;
            // Ring before list: the ring holds the older values, so this keeps the order in which
            // they were sent. The data blocks below follow the same rule.
            while (queues->mParamIn.Pop(value))
                ioProcessor.SetParameter(value.mProcessorParamId, value.mValue);
            while (!slot.mParamOverflow.empty())
            {
                value = slot.mParamOverflow.front();
                slot.mParamOverflow.pop_front();
                ioProcessor.SetParameter(value.mProcessorParamId, value.mValue);
            }
            DataInPacket data;
            while (queues->mDataIn.Pop(data))
            {
                // Frees the block after the call, even if the processor throws. Here the block
                // need not go through mReturn, because this is already the thread that allocates
                // and frees.
                std::unique_ptr<std::uint8_t[]> owner(data.mData);
                ioProcessor.SetParameterData(data.mProcessorParamId, data.mData, data.mSize);
            }
            while (!slot.mDataOverflow.empty())
            {
                data = slot.mDataOverflow.front();
                slot.mDataOverflow.pop_front();
                std::unique_ptr<std::uint8_t[]> owner(data.mData);
                ioProcessor.SetParameterData(data.mProcessorParamId, data.mData, data.mSize);
            }
            // Notes of a stopped stream are not played later.
            Processor::MidiPacket event;
            while (queues->mMidiIn.Pop(event))
            {
            }
        });
        FreeReturnedData(slot);
    }
}

// Fills the parameter and data parts of the slot's record on the audio thread. The lists belong to
// the queues and are overwritten by the next call for the slot, and CollectOutputs must run in
// between, or the blocks taken here are forgotten.
void ProcessDataManager::SetUpCorvaneProcessData(std::uint32_t inSlot, const HostProcessData& inHost,
                                                 Processor::ProcessData_V3& ioSlotData)
{
    Slot& slot = *mSlots[inSlot];
    Queues* queues = slot.mQueues.load(std::memory_order_acquire);
    if (!queues)
    {
        // Processing without a set-up: nothing has room.
        ioSlotData.mParamChanges = nullptr;
        ioSlotData.mNumParamChanges = 0;
        ioSlotData.mParamDataChanges = nullptr;
        ioSlotData.mNumParamDataChanges = 0;
        if (inHost.mParamChanges && inHost.mNumParamChanges > 0)
            slot.mDropped.fetch_add(inHost.mNumParamChanges, std::memory_order_relaxed);
        return;
    }
    std::uint32_t dropped = 0;

    // Values of the controller first, at the start of the call.
    std::uint32_t count = 0;
    ValuePacket value;
    // The room test comes first: the other way round a value would be popped and then have no
    // place. What does not fit stays in the ring for the next call.
    while (count < kMaxParamChangesPerCall && queues->mParamIn.Pop(value))
        queues->mChanges[count++] = Processor::ParamChange{value.mProcessorParamId, 0, value.mValue};
    // Marks the border in mChanges: entries below it came from the controller, those from here on
    // from the host. MoveLoadEndAfterHostChanges depends on it.
    const std::uint32_t queued = count;

    // Host automation of this slot's parameters, with processor ids; a stepped parameter's value
    // as its nearest step.
    const std::vector<std::int32_t>& hostToProcessor = slot.mHostToProcessor;
    const std::vector<std::uint32_t>& hostStepItems = slot.mHostStepItems;
    // The size test also covers an unmapped slot, whose table is empty.
    auto isBound = [&](std::uint32_t inIndex) {
        return inIndex < hostToProcessor.size() && hostToProcessor[inIndex] >= 0;
    };
    // A change of a global host-visible id of this slot, when its processor has the parameter.
    auto addChange = [&](std::uint32_t inParamId, std::uint32_t inOffset, float inValue) {
        // Every slot sees the host's whole list and picks its own: id 2 * kParamIdsPerSlot + 7
        // passes only for slot 2, as index 7.
        if (InternalParamIds::IsInternalParam(inParamId) || inParamId / kParamIdsPerSlot != inSlot)
            return;
        const std::uint32_t index = inParamId % kParamIdsPerSlot;
        if (!isBound(index))
            return;
        // Host changes cannot be put off to the next call, so those beyond the limit are lost and
        // counted. Values queued by the controller have used up part of the same room.
        if (count == kMaxParamChangesPerCall)
        {
            ++dropped;
            return;
        }
        const float value =
            index < hostStepItems.size() ? ParamSteps::ToNearestStep(inValue, hostStepItems[index]) : inValue;
        queues->mChanges[count++] =
            Processor::ParamChange{static_cast<std::uint32_t>(hostToProcessor[index]), inOffset, value};
    };
    const bool mapping = mMapping.IsAccepted();
    // Held tab buttons keep slot-0 controllers from reaching the other slots. They count only
    // while mMapping is accepted.
    const bool tabHeld =
        mapping && (mMapping.IsTabButtonHeld(0) || mMapping.IsTabButtonHeld(1) || mMapping.IsTabButtonHeld(2));
    // Opens a bracket that EndMidiRouting closes after the loop. The loop may skip entries with
    // continue, but a return inside it would leave the routing open.
    if (mMidiRouter)
        mMidiRouter->BeginMidiRouting();
    for (std::uint32_t i = 0; inHost.mParamChanges && i < inHost.mNumParamChanges; ++i)
    {
        const Processor::ParamChange& change = inHost.mParamChanges[i];
        if (InternalParamIds::IsInternalParam(change.mId))
            continue;
        std::uint32_t paramId = change.mId;
        float value = change.mValue;
        if (paramId / kParamIdsPerSlot == inSlot && !isBound(paramId % kParamIdsPerSlot) && mMidiRouter)
        {
            // A MIDI controller value moves the parameter assigned to its controller and channel.
            std::uint32_t target = 0;
            float targetValue = value;
            if (mMidiRouter->RouteMidiControllerValue(inSlot, paramId, value, target, targetValue))
            {
                // The router has claimed this value, so it is not used under its old id either: a
                // target outside this slot, or an internal one, ends the handling of this change.
                if (target / kParamIdsPerSlot != inSlot || InternalParamIds::IsInternalParam(target))
                    continue;
                paramId = target;
                value = targetValue;
            }
        }
        addChange(paramId, change.mSampleOffset, value);

        // Slot-0 MIDI controllers go on to the slot instruments.
        if (inSlot != 0 && change.mId / kParamIdsPerSlot == 0 && !tabHeld)
        {
            // mSlotTargets is a member filled anew for each change, and addChange still filters
            // the targets by slot.
            mModifier.GetSlotTargetParamIds(change.mId, mSlotTargets);
            for (std::uint32_t t = 0; t < mSlotTargets.size(); ++t)
                addChange(mSlotTargets[t], change.mSampleOffset, change.mValue);
        }

        // A source moves its targets in the same block, computed on the published snapshot.
        if (mapping)
            for (const MappedChange& mapped : mMapping.ComputeChanges(paramId, value))
                addChange(mapped.mParamId, change.mSampleOffset, mapped.mValue);
    }
    if (mMidiRouter)
        mMidiRouter->EndMidiRouting();
    // Needs the complete list, so it runs after the loop and before the record is handed over.
    MoveLoadEndAfterHostChanges(slot, *queues, queued, count);
    ioSlotData.mParamChanges = queues->mChanges.data();
    ioSlotData.mNumParamChanges = count;

    // Data blocks are only taken while the return ring is sure to take them back.
    const std::uint32_t room =
        static_cast<std::uint32_t>(std::min<std::size_t>(kMaxDataChangesPerCall, queues->mReturn.FreeSpace()));
    std::uint32_t taken = 0;
    DataInPacket data;
    // With 3 free places in the return ring at most 3 blocks are taken, and the others wait. Only
    // this thread pushes to that ring, so the room found here cannot shrink before CollectOutputs
    // uses it.
    while (taken < room && queues->mDataIn.Pop(data))
    {
        queues->mDataChanges[taken] = Processor::ParamDataChange{data.mProcessorParamId, 0, data.mSize, data.mData};
        queues->mTakenData[taken] = data.mData;
        ++taken;
    }
    // Records what this call has borrowed; from here on CollectOutputs owes these blocks to the
    // return ring.
    queues->mNumTakenData = taken;
    ioSlotData.mParamDataChanges = queues->mDataChanges.data();
    ioSlotData.mNumParamDataChanges = taken;

    if (dropped > 0)
        slot.mDropped.fetch_add(dropped, std::memory_order_relaxed);
}

// Fills the MIDI part of the record: first the host's events with their offsets, then those sent
// from the message thread.
void ProcessDataManager::ProcessMidiEventInSlots(std::uint32_t inSlot, const HostProcessData& inHost,
                                                 Processor::ProcessData_V3& ioSlotData)
{
    Slot& slot = *mSlots[inSlot];
    Queues* queues = slot.mQueues.load(std::memory_order_acquire);
    if (!queues)
    {
        ioSlotData.mMidiEvents = nullptr;
        ioSlotData.mNumMidiEvents = 0;
        if (inHost.mMidiEvents && inHost.mNumMidiEvents > 0)
            slot.mDropped.fetch_add(inHost.mNumMidiEvents, std::memory_order_relaxed);
        return;
    }
    std::uint32_t count = 0;
    std::uint32_t dropped = 0;
    // While tab button 0 is held the keyboard picks parts instead of playing.
    const bool dropNotes = mMapping.IsTabButtonHeld(0);
    for (std::uint32_t i = 0; inHost.mMidiEvents && i < inHost.mNumMidiEvents; ++i)
    {
        // Skipped notes are left out on purpose and do not count as dropped. Controllers and other
        // messages still pass.
        if (dropNotes && IsNoteEvent(inHost.mMidiEvents[i]))
            continue;
        if (count == kMaxMidiEventsPerCall)
        {
            ++dropped;
            continue;
        }
        queues->mMidiEvents[count++] = inHost.mMidiEvents[i];
    }
    Processor::MidiPacket event;
    // As with the values, room is tested before popping, so queued events that do not fit are
    // played in the next call instead of being lost.
    while (count < kMaxMidiEventsPerCall && queues->mMidiIn.Pop(event))
    {
        // The event was not timed against this call's audio, so it takes effect at the first
        // sample.
        event.mSampleOffset = 0;
        queues->mMidiEvents[count++] = event;
    }
    ioSlotData.mMidiEvents = queues->mMidiEvents.data();
    ioSlotData.mNumMidiEvents = count;
    if (dropped > 0)
        slot.mDropped.fetch_add(dropped, std::memory_order_relaxed);
}

void ProcessDataManager::MoveLoadEndAfterHostChanges(const Slot& inSlot, Queues& ioQueues, std::uint32_t inQueued,
                                                     std::uint32_t inCount)
{
    // With inQueued equal to inCount there are no host changes to move behind. Example for the
    // rest: queued A, End, B and host H1 at offset 10, H2 at 64 become A, B, H1, H2, End at 64.
    if (inSlot.mPresetLoadingId < 0 || inQueued == inCount)
        return;
    const auto loading = static_cast<std::uint32_t>(inSlot.mPresetLoadingId);
    // The controller ends a preset load right after it performed the preset's values; the host
    // hands them over in this call, after the controller's own values. The end goes after them,
    // so that the processor takes the whole preset as one load (no linked channel mirrors it).
    for (std::uint32_t i = inQueued; i-- > 0;)
    {
        // Searches backwards because only the last queued value of this parameter tells the
        // present state. It is copied, as the shift below overwrites its place.
        const Processor::ParamChange change = ioQueues.mChanges[i];
        if (change.mId != loading)
            continue;
        if (change.mValue == 1.f)
            return; // a load still under way
        // Host changes need not come sorted after mapping and routing have added theirs, so the
        // largest offset is searched for instead of taking the last one.
        std::uint32_t lastOffset = 0;
        for (std::uint32_t k = inQueued; k < inCount; ++k)
            lastOffset = std::max(lastOffset, ioQueues.mChanges[k].mSampleOffset);
        // Closes the gap by moving all later entries down one place, which keeps their order. The
        // count does not change, since the freed last place takes the end value.
        std::move(ioQueues.mChanges.begin() + i + 1, ioQueues.mChanges.begin() + inCount, ioQueues.mChanges.begin() + i);
        ioQueues.mChanges[inCount - 1] = Processor::ParamChange{change.mId, lastOffset, change.mValue};
        return;
    }
}

// Must follow each processed record. Host-visible changes go into ioHostChanges, which may be
// null, and all outputs go to the message thread for the controller.
void ProcessDataManager::CollectOutputs(std::uint32_t inSlot, const Processor::ProcessData_V3& inSlotData,
                                        HostOutputChanges* ioHostChanges)
{
    Slot& slot = *mSlots[inSlot];
    // The processor's own changes of host-visible parameters are the host's business too.
    for (std::uint32_t i = 0; ioHostChanges && inSlotData.mOutParamChanges && i < inSlotData.mNumOutParamChanges; ++i)
    {
        const Processor::ParamChange& change = inSlotData.mOutParamChanges[i];
        if (change.mId >= slot.mProcessorToHost.size() || slot.mProcessorToHost[change.mId] < 0)
            continue;
        // A full host list costs only the host's copy of the change; the controller's copy is
        // still pushed below.
        if (ioHostChanges->mCount >= ioHostChanges->mCapacity)
        {
            slot.mDropped.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        const auto index = static_cast<std::uint32_t>(slot.mProcessorToHost[change.mId]);
        // Translates back from the processor's id: one bound to index 7 of slot 2 leaves as 2 *
        // kParamIdsPerSlot + 7, at the start of the call.
        ioHostChanges->mChanges[ioHostChanges->mCount++] =
            Processor::ParamChange{inSlot * kParamIdsPerSlot + index, 0, change.mValue};
    }
    Queues* queues = slot.mQueues.load(std::memory_order_acquire);
    if (!queues)
    {
        const std::uint32_t outputs = (inSlotData.mOutParamChanges ? inSlotData.mNumOutParamChanges : 0) +
                                      (inSlotData.mOutParamDataChanges ? inSlotData.mNumOutParamDataChanges : 0);
        if (outputs > 0)
            slot.mDropped.fetch_add(outputs, std::memory_order_relaxed);
        return;
    }
    std::uint32_t dropped = 0;

    for (std::uint32_t i = 0; inSlotData.mOutParamChanges && i < inSlotData.mNumOutParamChanges; ++i)
    {
        const Processor::ParamChange& change = inSlotData.mOutParamChanges[i];
        if (!queues->mValueOut.Push(ValuePacket{change.mId, change.mValue}))
            ++dropped;
    }
    for (std::uint32_t i = 0; inSlotData.mOutParamDataChanges && i < inSlotData.mNumOutParamDataChanges; ++i)
    {
        const Processor::ParamDataChange& change = inSlotData.mOutParamDataChanges[i];
        // Gives the packet's place inside the ring, so the block is copied once. The size is
        // checked first because mBytes has a fixed length.
        DataOutPacket* packet = change.mSize <= kMaxOutputDataSize ? queues->mDataOut.BeginWrite() : nullptr;
        // Leaving here without CommitWrite keeps the place unpublished, so the reader never sees a
        // packet that was not filled.
        if (!packet || (!change.mData && change.mSize > 0))
        {
            ++dropped;
            continue;
        }
        packet->mProcessorParamId = change.mId;
        packet->mSize = static_cast<std::uint32_t>(change.mSize);
        if (change.mSize > 0)
            std::memcpy(packet->mBytes, change.mData, change.mSize);
        queues->mDataOut.CommitWrite();
    }

    // The call's data blocks go back to be freed where they were allocated.
    for (std::uint32_t i = 0; i < queues->mNumTakenData; ++i)
        if (!queues->mReturn.Push(queues->mTakenData[i]))
            ++dropped;
    // The blocks now belong to the return ring. Without the reset the destructor would free them a
    // second time.
    queues->mNumTakenData = 0;

    if (dropped > 0)
        slot.mDropped.fetch_add(dropped, std::memory_order_relaxed);
}

// The order matters: returned blocks are freed first to make room, outputs are drained before
// polling so that mLastValues is up to date, and drops come last to include what this round found.
void ProcessDataManager::timerCallback()
{
    for (std::uint32_t slotIndex = 0; slotIndex < kSlotCount; ++slotIndex)
    {
        Slot& slot = *mSlots[slotIndex];
        FreeReturnedData(slot);
        MoveOverflowIntoRings(slot);
        DrainOutputs(slotIndex, slot);
        PollEngineListeners(slotIndex, slot);
        PublishStreams(slotIndex, slot);
        ReportDrops(slotIndex, slot);
    }
}

// Throws away output values the controller has not yet seen, so that they cannot overwrite newer
// state. Data packets stay queued, and mLastValues is left as it was.
void ProcessDataManager::DiscardPendingReports()
{
    for (std::uint32_t slotIndex = 0; slotIndex < kSlotCount; ++slotIndex)
    {
        if (Queues* queues = mSlots[slotIndex]->mQueuesOwner.get())
        {
            ValuePacket value;
            while (queues->mValueOut.Pop(value))
            {
            }
        }
    }
}

void ProcessDataManager::DrainOutputs(std::uint32_t inSlot, Slot& ioSlot)
{
    Queues* queues = ioSlot.mQueuesOwner.get();
    if (!queues)
        return;
    ValuePacket value;
    while (queues->mValueOut.Pop(value))
    {
        std::uint32_t paramId = 0;
        // A processor parameter without a global id has nobody to report to, so its value is
        // passed over and does not count as dropped.
        if (!ToGlobalId(inSlot, value.mProcessorParamId, paramId))
            continue;
        ioSlot.mLastValues[paramId] = value.mValue;
        Report(paramId, &value.mValue, sizeof(value.mValue));
    }
    // The packet is read in place and stays valid only until EndRead, so Report has to come before
    // it. EndRead runs for unknown ids too, or the loop would meet the same packet again.
    while (const DataOutPacket* packet = queues->mDataOut.BeginRead())
    {
        std::uint32_t paramId = 0;
        if (ToGlobalId(inSlot, packet->mProcessorParamId, paramId))
            Report(paramId, packet->mBytes, packet->mSize);
        queues->mDataOut.EndRead();
    }
}

// Asks the processor for parameters that are listened to but may change without an output change,
// and reports those that differ from the last known value.
void ProcessDataManager::PollEngineListeners(std::uint32_t inSlot, Slot& ioSlot)
{
    PlugInHandler* handler = HandlerOf(inSlot);
    if (!handler || !mModifier.GetParamDescProxy().IsSlotMapped(inSlot))
        return;
    const std::int32_t processorId = mPlugIns.GetSlotProcessorId(inSlot);
    const InstrumentParamDesc& table = mModifier.GetInstrumentParamDesc(inSlot);
    for (const std::uint32_t localId : table.GetEngineListenerParams())
    {
        const ParamDescriptor& descriptor = table.GetDescriptor(localId);
        if (!descriptor.mData.IsFloat() || descriptor.mProcessorParamId < 0 || descriptor.mProcessorIndex != processorId)
            continue;
        float value = 0.f;
        if (!handler->GetParameter(static_cast<std::uint32_t>(descriptor.mProcessorParamId), value))
            continue;
        const std::uint32_t paramId = GlobalId(inSlot, localId);
        const auto last = ioSlot.mLastValues.find(paramId);
        // The first poll finds no entry and so always reports; after that an unchanged value stays
        // quiet.
        if (last != ioSlot.mLastValues.end() && last->second == value)
            continue;
        ioSlot.mLastValues[paramId] = value;
        Report(paramId, &value, sizeof(value));
    }
}

// Tells the controller where the feedback records are. What is sent is the pointer itself,
// sizeof(void*) bytes, not the samples, which is why records are never removed.
void ProcessDataManager::PublishStreams(std::uint32_t inSlot, Slot& ioSlot)
{
    if (!HandlerOf(inSlot) || !mModifier.GetParamDescProxy().IsSlotMapped(inSlot))
        return;
    const std::int32_t processorId = mPlugIns.GetSlotProcessorId(inSlot);
    const InstrumentParamDesc& table = mModifier.GetInstrumentParamDesc(inSlot);
    for (const std::uint32_t localId : table.GetStreamParams())
    {
        const ParamDescriptor& descriptor = table.GetDescriptor(localId);
        // A stream id picks the feedback channel: with a count of 2 only ids 0 and 1 are
        // published, even if older records beyond them still exist.
        if (descriptor.mProcessorIndex != processorId || descriptor.mStreamId < 0 ||
            static_cast<std::uint32_t>(descriptor.mStreamId) >= ioSlot.mFeedbackCount)
            continue;
        const void* address = ioSlot.mFeedbackRecords[static_cast<std::size_t>(descriptor.mStreamId)].get();
        const std::uint32_t paramId = GlobalId(inSlot, localId);
        const auto published = ioSlot.mPublished.find(paramId);
        // Sends each address once. After UnpublishStreams the stored null differs from the record,
        // so the next timer tick publishes it again.
        if (published != ioSlot.mPublished.end() && published->second == address)
            continue;
        ioSlot.mPublished[paramId] = address;
        Report(paramId, &address, sizeof(address));
    }
}

// Takes the addresses back by reporting null for each. The receiver must stop reading the records
// by then if they are about to go away with this object.
void ProcessDataManager::UnpublishStreams()
{
    for (std::unique_ptr<Slot>& slot : mSlots)
    {
        for (auto& published : slot->mPublished)
        {
            if (!published.second)
                continue;
            // The entry is kept as null instead of erased: a second call then reports nothing, and
            // the map is not changed while it is being walked.
            published.second = nullptr;
            const void* none = nullptr;
            Report(published.first, &none, sizeof(none));
        }
    }
}

void ProcessDataManager::ReportDrops(std::uint32_t inSlot, Slot& ioSlot)
{
    // Reads and clears in one step, so a drop counted by the audio thread at that moment lands
    // either in this report or in the next.
    std::uint32_t dropped = ioSlot.mDropped.exchange(0, std::memory_order_relaxed);
    if (PlugInHandler* handler = HandlerOf(inSlot))
        dropped += handler->TakeDroppedOutputCount();
    if (dropped > 0)
        wlog::Log("process", kLogError, "[Processor] slot ", inSlot, ": ", dropped,
                  " values, events or outputs could not be passed on (queues full)");
}

void ProcessDataManager::Report(std::uint32_t inParamId, const void* inData, std::uint32_t inSize)
{
    // Without a sender reports vanish silently, though the callers have already noted the value as
    // sent.
    if (mSender)
        mSender->SendValueToController(inParamId, inData, inSize);
}

std::uint32_t ProcessDataManager::GetFeedbackRecordCount(std::uint32_t inSlot) const
{
    return inSlot < kSlotCount ? mSlots[inSlot]->mFeedbackCount : 0;
}

AudioSampleRingBuffer* ProcessDataManager::GetFeedbackRecord(std::uint32_t inSlot, std::uint32_t inChannel) const
{
    // Tests against mFeedbackCount and not the vector's size, so a record left over from an
    // earlier processor is not handed out.
    if (inSlot >= kSlotCount || inChannel >= mSlots[inSlot]->mFeedbackCount)
        return nullptr;
    return mSlots[inSlot]->mFeedbackRecords[inChannel].get();
}

// Reads the table without the handler's mutex, so it must not run at the same time as AttachSlots,
// which swaps it. -1 stands for a bad slot or index as well as for an unbound parameter.
std::int32_t ProcessDataManager::GetHostProcessorParamId(std::uint32_t inSlot, std::uint32_t inVstIndex) const
{
    if (inSlot >= kSlotCount || inVstIndex >= mSlots[inSlot]->mHostToProcessor.size())
        return -1;
    return mSlots[inSlot]->mHostToProcessor[inVstIndex];
}

} // namespace WrapperLib
} // namespace Corvane
