/*
 * Reads the attributes of a GUI description's elements and unrolls its array nodes into
 * repetitions. The attribute readers fetch an attribute from the element or its style, then
 * substitute text constants or evaluate an expression over the numeric ones, and report failures
 * with the element's name or the caller's context. For arrays, ExpandArrayNode lists the
 * repetitions, each a set of text constants plus a node, and ForEachArrayElement writes those
 * constants into the shared state before it hands over the matching children. That order matters,
 * because code run in the callback sees a repetition only through the shared text constants, which
 * must already declare each name used.
 */
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/ExpressionEvaluator.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {
namespace UIBuilderUtils {

namespace {

using xml_tools::GetAttributeText;

constexpr const char* kUnit = "src/DeclarativeUI/UIBuilderUtils";

// Built from pointer and length, because rapidxml does not promise a terminating zero after a name
// in every parse mode.
std::string NodeName(const XmlNode* inNode)
{
    return std::string(inNode->name(), inNode->name_size());
}

// Looks at this one node only; the fallback to a style is added by GetAttribute. Attributes that
// must not be inherited from a style, such as "predefined-style" and "macro-param-id", are read
// through here.
XmlAttribute* OwnAttribute(const XmlNode* inNode, const std::string& inName)
{
    return xml_tools::FindAttribute(inNode, inName);
}

// "<element> '<title>'": which element of the description a refusal is about.
std::string ElementOf(const XmlNode* inNode)
{
    const XmlAttribute* title = OwnAttribute(inNode, "title");
    return NodeName(inNode) + (title ? " '" + GetAttributeText(title) + "'" : std::string());
}

// Evaluates the attribute's expression and checks it against both limits. inNode is the element
// being built even when the attribute came from its style, so the message names the place where
// the style is used.
double Evaluate(const XmlAttribute* inAttribute, const XmlNode* inNode, const NumericConstants& inConstants,
                const std::string& inName, double inMax, const std::string& inLimitPrefix, double inMin = -kMaxDouble)
{
    // Without a lower end of its own, what fits the receiving type either way.
    const double low = std::max(inMin, -inMax);
    // With inMax kMaxInt and no inMin, low is -2147483647; with inMin 0 it is 0. The limits are
    // passed on before the expression is evaluated, so this also happens for an expression that
    // then fails.
    xml_tools::AttributeReadRecorder::Number(NodeName(inNode), inName, low, inMax);
    double result = 0.0;
    try
    {
        // Errors of parsing and of evaluation both end in the catch below, which adds the element
        // and the attribute name to the evaluator's own text.
        ExpressionEvaluator evaluator(GetAttributeText(inAttribute));
        result = evaluator.evaluate(inConstants);
    }
    catch (const std::exception& inError)
    {
        throw CException(inLimitPrefix + ElementOf(inNode) + ": attribute " + inName + ": " + inError.what(), kUnit,
                         __LINE__);
    }
    // "0/0" or "1/0" would pass every later bounds check and reach integer conversions.
    if (!std::isfinite(result) || result > inMax)
        throw CException(inLimitPrefix + "attribute " + inName + " too big: " + numbertext::FixedText(result) +
                             " (max " + numbertext::FixedText(inMax) + ") in " + ElementOf(inNode),
                         kUnit, __LINE__);
    // Not-a-number and both infinities were refused above with the "too big" text, so this
    // comparison sees finite values only.
    if (result < low)
        throw CException(inLimitPrefix + "attribute " + inName + " too small: " + numbertext::FixedText(result) +
                             " (min " + numbertext::FixedText(low) + ") in " + ElementOf(inNode),
                         kUnit, __LINE__);
    return result;
}

bool ReadBool(const XmlAttribute* inAttribute, const XmlNode* inNode, const NumericConstants& inConstants)
{
    return xml_tools::GetBoolAttributeWithConstants(inAttribute, NodeName(inNode), inConstants);
}

// Callers use the returned pointer without a null check of their own, so they rely on the missing
// attribute being refused here. An attribute found only on the style counts as present.
XmlAttribute* Required(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle,
                       const std::string& inContext)
{
    XmlAttribute* attribute = GetAttribute(inName, inNode, inStyle);
    xml_tools::ThrowIfAttributeMissing(attribute, kUnit, __LINE__, inName, inContext);
    return attribute;
}

// True for exactly one alphabetic character. A longer text such as "ab" is therefore read as an
// expression, not as a letter bound.
bool IsLetter(const std::string& inText)
{
    return inText.size() == 1 && std::isalpha(static_cast<unsigned char>(inText[0]));
}

// Zero-based place in the alphabet, whatever the case: 'a' and 'A' give 0, 'z' gives 25. Expects a
// character that passed IsLetter.
int LetterPosition(char inLetter)
{
    return std::tolower(static_cast<unsigned char>(inLetter)) - 'a';
}

// A constant that runs with the repetitions: a number, or a letter of a given case.
struct SRunningConstant
{
    std::string mName;
    bool mLetter = false;
    bool mUpper = false;
    // Distance between this constant and the counter. It stays 0 for the main "src" constant,
    // whose value is the counter itself.
    long long mShift = 0; // value = shift + counter

    // For letters, shift plus counter must lie in 0 to 25, which ExpandReplace checks beforehand;
    // nothing is checked here. A lower-case constant with shift 2 gives "d" for counter 1, while a
    // numeric one gives "3".
    std::string ValueAt(long long inCounter) const
    {
        const long long value = mShift + inCounter;
        if (!mLetter)
            return std::to_string(value);
        return std::string(1, static_cast<char>((mUpper ? 'A' : 'a') + value));
    }
};

// A missing bound counts as 0, so a "replace" with neither "from" nor "to" runs exactly once. A
// fractional result is cut towards zero by ToInt: 2.9 becomes 2.
int EvaluateBound(const XmlNode* inReplace, const char* inName, const SShared& inShared)
{
    const XmlAttribute* attribute = OwnAttribute(inReplace, inName);
    if (!attribute)
        return 0;
    ExpressionEvaluator evaluator(GetAttributeText(attribute));
    return ToInt(evaluator.evaluate(inShared.mConstants), inName);
}

// Appends the repetitions of one "replace" to ioElements: one per counter value, or one per
// counter value and "item" when there are items. A range of 1 to 3 with two items gives six. The
// elements keep plain pointers to inUnit, so the XML document must outlive them.
void ExpandReplace(const XmlNode* inUnit, const XmlNode* inReplace, const SShared& inShared,
                   std::vector<SArrayElement>& ioElements)
{
    const XmlAttribute* srcAttribute = OwnAttribute(inReplace, "src");
    const std::string src = srcAttribute ? GetAttributeText(srcAttribute) : std::string();
    const XmlAttribute* fromAttribute = OwnAttribute(inReplace, "from");
    const XmlAttribute* toAttribute = OwnAttribute(inReplace, "to");

    long long from = 0;
    long long to = 0;
    SRunningConstant first;
    first.mName = src;
    // Letters count only when both bounds are single letters; otherwise both are evaluated as
    // expressions. The case comes from "from" alone, so "A" to "c" runs A, B, C.
    if (fromAttribute && toAttribute && IsLetter(GetAttributeText(fromAttribute)) &&
        IsLetter(GetAttributeText(toAttribute)))
    {
        first.mLetter = true;
        first.mUpper = std::isupper(static_cast<unsigned char>(GetAttributeText(fromAttribute)[0])) != 0;
        from = LetterPosition(GetAttributeText(fromAttribute)[0]);
        to = LetterPosition(GetAttributeText(toAttribute)[0]);
    }
    else
    {
        from = EvaluateBound(inReplace, "from", inShared);
        to = EvaluateBound(inReplace, "to", inShared);
    }
    // The bounds are int values held in long long, so the differences and the loop counter below
    // cannot overflow, even at the ends of the int range.
    const long long low = std::min(from, to);
    const long long high = std::max(from, to);

    std::vector<SRunningConstant> further;
    // Further constants are numbered from 2 ("src2" with "from2", then "src3" and so on), and the
    // first gap ends the search: without "src3", a "src4" is not read. A missing start means 0.
    for (int n = 2;; ++n)
    {
        const std::string index = std::to_string(n);
        const XmlAttribute* name = OwnAttribute(inReplace, "src" + index);
        if (!name)
            break;
        SRunningConstant constant;
        constant.mName = GetAttributeText(name);
        const XmlAttribute* start = OwnAttribute(inReplace, "from" + index);
        long long startValue = 0;
        if (start && IsLetter(GetAttributeText(start)))
        {
            // Example with "from" 0 and "to" 2: start "x" is 23 and reaches 25, the letter z, so
            // it passes; start "y" is 24 and would reach 26, so it is refused.
            constant.mLetter = true;
            constant.mUpper = std::isupper(static_cast<unsigned char>(GetAttributeText(start)[0])) != 0;
            startValue = LetterPosition(GetAttributeText(start)[0]);
            // Both ends: a descending range runs the further letters downwards from their start.
            if (startValue + (high - from) >= 26)
                throw CException("Can't use letters in array node because it would go after Z.", kUnit, __LINE__);
            if (startValue + (low - from) < 0)
                throw CException("Can't use letters in array node because it would go before A.", kUnit, __LINE__);
        }
        else if (start)
        {
            ExpressionEvaluator evaluator(GetAttributeText(start));
            startValue = ToInt(evaluator.evaluate(inShared.mConstants), "from" + index);
        }
        // Makes the constant equal its start when the counter equals "from". With from 1 and a
        // start of 5 the shift is 4, so counters 1, 2, 3 give 5, 6, 7.
        constant.mShift = startValue - from;
        further.push_back(constant);
    }
    std::sort(further.begin(), further.end(),
              [](const SRunningConstant& inA, const SRunningConstant& inB) { return inA.mName < inB.mName; });

    const XmlNode* firstItem = inReplace->first_node("item", 0, true);
    // The counter climbs with both ends included. For a descending range the main constant is
    // mirrored: from 3 to 1, v runs 1, 2, 3 while the constant reads 3, 2, 1. Without a "src" name
    // the repetitions still happen, but no main constant is set.
    for (long long v = low; v <= high; ++v)
    {
        // Started afresh for each counter value, so nothing derived by an item carries over to the
        // next value.
        std::map<std::string, std::string> constants;
        if (!src.empty())
            constants[src] = first.ValueAt(to >= from ? v : from + to - v);
        // These are set after the main constant, so a further constant of the same name replaces
        // its value.
        for (const SRunningConstant& constant : further)
            constants[constant.mName] = constant.ValueAt(v);

        if (!firstItem)
        {
            CLog::getInstance()->buildLog("gui", kLogNotice, "[XML] Array - Duplicate node - No item - Add one duplicate. Src = ",
                                          src, " Dest = ", v);
            ioElements.push_back({constants, inUnit});
            continue;
        }
        // The map is shared by the items of one counter value: an item can build on constants
        // derived by the items before it, and its repetition carries those constants too.
        for (const XmlNode* item = firstItem; item; item = item->next_sibling("item", 0, true))
        {
            const XmlAttribute* itemSrc = OwnAttribute(item, "src");
            xml_tools::ThrowIfAttributeMissing(itemSrc, kUnit, __LINE__, "src", std::string());
            const XmlAttribute* itemDest = OwnAttribute(item, "dest");
            xml_tools::ThrowIfAttributeMissing(itemDest, kUnit, __LINE__, "dest", std::string());
            // The entry exists before the substitution reads the map, so a "dest" that mentions
            // its own "src" name sees the value set earlier, or an empty text if there was none.
            // The reference stays valid because std::map does not move its entries.
            std::string& derived = constants[GetAttributeText(itemSrc)];
            derived = xml_tools::ReplaceConstants(GetAttributeText(itemDest), constants);
            // Further pairs follow the same numbering from 2 and are worked out in that order, so
            // "dest3" can use what "src2" has just received. A "srcN" without its "destN" is an
            // error, not the end of the list.
            for (int n = 2;; ++n)
            {
                const std::string index = std::to_string(n);
                const XmlAttribute* moreSrc = OwnAttribute(item, "src" + index);
                if (!moreSrc)
                    break;
                const XmlAttribute* moreDest = OwnAttribute(item, "dest" + index);
                xml_tools::ThrowIfAttributeMissing(moreDest, kUnit, __LINE__, "dest" + index, std::string());
                std::string& value = constants[GetAttributeText(moreSrc)];
                value = xml_tools::ReplaceConstants(GetAttributeText(moreDest), constants);
            }
            CLog::getInstance()->buildLog("gui", kLogNotice, "[XML] Array - Duplicate node - Item - Add one duplicate. Src = ",
                                          GetAttributeText(itemSrc), " Dest = ", GetAttributeText(itemDest));
            // Stores a copy of the map as it stands now; later items change the map but not the
            // repetitions already stored.
            ioElements.push_back({constants, inUnit});
        }
    }
}

} // namespace

// The element's own attribute wins over the style's, even when its text is empty. A null inNode
// throws, while a null inStyle just means there is no fallback.
XmlAttribute* GetAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle)
{
    if (!inNode)
        throw CException("Node null when accessing to attribute " + inName, kUnit, __LINE__);
    // Comes before the search, so a name that is then found nowhere is passed on as well.
    xml_tools::AttributeReadRecorder::Looked(inNode, inName.c_str(), inName.size());
    if (XmlAttribute* own = OwnAttribute(inNode, inName))
        return own;
    return inStyle ? OwnAttribute(inStyle, inName) : nullptr;
}

// No attribute means no style and gives null, but a name that matches no style throws.
XmlNode* GetStyle(const XmlAttribute* inStyleAttribute, const std::map<std::string, XmlNode*>& inStyles,
                  const TextConstants& inTextConstants)
{
    if (!inStyleAttribute)
        return nullptr;
    const std::string written = GetAttributeText(inStyleAttribute);
    // The name is tried as written first and with text constants substituted only if that fails,
    // so a style whose name equals the raw text takes precedence.
    auto found = inStyles.find(written);
    if (found == inStyles.end())
        found = inStyles.find(xml_tools::ReplaceConstants(written, inTextConstants));
    if (found == inStyles.end())
        throw CException("Style " + written + " not existing", kUnit, __LINE__);
    return found->second;
}

// A "predefined-style" on the style itself is not followed, which keeps the inheritance at one
// level.
XmlNode* GetNodeStyle(const XmlNode* inNode, const SShared& inShared)
{
    return GetStyle(OwnAttribute(inNode, "predefined-style"), inShared.mStyles, inShared.mStringConstants);
}

std::string GetRequiredAttributeText(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle,
                                     const TextConstants& inTextConstants, const std::string& inContext)
{
    return xml_tools::ReplaceConstants(GetAttributeText(Required(inName, inNode, inStyle, inContext)), inTextConstants);
}

// Constants are substituted in the attribute's text only; inDefault is returned exactly as given.
std::string GetStringAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle,
                               const std::string& inDefault, const TextConstants& inTextConstants)
{
    const XmlAttribute* attribute = GetAttribute(inName, inNode, inStyle);
    return attribute ? xml_tools::ReplaceConstants(GetAttributeText(attribute), inTextConstants) : inDefault;
}

// The default stands in for a missing attribute only; one that is present is always read, whatever
// it holds.
bool GetBoolAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle, bool inDefault,
                      const NumericConstants& inConstants)
{
    const XmlAttribute* attribute = GetAttribute(inName, inNode, inStyle);
    return attribute ? ReadBool(attribute, inNode, inConstants) : inDefault;
}

bool GetMandatoryBoolAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle,
                               const NumericConstants& inConstants, const std::string& inContext)
{
    return ReadBool(Required(inName, inNode, inStyle, inContext), inNode, inConstants);
}

// The limits apply to the attribute's value, not to inDefault, so a caller may use a default
// outside the range to recognise a missing attribute.
double GetNumberAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle,
                          const NumericConstants& inConstants, double inDefault, double inMax, double inMin)
{
    const XmlAttribute* attribute = GetAttribute(inName, inNode, inStyle);
    return attribute ? Evaluate(attribute, inNode, inConstants, inName, inMax, std::string(), inMin) : inDefault;
}

// There is no lower limit to pass, so values down to -inMax are accepted and a caller that needs a
// positive number must check for it. A non-empty context is put in front of the error text,
// followed by a colon.
double GetMandatoryNumberAttribute(const std::string& inName, const XmlNode* inNode, const XmlNode* inStyle,
                                   const NumericConstants& inConstants, const std::string& inContext, double inMax)
{
    const XmlAttribute* attribute = Required(inName, inNode, inStyle, inContext);
    return Evaluate(attribute, inNode, inConstants, inName, inMax, inContext.empty() ? inContext : inContext + ": ");
}

std::string GetConstStringAlias(const SShared& inShared, const std::string& inName)
{
    const auto found = inShared.mStringConstants.find(inName);
    if (found == inShared.mStringConstants.end())
        throw CException("Color constant is missing : " + inName, "GetConstStringAlias", __LINE__);
    return found->second;
}

float GetConstFloatAlias(const SShared& inShared, const std::string& inName)
{
    const auto found = inShared.mConstants.find(inName);
    if (found == inShared.mConstants.end())
        throw CException("Font size constant is missing : " + inName, "GetConstFloatAlias", __LINE__);
    return static_cast<float>(found->second);
}

// Only names already declared may be set; an unknown one throws, and the names handled before it
// keep their new values. Because the map is updated in place, a value that mentions a name earlier
// in the order gets that name's new value, while a later name still gives its previous one.
void CheckConstantsDefined(const std::map<std::string, std::string>& inElementConstants,
                           TextConstants& ioTextConstants)
{
    for (const auto& [name, value] : inElementConstants)
    {
        const auto found = ioTextConstants.find(name);
        if (found == ioTextConstants.end())
            throw CException("Constants " + name + " has not be defined in constants", kUnit, __LINE__);
        found->second = xml_tools::ReplaceConstants(value, ioTextConstants);
    }
}

void CheckNode(const XmlNode* inNode, const char* inLocation, int inLine, const std::string& inName)
{
    xml_tools::CheckNode(inNode, inLocation, inLine, inName, std::string());
}

int ToInt(double inValue, const std::string& inWhat)
{
    // Written as a negated test so that not-a-number, which fails both comparisons, is refused
    // too. The bounds are open because the cast drops the fraction: 2147483647.9 still fits and
    // gives 2147483647.
    if (!(inValue > -2147483649.0 && inValue < 2147483648.0))
        throw CException("Value of " + inWhat + " out of range: " + numbertext::FixedText(inValue), kUnit, __LINE__);
    return static_cast<int>(inValue);
}

int ToPixels(double inValue)
{
    // Not-a-number is handled first, since std::clamp would let it through to the cast. Otherwise
    // the fraction is cut towards zero: 10.8 gives 10, -3.7 gives -3, and 5000000 is held at
    // 1048576.
    return std::isnan(inValue) ? 0 : static_cast<int>(std::clamp(inValue, -kMaxExtent, kMaxExtent));
}

// Lists the repetitions in document order, first those of the array node itself, then those of
// each "group" child. The returned elements point into the XML tree and do not own their nodes.
std::vector<SArrayElement> ExpandArrayNode(const XmlNode* inArrayNode, const SShared& inShared)
{
    // The array node is always the first unit, so a size above 1 below means that a group has been
    // seen.
    std::vector<const XmlNode*> units{inArrayNode};
    for (const XmlNode* child = inArrayNode->first_node(); child; child = child->next_sibling())
    {
        // Comments and text between the elements are skipped, so they do not break the rule about
        // children after a group.
        if (child->type() != rapidxml::node_element)
            continue;
        if (NodeName(child) == "group")
            units.push_back(child);
        else if (units.size() > 1)
            throw CException("Group failed in " + NodeName(inArrayNode) +
                                 ": as soon as there is a group, we cant have different children - move it to a "
                                 "group wihtout replace",
                             "ReplaceNodeGetListOfAliasMap", __LINE__);
    }

    std::vector<SArrayElement> elements;
    for (const XmlNode* unit : units)
    {
        const XmlNode* replace = unit->first_node("replace", 0, true);
        if (!replace)
        {
            // A unit without "replace" is built once with no constants of its own. This holds for
            // the array node too, even when it has groups.
            elements.push_back({{}, unit});
            continue;
        }
        // Several "replace" children of one unit follow one another and are not combined: ranges 1
        // to 3 and 1 to 2 give five repetitions, not six.
        for (; replace; replace = replace->next_sibling("replace", 0, true))
            ExpandReplace(unit, replace, inShared, elements);
    }
    CLog::getInstance()->buildLog("gui", kLogNotice, "[XML] Array - Duplicate node ", elements.size(), " times.");
    return elements;
}

// The whole expansion is done before the first callback, so numeric constants changed by a
// callback do not alter the ranges. The text constants are not restored, and those of the last
// repetition remain in ioShared afterwards.
void ForEachArrayElement(const XmlNode* inArrayNode, SShared& ioShared, const std::string& inChildName,
                         const std::function<void(XmlNode*)>& inCallback)
{
    for (const SArrayElement& element : ExpandArrayNode(inArrayNode, ioShared))
    {
        CheckConstantsDefined(element.mConstants, ioShared.mStringConstants);
        // The next sibling is taken from the child after the callback returns, so the callback
        // must leave that child in the tree.
        for (XmlNode* child = element.mNode->first_node(inChildName.c_str(), inChildName.size(), true); child;
             child = child->next_sibling(inChildName.c_str(), inChildName.size(), true))
            inCallback(child);
    }
}

void ApplyStyleAndMacroParam(const XmlNode* inNode, const std::string& inTitle, SShared& ioShared,
                             const ParametersAttributes& inParams, IViewControlled* inViewControlled,
                             bool inReinitialise)
{
    // An empty parameter list leaves the widget's present binding alone, even when a rebind is
    // asked for.
    if (inReinitialise && !inParams.mParamIds.empty())
        inViewControlled->ReInit(inParams.mParamIds);
    const XmlNode* style = GetNodeStyle(inNode, ioShared);
    if (const XmlAttribute* macro = OwnAttribute(inNode, "macro-param-id"))
    {
        // The look-up needs a variable for its internal flag, but the result is not used here. The
        // macro name is passed as written, without text constants substituted.
        bool internal = false;
        const std::uint32_t id = ioShared.mGetParamIdFromName(inTitle, GetAttributeText(macro), internal);
        // The widget's own generator creates the controller, and the unique_ptr hands its
        // ownership to the widget.
        inViewControlled->SetMacroParameterController(std::unique_ptr<IParameterController>(
            inViewControlled->GetGenerator()->CreateParameterController(id, inViewControlled->GetOwner(),
                                                                          inViewControlled)));
    }
    if (const XmlAttribute* tooltipName = GetAttribute("param-tooltip-name", inNode, style))
        inViewControlled->SetTooltipParamName(
            xml_tools::ReplaceConstants(GetAttributeText(tooltipName), ioShared.mStringConstants));
}

// The match is exact, including case. For the names "Cut", "Res", "Cut", looking for "Cut" gives 0
// and "cut" gives -1.
int FindItemIndex(const ParametersAttributes& inParams, const std::string& inName)
{
    const auto found = std::find(inParams.mParamNames.begin(), inParams.mParamNames.end(), inName);
    return found == inParams.mParamNames.end() ? -1 : static_cast<int>(found - inParams.mParamNames.begin());
}

} // namespace UIBuilderUtils
} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
