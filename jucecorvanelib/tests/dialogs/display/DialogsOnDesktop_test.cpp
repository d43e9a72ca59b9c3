// Dialog windows and the missing-sample pop-up's chooser on a real desktop (label
// "needs-display", Xvfb): modal runs end through the message loop, never a nested one.
#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"
#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"

#include "../SampleMissingPopupFixture.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
namespace DialogsOnDesktop_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::BuiltView;
using testsupport::gui::PumpMessages;
using testsupport::gui::PumpPostedMessages;
using testsupport::gui::SignalRecorder;

// An upper limit for one wait, in milliseconds; PumpMessages gets it together with the condition
// that ends the wait.
constexpr int kWaitMs = 2000;

// An OK/cancel dialog with one name editor, on the heap as a caller keeps it.
struct ModalRig
{
    // The callbacks capture this, so a rig must stay where it was constructed. Listening starts
    // here, before Show, so that the first "IsVisible" is recorded too.
    ModalRig()
        : mDialog(std::make_unique<OkCancelDialog>("ask", "Name it", [this](CorvaneDialog* inDialog) {
              mNameInOk = inDialog->GetAttributeValue("name");
              return true;
          }, "", ""))
    {
        mDialog->SetDescription("Name it", 50);
        mDialog->AddTextEditor("name", "", "first", 25, 32, [](CorvaneDialog*) { return true; }, false);
        mSignals.Listen<void()>(*mDialog, "ButtonClosePressed");
        mSignals.Listen<void()>(*mDialog, "IsVisible");
        mSignals.Listen<void()>(*mDialog, "IsNotVisible");
    }

    // Returns while the dialog is still open; the result arrives later through the callback. A
    // failed ASSERT_TRUE leaves only this function, not the test that called it.
    void Show()
    {
        ASSERT_TRUE(mDialog->ShowModal([this](int inResult) {
            mResult = inResult;
            // Notes whether the dialog had already let go of its window when the result was
            // delivered, so that a callback may show or delete the dialog's surroundings without a
            // window in between.
            mWindowGoneInCallback = !mDialog->IsShown();
        }));
        ASSERT_TRUE(mDialog->GetWindow()->isCurrentlyModal());
    }

    bool WaitForResult() { return PumpMessages(kWaitMs, [this] { return mResult.has_value(); }); }

    std::unique_ptr<OkCancelDialog> mDialog;
    SignalRecorder mSignals;
    // Optional because 0 is a real result; an empty value means that no callback has run.
    std::optional<int> mResult;
    std::string mNameInOk;
    bool mWindowGoneInCallback = false;
};

// Each block uses a new rig, so signals and results from one way of closing cannot leak into the
// next. The codes are -1 for the close button, 0 for Escape or Cancel and 1 for OK.
TEST(DialogsOnDesktop, ModalRunsEndWithTheirResultCodes)
{
    {
        ModalRig rig;
        rig.Show();
        rig.mDialog->GetWindow()->closeButtonPressed();
        ASSERT_TRUE(rig.WaitForResult());
        EXPECT_EQ(*rig.mResult, -1) << "the close button";
        EXPECT_TRUE(rig.mWindowGoneInCallback);
        EXPECT_EQ(rig.mSignals.Events(),
                  std::vector<std::string>({"IsVisible()", "ButtonClosePressed()", "IsNotVisible()"}));
        EXPECT_EQ(rig.mDialog->GetAttributeValue("name"), "first") << "values collected before the callback";
    }
    {
        ModalRig rig;
        rig.Show();
        // The call goes through juce::Component, where keyPressed is public, and virtual dispatch
        // still reaches the window's own handling.
        static_cast<juce::Component*>(rig.mDialog->GetWindow())->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
        ASSERT_TRUE(rig.WaitForResult());
        EXPECT_EQ(*rig.mResult, 0) << "Escape hides the window";
        // Unlike the close button, Escape sends no "ButtonClosePressed".
        EXPECT_EQ(rig.mSignals.Events(), std::vector<std::string>({"IsVisible()", "IsNotVisible()"}));
    }
    {
        ModalRig rig;
        rig.Show();
        // Changes the editor from its initial "first", so finding "second" in the OK callback
        // proves that values were collected after the edit and before the callback.
        rig.mDialog->GetTextEditor(0)->setText("second", false);
        // triggerClick posts the click, so nothing has happened yet when it returns; the wait
        // below delivers both the click and the result.
        rig.mDialog->GetButton(1)->triggerClick();
        ASSERT_TRUE(rig.WaitForResult());
        EXPECT_EQ(*rig.mResult, 1) << "OK";
        EXPECT_EQ(rig.mNameInOk, "second") << "the OK callback reads the collected values";
    }
    {
        ModalRig rig;
        rig.Show();
        rig.mDialog->textEditorEscapeKeyPressed(*rig.mDialog->GetTextEditor(0));
        ASSERT_TRUE(rig.WaitForResult());
        EXPECT_EQ(*rig.mResult, 0) << "Escape in an editor clicks Cancel";
    }
}

TEST(DialogsOnDesktop, ASecondShowingAndADestructionWhileShown)
{
    ModalRig rig;
    rig.Show();
    CorvaneDialog::TempDialog* window = rig.mDialog->GetWindow();
    // A dialog has at most one window at a time. Both calls return false while it is shown, and
    // the callback passed here is dropped, not queued.
    EXPECT_FALSE(rig.mDialog->ShowModal([](int) { ADD_FAILURE() << "an ignored showing calls nothing"; }));
    EXPECT_FALSE(rig.mDialog->ShowNonModal());
    EXPECT_EQ(rig.mDialog->GetWindow(), window) << "the running window stays";

    juce::Component content;
    content.setSize(100, 20);
    rig.mDialog->SetContentComponent(&content, [] {});
    // Destroys the dialog while its modal window is open. The rig's result callback uses mDialog,
    // which is now null, so a late delivery would crash as well as set a result.
    rig.mDialog.reset(); // as when the editor closes under it
    // Gives anything still queued the chance to arrive before the checks that nothing did.
    ASSERT_TRUE(PumpPostedMessages());
    EXPECT_FALSE(rig.mResult.has_value()) << "a deleted dialog delivers nothing";
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // The dialog only borrows its content component: it detaches it on destruction, and the caller
    // keeps ownership.
    EXPECT_EQ(content.getParentComponent(), nullptr) << "the content survives its dialog";
}

class XmlDialogOnDesktop : public ::testing::Test
{
protected:
    // The reset comes first, so the registrations that the XML build needs are made on a fresh
    // state.
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        RegisterGeneralWidgets();
        RegisterDialogs();
    }
};

TEST_F(XmlDialogOnDesktop, ANonModalDialogClosesOneLoopTurnAfterItsWindowHides)
{
    BuiltView view;
    ASSERT_TRUE(view.Build("<dialog title='Note' window-title='Note' modal='0' darkening-parent='1'"
                           " x='0' y='0' w='200' h='100'/>"))
        << view.Error();
    auto* dialog = view.Get<CorvaneDialog>("Note");
    ASSERT_NE(dialog, nullptr);
    // Starts ticked, so the "0" read after closing can only come from the later change.
    dialog->AddToggleButton("keep", "Keep", true, 20, [](CorvaneDialog*) { return true; });
    SignalRecorder signals;
    signals.Listen<void()>(*dialog, "ButtonClosePressed");
    signals.Listen<void()>(*dialog, "IsNotVisible");

    dialog->OpenComponent(std::string());
    ASSERT_TRUE(dialog->IsShown());
    EXPECT_TRUE(dialog->GetWindow()->isVisible());
    EXPECT_FALSE(dialog->GetWindow()->isCurrentlyModal());
    EXPECT_TRUE(dialog->GetTransparentPanel().isVisible()) << "the panel covers the editor";
    EXPECT_EQ(dialog->GetTransparentPanel().getBounds(), view.View().getLocalBounds());
    CorvaneDialog::TempDialog* window = dialog->GetWindow();
    dialog->OpenComponent(std::string());
    EXPECT_EQ(dialog->GetWindow(), window) << "\"OpenComponent\" while shown is ignored";

    dialog->GetToggleButton(0)->setToggleState(false, juce::dontSendNotification);
    // Closing happens in two steps: the signal, the hiding and the collecting of values take place
    // inside this call, while the window's removal, "IsNotVisible" and the hiding of the panel
    // wait for the message loop.
    dialog->CloseComponent(std::string());
    EXPECT_EQ(signals.Events(), std::vector<std::string>({"ButtonClosePressed()"})) << "at once";
    EXPECT_TRUE(dialog->IsShown()) << "the hidden window goes one turn later";
    EXPECT_EQ(dialog->GetAttributeValue("keep"), "0") << "collected when the window hid";
    // Until this turn has run the dialog still counts as shown, and opening it again is ignored in
    // that state, so the wait has to come before the reopening below.
    ASSERT_TRUE(PumpMessages(kWaitMs, [&] { return !dialog->IsShown(); }));
    EXPECT_EQ(signals.Events(), std::vector<std::string>({"ButtonClosePressed()", "IsNotVisible()"}));
    EXPECT_FALSE(dialog->GetTransparentPanel().isVisible());

    dialog->OpenComponent(std::string());
    EXPECT_TRUE(dialog->IsShown()) << "shown again in a new window";
    EXPECT_TRUE(dialog->GetTransparentPanel().isVisible());
}

TEST_F(XmlDialogOnDesktop, ThePopupGoesWhileItsNativeChooserIsOpen)
{
    // Declared before the view and therefore destroyed after it, so the pop-up can unregister from
    // a living manager.
    dialogtest::FakeSamplesManager manager({1});
    auto view = std::make_unique<BuiltView>(800, 600);
    dialogtest::SetStyleConstants(*view);
    ASSERT_TRUE(view->Build(dialogtest::PopupXml())) << view->Error();
    auto* popup = view->Get<SampleMissingPopup>("SampleMissingPopup");
    ASSERT_NE(popup, nullptr);
    popup->AddSamplesManager(&manager);
    // Reports to the pop-up directly, which creates the row for id 1 just as a manager's own
    // report would.
    popup->OnSampleChanged(1, 2, "/nowhere/kick.wav");
    popup->LocateSample(1, "/nowhere/kick.wav");
    EXPECT_TRUE(popup->IsChoosing()) << "the chooser runs on its own, not inside the call";
    // Lets the chooser's pending messages run, so that the view is then destroyed with the chooser
    // under way.
    ASSERT_TRUE(PumpPostedMessages());
    view.reset(); // the editor closes with the chooser open
    // Any answer from the abandoned chooser would arrive in this turn. None may reach the manager,
    // and the destroyed pop-up must have left its listener set.
    ASSERT_TRUE(PumpPostedMessages());
    EXPECT_TRUE(manager.mGiven.empty());
    EXPECT_TRUE(manager.mListeners.empty());
}

} // namespace

} // namespace DialogsOnDesktop_test
} // namespace
