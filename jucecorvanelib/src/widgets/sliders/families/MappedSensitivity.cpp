/*
 * Makes the drag sensitivity of a slider depend on where its parameter stands. SetAttributes
 * builds a mapping from a minimum and a maximum sensitivity. On a drag, GetDragSensitivity asks
 * GetMappedPosition for a position from 0 to 1 and sends it through that mapping. The position is
 * either the value itself or, in bipolar mode, its distance from the default.
 */
#include "jucecorvanelib/src/widgets/sliders/families/MappedSensitivity.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposerImpl.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

template <typename Self>
void WithMappedSensitivity<Self>::SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                const DeclarativeUI::SShared& inShared,
                                                const DeclarativeUI::ParametersAttributes&)
{
    namespace ub = DeclarativeUI::UIBuilderUtils;
    namespace names = SliderNames;
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    const auto sensitivity = [&](const char* inAttribute, const char* inError) {
        const double read = ub::GetNumberAttribute(inAttribute, inNode, style, inShared.mConstants,
                                                   names::kDefaultSensitivity, ub::kMaxFloat);
        // Checked before the narrowing too: a number below the float range cannot be converted.
        const float stored = read > 0.0 ? static_cast<float>(read) : 0.0f;
        // Written as a negation so that zero, negative numbers and NaN all fail, as does a
        // positive double so small that it becomes 0 as a float.
        if (!(stored > 0.0f))
            throw CException("(" + inName + inError, __FILE__, __LINE__);
        return stored;
    };
    // Each bound is checked on its own; the two are not compared with each other here.
    const float min = sensitivity(names::kMinSensitivity, names::kErrMinSensitivity);
    const float max = sensitivity(names::kMaxSensitivity, names::kErrMaxSensitivity);
    const std::string tag = ub::GetStringAttribute(names::kSensitivityMapping, inNode, style,
                                                   names::kDefaultMappingType, inShared.mStringConstants);
    mSensitivityMapping = MappingTools::Mapping(tag, -1, min, max);
    mBipolarSensitivity = ub::GetBoolAttribute(names::kBipolarSensitivity, inNode, style, false, inShared.mConstants);
}

template <typename Self>
float WithMappedSensitivity<Self>::GetMappedPosition(std::uint32_t inParamId)
{
    Self& slider = this->GetSlider();
    IParameterController* controller = slider.GetParameterController(inParamId);
    const float value = controller->GetValue();
    // Bipolar mode needs a default to measure from, so a parameter that cannot be reset uses the
    // plain value even when the attribute is set. Here reverse does count, unlike in the bipolar
    // case.
    if (!mBipolarSensitivity || !controller->IsResetable())
        return std::clamp(slider.ApplyReverse(value), 0.0f, 1.0f);
    // The parameter against its own default: reverse changes nothing. At the default there is
    // no distance, and nothing to divide (a default of 1 or 0 has an empty side).
    const float origin = controller->GetDefaultValue();
    if (value == origin)
        return 0.0f;
    // Each side is scaled by its own length, so both ends of the travel reach 1. With a default of
    // 0.25, a value of 0.5 gives 0.25 / 0.75, about 0.33, and a value of 0.125 gives 0.125 / 0.25
    // = 0.5.
    const float side = value > origin ? 1.0f - origin : origin;
    return side > 0.0f ? std::clamp(std::fabs(value - origin) / side, 0.0f, 1.0f) : 1.0f;
}

template <typename Self>
float WithMappedSensitivity<Self>::GetDragSensitivity(const juce::MouseEvent& inEvent, std::uint32_t inParamId)
{
    // Reads the parameter at each call, so the result follows the value as it moves.
    const float sensitivity = mSensitivityMapping.NormalizedToValue(GetMappedPosition(inParamId));
    // Ctrl or the right button scales the mapped sensitivity instead of replacing it, so fine
    // dragging still varies with the position.
    return inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown() ? sensitivity * kFineFactor : sensitivity;
}

// One pair per view, matching the header; the feature's bodies are above, so they can be
// instantiated only in this file.
template class WithMappedSensitivity<MappedSensitivityISlider>;
template class SliderComposer<MappedSensitivityISlider, ISlider, WithMappedSensitivity>;
template class WithMappedSensitivity<MappedSensitivitySoftBar>;
template class SliderComposer<MappedSensitivitySoftBar, SoftBar, WithMappedSensitivity>;
template class WithMappedSensitivity<MappedSensitivitySoftKnob>;
template class SliderComposer<MappedSensitivitySoftKnob, SoftKnob, WithMappedSensitivity>;
template class WithMappedSensitivity<MappedSensitivityImageSlider>;
template class SliderComposer<MappedSensitivityImageSlider, ImageSlider, WithMappedSensitivity>;
template class WithMappedSensitivity<MappedSensitivityTextSlider>;
template class SliderComposer<MappedSensitivityTextSlider, TextSlider, WithMappedSensitivity>;
template class WithMappedSensitivity<MappedSensitivityImageTextSlider>;
template class SliderComposer<MappedSensitivityImageTextSlider, ImageTextSlider, WithMappedSensitivity>;

// Kept out of the class so that this file alone emits the destructors.
MappedSensitivityISlider::~MappedSensitivityISlider() = default;
MappedSensitivitySoftBar::~MappedSensitivitySoftBar() = default;
MappedSensitivitySoftKnob::~MappedSensitivitySoftKnob() = default;
MappedSensitivityImageSlider::~MappedSensitivityImageSlider() = default;
MappedSensitivityTextSlider::~MappedSensitivityTextSlider() = default;
MappedSensitivityImageTextSlider::~MappedSensitivityImageTextSlider() = default;

} // namespace JuceCorvaneLib
} // namespace Corvane
