#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1HighPass.h"
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1HighShelf.h"
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1LowPass.h"
#include "engine/tests/support/AssertionCapture.h"
#include "engine/tests/support/DesignExpectations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
namespace order1_designs_test
{

namespace
{

using namespace response;
using dsp::Order1HighPass;
using dsp::Order1HighShelf;
using dsp::Order1LowPass;



struct PassCase
{
    double frequency, floorGain, gainDb, sampleRate;
};

// The high-pass meets its prototype at DC and at 1.5672 fs and min(0.8 x 1.5672 fs, 2 pi f) rad/s.
TEST(Order1HighPass, MatchesThePrototypeAtDcAndTwoHighFrequencies)
{
    const PassCase cases[] = {
        {9.4, 0.0, 0.0, 44100.0}, {5.0, 0.0, 0.0, 192000.0}, {27.0, 0.0, 0.0, 48000.0},
        {321.0, 0.0, -3.0, 96000.0}, {2000.0, 0.25, 6.0, 44100.0}, {15000.0, 0.1, 0.0, 44100.0},
    };
    for (const PassCase& c : cases)
    {
        ScopedAssertionCapture capture;
        double digital[4], analog[4];
        Order1HighPass::computeDigitalCoefficients({c.frequency, c.floorGain, c.gainDb}, digital, analog,
                                                   c.sampleRate);
        const double omega2 = 1.5672 * c.sampleRate;
        expectMatchedAt(digital, analog, 1, omega2, c.sampleRate);
        expectMatchedAt(digital, analog, 1, std::min(0.8 * omega2, 2.0 * kPi * c.frequency), c.sampleRate);
        if (c.floorGain > 0.0)
            expectMatchedAt(digital, analog, 1, 0.0, c.sampleRate);
        else
            EXPECT_DOUBLE_EQ(digital[0], -digital[1]) << "zero at z = 1";
        expectStableMinimumPhaseFinite(digital, 1);
        EXPECT_EQ(capture.count(), 0u);
    }
}

TEST(Order1HighPass, AFlatPrototypeGivesAFlatSectionOfTheGain)
{
    double digital[4];
    Order1HighPass::computeDigitalCoefficients({100.0, 1.0, 6.0}, digital, 48000.0);
    const double g = linearFromDbReference(6.0);
    EXPECT_NEAR(digital[0], g, 1e-12);
    EXPECT_NEAR(digital[3], digital[1] / g, 1e-12);
    for (double hz : {0.0, 100.0, 10000.0})
        EXPECT_NEAR(digitalMagnitude(digital, 1, 2.0 * kPi * hz, 48000.0), g, 1e-12);
}

TEST(Order1LowPass, MatchesDcExactlyAndTwoPointsEvenAboveNyquist)
{
    const PassCase cases[] = {
        {30000.0, 0.0, 0.2, 44100.0}, {30000.0, 0.0, 0.2, 48000.0}, {30000.0, 0.0, 0.2, 96000.0},
        {30000.0, 0.0, 0.2, 192000.0}, {1000.0, 0.0, 0.0, 44100.0}, {3000.0, 0.3, -6.0, 48000.0},
    };
    for (const PassCase& c : cases)
    {
        ScopedAssertionCapture capture;
        double digital[4], analog[4];
        Order1LowPass::computeDigitalCoefficients({c.frequency, c.floorGain, c.gainDb}, digital, analog, c.sampleRate);
        const double omega2 = 1.5672 * c.sampleRate;
        EXPECT_LT(relativeError(digitalMagnitude(digital, 1, 0.0, c.sampleRate), linearFromDbReference(c.gainDb)),
                  1e-12);
        expectMatchedAt(digital, analog, 1, omega2, c.sampleRate);
        expectMatchedAt(digital, analog, 1, std::min(0.8 * omega2, 2.0 * kPi * c.frequency), c.sampleRate);
        expectStableMinimumPhaseFinite(digital, 1);
        EXPECT_EQ(capture.count(), 0u);
    }
}

// f' of each frequency mode, from the mode table.
double expectedEffectiveFrequency(double inFrequency, double inGainDb, unsigned inMode)
{
    const double g = linearFromDbReference(inGainDb);
    switch (inMode)
    {
    case 1:
        return inFrequency * std::sqrt(g);
    case 2:
        return g > 1.0 ? inFrequency : inFrequency * g;
    default:
        return g > 1.0 ? inFrequency * g : inFrequency;
    }
}

TEST(Order1HighShelf, EffectiveFrequencyFollowsTheModeTable)
{
    ScopedAssertionCapture capture;
    for (unsigned mode : {0u, 1u, 2u})
        for (double gainDb : {-12.0, 6.0})
            EXPECT_NEAR(Order1HighShelf::computeEffectiveFrequency({1000.0, gainDb, mode, 0.0}),
                        expectedEffectiveFrequency(1000.0, gainDb, mode), 1e-9)
                << mode << " " << gainDb;
    EXPECT_EQ(capture.count(), 0u);

    // An unknown mode is reported and behaves as the lower corner.
    EXPECT_NEAR(Order1HighShelf::computeEffectiveFrequency({1000.0, 6.0, 3u, 0.0}),
                expectedEffectiveFrequency(1000.0, 6.0, 0), 1e-9);
    EXPECT_TRUE(capture.hasReport("primitives/order1/dsp_Order1HighShelf", 19));
}

TEST(Order1HighShelf, LowerCornerPutsTheTransitionStartAtTheFrequency)
{
    double boost[4], cut[4];
    Order1HighShelf::computeAnalogCoefficients({1000.0, 6.0, Order1HighShelf::kLowerCorner, 0.0}, boost);
    Order1HighShelf::computeAnalogCoefficients({1000.0, -6.0, Order1HighShelf::kLowerCorner, 0.0}, cut);
    EXPECT_NEAR(boost[1] / boost[0], 2.0 * kPi * 1000.0, 1e-9); // the zero
    EXPECT_NEAR(cut[3] / cut[2], 2.0 * kPi * 1000.0, 1e-9);     // the pole
    EXPECT_NEAR(analogMagnitude(boost, 1, 1e9), linearFromDbReference(6.0), 1e-9);
    EXPECT_NEAR(analogMagnitude(boost, 1, 0.0), 1.0, 1e-15);
}

struct ShelfCase
{
    double frequency, gainDb;
    unsigned mode;
    double outputGainDb, sampleRate;
};

// Shelves far from flat: matched at 0.55 of Nyquist and at min(2 pi f', 0.8 of that).
TEST(Order1HighShelf, MatchesThePrototypeAtDcAndTwoPoints)
{
    const ShelfCase cases[] = {
        {1463.0, -17.92, 0, 0.0, 44100.0}, {1132.0, 20.799999, 0, 0.0, 48000.0}, {1602.0, -6.96, 0, 0.0, 96000.0},
        {1463.0, 8.3, 0, 0.0, 192000.0},   {9100.0, 2.4, 0, 0.0, 44100.0},       {5000.0, 6.0, 1, -3.0, 48000.0},
    };
    for (const ShelfCase& c : cases)
    {
        ScopedAssertionCapture capture;
        double digital[4], analog[4];
        Order1HighShelf::computeDigitalCoefficients({c.frequency, c.gainDb, c.mode, c.outputGainDb}, digital,
                                                    analog, c.sampleRate);
        const double omegaNyquist = kPi * c.sampleRate;
        const double omega2 = 0.55 * omegaNyquist;
        const double omega1 =
            std::min(2.0 * kPi * expectedEffectiveFrequency(c.frequency, c.gainDb, c.mode), 0.8 * omega2);
        ASSERT_GE(std::fabs(dbFromLinear(analogMagnitude(analog, 1, omega2) / analogMagnitude(analog, 1, omega1))),
                  0.1)
            << "case must not take the near-flat path";
        expectMatchedAt(digital, analog, 1, 0.0, c.sampleRate);
        expectMatchedAt(digital, analog, 1, omega1, c.sampleRate);
        expectMatchedAt(digital, analog, 1, omega2, c.sampleRate);
        expectStableMinimumPhaseFinite(digital, 1);
        EXPECT_EQ(capture.count(), 0u);
    }
}

TEST(Order1HighShelf, ZeroGainIsAFlatSectionOfTheOutputGain)
{
    double digital[4];
    Order1HighShelf::computeDigitalCoefficients({3000.0, 0.0, 0, -4.0}, digital, 44100.0);
    for (double hz : {0.0, 500.0, 5000.0, 20000.0})
        EXPECT_NEAR(digitalMagnitude(digital, 1, 2.0 * kPi * hz, 44100.0), linearFromDbReference(-4.0), 1e-12);
}

TEST(Order1HighShelf, NearlyFlatShelvesStayStableAndFinite)
{
    for (double gainDb : {0.05, -0.05, 0.001, 1e-8})
        for (double fs : kSampleRates)
        {
            ScopedAssertionCapture capture;
            double digital[4], analog[4];
            Order1HighShelf::computeDigitalCoefficients({20000.0, gainDb, 0, 0.0}, digital, analog, fs);
            expectStableMinimumPhaseFinite(digital, 1);
            expectMatchedAt(digital, analog, 1, 0.0, fs);
            EXPECT_EQ(capture.count(), 0u) << gainDb << " at " << fs;
        }
}

// Every first-order section the engine designs, over its ranges, at every supported rate.
TEST(Order1Designs, EngineRangesAreStableAtAllRates)
{
    for (double fs : kSampleRates)
    {
        ScopedAssertionCapture capture;
        double digital[4];
        for (double f : {5.0, 9.4, 27.0, 67.0, 90.0, 321.0})
        {
            Order1HighPass::computeDigitalCoefficients({f, 0.0, 0.0}, digital, fs);
            expectStableMinimumPhaseFinite(digital, 1);
        }
        Order1LowPass::computeDigitalCoefficients({30000.0, 0.0, 0.2}, digital, fs);
        expectStableMinimumPhaseFinite(digital, 1);
        for (double f : {1132.0, 1463.0, 1602.0, 1800.0})
            for (double g = -17.92; g <= 20.8; g += 1.3)
            {
                Order1HighShelf::computeDigitalCoefficients({f, g, 0, 0.0}, digital, fs);
                expectStableMinimumPhaseFinite(digital, 1);
            }
        for (double f : {5600.0, 7300.0, 8400.0, 9100.0, 10650.0, 20000.0})
            for (double g = -2.18; g <= 4.4; g += 0.37)
            {
                Order1HighShelf::computeDigitalCoefficients({f, g, 0, 0.0}, digital, fs);
                expectStableMinimumPhaseFinite(digital, 1);
            }
        EXPECT_EQ(capture.count(), 0u) << fs;
    }
}

TEST(Order1Designs, ANonPositiveRateIsReportedAndGivesAFlatSection)
{
    struct Case
    {
        const char* file;
        int line;
        std::function<void(double*)> design;
    };
    const Case cases[] = {
        {"order1/dsp_Order1HighPass", 39,
         [](double* d) { Order1HighPass::computeDigitalCoefficients({100.0, 0.0, -6.0}, d, 0.0); }},
        {"order1/dsp_Order1LowPass", 44,
         [](double* d) { Order1LowPass::computeDigitalCoefficients({100.0, 0.0, -6.0}, d, -1.0); }},
        {"order1/dsp_Order1HighShelf", 66,
         [](double* d) { Order1HighShelf::computeDigitalCoefficients({100.0, 3.0, 0, -6.0}, d, 0.0); }},
    };
    for (const Case& c : cases)
    {
        ScopedAssertionCapture capture;
        double digital[4];
        c.design(digital);
        EXPECT_TRUE(capture.hasReport(c.file, c.line)) << c.file;
        EXPECT_NEAR(digital[0], linearFromDbReference(-6.0), 1e-12);
        EXPECT_EQ(digital[1], 0.0);
        EXPECT_EQ(digital[3], 0.0);
    }
}

} // namespace

} // namespace order1_designs_test
} // namespace
