/*
 * Drives a toolbar solely through SetListener and direct calls to the buttons' mouse handlers,
 * without a window or message loop. Setting a listener gives the toolbar two buttons laid out for
 * its current size, setting another replaces them, and a null listener removes them. The listeners
 * append what they hear to a journal owned by the test, so the journal shows who was reached even
 * after a listener has been destroyed.
 */
#include "jucecorvanelib/src/widgets/general/DebugToolbar.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponentMover.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/tests/widgets/WidgetTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace {
namespace DebugToolbar_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::MakeMouseEvent;
using widgettest::JournalListener;

TEST(DebugToolbar, ListenerSwapsReplaceTheButtons)
{
    DebugToolbar toolbar;
    EXPECT_EQ(toolbar.getHeight(), 30);
    EXPECT_NE(toolbar.GetComponentMover(), nullptr);
    EXPECT_EQ(toolbar.GetComponentMover()->getName(), "Component Mover");
    EXPECT_TRUE(toolbar.GetButtons().empty());

    std::vector<std::string> journal;
    JournalListener first(journal);
    JournalListener second(journal);
    toolbar.setSize(1000, 40); // resized before the listener: the buttons take the new height
    toolbar.SetListener(&first);
    ASSERT_EQ(toolbar.GetButtons().size(), 2u);
    EXPECT_EQ(toolbar.GetButtons()[0]->getBounds(), juce::Rectangle<int>(550, 0, 100, 40));
    // The second button starts 2 pixels after the first one ends: 550 + 100 + 2 = 652.
    EXPECT_EQ(toolbar.GetButtons()[1]->getBounds(), juce::Rectangle<int>(652, 0, 100, 40));
    EXPECT_EQ(toolbar.GetButtons()[1]->getName(), "Rebuild_Button");

    toolbar.SetListener(&second);
    ASSERT_EQ(toolbar.GetButtons().size(), 2u);
    // Fetched after the swap, because a reference to a button of the first listener would not
    // outlive it.
    Button& save = *toolbar.GetButtons()[0];
    save.mouseEnter(MakeMouseEvent(save, {5, 5}));
    save.mouseDown(MakeMouseEvent(save, {5, 5}));
    save.mouseUp(MakeMouseEvent(save, {5, 5}));
    // Both listeners write to the same journal, so a count of 1 shows that the replaced one no
    // longer hears clicks; a count of 2 would mean both did.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Clicked Save_Button"), 1);
    EXPECT_TRUE(first.GetListenerName() == "journal");

    toolbar.SetListener(nullptr);
    EXPECT_TRUE(toolbar.GetButtons().empty());
}

TEST(DebugToolbar, ListenerDeletedBeforeTheToolbar)
{
    DebugToolbar toolbar;
    std::vector<std::string> journal;
    {
        // The inner scope ends the listener's life while the toolbar still has it set; the journal
        // lives outside and can still be read.
        JournalListener listener(journal);
        toolbar.SetListener(&listener);
    }
    // The dying listener left the buttons: a click reaches nobody.
    ASSERT_EQ(toolbar.GetButtons().size(), 2u);
    for (const auto& button : toolbar.GetButtons())
        EXPECT_TRUE(button->GetListeners().empty()) << button->getName();
    Button& save = *toolbar.GetButtons()[0];
    save.mouseDown(MakeMouseEvent(save, {5, 5}));
    save.mouseUp(MakeMouseEvent(save, {5, 5}));
    EXPECT_TRUE(journal.empty());

    toolbar.SetListener(nullptr);
    EXPECT_TRUE(toolbar.GetButtons().empty());
}

} // namespace

} // namespace DebugToolbar_test
} // namespace
