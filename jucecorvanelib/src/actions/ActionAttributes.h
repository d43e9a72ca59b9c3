#pragma once

#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI

// What the action factories read besides the builder's attribute readers: components named by
// title, required texts with the description's constants, and their own child elements.
namespace actions {

using XmlNode = rapidxml::xml_node<char>;

// The component of that title below the GUI's root view (recursive search), or null.
DeclarativeUI::SmartComponent* FindComponent(const DeclarativeUI::SShared& inShared, const std::string& inTitle);

// The required attribute's text with the text constants substituted; the missing-attribute
// error when absent.
std::string GetRequiredText(const XmlNode* inNode, const std::string& inName, const DeclarativeUI::SShared& inShared);

// The optional attribute's text as written, or the default when absent.
std::string GetOptionalText(const XmlNode* inNode, const std::string& inName, const std::string& inDefault = {});

// The optional attribute's leading number (xml_tools::LeadingInt, LeadingFloat), or the default.
int GetOptionalInt(const XmlNode* inNode, const std::string& inName, int inDefault = 0);
float GetOptionalFloat(const XmlNode* inNode, const std::string& inName, float inDefault);

std::string NodeName(const XmlNode* inNode);

// Calls back for every child element, in document order.
void ForEachChildElement(const XmlNode* inNode, const std::function<void(const XmlNode&)>& inCallback);

} // namespace actions
} // namespace JuceCorvaneLib
} // namespace Corvane
