#pragma once

// The X connection of a fake pointer for the tests that need a display (XTest). Each step waits
// until JUCE has delivered the event it causes to a window of the program, so a step on a place
// where no window of the program is answers false after the deadline. The pointer goes back
// where it was when the fake pointer goes.
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/PointerRestorer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// X's event-type macro hides juce::KeyPress.
#undef KeyPress

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <vector>

namespace testsupport {
namespace gui {

class FakePointer
{
public:
    static constexpr int kDeliveryMs = 2000;

    FakePointer() : mDisplay(XOpenDisplay(nullptr)) {}
    ~FakePointer()
    {
        if (mDisplay)
            XCloseDisplay(mDisplay);
    }
    FakePointer(const FakePointer&) = delete;
    FakePointer& operator=(const FakePointer&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }

    // Waits until the X server shows the window (a pointer event before that goes elsewhere).
    bool WaitUntilViewable(juce::Component& inWindow)
    {
        return PumpMessages(kDeliveryMs, [&] {
            juce::ComponentPeer* peer = inWindow.getPeer();
            XWindowAttributes attributes{};
            return peer != nullptr &&
                   XGetWindowAttributes(mDisplay, reinterpret_cast<::Window>(peer->getNativeHandle()), &attributes) &&
                   attributes.map_state == IsViewable;
        });
    }

    // True once a window of the program got a move, drag, enter or exit at that place. A window
    // that a modal component blocks hears no moves: over one, true once the server has moved
    // the pointer (the next press lands there all the same).
    bool MoveTo(juce::Point<int> inScreen)
    {
        // The server reports no motion to where the pointer already is (an earlier step may have
        // left it there): it steps aside first.
        const SPointerState now = QueryPointer(mDisplay);
        if (juce::Point<int>(now.mX, now.mY) == inScreen)
            XTestFakeMotionEvent(mDisplay, -1, inScreen.x + 1, inScreen.y, 0);
        Deliveries seen;
        XTestFakeMotionEvent(mDisplay, -1, inScreen.x, inScreen.y, 0);
        const juce::Component* target = juce::Desktop::getInstance().findComponentAt(inScreen);
        if (target != nullptr && target->isCurrentlyBlockedByAnotherModalComponent())
            return XSync(mDisplay, False) != 0;
        XFlush(mDisplay);
        return PumpMessages(kDeliveryMs, [&] { return seen.MovedTo(inScreen); });
    }

    // True once a window of the program got the press (or the release).
    bool Button(bool inDown)
    {
        Deliveries seen;
        XTestFakeButtonEvent(mDisplay, 1, inDown ? True : False, 0);
        XFlush(mDisplay);
        return PumpMessages(kDeliveryMs, [&] { return (inDown ? seen.Downs() : seen.Ups()) > 0; });
    }

private:
    // The mouse events JUCE delivers while it lives: moves to the program's windows (the
    // desktop's listeners also hear moves made up from polling the pointer, and windows that a
    // modal component blocks hear none), presses and releases through the desktop's listeners
    // (which hear them all, blocked or not).
    class Deliveries : public juce::MouseListener
    {
    public:
        Deliveries()
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
            {
                desktop.getComponent(i)->addMouseListener(this, true);
                mWindows.emplace_back(desktop.getComponent(i));
            }
            desktop.addGlobalMouseListener(&mButtons);
        }
        ~Deliveries() override
        {
            juce::Desktop::getInstance().removeGlobalMouseListener(&mButtons);
            for (auto& window : mWindows)
                if (window != nullptr)
                    window->removeMouseListener(this);
        }

        bool MovedTo(juce::Point<int> inScreen) const
        {
            return std::find(mPositions.begin(), mPositions.end(), inScreen) != mPositions.end();
        }
        int Downs() const { return mButtons.mDowns; }
        int Ups() const { return mButtons.mUps; }

        void mouseMove(const juce::MouseEvent& inEvent) override { Moved(inEvent); }
        void mouseDrag(const juce::MouseEvent& inEvent) override { Moved(inEvent); }
        void mouseEnter(const juce::MouseEvent& inEvent) override { Moved(inEvent); }
        void mouseExit(const juce::MouseEvent& inEvent) override { Moved(inEvent); }

    private:
        struct Buttons : juce::MouseListener
        {
            void mouseDown(const juce::MouseEvent&) override { ++mDowns; }
            void mouseUp(const juce::MouseEvent&) override { ++mUps; }
            int mDowns = 0;
            int mUps = 0;
        };

        void Moved(const juce::MouseEvent& inEvent) { mPositions.push_back(inEvent.getScreenPosition()); }

        std::vector<juce::Component::SafePointer<juce::Component>> mWindows;
        std::vector<juce::Point<int>> mPositions;
        Buttons mButtons;
    };

    PointerRestorer mRestorer;
    Display* mDisplay;
};

} // namespace gui
} // namespace testsupport
