#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
class SmartComponent;
}

// The editor's tooltips, in a JUCE tooltip window inside the editor (no window of its own): the
// "tooltip" text of the description for the control under the mouse and, for a control bound to
// a parameter whose parameter tooltip is on, its value ("Ch.1: Input Gain: -50.0 dB"). The value
// follows the control while it is pressed, dragged or wheeled, at once, and stays readable after
// the release until the mouse goes to something else; a tip on show follows the value whatever
// changes it (a click, a reset, the host), within a tenth of a second.
class EditorTooltipWindow : public juce::TooltipWindow
{
public:
    explicit EditorTooltipWindow(juce::Component& inEditor, int inDelayMs = 700);
    ~EditorTooltipWindow() override;

    // What the window shows for the component: the nearest smart component's text at or above it
    // inside the editor; empty while a button is down, except on the control being dragged.
    juce::String getTipFor(juce::Component& inComponent) override;
    // The tip of one smart component (empty: none).
    static std::string TipOf(DeclarativeUI::SmartComponent& inComponent);

    // The text on show, empty while hidden.
    juce::String GetShownText() const { return isVisible() ? mShown : juce::String(); }

    // Global mouse listener: every event of the process arrives; only the editor's are used.
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;

private:
    // The window is the tooltip's own timer already: the refresh has one of its own.
    class Refresh final : public juce::Timer
    {
    public:
        explicit Refresh(EditorTooltipWindow& inOwner) : mOwner(inOwner) {}
        void timerCallback() override { mOwner.RefreshShownTip(); }

    private:
        EditorTooltipWindow& mOwner;
    };

    // The tip on show, again when the value of its control changed since.
    void RefreshShownTip();

    // The editor's smart component at or above the component (null: none, or outside the editor).
    DeclarativeUI::SmartComponent* SmartOf(juce::Component* inComponent) const;
    // The same when it shows a parameter's value.
    DeclarativeUI::SmartComponent* ControlOf(juce::Component* inComponent) const;
    // Shows the control's tip where the event is, now.
    void ShowValueOf(DeclarativeUI::SmartComponent& inControl, const juce::MouseEvent& inEvent);

    juce::Component& mEditor;
    juce::Component::SafePointer<juce::Component> mDragged;
    // The control whose value a gesture showed (the tip stays while the mouse is on it).
    juce::Component::SafePointer<juce::Component> mShownFor;
    juce::String mShown;
    Refresh mRefresh{*this};
};

} // namespace JuceCorvaneLib
} // namespace Corvane
