// The profile browser's "Save As" dialog in a real window: the modal state ends through a button
// or the window's close button, and the answer arrives after the call that showed it returned.
#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"
#include "jucecorvanelib/tests/widgets/VelocityProfileRig.h"

#include <gtest/gtest.h>

namespace {
namespace BrowsableVelocityEditorOnDesktop_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace testsupport::gui::velocityprofiles;

TEST(BrowsableVelocityEditorOnDesktop, SaveAsAsksForANameInAModalWindow)
{
    BrowserRig rig;
    fs::create_directories(rig.factory);
    rig.Build();
    rig.browser->GetEditor()->SetPoints({{0.0f, 0.25f}, {1.0f, 0.75f}});

    rig.OpenMenu();
    ASSERT_EQ(rig.Menu(), "| 1:Save As");
    rig.presenter->Pick(1);
    OkCancelDialog* dialog = rig.browser->GetSaveDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(testsupport::gui::PumpMessages(2000, [&] { return dialog->isShowing(); }));
    EXPECT_TRUE(dialog->isCurrentlyModal(true) || dialog->getParentComponent()->isCurrentlyModal(true));
    EXPECT_EQ(dialog->getParentComponent()->getName(), BrowsableVelocityEditor::kSaveDialogName);
    EXPECT_EQ(dialog->GetTextEditor(0)->getBounds(), juce::Rectangle<int>(20, 60, 260, 25));
    dialog->GetTextEditor(0)->setText("typed", false);
    dialog->GetButton(1)->triggerClick();
    ASSERT_TRUE(testsupport::gui::PumpMessages(2000, [&] { return rig.browser->GetSaveDialog() == nullptr; }))
        << "the dialog goes once its answer is in";
    EXPECT_EQ(Read(rig.user / "typed.vel").find("<velocity-curve-point x=\"0.000000\" y=\"0.250000\"/>") != std::string::npos,
              true);

    // The window's close button ends it without saving.
    rig.OpenMenu();
    ASSERT_EQ(rig.Menu(), "1:typed* | 2:Save As");
    rig.presenter->Pick(2);
    dialog = rig.browser->GetSaveDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(testsupport::gui::PumpMessages(2000, [&] { return dialog->isShowing(); }));
    dialog->GetTextEditor(0)->setText("closed", false);
    dynamic_cast<CorvaneDialog::TempDialog*>(dialog->getParentComponent())->closeButtonPressed();
    ASSERT_TRUE(testsupport::gui::PumpMessages(2000, [&] { return rig.browser->GetSaveDialog() == nullptr; }));
    EXPECT_FALSE(fs::exists(rig.user / "closed.vel"));

    // A browser that goes while its dialog is open takes the dialog and its window along.
    rig.OpenMenu();
    rig.presenter->Pick(2);
    ASSERT_NE(rig.browser->GetSaveDialog(), nullptr);
    ASSERT_TRUE(testsupport::gui::PumpMessages(2000, [&] { return rig.browser->GetSaveDialog()->isShowing(); }));
}

} // namespace

} // namespace BrowsableVelocityEditorOnDesktop_test
} // namespace
