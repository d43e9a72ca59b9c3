#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/curves/HandleWidgetSupport.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// A quadratic curve over the unit square from a start level to an end level, steered by a middle
// handle: four parameters (start level, middle x, middle level, end level), three handles dragged
// with the mouse, two axis arrows.
class ModulationCurve : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr std::size_t kParameterCount = 4;
    static constexpr SValueFrame kFrame{1.0999999f, 1.2f, -0.055f, -0.1f, 1.1f};
    // The squared value distance within which a press takes a handle.
    static constexpr float kReach = 0.02f;

    ModulationCurve(const std::string& inName, const std::array<juce::Colour, 3>& inColours,
                    DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inIds);

    static ModulationCurve* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                   DeclarativeUI::SShared& ioShared);

    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    // Picks the nearest handle within reach of a value-space position and opens its gesture.
    bool SelectHandle(float inX, float inY);
    juce::Point<int> ValueToPixel(float inX, float inY) const { return kFrame.ToPixel(inX, inY, getWidth(), getHeight()); }
    juce::Point<float> PixelToValue(juce::Point<int> inPixel) const
    {
        return kFrame.ToValue(inPixel, getWidth(), getHeight());
    }
    int GetSelectedHandle() const { return mSelectedHandle; }
    const std::array<float, kParameterCount>& GetValues() const { return mValues; }

private:
    // The parameter positions a handle edits: the first and, for the middle handle, the second.
    SParameterPositions HandleParameters(int inHandle) const;
    void SetHandleValues(int inHandle, float inX, float inY);
    void UpdateHandleValues(int inHandle);
    void DrawHandle(juce::Graphics& inGraphics, float inX, float inY) const;
    void ReadValue(std::size_t inPosition);

    std::vector<std::uint32_t> mIds;
    juce::Point<float> mGrabPoint;
    juce::Point<float> mHandleReference;
    std::array<float, kParameterCount> mValues{};
    int mSelectedHandle = -1;
    juce::Colour mLineColour;
    juce::Colour mArrowColour;
    juce::Colour mBackgroundColour;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
