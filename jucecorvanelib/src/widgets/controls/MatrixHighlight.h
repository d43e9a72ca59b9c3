#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

struct MatrixHighlightAttribute
{
    std::uint32_t mColumnCount = 0;
    juce::Colour mGridColour;
    juce::Colour mHighlightColour;
};

// The container of a cell matrix's rows: grid lines through the cell centres, and a thicker
// cross through the row and column under the mouse while it is over the matrix.
class MatrixHighlight : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr std::int32_t kNoColumn = -1;

    MatrixHighlight(const std::string& inTitle, const MatrixHighlightAttribute& inAttributes);
    ~MatrixHighlight() override;

    // "matrixhighlight".
    static MatrixHighlight* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   DeclarativeUI::SShared& inShared);

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inRow, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inRow, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseMove(DeclarativeUI::SmartComponent* inRow, const juce::MouseEvent& inEvent) override;

    // The first column whose centre lies within half the rounded column step of x, or kNoColumn.
    std::int32_t GetColumnAt(float inX) const;
    std::int32_t GetHighlightedColumn() const { return mHighlightedColumn; }
    std::int32_t GetHighlightedRowTop() const { return mHighlightedRowTop; }
    bool IsCrossShown() const { return mHovered; }
    const std::vector<std::int32_t>& GetColumnCentres() const { return mColumnCentres; }

private:
    std::uint32_t mColumnCount;
    std::int32_t mRowCount = 0;
    std::int32_t mHighlightedColumn = 0;
    std::int32_t mHighlightedRowTop = 0;
    bool mHovered = false;
    float mColumnStep = 0.0f;
    std::int32_t mRowHeight = 0;
    std::int32_t mFirstRowX = 0;
    std::int32_t mHalfHeight = 0;
    std::vector<std::int32_t> mColumnCentres;
    std::vector<std::int32_t> mRowTops;
    juce::Colour mGridColour;
    juce::Colour mHighlightColour;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
