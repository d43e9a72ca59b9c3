/*
 * Checks the parameter's conversions kind by kind: equal steps, pass-through, mapped curves and a
 * ready-made mapping. Values go in through one form and are read back through the other, so the
 * lazy update is exercised along with the arithmetic. Exact comparison is used where a result is
 * copied, clamped or a whole step, and the tolerant one where rounding may enter.
 */
#include "processor/src/dsp/ModuleParameter.h"

#include <gtest/gtest.h>

namespace {
namespace ModuleParameter_test {

namespace {

using Corvane::dsp::ModuleParameter;

TEST(DspModuleParameter, SteppedConversionsSplitTheRangeIntoEqualThirds)
{
    ModuleParameter parameter("Calibration", 3);
    EXPECT_TRUE(parameter.IsStepped());
    EXPECT_EQ(parameter.GetMax(), 2.f);

    // The cases sit on and just beside the borders at 1/3 and 2/3, then outside the range: 0.66 x
    // 3 = 1.98 is still step 1, and 7 lands on the last step.
    const struct
    {
        float mNormalized;
        float mPlain;
    } cases[] = {{0.f, 0.f}, {0.3f, 0.f}, {1.f / 3.f, 1.f}, {0.5f, 1.f}, {0.66f, 1.f},
                 {2.f / 3.f, 2.f}, {1.f, 2.f}, {-0.5f, 0.f}, {7.f, 2.f}};
    for (const auto& c : cases)
    {
        parameter.SetNormalizedValue(c.mNormalized);
        EXPECT_EQ(parameter.GetPlainValue(), c.mPlain) << "normalised " << c.mNormalized;
    }
    // The way back isn't the lower border of a third: step 1 of 0..2 gives 1/2, which lies inside
    // the middle third and so converts to step 1 again.
    EXPECT_FLOAT_EQ(parameter.ToNormalized(1.f), 0.5f);
    EXPECT_FLOAT_EQ(parameter.ToNormalized(2.f), 1.f);
}

TEST(DspModuleParameter, DefaultParameterPassesValuesThrough)
{
    ModuleParameter parameter("Output");
    EXPECT_EQ(parameter.GetKind(), ModuleParameter::kNone);
    parameter.SetNormalizedValue(0.42f);
    // No arithmetic takes place for kNone, so exact equality holds in both directions.
    EXPECT_EQ(parameter.GetPlainValue(), 0.42f);
    parameter.SetPlainValue(0.17f);
    EXPECT_EQ(parameter.GetNormalizedValue(), 0.17f);
}

TEST(DspModuleParameter, MappingTagsCarryOrderAndCentreWithDefaultFloatFormatting)
{
    // Order and centre are given for each kind, also where the tag must leave them out. The value
    // 1/3 shows the cut at six digits, and 2 shows that no decimal point is added.
    const struct
    {
        ModuleParameter::Kind mKind;
        float mOrder;
        float mCentre;
        const char* mTag;
    } cases[] = {
        {ModuleParameter::kNone, 2.f, 0.5f, ""},
        {ModuleParameter::kStepped, 2.f, 0.5f, ""},
        {ModuleParameter::kLinear, 2.f, 0.5f, "linear"},
        {ModuleParameter::kX, 2.f, 0.5f, "X(2)"},
        {ModuleParameter::kInvX, 2.5f, 0.5f, "InvX(2.5)"},
        {ModuleParameter::kExp, 1.f / 3.f, 0.5f, "Exp(0.333333)"},
        {ModuleParameter::kBipolarExp, 4.f, 0.5f, "BipolarExp(4)"},
        {ModuleParameter::kBipolarX, 3.f, 0.5f, "BipolarX(3)"},
        {ModuleParameter::kBipolarVariableCenterInvPow, 2.f, 0.3f, "BipolarVariableCenterInvPow(2,0.3)"},
        {ModuleParameter::kPotA, 2.f, 0.5f, "PotA"},
        {ModuleParameter::kEnveloppeTime, 2.f, 0.5f, "EnveloppeTime"},
        {ModuleParameter::kMixerTime, 2.f, 0.5f, "MixerTime"},
        {ModuleParameter::kCustomMapping, 2.f, 0.5f, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModuleParameter::MappingTag(c.mKind, c.mOrder, c.mCentre), c.mTag) << "kind " << c.mKind;
}

TEST(DspModuleParameter, MappedKindsConvertThroughTheirCurve)
{
    // A falling line: position 0.25 is a quarter of the way from 20 down to 0.
    ModuleParameter falling("Time", ModuleParameter::kLinear, 20.f, 0.f, 1.f, 0.5f);
    // A new mapping starts at its first bound, which here is the larger number.
    EXPECT_EQ(falling.GetPlainValue(), 20.f);
    EXPECT_FLOAT_EQ(falling.ToPlain(0.25f), 15.f);
    // (15 - 20) / (0 - 20) = 0.25, so the sign of the span cancels out.
    EXPECT_FLOAT_EQ(falling.ToNormalized(15.f), 0.25f);
    // 30 lies beyond the starting end of 20 and is held at position 0.
    EXPECT_FLOAT_EQ(falling.ToNormalized(30.f), 0.f);

    // X(2) over 0..100: the value is the square of the position.
    ModuleParameter square("Gain", ModuleParameter::kX, 0.f, 100.f, 2.f, 0.5f);
    // 0.5 squared is 0.25, a quarter of 100.
    square.SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(square.GetPlainValue(), 25.f);
    // The inverse takes the root: 64 / 100 = 0.64, whose root is 0.8.
    square.SetPlainValue(64.f);
    EXPECT_FLOAT_EQ(square.GetNormalizedValue(), 0.8f);
}

TEST(DspModuleParameter, SetMappingFromTakesTheMappingsRange)
{
    ModuleParameter parameter("Frequency");
    // A value other than 0 beforehand, so that the return to the start of the range can be seen.
    parameter.SetNormalizedValue(0.9f);
    parameter.SetMappingFrom(Corvane::MappingTools::Mapping("X(2)", -1, 10.f, 1010.f));
    EXPECT_EQ(parameter.GetKind(), ModuleParameter::kCustomMapping);
    EXPECT_EQ(parameter.GetMin(), 10.f);
    EXPECT_EQ(parameter.GetMax(), 1010.f);
    EXPECT_EQ(parameter.GetPlainValue(), 10.f);
    EXPECT_EQ(parameter.GetNormalizedValue(), 0.f);
    // 10 + 0.5 squared x 1000 = 260: the curve acts on the span, and the minimum is added
    // afterwards.
    EXPECT_FLOAT_EQ(parameter.ToPlain(0.5f), 260.f);
}

TEST(DspModuleParameter, ModulatedValuesStayInsideTheRange)
{
    ModuleParameter parameter("Gain", ModuleParameter::kLinear, 0.f, 10.f, 1.f, 0.5f);
    parameter.SetNormalizedValue(0.8f);
    EXPECT_FLOAT_EQ(parameter.GetModulatedNormalizedValue(0.1f), 0.9f);
    // 0.8 + 0.5 = 1.3 is held at 1. Each call starts again from the stored 0.8, so the earlier
    // offset of 0.1 has no effect here.
    EXPECT_EQ(parameter.GetModulatedNormalizedValue(0.5f), 1.f);
    EXPECT_EQ(parameter.GetModulatedNormalizedValue(-2.f), 0.f);
    // The offset applies to the position, not the plain value: 0.8 - 0.3 = 0.5, which is 5 on
    // 0..10.
    EXPECT_FLOAT_EQ(parameter.GetModulatedPlainValue(-0.3f), 5.f);
}

} // namespace

} // namespace ModuleParameter_test
} // namespace
