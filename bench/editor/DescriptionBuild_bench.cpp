// The build of a GUI description: the product's own, through its edit controller's createView
// (components, actions and their images, headless), and a 10,000-element array under a plain
// view, where each element's cost must not grow with its sibling count.
//
//     build/<dir>/bench/editor/description_bench

#include "basictools/Resources.h"
#include "basictools/tests/TestSupport.h"
#include "bench/support/GuiBenchmarkMain.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "preampprocessor/tests/ProductController.h"
#include "tests/support/TempDir.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"

#include "pluginterfaces/gui/iplugview.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace JCL = Corvane::JuceCorvaneLib;
using Clock = std::chrono::steady_clock;

constexpr int kArrayElements = 10000;

// Returns seconds, the unit SetIterationTime expects, from a clock that does not jump when the
// system time is changed.
double SecondsSince(Clock::time_point inStart)
{
    return std::chrono::duration<double>(Clock::now() - inStart).count();
}

void BM_ProductDescriptionBuild(benchmark::State& ioState)
{
    // HOME and XDG_DATA_HOME in a temporary folder: the controller writes its preferences there.
    testsupport::TempDir home;
    testsupport::ScopedEnv homeVariable("HOME", home.Path());
    testsupport::ScopedEnv dataVariable("XDG_DATA_HOME", home.Path() + "/data");
    PluginTest::UseBundleResourcesAndScreen();
    for (auto _ : ioState)
    {
        // The run loop, host context and controller are made anew for each iteration, so no build
        // finds a controller that has already made its view.
        Steinberg::IPtr<Vst3TestHost::RunLoop> runLoop = Steinberg::owned(new Vst3TestHost::RunLoop());
        Vst3TestHost::TestHostContext context{"description bench", runLoop};
        auto controller = Steinberg::owned(new PluginTest::ProductController);
        if (controller->initialize(&context) != Steinberg::kResultOk)
        {
            ioState.SkipWithError("the controller does not initialise");
            return;
        }
        const auto start = Clock::now();
        // Only this call lies between the two clock readings; initialising and tearing down stay
        // out of the reported time.
        Steinberg::IPlugView* view = controller->createView(Steinberg::Vst::ViewType::kEditor);
        ioState.SetIterationTime(SecondsSince(start));
        // Copied before terminate, so the message does not depend on the builder's state after the
        // controller has shut down.
        const std::string error = controller->GetUIBuilder(0).GetLastError();
        // createView can return null. The view is released before its controller terminates, and
        // after that the pointer is only compared with null.
        if (view)
            view->release();
        controller->terminate();
        if (!view || !error.empty())
        {
            ioState.SkipWithError(("the description is not built: " + error).c_str());
            return;
        }
    }
}
BENCHMARK(BM_ProductDescriptionBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ArrayOf10000Elements(benchmark::State& ioState)
{
    testsupport::TempDir folder;
    const std::string path = folder.Path() + "/array_gui.xml";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the first BuildUI reads it. The array replaces N with 1 to 10000, which turns l_N
    // into l_1 up to l_10000.
    std::ofstream(path) << "<rootnode><constants><string name='N' value=''/></constants>"
                           "<components x='0' y='0' w='400' h='300'><array title='row'><replace src='N' from='1' to='"
                        << kArrayElements
                        << "'/><components><label title='l_N' x='0' y='0' w='1' h='1'/></components></array>"
                           "</components></rootnode>";
    for (auto _ : ioState)
    {
        // A new view for each iteration, so each build starts with no siblings. It is declared
        // before the builder, which keeps its address and is destroyed first.
        JCL::DeclarativeUI::SmartComponent view("View");
        view.setSize(400, 300);
        JCL::BasicUIBuilder builder(&view, 0);
        const auto start = Clock::now();
        const bool built = builder.BuildUI(path, "", false);
        ioState.SetIterationTime(SecondsSince(start));
        if (!built)
        {
            ioState.SkipWithError(("the array is not built: " + builder.GetLastError()).c_str());
            return;
        }
        // Done after the time is recorded, so dropping the records of 10,000 labels does not count
        // as building.
        view.ClearChildRecords();
    }
}
BENCHMARK(BM_ArrayOf10000Elements)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int inArgc, char** inArgv)
{
    return benchsupport::RunWithJuceGui(inArgc, inArgv);
}
