#pragma once

#include "processor/include/ProcessorInterface.h"
#include "wrapperlib/src/Contents/AudioSampleRingBuffer.h"
#include "wrapperlib/src/CorvaneProcessor/HostProcessData.h"
#include "wrapperlib/src/CorvaneProcessor/IControllerValueSender.h"
#include "wrapperlib/src/CorvaneProcessor/IMidiControllerRouter.h"
#include "wrapperlib/src/CorvaneProcessor/MappingProcessorSide.h"
#include "wrapperlib/src/CorvaneProcessor/SpscRing.h"
#include "wrapperlib/src/Params/IParametersModifier.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace Corvane {
namespace WrapperLib {

class IParametersModifier;
class PlugInHandler;
class PlugInsManager;

// The values between the message thread and the audio thread, per slot.
//
// Towards the processor: before the audio thread has begun processing a slot, values are applied
// to its processor directly; afterwards they go through the slot's parameter, data and MIDI input
// rings, which the audio thread empties into the slot's processing record (SetUpCorvaneProcessData,
// ProcessMidiEventInSlots). The switch is race-free (PlugInHandler::ApplyBeforeAudioStarted). A
// full ring does not lose values: they wait, in order, in a message-thread list that the value
// pump moves on. Data blocks are copied on the message thread, handed to the processor on the
// audio thread and come back through the return ring to be freed on the message thread.
//
// Back to the controller: the audio thread puts the processor's output changes into the value
// output ring (256) and copies its output data into the data output ring (256). The value pump
// (timerCallback, every 20 ms on the message thread) drains both, polls GetParameter for the
// engine-listener parameters and reports changed values, publishes the addresses of the feedback
// records of stream parameters, and frees returned data blocks. Everything it reports goes to the
// IControllerValueSender as (global parameter id, bytes).
//
// Message-thread calls run one at a time (the caller serialises them); audio-thread calls run
// inside the slot handler's AudioScope. Nothing on the audio thread allocates, frees or blocks.
class ProcessDataManager
{
public:
    static constexpr std::uint32_t kSlotCount = 3;
    static constexpr std::size_t kParamInRingSize = 4096;
    static constexpr std::size_t kDataInRingSize = 1024;
    static constexpr std::size_t kMidiInRingSize = 1024;
    static constexpr std::size_t kValueOutRingSize = 256;
    static constexpr std::size_t kDataOutRingSize = 256;
    static constexpr std::size_t kReturnRingSize = 4096;
    // Bytes of one output data change kept by the data output ring.
    static constexpr std::uint32_t kMaxOutputDataSize = 1024;
    // The most one processing record carries (the processor contract).
    static constexpr std::uint32_t kMaxParamChangesPerCall = 16384;
    static constexpr std::uint32_t kMaxDataChangesPerCall = 4096;
    static constexpr std::uint32_t kMaxMidiEventsPerCall = 4096;

    struct ValuePacket
    {
        std::uint32_t mProcessorParamId = 0;
        float mValue = 0.f;
    };
    struct DataInPacket
    {
        std::uint32_t mProcessorParamId = 0;
        std::uint32_t mSize = 0;
        std::uint8_t* mData = nullptr; // allocated and freed on the message thread
    };
    struct DataOutPacket
    {
        std::uint32_t mProcessorParamId = 0;
        std::uint32_t mSize = 0;
        std::uint8_t mBytes[kMaxOutputDataSize];
    };

    // Both must outlive the manager.
    ProcessDataManager(PlugInsManager& inPlugIns, IParametersModifier& inModifier);
    ~ProcessDataManager();
    ProcessDataManager(const ProcessDataManager&) = delete;
    ProcessDataManager& operator=(const ProcessDataManager&) = delete;

    // --- Message thread

    // Null: reports are dropped.
    void SetValueSender(IControllerValueSender* inSender) { mSender = inSender; }
    // Null: values of the MIDI controller parameters move nothing. Set before processing starts.
    void SetMidiRouter(IMidiControllerRouter* inRouter) { mMidiRouter = inRouter; }
    // The identity of the controller's mapping manager ("ContToProc"): host changes of its sources
    // move their targets only while it names a manager alive in this process (0 or any other
    // value turns mapping off). Safe while the audio thread processes.
    bool AcceptMappingManager(std::uint64_t inIdentity) { return mMapping.Accept(inIdentity); }
    bool IsMappingAccepted() const { return mMapping.IsAccepted(); }

    // After the processors are loaded (and again after a slot changes processor): builds each
    // slot's host-id table and its feedback records (one per feedback channel of the slot's
    // processor), handed to the processor's handler. Records stay at their address for the
    // manager's life.
    void AttachSlots();
    // Each host set-up: every feedback record gets the rate (its ring replaced when the rate
    // differs), under the slot handler's mutex. The first one also makes the rings and the lists
    // of the processing records; until then a processing call passes nothing on (it counts as
    // dropped), and the first value queued makes them instead.
    void SetSampleRate(float inSampleRate);

    // A value from the controller for a global parameter id (host-visible or internal): goes to
    // the processor parameter its descriptor is bound to, as a float (4 bytes, float descriptor)
    // or as data. False when the descriptor is not bound to a processor parameter of a loaded
    // slot, is not transmitted to the processor, or the bytes do not fit its kind.
    bool SendValueToProcessor(std::uint32_t inParamId, const void* inData, std::uint32_t inSize);
    // The same with processor ids.
    void SendProcessorParameter(std::uint32_t inSlot, std::uint32_t inProcessorParamId, float inValue);
    void SendProcessorData(std::uint32_t inSlot, std::uint32_t inProcessorParamId, const void* inData,
                           std::uint32_t inSize);
    // MIDI waits for the next processing call (no direct path).
    void SendMidiToProcessor(std::uint32_t inSlot, const Processor::MidiPacket& inEvent);

    // Processing has stopped (setProcessing(false) / setActive(false)): for each slot, under its
    // handler's mutex, the queued values and data are applied directly (queued MIDI is dropped)
    // and later values are applied directly until the audio thread processes again.
    void StopProcessing();

    // The value pump; call every 20 ms.
    void timerCallback();
    // Drops the values the processors reported and the pump has not passed on yet: a state
    // applied now supersedes them. Called where the pump is, never beside it.
    void DiscardPendingReports();
    // Sends null for every published feedback address (before the records may go away).
    void UnpublishStreams();

    // --- Audio thread, inside the slot handler's AudioScope

    // Fills the slot's processing record: the queued controller values (offset 0), then the host's
    // parameter changes of this slot with processor ids (host order and offsets kept; a MIDI
    // controller value becomes a change of the parameter assigned to it, at its offset; changes of
    // parameters not bound to this slot's processor are skipped), then the queued data changes.
    // A host change also reaches, at its offset, the slot parameters a slot-0 MIDI controller
    // parameter is forwarded to (not while a tab button of the mapping manager is held) and the
    // targets the accepted mapping manager's snapshot gives for a source.
    void SetUpCorvaneProcessData(std::uint32_t inSlot, const HostProcessData& inHost,
                                 Processor::ProcessData_V3& ioSlotData);
    // The host's MIDI events, then the queued MIDI events (offset 0), into the record. Host notes
    // are dropped while tab button 0 of the mapping manager is held.
    void ProcessMidiEventInSlots(std::uint32_t inSlot, const HostProcessData& inHost,
                                 Processor::ProcessData_V3& ioSlotData);
    // After processing: output changes and data into the output rings, the call's data blocks into
    // the return ring; the output changes of host-visible parameters also into ioHostChanges
    // (global ids) when given.
    void CollectOutputs(std::uint32_t inSlot, const Processor::ProcessData_V3& inSlotData,
                        HostOutputChanges* ioHostChanges);

    // --- Queries

    std::uint32_t GetFeedbackRecordCount(std::uint32_t inSlot) const;
    // Null out of range.
    AudioSampleRingBuffer* GetFeedbackRecord(std::uint32_t inSlot, std::uint32_t inChannel) const;
    // The processor parameter a host-visible index of the slot reaches, or -1 (after AttachSlots).
    std::int32_t GetHostProcessorParamId(std::uint32_t inSlot, std::uint32_t inVstIndex) const;

private:
    struct Queues;
    struct Slot;

    PlugInHandler* HandlerOf(std::uint32_t inSlot) const;
    // Message thread: the slot's rings and lists, made at the first call.
    static Queues& QueuesOf(Slot& ioSlot);
    void QueueValue(Slot& ioSlot, const ValuePacket& inValue);
    // Audio thread: the end of a preset load among the controller's values of the call (the
    // first inQueued of inCount changes) moved after the host's changes.
    static void MoveLoadEndAfterHostChanges(const Slot& inSlot, Queues& ioQueues, std::uint32_t inQueued,
                                            std::uint32_t inCount);
    void QueueData(Slot& ioSlot, const DataInPacket& inData);
    void MoveOverflowIntoRings(Slot& ioSlot);
    void FreeReturnedData(Slot& ioSlot);
    void DrainOutputs(std::uint32_t inSlot, Slot& ioSlot);
    void PollEngineListeners(std::uint32_t inSlot, Slot& ioSlot);
    void PublishStreams(std::uint32_t inSlot, Slot& ioSlot);
    void ReportDrops(std::uint32_t inSlot, Slot& ioSlot);
    void Report(std::uint32_t inParamId, const void* inData, std::uint32_t inSize);
    bool ToGlobalId(std::uint32_t inSlot, std::uint32_t inProcessorParamId, std::uint32_t& outParamId) const;

    PlugInsManager& mPlugIns;
    IParametersModifier& mModifier;
    IControllerValueSender* mSender = nullptr;
    IMidiControllerRouter* mMidiRouter = nullptr;
    std::array<std::unique_ptr<Slot>, kSlotCount> mSlots;
    MappingProcessorSide mMapping;
    // Audio thread: the forwarding targets of one change.
    IParametersModifier::SlotTargetList mSlotTargets;
};

} // namespace WrapperLib
} // namespace Corvane
