#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// A saturation transfer curve (a tanh S-curve whose drive follows the parameter) over four
// background panels separated by a cross-shaped gap as wide as the curve.
class DistortionScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr float kDriveTable[11] = {1.0f, 1.2f, 1.5f, 1.8f, 2.1f, 2.6f, 3.0f, 3.7f, 4.5f, 5.45f, 6.0f};

    DistortionScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     std::uint32_t inParamId);

    // "distortion-screen".
    static DistortionScreen* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                    DeclarativeUI::SShared& ioShared);

    // Linear interpolation over a table spread on [0, 1]; clamped to its ends outside.
    static float InterpolateTable(const float* inTable, std::uint32_t inCount, float inPosition);

    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void ParameterChanged(std::uint32_t inParamId) override;

    void DrawCurve(juce::Graphics& inGraphics);
    float GetLineThickness() const { return mLineThickness; }
    float GetDrive() const;

private:
    std::uint32_t mParamId;
    float mLineThickness = 3.0f;
    float mValue = 0.0f;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
