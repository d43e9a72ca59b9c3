// The hardware controller's SysEx messages: builders against golden bytes, recognisers on whole,
// short and foreign messages (read under AddressSanitizer: nothing outside the message is read).

#include "wrapperlib/tests/FakeMidiOutput.h"

#include "wrapperlib/src/VST3/ExpMidiMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {
namespace ExpMidiMessage_test {

namespace {

using namespace Corvane::WrapperLib;
using test::Bytes;
using test::BytesOf;

// Wraps the bytes exactly as given, with time stamp 0, so the tests can make messages that no
// builder writes: cut short, with a wrong id, or a lone F0. Callers pass at least one byte.
juce::MidiMessage Message(const std::vector<std::uint8_t>& inBytes)
{
    return juce::MidiMessage(inBytes.data(), static_cast<int>(inBytes.size()), 0.0);
}

// One row of the builder table. mBuild is called inside the loop rather than while the table is
// filled, and mName labels a failed comparison. mBytes is the whole message, F0 and F7 included.
struct BuilderCase
{
    const char* mName;
    std::function<juce::MidiMessage()> mBuild;
    std::vector<std::uint8_t> mBytes;
};

// The 32 rows share the head F0 00 4A 3C 02, followed by a type byte, an operation byte (1 in
// requests, 2 in the reply, 3 in sets) and the arguments. The 49 rows carry a byte that defaults
// to 7F, then 42, a command (1 in requests, 2 in replies and sets), a byte that defaults to 0, a
// selector, an item and, in sets, a value.
TEST(ExpMidiMessage, BuildersWriteTheProtocolsBytes)
{
    using P1 = ExpMidiMessage32;
    using P2 = ExpMidiMessage49;
    // The argument order is not the wire order. BuildSet(0x10, 4, 9, 1, 0x10) puts its last
    // argument before 42 and its fourth right after command 2, and only then selector 10, item 4
    // and value 9. Arguments keep their low 7 bits: C8 becomes 48, 80 becomes 0 and 85 becomes 5.
    // In the 49 rows a type1 reply and a type1 set are the same bytes, so nothing in the message
    // tells them apart.
    const std::vector<BuilderCase> cases = {
        {"32 type1 request", [] { return P1::BuildType1Request(5); }, Bytes({0xF0, 0, 0x4A, 0x3C, 2, 1, 1, 5, 0xF7})},
        {"32 type1 reply", [] { return P1::BuildType1Reply(5, 6); }, Bytes({0xF0, 0, 0x4A, 0x3C, 2, 1, 2, 5, 6, 0xF7})},
        {"32 type1 set", [] { return P1::BuildType1Set(5, 6); }, Bytes({0xF0, 0, 0x4A, 0x3C, 2, 1, 3, 5, 6, 0xF7})},
        {"32 value request", [] { return P1::BuildValueRequest(9); }, Bytes({0xF0, 0, 0x4A, 0x3C, 2, 2, 1, 9, 0xF7})},
        {"32 set value", [] { return P1::BuildSetValue(3, 100); }, Bytes({0xF0, 0, 0x4A, 0x3C, 2, 2, 3, 3, 0x64, 0xF7})},
        {"32 item masked", [] { return P1::BuildSetValue(0xC8, 0x80); }, Bytes({0xF0, 0, 0x4A, 0x3C, 2, 2, 3, 0x48, 0, 0xF7})},
        {"32 type3 request", [] { return P1::BuildType3Request(); }, Bytes({0xF0, 0, 0x4A, 0x3C, 2, 3, 1, 0xF7})},
        {"32 type3 set", [] { return P1::BuildType3Set(7); }, Bytes({0xF0, 0, 0x4A, 0x3C, 2, 3, 3, 7, 0xF7})},
        {"32 type9 request", [] { return P1::BuildType9Request(); }, Bytes({0xF0, 0, 0x4A, 0x3C, 2, 9, 1, 2, 0xF7})},
        {"32 type9 on", [] { return P1::BuildType9Set(true); }, Bytes({0xF0, 0, 0x4A, 0x3C, 2, 9, 3, 2, 0x7F, 0xF7})},
        {"32 type9 off", [] { return P1::BuildType9Set(false); }, Bytes({0xF0, 0, 0x4A, 0x3C, 2, 9, 3, 2, 1, 0xF7})},
        {"32 type4 request", [] { return P1::BuildType4Request(); }, Bytes({0xF0, 0, 0x4A, 0x3C, 2, 4, 1, 0xF7})},
        {"32 type4 set", [] { return P1::BuildType4Set(0x85); }, Bytes({0xF0, 0, 0x4A, 0x3C, 2, 4, 3, 5, 0xF7})},
        {"32 led request", [] { return P1::BuildLedRequest(4); }, Bytes({0xF0, 0, 0x4A, 0x3C, 2, 8, 1, 4, 0xF7})},
        {"32 set led", [] { return P1::BuildSetLed(4, 0x7F); }, Bytes({0xF0, 0, 0x4A, 0x3C, 2, 8, 3, 4, 0x7F, 0xF7})},

        {"49 type1 request", [] { return P2::BuildType1Request(5); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 1, 0, 3, 5, 0xF7})},
        {"49 get", [] { return P2::BuildGet(0x11, 4, 2, 0x10); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x10, 0x42, 1, 2, 0x11, 4, 0xF7})},
        {"49 type1 reply", [] { return P2::BuildType1Reply(5, 6); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 2, 0, 3, 5, 6, 0xF7})},
        {"49 type1 set", [] { return P2::BuildType1Set(5, 6); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 2, 0, 3, 5, 6, 0xF7})},
        {"49 set", [] { return P2::BuildSet(0x10, 4, 9, 1, 0x10); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x10, 0x42, 2, 1, 0x10, 4, 9, 0xF7})},
        {"49 value request", [] { return P2::BuildValueRequest(9); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 1, 0, 0, 9, 0xF7})},
        {"49 set value", [] { return P2::BuildSetValue(3, 100); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 2, 0, 0, 3, 0x64, 0xF7})},
        // No byte of 0x80 or more between F0 and F7: it would end the SysEx on the wire.
        {"49 high bytes", [] { return P2::BuildSetValue(0xC8, 0x90); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 2, 0, 0, 0x48, 0x10, 0xF7})},
        {"49 type3 request", [] { return P2::BuildType3Request(); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 1, 0, 0x40, 6, 0xF7})},
        {"49 type3 set", [] { return P2::BuildType3Set(7); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 2, 0, 0x40, 6, 7, 0xF7})},
        {"49 type9 request", [] { return P2::BuildType9Request(); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 1, 0, 0x40, 2, 0xF7})},
        {"49 type9 on", [] { return P2::BuildType9Set(true); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 2, 0, 0x40, 2, 0x7F, 0xF7})},
        {"49 type9 off", [] { return P2::BuildType9Set(false); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 2, 0, 0x40, 2, 1, 0xF7})},
        {"49 type4 request", [] { return P2::BuildType4Request(); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 1, 0, 0x40, 3, 0xF7})},
        {"49 type4 set", [] { return P2::BuildType4Set(0x85); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 2, 0, 0x40, 3, 5, 0xF7})},
        {"49 led request", [] { return P2::BuildLedRequest(4); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 1, 0, 0, 4, 0xF7})},
        {"49 set led", [] { return P2::BuildSetLed(4, 0x7F); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 2, 0, 0x10, 4, 0x7F, 0xF7})},
        {"49 set led colour", [] { return P2::BuildSetLedColor(4, 5); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 2, 0, 0x11, 4, 5, 0xF7})},
        {"49 selector request", [] { return P2::BuildSelectorRequest(3, 4); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 1, 0, 3, 4, 0xF7})},
        {"49 selector set", [] { return P2::BuildSelectorSet(3, 4, 5); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 2, 0, 3, 4, 5, 0xF7})},
        {"49 selector40 request", [] { return P2::BuildSelector40Request(4); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 1, 0, 0x40, 4, 0xF7})},
        {"49 selector40 set", [] { return P2::BuildSelector40Set(4, 5); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 2, 0, 0x40, 4, 5, 0xF7})},
        {"49 selector41 request", [] { return P2::BuildSelector41Request(4); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 1, 0, 0x41, 4, 0xF7})},
        {"49 selector41 set", [] { return P2::BuildSelector41Set(4, 5); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 2, 0, 0x41, 4, 5, 0xF7})},
        {"49 command5", [] { return P2::BuildCommand5(3); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 5, 3, 0xF7})},
        {"49 command6", [] { return P2::BuildCommand6(3); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 6, 3, 0xF7})},
        {"49 command", [] { return P2::BuildCommand(9, 3, 0x10); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x10, 0x42, 9, 3, 0xF7})},
        {"49 command8 bank40", [] { return P2::BuildCommand8Bank40(1, 2); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 8, 0x40, 1, 2, 0xF7})},
        {"49 command8", [] { return P2::BuildCommand8(1, 2, 3, 0x10); }, Bytes({0xF0, 0, 0x4A, 0x3C, 0x10, 0x42, 8, 3, 1, 2, 0xF7})},
    };
    for (const BuilderCase& c : cases)
    {
        const juce::MidiMessage message = c.mBuild();
        EXPECT_EQ(BytesOf(message), c.mBytes) << c.mName;
        // The time stamp is no part of the raw bytes, so the comparison above would not notice a
        // builder that sets one.
        EXPECT_EQ(message.getTimeStamp(), 0.0) << c.mName;
    }
}

// The body of a display text is marker 1, the first line, 0, marker 2, the second line, 0. Each
// line is cut to 16 characters.
TEST(ExpMidiMessage, DisplayTextCutsItsLinesAndKeepsSevenBits)
{
    // Everything before the body: the 49 head, command 4, a 0 and 0x60, nine bytes in all.
    const std::vector<std::uint8_t> head = Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 4, 0, 0x60});
    // Takes ints so that characters and numbers can stand in one list. Each call starts from a
    // fresh copy of the head and closes with F7, so a case spells out its body only.
    auto text = [&](std::initializer_list<int> inBody) {
        std::vector<std::uint8_t> bytes = head;
        for (const int byte : inBody)
            bytes.push_back(static_cast<std::uint8_t>(byte));
        bytes.push_back(0xF7);
        return bytes;
    };
    EXPECT_EQ(BytesOf(ExpMidiMessage49::BuildDisplayText("Gain:", "12.5 dB")),
              text({1, 'G', 'a', 'i', 'n', ':', 0, 2, '1', '2', '.', '5', ' ', 'd', 'B', 0}));
    // Twenty letters go in and A to P, sixteen of them, come out. The empty second line still gets
    // its marker and its ending 0.
    EXPECT_EQ(BytesOf(ExpMidiMessage49::BuildDisplayText("ABCDEFGHIJKLMNOPQRST", "")),
              text({1, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 0, 2, 0}));
    // A byte whose low 7 bits are 0 ends the line; other high bytes lose their top bit.
    EXPECT_EQ(BytesOf(ExpMidiMessage49::BuildDisplayText("a\x80z", "\xC3\xA9")), text({1, 'a', 0, 2, 0x43, 0x29, 0}));
    // A null line leaves out its marker and ending 0 as well, unlike an empty one. With both null,
    // the nine head bytes and F7 remain, which makes 10.
    EXPECT_EQ(BytesOf(ExpMidiMessage49::BuildText(0x60, nullptr, nullptr, 0, 0x7F)).size(), 10u);
    // The second line keeps marker 2 when the first is missing: the marker names the line and does
    // not count the lines present.
    EXPECT_EQ(BytesOf(ExpMidiMessage49::BuildText(0x60, nullptr, "b", 0, 0x7F)), text({2, 'b', 0}));
    const std::string longest(40, 'x');
    // The longest message: 9 head bytes, two lines of 1 + 16 + 1 bytes, and F7, so 9 + 36 + 1 =
    // 46.
    EXPECT_EQ(BytesOf(ExpMidiMessage49::BuildDisplayText(longest.c_str(), longest.c_str())).size(), 46u);
}

// Messages come from the builders where one writes the needed form, and otherwise from bytes
// written out here. The two protocols differ in what a missing field reads as, so the expected
// values cannot be carried over from one to the other.
TEST(ExpMidiMessage, RecognisersReadTheirProtocolsFields)
{
    const ExpMidiMessage32 value32(ExpMidiMessage32::BuildSetValue(3, 100));
    EXPECT_TRUE(value32.IsValid());
    // A set has operation 3 where a request has 1, yet the item and value getters read it all the
    // same: they do not need the message to be a reply.
    EXPECT_FALSE(value32.IsValueRequest());
    EXPECT_EQ(value32.GetValueItem(), 3);
    EXPECT_EQ(value32.GetValueValue(), 100);

    // Operation 2 in place of the 3 that BuildSetValue writes makes this a reply, with item 7 and
    // value 9.
    const ExpMidiMessage32 reply32(Message(Bytes({0xF0, 0, 0x4A, 0x3C, 2, 2, 2, 7, 9, 0xF7})));
    EXPECT_TRUE(reply32.IsValueReply());
    EXPECT_EQ(reply32.GetValueValue(), 9);

    const ExpMidiMessage32 type3(Message(Bytes({0xF0, 0, 0x4A, 0x3C, 2, 3, 1, 0xF7})));
    EXPECT_TRUE(type3.IsType3Request());
    // The request ends after its operation byte, so there is no value to read, and this protocol
    // answers -1.
    EXPECT_EQ(type3.GetType3Value(), -1);

    // Three bytes follow the operation: 5, 0x40 and 6. The first two form a pair, and the 6, which
    // has no partner, is dropped.
    const ExpMidiMessage32 pairs(Message(Bytes({0xF0, 0, 0x4A, 0x3C, 2, 1, 2, 5, 0x40, 6, 0xF7})));
    EXPECT_TRUE(pairs.IsType1Reply());
    EXPECT_EQ(pairs.GetType1Pairs(), (std::vector<int>{5, 0x40}));

    const ExpMidiMessage32 type9(ExpMidiMessage32::BuildType9Set(true));
    // IsType9On looks at the value and accepts a set as well, while IsType9Reply refuses it
    // because the operation is 3 and not 2.
    EXPECT_TRUE(type9.IsType9On());
    EXPECT_FALSE(type9.IsType9Reply());
    const ExpMidiMessage32 led(Message(Bytes({0xF0, 0, 0x4A, 0x3C, 2, 8, 2, 4, 0x7F, 0xF7})));
    EXPECT_TRUE(led.IsLedReply());
    EXPECT_EQ(led.GetLedItem(), 4);
    EXPECT_EQ(led.GetLedValue(), 0x7F);

    // In this protocol one message can satisfy several recognisers. Command 2 with selector 0 is
    // both a value reply and an LED reply, so code that asks one question first decides how the
    // message is handled.
    const ExpMidiMessage49 value49(Message(Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 2, 0, 0, 3, 0x64, 0xF7})));
    EXPECT_TRUE(value49.IsValid());
    EXPECT_TRUE(value49.IsValueReply());
    EXPECT_TRUE(value49.IsLedReply());
    EXPECT_EQ(value49.GetValueItem(), 3);
    EXPECT_EQ(value49.GetValueValue(), 0x64);
    // -1 stands for any value in its place, and the other arguments must match. The message has
    // command 2, so the last call, which asks for command 1, fails although the rest is left open.
    EXPECT_TRUE(value49.IsMessage(2, 0, 3, -1));
    EXPECT_TRUE(value49.IsMessage(2, -1, -1, -1));
    EXPECT_FALSE(value49.IsMessage(1, -1, -1, -1));

    // A type4 set is written as selector 0x40, item 3, value 9. It therefore also counts as a
    // selector 40 set, and as a type4 reply because command 2 serves for both.
    const ExpMidiMessage49 type4(ExpMidiMessage49::BuildType4Set(9));
    EXPECT_TRUE(type4.IsType4Reply());
    EXPECT_TRUE(type4.IsSelector40Set());
    EXPECT_EQ(type4.GetType4Value(), 9);
    EXPECT_TRUE(ExpMidiMessage49(ExpMidiMessage49::BuildSelectorRequest(4, 1)).IsSelector1To6Request());
    EXPECT_TRUE(ExpMidiMessage49(ExpMidiMessage49::BuildSelector41Set(1, 2)).IsSelector41Set());

    const ExpMidiMessage49 short49(ExpMidiMessage49::BuildType3Request());
    EXPECT_TRUE(short49.IsType3Request());
    // The request stops after item 6. The missing value reads as 0 here, where the other protocol
    // gave -1, so 0 alone does not show that a value was sent.
    EXPECT_EQ(short49.GetType3Value(), 0);
}

// Each refused message breaks one condition: not a SysEx, too few data bytes, 4B in place of 4A in
// the id, and last neither the 02 of the first protocol nor the 42 of the second. The accepted one
// has exactly 6 data bytes, the fewest that pass here.
TEST(ExpMidiMessage, ValidityNeedsTheIdAndAProtocolMarker)
{
    EXPECT_FALSE(ExpMidiMessage32(juce::MidiMessage::noteOn(1, 60, 0.5f)).IsValid());
    EXPECT_FALSE(ExpMidiMessage32(Message(Bytes({0xF0, 0, 0x4A, 0x3C, 2, 0xF7}))).IsValid()) << "4 data bytes";
    EXPECT_FALSE(ExpMidiMessage32(Message(Bytes({0xF0, 0, 0x4B, 0x3C, 2, 2, 1, 0xF7}))).IsValid());
    EXPECT_FALSE(ExpMidiMessage32(Message(Bytes({0xF0, 0, 0x4A, 0x3C, 3, 0x41, 1, 0xF7}))).IsValid());
    EXPECT_TRUE(ExpMidiMessage32(Message(Bytes({0xF0, 0, 0x4A, 0x3C, 2, 3, 1, 0xF7}))).IsValid());
}

// Calls every recogniser and getter (ASan reports any read outside the message); true when a
// recogniser of a kind of message says yes.
bool ReadEveryField(const IExpMidiMessage& inMessage)
{
    // Called for its reads only. The answer stays out of the result, which is about kinds of
    // message and not about the id.
    inMessage.IsValid();
    // An array and not a chain of ||, which would stop at the first yes and leave the remaining
    // recognisers uncalled.
    const bool answers[] = {inMessage.IsType1Request(), inMessage.IsType1Reply(),
                            inMessage.IsValueRequest(), inMessage.IsValueReply(),   inMessage.IsType3Request(),
                            inMessage.IsType3Reply(),   inMessage.IsType9Request(), inMessage.IsType9Reply(),
                            inMessage.IsType9On(),      inMessage.IsType4Request(), inMessage.IsType4Reply(),
                            inMessage.IsLedRequest(),   inMessage.IsLedReply()};
    const int fields[] = {inMessage.GetType1Item(),  inMessage.GetValueItem(), inMessage.GetValueValue(),
                          inMessage.GetType3Value(), inMessage.GetType4Value(), inMessage.GetLedItem(),
                          inMessage.GetLedValue()};
    // A field is a single byte, or -1 or 0 when the message lacks it, so only the upper bound is
    // checked.
    for (const int field : fields)
        EXPECT_LE(field, 0xFF);
    // The list holds items and values in turn, so an odd size would mean that an unpaired byte got
    // in.
    EXPECT_EQ(inMessage.GetType1Pairs().size() % 2, 0u);
    return std::find(std::begin(answers), std::end(answers), true) != std::end(answers);
}

// Every recogniser and getter of both protocols on messages of every length up to 12 bytes (a
// lone F0 among them) and on messages that are no SysEx: answers for a short message, no read
// past its end.
TEST(ExpMidiMessage, ShortAndForeignMessagesAreReadWithinTheirBytes)
{
    std::vector<juce::MidiMessage> messages = {juce::MidiMessage::noteOn(1, 60, 0.5f),
                                               juce::MidiMessage::controllerEvent(1, 7, 100),
                                               juce::MidiMessage::programChange(1, 3)};
    // A complete 12-byte message of the second protocol, with selector 0x40, item 2 and value
    // 0x7F. The loop cuts it to each shorter length.
    const std::vector<std::uint8_t> full = Bytes({0xF0, 0, 0x4A, 0x3C, 0x7F, 0x42, 2, 0, 0x40, 2, 0x7F, 0xF7});
    for (std::size_t size = 1; size <= full.size(); ++size)
    {
        std::vector<std::uint8_t> bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
        // Closes the cut message properly, so that only its length is wrong. Size 8 gives F0 00 4A
        // 3C 7F 42 02 F7 with 6 data bytes. Size 1 is left alone, as F7 would replace its F0.
        if (size > 1)
            bytes.back() = 0xF7;
        messages.push_back(Message(bytes));
    }
    for (const juce::MidiMessage& message : messages)
    {
        // F0 and F7 are not data. The lone F0 would give 1 - 2 = -1 and is raised to 0, and a
        // message that is no SysEx counts as having no data at all.
        const int dataSize = message.isSysEx() ? std::max(0, message.getRawDataSize() - 2) : 0;
        // Adds the number of data bytes to each failure in this pass, including those inside
        // ReadEveryField.
        SCOPED_TRACE(dataSize);
        // The shortest message the first protocol knows has 6 data bytes, the second's 9.
        const bool known32 = ReadEveryField(ExpMidiMessage32(message));
        const bool known49 = ReadEveryField(ExpMidiMessage49(message));
        // Checked in one direction only: a message that is long enough may still be of no known
        // kind.
        if (dataSize < 6)
        {
            EXPECT_FALSE(known32);
        }
        // Reaches the recognisers and getters that ReadEveryField does not call.
        const ExpMidiMessage49 extra(message);
        const bool knownExtra = extra.IsMessage(2, -1, -1, -1) || extra.IsSelector1To6Request() ||
                                extra.IsSelector1To6Set() || extra.IsSelector40Request() || extra.IsSelector41Set();
        if (dataSize < 9)
        {
            EXPECT_FALSE(known49);
            EXPECT_FALSE(knownExtra);
        }
        // A byte the message lacks reads as 0.
        const auto byteOr0 = [&](int inIndex) { return dataSize > inIndex ? message.getRawData()[1 + inIndex] : 0; };
        // Selector, item and value are data bytes 7, 8 and 9, counted from 0 after F0. With 8 data
        // bytes the selector is 0x40 and the item must be 0: the F7 that follows may not be taken
        // for it.
        EXPECT_EQ(extra.GetSelector(), byteOr0(7));
        EXPECT_EQ(extra.GetItem(), byteOr0(8));
        EXPECT_EQ(extra.GetValue(), byteOr0(9));
    }
    // The lone F0: JUCE counts -1 data bytes.
    const ExpMidiMessage32 lone(Message(Bytes({0xF0})));
    EXPECT_FALSE(lone.IsValid());
    // The two protocols differ here too: -1 and an empty list from the first, 0 from the second.
    EXPECT_EQ(lone.GetType1Item(), -1);
    EXPECT_TRUE(lone.GetType1Pairs().empty());
    EXPECT_EQ(ExpMidiMessage49(Message(Bytes({0xF0}))).GetValue(), 0);
}

} // namespace

} // namespace ExpMidiMessage_test
} // namespace
