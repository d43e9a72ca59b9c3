#pragma once

// The X connection of a fake pointer for the tests that need a display (XTest); every step is
// flushed and given time to arrive.
#include "tests/support/gui/GuiTestEnvironment.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// X's event-type macro hides juce::KeyPress.
#undef KeyPress

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport {
namespace gui {

class FakePointer
{
public:
    FakePointer() : mDisplay(XOpenDisplay(nullptr)) {}
    ~FakePointer()
    {
        if (mDisplay)
            XCloseDisplay(mDisplay);
    }
    FakePointer(const FakePointer&) = delete;
    FakePointer& operator=(const FakePointer&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }
    void MoveTo(juce::Point<int> inScreen)
    {
        XTestFakeMotionEvent(mDisplay, -1, inScreen.x, inScreen.y, 0);
        Settle();
    }
    void Button(bool inDown)
    {
        XTestFakeButtonEvent(mDisplay, 1, inDown ? True : False, 0);
        Settle();
    }

private:
    void Settle()
    {
        XFlush(mDisplay);
        PumpMessages(60);
    }

    Display* mDisplay;
};

} // namespace gui
} // namespace testsupport
