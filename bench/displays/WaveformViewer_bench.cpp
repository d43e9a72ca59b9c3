// The waveform viewer on a folder of 50 ten-second WAV files (44.1 kHz, stereo, 16 bits):
//   - FileChanged with nothing cached: what the message thread spends before it returns;
//   - the time from FileChanged until every thumbnail is complete (the loader's thread);
//   - one paint of the loaded viewer at 1200 x 660 into a software image;
//   - folders of 5,000 to 20,000 files of 0.05 s: the longest the message thread is away from
//     its loop (FileChanged, then each dispatch) from the path's change until every file is
//     read and laid out, then while the viewer is emptied again.
// Medians over the repetitions are the figures to read.

#include "jucecorvanelib/src/widgets/displays/WaveformViewer.h"
#include "jucecorvanelib/tests/widgets/AudioFileTestSupport.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>

// JUCE's message loop step on Linux, as the headless tests use it.
namespace juce {
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {

using Corvane::JuceCorvaneLib::WaveformViewer;

constexpr int kFiles = 50;
constexpr double kSeconds = 10.0;
constexpr int kWidth = 1200;
constexpr int kHeight = 660;

testsupport::TempDir* sFolder = nullptr;

float Sine(int inIndex, int)
{
    return 0.8f * static_cast<float>(std::sin(inIndex * 0.05));
}

// Dispatches messages until every thumbnail is complete and shown.
bool LoadFully(WaveformViewer& ioViewer)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ioViewer.IsFullyLoaded())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

std::unique_ptr<WaveformViewer> MakeViewer()
{
    auto viewer = std::make_unique<WaveformViewer>("viewer");
    viewer->setSize(kWidth, kHeight);
    return viewer;
}

void BM_FileChangedReturns(benchmark::State& ioState)
{
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        auto viewer = MakeViewer(); // a fresh cache: every file is read
        ioState.ResumeTiming();
        viewer->FileChanged(sFolder->Path());
        ioState.PauseTiming();
        viewer.reset();
        ioState.ResumeTiming();
    }
}
BENCHMARK(BM_FileChangedReturns)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);

void BM_AllThumbnailsComplete(benchmark::State& ioState)
{
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        auto viewer = MakeViewer();
        ioState.ResumeTiming();
        viewer->FileChanged(sFolder->Path());
        if (!LoadFully(*viewer))
            ioState.SkipWithError("the thumbnails did not complete");
        ioState.PauseTiming();
        viewer.reset();
        ioState.ResumeTiming();
    }
}
BENCHMARK(BM_AllThumbnailsComplete)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_PaintLoadedViewer(benchmark::State& ioState)
{
    auto viewer = MakeViewer();
    viewer->FileChanged(sFolder->Path());
    if (!LoadFully(*viewer))
        ioState.SkipWithError("the thumbnails did not complete");
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType());
    for (auto _ : ioState)
    {
        juce::Graphics graphics(image);
        viewer->paintEntireComponent(graphics, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintLoadedViewer)->Unit(benchmark::kMillisecond)->Repetitions(9);

// Folders of short files, written once per size.
const std::string& LargeFolder(int inFiles)
{
    static std::map<int, std::unique_ptr<testsupport::TempDir>> sFolders;
    auto& folder = sFolders[inFiles];
    if (!folder)
    {
        folder = std::make_unique<testsupport::TempDir>();
        for (int i = 0; i < inFiles; ++i)
            audiotest::WriteWav(*folder / ("f" + std::to_string(100000 + i) + ".wav"), 0.05);
    }
    return folder->Path();
}

using Seconds = std::chrono::duration<double>;

// Runs inStep (which returns whether it did any work) until inDone, keeping the longest step.
template <typename Done>
bool LongestStep(Seconds& ioLongest, Done inDone)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;)
    {
        const auto start = std::chrono::steady_clock::now();
        const bool dispatched = juce::dispatchNextMessageOnSystemQueue(true);
        ioLongest = std::max<Seconds>(ioLongest, std::chrono::steady_clock::now() - start);
        if (!dispatched)
        {
            if (inDone())
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (std::chrono::steady_clock::now() > deadline)
            return false;
    }
}

template <typename Call>
Seconds Timed(Call inCall)
{
    const auto start = std::chrono::steady_clock::now();
    inCall();
    return std::chrono::steady_clock::now() - start;
}

// The time reported is the longest slice; "clear" is the longest one while emptying.
void BM_LargeFolderLongestSlice(benchmark::State& ioState)
{
    const std::string& folder = LargeFolder(static_cast<int>(ioState.range(0)));
    Seconds longestClear{0};
    for (auto _ : ioState)
    {
        auto viewer = MakeViewer();
        Seconds longest = Timed([&] { viewer->FileChanged(folder); });
        if (!LongestStep(longest, [&] { return viewer->IsFullyLoaded(); }))
            ioState.SkipWithError("the folder did not load");
        if (viewer->GetWaveforms().size() != static_cast<std::size_t>(ioState.range(0)))
            ioState.SkipWithError("not every file is shown");
        Seconds clear = Timed([&] { viewer->FileChanged(""); });
        LongestStep(clear, [] { return true; });
        longestClear = std::max(longestClear, clear);
        ioState.SetIterationTime(longest.count());
    }
    ioState.counters["clear_ms"] = longestClear.count() * 1000.0;
}
BENCHMARK(BM_LargeFolderLongestSlice)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

} // namespace

int main(int inArgc, char** inArgv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    testsupport::TempDir folder;
    for (int i = 0; i < kFiles; ++i)
        audiotest::WriteWav(folder / ("take" + std::to_string(100 + i) + ".wav"), kSeconds, 44100.0, Sine);
    sFolder = &folder;
    // Once before measuring: the first components of a process load the fonts and the look.
    auto warmUp = MakeViewer();
    warmUp->FileChanged(folder.Path());
    LoadFully(*warmUp);
    warmUp.reset();
    benchmark::Initialize(&inArgc, inArgv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
