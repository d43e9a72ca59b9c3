/*
 * Checks rounding to a number of decimals and the part of a value that lies between a mapping's
 * normal and fine-tune precision.
 */
#include "jucecorvanelib/src/widgets/general/Slider.h"

#include "basictools/math/mapping/PotardMappingUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
namespace RoundTo_test {

namespace {

using namespace Corvane::JuceCorvaneLib;

TEST(RoundTo, DecimalsAndAutomaticChoice)
{
    struct Case
    {
        float mValue;
        int mDecimals;
        float mExpected;
    };
    // With -1 the decimals follow the size of the value, leaving three significant digits: 5.6789
    // gives 5.68, 567.89 gives 568. Halves go away from zero, so -2.5 gives -3.
    const Case cases[] = {
        {1.23456f, 2, 1.23f},  {1.235f, 0, 1.0f},     {-2.5f, 0, -3.0f},     {0.0f, -1, 0.0f},
        {0.12345f, -1, 0.123f}, {5.6789f, -1, 5.68f}, {56.789f, -1, 56.8f},  {567.89f, -1, 568.0f},
        {1e-20f, 3, 0.0f},      {3.14159f, 40, 3.14159f}, {3.14159f, -7, 3.14f}, // clamped to -1..15
        {3.0e38f, 15, 3.0e38f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.mValue) + " d=" + std::to_string(test.mDecimals));
        EXPECT_FLOAT_EQ(RoundTo(test.mValue, test.mDecimals), test.mExpected);
    }
    // EXPECT_FLOAT_EQ takes -0 and 0 as equal, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(RoundTo(-1e-20f, 4))); // tiny results are a plain zero
}

TEST(RoundTo, MappingPrecisionRemainder)
{
    Corvane::MappingTools::Mapping mapping;
    mapping.mPrecision = 1;
    mapping.mPrecisionFinetune = 3;
    // 1.234 at three decimals less 1.2 at one.
    EXPECT_NEAR(RoundToMappingPrecision(1.2341f, mapping), 0.034f, 1e-6f);
    mapping.mPrecisionFinetune = 1;
    EXPECT_EQ(RoundToMappingPrecision(1.2345f, mapping), 0.0f);
    mapping.mPrecision = 1000; // out of range decimals stay usable
    mapping.mPrecisionFinetune = -1000;
    EXPECT_TRUE(std::isfinite(RoundToMappingPrecision(1.2345f, mapping)));
}

} // namespace

} // namespace RoundTo_test
} // namespace
