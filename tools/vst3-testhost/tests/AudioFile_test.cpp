/*
 * Checks writing and reading of audio files by round trip: generated signals go to a fresh
 * temporary folder, are read back and compared with the source. WAV and AIFF must return identical
 * samples, while FLAC may differ by a 24-bit step. The failure cases check that a bad path, bad
 * content, unknown type or empty audio yields false, mostly with a message naming the path or
 * cause.
 */
#include "tests/support/TempDir.h"
#include "tools/vst3-testhost/AudioFile.h"
#include "tools/vst3-testhost/SignalGenerator.h"
#include "tools/vst3-testhost/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
namespace AudioFile_test
{

using namespace Vst3TestHost;

namespace
{

class AudioFileTest : public ::testing::Test
{
protected:
    testsupport::TempDir mTemp;
    // Declared after mTemp because members are initialised in declaration order and this one calls
    // mTemp.Path().
    const std::string& mFolder = mTemp.Path();
};

TEST_F(AudioFileTest, FloatContainersRoundTripExactly)
{
    const AudioData noise = GenerateNoise(3, 10000, 44100.0, 0.9f, 3);
    // The upper-case "c.AIF" also requires the extension to be matched without regard to case.
    for (const char* name : {"a.wav", "b.aiff", "c.AIF"})
    {
        const std::string path = mFolder + "/" + name;
        std::string error;
        ASSERT_TRUE(WriteAudioFile(path, noise, error)) << error;
        AudioData read;
        ASSERT_TRUE(ReadAudioFile(path, read, error)) << error;
        EXPECT_EQ(read.mSampleRate, 44100.0) << name;
        // Compares floats with ==, so a container holding integer samples would fail here.
        EXPECT_EQ(read.mChannels, noise.mChannels) << name;
    }
}

TEST_F(AudioFileTest, FlacKeeps24Bits)
{
    const AudioData sine = GenerateSine(2, 4800, 48000.0, 440.0, 0.5f);
    const std::string path = mFolder + "/sine.flac";
    std::string error;
    ASSERT_TRUE(WriteAudioFile(path, sine, error)) << error;
    AudioData read;
    ASSERT_TRUE(ReadAudioFile(path, read, error)) << error;
    ASSERT_EQ(read.GetChannelCount(), 2);
    ASSERT_EQ(read.GetFrameCount(), 4800);
    // 1 / 2^23 is one step of a signed 24-bit sample at full scale 1.0, about 1.2e-7.
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 4800; ++n)
            ASSERT_NEAR(read.mChannels[c][n], sine.mChannels[c][n], 1.0 / (1 << 23));
}

TEST_F(AudioFileTest, FailuresSayWhatAndWhere)
{
    std::string error;
    AudioData audio;
    EXPECT_FALSE(ReadAudioFile(mFolder + "/missing.wav", audio, error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;

    const std::string text = mFolder + "/text.wav";
    std::ofstream(text) << "not audio";
    error.clear();
    EXPECT_FALSE(ReadAudioFile(text, audio, error));
    EXPECT_NE(error.find("text.wav"), std::string::npos) << error;

    const AudioData sine = GenerateSine(1, 10, 48000.0, 100.0, 0.1f);
    error.clear();
    EXPECT_FALSE(WriteAudioFile(mFolder + "/out.mp4", sine, error));
    EXPECT_NE(error.find("unknown audio file type"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(WriteAudioFile(mFolder + "/out", sine, error));
    error.clear();
    EXPECT_FALSE(WriteAudioFile(mFolder + "/no/such/folder/out.wav", sine, error));
    EXPECT_NE(error.find("could not write"), std::string::npos) << error;
    error.clear();
    // AudioData() has no channels and no frames; the writer must refuse it rather than leave a
    // file without audio.
    EXPECT_FALSE(WriteAudioFile(mFolder + "/empty.wav", AudioData(), error));
}

}  // namespace

}  // namespace AudioFile_test
}  // namespace
