/*
 * Turns the announcement of one changed assignment into a fixed block of bytes and back. Write and
 * Read share the same offsets, so a change to the layout must be made in the constants and reaches
 * both. Set fills a record from plain values, and Refresh uses it to build the record with no
 * parameter, controller or channel.
 */
#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"

#include <cstring>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// Byte positions on the wire, kept apart from the struct so that its member order and padding do
// not matter.
constexpr std::size_t kParamIdOffset = 0;
constexpr std::size_t kControllerOffset = 4;
constexpr std::size_t kChannelOffset = 8;
constexpr std::size_t kMinOffset = 12;
constexpr std::size_t kMaxOffset = 16;
constexpr std::size_t kRelativeOffset = 20;

static_assert(sizeof(float) == 4 && sizeof(std::int32_t) == 4, "4-byte fields");
static_assert(kRelativeOffset + 1 + 3 == MidiAssignmentChangedInfo::kByteSize, "24 bytes with the padding");
// The bytes are copied as they lie in memory: only a little-endian machine gives the wire order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "little-endian target");

} // namespace

void MidiAssignmentChangedInfo::Set(std::int32_t inParamId, std::int32_t inController, std::int32_t inChannel,
                                    bool inIsRelative, MidiAssignmentChangedInfo& outRecord, float inMin, float inMax)
{
    outRecord.paramId = inParamId;
    outRecord.controller = inController;
    outRecord.channel = inChannel;
    outRecord.isRelative = inIsRelative ? 1 : 0;
    outRecord.min = inMin;
    outRecord.max = inMax;
}

MidiAssignmentChangedInfo MidiAssignmentChangedInfo::Refresh()
{
    MidiAssignmentChangedInfo record;
    Set(-1, -1, -1, false, record, 0.0f, 1.0f);
    return record;
}

void MidiAssignmentChangedInfo::Write(std::uint8_t (&outBytes)[kByteSize]) const
{
    // Zeroing first gives the padding a fixed value, so equal records produce equal bytes.
    std::memset(outBytes, 0, kByteSize);
    std::memcpy(outBytes + kParamIdOffset, &paramId, 4);
    std::memcpy(outBytes + kControllerOffset, &controller, 4);
    std::memcpy(outBytes + kChannelOffset, &channel, 4);
    std::memcpy(outBytes + kMinOffset, &min, 4);
    std::memcpy(outBytes + kMaxOffset, &max, 4);
    outBytes[kRelativeOffset] = isRelative;
}

bool MidiAssignmentChangedInfo::Read(const void* inBytes, std::size_t inSize, MidiAssignmentChangedInfo& outRecord)
{
    if (!inBytes || inSize != kByteSize)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(inBytes);
    // Decoded into a local record and assigned at the end. The fields are copied with memcpy
    // because the incoming bytes need not be aligned.
    MidiAssignmentChangedInfo record;
    std::memcpy(&record.paramId, bytes + kParamIdOffset, 4);
    std::memcpy(&record.controller, bytes + kControllerOffset, 4);
    std::memcpy(&record.channel, bytes + kChannelOffset, 4);
    std::memcpy(&record.min, bytes + kMinOffset, 4);
    std::memcpy(&record.max, bytes + kMaxOffset, 4);
    // The byte is kept as it came; ApplyChangedInfo takes any value other than 0 as relative.
    record.isRelative = bytes[kRelativeOffset];
    outRecord = record;
    return true;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
