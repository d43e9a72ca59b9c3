#pragma once

// A paint clipped to part of a component against a paint of the whole: an element that draws
// only what its clip shows must leave the same pixels there as when it draws everything.
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace testsupport {
namespace gui {

// The component and its children painted on a software image of its size, through the clip.
inline juce::Image PaintThroughClip(juce::Component& inComponent, const juce::Rectangle<int>& inClip)
{
    juce::Image image(juce::Image::ARGB, inComponent.getWidth(), inComponent.getHeight(), true,
                      juce::SoftwareImageType());
    juce::Graphics graphics(image);
    graphics.reduceClipRegion(inClip);
    inComponent.paintEntireComponent(graphics, false);
    return image;
}

// The pixels inside the clip where a paint through it differs from a paint of the whole by more
// than a few steps of a channel: where a clip cuts an anti-aliased edge or a stroke's last column,
// JUCE's renderer blends it a little otherwise, whatever the element drew. A glow or a wide
// stroke the clip cuts blends further apart: inUncomparedEdge pixels along the clip's edge are
// left out for it.
inline int ClippedPaintDifferences(juce::Component& inComponent, const juce::Rectangle<int>& inClip,
                                   int inUncomparedEdge = 0)
{
    constexpr int kSmoothingSteps = 4;
    const auto near = [](juce::uint8 inA, juce::uint8 inB) { return std::abs(inA - inB) <= kSmoothingSteps; };
    const juce::Image whole = PaintThroughClip(inComponent, inComponent.getLocalBounds());
    const juce::Image part = PaintThroughClip(inComponent, inClip);
    const juce::Rectangle<int> shown =
        inClip.reduced(inUncomparedEdge).getIntersection(inComponent.getLocalBounds());
    int differences = 0;
    for (int y = shown.getY(); y < shown.getBottom(); ++y)
        for (int x = shown.getX(); x < shown.getRight(); ++x)
        {
            const juce::Colour a = part.getPixelAt(x, y);
            const juce::Colour b = whole.getPixelAt(x, y);
            if (!near(a.getAlpha(), b.getAlpha()) || !near(a.getRed(), b.getRed()) ||
                !near(a.getGreen(), b.getGreen()) || !near(a.getBlue(), b.getBlue()))
                ++differences;
        }
    return differences;
}

} // namespace gui
} // namespace testsupport
