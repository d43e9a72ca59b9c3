/*
 * Reduces each channel to a peak and an RMS value over the same span of frames, and converts
 * linear levels to decibels.
 */
#include "tools/vst3-testhost/Meters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vst3TestHost
{

std::vector<ChannelLevel> MeasureLevels(const AudioData& inAudio, std::int64_t inFirstFrame)
{
    std::vector<ChannelLevel> levels;
    for (const auto& channel : inAudio.mChannels)
    {
        ChannelLevel level;
        // A start past the end gives an empty span, whose peak and RMS are both 0; a negative
        // start counts as 0.
        const std::int64_t first = std::clamp<std::int64_t>(inFirstFrame, 0, static_cast<std::int64_t>(channel.size()));
        double sumOfSquares = 0.0;
        for (auto it = channel.begin() + first; it != channel.end(); ++it)
        {
            level.mPeak = std::max(level.mPeak, static_cast<double>(std::fabs(*it)));
            sumOfSquares += static_cast<double>(*it) * *it;
        }
        const auto count = static_cast<std::int64_t>(channel.size()) - first;
        level.mRms = count > 0 ? std::sqrt(sumOfSquares / static_cast<double>(count)) : 0.0;
        levels.push_back(level);
    }
    return levels;
}

double ToDecibels(double inLinear)
{
    // 1.0 gives 0 dB and 0.5 about -6.02 dB; negative input takes the infinity branch too.
    return inLinear > 0.0 ? 20.0 * std::log10(inLinear) : -std::numeric_limits<double>::infinity();
}

}  // namespace Vst3TestHost
