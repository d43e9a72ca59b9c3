#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/Slider.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// A single-class slider under an on/off button of its size. While the button is off, the button
// is what shows and takes the clicks; its click switches it on, hides it and starts the slider's
// gesture. While it is on, the slider works as usual, and a press and release without a drag
// switches the button off again. Made by code only.
class SliderTogglable : public Slider, public DeclarativeUI::ISmartComponentListener
{
public:
    // Takes the button (owned). Throws CException when there is none or when it does not report
    // its click at mouse-down. The slider takes the button's size; its owner places it.
    SliderTogglable(const std::string& inName, const SSliderAttribute& inAttributes,
                    DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId,
                    Button* inButton);
    ~SliderTogglable() override;

    Button& GetButton() const { return *mButton; }

    // juce::Component.
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    // SmartComponent.
    void Draw(juce::Graphics& inGraphics) override;

    // ISmartComponentListener (the button's events).
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent,
                                    const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    // A gesture begun by the button's click ends with the button's release.
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

private:
    // The button shows exactly while it is off.
    void ApplyButtonVisibility();
    void Press(const juce::MouseEvent& inEvent);
    void DragValue(const juce::MouseEvent& inEvent);

    std::unique_ptr<Button> mButton;
    bool mPressed = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
