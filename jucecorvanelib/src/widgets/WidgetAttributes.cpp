/*
 * Gives widgets number readers whose failures say what was being read. GetNumber wraps the
 * builder's attribute reader and rethrows its exceptions with the element and attribute in front,
 * while GetWholeNumber checks a text strictly before converting it. Neither returns a fallback for
 * a malformed value: it throws a CException that the caller must let pass or catch.
 */
#include "jucecorvanelib/src/widgets/WidgetAttributes.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include <juce_core/juce_core.h>

#include <exception>

namespace Corvane {
namespace JuceCorvaneLib {
namespace widgetattributes {

double GetNumber(const char* inName, const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                 const DeclarativeUI::SShared& inShared, double inDefault, double inMax)
{
    try
    {
        return DeclarativeUI::UIBuilderUtils::GetNumberAttribute(inName, inNode, inStyle, inShared.mConstants,
                                                                 inDefault, inMax);
    }
    catch (const std::exception& inError)
    {
        // The node is tested before its name is used, so a null node shows as "?" in the message.
        throw CException(std::string("Element ") + (inNode ? inNode->name() : "?") + ", attribute " + inName + ": " +
                             inError.what(),
                         __FILE__, __LINE__);
    }
}

std::int32_t GetWholeNumber(const std::string& inText, const std::string& inWhat)
{
    const juce::String text(inText);
    // One leading sign is set aside for the check, so "-42" is tested as "42" and "--4" is
    // rejected.
    const juce::String digits = text.startsWithChar('-') || text.startsWithChar('+') ? text.substring(1) : text;
    // A lone "-" leaves no digits and throws. Nine digits at most keep the largest value,
    // 999999999, inside 32 bits; a ten-digit text throws even where it would fit.
    if (digits.isEmpty() || !digits.containsOnly("0123456789") || digits.length() > 9)
        throw CException(inWhat + " is not a whole number: " + inText, __FILE__, __LINE__);
    return static_cast<std::int32_t>(text.getIntValue());
}

} // namespace widgetattributes
} // namespace JuceCorvaneLib
} // namespace Corvane
