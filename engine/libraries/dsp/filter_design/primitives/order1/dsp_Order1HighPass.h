#pragma once

#include "engine/libraries/dsp/filter_design/dsp_IIRToolsImpl.h"

namespace dsp
{

// First-order high-pass g (s + dcGain omega) / (s + omega), matched at DC and at two frequencies
// high in the band so that it does not sag towards Nyquist.
class Order1HighPass : public IIRBase<1>
{
public:
    struct Parameters
    {
        double frequency; // corner, Hz
        double dcGain;    // linear gain left at DC; 0 gives a plain high-pass
        double gainDb;    // gain of the whole section
    };

    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double inSampleRate)
    {
        computeWithoutAnalog<Order1HighPass>(inParameters, outCoefficients, inSampleRate);
    }
    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double* outAnalogCoefficients, double inSampleRate);
    static void computeAnalogCoefficients(const Parameters& inParameters, double* outAnalogCoefficients);
};

} // namespace dsp
