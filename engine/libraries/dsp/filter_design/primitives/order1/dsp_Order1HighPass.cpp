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
} // namespace

void Order1HighPass::computeAnalogCoefficients(const Parameters& inParameters, double* outAnalogCoefficients)
{
    const double g = linearFromDb(inParameters.gainDb);
    const double omega = 2.0 * M_PI * inParameters.frequency;
    outAnalogCoefficients[0] = g;
    outAnalogCoefficients[1] = inParameters.dcGain * g * omega;
    outAnalogCoefficients[2] = 1.0;
    outAnalogCoefficients[3] = omega;
    if (!checkBuffer(outAnalogCoefficients, kNumAnalogCoefficients))
        CORE_REPORT_DESIGN_CHECK(23, "dsp::checkBuffer(outCoefficients, kNumAnalogCoefficients)");
}

void Order1HighPass::computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                                double inSampleRate)
{
    double analog[kNumAnalogCoefficients];
    computeDigitalCoefficients(inParameters, outCoefficients, analog, inSampleRate);
}

void Order1HighPass::computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                                double* outAnalogCoefficients, double inSampleRate)
{
    Parameters unitGain = inParameters;
    unitGain.gainDb = 0.0;
    computeAnalogCoefficients(unitGain, outAnalogCoefficients);
    const double g = linearFromDb(inParameters.gainDb);

    if (!(inSampleRate > 0.0))
    {
        CORE_REPORT_DESIGN_CHECK(39, "inSampleRate > 0");
        order1::writeFlatSection(g, outCoefficients, outAnalogCoefficients);
        return;
    }

    const double omegaP = order1::prewarpedCorner(inParameters.frequency, inSampleRate);
    double section[kNumAnalogCoefficients] = {1.0, inParameters.dcGain * omegaP, 1.0, omegaP};

    if (!order1::isFlat(outAnalogCoefficients))
    {
        const order1::MatchPoints points = order1::highBandMatchPoints(outAnalogCoefficients, inParameters.frequency,
                                                                      inSampleRate);
        const double dcRatio = outAnalogCoefficients[1] / outAnalogCoefficients[3];
        try
        {
            double b1 = 0.0, b0 = 0.0, a0 = 0.0;
            matchOrder1DcAndTwoPoints(dcRatio * dcRatio, points.x1, points.m1, points.x2, points.m2, b1, b0, a0);
            order1::setSection(section, b1, b0, a0);
        }
        catch (const EquationSolutionException&)
        {
            CORE_REPORT_DESIGN_CHECK(87, "high-pass magnitude matching has a solution");
        }
    }

    order1::transformWithGain(section, g, inSampleRate, outCoefficients, outAnalogCoefficients);

    if (!checkBuffer(outCoefficients, kNumCoefficients))
        CORE_REPORT_DESIGN_CHECK(95, "dsp::checkBuffer(outCoefficients, kNumCoefficients)");
    if (!DigitalIIRTools<1>::isStable(outCoefficients))
        CORE_REPORT_DESIGN_CHECK(96, "DigitalIIRTools<1>::isStable(outCoefficients)");
    if (!DigitalIIRTools<1>::isMinimumPhase(outCoefficients))
        CORE_REPORT_DESIGN_CHECK(97, "DigitalIIRTools<1>::isMinimumPhase(outCoefficients)");
}

} // namespace dsp
