#pragma once

#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"

#include <cstdint>

// The lookup of an incoming controller value and the take-over decision, as plain functions over
// tables and states, so that the edit controller's manager (message thread) and the audio
// component's snapshot (audio thread) route values the same way. Nothing here allocates, locks,
// logs or throws: out-of-table coordinates simply route nowhere.
namespace Corvane {
namespace JuceCorvaneLib {
namespace MidiTakeOver {

// What a slot says, as the lookup hands it back; paramId -1 routes nowhere.
struct SSlotLookUp
{
    std::int32_t paramId = -1;
    float min = 0.0f;
    float max = 1.0f;
    bool isRelative = false;
    std::int32_t takeOverMode = kTakeOverNone;
};

// The user configuration's slot when it drives a parameter; else, with a controller configuration,
// the same slot of that one (its range, flag and mode in any case); else paramId -1, 0..1.
SSlotLookUp LookUp(const MidiAssignmentConfig& inUser, const MidiAssignmentConfig* inControllerConfig,
                   std::int32_t inController, std::int32_t inChannel);

// Mode 4 becomes the global mode.
std::int32_t ResolveMode(std::int32_t inMode, std::int32_t inGlobalMode);

// The 7-bit relative step code of an incoming value as a value: 0..63 -> (code + 64) / 127,
// 64 -> 64/127, 65..127 -> (128 - code) / 127.
float DecodeLegacyRelative(float inIncoming);

// The take-over decision on one slot's state: true when the parameter takes ioValue (which holds
// the parameter's current value on entry), false when it keeps its value. Modes 0 and 3 leave the
// state alone (it may be null for them).
bool Process(std::int32_t inMode, std::int32_t inGlobalMode, TakeOverState* ioState, float& ioValue,
             float inIncoming);

// The whole road of one incoming normalised value v of a looked-up slot: mapped into the slot's
// range, decoded (mode 3), relative steps from inCurrentValue, else the take-over decision.
// True when the parameter is to be set to outValue.
bool Route(const SSlotLookUp& inSlot, std::int32_t inGlobalMode, TakeOverState* ioState, float inIncoming,
           float inCurrentValue, float& outValue);

} // namespace MidiTakeOver
} // namespace JuceCorvaneLib
} // namespace Corvane
