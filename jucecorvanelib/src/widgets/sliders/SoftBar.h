#pragma once

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

namespace Corvane {
namespace JuceCorvaneLib {

// A flat bar: the value fills an inner rectangle from its start edge (or from its centre when
// bipolar).
class SoftBar : public ISlider
{
public:
    using ISlider::ISlider;

    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    juce::Rectangle<float> GetCursorBounds(float inValue, int inSize) override;
    void DrawRange(juce::Graphics& inGraphics, juce::Colour inFill, juce::Colour inOverlay, float inStart,
                   float inLength) override;
    void DrawCursor(juce::Graphics& inGraphics, juce::Colour inColour, juce::Colour inOverlay, float inValue) override;
    void RepaintValueChange(float inOldValue, float inNewValue) override;
    void SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared) override;

    // The inner rectangle the bar is drawn in.
    juce::Rectangle<float> GetInnerBounds() const;
    float GetInnerWidth() const { return mInnerWidth; }
    float GetInnerHeight() const { return mInnerHeight; }

private:
    juce::Rectangle<float> CursorLine(float inValue) const;

    float mInnerWidth = 1.0f;
    float mInnerHeight = 1.0f;
    bool mBipolar = false;
    bool mFullPosition = true;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
