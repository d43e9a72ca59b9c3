#pragma once

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// How an incoming controller value reaches a parameter whose value differs from the controller.
enum TakeOverMode : std::int32_t
{
    kTakeOverNone = 0,           // every value sets the parameter
    kTakeOverHook = 1,           // moves it once the controller met or crossed its value
    kTakeOverScale = 2,          // follows the controller, scaled to reach the end together
    kTakeOverLegacyRelative = 3, // the value is a 7-bit relative step code
    kTakeOverGlobal = 4          // the manager's global mode
};

// One slot of a configuration: which parameter a (controller, channel) drives and how.
struct MidiCCAssignment
{
    bool assigned = false;
    std::int32_t paramId = 0; // -1: none
    std::int32_t isRelative = 0; // 1: relative steps
    std::uint8_t min = 0;        // 7-bit, 0..127
    std::uint8_t max = 0;        // 7-bit, 0..127
    std::int32_t takeOverMode = kTakeOverNone;

    // What every reader of a table takes for "drives a parameter".
    bool DrivesParam() const { return assigned && paramId != -1; }
};

// One named configuration: 16 channels x 130 controllers (0-127 control changes, 128 channel
// aftertouch, 129 pitch bend), channel-major. Zero throughout when new.
struct MidiAssignmentConfig
{
    static constexpr std::int32_t kNbChannels = 16;
    static constexpr std::int32_t kNbControllersPerChannel = 130;
    static constexpr std::int32_t kNbAssignableControllers = kNbChannels * kNbControllersPerChannel;
    static constexpr std::size_t kMaxNameBytes = 127;

    static constexpr std::int32_t kAfterTouchController = 128;
    static constexpr std::int32_t kPitchBendController = 129;

    char name[kMaxNameBytes + 1] = {};
    MidiCCAssignment assignments[kNbAssignableControllers] = {};

    // The slot of (controller, channel), unchecked.
    static constexpr std::int32_t GetIndex(std::int32_t inController, std::int32_t inChannel)
    {
        return inChannel * kNbControllersPerChannel + inController;
    }
    static constexpr bool IsInTable(std::int32_t inController, std::int32_t inChannel)
    {
        return inController >= 0 && inController < kNbControllersPerChannel && inChannel >= 0 &&
               inChannel < kNbChannels;
    }

    std::string GetName() const { return std::string(name); }
    // Stores at most kMaxNameBytes bytes of the text, cut before an incomplete UTF-8 character.
    void SetName(const std::string& inName);
};

// Text cut to at most inMaxBytes bytes without splitting a UTF-8 character.
std::string CutAtCharacterBoundary(const std::string& inText, std::size_t inMaxBytes);

// Take-over state of one slot, kept per manager (or per audio thread).
struct TakeOverState
{
    float lastIncomingValue = -1.0f; // negative: nothing seen yet
    float lastParamValue = -1.0f;    // the value this slot left behind last time
    std::uint32_t hooked = 0;        // 1 while the controller holds the parameter
};

} // namespace JuceCorvaneLib
} // namespace Corvane
