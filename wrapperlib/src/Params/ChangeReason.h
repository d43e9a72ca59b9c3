#pragma once

#include <cstdint>

// The source of a parameter change. The small values are fixed sources; every listener
// registered with the parameter manager gets a handle above all of them and passes it as the
// reason of its own edits, so that it can recognise them when they come back.
namespace Corvane::WrapperLib::ChangeReason {

constexpr uint32_t kStoreDirect = 0;    // host-visible value stored without SDK notification
constexpr uint32_t kStoreDirectAlt = 1; // same as kStoreDirect
constexpr uint32_t kController = 2;     // set by the edit controller itself
constexpr uint32_t kInitialisation = 4; // set while the controller initialises its parameters
constexpr uint32_t kMidiController = 5; // came from a MIDI controller
constexpr uint32_t kNotifyOnly = 6;     // listeners are shown the value, nothing is stored
constexpr uint32_t kMappingTarget = 7;  // mapping target written by the mapping manager
constexpr uint32_t kMappingAmount = 8;  // written by the mapping manager from an amount or a link

constexpr uint32_t kLastFixedReason = kMappingAmount;

// Listener handles start well above the fixed reasons (room for new fixed sources).
constexpr uint32_t kFirstListenerHandle = 16;

} // namespace Corvane::WrapperLib::ChangeReason
