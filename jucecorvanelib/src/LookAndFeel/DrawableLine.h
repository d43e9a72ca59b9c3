#pragma once

#include "jucecorvanelib/src/LookAndFeel/ADrawable.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// A straight line painted inside a component, in its own box (between the box's background and
// its border and text); its ends are kept as fractions of the component's size, measured from
// the box's top left.
class DrawableLine : public ADrawable
{
public:
    explicit DrawableLine(const std::string& inName);
    ~DrawableLine() override;

    // "x1", "y1", "x2", "y2" (expressions, pixels from the top left of the line's box),
    // "thickness", "line-color", "arrow" (0/1). The box itself is read by GetDrawableAttribute.
    static void GetDrawableLineAttribute(rapidxml::xml_node<char>* inNode, DrawableLine* ioLine,
                                         DeclarativeUI::SShared& ioShared);

    std::unique_ptr<IDrawable> Clone() const override;

    void SetEnds(const juce::Point<float>& inStart, const juce::Point<float>& inEnd);
    juce::Line<float> GetLine() const;
    void SetThickness(float inPixels) { mThickness = inPixels; }
    void SetColour(juce::Colour inColour) { mColour = inColour; }
    juce::Colour GetColour() const { return mColour; }
    void SetArrow(bool inArrow) { mArrow = inArrow; }

protected:
    void PaintContent(juce::Graphics& inGraphics) override;

private:
    juce::Point<float> mStart; // fractions
    juce::Point<float> mEnd;
    float mThickness = 1.0f;
    juce::Colour mColour = juce::Colours::black;
    bool mArrow = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
