#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace WrapperLib {

// An open MIDI output port.
class IMidiOutputPort
{
public:
    virtual ~IMidiOutputPort() = default;
    virtual void Send(const std::vector<std::uint8_t>& inBytes) = 0;
};

// The MIDI output devices of the system: names in the system's order (repeated names numbered
// " (1)", " (2)"...), opened by position in that list.
class IMidiOutputPorts
{
public:
    virtual ~IMidiOutputPorts() = default;
    virtual std::vector<std::string> GetDeviceNames() = 0;
    // Null when the device is gone or cannot be opened.
    virtual std::unique_ptr<IMidiOutputPort> Open(std::size_t inPosition) = 0;
};

// Nanoseconds of a steady clock; the epoch is the system's start, so the first reading is far from 0.
class IMidiClock
{
public:
    virtual ~IMidiClock() = default;
    virtual std::int64_t NowNs() const = 0;
};

// Waits between two messages on the thread that sends them.
class IMidiPacer
{
public:
    virtual ~IMidiPacer() = default;
    virtual void Pause(std::int64_t inNs) = 0;
};

// Where the hardware output finds its devices and its time.
struct MidiOutputSeams
{
    std::shared_ptr<IMidiOutputPorts> mPorts;
    std::shared_ptr<IMidiClock> mClock;
    std::shared_ptr<IMidiPacer> mPacer;

    // JUCE's MIDI outputs (the ALSA sequencer; none without it), the steady clock, real sleeps;
    // or what a test installed with OverrideDefault.
    static MidiOutputSeams Default();
    // Tests: what Default gives from now on; empty seams give back the real ones.
    static void OverrideDefault(const MidiOutputSeams& inSeams);
    // The same devices, listed but never opened.
    MidiOutputSeams ListingOnly() const;
};

} // namespace WrapperLib
} // namespace Corvane
