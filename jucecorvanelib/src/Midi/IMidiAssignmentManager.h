#pragma once

#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// A MIDI assignment store tied to a host side: the edit controller, the audio component or the
// stand-alone harness each answer these for their own side.
class IMidiAssignmentManager : public MidiConfigManager
{
public:
    ~IMidiAssignmentManager() override = default;

    virtual bool IsAfterTouchController(std::int32_t inController) = 0;
    virtual bool IsPitchBendController(std::int32_t inController) = 0;
    // The host side was built for the same table size.
    virtual bool CheckConfigDimensions(std::int32_t inNbChannels, std::int32_t inNbControllersPerChannel) = 0;
    virtual bool IsMidiAssignModeOn() = 0;
    virtual std::uint32_t GetMidiAssignParamId() = 0;
    virtual std::uint32_t GetMidiAssignmentChangedParamId() = 0;
    virtual std::string GetParamName(std::uint32_t inParamId) = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
