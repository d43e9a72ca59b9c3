#pragma once

#include "wrapperlib/src/VST2/vst2_abi.h"

#include <atomic>
#include <cstdint>

namespace Corvane {
namespace WrapperLib {

// The keyboard messages of hosts that show the plug-in's key states and key colours, sent through
// the VST 2 host's vendor-specific call. Such a call carries: index = the message code, value = 2
// (the byte count), pointer = the two bytes (note, then state or colour), opt = 0. Nothing is sent
// unless the host answered the can-do question positively; it is asked once.
//
// The host tells the plug-in that its view mode changed with the plug-in's vendor-specific opcode
// and index kViewModeChangedIndex; the wrapper forwards it to OnViewModeChanged.
class NKSHostNotifier
{
public:
    static constexpr std::int32_t kKeyStateCode = 19;
    static constexpr std::int32_t kKeyColourCode = 20;
    static constexpr const char* kCanDoText = "NIMKPIVendorSpecificCallbacks";
    static constexpr std::int32_t kViewModeChangedIndex = vst2::FourCC('K', 'b', 'V', 'm');

    NKSHostNotifier(vst2::Effect* inEffect, vst2::HostCallback inHost);

    // True when the host answered the can-do question with a positive value.
    bool HostSupportsNKSCallbacks();
    void SetKeyColour(std::uint8_t inNote, std::uint8_t inColour);
    // inState 1 pressed, 0 released.
    void SetKeyState(std::uint8_t inNote, std::uint8_t inState);
    // True once after the host changed its view mode; reading clears it.
    bool TakeViewModeChanged();
    void OnViewModeChanged();

private:
    void Send(std::int32_t inCode, std::uint8_t inNote, std::uint8_t inByte);

    enum class Answer : int { kNotAsked, kYes, kNo };

    vst2::Effect* mEffect;
    vst2::HostCallback mHost;
    std::atomic<Answer> mSupported{Answer::kNotAsked};
    std::atomic<bool> mViewModeChanged{false};
};

} // namespace WrapperLib
} // namespace Corvane
