#pragma once

#include "jucecorvanelib/src/widgets/general/Slider.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// An image-strip knob that shows a second, larger strip while the mouse is over it and takes the
// mouse only inside a circle (the hit radius scales the squared half width).
class HoverableSlider : public Slider
{
public:
    static constexpr const char* kHoverImageKey = "hover-image";

    HoverableSlider(const std::string& inTitle, const SSliderAttribute& inAttributes,
                    DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    ~HoverableSlider() override;

    // "hoverable_knob".
    static HoverableSlider* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& inShared);

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    bool hitTest(int inX, int inY) override;
    void Draw(juce::Graphics& inGraphics) override;

    // Taken only above 0.
    void SetHitRadius(float inRadius);
    const std::string& GetCurrentImageKey() const { return mCurrentImageKey; }

private:
    std::string mCurrentImageKey = kImageKey;
    float mHitRadius = 1.0f;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
