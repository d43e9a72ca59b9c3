#pragma once

// A MIDI-assignment service that only answers: enough for a control to paint its assign overlay.
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"

#include <cstdint>
#include <string>

namespace testsupport {
namespace gui {

class QuietMidiManager : public Corvane::JuceCorvaneLib::IMidiAssignmentManager
{
public:
    bool IsAfterTouchController(std::int32_t) override { return false; }
    bool IsPitchBendController(std::int32_t) override { return false; }
    bool CheckConfigDimensions(std::int32_t, std::int32_t) override { return true; }
    bool IsMidiAssignModeOn() override { return false; }
    std::uint32_t GetMidiAssignParamId() override { return 0; }
    std::uint32_t GetMidiAssignmentChangedParamId() override { return 0; }
    std::string GetParamName(std::uint32_t) override { return {}; }
};

// An empty configuration stored under the name (stored configurations carry their own name),
// made current when asked.
inline void StoreEmptyConfig(Corvane::JuceCorvaneLib::MidiConfigManager& ioManager, const std::string& inName,
                             bool inMakeCurrent = false)
{
    Corvane::JuceCorvaneLib::MidiAssignmentConfig config;
    config.SetName(inName);
    ioManager.SaveConfig(inName, config);
    if (inMakeCurrent)
        ioManager.SetCurrentConfig(inName);
}

} // namespace gui
} // namespace testsupport
