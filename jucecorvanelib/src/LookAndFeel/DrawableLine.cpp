#include "jucecorvanelib/src/LookAndFeel/DrawableLine.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

DrawableLine::DrawableLine(const std::string& inName) : mName(inName) {}

DrawableLine::~DrawableLine() = default;

void DrawableLine::SetParentBounds(int inWidth, int inHeight)
{
    mParentWidth = std::max(0, inWidth);
    mParentHeight = std::max(0, inHeight);
}

void DrawableLine::SetEnds(const juce::Point<float>& inStart, const juce::Point<float>& inEnd)
{
    mStart = inStart;
    mEnd = inEnd;
}

juce::Line<float> DrawableLine::GetLine() const
{
    const float w = static_cast<float>(mParentWidth);
    const float h = static_cast<float>(mParentHeight);
    return {mStart.x * w, mStart.y * h, mEnd.x * w, mEnd.y * h};
}

void DrawableLine::Paint(juce::Graphics& inGraphics)
{
    inGraphics.setColour(mColour);
    const juce::Line<float> line = GetLine();
    if (mArrow)
        inGraphics.drawArrow(line, mThickness, mThickness * 4.0f, mThickness * 4.0f);
    else
        inGraphics.drawLine(line, mThickness);
}

std::unique_ptr<IDrawable> DrawableLine::Clone() const
{
    return std::make_unique<DrawableLine>(*this);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
