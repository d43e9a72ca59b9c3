/*
 * Checks the bell design against references written out separately here and against magnitudes
 * measured from the resulting coefficients. A design yields six digital coefficients, three of the
 * numerator and then three of the denominator, which the tests compare directly or turn into
 * responses and pole radii. The cases move from the analogue prototype through the matched design
 * to very low centres, centres around Nyquist and the fallbacks. Where reports are counted, the
 * capture is created before the design runs so that it sees them.
 */
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Bell.h"
#include "engine/tests/support/AssertionCapture.h"
#include "engine/tests/support/DesignExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
namespace bell_test
{

namespace
{

using namespace response;
using dsp::Bell;

using Design = DesignResult<2>;

Design design(const Bell::Parameters& inParameters, double inSampleRate)
{
    return designOf<Bell>(inParameters, inSampleRate);
}

// The reciprocal prototype written out from its definition: a boost has the stated Q on its
// poles, a cut on its zeros.
std::vector<double> referencePrototype(double inFrequency, double inQ, double inGainDb)
{
    const double omega = 2.0 * kPi * inFrequency;
    const double g = linearFromDbReference(inGainDb);
    // Coefficients run from the square term down to the constant, numerator first. At the centre
    // the square and constant terms cancel, leaving the ratio of the middle terms, which is g in
    // both branches.
    if (inGainDb >= 0.0)
        return {1.0, g * omega / inQ, omega * omega, 1.0, omega / inQ, omega * omega};
    return {1.0, omega / inQ, omega * omega, 1.0, omega / (inQ * g), omega * omega};
}



// The matched path's conditions: DC exactly 1, the extremum at the centre with the prototype's
// peak and zero slope, and the prototype met at half the centre and near 0.4 fs.
void expectMatchedBell(double inFrequency, double inQ, double inGainDb, double inSampleRate)
{
    SCOPED_TRACE(testing::Message() << inFrequency << " Hz, q " << inQ << ", " << inGainDb << " dB at "
                                    << inSampleRate);
    ScopedAssertionCapture capture;
    const Design d = design({inFrequency, inQ, inGainDb, 0.0}, inSampleRate);
    const double omega0 = 2.0 * kPi * inFrequency;
    const double upper = 2.0 * kPi * 0.3968 * inSampleRate;
    // The step is in radians per second and leads away from the centre, so this point cannot fall
    // on the peak already checked. At 48000 Hz it is 2400 rad/s, about 382 Hz: a 1600 Hz centre is
    // tested at 19046.4 + 382 = about 19428 Hz.
    const double omegaM = omega0 <= upper ? upper + 0.05 * inSampleRate : upper - 0.05 * inSampleRate;

    EXPECT_LT(relativeError(digitalMagnitude(d.digital, 2, 0.0, inSampleRate), 1.0), 1e-10);
    const double peak = digitalMagnitude(d.digital, 2, omega0, inSampleRate);
    EXPECT_LT(relativeError(peak, linearFromDbReference(inGainDb)), matchTolerance(d.digital, 2, omega0, inSampleRate));
    // The slope is scaled by the centre and the squared peak so that one limit can serve low and
    // high centres, boosts and cuts.
    EXPECT_LT(std::fabs(digitalSlope(d.digital, 2, omega0, inSampleRate)) * omega0 / (peak * peak), 1e-6);
    expectMatchedAt(d, omega0 / 2.0, inSampleRate);
    expectMatchedAt(d, omegaM, inSampleRate);
    expectStableMinimumPhaseFinite(d.digital, 2);
    EXPECT_EQ(capture.count(), 0u);
}

TEST(Bell, PrototypeIsReciprocalAndPeaksAtTheCentre)
{
    // Both signs are needed, since boost and cut place the gain in different coefficients.
    for (double gainDb : {6.0, -6.0, 18.0, -19.8})
    {
        double analog[6];
        Bell::computeAnalogCoefficients({1600.0, 1.2, gainDb, 0.0}, analog);
        const std::vector<double> expected = referencePrototype(1600.0, 1.2, gainDb);
        for (int i = 0; i < 6; ++i)
            EXPECT_LT(relativeError(analog[i], expected[i]), 1e-12) << gainDb << " " << i;
        EXPECT_LT(relativeError(analogMagnitude(analog, 2, 2.0 * kPi * 1600.0), linearFromDbReference(gainDb)), 1e-12);
    }
    // A boost and the cut of the same size cancel exactly.
    double boost[6], cut[6];
    Bell::computeAnalogCoefficients({700.0, 0.61, 9.2, 0.0}, boost);
    Bell::computeAnalogCoefficients({700.0, 0.61, -9.2, 0.0}, cut);
    // The cut's numerator equals the boost's denominator and the other way round, so the product
    // is 1 away from the centre as well as on it.
    for (double hz : {10.0, 350.0, 700.0, 2000.0, 20000.0})
        EXPECT_NEAR(analogMagnitude(boost, 2, 2.0 * kPi * hz) * analogMagnitude(cut, 2, 2.0 * kPi * hz), 1.0, 1e-12);
}

// The worked example: 1600 Hz, q 1.2, +6 dB at 48000 Hz.
TEST(Bell, WorkedExampleOfTheMatchedPath)
{
    expectMatchedBell(1600.0, 1.2, 6.0, 48000.0);
    const Design d = design({1600.0, 1.2, 6.0, 0.0}, 48000.0);
    // The upper match point in hertz, about 19428; the lower one is half the centre, 800.
    const double upperHz = 0.3968 * 48000.0 + 0.05 * 48000.0 / (2.0 * kPi);
    expectMatchedAt(d, 2.0 * kPi * upperHz, 48000.0);
    expectMatchedAt(d, 2.0 * kPi * 800.0, 48000.0);
}

TEST(Bell, MatchedPathHoldsOverTheEngineRanges)
{
    // The lists of a range are fully crossed, so bells are also tested in combinations that the
    // tables do not hold. The three ranges give 96, 4 and 48 bells at each sample rate.
    struct Range
    {
        std::vector<double> frequencies, qs, gains;
    };
    // Presence, high-shelf, low-shelf and transformer bells of the voicing tables.
    const Range ranges[] = {
        {{325.0, 700.0, 1613.0, 3194.0, 5536.0, 7594.0}, {0.3, 0.76, 1.56, 3.23}, {-19.8, -7.36, 9.22, 19.299999}},
        {{880.0}, {0.63}, {-2.5, -1.54, 2.0, 2.8}},
        {{300.0, 590.0, 1216.0, 2132.0}, {0.4, 0.78, 0.9}, {-1.68, -0.36, 1.21, 2.0}},
    };
    for (double fs : kSampleRates)
        for (const Range& range : ranges)
            for (double f : range.frequencies)
                for (double q : range.qs)
                    for (double g : range.gains)
                        expectMatchedBell(f, q, g, fs);
}

TEST(Bell, ZeroGainIsFlatAtTheOutputGain)
{
    // The fourth parameter is the output gain; -3 dB is a factor of about 0.708.
    const Design d = design({1000.0, 0.7, 0.0, -3.0}, 44100.0);
    const double go = linearFromDbReference(-3.0);
    // With no bell gain the numerator must be the denominator times the output gain. That makes
    // the response flat at every frequency, not just at the three measured below.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(d.digital[i], go * d.digital[i + 3], 1e-12);
    for (double hz : {0.0, 1000.0, 15000.0})
        EXPECT_NEAR(digitalMagnitude(d.digital, 2, 2.0 * kPi * hz, 44100.0), go, 1e-12);
}

// Below fs / 4000 the design is the plain, unwarped prototype.
TEST(Bell, VeryLowCentreUsesTheUnwarpedPrototype)
{
    ScopedAssertionCapture capture;
    const double fs = 44100.0;
    // The limit at this rate is 44100 / 4000 = 11.025 Hz, so 9 Hz lies below it. The settings are
    // those of the pre-filter bell of transformer circuit 2.
    const Design d = design({9.0, 1.6, 6.1, 0.0}, fs);
    double expected[6];
    referenceBilinear(referencePrototype(9.0, 1.6, 6.1).data(), fs, expected);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(d.digital[i], expected[i], 1e-14) << i;
    expectStableMinimumPhaseFinite(d.digital, 2);
    EXPECT_EQ(capture.count(), 0u);
}

// Worked examples of the near-Nyquist path, and its four match points.
TEST(Bell, NearNyquistCentres)
{
    struct Case
    {
        double frequency, q, gainDb, sampleRate, pole1, pole2;
    };
    // Both centres are exactly half their sample rate. The unequal radii of the first case mean
    // two real poles; the second expects two poles of equal radius.
    const Case cases[] = {{7200.0, 1.0, -12.0, 14400.0, 0.43, 0.20}, {7000.0, 2.0, 12.0, 14000.0, 0.376, 0.376}};
    for (const Case& c : cases)
    {
        ScopedAssertionCapture capture;
        const Design d = design({c.frequency, c.q, c.gainDb, 0.0}, c.sampleRate);
        expectStableMinimumPhaseFinite(d.digital, 2);
        const std::vector<double> radii = poleRadii(d.digital, 2);
        // The tolerance follows the expected radius: 0.20 is held to 0.005, the other three values
        // to 0.0005.
        EXPECT_NEAR(radii[0], c.pole1, c.pole1 < 0.3 ? 0.005 : 0.0005) << c.frequency;
        EXPECT_NEAR(radii[1], c.pole2, c.pole2 < 0.3 ? 0.005 : 0.0005) << c.frequency;
        EXPECT_LT(relativeError(digitalMagnitude(d.digital, 2, 0.0, c.sampleRate), 1.0), 1e-12);
        const double omegaN = 2.0 * kPi * 0.499 * c.sampleRate;
        // The fractions are of 0.499 of the sample rate, just under Nyquist. At 14400 Hz they fall
        // at about 7186, 4671, 1078 and 5748 Hz.
        for (double fraction : {1.0, 0.65, 0.15, 0.8})
            expectMatchedAt(d, fraction * omegaN, c.sampleRate);
        EXPECT_EQ(capture.count(), 0u);
    }
}

// Centres at and above Nyquist at the supported rates stay finite and stable.
TEST(Bell, CentresAtOrAboveNyquistStayUsable)
{
    // The ratios run from just below Nyquist up to the sample rate itself. The prototype is not
    // compared here; only stability, unity gain at DC and the absence of reports are required.
    for (double fs : kSampleRates)
        for (double ratio : {0.499, 0.5, 0.6, 1.0})
            for (double g : {-19.8, -3.0, 3.0, 19.3})
                for (double q : {0.3, 1.0, 3.23})
                {
                    ScopedAssertionCapture capture;
                    const Design d = design({ratio * fs, q, g, 0.0}, fs);
                    expectStableMinimumPhaseFinite(d.digital, 2);
                    EXPECT_LT(relativeError(digitalMagnitude(d.digital, 2, 0.0, fs), 1.0), 1e-9);
                    EXPECT_EQ(capture.count(), 0u) << ratio << " " << g << " " << q << " at " << fs;
                }
}

// Where the near-Nyquist fit asks for a negative c^2 the design reports it and keeps the
// unwarped prototype rather than taking the root of a negative number.
TEST(Bell, NearNyquistFitWithoutARealSolutionKeepsThePrototype)
{
    ScopedAssertionCapture capture;
    // The centre lies above Nyquist, and the gain of 26.3 dB is beyond the 19.3 dB at which the
    // bell gains of the voicing tables end.
    const double fs = 48000.0, f = 0.55924565309223495 * fs, q = 1.3967423309839022, g = 26.318391546904138;
    const Design d = design({f, q, g, 0.0}, fs);
    EXPECT_TRUE(capture.hasReport("primitives/order2/dsp_Bell", 170));
    expectStableMinimumPhaseFinite(d.digital, 2);
    double expected[6];
    // The expected fallback is the same plain bilinear transform as for very low centres, so the
    // coefficients can be compared one by one.
    referenceBilinear(referencePrototype(f, q, g).data(), fs, expected);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(d.digital[i], expected[i], 1e-12) << i;
}

TEST(Bell, ANonPositiveRateIsReportedAndGivesAFlatSection)
{
    ScopedAssertionCapture capture;
    const Design d = design({1000.0, 1.0, 6.0, 2.0}, 0.0);
    EXPECT_TRUE(capture.hasReport("primitives/order2/dsp_Bell", 44));
    // Only the output gain survives, 2 dB or about 1.259; the bell's own 6 dB must not show.
    EXPECT_NEAR(d.digital[0], linearFromDbReference(2.0), 1e-12);
    // Exact zeros in the delayed terms of numerator and denominator leave a section without
    // memory.
    for (int i : {1, 2, 4, 5})
        EXPECT_EQ(d.digital[i], 0.0);
}

} // namespace

} // namespace bell_test
} // namespace
