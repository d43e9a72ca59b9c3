/*
 * Fills new AudioData buffers with a sine, a single impulse or noise, computed from the arguments
 * alone. Sine and impulse write identical samples to each channel, while noise seeds one
 * SplitMix64 per channel and draws one number from it per sample.
 */
#include "tools/vst3-testhost/SignalGenerator.h"

#include "tools/vst3-testhost/SplitMix64.h"

#include <cmath>

namespace Vst3TestHost
{

AudioData GenerateSine(int inChannels, std::int64_t inFrames, double inSampleRate, double inFrequency, float inAmplitude)
{
    AudioData audio(inChannels, inFrames, inSampleRate);
    // Phase advance per frame in radians: 1000 Hz at 48000 Hz gives about 0.1309, a full cycle
    // every 48 frames.
    const double step = 2.0 * M_PI * inFrequency / inSampleRate;
    for (auto& channel : audio.mChannels)
        for (std::int64_t n = 0; n < inFrames; ++n)
            channel[n] = static_cast<float>(inAmplitude * std::sin(step * static_cast<double>(n)));
    return audio;
}

AudioData GenerateImpulse(int inChannels, std::int64_t inFrames, double inSampleRate, std::int64_t inPosition,
                          float inAmplitude)
{
    AudioData audio(inChannels, inFrames, inSampleRate);
    if (inPosition >= 0 && inPosition < inFrames)
        for (auto& channel : audio.mChannels)
            channel[inPosition] = inAmplitude;
    return audio;
}

AudioData GenerateNoise(int inChannels, std::int64_t inFrames, double inSampleRate, float inAmplitude, std::uint64_t inSeed)
{
    AudioData audio(inChannels, inFrames, inSampleRate);
    for (int c = 0; c < inChannels; ++c)
    {
        SplitMix64 random(inSeed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(c + 1));
        for (auto& sample : audio.mChannels[c])
        {
            // Doubling and subtracting 1 moves [0, 1) to [-1, 1): a unit of 0.25 becomes -0.5,
            // which at amplitude 0.5 gives -0.25.
            const double unit = random.NextUnit();
            sample = static_cast<float>(inAmplitude * (2.0 * unit - 1.0));
        }
    }
    return audio;
}

}  // namespace Vst3TestHost
