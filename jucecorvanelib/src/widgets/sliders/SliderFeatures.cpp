/*
 * Stateless helpers behind the slider features: they resolve titled parameters and flags while
 * attributes are read, and supply sign, bit count and colour values to the painting, mouse and
 * tooltip code.
 */
#include "jucecorvanelib/src/widgets/sliders/SliderFeatures.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include <bitset>
#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {
namespace SliderFeatureTools {

int FindTitledIndex(const DeclarativeUI::ParametersAttributes& inParams, const char* inTitle, std::size_t inNbParams,
                    const std::string& inName)
{
    // A missing title comes back negative and passes through, so the caller decides whether that
    // is an error. The sign is tested before the cast, because -1 as a size_t would be huge and
    // count as outside the list.
    const int index = DeclarativeUI::UIBuilderUtils::FindItemIndex(inParams, inTitle);
    // A title must name one of the slider's own parameters, or the wrong one would be bound.
    if (index >= 0 && static_cast<std::size_t>(index) >= inNbParams)
        throw CException("(" + inName + SliderNames::kErrTitleOutsideList + inTitle +
                             SliderNames::kErrTitleOutsideListEnd,
                         __FILE__, __LINE__);
    return index;
}

bool ReadFlag(const char* inAttribute, const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
              const DeclarativeUI::SShared& inShared, bool inDefault)
{
    const auto* attribute = DeclarativeUI::UIBuilderUtils::GetAttribute(inAttribute, inNode, inStyle);
    return attribute ? ::xml_tools::GetBoolAttributeWithConstants(attribute, inNode->name(), inShared.mConstants)
                     : inDefault;
}

std::string ReverseSignOfText(const std::string& inText)
{
    if (inText.empty())
        return inText;
    if (inText.front() == '-')
        return inText.substr(1);
    // An explicit plus turns into the minus, not "-+".
    if (inText.front() == '+')
        return "-" + inText.substr(1);
    // Zero stays unsigned: "0" does not become "-0".
    if (numbertext::ReadDouble(inText.c_str()) > 0.0)
        return "-" + inText;
    return inText;
}

int CountFlags(int inFlags)
{
    // The cast to unsigned makes the sign bit count like the other bits; a mask of 0x05 gives 2.
    return static_cast<int>(std::bitset<32>(static_cast<unsigned>(inFlags)).count());
}

juce::Colour OverlayOf(const MidiAssignable* inMidi)
{
    // Null is accepted and yields a colour with zero alpha, so callers can pass a lookup result
    // unchecked.
    return inMidi ? inMidi->GetAssignOverlayColour() : juce::Colours::transparentBlack;
}

} // namespace SliderFeatureTools
} // namespace JuceCorvaneLib
} // namespace Corvane
