#pragma once

#include "engine/libraries/dsp/filter_design/dsp_IIRToolsImpl.h"

namespace dsp
{

// Resonant second-order high-pass whose stop band can keep a floor, matched so that its peak
// and its response towards Nyquist survive the bilinear transform.
class Order2HighPass : public IIRBase<2>
{
public:
    struct Parameters
    {
        double frequency; // corner, Hz
        double q;         // quality factor
        double dcGain;    // linear gain left at DC; 0 gives a plain high-pass
        double gainDb;    // gain of the whole section
    };

    static void computeAnalogCoefficients(const Parameters& inParameters, double* outCoefficients);
    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double inSampleRate)
    {
        computeWithoutAnalog<Order2HighPass>(inParameters, outCoefficients, inSampleRate);
    }
    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double* outAnalogCoefficients, double inSampleRate);
};

} // namespace dsp
