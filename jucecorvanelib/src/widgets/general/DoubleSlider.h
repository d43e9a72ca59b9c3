#pragma once

#include "jucecorvanelib/src/widgets/general/Slider.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The single-class slider on two parameters ("double_knob", "double_fader"): a press with the
// right button or shift works on the second parameter until the release; a double-click resets
// both.
class DoubleSlider : public Slider
{
public:
    // Throws CException when fewer than two parameters are given or when the discrete value offset
    // cannot apply to one of them.
    DoubleSlider(const std::string& inName, const SSliderAttribute& inAttributes,
                 DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inParamIds);

    // Owned by the caller. Throws CException.
    static DoubleSlider* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared);

    // Makes the parameter at the index current; an index it cannot take is logged and ignored.
    void SetParamIndex(int inIndex);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    float GetDragSensitivity(const juce::MouseEvent& inEvent) override;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
