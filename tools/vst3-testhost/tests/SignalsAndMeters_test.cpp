/*
 * Checks the generated test signals and the level meters against values that can be worked out by
 * hand. The generators return AudioData with one sample vector per channel, and MeasureLevels
 * turns that into a peak and an RMS value per channel. Several tests feed one into the other, so a
 * wrong level can come from either side; the sine and impulse tests that compare single samples
 * tell the two apart.
 */
#include "tools/vst3-testhost/Meters.h"
#include "tools/vst3-testhost/SignalGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
namespace SignalsAndMeters_test
{

using namespace Vst3TestHost;

namespace
{

TEST(SignalGenerator, SineAtAQuarterOfTheRateCyclesThroughZeroPeakZeroTrough)
{
    const AudioData sine = GenerateSine(2, 8, 48000.0, 12000.0, 0.5f);
    ASSERT_EQ(sine.GetChannelCount(), 2);
    ASSERT_EQ(sine.GetFrameCount(), 8);
    EXPECT_EQ(sine.mSampleRate, 48000.0);
    // 12000 Hz at 48000 Hz advances a quarter cycle per frame, so the samples land exactly on the
    // zeros and extremes.
    const float expected[8] = {0.f, 0.5f, 0.f, -0.5f, 0.f, 0.5f, 0.f, -0.5f};
    for (const auto& channel : sine.mChannels)
        for (int n = 0; n < 8; ++n)
            EXPECT_NEAR(channel[n], expected[n], 1e-6f) << "frame " << n;
}

TEST(SignalGenerator, ImpulseHasOneSampleAtItsPositionOnly)
{
    const AudioData impulse = GenerateImpulse(2, 16, 44100.0, 5, 0.75f);
    for (const auto& channel : impulse.mChannels)
        for (int n = 0; n < 16; ++n)
            EXPECT_EQ(channel[n], n == 5 ? 0.75f : 0.f);

    // One position before the first frame and one just past the last of 16: both give silence
    // instead of an error.
    for (std::int64_t outside : {std::int64_t(-1), std::int64_t(16)})
        for (const auto& channel : GenerateImpulse(1, 16, 44100.0, outside, 1.f).mChannels)
            for (float sample : channel)
                EXPECT_EQ(sample, 0.f);
}

TEST(SignalGenerator, NoiseIsReproducibleBoundedAndWhite)
{
    const AudioData a = GenerateNoise(2, 48000, 48000.0, 0.5f, 7);
    const AudioData b = GenerateNoise(2, 48000, 48000.0, 0.5f, 7);
    const AudioData c = GenerateNoise(2, 48000, 48000.0, 0.5f, 8);
    EXPECT_EQ(a.mChannels, b.mChannels);
    EXPECT_NE(a.mChannels, c.mChannels);
    EXPECT_NE(a.mChannels[0], a.mChannels[1]) << "channels are independent streams";

    for (const auto& channel : a.mChannels)
    {
        double sum = 0.0;
        for (float sample : channel)
        {
            ASSERT_GE(sample, -0.5f);
            ASSERT_LT(sample, 0.5f);
            sum += sample;
        }
        EXPECT_NEAR(sum / channel.size(), 0.0, 0.01);
    }
    // Uniform in [-A, A): RMS A / sqrt(3).
    for (const auto& level : MeasureLevels(a))
        EXPECT_NEAR(level.mRms, 0.5 / std::sqrt(3.0), 0.005);
}

TEST(Meters, PeakAndRmsOfKnownSignals)
{
    // A sine's RMS is its amplitude / sqrt(2).
    const auto sine = MeasureLevels(GenerateSine(1, 48000, 48000.0, 1000.0, 0.5f));
    // The signal holds 1000 whole cycles, so no partial cycle shifts the RMS. Each cycle is 48
    // frames long and frame 12 falls on the peak, so 0.5 is met exactly.
    ASSERT_EQ(sine.size(), 1u);
    EXPECT_NEAR(sine[0].mPeak, 0.5, 1e-6);
    EXPECT_NEAR(sine[0].mRms, 0.5 / std::sqrt(2.0), 1e-4);

    // Skipping the first frames leaves the impulse out.
    const AudioData impulse = GenerateImpulse(1, 100, 48000.0, 10, -0.8f);
    // The peak is a magnitude, so -0.8 reads as 0.8. The RMS spreads the single 0.64 over 100
    // frames, which gives 0.08.
    EXPECT_NEAR(MeasureLevels(impulse)[0].mPeak, 0.8, 1e-7);
    EXPECT_NEAR(MeasureLevels(impulse)[0].mRms, std::sqrt(0.64 / 100.0), 1e-7);
    // The second argument is the first frame measured: 11 starts right after the impulse, and 1000
    // lies past the end, where an empty range must read as 0 and not as a division by zero.
    EXPECT_EQ(MeasureLevels(impulse, 11)[0].mPeak, 0.0);
    EXPECT_EQ(MeasureLevels(impulse, 1000)[0].mRms, 0.0);
}

TEST(Meters, Decibels)
{
    EXPECT_NEAR(ToDecibels(1.0), 0.0, 1e-12);
    EXPECT_NEAR(ToDecibels(0.5), -6.0206, 1e-4);
    EXPECT_NEAR(ToDecibels(10.0), 20.0, 1e-12);
    // Silence is minus infinity and not a floor value, so code that prints or compares levels has
    // to cope with it.
    EXPECT_EQ(ToDecibels(0.0), -std::numeric_limits<double>::infinity());
}

}  // namespace

}  // namespace SignalsAndMeters_test
}  // namespace
