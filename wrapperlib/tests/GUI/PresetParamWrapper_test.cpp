/*
 * Checks how PresetParamWrapper moves values between a preset's named maps and the parameters of
 * three slots. The fixture rebuilds the process-wide tables for each test, binds the slots to them
 * and creates the parameters. A mode begun on the wrapper then decides which parameters a transfer
 * covers and which source number its writes carry. StorePresetValues and ApplyPresetValues handle
 * one parameter id per call, and writes are read back as lines drained from mParams. On the way
 * into a parameter a value may be clamped, replaced by a default or reset value, or translated
 * between item lists.
 */
#include "wrapperlib/src/GUI/PresetParamWrapper.h"

#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "wrapperlib/tests/LogCapture.h"
#include "wrapperlib/tests/TestParamController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {
namespace PresetParamWrapper_test {

using namespace Corvane::WrapperLib;
using Corvane::JuceCorvaneLib::IPresetManager;
using Corvane::JuceCorvaneLib::PresetData;
using Corvane::JuceCorvaneLib::PresetDataId;
using Corvane::WrapperLib::Testing::TestParamController;
using Corvane::WrapperLib::test::LogCapture;

namespace {

constexpr std::uint32_t kInternal = InternalParamIds::kInternalBit;
// Instrument tables of the three slots, and two rows with and without a registered version.
constexpr std::uint32_t kSlotTables[3] = {2, 3, 4};
constexpr int kVersionedRow = 5;
constexpr int kUnregisteredRow = 6;

// Most float parameters here default to 0.5, which is why a missing Gain is expected as "set Gain
// 0.5".
ParamDescriptor Float(const std::string& inName, std::uint64_t inFlags = ParamFlags::kDefault, float inDefault = 0.5f)
{
    ParamDescriptor d = Testing::FloatDescriptor(inName, inDefault);
    d.mFlags = inFlags;
    return d;
}

ParamDescriptor Data(const std::string& inName, std::uint64_t inSize, std::uint64_t inFlags = ParamFlags::kDefault)
{
    ParamDescriptor d = Testing::DataDescriptor(inName, inSize);
    // 0xAB can be told apart both from zero padding and from the letters the tests store, so the
    // default block is easy to recognise.
    std::vector<std::uint8_t> bytes(inSize, 0xAB);
    d.mData.SetData(bytes.data(), inSize);
    d.mFlags = inFlags;
    return d;
}

// A discrete parameter whose items changed: "Square" was dropped in 1.2.0, "Tri" and "Noise" added.
ParamDescriptor Shape()
{
    // Four items spread over [0, 1] lie at 0, 0.333333, 0.666667 and 1, in this order.
    ParamDescriptor d = Testing::DiscreteDescriptor("Shape", {"Sine", "Saw", "Tri", "Noise"}, 0.0f);
    d.mVersionedItemLists = {{"1.0.0", {"Sine", "Square", "Saw"}, {}}, {"1.2.0", {"Sine", "Saw", "Tri", "Noise"}, {}}};
    return d;
}

// Slot 0: internal Level, Blob (16 bytes), Var (16 bytes, any size), Kid (single id 1), Bare (a
// float parameter without a value); host-visible Gain, StateOnly, PresetOnly, Neither, Opt, Reset,
// Shape. Slot 1: host-visible Gain. Slot 2: internal Level, host-visible Gain. Built into fresh
// process-wide tables for each test: other suites of the program reset them.
void BuildTables()
{
    using namespace ParamFlags;
    InstrumentParamDescArray::deleteInstance();
    auto* array = InstrumentParamDescArray::getInstance();
    // Rows 0 to 6, which takes in the slot tables, kVersionedRow and kUnregisteredRow.
    array->ReserveInstruments(7);
    InstrumentParamDesc& main = array->GetInstrumentDesc(kSlotTables[0]);
    main.AddInternalParam(Float("Level"));
    main.AddInternalParam(Data("Blob", 16));
    main.AddInternalParam(Data("Var", 16, kDefault | kVariableSize));
    ParamDescriptor kid = Float("Kid");
    // GetParamsWithSingleId(1, 0) finds the parameter by this number.
    kid.mSingleId = 1;
    main.AddInternalParam(kid);
    main.AddInternalParam(Float("Bare"));
    main.AddVstParam(Float("Gain"));
    main.AddVstParam(Float("StateOnly", kSavedInState));
    main.AddVstParam(Float("PresetOnly", kSavedInPreset));
    main.AddVstParam(Float("Neither", kTransmittedToProcessor));
    main.AddVstParam(Float("Opt", kDefault | kOptimizeSave | kOptimizeLoad, 0.25f));
    ParamDescriptor reset = Float("Reset", kDefault | kResetOnLoad);
    // Unlike both the default 0.5 and the stored 0.1, so the test can see which of the three was
    // written.
    reset.mResetValue = 0.8f;
    main.AddVstParam(reset);
    main.AddVstParam(Shape());
    array->GetInstrumentDesc(kSlotTables[1]).AddVstParam(Float("Gain"));
    InstrumentParamDesc& third = array->GetInstrumentDesc(kSlotTables[2]);
    third.AddInternalParam(Float("Level"));
    third.AddVstParam(Float("Gain"));
    InstrumentParamDesc& versioned = array->GetInstrumentDesc(kVersionedRow);
    // This row gets a version, read back as "2.1.7"; kUnregisteredRow gets none.
    versioned.Claim();
    versioned.SetVersion(2, 1, 7);
}

class PresetParamWrapperTest : public testing::Test
{
protected:
    // Removes this suite's tables so that they are not left behind for the next one.
    static void TearDownTestSuite() { InstrumentParamDescArray::deleteInstance(); }
    void SetUp() override
    {
        BuildTables();
        for (std::uint32_t slot = 0; slot < 3; ++slot)
        {
            mParams.GetParamDescProxy().SetInstrumentIndexForSlot(slot, static_cast<std::int32_t>(kSlotTables[slot]));
            // Needs the slot to be bound first. Once this loop is done "Bare" loses its value but
            // keeps its descriptor, so its id can still be looked up.
            mParams.CreateParameters(slot);
        }
        // "Bare" has no value at all.
        mParams.mParams.erase(Id("Bare"));
    }

    std::uint32_t Id(const std::string& inName, std::uint32_t inSlot = 0) const { return mParams.IdOf(inName, inSlot); }
    float Value(const std::string& inName, std::uint32_t inSlot = 0)
    {
        return mParams.GetParamInterface(Id(inName, inSlot)).GetValue().GetFloat();
    }
    std::string Bytes(const std::string& inName)
    {
        const ParamValue& value = mParams.GetParamInterface(Id(inName)).GetValue();
        // Built from pointer and size, because a block may contain zero bytes that would end a C
        // string early.
        return std::string(reinterpret_cast<const char*>(value.GetData()), value.GetDataSize());
    }
    std::vector<std::string> Names(const std::vector<std::uint32_t>& inIds)
    {
        std::vector<std::string> names;
        // The slot is added because names repeat: "Gain@0" and "Gain@2" are different parameters.
        for (std::uint32_t id : inIds)
            names.push_back(mParams.NameOf(id) + "@" + std::to_string(InternalParamIds::GetParamIndex(id) / kParamIdsPerSlot));
        return names;
    }
    PresetData Preset(const std::map<std::string, float>& inValues = {},
                      const std::map<std::string, std::string>& inTexts = {})
    {
        PresetData preset;
        preset.mId = PresetDataId("Bank", "Name", "", "", 0);
        preset.mValues = inValues;
        preset.mStringValues = inTexts;
        return preset;
    }

    LogCapture mLog{"preset debug\naudio_engine debug\n"};
    // Declared before the wrapper, which is built from the manager and the parameters.
    TestParamController mParams;
    IPresetManager mManager;
    PresetParamWrapper mWrapper{mManager, mParams};
};

} // namespace

TEST_F(PresetParamWrapperTest, EachModeCoversItsParametersInOrder)
{
    struct SCase
    {
        const char* mLabel;
        void (PresetParamWrapper::*mBegin)();
        int mSlot;
        std::vector<std::string> mExpected;
        std::int32_t mSource;
    };
    // Internal parameters come first, then host-visible ones, both in table order. StateOnly and
    // Neither are missing, as they lack the preset flag.
    const std::vector<std::string> presetSlot0 = {"Level@0", "Blob@0", "Var@0", "Kid@0", "Bare@0", "Gain@0",
                                                  "PresetOnly@0", "Opt@0", "Reset@0", "Shape@0"};
    // A transfer through slot 0 also covers slots 1 and 2, appended in slot order.
    std::vector<std::string> presetAll = presetSlot0;
    for (const char* name : {"Gain@1", "Level@2", "Gain@2"})
        presetAll.push_back(name);
    // The reset case has to stay first: a reset keeps the source, so 0 is found only on a wrapper
    // that has begun no mode yet. State restore leaves out PresetOnly and takes StateOnly; for
    // preset transfers it is the other way round.
    const std::vector<SCase> cases = {
        {"reset", &PresetParamWrapper::ResetMode, 0, {}, 0},
        {"state", &PresetParamWrapper::BeginStateRestore, 0,
         {"Level@0", "Blob@0", "Var@0", "Kid@0", "Bare@0", "Gain@0", "StateOnly@0", "Opt@0", "Reset@0", "Shape@0",
          "Gain@1", "Level@2", "Gain@2"},
         1},
        {"load", &PresetParamWrapper::BeginPresetLoad, 0, presetAll, 4},
        {"save", &PresetParamWrapper::BeginPresetSave, 0, presetAll, 4},
        {"load slot 2", &PresetParamWrapper::BeginPresetLoad, 2, {"Level@2", "Gain@2"}, 4},
        {"load slot 1", &PresetParamWrapper::BeginPresetLoad, 1, {"Gain@1"}, 4},
    };
    for (const SCase& c : cases)
    {
        (mWrapper.*c.mBegin)();
        EXPECT_EQ(Names(mWrapper.GetParamsToProcess(c.mSlot)), c.mExpected) << c.mLabel;
        EXPECT_EQ(mWrapper.GetSource(), c.mSource) << c.mLabel;
    }
    // An unbound slot is left out of slot 0's transfers and gives nothing of its own.
    mParams.GetParamDescProxy().SetInstrumentIndexForSlot(1, -1);
    // With -1 the slot has no table, so its parameters drop out of the transfer.
    mWrapper.BeginPresetLoad();
    EXPECT_THAT(Names(mWrapper.GetParamsToProcess(0)), testing::Not(testing::Contains("Gain@1")));
    EXPECT_TRUE(mWrapper.GetParamsToProcess(1).empty());
}

TEST_F(PresetParamWrapperTest, ModeChangesKeepTheTwoHighBits)
{
    mWrapper.BeginStateRestore();
    EXPECT_EQ(mWrapper.GetModeBits(), 1u);
    // The new mode replaces the old one instead of being added to it: 1 followed by 2 reads 2, not
    // 3.
    mWrapper.BeginPresetLoad();
    EXPECT_EQ(mWrapper.GetModeBits(), 2u);
    mWrapper.ResetMode();
    EXPECT_EQ(mWrapper.GetModeBits(), 0u);
    EXPECT_EQ(mWrapper.GetSource(), 4) << "a reset keeps the source";
}

TEST_F(PresetParamWrapperTest, StoresUnderTheSlotKeys)
{
    mParams.Change("Gain", 0.1f);
    mParams.GetParamInterface(Id("Gain", 2)).SetValue(ParamValue(0.7f), 100);
    mParams.GetParamInterface(Id("Level", 2)).SetValue(ParamValue(0.3f), 100);
    PresetData preset;
    // Storing works here without a mode having been begun. Slot 0 uses the plain name as key,
    // while slot 2 puts "_Slot2_" in front, for internal and host-visible parameters alike.
    mWrapper.StorePresetValues(preset, Id("Gain"));
    mWrapper.StorePresetValues(preset, Id("Gain", 2));
    mWrapper.StorePresetValues(preset, Id("Level", 2));
    // This index falls into slot 3, which does not exist, so no entry is added.
    mWrapper.StorePresetValues(preset, 3 * kParamIdsPerSlot + 1);
    EXPECT_EQ(preset.mValues, (std::map<std::string, float>{{"Gain", 0.1f}, {"_Slot2_Gain", 0.7f}, {"_Slot2_Level", 0.3f}}));

    // Loading writes them back into the same parameters, with the mode's source.
    preset.mValues = {{"Gain", 0.2f}, {"_Slot2_Gain", 0.9f}};
    mWrapper.BeginPresetLoad();
    mParams.TakeCalls();
    mWrapper.ApplyPresetValues(preset, Id("Gain"));
    mWrapper.ApplyPresetValues(preset, Id("Gain", 2));
    // The lines do not name the slot, so the values 0.2 and 0.9 tell the two Gains apart.
    EXPECT_EQ(mParams.TakeCalls(), (std::vector<std::string>{"set Gain 0.2 r4", "set Gain 0.9 r4"}));
}

TEST_F(PresetParamWrapperTest, OptimizedParametersAtTheirDefault)
{
    mWrapper.BeginPresetSave();
    // Starts with an old entry, so that storing a parameter at its default has to remove it. A
    // stale 0.6 left in the preset would come back on the next load.
    PresetData preset = Preset({{"Opt", 0.6f}});
    mParams.Change("Opt", 0.25f);
    mWrapper.StorePresetValues(preset, Id("Opt"));
    EXPECT_EQ(preset.mValues.count("Opt"), 0u) << "the default is not stored";
    mParams.Change("Opt", 0.3f);
    mWrapper.StorePresetValues(preset, Id("Opt"));
    EXPECT_EQ(preset.mValues.at("Opt"), 0.3f);

    mWrapper.BeginPresetLoad();
    mParams.TakeCalls();
    // The parameter still holds 0.3, so the default 0.25 has to be written.
    mWrapper.ApplyPresetValues(Preset(), Id("Opt"));
    EXPECT_EQ(mParams.TakeCalls(), std::vector<std::string>{"set Opt 0.25 r4"}) << "missing: the default";
    mWrapper.ApplyPresetValues(Preset(), Id("Opt"));
    // The parameter now holds 0.25, so neither the missing entry nor the stored equal one causes a
    // write.
    mWrapper.ApplyPresetValues(Preset({{"Opt", 0.25f}}), Id("Opt"));
    EXPECT_TRUE(mParams.TakeCalls().empty()) << "already there: nothing written";

    // Without the flag the default is written even when the parameter holds it.
    mWrapper.ApplyPresetValues(Preset(), Id("Gain"));
    mWrapper.ApplyPresetValues(Preset(), Id("Gain"));
    EXPECT_EQ(mParams.TakeCalls(), (std::vector<std::string>{"set Gain 0.5 r4", "set Gain 0.5 r4"}));
}

TEST_F(PresetParamWrapperTest, StoredFloatsAreNormalisedBeforeUse)
{
    struct SCase
    {
        float mStored;
        const char* mWritten;
    };
    // Values outside [0, 1] are clamped, infinity included. NaN cannot be clamped and is treated
    // as a missing entry.
    const std::vector<SCase> cases = {
        {0.3f, "set Gain 0.3 r4"},
        {1.5f, "set Gain 1 r4"},
        {-1.0f, "set Gain 0 r4"},
        {std::numeric_limits<float>::infinity(), "set Gain 1 r4"},
        {std::numeric_limits<float>::quiet_NaN(), "set Gain 0.5 r4"}, // as missing: the default
    };
    mWrapper.BeginPresetLoad();
    for (const SCase& c : cases)
    {
        mParams.TakeCalls();
        mWrapper.ApplyPresetValues(Preset({{"Gain", c.mStored}}), Id("Gain"));
        EXPECT_EQ(mParams.TakeCalls(), std::vector<std::string>{c.mWritten}) << c.mStored;
    }
    // The item arithmetic never sees a value outside [0, 1] either.
    PresetData old = Preset({{"Shape", 7.0f}});
    // 7 is clamped to 1 before the item lookup, which picks "Noise", the last item of the 1.2.0
    // list. It is last in today's list too, so 1 is written.
    old.mId.mInstrumentVersion = "1.2.0";
    mParams.TakeCalls();
    mWrapper.ApplyPresetValues(old, Id("Shape"));
    EXPECT_EQ(mParams.TakeCalls(), std::vector<std::string>{"set Shape 1 r4"});
}

TEST_F(PresetParamWrapperTest, ResetOnLoadAndInternalFloats)
{
    mWrapper.BeginPresetLoad();
    mParams.TakeCalls();
    // Reset ignores the stored 0.1 and gets its reset value, while Level takes what the preset
    // holds.
    mWrapper.ApplyPresetValues(Preset({{"Reset", 0.1f}, {"Level", 0.2f}}), Id("Reset"));
    mWrapper.ApplyPresetValues(Preset({{"Reset", 0.1f}, {"Level", 0.2f}}), Id("Level"));
    EXPECT_EQ(mParams.TakeCalls(), (std::vector<std::string>{"set Reset 0.8 r4", "set Level 0.2 r4"}));

    // An internal float without a 4-byte value stores nothing.
    PresetData preset = Preset({{"Bare", 0.4f}});
    // The earlier entry survives: without a value to read, the call leaves the preset as it was
    // and logs that.
    mWrapper.StorePresetValues(preset, Id("Bare"));
    EXPECT_EQ(preset.mValues.at("Bare"), 0.4f);
    EXPECT_TRUE(mLog.Contains("No float value for parameter Bare, nothing stored"));
}

// A block of fixed size must end up with exactly its 16 bytes. Ten stored bytes are followed by
// six zeros, twenty are cut to sixteen, and both cases are logged. A variable-size block takes
// over the stored length.
TEST_F(PresetParamWrapperTest, DataBlocksOfEverySize)
{
    struct SCase
    {
        const char* mLabel;
        const char* mName;
        std::string mStored;
        std::string mWritten;
        const char* mLog;
    };
    const std::string ten(10, 'x');
    const std::string twenty(20, 'y');
    // A stored but empty block gives sixteen zeros without a log line, unlike a missing one, which
    // gives the default bytes further down.
    const std::vector<SCase> cases = {
        {"exact", "Blob", std::string(16, 'z'), std::string(16, 'z'), nullptr},
        {"short", "Blob", ten, ten + std::string(6, '\0'),
         "Unexpected data size for parameter Blob in preset: Name, in bank: Bank, expected:16, received: 10"},
        {"long", "Blob", twenty, std::string(16, 'y'),
         "Data size too big for parameter Blob in preset: Name, in bank: Bank, expected:16, received: 20"},
        {"empty", "Blob", "", std::string(16, '\0'), nullptr},
        {"variable size", "Var", twenty, twenty, nullptr},
    };
    mWrapper.BeginPresetLoad();
    for (const SCase& c : cases)
    {
        mLog.Clear();
        mWrapper.ApplyPresetValues(Preset({}, {{c.mName, c.mStored}}), Id(c.mName));
        EXPECT_EQ(Bytes(c.mName), c.mWritten) << c.mLabel;
        if (c.mLog)
        {
            EXPECT_TRUE(mLog.Contains(c.mLog)) << c.mLabel << "\n" << mLog.Text();
        }
        else
        {
            EXPECT_FALSE(mLog.Contains("size")) << c.mLabel;
        }
    }
    // The log was last cleared before the variable-size case, so this line speaks for that case
    // alone.
    EXPECT_EQ(mLog.Count("Data size too big"), 0u);

    // A missing block writes the default bytes.
    mWrapper.ApplyPresetValues(Preset(), Id("Blob"));
    EXPECT_EQ(Bytes("Blob"), std::string(16, '\xAB'));

    // Stored as bytes; an optimised block at its default would be left out.
    PresetData preset;
    mWrapper.StorePresetValues(preset, Id("Blob"));
    EXPECT_EQ(preset.mStringValues.at("Blob"), std::string(16, '\xAB'));
}

TEST_F(PresetParamWrapperTest, DeprecatedStorageLeavesTheParameter)
{
    mWrapper.BeginPresetLoad();
    mParams.TakeCalls();
    // Gain is a float, but its value sits among the texts. This is not treated as a missing value:
    // no default is written, the parameter stays as it is and the log names the preset.
    mWrapper.ApplyPresetValues(Preset({}, {{"Gain", "0.3"}}), Id("Gain"));
    EXPECT_TRUE(mParams.TakeCalls().empty());
    EXPECT_TRUE(mLog.Contains("This preset [p : Name sd :  pk : Bank"));
    EXPECT_TRUE(mLog.Contains("] is deprecated. [Vst/Internal map has been changed to Float/Data]"))
        << mLog.Text();
}

// A stored position is turned into an item with the list valid for the preset's version, and that
// item's name is looked up in today's list.
TEST_F(PresetParamWrapperTest, ItemsOfOlderVersionsAreTranslated)
{
    struct SCase
    {
        const char* mVersion;
        float mStored;
        const char* mWritten; // nullptr: unchanged, logged
    };
    // Version 1.1.0 lies before 1.2.0, so the 1.0.0 list of three items applies: 0.9 picks "Saw",
    // which is now the second of four and so 1/3. For 1.3 the four-item list applies, where 0.5
    // falls halfway between "Saw" and "Tri" and goes to "Tri", 2/3.
    const std::vector<SCase> cases = {
        {"1.1.0", 0.9f, "set Shape 0.333333 r4"},  // "Saw" of the 1.0.0 list
        {"1.1.0.388", 0.0f, "set Shape 0 r4"},     // "Sine"; the fourth number is ignored
        {"1.3", 0.5f, "set Shape 0.666667 r4"},     // "Tri" of the 1.2.0 list
        {"", 0.5f, "set Shape 0.5 r4"},             // "0.0.0": no list applies, the value stays
        {"1.1.0", 0.5f, nullptr},                   // "Square" is gone
    };
    mWrapper.BeginPresetLoad();
    for (const SCase& c : cases)
    {
        PresetData preset = Preset({{"Shape", c.mStored}});
        preset.mId.mInstrumentVersion = c.mVersion;
        mParams.TakeCalls();
        mLog.Clear();
        mWrapper.ApplyPresetValues(preset, Id("Shape"));
        if (c.mWritten)
        {
            EXPECT_EQ(mParams.TakeCalls(), std::vector<std::string>{c.mWritten}) << c.mVersion << " " << c.mStored;
        }
        else
        {
            // A dropped item has no place in the new list, so the parameter keeps its value rather
            // than taking a neighbouring item.
            EXPECT_TRUE(mParams.TakeCalls().empty());
            EXPECT_TRUE(mLog.Contains(
                "This preset [Name] Had value [Square] for parameter [Shape] which does not exist anymore."))
                << mLog.Text();
        }
    }
}

TEST_F(PresetParamWrapperTest, ProductVersions)
{
    // Row 30 lies past the seven rows built here, so this version does not come from the test's
    // tables.
    EXPECT_EQ(mWrapper.GetProductVersion(30), "1.1.0.388");
    EXPECT_EQ(mWrapper.GetProductVersion(kVersionedRow), "2.1.7");
    EXPECT_EQ(mWrapper.GetProductVersion(kUnregisteredRow), "");
    // Row 0, a negative row and one far past the end all give an empty text instead of failing.
    EXPECT_EQ(mWrapper.GetProductVersion(0), "");
    EXPECT_EQ(mWrapper.GetProductVersion(-3), "");
    EXPECT_EQ(mWrapper.GetProductVersion(1000), "");
}

TEST(PresetParamWrapperVersions, ParseAndCompare)
{
    using Numbers = std::array<int, 3>;
    EXPECT_EQ(PresetParamWrapper::ParseVersion("1.1.0.388"), (Numbers{1, 1, 0}));
    // Dashes and underscores separate the numbers just as dots do.
    EXPECT_EQ(PresetParamWrapper::ParseVersion("2-10_3"), (Numbers{2, 10, 3}));
    EXPECT_EQ(PresetParamWrapper::ParseVersion("3"), (Numbers{3, 0, 0}));
    EXPECT_EQ(PresetParamWrapper::ParseVersion("4.5"), (Numbers{4, 5, 0}));
    EXPECT_EQ(PresetParamWrapper::ParseVersion(""), (Numbers{0, 0, 0}));
    // When the text does not begin with a number all three parts are 0; the 1 and 2 that follow
    // are not picked up.
    EXPECT_EQ(PresetParamWrapper::ParseVersion("x.1.2"), (Numbers{0, 0, 0}));

    struct SCase
    {
        const char* mLeft;
        const char* mRight;
        bool mLower;
    };
    // The parts are compared as numbers from left to right, so 1.10.0 is above 1.9.9 although it
    // would sort below it as text. Missing parts count as 0, and equal versions are not lower.
    for (const SCase& c : std::vector<SCase>{{"1.0.0", "1.2.0", true},
                                             {"1.2.0", "1.2.0", false},
                                             {"1.10.0", "1.9.9", false},
                                             {"1.2.3", "1.2.4", true},
                                             {"2", "1.9.9", false},
                                             {"1", "1.0.1", true},
                                             {"0.0.0", "1.0.0", true}})
        EXPECT_EQ(PresetParamWrapper::IsVersionLower(c.mLeft, c.mRight), c.mLower) << c.mLeft << " < " << c.mRight;
}

TEST_F(PresetParamWrapperTest, TransfersThroughTheManagerInterface)
{
    mWrapper.BeginPresetLoad();
    PresetData patchyardSingle = Preset({{"Gain", 0.1f}, {"_Slot2_Gain", 0.2f}});
    patchyardSingle.mId.mInstrumentId = 1;
    // Slot 2 is asked for, but a Patchyard Single is applied as a whole: the plain key goes to
    // slot 0 and the prefixed one to slot 2.
    EXPECT_TRUE(mWrapper.ApplyPresetData(patchyardSingle, 2));
    EXPECT_EQ(Value("Gain"), 0.1f) << "a Patchyard Single goes to slot 0 with its slots";
    EXPECT_EQ(Value("Gain", 2), 0.2f);

    EXPECT_EQ(Names(mWrapper.GetParamsWithSingleId(1, 0)), std::vector<std::string>{"Kid@0"});
    // Collects slot 2 alone, so its Gain appears under the prefixed key and slot 0's plain "Gain"
    // is absent.
    const PresetData current = mWrapper.GetCurrentPresetData(2);
    EXPECT_EQ(current.mValues.at("_Slot2_Gain"), 0.2f);
    EXPECT_EQ(current.mValues.count("Gain"), 0u);
}

} // namespace PresetParamWrapper_test
} // namespace
