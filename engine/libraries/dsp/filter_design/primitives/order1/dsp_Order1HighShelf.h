#pragma once

#include "engine/libraries/dsp/filter_design/dsp_IIRToolsImpl.h"
#include "engine/libraries/dsp/filter_design/primitives/dsp_ShelfFrequencyMode.h"

#include <cstdint>

namespace dsp
{

// First-order high shelf Go (G s + omega') / (s + omega') whose corner follows the gain.
class Order1HighShelf : public IIRBase<1>, public ShelfFrequencyModes
{
public:
    struct Parameters
    {
        double frequency;            // nominal shelf frequency, Hz
        double gainDb;               // high frequencies relative to DC
        std::uint32_t frequencyMode; // a FrequencyMode
        double outputGainDb;         // gain of the whole section
    };

    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double inSampleRate)
    {
        computeWithoutAnalog<Order1HighShelf>(inParameters, outCoefficients, inSampleRate);
    }
    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double* outAnalogCoefficients, double inSampleRate);
    static void computeAnalogCoefficients(const Parameters& inParameters, double* outAnalogCoefficients);

    // The effective corner f' in Hz; an unknown mode is reported and taken as kLowerCorner.
    static double computeEffectiveFrequency(const Parameters& inParameters);
};

} // namespace dsp
