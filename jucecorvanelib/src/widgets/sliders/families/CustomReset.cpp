/*
 * Lets a double click send a parameter to a position given in the XML instead of its usual reset.
 * SetAttributes checks and stores the position and registers a slot that turns the feature on or
 * off; HandleMouseEvent then decides for each event whether to claim it. The template is
 * instantiated at the end for the six slider views.
 */
#include "jucecorvanelib/src/widgets/sliders/families/CustomReset.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposerImpl.h"

namespace Corvane {
namespace JuceCorvaneLib {

template <typename Self>
void WithCustomResetValue<Self>::SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               const DeclarativeUI::SShared& inShared,
                                               const DeclarativeUI::ParametersAttributes&)
{
    namespace ub = DeclarativeUI::UIBuilderUtils;
    namespace names = SliderNames;
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    const double value = ub::GetNumberAttribute(names::kCustomResetValue, inNode, style, inShared.mConstants,
                                                names::kDefaultCustomResetValue, ub::kMaxFloat);
    // A position outside the travel would reach the host as a value outside 0..1.
    if (!(value >= 0.0 && value <= 1.0))
        throw CException("(" + inName + names::kErrCustomResetValue + inNode->name() + names::kErrCustomResetValueMid +
                             numbertext::FixedText(value) + names::kErrCustomResetValueEnd,
                         __FILE__, __LINE__);
    mCustomResetValue = static_cast<float>(value);
    // An argument above 0 turns the custom reset on, 0 or less turns it off. The stored position
    // is kept either way.
    this->GetSlider().template RegisterSlot<void(int)>(names::kUseCustomResetSlot,
                                                       [this](int inArgument) { mUseCustomReset = inArgument > 0; });
}

// Returns true only after it has done the reset. False leaves the event unclaimed for other
// handling.
template <typename Self>
bool WithCustomResetValue<Self>::HandleMouseEvent(int inKind, const juce::MouseEvent& inEvent,
                                                  std::uint32_t& ioParamId)
{
    // A double click with Ctrl held is passed on, as is any double click while the feature is off.
    if (inKind != ISlider::kDoubleClick || !mUseCustomReset || inEvent.mods.isCtrlDown())
        return false;
    Self& slider = this->GetSlider();
    // Asked of the parameter under the event, as one slider may hold several with different
    // answers.
    if (!slider.GetParameterController(ioParamId)->IsResetable())
        return false;
    // The position is the checked 0..1 value, and the reset goes to the same parameter that was
    // just tested.
    slider.ResetToValue(mCustomResetValue, ioParamId);
    return true;
}

// The bodies above are visible in this file alone, so each view needs both its feature and its
// composer instantiated here.
template class WithCustomResetValue<CustomResetISlider>;
template class SliderComposer<CustomResetISlider, ISlider, WithCustomResetValue>;
template class WithCustomResetValue<CustomResetSoftBar>;
template class SliderComposer<CustomResetSoftBar, SoftBar, WithCustomResetValue>;
template class WithCustomResetValue<CustomResetSoftKnob>;
template class SliderComposer<CustomResetSoftKnob, SoftKnob, WithCustomResetValue>;
template class WithCustomResetValue<CustomResetImageSlider>;
template class SliderComposer<CustomResetImageSlider, ImageSlider, WithCustomResetValue>;
template class WithCustomResetValue<CustomResetTextSlider>;
template class SliderComposer<CustomResetTextSlider, TextSlider, WithCustomResetValue>;
template class WithCustomResetValue<CustomResetImageTextSlider>;
template class SliderComposer<CustomResetImageTextSlider, ImageTextSlider, WithCustomResetValue>;

// Defaulted here, after the instantiations, for each of the six classes.
CustomResetISlider::~CustomResetISlider() = default;
CustomResetSoftBar::~CustomResetSoftBar() = default;
CustomResetSoftKnob::~CustomResetSoftKnob() = default;
CustomResetImageSlider::~CustomResetImageSlider() = default;
CustomResetTextSlider::~CustomResetTextSlider() = default;
CustomResetImageTextSlider::~CustomResetImageTextSlider() = default;

} // namespace JuceCorvaneLib
} // namespace Corvane
