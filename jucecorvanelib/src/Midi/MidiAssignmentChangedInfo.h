#pragma once

#include <cstddef>
#include <cstdint>

namespace Corvane {
namespace JuceCorvaneLib {

// id of the internal parameter whose 24-byte value announces a change of one assignment.
constexpr std::uint32_t kParamIdMidiAssignmentChanged = 0x80000004u;

// The announcement of one changed assignment. On the wire: little-endian, paramId at 0,
// controller at 4, channel at 8, min at 12, max at 16 (floats), isRelative at 20 (one byte),
// three bytes of padding (written as 0, ignored when read). paramId -1 asks every listener to
// refresh everything.
struct MidiAssignmentChangedInfo
{
    static constexpr std::size_t kByteSize = 24;

    std::int32_t paramId = -1;
    std::int32_t controller = -1;
    std::int32_t channel = -1;
    float min = 0.0f;
    float max = 1.0f;
    std::uint8_t isRelative = 0;

    static void Set(std::int32_t inParamId, std::int32_t inController, std::int32_t inChannel, bool inIsRelative,
                    MidiAssignmentChangedInfo& outRecord, float inMin, float inMax);

    // The record that makes every listener refresh.
    static MidiAssignmentChangedInfo Refresh();

    void Write(std::uint8_t (&outBytes)[kByteSize]) const;
    // False (outRecord untouched) unless exactly kByteSize bytes are given.
    static bool Read(const void* inBytes, std::size_t inSize, MidiAssignmentChangedInfo& outRecord);
};

} // namespace JuceCorvaneLib
} // namespace Corvane
