// One frame of each display at the product's largest size (1200 x 660) into a software image:
//   - the oscilloscope's tick on a full ring, and its paint;
//   - the OpenGL oscilloscope's geometry, and its software paint without a context;
//   - each equaliser display mid-drag (one pin drag step, then a paint);
//   - the histogram mid-animation (one tick, then a paint).
// Medians and 95th percentiles over the repetitions are the figures to read. The counters give
// the heap allocations per frame of our own code ("own_allocs") and of a whole paint, JUCE's
// renderer included ("paint_allocs").

#include "bench/support/GuiBenchmarkMain.h"
#include "jucecorvanelib/src/widgets/displays/Histogram.h"
#include "jucecorvanelib/src/widgets/displays/OpenGLOscilloscope.h"
#include "jucecorvanelib/src/widgets/displays/Oscilloscope.h"
#include "jucecorvanelib/src/widgets/displays/ParamEQEditor.h"
#include "jucecorvanelib/src/widgets/displays/older_products/DeprecatedParamEq.h"
#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "tests/support/AllocationCounter.h"
#include "wrapperlib/src/Contents/AudioSampleRingBuffer.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::AudioSampleRingBuffer;
using DeclarativeUI::InMemoryParameterTable;

constexpr int kWidth = 1200;
constexpr int kHeight = 660;
constexpr float kRate = 44100.0f;
constexpr int kRepetitions = 15;

// Nearest-rank percentile on a sorted copy. For 15 values, ceil(14.25) = 15 gives index 14, so
// with kRepetitions the figure is the slowest repetition. The input must not be empty, since the
// index would wrap below zero.
double Percentile95(const std::vector<double>& inValues)
{
    std::vector<double> sorted = inValues;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(sorted.size()))) - 1];
}

void AddParameter(InMemoryParameterTable& ioTable, std::uint32_t inId, float inValue, bool inData = false)
{
    InMemoryParameterTable::SParameter parameter;
    parameter.mId = inId;
    parameter.mName = "P" + std::to_string(inId);
    parameter.mValue = inValue;
    parameter.mIsData = inData;
    ioTable.AddParameter(parameter);
}

// An oscilloscope on a record whose ring the benchmark keeps full, with a clock it advances by
// two ticks' time per frame: each frame then reads more than one period, so that every frame
// triggers, resamples and drops (at one tick's time some frames only wait for samples).
template <class Scope>
struct ScopeOnFullRing
{
    // Parameter 1 carries the address of the ring and parameter 2 the frequency. The rig must stay
    // where it is once built, because the scope is given the address of record and a clock that
    // captures this.
    ScopeOnFullRing()
    {
        AddParameter(table, 1, 0.0f, true);
        AddParameter(table, 2, 0.0f, true);
        const float frequencies[] = {50.0f};
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(frequencies);
        // The same 50 Hz as the sine in FillRing, stored as the raw bytes of one float.
        table.FindParameter(2)->mData.assign(bytes, bytes + sizeof(frequencies));
        record.SetSampleRate(kRate);
        const void* address = &record;
        const auto* addressBytes = reinterpret_cast<const std::uint8_t*>(&address);
        // The bytes stored are the pointer itself, not samples, so record has to outlive every
        // read through this parameter.
        table.FindParameter(1)->mData.assign(addressBytes, addressBytes + sizeof(address));
        scope = std::make_unique<Scope>("scope", &table, std::vector<std::uint32_t>{1, 2});
        // The clock only moves when a frame adds to now, so what a frame covers does not depend on
        // how fast the machine runs.
        scope->SetClock([this] { return now; });
        scope->setSize(kWidth, kHeight);
        scope->InitAfterBuild();
        // The data was written straight into mData, so the scope is told by hand: the frequency
        // first, then the record.
        scope->ParameterChanged(2);
        scope->ParameterChanged(1);
        // Eight ticks append 8 * 3528 = 28224 samples and move the clock by 320 ms, so measuring
        // does not begin on an empty display.
        for (int tick = 0; tick < 8; ++tick)
            Tick();
    }

    // Appends 44100 / 12.5 = 3528 samples, 80 ms of signal or four periods of 882 samples. A frame
    // advances the clock by 40 ms only, so samples arrive twice as fast as the clock asks for
    // them.
    void FillRing()
    {
        std::vector<float>& block = mBlock;
        block.resize(static_cast<std::size_t>(kRate / 12.5f));
        // The running count carries the phase from one block to the next, so there is no jump at a
        // block's edge to upset the trigger. The phase is worked out in double to stay accurate as
        // the count grows.
        for (float& sample : block)
            sample = static_cast<float>(std::sin(6.283185307179586 * 50.0 * static_cast<double>(produced++) / kRate));
        record.Append(block.data(), static_cast<std::uint32_t>(block.size()));
    }

    // The samples and the new time have to be in place before the callback, which is called
    // directly instead of waiting for a timer.
    void Tick()
    {
        FillRing();
        now += kFrameNs;
        scope->timerCallback();
    }

    static constexpr std::int64_t kFrameNs = 40'000'000;

    InMemoryParameterTable table;
    AudioSampleRingBuffer record;
    // Declared after table and record, so it is destroyed while both still exist.
    std::unique_ptr<Scope> scope;
    std::int64_t now = 1'000'000'000;
    std::int64_t produced = 0;
    std::vector<float> mBlock;
};

// Paints the component with its children. The Graphics object is made anew for each frame, so its
// set-up counts towards the paint's time and allocations.
void Paint(juce::Component& ioComponent, juce::Image& ioImage)
{
    juce::Graphics graphics(ioImage);
    ioComponent.paintEntireComponent(graphics, true);
}

// One image serves all the paint benchmarks. It is made on the first call and not cleared
// afterwards, so later frames draw over the previous picture and pay for no new pixel buffer.
juce::Image& FrameImage()
{
    static juce::Image image(juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType());
    return image;
}

// Runs one timed frame per iteration and reports the allocations of the last one.
template <typename Untimed, typename Frame>
void RunFrames(benchmark::State& ioState, Untimed&& inBefore, Frame&& inFrame, const char* inCounter)
{
    // Overwritten by each iteration, so storage that grows only in the first frames does not show
    // in the reported figure once more iterations follow.
    std::size_t allocations = 0;
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        inBefore();
        ioState.ResumeTiming();
        // Created after inBefore has run, so the preparation's allocations stay out of the count,
        // just as its time stays out of the measurement.
        const testsupport::ScopedAllocationCounter counter;
        inFrame();
        allocations = counter.allocations();
        // Makes the compiler treat the frame's writes to memory as used, so it cannot drop them.
        benchmark::ClobberMemory();
    }
    ioState.counters[inCounter] = static_cast<double>(allocations);
}

void BM_OscilloscopeTick(benchmark::State& ioState)
{
    ScopeOnFullRing<Oscilloscope> rig;
    // The frame repeats the last two steps of Tick instead of calling it, because Tick would also
    // time the making of the samples.
    RunFrames(
        ioState, [&] { rig.FillRing(); },
        [&] {
            rig.now += rig.kFrameNs;
            rig.scope->timerCallback();
        },
        "own_allocs");
}

void BM_OscilloscopePaint(benchmark::State& ioState)
{
    ScopeOnFullRing<Oscilloscope> rig;
    // Nothing ticks between the paints, so each frame draws the state left by the constructor's
    // eight ticks.
    RunFrames(ioState, [] {}, [&] { Paint(*rig.scope, FrameImage()); }, "paint_allocs");
}

void BM_OpenGLOscilloscopeGeometry(benchmark::State& ioState)
{
    ScopeOnFullRing<OpenGLOscilloscope> rig;
    // A copy taken once, so each build works on the same values and the scope itself plays no part
    // in the timing.
    const std::vector<float> values = rig.scope->CopyDisplayValues();
    OpenGLOscilloscope::STraceGeometry geometry;
    OpenGLOscilloscope::BuildGeometry(values.data(), kWidth, kHeight, 1.0f, 3.4f, geometry); // storage once
    RunFrames(
        ioState, [] {},
        [&] { OpenGLOscilloscope::BuildGeometry(values.data(), kWidth, kHeight, 1.0f, 3.4f, geometry); }, "own_allocs");
}

void BM_OpenGLOscilloscopeSoftwarePaint(benchmark::State& ioState)
{
    ScopeOnFullRing<OpenGLOscilloscope> rig;
    RunFrames(ioState, [] {}, [&] { Paint(*rig.scope, FrameImage()); }, "paint_allocs");
}

// An equaliser with every band on; each frame drags bell 2's pin one more pixel, then paints.
struct DraggedEqualiser
{
    DraggedEqualiser()
    {
        std::vector<std::uint32_t> ids;
        for (std::uint32_t position = 0; position < 19; ++position)
        {
            // The five switch positions get 1.0, which turns the bands on; the other fourteen
            // values sit at 0.6.
            const bool isSwitch = position == 2 || position == 6 || position == 10 || position == 14 || position == 17;
            AddParameter(table, 100 + position, isSwitch ? 1.0f : 0.6f);
            ids.push_back(100 + position);
        }
        ParamEQ::ParamEQAttribute attribute;
        attribute.mColour = juce::Colours::white;
        attribute.mFreqLines = 10;
        eq = std::make_unique<ParamEQ>("eq", attribute, &table, ids);
        eq->setSize(kWidth, kHeight);
        eq->InitAfterBuild();
        DraggablePoint& pin = *eq->GetPoint(2);
        // The press that DragStep's events continue. Both use {5, 5} as the mouse-down position,
        // in the pin's own coordinates, and the last argument says whether the mouse has moved
        // since.
        pin.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                       juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &pin,
                                       &pin, juce::Time(), {5.0f, 5.0f}, juce::Time(), 1, false));
    }

    void DragStep()
    {
        DraggablePoint& pin = *eq->GetPoint(2);
        // Sweeps one pixel at a time and wraps: 300 goes on to 301, and 301 jumps back to -300.
        // The drag can therefore go on for any number of iterations within a bounded range, with
        // one long jump in every 602 steps.
        offset = offset > 300.0f ? -300.0f : offset + 1.0f;
        // Moves on both axes, with y at a third of x: an offset of 300 gives {305, 105}.
        const juce::Point<float> at(5.0f + offset, 5.0f + offset / 3.0f);
        pin.mouseDrag(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                       juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &pin, &pin,
                                       juce::Time(), {5.0f, 5.0f}, juce::Time(), 1, true));
    }

    InMemoryParameterTable table;
    std::unique_ptr<ParamEQ> eq;
    float offset = 0.0f;
};

void BM_EqualiserDragStep(benchmark::State& ioState)
{
    DraggedEqualiser rig;
    // One step before measuring, so the first drag after the press is not among the timed frames.
    rig.DragStep();
    RunFrames(ioState, [] {}, [&] { rig.DragStep(); }, "own_allocs");
}

void BM_EqualiserPaintMidDrag(benchmark::State& ioState)
{
    DraggedEqualiser rig;
    rig.DragStep();
    // The drag runs in the untimed part, so each paint follows a moved pin but only the paint is
    // timed and counted.
    RunFrames(ioState, [&] { rig.DragStep(); }, [&] { Paint(*rig.eq, FrameImage()); }, "paint_allocs");
}

// The older equaliser with every band on; each frame drags bell 2's pin one more pixel, then paints.
struct DraggedOlderEqualiser
{
    DraggedOlderEqualiser()
    {
        std::vector<std::uint32_t> ids;
        for (std::uint32_t position = 0; position < 14; ++position)
        {
            // Four switches among fourteen positions here, so the ids run from 700 to 713.
            const bool isSwitch = position == 2 || position == 6 || position == 10 || position == 13;
            AddParameter(table, 700 + position, isSwitch ? 1.0f : 0.6f);
            ids.push_back(700 + position);
        }
        DeprecatedParamEQ::ParamEQAttribute attribute;
        attribute.mColour = juce::Colours::white;
        eq = std::make_unique<DeprecatedParamEQ>("old-eq", attribute, &table, ids);
        eq->setSize(kWidth, kHeight);
        eq->InitAfterBuild();
        eq->SetForegroundColour(juce::Colours::white);
        // Here the equaliser itself receives the mouse events, so the press has to land on the
        // pin's centre in the equaliser's coordinates. It must be set before Event is called,
        // which reads it as the mouse-down position.
        press = eq->GetPinCentre(2).toFloat();
        eq->mouseDown(Event(press, false));
    }

    juce::MouseEvent Event(juce::Point<float> inAt, bool inDragged)
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), inAt,
                                juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, eq.get(), eq.get(),
                                juce::Time(), press, juce::Time(), 1, inDragged);
    }

    void DragStep()
    {
        offset = offset > 300.0f ? -300.0f : offset + 1.0f;
        // The offset is added to the fixed press point, not to the last position, so rounding does
        // not build up over many steps.
        eq->mouseDrag(Event(press + juce::Point<float>(offset, offset / 3.0f), true));
    }

    InMemoryParameterTable table;
    std::unique_ptr<DeprecatedParamEQ> eq;
    juce::Point<float> press;
    float offset = 0.0f;
};

void BM_OlderEqualiserDragStep(benchmark::State& ioState)
{
    DraggedOlderEqualiser rig;
    rig.DragStep();
    RunFrames(ioState, [] {}, [&] { rig.DragStep(); }, "own_allocs");
}

void BM_OlderEqualiserPaintMidDrag(benchmark::State& ioState)
{
    DraggedOlderEqualiser rig;
    rig.DragStep();
    RunFrames(ioState, [&] { rig.DragStep(); }, [&] { Paint(*rig.eq, FrameImage()); }, "paint_allocs");
}

// A 32-bar histogram whose rise animation restarts whenever it ends.
struct AnimatedHistogram
{
    AnimatedHistogram()
    {
        std::vector<std::uint32_t> ids;
        for (std::uint32_t bar = 0; bar < 32; ++bar)
        {
            // Gives each bar its own height, from 1 for the first down to 1/32 = 0.03125 for the
            // last.
            AddParameter(table, 500 + bar, 1.0f / static_cast<float>(bar + 1));
            ids.push_back(500 + bar);
        }
        histogram = std::make_unique<Histogram>("histogram", &table, ids, 32, false, 0.0f);
        histogram->setSize(kWidth, kHeight);
        histogram->SetForegroundColour(juce::Colours::white);
        // Hands each value to the histogram by an explicit call, once its size is set.
        for (std::uint32_t bar = 0; bar < 32; ++bar)
            histogram->ParameterChanged(500 + bar);
    }

    // Restarts only a finished animation. Calling Animate before each frame regardless would begin
    // it again every time, and the later stages would not be measured.
    void EnsureAnimating()
    {
        if (!histogram->IsAnimating())
            histogram->Animate();
    }

    InMemoryParameterTable table;
    std::unique_ptr<Histogram> histogram;
};

void BM_HistogramAnimationTick(benchmark::State& ioState)
{
    AnimatedHistogram rig;
    RunFrames(ioState, [&] { rig.EnsureAnimating(); }, [&] { rig.histogram->timerCallback(); }, "own_allocs");
}

void BM_HistogramPaintMidAnimation(benchmark::State& ioState)
{
    AnimatedHistogram rig;
    RunFrames(
        ioState,
        [&] {
            // The restart comes before the tick, so a paint that follows a restart shows a picture
            // one tick in, not the starting one.
            rig.EnsureAnimating();
            rig.histogram->timerCallback();
        },
        [&] { Paint(*rig.histogram, FrameImage()); }, "paint_allocs");
}

// Each repetition yields one average over its iterations, and the p95 is taken over those 15
// averages, not over single frames. Only the aggregates are printed, not the separate repetitions.
#define DISPLAY_FRAME(name)                                                                                          \
    BENCHMARK(name)                                                                                                  \
        ->Unit(benchmark::kMillisecond)                                                                              \
        ->Repetitions(kRepetitions)                                                                                  \
        ->ComputeStatistics("p95", Percentile95)                                                                     \
        ->ReportAggregatesOnly(true)

DISPLAY_FRAME(BM_OscilloscopeTick);
DISPLAY_FRAME(BM_OscilloscopePaint);
DISPLAY_FRAME(BM_OpenGLOscilloscopeGeometry);
DISPLAY_FRAME(BM_OpenGLOscilloscopeSoftwarePaint);
DISPLAY_FRAME(BM_EqualiserDragStep);
DISPLAY_FRAME(BM_EqualiserPaintMidDrag);
DISPLAY_FRAME(BM_OlderEqualiserDragStep);
DISPLAY_FRAME(BM_OlderEqualiserPaintMidDrag);
DISPLAY_FRAME(BM_HistogramAnimationTick);
DISPLAY_FRAME(BM_HistogramPaintMidAnimation);

} // namespace

// The rigs create components without setting up JUCE themselves, so the benchmarks have to run
// through this helper.
int main(int inArgc, char** inArgv)
{
    return benchsupport::RunWithJuceGui(inArgc, inArgv);
}
