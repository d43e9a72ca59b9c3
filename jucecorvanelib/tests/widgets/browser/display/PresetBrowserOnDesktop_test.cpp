// The preset loader's real menu and the search bar on a desktop: runs with an X server only
// (ctest label "needs-display", Xvfb).
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/browser/PresetLoaderComponent.h"
#include "jucecorvanelib/src/widgets/browser/SmartSearchBar.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowserOnDesktop_test {

using DeclarativeUI::SmartComponent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::PumpMessages;
using testsupport::gui::SignalRecorder;

struct DesktopRoot
{
    DesktopRoot()
    {
        root.setBounds(0, 0, 300, 200);
        root.SetBackgroundColour(juce::Colours::white);
        root.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        root.setVisible(true);
        PumpMessages(2000, [&] { return root.isShowing() && root.getPeer() != nullptr; });
    }
    ~DesktopRoot() { root.removeFromDesktop(); }

    // The window on top that is not the root (the deepest open menu), or null.
    juce::Component* TopWindow()
    {
        auto& screen = juce::Desktop::getInstance();
        for (int i = screen.getNumComponents(); --i >= 0;)
            if (auto* window = screen.getComponent(i); window != &root && window->isShowing() && window->getPeer())
                return window;
        return nullptr;
    }
    SmartComponent root{"root"};
};

TEST(PresetBrowserOnDesktop, TheLoadersMenuOpensOnTheDesktopAndGoesWithIt)
{
    test::PresetTree tree;
    IPresetManager manager;
    manager.SetPresetBrowserController(manager.CreatePresetBrowserController(tree.DatabasePath(), {tree.Product()}));
    PresetBrowserController& controller = manager.GetPresetBrowserController();
    ASSERT_TRUE(test::PumpMessagesUntil([&] { return !controller.IsUpdatePending(); }));
    PresetDataId id;
    id.mPack = "Pads";
    id.mType = "Keys";
    id.mSoundDesigner = "Tester";
    id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
    for (const char* name : {"Alpha", "Beta"})
    {
        id.mName = name;
        ASSERT_GT(controller.UpdatePresetInDatabase(id, tree.Root() + "/Pads/" + name, 1600000000, true), 0);
    }
    manager.SetCurrentPresetId(id, false);

    DesktopRoot desktop;
    ASSERT_NE(desktop.root.getPeer(), nullptr);
    // JUCE's own menu, through the loader's click: its window comes up on the desktop. The loader
    // goes while it is open: the menu goes with it, its late answer finds nothing (ASan watches).
    auto loader = std::make_unique<PresetLoaderComponent>("loader", manager, PresetPopupMenu::kDisplayAll, true);
    loader->setBounds(10, 10, 120, 20);
    desktop.root.addAndMakeVisible(*loader);
    loader->mouseDown(MakeMouseEvent(*loader, {5, 5}));
    ASSERT_TRUE(PumpMessages(2000, [&] { return desktop.TopWindow() != nullptr; }));
    EXPECT_FALSE(loader->GetMenu().GetEntries().empty());
    loader.reset();
    EXPECT_TRUE(PumpMessages(3000, [&] { return desktop.TopWindow() == nullptr; }));
    // The menu's answer was posted before its window went: it has come once this has run.
    ASSERT_TRUE(testsupport::gui::PumpPostedMessages());
}

TEST(PresetBrowserOnDesktop, KeysTypedIntoTheSearchBar)
{
    DesktopRoot desktop;
    ASSERT_NE(desktop.root.getPeer(), nullptr);
    TextBox::STextBoxAttribute attributes;
    attributes.mEditable = true;
    SmartSearchBar bar("search", attributes);
    bar.SetRefreshDelay(50);
    bar.setBounds(10, 10, 200, 24);
    desktop.root.addAndMakeVisible(bar);
    bar.UpdateAfterChildrenLoading();
    SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void()>(bar, SmartSearchBar::kSearchChangedSignal));
    bar.GetEditor().grabKeyboardFocus();
    ASSERT_TRUE(PumpMessages(2000, [&] { return bar.GetEditor().hasKeyboardFocus(false); }));
    for (char character : std::string("Pad/x"))
        desktop.root.getPeer()->handleKeyPress(juce::KeyPress(character, juce::ModifierKeys(), character));
    EXPECT_TRUE(bar.isTimerRunning());
    EXPECT_TRUE(PumpMessages(2000, [&] { return !bar.isTimerRunning(); }));
    ASSERT_TRUE(testsupport::gui::PumpPostedMessages()); // the editor's change messages
    EXPECT_EQ(bar.GetText(), "Padx");
    ASSERT_FALSE(recorder.Events().empty());
    EXPECT_EQ(recorder.Events().back(), "SearchChanged()"); // the delayed one, after the last key
}

} // namespace PresetBrowserOnDesktop_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
