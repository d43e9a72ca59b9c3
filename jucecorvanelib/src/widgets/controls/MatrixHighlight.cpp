/*
 * Lays a grid over a stack of child rows and highlights the column and row under the mouse.
 * OnResized derives the column centres from the first row's size and the row tops from each child;
 * Draw and GetColumnAt both work from these cached positions. Mouse events reported by the rows
 * choose the highlighted cell, while mHovered decides whether the cross is visible.
 */
#include "jucecorvanelib/src/widgets/controls/MatrixHighlight.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

// One column would divide the step by zero; each column holds a centre and draws a line, and a
// few thousand are more than a screen shows.
std::uint32_t CheckedColumnCount(const MatrixHighlightAttribute& inAttributes, const std::string& inTitle)
{
    constexpr std::uint32_t kMaxColumns = 4096;
    if (inAttributes.mColumnCount < 2 || inAttributes.mColumnCount > kMaxColumns)
        throw CException(std::string("Element ") + Names::kMatrixHighlightElement + " " + inTitle + ", attribute " +
                             Names::kColumns + ": " + std::to_string(inAttributes.mColumnCount) + " columns (2 to " +
                             std::to_string(kMaxColumns) + ")",
                         __FILE__, __LINE__);
    return inAttributes.mColumnCount;
}

} // namespace

// mColumnCentres is sized from mColumnCount, so mColumnCount has to be declared before it in the
// class. A refused count throws here and no object comes into being.
MatrixHighlight::MatrixHighlight(const std::string& inTitle, const MatrixHighlightAttribute& inAttributes)
    : SmartComponent(inTitle), ISmartComponentListener(inTitle), mColumnCount(CheckedColumnCount(inAttributes, inTitle)),
      mColumnCentres(mColumnCount, 0), mGridColour(inAttributes.mGridColour),
      mHighlightColour(inAttributes.mHighlightColour)
{
}

MatrixHighlight::~MatrixHighlight() = default;

MatrixHighlight* MatrixHighlight::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                         DeclarativeUI::SShared& inShared)
{
    MatrixHighlightAttribute attributes;
    const std::int32_t columns = widgetattributes::OwnWholeNumber(inNode, Names::kColumns, 0);
    // A negative number would wrap to a huge unsigned count; as 0 it is still refused by the
    // constructor, with a readable number in the message.
    attributes.mColumnCount = columns < 0 ? 0u : static_cast<std::uint32_t>(columns);
    if (const auto* grid = xml_tools::FindAttribute(inNode, Names::kColor))
        attributes.mGridColour = AColour::ColourFromAttribute(grid, inShared);
    if (const auto* highlight = xml_tools::FindAttribute(inNode, Names::kHlColor))
        attributes.mHighlightColour = AColour::ColourFromAttribute(highlight, inShared);
    return new MatrixHighlight(inTitle, attributes);
}

// The children must exist by now: their number fixes the size of mRowTops, and OnResized fills in
// only as many tops as were reserved here.
void MatrixHighlight::InitAfterBuild()
{
    mRowCount = static_cast<std::int32_t>(GetChildRecords().size());
    mRowTops.assign(static_cast<std::size_t>(mRowCount), 0);
    OnResized();
}

void MatrixHighlight::OnResized()
{
    SmartComponent::OnResized();
    const SmartComponent* first = GetChild(0);
    if (!first)
        return;
    mFirstRowX = first->getX();
    mRowHeight = first->getHeight();
    mHalfHeight = mRowHeight / 2;
    // The outer centres lie half a row height inside the row's ends. With a row 320 wide and 40
    // high and 8 columns, the step is (320 - 40) / 7 = 40 and the centres are 20, 60 and so on up
    // to 300, each shifted by the row's x.
    mColumnStep = static_cast<float>(first->getWidth() - mRowHeight) / static_cast<float>(mColumnCount - 1);
    for (std::size_t r = 0; r < mRowTops.size() && r < GetChildRecords().size(); ++r)
        mRowTops[r] = GetChildRecords()[r].mChild->getY();
    for (std::size_t c = 0; c < mColumnCentres.size(); ++c)
        mColumnCentres[c] = mHalfHeight + static_cast<int>(static_cast<float>(c) * mColumnStep) + mFirstRowX;
}

std::int32_t MatrixHighlight::GetColumnAt(float inX) const
{
    // With a step of 40 each column reaches 20 to both sides of its centre, borders included. For
    // centres 60 and 100, x = 80 fits both and the lower column wins; a position beyond the last
    // column's reach gives kNoColumn.
    const float half = std::round(mColumnStep) * 0.5f;
    for (std::size_t c = 0; c < mColumnCentres.size(); ++c)
        if (std::fabs(inX - static_cast<float>(mColumnCentres[c])) <= half)
            return static_cast<std::int32_t>(c);
    return kNoColumn;
}

void MatrixHighlight::Draw(juce::Graphics& inGraphics)
{
    // Grid and cross only, over the rows: no background of the component's own.
    if (mColumnCentres.empty() || mRowTops.empty())
        return;
    const float thickness = static_cast<float>(getHeight()) * 0.005f;
    // Vertical lines end at the middle of the last row, not at the component's bottom edge.
    const float bottom = static_cast<float>(mRowTops.back() + mHalfHeight);
    const float width = static_cast<float>(getWidth());
    const auto vertical = [&](std::int32_t inCentre, float inThickness) {
        const float x = static_cast<float>(inCentre);
        inGraphics.drawLine(x, 0.0f, x, bottom, inThickness);
    };
    const auto horizontal = [&](std::int32_t inTop, float inThickness) {
        const float y = static_cast<float>(inTop + mHalfHeight);
        inGraphics.drawLine(0.0f, y, width, y, inThickness);
    };
    inGraphics.setColour(mGridColour);
    for (std::int32_t centre : mColumnCentres)
        vertical(centre, thickness);
    for (std::int32_t top : mRowTops)
        horizontal(top, thickness);
    // Without hover the cross is still drawn, but in a fully transparent colour, so the last cell
    // is kept and nothing shows.
    inGraphics.setColour(mHovered ? mHighlightColour : juce::Colours::transparentWhite);
    // Between or beside the columns only the row's line is drawn. The size test keeps the index
    // inside mColumnCentres.
    if (mHighlightedColumn != kNoColumn && static_cast<std::size_t>(mHighlightedColumn) < mColumnCentres.size())
        vertical(mColumnCentres[static_cast<std::size_t>(mHighlightedColumn)], 2.0f * thickness);
    horizontal(mHighlightedRowTop, 2.0f * thickness);
}

void MatrixHighlight::mouseEnter(const juce::MouseEvent& inEvent)
{
    mHovered = true;
    repaint();
    SmartComponent::mouseEnter(inEvent);
}

void MatrixHighlight::mouseExit(const juce::MouseEvent& inEvent)
{
    mHovered = false;
    repaint();
    SmartComponent::mouseExit(inEvent);
}

// JUCE sends the parent a mouseExit when the pointer moves onto a child, which clears mHovered;
// the row's own enter event sets it again.
void MatrixHighlight::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    mHovered = true;
}

void MatrixHighlight::onSmartComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    mHovered = false;
}

void MatrixHighlight::onSmartComponentMouseMove(DeclarativeUI::SmartComponent* inRow, const juce::MouseEvent& inEvent)
{
    // The centres are in the highlight's coordinates, the event in the row's.
    const std::int32_t column = GetColumnAt(inEvent.getEventRelativeTo(this).position.x);
    // The row must be a direct child, since getY is relative to the parent and has to match the
    // values in mRowTops.
    const std::int32_t rowTop = inRow->getY();
    // Moves within the same cell change nothing visible, so they cause no repaint.
    if (column != mHighlightedColumn || rowTop != mHighlightedRowTop)
    {
        mHighlightedColumn = column;
        mHighlightedRowTop = rowTop;
        repaint();
    }
    SmartComponent::mouseMove(inEvent);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
