#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// Drawn under an envelope point: two pairs of soft wedges showing how far the point's value may be
// randomised horizontally and vertically. Passive: it takes no mouse input.
class RandomnessMarker : public DeclarativeUI::SmartComponent
{
public:
    RandomnessMarker(const std::string& inName, int inIndex, const juce::Point<int>& inCentre);

    void SetCentrePosition(int inX, int inY);
    void SetIndex(int inIndex) { mIndex = inIndex; }
    int GetIndex() const { return mIndex; }
    void SetSelected(bool inSelected);
    bool IsSelected() const { return mSelected; }
    void SetColour(const juce::Colour& inColour);
    void SetPointSize(int inSize);
    void SetRandomnessX(float inAmount);
    void SetRandomnessY(float inAmount);
    float GetRandomnessX() const { return mRandomnessX; }
    float GetRandomnessY() const { return mRandomnessY; }

    void Draw(juce::Graphics& inGraphics) override;
    // No children to lay out.
    void OnResized() override {}

private:
    int mIndex;
    bool mSelected = false;
    juce::Colour mColour{0xFFFFFFFF};
    int mPointSize = 0;
    float mRandomnessX = 0.0f;
    float mRandomnessY = 0.0f;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
