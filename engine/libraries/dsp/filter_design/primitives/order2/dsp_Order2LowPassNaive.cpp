/*
 * Designs a digital second-order low-pass by passing the parameters and sample rate to the shared
 * order2::designNaive.
 */
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2LowPassNaive.h"

#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2NaiveDesign.h"

namespace dsp
{

namespace
{
constexpr auto kReportKey = core::makeScrambleKey(0x7a55c0d1u);
constexpr char kSourceFile[] = "libraries/dsp/filter_design/primitives/order2/dsp_Order2LowPassNaive";
} // namespace

void Order2LowPassNaive::computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                                    double inSampleRate)
{
    // For a positive rate the numerator is b0, 2 b0, b0; its sum over the denominator's sum is the
    // linear gain, reached at 0 Hz.
    order2::designNaive<kReportKey, kSourceFile>(order2::NaiveKind::kLowPass, inParameters.frequency, inParameters.q,
                                                 inParameters.gainDb, inSampleRate, outCoefficients);
}

} // namespace dsp
