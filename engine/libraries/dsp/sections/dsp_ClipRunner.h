#pragma once

#include "engine/libraries/dsp/cells/shapers/dsp_HardClip.h"
#include "engine/libraries/dsp/sections/dsp_Lanes.h"

namespace dsp
{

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

    V step(V inX) { return inX < mLower ? mLower : (inX > mUpper ? mUpper : inX); }

    void store() {}

private:
    V mLower;
    V mUpper;
};

} // namespace dsp
