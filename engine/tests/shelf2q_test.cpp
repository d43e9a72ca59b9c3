/*
 * Checks second-order shelf designs by holding the digital section against its analog prototype.
 * The first tests take the stages apart: the extrema of a constant-Q shelf, the frequency shift of
 * each mode, and the prototype coefficients. Later ones run the whole design, whose result carries
 * prototype and digital section together, and compare magnitudes at the frequencies where the
 * design rule must match. The last two sweep the low shelf over the engine's tables, and both
 * shelf types over fixed ranges. A ScopedAssertionCapture has to exist before the design call,
 * since the tests also check which reports the call raises.
 */
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_HighShelf2Q.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_LowShelf2Q.h"
#include "engine/model/drennikv_TableLookup.h"
#include "engine/model/drennikv_VoicingTables.h"
#include "engine/tests/support/AssertionCapture.h"
#include "engine/tests/support/DesignExpectations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
namespace shelf2q_test
{

namespace
{

using namespace response;
using dsp::HighShelf2Q;
using dsp::LowShelf2Q;

using Design = DesignResult<2>;

// Naming the parameter type here lets the tests pass a braced list, whose values go by position:
// frequency, low Q, high Q, gain in dB, mode, level offset in dB.
Design design(const HighShelf2Q::Parameters& inParameters, double inSampleRate)
{
    return designOf<HighShelf2Q>(inParameters, inSampleRate);
}



// Squared magnitude of the constant-Q shelf of its definition, for the extremum positions.
double constantQShelf(double inA, double inOmegaC, double inQ, double inOmega)
{
    // Coefficients run from the highest power of s down, numerator first. The gain is 1 at DC and
    // inA at the top; the poles lie at inOmegaC, and the zeros at inOmegaC / sqrt(inA) with the
    // same Q.
    const double analog[6] = {inA, std::sqrt(inA) * inOmegaC / inQ, inOmegaC * inOmegaC,
                              1.0, inOmegaC / inQ, inOmegaC * inOmegaC};
    const double m = analogMagnitude(analog, 2, inOmega);
    return m * m;
}

TEST(ConstantQShelf, ExtremaAreTheDipAndPeakOfTheShelf)
{
    for (double gain : {0.25, 3.16, 10.0})
        for (double q : {0.8, 2.0, 7.0})
        {
            const double omegaC = 1000.0;
            double lower = 0.0, upper = 0.0;
            // The third argument is the geometric mean of the squared pole and zero frequencies.
            // For gain 0.25 the poles are at 1000 and the zeros at 2000, so it is 2e6, the square
            // of about 1414.
            ASSERT_TRUE(dsp::constantQShelfExtrema(q, gain, omegaC * omegaC / std::sqrt(gain), lower, upper));
            for (double x : {lower, upper})
            {
                // The extrema come back as squared angular frequencies, hence the root.
                const double omega = std::sqrt(x);
                const double h = omega * 1e-5;
                const double slope = (constantQShelf(gain, omegaC, q, omega + h) -
                                      constantQShelf(gain, omegaC, q, omega - h)) / (2.0 * h);
                // Multiplying by omega and dividing by the value makes the slope relative, so one
                // tolerance serves each gain, Q and frequency.
                EXPECT_LT(std::fabs(slope) * omega / constantQShelf(gain, omegaC, q, omega), 1e-6)
                    << gain << " " << q << " at " << omega;
            }
            EXPECT_LT(lower, upper);
        }
    ScopedAssertionCapture capture;
    double lower = 0.0, upper = 0.0;
    // A Q of 0.7 leaves the shelf without a dip and peak, whereas 0.8 in the loop above still has
    // them. The call must then return false as well as report, and so must a gain of zero.
    EXPECT_FALSE(dsp::constantQShelfExtrema(0.7, 2.0, 1.0, lower, upper));
    EXPECT_TRUE(capture.hasReport("order2/dsp_HighShelf2Q", 55));
    EXPECT_FALSE(dsp::constantQShelfExtrema(2.0, 0.0, 1.0, lower, upper));
    EXPECT_TRUE(capture.hasReport("order2/dsp_HighShelf2Q", 56));
}

TEST(HighShelf2Q, EffectiveFrequencyFollowsTheModeTable)
{
    const double a12 = std::pow(10.0, 12.0 / 40.0);
    // Mode 1 shifts by a quarter of the gain, 1000 * 10^(12/80) = 1412.5 Hz. Mode 0 shifts by half
    // of it, so the -12 dB cut below goes up to 1995.3 Hz. Mode 2 leaves the frequency alone.
    EXPECT_NEAR(HighShelf2Q::computeEffectiveFrequency({1000.0, 7, 7, 12.0, 1, 0.0}),
                1000.0 * std::pow(10.0, 12.0 / 80.0), 1e-9);
    EXPECT_NEAR(HighShelf2Q::computeEffectiveFrequency({1000.0, 7, 7, -12.0, 0, 0.0}), 1000.0 * a12, 1e-9);
    EXPECT_NEAR(HighShelf2Q::computeEffectiveFrequency({1000.0, 7, 7, 12.0, 2, 0.0}), 1000.0, 1e-12);
    // Beyond 24 dB the frequency step still uses the whole gain.
    EXPECT_NEAR(HighShelf2Q::computeEffectiveFrequency({1000.0, 7, 7, 30.0, 1, 0.0}),
                1000.0 * std::pow(10.0, 30.0 / 80.0), 1e-9);
    ScopedAssertionCapture capture;
    // An unknown mode is reported and then treated as mode 1.
    EXPECT_NEAR(HighShelf2Q::computeEffectiveFrequency({1000.0, 7, 7, 12.0, 5, 0.0}),
                1000.0 * std::pow(10.0, 12.0 / 80.0), 1e-9);
    EXPECT_TRUE(capture.hasReport("order2/dsp_HighShelf2Q", 26));
}

TEST(HighShelf2Q, PrototypeHasItsGainsAndFormInEveryCase)
{
    struct Case
    {
        double lowQ, highQ, gainDb;
    };
    // The cases mix boosts and cuts, equal and unequal Qs, Qs on both sides of the extremum
    // threshold, and a gain close to zero.
    const Case cases[] = {{7.0, 7.0, 10.0}, {7.0, 2.0, -10.0}, {1.0, 0.6, 12.0}, {0.6, 1.5, -8.0},
                          {0.54, 0.54, -5.18}, {0.6, 0.63, 15.66}, {7.0, 7.0, 0.1}};
    for (const Case& c : cases)
    {
        ScopedAssertionCapture capture;
        double analog[6];
        HighShelf2Q::computeAnalogCoefficients({2000.0, c.lowQ, c.highQ, c.gainDb, 1, -2.0}, analog);
        // The level offset of -2 dB scales the numerator, so it shows at DC on its own and at the
        // top multiplied by the shelf gain. The frequency 1e12 stands in for infinity.
        const double g2 = linearFromDbReference(-2.0);
        EXPECT_LT(relativeError(analogMagnitude(analog, 2, 0.0), g2), 1e-12);
        EXPECT_LT(relativeError(analogMagnitude(analog, 2, 1e12), g2 * linearFromDbReference(c.gainDb)), 1e-9);
        EXPECT_EQ(analog[3], 1.0);
        EXPECT_LT(relativeError(analog[2], g2 * analog[5]), 1e-15); // equal constant terms
        EXPECT_EQ(capture.count(), 0u) << c.lowQ << " " << c.highQ << " " << c.gainDb;
    }
}

TEST(HighShelf2Q, ShapeStopsAt24DecibelsAndZeroGainIsFlat)
{
    double limited[6], steep[6], flat[6];
    HighShelf2Q::computeAnalogCoefficients({1000.0, 2.0, 2.0, 24.0, 1, 0.0}, limited);
    HighShelf2Q::computeAnalogCoefficients({1000.0, 2.0, 2.0, 30.0, 1, 0.0}, steep);
    // Exact equality can hold because computeAnalogCoefficients takes the frequency as given; the
    // shift of mode 1, which keeps growing past 24 dB, is not part of it.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(limited[i], steep[i]);

    // A real shelf of 5e-6 dB would change the ratio by about 5.8e-7, far more than the 1e-9
    // allowed below, so a gain this small has to be treated as zero.
    for (double gainDb : {0.0, 5e-6})
    {
        const Design d = design({1000.0, 2.0, 2.0, gainDb, 1, 3.0}, 48000.0);
        HighShelf2Q::computeAnalogCoefficients({1000.0, 2.0, 2.0, gainDb, 1, 3.0}, flat);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(flat[i], linearFromDbReference(3.0) * flat[i + 3], 1e-9 * flat[i]);
        for (double hz : {0.0, 1000.0, 20000.0})
            EXPECT_NEAR(digitalMagnitude(d.digital, 2, 2.0 * kPi * hz, 48000.0), linearFromDbReference(3.0), 1e-12);
    }
}

// Both Q = 7: the digital section meets the prototype at its two extrema and keeps them
// stationary.
TEST(HighShelf2Q, TwoAnchorRuleMatchesBothExtrema)
{
    ScopedAssertionCapture capture;
    const double fs = 44100.0;
    const HighShelf2Q::Parameters parameters{1000.0, 7.0, 7.0, 10.0, HighShelf2Q::kCentre, 0.0};
    const Design d = design(parameters, fs);
    HighShelf2Q::Parameters prototype = parameters;
    // The design applies the shift of the mode before it computes the prototype, while the direct
    // call below does not. It is therefore made by hand: 1000 * 10^(10/80) = 1333.5 Hz. The loop
    // over the six coefficients confirms that both routes agree.
    prototype.frequency = 1000.0 * std::pow(10.0, 10.0 / 80.0);
    double analog[6], lowAnchor = 0.0, highAnchor = 0.0;
    HighShelf2Q::computeAnalogCoefficients(prototype, analog, lowAnchor, highAnchor);
    for (int i = 0; i < 6; ++i)
        EXPECT_LT(relativeError(analog[i], d.analog[i]), 1e-12) << i;
    // Both anchors start at zero, so a prototype that sets none stops the test here, before the
    // loop divides by a step derived from them.
    ASSERT_GT(lowAnchor, 0.0);
    ASSERT_GT(highAnchor, lowAnchor);
    for (double x : {lowAnchor, highAnchor})
    {
        const double omega = std::sqrt(x);
        expectMatchedAt(d, omega, fs);
        const double m = digitalMagnitude(d.digital, 2, omega, fs);
        EXPECT_LT(std::fabs(digitalSlope(d.digital, 2, omega, fs)) * omega / (m * m), 1e-5);
        // The anchors are the prototype's own extrema.
        const double h = omega * 1e-5;
        const double analogSlope = (analogMagnitude(analog, 2, omega + h) - analogMagnitude(analog, 2, omega - h)) / h;
        EXPECT_LT(std::fabs(analogSlope) * omega / m, 1e-5);
    }
    expectStableMinimumPhaseFinite(d.digital, 2, 0.5e-8, 0.5e-8);
    EXPECT_EQ(capture.count(), 0u);
}

// Both Q below the extremum threshold: four points from the top down, divided by the gain.
TEST(HighShelf2Q, FourPointRuleWithoutAnchors)
{
    for (double fs : kSampleRates)
        for (double gainDb : {-12.0, 9.0})
        {
            ScopedAssertionCapture capture;
            const HighShelf2Q::Parameters parameters{3000.0, 0.6, 0.63, gainDb, HighShelf2Q::kUpperCorner, 0.0};
            const Design d = design(parameters, fs);
            // The absolute gain gives a cut the same kind of points as a boost. At 9 dB am is
            // 2.818, so top is 3000 * sqrt(2.818) = 5036 Hz unless 0.4761 of the rate is lower.
            // Dividing by am gives 1787 Hz and then 634 Hz, and the geometric mean of those two is
            // 1064 Hz.
            const double am = linearFromDbReference(std::fabs(gainDb));
            const double top = std::min(0.4761 * 2.0 * kPi * fs, 2.0 * kPi * 3000.0 * std::sqrt(am));
            const double sA = top / am, sB = sA / am;
            for (double omega : {top, sA, sB, std::sqrt(sA * sB)})
                expectMatchedAt(d, omega, fs);
            expectMatchedAt(d, 0.0, fs);
            expectStableMinimumPhaseFinite(d.digital, 2, 0.5e-8, 0.5e-8);
            EXPECT_EQ(capture.count(), 0u);
        }
}

// Far below the rate the plain bilinear transform of the prototype is used.
TEST(HighShelf2Q, LowShelvesFarBelowTheRateUseThePlainTransform)
{
    const double fs = 192000.0;
    const HighShelf2Q::Parameters parameters{120.0, 0.6, 0.6, 12.0, HighShelf2Q::kUpperCorner, 0.0};
    // Makes sure the setting stays in the range this test is about: 120 / sqrt(3.98) is 60.1 Hz,
    // and the bound is 211.2 Hz. Changing the rate, frequency or gain may leave it.
    ASSERT_LE(120.0 / std::sqrt(linearFromDbReference(12.0)), 0.0011 * fs);
    const Design d = design(parameters, fs);
    double expected[6];
    referenceBilinear(d.analog, fs, expected);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(d.digital[i], expected[i], 1e-13) << i;
}

TEST(HighShelf2Q, ACutMovesThePolesDown)
{
    double analog[6];
    HighShelf2Q::computeAnalogCoefficients({1000.0, 0.6, 0.6, -12.0, 2, 0.0}, analog);
    const double omega0 = 2.0 * kPi * 1000.0;
    // The constant term of the denominator is the squared pole frequency. At -12 dB it falls to
    // 0.251 of omega0 squared, which puts the poles near 501 Hz although mode 2 does not shift the
    // frequency.
    EXPECT_LT(relativeError(analog[5], omega0 * omega0 * linearFromDbReference(-12.0)), 1e-12);
}

TEST(LowShelf2Q, GainAtDcAndNoneNearNyquist)
{
    for (double fs : kSampleRates)
    {
        ScopedAssertionCapture capture;
        double digital[6];
        LowShelf2Q::computeDigitalCoefficients({200.0, 0.6, 0.6, 6.0, LowShelf2Q::FrequencyMode::kUpperCorner, 0.0},
                                               digital, fs);
        EXPECT_LT(relativeError(digitalMagnitude(digital, 2, 0.0, fs), linearFromDbReference(6.0)), 1e-10);
        // The frequency is 0.95 of Nyquist, far above the 200 Hz shelf, where the low shelf must
        // have returned to unity gain.
        EXPECT_LT(std::fabs(dbFromLinear(digitalMagnitude(digital, 2, 0.95 * kPi * fs, fs))), 0.01);
        expectStableMinimumPhaseFinite(digital, 2, 0.5e-8, 0.5e-8);
        EXPECT_EQ(capture.count(), 0u);
    }
}

TEST(HighShelf2Q, ANonPositiveRateIsReportedAndGivesAFlatSection)
{
    ScopedAssertionCapture capture;
    const Design d = design({1000.0, 2.0, 2.0, 6.0, 1, -1.0}, 0.0);
    EXPECT_TRUE(capture.hasReport("order2/dsp_HighShelf2Q", 534));
    EXPECT_FALSE(capture.hasReport("order2/dsp_HighShelf2Q", 540));
    // The flat section keeps the level offset of -1 dB, about 0.891, and drops the 6 dB shelf.
    EXPECT_NEAR(d.digital[0], linearFromDbReference(-1.0), 1e-12);
    for (int i : {1, 2, 4, 5})
        EXPECT_EQ(d.digital[i], 0.0);
}

// One low shelf of the engine: what its tables give for a setting of its controls.
struct LowShelfSetting
{
    double frequency, q, gainDb;
};

// Every setting of the low-shelf band (its frequency steps and the values between them, which
// a host may send, by a fine grid of gains, closest around 0 dB, where the values the hosts
// found lie) and of the high-pass shelf.
std::vector<LowShelfSetting> engineLowShelfSettings()
{
    namespace voicing = drennikv::voicing;
    // Together with the loops below this makes 315 gains: these 2, a grid of 257 that includes 0.5
    // exactly, 50 within 1e-4 of the centre and 6 further out.
    std::vector<float> gains{0.54f, 0.94f};
    for (int i = 0; i <= 256; ++i)
        gains.push_back(static_cast<float>(i) / 256.0f);
    for (int k = 1; k <= 25; ++k)
        for (const float sign : {-1.0f, 1.0f})
            gains.push_back(0.5f + sign * 4e-6f * static_cast<float>(k));
    for (const float offset : {-1e-2f, -3e-3f, -1e-3f, 1e-3f, 3e-3f, 1e-2f})
        gains.push_back(0.5f + offset);

    std::vector<LowShelfSetting> settings;
    for (int step = 0; step <= 6; ++step)
    {
        // The quotient is rounded to float before it widens, so a step such as 1/6 reaches the
        // tables as a float control would deliver it.
        const double f = static_cast<float>(step) / 6.0f;
        for (const float gain : gains)
        {
            const double g = gain;
            settings.push_back({drennikv::lookupTable(voicing::kLowShelfFrequency, f, g),
                                drennikv::lookupTable(voicing::kLowShelfQ, f, g),
                                drennikv::lookupTable(voicing::kLowShelfGainDb, f, g)});
        }
    }
    for (int i = 0; i <= 64; ++i)
    {
        const double f = static_cast<float>(i) / 64.0f;
        // Here one control drives both tables: the gain follows from the same value as the
        // frequency, and the Q is constant.
        settings.push_back({drennikv::lookupTable(voicing::kHighPassShelfFrequency, f), voicing::kHighPassShelfQ,
                            drennikv::lookupTable(voicing::kHighPassShelfGainDb, f)});
    }
    return settings;
}

// Each low shelf of the engine at every setting, at the usual rates and at the lowest and the
// highest the engine takes: a design exact at DC, stable, minimum-phase and without a report.
// Where the four-point rule applies (every Q here is below the extremum threshold) the digital
// magnitude meets the prototype's at the rule's points; below its least gain the plain
// transform is used; through the audio band the design follows the prototype. Shelves of about
// a thousandth of a decibel came out of the rule as noise (3 dB wrong at 48 kHz) or without a
// real solution.
TEST(LowShelf2Q, EverySettingOfTheEngineShelvesHasADesignAtEveryRate)
{
    // Seven steps of 315 gains and 65 high-pass settings make 2270 entries, built once and
    // designed at each of the six rates.
    const std::vector<LowShelfSetting> settings = engineLowShelfSettings();
    // The engine runs at its rate rounded to single precision.
    const double lowestRate = 1.0;
    // The largest int has no exact float and rounds up to 2147483648, so this rate must not be
    // converted back to int.
    const double highestRate = static_cast<float>(std::numeric_limits<int>::max());
    for (const double fs : {44100.0, 48000.0, 96000.0, 192000.0, lowestRate, highestRate})
        for (const LowShelfSetting& setting : settings)
        {
            SCOPED_TRACE(testing::Message() << setting.frequency << " Hz, q " << setting.q << ", "
                                            << setting.gainDb << " dB at " << fs << " Hz");
            ScopedAssertionCapture capture;
            // The low shelf is the high shelf of the opposite gain, raised by the gain.
            const HighShelf2Q::Parameters highShelf{setting.frequency, setting.q,       setting.q,
                                                    -setting.gainDb,   LowShelf2Q::kUpperCorner, setting.gainDb};
            const Design d = design(highShelf, fs);
            double digital[6];
            LowShelf2Q::computeDigitalCoefficients(
                {setting.frequency, setting.q, setting.q, setting.gainDb, LowShelf2Q::kUpperCorner, 0.0}, digital,
                fs);
            // The match is bit for bit, so what is checked on d below holds for the low shelf too.
            // ASSERT ends the test at the first difference, as the later checks would then
            // describe another filter.
            for (int i = 0; i < 6; ++i)
                ASSERT_EQ(digital[i], d.digital[i]) << i;

            expectStableMinimumPhaseFinite(d.digital, 2, 0.5e-8, 0.5e-8);
            ASSERT_LT(relativeError(analogMagnitude(d.analog, 2, 0.0), linearFromDbReference(setting.gainDb)), 1e-12);
            expectMatchedAt(d, 0.0, fs);
            EXPECT_EQ(capture.count(), 0u);

            // The gain is limited to 24 dB, as in the prototype's shape, so am is at most about
            // 15.85.
            const double am = linearFromDbReference(std::min(std::fabs(setting.gainDb), 24.0));
            const double omega = 2.0 * kPi * setting.frequency;
            // Repeats the two conditions for the plain transform: a gain up to about 0.00087 dB,
            // or a corner far below the rate. For 120 Hz and 6 dB the corner term is 85 Hz; at 48
            // kHz the bound is 52.8 Hz and the four-point rule applies, at 192 kHz it is 211.2 Hz
            // and the plain transform does.
            const bool plainByRule = am <= 1.0001 || omega / std::sqrt(am) <= 0.0011 * 2.0 * kPi * fs;
            // Gains between 1.0001 and 1.02, the latter about 0.17 dB, also go to the else branch
            // and must equal the plain transform.
            if (!plainByRule && am >= 1.02)
            {
                const double top = std::min(0.4761 * 2.0 * kPi * fs, omega * std::sqrt(am));
                const double sA = top / am, sB = sA / am;
                for (const double point : {top, sA, sB, std::sqrt(sA * sB)})
                    expectMatchedAt(d, point, fs);
            }
            else
            {
                double plain[6];
                referenceBilinear(d.analog, fs, plain);
                for (int i = 0; i < 6; ++i)
                    EXPECT_NEAR(d.digital[i], plain[i], 1e-12 * std::max(1.0, std::fabs(plain[i]))) << i;
            }
            // 0.01 dB, and what the rounding of the coefficients causes far below the rate.
            for (double hz = 20.0; hz < 0.45 * fs && hz < 20000.0; hz *= 1.25)
            {
                // At the rate of 1 Hz the loop has no pass, since 20 Hz is already above 0.45 Hz;
                // the checks before it are what covers that rate.
                const double w = 2.0 * kPi * hz;
                EXPECT_LT(relativeError(digitalMagnitude(d.digital, 2, w, fs), analogMagnitude(d.analog, 2, w)),
                          linearFromDbReference(0.01) - 1.0 + matchTolerance(d.digital, 2, w, fs))
                    << hz << " Hz";
            }
            // Stops after the first setting that fails, because the same fault could otherwise
            // repeat its messages over thousands of designs.
            if (HasFailure())
                return;
        }
}

// The shelves of the voicing tables (presence shelf, low shelf, high-pass shelf) at every rate:
// stable, minimum-phase, exact at DC and close to the prototype through the audio band.
TEST(Shelves, EngineRangesAreStableAndFollowThePrototype)
{
    struct Range
    {
        // The loops combine each frequency with each Q and gain of its row, which gives 20, 144
        // and 16 designs per rate. Values from different rows are not mixed.
        std::vector<double> frequencies, qs, gains;
        unsigned mode;
        bool low;
    };
    const Range ranges[] = {
        {{12182.0, 12281.0, 12420.0, 12480.0}, {7.0}, {-0.2, -0.15, -0.1, 0.1, 0.15}, 1, false},
        {{120.0, 176.0, 240.0, 435.0, 635.0, 770.0},
         {0.5, 0.55, 0.6, 0.66},
         {-18.5, -9.2, -6.73, 6.4, 8.45, 15.66},
         2,
         true},
        {{120.0, 254.0, 400.0, 580.0}, {0.54}, {-4.1, -5.18, -7.8, -5.5}, 2, true},
    };
    for (double fs : kSampleRates)
        for (const Range& range : ranges)
            for (double f : range.frequencies)
                for (double q : range.qs)
                    for (double g : range.gains)
                    {
                        SCOPED_TRACE(testing::Message() << f << " Hz, q " << q << ", " << g << " dB at " << fs);
                        ScopedAssertionCapture capture;
                        const HighShelf2Q::Parameters parameters{f, q, q, g, range.mode, 0.0};
                        double digital[6];
                        if (range.low)
                        {
                            LowShelf2Q::computeDigitalCoefficients(parameters, digital, fs);
                            // A low shelf has its full gain at DC, so this one point checks the
                            // level.
                            EXPECT_LT(relativeError(digitalMagnitude(digital, 2, 0.0, fs), linearFromDbReference(g)),
                                      1e-9);
                        }
                        else
                        {
                            const Design d = design(parameters, fs);
                            // Copied out so that the stability check after the branch covers both
                            // kinds of shelf.
                            std::copy(d.digital, d.digital + 6, digital);
                            expectMatchedAt(d, 0.0, fs);
                            for (double hz = 20.0; hz < 0.45 * fs && hz < 20000.0; hz *= 1.5)
                            {
                                const double omega = 2.0 * kPi * hz;
                                // Within this loop the name means a magnitude and hides the
                                // coefficient array, which the check after the branch uses.
                                const double digital = digitalMagnitude(d.digital, 2, omega, fs);
                                EXPECT_LT(std::fabs(dbFromLinear(digital / analogMagnitude(d.analog, 2, omega))), 0.05)
                                    << hz << " Hz";
                            }
                        }
                        expectStableMinimumPhaseFinite(digital, 2, 0.5e-8, 0.5e-8);
                        EXPECT_EQ(capture.count(), 0u);
                    }
}

} // namespace

} // namespace shelf2q_test
} // namespace
