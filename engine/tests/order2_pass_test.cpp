#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2HighPass.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2HighPassNaive.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2LowPassNaive.h"
#include "engine/tests/support/AssertionCapture.h"
#include "engine/tests/support/DesignExpectations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
namespace order2_pass_test
{

namespace
{

using namespace response;
using dsp::Order2HighPass;
using dsp::Order2HighPassNaive;
using dsp::Order2LowPassNaive;

using Design = DesignResult<2>;

Design design(const Order2HighPass::Parameters& inParameters, double inSampleRate)
{
    return designOf<Order2HighPass>(inParameters, inSampleRate);
}



// Textbook high-pass magnitude, and the same lifted onto the floor k (both squared).
double textbookHighPass(double inX, double inOmega, double inQ)
{
    const double analog[6] = {1.0, 0.0, 0.0, 1.0, inOmega / inQ, inOmega * inOmega};
    const double m = analogMagnitude(analog, 2, std::sqrt(inX));
    return m * m;
}

double liftedTarget(double inX, double inOmega, double inQ, double inK)
{
    const double lifted = std::sqrt(textbookHighPass(inX, inOmega, inQ)) * (1.0 - inK) + inK;
    return lifted * lifted;
}

// Highest stationary point (squared rad/s) of an analog section's squared magnitude, found by
// bisection on the numerical slope between the given bounds.
double stationaryPoint(const double* inAnalog, double inLow, double inHigh)
{
    const auto slope = [&](double omega) {
        const double h = omega * 1e-7;
        return analogMagnitude(inAnalog, 2, omega + h) - analogMagnitude(inAnalog, 2, omega - h);
    };
    for (int i = 0; i < 200; ++i)
    {
        const double middle = std::sqrt(inLow * inHigh);
        (slope(middle) > 0.0 ? inLow : inHigh) = middle;
    }
    const double omega = std::sqrt(inLow * inHigh);
    return omega * omega;
}

TEST(Order2HighPass, PlainHighPassFitsTheTextbookAndMatchesFourPoints)
{
    const double fs = 48000.0, f = 80.0, q = 0.7071;
    ScopedAssertionCapture capture;
    const Design d = design({f, q, 0.0, 0.0}, fs);
    const double omega = 2.0 * kPi * f;
    for (double x : {4.0 * omega * omega, omega * omega, 0.001 * omega * 0.001 * omega})
    {
        const double m = analogMagnitude(d.analog, 2, std::sqrt(x));
        EXPECT_LT(relativeError(m * m, textbookHighPass(x, omega, q)), 1e-9);
    }
    const double wt = 2.84 * fs;
    const double st = std::min(wt, omega);
    for (double s : {wt, std::sqrt(0.1) * st, 0.1 * st, 0.005 * 0.1 * st})
        expectMatchedAt(d, s, fs);
    const std::vector<double> zeros = zeroRadii(d.digital, 2);
    const double zeroSum = -d.digital[1] / d.digital[0]; // z1 + z2
    EXPECT_NEAR(zeroSum, 2.0, 1e-6);
    EXPECT_NEAR(zeros[0], 1.0, 1e-6);
    EXPECT_NEAR(zeros[1], 1.0, 1e-6);
    expectStableMinimumPhaseFinite(d.digital, 2, 1e-7);
    EXPECT_EQ(capture.count(), 0u);
}

TEST(Order2HighPass, UnityFloorIsFlat)
{
    ScopedAssertionCapture capture;
    const Design d = design({100.0, 1.5, 1.0, -6.0}, 44100.0);
    const double g = linearFromDbReference(-6.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(d.analog[i], g * d.analog[i + 3], 1e-9 * std::fabs(d.analog[i]) + 1e-15);
    for (double hz : {0.0, 30.0, 100.0, 10000.0})
        EXPECT_NEAR(digitalMagnitude(d.digital, 2, 2.0 * kPi * hz, 44100.0), g, 1e-9);
    EXPECT_EQ(capture.count(), 0u);
}

// Q >= 1.1: the prototype is the peak fit alone.
TEST(Order2HighPass, HighQPrototypeIsThePeakFit)
{
    const double f = 150.0, q = 2.0, k = 0.5;
    double analog[6];
    Order2HighPass::computeAnalogCoefficients({f, q, k, 0.0}, analog);
    const double omega = 2.0 * kPi * f;
    const double xp = 2.0 * omega * omega / (2.0 - 1.0 / (q * q));
    EXPECT_LT(relativeError(analogMagnitude(analog, 2, 0.0), k), 1e-12);
    EXPECT_LT(relativeError(analogMagnitude(analog, 2, 1e12), 1.0), 1e-9);
    const double peak = analogMagnitude(analog, 2, std::sqrt(xp));
    EXPECT_LT(relativeError(peak * peak, std::pow(q * q * q * q / (q * q - 0.25), 0.5)), 1e-9);
    EXPECT_LT(relativeError(stationaryPoint(analog, 0.5 * std::sqrt(xp), 2.0 * std::sqrt(xp)), xp), 1e-6);
    EXPECT_LT(relativeError(analogMagnitude(analog, 2, std::sqrt(xp / 2.0)), 1.0), 1e-9);
}

TEST(Order2HighPass, LowQPrototypeFitsTheLiftedTextbookAtThreePoints)
{
    const double f = 60.0, q = 0.6, k = 0.25;
    double analog[6];
    Order2HighPass::computeAnalogCoefficients({f, q, k, 0.0}, analog);
    const double omega = 2.0 * kPi * f;
    for (double x : {4.0 * omega * omega, omega * omega, (0.001 + k) * omega * (0.001 + k) * omega})
    {
        const double m = analogMagnitude(analog, 2, std::sqrt(x));
        EXPECT_LT(relativeError(m * m, liftedTarget(x, omega, q, k)), 1e-9);
    }
}

// Resonant designs below the band edge: matched at the prototype's peak (kept stationary) and
// at two points around it.
TEST(Order2HighPass, PeakMatchingOverTheEngineRanges)
{
    for (double fs : kSampleRates)
        for (double f : {37.0, 64.0, 100.0, 140.0, 273.0})
            for (double q : {1.0, 1.5, 1.7})
            {
                SCOPED_TRACE(testing::Message() << f << " Hz, q " << q << " at " << fs);
                ScopedAssertionCapture capture;
                const Design d = design({f, q, 0.0, 0.0}, fs);
                const double omega = 2.0 * kPi * f;
                const double xe = stationaryPoint(d.analog, 0.5 * omega, 4.0 * omega);
                const double se = std::sqrt(xe);
                const double wt = 2.84 * fs;
                expectMatchedAt(d, se, fs);
                expectMatchedAt(d, 0.005 * se, fs);
                expectMatchedAt(d, se > 0.2 * wt ? 0.03 * se : wt, fs);
                const double m = digitalMagnitude(d.digital, 2, se, fs);
                EXPECT_LT(std::fabs(digitalSlope(d.digital, 2, se, fs)) * se / (m * m), 1e-4);
                expectStableMinimumPhaseFinite(d.digital, 2, 1e-7);
                EXPECT_EQ(capture.count(), 0u);
            }
}

// A peak above the fitted band but below Nyquist: four points between it and 0.4 of the band edge.
TEST(Order2HighPass, HighPeakUsesFourPointsNearTheBandEdge)
{
    const double fs = 44100.0, q = 1.5;
    const double f = 2.6 * fs / (2.0 * kPi); // textbook peak near 1.134 x 2.6 fs
    ScopedAssertionCapture capture;
    const Design d = design({f, q, 0.0, 0.0}, fs);
    const double se = std::sqrt(stationaryPoint(d.analog, 2.0 * kPi * f * 0.5, 2.0 * kPi * f * 3.0));
    ASSERT_GT(se, 2.84 * fs);
    ASSERT_LT(se, 3.1344 * fs);
    const double sc = 0.4 * 2.5645 * fs;
    for (double s : {std::min(2.9919 * fs, se), 2.5645 * fs, sc, 0.005 * sc})
        expectMatchedAt(d, s, fs);
    expectStableMinimumPhaseFinite(d.digital, 2, 1e-7);
    EXPECT_EQ(capture.count(), 0u);
}

TEST(Order2HighPass, CornersAboveNyquistAreReportedOnlyBeyondTwiceTheRate)
{
    const double fs = 44100.0;
    {
        ScopedAssertionCapture capture;
        const Design d = design({30000.0, 0.7, 0.0, 0.0}, fs);
        EXPECT_FALSE(capture.hasReport("order2/dsp_Order2HighPass", 183));
        expectStableMinimumPhaseFinite(d.digital, 2, 1e-7);
    }
    {
        ScopedAssertionCapture capture;
        design({100000.0, 0.7, 0.0, 0.0}, fs);
        EXPECT_TRUE(capture.hasReport("order2/dsp_Order2HighPass", 183));
    }
    {
        ScopedAssertionCapture capture;
        double digital[6];
        Order2HighPassNaive::computeDigitalCoefficients({30000.0, 0.7, 0.0}, digital, fs);
        EXPECT_TRUE(capture.hasReport("order2/dsp_Order2HighPassNaive", 30));
        expectStableMinimumPhaseFinite(digital, 2, 1e-7); // designed below Nyquist instead
        Order2LowPassNaive::computeDigitalCoefficients({22050.0, 2.0, 0.0}, digital, fs);
        EXPECT_TRUE(capture.hasReport("order2/dsp_Order2LowPassNaive", 30));
        expectStableMinimumPhaseFinite(digital, 2, 1e-7);
    }
    // Resonant corners above Nyquist, where the matched design falls back to the naive one.
    for (double q : {1.6, 11.3, 16.4})
    {
        const Design d = design({22608.0, q, 0.0, 0.0}, fs);
        expectStableMinimumPhaseFinite(d.digital, 2, 1e-7);
    }
}

TEST(Order2HighPass, ANonPositiveRateIsReportedAndGivesAFlatSection)
{
    ScopedAssertionCapture capture;
    const Design d = design({100.0, 1.0, 0.0, -6.0}, 0.0);
    EXPECT_TRUE(capture.hasReport("order2/dsp_Order2HighPass", 168));
    EXPECT_NEAR(d.digital[0], linearFromDbReference(-6.0), 1e-12);
    for (int i : {1, 2, 4, 5})
        EXPECT_EQ(d.digital[i], 0.0);
}

// The textbook designs: the prewarped corner lands where the analog corner is.
TEST(NaivePasses, TextbookSectionsWithPrewarpedCorners)
{
    for (double fs : kSampleRates)
    {
        ScopedAssertionCapture capture;
        const double f = 1000.0, q = 0.9, gainDb = 3.0;
        double hp[6], hpAnalog[6], lp[6];
        Order2HighPassNaive::computeDigitalCoefficients({f, q, gainDb}, hp, hpAnalog, fs);
        Order2LowPassNaive::computeDigitalCoefficients({f, q, gainDb}, lp, fs);
        const double g = linearFromDbReference(gainDb);
        // At the corner both have the magnitude Q (times the gain).
        EXPECT_LT(relativeError(digitalMagnitude(hp, 2, 2.0 * kPi * f, fs), g * q), 1e-9);
        EXPECT_LT(relativeError(digitalMagnitude(lp, 2, 2.0 * kPi * f, fs), g * q), 1e-9);
        EXPECT_LT(relativeError(digitalMagnitude(lp, 2, 0.0, fs), g), 1e-12);
        EXPECT_NEAR(digitalMagnitude(hp, 2, 0.0, fs), 0.0, 1e-12);
        EXPECT_LT(relativeError(analogMagnitude(hpAnalog, 2, 2.0 * kPi * f), g * q), 1e-12);
        expectStableMinimumPhaseFinite(hp, 2, 1e-7);
        expectStableMinimumPhaseFinite(lp, 2, 1e-7);
        EXPECT_EQ(capture.count(), 0u);
    }
}

TEST(NaivePasses, SideChainLowPassAt10Hz)
{
    for (double fs : kSampleRates)
        for (double gainDb : {12.95, 13.0, 15.6, 17.379999, 18.0})
        {
            ScopedAssertionCapture capture;
            double lp[6];
            Order2LowPassNaive::computeDigitalCoefficients({10.0, 1.0, gainDb}, lp, fs);
            EXPECT_DOUBLE_EQ(lp[0], lp[2]);
            EXPECT_DOUBLE_EQ(lp[0], lp[1] / 2.0);
            EXPECT_LT(relativeError(digitalMagnitude(lp, 2, 0.0, fs), linearFromDbReference(gainDb)), 1e-9);
            expectStableMinimumPhaseFinite(lp, 2, 1e-7);
            EXPECT_EQ(capture.count(), 0u);
        }
}

} // namespace

} // namespace order2_pass_test
} // namespace
