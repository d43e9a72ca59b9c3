#pragma once

#include "engine/libraries/dsp/filter_design/dsp_IIRToolsImpl.h"

namespace dsp
{

// Second-order peaking section with a reciprocal prototype (a cut is the exact inverse of the
// same boost), matched so that DC is exactly 1 and the extremum sits exactly at the centre with
// the prototype's peak gain.
class Bell : public IIRBase<2>
{
public:
    struct Parameters
    {
        double frequency;    // centre, Hz
        double q;            // pole Q of a boost, zero Q of a cut
        double gainDb;       // gain at the centre
        double outputGainDb; // gain of the whole section
    };

    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double inSampleRate)
    {
        computeWithoutAnalog<Bell>(inParameters, outCoefficients, inSampleRate);
    }
    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double* outAnalogCoefficients, double inSampleRate);
    static void computeAnalogCoefficients(const Parameters& inParameters, double* outAnalogCoefficients);
};

} // namespace dsp
