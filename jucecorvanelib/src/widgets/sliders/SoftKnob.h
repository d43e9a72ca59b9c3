#pragma once

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

namespace Corvane {
namespace JuceCorvaneLib {

// A flat ring knob: the value is an arc of the ring, swept clockwise from -angle to +angle
// around 12 o'clock.
class SoftKnob : public ISlider
{
public:
    using ISlider::ISlider;

    void Draw(juce::Graphics& inGraphics) override;
    juce::Rectangle<float> GetCursorBounds(float inValue, int inSize) override;
    void DrawRange(juce::Graphics& inGraphics, juce::Colour inFill, juce::Colour inOverlay, float inStart,
                   float inLength) override;
    void DrawCursor(juce::Graphics& inGraphics, juce::Colour inColour, juce::Colour inOverlay, float inValue) override;
    void RepaintValueChange(float inOldValue, float inNewValue) override;
    void SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared) override;

    // Radians from 12 o'clock, clockwise.
    float AngleOf(float inValue) const;
    float GetRadius() const;

private:
    void FillArc(juce::Graphics& inGraphics, juce::Colour inColour, float inStart, float inLength, float inScale,
                 float inThickness) const;
    juce::Path CursorPath(float inValue) const;

    float mAngle = 2.6703539f;
    float mRingThickness = 0.4f;
    float mInnerRingThickness = 0.133f;
    bool mBipolar = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
