#pragma once

#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_HighShelf2Q.h"

namespace dsp
{

// Second-order low shelf: the high shelf of the opposite gain raised by the gain, so `gainDb`
// applies at DC and 0 dB at high frequencies (plus `outputGainDb` throughout).
class LowShelf2Q : public IIRBase<2>, public ShelfFrequencyModes
{
public:
    using Parameters = HighShelf2Q::Parameters;

    static void computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                           double inSampleRate);
};

} // namespace dsp
