/*
 * Pins down how a preset held in memory behaves: defaults, equality, ordering, merging, instrument
 * and variation lookups, and moves in and out of the slots of a Patchyard preset. The tests build
 * a preset field by field or start from Single(), call an operation and compare the resulting
 * fields with literal ids and maps. Slot tests follow a cycle in which
 * ConvertPresetToPatchyardSlot prefixes names and fills the children, and
 * ConvertPatchyardSlotToPluginSingle takes one slot back out. Log messages count as results too:
 * they gather in the fixture's sink until it is cleared, so a test clears it before a check that
 * an earlier message could satisfy.
 */
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"

#include "jucecorvanelib/tests/Preset/PresetTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {
namespace PresetData_test {

using namespace Corvane::JuceCorvaneLib;
using ::testing::HasSubstr;

namespace {

// Adds nothing to the shared fixture; the tests reach mSink and Logged through it.
class PresetDataTest : public presettest::PresetFixture
{
};

// Spells a hardware mapping as the four bytes a preset stores, lowest byte first whatever the byte
// order of the machine. 5 gives 05 00 00 00, 25 gives 19 00 00 00 and -1 gives four bytes of ff.
std::string Mapping(std::int32_t inValue)
{
    std::string bytes(4, '\0');
    // The shift works on the unsigned form, so a negative number is taken apart as its two's
    // complement bits with no sign to drag along.
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(inValue) >> (8 * i)) & 0xff);
    return bytes;
}

// The starting point of the conversion tests: instrument 30 in mode 0 with one value and two
// mappings. 5 is a number that moves with the slot, -1 one that must not. Each call builds a new
// object, so a test can compare its changed preset with a second Single().
PresetData Single()
{
    PresetData preset;
    preset.mId = PresetDataId("Basics", "Warm", "Pad", "Ann", 0);
    preset.mId.mInstrumentId = 30;
    preset.mValues = {{"Cutoff", 0.3f}};
    preset.mStringValues = {{"__HW_Mapped__Cutoff", Mapping(5)}, {"__HW_Mapped__Off", Mapping(-1)}};
    return preset;
}

} // namespace

// The default type is the word Unknown, while a type handed to the constructor is kept as given.
// The constructor's last argument is the mode; the variation is not among them and starts at -1,
// which differs from 0, the first variation.
TEST_F(PresetDataTest, Defaults)
{
    const PresetDataId id;
    EXPECT_EQ(id.mType, "Unknown");
    EXPECT_EQ(id.mVariation, -1);
    EXPECT_EQ(id.mInstrumentId, 0);
    const PresetData preset;
    EXPECT_EQ(preset.mId, id);
    EXPECT_TRUE(preset.mValues.empty());
    EXPECT_TRUE(preset.mStringValues.empty());
    EXPECT_TRUE(preset.mChildren.empty());
    EXPECT_TRUE(preset.mSlotChildren.empty());
    const PresetDataId named("Pack", "Name", "", "Sd", 1);
    EXPECT_EQ(named.mType, "") << "the given type, not Unknown";
    EXPECT_EQ(named.mMode, 1);
    EXPECT_EQ(named.mVariation, -1);
}

TEST_F(PresetDataTest, ValueToleranceAndItsMessage)
{
    const struct
    {
        float mLeft;
        float mRight;
        bool mEqual;
    } cases[] = {
        {0.5f, 0.500005f, true},
        {0.5f, 0.50002f, false},
        {0.0f, 0.00001f, true}, // the float nearest to 1e-05 lies below it
        {0.0f, 0.0000101f, false},
        {1.0f, 1.0f, true},
        {NAN, NAN, false},
    };
    for (const auto& c : cases)
    {
        PresetData left;
        PresetData right;
        left.mValues["Gain"] = c.mLeft;
        right.mValues["Gain"] = c.mRight;
        EXPECT_EQ(left == right, c.mEqual) << c.mLeft << " vs " << c.mRight;
        EXPECT_EQ(left != right, !c.mEqual);
    }

    // The second row of the table already logged the very message checked below, so without this
    // the check would pass on old output.
    mSink.Clear();
    PresetData left;
    PresetData right;
    left.mValues["Gain"] = 0.5f;
    right.mValues["Gain"] = 0.50002f;
    EXPECT_FALSE(left == right);
    EXPECT_TRUE(Logged("Preset are different Gain : 0.5 =/= Gain : 0.50002"));

    // Both values are 0.5 now and only the names differ, which is enough to make the presets
    // unequal. The message shows the name and value of both sides.
    right.mValues = {{"Level", 0.5f}};
    EXPECT_FALSE(left == right);
    EXPECT_TRUE(Logged("Preset are different Gain : 0.5 =/= Level : 0.5"));
}

// Each row changes one field of a copy and says whether the copy still equals the base. Variation,
// product ids, product tag and metadata are left out of the comparison, so a check on one of those
// needs its own expectation; == will not notice it.
TEST_F(PresetDataTest, WhichFieldsEqualityCompares)
{
    using Change = std::function<void(PresetData&)>;
    const struct
    {
        const char* mWhat;
        Change mChange;
        bool mStillEqual;
    } cases[] = {
        {"variation", [](PresetData& p) { p.mId.mVariation = 3; }, true},
        {"product ids", [](PresetData& p) { p.mId.mProductIds = {1}; }, true},
        {"product tag", [](PresetData& p) { p.mId.mProductTag = "x"; }, true},
        {"metadata", [](PresetData& p) { p.mId.mMetadata["a"] = "b"; }, true},
        {"name", [](PresetData& p) { p.mId.mName = "x"; }, false},
        {"pack", [](PresetData& p) { p.mId.mPack = "x"; }, false},
        {"instrument", [](PresetData& p) { p.mId.mInstrumentId = 2; }, false},
        {"designer", [](PresetData& p) { p.mId.mSoundDesigner = "x"; }, false},
        {"type", [](PresetData& p) { p.mId.mType = "x"; }, false},
        {"characteristics", [](PresetData& p) { p.mId.mCharacteristics = {"Dark"}; }, false},
        {"factory", [](PresetData& p) { p.mId.mFactory = true; }, false},
        {"favourite", [](PresetData& p) { p.mId.mFavorite = true; }, false},
        {"comment", [](PresetData& p) { p.mId.mComment = "x"; }, false},
        {"time", [](PresetData& p) { p.mId.mTimeLastSave = 1; }, false},
        {"instrument version", [](PresetData& p) { p.mId.mInstrumentVersion = "1"; }, false},
        {"third flag", [](PresetData& p) { p.mId.mReservedFlags[2] = 1; }, false},
        {"mode", [](PresetData& p) { p.mId.mMode = 1; }, false},
        {"extra value", [](PresetData& p) { p.mValues["Extra"] = 0.0f; }, false},
        {"string value", [](PresetData& p) { p.mStringValues["Text"] = "a c"; }, false},
        {"extra string value", [](PresetData& p) { p.mStringValues["Other"] = ""; }, false},
        {"child", [](PresetData& p) { p.mChildren.at(0).mName = "x"; }, false},
        {"child count", [](PresetData& p) { p.mChildren.emplace_back(); }, false},
        {"child variation", [](PresetData& p) { p.mChildren.at(0).mVariation = 4; }, true},
        {"per-child list", [](PresetData& p) { p.mSlotChildren.at(0).emplace_back(); }, false},
        {"per-child list count", [](PresetData& p) { p.mSlotChildren.emplace_back(); }, false},
    };
    // One child and one per-child list are put in place because the rows below reach them with
    // at(0), which throws on an empty vector.
    PresetData base = presettest::MakePreset("Basics", "Warm");
    base.mChildren.resize(1);
    base.mSlotChildren.resize(1);
    for (const auto& c : cases)
    {
        PresetData changed = base;
        c.mChange(changed);
        EXPECT_EQ(base == changed, c.mStillEqual) << c.mWhat;
        // Comparing from both sides matters for the rows that add something: a comparison that
        // walked only the left preset's names would miss an extra one on the right. The added
        // value is 0.0, so a missing name is not the same as a stored zero.
        EXPECT_EQ(changed == base, c.mStillEqual) << c.mWhat << " (other side)";
    }
}

// Checks the order of identities. The factory row also lowers the instrument to 0 and the pack to
// A and still has to come later, so the factory flag outranks both; the pack row does the same for
// pack over name. The other rows change one field and show only that it takes part.
TEST_F(PresetDataTest, IdentityOrdering)
{
    // Instrument 5 gives the unsigned row something to beat: -1 read as unsigned is 4294967295 and
    // comes after 5, while a signed comparison would put it before.
    PresetDataId base("Pack", "Name", "Type", "Sd", 0);
    base.mInstrumentId = 5;
    using Change = std::function<void(PresetDataId&)>;
    // Each change makes the identity order after the base.
    const std::pair<const char*, Change> later[] = {
        {"factory, whatever else", [](PresetDataId& id) { id.mFactory = true; id.mInstrumentId = 0; id.mPack = "A"; }},
        {"instrument compared unsigned", [](PresetDataId& id) { id.mInstrumentId = -1; }},
        {"pack", [](PresetDataId& id) { id.mPack = "Packs"; id.mName = "A"; }},
        {"designer", [](PresetDataId& id) { id.mSoundDesigner = "Sz"; }},
        {"type", [](PresetDataId& id) { id.mType = "U"; }},
        {"name", [](PresetDataId& id) { id.mName = "Name2"; }},
        {"favourite", [](PresetDataId& id) { id.mFavorite = true; }},
        {"characteristics", [](PresetDataId& id) { id.mCharacteristics = {"A"}; }},
        {"comment", [](PresetDataId& id) { id.mComment = "c"; }},
        {"time", [](PresetDataId& id) { id.mTimeLastSave = 1; }},
        {"instrument version", [](PresetDataId& id) { id.mInstrumentVersion = "1"; }},
    };
    for (const auto& [what, change] : later)
    {
        PresetDataId other = base;
        change(other);
        // A strict order has to say yes in one direction and no in the other, or sorted containers
        // misbehave.
        EXPECT_TRUE(base < other) << what;
        EXPECT_FALSE(other < base) << what;
    }
    // These fields take no part in the order, so neither side is less. A std::set or std::map
    // keyed by identity would hold two ids that differ only in mode as one entry, although ==
    // tells them apart.
    const std::pair<const char*, Change> unordered[] = {
        {"mode", [](PresetDataId& id) { id.mMode = 1; }},
        {"variation", [](PresetDataId& id) { id.mVariation = 2; }},
        {"flags", [](PresetDataId& id) { id.mReservedFlags[0] = 1; }},
        {"metadata", [](PresetDataId& id) { id.mMetadata["a"] = "b"; }},
    };
    for (const auto& [what, change] : unordered)
    {
        PresetDataId other = base;
        change(other);
        EXPECT_FALSE(base < other) << what;
        EXPECT_FALSE(other < base) << what;
    }
    // The preset with a value sorts before the one without, because the factory flag of the second
    // decides and the values are not looked at.
    PresetData first;
    PresetData second;
    second.mId.mFactory = true;
    first.mValues["x"] = 1.0f;
    EXPECT_TRUE(first < second) << "presets order by identity only";
}

TEST_F(PresetDataTest, MergeMetadataAndIdentityText)
{
    PresetData target;
    target.mValues = {{"a", 1.0f}, {"b", 2.0f}};
    target.mStringValues = {{"s", "old"}};
    target.mId.mName = "Keep";
    PresetData other;
    other.mValues = {{"b", 3.0f}, {"c", 4.0f}};
    other.mStringValues = {{"s", "new"}};
    other.mId.mName = "Other";
    // The argument wins where both have a name: b goes from 2 to 3, a stays and c is added. String
    // values follow the same rule, while the identity of the target is untouched.
    EXPECT_TRUE(target.MergeValues(other));
    EXPECT_EQ(target.mValues, (std::map<std::string, float>{{"a", 1.0f}, {"b", 3.0f}, {"c", 4.0f}}));
    EXPECT_EQ(target.mStringValues.at("s"), "new");
    EXPECT_EQ(target.mId.mName, "Keep");

    // The second argument of GetMetadata is the answer for a missing key; once the key exists, its
    // text comes back instead.
    PresetDataId id;
    EXPECT_EQ(id.GetMetadata("SampleDuration", "0"), "0");
    id.mMetadata["SampleDuration"] = "1500";
    EXPECT_EQ(id.GetMetadata("SampleDuration", "0"), "1500");

    // Fixes the whole identity line, spaces included, since log messages elsewhere in these tests
    // begin with the same text. The number after the instrument name is the variation, still -1
    // here.
    PresetDataId multi("Basics", "Big", "Pad", "Ann", 1);
    multi.mFactory = true;
    multi.mInstrumentId = 30;
    multi.mCharacteristics = {"Dark", "Soft"};
    EXPECT_EQ(multi.ToString(), "p : Big sd : Ann pk : Basics i : Tolva-Pre -1 t : Pad m : Multi c : [Dark, Soft] (Factory)");
    // Mode 2 prints as Multi just like mode 1.
    multi.mMode = 2;
    EXPECT_THAT(multi.ToString(), HasSubstr(" m : Multi c : "));
    EXPECT_EQ(PresetDataId().ToString(), "p :  sd :  pk :  i :  -1 t : Unknown m : Single c : [] (User)");
    // 99 has no instrument name, so the line shows an empty one, the same as for instrument 0.
    PresetDataId beyond;
    beyond.mInstrumentId = 99;
    EXPECT_THAT(beyond.ToString(), HasSubstr(" i :  -1 "));
}

// Slots are counted from 1 and children from 0, so slot 2 is child 1. The preset's old identity
// becomes that child, its own children move to the per-child list at the same index, and its value
// names gain the prefix _Slot2_.
TEST_F(PresetDataTest, PatchyardSlotRoundTrip)
{
    PresetData preset = Single();
    preset.mChildren = {PresetDataId("P", "Child", "Bass", "", 0)};
    // The second argument becomes the mode of the result: 1 gives a preset with two children, 0
    // further down gives a Patchyard Single.
    ASSERT_TRUE(preset.ConvertPresetToPatchyardSlot(2, 1));
    EXPECT_EQ(preset.mId.mInstrumentId, 1);
    EXPECT_EQ(preset.mId.mMode, 1);
    EXPECT_EQ(preset.mId.mName, "Warm") << "the other fields stay";
    ASSERT_EQ(preset.mChildren.size(), 2u);
    EXPECT_EQ(preset.mChildren[0], PresetDataId());
    EXPECT_EQ(preset.mChildren[1], Single().mId);
    ASSERT_EQ(preset.mSlotChildren.size(), 2u);
    EXPECT_TRUE(preset.mSlotChildren[0].empty());
    ASSERT_EQ(preset.mSlotChildren[1].size(), 1u);
    EXPECT_EQ(preset.mSlotChildren[1][0].mName, "Child");
    EXPECT_EQ(preset.mValues, (std::map<std::string, float>{{"_Slot2_Cutoff", 0.3f}}));
    // Slot 2 moves a mapping up by 20, so 5 becomes 25, and extraction takes the 20 off again.
    // Slot 1 adds nothing. -1 has to pass through unchanged in both directions, or Off would turn
    // into 19.
    EXPECT_EQ(preset.mStringValues.at("_Slot2___HW_Mapped__Cutoff"), Mapping(25));
    EXPECT_EQ(preset.mStringValues.at("_Slot2___HW_Mapped__Off"), Mapping(-1));

    ASSERT_TRUE(preset.ConvertPatchyardSlotToPluginSingle(2));
    // == ignores the variation, so this compares the remaining identity fields.
    EXPECT_EQ(preset.mId, Single().mId);
    EXPECT_EQ(preset.mValues, Single().mValues);
    EXPECT_EQ(preset.mStringValues, Single().mStringValues);
    ASSERT_EQ(preset.mChildren.size(), 1u);
    EXPECT_EQ(preset.mChildren[0].mName, "Child");
    EXPECT_EQ(preset.mSlotChildren.size(), 1u);

    PresetData slot1 = Single();
    ASSERT_TRUE(slot1.ConvertPresetToPatchyardSlot(1, 0));
    EXPECT_EQ(slot1.mStringValues.at("_Slot1___HW_Mapped__Cutoff"), Mapping(5));
    EXPECT_EQ(slot1.mChildren[0], Single().mId);
    // Slot 1 of a Patchyard Single is its one preset; slot 2 of it is refused.
    PresetData refused = slot1;
    // A refusal returns false and leaves the preset equal to its copy; slot1 is still whole for
    // the successful extraction below.
    EXPECT_FALSE(refused.ConvertPatchyardSlotToPluginSingle(2));
    EXPECT_EQ(refused, slot1);
    EXPECT_TRUE(Logged("Cannot convert slot 2 as the current slot is a Single - p : Warm"));
    ASSERT_TRUE(slot1.ConvertPatchyardSlotToPluginSingle(1));
    EXPECT_EQ(slot1.mStringValues, Single().mStringValues);
}

// Each row is a call that has to return false, leave the preset equal to its start and log its
// message.
TEST_F(PresetDataTest, ConversionRefusals)
{
    // Only slot 1 is filled, but mode 1 makes two children all the same, which is why the messages
    // for slot 3 speak of 2.
    PresetData patchyard = Single();
    ASSERT_TRUE(patchyard.ConvertPresetToPatchyardSlot(1, 1));
    const struct
    {
        const char* mWhat;
        PresetData mPreset;
        std::function<bool(PresetData&)> mCall;
        const char* mMessage;
    } cases[] = {
        {"to slot 0", Single(), [](PresetData& p) { return p.ConvertPresetToPatchyardSlot(0, 1); },
         "Cannot load a preset on slot 0 p : Warm"},
        {"to slot 3", Single(), [](PresetData& p) { return p.ConvertPresetToPatchyardSlot(3, 1); },
         "PresetData:", },
        {"extract slot 0", patchyard, [](PresetData& p) { return p.ConvertPatchyardSlotToPluginSingle(0); },
         "Cannot convert slot 0 (Not supported) - p : Warm"},
        {"extract from a Single", Single(), [](PresetData& p) { return p.ConvertPatchyardSlotToPluginSingle(1); },
         "[ ConvertPatchyardSlotToPluginSingle ] Can convert ONLY Patchyard - p : Warm"},
        {"extract slot 3", patchyard, [](PresetData& p) { return p.ConvertPatchyardSlotToPluginSingle(3); },
         "Trying to extract slot 3 to single when preset only has 2 children - p : Warm"},
        {"same child", Single(), [](PresetData& p) { return p.ConvertPresetChildXToChildY(1, 1); },
         "Do not convert when src and dest are identical"},
        {"child of an instrument without children", Single(),
         [](PresetData& p) { return p.ConvertPresetChildXToChildY(1, 2); },
         "[ ConvertPresetChildXToChildY ] Cannot convert slot when no instrument specified - p : Warm"},
        {"remove slot 0", patchyard, [](PresetData& p) { return p.RemoveSlot(0); },
         "[ RemoveSlot ] This preset is a Single - cannot remove slot - p : Warm"},
        {"remove from a Single", Single(), [](PresetData& p) { return p.RemoveSlot(1); },
         "Can remove slot ONLY on Patchyard - p : Warm"},
        {"remove slot 3", patchyard, [](PresetData& p) { return p.RemoveSlot(3); },
         "Trying to remove slot 3 when preset only has 2 children - p : Warm"},
        {"single parameters of Patchyard", patchyard, [](PresetData& p) { return p.RemoveSingleParameters(0); },
         "[ RemoveSingleParameters ]  Not usable in Patchyard preset.p : Warm"},
    };
    for (const auto& c : cases)
    {
        // Cleared for each row, so a message left by an earlier one cannot satisfy the check.
        mSink.Clear();
        PresetData preset = c.mPreset;
        EXPECT_FALSE(c.mCall(preset)) << c.mWhat;
        EXPECT_EQ(preset, c.mPreset) << c.mWhat;
        EXPECT_TRUE(Logged(c.mMessage)) << c.mWhat << "\n" << mSink.Text();
    }
    // The sink holds only the last row's output at this point.
    EXPECT_TRUE(Logged("PresetData:")) << "error lines carry the source position";
    mSink.Clear();
    PresetData preset = Single();
    preset.ConvertPresetToPatchyardSlot(3, 1);
    // The line number is matched as a pattern, so moving code in the source does not break the
    // test.
    EXPECT_THAT(mSink.Text(), ::testing::ContainsRegex(
                                  "PresetData:[0-9]+ \\[ ConvertPresetToPatchyardSlot \\] Cannot convert on slot bigger "
                                  "than 2 \\(Patchyard slots nb\\)p : Warm"));
}

// A mapping is renumbered only when it is exactly four bytes long. Other lengths get the new name
// but keep their bytes, and the eight-byte text shows that its first four are not treated as a
// number. The mapping of normal length beside them still goes from 5 to 25 and back.
TEST_F(PresetDataTest, MappingsOfAnotherLengthAreKept)
{
    PresetData preset = Single();
    preset.mStringValues["__HW_Mapped__Short"] = "ab";
    preset.mStringValues["__HW_Mapped__Long"] = "abcdefgh";
    ASSERT_TRUE(preset.ConvertPresetToPatchyardSlot(2, 1));
    EXPECT_EQ(preset.mStringValues.at("_Slot2___HW_Mapped__Short"), "ab");
    EXPECT_EQ(preset.mStringValues.at("_Slot2___HW_Mapped__Long"), "abcdefgh");
    EXPECT_EQ(preset.mStringValues.at("_Slot2___HW_Mapped__Cutoff"), Mapping(25));
    EXPECT_TRUE(Logged("Hardware mapping __HW_Mapped__Short holds 2 bytes instead of 4"));
    ASSERT_TRUE(preset.ConvertPatchyardSlotToPluginSingle(2));
    EXPECT_EQ(preset.mStringValues.at("__HW_Mapped__Long"), "abcdefgh");
    EXPECT_EQ(preset.mStringValues.at("__HW_Mapped__Cutoff"), Mapping(5));
}

TEST_F(PresetDataTest, OldPatchyardPresetsWithoutPerChildLists)
{
    // Class versions below 3 have no per-child lists.
    PresetData preset = Single();
    preset.mId.mInstrumentId = 1;
    preset.mId.mMode = 1;
    preset.mChildren = {PresetDataId("a", "One", "", "", 0), PresetDataId("b", "Two", "", "", 0)};
    // Only the chosen slot survives: _Slot2_Gain comes back as Gain with 0.5, and the value of
    // slot 1 is dropped.
    preset.mValues = {{"_Slot2_Gain", 0.5f}, {"_Slot1_Gain", 0.1f}};
    ASSERT_TRUE(preset.ConvertPatchyardSlotToPluginSingle(2));
    EXPECT_EQ(preset.mId.mName, "Two");
    EXPECT_TRUE(preset.mChildren.empty());
    // With no list at the index of slot 2, the extracted preset simply gets no children; reading
    // mSlotChildren at index 1 here would run past its end.
    EXPECT_TRUE(preset.mSlotChildren.empty());
    EXPECT_EQ(preset.mValues, (std::map<std::string, float>{{"Gain", 0.5f}}));
}

// Covers instruments whose parameter names carry a voice prefix. The arguments count from 0 and
// the names from 1, so child 1 is Voice2_ and child 4 is Voice5_.
TEST_F(PresetDataTest, ChildrenOfVoiceInstruments)
{
    PresetData preset;
    preset.mId.mInstrumentId = 13;
    preset.mValues = {{"Voice2_Attack", 0.2f}, {"Voice0_Attack", 0.1f}, {"Attack", 0.9f}};
    preset.mStringValues = {{"Voice2_Name", "x"}, {"Name", "y"}};
    // Only the source child's parameters are carried over, under the target's prefix.
    // Voice0_Attack and the unprefixed Attack disappear.
    ASSERT_TRUE(preset.ConvertPresetChildXToChildY(1, 4));
    EXPECT_EQ(preset.mValues, (std::map<std::string, float>{{"Voice5_Attack", 0.2f}}));
    EXPECT_EQ(preset.mStringValues, (std::map<std::string, std::string>{{"Voice5_Name", "x"}}));

    PresetData voices;
    voices.mId.mInstrumentId = 26;
    voices.mValues = {{"Voice1_A", 1.0f}, {"Voice2_A", 2.0f}, {"A", 3.0f}};
    // Argument 0 removes the names beginning with Voice1_; the other voice and the shared A stay.
    ASSERT_TRUE(voices.RemoveSingleParameters(0));
    EXPECT_EQ(voices.mValues, (std::map<std::string, float>{{"Voice2_A", 2.0f}, {"A", 3.0f}}));

    // For instrument 30, which has no voice prefixes in its names, the same call empties both
    // maps.
    PresetData plain = Single();
    ASSERT_TRUE(plain.RemoveSingleParameters(0));
    EXPECT_TRUE(plain.mValues.empty());
    EXPECT_TRUE(plain.mStringValues.empty());
}

// Removing a slot clears it and does not close the gap: slot 2 gets a default identity and an
// empty list, and there are still two children. Erasing the entry would change which slot the
// remaining indices mean.
TEST_F(PresetDataTest, RemoveSlotEmptiesOneSlot)
{
    PresetData preset;
    preset.mId.mInstrumentId = 1;
    preset.mId.mMode = 1;
    preset.mChildren = {PresetDataId("a", "One", "", "", 0), PresetDataId("b", "Two", "", "", 0)};
    preset.mSlotChildren = {{}, {PresetDataId()}};
    preset.mValues = {{"_Slot1_Gain", 0.1f}, {"_Slot2_Gain", 0.2f}, {"Master", 1.0f}};
    preset.mStringValues = {{"_Slot2_Text", "x"}};
    ASSERT_TRUE(preset.RemoveSlot(2));
    ASSERT_EQ(preset.mChildren.size(), 2u);
    EXPECT_EQ(preset.mChildren[1], PresetDataId());
    // Checked on its own because the comparison above does not look at the variation.
    EXPECT_EQ(preset.mChildren[1].mVariation, -1);
    EXPECT_TRUE(preset.mSlotChildren[1].empty());
    // Names without a slot prefix belong to the whole preset, so Master survives the removal.
    EXPECT_EQ(preset.mValues, (std::map<std::string, float>{{"Master", 1.0f}, {"_Slot1_Gain", 0.1f}}));
    EXPECT_TRUE(preset.mStringValues.empty());
}

// GetSingleInstrumentId gives the first child's instrument for a Patchyard outside mode 1 and the
// preset's own id otherwise. Without children it falls back to 0 in mode 0 and to 1 in mode 1, and
// logs in both cases.
TEST_F(PresetDataTest, InstrumentQueries)
{
    PresetData patchyard;
    patchyard.mId.mInstrumentId = 1;
    patchyard.mChildren = {PresetDataId(), PresetDataId()};
    patchyard.mChildren[0].mInstrumentId = 30;
    patchyard.mChildren[1].mInstrumentId = 2;
    const struct
    {
        int mInstrument;
        int mMode;
        bool mChildren;
        int mExpected;
        bool mLogs;
    } cases[] = {
        {30, 0, false, 30, false}, {1, 1, true, 1, false}, {1, 0, true, 30, false},
        {1, 2, true, 30, false},   {1, 0, false, 0, true}, {1, 1, false, 1, true},
    };
    for (const auto& c : cases)
    {
        // The last two rows expect the same message, so each needs an empty sink to prove that it
        // logged its own.
        mSink.Clear();
        PresetData preset = patchyard;
        preset.mId.mInstrumentId = c.mInstrument;
        preset.mId.mMode = c.mMode;
        if (!c.mChildren)
            preset.mChildren.clear();
        EXPECT_EQ(preset.GetSingleInstrumentId(), c.mExpected) << c.mInstrument << "/" << c.mMode;
        EXPECT_EQ(Logged("This preset is a Single of Patchyard, it should have children - "), c.mLogs);
    }

    // Slot 0 is the preset itself, slots 1 and 2 are children 0 and 1. Numbers beyond either end
    // give 0.
    EXPECT_EQ(patchyard.GetInstrumentOnSlot(0), 1);
    EXPECT_EQ(patchyard.GetInstrumentOnSlot(1), 30);
    EXPECT_EQ(patchyard.GetInstrumentOnSlot(2), 2);
    EXPECT_EQ(patchyard.GetInstrumentOnSlot(3), 0);
    EXPECT_TRUE(Logged("Cannot get instrument on slot 3 - only 2 slots availables"));
    EXPECT_EQ(patchyard.GetInstrumentOnSlot(-1), 0);
}

// The range from 0 to 1 is split evenly between an instrument's variation names. With two names
// the border is 0.5; with three, 0.3333 times 3 is 0.9999 and gives 0, while 0.3334 times 3 is
// 1.0002 and gives 1. Results outside the list go to its nearest end, so 1.0 gives the last index
// and not one past it.
TEST_F(PresetDataTest, VariationRuleAroundItsBoundaries)
{
    const struct
    {
        int mInstrument;
        const char* mParameter;
        float mValue;
        int mVariation;
    } cases[] = {
        // this product: "Stereo", "Mono"
        {30, "Variations", 0.0f, 0},
        {30, "Variations", 0.4999999f, 0},
        {30, "Variations", 0.5f, 1},
        {30, "Variations", 1.0f, 1},
        {30, "Variations", 7.0f, 1},
        {30, "Variations", -0.6f, 0},
        {30, "Variations", -1e30f, 0},
        {30, "Variations", NAN, 0},
        {30, "Variations", INFINITY, 1},
        // a piano with three models
        {16, "Piano Model", 0.3333f, 0},
        {16, "Piano Model", 0.3334f, 1},
        {16, "Piano Model", 0.6666f, 1},
        {16, "Piano Model", 0.6667f, 2},
        // no entry: always 0
        {2, "Variations", 0.9f, 0},
    };
    // Converting NaN, infinity or -1e30 straight to an integer is undefined in C++, so those rows
    // need their limits applied before the conversion.
    for (const auto& c : cases)
    {
        PresetData preset;
        preset.mId.mInstrumentId = c.mInstrument;
        preset.mValues[c.mParameter] = c.mValue;
        EXPECT_TRUE(preset.UpdateVariation());
        EXPECT_EQ(preset.mId.mVariation, c.mVariation) << c.mInstrument << " " << c.mValue;
    }

    // When the instrument's parameter is missing, the call returns false but still moves the
    // variation from -1 to 0. The mode is left alone.
    PresetData missing;
    missing.mId.mInstrumentId = 30;
    missing.mId.mMode = 1;
    EXPECT_FALSE(missing.UpdateVariation());
    EXPECT_EQ(missing.mId.mVariation, 0);
    EXPECT_EQ(missing.mId.mMode, 1);

    // Instrument 7 follows its variation with its mode.
    PresetData programs;
    programs.mId.mInstrumentId = 7;
    programs.mId.mMode = 1;
    // This preset has no values either, yet the call succeeds and takes the mode from 1 to 0,
    // unlike the case above.
    EXPECT_TRUE(UpdatePresetVariation(programs));
    EXPECT_EQ(programs.mId.mMode, 0);
}

// The rename reaches the preset and its direct children and leaves other types alone. Entries of
// the per-child lists keep the type they were stored with.
TEST_F(PresetDataTest, DeprecatedTypeNames)
{
    PresetData preset;
    preset.mId.mType = "Percussive";
    preset.mChildren = {PresetDataId("", "", "Percussive", "", 0), PresetDataId("", "", "Pad", "", 0)};
    preset.mSlotChildren = {{PresetDataId("", "", "Percussive", "", 0)}};
    EXPECT_TRUE(PresetUtils::UpdateDeprecatedTypeNames(preset));
    EXPECT_EQ(preset.mId.mType, "Percussion");
    EXPECT_EQ(preset.mChildren[0].mType, "Percussion");
    EXPECT_EQ(preset.mChildren[1].mType, "Pad");
    EXPECT_EQ(preset.mSlotChildren[0][0].mType, "Percussive");
}

} // namespace PresetData_test
} // namespace
