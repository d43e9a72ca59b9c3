/*
 * Converts between MIDI numbers, normalised values, frequencies and texts. The two note tables are
 * filled during static initialisation and only read afterwards, so initialisers of globals in
 * other source files cannot rely on the note functions.
 */
#include "basictools/MidiUtils.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace MidiUtils {

namespace {

constexpr std::uint32_t kNoteCount = 128;

const std::array<float, kNoteCount> kFrequencies = [] {
    std::array<float, kNoteCount> table{};
    // Note 69 gives 440 Hz, and note 57, an octave lower, 220 Hz.
    for (std::uint32_t n = 0; n < kNoteCount; ++n)
        table[n] = static_cast<float>(440.0 * std::pow(2.0, (static_cast<double>(n) - 69.0) / 12.0));
    return table;
}();

const std::array<std::string, kNoteCount> kNoteNames = [] {
    static const char* const kPitchNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    std::array<std::string, kNoteCount> names;
    // Note 60 gives "C3": 60 % 12 is 0, and 60 / 12 - 2 is 3.
    for (std::uint32_t n = 0; n < kNoteCount; ++n)
        names[n] = std::string(kPitchNames[n % 12]) + std::to_string(static_cast<int>(n / 12) - 2);
    return names;
}();

std::int32_t NormalizedToInt(float inNormalized, float inFactor)
{
    // Out-of-range values would otherwise wrap into invalid 7-bit (or 4-bit) numbers.
    float value = inNormalized;
    // The negated test also catches NaN, which becomes 0.
    if (!(value >= 0.0f))
        value = 0.0f;
    else if (value > 1.0f)
        value = 1.0f;
    const float y = value * inFactor + 0.0f;
    double rounded = static_cast<double>(y);
    // Adding a half before the cast rounds to nearest: 0.5 * 127 is 63.5 and gives 64.
    rounded += y >= 0.0f ? 0.5 : -0.5;
    return static_cast<std::int32_t>(static_cast<std::int32_t>(rounded) & 0xFF);
}

} // namespace

float NoteToFrequency(std::uint32_t inNote)
{
    return inNote < kNoteCount ? kFrequencies[inNote] : 0.0f;
}

std::int32_t FrequencyToNote(float inFrequency)
{
    // NaN fails the comparison too, and an infinite value could not be cast to an integer below.
    if (!(inFrequency > 0.0f) || std::isinf(inFrequency))
        return 0;
    const float semitones = 12.0f * std::log2(inFrequency / 440.0f);
    // The cast drops the fraction toward note 69 from both sides, so 430 Hz and 450 Hz both give
    // 69.
    return 69 + static_cast<std::int32_t>(semitones);
}

std::string GetNoteName(std::uint32_t inNote)
{
    return inNote < kNoteCount ? kNoteNames[inNote] : std::string();
}

float MidiValueToNormalized(std::int32_t inValue)
{
    return static_cast<float>(inValue) / 127.0f;
}

std::int32_t NormalizedToMidiValue(float inNormalized)
{
    return NormalizedToInt(inNormalized, 127.0f);
}

float MidiChannelToNormalized(std::int32_t inNumber)
{
    return static_cast<float>(inNumber) * 0.0625f;
}

std::int32_t NormalizedToMidiChannel(float inNormalized)
{
    return NormalizedToInt(inNormalized, 16.0f);
}

std::uint32_t ToNoteOff(const std::uint32_t& inMessage)
{
    // Keeps the channel and both 7-bit data values, the release velocity included: 0x7F3C95
    // becomes 0x7F3C85.
    return (inMessage & 0x0Fu) | 0x80u | (inMessage & 0x7F00u) | (inMessage & 0x7F0000u);
}

std::string ToHexString(const std::uint32_t& inValue)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%X", static_cast<unsigned>(inValue));
    return buffer;
}

} // namespace MidiUtils
