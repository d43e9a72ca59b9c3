#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2HighPassNaive.h"

#include "engine/libraries/core/core_Assertion.h"
#include "engine/libraries/dsp/dsp_Decibels.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2NaiveDesign.h"

#include <cmath>

namespace dsp
{

namespace
{
constexpr auto kReportKey = core::makeScrambleKey(0x9a11e2c7u);
constexpr char kSourceFile[] = "libraries/dsp/filter_design/primitives/order2/dsp_Order2HighPassNaive";
} // namespace

void Order2HighPassNaive::computeAnalogCoefficients(const Parameters& inParameters, double* outCoefficients)
{
    const double omega = 2.0 * M_PI * inParameters.frequency;
    const double g = linearFromDb(inParameters.gainDb);
    outCoefficients[0] = g / (omega * omega);
    outCoefficients[1] = 0.0;
    outCoefficients[2] = 0.0;
    outCoefficients[3] = 1.0 / (omega * omega);
    outCoefficients[4] = 1.0 / (inParameters.q * omega);
    outCoefficients[5] = 1.0;
}

void Order2HighPassNaive::computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                                     double inSampleRate)
{
    const double g = linearFromDb(inParameters.gainDb);
    if (!(inSampleRate > 0.0))
    {
        CORE_REPORT_DESIGN_CHECK(29, "inSampleRate > 0");
        order2::writeFlat(g, outCoefficients);
        return;
    }
    if (!(0.5 * inSampleRate > inParameters.frequency))
        CORE_REPORT_DESIGN_CHECK(30, "0.5 * inSampleRate > inParameters.frequency");

    const order2::NaiveDenominator denominator = order2::naiveDenominator(inParameters.frequency, inParameters.q,
                                                                          inSampleRate);
    const double b0 = g * denominator.ratio * denominator.ratio / denominator.divisor;
    order2::writeDigital(b0, -2.0 * b0, b0, denominator, outCoefficients);

    if (!DigitalIIRTools<2>::isStable(outCoefficients))
        CORE_REPORT_DESIGN_CHECK(41, "DigitalIIRTools<2>::isStable(outCoefficients)");
    if (!DigitalIIRTools<2>::isMinimumPhase(outCoefficients))
        CORE_REPORT_DESIGN_CHECK(42, "DigitalIIRTools<2>::isMinimumPhase(outCoefficients)");
}

void Order2HighPassNaive::computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                                     double* outAnalogCoefficients, double inSampleRate)
{
    computeDigitalCoefficients(inParameters, outCoefficients, inSampleRate);
    computeAnalogCoefficients(inParameters, outAnalogCoefficients);
}

} // namespace dsp
