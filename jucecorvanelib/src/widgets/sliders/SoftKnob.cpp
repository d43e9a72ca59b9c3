/*
 * Paints a value as an arc of a ring and places the cursors and ranges that are laid over it.
 * Positions in 0..1 pass through AngleOf, and the arcs of both Draw and DrawRange come from
 * FillArc, so they share one centre, radius and sweep. Sizes are fractions of the radius and are
 * worked out from the component's current size at each call, so nothing has to be refreshed after
 * a resize.
 */
#include "jucecorvanelib/src/widgets/sliders/SoftKnob.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/sliders/SliderNames.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;
namespace names = SliderNames;

void SoftKnob::SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared)
{
    // The current member values go in as defaults for the three numbers, while bipolar falls back
    // to false.
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    mAngle = static_cast<float>(widgetattributes::GetNumber(names::kAngle, inNode, style, inShared, mAngle, ub::kMaxFloat));
    mRingThickness = static_cast<float>(
        widgetattributes::GetNumber(names::kRingThickness, inNode, style, inShared, mRingThickness, ub::kMaxFloat));
    mInnerRingThickness = static_cast<float>(widgetattributes::GetNumber(names::kInnerRingThickness, inNode, style,
                                                                         inShared, mInnerRingThickness, ub::kMaxFloat));
    mBipolar = ub::GetBoolAttribute(names::kBipolar, inNode, style, false, inShared.mConstants);
}

// 0 gives -mAngle, 0.5 gives 0 (12 o'clock) and 1 gives +mAngle; 0.75 gives half of mAngle.
// Positions outside 0..1 stop at the ends of the sweep. The limits use fabs because std::clamp
// needs its low bound not above its high one, even for a negative mAngle.
float SoftKnob::AngleOf(float inValue) const
{
    return std::clamp((2.0f * inValue - 1.0f) * mAngle, -std::fabs(mAngle), std::fabs(mAngle));
}

float SoftKnob::GetRadius() const
{
    // Halves are whole pixels, less a 2 pixel border: 101 x 60 gives min(50, 30) - 2 = 28. A very
    // small component gives zero or less, which FillArc checks for.
    return static_cast<float>(std::min(getWidth() / 2, getHeight() / 2) - 2);
}

void SoftKnob::FillArc(juce::Graphics& inGraphics, juce::Colour inColour, float inStart, float inLength, float inScale,
                       float inThickness) const
{
    const float radius = inScale * GetRadius();
    if (inScale <= 0.0f || radius <= 0.0f || inLength == 0.0f)
        return;
    // A negative length runs back from inStart. A bipolar value of 0.3 arrives as start 0.5,
    // length -0.2 and is drawn from 0.3 to 0.5.
    const float start = inLength < 0.0f ? inStart + inLength : inStart;
    const float outer = radius;
    const float cx = static_cast<float>(getWidth()) / 2.0f;
    const float cy = static_cast<float>(getHeight()) / 2.0f;
    juce::Path arc;
    // addPieSegment wants the hole as a proportion of the outer circle, while inThickness is a
    // fraction of the full radius, hence the division by inScale. With scale 0.8665 and thickness
    // 0.133 the hole is about 0.8465 of the outer circle, or 0.7335 of the full radius.
    arc.addPieSegment(cx - outer, cy - outer, 2.0f * outer, 2.0f * outer, AngleOf(start),
                      AngleOf(start + std::fabs(inLength)), std::clamp(1.0f - inThickness / inScale, 0.0f, 1.0f));
    inGraphics.setColour(inColour);
    inGraphics.fillPath(arc);
}

void SoftKnob::Draw(juce::Graphics& inGraphics)
{
    const float v = GetSliderValue(GetParamIdToPaint());
    FillArc(inGraphics, GetBackgroundColour(), 0.0f, 1.0f, 1.0f, mRingThickness);
    if (mBipolar)
        FillArc(inGraphics, mForegroundColour, 0.5f, v - 0.5f, 1.0f, mRingThickness);
    else
        FillArc(inGraphics, mForegroundColour, 0.0f, v, 1.0f, mRingThickness);
    if (auto* midi = GetMidiAssignable(GetParamIdToPaint()))
    {
        const juce::Colour overlay = midi->GetAssignOverlayColour();
        if (!overlay.isTransparent())
            FillArc(inGraphics, overlay, 0.0f, 1.0f, 1.0f, mRingThickness);
    }
}

juce::Rectangle<float> SoftKnob::GetCursorBounds(float inValue, int inSize)
{
    const float angle = AngleOf(inValue);
    // With the default ring thickness of 0.4 this is the middle of the ring, which spans 0.6 to
    // 1.0 of the radius.
    const float r = 0.8f * GetRadius();
    const float x = static_cast<float>(getWidth()) / 2.0f + r * std::sin(angle);
    // Minus, because y grows downwards and angle 0 points up.
    const float y = static_cast<float>(getHeight()) / 2.0f - r * std::cos(angle);
    const float half = static_cast<float>(inSize / 2);
    return {x - half, y - half, static_cast<float>(inSize), static_cast<float>(inSize)};
}

void SoftKnob::DrawRange(juce::Graphics& inGraphics, juce::Colour inFill, juce::Colour inOverlay, float inStart,
                         float inLength)
{
    // Centres the thinner range band within the ring: 1 - (0.4 - 0.133) / 2 = 0.8665, so the band
    // covers 0.7335 to 0.8665 around the ring's middle at 0.8.
    const float scale = 1.0f - (mRingThickness - mInnerRingThickness) / 2.0f;
    FillArc(inGraphics, inFill, inStart, inLength, scale, mInnerRingThickness);
    if (!inOverlay.isTransparent())
        FillArc(inGraphics, inOverlay, inStart, inLength, scale, mInnerRingThickness);
}

juce::Path SoftKnob::CursorPath(float inValue) const
{
    const float r = GetRadius();
    juce::Path triangle;
    // Built pointing up around the origin, with its tip on the inner edge of the ring. The
    // rotation has to come before the translation, or the triangle would swing around the
    // component's corner instead of the knob's centre.
    triangle.addTriangle(-0.125f * r, -0.35f * r, 0.125f * r, -0.35f * r, 0.0f, -(1.0f - mRingThickness) * r);
    triangle.applyTransform(juce::AffineTransform::rotation(AngleOf(inValue))
                                .translated(static_cast<float>(getWidth()) / 2.0f, static_cast<float>(getHeight()) / 2.0f));
    return triangle;
}

void SoftKnob::DrawCursor(juce::Graphics& inGraphics, juce::Colour inColour, juce::Colour inOverlay, float inValue)
{
    const juce::Path triangle = CursorPath(inValue);
    inGraphics.setColour(inColour);
    inGraphics.fillPath(triangle);
    if (!inOverlay.isTransparent())
    {
        inGraphics.setColour(inOverlay);
        inGraphics.fillPath(triangle);
    }
}

void SoftKnob::RepaintValueChange(float inOldValue, float inNewValue)
{
    // Both places are needed: the old one to wipe the cursor, the new one to show it. Rounding
    // outwards keeps partly covered edge pixels inside the repaint.
    repaint(CursorPath(inOldValue).getBounds().getSmallestIntegerContainer());
    repaint(CursorPath(inNewValue).getBounds().getSmallestIntegerContainer());
}

} // namespace JuceCorvaneLib
} // namespace Corvane
