#pragma once

// The X connection of a fake pointer for the tests that need a display (XTest). Each step waits
// until JUCE has delivered the event it causes to a window of the program, so a step on a place
// where no window of the program is answers false after the deadline. The pointer goes back
// where it was when the fake pointer goes.
//
// JUCE reads its X connection only when the socket turns readable. An Xlib call with a reply on
// that connection (a paint's completion check, a pointer query) moves events already in the
// socket into Xlib's own queue, where nothing wakes them. So the helper makes no such call of its
// own on the program's behalf (no desktop-wide mouse listener: that starts JUCE's pointer poll),
// and while it waits it touches a property of the program's windows from its own connection:
// the notification puts fresh bytes on JUCE's socket, and JUCE then drains its whole queue.
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/PointerRestorer.h"

#include <X11/Xatom.h>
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

    FakePointer()
        : mDisplay(XOpenDisplay(nullptr)),
          mWakeAtom(mDisplay != nullptr ? XInternAtom(mDisplay, "TOLVA_TEST_WAKE", False) : None)
    {
    }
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
        return WaitFor([&] { return seen.MovedTo(inScreen); });
    }

    // True once a window of the program got the press (or the release). JUCE's mouse source
    // takes every button event a window of the program gets, also one that a modal component
    // blocks from the window's listeners.
    bool Button(bool inDown)
    {
        const juce::MouseInputSource mouse = juce::Desktop::getInstance().getMainMouseSource();
        const bool downBefore = mouse.isDragging();
        Deliveries seen;
        XTestFakeButtonEvent(mDisplay, 1, inDown ? True : False, 0);
        XFlush(mDisplay);
        return WaitFor([&] {
            return (inDown ? seen.Downs() : seen.Ups()) > 0 || (downBefore != inDown && mouse.isDragging() == inDown);
        });
    }

private:
    static constexpr int kWakeEveryMs = 20;

    // Pumps until inDelivered answers true, waking JUCE's connection between rounds.
    template <typename Delivered>
    bool WaitFor(Delivered&& inDelivered)
    {
        const juce::uint32 deadline = juce::Time::getMillisecondCounter() + kDeliveryMs;
        for (;;)
        {
            if (PumpMessages(kWakeEveryMs, inDelivered))
                return true;
            if (juce::Time::getMillisecondCounter() >= deadline)
                return false;
            WakeProgramConnection();
        }
    }

    void WakeProgramConnection()
    {
        const unsigned char stamp = 0;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (juce::ComponentPeer* peer = desktop.getComponent(i)->getPeer())
                XChangeProperty(mDisplay, reinterpret_cast<::Window>(peer->getNativeHandle()), mWakeAtom, XA_CARDINAL,
                                8, PropModeReplace, &stamp, 1);
        XFlush(mDisplay);
    }

    // The mouse events the program's windows hear while it lives (windows that a modal component
    // blocks hear none).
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
        }
        ~Deliveries() override
        {
            for (auto& window : mWindows)
                if (window != nullptr)
                    window->removeMouseListener(this);
        }

        bool MovedTo(juce::Point<int> inScreen) const
        {
            return std::find(mPositions.begin(), mPositions.end(), inScreen) != mPositions.end();
        }
        int Downs() const { return mDowns; }
        int Ups() const { return mUps; }

        void mouseMove(const juce::MouseEvent& inEvent) override { Moved(inEvent); }
        void mouseDrag(const juce::MouseEvent& inEvent) override { Moved(inEvent); }
        void mouseEnter(const juce::MouseEvent& inEvent) override { Moved(inEvent); }
        void mouseExit(const juce::MouseEvent& inEvent) override { Moved(inEvent); }
        void mouseDown(const juce::MouseEvent&) override { ++mDowns; }
        void mouseUp(const juce::MouseEvent&) override { ++mUps; }

    private:
        void Moved(const juce::MouseEvent& inEvent) { mPositions.push_back(inEvent.getScreenPosition()); }

        std::vector<juce::Component::SafePointer<juce::Component>> mWindows;
        std::vector<juce::Point<int>> mPositions;
        int mDowns = 0;
        int mUps = 0;
    };

    PointerRestorer mRestorer;
    Display* mDisplay;
    Atom mWakeAtom;
};

} // namespace gui
} // namespace testsupport
