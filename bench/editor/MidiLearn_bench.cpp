// MIDI learn in the product's editor, built headless by the product's edit controller (the tests'
// stand-in of the module's, initialised with a host run loop) at the largest GUI size, in learn
// mode with every MIDI-assignable control given a controller, and painted on the software
// renderer (one pass clipped to what was asked to repaint, as a window repaints):
// - a refresh announcement (the record of parameter -1, as after a selection, save, delete or
//   import of a configuration) to every label recomputed and repainted;
// - a click on a knob to the learn dialog's first frame beside it (the dialog is closed again
//   between clicks, untimed).
// Median and p95 against 2 ms and a 60 Hz frame.
#include "basictools/tests/TestSupport.h"
#include "bench/support/EditorDragStage.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "jucecorvanelib/src/widgets/midi/ParamMidiAssignDialog.h"
#include "preampprocessor/tests/ProductController.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/VST3/JucedBaseView.h"
#include "wrapperlib/src/VST3/JucedViewComp.h"

#include "pluginterfaces/gui/iplugview.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace WL = Corvane::WrapperLib;
namespace JCL = Corvane::JuceCorvaneLib;
using benchsupport::Clock;

// "GUI Size": its last item, 150 %.
constexpr float kLargestSize = 1.0f;
// The channel strips' input gain knobs: the dialog opens beside each in turn.
const char* const kKnobs[] = {"Ch1 Input Gain", "Ch2 Input Gain"};
constexpr std::int32_t kControllersPerChannel = 128;

// HOME and XDG_DATA_HOME in a temporary folder while the stage lives: the controller's
// preferences, MIDI configurations and preset index go there.
struct STemporaryHome
{
    testsupport::TempDir mFolder;
    testsupport::ScopedEnv mHome{"HOME", mFolder.Path()};
    testsupport::ScopedEnv mData{"XDG_DATA_HOME", mFolder.Path() + "/data"};
};

struct SLearnStage
{
    SLearnStage()
    {
        // The controller finds its GUI and actions files when it is made.
        PluginTest::UseBundleResourcesAndScreen();
        mController = Steinberg::owned(new PluginTest::ProductController);
        if (mController->initialize(&mContext) != Steinberg::kResultOk)
        {
            mError = "the controller does not initialise";
            return;
        }
        SetParameter("GUI Size", kLargestSize);
        mView = mController->createView(Steinberg::Vst::ViewType::kEditor);
        WL::JucedViewComp* root = mController->GetViewComp();
        WL::JucedUIBuilder& builder = mController->GetUIBuilder(0);
        mDialog = builder.GetShared().mMidiAssignDialog;
        if (!mView || !root || !mDialog)
        {
            mError = "the editor or its learn dialog is not built: " + builder.GetLastError();
            return;
        }
        if (root->getWidth() != benchsupport::kLargestWidth)
        {
            mError = "the editor is not at its largest size";
            return;
        }
        for (const char* name : kKnobs)
            if (juce::Component* knob = builder.GetComponent(name))
                mKnobs.push_back(knob);
        if (mKnobs.size() != std::size(kKnobs))
        {
            mError = "a knob is missing";
            return;
        }
        AssignEveryAssignableParameter(*root);
        SetParameter("MIDI Assign", 1.0f);
        testsupport::gui::PumpPostedMessages();
        root->setCachedComponentImage(mDirty = new benchsupport::DirtyAreas(root->getWidth(), root->getHeight()));
        mImage = juce::Image(juce::Image::ARGB, root->getWidth(), root->getHeight(), true, juce::SoftwareImageType());
        mDirty->invalidateAll();
        Repaint();
    }
    ~SLearnStage()
    {
        if (WL::JucedViewComp* root = mController->GetViewComp(); root && mDirty)
            root->setCachedComponentImage(nullptr);
        if (mView)
            mView->release();
        mController->terminate();
        JCL::DisplayInfo::SetProvider({});
    }

    void SetParameter(const std::string& inName, float inValue)
    {
        std::uint32_t id = 0;
        if (mController->GetParamDescProxy().GetParamIdByName(0, inName, id))
            mController->SetParamFromX(WL::ChangeReason::kController, id, WL::ParamValue(inValue));
        else
            mError = "no parameter " + inName;
    }
    // Controllers 0, 1, ... of channel 1 to the editor's MIDI-assignable controls: every label
    // shows one.
    void AssignEveryAssignableParameter(juce::Component& inView)
    {
        std::set<std::uint32_t> ids;
        CollectAssignable(inView, ids);
        std::int32_t next = 0;
        for (const std::uint32_t id : ids)
        {
            mController->SetMIDICCAssigned(static_cast<std::int32_t>(id), next % kControllersPerChannel,
                                           next / kControllersPerChannel);
            ++next;
        }
        mAssigned = next;
    }
    static void CollectAssignable(juce::Component& inParent, std::set<std::uint32_t>& ioIds)
    {
        for (juce::Component* child : inParent.getChildren())
        {
            if (auto* view = dynamic_cast<JCL::DeclarativeUI::IViewControlled*>(child))
                for (std::size_t i = 0; i < view->GetNbParams(); ++i)
                {
                    const std::uint32_t id = view->GetParamIdFromIdx(static_cast<int>(i));
                    if (JCL::IParameterController* controller = view->GetParameterController(id))
                        if (controller->IsMidiAssignable())
                            ioIds.insert(id);
                }
            CollectAssignable(*child, ioIds);
        }
    }

    void Repaint() { mDirty->RepaintInto(mImage, *mController->GetViewComp()); }

    STemporaryHome mHome;
    Steinberg::IPtr<Vst3TestHost::RunLoop> mRunLoop = Steinberg::owned(new Vst3TestHost::RunLoop());
    Vst3TestHost::TestHostContext mContext{"midi learn bench", mRunLoop};
    Steinberg::IPtr<PluginTest::ProductController> mController;
    Steinberg::IPlugView* mView = nullptr;
    JCL::ParamMidiAssignDialog* mDialog = nullptr;
    std::vector<juce::Component*> mKnobs;
    std::int32_t mAssigned = 0;
    benchsupport::DirtyAreas* mDirty = nullptr; // owned by the view
    juce::Image mImage;
    std::string mError;
};

// Made by the first benchmark, ended while JUCE still runs.
std::unique_ptr<SLearnStage> sStage;

SLearnStage& Stage()
{
    if (!sStage)
        sStage = std::make_unique<SLearnStage>();
    return *sStage;
}

// The labels' components under the view that show a controller ("<n>[<channel>]").
int ShownLabels(juce::Component& inParent)
{
    int shown = 0;
    for (juce::Component* child : inParent.getChildren())
    {
        if (child->getName() == "MidiCCLabel" && child->isVisible())
            if (auto* label = dynamic_cast<JCL::DeclarativeUI::SmartComponent*>(child))
                shown += label->GetText().find('[') != std::string::npos ? 1 : 0;
        shown += ShownLabels(*child);
    }
    return shown;
}

void BM_LearnRefreshAnnouncement(benchmark::State& ioState)
{
    SLearnStage& stage = Stage();
    if (!stage.mError.empty())
    {
        ioState.SkipWithError(stage.mError.c_str());
        return;
    }
    std::uint8_t bytes[JCL::MidiAssignmentChangedInfo::kByteSize] = {};
    JCL::MidiAssignmentChangedInfo::Refresh().Write(bytes);
    WL::ParamValue record;
    record.SetData(bytes, sizeof bytes);
    std::vector<double> times;
    int repainted = 0;
    for (auto _ : ioState)
    {
        const auto start = Clock::now();
        // What the announcement does when it reaches the message thread.
        stage.mController->SetParamFromX(WL::ChangeReason::kController, JCL::kParamIdMidiAssignmentChanged, record);
        repainted = stage.mDirty->mAreas.getNumRectangles();
        stage.Repaint();
        times.push_back(benchsupport::MsSince(start));
        benchmark::ClobberMemory();
    }
    const int shown = ShownLabels(*stage.mController->GetViewComp());
    if (shown == 0 || shown != stage.mAssigned || repainted == 0)
    {
        ioState.SkipWithError("the labels did not show their controllers");
        return;
    }
    ioState.counters["labels"] = shown;
    benchsupport::SetTimeCounters(ioState, "", times);
}
BENCHMARK(BM_LearnRefreshAnnouncement)->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_LearnClickOpensTheDialog(benchmark::State& ioState)
{
    SLearnStage& stage = Stage();
    if (!stage.mError.empty())
    {
        ioState.SkipWithError(stage.mError.c_str());
        return;
    }
    std::vector<double> times;
    std::size_t click = 0;
    for (auto _ : ioState)
    {
        juce::Component& knob = *stage.mKnobs[click++ % stage.mKnobs.size()];
        const juce::MouseEvent event =
            testsupport::gui::MakeMouseEvent(knob, knob.getLocalBounds().getCentre().toFloat());
        const auto start = Clock::now();
        knob.mouseDown(event);
        knob.mouseUp(event);
        stage.Repaint();
        times.push_back(benchsupport::MsSince(start));
        benchmark::ClobberMemory();
        const bool shown = stage.mDialog->isVisible();
        stage.mController->HideMidiAssignDialog();
        stage.Repaint();
        if (!shown)
        {
            ioState.SkipWithError("the click did not open the learn dialog");
            return;
        }
    }
    benchsupport::SetTimeCounters(ioState, "", times);
}
BENCHMARK(BM_LearnClickOpensTheDialog)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sStage.reset();
    return 0;
}
