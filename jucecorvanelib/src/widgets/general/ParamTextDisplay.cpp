/*
 * Turns the latest change among a list of parameters into one line of text. Create builds the
 * parameter list from the element, and the constructor shows the first entry at once. After that
 * ParameterChanged does all the work: it finds the position of the changed id, makes the text from
 * the position or through ValueText, signals if the position moved, and sets the text last.
 */
#include "jucecorvanelib/src/widgets/general/ParamTextDisplay.h"

#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "basictools/math/mapping/PotardMappingUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;

namespace {

constexpr double kMaxPrecision = 15.0;

} // namespace

ParamTextDisplay::ParamTextDisplay(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   const std::vector<std::uint32_t>& inParamIds, bool inIndexMode,
                                   std::int32_t inPrecision)
    : SmartComponent(inName),
      IViewControlled(inGenerator, inParamIds, this),
      mParamIds(inParamIds),
      mIndexMode(inIndexMode),
      mPrecision(inPrecision)
{
    // The signal has to exist before the first ParameterChanged, which calls through the pointer.
    // That first call emits nothing, as the front parameter has position 0 and mCurrentIndex
    // starts at 0.
    mParamChanged = RegisterSignal<void(int)>("ParamChanged");
    if (!mParamIds.empty())
        ParameterChanged(mParamIds.front());
}

ParamTextDisplay* ParamTextDisplay::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                           DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    // Read on the element only: no style.
    const int indexMode = ub::ToInt(
        widgetattributes::GetNumber("display-idx", inNode, nullptr, inShared, 0.0, ub::kMaxInt), "display-idx");
    // Decimals: a float has none beyond 15, and each costs the printing.
    const int precision = ub::ToInt(
        widgetattributes::GetNumber("precision", inNode, nullptr, inShared, 4.0, kMaxPrecision), "precision");
    // The element's own parameter goes in front of the listed ones.
    std::vector<std::uint32_t> ids(params.mParamIds.begin(), params.mParamIds.end());
    // With an own parameter 3 and the list 7, 8 the ids become 3, 7, 8, so 3 is shown first and
    // the listed ones move up by one position. Without the attribute the list stays as it is.
    if (xml_tools::FindAttribute(inNode, "param"))
        ids.insert(ids.begin(), params.mParamId);
    return new ParamTextDisplay(inTitle, inShared.mParamControllerGenerator, ids, indexMode > 0, precision);
}

// Throws std::out_of_range when a discrete index has no item name. A negative index does so too,
// since the cast makes it huge. ParameterChanged catches this.
std::string ParamTextDisplay::ValueText(std::uint32_t inParamId)
{
    IParameterController* controller = GetParameterController(inParamId);
    if (controller->IsDiscrete())
        return controller->GetItemNames().at(static_cast<std::size_t>(controller->GetDiscreteIndex()));
    // The mapping gets only values from 0 to 1, even if the controller reports one slightly
    // outside.
    const float normalised = std::clamp(controller->GetValue(), 0.0f, 1.0f);
    // No precision below 0 (printf would take it for the default).
    return numbertext::FixedText(controller->GetMapping().NormalizedToValue(normalised), std::max(0, mPrecision)) +
           " " + controller->GetUnitText();
}

void ParamTextDisplay::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [&] {
        // Positions count from 0, and an id listed twice gives its first position.
        const auto found = std::find(mParamIds.begin(), mParamIds.end(), inParamId);
        const auto index = static_cast<std::int32_t>(found - mParamIds.begin());
        // Stays empty if the item lookup below fails, which clears the display instead of leaving
        // the text of an earlier change.
        std::string text;
        if (mIndexMode)
            text = std::to_string(index);
        else
        {
            try
            {
                text = ValueText(inParamId);
            }
            catch (const std::out_of_range& inError)
            {
                // An item index beyond the item list: show nothing rather than fail the callback.
                WIDGET_LOG_AT("gui", kLogError, "ParameterChanged", "No item text for parameter ", inParamId,
                              " on ", getName(), " : ", inError.what());
            }
        }
        // Repeated changes of one parameter update the text without a signal.
        if (index != mCurrentIndex)
        {
            // Stored before the signal, so a slot that calls GetCurrentParamIndex gets the new
            // position. The text is still the old one at that moment.
            mCurrentIndex = index;
            (*mParamChanged)(index);
        }
        SetText(text);
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
