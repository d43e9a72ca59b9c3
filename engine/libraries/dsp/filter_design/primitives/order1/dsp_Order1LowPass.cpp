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
} // namespace

void Order1LowPass::computeAnalogCoefficients(const Parameters& inParameters, double* outAnalogCoefficients)
{
    const double g = linearFromDb(inParameters.gainDb);
    const double omega = 2.0 * M_PI * inParameters.frequency;
    outAnalogCoefficients[0] = inParameters.hfGain * g;
    outAnalogCoefficients[1] = g * omega;
    outAnalogCoefficients[2] = 1.0;
    outAnalogCoefficients[3] = omega;
    if (!checkBuffer(outAnalogCoefficients, kNumAnalogCoefficients))
        CORE_REPORT_DESIGN_CHECK(23, "dsp::checkBuffer(outCoefficients, kNumAnalogCoefficients)");
}

void Order1LowPass::computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                               double inSampleRate)
{
    double analog[kNumAnalogCoefficients];
    computeDigitalCoefficients(inParameters, outCoefficients, analog, inSampleRate);
}

void Order1LowPass::computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                               double* outAnalogCoefficients, double inSampleRate)
{
    Parameters unitGain = inParameters;
    unitGain.gainDb = 0.0;
    computeAnalogCoefficients(unitGain, outAnalogCoefficients);
    const double g = linearFromDb(inParameters.gainDb);

    if (!(inSampleRate > 0.0))
    {
        CORE_REPORT_DESIGN_CHECK(44, "inSampleRate > 0");
        order1::writeFlatSection(g, outCoefficients, outAnalogCoefficients);
        return;
    }

    const double omegaP = order1::prewarpedCorner(inParameters.frequency, inSampleRate);
    double section[kNumAnalogCoefficients] = {inParameters.hfGain, omegaP, 1.0, omegaP};

    if (!order1::isFlat(outAnalogCoefficients))
    {
        const order1::MatchPoints points = order1::highBandMatchPoints(outAnalogCoefficients, inParameters.frequency,
                                                                      inSampleRate);
        try
        {
            double b1 = 0.0, b0 = 0.0, a0 = 0.0;
            matchOrder1UnityDcAndTwoPoints(points.x1, points.m1, points.x2, points.m2, b1, b0, a0);
            order1::setSection(section, b1, b0, a0);
        }
        catch (const EquationSolutionException&)
        {
            CORE_REPORT_DESIGN_CHECK(88, "low-pass magnitude matching has a solution");
        }
    }

    order1::transformWithGain(section, g, inSampleRate, outCoefficients, outAnalogCoefficients);

    if (!checkBuffer(outCoefficients, kNumCoefficients))
        CORE_REPORT_DESIGN_CHECK(96, "dsp::checkBuffer(outCoefficients, kNumCoefficients)");
    if (!DigitalIIRTools<1>::isStable(outCoefficients))
        CORE_REPORT_DESIGN_CHECK(97, "DigitalIIRTools<1>::isStable(outCoefficients)");
    if (!DigitalIIRTools<1>::isMinimumPhase(outCoefficients))
        CORE_REPORT_DESIGN_CHECK(98, "DigitalIIRTools<1>::isMinimumPhase(outCoefficients)");
}

} // namespace dsp
