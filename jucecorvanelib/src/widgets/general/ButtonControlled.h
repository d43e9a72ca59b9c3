#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class IMidiAssignmentManager;
namespace DeclarativeUI {
struct ParametersAttributes;
}

struct ButtonControlledAttributes
{
    bool mInvert = false;
    float mStateOnValue = 1.0f;
    float mStateOffValue = 0.0f;
    bool mMidiOnly = false;
};

// Fades a button out over its reset time, then switches it off (never writing its parameter).
class ButtonTimerReset : public juce::Timer
{
public:
    static constexpr int kStepMs = 10;

    explicit ButtonTimerReset(Button* inButton) : mButton(inButton) {}
    ~ButtonTimerReset() override { stopTimer(); }

    void SetResetTime(std::int32_t inMs) { mResetTime = inMs; }
    std::int32_t GetResetTime() const { return mResetTime; }
    void StartReset();
    void StopReset() { stopTimer(); }
    void timerCallback() override;
    std::int32_t GetStepsLeft() const { return mStepsLeft; }

private:
    Button* mButton;
    std::int32_t mResetTime = 0;
    std::int32_t mStepsLeft = 0;
    float mFadeStart = 0.0f;
};

// A button bound to one parameter: its state and the parameter follow each other. Switches
// write inside an edit gesture; changes of the parameter switch the button without writing.
class ButtonControlled : public Button, public DeclarativeUI::IViewControlled, public ButtonControlledAttributes
{
public:
    ButtonControlled(const std::string& inName, bool inIsToggle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     unsigned inParamId);
    // The button's own value is the first parameter; the others are its subclass's.
    ButtonControlled(const std::string& inName, bool inIsToggle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const std::vector<std::uint32_t>& inParamIds);
    ~ButtonControlled() override;

    // "buttoncontrolled" and "icon-buttoncontrolled".
    static ButtonControlled* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    DeclarativeUI::SShared& inShared);
    void InitFromNode(rapidxml::xml_node<char>* inNode, const std::string& inName, DeclarativeUI::SShared& inShared,
                      const ButtonToggleAttributes& inToggle);
    void SetButtonControlledAttributes(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared);
    // The create steps after construction: node settings, style and macro parameter, MIDI learn
    // with the manager, tooltip registration.
    void FinishCreate(rapidxml::xml_node<char>* inNode, const std::string& inName, DeclarativeUI::SShared& inShared,
                      const DeclarativeUI::ParametersAttributes& inParams, const ButtonToggleAttributes& inToggle,
                      IMidiAssignmentManager* inMidi);

    void SendToggleValue();
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& inGraphics) override;
    void SetToggleState(bool inOn) override;
    void ParameterChanged(std::uint32_t inParamId) override;

    ButtonTimerReset& GetResetTimer() { return mResetTimer; }

protected:
    bool InAssignMode();
    // The plain button's press and release, and the value they send.
    void PressAsButton(const juce::MouseEvent& inEvent);
    void ReleaseAsButton(const juce::MouseEvent& inEvent);
    // The assignment overlay over a drawn image (through its alpha), or over the whole button.
    void PaintAssignOverlay(juce::Graphics& inGraphics, const juce::Image* inImage);

private:
    std::uint32_t ParamId() const { return GetParamIdFromIdx(0); }

    ButtonTimerReset mResetTimer;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
