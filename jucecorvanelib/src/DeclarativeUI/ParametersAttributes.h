#pragma once

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

struct SShared;

// The parameters a GUI element names, resolved to ids: the main parameter ("param"), a numbered
// family ("multi-param" over PARAM_IDX), "multiple_params" children and arrays of "params".
struct ParametersAttributes
{
    using XmlNode = rapidxml::xml_node<char>;
    static constexpr std::uint32_t kNoParamId = 0xFFFFFFFFu;

    ParametersAttributes() = default;
    // Reads and resolves every form; "No parameter passed to component: <title>" when none.
    ParametersAttributes(const XmlNode* inNode, const std::string& inTitle, SShared& ioShared);

    // Only the parameter named by inAttributeName (lists left empty).
    static ParametersAttributes GetParamIdFromNode(const XmlNode* inNode, const std::string& inTitle,
                                                   const std::string& inAttributeName, SShared& ioShared);
    static void ReadParamsNode(const XmlNode* inNode, const std::string& inTitle, SShared& ioShared,
                               std::vector<std::uint32_t>& ioIds, std::vector<std::string>& ioNames);
    static void ReadMultipleParamsNode(const XmlNode* inNode, const std::string& inTitle, SShared& ioShared,
                                       std::vector<std::uint32_t>& ioIds, std::vector<std::string>& ioNames);
    static void ReadParamsArray(const XmlNode* inNode, const std::string& inTitle, SShared& ioShared,
                                std::vector<std::uint32_t>& ioIds, std::vector<std::string>& ioNames);

    std::string mParamName;
    std::uint32_t mParamId = kNoParamId;
    std::vector<std::uint32_t> mParamIds;
    std::vector<std::string> mParamNames;
    bool mIsInternal = false;
    bool mShowParamTooltip = true;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
