/*
 * Adds a cap, a second parameter, a modulation amount, a feedback cursor and a ghost value to a
 * slider. Each feature reaches the concrete slider through GetSlider() and takes parameter ids,
 * values and drawing primitives from it, keeping only its own settings and a little gesture or
 * repaint state. SetAttributes has to come first, since it resolves the parameter indices and the
 * cap size that the other methods use. The mouse handlers may replace the target parameter id or
 * set a value, but they return false, so the event is not consumed. Parameter changes lead to a
 * repaint, and Draw reads the current values again.
 */
#pragma once

// Definitions of the slider features: included only by the family units, which instantiate
// them for their classes.
#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFeatures.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

// ---- WithFader

template <typename Self>
void WithFader<Self>::SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    const DeclarativeUI::SShared& inShared, const DeclarativeUI::ParametersAttributes&)
{
    namespace ub = DeclarativeUI::UIBuilderUtils;
    namespace names = SliderNames;
    Self& slider = this->GetSlider();
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    const std::string image = ub::GetStringAttribute(names::kFaderImage, inNode, style, "", inShared.mStringConstants);
    mSize = static_cast<float>(
        ub::GetNumberAttribute(names::kFaderSize, inNode, style, inShared.mConstants, 0.0, ub::kMaxFloat));
    // A size of zero counts as not given. Without an image either, nothing would define the cap's
    // length.
    if (image.empty() && mSize == 0.0f)
        throw CException(std::string(names::kErrFaderNeedsImageOrSize) + inName + names::kErrFaderNeedsImageOrSizeEnd,
                         __FILE__, __LINE__);
    if (!image.empty())
    {
        if (!slider.LoadImage(names::kFaderImage, image, true))
            throw CException(std::string(names::kErrFaderImage) + image + names::kErrFaderImageEnd, __FILE__, __LINE__);
        // An explicit size wins over the image's own; the image is measured only when no size was
        // given.
        if (mSize == 0.0f)
        {
            int width = 0;
            int height = 0;
            if (!slider.GetImageSize(names::kFaderImage, width, height))
                throw CException(std::string(names::kErrFaderImageSize) + image, __FILE__, __LINE__);
            // The length along the travel: an image 20 wide and 40 high gives 20 on a horizontal
            // slider (orientation 0) and 40 otherwise.
            mSize = static_cast<float>(slider.GetOrientation() != 0 ? height : width);
        }
    }
    mColour = AColour::GetColourAttribute(names::kFaderColor, inNode, style, mColour, inShared);
    // The member is passed as its own default, so an absent attribute leaves the initial value in
    // place.
    mJumpToMouse = SliderFeatureTools::ReadFlag(names::kJumpToMouse, inNode, style, inShared, mJumpToMouse);
    mGlow = SliderFeatureTools::ReadFlag(names::kFaderGlow, inNode, style, inShared, mGlow);
}

template <typename Self>
int WithFader<Self>::GetCapSize()
{
    // Bounded before the conversion: a huge "fader-size" must not overflow the int.
    const float size = mSize * this->GetSlider().GetScale();
    // The fraction is cut off: a size of 15 at scale 1.25 is 18.75 and gives 18.
    return static_cast<int>(std::clamp(size, 0.0f, 1.0e7f));
}

template <typename Self>
void WithFader<Self>::Draw(juce::Graphics& inGraphics)
{
    Self& slider = this->GetSlider();
    // The painted parameter need not be the first one: WithSecondaryParam switches it for the
    // length of a gesture.
    const std::uint32_t id = slider.GetParamIdToPaint();
    // HandleMouseEvent computes the same bounds for its hit test. Both must change together, or a
    // click on the visible cap would be taken for a click beside it.
    const juce::Rectangle<float> cap = slider.GetCursorBounds(slider.GetSliderValue(id), GetCapSize());
    MidiAssignable* midi = slider.GetMidiAssignable(id);
    // An image wins over the colour. Without an image, a colour equal to the default means that no
    // cap is drawn.
    if (const juce::Image* image = slider.FindImage(SliderNames::kFaderImage))
        DrawCapImage(inGraphics, cap, *image, midi);
    else if (mColour != juce::Colour(SliderNames::kDefaultFaderColour))
        DrawCapColour(inGraphics, cap, midi);
}

template <typename Self>
void WithFader<Self>::DrawCapImage(juce::Graphics& inGraphics, const juce::Rectangle<float>& inArea,
                                   const juce::Image& inImage, MidiAssignable* inMidi)
{
    // The integer drawImage overload needs whole pixels, so the area is rounded outward: a cap
    // from 10.4 to 20.2 is drawn from 10 to 21, 11 pixels wide.
    const int x0 = static_cast<int>(std::floor(inArea.getX()));
    const int y0 = static_cast<int>(std::floor(inArea.getY()));
    const int x1 = static_cast<int>(std::ceil(inArea.getRight()));
    const int y1 = static_cast<int>(std::ceil(inArea.getBottom()));
    // JUCE draws images with the opacity of the current colour, so an opaque one is set first;
    // otherwise the cap would inherit the alpha of whatever was drawn before.
    inGraphics.setColour(juce::Colours::white);
    inGraphics.drawImage(inImage, x0, y0, x1 - x0, y1 - y0, 0, 0, inImage.getWidth(), inImage.getHeight(), false);
    // The final true makes JUCE use the image's alpha as a mask for the current brush, so the
    // overlay follows the cap's shape instead of filling its rectangle.
    if (inMidi && inMidi->PaintAssignOverlay(inGraphics))
        inGraphics.drawImage(inImage, x0, y0, x1 - x0, y1 - y0, 0, 0, inImage.getWidth(), inImage.getHeight(), true);
}

template <typename Self>
void WithFader<Self>::DrawCapColour(juce::Graphics& inGraphics, const juce::Rectangle<float>& inArea,
                                    MidiAssignable* inMidi)
{
    // The glow goes first so that the cap's own fill lies on top of it.
    if (mGlow)
    {
        juce::Path outline;
        outline.addRectangle(inArea);
        // The last argument follows the slider's scale: 17 at scale 1, 34 at scale 2.
        ALookAndFeel::getInstance()->DrawGlow(inGraphics, outline, mColour, 1.0f,
                                              17.0f * this->GetSlider().GetScale());
    }
    inGraphics.setColour(mColour);
    inGraphics.fillRect(inArea);
    // The second fill uses the brush that PaintAssignOverlay leaves current, so no colour may be
    // set between the two calls.
    if (inMidi && inMidi->PaintAssignOverlay(inGraphics))
        inGraphics.fillRect(inArea);
}

template <typename Self>
bool WithFader<Self>::HandleMouseEvent(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId)
{
    if (inKind != ISlider::kMouseDown || !mJumpToMouse)
        return false;
    Self& slider = this->GetSlider();
    const MidiAssignable* midi = slider.GetMidiAssignable(ioParamId);
    // No jump while MIDI is being assigned, nor when the press targets a parameter other than the
    // painted one: the cap's position says nothing about that parameter's value.
    if ((midi && midi->IsInAssignMode()) || ioParamId != slider.GetParamIdToPaint())
        return false;
    const juce::Rectangle<float> cap = slider.GetCursorBounds(slider.GetSliderValue(ioParamId), GetCapSize());
    const juce::Point<int> mouse = inEvent.getPosition();
    const float x = static_cast<float>(mouse.x);
    const float y = static_cast<float>(mouse.y);
    // The left and top edges belong to the cap, the right and bottom edges do not.
    if (x >= cap.getX() && y >= cap.getY() && x < cap.getRight() && y < cap.getBottom())
        return false; // the cap was grabbed: a normal drag
    const bool horizontal = slider.GetOrientation() == 0;
    const int length = horizontal ? slider.getWidth() : slider.getHeight();
    // Guards the division below against a slider without extent.
    if (length < 1)
        return false;
    // Mouse y grows downward while the value grows upward, hence the inversion: y = 50 on a height
    // of 200 gives 0.75. On a horizontal slider x = 50 of 200 gives 0.25.
    const float value = horizontal ? x / static_cast<float>(length) : 1.0f - y / static_cast<float>(length);
    // The jump is part of the gesture that the press begins: its edit opens first.
    slider.BeginEditOf(ioParamId);
    // Clamped because the result must stay a valid slider position even for a point outside the
    // component.
    slider.SetValueForParam(std::clamp(value, 0.0f, 1.0f), ioParamId);
    // The press is not consumed after the jump, so the drag can go on from the new value.
    return false;
}

template <typename Self>
float WithFader<Self>::GetDragSensitivity(const juce::MouseEvent& inEvent, std::uint32_t inParamId)
{
    // Ctrl and the right button keep the standard rule, so the slower speed below does not replace
    // it.
    if (inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown())
        return ISlider::kStandardSensitivity;
    Self& slider = this->GetSlider();
    // Half the follow-mouse speed: at a height of 200 each pixel moves 1/400, so the full range
    // takes 400 pixels. The max keeps a zero height from dividing by zero.
    if (slider.GetOrientation() == 1 && slider.GetParamNbDiscreteValues(inParamId) > 0)
        return 1.0f / (2.0f * static_cast<float>(std::max(1, slider.getHeight())));
    return ISlider::kStandardSensitivity;
}

// ---- WithSecondaryParam

template <typename Self>
void WithSecondaryParam<Self>::SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             const DeclarativeUI::SShared& inShared,
                                             const DeclarativeUI::ParametersAttributes& inParams)
{
    namespace ub = DeclarativeUI::UIBuilderUtils;
    namespace names = SliderNames;
    Self& slider = this->GetSlider();
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    const int index =
        SliderFeatureTools::FindTitledIndex(inParams, names::kTitleSecondary, slider.GetNbParams(), inName);
    // The title is mandatory, because the other methods use the index unchecked. The test must
    // precede the cast, which would turn -1 into a huge unsigned index.
    if (index < 0)
        throw CException("(" + inName + names::kErrSecondaryTitle, __FILE__, __LINE__);
    mSecondaryIdx = static_cast<std::uint32_t>(index);
    mHideSecondaryTooltip =
        SliderFeatureTools::ReadFlag(names::kHideSecondaryTooltip, inNode, style, inShared, mHideSecondaryTooltip);
    mShowBothParams = SliderFeatureTools::ReadFlag(names::kShowBothParams, inNode, style, inShared, mShowBothParams);
    mSecondaryColour = AColour::GetColourAttribute(names::kSecondaryColor, inNode, style, mSecondaryColour, inShared);
}

template <typename Self>
std::uint32_t WithSecondaryParam<Self>::GetSecondaryId()
{
    // Looked up from the index at each call instead of being stored, so a parameter re-bound at
    // the same index is followed.
    return this->GetSlider().GetParamIdFromIdx(static_cast<int>(mSecondaryIdx));
}

template <typename Self>
void WithSecondaryParam<Self>::EndSecondaryGesture()
{
    // Undoes the switch made at the press. With both parameters shown the painted one was never
    // changed, so there is nothing to restore.
    if (!mShowBothParams)
        this->GetSlider().SetParamIdxToPaint(0);
    mSecondaryGesture = false;
}

template <typename Self>
bool WithSecondaryParam<Self>::HandleMouseEvent(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId)
{
    // A gesture whose release never arrived (the slider was disabled meanwhile) ends at the next press.
    if (inKind == ISlider::kMouseDown && mSecondaryGesture)
        EndSecondaryGesture();
    // The target decided at the press holds until the release, whatever the keys do meanwhile.
    if (mSecondaryGesture)
    {
        // Each event of the gesture is redirected, not only the press. The id is set before the
        // release ends the gesture, so the release still reaches the secondary parameter and
        // closes the edit on the same one.
        ioParamId = GetSecondaryId();
        if (inKind == ISlider::kMouseUp)
            EndSecondaryGesture();
        return false;
    }
    Self& slider = this->GetSlider();
    // Only a gesture on the slider's first parameter is redirected; a target already changed to
    // another parameter is left alone.
    if (ioParamId != slider.GetParamIdFromIdx(0))
        return false;
    const bool secondaryClick = inEvent.mods.isShiftDown() || inEvent.mods.isRightButtonDown();
    if (!secondaryClick)
        return false;
    if (inKind == ISlider::kMouseDown)
    {
        // Only a press starts a gesture that needs a release; a double-click outside one is
        // redirected below for that single event.
        mSecondaryGesture = true;
        if (!mShowBothParams)
            slider.SetParamIdxToPaint(mSecondaryIdx);
    }
    // Other kinds keep their target, so pressing shift in the middle of a plain drag does not
    // switch parameters.
    if (inKind == ISlider::kMouseDown || inKind == ISlider::kDoubleClick)
        ioParamId = GetSecondaryId();
    return false;
}

template <typename Self>
float WithSecondaryParam<Self>::GetDragSensitivity(const juce::MouseEvent& inEvent, std::uint32_t inParamId)
{
    // Ctrl falls back to the standard rule. The right button is not tested as it is in WithFader,
    // since it may be the very button that chose the secondary parameter.
    if (inParamId != GetSecondaryId() || inEvent.mods.isCtrlDown())
        return ISlider::kStandardSensitivity;
    // At 0.004 per pixel the full range takes 250 pixels.
    return kSecondaryDragSensitivity;
}

template <typename Self>
void WithSecondaryParam<Self>::ParameterChanged(std::uint32_t inParamId)
{
    // Without the marker there is nothing of the secondary value to refresh here.
    if (!mShowBothParams || inParamId != GetSecondaryId())
        return;
    Self& slider = this->GetSlider();
    const float value = slider.GetSliderValue(inParamId);
    // The stored value starts at -1, outside the 0..1 range, so the first notification leads to a
    // repaint.
    if (!(value == mSecondaryValue))
    {
        // The old value is handed over before it is overwritten, because the marker's former place
        // has to be repainted as well as the new one.
        slider.RepaintValueChange(mSecondaryValue, value);
        mSecondaryValue = value;
    }
}

template <typename Self>
void WithSecondaryParam<Self>::Draw(juce::Graphics& inGraphics)
{
    // When the option is off, the secondary value becomes visible through the switch of the
    // painted parameter during its gesture instead.
    if (!mShowBothParams)
        return;
    Self& slider = this->GetSlider();
    const std::uint32_t id = GetSecondaryId();
    slider.DrawCursor(inGraphics, mSecondaryColour, SliderFeatureTools::OverlayOf(slider.GetMidiAssignable(id)),
                      slider.GetSliderValue(id));
}

template <typename Self>
std::string WithSecondaryParam<Self>::GetTooltipText()
{
    if (mHideSecondaryTooltip)
        return {};
    Self& slider = this->GetSlider();
    const std::uint32_t id = GetSecondaryId();
    return slider.GetParamShortName(id) + ": " + slider.GetParamValueText(id);
}

// ---- WithModulationDisplay

template <typename Self>
void WithModulationDisplay<Self>::SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                const DeclarativeUI::SShared& inShared,
                                                const DeclarativeUI::ParametersAttributes& inParams)
{
    namespace ub = DeclarativeUI::UIBuilderUtils;
    namespace names = SliderNames;
    Self& slider = this->GetSlider();
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    mModColour = AColour::GetColourAttribute(names::kModColor, inNode, style, mModColour, inShared);
    mModAmountClick = ISlider::ReadMouseModifiersAttribute(names::kModAmountClick, inNode, style, mModAmountClick, inShared);
    mModBaseClick = ISlider::ReadMouseModifiersAttribute(names::kModBaseClick, inNode, style, mModBaseClick, inShared);
    mModAmountIdx =
        SliderFeatureTools::FindTitledIndex(inParams, names::kTitleModAmount, slider.GetNbParams(), inName);
    // Refused here because GetModAmountId uses the index without a check of its own.
    if (mModAmountIdx < 0)
        throw CException("(" + inName + names::kErrModAmountTitle, __FILE__, __LINE__);
    mModReverse = SliderFeatureTools::ReadFlag(names::kModReverse, inNode, style, inShared, mModReverse);
    slider.RegisterSignal(names::kHasModulationSignal, &mHasModulationSignal);
}

template <typename Self>
std::uint32_t WithModulationDisplay<Self>::GetModAmountId()
{
    return this->GetSlider().GetParamIdFromIdx(mModAmountIdx);
}

template <typename Self>
float WithModulationDisplay<Self>::GetAmount()
{
    // Maps 0..1 onto -1..1: a stored 0.75 gives 0.5, or -0.5 when reversed. The neutral 0.5 gives
    // exactly 0, which Draw relies on.
    const float amount = 2.0f * this->GetSlider().GetSliderValue(GetModAmountId()) - 1.0f;
    return mModReverse ? -amount : amount;
}

template <typename Self>
void WithModulationDisplay<Self>::Draw(juce::Graphics& inGraphics)
{
    if (!mHasModulation)
        return;
    const float amount = GetAmount();
    // The exact comparison works because the neutral amount maps to 0 without rounding; a reversed
    // -0 compares equal as well.
    if (amount == 0.0f)
        return;
    Self& slider = this->GetSlider();
    const juce::Colour overlay = SliderFeatureTools::OverlayOf(slider.GetMidiAssignable(GetModAmountId()));
    // The amount is passed as a signed length from the slider's value: with a value of 0.3, an
    // amount of -0.2 reaches down toward 0.1.
    slider.DrawRange(inGraphics, mModColour, overlay, slider.GetValue(), amount);
}

// The event kind is ignored: the modifiers held at each event decide its target, unlike the
// secondary gesture, which is fixed at the press.
template <typename Self>
bool WithModulationDisplay<Self>::HandleMouseEvent(int, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId)
{
    if (!mHasModulation)
        return false;
    // Both click settings are masks over JUCE's raw flags, covering keys and mouse buttons. The
    // amount's mask needs all its bits held, so its initial 0 matches any event. If the base mask
    // matches too, the mask with more flags wins: a two-flag amount mask beats a one-flag base
    // mask.
    const int held = inEvent.mods.getRawFlags();
    if ((mModAmountClick & ~held) != 0)
        return false;
    // The base value's modifiers win a tie.
    if ((mModBaseClick & held) == mModBaseClick &&
        SliderFeatureTools::CountFlags(mModBaseClick) >= SliderFeatureTools::CountFlags(mModAmountClick))
        return false;
    const std::uint32_t amountId = GetModAmountId();
    // With no parameter bound to the amount, the event keeps its original target.
    if (amountId != DeclarativeUI::IViewControlled::kNoParamId)
        ioParamId = amountId;
    return false;
}

template <typename Self>
float WithModulationDisplay<Self>::GetDragSensitivity(const juce::MouseEvent& inEvent, std::uint32_t inParamId)
{
    if (!mHasModulation || inParamId != GetModAmountId())
        return ISlider::kStandardSensitivity;
    // GetAmount flips the displayed sign under "mod-reverse", so the drag is flipped too;
    // otherwise the drawn range would move against the mouse.
    const float sign = mModReverse ? -1.0f : 1.0f;
    if (inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown())
        return sign * ISlider::kStandardSensitivity;
    return sign * kModAmountSensitivity;
}

template <typename Self>
void WithModulationDisplay<Self>::EmitHasModulation()
{
    // A bound source whose amount is exactly neutral counts as no modulation. While idle, the
    // short circuit avoids reading the amount at all.
    const bool modulated = mHasModulation && this->GetSlider().GetSliderValue(GetModAmountId()) != kNeutralAmount;
    mHasModulationSignal(modulated ? 1 : 0);
}

template <typename Self>
void WithModulationDisplay<Self>::ParameterChanged(std::uint32_t inParamId)
{
    if (!mHasModulation || inParamId != GetModAmountId())
        return;
    // The whole slider is repainted, since the drawn range depends on both the value and the
    // amount.
    this->GetSlider().repaint();
    EmitHasModulation();
}

template <typename Self>
void WithModulationDisplay<Self>::SetHasModulation(bool inHasModulation)
{
    // Repeating the current state neither repaints nor signals, so listeners are told only when
    // the binding state flips.
    if (inHasModulation == mHasModulation)
        return;
    // Stored before the calls below, because EmitHasModulation and the next Draw read it.
    mHasModulation = inHasModulation;
    this->GetSlider().repaint();
    EmitHasModulation();
}

template <typename Self>
std::string WithModulationDisplay<Self>::GetTooltipText()
{
    if (!mHasModulation)
        return {};
    Self& slider = this->GetSlider();
    const std::uint32_t id = GetModAmountId();
    const std::string text = slider.GetParamValueText(id);
    // The text is turned over like the amount in GetAmount, so tooltip and drawing agree: "-20" is
    // shown as "20" when reversed.
    return slider.GetParamShortName(id) + ": " + (mModReverse ? SliderFeatureTools::ReverseSignOfText(text) : text);
}

// ---- WithFeedback

template <typename Self>
void WithFeedback<Self>::SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       const DeclarativeUI::SShared& inShared,
                                       const DeclarativeUI::ParametersAttributes& inParams)
{
    namespace ub = DeclarativeUI::UIBuilderUtils;
    namespace names = SliderNames;
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    mFeedbackColour = AColour::GetColourAttribute(names::kFeedbackColor, inNode, style, mFeedbackColour, inShared);
    mFeedbackReverse = SliderFeatureTools::ReadFlag(names::kFeedbackReverse, inNode, style, inShared, mFeedbackReverse);
    // This title is optional. A negative index switches the cursor off, and both Draw and
    // ParameterChanged test for it.
    mFeedbackIdx = SliderFeatureTools::FindTitledIndex(inParams, names::kTitleFeedback,
                                                       this->GetSlider().GetNbParams(), inName);
}

template <typename Self>
float WithFeedback<Self>::GetFeedbackCursorValue()
{
    Self& slider = this->GetSlider();
    // Needs a valid index, which both callers check first. The feature's own mirror is applied to
    // the slider value: 0.25 becomes 0.75.
    const float value = slider.GetSliderValue(slider.GetParamIdFromIdx(mFeedbackIdx));
    return mFeedbackReverse ? 1.0f - value : value;
}

template <typename Self>
void WithFeedback<Self>::Draw(juce::Graphics& inGraphics)
{
    if (mFeedbackIdx < 0)
        return;
    // The overlay colour has zero alpha, so the cursor is not tinted for MIDI assignment as the
    // secondary marker can be.
    this->GetSlider().DrawCursor(inGraphics, mFeedbackColour, juce::Colour(0x00FFFFFFu), GetFeedbackCursorValue());
}

template <typename Self>
void WithFeedback<Self>::ParameterChanged(std::uint32_t inParamId)
{
    if (mFeedbackIdx < 0 || inParamId != this->GetSlider().GetParamIdFromIdx(mFeedbackIdx))
        return;
    // The compared and stored value is the mirrored one that is drawn, so the repaint covers the
    // cursor's real old and new places.
    const float value = GetFeedbackCursorValue();
    if (!(value == mLastFeedbackValue))
    {
        this->GetSlider().RepaintValueChange(mLastFeedbackValue, value);
        // Updated only after the repaint call, which still needs the previous position.
        mLastFeedbackValue = value;
    }
}

// ---- WithGhost

template <typename Self>
void WithGhost<Self>::SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string&,
                                    const DeclarativeUI::SShared& inShared, const DeclarativeUI::ParametersAttributes&)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetNodeStyle(inNode, inShared);
    mGhostColour = AColour::GetColourAttribute(SliderNames::kGhostColor, inNode, style, mGhostColour, inShared);
}

template <typename Self>
void WithGhost<Self>::Draw(juce::Graphics& inGraphics)
{
    Self& slider = this->GetSlider();
    // The test below is written as a negation so that NaN is rejected along with negative values.
    const float ghost = slider.GetFeedbackValue();
    // The ghost is drawn as received: "reverse" mirrors only the parameter's value.
    if (!(ghost >= 0.0f))
        return;
    const float value = slider.GetValue();
    const juce::Colour overlay = SliderFeatureTools::OverlayOf(slider.GetMidiAssignable(-1));
    // The length is signed: a value of 0.6 with a ghost of 0.4 passes -0.2, so the stretch runs
    // downward from the value.
    slider.DrawValueRange(inGraphics, value, ghost - value, mGhostColour, overlay);
}

template <typename Self>
void WithGhost<Self>::OnFeedbackValue(float)
{
    // The pushed value is not used here, because Draw fetches it from the slider when it paints.
    this->GetSlider().repaint();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
