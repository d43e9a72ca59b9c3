/*
 * Builds the jacks of a patch bay from their XML elements and draws the rings of the stackable
 * ones. Each Create reads the element and its style, holds the new jack in a unique_ptr while the
 * remaining attributes are read, and then releases it as a raw pointer to the caller. The
 * stackable variants reuse the index, target and colour readers of the plain jacks, so both kinds
 * understand the same attributes. Both stackable Draw methods hand over to one SJackRing routine
 * and differ only in the hue they pass.
 */
#include "jucecorvanelib/src/widgets/controls/CableJacks.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace UIBuilderUtils = DeclarativeUI::UIBuilderUtils;

namespace {

// Hues run from 0 to 1 as juce::Colour::fromHSV expects them: 0 gives a red ring, 0.36 (about 130
// degrees) a green one.
constexpr float kInputRingHue = 0.0f;
constexpr float kOutputRingHue = 0.36f;

// "cable-color" of the element or its style; transparent black when absent.
void ReadCableColour(CableOutput& ioOutput, const rapidxml::xml_node<char>* inNode,
                     const rapidxml::xml_node<char>* inStyle, const DeclarativeUI::SShared& inShared)
{
    // Set after construction because the CableOutput constructor takes only title and target; both
    // output Create methods call this before they release the jack.
    ioOutput.SetCableColour(
        AColour::GetColourAttribute(Names::kCableColor, inNode, inStyle, juce::Colours::transparentBlack, inShared));
}

} // namespace

CableInput::CableInput(const std::string& inTitle, std::uint32_t inParamId) : SmartComponent(inTitle), mParamId(inParamId)
{
}

// An absent attribute leaves its field at kNoIndex, whereas one that is present but holds no
// number sets it to 0. "Not given" and "item 0" therefore stay distinct.
void CableInput::ReadIndexes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle)
{
    if (const auto* none = UIBuilderUtils::GetAttribute(Names::kNoneIndex, inNode, inStyle))
        mNoneIndex = xml_tools::LeadingInt(none);
    if (const auto* bypass = UIBuilderUtils::GetAttribute(Names::kBypassIndex, inNode, inStyle))
        mBypassIndex = xml_tools::LeadingInt(bypass);
}

CableInput* CableInput::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                               DeclarativeUI::SShared& inShared)
{
    const auto* style = UIBuilderUtils::GetNodeStyle(inNode, inShared);
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    // The unique_ptr frees the jack if reading the indexes throws; the release comes last.
    auto input = std::make_unique<CableInput>(inTitle, params.mParamId);
    input->ReadIndexes(inNode, style);
    return input.release();
}

CableOutput::CableOutput(const std::string& inTitle, const std::string& inTarget)
    : SmartComponent(inTitle), mTarget(inTarget)
{
}

std::string CableOutput::ReadTarget(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                    const DeclarativeUI::SShared& inShared)
{
    // Looked up on the element alone, unlike the indexes, which fall back on the style. The
    // missing check has to come before the text is read. The resulting string must equal one of
    // the parameter's item names, as the manager finds the output's item by that comparison.
    const auto* target = xml_tools::FindAttribute(inNode, Names::kOutTarget);
    xml_tools::ThrowIfAttributeMissing(target, __FILE__, __LINE__, Names::kOutTarget, inTitle);
    return xml_tools::ReplaceConstants(xml_tools::GetAttributeText(target), inShared.mStringConstants);
}

CableOutput* CableOutput::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                 DeclarativeUI::SShared& inShared)
{
    const auto* style = UIBuilderUtils::GetNodeStyle(inNode, inShared);
    auto output = std::make_unique<CableOutput>(inTitle, ReadTarget(inNode, inTitle, inShared));
    ReadCableColour(*output, inNode, style, inShared);
    return output.release();
}

void SJackRing::Draw(juce::Graphics& inGraphics, int inWidth, int inHeight, float inHue) const
{
    if (!mShown)
        return;
    const int size = std::min(inWidth, inHeight);
    const float radius = static_cast<float>(size) / 3.0f;
    float lineWidth = 0.08f * static_cast<float>(size);
    juce::Colour colour = juce::Colour::fromHSV(inHue, 1.0f, 1.0f, 0.6f);
    if (mHighlighted)
    {
        // Moves the colour 40 % of the way to opaque white, which also lifts the alpha from 0.6 to
        // about 0.76. The line grows from 1.92 to 2.88 in the example above and still fits: 8 +
        // 1.44 is below the half size of 12.
        colour = colour.interpolatedWith(juce::Colours::white, 0.4f);
        lineWidth *= 1.5f;
    }
    inGraphics.setColour(colour);
    inGraphics.drawEllipse(static_cast<float>(inWidth / 2) - radius, static_cast<float>(inHeight / 2) - radius,
                           2.0f * radius, 2.0f * radius, lineWidth);
}

StackableCableInput::StackableCableInput(const std::string& inTitle, std::uint32_t inParamId,
                                         std::uint32_t inSecondParamId)
    : CableInput(inTitle, inParamId), mSecondParamId(inSecondParamId)
{
}

StackableCableInput* StackableCableInput::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                 DeclarativeUI::SShared& inShared)
{
    const auto* style = UIBuilderUtils::GetNodeStyle(inNode, inShared);
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    // A list shorter than two ids yields kNoParamId for the missing places instead of an access
    // past the end. With one parameter, the first id is real and the second is kNoParamId.
    const auto idAt = [&params](std::size_t inIndex) {
        return inIndex < params.mParamIds.size() ? params.mParamIds[inIndex] : DeclarativeUI::ParametersAttributes::kNoParamId;
    };
    auto input = std::make_unique<StackableCableInput>(inTitle, idAt(0), idAt(1));
    input->ReadIndexes(inNode, style);
    return input.release();
}

void StackableCableInput::Draw(juce::Graphics& inGraphics)
{
    mRing.Draw(inGraphics, getWidth(), getHeight(), kInputRingHue);
}

StackableCableOutput::StackableCableOutput(const std::string& inTitle, const std::string& inTarget,
                                           std::uint32_t inStackMax)
    : CableOutput(inTitle, inTarget), mStackMax(inStackMax)
{
}

StackableCableOutput* StackableCableOutput::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                   DeclarativeUI::SShared& inShared)
{
    const auto* style = UIBuilderUtils::GetNodeStyle(inNode, inShared);
    const std::string target = ReadTarget(inNode, inTitle, inShared);
    // A negative number is raised to 0 before the cast, because converting a negative double to an
    // unsigned type is undefined. A maximum of 0 gives a jack whose CanAddCable is false from the
    // start.
    const double stackMax = widgetattributes::GetNumber(Names::kStackMax, inNode, style, inShared, 1.0,
                                                        UIBuilderUtils::kMaxInt);
    auto output = std::make_unique<StackableCableOutput>(inTitle, target,
                                                         static_cast<std::uint32_t>(std::max(stackMax, 0.0)));
    ReadCableColour(*output, inNode, style, inShared);
    return output.release();
}

void StackableCableOutput::Draw(juce::Graphics& inGraphics)
{
    // The size is read at each draw, so the ring follows a resized jack without any stored
    // geometry.
    mRing.Draw(inGraphics, getWidth(), getHeight(), kOutputRingHue);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
