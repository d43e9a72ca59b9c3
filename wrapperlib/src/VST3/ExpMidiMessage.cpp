/*
 * Builds and recognises the SysEx messages of a device family that speaks two protocols, behind
 * one set of calls. ExpMidiMessage32 covers protocol 1 and ExpMidiMessage49 protocol 2; both read
 * through the bounds-checked helpers of IExpMidiMessage and write through the SysEx function.
 * Positions named d0, d1 and so on count from the byte after F0, so the manufacturer id is d0 to
 * d2. Callers should establish with IsValid that a message belongs to the device, since the Is...
 * tests look at type, op and selector but not at the id or marker. The getters assume that the
 * matching test has succeeded.
 */
#include "wrapperlib/src/VST3/ExpMidiMessage.h"

#include <algorithm>
#include <initializer_list>

namespace Corvane {
namespace WrapperLib {

namespace {

constexpr std::uint8_t kSysExStart = 0xF0;
constexpr std::uint8_t kSysExEnd = 0xF7;
constexpr std::uint8_t kManufacturer[] = {0x00, 0x4A, 0x3C};
// The markers sit at different places: protocol 1 has its marker at d3, protocol 2 has a device
// number there and its marker at d4.
constexpr std::uint8_t kProtocol1Marker = 0x02;
constexpr std::uint8_t kProtocol2Marker = 0x42;

// Protocol 1 families and protocol 2 selectors and ops.
enum : int
{
    // Protocol 1 message types, found at d4.
    kType1 = 0x01,
    kTypeValue = 0x02,
    kType3 = 0x03,
    kType4 = 0x04,
    kTypeLed = 0x08,
    kType9 = 0x09,

    // Protocol 1 tells a reply (02) from a set (03). Protocol 2 uses 02 for both, so its set
    // builders pass kOpReply; 04 is used there for text.
    kOpRequest = 0x01,
    kOpReply = 0x02,
    kOpSet = 0x03,
    kOpText = 0x04,

    // Protocol 2 selectors, found at d7.
    kSelectorValue = 0x00,
    kSelectorType1 = 0x03,
    kSelectorLed = 0x10,
    kSelectorLedColour = 0x11,
    kSelector40 = 0x40,
    kSelector41 = 0x41,
    // Items at d8 under selector 40 in protocol 2. kItemType9 is also the first argument of
    // protocol 1's type 9 messages.
    kItemType9 = 0x02,
    kItemType4 = 0x03,
    kItemType3 = 0x06,
    // Off is sent as 01, not 00. When reading, just 7F counts as on.
    kOn = 0x7F,
    kOff = 0x01,
};

// Data bytes inside a SysEx must have the top bit clear, or the receiver would take them for
// status bytes. The value is masked, not clamped: 200 becomes 72 and -1 becomes 127, so callers
// have to keep values within 0 to 127.
std::uint8_t Low7(int inValue)
{
    return static_cast<std::uint8_t>(inValue & 0x7F);
}

// F0, the manufacturer id, the body's bytes (low 7 bits each) and F7, time stamp 0.
juce::MidiMessage SysEx(const std::vector<int>& inBody)
{
    std::vector<std::uint8_t> bytes{kSysExStart, kManufacturer[0], kManufacturer[1], kManufacturer[2]};
    for (const int byte : inBody)
        bytes.push_back(Low7(byte));
    bytes.push_back(kSysExEnd);
    // JUCE copies the bytes into the message, so the local vector may go out of scope.
    return juce::MidiMessage(bytes.data(), static_cast<int>(bytes.size()), 0.0);
}

// Puts the marker before the body. {kTypeLed, kOpSet, 5, 9} becomes F0 00 4A 3C 02 08 03 05 09 F7.
juce::MidiMessage Protocol1(std::initializer_list<int> inBody)
{
    std::vector<int> body{kProtocol1Marker};
    body.insert(body.end(), inBody.begin(), inBody.end());
    return SysEx(body);
}

// Get (op 01) and set (op 02) of the default device and bank 00.
juce::MidiMessage Get49(int inSelector, int inItem)
{
    return ExpMidiMessage49::BuildGet(inSelector, inItem, 0, ExpMidiMessage49::kDefaultDevice);
}

juce::MidiMessage Set49(int inSelector, int inItem, int inValue)
{
    return ExpMidiMessage49::BuildSet(inSelector, inItem, inValue, 0, ExpMidiMessage49::kDefaultDevice);
}

// Writes one display line as marker, text and closing 00. A null line adds nothing, not even its
// marker, which differs from an empty line: that one is sent as marker and 00.
void AppendLine(std::vector<std::uint8_t>& ioBytes, std::uint8_t inMarker, const char* inLine)
{
    if (!inLine)
        return;
    ioBytes.push_back(inMarker);
    for (int i = 0; i < ExpMidiMessage49::kLineLength; ++i)
    {
        // The mask comes before the zero test, so no stray 00 can end up within the text; a
        // character of 0x80 ends the line like a real terminator. Characters beyond ASCII change:
        // the bytes C3 A9 are sent as 43 29. Stopping at the terminator also keeps the loop from
        // reading past a short string.
        const std::uint8_t character = Low7(static_cast<unsigned char>(inLine[i]));
        if (character == 0)
            break;
        ioBytes.push_back(character);
    }
    ioBytes.push_back(0x00);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared

IExpMidiMessage::IExpMidiMessage(const juce::MidiMessage& inMessage) : mMessage(inMessage) {}

IExpMidiMessage::~IExpMidiMessage() = default;

// Counts the bytes between F0 and F7; a message that is no SysEx counts as 0, which makes the size
// tests below fail. A protocol 1 type 3 request has 8 raw bytes and so 6 data bytes.
int IExpMidiMessage::DataSize() const
{
    // JUCE counts the data of a lone F0 as -1 byte.
    return mMessage.isSysEx() ? std::max(0, mMessage.getRawDataSize() - 2) : 0;
}

// Skips F0, so index 0 is the first byte of the manufacturer id. There is no bounds check here:
// compare with DataSize() first.
int IExpMidiMessage::Data(int inIndex) const
{
    return mMessage.getRawData()[inIndex + 1];
}

// inMinSize must be greater than both indexes, because the size test is what protects the two
// reads after it.
bool IExpMidiMessage::Is(int inMinSize, int inFirstIndex, int inFirst, int inSecondIndex, int inSecond) const
{
    return DataSize() >= inMinSize && Data(inFirstIndex) == inFirst && Data(inSecondIndex) == inSecond;
}

int IExpMidiMessage::ByteOr(int inIndex, int inMissing) const
{
    return DataSize() > inIndex ? Data(inIndex) : inMissing;
}

// Returns a flat list a, b, a, b and drops an odd byte at the end: 11 data bytes read from index 6
// leave 5, of which 4 are returned. An index at or past the end gives an empty list.
std::vector<int> IExpMidiMessage::PairsFrom(int inIndex) const
{
    std::vector<int> pairs;
    const int count = DataSize() > inIndex ? (DataSize() - inIndex) / 2 * 2 : 0;
    for (int i = 0; i < count; ++i)
        pairs.push_back(Data(inIndex + i));
    return pairs;
}

// Six data bytes are the shortest message built here, a protocol 1 request without argument.
// Either marker is accepted, so the result does not say which protocol the message uses.
bool IExpMidiMessage::IsValid() const
{
    return DataSize() >= 6 && Data(0) == kManufacturer[0] && Data(1) == kManufacturer[1] &&
           Data(2) == kManufacturer[2] && (Data(3) == kProtocol1Marker || Data(4) == kProtocol2Marker);
}

// ---------------------------------------------------------------------------------------------
// Protocol 1: type at d4, op at d5, arguments at d6 and d7; short messages read as -1.

namespace {
// A data byte is never negative, so -1 cannot be mistaken for a value that was received.
constexpr int kMissing32 = -1;
constexpr int kType32 = 4;
constexpr int kOp32 = 5;
constexpr int kArg32 = 6;
} // namespace

// The minimum sizes in this group follow from the layout: id, marker, type and op take 6 bytes,
// and each argument adds one. Longer messages pass as well.
bool ExpMidiMessage32::IsType1Request() const { return Is(7, kType32, kType1, kOp32, kOpRequest); }
bool ExpMidiMessage32::IsType1Reply() const { return Is(7, kType32, kType1, kOp32, kOpReply); }
int ExpMidiMessage32::GetType1Item() const { return ByteOr(kArg32, kMissing32); }
// Pairs start at the first argument, so a reply may carry several of them after the op.
std::vector<int> ExpMidiMessage32::GetType1Pairs() const { return PairsFrom(kArg32); }
bool ExpMidiMessage32::IsValueRequest() const { return Is(7, kType32, kTypeValue, kOp32, kOpRequest); }
bool ExpMidiMessage32::IsValueReply() const { return Is(7, kType32, kTypeValue, kOp32, kOpReply); }
int ExpMidiMessage32::GetValueItem() const { return ByteOr(kArg32, kMissing32); }
int ExpMidiMessage32::GetValueValue() const { return ByteOr(kArg32 + 1, kMissing32); }
bool ExpMidiMessage32::IsType3Request() const { return Is(6, kType32, kType3, kOp32, kOpRequest); }
bool ExpMidiMessage32::IsType3Reply() const { return Is(7, kType32, kType3, kOp32, kOpReply); }
int ExpMidiMessage32::GetType3Value() const { return ByteOr(kArg32, kMissing32); }
// The size of 7 checked by Is makes the read of d6 valid; the && order must stay.
bool ExpMidiMessage32::IsType9Request() const
{
    return Is(7, kType32, kType9, kOp32, kOpRequest) && Data(kArg32) == kItemType9;
}
bool ExpMidiMessage32::IsType9Reply() const
{
    // One byte more than the request, so that IsType9On finds the state at d7.
    return Is(8, kType32, kType9, kOp32, kOpReply) && Data(kArg32) == kItemType9;
}
bool ExpMidiMessage32::IsType9On() const { return ByteOr(kArg32 + 1, kMissing32) == kOn; }
bool ExpMidiMessage32::IsType4Request() const { return Is(6, kType32, kType4, kOp32, kOpRequest); }
bool ExpMidiMessage32::IsType4Reply() const { return Is(7, kType32, kType4, kOp32, kOpReply); }
int ExpMidiMessage32::GetType4Value() const { return ByteOr(kArg32, kMissing32); }
// A request without an item passes too; GetLedItem then returns -1, which the caller has to
// expect.
bool ExpMidiMessage32::IsLedRequest() const { return Is(6, kType32, kTypeLed, kOp32, kOpRequest); }
bool ExpMidiMessage32::IsLedReply() const { return Is(8, kType32, kTypeLed, kOp32, kOpReply); }
int ExpMidiMessage32::GetLedItem() const { return ByteOr(kArg32, kMissing32); }
int ExpMidiMessage32::GetLedValue() const { return ByteOr(kArg32 + 1, kMissing32); }

juce::MidiMessage ExpMidiMessage32::BuildType1Request(int inItem) { return Protocol1({kType1, kOpRequest, inItem}); }
// Reply and set carry the same arguments and differ in the op byte alone. The tests above
// recognise requests and replies, not sets.
juce::MidiMessage ExpMidiMessage32::BuildType1Reply(int inA, int inB) { return Protocol1({kType1, kOpReply, inA, inB}); }
juce::MidiMessage ExpMidiMessage32::BuildType1Set(int inA, int inB) { return Protocol1({kType1, kOpSet, inA, inB}); }
juce::MidiMessage ExpMidiMessage32::BuildValueRequest(int inItem) { return Protocol1({kTypeValue, kOpRequest, inItem}); }
juce::MidiMessage ExpMidiMessage32::BuildSetValue(int inItem, int inValue)
{
    return Protocol1({kTypeValue, kOpSet, inItem, inValue});
}
juce::MidiMessage ExpMidiMessage32::BuildType3Request() { return Protocol1({kType3, kOpRequest}); }
juce::MidiMessage ExpMidiMessage32::BuildType3Set(int inValue) { return Protocol1({kType3, kOpSet, inValue}); }
juce::MidiMessage ExpMidiMessage32::BuildType9Request() { return Protocol1({kType9, kOpRequest, kItemType9}); }
juce::MidiMessage ExpMidiMessage32::BuildType9Set(bool inOn)
{
    return Protocol1({kType9, kOpSet, kItemType9, inOn ? kOn : kOff});
}
juce::MidiMessage ExpMidiMessage32::BuildType4Request() { return Protocol1({kType4, kOpRequest}); }
juce::MidiMessage ExpMidiMessage32::BuildType4Set(int inValue) { return Protocol1({kType4, kOpSet, inValue}); }
juce::MidiMessage ExpMidiMessage32::BuildLedRequest(int inItem) { return Protocol1({kTypeLed, kOpRequest, inItem}); }
juce::MidiMessage ExpMidiMessage32::BuildSetLed(int inItem, int inValue)
{
    return Protocol1({kTypeLed, kOpSet, inItem, inValue});
}

// ---------------------------------------------------------------------------------------------
// Protocol 2: op at d5, bank at d6, selector at d7, item at d8, value at d9; short messages read
// as 0.

namespace {
// Before these positions come the id (d0 to d2), the device (d3) and the marker (d4). A message up
// to and including its item has 9 data bytes, hence the 9 in the tests below.
constexpr int kOp49 = 5;
constexpr int kBank49 = 6;
constexpr int kSelector49 = 7;
constexpr int kItem49 = 8;
constexpr int kValue49 = 9;
} // namespace

bool ExpMidiMessage49::IsType1Request() const { return Is(9, kOp49, kOpRequest, kSelector49, kSelectorType1); }
// A set looks exactly like a reply in this protocol, so a message made by BuildType1Set passes
// this test too.
bool ExpMidiMessage49::IsType1Reply() const { return Is(9, kOp49, kOpReply, kSelector49, kSelectorType1); }
int ExpMidiMessage49::GetType1Item() const { return GetItem(); }
// Starts at the item byte, so the item is the first half of the first pair: BuildType1Reply(1, 2)
// reads back as {1, 2}.
std::vector<int> ExpMidiMessage49::GetType1Pairs() const { return PairsFrom(kItem49); }
bool ExpMidiMessage49::IsValueRequest() const { return Is(9, kOp49, kOpRequest, kSelector49, kSelectorValue); }
bool ExpMidiMessage49::IsValueReply() const { return Is(9, kOp49, kOpReply, kSelector49, kSelectorValue); }
int ExpMidiMessage49::GetValueItem() const { return GetItem(); }
// A reply cut off after its item passes the test as well and reads as 0, the same as a real value
// of 0.
int ExpMidiMessage49::GetValueValue() const { return GetValue(); }
// Types 3, 4 and 9 are items of selector 40 here rather than message types of their own. The bank
// is passed as -1 and therefore not compared.
bool ExpMidiMessage49::IsType3Request() const { return IsMessage(kOpRequest, kSelector40, kItemType3, -1); }
bool ExpMidiMessage49::IsType3Reply() const { return IsMessage(kOpReply, kSelector40, kItemType3, -1); }
int ExpMidiMessage49::GetType3Value() const { return GetValue(); }
bool ExpMidiMessage49::IsType9Request() const { return IsMessage(kOpRequest, kSelector40, kItemType9, -1); }
bool ExpMidiMessage49::IsType9Reply() const { return IsMessage(kOpReply, kSelector40, kItemType9, -1); }
bool ExpMidiMessage49::IsType9On() const { return DataSize() > kValue49 && Data(kValue49) == kOn; }
bool ExpMidiMessage49::IsType4Request() const { return IsMessage(kOpRequest, kSelector40, kItemType4, -1); }
bool ExpMidiMessage49::IsType4Reply() const { return IsMessage(kOpReply, kSelector40, kItemType4, -1); }
int ExpMidiMessage49::GetType4Value() const { return GetValue(); }
// The device answers LED requests in the form of value requests.
bool ExpMidiMessage49::IsLedRequest() const { return IsValueRequest(); }
// Cannot be told from a value reply, so the caller has to know what it asked for. BuildSetLed uses
// another selector and is not recognised by this test.
bool ExpMidiMessage49::IsLedReply() const { return IsValueReply(); }
int ExpMidiMessage49::GetLedItem() const { return GetItem(); }
int ExpMidiMessage49::GetLedValue() const { return GetValue(); }

// A negative selector, item or bank matches anything; the op is always compared. The size test
// must come first, as matches reads up to d8 without checking.
bool ExpMidiMessage49::IsMessage(int inOp, int inSelector, int inItem, int inBank) const
{
    auto matches = [this](int inIndex, int inWanted) { return inWanted < 0 || Data(inIndex) == inWanted; };
    return DataSize() >= 9 && Data(kOp49) == inOp && matches(kBank49, inBank) && matches(kSelector49, inSelector) &&
           matches(kItem49, inItem);
}

// The range includes selector 03, so type 1 requests pass this test as well. Code that tells them
// apart must ask IsType1Request first.
bool ExpMidiMessage49::IsSelector1To6Request() const
{
    return IsMessage(kOpRequest, -1, -1, -1) && Data(kSelector49) >= 0x01 && Data(kSelector49) <= 0x06;
}

bool ExpMidiMessage49::IsSelector1To6Set() const
{
    return IsMessage(kOpReply, -1, -1, -1) && Data(kSelector49) >= 0x01 && Data(kSelector49) <= 0x06;
}

// These three give 0 for a missing byte, unlike protocol 1's getters with their -1.
int ExpMidiMessage49::GetSelector() const { return ByteOr(kSelector49, 0); }
int ExpMidiMessage49::GetItem() const { return ByteOr(kItem49, 0); }
int ExpMidiMessage49::GetValue() const { return ByteOr(kValue49, 0); }
// Also true for requests of types 3, 4 and 9, which share this selector; test for those first
// where the difference matters.
bool ExpMidiMessage49::IsSelector40Request() const { return IsMessage(kOpRequest, kSelector40, -1, -1); }
bool ExpMidiMessage49::IsSelector40Set() const { return IsMessage(kOpReply, kSelector40, -1, -1); }
bool ExpMidiMessage49::IsSelector41Request() const { return IsMessage(kOpRequest, kSelector41, -1, -1); }
bool ExpMidiMessage49::IsSelector41Set() const { return IsMessage(kOpReply, kSelector41, -1, -1); }

// The parameters are not in wire order: the bytes go out as device, marker, op, bank, selector,
// item. That makes 9 data bytes, just what IsMessage requires.
juce::MidiMessage ExpMidiMessage49::BuildGet(int inSelector, int inItem, int inBank, int inDevice)
{
    return SysEx({inDevice, kProtocol2Marker, kOpRequest, inBank, inSelector, inItem});
}

// Adds the value after the item. Selector 40, item 06, value 5 and bank 0 give F0 00 4A 3C, the
// device, then 42 02 00 40 06 05 F7.
juce::MidiMessage ExpMidiMessage49::BuildSet(int inSelector, int inItem, int inValue, int inBank, int inDevice)
{
    return SysEx({inDevice, kProtocol2Marker, kOpReply, inBank, inSelector, inItem, inValue});
}

juce::MidiMessage ExpMidiMessage49::BuildType1Request(int inItem) { return Get49(kSelectorType1, inItem); }
juce::MidiMessage ExpMidiMessage49::BuildType1Reply(int inA, int inB) { return Set49(kSelectorType1, inA, inB); }
// Set and reply share op 02, so both builders produce the same bytes.
juce::MidiMessage ExpMidiMessage49::BuildType1Set(int inA, int inB) { return BuildType1Reply(inA, inB); }
juce::MidiMessage ExpMidiMessage49::BuildValueRequest(int inItem) { return Get49(kSelectorValue, inItem); }
juce::MidiMessage ExpMidiMessage49::BuildSetValue(int inItem, int inValue) { return Set49(kSelectorValue, inItem, inValue); }
juce::MidiMessage ExpMidiMessage49::BuildType3Request() { return Get49(kSelector40, kItemType3); }
juce::MidiMessage ExpMidiMessage49::BuildType3Set(int inValue) { return Set49(kSelector40, kItemType3, inValue); }
juce::MidiMessage ExpMidiMessage49::BuildType9Request() { return Get49(kSelector40, kItemType9); }
juce::MidiMessage ExpMidiMessage49::BuildType9Set(bool inOn) { return Set49(kSelector40, kItemType9, inOn ? kOn : kOff); }
juce::MidiMessage ExpMidiMessage49::BuildType4Request() { return Get49(kSelector40, kItemType4); }
juce::MidiMessage ExpMidiMessage49::BuildType4Set(int inValue) { return Set49(kSelector40, kItemType4, inValue); }
// Asks through the value selector, matching what IsLedRequest and IsLedReply look for, while
// setting an LED goes through selectors of its own.
juce::MidiMessage ExpMidiMessage49::BuildLedRequest(int inItem) { return BuildValueRequest(inItem); }
juce::MidiMessage ExpMidiMessage49::BuildSetLed(int inItem, int inValue) { return Set49(kSelectorLed, inItem, inValue); }
juce::MidiMessage ExpMidiMessage49::BuildSetLedColor(int inItem, int inColour)
{
    return Set49(kSelectorLedColour, inItem, inColour);
}

juce::MidiMessage ExpMidiMessage49::BuildDisplayText(const char* inLine1, const char* inLine2)
{
    return BuildText(kDisplaySelector, inLine1, inLine2, 0, kDefaultDevice);
}

// Assembles the bytes itself instead of using SysEx, since the text has a variable length and its
// own terminators. No item byte follows the selector: the lines come directly after it.
juce::MidiMessage ExpMidiMessage49::BuildText(int inSelector, const char* inLine1, const char* inLine2, int inBank,
                                              int inDevice)
{
    std::vector<std::uint8_t> bytes{kSysExStart,     kManufacturer[0], kManufacturer[1], kManufacturer[2],
                                    Low7(inDevice),  kProtocol2Marker, kOpText,          Low7(inBank),
                                    Low7(inSelector)};
    // The markers 01 and 02 say which line follows, so either line can be sent alone by passing
    // null for the other.
    AppendLine(bytes, 0x01, inLine1);
    AppendLine(bytes, 0x02, inLine2);
    bytes.push_back(kSysExEnd);
    return juce::MidiMessage(bytes.data(), static_cast<int>(bytes.size()), 0.0);
}

juce::MidiMessage ExpMidiMessage49::BuildSelectorRequest(int inSelector, int inItem) { return Get49(inSelector, inItem); }
juce::MidiMessage ExpMidiMessage49::BuildSelectorSet(int inSelector, int inItem, int inValue)
{
    return Set49(inSelector, inItem, inValue);
}
juce::MidiMessage ExpMidiMessage49::BuildSelector40Request(int inItem) { return Get49(kSelector40, inItem); }
juce::MidiMessage ExpMidiMessage49::BuildSelector40Set(int inItem, int inValue) { return Set49(kSelector40, inItem, inValue); }
juce::MidiMessage ExpMidiMessage49::BuildSelector41Request(int inItem) { return Get49(kSelector41, inItem); }
juce::MidiMessage ExpMidiMessage49::BuildSelector41Set(int inItem, int inValue) { return Set49(kSelector41, inItem, inValue); }
juce::MidiMessage ExpMidiMessage49::BuildCommand5(int inValue) { return BuildCommand(0x05, inValue, kDefaultDevice); }
juce::MidiMessage ExpMidiMessage49::BuildCommand6(int inValue) { return BuildCommand(0x06, inValue, kDefaultDevice); }
// Short form without selector and item: the argument stands where other messages have their bank.
// With 7 data bytes it passes IsValid but is too short for IsMessage.
juce::MidiMessage ExpMidiMessage49::BuildCommand(int inCommand, int inArgument, int inDevice)
{
    return SysEx({inDevice, kProtocol2Marker, inCommand, inArgument});
}
juce::MidiMessage ExpMidiMessage49::BuildCommand8Bank40(int inA, int inB) { return BuildCommand8(inA, inB, 0x40, kDefaultDevice); }
// Has a bank like a get, but then two plain arguments at the places of selector and item. Its op
// 08 keeps it from matching the request and set tests, although it has the 9 bytes they ask for.
juce::MidiMessage ExpMidiMessage49::BuildCommand8(int inA, int inB, int inBank, int inDevice)
{
    return SysEx({inDevice, kProtocol2Marker, 0x08, inBank, inA, inB});
}

} // namespace WrapperLib
} // namespace Corvane
