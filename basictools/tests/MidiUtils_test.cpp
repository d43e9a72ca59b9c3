/*
 * Pins down the numeric conventions of the MIDI helpers with tables of inputs and expected
 * results: tuning, note names, 7-bit and channel scaling, and packed messages. The rounding
 * differs between helpers, and the rows sit close to the points where a result changes. Inputs
 * outside the valid range must give a fixed or clamped answer.
 */
#include "basictools/MidiUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
namespace MidiUtils_test {

using namespace MidiUtils;

TEST(MidiNotes, FrequenciesFollowEqualTemperament)
{
    for (std::uint32_t note = 0; note < 128; ++note)
    {
        // Note 69 is 440 Hz and twelve notes double the frequency. The tolerance is relative
        // because the absolute float error grows with the pitch.
        const double expected = 440.0 * std::pow(2.0, (static_cast<double>(note) - 69.0) / 12.0);
        EXPECT_NEAR(NoteToFrequency(note), expected, expected * 1e-6) << note;
    }
    const struct
    {
        std::uint32_t note;
        float hz;
    } anchors[] = {{0, 8.1758f}, {3, 9.7227f}, {4, 10.3009f}, {60, 261.6256f}, {69, 440.0f}, {127, 12543.85f}};
    for (const auto& a : anchors)
        EXPECT_NEAR(NoteToFrequency(a.note), a.hz, 1e-3f * std::max(1.0f, a.hz / 100.0f)) << a.note;
    EXPECT_EQ(NoteToFrequency(128), 0.0f);
    EXPECT_EQ(NoteToFrequency(0xFFFFFFFFu), 0.0f);
}

// The distance from note 69 is what gets truncated. 430 Hz lies about 0.4 notes below, which
// becomes 0 and gives 69; 261.63 Hz lies just under 9 below, which becomes 8 and gives 61.
TEST(MidiNotes, FrequencyToNoteTruncates)
{
    const struct
    {
        float hz;
        std::int32_t note;
    } cases[] = {{440.0f, 69}, {430.0f, 69}, {420.0f, 69}, {880.0f, 81}, {220.0f, 57}, {466.1f, 69}, {466.2f, 70},
                 // Toward zero, so just above a note below A it counts one note up.
                 {261.63f, 61}, {261.62f, 60}, {8.1758f, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(FrequencyToNote(c.hz), c.note) << c.hz;
    // Outside the defined range: a fixed answer, no undefined conversion.
    EXPECT_EQ(FrequencyToNote(0.0f), 0);
    EXPECT_EQ(FrequencyToNote(-10.0f), 0);
    EXPECT_EQ(FrequencyToNote(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(FrequencyToNote(std::numeric_limits<float>::infinity()), 0);
}

// The octave is note / 12 - 2, so 60 gives C3 and 127, with quotient 10 and remainder 7, gives G8.
// Note 128 has no name.
TEST(MidiNotes, Names)
{
    const struct
    {
        std::uint32_t note;
        const char* name;
    } cases[] = {{0, "C-2"}, {1, "C#-2"}, {11, "B-2"}, {12, "C-1"}, {24, "C0"}, {59, "B2"},
                 {60, "C3"}, {61, "C#3"}, {69, "A3"}, {70, "A#3"}, {127, "G8"}, {128, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(GetNoteName(c.note), c.name) << c.note;
}

TEST(MidiValues, SevenBitRoundTrip)
{
    EXPECT_EQ(MidiValueToNormalized(0), 0.0f);
    EXPECT_EQ(MidiValueToNormalized(127), 1.0f);
    EXPECT_FLOAT_EQ(MidiValueToNormalized(64), 64.0f / 127.0f);
    const struct
    {
        float normalized;
        std::int32_t value;
    } cases[] = {{0.5f, 64}, {0.0f, 0}, {1.0f, 127}, {0.25f, 32}, {0.003f, 0}, {0.004f, 1},
                 // Out of range values are clamped instead of wrapping into 254 or 129.
                 {2.0f, 127}, {-1.0f, 0}, {1.0001f, 127}, {-0.001f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(NormalizedToMidiValue(c.normalized), c.value) << c.normalized;
    EXPECT_EQ(NormalizedToMidiValue(std::numeric_limits<float>::quiet_NaN()), 0);
    for (std::int32_t v = 0; v < 128; ++v)
        EXPECT_EQ(NormalizedToMidiValue(MidiValueToNormalized(v)), v);
}

// Channels scale by 16, not 127 or 15, so channel 8 is exactly 0.5. Results are clamped to 0
// through 16, and 0.03 * 16 = 0.48 rounds to 0.
TEST(MidiValues, ChannelsUseSixteen)
{
    EXPECT_EQ(MidiChannelToNormalized(8), 0.5f);
    EXPECT_EQ(MidiChannelToNormalized(1), 0.0625f);
    const struct
    {
        float normalized;
        std::int32_t channel;
    } cases[] = {{1.0f, 16}, {0.03f, 0}, {0.0625f, 1}, {0.5f, 8}, {3.0f, 16}, {-0.5f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(NormalizedToMidiChannel(c.normalized), c.channel) << c.normalized;
}

// The status is the lowest byte, followed by note and velocity. Its high nibble becomes 8 whatever
// it was, while the channel nibble and the velocity are kept: 0x90 turns into 0x80 and 0x9F into
// 0x8F.
TEST(MidiMessages, NoteOff)
{
    const struct
    {
        std::uint32_t in;
        std::uint32_t out;
    } cases[] = {
        {0x00403C90u, 0x00403C80u}, // note-on channel 1, note 60, velocity 64
        {0x00407F9Fu, 0x00407F8Fu}, // channel 16
        {0xFFFFFFFFu, 0x007F7F8Fu}, // top byte and data top bits cleared
        {0x00000000u, 0x00000080u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToNoteOff(c.in), c.out) << std::hex << c.in;
}

// Digits are upper case, with no prefix and no leading zeros; zero still gives one digit.
TEST(MidiMessages, HexText)
{
    EXPECT_EQ(ToHexString(255), "FF");
    EXPECT_EQ(ToHexString(0), "0");
    EXPECT_EQ(ToHexString(0xDEADBEEFu), "DEADBEEF");
    EXPECT_EQ(ToHexString(0x0Au), "A");
}

} // namespace MidiUtils_test
} // namespace
