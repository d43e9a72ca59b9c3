#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// The sockets of a cable manager, found by it by title ("<manager> In <n>", "<manager> Out <n>").
// An input is bound to the discrete parameter that names the output feeding it.
class CableInput : public DeclarativeUI::SmartComponent
{
public:
    static constexpr std::int32_t kNoIndex = -1;

    CableInput(const std::string& inTitle, std::uint32_t inParamId);

    // "cableinput".
    static CableInput* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                              DeclarativeUI::SShared& inShared);

    std::uint32_t GetParamId() const { return mParamId; }
    std::int32_t GetNoneIndex() const { return mNoneIndex; }
    void SetNoneIndex(std::int32_t inIndex) { mNoneIndex = inIndex; }
    // kNoIndex: the input has no bypass entry.
    std::int32_t GetBypassIndex() const { return mBypassIndex; }
    void SetBypassIndex(std::int32_t inIndex) { mBypassIndex = inIndex; }

protected:
    // "none-index" and "bypass-index" (element, then its style; a text that is no number reads 0).
    void ReadIndexes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle);

private:
    std::uint32_t mParamId;
    std::int32_t mNoneIndex = kNoIndex;
    std::int32_t mBypassIndex = kNoIndex;
};

// A source: one item of the inputs' parameter, and the colour of the cables plugged into it.
class CableOutput : public DeclarativeUI::SmartComponent
{
public:
    CableOutput(const std::string& inTitle, const std::string& inTarget);

    // "cableoutput".
    static CableOutput* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                               DeclarativeUI::SShared& inShared);

    const std::string& GetTarget() const { return mTarget; }
    juce::Colour GetCableColour() const { return mCableColour; }
    void SetCableColour(juce::Colour inColour) { mCableColour = inColour; }

protected:
    // "out-target" of the element (required, constants substituted).
    static std::string ReadTarget(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                  const DeclarativeUI::SShared& inShared);

private:
    std::string mTarget;
    juce::Colour mCableColour = juce::Colours::transparentBlack;
};

// A jack that counts the cables plugged into it, up to a limit.
class IStackableCableIO
{
public:
    // Returns the count before the new cable.
    virtual int AddCable() = 0;
    virtual void RemoveCable() = 0;
    virtual bool CanAddCable() const = 0;
    virtual int GetNbCables() const = 0;

protected:
    ~IStackableCableIO() = default;
};

// The ring the stackable jacks draw (and nothing else) while it is shown.
struct SJackRing
{
    bool mShown = false;
    bool mHighlighted = false;

    // Hue 0 for inputs, 0.36 for outputs.
    void Draw(juce::Graphics& inGraphics, int inWidth, int inHeight, float inHue) const;
};

// An input that takes one cable at a time.
class StackableCableInput : public CableInput, public IStackableCableIO
{
public:
    StackableCableInput(const std::string& inTitle, std::uint32_t inParamId, std::uint32_t inSecondParamId);

    // "stackable_cableinput": the first two parameters of its list.
    static StackableCableInput* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                       DeclarativeUI::SShared& inShared);

    int AddCable() override
    {
        const int before = GetNbCables();
        mFree = false;
        return before;
    }
    void RemoveCable() override { mFree = true; }
    bool CanAddCable() const override { return mFree; }
    int GetNbCables() const override { return mFree ? 0 : 1; }
    bool IsStackFlagClear() const { return !mFree; }
    void Draw(juce::Graphics& inGraphics) override;

    std::uint32_t GetSecondParamId() const { return mSecondParamId; }
    SJackRing mRing;

private:
    bool mFree = true;
    std::uint32_t mSecondParamId;
};

// An output that takes up to its stack maximum of cables.
class StackableCableOutput : public CableOutput, public IStackableCableIO
{
public:
    StackableCableOutput(const std::string& inTitle, const std::string& inTarget, std::uint32_t inStackMax);

    // "stackable_cableoutput".
    static StackableCableOutput* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                        DeclarativeUI::SShared& inShared);

    int AddCable() override { return static_cast<int>(mCount++); }
    // Stays at 0: an unplug without a plug must not wrap the count.
    void RemoveCable() override { mCount -= mCount > 0 ? 1 : 0; }
    bool CanAddCable() const override { return mCount < mStackMax; }
    int GetNbCables() const override { return static_cast<int>(mCount); }
    void Draw(juce::Graphics& inGraphics) override;

    std::uint32_t GetStackMax() const { return mStackMax; }
    SJackRing mRing;

private:
    std::uint32_t mCount = 0;
    std::uint32_t mStackMax;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
