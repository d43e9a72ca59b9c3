/*
 * Draws a slider as a filled bar inside a centred inner box, horizontal or vertical, growing from
 * one end or from the middle. SetSpecificAttributes stores the box size in pixels, with a margin
 * held as a negative number, and InitAfterBuild then turns it into a share of the component, so
 * the two have to run in that order before anything is drawn. From then on GetInnerBounds derives
 * the box from the current size, and the drawing and cursor methods place values 0..1 within it.
 * Vertical positions are flipped, because y grows downwards while values grow upwards.
 */
#include "jucecorvanelib/src/widgets/sliders/SoftBar.h"

#include "basictools/CException.h"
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

namespace {

// Rounds outwards so that a line at a fractional position is fully covered: x 27.5 with width 1
// becomes pixels 27 to 29.
juce::Rectangle<int> WholePixels(const juce::Rectangle<float>& inArea)
{
    return inArea.getSmallestIntegerContainer();
}

} // namespace

void SoftBar::SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared)
{
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    const std::string name = getName().toStdString();
    // Handles one axis. The sign of the stored size carries its meaning until InitAfterBuild:
    // positive for an inner size, negative for a margin. If both attributes are 0, the member
    // keeps its earlier value.
    auto readSize = [&](const char* inInner, const char* inMargin, const char* inWhich, float& outSize) {
        const double inner = widgetattributes::GetNumber(inInner, inNode, style, inShared, 0.0, ub::kMaxInt);
        const double margin = widgetattributes::GetNumber(inMargin, inNode, style, inShared, 0.0, ub::kMaxInt);
        if (inner != 0.0 && margin != 0.0)
            throw CException(std::string("Can't have both inner-") + inWhich + " and margin-" + inWhich +
                                 " for slider " + name,
                             __FILE__, __LINE__);
        if (inner != 0.0)
            outSize = static_cast<float>(ub::ToInt(inner, inInner));
        else if (margin != 0.0)
            outSize = -static_cast<float>(ub::ToInt(margin, inMargin));
    };
    readSize(names::kInnerWidth, names::kMarginWidth, "width", mInnerWidth);
    readSize(names::kInnerHeight, names::kMarginHeight, "height", mInnerHeight);
    mBipolar = ub::GetBoolAttribute(names::kBipolar, inNode, style, false, inShared.mConstants);
    mFullPosition = ub::GetBoolAttribute(names::kFullPosition, inNode, style, true, inShared.mConstants);
}

// Needs the component's final build size, since pixels are divided by it here. On a width of 100,
// an inner width of 80 becomes 0.8; a margin of 20, stored as -20, first becomes 80 and then 0.8.
// Results up to 1 are taken as ratios already. Later resizes scale the box in proportion.
void SoftBar::InitAfterBuild()
{
    ISlider::InitAfterBuild();
    auto toRatio = [](float& ioSize, int inComponentSize) {
        const float size = static_cast<float>(inComponentSize);
        if (ioSize < 0.0f)
            ioSize += size;
        if (ioSize > 1.0f)
            // A component of no size has no pixels to take a share of: the whole of it.
            ioSize = size > 0.0f ? ioSize / size : 1.0f;
    };
    toRatio(mInnerWidth, getWidth());
    toRatio(mInnerHeight, getHeight());
}

// Centres the box by splitting the remaining space evenly. A width of 200 with ratio 0.8 gives a
// box of 160 starting at x 20.
juce::Rectangle<float> SoftBar::GetInnerBounds() const
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float iw = mInnerWidth * w;
    const float ih = mInnerHeight * h;
    const float x0 = mInnerWidth == 1.0f ? 0.0f : (w - iw) / 2.0f;
    const float y0 = mInnerHeight == 1.0f ? 0.0f : (h - ih) / 2.0f;
    return {x0, y0, iw, ih};
}

void SoftBar::Draw(juce::Graphics& inGraphics)
{
    const juce::Rectangle<float> inner = GetInnerBounds();
    const float v = GetSliderValue(GetParamIdToPaint());
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const bool horizontal = GetOrientation() == 0;

    inGraphics.setColour(GetBackgroundColour());
    inGraphics.fillRect(inner);

    if (mForegroundGradient)
    {
        const juce::Point<float> valueEdge = horizontal ? juce::Point<float>(inner.getX() + v * inner.getWidth(), inner.getY())
                                                        : juce::Point<float>(inner.getX(), inner.getBottom() - v * inner.getHeight());
        const juce::Point<float> startEdge = horizontal ? inner.getTopLeft() : inner.getBottomLeft();
        // The colour is full at the value's edge and fades to nothing at the zero end, so the
        // gradient has to be rebuilt for each value.
        inGraphics.setGradientFill(juce::ColourGradient(mForegroundColour, valueEdge, juce::Colours::transparentBlack,
                                                        startEdge, false));
    }
    else
        inGraphics.setColour(mForegroundColour);

    juce::Rectangle<float> bar;
    if (horizontal)
    {
        if (mBipolar)
        {
            // The bar spans from the middle to the value. With a component 100 wide and a box of
            // 80, a value of 0.25 gives a width of 20 from x 30 to 50, and 0.75 gives 50 to 70.
            // The component's middle serves as the box's middle because the box is centred.
            const float width = std::fabs(v - 0.5f) * inner.getWidth();
            bar = {v <= 0.5f ? w / 2.0f - width : w / 2.0f, inner.getY(), width, inner.getHeight()};
        }
        else
            bar = {inner.getX(), inner.getY(), v * inner.getWidth(), inner.getHeight()};
    }
    else
    {
        if (mBipolar)
        {
            const float height = std::fabs(v - 0.5f) * inner.getHeight();
            bar = {inner.getX(), v <= 0.5f ? h / 2.0f : h / 2.0f - height, inner.getWidth(), height};
        }
        else
            bar = {inner.getX(), inner.getBottom() - v * inner.getHeight(), inner.getWidth(), v * inner.getHeight()};
    }
    // A value of 0, or 0.5 in bipolar mode, leaves a bar without area, and nothing is filled.
    if (!bar.isEmpty())
        inGraphics.fillRect(bar);

    const float thickness = GetBorderThickness();
    if (thickness > 0.0f)
    {
        inGraphics.setColour(mBorderColour);
        inGraphics.strokePath(RoundedBox(inner), juce::PathStrokeType(thickness));
    }
    // Painted last, over bar and border. The fill uses whatever colour or gradient is current in
    // the graphics context after PaintAssignOverlay returns true.
    if (auto* midi = GetMidiAssignable(GetParamIdToPaint()); midi && midi->PaintAssignOverlay(inGraphics))
        inGraphics.fillRect(inner);
}

juce::Rectangle<float> SoftBar::GetCursorBounds(float inValue, int inSize)
{
    if (mFullPosition)
        return ISlider::GetCursorBounds(inValue, inSize);
    const juce::Rectangle<float> inner = GetInnerBounds();
    const float size = static_cast<float>(inSize);
    // The cursor travels the box length less its own size, so it stays inside at both ends. For a
    // box at y 10 with height 80, size 10 and value 0.25, the top is 10 + 70 * 0.75 = 62.5.
    if (GetOrientation() == 1)
        return {inner.getX(), inner.getY() + (inner.getHeight() - size) * (1.0f - inValue), inner.getWidth(), size};
    if (GetOrientation() == 0)
        return {inner.getX() + (inner.getWidth() - size) * inValue, inner.getY(), size, inner.getHeight()};
    return {};
}

void SoftBar::DrawRange(juce::Graphics& inGraphics, juce::Colour inFill, juce::Colour inOverlay, float inStart,
                        float inLength)
{
    const juce::Rectangle<float> inner = GetInnerBounds();
    // A negative length extends back from the start: start 0.75 with length -0.5 becomes 0.25 with
    // length 0.5.
    const float a = inLength < 0.0f ? inStart + inLength : inStart;
    const float length = std::fabs(inLength);
    juce::Rectangle<float> range;
    if (GetOrientation() == 0)
    {
        const float from = std::clamp(inner.getX() + a * inner.getWidth(), inner.getX(), inner.getRight());
        const float to = std::clamp(inner.getX() + (a + length) * inner.getWidth(), inner.getX(), inner.getRight());
        range = {from, inner.getY(), to - from, inner.getHeight()};
    }
    else
    {
        // The upper edge comes from the range's high end. Both edges are clamped to the box, so a
        // range reaching past 0 or 1 is cut off there.
        const float from = std::clamp(inner.getY() + (1.0f - a - length) * inner.getHeight(), inner.getY(), inner.getBottom());
        const float to = std::clamp(inner.getY() + (1.0f - a) * inner.getHeight(), inner.getY(), inner.getBottom());
        range = {inner.getX(), from, inner.getWidth(), to - from};
    }
    inGraphics.setColour(inFill);
    inGraphics.fillRect(range);
    if (!inOverlay.isTransparent())
    {
        inGraphics.setColour(inOverlay);
        inGraphics.fillRect(range);
    }
}

// Does not clamp: DrawCursor limits the value to 0..1 before calling, while RepaintValueChange
// passes its values as they come.
juce::Rectangle<float> SoftBar::CursorLine(float inValue) const
{
    const juce::Rectangle<float> inner = GetInnerBounds();
    if (GetOrientation() == 0)
        return {inner.getX() + inValue * inner.getWidth(), inner.getY(), 1.0f, inner.getHeight()};
    return {inner.getX(), inner.getY() + (1.0f - inValue) * inner.getHeight(), inner.getWidth(), 1.0f};
}

void SoftBar::DrawCursor(juce::Graphics& inGraphics, juce::Colour inColour, juce::Colour inOverlay, float inValue)
{
    const juce::Rectangle<float> line = CursorLine(std::clamp(inValue, 0.0f, 1.0f));
    inGraphics.setColour(inColour);
    inGraphics.fillRect(line);
    if (!inOverlay.isTransparent())
    {
        inGraphics.setColour(inOverlay);
        inGraphics.fillRect(line);
    }
}

void SoftBar::RepaintValueChange(float inOldValue, float inNewValue)
{
    repaint(WholePixels(CursorLine(inOldValue)));
    repaint(WholePixels(CursorLine(inNewValue)));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
