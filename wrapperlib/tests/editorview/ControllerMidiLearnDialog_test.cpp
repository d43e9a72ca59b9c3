// The edit controller's view opens the GUI description's MIDI learn dialog beside the control that
// was clicked in learn mode, refreshes it without opening for a disabled control, and closes it on
// request and when learn mode ends. Headless.

#include "wrapperlib/tests/editorview/EditorViewProduct.h"

#include "jucecorvanelib/src/widgets/midi/ParamMidiAssignDialog.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/JucedBaseView.h"
#include "wrapperlib/src/VST3/JucedViewComp.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace ControllerMidiLearnDialog_test {

namespace {

using namespace Corvane;
using namespace Corvane::WrapperLib;
using JuceCorvaneLib::ParamMidiAssignDialog;

// Clicks are simulated by telling the controller which parameter was selected last and from which
// component, and the tests then look at the dialog that the GUI description placed among the
// builder's shared components. The fixture opens a view, adds a plain component as the clicked
// control and switches learn mode on through its parameter. Each test therefore starts in learn
// mode with the dialog closed, and one that needs it off must switch it off itself.
constexpr const char* kProduct = "LearnView";

class TestController final : public BaseController
{
public:
    TestController() : BaseController(kProduct) {}
};

class ControllerMidiLearnDialog : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The files are written once for the whole suite, while controller and view are new for
        // each test. The dialog element under sharedcomponents is what SetUp later finds as
        // mMidiAssignDialog, and Gain is marked as assignable.
        sProduct = std::make_unique<test::EditorViewProduct>(
            kProduct,
            test::ContentText(
                R"(<param name="Gain" processor_instance="P" processor_paramname="gain" midiassignable="1"/>)"),
            "<rootnode><sharedcomponents><dialog_midi_assign/></sharedcomponents>"
            "<components x='0' y='0' w='800' h='600'><label title='Title' x='0' y='0' w='800' h='20'/>"
            "</components></rootnode>");
    }
    static void TearDownTestSuite() { sProduct.reset(); }

    void SetUp() override
    {
        mController = Steinberg::owned(new TestController);
        ASSERT_EQ(mController->initialize(nullptr), Steinberg::kResultOk);
        ASSERT_TRUE(mController->GetParamDescProxy().GetParamIdByName(0, "Gain", mGain));
        mView = mController->createView(Steinberg::Vst::ViewType::kEditor);
        ASSERT_NE(mView, nullptr);
        mDialog = mController->GetUIBuilder(0).GetShared().mMidiAssignDialog;
        ASSERT_NE(mDialog, nullptr);
        // The control sits well inside the 800 x 600 GUI, which leaves room for the dialog on its
        // left and above it. With the root unscaled at the origin, gaps of 20 put the dialog's
        // right edge at 380 and its bottom edge at 280.
        mAnchor.setBounds(400, 300, 40, 40);
        mController->GetViewComp()->addAndMakeVisible(mAnchor);
        SetLearnMode(1.0f);
    }
    void TearDown() override
    {
        // The view is null when SetUp stopped before creating it. Otherwise the control, a member
        // of the fixture, leaves the root component while the view is still open, because
        // GetViewComp is needed to reach that root.
        if (mView)
        {
            mController->GetViewComp()->removeChildComponent(&mAnchor);
            mView->release();
        }
        mController->terminate();
    }

    // Changes the mode as a controller change of the "MIDI Assign" parameter and then delivers the
    // posted messages, so the dialog has reacted by the time this returns. A failed assertion in
    // here leaves only this helper, not the test that called it.
    void SetLearnMode(float inValue)
    {
        std::uint32_t id = 0;
        ASSERT_TRUE(mController->GetParamDescProxy().GetParamIdByName(0, "MIDI Assign", id));
        mController->SetParamFromX(ChangeReason::kController, id, ParamValue(inValue));
        testsupport::gui::PumpPostedMessages();
    }

    static inline std::unique_ptr<test::EditorViewProduct> sProduct;
    test::OneDisplay mDisplay;
    Steinberg::IPtr<TestController> mController;
    Steinberg::IPlugView* mView = nullptr;
    ParamMidiAssignDialog* mDialog = nullptr;
    juce::Component mAnchor;
    std::uint32_t mGain = 0;
};

TEST_F(ControllerMidiLearnDialog, AClickInLearnModeOpensTheDialogBesideTheControl)
{
    ASSERT_FALSE(mDialog->isVisible());
    mController->SetLastSelectedParameterId(mGain, false, &mAnchor);
    EXPECT_TRUE(mDialog->isVisible());
    EXPECT_EQ(mDialog->GetParamIdShown(), mGain);
    EXPECT_EQ(mDialog->GetParamNameLabel().getText(), "Gain");
    EXPECT_EQ(mDialog->GetStatusLabel().getText(), "UNASSIGNED");
    // Left of and above the control, its edges 20 pixels away.
    EXPECT_EQ(mAnchor.getScreenX() - mDialog->getScreenBounds().getRight(), 20);
    EXPECT_EQ(mAnchor.getScreenY() - mDialog->getScreenBounds().getBottom(), 20);

    mController->HideMidiAssignDialog();
    EXPECT_FALSE(mDialog->isVisible());
}

TEST_F(ControllerMidiLearnDialog, ADisabledControlRefreshesTheDialogWithoutOpeningIt)
{
    // Only the enabled state differs from the opening test: the name and id are still taken over,
    // but the dialog stays hidden.
    mAnchor.setEnabled(false);
    mController->SetLastSelectedParameterId(mGain, false, &mAnchor);
    EXPECT_FALSE(mDialog->isVisible());
    EXPECT_EQ(mDialog->GetParamIdShown(), mGain);
    EXPECT_EQ(mDialog->GetParamNameLabel().getText(), "Gain");
}

TEST_F(ControllerMidiLearnDialog, OutsideLearnModeNothingOpensAndItsEndClosesTheDialog)
{
    // SetUp left learn mode on, so it has to be ended before the first click.
    SetLearnMode(0.0f);
    mController->SetLastSelectedParameterId(mGain, false, &mAnchor);
    EXPECT_FALSE(mDialog->isVisible());

    SetLearnMode(1.0f);
    mController->SetLastSelectedParameterId(mGain, false, &mAnchor);
    // Fatal on purpose: if the dialog had never opened, the closing check below would pass without
    // proving anything.
    ASSERT_TRUE(mDialog->isVisible());
    SetLearnMode(0.0f);
    EXPECT_FALSE(mDialog->isVisible());
}

} // namespace

} // namespace ControllerMidiLearnDialog_test
} // namespace
