/*
 * Shows a parameter as a whole number with a unit. Create reads the range and unit from XML and
 * binds the label to one parameter; ParameterChanged then fetches the value from that parameter's
 * controller, scales it and replaces the text. The constructor calls it once too, so the label has
 * a text before the first change arrives.
 */
#include "jucecorvanelib/src/widgets/controls/ParamLabel.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace ub = DeclarativeUI::UIBuilderUtils;

namespace {

// Matches no parameter: sets the text from the bound one.
constexpr std::uint32_t kAnyParameter = 0xFFFFFFFFu;

} // namespace

ParamLabel::ParamLabel(const std::string& inTitle, const ParamLabelAttribute& inAttributes,
                       DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamId, this), mParamId(inParamId),
      mUnit(inAttributes.mUnit), mMinValue(inAttributes.mMinValue), mMaxValue(inAttributes.mMaxValue)
{
    // Needs the controller binding and all four members, hence its place in the body, after the
    // initialisers.
    ParameterChanged(kAnyParameter);
}

ParamLabel::~ParamLabel() = default;

ParamLabelAttribute ParamLabel::ReadAttributes(const rapidxml::xml_node<char>* inNode,
                                               const DeclarativeUI::SShared& inShared)
{
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    ParamLabelAttribute attributes;
    attributes.mUnit = ub::GetStringAttribute(Names::kUnit, inNode, style, {}, inShared.mStringConstants);
    // Unlike the unit, both ends of the range are required: a missing one throws, naming the
    // attribute and the element.
    const auto whole = [&](const char* inName) {
        const auto* attribute = ub::GetAttribute(inName, inNode, style);
        xml_tools::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, Names::kParamLabelElement);
        return widgetattributes::LeadingWholeNumber(xml_tools::GetAttributeText(attribute), Names::kParamLabelElement,
                                                    inName);
    };
    attributes.mMinValue = whole(Names::kMinVal);
    attributes.mMaxValue = whole(Names::kMaxVal);
    return attributes;
}

ParamLabel* ParamLabel::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                               DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const ParamLabelAttribute attributes = ReadAttributes(inNode, inShared);
    // Only the first parameter of a list is shown. The caller owns the label once it is released.
    auto label = std::make_unique<ParamLabel>(inTitle, attributes, inShared.mParamControllerGenerator,
                                              params.mParamIds.empty() ? params.mParamId : params.mParamIds.front());
    if (inShared.mParamTooltipManager && params.mShowParamTooltip)
        inShared.mParamTooltipManager->RecordComponent(label.get(), label.get());
    return label.release();
}

// Ignores the id and always reads the bound parameter. For a range of -50 to 50, 0.25 gives 0.25 *
// 100 - 50 = -25. A reversed range works as well: from 100 to 0 the same value gives 0.25 * -100 +
// 100 = 75.
void ParamLabel::ParameterChanged(std::uint32_t)
{
    // The range as a whole-number difference first, so that it never overflows a float's view.
    const float range = static_cast<float>(static_cast<std::int64_t>(mMaxValue) - mMinValue);
    const float value = GetParameterController(mParamId)->GetValue();
    // The float's rounding may step past the range's ends (either may be the lower), where the int
    // no longer holds it.
    const auto [low, high] = std::minmax(mMinValue, mMaxValue);
    // std::clamp requires its lower bound first, so the sorted ends are used. Doubles hold every
    // 32-bit integer exactly, which a float does not.
    const double shown = std::clamp(static_cast<double>(value * range + static_cast<float>(mMinValue)),
                                    static_cast<double>(low), static_cast<double>(high));
    // The cast cuts towards zero and does not round: 99.9 shows as 99 and -0.4 as 0. The blank is
    // there even when the unit is empty.
    SetText(std::to_string(static_cast<int>(shown)) + " " + mUnit);
    repaint();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
