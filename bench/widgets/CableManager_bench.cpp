// A 1200 x 660 cable manager with 16 inputs and 16 outputs (and the jack of "None"), 12 cables
// plugged, one cable dragged out of an input along a recorded path:
//   - per mouse move: the jack's drag handling, the manager's 25 ms tick and the repaint of the
//     areas that became dirty, into a software image; the median and p95 of one move, in ms,
//     are the counters median_ms and p95_ms (budget: a median under 2 ms);
//   - one repaint of the whole manager.

#include "bench/support/GuiBenchmarkMain.h"
#include "bench/support/WidgetDragBench.h"
#include "jucecorvanelib/src/DeclarativeUI/AnimationClock.h"
#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "jucecorvanelib/src/widgets/controls/CableJacks.h"
#include "jucecorvanelib/src/widgets/controls/CableManager.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;

constexpr int kWidth = 1200;
constexpr int kHeight = 660;
constexpr int kJacks = 16;
constexpr int kPlugged = 12;
constexpr int kPathLength = 400;

class ManualClock
{
public:
    ManualClock() { AnimationClock::SetProvider([this] { return mNow; }); }
    ~ManualClock() { AnimationClock::SetProvider({}); }
    void Advance(int inMs) { mNow += std::chrono::milliseconds(inMs); }

private:
    AnimationClock::TimePoint mNow{std::chrono::seconds(1000)};
};

// The patch bay: inputs down the left edge, outputs down the right one.
struct Bay
{
    Bay()
    {
        std::vector<std::string> items = {"None"};
        for (int j = 1; j <= kJacks; ++j)
            items.push_back("O" + std::to_string(j));
        std::vector<std::uint32_t> ids;
        for (std::uint32_t k = 1; k <= kJacks; ++k)
        {
            InMemoryParameterTable::SParameter parameter;
            parameter.mId = k;
            parameter.mName = "In " + std::to_string(k);
            parameter.mItems = items;
            // Input k plugged into output (k·5 mod 16) + 1, crossing the bay.
            parameter.mValue = k <= kPlugged ? static_cast<float>((k * 5) % kJacks + 1) / kJacks : 0.0f;
            table.AddParameter(parameter);
            ids.push_back(k);
        }
        manager = std::make_unique<CableManager>("Bay", &table, ids, kJacks, kJacks + 1, 0, Physics());
        manager->setBounds(0, 0, kWidth, kHeight);
        manager->setVisible(true);
        const int pitch = kHeight / kJacks;
        for (int n = 1; n <= kJacks; ++n)
        {
            auto* input = new CableInput("Bay In " + std::to_string(n), static_cast<std::uint32_t>(n));
            input->setBounds(40, (n - 1) * pitch + 8, 24, 24);
            manager->AddSmartChild(input);
            auto* output = new CableOutput("Bay Out " + std::to_string(n), items[static_cast<std::size_t>(n)]);
            output->SetCableColour(juce::Colour::fromHSV(n / 16.0f, 0.8f, 0.9f, 1.0f));
            output->setBounds(kWidth - 64, (n - 1) * pitch + 8, 24, 24);
            manager->AddSmartChild(output);
        }
        auto* none = new CableOutput("Bay Out " + std::to_string(kJacks + 1), "None");
        none->setBounds(kWidth / 2, kHeight - 24, 24, 24);
        manager->AddSmartChild(none);
        for (const auto& record : manager->GetChildRecords())
            record.mChild->setVisible(true);
        manager->InitAfterBuild();
        manager->stopTimer(); // ticked by hand
        // The window's place: what the manager's children repaint arrives here.
        window.setBounds(manager->getBounds());
        window.setVisible(true);
        window.addChildComponent(*manager);
        window.setCachedComponentImage(dirty = new benchsupport::DirtyAreas(kWidth, kHeight));
        // Let the plugged cables settle, as they would after the editor opened.
        for (int tick = 0; tick < 200; ++tick)
        {
            clock.Advance(CableManager::kTimerMs);
            manager->timerCallback();
        }
        dirty->mAreas.clear();
    }

    juce::MouseEvent Drag(juce::Component& inJack, juce::Point<float> inNow) const
    {
        return benchsupport::DragEvent(inJack, {12.0f, 12.0f}, inNow);
    }

    ManualClock clock;
    InMemoryParameterTable table;
    juce::Component window;
    std::unique_ptr<CableManager> manager;
    benchsupport::DirtyAreas* dirty = nullptr; // owned by the window
};

// A hand's sweep from an unplugged input across the bay, relative to that input.
std::vector<juce::Point<float>> RecordedPath()
{
    std::vector<juce::Point<float>> path;
    for (int i = 0; i < kPathLength; ++i)
    {
        const float t = static_cast<float>(i) / kPathLength;
        path.emplace_back(12.0f + t * 1050.0f, 12.0f - 300.0f * std::sin(t * 3.14159f) + 20.0f * std::sin(t * 40.0f));
    }
    return path;
}

void BM_DragMove(benchmark::State& ioState)
{
    Bay bay;
    juce::Component& jack = *bay.manager->FindChild("Bay In " + std::to_string(kJacks), false);
    const std::vector<juce::Point<float>> path = RecordedPath();
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType());
    std::vector<double> moves;
    std::size_t step = 0;
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        const juce::MouseEvent event = bay.Drag(jack, path[step++ % path.size()]);
        ioState.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        jack.mouseDrag(event);
        bay.clock.Advance(CableManager::kTimerMs);
        bay.manager->timerCallback();
        if (!bay.dirty->mAreas.isEmpty())
        {
            // As a window repaints: one pass clipped to the merged areas.
            juce::Graphics graphics(image);
            graphics.reduceClipRegion(bay.dirty->mAreas);
            bay.manager->paintEntireComponent(graphics, false);
        }
        bay.dirty->mAreas.clear();
        moves.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::ClobberMemory();
    }
    ioState.counters["median_ms"] = benchsupport::Percentile(moves, 0.5);
    ioState.counters["p95_ms"] = benchsupport::Percentile(moves, 0.95);
}
BENCHMARK(BM_DragMove)->Unit(benchmark::kMillisecond)->Iterations(kPathLength)->Repetitions(5);

void BM_WholeViewRepaint(benchmark::State& ioState)
{
    Bay bay;
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType());
    for (auto _ : ioState)
    {
        juce::Graphics graphics(image);
        bay.manager->paintEntireComponent(graphics, false);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WholeViewRepaint)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int inArgc, char** inArgv)
{
    return benchsupport::RunWithJuceGui(inArgc, inArgv);
}
