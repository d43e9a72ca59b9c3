/*
 * Builds a low shelf from HighShelf2Q by negating the shelf gain and adding it to the output gain;
 * the frequency, both Qs and the frequency mode pass through unchanged.
 */
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_LowShelf2Q.h"

#include "engine/libraries/core/core_Assertion.h"

namespace dsp
{

namespace
{
constexpr auto kReportKey = core::makeScrambleKey(0x10a5e1f2u);
constexpr char kSourceFile[] = "libraries/dsp/filter_design/primitives/order2/dsp_LowShelf2Q";
} // namespace

void LowShelf2Q::computeDigitalCoefficients(const Parameters& inParameters, double* outCoefficients,
                                            double inSampleRate)
{
    // A high shelf of the opposite gain, raised by the gain.
    Parameters highShelf = inParameters;
    // For +6 dB the high shelf is -6 dB with +6 dB of output gain: DC ends at +6 dB and the highs
    // at 0 dB. The effective frequency depends on the gain's magnitude, so the flip does not move
    // it.
    highShelf.gainDb = -inParameters.gainDb;
    highShelf.outputGainDb = inParameters.gainDb + inParameters.outputGainDb;
    double analog[kNumAnalogCoefficients];
    HighShelf2Q::computeDigitalCoefficients(highShelf, outCoefficients, analog, inSampleRate);
    CORE_CHECK_DESIGN(checkBuffer(outCoefficients, kNumCoefficients), 34,
                      "dsp::checkBuffer(outCoefficients, kNumAnalogCoefficients)");
}

} // namespace dsp
