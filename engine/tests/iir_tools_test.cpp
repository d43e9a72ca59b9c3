/*
 * Checks the numerical tools behind the filter designs: comparison, frequency warping, the
 * bilinear transform, root finding, stability tests and the reflection of roots into the unit
 * circle. Sections are stored as numerator then denominator, each from the highest power down.
 * Expected values come from roots chosen by hand or from separate response helpers, so the tools
 * are not measured against themselves. Where a tool reports a problem and carries on, a capture
 * object collects the report and the result is checked as well.
 */
#include "engine/libraries/dsp/filter_design/dsp_IIRToolsImpl.h"
#include "engine/tests/support/AssertionCapture.h"
#include "engine/tests/support/FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
namespace iir_tools_test
{

namespace
{

using dsp::DigitalIIRTools;
using dsp::Root;
using namespace response;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(IIRTools, AlmostEqualIsRelativeToTheSumOrBelowTheSmallestNormal)
{
    struct Case
    {
        double a, b;
        bool equal;
    };
    // The bound scales with the sum of the values, not of their magnitudes: -3 and 3 add up to
    // zero, so their difference of 6 cannot pass. In the last case 1.0 + 1e-16 already rounds to
    // 1.0, so both values are identical.
    const Case cases[] = {
        {1.0, 1.0, true},
        {1.0, 1.0 + 2.220446049250313e-16, true},
        {1.0, 1.0 + 1e-12, false},
        {0.0, 4e-309, true},  // subnormal counts as zero
        {0.0, 1e-300, false}, // normal does not
        {-3.0, 3.0, false},
        {1e300, 1e300 * (1.0 + 1e-16), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dsp::isAlmostEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(IIRTools, WarpingMapsAQuarterOfTheRateOntoTwiceTheRate)
{
    const double fs = 48000.0;
    // The warped frequency is 2 fs tan(omega / (2 fs)). For omega = pi fs / 2 the tangent is that
    // of pi / 4, which is 1, leaving 2 * 48000 = 96000.
    EXPECT_NEAR(dsp::warpFrequency(kPi * fs / 2.0, fs), 2.0 * fs, 1e-9);
    EXPECT_NEAR(dsp::warpFrequency(1.0, fs), 1.0, 1e-9); // nearly unwarped far below Nyquist
}

TEST(IIRTools, AnalogMagnitudeMatchesDirectEvaluation)
{
    const double first[4] = {0.5, 300.0, 1.0, 1200.0};
    const double second[6] = {1.3, 2500.0, 4.0e6, 1.0, 900.0, 6.0e6};
    for (double omega : {0.0, 10.0, 1000.0, 2345.6, 1e5})
    {
        const double m1 = analogMagnitude(first, 1, omega);
        const double m2 = analogMagnitude(second, 2, omega);
        // The tool returns the squared magnitude, so the directly evaluated magnitude is squared
        // before the comparison.
        EXPECT_LT(relativeError(dsp::analogMagnitudeSquared<1>(first, omega), m1 * m1), 1e-13) << omega;
        EXPECT_LT(relativeError(dsp::analogMagnitudeSquared<2>(second, omega), m2 * m2), 1e-13) << omega;
    }
}

// The digital response at Omega is the analog response at the warped frequency.
TEST(IIRTools, BilinearTransformMapsTheWarpedAnalogResponse)
{
    const double fs = 44100.0;
    const double first[4] = {0.5, 3000.0, 1.0, 12000.0};
    const double second[6] = {1.3, 2500.0, 4.0e7, 1.0, 9000.0, 6.0e7};
    double d1[4], d2[6];
    dsp::bilinearTransform<1>(first, d1, fs);
    dsp::bilinearTransform<2>(second, d2, fs);
    // The transform scales each section so that its leading denominator coefficient is exactly 1.
    EXPECT_EQ(d1[2], 1.0);
    EXPECT_EQ(d2[3], 1.0);
    // The highest value stays below Nyquist, pi * 44100 or about 138544 rad/s, where the warped
    // frequency runs off to infinity.
    for (double omega : {0.0, 100.0, 5000.0, 60000.0, 130000.0})
    {
        const double warped = dsp::warpFrequency(omega, fs);
        EXPECT_LT(relativeError(digitalMagnitude(d1, 1, omega, fs), analogMagnitude(first, 1, warped)), 1e-12);
        EXPECT_LT(relativeError(digitalMagnitude(d2, 2, omega, fs), analogMagnitude(second, 2, warped)), 1e-12);
    }
}

TEST(IIRTools, CheckBufferRejectsNaNAndInfinities)
{
    const double good[3] = {1.0, -2.0, 0.0};
    const double withNaN[3] = {1.0, kNaN, 0.0};
    const double withInf[3] = {1.0, 2.0, -kInf};
    EXPECT_TRUE(dsp::checkBuffer(good, 3));
    EXPECT_FALSE(dsp::checkBuffer(withNaN, 3));
    EXPECT_FALSE(dsp::checkBuffer(withInf, 3));
}

TEST(RootFinder, DoubleZeroOfASecondOrderHighPassNumerator)
{
    const double section[6] = {1.0, -2.0, 1.0, 1.0, -1.0, 0.5};
    Root zeros[2], poles[2];
    double gain = 0.0;
    DigitalIIRTools<2>::getZerosPolesGain(section, zeros, poles, gain);
    // Exact comparison is possible because the discriminant, 4 - 4, is exactly zero and no square
    // root brings in rounding.
    EXPECT_EQ(zeros[0], Root(1.0, 0.0));
    EXPECT_EQ(zeros[1], Root(1.0, 0.0));
    EXPECT_TRUE(DigitalIIRTools<2>::isMinimumPhase(section)); // R = 1 is not above 1
    EXPECT_EQ(gain, 1.0);
}

TEST(RootFinder, PurelyImaginaryPairTakesThePositiveSignForAZeroLinearTerm)
{
    // z^2 + 0.25 has the roots -0.5i and 0.5i. The order is part of what is checked: the negative
    // imaginary part comes first.
    const double p[3] = {1.0, 0.0, 0.25};
    Root roots[2];
    EXPECT_EQ(dsp::solveQuadratic(p, roots), 2);
    EXPECT_DOUBLE_EQ(roots[0].real(), 0.0);
    EXPECT_DOUBLE_EQ(roots[0].imag(), -0.5);
    EXPECT_DOUBLE_EQ(roots[1].real(), 0.0);
    EXPECT_DOUBLE_EQ(roots[1].imag(), 0.5);
}

TEST(RootFinder, ADroppedDegreeLeavesARootAtMinusInfinity)
{
    // A subnormal leading coefficient is treated like zero. Dividing by it would otherwise
    // overflow or give a huge, meaningless root.
    for (double leading : {0.0, 1e-310})
    {
        const double section[6] = {leading, 1.0, -0.5, 1.0, 0.0, 0.0};
        Root zeros[2], poles[2];
        double gain = 0.0;
        DigitalIIRTools<2>::getZerosPolesGain(section, zeros, poles, gain);
        EXPECT_EQ(zeros[0], Root(0.5, 0.0));
        // The numerator is really z - 0.5, so one root is missing. Its place is filled with minus
        // infinity, which lies outside the unit circle and makes the section fail the
        // minimum-phase check.
        EXPECT_EQ(zeros[1], Root(-kInf, 0.0));
        EXPECT_EQ(gain, 1.0); // leading coefficients of the actual degrees: b1 / a0
        EXPECT_FALSE(DigitalIIRTools<2>::isMinimumPhase(section));
    }
    const double none[3] = {0.0, 0.0, 3.0};
    Root roots[2];
    // A constant has no roots, so the count is 0, yet the output is still filled with the marker
    // and not left untouched.
    EXPECT_EQ(dsp::solveQuadratic(none, roots), 0);
    EXPECT_EQ(roots[0], Root(-kInf, 0.0));
}

// A conjugate pole pair of squared radius 1 + delta.
void sectionWithPoleRadius(double inSquaredRadius, double* outSection)
{
    // For a conjugate pair the denominator is z^2 - 2 r cos(angle) z + r^2, so the last
    // coefficient is the squared radius itself. The output needs room for six values.
    const double r = std::sqrt(inSquaredRadius);
    const double angle = 0.3;
    const double section[6] = {1.0, 0.0, 0.0, 1.0, -2.0 * r * std::cos(angle), inSquaredRadius};
    std::copy(section, section + 6, outSection);
}

TEST(StabilityChecks, TolerancesApplyToTheSquaredRadius)
{
    double slightly[6], beyond[6], inside[6];
    sectionWithPoleRadius(1.0 + 0.5e-8, slightly);
    // A squared radius of 1 + 2e-8 means a radius just under 1 + 1e-8. It would pass if the
    // tolerance were applied to the radius, so this case separates the two readings.
    sectionWithPoleRadius(1.0 + 2e-8, beyond);
    sectionWithPoleRadius(0.81, inside);
    EXPECT_TRUE(DigitalIIRTools<2>::isAlmostStable(slightly, 1.e-8));
    EXPECT_FALSE(DigitalIIRTools<2>::isStable(slightly));
    EXPECT_FALSE(DigitalIIRTools<2>::isAlmostStable(beyond, 1.e-8));
    EXPECT_FALSE(DigitalIIRTools<2>::isStable(beyond));
    EXPECT_TRUE(DigitalIIRTools<2>::isStable(inside));
    EXPECT_TRUE(DigitalIIRTools<2>::isAlmostStable(inside, 1.e-8));

    // The denominator z - 1.5 puts the pole at 1.5, while the zero sits at 0. One section can thus
    // fail the stability check and pass the minimum-phase check.
    const double firstOrderOutside[4] = {1.0, 0.0, 1.0, -1.5};
    EXPECT_FALSE(DigitalIIRTools<1>::isStable(firstOrderOutside));
    EXPECT_TRUE(DigitalIIRTools<1>::isMinimumPhase(firstOrderOutside));
}

TEST(StabilityChecks, NaNRootsPassTheStrictChecksAndFailTheTolerantOnes)
{
    const double section[6] = {1.0, 0.0, 0.0, 1.0, kNaN, 0.25};
    // A true result from isStable does not prove that the coefficients are finite. Only the
    // tolerant check turns NaN down here, so the two are not interchangeable.
    EXPECT_TRUE(DigitalIIRTools<2>::isStable(section));
    EXPECT_FALSE(DigitalIIRTools<2>::isAlmostStable(section, 1.e-8));
}

TEST(StabilityChecks, AZeroLeadingDenominatorIsReported)
{
    ScopedAssertionCapture capture;
    const double section[6] = {1.0, 0.5, 0.0, 0.0, 0.0, 0.0};
    Root zeros[2], poles[2];
    double gain = 0.0;
    DigitalIIRTools<2>::getZerosPolesGain(section, zeros, poles, gain);
    // The report does not stop the calculation: the gain is still formed by dividing by the zero
    // coefficient and comes out infinite, which the caller has to expect.
    EXPECT_TRUE(capture.hasReport("libraries/dsp/filter_design/dsp_IIRToolsImpl", 113));
    EXPECT_TRUE(std::isinf(gain));
}

TEST(ZerosPolesGain, RebuildsTheSectionFromItsRoots)
{
    const double sections[][6] = {
        {0.5, -0.4, 0.08, 1.0, -1.2, 0.52},     // real zeros, complex poles
        {2.0, 1.0, 0.9, 1.0, 0.3, -0.4},         // complex zeros, real poles
        {1.0, -2.0, 1.0, 1.0, -1.98, 0.9802},    // double zero at 1
        {-0.3, 0.0, 0.12, 1.0, 0.0, 0.25},       // purely imaginary poles
    };
    for (const auto& section : sections)
    {
        // A new capture for each section means that the zero count at the end of the loop speaks
        // for that section alone.
        ScopedAssertionCapture capture;
        Root zeros[2], poles[2];
        double gain = 0.0;
        DigitalIIRTools<2>::getZerosPolesGain(section, zeros, poles, gain);
        double rebuilt[6];
        // Going to roots and back must return the same coefficients, including the scale, which
        // only the gain carries. The third section is the delicate one: its poles, 0.99 +/- 0.01i,
        // nearly coincide.
        DigitalIIRTools<2>::coefficientsFromZerosPolesGain(zeros, poles, gain, rebuilt);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(rebuilt[i], section[i], 1e-14) << i;
        EXPECT_EQ(capture.count(), 0u);
    }
}

TEST(ZerosPolesGain, AnUnpairedComplexPairIsReportedAndUsed)
{
    ScopedAssertionCapture capture;
    // Neither pair is conjugate, so a product of the factors would not have real coefficients.
    // Each pair gets its own report, one for the zeros and one for the poles.
    const Root zeros[2] = {{0.5, 0.5}, {0.2, 0.1}};
    const Root poles[2] = {{0.5, 0.1}, {0.5, 0.2}};
    double section[6];
    DigitalIIRTools<2>::coefficientsFromZerosPolesGain(zeros, poles, 2.0, section);
    EXPECT_TRUE(capture.hasReport("dsp_IIRToolsImpl", 140));
    EXPECT_TRUE(capture.hasReport("dsp_IIRToolsImpl", 141));
    EXPECT_DOUBLE_EQ(section[0], 2.0);
    // The linear term uses the real parts only: -(0.5 + 0.2) * 2 = -1.4 for the zeros and -(0.5 +
    // 0.5) = -1 for the poles.
    EXPECT_DOUBLE_EQ(section[1], -1.4);
    EXPECT_DOUBLE_EQ(section[4], -1.0);
}

TEST(ReflectIntoUnitCircle, MovesOutsideRootsToTheirReciprocalsKeepingTheMagnitude)
{
    // Zeros at 2 and 0.5, poles at 1.25 and 0.4.
    const double original[6] = {1.0, -2.5, 1.0, 1.0, -1.65, 0.5};
    double reflected[6];
    std::copy(original, original + 6, reflected);
    DigitalIIRTools<2>::reflectIntoUnitCircle(reflected);

    const std::vector<double> zeros = zeroRadii(reflected, 2);
    const std::vector<double> poles = poleRadii(reflected, 2);
    // The zero at 2 moves to 1/2 and joins the one already there, and the pole at 1.25 moves to
    // 0.8. The roots that were inside stay where they are.
    EXPECT_NEAR(zeros[0], 0.5, 1e-12);
    EXPECT_NEAR(zeros[1], 0.5, 1e-12);
    EXPECT_NEAR(poles[0], 0.8, 1e-12);
    EXPECT_NEAR(poles[1], 0.4, 1e-12);
    // Moving a root from r to 1/r changes the magnitude by a constant factor, which the gain must
    // make up for: 2 for the zero and 1/1.25 for the pole, 1.6 together. A rate of 1 makes omega
    // radians per sample, so the loop covers the range up to Nyquist.
    for (double omega = 0.0; omega < kPi; omega += 0.1)
        EXPECT_LT(relativeError(digitalMagnitude(reflected, 2, omega, 1.0), digitalMagnitude(original, 2, omega, 1.0)),
                  1e-12)
            << omega;
}

TEST(ReflectIntoUnitCircle, LeavesAStableMinimumPhaseSectionUntouched)
{
    const double original[6] = {0.5, -0.4, 0.08, 1.0, -1.2, 0.52};
    double section[6];
    std::copy(original, original + 6, section);
    DigitalIIRTools<2>::reflectIntoUnitCircle(section);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(section[i], original[i]);
}

} // namespace

} // namespace iir_tools_test
} // namespace
