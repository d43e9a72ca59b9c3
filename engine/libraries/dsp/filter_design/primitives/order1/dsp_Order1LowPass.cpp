/*
 * Designs a first-order low-pass section, as an analog prototype or as digital coefficients. The
 * digital overload builds the prototype at 0 dB and lets order1::designMatchedPass match,
 * transform and check it. The gain is applied there to the digital and the analog numerators
 * alike.
 */
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1LowPass.h"

#include "engine/libraries/core/core_Assertion.h"
#include "engine/libraries/dsp/dsp_Decibels.h"
#include "engine/libraries/dsp/filter_design/dsp_MatchingSolvers.h"
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1Design.h"

#include <cmath>

namespace dsp
{

namespace
{
constexpr auto kReportKey = core::makeScrambleKey(0x4c0f7a11u);
constexpr char kSourceFile[] = "libraries/dsp/filter_design/primitives/order1/dsp_Order1LowPass";
constexpr order1::PassLines kLines{44, 88, {96, 97, 98}};
} // namespace

void Order1LowPass::computeAnalogCoefficients(const Parameters& inParameters, double* outAnalogCoefficients)
{
    const double g = linearFromDb(inParameters.gainDb);
    const double omega = 2.0 * M_PI * inParameters.frequency;
    // The response is g at s = 0 and tends to hfGain * g at high frequencies.
    order1::writePrototype<kReportKey, kSourceFile>(inParameters.hfGain * g, g * omega, omega, 23,
                                                    outAnalogCoefficients);
}

void Order1LowPass::computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                               double* outAnalogCoefficients, double inSampleRate)
{
    Parameters unitGain = inParameters;
    // With the gain removed the DC gain is exactly the unity the solver below assumes.
    unitGain.gainDb = 0.0;
    computeAnalogCoefficients(unitGain, outAnalogCoefficients);
    // Unity at DC; the two points come from the band.
    order1::designMatchedPass<kReportKey, kSourceFile>(
        kLines, inParameters.frequency, inParameters.hfGain, 1.0, linearFromDb(inParameters.gainDb), inSampleRate,
        [](const order1::MatchPoints& p, double& b1, double& b0, double& a0) {
            // Not called when hfGain is within 1e-5 of 1, as the prototype then counts as flat. On
            // false the prewarped fallback stays.
            return matchOrder1UnityDcAndTwoPoints(p.x1, p.m1, p.x2, p.m2, b1, b0, a0);
        },
        outCoefficients, outAnalogCoefficients);
}

} // namespace dsp
