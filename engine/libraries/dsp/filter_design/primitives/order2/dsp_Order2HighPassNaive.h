#pragma once

#include "engine/libraries/dsp/filter_design/dsp_IIRToolsImpl.h"

namespace dsp
{

// Textbook second-order high-pass: prewarped corner, plain bilinear transform.
class Order2HighPassNaive : public IIRBase<2>
{
public:
    struct Parameters
    {
        double frequency; // corner, Hz
        double q;         // quality factor
        double gainDb;    // gain of the whole section
    };

    // G (s/omega)^2 / ((s/omega)^2 + (s/omega)/Q + 1), normalised with A0 = 1.
    static void computeAnalogCoefficients(const Parameters& inParameters, double* outCoefficients);
    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double inSampleRate);
    // The same, and the unwarped analog prototype.
    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double* outAnalogCoefficients, double inSampleRate);
};

} // namespace dsp
