#include "engine/libraries/dsp/cells/shapers/dsp_HardClip.h"

#include "engine/libraries/dsp/dsp_Decibels.h"
#include "engine/libraries/dsp/dsp_VectorOps.h"

#include <limits>

namespace dsp
{

void setClipLimits(ClipLimits& outLimits, bool inLowerEnabled, bool inUpperEnabled, double inLowerDb,
                   double inUpperDb)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    outLimits.upper = inUpperEnabled ? linearFromDb(inUpperDb) : kInfinity;
    outLimits.lower = inLowerEnabled ? -linearFromDb(inLowerDb) : -kInfinity;
}

void clipBuffer(const double* inSamples, double* outSamples, int inNumSamples, const ClipLimits& inLimits)
{
    // The limits take effect at single precision, as the product has always clipped.
    const double lower = static_cast<double>(static_cast<float>(inLimits.lower));
    const double upper = static_cast<double>(static_cast<float>(inLimits.upper));
    vec::clip(inSamples, lower, upper, outSamples, inNumSamples);
}

} // namespace dsp
