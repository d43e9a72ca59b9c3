#pragma once

#include "engine/libraries/dsp/filter_design/dsp_IIRToolsImpl.h"
#include "engine/libraries/dsp/filter_design/primitives/dsp_ShelfFrequencyMode.h"

#include <cstdint>

namespace dsp
{

// Squared frequencies of the dip (outLower) and the peak (outUpper) of the constant-Q shelf
// (A s^2 + (sqrt(A) omega_c / Q) s + omega_c^2) / (s^2 + (omega_c / Q) s + omega_c^2), given
// scale = omega_c^2 / sqrt(A). False (and reported) when Q <= 1/sqrt(2) or A <= 0.
bool constantQShelfExtrema(double inQ, double inGain, double inScale, double& outLower, double& outUpper);

// Second-order high shelf whose low and high sides of the transition have their own Q.
class HighShelf2Q : public IIRBase<2>, public ShelfFrequencyModes
{
public:
    struct Parameters
    {
        double frequency;            // nominal shelf frequency, Hz
        double lowSideQ;             // Q shaping the low side of the transition
        double highSideQ;            // Q shaping the high side
        double gainDb;               // high frequencies relative to DC
        std::uint32_t frequencyMode; // a FrequencyMode
        double outputGainDb;         // gain of the whole section
    };

    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double inSampleRate)
    {
        computeWithoutAnalog<HighShelf2Q>(inParameters, outCoefficients, inSampleRate);
    }
    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double* outAnalogCoefficients, double inSampleRate);

    // The prototype at `frequency` as given (no frequency mode), with the output gain.
    static void computeAnalogCoefficients(const Parameters& inParameters, double* outCoefficients);
    // The same, and the squared frequencies (rad/s)^2 of the prototype's two anchors (0 = none).
    static void computeAnalogCoefficients(const Parameters& inParameters, double* outCoefficients,
                                          double& outLowAnchor, double& outHighAnchor);

    // The effective frequency f' in Hz; an unknown mode is reported and taken as kCentre.
    static double computeEffectiveFrequency(const Parameters& inParameters);
};

} // namespace dsp
