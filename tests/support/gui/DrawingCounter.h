#pragma once

// Counts what a paint draws (fills, lines, images, glyphs) on a software image and stops a paint
// that draws more than a bound: a loop over an attribute nobody sees ends at the bound, so a test
// shows unbounded work by counting, never by the time it takes.
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace testsupport {
namespace gui {

class DrawingCounter : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct SOverdrawn
    {
    };

    DrawingCounter(const juce::Image& inImage, int inMaxDrawings)
        : juce::LowLevelGraphicsSoftwareRenderer(inImage), mMaxDrawings(inMaxDrawings)
    {
    }
    ~DrawingCounter() override;

    void fillRect(const juce::Rectangle<int>& inArea, bool inReplace) override
    {
        Count();
        juce::LowLevelGraphicsSoftwareRenderer::fillRect(inArea, inReplace);
    }
    void fillRect(const juce::Rectangle<float>& inArea) override
    {
        Count();
        juce::LowLevelGraphicsSoftwareRenderer::fillRect(inArea);
    }
    void fillRectList(const juce::RectangleList<float>& inList) override
    {
        Count();
        juce::LowLevelGraphicsSoftwareRenderer::fillRectList(inList);
    }
    void fillPath(const juce::Path& inPath, const juce::AffineTransform& inTransform) override
    {
        Count();
        juce::LowLevelGraphicsSoftwareRenderer::fillPath(inPath, inTransform);
    }
    void drawImage(const juce::Image& inImage, const juce::AffineTransform& inTransform) override
    {
        Count();
        juce::LowLevelGraphicsSoftwareRenderer::drawImage(inImage, inTransform);
    }
    void drawLine(const juce::Line<float>& inLine) override
    {
        Count();
        juce::LowLevelGraphicsSoftwareRenderer::drawLine(inLine);
    }
    void drawGlyph(int inGlyph, const juce::AffineTransform& inTransform) override
    {
        Count();
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph(inGlyph, inTransform);
    }

    int Drawings() const { return mDrawings; }

private:
    // Throws out of the paint once over the bound (each further drawing throws again).
    void Count()
    {
        if (++mDrawings > mMaxDrawings)
            throw SOverdrawn();
    }

    const int mMaxDrawings;
    int mDrawings = 0;
};

// The drawings of one paint of the component with its children, or -1 past inMaxDrawings. A
// description may make a component huge: the image holds its top-left 1000 x 1000 pixels only.
inline int DrawingsOfPaint(juce::Component& inComponent, int inMaxDrawings)
{
    const int width = std::clamp(inComponent.getWidth(), 1, 1000);
    const int height = std::clamp(inComponent.getHeight(), 1, 1000);
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    DrawingCounter counter(image, inMaxDrawings);
    juce::Graphics graphics(counter);
    try
    {
        inComponent.paintEntireComponent(graphics, true);
    }
    catch (const DrawingCounter::SOverdrawn&)
    {
        return -1;
    }
    // The components' paint guards catch what their drawing throws: the count tells.
    return counter.Drawings() > inMaxDrawings ? -1 : counter.Drawings();
}

} // namespace gui
} // namespace testsupport
