/*
 * Follows MIDI routing data from a MidiConfigManager through a MidiRoutingPublisher to a
 * MidiAudioRouter. Changes to assignments or to the global mode reach the router only after
 * Publish, and values are routed between BeginBlock and EndBlock. Take-over resets travel
 * separately, through an object the manager shares with the router, which keeps its own take-over
 * states. The tests also check how long a replaced copy lives, that routing uses no heap, and that
 * manager and router give equal results.
 */
#include "jucecorvanelib/src/Midi/MidiRoutingSnapshot.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
namespace MidiRoutingSnapshot_test {

using namespace Corvane::JuceCorvaneLib;

namespace {

std::unique_ptr<MidiAssignmentConfig> Named(const std::string& inName)
{
    auto config = std::make_unique<MidiAssignmentConfig>();
    config->SetName(inName);
    return config;
}

struct RoutingFixture : testing::Test
{
    RoutingFixture() : mRouter(mPublisher, mManager.GetTakeOverResets())
    {
        mManager.SaveConfig("U", *Named("U"));
        mManager.SetCurrentConfig("U");
    }

    // Wraps a single value in a block of its own, so each call sees the latest published tables.
    // Hook and scale states live in mRouter and carry over from one call to the next.
    bool RouteOne(int inController, int inChannel, float inIncoming, float inCurrent, std::int32_t& outId,
                  float& outValue)
    {
        mRouter.BeginBlock();
        const bool routed = mRouter.Route(
            inController, inChannel, inIncoming, [&](std::int32_t) { return inCurrent; }, outId, outValue);
        mRouter.EndBlock();
        return routed;
    }

    // The order of these members matters: they are constructed from top to bottom, and the router
    // is built from the publisher and from the manager's reset object.
    MidiConfigManager mManager;
    MidiRoutingPublisher mPublisher;
    MidiAudioRouter mRouter;
};

} // namespace

TEST_F(RoutingFixture, RoutesOnlyWhatWasPublished)
{
    std::int32_t id = 0;
    float value = 0.0f;
    EXPECT_FALSE(RouteOne(20, 0, 0.5f, 0.0f, id, value)); // nothing published yet

    mManager.SetMIDICCAssigned(7, 20, 0);
    EXPECT_FALSE(RouteOne(20, 0, 0.5f, 0.0f, id, value)); // changed, not yet published
    mPublisher.Publish(mManager);
    ASSERT_TRUE(RouteOne(20, 0, 0.5f, 0.0f, id, value));
    EXPECT_EQ(id, 7);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(RouteOne(130, 0, 0.5f, 0.0f, id, value)); // outside the table: nothing, no throw
    EXPECT_FALSE(RouteOne(0, -1, 0.5f, 0.0f, id, value));

    // The global mode travels with the tables.
    MidiAssignmentConfig withGlobal = mManager.GetCurrentConfig();
    // Index 20 is controller 20 on channel 0, the slot assigned above.
    withGlobal.assignments[20].takeOverMode = kTakeOverGlobal;
    mManager.SaveConfig("U", withGlobal);
    mManager.SetGlobalTakeOverMode(kTakeOverHook);
    mPublisher.Publish(mManager);
    // With global mode none the value 0.1 would have been accepted, so the refusal shows that the
    // hook mode arrived with the tables.
    EXPECT_FALSE(RouteOne(20, 0, 0.1f, 0.9f, id, value)); // hook: far away, refused
    EXPECT_EQ(mPublisher.GetRetiredCount(), 0u);          // nothing held: old copies freed
}

TEST_F(RoutingFixture, TakeOverStatesAreResetWhenTheManagerAsks)
{
    MidiAssignmentConfig config = mManager.GetCurrentConfig();
    config.assignments[20] = MidiCCAssignment{true, 7, 0, 0, 127, kTakeOverHook};
    config.assignments[21] = MidiCCAssignment{true, 8, 0, 0, 127, kTakeOverHook};
    mManager.SaveConfig("U", config);
    mPublisher.Publish(mManager);

    std::int32_t id = 0;
    float value = 0.0f;
    // Hook both slots at 0.5.
    ASSERT_TRUE(RouteOne(20, 0, 0.5f, 0.5f, id, value));
    ASSERT_TRUE(RouteOne(21, 0, 0.5f, 0.5f, id, value));
    EXPECT_EQ(mRouter.GetTakeOverState(20).hooked, 1u);

    // One slot reset (assigning it again), then every slot (another selection).
    mManager.SetMIDICCAssigned(7, 20, 0);
    mPublisher.Publish(mManager);
    // An empty block is enough for the router to take up pending resets; no value has to arrive
    // for the slot.
    mRouter.BeginBlock();
    mRouter.EndBlock();
    EXPECT_EQ(mRouter.GetTakeOverState(20).hooked, 0u);
    EXPECT_EQ(mRouter.GetTakeOverState(21).hooked, 1u);
    mManager.SaveConfig("V", *Named("V"));
    // No Publish follows. The router still reads the tables of U, yet its states are reset,
    // because resets do not wait for a publication.
    mManager.SetCurrentConfig("V");
    mRouter.BeginBlock();
    mRouter.EndBlock();
    EXPECT_EQ(mRouter.GetTakeOverState(21).hooked, 0u);
    EXPECT_EQ(mRouter.GetTakeOverState(21).lastIncomingValue, -1.0f);
}

TEST_F(RoutingFixture, AHeldCopyIsFreedOnlyAfterRelease)
{
    mPublisher.Publish(mManager);
    const SMidiRoutingTables* held = mPublisher.Acquire();
    ASSERT_NE(held, nullptr);
    mPublisher.Publish(mManager);
    // The second copy was never acquired, so replacing it frees it at once, while the first stays
    // retired until its holder lets go.
    mPublisher.Publish(mManager);
    // The held copy waits; the one never held is gone.
    EXPECT_EQ(mPublisher.GetRetiredCount(), 1u);
    EXPECT_STREQ(held->mUser.name, "U"); // still readable (ASan would see a freed copy)
    // Release has to come before Collect, since a copy that is still held is not freed.
    mPublisher.Release();
    mPublisher.Collect();
    EXPECT_EQ(mPublisher.GetRetiredCount(), 0u);
}

TEST_F(RoutingFixture, RoutingNeitherAllocatesNorFrees)
{
    MidiAssignmentConfig config = mManager.GetCurrentConfig();
    // The 130 slots of channel 0 mix both relative flags with modes 0 to 4. Even slots are
    // absolute and between them cover the five modes; mode 4 resolves to the global scale mode.
    for (int slot = 0; slot < 130; ++slot)
        config.assignments[slot] = MidiCCAssignment{true, slot, slot % 2, 0, 127, slot % 5};
    mManager.SaveConfig("U", config);
    mManager.SetGlobalTakeOverMode(kTakeOverScale);
    mPublisher.Publish(mManager);
    // Both kinds of reset are left pending, so the work of applying them falls inside the counted
    // region.
    mManager.ResetAllTakeOverStates();
    mManager.ResetTakeOverState(3, 0);

    float current = 0.3f;
    std::size_t routed = 0;
    // Created after the setup, whose allocations must not be counted.
    testsupport::ScopedAllocationCounter counter;
    for (int block = 0; block < 50; ++block)
    {
        mRouter.BeginBlock();
        for (int controller = 0; controller < 130; ++controller)
        {
            std::int32_t id = 0;
            float value = 0.0f;
            // Each controller moves 7 steps per block and wraps at 128: block 1, controller 125
            // gives 132 % 128 = 4, sent as 4/127. Successive values therefore differ, which
            // matters because scale mode refuses repeats.
            if (mRouter.Route(
                    controller, 0, static_cast<float>((block * 7 + controller) % 128) / 127.0f,
                    [&](std::int32_t) { return current; }, id, value))
            {
                current = value;
                ++routed;
            }
        }
        mRouter.EndBlock();
    }
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(counter.deallocations(), 0u);
    // Without this check the zero counts would also hold if no value had been routed.
    EXPECT_GT(routed, 0u);
}

// One table of cases through both sides' routing: the edit controller's manager and the audio
// component's published copy with its own take-over states.
TEST(MidiRouting, BothSidesRouteTheSameTable)
{
    struct SCase
    {
        const char* mWhat;
        MidiCCAssignment mUser;
        MidiCCAssignment mController;
        std::int32_t mGlobal;
        float mCurrent;
        std::vector<float> mIncoming;
        // Parallel to mIncoming: entry i tells whether incoming value i is accepted.
        std::vector<bool> mAccepted;
        // The parameter's value after the last step. A refused value leaves it unchanged, so the
        // "nothing" row ends at its starting 0.3.
        float mLastValue;
        std::int32_t mParam;
    };
    // Some results worked out. Reversed range 127..0: 1 + 0.25 x (0 - 1) = 0.75. Relative on
    // 100..20: 0.5 + (0 - 64/127) x (-80/127) is about 0.817, limited to 100/127. Scale: 0.5 is
    // refused for want of a previous value, then 0.6 moves the parameter by 0.1 / 0.4 x 0.8 = 0.2,
    // from 0.2 to 0.4.
    const SCase cases[] = {
        {"absolute none", {true, 4, 0, 0, 127, 0}, {}, 0, 0.0f, {0.25f}, {true}, 0.25f, 4},
        {"range", {true, 4, 0, 25, 76, 0}, {}, 0, 0.0f, {1.0f}, {true}, 76.0f / 127.0f, 4},
        {"min above max", {true, 4, 0, 127, 0, 0}, {}, 0, 0.0f, {0.25f}, {true}, 0.75f, 4},
        {"relative", {true, 4, 1, 0, 127, 0}, {}, 0, 0.5f, {1.0f}, {true}, 0.5f + 63.0f / 127.0f, 4},
        {"relative min above max", {true, 4, 1, 100, 20, 0}, {}, 0, 0.5f, {0.0f}, {true}, 100.0f / 127.0f, 4},
        {"controller fallback", {}, {true, 9, 0, 0, 127, 0}, 0, 0.0f, {0.5f}, {true}, 0.5f, 9},
        {"user slot first", {true, 4, 0, 0, 127, 0}, {true, 9, 0, 0, 127, 0}, 0, 0.0f, {0.5f}, {true}, 0.5f, 4},
        {"user -1 falls through", {true, -1, 0, 0, 127, 0}, {true, 9, 0, 0, 127, 0}, 0, 0.0f, {0.5f}, {true}, 0.5f, 9},
        {"global hook", {true, 4, 0, 0, 127, kTakeOverGlobal}, {}, kTakeOverHook, 0.5f, {0.1f, 0.3f, 0.6f, 0.2f},
         {false, false, true, true}, 0.2f, 4},
        {"scale", {true, 4, 0, 0, 127, kTakeOverScale}, {}, 0, 0.2f, {0.5f, 0.6f}, {false, true}, 0.4f, 4},
        {"legacy relative", {true, 4, 0, 0, 127, kTakeOverLegacyRelative}, {}, 0, 0.9f, {65.0f / 128.0f}, {true},
         63.0f / 127.0f, 4},
        {"nothing", {}, {}, 0, 0.3f, {0.5f}, {false}, 0.3f, -1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        MidiConfigManager manager;
        auto user = Named("U");
        user->assignments[MidiAssignmentConfig::GetIndex(7, 2)] = c.mUser;
        auto pad = Named("Pad");
        pad->assignments[MidiAssignmentConfig::GetIndex(7, 2)] = c.mController;
        manager.ApplyCurrentConfigs(*user, *pad);
        // The mode has to be set before Publish, because the published copy carries it.
        manager.SetGlobalTakeOverMode(c.mGlobal);
        MidiRoutingPublisher publisher;
        publisher.Publish(manager);
        MidiAudioRouter router(publisher, manager.GetTakeOverResets());

        // Each side feeds its own accepted results back as the parameter's value, so a difference
        // in one step carries into the next.
        float managerValue = c.mCurrent;
        float routerValue = c.mCurrent;
        for (std::size_t i = 0; i < c.mIncoming.size(); ++i)
        {
            std::int32_t managerId = 0;
            std::int32_t routerId = 0;
            float out = 0.0f;
            const bool byManager = manager.RouteControllerValue(
                7, 2, c.mIncoming[i], [&](std::int32_t) { return managerValue; }, managerId, out);
            if (byManager)
                managerValue = out;
            router.BeginBlock();
            const bool byRouter =
                router.Route(7, 2, c.mIncoming[i], [&](std::int32_t) { return routerValue; }, routerId, out);
            router.EndBlock();
            if (byRouter)
                routerValue = out;
            EXPECT_EQ(byManager, c.mAccepted[i]) << "value " << i;
            EXPECT_EQ(byRouter, c.mAccepted[i]) << "value " << i;
            // The parameter id is reported even when take-over refuses the value, as in the first
            // two steps of "global hook".
            EXPECT_EQ(managerId, c.mParam);
            EXPECT_EQ(routerId, c.mParam);
        }
        EXPECT_NEAR(managerValue, c.mLastValue, 1e-6f);
        // Exact equality, unlike the tolerance above: both sides must compute the very same float.
        EXPECT_EQ(routerValue, managerValue);
    }
}

} // namespace MidiRoutingSnapshot_test
} // namespace
