/*
 * Checks that MIDI assignment edits made on one side can be replayed on another so that both route
 * alike. EditSide queues a slot change as a 24-byte record and anything wider as a
 * whole-configuration message; DeliverTo decodes the queue in order and applies it to a plain
 * MidiConfigManager. The single tests pin down the byte layouts, the copy made before a protected
 * configuration is edited, and the learn rule, while the last one runs random operations and
 * compares the routing after each step. Order matters: a copied configuration has to be posted
 * before the records that edit it.
 */
#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentEdits.h"
#include "jucecorvanelib/src/Midi/MidiConfigMessage.h"
#include "jucecorvanelib/src/Midi/MidiTakeOver.h"
#include "tests/support/midi/AnnouncingMidiConfigManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {
namespace MidiAssignmentEdits_test {

using namespace Corvane::JuceCorvaneLib;
namespace Edits = Corvane::JuceCorvaneLib::MidiAssignmentEdits;

namespace {

// Returned on the heap because a configuration holds 2080 slots. The temporary lives until the end
// of the calling statement, so *Named("A") can be handed straight to SaveConfig.
std::unique_ptr<MidiAssignmentConfig> Named(const std::string& inName)
{
    auto config = std::make_unique<MidiAssignmentConfig>();
    config->SetName(inName);
    return config;
}

// Stands in for the edit controller: each slot operation is announced as the 24 bytes the
// controller posts, and every other change as a whole-configuration message.
class EditSide : public testsupport::AnnouncingMidiConfigManager
{
public:
    // Encodes the state at the moment of posting, not of delivery. It therefore belongs after the
    // change it announces and before the next slot edit.
    void PostWhole() { mQueue.push_back({true, MidiConfigMessage::Encode(*this)}); }

    // Delivers everything posted so far, in order.
    void DeliverTo(MidiConfigManager& ioOther)
    {
        for (const auto& [whole, bytes] : mQueue)
        {
            if (whole)
            {
                EXPECT_TRUE(MidiConfigMessage::Apply(ioOther, bytes.data(), bytes.size()));
                continue;
            }
            MidiAssignmentChangedInfo info;
            // An unreadable record ends the delivery here, because info would then hold nothing
            // worth applying.
            ASSERT_TRUE(MidiAssignmentChangedInfo::Read(bytes.data(), bytes.size(), info));
            EXPECT_TRUE(Edits::ApplyChangedInfo(ioOther, info));
        }
        mQueue.clear();
    }

    // Counts the slot records alone and leaves out whole-configuration messages, so a test can
    // check how many slot operations an edit announced.
    std::size_t RecordCount() const
    {
        std::size_t count = 0;
        for (const auto& entry : mQueue)
            count += entry.first ? 0 : 1;
        return count;
    }
    void Clear() { mQueue.clear(); }

private:
    void PostRecord(const MidiAssignmentChangedInfo& inInfo) override
    {
        // Serialised at once, so that a delivery passes through both Write and Read as real bytes.
        // They are copied into a vector because the array ends with this call.
        std::uint8_t bytes[MidiAssignmentChangedInfo::kByteSize];
        inInfo.Write(bytes);
        mQueue.push_back({false, std::vector<std::uint8_t>(bytes, bytes + sizeof(bytes))});
    }
    // The flag is true for a whole-configuration message and false for a slot record. Posting
    // order must be kept, since a record names no configuration and lands in whichever one the
    // receiver has selected by then.
    std::vector<std::pair<bool, std::vector<std::uint8_t>>> mQueue;
};

// Both sides route every slot the same way.
void ExpectSameRouting(const MidiConfigManager& inA, const MidiConfigManager& inB)
{
    for (int channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        for (int controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel; ++controller)
        {
            // Compares the result of the look-up, which takes both the current and the controller
            // configuration into account, and not the stored tables. Names and lists of
            // configurations may differ.
            const MidiTakeOver::SSlotLookUp a = MidiTakeOver::LookUp(
                inA.GetCurrentConfig(), &inA.GetCurrentControllerConfig(), controller, channel);
            const MidiTakeOver::SSlotLookUp b = MidiTakeOver::LookUp(
                inB.GetCurrentConfig(), &inB.GetCurrentControllerConfig(), controller, channel);
            ASSERT_EQ(a.paramId, b.paramId) << controller << "/" << channel;
            // With -1 on both sides the slot drives no parameter, and its other fields aren't
            // compared.
            if (a.paramId == -1)
                continue;
            ASSERT_EQ(a.min, b.min) << controller << "/" << channel;
            ASSERT_EQ(a.max, b.max) << controller << "/" << channel;
            ASSERT_EQ(a.isRelative, b.isRelative) << controller << "/" << channel;
            ASSERT_EQ(a.takeOverMode, b.takeOverMode) << controller << "/" << channel;
        }
}

} // namespace

TEST(MidiAssignmentChangedInfo, FixedOffsetsZeroPaddingAndSizeCheck)
{
    MidiAssignmentChangedInfo info;
    MidiAssignmentChangedInfo::Set(0x01020304, 129, 15, true, info, 0.25f, 0.75f);
    std::uint8_t bytes[MidiAssignmentChangedInfo::kByteSize];
    // Filled with a pattern first, so that a byte which Write leaves out, padding included, shows
    // up in the comparison.
    std::memset(bytes, 0xAB, sizeof(bytes));
    info.Write(bytes);
    // Little endian in fixed places: the parameter at 0, controller at 4, channel at 8, min at 12,
    // max at 16, the relative flag at 20 and three bytes of padding. 0x01020304 is stored as 04 03
    // 02 01, and 0.25f, which is 0x3E800000, as 00 00 80 3E.
    const std::uint8_t expected[24] = {0x04, 0x03, 0x02, 0x01, 129, 0, 0, 0, 15, 0, 0, 0,
                                       0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x40, 0x3F, 1, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof(bytes)));

    // Padding is ignored when read.
    bytes[21] = 0x55;
    bytes[23] = 0xFF;
    MidiAssignmentChangedInfo back;
    ASSERT_TRUE(MidiAssignmentChangedInfo::Read(bytes, sizeof(bytes), back));
    EXPECT_EQ(back.paramId, 0x01020304);
    EXPECT_EQ(back.controller, 129);
    EXPECT_EQ(back.channel, 15);
    EXPECT_EQ(back.min, 0.25f);
    EXPECT_EQ(back.max, 0.75f);
    EXPECT_EQ(back.isRelative, 1);

    // Any other size is refused and the record stays as it was.
    MidiAssignmentChangedInfo untouched;
    // A marker value that shows whether a refused read has written to the record.
    untouched.paramId = 77;
    EXPECT_FALSE(MidiAssignmentChangedInfo::Read(bytes, 23, untouched));
    EXPECT_FALSE(MidiAssignmentChangedInfo::Read(bytes, 25, untouched));
    EXPECT_FALSE(MidiAssignmentChangedInfo::Read(nullptr, 24, untouched));
    EXPECT_EQ(untouched.paramId, 77);

    // The refresh record has -1 for parameter, controller and channel, so it points at no slot.
    const MidiAssignmentChangedInfo refresh = MidiAssignmentChangedInfo::Refresh();
    EXPECT_EQ(refresh.paramId, -1);
    EXPECT_EQ(refresh.controller, -1);
    EXPECT_EQ(refresh.channel, -1);
    EXPECT_EQ(refresh.min, 0.0f);
    EXPECT_EQ(refresh.max, 1.0f);
    EXPECT_EQ(refresh.isRelative, 0);
}

TEST(MidiAssignmentEdits, ReplayOfRecordsOnTheOtherSide)
{
    MidiConfigManager component;
    component.SaveConfig("A", *Named("A"));
    component.SetCurrentConfig("A");

    MidiAssignmentChangedInfo info;
    MidiAssignmentChangedInfo::Set(9, 20, 1, true, info, 0.5f, 1.0f);
    ASSERT_TRUE(Edits::ApplyChangedInfo(component, info));
    const MidiCCAssignment& slot = component.GetCurrentConfig().assignments[MidiAssignmentConfig::GetIndex(20, 1)];
    EXPECT_TRUE(slot.DrivesParam());
    EXPECT_EQ(slot.paramId, 9);
    EXPECT_EQ(slot.isRelative, 1);
    // The record carries fractions, the slot 7-bit values: 0.5 * 127 = 63.5, rounded to 64.
    EXPECT_EQ(slot.min, 64);

    // A refresh record changes nothing (no nameless configuration, no slot).
    ASSERT_TRUE(Edits::ApplyChangedInfo(component, MidiAssignmentChangedInfo::Refresh()));
    EXPECT_EQ(component.GetNbConfigs(), 1u);
    // Slots outside the table are refused before anything happens.
    MidiAssignmentChangedInfo::Set(9, 130, 0, false, info, 0.0f, 1.0f);
    // Controllers run from 0 to 129 and channels from 0 to 15, so 130 here and channel 16 below
    // are each the first value past the end.
    EXPECT_FALSE(Edits::ApplyChangedInfo(component, info));
    MidiAssignmentChangedInfo::Set(9, 3, 16, false, info, 0.0f, 1.0f);
    EXPECT_FALSE(Edits::ApplyChangedInfo(component, info));
    // Unassigning.
    MidiAssignmentChangedInfo::Set(9, -1, -1, false, info, 0.0f, 1.0f);
    // A record with controller and channel -1 has no coordinates. The receiver finds the slot to
    // clear by the parameter, here 9 on controller 20, channel 1.
    ASSERT_TRUE(Edits::ApplyChangedInfo(component, info));
    EXPECT_FALSE(component.GetCurrentConfig().assignments[MidiAssignmentConfig::GetIndex(20, 1)].assigned);
}

TEST(MidiAssignmentEdits, CopyOnEditProtectsReservedNamelessAndDeletedSelections)
{
    // Each case gives the configuration to select, whether it is then deleted, and whether an edit
    // has to make a copy first. Only "Mine", an existing configuration with an ordinary name, may
    // be edited in place.
    struct
    {
        const char* mSelect;
        bool mDeleteIt;
        bool mCopies;
    } const cases[] = {
        {"Default", false, true}, {"Empty", false, true}, {"", false, true},
        {"Gone", true, true},     {"Mine", false, false},
    };
    for (const auto& c : cases)
    {
        MidiConfigManager manager;
        // "User" is taken on purpose, so the copy has to find a free name and becomes "User 2".
        for (const char* name : {"Default", "Empty", "Mine", "Gone", "User"})
            manager.SaveConfig(name, *Named(name));
        // A filled slot in "Default" makes the comparison further down meaningful: a new but empty
        // configuration wouldn't pass for a copy of it.
        MidiAssignmentConfig withSlot = manager.GetConfig("Default");
        withSlot.assignments[5] = MidiCCAssignment{true, 3, 0, 0, 127, kTakeOverHook};
        manager.SaveConfig("Default", withSlot);
        manager.SetCurrentConfig(c.mSelect);
        if (c.mDeleteIt)
            manager.DeleteConfig(c.mSelect); // "Gone" is last but one: "User" moves into place
        if (c.mDeleteIt)
            manager.SetCurrentConfig(c.mSelect); // a name that now selects nothing
        // Taken by value, because the call below changes which configuration is current.
        const MidiAssignmentConfig before = manager.GetCurrentConfig();

        EXPECT_EQ(Edits::CopyCurrentConfigBeforeEdit(manager), c.mCopies) << c.mSelect;
        if (!c.mCopies)
        {
            EXPECT_EQ(manager.GetCurrentConfigName(), c.mSelect);
            continue;
        }
        EXPECT_EQ(manager.GetCurrentConfigName(), "User 2") << c.mSelect;
        EXPECT_EQ(0, std::memcmp(before.assignments, manager.GetCurrentConfig().assignments, sizeof(before.assignments)));
        // Edits now land in the copy; the protected one is unchanged.
        manager.SetMIDICCAssigned(8, 1, 0);
        // On channel 0 the slot index equals the controller number, so index 1 is the slot just
        // assigned. "Default" has to stay untouched whichever configuration was selected.
        EXPECT_FALSE(manager.GetConfig("Default").assignments[1].assigned);
        EXPECT_TRUE(manager.GetConfig("User 2").assignments[1].assigned);
    }
}

TEST(MidiAssignmentEdits, LearnOverwritesOnlyTheIncomingSlot)
{
    EditSide controller;
    controller.SaveConfig("Mine", *Named("Mine"));
    controller.SetCurrentConfig("Mine");
    // The qualified calls go past the announcing overrides, so the preparation queues no records
    // and the counts below cover the learn operations alone.
    controller.MidiConfigManager::SetMIDICCAssigned(5, 10, 0); // parameter 5 on CC 10
    controller.MidiConfigManager::SetMIDICCAssigned(6, 3, 0);  // parameter 6 on CC 3 (earlier slot)
    controller.MidiConfigManager::SetMIDICCAssigned(6, 11, 0); // and on CC 11

    // Learning parameter 5 on CC 11 (held by 6): 5 leaves CC 10, CC 11 becomes 5's, and 6 keeps
    // CC 3 (a "first slot of 6" unassignment would have cleared CC 3 instead).
    const Edits::SLearnResult result = Edits::ApplyLearn(controller, 5, 11, 0, nullptr);
    EXPECT_TRUE(result.mChanged);
    // Parameter 6 lost a slot although the learn was for parameter 5, so more than the learned
    // parameter has to be shown anew. The learn on a free slot further down asks for no such
    // refresh.
    EXPECT_TRUE(result.mRefreshAll);
    EXPECT_FALSE(result.mConfigCopied);
    const MidiAssignmentConfig& config = controller.GetCurrentConfig();
    EXPECT_FALSE(config.assignments[10].assigned);
    EXPECT_EQ(config.assignments[11].paramId, 5);
    EXPECT_TRUE(config.assignments[3].DrivesParam());
    EXPECT_EQ(config.assignments[3].paramId, 6);
    // The loss of CC 11 by parameter 6 needs no record of its own: assigning 5 to that slot
    // overwrites it on the other side too.
    EXPECT_EQ(controller.RecordCount(), 2u); // unassign 5, assign 5

    // Already there: nothing.
    controller.Clear();
    EXPECT_FALSE(Edits::ApplyLearn(controller, 5, 11, 0, nullptr).mChanged);
    EXPECT_EQ(controller.RecordCount(), 0u);
    // A free slot, parameter not assigned yet: one record, no refresh.
    const Edits::SLearnResult fresh = Edits::ApplyLearn(controller, 9, 0, 2, nullptr);
    EXPECT_TRUE(fresh.mChanged);
    EXPECT_FALSE(fresh.mRefreshAll);
    EXPECT_EQ(controller.RecordCount(), 1u);
    // No parameter selected, or a slot outside the table: nothing.
    EXPECT_FALSE(Edits::ApplyLearn(controller, -1, 0, 2, nullptr).mChanged);
    EXPECT_FALSE(Edits::ApplyLearn(controller, 9, 130, 0, nullptr).mChanged);
}

TEST(MidiAssignmentEdits, LearnOnDefaultCopiesFirst)
{
    MidiConfigManager manager;
    manager.SaveConfig("Default", *Named("Default"));
    manager.SetCurrentConfig("Default");
    int announced = 0;
    // The callback runs once, after the copy exists and is selected but before the slot is set.
    // That is the moment for a sender to post the copy, so that the slot record that follows lands
    // in it.
    const Edits::SLearnResult result = Edits::ApplyLearn(manager, 4, 20, 0, [&] {
        ++announced;
        // Announced before the slot changes.
        EXPECT_FALSE(manager.GetConfig("User").assignments[20].assigned);
    });
    EXPECT_TRUE(result.mConfigCopied);
    EXPECT_EQ(announced, 1);
    // No configuration is called "User" yet, so the copy takes the name without a number.
    EXPECT_EQ(manager.GetCurrentConfigName(), "User");
    EXPECT_TRUE(manager.GetConfig("User").assignments[20].DrivesParam());
    EXPECT_FALSE(manager.GetConfig("Default").assignments[20].assigned);
}

TEST(MidiConfigMessage, EncodesBothConfigurationsAndRefusesDamage)
{
    auto user = Named("Stage");
    auto pad = Named("Pad");
    // 70000 doesn't fit into 16 bits, which shows that the parameter is stored wider than that.
    // Slot 2079 below is the last of the table, so its return proves that the whole table was
    // carried.
    user->assignments[7] = MidiCCAssignment{true, 70000, 1, 3, 120, kTakeOverScale};
    pad->assignments[2079] = MidiCCAssignment{true, -1, 0, 0, 127, kTakeOverGlobal};
    const std::vector<std::uint8_t> bytes = MidiConfigMessage::Encode(*user, *pad);
    ASSERT_EQ(bytes.size(), MidiConfigMessage::kByteSize);

    auto userBack = std::make_unique<MidiAssignmentConfig>();
    auto padBack = std::make_unique<MidiAssignmentConfig>();
    ASSERT_TRUE(MidiConfigMessage::Decode(bytes.data(), bytes.size(), *userBack, *padBack));
    EXPECT_STREQ(userBack->name, "Stage");
    EXPECT_STREQ(padBack->name, "Pad");
    EXPECT_EQ(padBack->assignments[2079].takeOverMode, kTakeOverGlobal);
    EXPECT_EQ(userBack->assignments[7].paramId, 70000);
    EXPECT_EQ(userBack->assignments[7].max, 120);

    // Each kind of damage is refused.
    auto damaged = [&](std::size_t inAt, std::uint8_t inByte) {
        // One byte is changed in a new copy each time, so every refusal has a single cause.
        std::vector<std::uint8_t> copy = bytes;
        copy[inAt] = inByte;
        return MidiConfigMessage::Decode(copy.data(), copy.size(), *userBack, *padBack);
    };
    EXPECT_FALSE(damaged(0, 'X'));                                          // magic
    EXPECT_FALSE(damaged(4, 2));                                            // version
    {
        std::vector<std::uint8_t> copy = bytes; // a name without its NUL
        // The first name fills the 128 bytes from offset 8. Without a NUL in them, reading it as a
        // C string would run on into the slots.
        std::fill(copy.begin() + 8, copy.begin() + 8 + 128, 'x');
        EXPECT_FALSE(MidiConfigMessage::Decode(copy.data(), copy.size(), *userBack, *padBack));
    }
    // After 8 bytes of header and 128 of name, slots take 16 bytes each, so slot 7 starts at 8 +
    // 128 + 112 = 248. Its flag must be 0 or 1, and its max, at 250, at most 127.
    EXPECT_FALSE(damaged(8 + 128 + 7 * 16 + 0, 2));                         // assigned flag
    EXPECT_FALSE(damaged(8 + 128 + 7 * 16 + 2, 128));                       // max above 127
    // The size has to match exactly; one byte less is enough for a refusal.
    EXPECT_FALSE(MidiConfigMessage::Decode(bytes.data(), bytes.size() - 1, *userBack, *padBack));
    EXPECT_FALSE(MidiConfigMessage::Decode(nullptr, bytes.size(), *userBack, *padBack));

    // Applied: stored and selected on the other side; a refused message changes nothing.
    MidiConfigManager component;
    ASSERT_TRUE(MidiConfigMessage::Apply(component, bytes.data(), bytes.size()));
    EXPECT_EQ(component.GetCurrentConfigName(), "Stage");
    EXPECT_EQ(component.GetCurrentControllerConfigName(), "Pad");
    EXPECT_EQ(component.GetCurrentConfig().assignments[7].paramId, 70000);
    EXPECT_FALSE(MidiConfigMessage::Apply(component, bytes.data(), 10));
    // Only "Stage" counts here. The controller configuration "Pad" was selected without joining
    // the stored ones, and the refused 10-byte message added nothing.
    EXPECT_EQ(component.GetNbConfigs(), 1u);
    // No controller configuration on the sender: none selected here.
    const std::vector<std::uint8_t> noPad = MidiConfigMessage::Encode(*user, MidiAssignmentConfig{});
    ASSERT_TRUE(MidiConfigMessage::Apply(component, noPad.data(), noPad.size()));
    EXPECT_EQ(component.GetCurrentControllerConfigName(), "");
}

// Random slot and configuration operations on the edit side, each delivered as the messages the
// edit controller sends: both copies route every slot the same way after each step.
TEST(MidiAssignmentEdits, RandomOperationsKeepBothCopiesEqual)
{
    // A fixed seed makes the generator deliver the same numbers in each run, so a failing step can
    // be reproduced.
    std::mt19937 random(2080);
    EditSide edit;
    MidiConfigManager component;
    for (const char* name : {"Default", "Empty"})
    {
        edit.SaveConfig(name, *Named(name));
        component.SaveConfig(name, *Named(name));
    }
    edit.SetCurrentConfig("Default");
    component.SetCurrentConfig("Default");
    // Only the edit side is given this configuration directly. The component learns of it through
    // a whole-configuration message, so the comparison covers that path as well.
    auto pad = Named("Pad");
    for (int i = 0; i < 40; ++i)
        pad->assignments[random() % 2080] = MidiCCAssignment{true, static_cast<std::int32_t>(random() % 50), 0, 0, 127,
                                                             static_cast<std::int32_t>(random() % 5)};

    auto slotCoordinates = [&](int& outController, int& outChannel) {
        outController = static_cast<int>(random() % 130);
        outChannel = static_cast<int>(random() % 3); // few channels: more collisions
    };
    for (int step = 0; step < 300; ++step)
    {
        int controller = 0, channel = 0;
        slotCoordinates(controller, channel);
        const std::int32_t param = static_cast<std::int32_t>(random() % 40);
        // Nine equally likely draws, of which learning takes two and the default branch the last
        // one.
        switch (random() % 9)
        {
        case 0:
        case 1: {
            // The callback posts the copied configuration ahead of the slot records of the learn,
            // which would otherwise be applied to the protected one on the component.
            Edits::ApplyLearn(edit, param, controller, channel, [&] { edit.PostWhole(); });
            break;
        }
        case 2:
            // The copy, if one was made, is posted before the edit below queues its record. void()
            // gives both arms of the conditional the same type.
            Edits::CopyCurrentConfigBeforeEdit(edit) ? edit.PostWhole() : void();
            edit.SetMIDICCAssigned(param, -1, channel);
            break;
        case 3:
            Edits::CopyCurrentConfigBeforeEdit(edit) ? edit.PostWhole() : void();
            edit.SetMIDICCRelative(random() % 2 == 0, controller, channel);
            break;
        case 4:
            Edits::CopyCurrentConfigBeforeEdit(edit) ? edit.PostWhole() : void();
            // The min is a whole step of 127, whereas hundredths for the max mostly fall between
            // two steps, so both sides have to round alike. The min may also come out above the
            // max.
            edit.SetMIDICCMinMax(controller, channel, static_cast<float>(random() % 128) / 127.0f,
                                 static_cast<float>(random() % 101) / 100.0f);
            break;
        case 5: {
            // Save the current one under a new name and select it.
            MidiAssignmentConfig copy = edit.GetCurrentConfig();
            // The step number keeps the names apart, so no earlier configuration is overwritten.
            const std::string name = "Saved " + std::to_string(step);
            copy.SetName(name);
            edit.SaveConfig(name, copy);
            edit.SetCurrentConfig(name);
            edit.PostWhole();
            break;
        }
        case 6: {
            const std::vector<std::string> names = edit.GetConfigNames();
            // The list is never empty, so the modulo has no zero divisor: the branch below doesn't
            // delete "Default" or "Empty".
            edit.SetCurrentConfig(names[random() % names.size()]);
            edit.PostWhole();
            break;
        }
        case 7:
            if (edit.GetCurrentConfigName() != "Default" && edit.GetCurrentConfigName() != "Empty")
            {
                // The message posted next carries whatever is current after the deletion, not the
                // deletion itself. The component's list of names may therefore differ, which the
                // routing comparison allows.
                edit.DeleteConfig(edit.GetCurrentConfigName());
                edit.PostWhole();
            }
            break;
        default:
            // A hardware controller chosen or dropped.
            edit.ApplyCurrentConfigs(edit.GetCurrentConfig(), random() % 2 ? *pad : MidiAssignmentConfig{});
            edit.PostWhole();
            break;
        }
        // Delivered and compared after each operation, so a divergence is caught at the step that
        // caused it.
        edit.DeliverTo(component);
        ExpectSameRouting(edit, component);
        // An ASSERT in a helper only returns from that helper, so the failure has to be asked for
        // here. Going on would report the same divergence at each later step.
        if (testing::Test::HasFatalFailure())
        {
            ADD_FAILURE() << "step " << step;
            return;
        }
    }
    // The run did reach assignments on the component.
    EXPECT_GT(component.GetNbConfigs(), 3u);
}

} // namespace MidiAssignmentEdits_test
} // namespace
