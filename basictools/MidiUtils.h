#pragma once

#include <cstdint>
#include <string>

namespace MidiUtils {

// 440 * 2^((note - 69) / 12) Hz; 0 above note 127.
float NoteToFrequency(std::uint32_t inNote);
// 69 + 12 * log2(f / 440), truncated toward zero; 0 for a frequency that is not positive.
std::int32_t FrequencyToNote(float inFrequency);
// "C-2" .. "G8"; "" above note 127.
std::string GetNoteName(std::uint32_t inNote);

float MidiValueToNormalized(std::int32_t inValue);
// Normalised values are clamped to 0..1 first, so the result stays in 0..127.
std::int32_t NormalizedToMidiValue(float inNormalized);
float MidiChannelToNormalized(std::int32_t inNumber);
// Normalised values are clamped to 0..1 first, so the result stays in 0..16.
std::int32_t NormalizedToMidiChannel(float inNormalized);

// A packed message (status, data 1, data 2 from the low byte up) turned into a note-off.
std::uint32_t ToNoteOff(const std::uint32_t& inMessage);
// Upper-case hexadecimal, no prefix, no leading zeros.
std::string ToHexString(const std::uint32_t& inValue);

} // namespace MidiUtils
