#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include "basictools/CException.h"
#include "wrapperlib/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
namespace ParameterDescriptors_test {

using namespace Corvane::WrapperLib;
using Corvane::WrapperLib::test::LogCapture;

namespace {

ParamDescriptor Named(const std::string& inName)
{
    ParamDescriptor descriptor;
    descriptor.mName = inName;
    return descriptor;
}

// Fills instrument table inIndex of the process-wide array with vst and internal parameters
// named V0.. and I0.. (once per process and index).
InstrumentParamDesc& FillInstrument(std::uint32_t inIndex, std::uint32_t inVstCount, std::uint32_t inInternalCount)
{
    InstrumentParamDescArray* array = InstrumentParamDescArray::getInstance();
    array->ReserveInstruments(inIndex + 1);
    InstrumentParamDesc& table = array->GetInstrumentDesc(inIndex);
    if (table.GetVstParamCount() == 0 && table.GetInternalParamCount() == 0)
    {
        for (std::uint32_t i = 0; i < inVstCount; ++i)
            table.AddVstParam(Named("V" + std::to_string(i)));
        for (std::uint32_t i = 0; i < inInternalCount; ++i)
            table.AddInternalParam(Named("I" + std::to_string(i)));
    }
    return table;
}

} // namespace

TEST(ParameterDescriptors, DefaultDescriptor)
{
    const ParamDescriptor d;
    EXPECT_TRUE(d.mMidiAssignable);
    EXPECT_FALSE(d.mMappable);
    EXPECT_EQ(d.mNbMapping, 1u);
    EXPECT_EQ(d.mMappedSlot, -1);
    EXPECT_FALSE(d.mMapAssignable);
    EXPECT_TRUE(d.mData == 0.5f);
    EXPECT_EQ(d.mResetValue, 0.5f);
    EXPECT_EQ(d.mVstFlags, 1u);
    EXPECT_EQ(d.mUnit, 9u);
    EXPECT_EQ(d.mUnitName, "");
    EXPECT_EQ(d.mMapping.mMin, 0.0f);
    EXPECT_EQ(d.mMapping.mMax, 1.0f);
    EXPECT_EQ(d.mMapping.mPrecision, -1);
    EXPECT_EQ(d.mMapping.mPrecisionFinetune, -1);
    ASSERT_NE(d.mMapping.mCurve, nullptr);
    EXPECT_EQ(d.mMapping.NormalizedToValue(0.25f), 0.25f);
    EXPECT_EQ(d.mSingleId, -1);
    EXPECT_EQ(d.mVstUnitId, 0);
    EXPECT_EQ(d.mFlags, 11u);
    EXPECT_EQ(d.mProcessorIndex, -1);
    EXPECT_EQ(d.mProcessorParamId, -1);
    EXPECT_TRUE(d.mHasProcessorParam);
    EXPECT_EQ(d.mName, "");
}

TEST(ParameterDescriptors, UnitTable)
{
    const char* names[] = {"Hz", "%", "ms", "dB", "semitones", "cents", "octaves", "s", "s-ms", "noUnit"};
    for (std::uint32_t code = 0; code < 10; ++code)
    {
        EXPECT_STREQ(GetUnitName(code), names[code]);
        std::uint32_t found = 99;
        ASSERT_TRUE(FindUnitCode(names[code], found));
        EXPECT_EQ(found, code);
    }
    std::uint32_t found = 99;
    EXPECT_FALSE(FindUnitCode("Hertz", found));
    EXPECT_FALSE(FindUnitCode("hz", found));
    EXPECT_EQ(found, 99u);
    EXPECT_STREQ(GetUnitName(10), "");
}

TEST(ParameterDescriptors, TableLookupsAndTheDefaultDescriptor)
{
    LogCapture log;
    InstrumentParamDesc table;
    table.AddVstParam(Named("Gain"));
    table.AddInternalParam(Named("Hidden"));

    std::uint32_t id = 0;
    ASSERT_TRUE(table.GetParamIdByName("Gain", id));
    EXPECT_EQ(id, 0u);
    ASSERT_TRUE(table.GetParamIdByName("Hidden", id));
    EXPECT_EQ(id, 0x80000000u);
    EXPECT_FALSE(table.GetParamIdByName("gain", id));
    EXPECT_EQ(table.GetDescriptor(0).mName, "Gain");
    EXPECT_EQ(table.GetDescriptor(0x80000000u).mName, "Hidden");

    EXPECT_EQ(table.GetDescriptor(1).mName, "");
    EXPECT_TRUE(log.Contains("[ GetDescriptor ] out of range vst param id \n[LOG] ## inId = 1"));
    EXPECT_EQ(table.GetDescriptor(0x80000001u).mName, "");
    EXPECT_TRUE(log.Contains("out of range internal param idx \n[LOG] ## param_idx = 1\n"
                             "[LOG] ## mInternalParamDescriptors.size() = 1"));
}

TEST(ParameterDescriptors, MidiHelpersFollowTheLastVstRowAndShareOneDescriptor)
{
    LogCapture log;
    InstrumentParamDesc table;
    EXPECT_EQ(table.GetMidiHelperBlockVstIndex(0), -1);
    EXPECT_EQ(table.GetFirstMIDICCHelperVstIndex(), 0xFFFFFFFFu);
    EXPECT_TRUE(log.Contains("First midi helper index is not initialized "));
    std::uint32_t id = 0;
    EXPECT_FALSE(table.GetParamIdByName("MIDI CC helper 0 [1]", id)); // no helpers yet

    for (int i = 0; i < 40; ++i)
        table.AddVstParam(Named("P" + std::to_string(i)));
    ParamDescriptor helper = Named("ignored");
    helper.mVstFlags = ParamVstFlags::kIsHidden;
    table.AddMidiHelpers(helper);
    table.AddInternalParam(Named("I0"));
    EXPECT_EQ(table.GetFirstMIDICCHelperVstIndex(), 40u);
    EXPECT_EQ(table.GetMidiHelperBlockVstIndex(0), 23);
    EXPECT_EQ(table.GetMidiHelperBlockVstIndex(17), 40);
    EXPECT_EQ(table.GetVstParamCount(), 40u + 2080u);
    EXPECT_EQ(table.GetVstParamDescriptors().size(), 40u);
    EXPECT_THROW(table.AddVstParam(Named("Late")), std::logic_error);
    EXPECT_THROW(table.AddMidiHelpers(helper), std::logic_error);

    // Names and ids, both ways: (block offset, name).
    const std::pair<std::uint32_t, const char*> helpers[] = {
        {0, "MIDI CC helper 0 [1]"}, {7, "MIDI CC helper 7 [1]"}, {129, "MIDI CC helper 129 [1]"},
        {130, "MIDI CC helper 0 [2]"}, {2079, "MIDI CC helper 129 [16]"}};
    for (const auto& [offset, name] : helpers)
    {
        EXPECT_EQ(table.GetParamName(40 + offset), name);
        EXPECT_EQ(table.GetDisplayName(40 + offset), name);
        ASSERT_TRUE(table.GetParamIdByName(name, id)) << name;
        EXPECT_EQ(id, 40 + offset) << name;
        EXPECT_TRUE(table.IsMidiHelper(40 + offset));
        const ParamDescriptor& shared = table.GetDescriptor(40 + offset);
        EXPECT_EQ(shared.mName, kMidiHelperSharedName);
        EXPECT_EQ(shared.mVstFlags, ParamVstFlags::kIsHidden);
    }
    EXPECT_FALSE(table.IsMidiHelper(39));
    EXPECT_FALSE(table.IsMidiHelper(40 + 2080));
    EXPECT_EQ(table.GetParamName(39), "P39");
    EXPECT_EQ(table.GetParamName(40 + 2080), "");
    EXPECT_EQ(table.GetDescriptor(40 + 2080).mName, "");
    ASSERT_TRUE(table.GetParamIdByName("I0", id));
    EXPECT_EQ(id, 0x80000000u);

    // Only what MidiHelperName writes is a helper's name.
    for (const char* other : {"MIDI CC helper 130 [1]", "MIDI CC helper 0 [0]", "MIDI CC helper 0 [17]",
                              "MIDI CC helper 07 [1]", "MIDI CC helper 7 [01]", "MIDI CC helper -1 [1]",
                              "MIDI CC helper 7 [1] ", "MIDI CC helper 7 [1", "MIDI CC helper 7  [1]",
                              "MIDI CC helper  7 [1]", "midi CC helper 7 [1]", "MIDI CC helper", "MIDI CC helper "})
        EXPECT_FALSE(table.GetParamIdByName(other, id)) << other;

    table.ClearMidiAssignable();
    EXPECT_FALSE(table.GetDescriptor(40).mMidiAssignable);
    EXPECT_FALSE(table.GetDescriptor(40 + 2079).mMidiAssignable);

    EXPECT_TRUE(InstrumentParamDescProxy::IsMidiCCHelperId(100, 100));
    EXPECT_TRUE(InstrumentParamDescProxy::IsMidiCCHelperId(100, 2179));
    EXPECT_FALSE(InstrumentParamDescProxy::IsMidiCCHelperId(100, 2180));
    EXPECT_FALSE(InstrumentParamDescProxy::IsMidiCCHelperId(100, 99));
}

TEST(ParameterDescriptors, LinkToAVst3ControllerNumber)
{
    LogCapture log;
    InstrumentParamDesc table;
    table.AddVstParam(Named("VST3_CtrlModWheel"));
    table.AddVstParam(Named("Other"));

    table.LinkParamToSteinbergId("VST3_CtrlModWheel", 1, true);
    table.LinkParamToSteinbergId("VST3_CtrlBreath", 2, true); // not defined: nothing bound
    const ParamDescriptor& bound = table.GetDescriptor(0);
    EXPECT_EQ(bound.mVstFlags, 0u);
    EXPECT_FALSE(bound.mMidiAssignable);
    EXPECT_EQ(table.GetDescriptor(1).mVstFlags, 1u);

    std::uint32_t localId = 99;
    EXPECT_EQ(table.GetMidiControllerLocalId(1, localId), 0);
    EXPECT_EQ(localId, 0u);
    EXPECT_EQ(table.GetMidiControllerLocalId(2, localId), 1);
    EXPECT_TRUE(log.Contains("BaseController::getMidiControllerAssignment : VST reserved not defined in parameter "
                             "for steinberg id"));
    std::int32_t controller = -1;
    EXPECT_EQ(table.GetSteinbergIdOfParam(0, controller), 0);
    EXPECT_EQ(controller, 1);
    EXPECT_EQ(table.GetSteinbergIdOfParam(1, controller), 1);
    EXPECT_TRUE(log.Contains("BaseController::getMidiControllerAssignment : cannot found steinberg id for parameter"));
}

TEST(ParameterDescriptors, StrictBindingNeedsBothPerPartTwins)
{
    InstrumentParamDesc table;
    table.AddVstParam(Named("VST3_PitchBend"));
    table.AddVstParam(Named("OnlySlot1_VST3_PitchBend"));
    try
    {
        table.BindSteinbergId("VST3_PitchBend", 129, true);
        FAIL() << "no exception";
    }
    catch (const Corvane::CException& e)
    {
        EXPECT_EQ(std::string(e.what()).rfind("The parameter OnlySlot2_VST3_PitchBend has not been found. All VST3 "
                                              "should be defined in Patchyard.",
                                              0),
                  0u);
    }
    EXPECT_THROW(table.BindSteinbergId("VST3_AfterTouch", 128, true), Corvane::CException);

    table.AddVstParam(Named("OnlySlot2_VST3_PitchBend"));
    table.BindSteinbergId("VST3_PitchBend", 129, true);
    // The twin of the second part only receives the controller.
    EXPECT_EQ(table.GetDescriptor(2).mVstFlags, 0u);
    EXPECT_FALSE(table.GetDescriptor(2).mMidiAssignable);
    std::uint32_t localId = 99;
    EXPECT_EQ(table.GetMidiControllerLocalId(129, localId), 0);
    EXPECT_EQ(localId, 0u);

    // This product is not the preset-hosting one: never strict.
    InstrumentParamDesc plain;
    plain.SetContentName("named");
    EXPECT_NO_THROW(plain.LinkParamToSteinbergId("VST3_PitchBend", 129, true));
}

TEST(ParameterDescriptors, EngineBinding)
{
    LogCapture log;
    InstrumentParamDesc& table = FillInstrument(20, 4, 3);
    EXPECT_TRUE(table.SetDescriptorPlugInsBinding(2, 17));
    EXPECT_TRUE(table.SetDescriptorPlugInsBinding(0x80000001u, 33));
    EXPECT_EQ(table.GetDescriptor(2).mProcessorParamId, 17);
    EXPECT_FALSE(table.SetDescriptorPlugInsBinding(4, 1));
    EXPECT_TRUE(log.Contains("out of range vst param index \n[LOG] ## inParamId = 4"));
    EXPECT_FALSE(table.SetDescriptorPlugInsBinding(0x80000003u, 1));
    EXPECT_TRUE(log.Contains("out of range internal param index \n[LOG] ## param_index = 3"));

    InstrumentParamDescProxy proxy;
    ASSERT_TRUE(proxy.SetInstrumentIndexForSlot(1, 20));
    std::uint32_t id = 0;
    ASSERT_TRUE(proxy.FindByProcessorId(1, 17, id));
    EXPECT_EQ(id, 60002u);
    ASSERT_TRUE(proxy.FindByProcessorId(1, 33, id));
    EXPECT_EQ(id, 0x80000000u | 60001u);
    EXPECT_FALSE(proxy.FindByProcessorId(1, 5, id));
    EXPECT_FALSE(proxy.FindByProcessorId(2, 17, id));
}

TEST(ParameterDescriptors, IdEncodingAndDecoding)
{
    LogCapture log;
    FillInstrument(21, 6, 6);
    InstrumentParamDescProxy proxy;
    ASSERT_TRUE(proxy.SetInstrumentIndexForSlot(2, 21));

    struct EncodeCase
    {
        std::uint32_t mSlot;
        std::uint32_t mIndex;
        bool mIsVst;
        bool mOk;
        std::uint32_t mId;
    };
    const EncodeCase encodeCases[] = {
        {2, 5, true, true, 120005u},
        {2, 5, false, true, 0x8001D4C5u},
        {2, 0, true, true, 120000u},
        {2, 6, true, false, 0},
        {2, 6, false, false, 0},
        {1, 0, true, false, 0}, // slot 1 is not bound
        {3, 0, true, false, 0}, // no slot 3
    };
    for (const EncodeCase& c : encodeCases)
    {
        std::uint32_t id = 0;
        EXPECT_EQ(proxy.EncodeParamId(c.mSlot, c.mIndex, c.mIsVst, id), c.mOk) << c.mSlot << "/" << c.mIndex;
        if (c.mOk)
        {
            EXPECT_EQ(id, c.mId);
        }
    }
    EXPECT_TRUE(log.Contains("InstrumentParamDescProxy: out of range vst param index \n[LOG] ## inSlotParamIdx = 6\n"
                             "[LOG] ## inSlotId = 2"));
    EXPECT_TRUE(log.Contains("InstrumentParamDescProxy: out of range internal param index "));

    struct DecodeCase
    {
        std::uint32_t mId;
        bool mOk;
        std::uint32_t mSlot;
        std::uint32_t mIndex;
    };
    const DecodeCase decodeCases[] = {
        {0x8001D4C5u, true, 2, 5},
        {120005u, true, 2, 5},
        {120006u, false, 2, 6},
        {0x8001D4C6u, false, 2, 6},
        {180000u, false, 3, 0},
        {60000u, false, 1, 0},
    };
    for (const DecodeCase& c : decodeCases)
    {
        std::uint32_t index = 99, slot = 99;
        EXPECT_EQ(proxy.DecodeParamId(c.mId, index, slot), c.mOk) << c.mId;
        EXPECT_EQ(slot, c.mSlot) << c.mId;
        EXPECT_EQ(index, c.mIndex) << c.mId;
    }

    EXPECT_EQ(proxy.GetDescriptor(120005u).mName, "V5");
    EXPECT_EQ(proxy.GetDescriptor(0x8001D4C5u).mName, "I5");
    const ParamDescriptor& missing = proxy.GetDescriptor(120006u);
    EXPECT_EQ(missing.mName, "");
    EXPECT_TRUE(missing.mData == 0.5f);
    EXPECT_EQ(missing.mUnit, 9u);

    std::uint32_t id = 0;
    ASSERT_TRUE(proxy.GetParamIdByName(2, "I3", id));
    EXPECT_EQ(id, 0x80000000u | 120003u);
    ASSERT_TRUE(proxy.GetParamIdByName(2, "V1", id));
    EXPECT_EQ(id, 120001u);
    EXPECT_FALSE(proxy.GetParamIdByName(1, "V1", id));
    EXPECT_EQ(proxy.GetSlotDescriptor(2, 0x80000002u).mName, "I2");
    EXPECT_EQ(proxy.GetSlotDescriptor(1, 0).mName, "");
}

TEST(ParameterDescriptors, SlotBindings)
{
    LogCapture log;
    FillInstrument(22, 2, 1);
    InstrumentParamDescProxy proxy;
    EXPECT_EQ(proxy.GetSlotCount(), 3u);
    EXPECT_EQ(proxy.GetInstrumentIndexOfSlot(0), 0);
    EXPECT_EQ(proxy.GetInstrumentIndexOfSlot(1), -1);
    EXPECT_EQ(proxy.GetInstrumentIndexOfSlot(5), -1);
    EXPECT_TRUE(proxy.IsSlotMapped(0));
    EXPECT_FALSE(proxy.IsSlotMapped(1));
    EXPECT_GE(InstrumentParamDescArray::getInstance()->GetInstrumentCount(), 1u);

    EXPECT_FALSE(proxy.SetInstrumentIndexForSlot(3, 22));
    EXPECT_TRUE(log.Contains("[ SetInstrumentIndexForSlot ] out of range slot id \n[LOG] ## inSlotId = 3\n"
                             "[LOG] ## mSlotToDescriptorsIndex.size() = 3"));
    ASSERT_TRUE(proxy.SetInstrumentIndexForSlot(1, 22));
    EXPECT_EQ(proxy.GetVstParamCount(1), 2u);
    EXPECT_EQ(proxy.GetInternalParamCount(1), 1u);
    EXPECT_EQ(proxy.GetVstParamCount(2), 0u);
    EXPECT_EQ(proxy.GetFirstMIDICCHelperVstIndex(2), -1);
    EXPECT_EQ(&proxy.GetInstrumentParamDesc(1), &InstrumentParamDescArray::getInstance()->GetInstrumentDesc(22));

    log.Clear();
    EXPECT_THROW(proxy.GetInstrumentParamDesc(3), std::out_of_range);
    EXPECT_TRUE(log.Contains("[ GetInstrumentParamDesc ] out of range slot id "));
    EXPECT_THROW(proxy.GetInstrumentParamDesc(2), std::out_of_range);
    EXPECT_TRUE(log.Contains("slot 2 is not mapped to an InstrumentParamDesc"));

    std::uint32_t slot = 0;
    EXPECT_FALSE(proxy.GetSlotIdFromParamId(180000u, slot));
    EXPECT_EQ(slot, 3u);
    EXPECT_TRUE(log.Contains("[ GetSlotIdFromParamId ] out of range slot id \n[LOG] ## outSlotId = 3"));
    EXPECT_TRUE(proxy.GetSlotIdFromParamId(0x80000000u | 120001u, slot));
    EXPECT_EQ(slot, 2u);

    EXPECT_EQ(InstrumentParamDescProxy::GetSlotPrefixedName(0, "Gain"), "Gain");
    EXPECT_EQ(InstrumentParamDescProxy::GetSlotPrefixedName(1, "Gain"), "_Slot1_Gain");
    EXPECT_EQ(InstrumentParamDescProxy::GetSlotPrefixedName(2, "Gain"), "_Slot2_Gain");
}

TEST(ParameterDescriptors, ArrayStorageIsFixedForTheProductTable)
{
    InstrumentParamDescArray array;
    EXPECT_EQ(array.GetInstrumentCount(), 0u);
    EXPECT_THROW(array.GetInstrumentDesc(0), std::out_of_range);
    array.ReserveInstruments(3);
    EXPECT_EQ(array.GetInstrumentCount(), 3u);
    InstrumentParamDesc* second = &array.GetInstrumentDesc(2);
    EXPECT_EQ(array.GetInstrumentDescOrNull(0), nullptr);
    EXPECT_EQ(array.GetInstrumentDescOrNull(2), second);
    EXPECT_EQ(array.GetInstrumentDescOrNull(3), nullptr);
    array.ReserveInstruments(2); // never shrinks
    EXPECT_EQ(array.GetInstrumentCount(), 3u);
    array.ReserveInstruments(kMaxInstrumentCount);
    EXPECT_EQ(&array.GetInstrumentDesc(2), second); // tables do not move
    EXPECT_THROW(array.ReserveInstruments(kMaxInstrumentCount + 1), std::out_of_range);
    EXPECT_THROW(array.GetInstrumentDesc(kMaxInstrumentCount), std::out_of_range);

    InstrumentParamDesc& table = array.GetInstrumentDesc(5);
    EXPECT_TRUE(table.Claim());
    EXPECT_FALSE(table.Claim());
    EXPECT_TRUE(table.IsClaimed());
}

TEST(ParameterDescriptors, ClearMidiAssignableAndVersion)
{
    InstrumentParamDesc table;
    table.AddVstParam(Named("A"));
    table.AddVstParam(Named("B"));
    table.ClearMidiAssignable();
    EXPECT_FALSE(table.GetDescriptor(0).mMidiAssignable);
    EXPECT_FALSE(table.GetDescriptor(1).mMidiAssignable);

    table.SetVersion(1, 2, 127);
    std::uint8_t major = 0, minor = 0, build = 0;
    table.GetVersion(major, minor, build);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 2);
    EXPECT_EQ(build, 127);
}

} // namespace ParameterDescriptors_test
} // namespace
