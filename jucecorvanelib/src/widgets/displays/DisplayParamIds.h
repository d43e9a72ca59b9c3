#pragma once

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The ids of a display's parameter list in element order: the element's own "param" first, then
// the other forms.
inline std::vector<std::uint32_t> DisplayParamIds(const DeclarativeUI::ParametersAttributes& inParams,
                                                  const rapidxml::xml_node<char>* inNode)
{
    std::vector<std::uint32_t> ids;
    ids.reserve(inParams.mParamIds.size() + 1);
    if (xml_tools::FindAttribute(inNode, "param"))
        ids.push_back(inParams.mParamId);
    for (const std::uint32_t id : inParams.mParamIds)
        ids.push_back(id);
    return ids;
}

// A display reads its list by position: a shorter list than it needs is refused.
inline void RequireParamCount(const std::vector<std::uint32_t>& inIds, std::size_t inNeeded, const std::string& inElement,
                              const std::string& inTitle)
{
    if (inIds.size() < inNeeded)
        throw CException(inElement + " " + inTitle + ": needs " + std::to_string(inNeeded) + " parameters, got " +
                             std::to_string(inIds.size()),
                         __FILE__, __LINE__);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
