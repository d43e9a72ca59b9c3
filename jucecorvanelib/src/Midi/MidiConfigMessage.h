#pragma once

#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Both current configurations of one side (the user's and the hardware controller's, name and
// every slot) as bytes, so that the other side can store and select the same ones. Sent after
// the edit controller initialises and after every change that is not a single slot.
//
// Layout, little-endian: "TMCF", u16 version (1), u16 0, then two configurations (user first),
// each: 128 name bytes (NUL-terminated, NUL-padded), then 2080 slots of 16 bytes: assigned (u8,
// 0/1), min (u8, 0..127), max (u8, 0..127), 0 (u8), paramId (i32), isRelative (i32),
// takeOverMode (i32).
namespace Corvane {
namespace JuceCorvaneLib {
namespace MidiConfigMessage {

constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kSlotSize = 16;
constexpr std::size_t kConfigSize =
    MidiAssignmentConfig::kMaxNameBytes + 1 + kSlotSize * MidiAssignmentConfig::kNbAssignableControllers;
constexpr std::size_t kByteSize = kHeaderSize + 2 * kConfigSize;

std::vector<std::uint8_t> Encode(const MidiAssignmentConfig& inUser, const MidiAssignmentConfig& inController);
// The current configurations of a manager.
std::vector<std::uint8_t> Encode(const MidiConfigManager& inManager);

// False (outputs unspecified) for anything but a complete message of this version with values in
// their ranges.
bool Decode(const void* inBytes, std::size_t inSize, MidiAssignmentConfig& outUser,
            MidiAssignmentConfig& outController);

// Decodes and makes both configurations current on the manager: each is stored under its name
// (the controller's only when it has one) and selected. False, with nothing changed, for a
// message Decode refuses.
bool Apply(MidiConfigManager& ioManager, const void* inBytes, std::size_t inSize);

} // namespace MidiConfigMessage
} // namespace JuceCorvaneLib
} // namespace Corvane
