#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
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

// A room as a box in perspective: its size follows the first parameter, its fill opacity the
// second (at most half opaque).
class ReverbScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // Fewer than two ids are refused: both are read at every change.
    ReverbScreen(const std::string& inName, const juce::Colour& inColour,
                 DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inParamIds);

    // "reverb-screen": "color" (style fallback), opaque grey when absent.
    static ReverbScreen* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                DeclarativeUI::SShared& ioShared);
    static juce::Colour GetReverbScreenAttribute(rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared);

    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;

    // The front and back rectangles of the box at the current size.
    juce::Rectangle<int> GetFrontRectangle() const;
    juce::Rectangle<int> GetBackRectangle() const;

private:
    struct SBox
    {
        int mX0, mY0, mDx, mDy, mW1, mH1, mX2, mW2, mH2, mHA;
    };
    SBox Layout() const;
    void ReadValues();

    float mSizeValue = 0.0f;
    float mFillValue = 0.0f;
    std::vector<std::uint32_t> mParamIds;
    juce::Colour mColour;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
