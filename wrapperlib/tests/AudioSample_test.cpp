/*
 * Checks the fixed-size sample record and its Boost binary form, from construction and comparison
 * through exact bytes to damaged input. Prefix derives the bytes in front of the record's body
 * from a default record, and other tests use it to isolate the body or to build an archive that
 * stops right after the header. Failed reads are judged by both the record returned and the number
 * of log lines.
 */
#include "wrapperlib/src/Contents/AudioSample.h"

#include "wrapperlib/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
namespace AudioSample_test {

using Corvane::JuceCorvaneLib::DeserializeAudioSample;
using Corvane::JuceCorvaneLib::SerializeAudioSample;
using AudioSample = Corvane::JuceCorvaneLib::ISamplesManager::AudioSample;
using Corvane::WrapperLib::test::LogCapture;

namespace {

// The archive header and the class preamble that precede the record's body.
std::string Prefix()
{
    // The default record's body has a known size, 256 + 1 + 2 + 2 = 261 bytes, so cutting from the
    // end gives the prefix without knowing the header's length. Another record could need more
    // bytes for its integers.
    const std::string bytes = SerializeAudioSample(AudioSample());
    // Body: 256 path bytes, then the portable integers 0 (1 byte), -1 and -1 (2 bytes each).
    return bytes.substr(0, bytes.size() - 256 - 1 - 2 - 2);
}

} // namespace

TEST(AudioSample, ConstructionKeepsAtMost255Characters)
{
    // 300 characters are cut to 255 because the last of the 256 path bytes is kept for the
    // terminator.
    const AudioSample longOne(std::string(300, 'a'), 1, 2);
    EXPECT_EQ(longOne.mPathLength, 255u);
    EXPECT_EQ(longOne.GetPath(), std::string(255, 'a'));
    EXPECT_EQ(longOne.mPath[255], '\0');

    const AudioSample empty;
    EXPECT_EQ(empty.mPathLength, 0u);
    // As a signed 32-bit number this is -1, the form in which both ids appear in the serialized
    // bytes.
    EXPECT_EQ(empty.mIndexerId, 0xFFFFFFFFu);
    EXPECT_EQ(empty.mRootIndex, 0xFFFFFFFFu);
}

TEST(AudioSample, EqualityLooksOnlyAtTheStoredCharacters)
{
    AudioSample a("kick.wav", 1, 2);
    AudioSample b("kick.wav", 1, 2);
    // Byte 100 lies far behind the 8 characters in use, so it must not count.
    b.mPath[100] = 'x';
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    // Each record differs from the first in one respect. The last has the same length, so
    // comparing lengths alone would miss it.
    EXPECT_NE(a, AudioSample("kick.wav", 1, 3));
    EXPECT_NE(a, AudioSample("kick.wav", 0, 2));
    EXPECT_NE(a, AudioSample("kick.wa", 1, 2));
    EXPECT_NE(a, AudioSample("kick.way", 1, 2));
}

TEST(AudioSample, BinaryFormOfTheDefaultRecord)
{
    const std::string bytes = SerializeAudioSample(AudioSample());
    // Archive header first ("serialization::archive" is the signature Boost writes).
    EXPECT_NE(bytes.find("serialization::archive"), std::string::npos);
    const std::string body = bytes.substr(Prefix().size());
    ASSERT_EQ(body.size(), 256u + 1 + 2 + 2);
    EXPECT_EQ(body.substr(0, 256), std::string(256, '\0'));
    // Length 0: a zero count byte; -1: a count byte of -1 and the magnitude 1.
    EXPECT_EQ(body.substr(256), std::string("\x00\xff\x01\xff\x01", 5));
    EXPECT_EQ(DeserializeAudioSample(bytes), AudioSample());
}

TEST(AudioSample, RoundTrip)
{
    // Covers both ends: the longest path that fits, an id of 0 and an id with all bits set.
    for (const AudioSample& sample : {AudioSample("Kits/kick.wav", 1, 2), AudioSample("/abs/x.wav", 0, 0xFFFFFFFFu),
                                      AudioSample(std::string(255, 'p'), 7, 0)})
    {
        const AudioSample read = DeserializeAudioSample(SerializeAudioSample(sample));
        EXPECT_EQ(read, sample);
        EXPECT_EQ(read.GetPath(), sample.GetPath());
    }
}

TEST(AudioSample, StoredLengthIsClampedAndThePathTerminated)
{
    AudioSample sample(std::string(200, 'q'), 3, 4);
    std::memset(sample.mPath, 'z', sizeof(sample.mPath)); // no terminator anywhere
    // Far beyond the array, so a reader that believed the stored length would run past the path.
    sample.mPathLength = 1000;
    const AudioSample read = DeserializeAudioSample(SerializeAudioSample(sample));
    EXPECT_EQ(read.mPathLength, 255u);
    EXPECT_EQ(read.mPath[255], '\0');
    EXPECT_EQ(read.GetPath(), std::string(255, 'z'));
}

TEST(AudioSample, UnreadableBytesGiveTheDefaultRecordAndOneLine)
{
    const std::string good = SerializeAudioSample(AudioSample("a.wav", 1, 1));
    struct Case
    {
        const char* mLabel;
        std::string mBytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not an archive", "hello world, this is no archive"},
        {"header only", Prefix()},
    };
    for (const Case& c : cases)
    {
        // One capture for each case, so the count of 1 belongs to this case alone.
        LogCapture log;
        const AudioSample read = DeserializeAudioSample(c.mBytes);
        EXPECT_EQ(read.mIndexerId, 0xFFFFFFFFu) << c.mLabel;
        EXPECT_EQ(read.mRootIndex, 0xFFFFFFFFu) << c.mLabel;
        EXPECT_EQ(log.Count("[AudioSample]: Unable to deserialize audio sample data"), 1u) << c.mLabel << log.Text();
    }
    // Cut inside the ids: the path and the length were read and stay.
    LogCapture log;
    // An id of 1 takes two bytes, a count and a magnitude, so dropping two bytes removes exactly
    // the last id, which then keeps its default.
    const AudioSample cut = DeserializeAudioSample(good.substr(0, good.size() - 2));
    EXPECT_EQ(cut.GetPath(), "a.wav");
    EXPECT_EQ(cut.mRootIndex, 0xFFFFFFFFu);
    EXPECT_EQ(log.Count("[AudioSample]: Unable to deserialize audio sample data"), 1u);
    // A null pointer gives the default record even though the length claims 10 bytes.
    EXPECT_EQ(DeserializeAudioSample(nullptr, 10), AudioSample());
}

} // namespace AudioSample_test
} // namespace
