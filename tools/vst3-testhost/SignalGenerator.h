#pragma once

// Test signals, the same on every channel unless said otherwise. Deterministic: the same
// arguments give the same samples on every run.

#include "tools/vst3-testhost/AudioData.h"

#include <cstdint>

namespace Vst3TestHost
{

// inAmplitude * sin(2 pi f n / rate), phase 0 at frame 0.
AudioData GenerateSine(int inChannels, std::int64_t inFrames, double inSampleRate, double inFrequency, float inAmplitude);

// Zero everywhere except inAmplitude at frame inPosition (nothing when it lies outside).
AudioData GenerateImpulse(int inChannels, std::int64_t inFrames, double inSampleRate, std::int64_t inPosition,
                          float inAmplitude);

// Uniform white noise in [-inAmplitude, inAmplitude); each channel its own stream from inSeed.
AudioData GenerateNoise(int inChannels, std::int64_t inFrames, double inSampleRate, float inAmplitude,
                        std::uint64_t inSeed);

}  // namespace Vst3TestHost
