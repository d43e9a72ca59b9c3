/*
 * Builds the result list's style record from named constants of the description, then lets the
 * element or its style override the horizontal padding. Colours are looked up as strings and
 * parsed, while sizes are looked up as floats. The whole set of constants is read before the
 * override is considered, so an element with its own padding still needs the padding constant.
 */
#include "jucecorvanelib/src/widgets/general/ResultListStyle.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace UIBuilderUtils = DeclarativeUI::UIBuilderUtils;

namespace {

// Goes through the string alias lookup, so a colour constant is stored as text and parsed on each
// load.
juce::Colour ColourConstant(const DeclarativeUI::SShared& inShared, const char* inName)
{
    return AColour::ParseColour(UIBuilderUtils::GetConstStringAlias(inShared, inName));
}

float SizeConstant(const DeclarativeUI::SShared& inShared, const char* inName)
{
    return UIBuilderUtils::GetConstFloatAlias(inShared, inName);
}

} // namespace

SResultListInfos LoadResultListStyle(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared)
{
    // The constants are read in the record's field order, so the first missing one is reported.
    const juce::Colour bg = ColourConstant(inShared, "RESULTLIST_BG_COLOR");
    // Keep these reads as separate statements: C++ leaves the evaluation order of constructor
    // arguments unspecified, so moving the calls into the constructor call would lose the fixed
    // order.
    const juce::Colour title = ColourConstant(inShared, "RESULTLIST_TITLE_COLOR");
    const juce::Colour text = ColourConstant(inShared, "RESULTLIST_TEXT_COLOR");
    const juce::Colour bar = ColourConstant(inShared, "RESULTLIST_BAR_COLOR");
    const std::string font = UIBuilderUtils::GetConstStringAlias(inShared, "RESULTLIST_FONT");
    const float titleSize = SizeConstant(inShared, "RESULTLIST_FONTSIZE_TITLE");
    const float textSize = SizeConstant(inShared, "RESULTLIST_FONTSIZE_TEXT");
    const float scrollbarWidth = SizeConstant(inShared, "RESULTLIST_SCROLLBAR_WIDTH");
    const float rowHeight = SizeConstant(inShared, "RESULTLIST_ROW_HEIGHT");
    const float paddingX = SizeConstant(inShared, "RESULTLIST_PADDINGX_REL");
    const juce::Colour bgHover = ColourConstant(inShared, "RESULTLIST_BG_HOVER_COLOR");
    const juce::Colour bgActive = ColourConstant(inShared, "RESULTLIST_BG_ACTIVE_COLOR");
    const juce::Colour textHover = ColourConstant(inShared, "RESULTLIST_TEXT_HOVER_COLOR");
    const juce::Colour textActive = ColourConstant(inShared, "RESULTLIST_TEXT_ACTIVE_COLOR");
    // Two values fill two fields each: textSize serves as both the second and the text font size,
    // and the text colour doubles as the secondary text colour. The arguments are matched by
    // position alone, so swapping two colours or two sizes would still compile.
    SResultListInfos infos(bg, title, text, bar, font, titleSize, textSize, textSize, scrollbarWidth, rowHeight, paddingX,
                           bgHover, bgActive, textHover, textActive, text);

    const auto* style = UIBuilderUtils::GetNodeStyle(inNode, inShared);
    // Without the attribute the padding constant stays in place. The element's name and the
    // attribute's name go along with the text to the number reader.
    if (const auto* padding = UIBuilderUtils::GetAttribute(WidgetNames::kPaddingX, inNode, style))
        infos.paddingX = static_cast<float>(widgetattributes::LeadingWholeNumber(
            xml_tools::GetAttributeText(padding), inNode->name(), WidgetNames::kPaddingX));
    return infos;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
