/*
 * Reads attributes and node names from RapidXml nodes as strings, and turns such strings into
 * numbers. The access functions accept null and give null or an empty string, so calls can be
 * chained and only the "required" checks throw. The lenient number readers turn bad text into 0,
 * while the strict ones throw standard exceptions that a caller must expect.
 */
#include "wrapperlib/src/Contents/ContentLoaderTools.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace Corvane {
namespace WrapperLib {
namespace contenttools {

const XmlAttribute* FindAttribute(const XmlNode* inNode, const char* inName)
{
    // The length is passed explicitly, and true asks for a case-sensitive match.
    return inNode ? inNode->first_attribute(inName, std::strlen(inName), true) : nullptr;
}

std::string Value(const XmlAttribute* inAttribute)
{
    // The size is used because RapidXml text need not end in a zero byte, depending on how it was
    // parsed.
    return inAttribute ? std::string(inAttribute->value(), inAttribute->value_size()) : std::string();
}

std::string NodeName(const XmlNode* inNode)
{
    return inNode ? std::string(inNode->name(), inNode->name_size()) : std::string();
}

std::string RequiredValue(const XmlNode* inNode, const char* inName)
{
    const XmlAttribute* attribute = FindAttribute(inNode, inName);
    xml_tools::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, std::string());
    return Value(attribute);
}

bool BoolValue(const XmlAttribute* inAttribute, const std::string& inNodeName, const char* inAttributeName)
{
    // A missing attribute reaches StringToBool as an empty text.
    return xml_tools::StringToBool(Value(inAttribute), inNodeName, inAttributeName);
}

void CheckNode(const XmlNode* inNode, const char* inFile, int inLine, const std::string& inName,
               const std::string& inContext)
{
    if (inNode)
        return;
    std::string message;
    if (!inContext.empty())
        message = inContext + ": ";
    message += "Node (" + inName + ") required not defined";
    throw CException(message, inFile, inLine);
}

std::int64_t LenientInt(const std::string& inText)
{
    // "12px" gives 12 and "px" gives 0.
    const long long value = std::strtoll(inText.c_str(), nullptr, 10);
    return static_cast<std::int64_t>(value);
}

float LenientFloat(const std::string& inText)
{
    return numbertext::ReadFloat(inText.c_str());
}

std::int32_t StrictInt(const std::string& inText)
{
    // std::stoi reads like strtol: blanks, sign, digits, trailing text ignored; it throws
    // std::invalid_argument without a number and std::out_of_range beyond int.
    return std::stoi(inText);
}

std::uint32_t StrictUnsigned(const std::string& inText)
{
    std::size_t position = 0;
    while (position < inText.size() && std::isspace(static_cast<unsigned char>(inText[position])))
        ++position;
    // Refuses a sign, which std::stoull would accept: it would turn "-1" into a huge positive
    // number.
    if (position == inText.size() || !std::isdigit(static_cast<unsigned char>(inText[position])))
        throw std::invalid_argument("stoul");
    const unsigned long long value = std::stoull(inText.substr(position));
    // std::stoull works with a wider type, so 4294967296 parses without an error and has to be
    // refused here.
    if (value > std::numeric_limits<std::uint32_t>::max())
        throw std::out_of_range("stoul");
    return static_cast<std::uint32_t>(value);
}

} // namespace contenttools
} // namespace WrapperLib
} // namespace Corvane
