#pragma once

// Steps shared by the first-order designs.

#include "engine/libraries/dsp/filter_design/dsp_IIRToolsImpl.h"

#include <algorithm>
#include <cmath>

namespace dsp
{
namespace order1
{

// K tan(omega T / 2) of the corner, kept below Nyquist.
inline double prewarpedCorner(double inFrequency, double inSampleRate)
{
    const double k = 2.0 * inSampleRate;
    const double period = 1.0 / inSampleRate;
    return k * std::tan(2.0 * M_PI * std::min(inFrequency, 0.49 * inSampleRate) * period / 2.0);
}

// A prototype whose numerator equals its denominator needs no matching.
inline bool isFlat(const double* inAnalogCoefficients)
{
    return std::fabs(inAnalogCoefficients[1] - inAnalogCoefficients[3]) <= 1e-5 &&
           std::fabs(inAnalogCoefficients[0] - inAnalogCoefficients[2]) <= 1e-5;
}

// Squared warped frequencies and the prototype's squared magnitudes at two points high in the band.
struct MatchPoints
{
    double x1, m1, x2, m2;
};

inline MatchPoints highBandMatchPoints(const double* inAnalogCoefficients, double inFrequency, double inSampleRate)
{
    const double omega2 = 1.5672 * inSampleRate;
    const double omega1 = std::min(0.8 * omega2, 2.0 * M_PI * inFrequency);
    const double warped1 = warpFrequency(omega1, inSampleRate);
    const double warped2 = warpFrequency(omega2, inSampleRate);
    return {warped1 * warped1, analogMagnitudeSquared<1>(inAnalogCoefficients, omega1), warped2 * warped2,
            analogMagnitudeSquared<1>(inAnalogCoefficients, omega2)};
}

inline void setSection(double* outSection, double inB1, double inB0, double inA0)
{
    outSection[0] = inB1;
    outSection[1] = inB0;
    outSection[2] = 1.0;
    outSection[3] = inA0;
}

// Bilinear transform of the unit-gain section, then the section's gain on both numerators.
inline void transformWithGain(const double* inSection, double inGain, double inSampleRate, double* outCoefficients,
                              double* ioAnalogCoefficients)
{
    bilinearTransform<1>(inSection, outCoefficients, inSampleRate);
    outCoefficients[0] *= inGain;
    outCoefficients[1] *= inGain;
    outCoefficients[2] = 1.0;
    ioAnalogCoefficients[0] *= inGain;
    ioAnalogCoefficients[1] *= inGain;
}

// Without a usable sample rate: a flat section of the gain rather than non-finite values.
inline void writeFlatSection(double inGain, double* outCoefficients, double* ioAnalogCoefficients)
{
    outCoefficients[0] = inGain;
    outCoefficients[1] = 0.0;
    outCoefficients[2] = 1.0;
    outCoefficients[3] = 0.0;
    ioAnalogCoefficients[0] *= inGain;
    ioAnalogCoefficients[1] *= inGain;
}

} // namespace order1
} // namespace dsp
