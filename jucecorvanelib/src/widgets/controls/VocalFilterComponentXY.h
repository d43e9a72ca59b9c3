#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/EditBrackets.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// A round XY pad: a dot dragged inside the circle of squared radius (W / 2)(H / 2) gives X
// (left to right) and Y (bottom to top); drawn as a translucent circle about the centre through
// the dot, and the dot. Its children keep their relative places, and share its resets.
class VocalFilterComponentXY : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    VocalFilterComponentXY(const std::string& inTitle, const std::vector<std::uint32_t>& inParamIds,
                           DeclarativeUI::IParameterControllerGenerator* inGenerator);
    ~VocalFilterComponentXY() override;

    // "vocalfilter".
    static VocalFilterComponentXY* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                          DeclarativeUI::SShared& inShared);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void visibilityChanged() override;
    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void ResetAllAndSet(bool inNotify) override;

    // Fractions of the width, and of the height from the top.
    juce::Point<float> GetDot() const { return {mDotX, mDotY}; }

private:
    std::vector<std::uint32_t> mParamIds;
    float mDotX = 0.5f;
    float mDotY = 0.5f;
    bool mDragging = false;
    std::int32_t mReferenceHeight = 0;
    // One gesture per drag, on both parameters.
    EditBrackets mEdits;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
