// The voice-group manager's menu as JUCE shows it on a desktop: runs with an X server only (ctest
// label "needs-display", Xvfb). Its items and answers are tested headless through a recording
// presenter; here the combo box keeps its own presenter.
#include "jucecorvanelib/src/actions/GroupVoiceManager.h"
#include "jucecorvanelib/tests/actions/ActionsTestRig.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace GroupVoiceManagerOnDesktop_test {

namespace {

using namespace actionstest;
using Corvane::JuceCorvaneLib::GroupVoiceManager;
using testsupport::gui::PumpMessages;
using testsupport::gui::PumpPostedMessages;

// Voices 0 to 3 in groups 0, 0, 1, 1 (parameters 1 to 4, four groups each), combo boxes C0 to C3
// and edit buttons B0 to B3; the edited group is parameter 10. The view is a window on the desktop.
class GroupVoiceManagerOnDesktop : public ActionsTest
{
protected:
    void SetUp() override
    {
        ActionsTest::SetUp();
        const std::vector<std::string> groups{"1", "2", "3", "4"};
        std::string components;
        std::string voices;
        for (std::uint32_t voice = 0; voice < 4; ++voice)
        {
            mBuilder->AddParameter(voice + 1, std::to_string(voice + 1), voice < 2 ? 0.125f : 0.375f, groups);
            const std::string v = std::to_string(voice);
            const std::string y = std::to_string(voice * 20);
            components += "<combobox title='C" + v + "' param='" + std::to_string(voice + 1) +
                          "' show-popup='0' x='10' y='" + y + "' w='60' h='16'/><button title='B" + v +
                          "' x='80' y='" + y + "' w='20' h='16'/>";
            voices += "<children group_component='C" + v + "' edit_component='B" + v + "'/>";
        }
        mBuilder->AddParameter(10, "10", 0.0f, groups);
        ASSERT_TRUE(Build(components, "<groupvoicemanager title='g' param='10' nb-voices='4'>" + voices +
                                          "</groupvoicemanager>"))
            << mBuilder->GetLastError();
        mView->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mView->setVisible(true);
        ASSERT_TRUE(PumpMessages(2000, [&] { return mView->isShowing() && mView->getPeer() != nullptr; }));
        // JUCE closes a menu at once while none of the process's windows has the focus.
        mView->setWantsKeyboardFocus(true);
        mView->grabKeyboardFocus();
        ASSERT_TRUE(PumpMessages(2000, [&] { return mView->hasKeyboardFocus(true); }));
    }

    // The menu's window: the desktop component that is not the view, or null.
    juce::Component* MenuWindow() { return testsupport::gui::ShownWindowBesides(mView.get()); }

    // A click on voice 0's combo box through the window's peer, as the window system delivers
    // it; true once the menu's window is up.
    bool OpenMenu()
    {
        juce::Component* box = Component("C0");
        const juce::Point<float> onBox = mView->getLocalArea(box, box->getLocalBounds()).getCentre().toFloat();
        MouseAt(onBox, {});
        MouseAt(onBox, juce::ModifierKeys::leftButtonModifier);
        MouseAt(onBox, {});
        return PumpMessages(2000, [&] { return MenuWindow() != nullptr && MenuWindow()->getPeer() != nullptr; });
    }
    void MouseAt(juce::Point<float> inPosition, juce::ModifierKeys inModifiers)
    {
        mView->getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, inPosition, inModifiers,
                                           juce::MouseInputSource::defaultPressure,
                                           juce::MouseInputSource::defaultOrientation,
                                           juce::Time::currentTimeMillis());
    }
    void PressOnMenu(int inKey) { MenuWindow()->getPeer()->handleKeyPress(juce::KeyPress(inKey)); }
    GroupVoiceManager& Manager() { return *Action<GroupVoiceManager>("g"); }
};

// "#Assign To 1:G1 2:G2 | 5:Create New group": the header is skipped, the second key is G2.
TEST_F(GroupVoiceManagerOnDesktop, AGroupChosenInTheRealMenuMovesTheVoice)
{
    ASSERT_EQ(Manager().GetCurrentGroup(), 0);
    ASSERT_TRUE(OpenMenu());
    PressOnMenu(juce::KeyPress::downKey);
    PressOnMenu(juce::KeyPress::downKey);
    PressOnMenu(juce::KeyPress::returnKey);
    EXPECT_TRUE(PumpMessages(2000, [&] { return Manager().GetCurrentGroup() == 1; }));
    EXPECT_FLOAT_EQ(Value(1), 1.0f / 3.0f);
    EXPECT_TRUE(PumpMessages(2000, [&] { return MenuWindow() == nullptr; }));
}

TEST_F(GroupVoiceManagerOnDesktop, TheRealMenuDismissedChangesNothing)
{
    testsupport::gui::ScopedGuiLog log;
    ASSERT_TRUE(OpenMenu());
    PressOnMenu(juce::KeyPress::escapeKey);
    EXPECT_TRUE(PumpMessages(2000, [&] { return log.Contains("Assign Voice 0 to group -1"); }));
    EXPECT_TRUE(PumpMessages(2000, [&] { return MenuWindow() == nullptr; }));
    EXPECT_EQ(Manager().GetCurrentGroup(), 0);
    EXPECT_FLOAT_EQ(Value(1), 0.125f);
}

// The manager goes while its menu is open: the menu closes and its late answer finds nothing
// (ASan watches).
TEST_F(GroupVoiceManagerOnDesktop, TheRealMenuClosesWhenTheManagerGoes)
{
    ASSERT_TRUE(OpenMenu());
    testsupport::gui::ScopedGuiLog log;
    mBuilder.reset();
    EXPECT_TRUE(PumpMessages(3000, [&] { return MenuWindow() == nullptr; }));
    ASSERT_TRUE(PumpPostedMessages()); // the answer comes after the window has gone
    EXPECT_FALSE(log.Contains("Assign Voice"));
}

} // namespace

} // namespace GroupVoiceManagerOnDesktop_test
} // namespace
