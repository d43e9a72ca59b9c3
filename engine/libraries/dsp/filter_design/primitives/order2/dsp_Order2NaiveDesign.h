#pragma once

// The textbook second-order sections: the prototype with its corner prewarped, transformed
// bilinearly. Shared by the naive high-pass and low-pass.

#include "engine/libraries/dsp/filter_design/dsp_IIRToolsImpl.h"

#include <cmath>

namespace dsp
{
namespace order2
{

struct NaiveDenominator
{
    double ratio;   // K / omega_w
    double divisor; // (K/omega_w)^2 + K/(Q omega_w) + 1
    double a1;
    double a2;
};

// A corner at or above Nyquist (reported by the caller) is designed at 0.49 fs: warping it
// would put the poles outside the unit circle.
inline NaiveDenominator naiveDenominator(double inFrequency, double inQ, double inSampleRate)
{
    const double k = 2.0 * inSampleRate;
    const double corner = 0.5 * inSampleRate > inFrequency ? inFrequency : 0.49 * inSampleRate;
    const double ratio = k / warpFrequency(2.0 * M_PI * corner, inSampleRate);
    const double ratio2 = ratio * ratio;
    const double divisor = ratio2 + ratio / inQ + 1.0;
    return {ratio, divisor, 2.0 * (1.0 - ratio2) / divisor, (ratio2 - ratio / inQ + 1.0) / divisor};
}

inline void writeDigital(double inB0, double inB1, double inB2, const NaiveDenominator& inDenominator,
                         double* outCoefficients)
{
    outCoefficients[0] = inB0;
    outCoefficients[1] = inB1;
    outCoefficients[2] = inB2;
    outCoefficients[3] = 1.0;
    outCoefficients[4] = inDenominator.a1;
    outCoefficients[5] = inDenominator.a2;
}

// Without a usable sample rate: a flat section of the gain rather than non-finite values.
inline void writeFlat(double inGain, double* outCoefficients)
{
    const double flat[IIRBase<2>::kNumCoefficients] = {inGain, 0.0, 0.0, 1.0, 0.0, 0.0};
    for (int i = 0; i < IIRBase<2>::kNumCoefficients; ++i)
        outCoefficients[i] = flat[i];
}

} // namespace order2
} // namespace dsp
