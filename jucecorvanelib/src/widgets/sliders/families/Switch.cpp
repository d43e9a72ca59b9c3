/*
 * Implements a switch parameter that shares a slider with the drawn value: pushing the value past
 * one end turns the switch on, and pushing back, a wheel step or a double-click turns it off.
 * SetAttributes must run first, since it finds the switch parameter that the other methods look
 * up. Mouse events enter through HandleMouseEvent, whose result tells whether the event was
 * consumed, and gestures change the switch through SetSwitch or TurnOffByDoubleClick. Changes to
 * the parameter itself come back through ParameterChanged, which only refreshes mSwitchOn and the
 * display. Drag measures movement from mAnchorPosition, which is shared with the press and with
 * SetSwitch.
 */
#include "jucecorvanelib/src/widgets/sliders/families/Switch.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposerImpl.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

// Throws CException when a named image cannot be loaded, when both end attributes are present, or
// when no parameter carries the switch title. The parameter index has to be set before the state
// is read at the end.
template <typename Self>
void WithSwitch<Self>::SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     const DeclarativeUI::SShared& inShared,
                                     const DeclarativeUI::ParametersAttributes& inParams)
{
    namespace ub = DeclarativeUI::UIBuilderUtils;
    namespace names = SliderNames;
    Self& slider = this->GetSlider();
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    if (const auto* image = ub::GetAttribute(names::kSwitchImg, inNode, style))
    {
        const std::string path = ub::GetStringAttribute(names::kSwitchImg, inNode, style, "", inShared.mStringConstants);
        if (!slider.LoadImage(names::kSwitchImg, path, true))
            throw CException(std::string(names::kErrSwitchImage) + image->value() + names::kErrSwitchImageEnd + inName,
                             __FILE__, __LINE__);
    }
    // Presence is tested apart from the value, so giving both attributes is refused even when one
    // of them is false.
    const bool onMin = ub::GetAttribute(names::kSwitchOnMin, inNode, style) != nullptr;
    const bool onMax = ub::GetAttribute(names::kSwitchOnMax, inNode, style) != nullptr;
    if (onMin && onMax)
        throw CException(names::kErrSwitchBoth + inName, __FILE__, __LINE__);
    // With neither attribute, mOnMin keeps its present value. The max flag is the inverse:
    // kSwitchOnMax set to true gives mOnMin false and an end value of 1, while false gives mOnMin
    // true and an end value of 0.
    if (onMin)
        mOnMin = SliderFeatureTools::ReadFlag(names::kSwitchOnMin, inNode, style, inShared, mOnMin);
    if (onMax)
        mOnMin = !SliderFeatureTools::ReadFlag(names::kSwitchOnMax, inNode, style, inShared, !mOnMin);
    // Measured in units of the parameter value, not pixels: 0.1 asks for a push worth a tenth of
    // the full range.
    mSwitchSensitivity = static_cast<float>(ub::GetNumberAttribute(
        names::kSwitchSensitivity, inNode, style, inShared.mConstants, names::kDefaultSwitchSensitivity, ub::kMaxFloat));
    mSwitchParamIndex =
        SliderFeatureTools::FindTitledIndex(inParams, names::kTitleSwitch, slider.GetNbParams(), inName);
    if (mSwitchParamIndex < 0)
        throw CException(names::kErrSwitchParam + inName, __FILE__, __LINE__);
    // The switch may already be on: the slider shows it from the start.
    ReadSwitchState();
}

template <typename Self>
std::uint32_t WithSwitch<Self>::GetSwitchId()
{
    return this->GetSlider().GetParamIdFromIdx(mSwitchParamIndex);
}

template <typename Self>
float WithSwitch<Self>::GetEndValue() const
{
    return mOnMin ? 0.0f : 1.0f;
}

template <typename Self>
float WithSwitch<Self>::PointerPosition(const juce::MouseEvent& inEvent)
{
    // Screen coordinates do not depend on where the component lies, so positions from successive
    // events can be subtracted. Orientation 0 uses x, any other uses y.
    return static_cast<float>(this->GetSlider().GetOrientation() == 0 ? inEvent.getScreenX() : inEvent.getScreenY());
}

template <typename Self>
void WithSwitch<Self>::ReadSwitchState()
{
    Self& slider = this->GetSlider();
    // Any value above 0 counts as on, not just 1.
    mSwitchOn = slider.GetSliderValue(GetSwitchId()) > 0.0f;
    slider.mDrawView = !mSwitchOn;
    slider.repaint();
}

// Moves the anchor to the pointer so that the next push is counted from zero. The fields are set
// before the parameter is written, so a notification arriving during the write finds them already
// up to date.
template <typename Self>
void WithSwitch<Self>::SetSwitch(bool inOn, const juce::MouseEvent& inEvent)
{
    Self& slider = this->GetSlider();
    mAnchorPosition = PointerPosition(inEvent);
    mSwitchOn = inOn;
    slider.mDrawView = !inOn;
    const std::uint32_t switchId = GetSwitchId();
    slider.BeginEditOf(switchId);
    slider.SetValueForParam(inOn ? 1.0f : 0.0f, switchId);
    if (!inOn)
        return;
    // Only the user's own gesture brings the drawn value to the end; a notification never writes.
    const std::uint32_t drawn = slider.GetParamIdToPaint();
    // With mOnMin set, turning on writes 1 to the switch and 0 to the drawn value. The write is
    // skipped if the drawn value is already at the end or if the drawn parameter is the switch
    // itself.
    if (drawn != switchId && slider.GetSliderValue(drawn) != GetEndValue())
    {
        slider.BeginEditOf(drawn);
        slider.SetValueForParam(GetEndValue(), drawn);
    }
}

template <typename Self>
bool WithSwitch<Self>::HandleMouseEvent(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId)
{
    // Events aimed at the switch parameter itself are left to the ordinary handling.
    if (ioParamId == GetSwitchId())
        return false;
    switch (inKind)
    {
    case ISlider::kMouseDown:
        mAnchorPosition = PointerPosition(inEvent);
        // Remembered until the release, because a drag in between can turn the switch off and
        // mSwitchOn would then no longer tell how the press was treated.
        mPressConsumed = mSwitchOn;
        return mSwitchOn;
    case ISlider::kMouseUp:
    {
        // The base began no edit for a consumed press: its release is not the base's either.
        const bool consumed = mPressConsumed;
        mPressConsumed = false;
        return consumed;
    }
    // Not consumed even when it turns the switch off, so the remaining double-click handling still
    // runs.
    case ISlider::kDoubleClick:
        if (mSwitchOn)
            TurnOffByDoubleClick();
        return false;
    case ISlider::kDrag:
        Drag(inEvent, ioParamId);
        return true;
    case ISlider::kWheelDrag:
        return WheelStep(inEvent, ioParamId);
    default:
        return false;
    }
}

template <typename Self>
void WithSwitch<Self>::TurnOffByDoubleClick()
{
    Self& slider = this->GetSlider();
    mSwitchOn = false;
    // A double-click comes after its release: the write is an edit of its own.
    slider.WriteInOwnEdit(0.0f, GetSwitchId());
}

// With the end at 1 and a sensitivity of 0.1, a drag of 0.1 from 0.95 writes 1 and moves the
// anchor. A further 0.05 does nothing, but 0.12 from that same anchor turns the switch on.
// Dragging back by 0.12 from the new anchor turns it off with the value still at 1, and only later
// movement lowers the value.
template <typename Self>
void WithSwitch<Self>::Drag(const juce::MouseEvent& inEvent, std::uint32_t inParamId)
{
    Self& slider = this->GetSlider();
    const float position = PointerPosition(inEvent);
    // Screen y grows downwards, so the subtraction is reversed to make an upward drag positive.
    const float displacement =
        slider.GetOrientation() == 0 ? position - mAnchorPosition : mAnchorPosition - position;
    const float value = slider.GetSliderValue(inParamId);
    const float delta = displacement * slider.GetEffectiveSensitivity(inEvent, inParamId);
    const float target = std::clamp(value + delta, 0.0f, 1.0f);
    // Comparing floats exactly works here because clamping yields exactly 0 or 1 at the limits.
    const float end = GetEndValue();
    if (mSwitchOn)
    {
        // Away from the end, beyond the overshoot: off, the value still at the end.
        const float push = mOnMin ? delta : -delta;
        if (push > mSwitchSensitivity)
            SetSwitch(false, inEvent);
    }
    else if (target == end && value == end)
    {
        // The push past the end adds up while the anchor stays where the value last moved.
        if (std::fabs(delta) > mSwitchSensitivity)
            SetSwitch(true, inEvent);
    }
    else
    {
        slider.BeginEditOf(inParamId);
        slider.SetValueForParam(target, inParamId);
        // The anchor follows only real changes. At the opposite end it stays put, so the pointer
        // must come back past it before the value moves again.
        if (target != value)
            mAnchorPosition = position;
    }
    slider.repaint();
}

// One step is enough at the end, without the overshoot a drag needs. With the end at 1 and the
// value at 1, a step of 0.05 turns the switch on and -0.05 turns it off leaving the value at 1;
// the next -0.05 returns false and goes to the ordinary wheel handling.
template <typename Self>
bool WithSwitch<Self>::WheelStep(const juce::MouseEvent& inEvent, std::uint32_t inParamId)
{
    Self& slider = this->GetSlider();
    const float step = slider.GetWheelStep();
    const float value = slider.GetSliderValue(inParamId);
    const float end = GetEndValue();
    const bool towardsEnd = mOnMin ? step < 0.0f : step > 0.0f;
    if (!mSwitchOn)
    {
        // A step with no displacement (a sideways scroll) leaves the switch alone.
        if (!towardsEnd || value != end)
            return false;
        SetSwitch(true, inEvent);
        return true;
    }
    // While on, the value is not written: a step away from the end, or any step while the value
    // is elsewhere, turns the switch off.
    if (!towardsEnd || value != end)
        SetSwitch(false, inEvent);
    // Consumed even when nothing changed, as for a further step towards the end while on.
    return true;
}

// Reads but never writes, so automation of the switch cannot set off an edit of the drawn value.
template <typename Self>
void WithSwitch<Self>::ParameterChanged(std::uint32_t inParamId)
{
    if (inParamId == GetSwitchId())
        ReadSwitchState();
}

// Stretches the whole image over the component, ignoring its aspect ratio. Nothing is drawn while
// the switch is off or when no switch image is found.
template <typename Self>
void WithSwitch<Self>::Draw(juce::Graphics& inGraphics)
{
    if (!mSwitchOn)
        return;
    Self& slider = this->GetSlider();
    if (const juce::Image* image = slider.FindImage(SliderNames::kSwitchImg))
        inGraphics.drawImage(*image, 0, 0, slider.getWidth(), slider.getHeight(), 0, 0, image->getWidth(),
                             image->getHeight(), false);
}

// Must follow the member definitions above, because an explicit instantiation generates only the
// members whose bodies are already visible.
template class WithSwitch<SwitchISlider>;
template class SliderComposer<SwitchISlider, ISlider, WithSwitch>;
template class WithSwitch<SwitchSoftBar>;
template class SliderComposer<SwitchSoftBar, SoftBar, WithSwitch>;
template class WithSwitch<SwitchSoftKnob>;
template class SliderComposer<SwitchSoftKnob, SoftKnob, WithSwitch>;
template class WithSwitch<SwitchImageSlider>;
template class SliderComposer<SwitchImageSlider, ImageSlider, WithSwitch>;
template class WithSwitch<SwitchTextSlider>;
template class SliderComposer<SwitchTextSlider, TextSlider, WithSwitch>;
template class WithSwitch<SwitchImageTextSlider>;
template class SliderComposer<SwitchImageTextSlider, ImageTextSlider, WithSwitch>;

SwitchISlider::~SwitchISlider() = default;
SwitchSoftBar::~SwitchSoftBar() = default;
SwitchSoftKnob::~SwitchSoftKnob() = default;
SwitchImageSlider::~SwitchImageSlider() = default;
SwitchTextSlider::~SwitchTextSlider() = default;
SwitchImageTextSlider::~SwitchImageTextSlider() = default;

} // namespace JuceCorvaneLib
} // namespace Corvane
