// The colour selector window on a real desktop: runs with an X server only (ctest label
// "needs-display", Xvfb).
#include "jucecorvanelib/src/builder/ColorSelector.h"

#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/PointerRestorer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {
namespace ColorSelectorOnDesktop_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;
using testsupport::gui::PumpMessages;
using ::testing::ElementsAre;

std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The shared-components node opens the selector as a desktop window on its one colour; a colour
// picked in it reaches the colour file and the signal through the message loop.
TEST(ColorSelectorOnDesktop, SharedComponentOpensAWindowThatSavesPickedColours)
{
    testsupport::TempDir home;
    testsupport::ScopedEnv scoped("HOME", home.Path());
    std::filesystem::create_directories(home / "Desktop");
    const std::string path = home / "gui.xml";
    std::ofstream(path) << "<rootnode><sharedcomponents><color_selector/></sharedcomponents>"
                           "<components x='0' y='0' w='10' h='10'/></rootnode>";
    SmartComponent view("View");
    view.setSize(10, 10);
    auto builder = std::make_unique<BasicUIBuilder>(&view, 0);
    ASSERT_TRUE(builder->BuildUI(path, "", false)) << builder->GetLastError();
    ColorSelector* selector = builder->GetShared().mColorSelector;
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(PumpMessages(2000, [&] { return selector->isShowing() && selector->getPeer() != nullptr; }));
    EXPECT_EQ(selector->getName(), "Color Selector : MyColor");
    EXPECT_EQ(selector->getWidth(), 400);
    EXPECT_EQ(selector->getHeight(), 200);
    EXPECT_EQ(selector->getContentComponent(), &selector->GetColourSelector());
    EXPECT_EQ(selector->GetColourSelector().getWidth(), 400);
    EXPECT_EQ(selector->GetColourSelector().getCurrentColour(), juce::Colours::red);

    testsupport::gui::SignalRecorder changes;
    ASSERT_TRUE(changes.Listen<void()>(*selector, "ColorChanged"));
    const std::string file = ColorSelector::ColoursFilePath();
    selector->GetColourSelector().setCurrentColour(juce::Colour(0xff008000), juce::sendNotification);
    EXPECT_TRUE(PumpMessages(2000, [&] { return !changes.Events().empty(); }));
    EXPECT_THAT(changes.Events(), ElementsAre("ColorChanged()"));
    EXPECT_EQ(ReadFile(file), "MyColor : ff008000\n");
    EXPECT_EQ(file, home.Path() + "/Desktop/color.txt");

    // The close button hides the window; the builder deletes it.
    selector->closeButtonPressed();
    EXPECT_FALSE(selector->isVisible());
    builder.reset();
}

// Backspace and space pressed on the keyboard, over the window, step backwards and forwards
// through the colours, each end wrapping to the other.
TEST(ColorSelectorOnDesktop, KeysStepThroughTheColours)
{
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_NE(connection, nullptr);
    Display* display = connection.get();
    ColorSelector selector(nullptr);
    // A key goes down and up; the colour it leads to shows that the window has handled it.
    const auto key = [display](KeySym inKey, Bool inDown) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, inKey), inDown, 0);
        XFlush(display);
    };
    const auto press = [&](KeySym inKey, int inExpected) {
        key(inKey, True);
        const bool reached = PumpMessages(2000, [&] { return selector.GetCurrent() == inExpected; });
        key(inKey, False);
        return reached;
    };
    selector.SetColours({{juce::Colours::red, "a"}, {juce::Colours::green, "b"}, {juce::Colours::blue, "c"}});
    selector.SetCurrent(0);
    selector.setContentNonOwned(&selector.GetColourSelector(), false);
    selector.setBounds(100, 100, 400, 200);
    selector.addToDesktop(selector.getDesktopWindowStyleFlags());
    selector.setVisible(true);
    selector.toFront(true);
    ASSERT_TRUE(PumpMessages(2000, [&] { return selector.isShowing() && selector.getPeer() != nullptr; }));
    // Keys go to the window under the pointer. The pointer keeps moving over it until the window
    // has heard of it: the server may map the window after a first move, or the pointer may stand
    // on that spot already, and then no event comes.
    testsupport::gui::PointerRestorer restorer;
    int moves = 0;
    ASSERT_TRUE(PumpMessages(2000, [&] {
        if (selector.isMouseOver(true))
            return true;
        XTestFakeMotionEvent(display, -1, 300 + moves++ % 2, 200, 0);
        XFlush(display);
        return false;
    }));

    EXPECT_TRUE(press(XK_BackSpace, 2));
    EXPECT_EQ(selector.getName(), "Color Selector : c");
    EXPECT_EQ(selector.GetColourSelector().getCurrentColour(), juce::Colours::blue);
    EXPECT_TRUE(press(XK_space, 0));
    // Another key steps nowhere: the space handled after it is one step from the first colour.
    key(XK_a, True);
    key(XK_a, False);
    EXPECT_TRUE(press(XK_space, 1));
    selector.removeFromDesktop();
}

} // namespace

} // namespace ColorSelectorOnDesktop_test
} // namespace
