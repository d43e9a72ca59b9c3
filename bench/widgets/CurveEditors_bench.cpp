// The curve editors at the product's largest size (1200 x 660, built at the reference height 440
// and enlarged), dragged along recorded paths; per mouse move, in ms (counters median_ms, p95_ms):
//   - a velocity curve point (21 points) and an ADSR handle: the drag handling, the parameter
//     writes into an in-memory table and the repaint of the dirty areas into a software image
//     (budget: a median under 2 ms);
//   - a drawn curve of 1024 values, pencil and line tools: the drag handling with its path
//     rebuild (budget 0.5 ms), and apart from it the editor's repaint with the wide glow
//     (glow size 1.5, budget 8 ms).

#include "bench/support/EditorDragStage.h"
#include "bench/support/GuiBenchmarkMain.h"
#include "jucecorvanelib/src/widgets/curves/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/curves/CurveSmallView.h"
#include "jucecorvanelib/src/widgets/curves/VelocityCurveEditor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Corvane::JuceCorvaneLib;
using benchsupport::Clock;
using benchsupport::DragWithRepaint;
using benchsupport::EditorStage;
using benchsupport::kPathLength;
using benchsupport::MsSince;
using benchsupport::SweepPath;

constexpr int kCurveValues = 1024;

void BM_VelocityPointDrag(benchmark::State& ioState)
{
    EditorStage stage;
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = 0; id < 128 + 1 + 2 * 32; ++id)
    {
        stage.AddParameter(id, "P" + std::to_string(id), 0.5f);
        ids.push_back(id);
    }
    VelocityCurveEditor editor("velocity", &stage.table, ids, false, false, false, 4);
    stage.Show(editor);
    for (int i = 1; i < 20; ++i)
        editor.AddPoint(60.0f * static_cast<float>(i), 200.0f + 150.0f * static_cast<float>(i % 2));
    editor.ApplyConstraints();
    DraggablePoint& point = *editor.GetPoint(10);
    // The editor repaints only near the moved point: its own move is repainted as on a desktop.
    DragWithRepaint(ioState, stage, editor, point,
                    SweepPath(point.getLocalBounds().getCentre().toFloat(), 40.0f, 250.0f), true);
}

void BM_AdsrHandleDrag(benchmark::State& ioState)
{
    EditorStage stage;
    const char* titles[] = {"attack", "peak", "decay", "sustain", "release", "delay", "initialPeak", "residualPeak"};
    std::vector<std::uint32_t> ids;
    std::vector<std::string> names;
    for (std::uint32_t id = 0; id < 8; ++id)
    {
        stage.AddParameter(id, titles[id], 0.4f);
        ids.push_back(id);
        names.emplace_back(titles[id]);
    }
    ADSREnvelope envelope("adsr", &stage.table, ids, names);
    envelope.SetForegroundColour(juce::Colour(0xFF40E0FFu));
    stage.Show(envelope);
    DraggablePoint& point = *envelope.GetPoint(2);
    DragWithRepaint(ioState, stage, envelope, point,
                    SweepPath(point.getLocalBounds().getCentre().toFloat(), 120.0f, 250.0f), false);
}

// The drawn curve: handling with the path rebuild, then the repaint, timed apart.
void DrawCurve(benchmark::State& ioState, int inTool)
{
    EditorStage stage;
    std::vector<float> values(kCurveValues);
    for (int i = 0; i < kCurveValues; ++i)
        values[static_cast<std::size_t>(i)] = 0.6f * std::sin(static_cast<float>(i) * 0.02f);
    std::vector<std::uint8_t> bytes(values.size() * sizeof(float));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    stage.AddParameter(1, "Curve", 0.0f, bytes);
    CurveEditor::SCurveEditorAttribute attributes;
    attributes.mColour = juce::Colour(0xFF40E0FFu);
    attributes.mGlowSize = 1.5f;
    CurveEditor editor("curve", {1}, {"Curve"}, attributes, &stage.table);
    stage.Show(editor);
    editor.ParameterChanged(1);
    editor.SetActive(inTool);
    const std::vector<juce::Point<float>> path = SweepPath({600.0f, 330.0f}, 550.0f, 300.0f);
    const juce::Point<float> press(100.0f, 330.0f);
    editor.mouseDown(benchsupport::DragEvent(editor, press, press));
    std::vector<double> handling;
    std::vector<double> paints;
    std::size_t step = 0;
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        const juce::MouseEvent event = benchsupport::DragEvent(editor, press, path[step++ % path.size()]);
        stage.table.ClearRecords();
        ioState.ResumeTiming();
        const auto start = Clock::now();
        editor.mouseDrag(event);
        handling.push_back(MsSince(start));
        const auto painting = Clock::now();
        stage.RepaintDirty(editor);
        paints.push_back(MsSince(painting));
        benchmark::ClobberMemory();
    }
    editor.mouseUp(benchsupport::DragEvent(editor, press, press));
    benchsupport::SetTimeCounters(ioState, "handling_", handling);
    benchsupport::SetTimeCounters(ioState, "paint_", paints);
}

void BM_CurvePencil(benchmark::State& ioState)
{
    DrawCurve(ioState, CurveEditor::kPencil);
}
void BM_CurveLine(benchmark::State& ioState)
{
    DrawCurve(ioState, CurveEditor::kLine);
}

BENCHMARK(BM_VelocityPointDrag)->Unit(benchmark::kMillisecond)->Iterations(kPathLength)->Repetitions(3);
BENCHMARK(BM_AdsrHandleDrag)->Unit(benchmark::kMillisecond)->Iterations(kPathLength)->Repetitions(3);
BENCHMARK(BM_CurvePencil)->Unit(benchmark::kMillisecond)->Iterations(kPathLength)->Repetitions(3);
BENCHMARK(BM_CurveLine)->Unit(benchmark::kMillisecond)->Iterations(kPathLength)->Repetitions(3);

} // namespace

int main(int inArgc, char** inArgv)
{
    return benchsupport::RunWithJuceGui(inArgc, inArgv);
}
