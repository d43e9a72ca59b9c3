/*
 * Reads a line's ends, thickness, colour and arrow flag from a description node or its style and
 * paints it. The ends are turned from pixels into fractions on reading and back into pixels at
 * each paint, so the line follows its component's size.
 */
#include "jucecorvanelib/src/LookAndFeel/DrawableLine.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace U = DeclarativeUI::UIBuilderUtils;

DrawableLine::DrawableLine(const std::string& inName) : ADrawable(inName) {}

DrawableLine::~DrawableLine() = default;

void DrawableLine::GetDrawableLineAttribute(rapidxml::xml_node<char>* inNode, DrawableLine* ioLine,
                                            DeclarativeUI::SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = U::GetNodeStyle(inNode, ioShared);
    const auto number = [&](const char* inName) {
        return U::GetMandatoryNumberAttribute(inName, inNode, style, ioShared.mConstants, ioLine->GetName(),
                                              U::kMaxInt);
    };
    // The line's own parent size does the conversion, so it must be set before this call.
    const float x1 = ioLine->FractionOfWidth(number("x1"));
    const float y1 = ioLine->FractionOfHeight(number("y1"));
    const float x2 = ioLine->FractionOfWidth(number("x2"));
    const float y2 = ioLine->FractionOfHeight(number("y2"));
    ioLine->SetEnds({x1, y1}, {x2, y2});
    ioLine->SetThickness(static_cast<float>(
        U::GetNumberAttribute("thickness", inNode, style, ioShared.mConstants, 1.0, U::kMaxFloat)));
    // Without the attribute the current colour stays, black at first, while a missing thickness or
    // arrow is reset to 1 or false.
    if (const rapidxml::xml_attribute<char>* colour = U::GetAttribute("line-color", inNode, style))
        ioLine->SetColour(AColour::ColourFromAttribute(colour, ioShared));
    ioLine->SetArrow(U::GetBoolAttribute("arrow", inNode, style, false, ioShared.mConstants));
}

void DrawableLine::SetEnds(const juce::Point<float>& inStart, const juce::Point<float>& inEnd)
{
    mStart = inStart;
    mEnd = inEnd;
}

juce::Line<float> DrawableLine::GetLine() const
{
    const juce::Point<float> origin = GetBounds().getTopLeft();
    const float w = static_cast<float>(GetParentWidth());
    const float h = static_cast<float>(GetParentHeight());
    // A start at x 50 in a parent 200 wide is kept as 0.25; with the parent at 400 and the box at
    // x 10, it lands at 10 + 0.25 * 400 = 110.
    return {origin.x + mStart.x * w, origin.y + mStart.y * h, origin.x + mEnd.x * w, origin.y + mEnd.y * h};
}

void DrawableLine::PaintContent(juce::Graphics& inGraphics)
{
    inGraphics.setColour(mColour);
    const juce::Line<float> line = GetLine();
    // The head grows with the line: thickness 2 gives one 8 wide and 8 long, at the end point.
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
