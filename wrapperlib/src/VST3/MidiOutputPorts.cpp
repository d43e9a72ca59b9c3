/*
 * Supplies the MIDI sending code with devices, a clock and a way to wait, each behind an interface
 * so that tests can replace them. Default returns the installed override if it has ports, else new
 * objects based on JUCE and the standard library. A caller lists the devices first and then opens
 * one by its position in that list.
 */
#include "wrapperlib/src/VST3/MidiOutputPorts.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace Corvane {
namespace WrapperLib {

namespace {

class JuceMidiOutputPort : public IMidiOutputPort
{
public:
    explicit JuceMidiOutputPort(std::unique_ptr<juce::MidiOutput> inOutput) : mOutput(std::move(inOutput)) {}

    void Send(const std::vector<std::uint8_t>& inBytes) override
    {
        // The time stamp of 0.0 has no effect, since sendMessageNow sends at once on the calling
        // thread.
        mOutput->sendMessageNow(juce::MidiMessage(inBytes.data(), static_cast<int>(inBytes.size()), 0.0));
    }

private:
    std::unique_ptr<juce::MidiOutput> mOutput;
};

// JUCE reaches MIDI outputs here only through the ALSA sequencer: no sequencer, no devices.
class JuceMidiOutputPorts : public IMidiOutputPorts
{
public:
    std::vector<std::string> GetDeviceNames() override
    {
        // Kept for Open: until the names have been listed once, this array is empty and every
        // position is refused.
        mDevices = juce::MidiOutput::getAvailableDevices();
        // Numbering changes names but not order or count, so position i still means mDevices[i].
        // Two devices called "Synth" become "Synth (1)" and "Synth (2)".
        juce::StringArray names;
        for (const juce::MidiDeviceInfo& device : mDevices)
            names.add(device.name);
        // As MidiOutput::getDevices numbers them.
        names.appendNumbersToDuplicates(true, true);
        std::vector<std::string> result;
        for (const juce::String& name : names)
            result.push_back(name.toStdString());
        return result;
    }

    std::unique_ptr<IMidiOutputPort> Open(std::size_t inPosition) override
    {
        if (inPosition >= static_cast<std::size_t>(mDevices.size()))
            return nullptr;
        // Opened by identifier, so a device list that has changed since the listing does not shift
        // the choice to a neighbour.
        std::unique_ptr<juce::MidiOutput> output =
            juce::MidiOutput::openDevice(mDevices[static_cast<int>(inPosition)].identifier);
        if (!output)
            return nullptr;
        return std::make_unique<JuceMidiOutputPort>(std::move(output));
    }

private:
    // The list the positions refer to: the one last given out.
    juce::Array<juce::MidiDeviceInfo> mDevices;
};

// Refuses to open with the same null as a missing device, so callers need no separate case.
class ListingOnlyPorts : public IMidiOutputPorts
{
public:
    explicit ListingOnlyPorts(std::shared_ptr<IMidiOutputPorts> inPorts) : mPorts(std::move(inPorts)) {}
    std::vector<std::string> GetDeviceNames() override { return mPorts->GetDeviceNames(); }
    std::unique_ptr<IMidiOutputPort> Open(std::size_t /*inPosition*/) override { return nullptr; }

private:
    std::shared_ptr<IMidiOutputPorts> mPorts;
};

class SteadyMidiClock : public IMidiClock
{
public:
    std::int64_t NowNs() const override
    {
        // A steady clock never runs backwards, so the difference of two readings is never
        // negative.
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

class SleepingPacer : public IMidiPacer
{
public:
    void Pause(std::int64_t inNs) override { std::this_thread::sleep_for(std::chrono::nanoseconds(inNs)); }
};

// A local static is built on first use, so the lock is ready even for calls made during static
// initialisation.
std::mutex& DefaultLock()
{
    static std::mutex lock;
    return lock;
}

MidiOutputSeams& Overridden()
{
    static MidiOutputSeams seams;
    return seams;
}

} // namespace

MidiOutputSeams MidiOutputSeams::Default()
{
    {
        std::lock_guard<std::mutex> lock(DefaultLock());
        // Only mPorts decides: an override with just a clock is ignored, and one with ports is
        // returned as it is, null members included.
        if (Overridden().mPorts)
            return Overridden();
    }
    return MidiOutputSeams{std::make_shared<JuceMidiOutputPorts>(), std::make_shared<SteadyMidiClock>(),
                           std::make_shared<SleepingPacer>()};
}

void MidiOutputSeams::OverrideDefault(const MidiOutputSeams& inSeams)
{
    std::lock_guard<std::mutex> lock(DefaultLock());
    Overridden() = inSeams;
}

MidiOutputSeams MidiOutputSeams::ListingOnly() const
{
    return MidiOutputSeams{std::make_shared<ListingOnlyPorts>(mPorts), mClock, mPacer};
}

} // namespace WrapperLib
} // namespace Corvane
