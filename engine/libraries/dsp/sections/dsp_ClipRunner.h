#pragma once

#include "engine/libraries/dsp/cells/shapers/dsp_HardClip.h"
#include "engine/libraries/dsp/sections/dsp_Lanes.h"

namespace dsp
{

// x limited to [lower, upper] in each lane; a NaN passes through.
template <typename V>
DSP_LANES_INLINE V clipLanes(V inX, V inLower, V inUpper)
{
    return inX < inLower ? inLower : (inX > inUpper ? inUpper : inX);
}

// The hard clip of clipBuffer as a step of a series of sections (see runLanes): each lane
// limited to its own limits, both rounded to single precision first; a NaN passes through.
template <typename V>
class ClipRunner
{
public:
    explicit ClipRunner(const ClipLimits* const* inLimits)
    {
        mLower = roundLanesToFloat(gatherLanes<V>([&](int k) { return inLimits[k]->lower; }));
        mUpper = roundLanesToFloat(gatherLanes<V>([&](int k) { return inLimits[k]->upper; }));
    }

    DSP_LANES_INLINE V step(V inX) { return clipLanes(inX, mLower, mUpper); }

    void store() {}

private:
    V mLower;
    V mUpper;
};

} // namespace dsp
