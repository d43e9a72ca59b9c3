// The log view seen from the thread that logs, and from the message thread:
//   - LogLineWithView: lines logged with and without a registered view, alternately in batches;
//     the counters median_without_ns, median_with_ns and ratio (budget: ratio at most 1.2);
//   - DrainFullQueue: one drain tick of a full queue into the view; the counter median_ms
//     (budget: under 5 ms).

#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/widgets/general/LoggerOutputView.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Corvane::JuceCorvaneLib::LoggerOutputView;
using Clock = std::chrono::steady_clock;

constexpr int kBatch = 128;

double Median(std::vector<double> inValues)
{
    if (inValues.empty())
        return 0.0;
    std::nth_element(inValues.begin(), inValues.begin() + inValues.size() / 2, inValues.end());
    return inValues[inValues.size() / 2];
}

// Nanoseconds per line of one batch, as a processing thread would log them.
double LogBatch(CLog& ioLog, int& ioCounter)
{
    const auto start = Clock::now();
    for (int line = 0; line < kBatch; ++line)
        ioLog.buildLog("process", kLogError, "[Processor] block ", ++ioCounter, " took ", 0.25, " ms");
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kBatch;
}

void LogLineWithView(benchmark::State& ioState)
{
    CLog& log = *CLog::getInstance();
    LoggerOutputView view("log");
    std::vector<double> without;
    std::vector<double> with;
    int counter = 0;
    for (auto _ : ioState)
    {
        without.push_back(LogBatch(log, counter));
        view.RegisterAsLoggerOutput();
        with.push_back(LogBatch(log, counter));
        log.ClearOutput(&view);
        ioState.PauseTiming();
        view.DrainQueuedLines(); // the message thread's share, not the logging thread's
        view.GetEditor().getDocument().replaceAllContent({});
        ioState.ResumeTiming();
    }
    const double medianWithout = Median(without);
    const double medianWith = Median(with);
    ioState.counters["median_without_ns"] = medianWithout;
    ioState.counters["median_with_ns"] = medianWith;
    ioState.counters["ratio"] = medianWithout > 0.0 ? medianWith / medianWithout : 0.0;
}

void DrainFullQueue(benchmark::State& ioState)
{
    LoggerOutputView view("log");
    view.setSize(800, 600);
    const std::string line = "[LOG] 123456 | 0x7f00deadbeef | process         | error  | [Processor] block 4096 took "
                             "0.25 ms\n";
    std::vector<double> ticks;
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        view.GetEditor().getDocument().replaceAllContent({});
        for (std::size_t index = 0; index < LoggerOutputView::kQueueCapacity; ++index)
            view.Write(line);
        ioState.ResumeTiming();
        const auto start = Clock::now();
        view.DrainQueuedLines();
        ticks.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    ioState.counters["median_ms"] = Median(ticks);
}

BENCHMARK(LogLineWithView)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrainFullQueue)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
