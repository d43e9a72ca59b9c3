#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace Corvane {
namespace WrapperLib {

// A SysEx message of the hardware controller (manufacturer id 00 4A 3C), in one of its two
// protocols. The recognisers read only the bytes they name: call IsValid first, then use the class
// of the message's protocol. "dN" below is SysEx data byte N (the N-th byte after F0).
class IExpMidiMessage
{
public:
    explicit IExpMidiMessage(const juce::MidiMessage& inMessage);
    virtual ~IExpMidiMessage();

    virtual bool IsType1Request() const = 0;
    virtual bool IsType1Reply() const = 0;
    virtual int GetType1Item() const = 0;
    virtual std::vector<int> GetType1Pairs() const = 0;
    virtual bool IsValueRequest() const = 0;
    virtual bool IsValueReply() const = 0;
    virtual int GetValueItem() const = 0;
    virtual int GetValueValue() const = 0;
    virtual bool IsType3Request() const = 0;
    virtual bool IsType3Reply() const = 0;
    virtual int GetType3Value() const = 0;
    virtual bool IsType9Request() const = 0;
    virtual bool IsType9Reply() const = 0;
    virtual bool IsType9On() const = 0;
    virtual bool IsType4Request() const = 0;
    virtual bool IsType4Reply() const = 0;
    virtual int GetType4Value() const = 0;
    virtual bool IsLedRequest() const = 0;
    virtual bool IsLedReply() const = 0;
    virtual int GetLedItem() const = 0;
    virtual int GetLedValue() const = 0;

    // The manufacturer id and one of the two protocol markers.
    bool IsValid() const;

protected:
    // The bytes between F0 and F7; 0 for a message that is not SysEx or is a lone F0.
    int DataSize() const;
    // Data byte N; callers check DataSize first.
    int Data(int inIndex) const;
    // Data bytes 4 and 5 (protocol 1) or 5 and 7 (protocol 2) equal the given ones.
    bool Is(int inMinSize, int inFirstIndex, int inFirst, int inSecondIndex, int inSecond) const;
    // Data byte N when the data reaches it, else the protocol's answer for a short message.
    int ByteOr(int inIndex, int inMissing) const;
    // Data bytes from the index on, in whole pairs.
    std::vector<int> PairsFrom(int inIndex) const;

    juce::MidiMessage mMessage;
};

// Protocol 1: F0 00 4A 3C 02 type op [arg [arg]] F7. Builders keep each argument's low 7 bits.
class ExpMidiMessage32 : public IExpMidiMessage
{
public:
    explicit ExpMidiMessage32(const juce::MidiMessage& inMessage) : IExpMidiMessage(inMessage) {}

    bool IsType1Request() const override;
    bool IsType1Reply() const override;
    int GetType1Item() const override;
    std::vector<int> GetType1Pairs() const override;
    bool IsValueRequest() const override;
    bool IsValueReply() const override;
    int GetValueItem() const override;
    int GetValueValue() const override;
    bool IsType3Request() const override;
    bool IsType3Reply() const override;
    int GetType3Value() const override;
    bool IsType9Request() const override;
    bool IsType9Reply() const override;
    bool IsType9On() const override;
    bool IsType4Request() const override;
    bool IsType4Reply() const override;
    int GetType4Value() const override;
    bool IsLedRequest() const override;
    bool IsLedReply() const override;
    int GetLedItem() const override;
    int GetLedValue() const override;

    static juce::MidiMessage BuildType1Request(int inItem);
    static juce::MidiMessage BuildType1Reply(int inA, int inB);
    static juce::MidiMessage BuildType1Set(int inA, int inB);
    static juce::MidiMessage BuildValueRequest(int inItem);
    static juce::MidiMessage BuildSetValue(int inItem, int inValue);
    static juce::MidiMessage BuildType3Request();
    static juce::MidiMessage BuildType3Set(int inValue);
    static juce::MidiMessage BuildType9Request();
    static juce::MidiMessage BuildType9Set(bool inOn);
    static juce::MidiMessage BuildType4Request();
    static juce::MidiMessage BuildType4Set(int inValue);
    static juce::MidiMessage BuildLedRequest(int inItem);
    static juce::MidiMessage BuildSetLed(int inItem, int inValue);
};

// Protocol 2: F0 00 4A 3C device 42 op bank selector item [value] F7, and the text message.
// Every byte between F0 and F7 keeps its low 7 bits: a higher one would end the SysEx early on
// the wire.
class ExpMidiMessage49 : public IExpMidiMessage
{
public:
    static constexpr int kDefaultDevice = 0x7F;
    static constexpr int kDisplaySelector = 0x60;
    static constexpr int kLineLength = 16;

    explicit ExpMidiMessage49(const juce::MidiMessage& inMessage) : IExpMidiMessage(inMessage) {}

    bool IsType1Request() const override;
    bool IsType1Reply() const override;
    int GetType1Item() const override;
    std::vector<int> GetType1Pairs() const override;
    bool IsValueRequest() const override;
    bool IsValueReply() const override;
    int GetValueItem() const override;
    int GetValueValue() const override;
    bool IsType3Request() const override;
    bool IsType3Reply() const override;
    int GetType3Value() const override;
    bool IsType9Request() const override;
    bool IsType9Reply() const override;
    bool IsType9On() const override;
    bool IsType4Request() const override;
    bool IsType4Reply() const override;
    int GetType4Value() const override;
    bool IsLedRequest() const override;
    bool IsLedReply() const override;
    int GetLedItem() const override;
    int GetLedValue() const override;

    // A negative bank, selector or item matches any byte; the op always has to match.
    bool IsMessage(int inOp, int inSelector, int inItem, int inBank) const;
    bool IsSelector1To6Request() const;
    bool IsSelector1To6Set() const;
    int GetSelector() const;
    int GetItem() const;
    int GetValue() const;
    bool IsSelector40Request() const;
    bool IsSelector40Set() const;
    bool IsSelector41Request() const;
    bool IsSelector41Set() const;

    static juce::MidiMessage BuildType1Request(int inItem);
    static juce::MidiMessage BuildGet(int inSelector, int inItem, int inBank, int inDevice);
    static juce::MidiMessage BuildType1Reply(int inA, int inB);
    static juce::MidiMessage BuildSet(int inSelector, int inItem, int inValue, int inBank, int inDevice);
    static juce::MidiMessage BuildType1Set(int inA, int inB);
    static juce::MidiMessage BuildValueRequest(int inItem);
    static juce::MidiMessage BuildSetValue(int inItem, int inValue);
    static juce::MidiMessage BuildType3Request();
    static juce::MidiMessage BuildType3Set(int inValue);
    static juce::MidiMessage BuildType9Request();
    static juce::MidiMessage BuildType9Set(bool inOn);
    static juce::MidiMessage BuildType4Request();
    static juce::MidiMessage BuildType4Set(int inValue);
    static juce::MidiMessage BuildLedRequest(int inItem);
    static juce::MidiMessage BuildSetLed(int inItem, int inValue);
    static juce::MidiMessage BuildSetLedColor(int inItem, int inColour);
    // Either line may be null (left out); each is cut at 16 characters or its first character
    // whose low 7 bits are 0.
    static juce::MidiMessage BuildDisplayText(const char* inLine1, const char* inLine2);
    static juce::MidiMessage BuildText(int inSelector, const char* inLine1, const char* inLine2, int inBank,
                                       int inDevice);
    static juce::MidiMessage BuildSelectorRequest(int inSelector, int inItem);
    static juce::MidiMessage BuildSelectorSet(int inSelector, int inItem, int inValue);
    static juce::MidiMessage BuildSelector40Request(int inItem);
    static juce::MidiMessage BuildSelector40Set(int inItem, int inValue);
    static juce::MidiMessage BuildSelector41Request(int inItem);
    static juce::MidiMessage BuildSelector41Set(int inItem, int inValue);
    static juce::MidiMessage BuildCommand5(int inValue);
    static juce::MidiMessage BuildCommand6(int inValue);
    static juce::MidiMessage BuildCommand(int inCommand, int inArgument, int inDevice);
    static juce::MidiMessage BuildCommand8Bank40(int inA, int inB);
    static juce::MidiMessage BuildCommand8(int inA, int inB, int inBank, int inDevice);
};

} // namespace WrapperLib
} // namespace Corvane
