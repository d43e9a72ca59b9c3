#pragma once

#include "jucecorvanelib/src/actions/ModulationManagerDest.h"
#include "jucecorvanelib/src/widgets/general/ButtonControlled.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class IMidiAssignmentManager;

// A parameter-bound on/off button that can be a modulation destination: while a source is
// selected it edits its on/off modulation amount (parameter 1) instead of its own value and says
// so through "HasModulation". An optional feedback parameter (2) tells when an assignment source
// drives the value: the button then shows the assigned images and takes no clicks.
class ModulableButton : public ButtonControlled, public ModulationManagerDest
{
public:
    // The feedback parameter's states.
    enum EFeedback : std::uint32_t
    {
        kFeedbackOff = 0,
        kFeedbackAssignedOff = 1,
        kFeedbackAssignedOn = 2,
        kFeedbackOn = 3
    };
    static constexpr std::uint32_t kDefaultModColour = 0xFFE88723;

    ModulableButton(const std::string& inTitle, bool inIsToggle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    const std::vector<std::uint32_t>& inParamIds);
    ~ModulableButton() override;

    // "modbutton".
    static ModulableButton* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& inShared);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    std::string GetTooltipText() override;
    int GetModAmountParamIdx() override { return 1; }
    float GetNeutralModAmount() override { return 0.0f; }
    void SetHasModulation(bool inHasModulation) override { SetModulationMode(inHasModulation); }

    void SetModulationMode(bool inOn);
    bool IsInModulationMode() const { return mModulationMode; }
    std::uint32_t GetFeedbackState() const { return mFeedbackState; }
    void SetModColour(juce::Colour inColour) { mModColour = inColour; }

private:
    std::uint32_t AmountId() const { return GetParamIdFromIdx(1); }
    bool AmountIsOn();
    void ToggleAmount();
    void UpdateEnabledState();
    bool InAssignedFeedback() const;

    bool mModulationMode = false;
    bool mHasFeedback = false;
    juce::Colour mModColour{kDefaultModColour};
    boost::signals2::signal<void(int)>* mHasModulationSignal = nullptr;
    std::uint32_t mFeedbackState = kFeedbackOff;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
