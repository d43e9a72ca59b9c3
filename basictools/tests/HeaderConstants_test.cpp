/*
 * Pins the tables of reserved parameter names: their sizes, the names at chosen indices, and the
 * relations between tables. A name inserted or moved changes the indices after it, and the checks
 * at fixed positions are there to show that. Further tests look for duplicates within a table, for
 * agreement between the slot tables and the common one, and for characters found in both character
 * sets.
 */
#include "basictools/HeaderConstants.h"

#include <gtest/gtest.h>

#include <set>

namespace {
namespace HeaderConstants_test {

using namespace Corvane;

TEST(HeaderConstants, TableSizesAndKeyIndices)
{
    // Stops the test if the size differs, since the lines below index up to 36.
    ASSERT_EQ(kReservedInternalParamNames.size(), 37u);
    EXPECT_EQ(kReservedInternalParamNames[0], "KeyboardNote1");
    EXPECT_EQ(kReservedInternalParamNames[1], "NoteColor1");
    EXPECT_EQ(kReservedInternalParamNames[2], "SlotChoice1");
    EXPECT_EQ(kReservedInternalParamNames[8], "StateSynchronisation");
    EXPECT_EQ(kReservedInternalParamNames[10], "GUI Size");
    EXPECT_EQ(kReservedInternalParamNames[12], "Mono");
    EXPECT_EQ(kReservedInternalParamNames[15], "Macro Edited");
    EXPECT_EQ(kReservedInternalParamNames[26], "MIDI Mode");
    // Each slot has a block of five names: 27 to 31 for the first, 32 to 36 for the second, which
    // ends the table.
    EXPECT_EQ(kReservedInternalParamNames[27], "Slot1_LowNote");
    EXPECT_EQ(kReservedInternalParamNames[31], "Slot1_TransposeOctave");
    EXPECT_EQ(kReservedInternalParamNames[32], "Slot2_LowNote");
    EXPECT_EQ(kReservedInternalParamNames[36], "Slot2_TransposeOctave");

    ASSERT_EQ(kReservedVstParamNames.size(), 17u);
    EXPECT_EQ(kReservedVstParamNames[0], "VST_ProgramChange");
    EXPECT_EQ(kReservedVstParamNames[16], "Select Vostel Filter");

    ASSERT_EQ(kReservedOtherParamNames.size(), 13u);
    EXPECT_EQ(kReservedOtherParamNames[0], "__Mapped__0");
    EXPECT_EQ(kReservedOtherParamNames[1], "__HW_Mapped__0");
    EXPECT_EQ(kReservedOtherParamNames[12], "ShowLegacy");

    EXPECT_EQ(kMidiControllerParamNames.size(), 14u);
    EXPECT_EQ(kMidiControllerParamNames[13], "VST3_CtrlPolyModeOn");
    EXPECT_EQ(kSlotTransferParamName, "SlotTransfer");
    // 37 reserved names and 14 controller names make 51; a name added to either table has to raise
    // this constant too.
    EXPECT_EQ(kExtraInternalParamCount, 51);
    // Room for every reserved internal parameter and every MIDI controller parameter.
    EXPECT_EQ(static_cast<std::size_t>(kExtraInternalParamCount),
              kReservedInternalParamNames.size() + kMidiControllerParamNames.size());
}

TEST(HeaderConstants, NamesAreUniqueWithinEachTable)
{
    // A set keeps one copy of equal names, so a duplicate makes it smaller than the table.
    const auto unique = [](const auto& table) { return std::set<std::string>(table.begin(), table.end()).size(); };
    EXPECT_EQ(unique(kReservedInternalParamNames), kReservedInternalParamNames.size());
    EXPECT_EQ(unique(kReservedVstParamNames), kReservedVstParamNames.size());
    EXPECT_EQ(unique(kReservedOtherParamNames), kReservedOtherParamNames.size());
    EXPECT_EQ(unique(kMidiControllerParamNames), kMidiControllerParamNames.size());
}

TEST(HeaderConstants, MidiControllerTablesAgree)
{
    // Both slot tables must follow the common one entry by entry, so that an index names the same
    // controller in all three.
    for (std::size_t i = 0; i < kMidiControllerParamCount; ++i)
    {
        EXPECT_EQ(kSlot1MidiControllerParamNames[i], kMidiControllerParamNames[i]);
        EXPECT_EQ(kSlot2MidiControllerParamNames[i], kMidiControllerParamNames[i]);
    }
}

TEST(HeaderConstants, CharacterSetsAreDisjoint)
{
    EXPECT_EQ(valid_chars.size(), 74u);
    EXPECT_EQ(extra_text_chars, ",;:!?=<>#/\\\"");
    // npos means that no character belongs to both sets.
    EXPECT_EQ(valid_chars.find_first_of(extra_text_chars), std::string::npos);
    EXPECT_NE(valid_chars.find(' '), std::string::npos);
    EXPECT_NE(valid_chars.find('\''), std::string::npos);
}

} // namespace HeaderConstants_test
} // namespace
