#pragma once

// Input and pictures of the bundle's editor in the test host's window, through the X server, at
// points of the description's 800-pixel-wide layout.

#include "tests/support/gui/PointerRestorer.h"
#include "tools/vst3-testhost/EditorWindow.h"
#include "tools/vst3-testhost/PluginHost.h"
#include "tools/vst3-testhost/RunLoop.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace PluginTest {

constexpr int kLayoutWidth = 800;
// Centres of channel 1's input gain knob and phase switch in that layout.
constexpr int kGainKnobX = 270 + 48;
constexpr int kGainKnobY = 60 + 34 + 48;
constexpr int kPhaseSwitchX = 236 + 20;
constexpr int kPhaseSwitchY = 60 + 288 + 12;

inline double ScaleOf(Vst3TestHost::EditorWindow& inEditor)
{
    Steinberg::ViewRect size;
    inEditor.GetView()->getSize(&size);
    return static_cast<double>(size.getWidth()) / kLayoutWidth;
}

// What runs the host's loop until the plug-in has read everything sent to it: the host's, or a
// loop of a controller built into the program.
using InputTaken = std::function<bool()>;

inline InputTaken InputTakenBy(Vst3TestHost::PluginHost& inHost)
{
    return [&inHost] { return inHost.PumpUntilInputTaken(); };
}
inline InputTaken InputTakenBy(Vst3TestHost::RunLoop& inLoop)
{
    return [&inLoop] { return inLoop.RunUntilDescriptorsQuiet(2000); };
}

// Each step waits until the plug-in has read what the X server sent it for the step.
inline void SendToPlugin(Display* inDisplay, const InputTaken& inTaken)
{
    XSync(inDisplay, False);
    EXPECT_TRUE(inTaken()) << "the plug-in did not read its X input";
}

// The pointer goes back where it was when the fake mouse goes.
class FakeMouse
{
public:
    FakeMouse(Vst3TestHost::EditorWindow& inEditor, Vst3TestHost::PluginHost& inHost)
        : FakeMouse(inEditor, InputTakenBy(inHost))
    {
    }
    FakeMouse(Vst3TestHost::EditorWindow& inEditor, InputTaken inTaken)
        : mEditor(inEditor), mTaken(std::move(inTaken)), mScale(ScaleOf(inEditor))
    {
        inEditor.GetWindowOrigin(mOriginX, mOriginY);
    }

    void MoveTo(int inLayoutX, int inLayoutY)
    {
        MoveToPixel(static_cast<int>(inLayoutX * mScale), static_cast<int>(inLayoutY * mScale));
    }
    // A point of the host window in pixels, whatever the view's scale.
    void MoveToPixel(int inX, int inY)
    {
        XTestFakeMotionEvent(mEditor.GetDisplay(), -1, mOriginX + inX, mOriginY + inY, CurrentTime);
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
    // Wheel steps where the pointer is: up (button 4) for positive steps, down (5) for negative.
    void Wheel(int inSteps)
    {
        for (int i = 0; i < (inSteps < 0 ? -inSteps : inSteps); ++i)
        {
            Button(true, inSteps > 0 ? 4u : 5u);
            Button(false, inSteps > 0 ? 4u : 5u);
        }
    }

private:
    void Flush() { SendToPlugin(mEditor.GetDisplay(), mTaken); }

    testsupport::gui::PointerRestorer mRestorer;
    Vst3TestHost::EditorWindow& mEditor;
    InputTaken mTaken;
    double mScale = 1.0;
    int mOriginX = 0;
    int mOriginY = 0;
};

// Keys through the X server, to the window that has the input focus.
class FakeKeys
{
public:
    FakeKeys(Vst3TestHost::EditorWindow& inEditor, Vst3TestHost::PluginHost& inHost)
        : FakeKeys(inEditor, InputTakenBy(inHost))
    {
    }
    FakeKeys(Vst3TestHost::EditorWindow& inEditor, InputTaken inTaken) : mEditor(inEditor), mTaken(std::move(inTaken))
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
        SendToPlugin(display, mTaken);
    }
    // Gives the input focus to the view's window, as a host does for a click into it: with no
    // window manager nobody else does.
    void FocusView()
    {
        const std::vector<unsigned long> children = mEditor.GetChildWindows();
        if (children.empty())
            return;
        XSetInputFocus(mEditor.GetDisplay(), children.front(), RevertToParent, CurrentTime);
        SendToPlugin(mEditor.GetDisplay(), mTaken);
    }
    // Lower-case letters and digits.
    void Type(const std::string& inText)
    {
        for (char c : inText)
            Press(XStringToKeysym(std::string(1, c).c_str()));
    }

private:
    Vst3TestHost::EditorWindow& mEditor;
    InputTaken mTaken;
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
