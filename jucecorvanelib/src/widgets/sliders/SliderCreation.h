#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// The steps every slider's create function shares, plain or composed, in their order.
struct SSliderInputs
{
    // Ids and titles parallel, the main parameter first (with an empty title when it was not).
    DeclarativeUI::ParametersAttributes mParams;
    ISliderAttribute mAttributes;
};

// The element's parameters and common attributes, read before the slider is constructed.
SSliderInputs ReadSliderInputs(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                               DeclarativeUI::SShared& ioShared);

// "show-standard-tooltip" of the element itself (never its style); inDefault when absent.
bool ReadShowStandardTooltip(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared,
                             bool inDefault);

// Style and macro parameter, MIDI-learn callbacks, registration with the parameter tooltip manager.
void ApplyCommonSliderSteps(ISlider& ioSlider, const rapidxml::xml_node<char>* inNode, const std::string& inName,
                            IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared,
                            const DeclarativeUI::ParametersAttributes& inParams);

} // namespace JuceCorvaneLib
} // namespace Corvane
