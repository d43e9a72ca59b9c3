#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/general/OpenGLRenderedSmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class Button;
class IMidiAssignmentManager;

namespace DeclarativeUI {
struct SShared;
}

// The MIDI learn dialog: the learn target's name and assignment, UNASSIGN, the relative flag and
// the range the controller covers. One per editor ("dialog_midi_assign" among the shared
// components), hidden until the view opens it beside a clicked control; it refreshes itself on
// every assignment announcement for its parameter and closes when learn mode ends.
class ParamMidiAssignDialog : public OpenGLRenderedSmartComponent,
                              public DeclarativeUI::ISmartComponentListener,
                              public DeclarativeUI::IViewControlled,
                              public juce::Button::Listener,
                              public juce::Slider::Listener
{
public:
    static constexpr int kWidth = 310;
    static constexpr int kHeight = 120;

    // Reads no attribute; the component is always "Midi_Assignment_Dialog".
    static ParamMidiAssignDialog* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         IMidiAssignmentManager& inManager, DeclarativeUI::SShared& inShared);

    ParamMidiAssignDialog(IMidiAssignmentManager& inManager, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                          const std::vector<std::uint32_t>& inParamIds);
    ~ParamMidiAssignDialog() override;

    void SetParamId(std::uint32_t inParamId) { mParamId = inParamId; }
    std::uint32_t GetParamIdShown() const { return mParamId; }
    // Every child from the manager's current configuration.
    void UpdateContent();
    // Left of or above the element when there is room, else right of or below it.
    void PlaceNextToComponent(juce::Component& inElement);

    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;

    virtual void OnSliderValueChanged(juce::Slider* inSlider);
    virtual void OnButtonClicked(juce::Button* inButton);
    virtual void OnComponentClicked(DeclarativeUI::SmartComponent* inComponent);
    virtual void OnParamChanged(std::uint32_t inParamId);

    // --- forwarded
    void sliderValueChanged(juce::Slider* inSlider) override;
    void buttonClicked(juce::Button* inButton) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void ParameterChanged(std::uint32_t inParamId) override;

    // For tests and the view.
    juce::Label& GetParamNameLabel() { return *mParamNameLabel; }
    juce::Label& GetStatusLabel() { return *mStatusLabel; }
    juce::Label& GetAssignmentLabel() { return *mAssignmentLabel; }
    juce::Label& GetMinLabel() { return *mMinLabel; }
    juce::Label& GetMaxLabel() { return *mMaxLabel; }
    juce::TextButton& GetUnassignButton() { return *mUnassignButton; }
    juce::ToggleButton& GetRelativeToggle() { return *mRelativeToggle; }
    juce::Slider& GetMinSlider() { return *mMinSlider; }
    juce::Slider& GetMaxSlider() { return *mMaxSlider; }
    Button& GetCloseButton() { return *mCloseButton; }
    juce::BubbleMessageComponent& GetValueBubble() { return mValueBubble; }
    // The font of the dialog's texts.
    juce::Font GetTextFont() const;
    bool IsArrowRight() const { return mArrowRight; }
    bool IsArrowBottom() const { return mArrowBottom; }

private:
    class Look;

    // The body outline (inWithBody) or the header band, both begun at the top edge's middle.
    juce::Path BubblePath(bool inWithBody) const;
    void SetCaptionColours(juce::Colour inColour);

    std::unique_ptr<juce::Label> mTitleLabel;
    std::unique_ptr<Button> mCloseButton;
    juce::BubbleMessageComponent mValueBubble{150};
    std::unique_ptr<juce::Label> mParamNameLabel;
    std::unique_ptr<juce::Label> mLearningLabel;
    std::unique_ptr<juce::Label> mStatusLabel;
    std::unique_ptr<juce::Label> mAssignmentLabel;
    std::unique_ptr<juce::Label> mMinLabel;
    std::unique_ptr<juce::Label> mMaxLabel;
    std::unique_ptr<juce::TextButton> mUnassignButton;
    std::unique_ptr<juce::ToggleButton> mRelativeToggle;
    std::unique_ptr<juce::Slider> mMinSlider;
    std::unique_ptr<juce::Slider> mMaxSlider;
    juce::Component mPanel;
    // Set on the dialog before its children exist, unset before they go.
    std::unique_ptr<Look> mLook;
    IMidiAssignmentManager& mManager;
    std::uint32_t mParamId = kNoParamId;
    std::int32_t mController = -1;
    std::int32_t mChannel = -1;
    bool mArrowRight = true;
    bool mArrowBottom = true;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
