// The edit controller and its GUI's missing-sample pop-up: the pop-up watches the slot's samples
// manager once the GUI is built, and a samples manager read again from the actions file replaces
// the old one in it, the old one leaving before it is deleted. Headless.

#include "wrapperlib/tests/editorview/EditorViewProduct.h"

#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "wrapperlib/src/GUI/SamplesManager.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {
namespace ControllerSampleMissingPopup_test {

namespace {

using namespace Corvane;
using namespace Corvane::WrapperLib;
using JuceCorvaneLib::ISamplesManager;
using JuceCorvaneLib::SampleMissingPopup;

// Follows one missing sample from the samples manager to a row in the GUI's pop-up, then has the
// controller read its actions again and repeats the report with the new manager. The fixture
// writes the product's files and an actions file before the controller is initialised, since
// initialising already creates the first manager. The whole scenario runs as one job on the
// message thread, while the test's thread waits. Pointers to a manager are valid only until the
// next reading of the actions.
constexpr const char* kProduct = "SamplePopupView";

// Makes one parameter line that differs from the others only in name and extra attributes. The
// attributes are pasted in as they are, so the caller must pass them already quoted, as in
// is_file_indexer="1".
std::string Internal(const std::string& inName, const std::string& inAttributes)
{
    return "<param name=\"" + inName + "\" processor_instance=\"P\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" " +
           inAttributes + "/>\n";
}

// The two labels fill the pop-up exactly: 60 and 80 pixels make its height of 140. The Ok button
// is nested in the lower one.
std::string Gui()
{
    return "<rootnode><constants>"
           "<string name='BROWSER_INFOS_CONTAINER_BG_COLOR' value='FF202020'/>"
           "<string name='BROWSER_FONT' value='NoSuchFont.ttf'/>"
           "<string name='BROWSER_GLOB_COLOR_1' value='FFEEEEEE'/>"
           "<string name='BROWSER_INFOS_CONTAINER_BG_2' value='FF404040'/>"
           "<double name='BROWSER_INFO_FONTSIZE_TEXT' value='14'/>"
           "<double name='BROWSER_FONTSIZE_TITLE_2' value='18'/>"
           "</constants><components x='0' y='0' w='800' h='600'>"
           "<sample-missing-popup title='SampleMissingPopup' x='100' y='100' w='600' h='140'>"
           "<label title='SampleMissingPopup Top' x='0' y='0' w='600' h='60'/>"
           "<label title='SampleMissingPopup Bottom' x='0' y='60' w='600' h='80'>"
           "<button title='SampleMissingPopup Ok Button' x='250' y='20' w='100' h='40'/></label>"
           "</sample-missing-popup></components></rootnode>";
}

// The using-declaration puts CreateAndAddAllParamActions in the public part, so the fixture can
// trigger a second reading directly.
class TestController final : public BaseController
{
public:
    TestController() : BaseController(kProduct) {}
    using BaseController::CreateAndAddAllParamActions;
};

class ControllerSampleMissingPopup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The widgets and dialogs must be registered before a view is created, because the builder
        // has to know the elements that the GUI description names.
        JuceCorvaneLib::RegisterGeneralWidgets();
        JuceCorvaneLib::RegisterDialogs();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its folder joins the resources path and before initialize reads it. The names
        // Folder, Sample and SamplePath must match the parameters declared in mProduct.
        std::ofstream(mActionsFolder.Path() + "/" + kProduct + "_actions.xml")
            << "<rootnode><samplesmanager><indexer param=\"Folder\"/>"
               "<sample param=\"Sample\" processor_param=\"SamplePath\"/></samplesmanager></rootnode>";
        Resources::getInstance()->AddNewResourcesPath(mActionsFolder.Path() + "/");
        mController = Steinberg::owned(new TestController);
        ASSERT_EQ(mController->initialize(nullptr), Steinberg::kResultOk);
        ASSERT_NE(mController->GetSamplesManager(0), nullptr);
    }

    void TearDown() override
    {
        // The view stays null if the scenario stopped before creating it; an open one has to go
        // before the controller is terminated.
        if (mView != nullptr)
            mView->release();
        mController->terminate();
    }

    // Points slot 0's sample at a file that does not exist; the manager reports it at its check.
    void MissSample()
    {
        // The manager is fetched anew on each call, because the scenario replaces it between the
        // two calls.
        SamplesManager& samples = *mController->GetSamplesManager(0);
        samples.SetSampleFromPath(mActionsFolder.Path() + "/gone/kick.wav", SampleId(), true);
        samples.RefreshListeners();
    }

    // The actions file declares a single sample, so index 0 is the one; at() throws if the list is
    // empty instead of reading past its end.
    std::uint32_t SampleId() { return mController->GetSamplesManager(0)->GetSampleParamIds().at(0); }

    // Without a host run loop the controller's own thread is JUCE's message thread: the scenario
    // runs there, as the GUI's own calls do, instead of racing its timers from the test's thread.
    void ReplacingScenario()
    {
        EXPECT_EQ(mController->GetSampleMissingPopup(), nullptr) << "no GUI yet";
        mController->CreateAndAddAllParamActions(0, kProduct); // read without a GUI: nothing to tell
        ASSERT_NE(mController->GetSamplesManager(0), nullptr);

        mView = mController->createView(Steinberg::Vst::ViewType::kEditor);
        ASSERT_NE(mView, nullptr);
        SampleMissingPopup* popup = mController->GetSampleMissingPopup();
        ASSERT_NE(popup, nullptr);
        // This pointer is compared here only; the second reading below deletes the manager behind
        // it.
        SamplesManager* old = mController->GetSamplesManager(0);
        EXPECT_EQ(popup->GetSamplesManagers(), std::vector<ISamplesManager*>({old})) << "the build registers it";
        MissSample();
        // One row must exist now, or the later check that the rows are empty would hold trivially.
        ASSERT_EQ(popup->GetRows().size(), 1u);
        EXPECT_TRUE(popup->isVisible());

        mController->CreateAndAddAllParamActions(0, kProduct);
        SamplesManager* replacement = mController->GetSamplesManager(0);
        ASSERT_NE(replacement, nullptr);
        EXPECT_EQ(popup->GetSamplesManagers(), std::vector<ISamplesManager*>({replacement}))
            << "the deleted manager left the pop-up, the new one is watched";
        // The link has two ends: the pop-up lists the manager, checked above, and the manager
        // lists the pop-up as a listener.
        EXPECT_EQ(replacement->mListeners.count(popup), 1u);
        EXPECT_TRUE(popup->GetRows().empty()) << "the old manager's row went with it";

        MissSample();
        EXPECT_EQ(popup->GetRows().size(), 1u) << "the new manager's reports reach the pop-up";
    }

    // Declared first, so it is built before the controller reads its files and destroyed after the
    // controller is gone. Three internal parameters stand beside Gain: the indexed folder, the
    // sample object and the path that belongs to it.
    test::EditorViewProduct mProduct{
        kProduct,
        test::ContentText(R"(<param name="Gain" processor_instance="P" processor_paramname="gain"/>)",
                          Internal("Folder", "transmittedtoprocessor=\"0\" is_file_indexer=\"1\"") +
                              Internal("Sample", "transmittedtoprocessor=\"0\" is_audio_sample_object=\"1\"") +
                              Internal("SamplePath", "is_audio_sample_path=\"1\"")),
        Gui()};
    testsupport::TempDir mActionsFolder;
    test::OneDisplay mDisplay;
    Steinberg::IPtr<TestController> mController;
    Steinberg::IPlugView* mView = nullptr;
};

TEST_F(ControllerSampleMissingPopup, ReadingTheSamplesManagerAgainReplacesItInThePopup)
{
    // A fatal assertion inside the scenario only returns from the scenario; the failure is still
    // recorded and TearDown still runs.
    ASSERT_TRUE(MessageThread::RunAndWait([this] { ReplacingScenario(); }));
}

} // namespace

} // namespace ControllerSampleMissingPopup_test
} // namespace
