#pragma once

// Non-interleaved audio as the host hands it to a plug-in: one vector per channel, all of equal
// length.

#include <cstdint>
#include <vector>

namespace Vst3TestHost
{

struct AudioData
{
    double mSampleRate = 48000.0;
    std::vector<std::vector<float>> mChannels;

    AudioData() = default;
    AudioData(int inChannels, std::int64_t inFrames, double inSampleRate)
        : mSampleRate(inSampleRate), mChannels(inChannels, std::vector<float>(inFrames, 0.f))
    {
    }

    int GetChannelCount() const { return static_cast<int>(mChannels.size()); }
    std::int64_t GetFrameCount() const { return mChannels.empty() ? 0 : static_cast<std::int64_t>(mChannels[0].size()); }
};

}  // namespace Vst3TestHost
