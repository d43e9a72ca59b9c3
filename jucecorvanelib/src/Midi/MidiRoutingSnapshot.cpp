#include "jucecorvanelib/src/Midi/MidiRoutingSnapshot.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

MidiRoutingPublisher::~MidiRoutingPublisher()
{
    // The reader is gone by now.
    delete mCurrent.exchange(nullptr);
}

void MidiRoutingPublisher::Publish(const MidiConfigManager& inManager)
{
    auto tables = std::make_unique<SMidiRoutingTables>();
    tables->mUser = inManager.GetCurrentConfig();
    tables->mController = inManager.GetCurrentControllerConfig();
    tables->mGlobalTakeOverMode = inManager.GetGlobalTakeOverMode();
    mRetired.reserve(mRetired.size() + 1);
    SMidiRoutingTables* previous = mCurrent.exchange(tables.release(), std::memory_order_seq_cst);
    if (previous)
        mRetired.emplace_back(previous);
    Collect();
}

void MidiRoutingPublisher::Collect()
{
    // Sequentially consistent with Acquire: a copy taken off mCurrent before this load is either
    // seen here in mInUse or was re-checked by the reader and dropped.
    const SMidiRoutingTables* inUse = mInUse.load(std::memory_order_seq_cst);
    mRetired.erase(std::remove_if(mRetired.begin(), mRetired.end(),
                                  [inUse](const std::unique_ptr<SMidiRoutingTables>& inTables) {
                                      return inTables.get() != inUse;
                                  }),
                   mRetired.end());
}

const SMidiRoutingTables* MidiRoutingPublisher::Acquire()
{
    SMidiRoutingTables* tables = mCurrent.load(std::memory_order_seq_cst);
    for (;;)
    {
        mInUse.store(tables, std::memory_order_seq_cst);
        SMidiRoutingTables* again = mCurrent.load(std::memory_order_seq_cst);
        if (again == tables)
            return tables;
        tables = again; // a publish came in between: announce the newer copy
    }
}

void MidiRoutingPublisher::Release()
{
    mInUse.store(nullptr, std::memory_order_release);
}

MidiAudioRouter::MidiAudioRouter(MidiRoutingPublisher& inPublisher, TakeOverResetSignal& inResets)
    : mPublisher(inPublisher), mResets(inResets),
      mStates(new TakeOverState[MidiAssignmentConfig::kNbAssignableControllers])
{
}

MidiAudioRouter::~MidiAudioRouter() = default;

void MidiAudioRouter::BeginBlock()
{
    mResets.Consume(mStates.get(), mSeenGeneration);
    mTables = mPublisher.Acquire();
}

void MidiAudioRouter::EndBlock()
{
    mTables = nullptr;
    mPublisher.Release();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
