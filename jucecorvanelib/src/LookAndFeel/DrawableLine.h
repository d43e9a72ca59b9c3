#pragma once

#include "jucecorvanelib/src/LookAndFeel/IDrawable.h"

#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// A straight line painted inside a component, its ends kept as fractions of the component's size.
class DrawableLine : public IDrawable
{
public:
    explicit DrawableLine(const std::string& inName);
    ~DrawableLine() override;

    // "x1", "y1", "x2", "y2" (expressions, pixels of the component), "thickness", "line-color",
    // "arrow" (0/1). Defined with the builder's readers (DeclarativeUI/DrawableAttributes.cpp).
    static void GetDrawableLineAttribute(rapidxml::xml_node<char>* inNode, DrawableLine* ioLine,
                                         DeclarativeUI::SShared& ioShared);

    const std::string& GetName() const override { return mName; }
    void SetParentBounds(int inWidth, int inHeight) override;
    void Paint(juce::Graphics& inGraphics) override;
    std::unique_ptr<IDrawable> Clone() const override;

    void SetEnds(const juce::Point<float>& inStart, const juce::Point<float>& inEnd);
    juce::Line<float> GetLine() const;
    void SetThickness(float inPixels) { mThickness = inPixels; }
    void SetColour(juce::Colour inColour) { mColour = inColour; }
    juce::Colour GetColour() const { return mColour; }
    void SetArrow(bool inArrow) { mArrow = inArrow; }

private:
    std::string mName;
    int mParentWidth = 0;
    int mParentHeight = 0;
    juce::Point<float> mStart; // fractions
    juce::Point<float> mEnd;
    float mThickness = 1.0f;
    juce::Colour mColour = juce::Colours::black;
    bool mArrow = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
