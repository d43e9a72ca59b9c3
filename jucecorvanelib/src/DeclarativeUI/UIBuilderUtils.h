#pragma once

#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

struct SShared;
struct ParametersAttributes;
class IViewControlled;

// The attribute readers of every element of a GUI description. An attribute is looked up on the
// element first, then on its predefined style (one level); texts get the text constants
// substituted; numbers are expressions over the numeric constants, below a caller-given limit;
// booleans are "0" or "1". Every error is a CException with a fixed text.
namespace UIBuilderUtils {

using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;
using NumericConstants = std::map<std::string, double>;
using TextConstants = std::map<std::string, std::string>;

// Limits callers pass for the type that receives a number.
constexpr double kMaxFloat = 3.4028234663852886e38;
constexpr double kMaxInt = 2147483647.0;
constexpr double kMaxDouble = 1.7976931348623157e308;
// The most pixels an extent of a description (a size, a padding, a thickness) may be: far beyond
// any screen, and JUCE's edge tables (24.8 fixed point) and sums of a few such still hold it.
constexpr double kMaxExtent = 1048576.0;

XmlAttribute* GetAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle);
XmlNode* GetStyle(const XmlAttribute* inStyleAttribute, const std::map<std::string, XmlNode*>& inStyles,
                  const TextConstants& inTextConstants);
// The style named by the node's own "predefined-style" attribute, or null.
XmlNode* GetNodeStyle(const XmlNode* inNode, const SShared& inShared);

std::string GetRequiredAttributeText(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle,
                                     const TextConstants& inTextConstants, const std::string& inContext);
std::string GetStringAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle,
                               const std::string& inDefault, const TextConstants& inTextConstants);
bool GetBoolAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle, bool inDefault,
                      const NumericConstants& inConstants);
bool GetMandatoryBoolAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle,
                               const NumericConstants& inConstants, const std::string& inContext);
// Not-a-number and infinite results fail like a value above the limit; a value below inMin
// (when given, else below -inMax) fails too.
double GetNumberAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle,
                          const NumericConstants& inConstants, double inDefault, double inMax,
                          double inMin = -kMaxDouble);
double GetMandatoryNumberAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle,
                                   const NumericConstants& inConstants, const std::string& inContext, double inMax);

std::string GetConstStringAlias(const SShared& inShared, const std::string& inName);
float GetConstFloatAlias(const SShared& inShared, const std::string& inName);

// Gives each declared text constant the element's value (constants substituted), in name order.
void CheckConstantsDefined(const std::map<std::string, std::string>& inElementConstants,
                           TextConstants& ioTextConstants);

// "Node (<name>) required not defined " when the node is null.
void CheckNode(const XmlNode* inNode, const char* inLocation, int inLine, const std::string& inName);

// The value of a description number as an int; values outside the int range fail instead of
// overflowing the conversion.
int ToInt(double inValue, const std::string& inWhat);

// A computed extent (a size scaled by the GUI, a ratio of a height) in whole pixels, held to what
// a layout holds: a description's largest values would overflow the int conversion. Not a number
// gives nothing.
int ToPixels(double inValue);

// One repetition of an array: its text constants and the node whose content is built with them.
struct SArrayElement
{
    std::map<std::string, std::string> mConstants;
    const XmlNode* mNode = nullptr;
};

std::vector<SArrayElement> ExpandArrayNode(const XmlNode* inArrayNode, const SShared& inShared);
// Sets each element's constants, then calls back for each of its children named inChildName.
void ForEachArrayElement(const XmlNode* inArrayNode, SShared& ioShared, const std::string& inChildName,
                         const std::function<void(XmlNode*)>& inCallback);

// Rebinds a parameter widget to the record's list, then reads "macro-param-id" (own node only) and
// "param-tooltip-name" (style fallback).
void ApplyStyleAndMacroParam(const XmlNode* inNode, const std::string& inTitle, SShared& ioShared,
                             const ParametersAttributes& inParams, IViewControlled* inViewControlled,
                             bool inReinitialise);
// Index of the first parameter name equal to inName, or -1.
int FindItemIndex(const ParametersAttributes& inParams, const std::string& inName);

} // namespace UIBuilderUtils
} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
