#pragma once

// Notes where the X server's pointer is and puts it back there when it goes, releasing the
// buttons pressed since.
// Every helper that moves the real pointer holds one, so each test starts from the pointer the
// server started with. A pointer left where a later test opens its window is taken as hovering
// there (a hover mask in that test's pictures), and the crossings and motions the server then
// reports, with no button down, end a drag that the test feeds the window itself.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace testsupport {
namespace gui {

struct SPointerState
{
    int mX = 0;
    int mY = 0;
    unsigned int mButtons = 0;
};

// The pointer's place on the screen and the buttons held.
inline SPointerState QueryPointer(Display* inDisplay)
{
    SPointerState state;
    ::Window root = 0;
    ::Window child = 0;
    int windowX = 0;
    int windowY = 0;
    XQueryPointer(inDisplay, DefaultRootWindow(inDisplay), &root, &child, &state.mX, &state.mY, &windowX, &windowY,
                  &state.mButtons);
    return state;
}

class PointerRestorer
{
public:
    PointerRestorer() : mDisplay(XOpenDisplay(nullptr))
    {
        if (mDisplay)
            mStart = QueryPointer(mDisplay);
    }
    ~PointerRestorer()
    {
        if (!mDisplay)
            return;
        const SPointerState now = QueryPointer(mDisplay);
        for (unsigned int button = 1; button <= 5; ++button)
        {
            const unsigned int mask = Button1Mask << (button - 1);
            if ((now.mButtons & mask) != 0 && (mStart.mButtons & mask) == 0)
                XTestFakeButtonEvent(mDisplay, button, False, CurrentTime);
        }
        XTestFakeMotionEvent(mDisplay, -1, mStart.mX, mStart.mY, CurrentTime);
        XSync(mDisplay, False);
        XCloseDisplay(mDisplay);
    }
    PointerRestorer(const PointerRestorer&) = delete;
    PointerRestorer& operator=(const PointerRestorer&) = delete;

private:
    Display* mDisplay;
    SPointerState mStart;
};

} // namespace gui
} // namespace testsupport
