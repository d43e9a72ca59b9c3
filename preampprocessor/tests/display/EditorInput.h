#pragma once

// Input and pictures of the bundle's editor in the test host's window, through the X server, at
// points of the description's 800-pixel-wide layout.

#include "tests/support/gui/PointerRestorer.h"
#include "tools/vst3-testhost/EditorWindow.h"
#include "tools/vst3-testhost/PluginHost.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

namespace PluginTest {

constexpr int kLayoutWidth = 800;

inline double ScaleOf(Vst3TestHost::EditorWindow& inEditor)
{
    Steinberg::ViewRect size;
    inEditor.GetView()->getSize(&size);
    return static_cast<double>(size.getWidth()) / kLayoutWidth;
}

// Each step waits until the plug-in has read what the X server sent it for the step.
inline void SendToPlugin(Display* inDisplay, Vst3TestHost::PluginHost& inHost)
{
    XSync(inDisplay, False);
    EXPECT_TRUE(inHost.PumpUntilInputTaken()) << "the plug-in did not read its X input";
}

// The pointer goes back where it was when the fake mouse goes.
class FakeMouse
{
public:
    FakeMouse(Vst3TestHost::EditorWindow& inEditor, Vst3TestHost::PluginHost& inHost)
        : mEditor(inEditor), mHost(inHost), mScale(ScaleOf(inEditor))
    {
        inEditor.GetWindowOrigin(mOriginX, mOriginY);
    }

    void MoveTo(int inLayoutX, int inLayoutY)
    {
        XTestFakeMotionEvent(mEditor.GetDisplay(), -1, mOriginX + static_cast<int>(inLayoutX * mScale),
                             mOriginY + static_cast<int>(inLayoutY * mScale), CurrentTime);
        Flush();
    }
    // Button 1 is the left, 3 the right one.
    void Button(bool inDown, unsigned int inButton = 1)
    {
        XTestFakeButtonEvent(mEditor.GetDisplay(), inButton, inDown ? True : False, CurrentTime);
        Flush();
    }
    void Click(int inLayoutX, int inLayoutY, unsigned int inButton = 1)
    {
        MoveTo(inLayoutX, inLayoutY);
        Button(true, inButton);
        Button(false, inButton);
    }

private:
    void Flush() { SendToPlugin(mEditor.GetDisplay(), mHost); }

    testsupport::gui::PointerRestorer mRestorer;
    Vst3TestHost::EditorWindow& mEditor;
    Vst3TestHost::PluginHost& mHost;
    double mScale = 1.0;
    int mOriginX = 0;
    int mOriginY = 0;
};

// Keys through the X server, to the window that has the input focus.
class FakeKeys
{
public:
    FakeKeys(Vst3TestHost::EditorWindow& inEditor, Vst3TestHost::PluginHost& inHost)
        : mEditor(inEditor), mHost(inHost)
    {
    }

    void Press(KeySym inKey, KeySym inModifier = NoSymbol)
    {
        Display* display = mEditor.GetDisplay();
        if (inModifier != NoSymbol)
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, inModifier), True, CurrentTime);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, inKey), True, CurrentTime);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, inKey), False, CurrentTime);
        if (inModifier != NoSymbol)
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, inModifier), False, CurrentTime);
        SendToPlugin(display, mHost);
    }
    // Gives the input focus to the view's window, as a host does for a click into it: with no
    // window manager nobody else does.
    void FocusView()
    {
        const std::vector<unsigned long> children = mEditor.GetChildWindows();
        if (children.empty())
            return;
        XSetInputFocus(mEditor.GetDisplay(), children.front(), RevertToParent, CurrentTime);
        SendToPlugin(mEditor.GetDisplay(), mHost);
    }
    // Lower-case letters and digits.
    void Type(const std::string& inText)
    {
        for (char c : inText)
            Press(XStringToKeysym(std::string(1, c).c_str()));
    }

private:
    Vst3TestHost::EditorWindow& mEditor;
    Vst3TestHost::PluginHost& mHost;
};

// Colours of a grid of points around a layout point: what the control there shows.
inline std::vector<unsigned long> Picture(Vst3TestHost::EditorWindow& inEditor, int inLayoutX, int inLayoutY,
                                          int inRadius)
{
    const double scale = ScaleOf(inEditor);
    std::vector<unsigned long> pixels;
    for (int dx = -inRadius; dx <= inRadius; dx += 4)
        for (int dy = -inRadius; dy <= inRadius; dy += 4)
            pixels.push_back(inEditor.GetPixel(static_cast<int>((inLayoutX + dx) * scale),
                                               static_cast<int>((inLayoutY + dy) * scale)));
    return pixels;
}

} // namespace PluginTest
