#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class IMidiAssignmentManager;
namespace DeclarativeUI {
struct SShared;
}

struct MatrixLineAttribute
{
    std::string mImgOn;
    std::string mImgOff;
    std::uint32_t mMask = 0;
    std::int32_t mColumnCount = 24;
    bool mMouseToParent = true;
};

// One row of a cell matrix: square cells drawn on or off from the bits of its parameter's value
// (bit c = cell c); a click flips the bit of the cell under the mouse.
class MatrixLine : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr std::int32_t kMaxColumns = 32;

    MatrixLine(const std::string& inTitle, const MatrixLineAttribute& inAttributes,
               DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    ~MatrixLine() override;

    // "matrixline".
    static MatrixLine* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                              IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& inShared);
    static MatrixLineAttribute ReadAttributes(const rapidxml::xml_node<char>* inNode,
                                              const DeclarativeUI::SShared& inShared);

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    // The mouse over the row itself; a forced hover does not count.
    bool IsHovered() const override;
    void ParameterChanged(std::uint32_t inParamId) override;

    // Flips one cell's bit as a click does.
    void ToggleColumn(std::int32_t inColumn);
    void DrawCells(juce::Graphics& inGraphics, std::uint32_t inBits);
    std::uint32_t GetMask() const { return mMask; }
    float GetColumnStep() const { return mColumnStep; }
    // The left edge of a cell.
    int CellX(std::int32_t inColumn) const;

private:
    std::uint32_t Bits();

    std::uint32_t mParamId;
    std::uint32_t mMask;
    std::int32_t mColumnCount;
    float mColumnStep = 0.0f;
    std::int32_t mCellSize = 0;
    bool mMouseToParent;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
