#pragma once

// The textbook second-order sections: the prototype with its corner prewarped, transformed
// bilinearly. Shared by the naive high-pass and low-pass, which report with their own key and
// file at the same lines.

#include "engine/libraries/core/core_Assertion.h"
#include "engine/libraries/dsp/dsp_Decibels.h"
#include "engine/libraries/dsp/filter_design/dsp_IIRToolsImpl.h"

#include <algorithm>
#include <cmath>

namespace dsp
{
namespace order2
{

enum class NaiveKind
{
    kHighPass,
    kLowPass
};

template <const core::ScrambleKey& kReportKey, const auto& kSourceFile>
void designNaive(NaiveKind inKind, double inFrequency, double inQ, double inGainDb, double inSampleRate,
                 double* outCoefficients)
{
    const double g = linearFromDb(inGainDb);
    if (!(inSampleRate > 0.0))
    {
        CORE_REPORT_DESIGN_CHECK(29, "inSampleRate > 0");
        // No usable rate: a flat section of the gain rather than non-finite values.
        const double flat[IIRBase<2>::kNumCoefficients] = {g, 0.0, 0.0, 1.0, 0.0, 0.0};
        std::copy(flat, flat + IIRBase<2>::kNumCoefficients, outCoefficients);
        return;
    }
    const bool belowNyquist = 0.5 * inSampleRate > inFrequency;
    CORE_CHECK_DESIGN(belowNyquist, 30, "0.5 * inSampleRate > inParameters.frequency");

    // A corner at or above Nyquist is designed at 0.49 fs: warping it would put the poles
    // outside the unit circle.
    const double corner = belowNyquist ? inFrequency : 0.49 * inSampleRate;
    const double k = 2.0 * inSampleRate;
    const double ratio = k / warpFrequency(2.0 * M_PI * corner, inSampleRate);
    const double ratio2 = ratio * ratio;
    const double divisor = ratio2 + ratio / inQ + 1.0;
    const bool highPass = inKind == NaiveKind::kHighPass;
    const double b0 = highPass ? g * ratio2 / divisor : g / divisor;
    outCoefficients[0] = b0;
    outCoefficients[1] = highPass ? -2.0 * b0 : 2.0 * b0;
    outCoefficients[2] = b0;
    outCoefficients[3] = 1.0;
    outCoefficients[4] = 2.0 * (1.0 - ratio2) / divisor;
    outCoefficients[5] = (ratio2 - ratio / inQ + 1.0) / divisor;

    CORE_CHECK_DESIGN(DigitalIIRTools<2>::isStable(outCoefficients), 41,
                      "DigitalIIRTools<2>::isStable(outCoefficients)");
    CORE_CHECK_DESIGN(DigitalIIRTools<2>::isMinimumPhase(outCoefficients), 42,
                      "DigitalIIRTools<2>::isMinimumPhase(outCoefficients)");
}

} // namespace order2
} // namespace dsp
