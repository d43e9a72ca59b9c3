#pragma once

#include "engine/libraries/dsp/containers/dsp_BufferChecks.h"

#include <cstdint>

namespace dsp
{

// Up to MaxNumChannels rows of MaxNumSamples doubles, held inside the object, with a row
// pointer per channel. Lives in the frame of the function that processes one block.
template <int MaxNumChannels, int MaxNumSamples>
class ChannelsBuffer
{
public:
    // Points the rows and stores the counts; does not clear the samples. A count outside the
    // capacity is reported and limited to it.
    void init(int inNumChannels, int inNumSamples)
    {
        for (int c = 0; c < MaxNumChannels; ++c)
            mChannels[c] = mSamples[c];
        mNumChannels = detail::limitCount(inNumChannels, MaxNumChannels, detail::reportChannelsBufferChannelCount);
        mNumSamples = detail::limitCount(inNumSamples, MaxNumSamples, detail::reportChannelsBufferSampleCount);
    }

    // The row of one channel; an index at or above the channel count is reported, and one
    // outside the capacity is given the first row.
    double* getChannel(int inChannel)
    {
        if (inChannel >= mNumChannels)
            detail::reportChannelsBufferChannelIndex();
        if (inChannel < 0 || inChannel >= MaxNumChannels)
            return mChannels[0];
        return mChannels[inChannel];
    }

    // The row pointers, indexed by channel, as the processing functions take them.
    double* const* getChannels() { return mChannels; }

    int getNumChannels() const { return mNumChannels; }
    int getNumSamples() const { return mNumSamples; }

private:
    std::int32_t mNumChannels;
    std::int32_t mNumSamples;
    double* mChannels[MaxNumChannels];
    alignas(64) double mSamples[MaxNumChannels][MaxNumSamples];
};

} // namespace dsp
