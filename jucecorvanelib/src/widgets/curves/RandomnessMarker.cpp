#include "jucecorvanelib/src/widgets/curves/RandomnessMarker.h"

#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

RandomnessMarker::RandomnessMarker(const std::string& inName, int inIndex, const juce::Point<int>& inCentre)
    : SmartComponent(inName), mIndex(inIndex)
{
    SetCentrePosition(inCentre.x, inCentre.y);
    setInterceptsMouseClicks(false, false);
}

void RandomnessMarker::SetCentrePosition(int inX, int inY)
{
    setTopLeftPosition(inX - getWidth() / 2, inY - getHeight() / 2);
}

void RandomnessMarker::SetSelected(bool inSelected)
{
    if (inSelected == mSelected)
        return;
    mSelected = inSelected;
    repaint();
}

void RandomnessMarker::SetColour(const juce::Colour& inColour)
{
    if (inColour == mColour)
        return;
    mColour = inColour;
    repaint();
}

void RandomnessMarker::SetPointSize(int inSize)
{
    mPointSize = inSize;
    repaint();
}

void RandomnessMarker::SetRandomnessX(float inAmount)
{
    mRandomnessX = inAmount;
    repaint();
}

void RandomnessMarker::SetRandomnessY(float inAmount)
{
    mRandomnessY = inAmount;
    repaint();
}

void RandomnessMarker::Draw(juce::Graphics& inGraphics)
{
    if (mRandomnessX == 0.0f && mRandomnessY == 0.0f)
        return;
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float pointSize = static_cast<float>(mPointSize);
    const juce::Colour colour = mColour.withAlpha(mSelected ? 0.5f : 0.3f);
    const juce::Point<float> centre(width / 2.0f, height / 2.0f);
    const juce::Rectangle<float> pointOutline((width - pointSize) / 2.0f, (height - pointSize) / 2.0f, pointSize,
                                              pointSize);
    // One wedge from its tip to the point's outline, faded towards the tip, then its mirror image.
    const auto fillWedgePair = [&](juce::Point<float> inTip, float inFromAngle, float inToAngle,
                                   const juce::AffineTransform& inMirror) {
        juce::Path wedge;
        wedge.startNewSubPath(inTip);
        wedge.addArc(pointOutline.getX(), pointOutline.getY(), pointSize, pointSize, inFromAngle, inToAngle, false);
        wedge.closeSubPath();
        inGraphics.setGradientFill(juce::ColourGradient(colour, centre, colour.withAlpha(0.0f), inTip, true));
        inGraphics.fillPath(wedge);
        inGraphics.fillPath(wedge, inMirror);
    };
    const float pi = juce::MathConstants<float>::pi;
    if (mRandomnessY * height > pointSize)
        fillWedgePair({width / 2.0f, (height - mRandomnessY * height) / 2.0f}, -pi / 4.0f, pi / 4.0f,
                      juce::AffineTransform::verticalFlip(height));
    if (mRandomnessX * width > pointSize)
        fillWedgePair({(width - mRandomnessX * width) / 2.0f, height / 2.0f}, -3.0f * pi / 4.0f, -pi / 4.0f,
                      juce::AffineTransform::rotation(pi, centre.x, centre.y));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
