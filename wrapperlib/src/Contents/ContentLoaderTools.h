#pragma once

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

// Attribute access and number reading shared by the parts of the contents loader.
namespace Corvane {
namespace WrapperLib {
namespace contenttools {

using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;

// The first attribute of that exact name, or null.
const XmlAttribute* FindAttribute(const XmlNode* inNode, const char* inName);
std::string Value(const XmlAttribute* inAttribute);
std::string NodeName(const XmlNode* inNode);

// The value of a required attribute; a missing one throws "Attribute (name) required not defined".
std::string RequiredValue(const XmlNode* inNode, const char* inName);
// "1" or "0" of an attribute, the node name going into the error text.
bool BoolValue(const XmlAttribute* inAttribute, const std::string& inNodeName, const char* inAttributeName);

// Throws "Node (name) required not defined" (after the context and ": " when there is one).
void CheckNode(const XmlNode* inNode, const char* inFile, int inLine, const std::string& inName,
               const std::string& inContext);

// Optional blanks and sign, then digits; what follows is ignored; no number gives 0. Values
// beyond 64 bits saturate.
std::int64_t LenientInt(const std::string& inText);
// Decimal float; text that is not a number gives 0.
float LenientFloat(const std::string& inText);
// Like LenientInt but the text must start with a number that fits 32 signed bits: otherwise
// std::invalid_argument or std::out_of_range.
std::int32_t StrictInt(const std::string& inText);
// Digits only (after optional blanks), fitting 32 unsigned bits: otherwise std::invalid_argument
// or std::out_of_range.
std::uint32_t StrictUnsigned(const std::string& inText);

} // namespace contenttools
} // namespace WrapperLib
} // namespace Corvane
