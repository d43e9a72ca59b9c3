// The bundle's editor opened, used and closed twenty times as the SDK's editor host does it: the
// window manager asks the window to close, and inside the window's event dispatch the host
// removes and releases the view, terminates the plug-in and unloads its module, then goes on
// dispatching. Each time the user flips a switch first; a handler or timer the plug-in left
// registered aborts the test host.

#include "preampprocessor/tests/PluginTestSupport.h"
#include "preampprocessor/tests/display/EditorInput.h"
#include "preampprocessor/tests/journeys/JourneyHarness.h"
#include "tools/vst3-testhost/EditorCloseCycle.h"

#include <string>

namespace {
namespace EditorOpenClose_journey {

using namespace PluginTest;
using Vst3TestHost::EditorCloseCycleOptions;
using Vst3TestHost::EditorWindow;

TEST(EditorOpenCloseJourney, TwentyOpeningsClosedByTheWindowManagerWithTheModuleUnloadedEachTime)
{
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
    Journeys::PrivateHome home;
    const Steinberg::Vst::ParamID phase = ContentIds::Of("Ch1PhaseReverse");
    constexpr int kCycles = 20;
    for (int cycle = 0; cycle < kCycles; ++cycle)
    {
        EditorCloseCycleOptions options;
        options.mRequest =
            cycle % 2 == 0 ? EditorWindow::CloseRequest::kDeleteWindow : EditorWindow::CloseRequest::kUnmap;
        SCOPED_TRACE("opening " + std::to_string(cycle));
        bool flipped = false;
        options.mWhileOpen = [&](EditorWindow& inEditor, Vst3TestHost::PluginHost& inHost,
                                 Vst3TestHost::RunLoop& inLoop) {
            Steinberg::Vst::IEditController* controller = inHost.GetController();
            const double before = controller->getParamNormalized(phase);
            FakeMouse mouse(inEditor, InputTakenBy(inLoop));
            mouse.Click(kPhaseSwitchX, kPhaseSwitchY);
            flipped = inLoop.RunUntil([&] { return controller->getParamNormalized(phase) != before; }, 5000);
        };
        std::string error;
        ASSERT_TRUE(Vst3TestHost::RunEditorCloseCycle(BundlePath(), options, error)) << error;
        EXPECT_TRUE(flipped) << "a click on the phase switch changed nothing";
    }
}

} // namespace EditorOpenClose_journey
} // namespace
