#pragma once

#include <cstdint>

namespace Corvane {
namespace WrapperLib {

// Turns values of the host-visible MIDI controller parameters into changes of the parameters
// assigned to them. Audio thread only: no allocation, lock, log or throw.
class IMidiControllerRouter
{
public:
    virtual ~IMidiControllerRouter() = default;

    // Around the host changes of one processing call.
    virtual void BeginMidiRouting() = 0;
    virtual void EndMidiRouting() = 0;

    // A host change of slot inSlot (global id inParamId, value inValue): true with the global id
    // of a host-visible parameter of the same slot and its new value when the change is a MIDI
    // controller value that moves it.
    virtual bool RouteMidiControllerValue(std::uint32_t inSlot, std::uint32_t inParamId, float inValue,
                                          std::uint32_t& outTargetId, float& outTargetValue) = 0;

protected:
    IMidiControllerRouter() = default;
};

} // namespace WrapperLib
} // namespace Corvane
