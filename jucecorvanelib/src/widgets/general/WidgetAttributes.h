#pragma once

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

namespace widgetattributes {

// The builder's number reader (element, then its style; an expression over the constants;
// the default when absent), whose failures name the element and the attribute.
double GetNumber(const char* inName, const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                 const DeclarativeUI::SShared& inShared, double inDefault, double inMax,
                 double inMin = -1.7976931348623157e308);

// A decimal integer (sign allowed, nothing else); other texts throw "<what> is not a whole
// number: <text>".
std::int32_t GetWholeNumber(const std::string& inText, const std::string& inWhat);
// The same for an attribute's text, recorded as a number reader of its nine digits either way.
std::int32_t GetWholeNumber(const rapidxml::xml_attribute<char>* inAttribute, const std::string& inWhat);

// A number at the start of a text, read as std::stoi / std::stof read it (leading white space
// skipped, the rest ignored); a text that does not begin with one, a value out of range or (for
// decimals) one that is not finite throws a CException naming the element and the attribute.
std::int32_t LeadingWholeNumber(const std::string& inText, const std::string& inElement, const std::string& inAttribute);
float LeadingDecimal(const std::string& inText, const std::string& inElement, const std::string& inAttribute);

// A required whole number of the element itself (no style, no constants), read as
// LeadingWholeNumber reads it; absent: the missing-attribute exception.
std::int32_t RequiredOwnWholeNumber(const rapidxml::xml_node<char>* inNode, const char* inName,
                                    const std::string& inTitle);
// The same for an optional one: inDefault when absent.
std::int32_t OwnWholeNumber(const rapidxml::xml_node<char>* inNode, const char* inName, std::int32_t inDefault);

// The frame count an image strip's name carries: the whole number after the last "_" of the
// file name without its extension (the whole stem without "_"); none when it is no number.
std::optional<int> FrameCountInName(const std::string& inPath);

// A mapping precision (decimal integer, -1 when absent; a text that is no number reads as 0);
// values outside -1..15 throw a CException naming the attribute and the slider.
std::int32_t ReadPrecision(const char* inName, const rapidxml::xml_node<char>* inNode,
                           const rapidxml::xml_node<char>* inStyle, const std::string& inSliderName);

// A required decimal number; absent: the missing-attribute exception; not a number: a CException
// naming the attribute and the slider.
float ReadRequiredDecimal(const char* inName, const rapidxml::xml_node<char>* inNode,
                          const rapidxml::xml_node<char>* inStyle, const std::string& inSliderName);

} // namespace widgetattributes
} // namespace JuceCorvaneLib
} // namespace Corvane
