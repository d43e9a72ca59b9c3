/*
 * Resolves the parameter references on an XML node into ids and names. The constructor first
 * expands an index range, then walks the child elements, and last reads the single main parameter,
 * which overrides what the range left in the fields. Each parameter name goes through
 * GetParamIdFromNode, which substitutes string constants and asks the resolver callback in
 * SShared. The child readers append to two parallel lists and call one another, so arrays can
 * nest. SShared is input and output: range bounds are written into it, and names depend on the
 * constants it holds at that moment.
 */
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

using xml_tools::GetAttributeText;

constexpr const char* kUnit = "src/DeclarativeUI/ParametersAttributes";

using XmlAttribute = rapidxml::xml_attribute<char>;

const XmlAttribute* Own(const rapidxml::xml_node<char>* inNode, const char* inName)
{
    return xml_tools::FindAttribute(inNode, inName);
}

int RequiredIndex(const rapidxml::xml_node<char>* inNode, const char* inName)
{
    const XmlAttribute* attribute = Own(inNode, inName);
    // The check comes before the read, so a missing bound is reported under its attribute name.
    xml_tools::ThrowIfAttributeMissing(attribute, kUnit, __LINE__, inName, std::string());
    return xml_tools::LeadingInt(attribute);
}

} // namespace

ParametersAttributes::ParametersAttributes(const XmlNode* inNode, const std::string& inTitle, SShared& ioShared)
{
    std::vector<std::uint32_t> ids;
    std::vector<std::string> names;
    if (const XmlAttribute* pattern = Own(inNode, "multi-param"))
    {
        (void)pattern;
        // The bounds are stored before the PARAM_IDX check and are not removed afterwards, so they
        // stay in the shared constants once this constructor ends.
        ioShared.mConstants["PARAM_MIN"] = RequiredIndex(inNode, "param-idx-min");
        ioShared.mConstants["PARAM_MAX"] = RequiredIndex(inNode, "param-idx-max");
        if (ioShared.mStringConstants.count("PARAM_IDX") == 0)
            throw CException("PARAM_IDX need to be defined as string when using multi-param", kUnit, __LINE__);
        const int first = static_cast<int>(ioShared.mConstants["PARAM_MIN"]);
        const int last = static_cast<int>(ioShared.mConstants["PARAM_MAX"]);
        // Both bounds are included: 2 and 4 give three ids, while 4 and 2 give none. The counter
        // is wider than int so that a last index of INT_MAX still ends the loop.
        for (long long index = first; index <= last; ++index)
        {
            // The index is handed over as text before the name is read, because GetParamIdFromNode
            // substitutes from mStringConstants.
            UIBuilderUtils::CheckConstantsDefined({{"PARAM_IDX", std::to_string(index)}}, ioShared.mStringConstants);
            ParametersAttributes one = GetParamIdFromNode(inNode, inTitle, "multi-param", ioShared);
            mParamName = one.mParamName;
            mParamId = one.mParamId;
            mIsInternal = one.mIsInternal;
            mShowParamTooltip = one.mShowParamTooltip;
            ids.push_back(one.mParamId);
            names.push_back(one.mParamName);
        }
    }
    // Runs after the range, so the range's ids come first in the lists. The front id becomes the
    // main id when the node has no "param".
    ReadParamsNode(inNode, inTitle, ioShared, ids, names);
    // The main parameter is not added to the lists: a node with nothing but "param" ends with both
    // of them empty.
    if (Own(inNode, "param"))
    {
        const ParametersAttributes main = GetParamIdFromNode(inNode, inTitle, "param", ioShared);
        mParamName = main.mParamName;
        mParamId = main.mParamId;
        mIsInternal = main.mIsInternal;
        mShowParamTooltip = main.mShowParamTooltip;
    }
    else if (ids.empty())
        throw CException("No parameter passed to component: " + inTitle, kUnit, __LINE__);
    else
        mParamId = ids.front();
    mParamIds = std::move(ids);
    mParamNames = std::move(names);
}

ParametersAttributes ParametersAttributes::GetParamIdFromNode(const XmlNode* inNode, const std::string& inTitle,
                                                              const std::string& inAttributeName, SShared& ioShared)
{
    const XmlNode* style = UIBuilderUtils::GetNodeStyle(inNode, ioShared);
    ParametersAttributes result;
    const XmlAttribute* attribute = xml_tools::FindAttribute(inNode, inAttributeName);
    if (!attribute)
        throw CException("No parameter attribute for node " + inTitle, kUnit, __LINE__);
    result.mParamName = xml_tools::ReplaceConstants(GetAttributeText(attribute), ioShared.mStringConstants);
    if (const XmlAttribute* internal = Own(inNode, "internal"))
        result.mIsInternal = xml_tools::LeadingInt(internal) > 0;
    // The flag goes in with the value of "internal" and is passed by reference, so the resolver
    // may change it. The callback must be set, since calling an empty std::function throws.
    result.mParamId = ioShared.mGetParamIdFromName(inTitle, result.mParamName, result.mIsInternal);
    if (result.mParamId == kNoParamId)
    {
        if (ioShared.mStrictParamIds)
            throw CException("Param id not found " + result.mParamName, kUnit, __LINE__);
        // Outside strict mode an unresolved name is read as a decimal id: "12" becomes 12. Text
        // that does not start with a number makes stoi throw std::invalid_argument, not
        // CException.
        result.mParamId = static_cast<std::uint32_t>(std::stoi(result.mParamName, nullptr, 10));
    }
    // Without this attribute the tooltip flag keeps its default of true.
    if (UIBuilderUtils::GetAttribute("param-tooltip", inNode, style))
        result.mShowParamTooltip = UIBuilderUtils::GetNumberAttribute("param-tooltip", inNode, style, ioShared.mConstants,
                                                                      0.0, UIBuilderUtils::kMaxInt) > 0.0;
    return result;
}

void ParametersAttributes::ReadParamsNode(const XmlNode* inNode, const std::string& inTitle, SShared& ioShared,
                                          std::vector<std::uint32_t>& ioIds, std::vector<std::string>& ioNames)
{
    for (const XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        // The length is passed because rapidxml does not guarantee a terminated name in every
        // parse mode.
        const std::string name(child->name(), child->name_size());
        if (name == "multiple_params")
            ReadMultipleParamsNode(child, inTitle, ioShared, ioIds, ioNames);
        else if (name == "array")
            ReadParamsArray(child, inTitle, ioShared, ioIds, ioNames);
    }
}

void ParametersAttributes::ReadMultipleParamsNode(const XmlNode* inNode, const std::string& inTitle,
                                                  SShared& ioShared, std::vector<std::uint32_t>& ioIds,
                                                  std::vector<std::string>& ioNames)
{
    xml_tools::ThrowIfAttributeMissing(Own(inNode, "param"), kUnit, __LINE__, "param", std::string());
    ioIds.push_back(GetParamIdFromNode(inNode, inTitle, "param", ioShared).mParamId);
    // An untitled entry keeps its place with an empty title: a title's index is its id's index.
    const XmlAttribute* title = Own(inNode, "title");
    ioNames.push_back(title ? xml_tools::ReplaceConstants(GetAttributeText(title), ioShared.mStringConstants)
                            : std::string());
}

void ParametersAttributes::ReadParamsArray(const XmlNode* inNode, const std::string& inTitle, SShared& ioShared,
                                           std::vector<std::uint32_t>& ioIds, std::vector<std::string>& ioNames)
{
    for (const UIBuilderUtils::SArrayElement& element : UIBuilderUtils::ExpandArrayNode(inNode, ioShared))
    {
        // Each element's constants are passed on before its "params" are read, as the names inside
        // may refer to them.
        UIBuilderUtils::CheckConstantsDefined(element.mConstants, ioShared.mStringConstants);
        if (const XmlNode* params = element.mNode->first_node("params", 0, true))
            ReadParamsNode(params, inTitle, ioShared, ioIds, ioNames);
    }
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
