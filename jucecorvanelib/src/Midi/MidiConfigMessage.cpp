/*
 * Packs the two current MIDI configurations into one fixed-size byte message and unpacks them
 * again. Encode fills a zeroed buffer with a header and both configurations; Decode checks size
 * and header first, then lets ReadConfig check and copy each half. Apply hands the pair to the
 * manager only after the whole message has decoded. WriteConfig and ReadConfig repeat the same
 * slot offsets, so a layout change has to be made in both.
 */
#include "jucecorvanelib/src/Midi/MidiConfigMessage.h"

#include <cstring>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {
namespace MidiConfigMessage {

namespace {

constexpr std::uint8_t kMagic[4] = {'T', 'M', 'C', 'F'};
constexpr std::size_t kNameSize = MidiAssignmentConfig::kMaxNameBytes + 1;

// Integers are copied in host byte order, so the bytes match the little-endian layout only on such
// a host.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "little-endian target");

void WriteInt(std::uint8_t* outBytes, std::int32_t inValue)
{
    std::memcpy(outBytes, &inValue, sizeof(inValue));
}

std::int32_t ReadInt(const std::uint8_t* inBytes)
{
    std::int32_t value = 0;
    std::memcpy(&value, inBytes, sizeof(value));
    return value;
}

void WriteConfig(const MidiAssignmentConfig& inConfig, std::uint8_t* outBytes)
{
    // The name up to its NUL; what follows is padding.
    const std::size_t length = strnlen(inConfig.name, kNameSize - 1);
    // The terminating NUL and the padding are not written here, nor is slot[3] below: they rely on
    // the zeros Encode starts from.
    std::memcpy(outBytes, inConfig.name, length);
    std::uint8_t* slot = outBytes + kNameSize;
    for (const MidiCCAssignment& assignment : inConfig.assignments)
    {
        slot[0] = assignment.assigned ? 1 : 0;
        slot[1] = assignment.min;
        slot[2] = assignment.max;
        WriteInt(slot + 4, assignment.paramId);
        WriteInt(slot + 8, assignment.isRelative);
        WriteInt(slot + 12, assignment.takeOverMode);
        slot += kSlotSize;
    }
}

bool ReadConfig(const std::uint8_t* inBytes, MidiAssignmentConfig& outConfig)
{
    // Refused before the copy, so a name that reaches outConfig has its NUL within the field.
    if (std::memchr(inBytes, 0, kNameSize) == nullptr)
        return false;
    std::memcpy(outConfig.name, inBytes, kNameSize);
    const std::uint8_t* slot = inBytes + kNameSize;
    for (MidiCCAssignment& assignment : outConfig.assignments)
    {
        // A min above max passes, since Route accepts inverted ranges. Slots before a refused one
        // have already been overwritten.
        if (slot[0] > 1 || slot[1] > 127 || slot[2] > 127 || slot[3] != 0)
            return false;
        assignment.assigned = slot[0] == 1;
        assignment.min = slot[1];
        assignment.max = slot[2];
        assignment.paramId = ReadInt(slot + 4);
        assignment.isRelative = ReadInt(slot + 8);
        assignment.takeOverMode = ReadInt(slot + 12);
        slot += kSlotSize;
    }
    return true;
}

} // namespace

std::vector<std::uint8_t> Encode(const MidiAssignmentConfig& inUser, const MidiAssignmentConfig& inController)
{
    std::vector<std::uint8_t> bytes(kByteSize, 0);
    std::memcpy(bytes.data(), kMagic, sizeof(kMagic));
    const std::uint16_t version = kVersion;
    std::memcpy(bytes.data() + 4, &version, sizeof(version));
    WriteConfig(inUser, bytes.data() + kHeaderSize);
    // With 128 name bytes and 2080 slots of 16, the second configuration starts at 8 + 33408 =
    // 33416.
    WriteConfig(inController, bytes.data() + kHeaderSize + kConfigSize);
    return bytes;
}

std::vector<std::uint8_t> Encode(const MidiConfigManager& inManager)
{
    return Encode(inManager.GetCurrentConfig(), inManager.GetCurrentControllerConfig());
}

bool Decode(const void* inBytes, std::size_t inSize, MidiAssignmentConfig& outUser,
            MidiAssignmentConfig& outController)
{
    // The exact size keeps every fixed offset read below inside the buffer.
    if (!inBytes || inSize != kByteSize)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(inBytes);
    std::uint16_t version = 0;
    std::uint16_t reserved = 0;
    std::memcpy(&version, bytes + 4, sizeof(version));
    std::memcpy(&reserved, bytes + 6, sizeof(reserved));
    if (std::memcmp(bytes, kMagic, sizeof(kMagic)) != 0 || version != kVersion || reserved != 0)
        return false;
    return ReadConfig(bytes + kHeaderSize, outUser) && ReadConfig(bytes + kHeaderSize + kConfigSize, outController);
}

bool Apply(MidiConfigManager& ioManager, const void* inBytes, std::size_t inSize)
{
    // Temporaries, because Decode may fill the first configuration and then refuse the second.
    auto user = std::make_unique<MidiAssignmentConfig>();
    auto controller = std::make_unique<MidiAssignmentConfig>();
    if (!Decode(inBytes, inSize, *user, *controller))
        return false;
    ioManager.ApplyCurrentConfigs(*user, *controller);
    return true;
}

} // namespace MidiConfigMessage
} // namespace JuceCorvaneLib
} // namespace Corvane
