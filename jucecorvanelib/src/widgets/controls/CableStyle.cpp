/*
 * Turns the simulated points of a cable into pixels. Point data arrives in UpdatePath, which
 * rounds it into mDrawnPoints, refits the component's bounds and rebuilds mPath relative to them.
 * Draw then strokes that path into outlines, kept until mStrokesValid is cleared, and fills them
 * with shades prepared by SetColour. HasMoved compares fresh points with mDrawnPoints, so a caller
 * can tell whether another UpdatePath is worthwhile.
 */
#include "jucecorvanelib/src/widgets/controls/CableStyle.h"

#include "jucecorvanelib/src/widgets/controls/Cable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr int kRedrawDrift = 10;
constexpr int kBoundsSlack = 5;
constexpr int kBoundsMargin = 10;
constexpr int kNearSegment = 4;

juce::Point<int> Rounded(const CablePoint& inPoint)
{
    return {static_cast<int>(inPoint.mX + 0.5), static_cast<int>(inPoint.mY + 0.5)};
}

} // namespace

// The point count is fixed here. The drawn points start at (0, 0), and UpdatePath ignores a list
// of another size.
CableStyle::CableStyle(const std::string& inName, std::uint32_t inThickness, std::size_t inPointCount)
    : SmartComponent(inName), mThickness(inThickness), mDrawnPoints(inPointCount)
{
    setInterceptsMouseClicks(false, false);
}

juce::Colour CableStyle::MixColour(juce::Colour inA, juce::Colour inB, int inAmount)
{
    // The uint8 channels are promoted to int, so the difference may be negative. From 100 to 255
    // with amount 128: -155 * 128 / 255 is -77, giving 177. The amount must stay within 0 to 255
    // for the result to fit the cast.
    const auto mix = [inAmount](juce::uint8 inFrom, juce::uint8 inTo) {
        return static_cast<juce::uint8>(inFrom - (inFrom - inTo) * inAmount / 255);
    };
    return juce::Colour(mix(inA.getRed(), inB.getRed()), mix(inA.getGreen(), inB.getGreen()),
                        mix(inA.getBlue(), inB.getBlue()), inA.getAlpha());
}

// Only the palette changes; the stroked outlines stay valid because Draw picks colours when it
// fills them.
void CableStyle::SetColour(juce::Colour inBaseColour)
{
    const juce::Colour light = inBaseColour.withMultipliedBrightness(2.0f).withMultipliedSaturation(0.5f);
    const juce::Colour dark = inBaseColour.withMultipliedBrightness(0.5f);
    for (std::size_t i = 0; i < kShades; ++i)
    {
        // t runs from 1 at index 0 (dark) to 0 at index 255 (light). With light 200 and dark 50,
        // index 128 gives 200 - 74 = 126.
        const float t = static_cast<float>(255 - i) / 255.0f;
        const auto shade = [t](juce::uint8 inLight, juce::uint8 inDark) {
            return static_cast<juce::uint8>(inLight - static_cast<int>(static_cast<float>(inLight - inDark) * t));
        };
        mShades[i] = juce::Colour(shade(light.getRed(), dark.getRed()), shade(light.getGreen(), dark.getGreen()),
                                  shade(light.getBlue(), dark.getBlue()), light.getAlpha());
    }
    mHighlightColour = MixColour(inBaseColour, juce::Colours::white, 128);
}

bool CableStyle::HasMoved(const std::vector<CablePoint>& inPoints) const
{
    int drift = 0;
    const std::size_t count = std::min(inPoints.size(), mDrawnPoints.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const juce::Point<int> offset = Rounded(inPoints[i]) - mDrawnPoints[i];
        // The root is truncated per point, so an offset of (3, 1) counts as 2. Five such points
        // sum to 10, which is not enough; the sixth makes 12 and returns true.
        drift += static_cast<int>(std::sqrt(static_cast<double>(std::abs(offset.x) + std::abs(offset.y))));
        if (drift > kRedrawDrift)
            return true;
    }
    return false;
}

// Reads the point after inIndex too, so inIndex must be below the point count minus one. Points
// (10, 20) and (30, 25) with thickness 4 and origin (0, 0) give x 6, y 16, width 28, height 13.
juce::Rectangle<int> CableStyle::SegmentArea(std::size_t inIndex, juce::Point<int> inOrigin) const
{
    const int thickness = static_cast<int>(mThickness);
    const juce::Point<int> a = mDrawnPoints[inIndex];
    const juce::Point<int> b = mDrawnPoints[inIndex + 1];
    const int width = std::abs(a.x - b.x) + 2 * thickness;
    const int height = std::abs(a.y - b.y) + 2 * thickness;
    if (width <= 0 || height <= 0)
        return {};
    return {std::min(a.x, b.x) - inOrigin.x - thickness, std::min(a.y, b.y) - inOrigin.y - thickness, width, height};
}

void CableStyle::UpdatePath(const std::vector<CablePoint>& inPoints)
{
    if (inPoints.size() != mDrawnPoints.size() || inPoints.empty())
        return;
    // The area of the old path has to be gathered before mDrawnPoints is overwritten below.
    juce::Rectangle<int> dirty;
    for (std::size_t i = 0; i + 1 < mDrawnPoints.size(); ++i)
        dirty = dirty.getUnion(SegmentArea(i, getPosition()));

    for (std::size_t i = 0; i < inPoints.size(); ++i)
        mDrawnPoints[i] = Rounded(inPoints[i]);
    const auto [minX, maxX] = std::minmax_element(mDrawnPoints.begin(), mDrawnPoints.end(),
                                                  [](auto a, auto b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(mDrawnPoints.begin(), mDrawnPoints.end(),
                                                  [](auto a, auto b) { return a.y < b.y; });
    const juce::Rectangle<int> bounds = getBounds();
    if (std::abs(minX->x - bounds.getX()) > kBoundsSlack || std::abs(minY->y - bounds.getY()) > kBoundsSlack ||
        std::abs(maxX->x - bounds.getRight()) > kBoundsSlack || std::abs(maxY->y - bounds.getBottom()) > kBoundsSlack)
        setBounds(minX->x - kBoundsMargin, minY->y - kBoundsMargin, maxX->x - minX->x + 2 * kBoundsMargin,
                  maxY->y - minY->y + 2 * kBoundsMargin);

    // Read after setBounds, which may have moved the component; the path must be relative to the
    // new position.
    const juce::Point<int> origin = getPosition();
    mPath.clear();
    mStrokesValid = false;
    mPath.startNewSubPath((mDrawnPoints.front() - origin).toFloat());
    for (std::size_t i = 1; i < mDrawnPoints.size(); ++i)
    {
        mPath.lineTo((mDrawnPoints[i] - origin).toFloat());
        dirty = dirty.getUnion(SegmentArea(i - 1, origin));
    }
    if (isVisible())
        repaint(dirty);
}

void CableStyle::Draw(juce::Graphics& inGraphics)
{
    const float thickness = static_cast<float>(mThickness);
    if (!mStrokesValid)
    {
        mStrokes.clear();
        // Outlines go from widest to narrowest, so later ones are painted on top. Thickness 6
        // gives widths 4, 3 and 2. As k stays below half the thickness, the width stays above a
        // sixth of it and never reaches zero.
        for (int k = 0; static_cast<float>(k) < thickness / 2.0f; ++k)
        {
            juce::Path outline;
            juce::PathStrokeType(thickness / 1.5f - static_cast<float>(k), juce::PathStrokeType::beveled,
                                 juce::PathStrokeType::rounded)
                .createStrokedPath(outline, mPath);
            mStrokes.push_back(std::move(outline));
        }
        mStrokesValid = true;
    }
    for (std::size_t k = 0; k < mStrokes.size(); ++k)
    {
        // A tube of thickness 2 has one stroke, its core (512 k / (T − 2) is 0 / 0 there).
        const int index = mThickness == 2 ? 255
                                          : std::min(static_cast<int>(512.0f * static_cast<float>(k) / (thickness - 2.0f)),
                                                     255);
        // For thickness 6 the indexes are 0, 128 and 256 capped to 255. The outermost stroke is
        // drawn at half alpha, which softens the rim.
        const juce::Colour colour = mShades[static_cast<std::size_t>(std::max(index, 0))];
        inGraphics.setColour(k == 0 ? colour.withAlpha(0.5f) : colour);
        inGraphics.fillPath(mStrokes[k]);
    }
}

void CableStyle::SetWidth(int inThickness)
{
    // Negative values become 0, for which Draw makes no strokes.
    mThickness = static_cast<std::uint32_t>(std::max(inThickness, 0));
    mStrokesValid = false;
}

void CableStyle::SetOpacity(float inOpacity)
{
    mOpacity = inOpacity;
    setAlpha(inOpacity);
}

bool CableStyle::IsNearSegment(int inPx, int inPy, int inX1, int inY1, int inX2, int inY2)
{
    // Equal end points have no direction; handling them here also keeps a2 - a1 below from being
    // zero.
    if (inX1 == inX2 && inY1 == inY2)
        return std::abs(inPx - inX1) < kNearSegment && std::abs(inPy - inY1) < kNearSegment;
    // Measured across the segment's longer axis.
    const bool wide = std::abs(inX2 - inX1) > std::abs(inY2 - inY1);
    const double along = wide ? inPx : inPy;
    const double across = wide ? inPy : inPx;
    const double a1 = wide ? inX1 : inY1;
    const double a2 = wide ? inX2 : inY2;
    const double c1 = wide ? inY1 : inX1;
    const double c2 = wide ? inY2 : inX2;
    // The ends reach 4 pixels further along the longer axis, and the line is extrapolated there.
    if (along < std::min(a1, a2) - kNearSegment || along > std::max(a1, a2) + kNearSegment)
        return false;
    // For the segment (0, 0) to (10, 5) and the point (4, 5), the line is at 2, the offset is 3,
    // and the point counts as near.
    const double onLine = c1 + (c2 - c1) * (along - a1) / (a2 - a1);
    return std::abs(across - onLine) < kNearSegment;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
