#pragma once

#include "jucecorvanelib/src/Midi/MidiConfigManager.h"
#include "jucecorvanelib/src/Midi/MidiTakeOver.h"
#include "jucecorvanelib/src/Midi/TakeOverResets.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// What the audio thread routes incoming controller values with: copies of both current
// configurations and the global take-over mode. Never changed once published.
struct SMidiRoutingTables
{
    MidiAssignmentConfig mUser;
    MidiAssignmentConfig mController;
    std::int32_t mGlobalTakeOverMode = kTakeOverNone;
};

// Hands the audio thread the manager's routing tables without locks: the message thread
// publishes a new immutable copy through an atomic pointer after every change; the audio thread
// (one reader) announces the copy it holds in a hazard pointer while it routes. A replaced copy
// is freed on the message thread at the next Publish or Collect, once the reader's hazard pointer
// no longer names it; copies still held wait for a later round.
class MidiRoutingPublisher
{
public:
    MidiRoutingPublisher() = default;
    ~MidiRoutingPublisher();
    MidiRoutingPublisher(const MidiRoutingPublisher&) = delete;
    MidiRoutingPublisher& operator=(const MidiRoutingPublisher&) = delete;

    // Message thread.
    void Publish(const MidiConfigManager& inManager);
    void Collect();
    std::size_t GetRetiredCount() const { return mRetired.size(); }

    // Audio thread: the tables to route with until Release (null before the first Publish).
    const SMidiRoutingTables* Acquire();
    void Release();

private:
    std::atomic<SMidiRoutingTables*> mCurrent{nullptr};
    std::atomic<SMidiRoutingTables*> mInUse{nullptr};
    std::vector<std::unique_ptr<SMidiRoutingTables>> mRetired;
};

// The audio thread's side: its own take-over states (reset when the manager asks through its
// reset signal) and the routing of incoming values over the published tables.
class MidiAudioRouter
{
public:
    // Both must outlive the router.
    MidiAudioRouter(MidiRoutingPublisher& inPublisher, TakeOverResetSignal& inResets);
    ~MidiAudioRouter();
    MidiAudioRouter(const MidiAudioRouter&) = delete;
    MidiAudioRouter& operator=(const MidiAudioRouter&) = delete;

    // Around the values of one processing call.
    void BeginBlock();
    void EndBlock();

    // One incoming value; inCurrentValue(paramId) -> the parameter's normalised value. True when
    // the parameter outParamId is to be set to outValue. No allocation, lock, log or throw.
    template <typename CurrentValue>
    bool Route(std::int32_t inController, std::int32_t inChannel, float inIncoming, CurrentValue&& inCurrentValue,
               std::int32_t& outParamId, float& outValue)
    {
        outParamId = -1;
        if (!mTables)
            return false;
        const MidiTakeOver::SSlotLookUp slot =
            MidiTakeOver::LookUp(mTables->mUser, &mTables->mController, inController, inChannel);
        outParamId = slot.paramId;
        if (slot.paramId == -1)
            return false;
        TakeOverState& state = mStates[MidiAssignmentConfig::GetIndex(inController, inChannel)];
        return MidiTakeOver::Route(slot, mTables->mGlobalTakeOverMode, &state, inIncoming,
                                   inCurrentValue(slot.paramId), outValue);
    }

    const TakeOverState& GetTakeOverState(std::int32_t inSlot) const { return mStates[inSlot]; }

private:
    MidiRoutingPublisher& mPublisher;
    TakeOverResetSignal& mResets;
    const SMidiRoutingTables* mTables = nullptr;
    std::uint32_t mSeenGeneration = 0;
    std::unique_ptr<TakeOverState[]> mStates;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
