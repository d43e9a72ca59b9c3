/*
 * Checks the coefficients of the TRK curve, the limits and loop of the hard clipper, and the
 * elementwise vector operations. The curve tests turn decibel settings into a coefficient block
 * with design() and evaluate it with curve(), a scalar model of the three segments kept here, so
 * they cover the coefficient computation and not a sample loop. expectSmoothCurve() adds the
 * conditions that join the segments. The clipper and vector tests run on arrays of a few samples
 * and mostly demand exact equality.
 */
#include "engine/libraries/dsp/cells/shapers/dsp_HardClip.h"
#include "engine/libraries/dsp/cells/shapers/dsp_TRK.h"
#include "engine/libraries/dsp/dsp_VectorOps.h"
#include "engine/tests/support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
namespace shapers_test
{

namespace
{

using dsp::TRK;

constexpr double kInf = std::numeric_limits<double>::infinity();

TRK::Coefficients design(double inThresholdDb, double inSlope, double inKneeWidth, double inInputGainDb = 0.0,
                         double inOutputGainDb = 0.0)
{
    double values[TRK::kNumCoefficients];
    TRK::computeCoefficients(values, inThresholdDb, inSlope, inKneeWidth, inInputGainDb, inOutputGainDb);
    TRK::Coefficients c{};
    // The copy relies on the fields of Coefficients having the order of the array that
    // computeCoefficients fills; reordering either one would swap values without a compile error.
    std::memcpy(&c, values, sizeof(values));
    return c;
}

// The curve as the coefficient table describes it.
double curve(const TRK::Coefficients& c, double a)
{
    // Both comparisons include their bound, so when kneeStart equals kneeEnd no input reaches the
    // quadratic.
    if (a <= c.kneeStart)
        return a;
    if (a <= c.kneeEnd)
        return c.kneeA * a * a + c.kneeB * a + c.kneeC;
    return c.slope * a + c.offset;
}

// Continuous with a continuous slope, 1 below the knee and `slope` above it.
void expectSmoothCurve(const TRK::Coefficients& c)
{
    EXPECT_NEAR(c.kneeA * c.kneeStart * c.kneeStart + c.kneeB * c.kneeStart + c.kneeC, c.kneeStart, 1e-15);
    EXPECT_NEAR(c.kneeA * c.kneeEnd * c.kneeEnd + c.kneeB * c.kneeEnd + c.kneeC, c.slope * c.kneeEnd + c.offset,
                1e-15);
    EXPECT_NEAR(2.0 * c.kneeA * c.kneeStart + c.kneeB, 1.0, 1e-12);
    EXPECT_NEAR(2.0 * c.kneeA * c.kneeEnd + c.kneeB, c.slope, 1e-12);
    // A parabola touching the line y = a at s = kneeStart is a + kneeA * (a - s)^2, whose constant
    // term is kneeA * s^2.
    EXPECT_NEAR(c.kneeC, c.kneeA * c.kneeStart * c.kneeStart, 1e-18);
}

TEST(TransformerCurve, CircuitOne)
{
    const TRK::Coefficients c = design(-52.0, 0.7, 0.4);
    const double l = std::pow(10.0, -52.0 / 20.0);
    EXPECT_NEAR(l, 0.0025118864, 1e-10);
    EXPECT_EQ(c.inputGain, 1.0);
    EXPECT_EQ(c.outputGain, 1.0);
    EXPECT_EQ(c.slope, 0.7);
    // The two lines meet at l: l = 0.7 * l + offset gives offset = 0.3 * l. The knee spans l times
    // 1 - 0.4 to 1 + 0.4.
    EXPECT_NEAR(c.offset, 0.3 * l, 1e-15);
    EXPECT_NEAR(c.kneeStart, 0.6 * l, 1e-15);
    EXPECT_NEAR(c.kneeEnd, 1.4 * l, 1e-15);
    expectSmoothCurve(c);
    EXPECT_NEAR(curve(c, 10.0 * l), l + 0.7 * 9.0 * l, 1e-15);
    EXPECT_NEAR(curve(c, 0.5 * l), 0.5 * l, 0.0);
}

TEST(TransformerCurve, CircuitTwo)
{
    const TRK::Coefficients c = design(-59.0, 0.7, 0.899);
    const double l = std::pow(10.0, -59.0 / 20.0);
    EXPECT_NEAR(c.kneeStart, 0.101 * l, 1e-15);
    EXPECT_NEAR(c.kneeEnd, 1.899 * l, 1e-15);
    expectSmoothCurve(c);
    // With a + kneeA * (a - kneeStart)^2, kneeA is -0.3 / (2 * 1.798 * l) and the distance from
    // the start is 0.899 * l, so the result is about 0.9326 * l.
    EXPECT_NEAR(curve(c, l), l - 0.15 / 1.798 * 0.899 * 0.899 * l, 1e-12); // knee value at L
}

TEST(TransformerCurve, WideKneeStaysCentredAndGainsAreLinear)
{
    const TRK::Coefficients c = design(-40.0, 0.5, 1.5, 6.0, -6.0);
    const double l = std::pow(10.0, -40.0 / 20.0);
    // A width of 1.5 would start the knee at -0.5 * l; the expected bounds, 0 and 2 * l, are those
    // of width 1.
    EXPECT_EQ(c.kneeStart, 0.0);
    EXPECT_NEAR(c.kneeEnd, 2.0 * l, 1e-15);
    expectSmoothCurve(c);
    EXPECT_NEAR(c.inputGain, std::pow(10.0, 6.0 / 20.0), 1e-12);
    EXPECT_NEAR(c.outputGain, std::pow(10.0, -6.0 / 20.0), 1e-12);
}

TEST(TransformerCurve, AnEmptyKneeIsReportedAndTheLinesStayUsable)
{
    ScopedAssertionCapture capture;
    const TRK::Coefficients c = design(-52.0, 0.7, 0.0);
    EXPECT_TRUE(capture.hasReport("libraries/dsp/cells/shapers/dsp_TRK", 73));
    const double l = std::pow(10.0, -52.0 / 20.0);
    EXPECT_EQ(c.kneeStart, c.kneeEnd);
    EXPECT_NEAR(curve(c, 2.0 * l), 0.7 * 2.0 * l + 0.3 * l, 1e-15);
    EXPECT_EQ(curve(c, 0.5 * l), 0.5 * l);
}

TEST(HardClip, LimitsFromDecibelsBelowFullScale)
{
    dsp::ClipLimits limits{};
    // The lower limit comes first in both pairs of arguments: -11.25 dB gives -10^(-11.25/20) =
    // -0.2738, and -14 dB gives 10^(-14/20) = 0.1995.
    dsp::setClipLimits(limits, true, true, -11.25, -14.0);
    EXPECT_NEAR(limits.upper, 0.1995262314968879, 1e-15);
    EXPECT_NEAR(limits.lower, -0.27384196342643613, 1e-15);
    dsp::setClipLimits(limits, false, false, -11.25, -14.0);
    EXPECT_EQ(limits.upper, kInf);
    EXPECT_EQ(limits.lower, -kInf);
    dsp::setClipLimits(limits, true, false, -11.0, 0.0);
    EXPECT_EQ(limits.upper, kInf);
    EXPECT_NEAR(limits.lower, -0.28183829312644537, 1e-15);
}

TEST(HardClip, LimitsTakeEffectAtSinglePrecision)
{
    dsp::ClipLimits limits{};
    dsp::setClipLimits(limits, true, true, -11.25, -14.0);
    const double input[5] = {0.199526233, 0.3, -0.3, 0.0, -0.27384196};
    double output[5];
    dsp::clipBuffer(input, output, 5, limits);
    // This sample exceeds the double limit 0.19952623150 but not the float nearest to it,
    // 0.19952623546, so it passes unchanged, while 0.3 becomes that float.
    EXPECT_EQ(output[0], 0.199526233);
    EXPECT_EQ(output[1], 0.19952623546123505);
    EXPECT_EQ(output[2], -0.2738419771194458);
    EXPECT_EQ(output[3], 0.0);
    EXPECT_EQ(output[4], -0.27384196);

    dsp::setClipLimits(limits, false, false, 0.0, 0.0);
    double inPlace[3] = {5.0, -1e300, 0.25};
    dsp::clipBuffer(inPlace, inPlace, 3, limits);
    EXPECT_EQ(inPlace[0], 5.0);
    // This value is beyond the float range, so it survives only if the samples stay in double
    // precision and just the limits are rounded.
    EXPECT_EQ(inPlace[1], -1e300);
    EXPECT_EQ(inPlace[2], 0.25);
}

TEST(VectorOps, EachOperationWithItsOperandOrder)
{
    const double a[4] = {1.0, -2.0, 0.5, 3.0};
    const double b[4] = {0.5, 4.0, -1.0, 3.0};
    double out[4];

    dsp::vec::subtract(a, b, out, 4);
    EXPECT_EQ(out[0], 0.5);
    EXPECT_EQ(out[1], -6.0);
    dsp::vec::multiply(a, b, out, 4);
    EXPECT_EQ(out[1], -8.0);
    dsp::vec::add(a, b, out, 4);
    EXPECT_EQ(out[2], -0.5);
    dsp::vec::square(a, out, 4);
    EXPECT_EQ(out[1], 4.0);
    dsp::vec::multiplyByScalar(a, -2.0, out, 4);
    EXPECT_EQ(out[3], -6.0);
    // The threshold is a floor: -2 and 0.5 rise to 0.6, and 1 stays.
    dsp::vec::threshold(a, 0.6, out, 4);
    EXPECT_EQ(out[0], 1.0);
    EXPECT_EQ(out[1], 0.6);
    EXPECT_EQ(out[2], 0.6);
    dsp::vec::clip(a, -1.0, 2.0, out, 4);
    EXPECT_EQ(out[1], -1.0);
    EXPECT_EQ(out[3], 2.0);
    EXPECT_EQ(out[2], 0.5);

    // In place, and the conversions at the interface.
    double row[3] = {1.5, -0.25, 2.0};
    dsp::vec::multiplyByScalar(row, 2.0, row, 3);
    EXPECT_EQ(row[1], -0.5);
    float single[3];
    dsp::vec::doubleToFloat(row, single, 3);
    EXPECT_EQ(single[0], 3.0f);
    const float back[2] = {0.1f, -1.0f};
    double widened[2];
    dsp::vec::floatToDouble(back, widened, 2);
    EXPECT_EQ(widened[0], static_cast<double>(0.1f));
}

TEST(VectorOps, NaNPassesTheClipAndBecomesTheThreshold)
{
    // Comparisons with NaN are false, so the operand order in each loop decides whether NaN or the
    // bound comes out; a rewrite must keep both results.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double out = 0.0;
    dsp::vec::clip(&nan, -1.0, 1.0, &out, 1);
    EXPECT_TRUE(std::isnan(out));
    dsp::vec::threshold(&nan, -0.08, &out, 1);
    EXPECT_EQ(out, -0.08);
}

} // namespace

} // namespace shapers_test
} // namespace
