#pragma once

// Output levels per channel, as the command-line host prints them.

#include "tools/vst3-testhost/AudioData.h"

#include <cstdint>
#include <vector>

namespace Vst3TestHost
{

struct ChannelLevel
{
    double mPeak = 0.0;  // largest magnitude
    double mRms = 0.0;
};

// Levels of the frames from inFirstFrame on (to skip a latency or a warm-up).
std::vector<ChannelLevel> MeasureLevels(const AudioData& inAudio, std::int64_t inFirstFrame = 0);

// 20 log10(inLinear); -infinity for 0.
double ToDecibels(double inLinear);

}  // namespace Vst3TestHost
