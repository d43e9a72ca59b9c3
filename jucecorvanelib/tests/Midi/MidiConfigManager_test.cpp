/*
 * Drives a MidiConfigManager through its public calls and checks what it stores, selects and
 * routes. The manager holds named configurations, and a selected name decides which of them the
 * assign, range and flag calls change. Beside these it keeps a take-over state per slot, which
 * some calls reset and others must leave alone, so tests first disturb a state with Touch and then
 * ask IsReset. Tests that expect log text create a LogCapture before the calls that write it. Each
 * test builds its own manager, but the log configuration belongs to a singleton, so
 * AssertionsOnlyLog changes it only for a scope.
 */
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include "wrapperlib/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {
namespace MidiConfigManager_test {

using namespace Corvane::JuceCorvaneLib;
using Corvane::WrapperLib::test::LogCapture;

namespace {

constexpr int kSlots = MidiAssignmentConfig::kNbAssignableControllers;

// The default -2 means "leave slot 0 untouched". It cannot be -1, because -1 is itself a parameter
// id that a slot can hold.
std::unique_ptr<MidiAssignmentConfig> Named(const std::string& inName, int inParamAtSlot0 = -2)
{
    auto config = std::make_unique<MidiAssignmentConfig>();
    config->SetName(inName);
    if (inParamAtSlot0 != -2)
        config->assignments[0] = MidiCCAssignment{true, inParamAtSlot0, 0, 0, 127, 0};
    return config;
}

// Sets category "internal" to the level at which failed checks only log.
class AssertionsOnlyLog
{
public:
    AssertionsOnlyLog() { Apply("internal assert\n"); }
    ~AssertionsOnlyLog() { Apply("// defaults\n"); }

private:
    // A separate void function is needed because ASSERT_GE returns from the function it stands in,
    // which does not compile in a constructor or destructor.
    static void Apply(const std::string& inText)
    {
        // This must be a writable array, since mkstemp replaces the six X characters in place with
        // the name it created.
        char path[] = "/tmp/midi_logconf_XXXXXX";
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        close(fd);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadConfigFile opens the path.
        std::ofstream(path) << inText;
        CLog::getInstance()->LoadConfigFile(path, "", false);
        std::remove(path);
    }
};

// A reset slot holds -1 for both values, which lies outside the 0..1 range of real ones, so it
// cannot be mistaken for a stored value.
bool IsReset(const TakeOverState& inState)
{
    return inState.lastIncomingValue == -1.0f && inState.lastParamValue == -1.0f && inState.hooked == 0;
}

// Leaves a trace in a slot's take-over state.
void Touch(MidiConfigManager& ioManager, int inController, int inChannel)
{
    float value = 0.5f;
    // Hook mode refuses 0.9 because it is far from the parameter's 0.5, yet the attempt is still
    // recorded as the last incoming value. That is enough to make IsReset false without hooking
    // the slot.
    ioManager.ProcessTakeOver(inController, inChannel, kTakeOverHook, value, 0.9f);
}

} // namespace

TEST(MidiConfigManager, NewManagerIsEmpty)
{
    MidiConfigManager manager;
    EXPECT_EQ(manager.GetNbConfigs(), 0u);
    EXPECT_EQ(manager.GetCurrentConfigName(), "");
    EXPECT_EQ(manager.GetCurrentConfig().name[0], '\0');
    EXPECT_EQ(manager.GetGlobalTakeOverMode(), kTakeOverNone);
    for (int slot = 0; slot < kSlots; ++slot)
        ASSERT_TRUE(IsReset(manager.GetTakeOverState(slot)));

    // The outputs start at values that differ from the expected ones, so a call that left one of
    // them unwritten would fail the checks below.
    std::int32_t id = 0, mode = 9;
    float min = -1, max = -1;
    bool relative = true;
    manager.GetMIDICCAssignment(5, 3, id, min, max, relative, mode, false);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(min, 0.0f);
    EXPECT_EQ(max, 1.0f);
    EXPECT_FALSE(relative);
    EXPECT_EQ(mode, 0);
}

TEST(MidiConfigManager, StoreFindSelectAndDelete)
{
    MidiConfigManager manager;
    manager.SaveConfig("A", *Named("A", 1));
    manager.SaveConfig("B", *Named("B", 2));
    manager.SaveConfig("C", *Named("C", 3));
    EXPECT_EQ(manager.GetConfigNames(), (std::vector<std::string>{"A", "B", "C"}));

    // Storing under an existing name overwrites the whole record, name included.
    manager.SaveConfig("B", *Named("B2", 20));
    // The record is looked up by the name passed in but listed under the name inside the stored
    // configuration. B2 therefore takes B's place in the middle and the count stays at three.
    EXPECT_EQ(manager.GetConfigNames(), (std::vector<std::string>{"A", "B2", "C"}));
    EXPECT_FALSE(manager.ConfigExists("B"));
    EXPECT_EQ(manager.GetConfig("B2").assignments[0].paramId, 20);
    // Comparing addresses shows that a failed lookup returns one shared object, whatever name was
    // asked for. Use ConfigExists to tell a missing name from a stored one.
    EXPECT_EQ(&manager.GetConfig("missing"), &manager.GetConfig("other missing"));

    // Selecting: an existing name, then a missing one selects the empty name.
    manager.SetCurrentConfig("A");
    EXPECT_EQ(manager.GetCurrentConfigName(), "A");
    manager.SetCurrentConfig("nope");
    EXPECT_EQ(manager.GetCurrentConfigName(), "");

    // Deleting the current one selects the one that moves into its place.
    manager.SetCurrentConfig("B2");
    manager.DeleteConfig("B2");
    // With A, B2, C stored, B2 sits at position 1. After its removal C occupies that position and
    // becomes current.
    EXPECT_EQ(manager.GetCurrentConfigName(), "C");
    // Deleting the last one leaves its name selecting nothing.
    manager.DeleteConfig("C");
    EXPECT_EQ(manager.GetCurrentConfigName(), "C");
    // Name and content part ways here: the selected name is still "C", but no record matches it,
    // so the nameless configuration is returned.
    EXPECT_EQ(manager.GetCurrentConfig().name[0], '\0');
    EXPECT_EQ(manager.GetNbConfigs(), 1u);
    manager.DeleteConfig("C"); // nothing left of that name: nothing happens
    EXPECT_EQ(manager.GetNbConfigs(), 1u);
}

TEST(MidiConfigManager, SelectionResetsTakeOverOnlyOnAChange)
{
    MidiConfigManager manager;
    manager.SaveConfig("A", *Named("A"));
    manager.SaveConfig("B", *Named("B"));
    manager.SetCurrentConfig("A");
    Touch(manager, 1, 0);
    // Selecting the name that is already current must not reset, or a controller that has met its
    // parameter would have to meet it again.
    manager.SetCurrentConfig("A");
    EXPECT_FALSE(IsReset(manager.GetTakeOverState(1)));
    manager.SetCurrentConfig("B");
    EXPECT_TRUE(IsReset(manager.GetTakeOverState(1)));

    Touch(manager, 1, 0);
    manager.SetCurrentControllerConfig("X"); // differs from "": resets, selects ""
    EXPECT_TRUE(IsReset(manager.GetTakeOverState(1)));
    EXPECT_EQ(manager.GetCurrentControllerConfigName(), "");

    // Loading, deleting, ranges, flags and the global mode leave the states alone.
    Touch(manager, 1, 0);
    manager.SetMIDICCMinMax(1, 0, 0.1f, 0.9f);
    manager.SetMIDICCRelative(true, 1, 0);
    manager.SetGlobalTakeOverMode(kTakeOverScale);
    // B is current at this point, so removing A does not move the selection.
    manager.DeleteConfig("A");
    EXPECT_FALSE(IsReset(manager.GetTakeOverState(1)));
}

TEST(MidiConfigManager, AssignAndUnassign)
{
    LogCapture log;
    MidiConfigManager manager;
    // Nothing current: the change goes to the nameless configuration, which is then current.
    ASSERT_TRUE(manager.SetMIDICCAssigned(42, 7, 1));
    EXPECT_TRUE(log.Contains("MidiConfigManager::SetMIDICCAssigned [CC 7,Ch1]"));
    EXPECT_TRUE(manager.ConfigExists(""));
    EXPECT_EQ(manager.GetNbConfigs(), 1u);

    std::int32_t id = 0, mode = 0;
    float min = -1, max = -1;
    bool relative = true;
    manager.GetMIDICCAssignment(7, 1, id, min, max, relative, mode, false);
    EXPECT_EQ(id, 42);
    EXPECT_EQ(min, 0.0f);
    EXPECT_EQ(max, 1.0f);
    EXPECT_FALSE(relative);

    // A second slot for the same parameter keeps the first.
    ASSERT_TRUE(manager.SetMIDICCAssigned(42, 3, 0));
    std::int32_t controller = 0, channel = 0;
    // The search runs in slot order, not in order of assignment. Controller 3 on channel 0 is slot
    // 3, while controller 7 on channel 1 is slot 130 + 7 = 137.
    manager.GetMIDICCAssigned(42, controller, channel);
    EXPECT_EQ(controller, 3); // channel-major: channel 0 first
    EXPECT_EQ(channel, 0);

    // Unassigning clears the first only, keeping its other fields.
    manager.SetMIDICCMinMax(3, 0, 0.25f, 0.75f);
    Touch(manager, 3, 0);
    // Controller -1 asks to unassign. The slot is found by parameter id alone, so channel 9 has no
    // influence and the slot on channel 0 is cleared.
    EXPECT_TRUE(manager.SetMIDICCAssigned(42, -1, 9));
    const MidiCCAssignment& cleared = manager.GetCurrentConfig().assignments[3];
    EXPECT_FALSE(cleared.assigned);
    EXPECT_EQ(cleared.paramId, 42);
    // 0.25 x 127 = 31.75, stored as 32; the range outlives the assignment.
    EXPECT_EQ(cleared.min, 32);
    EXPECT_TRUE(IsReset(manager.GetTakeOverState(3)));
    manager.GetMIDICCAssigned(42, controller, channel);
    EXPECT_EQ(controller, 7);
    EXPECT_EQ(channel, 1);
    EXPECT_TRUE(manager.SetMIDICCAssigned(42, -1, 0));
    EXPECT_FALSE(manager.SetMIDICCAssigned(42, -1, 0)); // assigned nowhere now

    // Assigning keeps the slot's take-over mode and resets its range and flag.
    MidiAssignmentConfig withMode = manager.GetCurrentConfig();
    // Every field differs from what an assignment writes, so the checks below can tell a reset
    // field from a kept one.
    withMode.assignments[MidiAssignmentConfig::GetIndex(129, 15)] = MidiCCAssignment{false, 0, 1, 5, 6, kTakeOverScale};
    manager.SaveConfig("", withMode);
    ASSERT_TRUE(manager.SetMIDICCAssigned(8, 129, 15));
    // Channel 15, controller 129 gives 15 x 130 + 129 = 2079.
    const MidiCCAssignment& last = manager.GetCurrentConfig().assignments[2079];
    EXPECT_EQ(last.paramId, 8);
    EXPECT_EQ(last.isRelative, 0);
    EXPECT_EQ(last.min, 0);
    EXPECT_EQ(last.max, 127);
    EXPECT_EQ(last.takeOverMode, kTakeOverScale);
}

TEST(MidiConfigManager, UnassigningMinusOneClearsTheFirstFreeSlot)
{
    MidiConfigManager manager;
    manager.SaveConfig("A", *Named("A", 5));
    manager.SetCurrentConfig("A");
    // The call reports success although the slot it finds was already unassigned, so a true result
    // does not prove that an assignment was removed.
    EXPECT_TRUE(manager.SetMIDICCAssigned(-1, -1, 4));
    // Slot 0 holds 5; slot 1 is the first counted as holding -1. The store is unchanged.
    EXPECT_TRUE(manager.GetCurrentConfig().assignments[0].assigned);
    EXPECT_FALSE(manager.GetCurrentConfig().assignments[1].assigned);
    EXPECT_EQ(manager.GetNbConfigs(), 1u);
}

TEST(MidiConfigManager, RangeChecksRaiseOrOnlyLog)
{
    LogCapture log;
    MidiConfigManager manager;
    // Controllers run from 0 to 129 and channels from 0 to 15, so these calls use the first value
    // past each end.
    EXPECT_THROW(manager.SetMIDICCAssigned(1, 130, 0), std::logic_error);
    EXPECT_THROW(manager.SetMIDICCAssigned(1, 0, 16), std::logic_error);
    EXPECT_THROW(manager.ResetTakeOverState(-3, 0), std::logic_error);
    EXPECT_TRUE(log.Contains("out of range channel"));
    // The range check comes before the nameless configuration is created, so a refused assignment
    // leaves the store empty.
    EXPECT_EQ(manager.GetNbConfigs(), 0u);

    // The throwing checks must come before this object exists. From here to the end of the test a
    // failed check logs, and the call returns false or -1 instead.
    AssertionsOnlyLog quiet;
    EXPECT_FALSE(manager.SetMIDICCAssigned(1, 130, 0));
    EXPECT_FALSE(manager.SetMIDICCAssigned(1, 5, 16));
    // Only -1 means unassign; other negative controllers are out of range.
    EXPECT_FALSE(manager.SetMIDICCAssigned(1, -7, 0));
    EXPECT_EQ(manager.GetControllerIndex(0, 16), -1);
    EXPECT_EQ(manager.GetControllerIndex(129, 15), 2079);
    float value = 0.5f;
    EXPECT_FALSE(manager.ProcessTakeOver(200, 0, kTakeOverHook, value, 0.5f));
    EXPECT_EQ(manager.GetNbConfigs(), 0u);
    EXPECT_TRUE(log.Contains("assert fail  => false"));
    EXPECT_TRUE(log.Contains("assert fail  => inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel"));
    EXPECT_TRUE(log.Contains("out of range CC"));

    // Slots outside the table are neither read nor written by the unchecked operations.
    manager.SetMIDICCRelative(true, 130, 0);
    manager.SetMIDICCMinMax(0, 16, 0.1f, 0.2f);
    EXPECT_EQ(manager.GetNbConfigs(), 0u);
    EXPECT_FALSE(manager.IsMIDICCRelative(-1, 0));
}

TEST(MidiConfigManager, MinMaxAndRelative)
{
    MidiConfigManager manager;
    manager.SaveConfig("A", *Named("A", 9));
    manager.SetCurrentConfig("A");
    manager.SetMIDICCMinMax(0, 0, 0.5f, 1.0f);
    EXPECT_EQ(manager.GetCurrentConfig().assignments[0].min, 64); // 63.5 rounds up
    EXPECT_EQ(manager.GetCurrentConfig().assignments[0].max, 127);
    manager.SetMIDICCMinMax(0, 0, 0.9f, 0.1f); // min above max is kept
    // 0.9 x 127 = 114.3 gives 114. The reversed order has to survive, because routing runs such a
    // range backwards.
    EXPECT_EQ(manager.GetCurrentConfig().assignments[0].min, 114);
    manager.SetMIDICCRelative(true, 0, 0);
    EXPECT_TRUE(manager.IsMIDICCRelative(0, 0));
    EXPECT_TRUE(manager.GetCurrentConfig().assignments[0].assigned);
    EXPECT_EQ(manager.GetCurrentConfigName(), "A");
}

TEST(MidiConfigManager, GlobalModeIgnoresGlobal)
{
    MidiConfigManager manager;
    manager.SetGlobalTakeOverMode(kTakeOverHook);
    // As a slot's mode, kTakeOverGlobal means "use the global mode". As the global mode it would
    // refer to itself, so the call is ignored and the earlier mode stands.
    manager.SetGlobalTakeOverMode(kTakeOverGlobal);
    EXPECT_EQ(manager.GetGlobalTakeOverMode(), kTakeOverHook);
}

TEST(MidiConfigManager, RoutingUsesUserSlotThenControllerConfiguration)
{
    MidiConfigManager manager;
    manager.SaveConfig("U", *Named("U"));
    manager.SetCurrentConfig("U");
    // A controller configuration through the whole-configuration path.
    auto controller = Named("Pad", -2);
    controller->assignments[MidiAssignmentConfig::GetIndex(20, 0)] = MidiCCAssignment{true, 77, 0, 0, 127, 0};
    manager.ApplyCurrentConfigs(manager.GetCurrentConfig(), *controller);
    EXPECT_EQ(manager.GetCurrentControllerConfigName(), "Pad");

    std::int32_t id = 0;
    float value = 0.0f;
    // Relative slots and take-over modes need the parameter's present value. The slots here are
    // absolute with mode none, so 0.25 does not affect the results.
    auto current = [](std::int32_t) { return 0.25f; };
    ASSERT_TRUE(manager.RouteControllerValue(20, 0, 0.5f, current, id, value));
    EXPECT_EQ(id, 77);
    EXPECT_FLOAT_EQ(value, 0.5f);

    // Once the user slot is assigned it hides the controller configuration's parameter 77 for the
    // same controller.
    manager.SetMIDICCAssigned(5, 20, 0);
    manager.SetMIDICCMinMax(20, 0, 0.0f, 0.5f);
    ASSERT_TRUE(manager.RouteControllerValue(20, 0, 1.0f, current, id, value));
    EXPECT_EQ(id, 5);
    // The maximum 0.5 is stored as 64, so full scale arrives as 64/127, about 0.504, and not as
    // exactly 0.5.
    EXPECT_FLOAT_EQ(value, 64.0f / 127.0f);
    EXPECT_FALSE(manager.RouteControllerValue(21, 0, 1.0f, current, id, value));
    EXPECT_EQ(id, -1);
}

} // namespace MidiConfigManager_test
} // namespace
