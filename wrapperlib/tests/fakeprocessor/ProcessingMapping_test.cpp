#include "wrapperlib/tests/fakeprocessor/MappingTestSupport.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDir.h"

#include <thread>

namespace {
namespace ProcessingMapping_test {

using namespace ProcessingTest;
using namespace FakeProcessorTest;

namespace {

constexpr std::uint32_t kBlock = 32;

class ProcessingMappingTest : public ProcessingFixture
{
protected:
    void SetUp() override
    {
        ProcessingFixture::SetUp();
        WriteMappingConfig(mResources.Path());
    }

    std::unique_ptr<Host> MakeHost()
    {
        auto host = MakeMappingHost();
        EXPECT_TRUE(host->mLoaded);
        return host;
    }

    // One host call of 64 frames (processed blocks 0 and 1 after the first call) with the changes
    // and events given; the fake processor's SetParameter calls of inProcessorId it caused.
    std::vector<CallRecord> Run(Host& ioHost, std::vector<Processor::ParamChange> inChanges,
                                std::uint32_t inProcessorId, std::vector<Processor::MidiPacket> inEvents = {})
    {
        const std::uint32_t from = mControl->mNumCalls.load();
        mRunStartBlock = mControl->mBlocks.load();
        HostProcessData data = mBuffers.Call(64);
        data.mParamChanges = inChanges.data();
        data.mNumParamChanges = static_cast<std::uint32_t>(inChanges.size());
        data.mMidiEvents = inEvents.data();
        data.mNumMidiEvents = static_cast<std::uint32_t>(inEvents.size());
        ioHost.mMixer.Process(data);
        std::vector<CallRecord> calls;
        for (std::uint32_t i = from; i < mControl->mNumCalls.load(); ++i)
            if (mControl->mCalls[i].mCall == kCallSetParameter && mControl->mCalls[i].mId == inProcessorId)
                calls.push_back(mControl->mCalls[i]);
        mLastMidi.clear();
        for (std::uint32_t i = from; i < mControl->mNumCalls.load(); ++i)
            if (mControl->mCalls[i].mCall == kCallProcessMidiEvent)
                mLastMidi.push_back(mControl->mCalls[i]);
        return calls;
    }

    testsupport::TempDir mResources;
    Buffers mBuffers;
    std::vector<CallRecord> mLastMidi;
    std::uint32_t mRunStartBlock = 0;
};

} // namespace

TEST_F(ProcessingMappingTest, OnlyALiveManagerOfThisProcessMapsAndASourceMovesItsTargetInItsBlock)
{
    auto host = MakeHost();
    auto peer = std::make_unique<ControllerSide>();
    ASSERT_EQ(peer->mManager->GetMappingTarget(kHostSrc), kHostOffset);

    // Identities that name no live manager: mapping stays off, the source moves nothing.
    std::uint64_t destroyed = 0;
    {
        ControllerSide gone;
        destroyed = gone.Identity();
    }
    struct Case
    {
        const char* mWhat;
        std::uint64_t mIdentity;
        bool mAccepted;
    };
    const Case cases[] = {{"random value", 0x5eed5eed5eedull, false},
                          {"zero", 0, false},
                          {"destroyed manager", destroyed, false},
                          {"live manager", peer->Identity(), true}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(host->mData.AcceptMappingManager(c.mIdentity), c.mAccepted) << c.mWhat;
        const auto calls = Run(*host, {Processor::ParamChange{kHostSrc, 40, 0.25f}}, kOffsetId);
        if (!c.mAccepted)
        {
            EXPECT_TRUE(calls.empty()) << c.mWhat;
            continue;
        }
        // Base 0 (the target's value) + (2 x 1.0 - 1) x 0.25, in the block of the source's
        // offset (the call's second).
        ASSERT_EQ(calls.size(), 1u) << c.mWhat;
        EXPECT_FLOAT_EQ(calls[0].mValue, 0.25f);
        EXPECT_EQ(calls[0].mBlock - mRunStartBlock, 1u);
    }

    // The amount and the target's base as the controller last published them.
    peer->mController.Change("Amount1", 0.0f);
    peer->mController.Change("HostOffset", 0.75f);
    auto calls = Run(*host, {Processor::ParamChange{kHostSrc, 0, 0.5f}}, kOffsetId);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].mValue, 0.25f);

    // A direct link gives its target the incoming value.
    calls = Run(*host, {Processor::ParamChange{kHostLink, 3, 0.125f}}, kGainId);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].mValue, 0.125f);

    // The manager going away empties what the processor reads, even while it is still accepted.
    peer.reset();
    EXPECT_TRUE(Run(*host, {Processor::ParamChange{kHostSrc, 0, 1.0f}}, kOffsetId).empty());
    EXPECT_FALSE(host->mData.AcceptMappingManager(destroyed));
}

TEST_F(ProcessingMappingTest, TabButtonZeroDropsHostNotesButNotMapping)
{
    auto host = MakeHost();
    ControllerSide peer;
    ASSERT_TRUE(host->mData.AcceptMappingManager(peer.Identity()));
    Processor::MidiPacket note{};
    note.mStatus = 0x90;
    note.mData1 = 60;
    Processor::MidiPacket controller{};
    controller.mStatus = 0xB0;
    controller.mData1 = 1;

    Run(*host, {}, kOffsetId, {note, controller});
    EXPECT_EQ(mLastMidi.size(), 2u);

    peer.mManager->GetShare().mTabButtonHeld[0] = true;
    const auto calls = Run(*host, {Processor::ParamChange{kHostSrc, 0, 0.5f}}, kOffsetId, {note, controller});
    ASSERT_EQ(mLastMidi.size(), 1u) << "the note is dropped, the controller passes";
    EXPECT_EQ(mLastMidi[0].mId, 0xB0u);
    EXPECT_EQ(calls.size(), 1u);

    peer.mManager->GetShare().mTabButtonHeld[0] = false;
    Run(*host, {}, kOffsetId, {note});
    EXPECT_EQ(mLastMidi.size(), 1u);
}

TEST_F(ProcessingMappingTest, MappingOnTheAudioThreadAllocatesNothing)
{
    mControl->mLogBlockCalls = false;
    auto host = MakeHost();
    ControllerSide peer;
    ASSERT_TRUE(host->mData.AcceptMappingManager(peer.Identity()));

    std::vector<Processor::ParamChange> automation;
    for (std::uint32_t i = 0; i < 300; ++i)
        automation.push_back(Processor::ParamChange{i % 3 ? kHostSrc : kHostLink, (i * 37) % 4096, 0.003f * i});
    Buffers buffers(2, 4096);
    auto call = [&] {
        HostProcessData data = buffers.Call(4096);
        data.mParamChanges = automation.data();
        data.mNumParamChanges = static_cast<std::uint32_t>(automation.size());
        host->mMixer.Process(data);
    };
    std::thread warmUp([&] { call(); });
    warmUp.join();

    std::size_t allocations = 1;
    std::size_t frees = 1;
    const std::uint32_t before = mControl->mBlocks.load();
    std::thread audio([&] {
        testsupport::ScopedAllocationCounter counter;
        for (int i = 0; i < 4; ++i)
            call();
        allocations = counter.allocations();
        frees = counter.deallocations();
    });
    audio.join();
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(frees, 0u);
    EXPECT_EQ(mControl->mBlocks.load() - before, 4u * 4096u / kBlock);
    // The mapped targets reached the processor (the gain starts at 1, the offset at 0).
    EXPECT_GT(mControl->mParams[kOffsetId - kFirstParamId].load(), 0.f);
    EXPECT_LT(mControl->mParams[kGainId - kFirstParamId].load(), 1.f);
}

} // namespace ProcessingMapping_test
} // namespace
