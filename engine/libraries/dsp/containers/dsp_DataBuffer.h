#pragma once

#include "engine/libraries/dsp/containers/dsp_BufferChecks.h"

#include <cstdint>

namespace dsp
{

// One scratch row of at most 32 samples, not cleared, living in the frame of a stage function.
class DataBuffer
{
public:
    static constexpr int kMaxNumSamples = 32;

    // A buffer holds one channel; a count outside the capacity is reported and limited to it.
    DataBuffer(int inNumChannels, int inNumSamples)
    {
        if (static_cast<std::uint32_t>(inNumChannels) > 1u)
            detail::reportDataBufferChannelCount();
        mNumSamples = static_cast<std::uint32_t>(
            detail::limitCount(inNumSamples, kMaxNumSamples, detail::reportDataBufferSampleCount));
    }

    double* data() { return mSamples; }
    int getNumSamples() const { return static_cast<int>(mNumSamples); }

private:
    std::uint32_t mNumSamples;
    alignas(64) double mSamples[kMaxNumSamples];
};

} // namespace dsp
