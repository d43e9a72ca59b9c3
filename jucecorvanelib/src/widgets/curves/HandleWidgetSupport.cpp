/*
 * Checks what the handle widgets' factories take from XML, throwing a CException that names the
 * element or attribute, so that a bad value is refused before any drag uses it.
 */
#include "jucecorvanelib/src/widgets/curves/HandleWidgetSupport.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {

std::int32_t ReadMousePrecision(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                                const char* inName, std::int32_t inDefault)
{
    const auto* attribute = DeclarativeUI::UIBuilderUtils::GetAttribute(inName, inNode, inStyle);
    // An absent attribute returns the default as it stands, without the zero check below, so
    // callers must pass a non-zero default.
    if (!attribute)
        return inDefault;
    const std::int32_t precision = xml_tools::LeadingInt(attribute);
    if (precision == 0)
        throw CException(std::string("Invalid ") + inName + " for " + inNode->name() +
                             ": a precision of 0 would divide every drag by zero",
                         __FILE__, __LINE__);
    return precision;
}

void RequireParameterCount(const std::vector<std::uint32_t>& inIds, std::size_t inNeeded, const char* inElement)
{
    // A surplus is accepted: with 10 needed, 12 ids pass and 9 throw.
    if (inIds.size() < inNeeded)
        throw CException(std::string(inElement) + " needs " + std::to_string(inNeeded) + " parameters, " +
                             std::to_string(inIds.size()) + " given",
                         __FILE__, __LINE__);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
