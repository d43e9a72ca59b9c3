#pragma once

#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"

#include <cstdint>
#include <string>

namespace Corvane::WrapperLib::Testing {

// The MIDI-assignment manager a UI builder needs: the controller's configuration size, and an
// assign mode that tests switch.
class TestMidiAssignmentManager : public JuceCorvaneLib::IMidiAssignmentManager
{
public:
    bool IsAfterTouchController(std::int32_t) override { return false; }
    bool IsPitchBendController(std::int32_t) override { return false; }
    bool CheckConfigDimensions(std::int32_t inChannels, std::int32_t inControllers) override
    {
        return inChannels == 16 && inControllers == 130;
    }
    bool IsMidiAssignModeOn() override { return mAssignMode; }
    std::uint32_t GetMidiAssignParamId() override { return 0x80000001u; }
    std::uint32_t GetMidiAssignmentChangedParamId() override { return 0x80000004u; }
    std::string GetParamName(std::uint32_t) override { return {}; }

    bool mAssignMode = false;
};

} // namespace Corvane::WrapperLib::Testing
