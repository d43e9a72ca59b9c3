/*
 * Builds the tip text for the control under the mouse and keeps it current. Two paths put a tip on
 * show: the base window's hover delay, which asks getTipFor, and the mouse handlers, which display
 * at once through ShowValueOf. Both record the text in mShown, which the refresh timer compares
 * with a newly built tip. mShownFor ties a tip to its control until the mouse goes elsewhere, and
 * mDragged lives only from press to release.
 */
#include "jucecorvanelib/src/widgets/general/EditorTooltipWindow.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kName = "EditorTooltipWindow";
// Twenty checks a second, so a changed value shows on the next tick.
constexpr int kRefreshMs = 50;

// In learn mode a click on a control opens the learn dialog beside it, and its labels show the
// assignments: no tip of the control covers them.
bool IsLearning(SmartComponent& inComponent)
{
    // A cross cast: a smart component that is not view controlled gives null and counts as not
    // learning.
    auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(&inComponent);
    MidiAssignable* midi = bound ? bound->GetMidiAssignable() : nullptr;
    return midi && midi->IsInAssignMode();
}

} // namespace

EditorTooltipWindow::EditorTooltipWindow(juce::Component& inEditor, int inDelayMs)
    : juce::TooltipWindow(&inEditor, inDelayMs), mEditor(inEditor)
{
    mRefresh.startTimer(kRefreshMs);
}

EditorTooltipWindow::~EditorTooltipWindow()
{
    mRefresh.stopTimer();
}

// Prefers the control a gesture or an earlier refresh recorded, and falls back to the one under
// the mouse for a tip that came from hovering. Only a visible tip is renewed, so this never opens
// one by itself.
void EditorTooltipWindow::RefreshShownTip()
{
    widgetlog::Guarded(kName, "RefreshShownTip", [&] {
        if (!isVisible())
            return;
        SmartComponent* control = dynamic_cast<SmartComponent*>(mShownFor.getComponent());
        const juce::MouseInputSource mouse = juce::Desktop::getInstance().getMainMouseSource();
        if (!control)
            control = SmartOf(mouse.getComponentUnderMouse());
        if (!control)
            return;
        const juce::String tip = juce::String::fromUTF8(TipOf(*control).c_str());
        if (tip.isEmpty() || tip == mShown)
            return;
        mShown = tip;
        // From here a hover tip is held like a gesture's: mouseEnter hides it once the mouse
        // reaches another control.
        mShownFor = control;
        displayTip(mouse.getScreenPosition().roundToInt(), mShown);
    });
}

std::string EditorTooltipWindow::TipOf(SmartComponent& inComponent)
{
    std::string tip = inComponent.GetTooltip();
    if (auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(&inComponent); bound && bound->GetShowParamTooltip())
    {
        const std::string value = bound->GetTooltipText();
        // The value goes on a line below the description, or stands alone without one: "Gain" and
        // "-50.0 dB" give two lines, "" and "-50.0 dB" give one.
        if (!value.empty())
            tip += (tip.empty() ? "" : "\n") + value;
    }
    return tip;
}

// Walks up from the component and stops below the editor, which is never a candidate itself. The
// first smart component with a tip decides: if it is learning the result is null, and no parent
// further up is tried.
SmartComponent* EditorTooltipWindow::SmartOf(juce::Component* inComponent) const
{
    if (!inComponent || !mEditor.isParentOf(inComponent))
        return nullptr;
    // A child without a tip of its own (a knob's controller label) shows its owner's.
    for (juce::Component* c = inComponent; c && c != &mEditor; c = c->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(c); smart && !TipOf(*smart).empty())
            return IsLearning(*smart) ? nullptr : smart;
    return nullptr;
}

SmartComponent* EditorTooltipWindow::ControlOf(juce::Component* inComponent) const
{
    SmartComponent* smart = SmartOf(inComponent);
    auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(smart);
    return bound && bound->GetShowParamTooltip() ? smart : nullptr;
}

juce::String EditorTooltipWindow::getTipFor(juce::Component& inComponent)
{
    juce::String tip;
    widgetlog::Guarded(kName, "getTipFor", [&] {
        SmartComponent* smart = SmartOf(&inComponent);
        if (!smart || inComponent.isCurrentlyBlockedByAnotherModalComponent())
            return;
        const bool pressed = juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
        // mDragged is null when the press was not on a value control, so no tip comes up then.
        if (pressed && smart != mDragged.getComponent())
            return;
        tip = juce::String::fromUTF8(TipOf(*smart).c_str());
        mShown = tip;
    });
    return tip;
}

void EditorTooltipWindow::ShowValueOf(SmartComponent& inControl, const juce::MouseEvent& inEvent)
{
    mShown = juce::String::fromUTF8(TipOf(inControl).c_str());
    // Leaves before mShownFor changes, so a control without text does not take over the tip.
    if (mShown.isEmpty())
        return;
    mShownFor = &inControl;
    displayTip(inEvent.getScreenPosition(), mShown);
}

void EditorTooltipWindow::mouseEnter(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(kName, "mouseEnter", [&] {
        // A tip shown by a gesture goes once the mouse is on something else.
        if (inEvent.eventComponent == this ||
            (mShownFor != nullptr && ControlOf(inEvent.eventComponent) != mShownFor.getComponent()))
        {
            mShownFor = nullptr;
            hideTip();
        }
    });
}

void EditorTooltipWindow::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(kName, "mouseDown", [&] {
        if (SmartComponent* control = ControlOf(inEvent.eventComponent))
        {
            mDragged = control;
            ShowValueOf(*control, inEvent);
        }
        else
        {
            mShownFor = nullptr;
            hideTip();
        }
    });
}

void EditorTooltipWindow::mouseDrag(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(kName, "mouseDrag", [&] {
        // Uses the pressed control, not the one under the pointer, which may have left it during
        // the drag. A control deleted meanwhile reads as null.
        if (auto* control = dynamic_cast<SmartComponent*>(mDragged.getComponent()))
            ShowValueOf(*control, inEvent);
    });
}

void EditorTooltipWindow::mouseUp(const juce::MouseEvent&)
{
    // mShownFor stays set, which keeps the value readable after the release.
    mDragged = nullptr;
}

void EditorTooltipWindow::mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails&)
{
    widgetlog::Guarded(kName, "mouseWheelMove", [&] {
        if (SmartComponent* control = ControlOf(inEvent.eventComponent))
            ShowValueOf(*control, inEvent);
        else
        {
            mShownFor = nullptr;
            hideTip();
        }
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
