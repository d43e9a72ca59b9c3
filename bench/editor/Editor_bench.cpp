// The editor's open time, from createView to the first picture in the host's window: cold (a fresh
// process that has just loaded and initialised the plug-in, so the GUI is built and its images
// are read for the first time) and reopened (the same instance, the GUI kept). Needs an X display.
// --bundle=PATH times another bundle the same way (the JUCE reference of bench/juce-reference).
//
//     xvfb-run -a -s "-screen 0 1280x800x24" tools/x11-atoms/run_with_atoms.sh
//         build/<dir>/bench/editor/editor_bench [--bundle=PATH]

#include "tools/vst3-testhost/EditorWindow.h"
#include "tools/vst3-testhost/PluginHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kColdFlag = "--cold-open";
constexpr const char* kBundleFlag = "--bundle=";
// The cold child's figure, on a line of its own: the plug-in may print to the same output.
constexpr const char* kFigureTag = "editor-open-ms";
constexpr int kPaintTimeoutMs = 10000;

std::string sSelf;
std::string sBundle = TOLVA_BUNDLE_DIR;

// Opens the editor and waits for its first picture; the milliseconds it took, or -1.
double OpenAndTime(Vst3TestHost::PluginHost& ioHost, Vst3TestHost::EditorWindow& ioEditor)
{
    const auto start = std::chrono::steady_clock::now();
    if (!ioEditor.Open())
        return -1.0;
    if (!ioEditor.WaitUntilDrawn([&](int inMs) { ioHost.PumpMessages(inMs); }, kPaintTimeoutMs))
        return -1.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool OpenHost(Vst3TestHost::PluginHost& ioHost)
{
    Vst3TestHost::ProcessConfig config;
    return ioHost.Open(sBundle, config);
}

// The child's part of the cold benchmark: one opening in this fresh process.
int RunColdOpen()
{
    Vst3TestHost::PluginHost host;
    if (!OpenHost(host))
        return 1;
    Vst3TestHost::EditorWindow editor(host);
    const double ms = OpenAndTime(host, editor);
    editor.Close();
    host.Unload();
    if (ms < 0)
        return 2;
    std::printf("\n%s %f\n", kFigureTag, ms);
    return 0;
}

void BM_EditorOpenCold(benchmark::State& ioState)
{
    for (auto _ : ioState)
    {
        const std::string command = "'" + sSelf + "' " + kColdFlag + " '" + kBundleFlag + sBundle + "'";
        FILE* child = popen(command.c_str(), "r");
        double ms = -1.0;
        char line[512];
        while (child && std::fgets(line, sizeof line, child))
            if (std::strncmp(line, kFigureTag, std::strlen(kFigureTag)) == 0)
                ms = std::atof(line + std::strlen(kFigureTag));
        if (child && pclose(child) != 0)
            ms = -1.0;
        if (ms < 0)
        {
            ioState.SkipWithError("the editor did not open in the child process");
            return;
        }
        ioState.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_EditorOpenCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EditorOpenReopened(benchmark::State& ioState)
{
    Vst3TestHost::PluginHost host;
    if (!OpenHost(host))
    {
        ioState.SkipWithError(host.GetLastError().c_str());
        return;
    }
    Vst3TestHost::EditorWindow editor(host);
    // The first opening builds the GUI; the timed ones find it built.
    if (OpenAndTime(host, editor) < 0)
    {
        ioState.SkipWithError("the editor did not open");
        return;
    }
    editor.Close();
    for (auto _ : ioState)
    {
        const double ms = OpenAndTime(host, editor);
        editor.Close();
        host.PumpMessages(5);
        if (ms < 0)
        {
            ioState.SkipWithError("the editor did not reopen");
            return;
        }
        ioState.SetIterationTime(ms / 1000.0);
    }
    host.Unload();
}
BENCHMARK(BM_EditorOpenReopened)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    sSelf = argv[0];
    bool cold = false;
    std::vector<char*> benchmarkArgs;
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], kColdFlag) == 0)
            cold = true;
        else if (std::strncmp(argv[i], kBundleFlag, std::strlen(kBundleFlag)) == 0)
            sBundle = argv[i] + std::strlen(kBundleFlag);
        else
            benchmarkArgs.push_back(argv[i]);
    if (cold)
        return RunColdOpen();
    if (!std::getenv("DISPLAY"))
    {
        std::fprintf(stderr, "editor_bench needs an X display (xvfb-run)\n");
        return 1;
    }
    argc = static_cast<int>(benchmarkArgs.size());
    argv = benchmarkArgs.data();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
