/*
 * Checks the easing functions through their public calls: the mapping between names and types, the
 * end points of every curve, a few known shapes, and the fallback for unknown types. The loops
 * rely on the enum values running from 0 to kEasingTypeCount - 1 without gaps, so a newly added
 * type is covered automatically.
 */
#include "jucecorvanelib/src/DeclarativeUI/Easing.h"

#include <gtest/gtest.h>

namespace {
namespace Easing_test {

namespace {

namespace Easing = Corvane::JuceCorvaneLib::DeclarativeUI::Easing;

TEST(Easing, NamesMapToTypesInEnumOrder)
{
    for (int i = 0; i < Easing::kEasingTypeCount; ++i)
    {
        const auto type = static_cast<Easing::EasingType>(i);
        // A name missing from the lookup would come back as Linear and fail here for every other
        // type.
        EXPECT_EQ(Easing::GetEasingType(Easing::GetEasingName(type)), type) << i;
    }
    // The round trip would still pass if a name were misspelt consistently, so some spellings are
    // fixed literally.
    EXPECT_STREQ(Easing::GetEasingName(Easing::InQuad), "InQuad");
    EXPECT_STREQ(Easing::GetEasingName(Easing::BounceEaseInOut), "BounceEaseInOut");
    EXPECT_EQ(Easing::GetEasingType("ElasticEaseOut"), Easing::ElasticEaseOut);
    // Exact comparison: other spellings fall back to Linear.
    for (const char* name : {"", "inquad", "InQuad ", "Quad", "BounceEaseInOutX"})
        EXPECT_EQ(Easing::GetEasingType(name), Easing::Linear) << name;
}

TEST(Easing, EveryCurveRunsFromZeroToOne)
{
    for (int i = 0; i < Easing::kEasingTypeCount; ++i)
    {
        const auto type = static_cast<Easing::EasingType>(i);
        // EXPECT_FLOAT_EQ allows four representable steps, which around 0 leaves practically no
        // tolerance and around 1 a few ten-millionths.
        EXPECT_FLOAT_EQ(Easing::GetValue(type, 0.0f), 0.0f) << Easing::GetEasingName(type);
        EXPECT_FLOAT_EQ(Easing::GetValue(type, 1.0f), 1.0f) << Easing::GetEasingName(type);
        // Continuous near the ends: no jump right after 0 or right before 1.
        EXPECT_NEAR(Easing::GetValue(type, 1e-4f), 0.0f, 0.02f) << Easing::GetEasingName(type);
        EXPECT_NEAR(Easing::GetValue(type, 1.0f - 1e-4f), 1.0f, 0.02f) << Easing::GetEasingName(type);
    }
}

TEST(Easing, ShapesOfTheFamilies)
{
    // At 0.5 the quadratic gives 0.5 * 0.5 = 0.25, its mirrored form 1 - 0.25 = 0.75, and the
    // symmetrical cubic passes through the middle.
    EXPECT_FLOAT_EQ(Easing::GetValue(Easing::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Easing::GetValue(Easing::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Easing::GetValue(Easing::InOutCubic, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Easing::GetValue(Easing::BounceEaseOut, 0.5f), 0.71875f);
    EXPECT_FLOAT_EQ(Easing::GetValue(Easing::BounceEaseOut, 4.0f / 11.0f), 1.0f); // first bounce touches 1
    // Back curves leave [0, 1] on the way; elastic ones overshoot.
    EXPECT_LT(Easing::GetValue(Easing::BackEaseIn, 0.2f), 0.0f);
    EXPECT_GT(Easing::GetValue(Easing::BackEaseOut, 0.8f), 1.0f);
    bool outside = false;
    // Samples the curve in steps of 0.05 and needs just one value above 1, so the test does not
    // depend on where the peak lies.
    for (float x = 0.05f; x < 1.0f; x += 0.05f)
        outside = outside || Easing::GetValue(Easing::ElasticEaseOut, x) > 1.0f;
    EXPECT_TRUE(outside);
}

// Inputs of 1.5 and -0.2 show that x is not clamped. The comparison is exact because no arithmetic
// should touch the value.
TEST(Easing, LinearAndUnknownTypesGiveXItself)
{
    for (float x : {0.0f, 0.3f, 0.77f, 1.0f, 1.5f, -0.2f})
    {
        EXPECT_EQ(Easing::GetValue(Easing::Linear, x), x);
        // 31 has to remain unused by the enum; a curve given that number would break this
        // expectation.
        EXPECT_EQ(Easing::GetValue(static_cast<Easing::EasingType>(31), x), x);
        EXPECT_EQ(Easing::GetValue(static_cast<Easing::EasingType>(-1), x), x);
    }
}

} // namespace

} // namespace Easing_test
} // namespace
