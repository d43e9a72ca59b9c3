#pragma once

#include "engine/libraries/dsp/filter_design/dsp_IIRToolsImpl.h"

namespace dsp
{

// First-order low-pass g (hfGain s + omega) / (s + omega), matched at DC and at two frequencies
// high in the band.
class Order1LowPass : public IIRBase<1>
{
public:
    struct Parameters
    {
        double frequency; // corner, Hz
        double hfGain;    // linear gain left at high frequencies; 0 gives a plain low-pass
        double gainDb;    // gain of the whole section
    };

    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double inSampleRate)
    {
        computeWithoutAnalog<Order1LowPass>(inParameters, outCoefficients, inSampleRate);
    }
    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double* outAnalogCoefficients, double inSampleRate);
    static void computeAnalogCoefficients(const Parameters& inParameters, double* outAnalogCoefficients);
};

} // namespace dsp
