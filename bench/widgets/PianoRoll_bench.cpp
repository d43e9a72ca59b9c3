// A 48 x 64 piano roll at 1200 x 660 (the largest GUI size) holding 200 notes, one of them
// moved along a recorded path: per mouse move the roll's drag handling and the repaint it asks
// for, into a software image. The median and p95 of one move, in ms, are the counters
// median_ms and p95_ms (budget: a median under 2 ms).

#include "bench/support/GuiBenchmarkMain.h"
#include "bench/support/WidgetDragBench.h"
#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "jucecorvanelib/src/widgets/controls/PianoRoll.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;

// Builds one roll from an in-memory parameter table, presses on a note and replays a fixed mouse
// path against it. The roll sits in a parent component whose cached image collects the areas it
// asks to repaint. Each round clears those areas, sends one drag and paints just what the drag
// left dirty, so the recorded areas link handling to painting. The press has to come before the
// first drag, and the same press point goes into every event.
constexpr int kWidth = 1200;
constexpr int kHeight = 660;
constexpr int kRows = 48;
constexpr int kSteps = 64;
constexpr int kNotes = 200;
constexpr int kPathLength = 400;

std::vector<std::uint8_t> Bytes(const std::vector<float>& inValues)
{
    // Raw floats in the machine's byte order: a 48 x 64 grid gives 3072 values, 12288 bytes.
    std::vector<std::uint8_t> bytes(inValues.size() * sizeof(float));
    std::memcpy(bytes.data(), inValues.data(), bytes.size());
    return bytes;
}

struct Roll
{
    Roll()
    {
        std::vector<std::uint32_t> ids;
        std::vector<std::string> titles;
        for (std::size_t role = 0; role < PianoRoll::kTrackLength; ++role)
        {
            InMemoryParameterTable::SParameter parameter;
            parameter.mId = static_cast<std::uint32_t>(role + 1);
            parameter.mName = PianoRoll::SupportedNames()[role];
            parameter.mValue = role == PianoRoll::kIsRunning ? 1.0f : 0.3f;
            parameter.mIsData = role >= PianoRoll::kSequencerState;
            std::vector<float> grid(kRows * kSteps, role == PianoRoll::kSequencerState ? 0.0f : 0.5f);
            // Rows repeat every 48 notes and steps every 60, so a cell could recur only after 240
            // notes: all 200 stay distinct. Note 5 lands in row 35, step 5 (index 2245) with value
            // 2. Starts stop at step 59, which keeps a length of 4 inside the 64 steps.
            if (role == PianoRoll::kSequencerState)
                for (int note = 0; note < kNotes; ++note)
                    grid[static_cast<std::size_t>((note * 7) % kRows * kSteps + (note * 13) % (kSteps - 4))] =
                        static_cast<float>(1 + note % 4);
            if (parameter.mIsData)
                parameter.mData = Bytes(grid);
            table.AddParameter(parameter);
            ids.push_back(parameter.mId);
            titles.push_back(parameter.mName);
        }
        roll = std::make_unique<PianoRoll>("Roll", &table, ids, titles, kRows, kSteps, PianoRoll::SOptions());
        PianoRoll::SDisplay display;
        display.mShowParamInStep = true;
        display.mShowParam2AsVelocity = true;
        roll->SetDisplay(display);
        roll->setBounds(0, 0, kWidth, kHeight);
        roll->setVisible(true);
        roll->InitAfterBuild();
        // JUCE drops repaint requests from hidden or empty components, so the parent needs bounds
        // and visibility too for the roll's requests to reach its cached image.
        window.setBounds(roll->getBounds());
        window.setVisible(true);
        window.addChildComponent(*roll);
        window.setCachedComponentImage(dirty = new benchsupport::DirtyAreas(kWidth, kHeight));
    }

    // Declared before the roll, which is given its address, and therefore destroyed after it.
    InMemoryParameterTable table;
    juce::Component window;
    std::unique_ptr<PianoRoll> roll;
    benchsupport::DirtyAreas* dirty = nullptr; // owned by the window
};

void BM_NoteDragMove(benchmark::State& ioState)
{
    Roll roll;
    // The middle of the first note (row 0, step 0, length 1): a move.
    const float stepW = static_cast<float>(kWidth) / kSteps;
    const float rowH = static_cast<float>(kHeight) / kRows;
    // A cell is 18.75 x 13.75 pixels, so the press falls at (9.375, 8.25). The grid must keep a
    // note in its first cell for this to grab one.
    const juce::Point<float> down(0.5f * stepW, 0.6f * rowH);
    roll.roll->mouseMove(benchsupport::DragEvent(*roll.roll, down, down));
    roll.roll->mouseDown(benchsupport::DragEvent(*roll.roll, down, down));
    std::vector<juce::Point<float>> path;
    for (int i = 0; i < kPathLength; ++i)
    {
        const float t = static_cast<float>(i) / kPathLength;
        // Moves right 2.5 pixels at a time to about x = 1007, and down to y = 508 halfway before
        // coming back up, so the pointer stays inside the roll.
        path.emplace_back(down.x + t * 1000.0f, down.y + 500.0f * std::sin(t * 3.14159f));
    }
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType());
    std::vector<double> moves;
    std::size_t step = 0;
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        const juce::MouseEvent event = benchsupport::DragEvent(*roll.roll, down, path[step++ % path.size()]);
        // Drops what the press or the previous move left, so a sample paints its own move's areas
        // alone.
        roll.dirty->mAreas.clear();
        ioState.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        roll.roll->mouseDrag(event);
        // A move that dirties nothing is still recorded, with its handling time alone.
        if (!roll.dirty->mAreas.isEmpty())
        {
            juce::Graphics graphics(image);
            // The roll sits at the parent's origin, so areas recorded there fit its own
            // coordinates unshifted.
            graphics.reduceClipRegion(roll.dirty->mAreas);
            roll.roll->paintEntireComponent(graphics, false);
        }
        moves.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::ClobberMemory();
    }
    ioState.counters["median_ms"] = benchsupport::Percentile(moves, 0.5);
    ioState.counters["p95_ms"] = benchsupport::Percentile(moves, 0.95);
}
// One iteration per path position, so each repetition plays the whole drag once on a newly built
// roll.
BENCHMARK(BM_NoteDragMove)->Unit(benchmark::kMillisecond)->Iterations(kPathLength)->Repetitions(5);

} // namespace

int main(int inArgc, char** inArgv)
{
    return benchsupport::RunWithJuceGui(inArgc, inArgv);
}
