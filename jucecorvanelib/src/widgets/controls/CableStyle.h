#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

struct CablePoint;

// Draws one simulated cable as a shaded tube, from a dark rim to a light core of its base colour.
// Its bounds follow the cable (a 10-pixel margin around the drawn points); it repaints only the
// area its path left and entered, and lets every mouse event through to the jacks beneath.
class CableStyle : public DeclarativeUI::SmartComponent
{
public:
    static constexpr std::size_t kShades = 256;

    CableStyle(const std::string& inName, std::uint32_t inThickness, std::size_t inPointCount);

    void SetColour(juce::Colour inBaseColour);
    // Whether the simulated points drifted more than 10 (summed per point) from the drawn ones.
    bool HasMoved(const std::vector<CablePoint>& inPoints) const;
    void UpdatePath(const std::vector<CablePoint>& inPoints);
    void Draw(juce::Graphics& inGraphics) override;
    // The cable's thickness, not the component's width.
    void SetWidth(int inThickness) override;
    // The fading opacity, applied as the component's alpha (which JUCE keeps in 8 bits).
    void SetOpacity(float inOpacity);
    float GetOpacity() const { return mOpacity; }
    // The framework's hit test ignores setInterceptsMouseClicks: a cable never takes the mouse.
    bool hitTest(int, int) override { return false; }

    // Within 4 pixels of the segment (x1, y1) – (x2, y2).
    static bool IsNearSegment(int inPx, int inPy, int inX1, int inY1, int inX2, int inY2);
    // Per RGB channel a − trunc((a − b) × amount / 255), with a's alpha.
    static juce::Colour MixColour(juce::Colour inA, juce::Colour inB, int inAmount);

    const std::array<juce::Colour, kShades>& GetShades() const { return mShades; }
    juce::Colour GetHighlightColour() const { return mHighlightColour; }
    std::uint32_t GetThickness() const { return mThickness; }
    const juce::Path& GetPath() const { return mPath; }

private:
    // The box around the segment of two drawn points, grown by the thickness, relative to
    // inOrigin; empty for a segment without width or height.
    juce::Rectangle<int> SegmentArea(std::size_t inIndex, juce::Point<int> inOrigin) const;

    std::array<juce::Colour, kShades> mShades;
    juce::Colour mHighlightColour;
    std::uint32_t mThickness;
    std::vector<juce::Point<int>> mDrawnPoints;
    juce::Path mPath;
    // The tube's outlines, stroked at the first paint after the path or the thickness changed: a
    // cable at rest that a moving one crosses is painted again without being stroked again.
    std::vector<juce::Path> mStrokes;
    bool mStrokesValid = false;
    float mOpacity = 1.0f;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
