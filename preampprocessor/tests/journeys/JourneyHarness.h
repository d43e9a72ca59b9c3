#pragma once

// Journeys: the product's editor used as a user uses it. The product's edit controller, built
// into this program on the bundle's resources and initialised with the test host's run loop
// (this thread is JUCE's message thread), opens its editor in the test host's editor window on
// the X server; pointer, wheel and keys are real X events (XTest). A journey finds a control by
// the title the GUI description gives it and acts where it is on screen, and it checks what a
// user checks: parameter values through the controller, files, the texts a label or a tooltip
// shows and where they are, the window's size and pixels. Every wait is on a condition.
//
//     class MyJourney : public Journeys::EditorJourney {};
//     TEST_F(MyJourney, TurnsTheGain)
//     {
//         Drag("Ch1 Input Gain", 0, -40);
//         EXPECT_TRUE(WaitFor([&] { return Value("Ch1InputGain") > 0.5; }));
//     }
//
// HOME and the XDG folders are the journey's own (PrivateHome).

#include "preampprocessor/tests/ProductController.h"
#include "preampprocessor/tests/display/EditorInput.h"

#include "basictools/tests/TestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/vst3-testhost/EditorWindow.h"
#include "tools/vst3-testhost/MidiInput.h"
#include "tools/vst3-testhost/RunLoop.h"
#include "tools/vst3-testhost/TestHostContext.h"

// X's event-type macro hides juce::KeyPress.
#undef KeyPress
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Journeys {

// HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME in a fresh folder while it lives: the
// preferences, MIDI configurations, presets and caches a journey makes are its own.
class PrivateHome
{
public:
    PrivateHome();
    const std::string& Path() const { return mFolder.Path(); }
    std::string ConfigFolder() const { return mFolder / "config"; }
    std::string DataFolder() const { return mFolder / "data"; }

private:
    testsupport::TempDir mFolder;
    testsupport::ScopedEnv mHome;
    testsupport::ScopedEnv mConfig;
    testsupport::ScopedEnv mData;
    testsupport::ScopedEnv mCache;
};

// The text of a file, empty when it cannot be read.
std::string FileText(const std::string& inPath);

class EditorJourney : public ::testing::Test
{
protected:
    static constexpr int kWaitMs = 5000;
    // A pop-up menu takes no click in the first 250 ms it shows (JUCE's rule), with a margin.
    static constexpr int kMenuGuardMs = 300;

    void SetUp() override;
    void TearDown() override;

    // --- Finding controls ---
    // The control with that title in the description (null when the editor has none).
    juce::Component* Find(const std::string& inTitle) const;
    // Where a component is in the host window, in pixels; empty when it is not showing.
    juce::Rectangle<int> BoundsInWindow(const juce::Component& inComponent) const;
    // A control's bounds; a failure, and an empty rectangle, when it is missing.
    juce::Rectangle<int> BoundsOf(const std::string& inTitle) const;
    // A part of a control by its name (a label the control made, say), null when it has none.
    static juce::Component* FindPart(juce::Component& inControl, const std::string& inName);
    // An item of a pop-up menu on screen, by its text (null when none shows it).
    juce::Component* FindMenuItem(const std::string& inText) const;

    // --- The user's hands (points in the host window, in pixels) ---
    void MoveTo(juce::Point<int> inPoint);
    void Click(juce::Point<int> inPoint, unsigned int inButton = 1);
    void DoubleClick(juce::Point<int> inPoint);
    // Wheel steps where the pointer is: up for positive steps, down for negative ones.
    void Wheel(int inSteps);
    // The left button held down where the pointer is, and let go.
    void Press();
    void Release();
    // Press at inFrom, move in inSteps even steps by inDelta, release there.
    void Drag(juce::Point<int> inFrom, juce::Point<int> inDelta, int inSteps = 8);
    // The same at a control's centre.
    void Click(const std::string& inTitle, unsigned int inButton = 1) { Click(BoundsOf(inTitle).getCentre(), inButton); }
    void DoubleClick(const std::string& inTitle) { DoubleClick(BoundsOf(inTitle).getCentre()); }
    void Drag(const std::string& inTitle, int inDeltaX, int inDeltaY)
    {
        Drag(BoundsOf(inTitle).getCentre(), {inDeltaX, inDeltaY});
    }
    // The pointer comes from outside the control, as a hand's would: one resting on the spot
    // already (left there by an earlier editor) sends no motion, and nothing would notice it.
    // It rests at the centre, or a pixel beside it where the pointer last went down.
    void Hover(const std::string& inTitle);
    // Clicks a pop-up menu item once it shows, as a hand does: onto it, then the click once the
    // menu has lit it; false when none with that text came or it never lit.
    bool ClickMenuItem(const std::string& inText);
    PluginTest::FakeKeys& Keys() { return *mKeys; }

    // --- What the user checks ---
    std::uint32_t IdOf(const std::string& inParameter) const;
    // A parameter's normalised value as the controller has it.
    double Value(const std::string& inParameter) const;
    double DefaultValue(const std::string& inParameter) const;
    // The text an element of the description shows (a label's), empty for any other component.
    static std::string TextOf(const juce::Component& inComponent);
    // The tooltip on screen and its text (empty when none shows).
    const juce::TooltipWindow* ShownTooltip() const;
    std::string ShownTooltipText() const;
    // Pixels (0xRRGGBB, row by row) of a rectangle of the host window.
    std::vector<unsigned long> Pixels(const juce::Rectangle<int>& inArea) const;
    // The host window's size.
    juce::Rectangle<int> WindowSize() const;

    // --- The host ---
    // A controller change through the test host's MIDI input (bus 0): false when the
    // controller maps it to nothing.
    bool SendController(int inController, int inChannel, double inValue);
    // Runs the host's loop until inDone answers true; false after inMaxMs. Nothing wakes JUCE's X
    // connection meanwhile: events Xlib holds reach the editor only as they would in a host.
    bool WaitFor(const std::function<bool()>& inDone, int inMaxMs = kWaitMs);
    // Until what the plug-in had been handed has been served (its timers fired once more).
    bool Settle();
    // The editor closed and opened again in the same instance, as a host does.
    void ReopenEditor();

    Vst3TestHost::EditorWindow& Editor() { return *mEditor; }
    PluginTest::ProductController& Controller() { return *mController; }
    const PrivateHome& Home() const { return mHome; }
    Vst3TestHost::RunLoop& Loop() { return *mLoop; }
    Vst3TestHost::TestHostContext& Context() { return *mContext; }

    // A new instance in place of this one, as a host reopens a project: the editor closed, the
    // components ended, a new controller made and initialised (and a component attached), then
    // inRestore (a host restores the states there) and the editor opened.
    void ReopenInstance(const std::function<void()>& inRestore);
    // A journey that plays attaches an audio component after the controller is initialised, and
    // detaches it before the controller ends.
    virtual void AttachComponent() {}
    virtual void DetachComponent() {}

private:
    void OpenInstance(const std::function<void()>& inRestore);
    void CloseInstance();
    void OpenEditor();
    void CloseEditor();

    PrivateHome mHome;
    Steinberg::IPtr<Vst3TestHost::RunLoop> mLoop;
    std::unique_ptr<Vst3TestHost::TestHostContext> mContext;
    Steinberg::IPtr<PluginTest::ProductController> mController;
    std::unique_ptr<Vst3TestHost::EditorWindow> mEditor;
    std::unique_ptr<PluginTest::FakeMouse> mMouse;
    std::unique_ptr<PluginTest::FakeKeys> mKeys;
};

} // namespace Journeys
