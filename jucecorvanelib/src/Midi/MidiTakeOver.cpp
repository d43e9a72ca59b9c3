/*
 * Decides whether an incoming controller value moves a parameter, and to which value. LookUp picks
 * the slot from the user's table or the controller's; Route maps the value into the slot's range
 * and either answers directly or asks Process, giving it the parameter's current value. Process
 * remembers the last incoming and parameter values in the caller's TakeOverState, so each slot
 * needs a state of its own and its values have to arrive in order.
 */
#include "jucecorvanelib/src/Midi/MidiTakeOver.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {
namespace MidiTakeOver {

namespace {

// Slightly less than one 1/127 step, so a controller a whole step away does not hook by closeness
// alone.
constexpr float kHookWindow = 1.0f / 128.0f;
constexpr float kMinScaleStep = 1.0f / 64.0f;
constexpr float kCentre = 64.0f / 127.0f;

SSlotLookUp FromSlot(const MidiCCAssignment& inSlot, std::int32_t inParamId)
{
    SSlotLookUp result;
    result.paramId = inParamId;
    result.min = static_cast<float>(inSlot.min) / 127.0f;
    result.max = static_cast<float>(inSlot.max) / 127.0f;
    result.isRelative = inSlot.isRelative == 1;
    result.takeOverMode = inSlot.takeOverMode;
    return result;
}

// Weighs the controller's movement by the room parameter and controller have left in its
// direction. With the parameter at 0.5 and the controller going from 0.7 to 0.8, the step is 0.5 /
// 0.2 * 0.1 = 0.25.
float ScaleStep(float inCurrent, float inIncoming, float inLastIncoming)
{
    const float delta = inIncoming - inLastIncoming;
    const bool up = delta > 0.0f;
    const float room = up ? 1.0f - inCurrent : inCurrent;
    const float controllerRoom = up ? 1.0f - inIncoming : inIncoming;
    // The parameter has farther to go. The 2 returned at the end of travel exceeds the whole 0..1
    // range, and the clamp in Process turns it into the end itself.
    if (room > controllerRoom)
    {
        // A controller at the end of its travel takes the parameter to the same end.
        if (controllerRoom <= 0.0f)
            return delta < 0.0f ? -2.0f : 2.0f;
        // The minimum keeps slow movements effective: 0.5 / 0.4 * 0.01 = 0.0125 is raised to 1/64.
        const float step = std::max(room / controllerRoom * std::fabs(delta), kMinScaleStep);
        return delta < 0.0f ? -step : step;
    }
    if (controllerRoom <= 0.0f)
        return 0.0f; // both at the end: nothing to close
    // The parameter is nearer its end, so it moves by less than its proportional share and the
    // controller can catch up.
    return room / controllerRoom * (0.8f * delta);
}

} // namespace

SSlotLookUp LookUp(const MidiAssignmentConfig& inUser, const MidiAssignmentConfig* inControllerConfig,
                   std::int32_t inController, std::int32_t inChannel)
{
    if (!MidiAssignmentConfig::IsInTable(inController, inChannel))
        return SSlotLookUp{};
    const std::int32_t index = MidiAssignmentConfig::GetIndex(inController, inChannel);
    const MidiCCAssignment& user = inUser.assignments[index];
    if (user.DrivesParam())
        return FromSlot(user, user.paramId);
    if (!inControllerConfig)
        return SSlotLookUp{};
    const MidiCCAssignment& fallback = inControllerConfig->assignments[index];
    return FromSlot(fallback, fallback.assigned ? fallback.paramId : -1);
}

std::int32_t ResolveMode(std::int32_t inMode, std::int32_t inGlobalMode)
{
    return inMode == kTakeOverGlobal ? inGlobalMode : inMode;
}

float DecodeLegacyRelative(float inIncoming)
{
    // NaN and negative values read as code 0.
    const float scaled = inIncoming * 128.0f;
    // Scaling by 128 and truncating recovers n from n / 127, with 127 capped: 65/127 scales to
    // about 65.5, reads as code 65 and decodes to 63/127, one step below the centre.
    const int code = scaled >= 127.0f ? 127 : (scaled > 0.0f ? static_cast<int>(scaled) : 0);
    if (code <= 63)
        return static_cast<float>(code + 64) / 127.0f;
    if (code == 64)
        return kCentre;
    return static_cast<float>(128 - code) / 127.0f;
}

bool Process(std::int32_t inMode, std::int32_t inGlobalMode, TakeOverState* ioState, float& ioValue,
             float inIncoming)
{
    const std::int32_t mode = ResolveMode(inMode, inGlobalMode);
    if (mode == kTakeOverLegacyRelative)
    {
        ioValue = DecodeLegacyRelative(inIncoming);
        return true;
    }
    if (mode == kTakeOverNone)
    {
        ioValue = inIncoming;
        return true;
    }
    if (!ioState)
        return false;

    TakeOverState& state = *ioState;
    const float current = ioValue;
    const float distance = inIncoming - current;
    bool result = false;

    // A hook lasts while the parameter still holds exactly the value left by the last call. Once
    // lost, it is judged afresh below in the same call.
    if (state.hooked == 1)
    {
        if (current == state.lastParamValue)
        {
            ioValue = inIncoming;
            result = true;
        }
        else
        {
            state.hooked = 0; // something else moved the parameter since
        }
    }
    if (!result)
    {
        if (std::fabs(distance) <= kHookWindow)
        {
            state.hooked = 1;
            ioValue = inIncoming;
            result = true;
        }
        else if (state.lastIncomingValue == inIncoming)
        {
            // A repeated value carries no movement, so there is nothing to cross or scale.
            result = false;
        }
        else if (mode == kTakeOverHook)
        {
            // A negative last value means none has arrived yet. The product is not positive when
            // the controller reached or crossed the parameter: from 0.4 to 0.6 around 0.5 gives
            // 0.1 * -0.1.
            if (state.lastIncomingValue >= 0.0f && distance * (state.lastIncomingValue - current) <= 0.0f)
            {
                state.hooked = 1;
                ioValue = inIncoming;
                result = true;
            }
        }
        else if (mode == kTakeOverScale)
        {
            if (state.lastIncomingValue >= 0.0f)
            {
                float value = current + ScaleStep(current, inIncoming, state.lastIncomingValue);
                value = std::max(std::min(value, 1.0f), 0.0f);
                // The step reached or passed the controller: from 0.5, with the controller going
                // from 0.42 to 0.52, it lands near 0.604, so the value becomes 0.52 and hooks.
                if (distance * (inIncoming - value) <= 0.0f)
                {
                    state.hooked = 1;
                    value = inIncoming;
                }
                ioValue = value;
                result = true;
            }
        }
    }
    // Stored on refusal too, since the next call needs this position to detect a crossing or
    // measure a movement.
    state.lastIncomingValue = inIncoming;
    state.lastParamValue = ioValue;
    return result;
}

bool Route(const SSlotLookUp& inSlot, std::int32_t inGlobalMode, TakeOverState* ioState, float inIncoming,
           float inCurrentValue, float& outValue)
{
    if (inSlot.paramId == -1)
        return false;
    const float span = inSlot.max - inSlot.min;
    // An inverted range works unchanged: with min 1 and max 0, 0.25 maps to 0.75.
    float mapped = inSlot.min + inIncoming * span;
    if (inSlot.takeOverMode == kTakeOverLegacyRelative)
        mapped = DecodeLegacyRelative(mapped);

    if (inSlot.isRelative)
    {
        // A range given upside down still bounds the value by its two ends.
        const float low = std::min(inSlot.min, inSlot.max);
        const float high = std::max(inSlot.min, inSlot.max);
        // Relative steps use the raw value, not mapped: 64/127 stands still, and 66/127 adds two
        // 127ths of the span.
        outValue = std::clamp(inCurrentValue + (inIncoming - kCentre) * span, low, high);
        return true;
    }
    // Answered here because mapped is already decoded; Process would decode it a second time. A
    // slot set to the global mode goes on to Process, which resolves the mode and decodes there if
    // needed.
    if (inSlot.takeOverMode == kTakeOverNone || inSlot.takeOverMode == kTakeOverLegacyRelative)
    {
        outValue = mapped;
        return true;
    }
    float value = inCurrentValue;
    if (!Process(inSlot.takeOverMode, inGlobalMode, ioState, value, mapped))
        return false;
    outValue = value;
    return true;
}

} // namespace MidiTakeOver
} // namespace JuceCorvaneLib
} // namespace Corvane
