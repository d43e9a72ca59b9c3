// The hardware output on the system's MIDI devices, which JUCE reaches through the ALSA sequencer:
// without one nothing is listed or opened; with one, a port of a client of this test stands in
// for the hardware controller and receives its messages.

#include "wrapperlib/tests/FakeMidiOutput.h"

#include "wrapperlib/src/VST3/ExpMidiMessage.h"
#include "wrapperlib/src/VST3/OutputMidiManager.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace MidiOutputDevices_test {

namespace {

using namespace Corvane::WrapperLib;

// Checks the output manager against real MIDI ports instead of the fakes. The two tests skip on
// opposite conditions, so a machine runs one or the other depending on whether the sequencer
// device exists. Where it exists, the test first creates a port of its own, then loads a
// controller description whose midiname is that port's name. Loading chooses and opens the port
// and queues the opening action, flushing pushes it out, and the test reads the SysEx bytes back
// from its own client.
constexpr const char* kSequencer = "/dev/snd/seq";

// Answers every name as unknown. That is enough here because the single action of PadController
// runs at init and names no parameter.
std::uint32_t NoParameters(const std::string&)
{
    return 0xFFFFFFFFu;
}

// The port name goes into the XML unescaped, so it must hold no quote, ampersand or angle bracket.
std::string PadController(const std::string& inPort)
{
    return "<rootnode><defaultcontroller name=\"Pad\"/><controller name=\"Pad\" midiname=\"" + inPort +
           "\"><action type=\"set_led\" version=\"1\" init=\"1\" itemid=\"4\"/></controller></rootnode>";
}

TEST(MidiOutputDevices, WithoutASequencerNothingIsListedOrOpened)
{
    if (std::filesystem::exists(kSequencer))
        GTEST_SKIP() << "an ALSA sequencer is present (" << kSequencer << "): its devices are listed";
    const MidiOutputSeams seams = MidiOutputSeams::Default();
    EXPECT_TRUE(seams.mPorts->GetDeviceNames().empty());
    EXPECT_EQ(seams.mPorts->Open(0), nullptr);

    // The description itself is valid, so loading succeeds; only the search for a device comes
    // back empty.
    OutputMidiManager manager(nullptr, seams);
    ASSERT_TRUE(manager.LoadFromString(PadController("Pad Out"), NoParameters));
    EXPECT_EQ(manager.FindConnectedControllerName(), "");
    EXPECT_FALSE(manager.IsOutputOpen());
}

// A sequencer client of its own with one port that others write to, as a device's input is.
class SequencerPort
{
public:
    explicit SequencerPort(const char* inName)
    {
        // Non-blocking mode is what lets Receive drain the events and then return to its deadline
        // check; a blocking read would wait for an event that may not come.
        if (snd_seq_open(&mSequencer, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0)
        {
            mSequencer = nullptr;
            return;
        }
        snd_seq_set_client_name(mSequencer, inName);
        // The write and subscribe-write capabilities let other clients find this port as a
        // destination and connect to it. On failure the result is negative, which IsOpen reports.
        mPort = snd_seq_create_simple_port(mSequencer, inName, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                           SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    }
    ~SequencerPort()
    {
        if (mSequencer)
            snd_seq_close(mSequencer);
    }
    SequencerPort(const SequencerPort&) = delete;
    SequencerPort& operator=(const SequencerPort&) = delete;

    bool IsOpen() const { return mSequencer && mPort >= 0; }

    // The SysEx bytes received, once inCount have come or the deadline passed.
    std::vector<std::uint8_t> Receive(std::size_t inCount, std::chrono::milliseconds inTimeout)
    {
        std::vector<pollfd> polls(static_cast<std::size_t>(snd_seq_poll_descriptors_count(mSequencer, POLLIN)));
        snd_seq_poll_descriptors(mSequencer, polls.data(), static_cast<unsigned>(polls.size()), POLLIN);
        const auto deadline = std::chrono::steady_clock::now() + inTimeout;
        std::vector<std::uint8_t> bytes;
        // The deadline is fixed once before the loop, so wake-ups without SysEx do not extend the
        // wait. On a timeout the bytes gathered so far are returned, and the caller's comparison
        // shows what is lacking.
        while (bytes.size() < inCount)
        {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            if (poll(polls.data(), polls.size(), static_cast<int>(left.count())) <= 0)
                continue;
            snd_seq_event_t* event = nullptr;
            // One wake-up can stand for several events, so all are read until the call gives a
            // negative result.
            while (snd_seq_event_input(mSequencer, &event) >= 0 && event)
            {
                if (event->type == SND_SEQ_EVENT_SYSEX)
                {
                    // The data belongs to the event and one message may arrive in several pieces,
                    // so each piece is copied to the end before the next read.
                    const auto* data = static_cast<const std::uint8_t*>(event->data.ext.ptr);
                    bytes.insert(bytes.end(), data, data + event->data.ext.len);
                }
                event = nullptr;
            }
        }
        return bytes;
    }

private:
    snd_seq_t* mSequencer = nullptr;
    int mPort = -1;
};

TEST(MidiOutputDevices, AControllerOnASequencerPortReceivesItsOpeningActions)
{
    if (!std::filesystem::exists(kSequencer))
        GTEST_SKIP() << "no ALSA sequencer (" << kSequencer << "): no real MIDI port to send to";
    // The port must exist before the description is loaded, since loading looks for it among the
    // present devices.
    SequencerPort device("Tolva Test Pad");
    ASSERT_TRUE(device.IsOpen());

    OutputMidiManager manager(nullptr, MidiOutputSeams::Default());
    ASSERT_TRUE(manager.LoadFromString(PadController("Tolva Test Pad"), NoParameters));
    ASSERT_TRUE(manager.IsOutputOpen());
    manager.Flush();
    // The action has no onvalue, so item 4 is lit with 0x7F.
    const std::vector<std::uint8_t> expected = test::BytesOf(ExpMidiMessage32::BuildSetLed(4, 0x7F));
    EXPECT_EQ(device.Receive(expected.size(), std::chrono::seconds(5)), expected);
}

} // namespace

} // namespace MidiOutputDevices_test
} // namespace
