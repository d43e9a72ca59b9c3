// The curve editors at the product's largest size (1200 x 660, built at the reference height 440
// and enlarged), dragged along recorded paths; per mouse move, in ms (counters median_ms, p95_ms):
//   - a velocity curve point (21 points) and an ADSR handle: the drag handling, the parameter
//     writes into an in-memory table and the repaint of the dirty areas into a software image
//     (budget: a median under 2 ms);
//   - a drawn curve of 1024 values, pencil and line tools: the drag handling with its path
//     rebuild (budget 0.5 ms), and apart from it the editor's repaint with the wide glow
//     (glow size 1.5, budget 8 ms).

#include "bench/support/GuiBenchmarkMain.h"
#include "bench/support/WidgetDragBench.h"
#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/CurveSmallView.h"
#include "jucecorvanelib/src/widgets/VelocityCurveEditor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;

constexpr int kWidth = 1200;
constexpr int kHeight = 660;
constexpr int kReferenceHeight = 440;
constexpr int kPathLength = 400;
constexpr int kCurveValues = 1024;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point inStart)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - inStart).count();
}

// An editor built at the reference height and enlarged, in a window that collects dirty areas.
struct Stage
{
    void Add(std::uint32_t inId, const std::string& inName, float inValue, std::vector<std::uint8_t> inData = {})
    {
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = inId;
        parameter.mName = inName;
        parameter.mValue = inValue;
        parameter.mIsData = !inData.empty();
        parameter.mData = std::move(inData);
        table.AddParameter(parameter);
    }
    void Show(DeclarativeUI::SmartComponent& ioEditor)
    {
        ioEditor.setBounds(0, 0, kWidth * kReferenceHeight / kHeight, kReferenceHeight);
        ioEditor.setVisible(true);
        ioEditor.InitAfterBuild();
        ioEditor.setBounds(0, 0, kWidth, kHeight);
        window.setBounds(ioEditor.getBounds());
        window.setVisible(true);
        window.addChildComponent(ioEditor);
        window.setCachedComponentImage(dirty = new benchsupport::DirtyAreas(kWidth, kHeight));
    }
    // As a window repaints: one pass clipped to the merged areas.
    void RepaintDirty(juce::Component& inEditor)
    {
        if (!dirty->mAreas.isEmpty())
        {
            juce::Graphics graphics(image);
            graphics.reduceClipRegion(dirty->mAreas);
            inEditor.paintEntireComponent(graphics, false);
        }
        dirty->mAreas.clear();
    }

    InMemoryParameterTable table;
    juce::Component window;
    benchsupport::DirtyAreas* dirty = nullptr; // owned by the window
    juce::Image image{juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType()};
};

// A hand's sweep relative to the grabbed point: left and right, up and down.
std::vector<juce::Point<float>> SweepPath(juce::Point<float> inGrip, float inWidth, float inHeight)
{
    std::vector<juce::Point<float>> path;
    for (int i = 0; i < kPathLength; ++i)
    {
        const float t = static_cast<float>(i) / kPathLength;
        path.push_back(inGrip + juce::Point<float>(inWidth * std::sin(t * 12.0f), inHeight * std::sin(t * 7.0f)));
    }
    return path;
}

// Drags the target along the path, timing each move with the repaint it asks for.
void DragWithRepaint(benchmark::State& ioState, Stage& ioStage, juce::Component& inEditor, juce::Component& inTarget,
                     const std::vector<juce::Point<float>>& inPath)
{
    const juce::Point<float> grip = inPath.front();
    inTarget.mouseDown(benchsupport::DragEvent(inTarget, grip, grip));
    std::vector<double> moves;
    std::size_t step = 0;
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        const juce::MouseEvent event = benchsupport::DragEvent(inTarget, grip, inPath[step++ % inPath.size()]);
        ioStage.table.ClearRecords();
        ioState.ResumeTiming();
        const auto start = Clock::now();
        inTarget.mouseDrag(event);
        ioStage.RepaintDirty(inEditor);
        moves.push_back(MsSince(start));
        benchmark::ClobberMemory();
    }
    inTarget.mouseUp(benchsupport::DragEvent(inTarget, grip, grip));
    ioState.counters["median_ms"] = benchsupport::Percentile(moves, 0.5);
    ioState.counters["p95_ms"] = benchsupport::Percentile(moves, 0.95);
}

void BM_VelocityPointDrag(benchmark::State& ioState)
{
    Stage stage;
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = 0; id < 128 + 1 + 2 * 32; ++id)
    {
        stage.Add(id, "P" + std::to_string(id), 0.5f);
        ids.push_back(id);
    }
    VelocityCurveEditor editor("velocity", &stage.table, ids, false, false, false, 4);
    stage.Show(editor);
    for (int i = 1; i < 20; ++i)
        editor.AddPoint(60.0f * static_cast<float>(i), 200.0f + 150.0f * static_cast<float>(i % 2));
    editor.ApplyConstraints();
    DraggablePoint& point = *editor.GetPoint(10);
    DragWithRepaint(ioState, stage, editor, point,
                    SweepPath(point.getLocalBounds().getCentre().toFloat(), 40.0f, 250.0f));
}

void BM_AdsrHandleDrag(benchmark::State& ioState)
{
    Stage stage;
    const char* titles[] = {"attack", "peak", "decay", "sustain", "release", "delay", "initialPeak", "residualPeak"};
    std::vector<std::uint32_t> ids;
    std::vector<std::string> names;
    for (std::uint32_t id = 0; id < 8; ++id)
    {
        stage.Add(id, titles[id], 0.4f);
        ids.push_back(id);
        names.emplace_back(titles[id]);
    }
    ADSREnvelope envelope("adsr", &stage.table, ids, names);
    envelope.SetForegroundColour(juce::Colour(0xFF40E0FFu));
    stage.Show(envelope);
    DraggablePoint& point = *envelope.GetPoint(2);
    DragWithRepaint(ioState, stage, envelope, point,
                    SweepPath(point.getLocalBounds().getCentre().toFloat(), 120.0f, 250.0f));
}

// The drawn curve: handling with the path rebuild, then the repaint, timed apart.
void DrawCurve(benchmark::State& ioState, int inTool)
{
    Stage stage;
    std::vector<float> values(kCurveValues);
    for (int i = 0; i < kCurveValues; ++i)
        values[static_cast<std::size_t>(i)] = 0.6f * std::sin(static_cast<float>(i) * 0.02f);
    std::vector<std::uint8_t> bytes(values.size() * sizeof(float));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    stage.Add(1, "Curve", 0.0f, bytes);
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
    ioState.counters["handling_median_ms"] = benchsupport::Percentile(handling, 0.5);
    ioState.counters["handling_p95_ms"] = benchsupport::Percentile(handling, 0.95);
    ioState.counters["paint_median_ms"] = benchsupport::Percentile(paints, 0.5);
    ioState.counters["paint_p95_ms"] = benchsupport::Percentile(paints, 0.95);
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
