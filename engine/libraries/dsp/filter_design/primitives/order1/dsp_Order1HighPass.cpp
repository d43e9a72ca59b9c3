/*
 * Designs a first-order high-pass section, as an analog prototype or as digital coefficients. The
 * digital overload builds the prototype at 0 dB and passes it to order1::designMatchedPass, which
 * fits a section to it and transforms that section. The gain goes on both numerators last, so the
 * analog output ends up as the full-gain prototype.
 */
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1HighPass.h"

#include "engine/libraries/core/core_Assertion.h"
#include "engine/libraries/dsp/dsp_Decibels.h"
#include "engine/libraries/dsp/filter_design/dsp_MatchingSolvers.h"
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1Design.h"

#include <cmath>

namespace dsp
{

namespace
{
constexpr auto kReportKey = core::makeScrambleKey(0x0a1b2c3du);
constexpr char kSourceFile[] = "libraries/dsp/filter_design/primitives/order1/dsp_Order1HighPass";
constexpr order1::PassLines kLines{39, 87, {95, 96, 97}};
} // namespace

void Order1HighPass::computeAnalogCoefficients(const Parameters& inParameters, double* outAnalogCoefficients)
{
    const double g = linearFromDb(inParameters.gainDb);
    const double omega = 2.0 * M_PI * inParameters.frequency;
    // The response is dcGain * g at s = 0 and tends to g far above the corner.
    order1::writePrototype<kReportKey, kSourceFile>(g, inParameters.dcGain * g * omega, omega, 23,
                                                    outAnalogCoefficients);
}

void Order1HighPass::computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                                double* outAnalogCoefficients, double inSampleRate)
{
    Parameters unitGain = inParameters;
    // designMatchedPass applies the gain itself; 6 dB left in here would come out as 12 dB.
    unitGain.gainDb = 0.0;
    computeAnalogCoefficients(unitGain, outAnalogCoefficients);
    // The squared DC gain of the prototype is kept; the two points come from the band.
    const double dcRatio = outAnalogCoefficients[1] / outAnalogCoefficients[3];
    order1::designMatchedPass<kReportKey, kSourceFile>(
        kLines, inParameters.frequency, 1.0, inParameters.dcGain, linearFromDb(inParameters.gainDb), inSampleRate,
        [dcRatio](const order1::MatchPoints& p, double& b1, double& b0, double& a0) {
            // Squared because the match points hold squared magnitudes. On false the prewarped
            // fallback stays in use.
            return matchOrder1DcAndTwoPoints(dcRatio * dcRatio, p.x1, p.m1, p.x2, p.m2, b1, b0, a0);
        },
        outCoefficients, outAnalogCoefficients);
}

} // namespace dsp
