/*
 * Turns attribute texts of the XML GUI description into numbers for the widgets and reports bad
 * input as a CException that says where the text stood. The readers differ in strictness:
 * GetWholeNumber judges the whole text, while the Leading readers and ReadPrecision take a number
 * at the front and ignore what follows. They also differ in where they look: the Own readers
 * search the element alone, whereas ReadPrecision and ReadRequiredDecimal pass a style to the
 * builder's lookup as well. Readers that report to AttributeReadRecorder do so before parsing, so
 * a text that then throws has still been recorded.
 */
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {
namespace widgetattributes {

double GetNumber(const char* inName, const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                 const DeclarativeUI::SShared& inShared, double inDefault, double inMax, double inMin)
{
    try
    {
        return DeclarativeUI::UIBuilderUtils::GetNumberAttribute(inName, inNode, inStyle, inShared.mConstants,
                                                                 inDefault, inMax, inMin);
    }
    catch (const std::exception& inError)
    {
        // A null inNode is printed as "?", so building the message cannot fail on it. The inner
        // exception's text goes last, after the place it belongs to.
        throw CException(std::string("Element ") + (inNode ? inNode->name() : "?") + ", attribute " + inName + ": " +
                             inError.what(),
                         __FILE__, __LINE__);
    }
}

std::int32_t GetWholeNumber(const std::string& inText, const std::string& inWhat)
{
    const juce::String text(inText);
    // One sign is taken off before the digit test: "-12" leaves "12", a lone "-" leaves nothing
    // and "--5" leaves "-5", so the last two are refused.
    const juce::String digits = text.startsWithChar('-') || text.startsWithChar('+') ? text.substring(1) : text;
    // Nine digits reach at most 999999999, below the 32-bit limit of 2147483647, so the conversion
    // below cannot overflow. Leading zeros count too, which makes "0000000012" too long.
    if (digits.isEmpty() || !digits.containsOnly("0123456789") || digits.length() > 9)
        throw CException(inWhat + " is not a whole number: " + inText, __FILE__, __LINE__);
    return static_cast<std::int32_t>(text.getIntValue());
}

std::int32_t GetWholeNumber(const rapidxml::xml_attribute<char>* inAttribute, const std::string& inWhat)
{
    // Must stay in step with the nine-digit limit of the text overload, which does the real check.
    constexpr double kMostDigits = 999999999.0;
    // An attribute without a parent is recorded under an empty element name. The names are copied
    // with their sizes because rapidxml does not promise a terminating zero.
    const rapidxml::xml_node<char>* element = inAttribute->parent();
    xml_tools::AttributeReadRecorder::Number(element ? std::string(element->name(), element->name_size()) : std::string(),
                                             std::string(inAttribute->name(), inAttribute->name_size()), -kMostDigits,
                                             kMostDigits);
    return GetWholeNumber(xml_tools::GetAttributeText(inAttribute), inWhat);
}

namespace {

// Since this cannot return, callers may end a catch branch with it and need no return value there.
[[noreturn]] void ThrowNotANumber(const std::string& inText, const std::string& inElement,
                                  const std::string& inAttribute, const char* inKind)
{
    throw CException("Element " + inElement + ", attribute " + inAttribute + ": " + inKind + " expected instead of " +
                         inText,
                     __FILE__, __LINE__);
}

// Dereferences inNode, so callers must pass a real element.
std::string ElementName(const rapidxml::xml_node<char>* inNode)
{
    return std::string(inNode->name(), inNode->name_size());
}

} // namespace

// For example "12px" gives 12 and "7.9" gives 7. std::stoi throws invalid_argument for "abc" and
// out_of_range for "3000000000"; both derive from logic_error, so one handler covers them.
std::int32_t LeadingWholeNumber(const std::string& inText, const std::string& inElement, const std::string& inAttribute)
{
    xml_tools::AttributeReadRecorder::Number(inElement, inAttribute, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max());
    try
    {
        return std::stoi(inText);
    }
    catch (const std::logic_error&)
    {
        ThrowNotANumber(inText, inElement, inAttribute, "a whole number");
    }
}

std::int32_t RequiredOwnWholeNumber(const rapidxml::xml_node<char>* inNode, const char* inName,
                                    const std::string& inTitle)
{
    // Recorded before the search, so that the lookup is noted even when the attribute turns out to
    // be absent.
    xml_tools::AttributeReadRecorder::Looked(inNode, inName, std::strlen(inName));
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    // Has to precede the read below, which needs an attribute that exists.
    xml_tools::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, inTitle);
    return LeadingWholeNumber(xml_tools::GetAttributeText(attribute), ElementName(inNode), inName);
}

std::int32_t OwnWholeNumber(const rapidxml::xml_node<char>* inNode, const char* inName, std::int32_t inDefault)
{
    xml_tools::AttributeReadRecorder::Looked(inNode, inName, std::strlen(inName));
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    // The default stands in for an absent attribute only; one that is present but malformed
    // throws.
    return attribute ? LeadingWholeNumber(xml_tools::GetAttributeText(attribute), ElementName(inNode), inName) : inDefault;
}

float LeadingDecimal(const std::string& inText, const std::string& inElement, const std::string& inAttribute)
{
    xml_tools::AttributeReadRecorder::Number(inElement, inAttribute, std::numeric_limits<float>::lowest(),
                                             std::numeric_limits<float>::max());
    float value = 0.0f;
    try
    {
        value = numbertext::StringToFloat(inText);
    }
    catch (const std::logic_error&)
    {
        ThrowNotANumber(inText, inElement, inAttribute, "a decimal number");
    }
    // Infinity and NaN arrive as ordinary float values, not as exceptions, so they need a test of
    // their own.
    if (!std::isfinite(value))
        ThrowNotANumber(inText, inElement, inAttribute, "a finite decimal number");
    return value;
}

std::optional<int> FrameCountInName(const std::string& inPath)
{
    // Works on the path as text, so a relative path will do and the file need not exist.
    const juce::String stem = juce::File::createFileWithoutCheckingPath(inPath).getFileNameWithoutExtension();
    // "knobs/volume_64.png" has the stem "volume_64" and yields 64; "volume_x2" and "volume_"
    // yield nothing.
    const juce::String suffix = stem.containsChar('_') ? stem.fromLastOccurrenceOf("_", false, false) : stem;
    const juce::String digits = suffix.startsWithChar('-') ? suffix.substring(1) : suffix;
    if (digits.isEmpty() || !digits.containsOnly("0123456789") || digits.length() > 9)
        return std::nullopt;
    // The sign is kept, so "strip_-12" yields -12 and "strip_0" yields 0; a caller that divides by
    // the count must check it first.
    return suffix.getIntValue();
}

std::int32_t ReadPrecision(const char* inName, const rapidxml::xml_node<char>* inNode,
                           const rapidxml::xml_node<char>* inStyle, const std::string& inSliderName)
{
    const auto* attribute = DeclarativeUI::UIBuilderUtils::GetAttribute(inName, inNode, inStyle);
    if (!attribute)
        return -1;
    // The record names the element inNode even when the text was found in its style.
    xml_tools::AttributeReadRecorder::Number(ElementName(inNode), inName, -1.0, 15.0);
    const std::string text = xml_tools::GetAttributeText(attribute);
    // strtol clamps a huge number to the limits of long, which the range test below then refuses.
    const long read = std::strtol(text.c_str(), nullptr, 10);
    // 10^d and the printed text must stay bounded.
    if (read < -1 || read > 15)
        throw CException(std::string("Attribute (") + inName + ") of slider " + inSliderName +
                             " must lie in -1..15: " + text,
                         __FILE__, __LINE__);
    return static_cast<std::int32_t>(read);
}

float ReadRequiredDecimal(const char* inName, const rapidxml::xml_node<char>* inNode,
                          const rapidxml::xml_node<char>* inStyle, const std::string& inSliderName)
{
    const auto* attribute = DeclarativeUI::UIBuilderUtils::GetAttribute(inName, inNode, inStyle);
    if (!attribute)
        throw CException(std::string("Attribute (") + inName + ") required not defined for slider " + inSliderName,
                         __FILE__, __LINE__);
    xml_tools::AttributeReadRecorder::Number(ElementName(inNode), inName, std::numeric_limits<float>::lowest(),
                                             std::numeric_limits<float>::max());
    const std::string text = xml_tools::GetAttributeText(attribute);
    char* end = nullptr;
    const float value = numbertext::ReadFloat(text.c_str(), &end);
    // An end pointer still at the start means that no number was read. Characters after a number
    // are not examined.
    if (end == text.c_str() || !std::isfinite(value))
        throw CException(std::string("Attribute (") + inName + ") of slider " + inSliderName +
                             " is not a number: " + text,
                         __FILE__, __LINE__);
    return value;
}

} // namespace widgetattributes
} // namespace JuceCorvaneLib
} // namespace Corvane
