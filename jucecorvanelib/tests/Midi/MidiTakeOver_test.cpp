#include "jucecorvanelib/src/Midi/MidiTakeOver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
namespace MidiTakeOver_test {

using namespace Corvane::JuceCorvaneLib;
namespace TO = Corvane::JuceCorvaneLib::MidiTakeOver;

namespace {

struct SStep
{
    float mParam;    // the parameter's value passed in
    float mIncoming; // the incoming value
    bool mAccepted;
    float mResult; // value handed back
    bool mHooked;
};

// Runs steps on one fresh state and checks each.
void RunSteps(std::int32_t inMode, const std::vector<SStep>& inSteps, std::int32_t inGlobal = kTakeOverNone)
{
    TakeOverState state;
    for (std::size_t i = 0; i < inSteps.size(); ++i)
    {
        const SStep& step = inSteps[i];
        float value = step.mParam;
        const bool accepted = TO::Process(inMode, inGlobal, &state, value, step.mIncoming);
        EXPECT_EQ(accepted, step.mAccepted) << "step " << i;
        EXPECT_NEAR(value, step.mResult, 1e-6f) << "step " << i;
        EXPECT_EQ(state.hooked, step.mHooked ? 1u : 0u) << "step " << i;
        EXPECT_EQ(state.lastIncomingValue, step.mIncoming) << "step " << i;
        EXPECT_EQ(state.lastParamValue, value) << "step " << i;
    }
}

} // namespace

TEST(MidiTakeOver, LegacyRelativeDecodesTheStepCodes)
{
    struct
    {
        float mIncoming;
        float mExpected;
    } const cases[] = {
        {0.0f, 64.0f / 127.0f},  {63.0f / 128.0f, 1.0f},        {64.0f / 128.0f, 64.0f / 127.0f},
        {65.0f / 128.0f, 63.0f / 127.0f}, {1.0f, 1.0f / 127.0f}, {-0.5f, 64.0f / 127.0f},
        {std::nanf(""), 64.0f / 127.0f},
    };
    for (const auto& c : cases)
    {
        TakeOverState state;
        float value = 0.3f;
        EXPECT_TRUE(TO::Process(kTakeOverLegacyRelative, kTakeOverNone, &state, value, c.mIncoming));
        EXPECT_FLOAT_EQ(value, c.mExpected) << c.mIncoming;
        // The state is neither read nor written.
        EXPECT_EQ(state.lastIncomingValue, -1.0f);
        EXPECT_EQ(state.hooked, 0u);
    }
    EXPECT_EQ(TO::DecodeLegacyRelative(64.0f / 128.0f), 64.0f / 127.0f);
}

TEST(MidiTakeOver, NoneTakesEveryValueWithoutState)
{
    float value = 0.9f;
    EXPECT_TRUE(TO::Process(kTakeOverNone, kTakeOverHook, nullptr, value, 0.1f));
    EXPECT_EQ(value, 0.1f);
}

TEST(MidiTakeOver, HookWaitsForTheControllerToMeetTheParameter)
{
    RunSteps(kTakeOverHook, {
                                // far away after a reset: refused
                                {0.5f, 0.2f, false, 0.5f, false},
                                // the same value again: refused
                                {0.5f, 0.2f, false, 0.5f, false},
                                // still below
                                {0.5f, 0.3f, false, 0.5f, false},
                                // crossed from below to above: accepted and hooked
                                {0.5f, 0.6f, true, 0.6f, true},
                                // hooked: every value passes, even a repeat or a jump
                                {0.6f, 0.6f, true, 0.6f, true},
                                {0.6f, 0.1f, true, 0.1f, true},
                                // something else moved the parameter: unhooked, must hook again
                                {0.8f, 0.15f, false, 0.8f, false},
                                {0.8f, 0.5f, false, 0.8f, false},
                                // reaches the value exactly: hooks
                                {0.8f, 0.8f, true, 0.8f, true},
                            });
}

TEST(MidiTakeOver, HookWindowOfOneOver128)
{
    RunSteps(kTakeOverHook, {{0.5f, 0.5f + 1.0f / 128.0f, true, 0.5f + 1.0f / 128.0f, true}});
    RunSteps(kTakeOverHook, {{0.5f, 0.5f + 1.0f / 128.0f + 1e-4f, false, 0.5f, false}});
    // Crossing downwards counts too.
    RunSteps(kTakeOverHook, {{0.5f, 0.9f, false, 0.5f, false}, {0.5f, 0.4f, true, 0.4f, true}});
    // A repeat within the window passes.
    RunSteps(kTakeOverHook, {{0.5f, 0.5f, true, 0.5f, true}, {0.3f, 0.3f, true, 0.3f, true}});
}

TEST(MidiTakeOver, ScaleFollowsTheWorkedExamples)
{
    struct
    {
        float mParam, mPrevious, mIncoming, mExpected;
        bool mHooked;
    } const cases[] = {
        {0.2f, 0.5f, 0.6f, 0.4f, false},  // room 0.8 > controller room 0.4: step 0.2
        {0.9f, 0.5f, 0.6f, 0.92f, false}, // room 0.1: step 0.1 / 0.4 x 0.08
        {0.3f, 0.5f, 0.4f, 0.24f, false}, // moving down: step -0.06
        {0.5f, 0.1f, 1.0f, 1.0f, true},   // controller at its end: parameter to the end, hooked
        {0.5f, 0.95f, 0.0f, 0.0f, true},  // the same at the lower end
        {0.2f, 0.5f, 0.502f, 0.2f + 1.0f / 64.0f, false}, // small step raised to 1/64
        {0.9f, 0.8f, 0.95f, 0.95f, true}, // passes the controller: hooked on it
    };
    for (const auto& c : cases)
    {
        TakeOverState state;
        state.lastIncomingValue = c.mPrevious;
        float value = c.mParam;
        EXPECT_TRUE(TO::Process(kTakeOverScale, kTakeOverNone, &state, value, c.mIncoming)) << c.mParam;
        EXPECT_NEAR(value, c.mExpected, 1e-6f) << c.mParam << " " << c.mIncoming;
        EXPECT_EQ(state.hooked, c.mHooked ? 1u : 0u) << c.mParam << " " << c.mIncoming;
        EXPECT_EQ(state.lastParamValue, value);
    }
}

TEST(MidiTakeOver, ScaleNeedsAPreviousValueAndRefusesRepeats)
{
    RunSteps(kTakeOverScale, {
                                 {0.2f, 0.6f, false, 0.2f, false}, // no previous value yet
                                 {0.2f, 0.6f, false, 0.2f, false}, // a repeat
                                 {0.2f, 0.7f, true, 0.2f + 0.1f / 0.3f * 0.8f, false},
                             });
}

TEST(MidiTakeOver, GlobalModeAndUnknownModes)
{
    // Mode 4 takes the global mode.
    RunSteps(kTakeOverGlobal, {{0.5f, 0.2f, false, 0.5f, false}}, kTakeOverHook);
    float global = 0.5f;
    EXPECT_TRUE(TO::Process(kTakeOverGlobal, kTakeOverNone, nullptr, global, 0.2f));
    EXPECT_EQ(global, 0.2f);
    // Mode 5 passes only through the window or the hooked path.
    RunSteps(5, {
                    {0.5f, 0.2f, false, 0.5f, false},
                    {0.5f, 0.6f, false, 0.5f, false},
                    {0.5f, 0.505f, true, 0.505f, true},
                    {0.505f, 0.9f, true, 0.9f, true},
                });
    // A state-dependent mode without a state is refused.
    float value = 0.5f;
    EXPECT_FALSE(TO::Process(kTakeOverHook, kTakeOverNone, nullptr, value, 0.5f));
}

TEST(MidiTakeOver, LookUpPrefersTheUserSlotThenTheController)
{
    auto user = std::make_unique<MidiAssignmentConfig>();
    auto controller = std::make_unique<MidiAssignmentConfig>();
    const int slot = MidiAssignmentConfig::GetIndex(7, 2);
    controller->assignments[slot] = MidiCCAssignment{true, 44, 1, 10, 100, kTakeOverScale};

    TO::SSlotLookUp found = TO::LookUp(*user, controller.get(), 7, 2);
    EXPECT_EQ(found.paramId, 44);
    EXPECT_FLOAT_EQ(found.min, 10.0f / 127.0f);
    EXPECT_FLOAT_EQ(found.max, 100.0f / 127.0f);
    EXPECT_TRUE(found.isRelative);
    EXPECT_EQ(found.takeOverMode, kTakeOverScale);

    // Without the controller configuration: nothing, 0..1.
    found = TO::LookUp(*user, nullptr, 7, 2);
    EXPECT_EQ(found.paramId, -1);
    EXPECT_EQ(found.min, 0.0f);
    EXPECT_EQ(found.max, 1.0f);

    // A user slot assigned to -1 does not hide the controller's slot; an assigned one does.
    user->assignments[slot] = MidiCCAssignment{true, -1, 0, 0, 127, 0};
    EXPECT_EQ(TO::LookUp(*user, controller.get(), 7, 2).paramId, 44);
    user->assignments[slot] = MidiCCAssignment{true, 12, 0, 0, 127, 0};
    EXPECT_EQ(TO::LookUp(*user, controller.get(), 7, 2).paramId, 12);

    // An unassigned controller slot still gives its range and mode, with no parameter.
    user->assignments[slot] = MidiCCAssignment{};
    controller->assignments[slot].assigned = false;
    found = TO::LookUp(*user, controller.get(), 7, 2);
    EXPECT_EQ(found.paramId, -1);
    EXPECT_EQ(found.takeOverMode, kTakeOverScale);

    // Coordinates outside the table route nowhere.
    for (auto [c, ch] : {std::pair{130, 0}, {-1, 0}, {0, 16}, {0, -1}})
        EXPECT_EQ(TO::LookUp(*user, controller.get(), c, ch).paramId, -1);
}

TEST(MidiTakeOver, RouteMapsRelativeAndTakeOver)
{
    TO::SSlotLookUp slot;
    slot.paramId = 3;
    slot.min = 0.2f;
    slot.max = 0.6f;
    float out = -1.0f;

    // Absolute, mode none: mapped into the range.
    EXPECT_TRUE(TO::Route(slot, kTakeOverNone, nullptr, 0.5f, 0.0f, out));
    EXPECT_FLOAT_EQ(out, 0.4f);

    // Relative: current + (v - 64/127) x span, limited to the range; take-over not consulted.
    slot.isRelative = true;
    slot.takeOverMode = kTakeOverHook;
    EXPECT_TRUE(TO::Route(slot, kTakeOverNone, nullptr, 1.0f, 0.5f, out));
    EXPECT_FLOAT_EQ(out, 0.6f);
    EXPECT_TRUE(TO::Route(slot, kTakeOverNone, nullptr, 65.0f / 127.0f, 0.3f, out));
    EXPECT_FLOAT_EQ(out, 0.3f + 0.4f / 127.0f);

    // Relative with min above max: the ordered range bounds the value.
    slot.min = 0.8f;
    slot.max = 0.2f;
    EXPECT_TRUE(TO::Route(slot, kTakeOverNone, nullptr, 0.4f, 0.5f, out));
    EXPECT_FLOAT_EQ(out, 0.5f + (0.4f - 64.0f / 127.0f) * -0.6f);
    EXPECT_TRUE(TO::Route(slot, kTakeOverNone, nullptr, 0.0f, 0.5f, out));
    EXPECT_FLOAT_EQ(out, 0.8f);
    EXPECT_TRUE(TO::Route(slot, kTakeOverNone, nullptr, 1.0f, 0.3f, out));
    EXPECT_FLOAT_EQ(out, 0.2f);

    // Absolute with min above max runs the range backwards.
    slot.isRelative = false;
    slot.takeOverMode = kTakeOverNone;
    EXPECT_TRUE(TO::Route(slot, kTakeOverNone, nullptr, 1.0f, 0.0f, out));
    EXPECT_FLOAT_EQ(out, 0.2f);

    // legacy_relative decodes the mapped value.
    slot.min = 0.0f;
    slot.max = 1.0f;
    slot.takeOverMode = kTakeOverLegacyRelative;
    EXPECT_TRUE(TO::Route(slot, kTakeOverNone, nullptr, 65.0f / 128.0f, 0.9f, out));
    EXPECT_FLOAT_EQ(out, 63.0f / 127.0f);

    // Hook through the slot's state: the mapped value is what must meet the parameter.
    TakeOverState state;
    slot.takeOverMode = kTakeOverGlobal;
    slot.min = 0.5f;
    EXPECT_FALSE(TO::Route(slot, kTakeOverHook, &state, 0.0f, 0.9f, out)); // mapped 0.5
    EXPECT_TRUE(TO::Route(slot, kTakeOverHook, &state, 1.0f, 0.9f, out));  // mapped 1.0 crossed
    EXPECT_FLOAT_EQ(out, 1.0f);
    EXPECT_EQ(state.hooked, 1u);

    // No parameter: nothing.
    slot.paramId = -1;
    EXPECT_FALSE(TO::Route(slot, kTakeOverNone, nullptr, 0.5f, 0.0f, out));
}

} // namespace MidiTakeOver_test
} // namespace
