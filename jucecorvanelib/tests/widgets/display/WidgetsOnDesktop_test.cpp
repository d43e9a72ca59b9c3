// Widgets on a real desktop: runs with an X server only (ctest label "needs-display", Xvfb).
#include "jucecorvanelib/src/widgets/general/ATopLevelComponent.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include "DesktopRoot.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
namespace WidgetsOnDesktop_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PumpMessages;
using testsupport::gui::XmlSnippet;

// A 200 x 100 root window; a press is a move, a click and a release at one place.
struct DesktopRoot : widgettest::DesktopRoot
{
    DesktopRoot() : widgettest::DesktopRoot(200, 100) {}

    void Press(juce::Point<float> inPosition)
    {
        MouseAt(inPosition, {});
        MouseAt(inPosition, juce::ModifierKeys::leftButtonModifier);
        MouseAt(inPosition, {});
        testsupport::gui::PumpPostedMessages(); // whatever the press posted has run
    }
};

TEST(WidgetsOnDesktop, PressesGoThroughThePeersHitTest)
{
    DesktopRoot desktop;
    ASSERT_NE(desktop.root.getPeer(), nullptr);
    Button opaque("opaque", true);
    opaque.setBounds(10, 10, 40, 40);
    opaque.SetBackgroundColour(juce::Colours::grey);
    Button clear("clear", true); // transparent, alpha hit test on: clicks pass through
    clear.setBounds(100, 10, 40, 40);
    desktop.root.addAndMakeVisible(opaque);
    desktop.root.addAndMakeVisible(clear);

    desktop.Press({30, 30});
    EXPECT_TRUE(opaque.GetToggleState());
    desktop.Press({120, 30});
    EXPECT_FALSE(clear.GetToggleState());
    clear.SetIgnoreAlphaOnHitTest(true);
    desktop.Press({120, 30});
    EXPECT_TRUE(clear.GetToggleState());
}

TEST(WidgetsOnDesktop, OverlayTakesTheFocusAndClosesOnEscape)
{
    DesktopRoot desktop;
    ATopLevelComponent overlay("pop", false, true, true, false);
    overlay.setSize(80, 40);
    desktop.root.addChildComponent(overlay);
    overlay.UpdateAfterChildrenLoading();
    overlay.OpenComponent({});
    EXPECT_TRUE(PumpMessages(2000, [&] { return overlay.hasKeyboardFocus(false); }));
    desktop.root.getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_FALSE(overlay.GetBackdrop().isVisible());

    // A resize while shown centres it again and resizes the backdrop.
    overlay.OpenComponent({});
    desktop.root.setSize(300, 100);
    overlay.setSize(100, 40);
    EXPECT_EQ(overlay.getPosition(), juce::Point<int>(100, 30));
    EXPECT_EQ(overlay.GetBackdrop().getWidth(), 300);
}

TEST(WidgetsOnDesktop, TheBubbleGoesOnTheDesktopAndFadesOut)
{
    DesktopRoot desktop;
    SmartComponent target("target");
    target.setBounds(20, 20, 40, 20);
    desktop.root.addAndMakeVisible(target);
    Tooltip bubble;
    bubble.ShowText(&target, "Gain: 3 dB");
    EXPECT_TRUE(bubble.isOnDesktop());
    EXPECT_TRUE(bubble.isVisible());
    EXPECT_TRUE(bubble.isAlwaysOnTop());
    bubble.HideAfter(10);
    EXPECT_TRUE(PumpMessages(3000, [&] { return !bubble.isVisible(); }));
    bubble.ShowText(&target, "again");
    EXPECT_TRUE(bubble.isVisible());
    EXPECT_EQ(bubble.getAlpha(), 1.0f);
    bubble.removeFromDesktop();
}

// The global mouse listener: a press anywhere else ends the editing of a text box, and the
// editor's focus loss commits what was typed.
TEST(WidgetsOnDesktop, PressOutsideAnEditedTextBoxEndsTheEditing)
{
    DesktopRoot desktop;
    ASSERT_NE(desktop.root.getPeer(), nullptr);
    TextBox::STextBoxAttribute attributes;
    attributes.mEditable = true;
    attributes.mImmediateTextUpdate = false;
    attributes.mFocusedBorderColour = juce::Colours::red;
    TextBox box("box", attributes);
    box.setBounds(10, 10, 120, 24);
    desktop.root.addAndMakeVisible(box);
    box.UpdateAfterChildrenLoading();

    desktop.Press({20.0f, 20.0f});
    PumpMessages(200, [&] { return box.HasEditorFocus(); });
    ASSERT_TRUE(box.HasEditorFocus());
    EXPECT_EQ(box.GetCurrentBorderColour(), juce::Colours::red);
    box.GetEditor().insertTextAtCaret("typed");
    EXPECT_EQ(box.GetCommittedText(), "");

    desktop.Press({150.0f, 80.0f});
    PumpMessages(200, [&] { return !box.HasEditorFocus(); });
    EXPECT_FALSE(box.HasEditorFocus());
    EXPECT_EQ(box.GetCurrentBorderColour(), box.GetNormalBorderColour());
    EXPECT_EQ(box.GetCommittedText(), "typed");
}

// The combo box's own menu (JUCE's, shown asynchronously) with icon items.
struct MenuFixture
{
    MenuFixture()
    {
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DeclarativeUI::IViewControlled::kNoParamId;
        };
        shared.AddParameter(kMenuParam, "Size", 0.0f, {"small", "medium", "large"});
        XmlSnippet snippet("<combobox param=\"7\" uses-icon=\"1\" bg-active-color=\"FF00FF00\"/>");
        combobox.reset(Combobox::Create(snippet.Root(), "size", shared.mShared));
        combobox->setBounds(10, 10, 80, 20);
        desktop.root.addAndMakeVisible(*combobox);
        shared.mTable.ClearRecords();
    }

    // The menu's window: the desktop component that is not the root.
    juce::Component* MenuWindow() { return testsupport::gui::ShownWindowBesides(&desktop.root); }

    bool OpenMenu()
    {
        combobox->mouseDown(MakeMouseEvent(*combobox, {5, 5}));
        return PumpMessages(2000, [&] { return MenuWindow() != nullptr && MenuWindow()->getPeer() != nullptr; });
    }

    static constexpr std::uint32_t kMenuParam = 7;
    DesktopRoot desktop;
    MinimalShared shared;
    std::unique_ptr<Combobox> combobox;
};

TEST(WidgetsOnDesktop, ComboboxMenuChoiceWritesTheParameter)
{
    MenuFixture fixture;
    ASSERT_TRUE(fixture.OpenMenu());
    juce::ComponentPeer* menu = fixture.MenuWindow()->getPeer();
    for (int step = 0; step < 3; ++step) // the header is skipped: item 1, 2, then 3
        menu->handleKeyPress(juce::KeyPress(juce::KeyPress::downKey));
    menu->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(PumpMessages(2000, [&] { return !fixture.shared.mTable.GetWritesOf(MenuFixture::kMenuParam).empty(); }));
    ASSERT_EQ(fixture.shared.mTable.GetWritesOf(MenuFixture::kMenuParam).size(), 1u);
    EXPECT_FLOAT_EQ(fixture.shared.mTable.GetWritesOf(MenuFixture::kMenuParam)[0].mValue, 1.0f);
    EXPECT_EQ(fixture.combobox->GetText(), "large");
    EXPECT_TRUE(PumpMessages(2000, [&] { return fixture.MenuWindow() == nullptr; }));
}

// The combo box goes while its menu is open: the menu goes with it, and its late answer, which
// owns the icon items, touches nothing that is gone (ASan watches).
TEST(WidgetsOnDesktop, ComboboxDestroyedWhileItsMenuIsOpen)
{
    MenuFixture fixture;
    ASSERT_TRUE(fixture.OpenMenu());
    fixture.combobox.reset();
    EXPECT_TRUE(PumpMessages(3000, [&] { return fixture.MenuWindow() == nullptr; }));
    // The menu's answer was posted before its window went: it has come once this has run.
    ASSERT_TRUE(testsupport::gui::PumpPostedMessages());
    EXPECT_TRUE(fixture.shared.mTable.GetWritesOf(MenuFixture::kMenuParam).empty());
}

} // namespace

} // namespace WidgetsOnDesktop_test
} // namespace
