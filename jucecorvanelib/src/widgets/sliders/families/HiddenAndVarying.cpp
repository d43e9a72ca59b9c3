/*
 * Implements two slider features and instantiates them for six views. The first covers the slider
 * with a plain colour while its parameter sits at its default and nobody is using it; the second
 * sets the alpha of the background from the parameter value. Both read their settings in
 * SetAttributes and reach the slider through GetSlider. From then on they react to events: mouse
 * and focus changes trigger a repaint so that the cover is decided again, and a parameter change
 * recomputes the alpha.
 */
#include "jucecorvanelib/src/widgets/sliders/families/HiddenAndVarying.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposerImpl.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

// ---- WithHideOnDefaultValue

template <typename Self>
void WithHideOnDefaultValue<Self>::SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string&,
                                                 const DeclarativeUI::SShared& inShared,
                                                 const DeclarativeUI::ParametersAttributes&)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetNodeStyle(inNode, inShared);
    // The current member value is passed as the fallback, so a missing attribute leaves the colour
    // as it was.
    mHidingColour = AColour::GetColourAttribute(SliderNames::kHiddingColor, inNode, style, mHidingColour, inShared);
}

// Decided afresh on each call and never stored, so whatever changes one of the conditions has to
// trigger a repaint. The comparison is exact: a value merely close to the default leaves the
// slider visible.
template <typename Self>
bool WithHideOnDefaultValue<Self>::IsHidden()
{
    Self& slider = this->GetSlider();
    const std::uint32_t id = slider.GetParamIdToPaint();
    // The parameter's own value against its own default: reverse does not move where it hides.
    if (!(slider.GetParameterController(id)->GetValue() == slider.GetParamDefaultValue(id)))
        return false;
    // Pressing the button reveals the slider even while the value is still at its default.
    if (slider.isMouseButtonDown())
        return false;
    // An inline editor with the focus keeps the slider visible.
    return !(slider.hasKeyboardFocus(true) && !slider.hasKeyboardFocus(false));
}

// Hiding means painting over: the component itself stays visible to JUCE and so can still receive
// the mouse press that reveals it.
template <typename Self>
void WithHideOnDefaultValue<Self>::Draw(juce::Graphics& inGraphics)
{
    if (!IsHidden())
        return;
    Self& slider = this->GetSlider();
    const float border = slider.GetBorderThickness();
    const float corner = slider.GetCornerSize();
    // Inset by the border on each side, so the border is not covered. With a width of 100, a
    // height of 40 and a border of 2, the area starts at (2, 2) and measures 96 by 36.
    const juce::Rectangle<float> area(border, border, static_cast<float>(slider.getWidth()) - 2.0f * border,
                                      static_cast<float>(slider.getHeight()) - 2.0f * border);
    inGraphics.setColour(mHidingColour);
    if (corner > 0.0f)
        inGraphics.fillRoundedRectangle(area, corner);
    else
        inGraphics.fillRect(area);
}

// The button state is one of the conditions in IsHidden, and a press or release need not change
// the parameter, so the repaint has to be asked for here.
template <typename Self>
bool WithHideOnDefaultValue<Self>::HandleMouseEvent(int inKind, const juce::MouseEvent&, std::uint32_t&)
{
    if (inKind == ISlider::kMouseDown || inKind == ISlider::kMouseUp)
        this->GetSlider().repaint();
    return false;
}

// Needed because IsHidden looks at the keyboard focus: opening or leaving an inline editor can
// change its answer without any change of value.
template <typename Self>
void WithHideOnDefaultValue<Self>::FocusChanged()
{
    this->GetSlider().repaint();
}

// ---- WithVaryingColor

template <typename Self>
void WithVaryingColor<Self>::SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           const DeclarativeUI::SShared& inShared,
                                           const DeclarativeUI::ParametersAttributes&)
{
    namespace ub = DeclarativeUI::UIBuilderUtils;
    namespace names = SliderNames;
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    const auto number = [&](const char* inAttribute, float inDefault) {
        return static_cast<float>(
            ub::GetNumberAttribute(inAttribute, inNode, style, inShared.mConstants, inDefault, ub::kMaxFloat));
    };
    // The minimum is read and checked first because the check of the maximum compares against it.
    // Together the checks keep 0 <= minimum <= maximum <= 1.
    mMinAlpha = number(names::kMinAlpha, mMinAlpha);
    if (mMinAlpha < 0.0f || mMinAlpha > 1.0f)
        throw CException("(" + inName + names::kErrMinAlpha, __FILE__, __LINE__);
    mMaxAlpha = number(names::kMaxAlpha, mMaxAlpha);
    if (mMaxAlpha < mMinAlpha || mMaxAlpha > 1.0f)
        throw CException("(" + inName + names::kErrMaxAlpha, __FILE__, __LINE__);
    mAlphaOrigin = number(names::kAlphaOrigin, mAlphaOrigin);
    if (mAlphaOrigin < 0.0f || mAlphaOrigin > 1.0f)
        throw CException("(" + inName + names::kErrAlphaOrigin, __FILE__, __LINE__);
    // Serves as the divisor in GetAlphaFor. It has to be computed after the three values are
    // final. With a minimum of 0.2, a maximum of 1 and an origin of 0.5 it is max(0.5, 0.3) = 0.5.
    mMaxDistance = std::max(mMaxAlpha - mAlphaOrigin, mAlphaOrigin - mMinAlpha);
}

template <typename Self>
float WithVaryingColor<Self>::GetAlphaFor(float inValue) const
{
    // All three equal: no distance to divide by, and the alpha stays at its minimum.
    if (!(mMaxDistance > 0.0f))
        return mMinAlpha;
    // The distance counts the same on both sides of the origin and saturates at 1. With minimum
    // 0.2, maximum 1, origin 0.5 and distance 0.5, a value of 0.75 gives t = 0.5 and an alpha of
    // 0.6; the origin itself gives the minimum, 0.2.
    const float t = std::clamp(std::fabs(inValue - mAlphaOrigin) / mMaxDistance, 0.0f, 1.0f);
    return mMinAlpha + (mMaxAlpha - mMinAlpha) * t;
}

template <typename Self>
void WithVaryingColor<Self>::ParameterChanged(std::uint32_t inParamId)
{
    Self& slider = this->GetSlider();
    // A slider may be told about other parameters too; only the painted one drives the background.
    if (inParamId != slider.GetParamIdToPaint())
        return;
    const float alpha = GetAlphaFor(slider.GetSliderValue(inParamId));
    // Starts from the slider's present background colour, so a colour set elsewhere in the
    // meantime is the one that gets the new alpha.
    slider.SetBackgroundColour(AColour::WithAlphaTruncated(slider.GetBackgroundColour(), alpha));
    slider.repaint();
}

// The member bodies of both features are in this file, so another class that uses these features
// needs its instantiations here as well.
template class WithHideOnDefaultValue<HiddenAndVaryingISlider>;
template class WithVaryingColor<HiddenAndVaryingISlider>;
template class SliderComposer<HiddenAndVaryingISlider, ISlider, WithHideOnDefaultValue, WithVaryingColor>;
template class WithHideOnDefaultValue<HiddenAndVaryingSoftBar>;
template class WithVaryingColor<HiddenAndVaryingSoftBar>;
template class SliderComposer<HiddenAndVaryingSoftBar, SoftBar, WithHideOnDefaultValue, WithVaryingColor>;
template class WithHideOnDefaultValue<HiddenAndVaryingSoftKnob>;
template class WithVaryingColor<HiddenAndVaryingSoftKnob>;
template class SliderComposer<HiddenAndVaryingSoftKnob, SoftKnob, WithHideOnDefaultValue, WithVaryingColor>;
template class WithHideOnDefaultValue<HiddenAndVaryingImageSlider>;
template class WithVaryingColor<HiddenAndVaryingImageSlider>;
template class SliderComposer<HiddenAndVaryingImageSlider, ImageSlider, WithHideOnDefaultValue, WithVaryingColor>;
template class WithHideOnDefaultValue<HiddenAndVaryingTextSlider>;
template class WithVaryingColor<HiddenAndVaryingTextSlider>;
template class SliderComposer<HiddenAndVaryingTextSlider, TextSlider, WithHideOnDefaultValue, WithVaryingColor>;
template class WithHideOnDefaultValue<HiddenAndVaryingImageTextSlider>;
template class WithVaryingColor<HiddenAndVaryingImageTextSlider>;
template class SliderComposer<HiddenAndVaryingImageTextSlider, ImageTextSlider, WithHideOnDefaultValue, WithVaryingColor>;

// Matches the declaration in the header, which leaves the body to this file.
HiddenAndVaryingISlider::~HiddenAndVaryingISlider() = default;
HiddenAndVaryingSoftBar::~HiddenAndVaryingSoftBar() = default;
HiddenAndVaryingSoftKnob::~HiddenAndVaryingSoftKnob() = default;
HiddenAndVaryingImageSlider::~HiddenAndVaryingImageSlider() = default;
HiddenAndVaryingTextSlider::~HiddenAndVaryingTextSlider() = default;
HiddenAndVaryingImageTextSlider::~HiddenAndVaryingImageTextSlider() = default;

} // namespace JuceCorvaneLib
} // namespace Corvane
