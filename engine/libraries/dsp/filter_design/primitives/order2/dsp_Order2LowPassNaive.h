#pragma once

#include "engine/libraries/dsp/filter_design/dsp_IIRToolsImpl.h"

namespace dsp
{

// Textbook second-order low-pass: prewarped corner, plain bilinear transform.
class Order2LowPassNaive : public IIRBase<2>
{
public:
    struct Parameters
    {
        double frequency; // corner, Hz
        double q;         // quality factor
        double gainDb;    // gain of the whole section
    };

    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double inSampleRate);
};

} // namespace dsp
