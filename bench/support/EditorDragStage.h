#pragma once

// What the editor drag benchmarks share: an editor built at the reference height and enlarged to
// the product's largest size, in a window that collects what it asks to repaint, over an
// in-memory parameter table; a hand's sweep; the timed drag with its repaint and its counters.
#include "bench/support/WidgetDragBench.h"
#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace benchsupport {

// The product's largest editor size, and the height descriptions are built at.
constexpr int kLargestWidth = 1200;
constexpr int kLargestHeight = 660;
constexpr int kReferenceHeight = 440;
// Moves of a recorded path: one benchmark iteration each.
constexpr int kPathLength = 400;

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point inStart)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - inStart).count();
}

struct EditorStage
{
    using Table = Corvane::JuceCorvaneLib::DeclarativeUI::InMemoryParameterTable;

    // A data parameter when inData is not empty.
    void AddParameter(std::uint32_t inId, const std::string& inName, float inValue,
                      std::vector<std::uint8_t> inData = {})
    {
        Table::SParameter parameter;
        parameter.mId = inId;
        parameter.mName = inName;
        parameter.mValue = inValue;
        parameter.mIsData = !inData.empty();
        parameter.mData = std::move(inData);
        table.AddParameter(parameter);
    }
    void Show(Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent& ioEditor)
    {
        ioEditor.setBounds(0, 0, kLargestWidth * kReferenceHeight / kLargestHeight, kReferenceHeight);
        ioEditor.setVisible(true);
        ioEditor.InitAfterBuild();
        ioEditor.setBounds(0, 0, kLargestWidth, kLargestHeight);
        window.setBounds(ioEditor.getBounds());
        window.setVisible(true);
        window.addChildComponent(ioEditor);
        window.setCachedComponentImage(dirty = new DirtyAreas(kLargestWidth, kLargestHeight));
    }
    void RepaintDirty(juce::Component& inEditor) { dirty->RepaintInto(image, inEditor); }

    Table table;
    juce::Component window;
    DirtyAreas* dirty = nullptr; // owned by the window
    juce::Image image{juce::Image::ARGB, kLargestWidth, kLargestHeight, true, juce::SoftwareImageType()};
};

// A hand's sweep relative to the grabbed point: left and right, up and down.
inline std::vector<juce::Point<float>> SweepPath(juce::Point<float> inGrip, float inWidth, float inHeight)
{
    std::vector<juce::Point<float>> path;
    for (int i = 0; i < kPathLength; ++i)
    {
        const float t = static_cast<float>(i) / kPathLength;
        path.push_back(inGrip + juce::Point<float>(inWidth * std::sin(t * 12.0f), inHeight * std::sin(t * 7.0f)));
    }
    return path;
}

// The counters <prefix>median_ms and <prefix>p95_ms of measured times.
inline void SetTimeCounters(benchmark::State& ioState, const std::string& inPrefix, const std::vector<double>& inMs)
{
    ioState.counters[inPrefix + "median_ms"] = Percentile(inMs, 0.5);
    ioState.counters[inPrefix + "p95_ms"] = Percentile(inMs, 0.95);
}

// Drags the target along the path (pressed at its first point), timing each move with the
// repaint it asks for; with inRepaintChildMoves the children that moved are repainted too, as on
// a desktop. Counters median_ms and p95_ms.
inline void DragWithRepaint(benchmark::State& ioState, EditorStage& ioStage, juce::Component& inEditor,
                            juce::Component& inTarget, const std::vector<juce::Point<float>>& inPath,
                            bool inRepaintChildMoves)
{
    const juce::Point<float> grip = inPath.front();
    inTarget.mouseDown(DragEvent(inTarget, grip, grip));
    std::optional<ChildMoves> childMoves;
    if (inRepaintChildMoves)
        childMoves.emplace(inEditor);
    std::vector<double> moves;
    std::size_t step = 0;
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        const juce::MouseEvent event = DragEvent(inTarget, grip, inPath[step++ % inPath.size()]);
        ioStage.table.ClearRecords();
        ioState.ResumeTiming();
        const auto start = Clock::now();
        inTarget.mouseDrag(event);
        if (childMoves)
            childMoves->AddTo(ioStage.dirty->mAreas);
        ioStage.RepaintDirty(inEditor);
        moves.push_back(MsSince(start));
        benchmark::ClobberMemory();
    }
    inTarget.mouseUp(DragEvent(inTarget, grip, grip));
    SetTimeCounters(ioState, "", moves);
}

} // namespace benchsupport
