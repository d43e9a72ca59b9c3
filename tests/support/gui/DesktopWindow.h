#pragma once

// A window on a real desktop (an X server: run under Xvfb, ctest label "needs-display") holding a
// GUI description built by the real builder. The window's root is the drag-and-drop container,
// as the editor's root view is. Input reaches it as the window system delivers it: mouse events
// through the window's peer with explicit times and modifiers, key presses through the peer too,
// so JUCE's own machinery (mouse sources, drags, double clicks) runs. Pair it with PumpMessages
// for timers and posted messages, SignalRecorder for signals, Snapshot for pixels, and
// FakePointer for the real X input path through XTest.
//
//   DesktopWindow window(300, 200);
//   ASSERT_TRUE(window.Build("<button title='b' x='0' y='0' w='50' h='20'/>")) << window.Error();
//   window.Press({10, 10});                   // move, press and release at one place
//   window.Drag({10, 10}, {10, 60}, 5);       // press, five moves, release
//   PumpPostedMessages();                     // what the events posted has run
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace testsupport {
namespace gui {

class DesktopWindow : public juce::Component, public juce::DragAndDropContainer
{
public:
    static constexpr int kLeft = 100;
    static constexpr int kTop = 100;

    DesktopWindow(int inWidth, int inHeight) : mView(inWidth, inHeight)
    {
        setBounds(kLeft, kTop, inWidth, inHeight);
        addAndMakeVisible(mView.View());
    }
    ~DesktopWindow() override
    {
        // The view may have been closed already, as the editor's closing does.
        removeAllChildren();
        removeFromDesktop();
    }

    // Builds the description, then puts the window on the desktop; false with the builder's error.
    bool Build(const std::string& inComponents)
    {
        if (!mView.Build(inComponents))
            return false;
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        setVisible(true);
        return PumpMessages(2000, [this] { return isShowing() && getPeer() != nullptr; });
    }
    std::string Error() const { return mView.Error(); }
    BuiltView& View() { return mView; }
    template <typename T>
    T* Get(const std::string& inTitle) const
    {
        return mView.Get<T>(inTitle);
    }

    // One mouse event at a window position, at inTime (ms, the clock JUCE's events use; now by
    // default). Buttons held in inModifiers make a press or a drag, none a move or a release.
    void MouseAt(juce::Point<float> inPosition, juce::ModifierKeys inModifiers, juce::int64 inTime = 0)
    {
        getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, inPosition, inModifiers,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    inTime != 0 ? inTime : juce::Time::currentTimeMillis());
    }
    // A move, a press and a release at one place; inKeys (Ctrl, Shift) held throughout.
    void Press(juce::Point<float> inPosition, juce::ModifierKeys inKeys = {})
    {
        MouseAt(inPosition, inKeys);
        MouseAt(inPosition, inKeys.withFlags(juce::ModifierKeys::leftButtonModifier));
        MouseAt(inPosition, inKeys);
    }
    // A press at inFrom, inSteps moves on the way to inTo (messages pumped between), a release there.
    void Drag(juce::Point<float> inFrom, juce::Point<float> inTo, int inSteps)
    {
        const juce::ModifierKeys held(juce::ModifierKeys::leftButtonModifier);
        MouseAt(inFrom, {});
        MouseAt(inFrom, held);
        for (int step = 1; step <= inSteps; ++step)
        {
            MouseAt(inFrom + (inTo - inFrom) * (static_cast<float>(step) / static_cast<float>(inSteps)), held);
            PumpPostedMessages();
        }
        MouseAt(inTo, {});
        PumpPostedMessages();
    }
    bool Key(const juce::KeyPress& inKey) { return getPeer()->handleKeyPress(inKey); }
    // The window as drawn now, through the software renderer.
    juce::Image Snapshot() { return createComponentSnapshot(getLocalBounds()); }

private:
    BuiltView mView;
};

} // namespace gui
} // namespace testsupport
