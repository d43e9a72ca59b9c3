/*
 * Computes the six coefficients of a second-order high-pass, numerator first, as an analog
 * prototype or a digital section. The digital values come from the shared order2::designNaive, the
 * analog ones from a closed formula here, and the last overload fills both arrays.
 */
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2HighPassNaive.h"

#include "engine/libraries/dsp/dsp_Decibels.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2NaiveDesign.h"

#include <cmath>

namespace dsp
{

namespace
{
// Namespace scope gives these constants the static storage that designNaive's reference template
// parameters require.
constexpr auto kReportKey = core::makeScrambleKey(0x9a11e2c7u);
constexpr char kSourceFile[] = "libraries/dsp/filter_design/primitives/order2/dsp_Order2HighPassNaive";
} // namespace

void Order2HighPassNaive::computeAnalogCoefficients(const Parameters& inParameters, double* outCoefficients)
{
    const double omega = 2.0 * M_PI * inParameters.frequency;
    const double g = linearFromDb(inParameters.gainDb);
    // Descending powers of s, so index 5 is the constant term; frequency and q must be nonzero. At
    // s = j omega the outer denominator terms cancel, leaving a gain of g q.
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
    order2::designNaive<kReportKey, kSourceFile>(order2::NaiveKind::kHighPass, inParameters.frequency,
                                                 inParameters.q, inParameters.gainDb, inSampleRate, outCoefficients);
}

void Order2HighPassNaive::computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                                     double* outAnalogCoefficients, double inSampleRate)
{
    computeDigitalCoefficients(inParameters, outCoefficients, inSampleRate);
    // Keeps the requested frequency even where the digital design moved its corner to 0.49 of the
    // sample rate.
    computeAnalogCoefficients(inParameters, outAnalogCoefficients);
}

} // namespace dsp
