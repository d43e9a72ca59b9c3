#include "jucecorvanelib/src/actions/ActionAttributes.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane {
namespace JuceCorvaneLib {
namespace actions {

DeclarativeUI::SmartComponent* FindComponent(const DeclarativeUI::SShared& inShared, const std::string& inTitle)
{
    return inShared.mRootView ? inShared.mRootView->FindChild(inTitle, true) : nullptr;
}

std::string GetRequiredText(const XmlNode* inNode, const std::string& inName, const DeclarativeUI::SShared& inShared)
{
    return xml_tools::ReplaceConstants(xml_tools::GetRequiredAttributeValue(inNode, inName), inShared.mStringConstants);
}

std::string GetOptionalText(const XmlNode* inNode, const std::string& inName, const std::string& inDefault)
{
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    return attribute ? xml_tools::GetAttributeText(attribute) : inDefault;
}

int GetOptionalInt(const XmlNode* inNode, const std::string& inName, int inDefault)
{
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    return attribute ? xml_tools::LeadingInt(attribute) : inDefault;
}

float GetOptionalFloat(const XmlNode* inNode, const std::string& inName, float inDefault)
{
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    return attribute ? xml_tools::LeadingFloat(attribute) : inDefault;
}

std::string NodeName(const XmlNode* inNode)
{
    return std::string(inNode->name(), inNode->name_size());
}

void ForEachChildElement(const XmlNode* inNode, const std::function<void(const XmlNode&)>& inCallback)
{
    for (const XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            inCallback(*child);
}

} // namespace actions
} // namespace JuceCorvaneLib
} // namespace Corvane
