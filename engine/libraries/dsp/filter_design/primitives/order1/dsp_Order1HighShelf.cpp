/*
 * Designs a first-order high shelf whose pole frequency is derived from the nominal frequency, the
 * gain and the frequency mode. The digital path builds the prototype at 0 dB output gain, samples
 * its magnitude at two frequencies and solves for a section that meets both and has unity gain at
 * DC. That section is then bilinear-transformed, given the output gain and checked. The analog
 * output serves as the matching target first and receives the output gain at the end.
 */
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1HighShelf.h"

#include "engine/libraries/core/core_Assertion.h"
#include "engine/libraries/dsp/dsp_Decibels.h"
#include "engine/libraries/dsp/filter_design/dsp_MatchingSolvers.h"
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1Design.h"

#include <algorithm>
#include <cmath>

namespace dsp
{

namespace
{

constexpr auto kReportKey = core::makeScrambleKey(0x5e1f0001u);
constexpr char kSourceFile[] = "libraries/dsp/filter_design/primitives/order1/dsp_Order1HighShelf";

// Linear gain as the square of the gain at half the dB value: 12 dB gives about 1.995 squared, or
// 3.98.
double shelfGain(double inGainDb)
{
    const double half = linearFromDb(inGainDb / 2.0);
    return half * half;
}

// Go (G s + omega') / (s + omega') at an already effective frequency.
void buildPrototype(const Order1HighShelf::Parameters& inParameters, double inEffectiveFrequency,
                    double* outAnalogCoefficients)
{
    const double gain = shelfGain(inParameters.gainDb);
    const double outputGain = linearFromDb(inParameters.outputGainDb);
    const double omega = 2.0 * M_PI * inEffectiveFrequency;
    // DC gain is outputGain and the high-frequency limit is gain * outputGain; the shelf gain does
    // not touch DC.
    order1::writePrototype<kReportKey, kSourceFile>(gain * outputGain, outputGain * omega, omega, 46,
                                                    outAnalogCoefficients);
}

double magnitude(const double* inAnalogCoefficients, double inOmega)
{
    return std::sqrt(analogMagnitudeSquared<1>(inAnalogCoefficients, inOmega));
}

} // namespace

// The prototype has its pole at f' and its zero at f' / G, so the mode decides which of them lands
// on the nominal frequency. With 1000 Hz and G = 4, kLowerCorner gives f' = 4000 (zero at 1000),
// kCentre gives 2000 (zero at 500, geometric mean 1000) and kUpperCorner gives 1000 (zero at 250).
// For a cut the zero lies above the pole, hence the swapped cases.
double Order1HighShelf::computeEffectiveFrequency(const Parameters& inParameters)
{
    const double gain = shelfGain(inParameters.gainDb);
    switch (inParameters.frequencyMode)
    {
    case kLowerCorner:
        break;
    case kCentre:
        return inParameters.frequency * std::sqrt(gain);
    case kUpperCorner:
        return gain > 1.0 ? inParameters.frequency : inParameters.frequency * gain;
    default:
        CORE_REPORT_DESIGN_CHECK(19, "frequencyMode is kLowerCorner, kCentre or kUpperCorner");
        break;
    }
    return gain > 1.0 ? inParameters.frequency * gain : inParameters.frequency;
}

void Order1HighShelf::computeAnalogCoefficients(const Parameters& inParameters, double* outAnalogCoefficients)
{
    buildPrototype(inParameters, computeEffectiveFrequency(inParameters), outAnalogCoefficients);
}

void Order1HighShelf::computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                                 double* outAnalogCoefficients, double inSampleRate)
{
    Parameters unitGain = inParameters;
    unitGain.outputGainDb = 0.0;
    const double effectiveFrequency = computeEffectiveFrequency(inParameters);
    // Calls buildPrototype directly because the effective frequency is needed again below;
    // computeAnalogCoefficients would derive it a second time and report an unknown mode twice.
    buildPrototype(unitGain, effectiveFrequency, outAnalogCoefficients);
    const double outputGain = linearFromDb(inParameters.outputGainDb);

    // The negated comparison also catches a NaN sample rate.
    if (!(inSampleRate > 0.0))
    {
        CORE_REPORT_DESIGN_CHECK(66, "inSampleRate > 0");
        order1::writeFlatSection(outputGain, outCoefficients, outAnalogCoefficients);
        return;
    }

    double section[kNumAnalogCoefficients];
    // The prototype itself, without prewarping, is what gets transformed when the gain is
    // negligible or the solver finds no solution.
    std::copy(outAnalogCoefficients, outAnalogCoefficients + kNumAnalogCoefficients, section);

    if (std::fabs(inParameters.gainDb) >= 1e-9)
    {
        const double omegaCorner = 2.0 * M_PI * effectiveFrequency;
        const double omegaNyquist = M_PI * inSampleRate;
        double omega2 = 0.55 * omegaNyquist;
        double omega1 = std::min(omegaCorner, 0.8 * omega2);
        double gain2 = magnitude(outAnalogCoefficients, omega2);
        double gain1 = magnitude(outAnalogCoefficients, omega1);
        // Absolute difference in dB, so boosts and cuts are judged alike.
        const double difference = std::fabs(20.0 * std::log10(gain2 / gain1));
        if (difference < 0.1)
        {
            // The two points see almost the same gain: move the upper one towards Nyquist so
            // that the pair still tells the shelf apart.
            const double t = std::max(0.0, 20.0 * (difference - 0.05));
            // t runs from 1 at 0.1 dB down to 0 at 0.05 dB and below, so omega2 does not jump at
            // the threshold: 0.075 dB gives t = 0.5, halfway to omegaA. omegaA is about a third of
            // Nyquist for a very low corner, two thirds for a corner at Nyquist, and is capped at
            // 0.85.
            const double omegaA = std::min(0.85 * omegaNyquist, (omegaNyquist + omegaCorner) / 3.0);
            omega2 = t * omega2 + (1.0 - t) * omegaA;
            omega1 = std::min(omegaCorner, 0.6 * omega2);
            // Both gains must be sampled again, since the solver needs them at the moved
            // frequencies.
            gain2 = magnitude(outAnalogCoefficients, omega2);
            gain1 = magnitude(outAnalogCoefficients, omega1);
        }
        const double warped2 = warpFrequency(omega2, inSampleRate);
        const double warped1 = warpFrequency(omega1, inSampleRate);
        double b1 = 0.0, b0 = 0.0, a0 = 0.0;
        // The prototype has unity DC gain here because its output gain was set to 0 dB, which is
        // what this solver assumes.
        if (matchOrder1UnityDcAndTwoPoints(warped2 * warped2, gain2 * gain2, warped1 * warped1, gain1 * gain1, b1, b0,
                                           a0))
        {
            section[0] = b1;
            section[1] = b0;
            section[3] = a0;
        }
        else
        {
            CORE_REPORT_DESIGN_CHECK(121, "high-shelf magnitude matching has a solution");
        }
    }

    order1::transformWithGain(section, outputGain, inSampleRate, outCoefficients, outAnalogCoefficients);
    order1::checkSection<kReportKey, kSourceFile>(outCoefficients, {129, 130, 131});
}

} // namespace dsp
