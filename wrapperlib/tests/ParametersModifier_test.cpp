#include "wrapperlib/src/Params/IParametersModifier.h"

#include "wrapperlib/tests/TestParamController.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace ParametersModifier_test {

using namespace Corvane::WrapperLib;
using Corvane::WrapperLib::Testing::TestParamController;

namespace {

constexpr uint32_t kInternal = 0x80000000u;
constexpr uint32_t kUnresolved = 0xFFFFFFFFu;

using Testing::DataDescriptor;

ParamDescriptor Float(const std::string& inName, float inDefault = 0.5f)
{
    return Testing::FloatDescriptor(inName, inDefault);
}

ParamDescriptor DiscreteValues(const std::vector<uint32_t>& inValues, float inDefault)
{
    std::vector<std::string> items;
    for (uint32_t v : inValues)
        items.push_back(std::to_string(v));
    ParamDescriptor d = Testing::DiscreteDescriptor("Choice", items, inDefault);
    d.mDiscreteProcessorValues = inValues;
    return d;
}

// Instrument 0 carries most reserved names (with "Mono" host-visible, and the names that sit on
// the vacant positions of the tables); instrument 1 lacks "BuildNumber". The tables start afresh:
// other suites of the program fill or delete them too.
void BuildTables()
{
    InstrumentParamDescArray::deleteInstance();
    auto* array = InstrumentParamDescArray::getInstance();
    array->ReserveInstruments(2);

    InstrumentParamDesc& main = array->GetInstrumentDesc(0);
    for (const char* name : {"Gain", "VST_ProgramChange", "VST_PresetLoading", "Browse Preset", "Mono"})
        main.AddVstParam(Float(name));
    for (const char* name : {"KeyboardNote1", "NoteColor1", "PresetLoading", "BuildNumber", "StateSynchronisation",
                             "ProductLite", "__Mapped__0", "MIDI Controller", "Preview Mode", "ShowLegacy"})
        main.AddInternalParam(Float(name));
    main.AddInternalParam(DataDescriptor("Blob", 8));
    main.AddInternalParam(DataDescriptor("Word", 4));

    InstrumentParamDesc& other = array->GetInstrumentDesc(1);
    for (const char* name : {"Volume", "VST_PresetLoading"})
        other.AddVstParam(Float(name));
    for (const char* name : {"Reverb", "PresetLoading", "StateSynchronisation"})
        other.AddInternalParam(Float(name));
}

class ParametersModifier : public testing::Test
{
protected:
    static void TearDownTestSuite() { InstrumentParamDescArray::deleteInstance(); }

    void SetUp() override
    {
        BuildTables();
        mController = std::make_unique<TestParamController>();
    }

    uint32_t Local(uint32_t inSlot, const std::string& inName)
    {
        uint32_t id = kUnresolved;
        mController->GetParamDescProxy().GetParamIdByName(inSlot, inName, id);
        return id;
    }

    std::unique_ptr<TestParamController> mController;
};

} // namespace

TEST_F(ParametersModifier, EveryEntryIsUnresolvedAfterConstruction)
{
    uint32_t id = 0;
    for (uint32_t slot = 0; slot < 3; ++slot)
    {
        EXPECT_FALSE(mController->GetInternalParamId(4, id, slot));
        EXPECT_EQ(id, kUnresolved);
        EXPECT_FALSE(mController->GetVstParamId(1, id, slot));
        EXPECT_FALSE(mController->GetReservedParamId(2, id, slot));
    }
    EXPECT_FALSE(mController->mIsInitialized);
}

struct ReservedCase
{
    const char* mTable;
    uint32_t mIndex;
    const char* mName; // nullptr: must stay unresolved
};

void PrintTo(const ReservedCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mTable << " " << inCase.mIndex;
}

class ReservedIds : public ParametersModifier, public testing::WithParamInterface<ReservedCase>
{
};

// Slot 0, instrument 0: each table position resolves to the id its name has, whatever the
// parameter's kind; the vacant positions never resolve, even when a parameter of the header's
// name exists.
TEST_P(ReservedIds, SlotZero)
{
    const ReservedCase c = GetParam();
    mController->ResolveParamIds(0);
    uint32_t id = 12345;
    bool found = false;
    const std::string table = c.mTable;
    if (table == "internal")
        found = mController->GetInternalParamId(c.mIndex, id, 0);
    else if (table == "vst")
        found = mController->GetVstParamId(c.mIndex, id, 0);
    else
        found = mController->GetReservedParamId(c.mIndex, id, 0);

    if (c.mName == nullptr)
    {
        EXPECT_FALSE(found);
        EXPECT_EQ(id, kUnresolved);
    }
    else
    {
        EXPECT_TRUE(found);
        EXPECT_EQ(id, Local(0, c.mName));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReservedIds,
    testing::Values(ReservedCase{"internal", 0, "KeyboardNote1"}, ReservedCase{"internal", 1, "NoteColor1"},
                    ReservedCase{"internal", 4, "PresetLoading"}, ReservedCase{"internal", 5, "BuildNumber"},
                    ReservedCase{"internal", 8, "StateSynchronisation"}, ReservedCase{"internal", 9, nullptr},
                    ReservedCase{"internal", 12, "Mono"}, ReservedCase{"internal", 10, nullptr},
                    ReservedCase{"vst", 0, "VST_ProgramChange"}, ReservedCase{"vst", 1, "VST_PresetLoading"},
                    ReservedCase{"vst", 3, "Browse Preset"}, ReservedCase{"vst", 16, nullptr},
                    ReservedCase{"reserved", 0, "__Mapped__0"}, ReservedCase{"reserved", 2, "MIDI Controller"},
                    ReservedCase{"reserved", 4, nullptr}, ReservedCase{"reserved", 12, "ShowLegacy"}));

TEST_F(ParametersModifier, HostVisibleReservedNameKeepsItsHostVisibleId)
{
    mController->ResolveParamIds(0);
    uint32_t id = 0;
    ASSERT_TRUE(mController->GetInternalParamId(12, id, 0)); // "Mono"
    EXPECT_EQ(id & kInternal, 0u);
}

TEST_F(ParametersModifier, FurtherSlotsCarryTheirSlotInTheIds)
{
    auto& proxy = mController->GetParamDescProxy();
    ASSERT_TRUE(proxy.SetInstrumentIndexForSlot(1, 1));
    ASSERT_TRUE(proxy.SetInstrumentIndexForSlot(2, 1));
    mController->ResolveParamIds(1);
    mController->ResolveParamIds(2);

    uint32_t id = 0;
    ASSERT_TRUE(mController->GetVstParamId(1, id, 1));
    EXPECT_EQ(id, 60000u + 1u); // "VST_PresetLoading" is vst index 1 of instrument 1
    ASSERT_TRUE(mController->GetInternalParamId(4, id, 2));
    EXPECT_EQ(id, (120000u + 1u) | kInternal); // "PresetLoading" is internal index 1

    // Instrument 1 has no "BuildNumber": the entry is read out as unresolved.
    id = 7;
    EXPECT_FALSE(mController->GetInternalParamId(5, id, 1));
    EXPECT_EQ(id, kUnresolved);

    // Resolving slots 1 and 2 left slot 0 alone.
    EXPECT_FALSE(mController->GetInternalParamId(4, id, 0));
}

TEST_F(ParametersModifier, LookupsOutOfRangeAreRefusedWithoutTouchingTheOutput)
{
    mController->ResolveParamIds(0);
    uint32_t id = 7;
    EXPECT_FALSE(mController->GetInternalParamId(37, id, 0));
    EXPECT_FALSE(mController->GetVstParamId(17, id, 0));
    EXPECT_FALSE(mController->GetReservedParamId(13, id, 0));
    EXPECT_FALSE(mController->GetVstParamId(3, id, 3));
    EXPECT_FALSE(mController->GetInternalParamId(0, id, 99));
    EXPECT_EQ(id, 7u);
}

TEST_F(ParametersModifier, ResolvingAnUnboundSlotClearsItsRowsAndSlotThreeDoesNothing)
{
    auto& proxy = mController->GetParamDescProxy();
    ASSERT_TRUE(proxy.SetInstrumentIndexForSlot(1, 1));
    mController->ResolveParamIds(1);
    uint32_t id = 0;
    ASSERT_TRUE(mController->GetVstParamId(1, id, 1));

    mController->ResolveParamIds(3);
    EXPECT_TRUE(mController->GetVstParamId(1, id, 1));

    ASSERT_TRUE(proxy.SetInstrumentIndexForSlot(1, -1));
    mController->ResolveParamIds(1);
    for (uint32_t i = 0; i < 37; ++i)
        EXPECT_FALSE(mController->GetInternalParamId(i, id, 1));
    for (uint32_t i = 0; i < 17; ++i)
        EXPECT_FALSE(mController->GetVstParamId(i, id, 1));
    for (uint32_t i = 0; i < 13; ++i)
        EXPECT_FALSE(mController->GetReservedParamId(i, id, 1));
}

TEST(StateSynchronisation, StepValues)
{
    const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 1.0f, 0.0f, 0.0f};
    const uint32_t steps[] = {0, 1, 2, 3, 4, 5, 6, 1000};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(IParametersModifier::GetStateSynchronisationValue(steps[i]), expected[i]) << "step " << steps[i];
    EXPECT_EQ(IParametersModifier::GetStateSynchronisationValue(2), static_cast<float>(0.2));
}

struct DiscreteValueCase
{
    float mNormalised;
    uint32_t mValue;
};

class DiscreteValue : public ParametersModifier, public testing::WithParamInterface<DiscreteValueCase>
{
};

// k = trunc(4 * x), limited to 0..3, on the values {7, 9, 11, 13}.
TEST_P(DiscreteValue, FourValues)
{
    const ParamDescriptor d = DiscreteValues({7, 9, 11, 13}, 0.0f);
    EXPECT_EQ(mController->GetDiscreteValue(d, GetParam().mNormalised), GetParam().mValue);
}

INSTANTIATE_TEST_SUITE_P(Table, DiscreteValue,
                         testing::Values(DiscreteValueCase{0.0f, 7}, DiscreteValueCase{0.24f, 7},
                                         DiscreteValueCase{0.25f, 9}, DiscreteValueCase{0.5f, 11},
                                         DiscreteValueCase{0.74f, 11}, DiscreteValueCase{0.999f, 13},
                                         DiscreteValueCase{1.0f, 13}, DiscreteValueCase{7.0f, 13},
                                         DiscreteValueCase{-0.3f, 7},
                                         DiscreteValueCase{std::numeric_limits<float>::quiet_NaN(), 7}));

TEST_F(ParametersModifier, DiscreteValueWithoutValuesIsZero)
{
    EXPECT_EQ(mController->GetDiscreteValue(DiscreteValues({}, 0.4f), 0.5f), 0u);
}

TEST_F(ParametersModifier, DiscreteIndexPlacesValuesAtTheirPositions)
{
    const ParamDescriptor three = DiscreteValues({10, 20, 30}, 0.25f);
    EXPECT_EQ(mController->GetDiscreteIndex(three, 10), 0.0f);
    EXPECT_EQ(mController->GetDiscreteIndex(three, 20), 0.5f);
    EXPECT_EQ(mController->GetDiscreteIndex(three, 30), 1.0f);
    EXPECT_EQ(mController->GetDiscreteIndex(three, 25), 0.25f); // not a value: the default

    EXPECT_EQ(mController->GetDiscreteIndex(DiscreteValues({10}, 0.7f), 10), 0.0f);
    EXPECT_EQ(mController->GetDiscreteIndex(DiscreteValues({}, 0.7f), 10), 0.7f);

    // A position turned into a value and back gives the same position.
    const ParamDescriptor four = DiscreteValues({7, 9, 11, 13}, 0.0f);
    for (uint32_t k = 0; k < 4; ++k)
    {
        const float position = mController->GetDiscreteIndex(four, four.mDiscreteProcessorValues[k]);
        EXPECT_EQ(mController->GetDiscreteValue(four, position), four.mDiscreteProcessorValues[k]);
    }
}

TEST_F(ParametersModifier, FloatAccessToAnyParameter)
{
    mController->CreateParameters(0);
    const uint32_t gain = Local(0, "Gain");
    const uint32_t level = Local(0, "PresetLoading");
    const uint32_t blob = Local(0, "Blob");
    const uint32_t word = Local(0, "Word");

    mController->SetParamNormalized(gain, 2, 0.75f);
    mController->SetParamNormalized(level, 2, 3.5f);
    EXPECT_EQ(mController->GetParamNormalized(gain), 0.75f);
    EXPECT_EQ(mController->GetParamNormalized(level), 3.5f);
    EXPECT_EQ(mController->TakeCalls(), (std::vector<std::string>{"set Gain 0.75 r2", "set PresetLoading 3.5 r2"}));

    // Only a value of exactly four bytes reads as a float (a four-byte data value too).
    EXPECT_EQ(mController->GetParamNormalized(blob), -1.0f);
    float value = 9.0f;
    EXPECT_FALSE(mController->ReadParamFloat(blob, value));
    EXPECT_EQ(value, 9.0f);
    EXPECT_TRUE(mController->ReadParamFloat(word, value));
    EXPECT_EQ(value, 0.0f);

    // Ids without a parameter object.
    EXPECT_EQ(mController->GetParamNormalized(4000), -1.0f);
    EXPECT_EQ(mController->GetParamNormalized(4000 | kInternal), -1.0f);
    EXPECT_FALSE(mController->ReadParamFloat(4000, value));
}

TEST_F(ParametersModifier, DescriptorsAndTables)
{
    EXPECT_EQ(mController->GetDescriptor(Local(0, "Gain")).mName, "Gain");
    EXPECT_TRUE(mController->GetDescriptor(59999).mName.empty());
    EXPECT_EQ(&mController->GetInstrumentParamDesc(0), &InstrumentParamDescArray::getInstance()->GetInstrumentDesc(0));
    EXPECT_THROW(mController->GetInstrumentParamDesc(1), std::out_of_range);
    EXPECT_THROW(mController->GetInstrumentParamDesc(3), std::out_of_range);
}

} // namespace ParametersModifier_test
} // namespace
