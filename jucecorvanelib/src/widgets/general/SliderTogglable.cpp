/*
 * Joins a slider and an on/off button laid over it into one control, where the button's toggle
 * state decides which of the two shows. Mouse input arrives on two paths, the slider's own
 * callbacks and the button's listener callbacks, and both lead into Press and DragValue. mPressed
 * is set by a press and cleared by a drag, so a release on the slider can tell a click from a
 * drag.
 */
#include "jucecorvanelib/src/widgets/general/SliderTogglable.h"

#include "basictools/CException.h"

#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kUnit = "SliderTogglable";

} // namespace

SliderTogglable::SliderTogglable(const std::string& inName, const SSliderAttribute& inAttributes,
                                 DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId,
                                 Button* inButton)
    : Slider(inName, inAttributes, inGenerator, inParamId), ISmartComponentListener(inName + "_Listener"),
      mButton(inButton)
{
    // The button already belongs to mButton here, so a throw from either check also deletes it.
    if (!mButton)
        throw CException("Button cannot be null", kUnit, __LINE__);
    // The click has to come at mouse-down because it starts the slider's gesture; reported at
    // release, the drag would run before any gesture had begun.
    if (!mButton->IsTriggerOnPress())
        throw CException("Button should be triggered on mouse down for the slidertogglable", kUnit, __LINE__);
    mButton->AddListener(this);
    addAndMakeVisible(*mButton);
    setBounds(0, 0, mButton->getWidth(), mButton->getHeight());
}

SliderTogglable::~SliderTogglable()
{
    // Done while mButton still lives; the member is destroyed only after this body.
    mButton->RemoveListener(this);
}

void SliderTogglable::ApplyButtonVisibility()
{
    mButton->setVisible(!mButton->GetToggleState());
}

void SliderTogglable::Press(const juce::MouseEvent& inEvent)
{
    mPressed = true;
    ApplyButtonVisibility();
    HandleMouseDown(inEvent);
}

void SliderTogglable::DragValue(const juce::MouseEvent& inEvent)
{
    // Cleared even while the button is off, so a single drag event is enough to stop the release
    // from counting as a click.
    mPressed = false;
    if (mButton->GetToggleState())
        HandleMouseDrag(inEvent);
}

void SliderTogglable::mouseDown(const juce::MouseEvent& inEvent)
{
    Guard("mouseDown", [&] { Press(inEvent); });
}

void SliderTogglable::mouseDrag(const juce::MouseEvent& inEvent)
{
    Guard("mouseDrag", [&] { DragValue(inEvent); });
}

void SliderTogglable::mouseUp(const juce::MouseEvent& inEvent)
{
    Guard("mouseUp", [&] {
        if (mButton->GetToggleState() && mPressed)
        {
            mButton->SetToggleState(false);
            ApplyButtonVisibility();
        }
        HandleMouseUp(inEvent);
    });
}

void SliderTogglable::Draw(juce::Graphics& inGraphics)
{
    // Reapplied at each draw, so a toggle state changed from elsewhere is followed at the next
    // paint.
    ApplyButtonVisibility();
    if (mButton->GetToggleState())
        Slider::Draw(inGraphics);
}

void SliderTogglable::onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent)
{
    Guard("onSmartComponentClicked", [&] {
        Press(inEvent);
        // A copy: a listener may leave while it is told.
        const std::vector<ISmartComponentListener*> listeners = GetListeners();
        // Listeners get this slider as the sender, not the button that was hit.
        for (ISmartComponentListener* listener : listeners)
            listener->onSmartComponentClicked(this, inEvent);
    });
}

void SliderTogglable::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseEnter(inEvent);
}

void SliderTogglable::onSmartComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
}

void SliderTogglable::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent)
{
    Guard("onSmartComponentMouseDrag", [&] { DragValue(inEvent); });
}

void SliderTogglable::onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent)
{
    // Leaves the toggle state alone: the click that switched the button on also set mPressed, so
    // the test in mouseUp would switch it straight off again.
    Guard("onSmartComponentMouseUp", [&] { HandleMouseUp(inEvent); });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
