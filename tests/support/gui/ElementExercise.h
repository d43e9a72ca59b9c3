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

// What a careless user sends besides: presses at the edges dragged far outside in every
// direction, vertical drags from the left edge again and again, a storm of wheel turns both ways
// and double clicks at the edges. Stops once a gesture destroyed the component.
inline void SendFarGestures(juce::Component& inComponent)
{
    constexpr float kFar = 100000.0f;
    constexpr int kRepeats = 8;
    constexpr int kWheelTurns = 200;
    const juce::Rectangle<float> area = inComponent.getLocalBounds().toFloat();
    const juce::Point<float> left(area.getX(), area.getCentreY());
    // Strips along the top (a ruler's) take presses there only.
    const juce::Point<float> topLeft(area.getX(), area.getY() + 1.0f);
    const juce::Point<float> centre = area.getCentre();
    const juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier;
    juce::Component::SafePointer<juce::Component> alive(&inComponent);
    const auto drag = [&](juce::Point<float> inFrom, juce::Point<float> inTo) {
        if (alive)
            inComponent.mouseDown(MakeMouseEvent(inComponent, inFrom, button));
        for (int step = 1; step <= 4 && alive; ++step)
            inComponent.mouseDrag(MakeDragEvent(inComponent, inFrom, inFrom + (inTo - inFrom) * (step / 4.0f), button));
        if (alive)
            inComponent.mouseUp(MakeDragEvent(inComponent, inFrom, inTo, juce::ModifierKeys()));
    };
    for (const juce::Point<float> from : {topLeft, left})
        for (int repeat = 0; repeat < kRepeats; ++repeat)
            drag(from, from + juce::Point<float>(0.0f, repeat % 2 == 0 ? kFar : -kFar));
    for (const juce::Point<float> far : {juce::Point<float>(-kFar, -kFar), juce::Point<float>(kFar, kFar),
                                         juce::Point<float>(-kFar, kFar), juce::Point<float>(kFar, -kFar)})
        drag(centre, centre + far);
    for (int turn = 0; turn < kWheelTurns && alive; ++turn)
    {
        juce::MouseWheelDetails wheel{};
        wheel.deltaY = turn % 3 == 2 ? -1.0f : 1.0f;
        wheel.deltaX = turn % 2 == 0 ? 1.0f : -1.0f;
        inComponent.mouseWheelMove(MakeMouseEvent(inComponent, centre, juce::ModifierKeys()), wheel);
    }
    for (const juce::Point<float> at : {left, area.getBottomRight(), centre})
    {
        if (alive)
            inComponent.mouseDown(MakeMouseEvent(inComponent, at, button, 2));
        if (alive)
            inComponent.mouseUp(MakeMouseEvent(inComponent, at, juce::ModifierKeys(), 2));
        if (alive)
            inComponent.mouseDoubleClick(MakeMouseEvent(inComponent, at, button, 2));
    }
}

} // namespace gui
} // namespace testsupport
