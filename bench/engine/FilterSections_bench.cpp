// Per-sample cost of the engine's section forms, with coefficients from the engine's designs,
// on blocks of 32 samples; and the cost of one design of each primitive. The arithmetic follows
// the sections' recurrences (transposed direct form II, the state-variable form, smoothing by a
// fixed fraction per sample) so that the processing code can be compared against it.

#include "engine/libraries/dsp/cells/shapers/dsp_HardClip.h"
#include "engine/libraries/dsp/cells/shapers/dsp_TRK.h"
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1HighPass.h"
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1HighShelf.h"
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1LowPass.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Bell.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_HighShelf2Q.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_LowShelf2Q.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2HighPass.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2LowPassNaive.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// The section lambdas loop over this count and runBlocks advances its read offset by it, so the
// signal length must stay larger than it and output buffers must hold this many samples.
constexpr int kBlockSize = 32;
constexpr double kSampleRate = 48000.0;
// Fraction of the remaining gap closed per sample: what is left after n samples is 0.995^n, about
// 37 % after 200 samples (some 4 ms at 48 kHz) and under 1 % after 1000.
constexpr double kSmoothing = 0.005;

// A quiet sine in blocks, so that no state decays into subnormal numbers.
struct Signal
{
    // Parentheses make 4096 a length; braces would give a vector holding the one value 4096.
    std::vector<double> samples = std::vector<double>(4096);
    Signal()
    {
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.25 * std::sin(0.05 * static_cast<double>(i));
    }
};

// Drives inProcess(in, out), which reads kBlockSize samples and must fill as many outputs. Filter
// state belongs to the caller's lambda, captured by reference, so it carries on from block to
// block as in a running stream.
template <typename Process>
void runBlocks(benchmark::State& state, Process&& inProcess)
{
    // Built on the first call, before the timed loop starts, and kept for later calls with the
    // same lambda type, so filling the sine is not measured.
    static const Signal signal;
    double output[kBlockSize];
    std::size_t offset = 0;
    for (auto _ : state)
    {
        inProcess(signal.samples.data() + offset, output);
        // Makes the output count as used; without it the compiler could drop the arithmetic being
        // timed.
        benchmark::DoNotOptimize(output);
        benchmark::ClobberMemory();
        // The modulus is 4096 - 32 = 4064, which is 127 blocks: offsets run 0, 32, ... 4032 and
        // then return to 0, so offset + kBlockSize stays inside the signal. The sine's phase jumps
        // at the wrap.
        offset = (offset + kBlockSize) % (signal.samples.size() - kBlockSize);
    }
    state.SetItemsProcessed(state.iterations() * kBlockSize);
    // Seconds per sample (shown with an SI prefix: "1.5n" is 1.5 ns).
    state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations() * kBlockSize),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FirstOrderSection(benchmark::State& state)
{
    // Index 2 is not read below. The recurrence has no division, so it relies on coefficients
    // already normalised to a leading denominator term of 1.
    double c[4];
    dsp::Order1HighPass::computeDigitalCoefficients({27.0, 0.0, 0.0}, c, kSampleRate);
    double s = 0.0;
    runBlocks(state, [&](const double* in, double* out) {
        for (int i = 0; i < kBlockSize; ++i)
        {
            const double y = c[0] * in[i] + s;
            // Needs the y just computed, so the output line has to come first.
            s = c[1] * in[i] - c[3] * y;
            out[i] = y;
        }
    });
}

void BM_SmoothedFirstOrderSection(benchmark::State& state)
{
    double target[4];
    dsp::Order1HighShelf::computeDigitalCoefficients({1463.0, 8.3, 0, 0.0}, target, kSampleRate);
    // Starts as a pass-through (b0 = 1, the rest 0) and glides to the target during the first
    // blocks. The smoothing lines run whether or not the target has been reached, so the work per
    // sample stays the same.
    double b0 = 1.0, b1 = 0.0, a1 = 0.0, s = 0.0;
    runBlocks(state, [&](const double* in, double* out) {
        for (int i = 0; i < kBlockSize; ++i)
        {
            b0 += (target[0] - b0) * kSmoothing;
            b1 += (target[1] - b1) * kSmoothing;
            a1 += (target[3] - a1) * kSmoothing;
            const double y = b0 * in[i] + s;
            s = b1 * in[i] - a1 * y;
            out[i] = y;
        }
    });
}

void BM_BiquadSection(benchmark::State& state)
{
    // Numerator terms are at 0 to 2 and feedback terms at 4 and 5; index 3 is skipped, as index 2
    // is in the first-order set.
    double c[6];
    dsp::Bell::computeDigitalCoefficients({1613.0, 1.64, 9.22, 0.0}, c, kSampleRate);
    double s1 = 0.0, s2 = 0.0;
    runBlocks(state, [&](const double* in, double* out) {
        for (int i = 0; i < kBlockSize; ++i)
        {
            const double x = in[i];
            const double y = c[0] * x + s1;
            // Reads s2 from the previous sample, so it must run before s2 is overwritten on the
            // next line.
            s1 = s2 + c[1] * x - c[4] * y;
            s2 = c[2] * x - c[5] * y;
            out[i] = y;
        }
    });
}

void BM_SmoothedBiquadSection(benchmark::State& state)
{
    double target[6];
    dsp::HighShelf2Q::computeDigitalCoefficients({12182.0, 7.0, 7.0, 0.1, 1, 0.0}, target, kSampleRate);
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0, s1 = 0.0, s2 = 0.0;
    runBlocks(state, [&](const double* in, double* out) {
        for (int i = 0; i < kBlockSize; ++i)
        {
            // Coefficients move before the sample is filtered, so each sample sees its own set;
            // this adds five multiply-adds to the plain biquad's work.
            b0 += (target[0] - b0) * kSmoothing;
            b1 += (target[1] - b1) * kSmoothing;
            b2 += (target[2] - b2) * kSmoothing;
            a1 += (target[4] - a1) * kSmoothing;
            a2 += (target[5] - a2) * kSmoothing;
            const double x = in[i];
            const double y = b0 * x + s1;
            s1 = s2 + b1 * x - a1 * y;
            s2 = b2 * x - a2 * y;
            out[i] = y;
        }
    });
}

// The state-variable recurrence with all seven coefficients smoothed. The targets are any stable
// set (the cost does not depend on them, as long as nothing decays into subnormal numbers).
void BM_SmoothedStateVariableSection(benchmark::State& state)
{
    const double target[7] = {-0.0755252, -0.25488, 0.156347, -0.261738, 0.5, 0.2, 0.1};
    // With c[4] = 1 and the rest 0 the section begins as a pass-through. c[4] then heads for 0.5:
    // 0.9975 after one sample, 0.9950125 after two.
    double c[7] = {0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    double previous = 0.0, s1 = 0.0, s2 = 0.0;
    runBlocks(state, [&](const double* in, double* out) {
        for (int i = 0; i < kBlockSize; ++i)
        {
            for (int k = 0; k < 7; ++k)
                c[k] += (target[k] - c[k]) * kSmoothing;
            const double x = in[i];
            const double v = x + previous - 2.0 * s2;
            // Both new states are computed from the old s1 and s2, hence the temporaries;
            // assigning s1 here would change the result of the next line. The output then mixes
            // the input with the new states.
            const double nextS1 = s1 + c[0] * v + c[1] * s1;
            const double nextS2 = s2 + c[2] * v + c[3] * s1;
            out[i] = c[4] * x + c[5] * nextS1 + c[6] * nextS2;
            previous = x;
            s1 = nextS1;
            s2 = nextS2;
        }
    });
}

// The transformer curve per sample, in the stage's form (sign restored, output gain applied).
void BM_TransformerShaper(benchmark::State& state)
{
    double values[dsp::TRK::kNumCoefficients];
    dsp::TRK::computeCoefficients(values, -52.0, 0.7, 0.4, 0.0, 0.0);
    dsp::TRK::Coefficients t{};
    // A raw byte copy: Coefficients must be trivially copyable, at least as large as the array,
    // and hold its fields in the order computeCoefficients writes them.
    std::memcpy(&t, values, sizeof(values));
    runBlocks(state, [&](const double* in, double* out) {
        for (int i = 0; i < kBlockSize; ++i)
        {
            // Brings the signal's peak from 0.25 down to 0.005 before the curve.
            const double x = in[i] * 0.02;
            const double sign = x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0);
            const double a = std::fabs(x) * t.inputGain;
            double y;
            // The segment is chosen on the magnitude after input gain: linear up to kneeStart,
            // quadratic up to kneeEnd, then a straight line. The first segment works on the signed
            // x and needs no sign factor; the other two work on the magnitude and restore it.
            if (a <= t.kneeStart)
                y = t.inputGain * t.outputGain * x;
            else if (a <= t.kneeEnd)
                y = sign * (t.kneeA * a * a + t.kneeB * a + t.kneeC) * t.outputGain;
            else
                y = sign * (t.slope * a + t.offset) * t.outputGain;
            out[i] = y;
        }
    });
}

void BM_HardClip(benchmark::State& state)
{
    dsp::ClipLimits limits{};
    dsp::setClipLimits(limits, true, true, -11.25, -14.0);
    // The limits are prepared once outside the timed loop, so the measurement covers the clipping
    // call for a whole block.
    runBlocks(state, [&](const double* in, double* out) { dsp::clipBuffer(in, out, kBlockSize, limits); });
}

// One design of each primitive, as a parameter change costs it.
template <typename Design>
void runDesign(benchmark::State& state, Design&& inDesign)
{
    // Room for a second-order set; first-order designs are given four-element arrays above.
    double coefficients[6];
    double frequency = 100.0;
    for (auto _ : state)
    {
        inDesign(frequency, coefficients);
        benchmark::DoNotOptimize(coefficients);
        // A new frequency per call keeps the design from being computed once and reused. It climbs
        // 1 % at a time from 100 to about 5042, the first value past 5000, then restarts: a cycle
        // of 395 designs.
        frequency = frequency < 5000.0 ? frequency * 1.01 : 100.0;
    }
}

void BM_DesignOrder1HighPass(benchmark::State& state)
{
    runDesign(state, [](double f, double* c) {
        dsp::Order1HighPass::computeDigitalCoefficients({f, 0.0, 0.0}, c, kSampleRate);
    });
}
void BM_DesignOrder1LowPass(benchmark::State& state)
{
    runDesign(state, [](double f, double* c) {
        dsp::Order1LowPass::computeDigitalCoefficients({f * 6.0, 0.0, 0.2}, c, kSampleRate);
    });
}
void BM_DesignOrder1HighShelf(benchmark::State& state)
{
    runDesign(state, [](double f, double* c) {
        dsp::Order1HighShelf::computeDigitalCoefficients({f, 8.3, 0, 0.0}, c, kSampleRate);
    });
}
void BM_DesignBell(benchmark::State& state)
{
    runDesign(state, [](double f, double* c) {
        dsp::Bell::computeDigitalCoefficients({f, 1.2, 9.0, 0.0}, c, kSampleRate);
    });
}
void BM_DesignHighShelf2Q(benchmark::State& state)
{
    runDesign(state, [](double f, double* c) {
        // Doubling the sweep covers about 200 to 10084 Hz.
        dsp::HighShelf2Q::computeDigitalCoefficients({f * 2.0, 7.0, 7.0, 0.15, 1, 0.0}, c, kSampleRate);
    });
}
void BM_DesignLowShelf2Q(benchmark::State& state)
{
    runDesign(state, [](double f, double* c) {
        dsp::LowShelf2Q::computeDigitalCoefficients({f, 0.6, 0.6, 8.0, 2, 0.0}, c, kSampleRate);
    });
}
void BM_DesignOrder2HighPass(benchmark::State& state)
{
    runDesign(state, [](double f, double* c) {
        // A tenth of the sweep, about 10 to 504 Hz.
        dsp::Order2HighPass::computeDigitalCoefficients({f * 0.1, 1.5, 0.0, 0.0}, c, kSampleRate);
    });
}
void BM_DesignOrder2LowPassNaive(benchmark::State& state)
{
    runDesign(state, [](double f, double* c) {
        dsp::Order2LowPassNaive::computeDigitalCoefficients({f * 0.1, 1.0, 15.0}, c, kSampleRate);
    });
}

} // namespace

// For the section and shaper runs the reported time is per block of 32 samples; compare them by
// per_sample.
BENCHMARK(BM_FirstOrderSection);
BENCHMARK(BM_SmoothedFirstOrderSection);
BENCHMARK(BM_BiquadSection);
BENCHMARK(BM_SmoothedBiquadSection);
BENCHMARK(BM_SmoothedStateVariableSection);
BENCHMARK(BM_TransformerShaper);
BENCHMARK(BM_HardClip);
// From here on an iteration is a single design, so the reported time is the cost of one call and
// there is no per_sample counter.
BENCHMARK(BM_DesignOrder1HighPass);
BENCHMARK(BM_DesignOrder1LowPass);
BENCHMARK(BM_DesignOrder1HighShelf);
BENCHMARK(BM_DesignBell);
BENCHMARK(BM_DesignHighShelf2Q);
BENCHMARK(BM_DesignLowShelf2Q);
BENCHMARK(BM_DesignOrder2HighPass);
BENCHMARK(BM_DesignOrder2LowPassNaive);

BENCHMARK_MAIN();
