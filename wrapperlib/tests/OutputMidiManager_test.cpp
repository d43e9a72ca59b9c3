// The hardware output on fake devices, clock and pacer: which controller and port are chosen, the
// opening actions, the messages each action sends for a change and its reason, and the queue that
// sends them in order, paced, off the caller's thread.

#include "wrapperlib/tests/FakeMidiOutput.h"

#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/ExpMidiMessage.h"
#include "wrapperlib/src/VST3/MidiSendQueue.h"
#include "wrapperlib/src/VST3/OutputMidiManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {
namespace OutputMidiManager_test {

namespace {

using namespace Corvane::WrapperLib;
using test::Bytes;
using test::BytesOf;
using Messages = std::vector<std::vector<std::uint8_t>>;

// Drives an output manager with parameter changes and compares the bytes that reach fake devices.
// Load reads a description, which selects the default controller, opens its port and queues the
// opening actions; Change then reports a value with its reason, and Sent flushes the queue,
// returns the messages and clears them. Since messages leave on another thread, nothing may be
// checked before a flush. The queue's limit is tested apart from the manager, with a port that
// blocks until it is released.
constexpr std::uint32_t kGain = 10;
constexpr std::uint32_t kMode = 11;
constexpr std::uint32_t kLabel = 12;

std::uint32_t NameToId(const std::string& inName)
{
    static const std::map<std::string, std::uint32_t> params = {{"Gain", kGain}, {"Mode", kMode}, {"Label", kLabel}};
    const auto it = params.find(inName);
    return it == params.end() ? 0xFFFFFFFFu : it->second;
}

// The digit in these helper names is the protocol version: 1 builds with ExpMidiMessage32, 2 with
// ExpMidiMessage49. Expected bytes come from the same builders the document includes for the
// manager, so these tests check which message is sent with which item and value; the byte layout
// is pinned only where the bytes are written out.
std::vector<std::uint8_t> Value1(int inItem, int inValue) { return BytesOf(ExpMidiMessage32::BuildSetValue(inItem, inValue)); }
std::vector<std::uint8_t> Value2(int inItem, int inValue) { return BytesOf(ExpMidiMessage49::BuildSetValue(inItem, inValue)); }
std::vector<std::uint8_t> Led1(int inItem, int inValue) { return BytesOf(ExpMidiMessage32::BuildSetLed(inItem, inValue)); }
std::vector<std::uint8_t> Colour(int inItem, int inValue) { return BytesOf(ExpMidiMessage49::BuildSetLedColor(inItem, inValue)); }
std::vector<std::uint8_t> Text(const char* inLine1, const char* inLine2)
{
    return BytesOf(ExpMidiMessage49::BuildDisplayText(inLine1, inLine2));
}

// Stores exactly the characters, without a terminating zero, so a text can contain zero bytes or
// be empty.
ParamValue TextValue(const std::string& inText)
{
    ParamValue value;
    value.SetData(inText.data(), inText.size());
    return value;
}

class OutputMidiManagerTest : public ::testing::Test
{
protected:
    void Load(const std::string& inControllers, const std::string& inDefault = "Pad")
    {
        // ASSERT_TRUE returns only from this function, so the test that called it goes on after a
        // failure.
        ASSERT_TRUE(mManager.LoadFromString(
            "<rootnode><defaultcontroller name=\"" + inDefault + "\"/>" + inControllers + "</rootnode>", NameToId));
    }
    // "Pad" on "Pad Out" with the given actions, opened.
    void LoadPad(const std::string& inActions)
    {
        Load("<controller name=\"Pad\" midiname=\"Pad Out\">" + inActions + "</controller>");
        ASSERT_TRUE(mManager.IsOutputOpen());
        // Discards the opening messages, so that the next Sent holds only what the test's own
        // changes caused.
        Sent();
    }
    void Change(std::uint32_t inId, const ParamValue& inValue, std::uint32_t inReason = ChangeReason::kController)
    {
        mManager.OnParamChanged(inId, inValue, inReason);
    }
    // What reached the devices since the last call.
    Messages Sent()
    {
        // Waits for the queue to empty; without it a message still on its way would be absent here
        // and turn up in the next call.
        mManager.Flush();
        const Messages bytes = mFake.mPorts->SentBytes();
        mFake.mPorts->ClearSent();
        return bytes;
    }

    // Declared before the manager, which is built from its seams and must be destroyed first.
    test::FakeMidiOutput mFake;
    OutputMidiManager mManager{nullptr, mFake.Seams()};

    // "Keys A" is absent on purpose: tests use it as the output that cannot be opened. The manager
    // exists already, but it looks at the devices only when it selects a controller.
    void SetUp() override { mFake.mPorts->SetDevices({"Other", "Pad Out", "Keys B"}); }
};

TEST_F(OutputMidiManagerTest, TheFirstPresentOutputIsOpenedAndItsOpeningActionsSentOnce)
{
    // "Keys A" is not among the devices, so the search goes on to "Keys B" at position 1, and the
    // input at the same position, "In B", goes with it.
    Load(R"(<controller name="Keys" midiname="Keys A" midiname="Keys B" inputname="In A" inputname="In B">
              <action type="set_led" version="1" init="" itemid="4"/>
              <action type="set_value" version="2" init="" itemid="5" onvalue="9"/>
            </controller>)",
         "Keys");
    EXPECT_TRUE(mManager.IsOutputOpen());
    EXPECT_EQ(mFake.mPorts->Opened(), (std::vector<std::string>{"Keys B"}));
    EXPECT_EQ(mManager.FindController("Keys").selectedOutput, 1);
    EXPECT_EQ(mManager.GetCurrentInputName(), "In B");
    EXPECT_EQ(mManager.GetCurrentOutputName(), "In B");
    // The first action has no onvalue and sends 0x7F, the second sends its fixed 9; each uses the
    // message format of its own version.
    EXPECT_EQ(Sent(), (Messages{Led1(4, 0x7F), Value2(5, 9)}));

    // Selecting it again reopens it and sends them again; an unknown name leaves no port.
    mManager.SelectController("Keys");
    EXPECT_EQ(Sent(), (Messages{Led1(4, 0x7F), Value2(5, 9)}));
    mManager.SelectController("Nobody");
    EXPECT_FALSE(mManager.IsOutputOpen());
    EXPECT_TRUE(mManager.GetCurrentControllerName() == "");
    EXPECT_TRUE(mManager.GetCurrentInputName().empty());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(OutputMidiManagerTest, SelectingByInputNameOpensThatPositionUnlessItIsInUse)
{
    Load(R"(<controller name="Pad" midiname="Pad Out" inputname="Pad In"/>
            <controller name="Keys" midiname="Keys A" midiname="Keys B" inputname="In A" inputname="In B">
              <action type="set_led" version="1" init="" itemid="4"/></controller>)");
    // "Pad" was opened by the load, so asking for its input again returns false and must not open
    // the port a second time, as the unchanged count shows.
    EXPECT_FALSE(mManager.SelectControllerByInputName("Pad In")) << "in use";
    EXPECT_EQ(mFake.mPorts->Opened().size(), 1u);
    EXPECT_FALSE(mManager.SelectControllerByInputName("Unknown"));

    // "In B" is at position 1, so the output at position 1, "Keys B", is opened and the opening
    // actions follow.
    EXPECT_TRUE(mManager.SelectControllerByInputName("In B"));
    EXPECT_EQ(mManager.GetCurrentControllerName(), "Keys");
    EXPECT_EQ(mFake.mPorts->Opened().back(), "Keys B");
    EXPECT_EQ(Sent(), (Messages{Led1(4, 0x7F)}));

    // A position whose device is absent opens nothing.
    EXPECT_TRUE(mManager.SelectControllerByInputName("In A"));
    // The call above still returned true, so the result tells that a controller was selected, not
    // that a port is open. "Keys B" is present, but a choice by input name does not fall back to
    // another position.
    EXPECT_FALSE(mManager.IsOutputOpen());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(OutputMidiManagerTest, TheConnectedControllerIsTheFirstWithAPresentOutput)
{
    // "Silent" matches through its second output and comes first in the document, so it wins over
    // "Pad", whose device is present as well.
    Load(R"(<controller name="Silent" midiname="Nope" midiname="Keys B" openoutput="0"/>
            <controller name="Pad" midiname="Pad Out"/>)");
    EXPECT_EQ(mManager.FindConnectedControllerName(), "Silent") << "openoutput is not consulted";
    // The devices are asked for at each call, so the answer changes without a reload.
    mFake.mPorts->SetDevices({"Pad Out"});
    EXPECT_EQ(mManager.FindConnectedControllerName(), "Pad");
    mFake.mPorts->SetDevices({});
    EXPECT_EQ(mManager.FindConnectedControllerName(), "");

    // A controller without output opens no port even when its device is there.
    mFake.mPorts->SetDevices({"Keys B"});
    mManager.SelectController("Silent");
    EXPECT_FALSE(mManager.IsOutputOpen());
    EXPECT_EQ(mManager.GetCurrentInputName(), "Nope");
}

TEST_F(OutputMidiManagerTest, VanishedDevicesAndFailingOpensLeaveNoPortAndSendNothing)
{
    Load(R"(<controller name="Pad" midiname="Pad Out"><action type="set_value" version="1" param="Gain" itemid="3"/></controller>)");
    ASSERT_TRUE(mManager.IsOutputOpen());
    // Left in the queue without a flush, so that the device disappears while a message is under
    // way.
    Change(kGain, ParamValue(1.0f));
    mFake.mPorts->SetDevices({});
    mManager.SelectController("Pad");
    EXPECT_FALSE(mManager.IsOutputOpen());
    Change(kGain, ParamValue(0.0f));
    // Only the change to 1.0 shows up, as 0x7F. The change to 0.0 came when no port was open and
    // was not queued; it would have added a message with value 0.
    EXPECT_EQ(Sent(), (Messages{Value1(3, 0x7F)})) << "the message queued before the device went still goes";
    EXPECT_EQ(mFake.mPorts->OpenPorts(), 0) << "the port closes after its last message";

    mFake.mPorts->SetDevices({"Pad Out"});
    mFake.mPorts->FailOpening("Pad Out");
    mManager.SelectController("Pad");
    EXPECT_FALSE(mManager.IsOutputOpen());
    // The device is listed, so position 0 is chosen before opening fails. A chosen position
    // therefore does not mean an open port; IsOutputOpen tells that.
    EXPECT_EQ(mManager.FindController("Pad").selectedOutput, 0);
    Change(kGain, ParamValue(1.0f));
    EXPECT_TRUE(Sent().empty());
}

struct ValueCase
{
    const char* mText;
    std::string mAction;
    float mValue;
    Messages mExpected;
};

TEST_F(OutputMidiManagerTest, EachActionSendsItsMessagesForAValue)
{
    // A value is scaled to 7 bits: 0.5 sends 0x40 and 1.0 stops at 0x7F. A LED is lit only above
    // one half. In a list the value picks an entry: with three entries 0.9 picks the last and 0.5
    // the middle one. A value or LED list first sends 0 to each real item and then the on value to
    // the picked one, so 0.9 gives 3 off, 7 off, 7 on; if the pick is all_items_off, nothing
    // follows the zeros.
    const std::vector<ValueCase> cases = {
        {"value half", R"(<action type="set_value" version="1" param="Gain" itemid="12"/>)", 0.5f, {Bytes({0xF0, 0, 0x4A, 0x3C, 2, 2, 3, 0x0C, 0x40, 0xF7})}},
        {"value full is limited", R"(<action type="set_value" version="1" param="Gain" itemid="12"/>)", 1.0f, {Value1(12, 0x7F)}},
        {"value zero", R"(<action type="set_value" version="1" param="Gain" itemid="12"/>)", 0.0f, {Value1(12, 0)}},
        {"value fixed", R"(<action type="set_value" version="2" param="Gain" itemid="12" onvalue="100"/>)", 0.2f, {Value2(12, 0x64)}},
        {"led on", R"(<action type="set_led" version="1" param="Gain" itemid="5"/>)", 0.6f, {Led1(5, 0x7F)}},
        {"led off at half", R"(<action type="set_led" version="1" param="Gain" itemid="5"/>)", 0.5f, {Led1(5, 0)}},
        {"value list last", R"(<action type="set_value" version="1" param="Mode"><item itemid="3"/><item all_items_off="1"/><item itemid="7"/></action>)",
         0.9f, {Value1(3, 0), Value1(7, 0), Value1(7, 0x7F)}},
        {"value list all off", R"(<action type="set_value" version="1" param="Mode"><item itemid="3"/><item all_items_off="1"/><item itemid="7"/></action>)",
         0.5f, {Value1(3, 0), Value1(7, 0)}},
        {"led list", R"(<action type="set_led" version="1" param="Mode" onvalue="9"><item itemid="3"/><item itemid="7"/></action>)",
         0.1f, {Led1(3, 0), Led1(7, 0), Led1(3, 9)}},
        {"colour list", R"(<action type="set_led_color" version="2" param="Mode" onvalue="5"><item itemid="3"/><item itemid="7"/></action>)",
         0.0f, {Colour(3, 5), Colour(7, 5)}},
        {"colour item", R"(<action type="set_led_color" version="2" param="Gain" itemid="4" onvalue="5"/>)", 0.3f, {Colour(4, 0)}},
        {"item 0 sends nothing", R"(<action type="set_value" version="1" param="Gain" itemid="0"/>)", 0.7f, {}},
        {"current values need parameters", R"(<action type="send_current_values" param="Gain"/>)", 1.0f, {}},
    };
    for (const ValueCase& c : cases)
    {
        // Loading again for each case replaces the action of the case before, which would
        // otherwise answer too.
        LoadPad(c.mAction);
        // The parameter to change is read from the action's text, so a new case must name either
        // "Mode" or "Gain".
        Change(c.mAction.find("\"Mode\"") != std::string::npos ? kMode : kGain, ParamValue(c.mValue));
        EXPECT_EQ(Sent(), c.mExpected) << c.mText;
    }
}

TEST_F(OutputMidiManagerTest, DisplayTextsAreCutIntoTwoLinesWithinTheValuesBytes)
{
    LoadPad(R"(<action type="lcd" version="2" param="Label"/>)");
    // A line ends at a newline or after 16 characters, and the second is padded with blanks to 16.
    // The 20 letters split into 16 and 4, and a third line is dropped. A zero byte ends its line
    // but not the text: "\0\nAB" still shows AB on line two. When both lines are empty, nothing is
    // sent.
    const std::vector<std::pair<std::string, Messages>> cases = {
        {"Cutoff:\n440 Hz", {Text("Cutoff:", "440 Hz          ")}},
        {"ABCDEFGHIJKLMNOPQRST", {Text("ABCDEFGHIJKLMNOP", "QRST            ")}},
        {"One\nTwo\nThree", {Text("One", "Two             ")}},
        {"\nSecond", {Text("", "Second          ")}},
        {std::string("\0\nAB", 4), {Text("", "AB              ")}},
        {std::string("\0\n\0", 3), {}},
        {"", {}},
    };
    for (const auto& c : cases)
    {
        Change(kLabel, TextValue(c.first));
        EXPECT_EQ(Sent(), c.second) << c.first;
    }
    // The value's kind matters, not only the parameter: the same action that shows a text ignores
    // a number.
    Change(kLabel, ParamValue(0.5f));
    EXPECT_TRUE(Sent().empty()) << "a float is no text";
}

TEST_F(OutputMidiManagerTest, ChangesFromTheControllerAreNotEchoedForFiftyMilliseconds)
{
    // Three actions on one parameter differ only in their mode, and the item number in a message
    // tells which of them sent it.
    LoadPad(R"(<action type="set_value" version="1" param="Gain" itemid="1"/>
               <action type="set_value" version="1" param="Gain" itemid="2" transmitfromcc="1"/>
               <action type="set_value" version="1" param="Gain" itemid="3" onlyfromcc="1"/>)");
    const ParamValue value(1.0f);
    Change(kGain, value, ChangeReason::kStoreDirect);
    Change(kGain, value, ChangeReason::kNotifyOnly);
    EXPECT_TRUE(Sent().empty()) << "host values and take-over positions";

    Change(kGain, value, ChangeReason::kController);
    // An ordinary change reaches the normal action and the transmitfromcc one; onlyfromcc stays
    // silent.
    EXPECT_EQ(Sent(), (Messages{Value1(1, 0x7F), Value1(2, 0x7F)}));

    Change(kGain, value, ChangeReason::kMidiController);
    // A change from the hardware skips the normal action, which would echo it, and reaches the
    // other two. It also starts the waiting time.
    EXPECT_EQ(Sent(), (Messages{Value1(2, 0x7F), Value1(3, 0x7F)}));
    mFake.mClock->AdvanceMs(45);
    Change(kGain, value, ChangeReason::kController);
    EXPECT_EQ(Sent(), (Messages{Value1(2, 0x7F)})) << "within the window of the normal action";
    // Now 51 ms have passed since the hardware change. Item 1 answers again, which also shows that
    // the silenced change at 45 ms did not restart the waiting time; otherwise only 6 ms would
    // have passed.
    mFake.mClock->AdvanceMs(6);
    Change(kGain, value, ChangeReason::kController);
    EXPECT_EQ(Sent(), (Messages{Value1(1, 0x7F), Value1(2, 0x7F)}));
}

TEST_F(OutputMidiManagerTest, MessagesLeaveInOrderAtLeastOneMillisecondApartWithoutBlockingTheCaller)
{
    LoadPad(R"(<action type="set_value" version="1" param="Gain" itemid="1"/>
               <action type="set_led" version="1" param="Gain" itemid="2"/>)");
    Messages expected;
    // Two actions answer each change, so 50 changes give 100 messages, alternating between all off
    // and all on.
    for (int i = 0; i < 50; ++i)
    {
        const float value = static_cast<float>(i % 2);
        Change(kGain, ParamValue(value));
        expected.push_back(Value1(1, i % 2 ? 0x7F : 0));
        expected.push_back(Led1(2, i % 2 ? 0x7F : 0));
    }
    // Sent is not used here, since it returns only the bytes and the times are needed too.
    mManager.Flush();
    const std::vector<test::SentMessage> sent = mFake.mPorts->Sent();
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t i = 0; i < sent.size(); ++i)
    {
        EXPECT_EQ(sent[i].mBytes, expected[i]) << i;
        // The first message has no predecessor to keep a distance from.
        if (i > 0)
        {
            EXPECT_GE(sent[i].mTimeNs - sent[i - 1].mTimeNs, MidiSendQueue::kSpacingNs) << i;
        }
    }
    // The pauses between messages must fall on the sending thread; a pause on this one would hold
    // up whoever reports a change.
    EXPECT_FALSE(mFake.mPacer->mCallerThreadPaused.load());
}

// A port whose first send waits for the test: the messages pushed meanwhile wait in the queue.
class HeldPort final : public IMidiOutputPort
{
public:
    void Send(const std::vector<std::uint8_t>& inBytes) override
    {
        // Waiting on the condition gives up the lock, so the test can call WaitEntered, Release
        // and Sent while a send is held here.
        std::unique_lock<std::mutex> lock(mLock);
        mEntered = true;
        mChanged.notify_all();
        // mReleased is never reset, so after the release later sends pass without waiting.
        mChanged.wait(lock, [this] { return mReleased; });
        // Only the first byte is kept, which suffices because the queue test sends one-byte
        // messages that carry their number.
        mSent.push_back(inBytes.front());
    }
    bool WaitEntered()
    {
        std::unique_lock<std::mutex> lock(mLock);
        // The limit of five seconds turns a send that never starts into a failed test instead of a
        // hang.
        return mChanged.wait_for(lock, std::chrono::seconds(5), [this] { return mEntered; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(mLock);
        mReleased = true;
        mChanged.notify_all();
    }
    std::vector<std::uint8_t> Sent()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mSent;
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    bool mEntered = false;
    bool mReleased = false;
    std::vector<std::uint8_t> mSent;
};

// More messages than a second of the pace while the port is busy: the oldest waiting ones go, the
// latest are sent, so a flush (at terminate, under the controller's lock) stays bounded.
TEST(OutputMidiQueue, PastASecondOfWaitingMessagesTheOldestAreDropped)
{
    // The pacer gets the same clock as the queue, so both work with one time.
    auto clock = std::make_shared<test::FakeMidiClock>();
    auto pacer = std::make_shared<test::FakeMidiPacer>(clock);
    auto port = std::make_shared<HeldPort>();
    MidiSendQueue queue(clock, pacer);
    const std::size_t extra = 25;
    // One message is held in the port, kMaxWaiting fill the queue, and 25 more must push out older
    // ones.
    const std::size_t pushed = 1 + MidiSendQueue::kMaxWaiting + extra;
    queue.Push(port, {0});
    // The first message has to be out of the queue before the rest are pushed. If it were still
    // waiting, it would count towards the limit and be dropped itself, making 26 drops instead of
    // 25.
    ASSERT_TRUE(port->WaitEntered());
    for (std::size_t i = 1; i < pushed; ++i)
        queue.Push(port, {static_cast<std::uint8_t>(i % 256)});
    // Counted while the port is still held, so no message can have made room by leaving.
    EXPECT_EQ(queue.GetDropped(), extra);
    // Must come before the flush, which waits for the queue to empty and could not finish with the
    // port held.
    port->Release();
    queue.Flush();
    const std::vector<std::uint8_t> sent = port->Sent();
    ASSERT_EQ(sent.size(), 1 + MidiSendQueue::kMaxWaiting);
    EXPECT_EQ(sent.front(), 0);
    // Messages 1 to 25 were dropped, so number 26 directly follows the held message 0.
    EXPECT_EQ(sent[1], static_cast<std::uint8_t>((1 + extra) % 256)) << "the oldest waiting went first";
    // The newest message survives, so the device ends up with the latest state. Numbers wrap at
    // 256 to fit one byte, hence the remainder.
    EXPECT_EQ(sent.back(), static_cast<std::uint8_t>((pushed - 1) % 256));
}

TEST(OutputMidiManagerText, MessagesPrintAsLowercaseHexBytes)
{
    // Item 3 and value 100 are the 03 and 64 just before the closing f7. A blank follows each
    // byte, the last one included, and each has two digits.
    EXPECT_EQ(OutputMidiManager::MessageToString(ExpMidiMessage32::BuildSetValue(3, 100)),
              "f0 00 4a 3c 02 02 03 03 64 f7 ");
}

} // namespace

} // namespace OutputMidiManager_test
} // namespace
