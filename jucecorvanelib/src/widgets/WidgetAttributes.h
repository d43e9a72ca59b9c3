#pragma once

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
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
                 const DeclarativeUI::SShared& inShared, double inDefault, double inMax);

// A decimal integer (sign allowed, nothing else); other texts throw "<what> is not a whole
// number: <text>".
std::int32_t GetWholeNumber(const std::string& inText, const std::string& inWhat);

} // namespace widgetattributes
} // namespace JuceCorvaneLib
} // namespace Corvane
