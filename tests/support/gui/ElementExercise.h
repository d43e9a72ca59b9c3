#pragma once

// What a built element goes through besides its build: the layouts it is given (two sizes and
// none) and the gestures a user sends it, in JUCE's order. Shared by the element sweep and the
// description fuzz harness.
#include "tests/support/gui/GuiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace testsupport {
namespace gui {

inline const std::array<juce::Rectangle<int>, 3>& ExerciseBounds()
{
    static const std::array<juce::Rectangle<int>, 3> bounds = {juce::Rectangle<int>(10, 10, 180, 120),
                                                               juce::Rectangle<int>(0, 0, 400, 300),
                                                               juce::Rectangle<int>()};
    return bounds;
}

// A press, a drag and a release; a double click as JUCE sends it (after the second release);
// the wheel; a right click. Stops once a gesture destroyed the component.
inline void SendGestures(juce::Component& inComponent)
{
    const juce::Point<float> centre = inComponent.getLocalBounds().getCentre().toFloat();
    const juce::Point<float> moved = centre + juce::Point<float>(17.0f, -11.0f);
    const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
    const juce::ModifierKeys right = juce::ModifierKeys::rightButtonModifier;
    juce::Component::SafePointer<juce::Component> alive(&inComponent);
    const auto step = [&](auto inGesture) {
        if (alive)
            inGesture();
    };
    step([&] { inComponent.mouseDown(MakeMouseEvent(inComponent, centre, left)); });
    step([&] { inComponent.mouseDrag(MakeDragEvent(inComponent, centre, moved, left)); });
    step([&] { inComponent.mouseUp(MakeDragEvent(inComponent, centre, moved, juce::ModifierKeys())); });
    step([&] { inComponent.mouseDown(MakeMouseEvent(inComponent, centre, left, 2)); });
    step([&] { inComponent.mouseUp(MakeMouseEvent(inComponent, centre, juce::ModifierKeys(), 2)); });
    step([&] { inComponent.mouseDoubleClick(MakeMouseEvent(inComponent, centre, left, 2)); });
    step([&] {
        juce::MouseWheelDetails wheel{};
        wheel.deltaY = 0.5f;
        inComponent.mouseWheelMove(MakeMouseEvent(inComponent, centre, juce::ModifierKeys()), wheel);
    });
    step([&] { inComponent.mouseDown(MakeMouseEvent(inComponent, centre, right)); });
    step([&] { inComponent.mouseUp(MakeMouseEvent(inComponent, centre, juce::ModifierKeys())); });
}

} // namespace gui
} // namespace testsupport
