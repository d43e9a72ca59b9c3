// The idle CPU of a "webbrowser" element on a desktop: this process's CPU time (all its threads,
// none of the page's own processes) over an idle stretch once a local page has loaded, against
// the same element with no address, which starts no page view. Reported as per cent of one core
// ("cpu_percent"). And the time a window holding the element takes to show, which the page
// process's start (fork and GTK) must not add to. Needs an X display.
//
//     xvfb-run -a -s "-screen 0 1280x800x24" tools/x11-atoms/run_with_atoms.sh
//         build/<dir>/bench/widgets/widgets_pageview_bench

#include "bench/support/GuiBenchmarkMain.h"
#include "jucecorvanelib/src/widgets/general/WebBrowser.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/DesktopWindow.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include <sys/resource.h>

namespace {

using Corvane::JuceCorvaneLib::WebBrowser;
using testsupport::gui::PumpMessages;

constexpr int kIdleMs = 3000;
// WebKit's processes start and the page loads; then the view is left alone before the count.
constexpr int kStartMs = 30000;
constexpr int kSettleMs = 2000;

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& inTime) { return inTime.tv_sec + inTime.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void IdleCpu(benchmark::State& state, bool inPage)
{
    testsupport::TempDir pages;
    std::ofstream(pages / "page.html") << "<html><body style='margin:0;background:#ff00ff'>idle</body></html>";
    Corvane::JuceCorvaneLib::RegisterGeneralWidgets();
    testsupport::gui::DesktopWindow window(240, 170);
    const std::string url = inPage ? "file://" + (pages / "page.html") : "";
    if (!window.Build("<webbrowser title='web' url='" + url + "' x='20' y='10' w='200' h='150'/>"))
    {
        state.SkipWithError(("the window was not built: " + window.Error()).c_str());
        return;
    }
    const WebBrowser* browser = window.Get<WebBrowser>("web");
    if (inPage && !PumpMessages(kStartMs, [&] { return browser->GetPageView() != nullptr; }))
    {
        state.SkipWithError("no page view started");
        return;
    }
    PumpMessages(kSettleMs);
    for (auto _ : state)
    {
        const double cpuBefore = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        PumpMessages(kIdleMs);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100.0 * (ProcessCpuSeconds() - cpuBefore) / wall;
    }
}

// From the window's making until it shows, its element given a local page or no address; the
// window (and a page process still starting) ends before the next round.
void WindowShows(benchmark::State& state, bool inPage)
{
    testsupport::TempDir pages;
    std::ofstream(pages / "page.html") << "<html><body>shown</body></html>";
    Corvane::JuceCorvaneLib::RegisterGeneralWidgets();
    const std::string url = inPage ? "file://" + (pages / "page.html") : "";
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        testsupport::gui::DesktopWindow window(240, 170);
        const bool built = window.Build("<webbrowser title='web' url='" + url + "' x='20' y='10' w='200' h='150'/>");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!built)
        {
            state.SkipWithError(("the window was not built: " + window.Error()).c_str());
            return;
        }
    }
}

BENCHMARK_CAPTURE(WindowShows, page, true)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowShows, no_address, false)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdleCpu, page_shown, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdleCpu, no_address, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunWithJuceGui(argc, argv);
}
