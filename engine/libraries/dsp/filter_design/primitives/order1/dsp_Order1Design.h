#pragma once

// Steps shared by the first-order designs. The shared designs report with the key, file and
// lines of the primitive that calls them.

#include "engine/libraries/core/core_Assertion.h"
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

// The prototype (inB1 s + inB0) / (s + inOmega), checked for finite values.
template <const core::ScrambleKey& kReportKey, const auto& kSourceFile>
void writePrototype(double inB1, double inB0, double inOmega, int inCheckLine, double* outAnalogCoefficients)
{
    outAnalogCoefficients[0] = inB1;
    outAnalogCoefficients[1] = inB0;
    outAnalogCoefficients[2] = 1.0;
    outAnalogCoefficients[3] = inOmega;
    CORE_CHECK_DESIGN(checkBuffer(outAnalogCoefficients, IIRBase<1>::kNumAnalogCoefficients), inCheckLine,
                      "dsp::checkBuffer(outCoefficients, kNumAnalogCoefficients)");
}

// Where each first-order design reports its checks.
struct CheckLines
{
    int finite, stable, minimumPhase;
};

template <const core::ScrambleKey& kReportKey, const auto& kSourceFile>
void checkSection(const double* inCoefficients, const CheckLines& inLines)
{
    CORE_CHECK_DESIGN(checkBuffer(inCoefficients, IIRBase<1>::kNumCoefficients), inLines.finite,
                      "dsp::checkBuffer(outCoefficients, kNumCoefficients)");
    CORE_CHECK_DESIGN(DigitalIIRTools<1>::isStable(inCoefficients), inLines.stable,
                      "DigitalIIRTools<1>::isStable(outCoefficients)");
    CORE_CHECK_DESIGN(DigitalIIRTools<1>::isMinimumPhase(inCoefficients), inLines.minimumPhase,
                      "DigitalIIRTools<1>::isMinimumPhase(outCoefficients)");
}

// Where the high-pass and the low-pass report.
struct PassLines
{
    int sampleRate, solver;
    CheckLines checks;
};

// The high-pass and the low-pass: a unit-gain prototype (in ioAnalogCoefficients) and a
// prewarped fallback [inFallbackHigh, inFallbackLow omega_p, 1, omega_p], matched by inSolve at
// DC and two high frequencies (false without a real solution: the fallback stays), transformed,
// given the gain and checked.
template <const core::ScrambleKey& kReportKey, const auto& kSourceFile, typename Solve>
void designMatchedPass(const PassLines& inLines, double inFrequency, double inFallbackHigh, double inFallbackLow,
                       double inGain, double inSampleRate, Solve&& inSolve, double* outCoefficients,
                       double* ioAnalogCoefficients)
{
    if (!(inSampleRate > 0.0))
    {
        CORE_REPORT_DESIGN_CHECK(inLines.sampleRate, "inSampleRate > 0");
        writeFlatSection(inGain, outCoefficients, ioAnalogCoefficients);
        return;
    }

    const double omegaP = prewarpedCorner(inFrequency, inSampleRate);
    double section[IIRBase<1>::kNumAnalogCoefficients] = {inFallbackHigh, inFallbackLow * omegaP, 1.0, omegaP};
    if (!isFlat(ioAnalogCoefficients))
    {
        double b1 = 0.0, b0 = 0.0, a0 = 0.0;
        if (inSolve(highBandMatchPoints(ioAnalogCoefficients, inFrequency, inSampleRate), b1, b0, a0))
        {
            section[0] = b1;
            section[1] = b0;
            section[3] = a0;
        }
        else
        {
            CORE_REPORT_DESIGN_CHECK(inLines.solver, "magnitude matching has a solution");
        }
    }
    transformWithGain(section, inGain, inSampleRate, outCoefficients, ioAnalogCoefficients);
    checkSection<kReportKey, kSourceFile>(outCoefficients, inLines.checks);
}

} // namespace order1
} // namespace dsp
