// The whole preamp model, stereo, every stage on, at each instruction-set level this processor
// has (BM_EngineStereo<case>/<level>/<rate>, levels as core::SimdLevel: 0 scalar, 1 SSE2, 2 AVX2,
// 3 AVX-512), in two cases: Gliding, a parameter change every 16 blocks, and Settled, no change
// for a second before the timed blocks nor during them. Against a plain cascade of as many biquad
// sections as the chain has, with fixed coefficients, in the same run. The counter "xRealTime"
// is how many times faster than real time each runs; "overScalar" is a level's time over the scalar level's in the same case at the same
// rate; "overCascade" an engine's time over the cascade's at its rate, the chain's cost over the
// plain cascade.

#include "engine/model/drennikv_ModelEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{

using Ids = DrennikVParameterIds;

constexpr int kBlockSize = kDrennikVMaxBufferSize;
// Sections per channel: input coupling, eleven in the equaliser, the circuit's side chain and
// high-pass, and the transformer's pre-filter.
constexpr int kSectionsPerChannel = 15;
// A parameter change every 16 blocks, about every 10 ms: the sections keep gliding.
constexpr int kBlocksPerChange = 16;

std::vector<float> makeSignal(int inSampleRate, int inLength, double inFrequency)
{
    std::vector<float> signal(inLength);
    for (int i = 0; i < inLength; ++i)
        signal[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * inFrequency * i / inSampleRate));
    return signal;
}

void setAudioRate(benchmark::State& ioState, int inSampleRate, std::int64_t inBlocks)
{
    ioState.counters["xRealTime"] = benchmark::Counter(static_cast<double>(inBlocks) * kBlockSize / inSampleRate,
                                                       benchmark::Counter::kIsRate);
}

template <bool inGliding>
void BM_EngineStereo(benchmark::State& ioState)
{
    const auto level = static_cast<core::SimdLevel>(ioState.range(0));
    const int sampleRate = static_cast<int>(ioState.range(1));
    drennikv::DrennikVPrivateEngine engine;
    if (!engine.setSimdLevel(level))
    {
        ioState.SkipWithError((std::string(core::simdLevelName(level)) + " is not available on this processor").c_str());
        return;
    }
    ioState.SetLabel(core::simdLevelName(level));
    engine.setSampleRate(sampleRate);
    // Every stage on: equaliser bands away from flat, high-pass on, second transformer circuit,
    // mid/side.
    const std::pair<int, float> setup[] = {
        {Ids::kStereoMode, 1.0f},           {Ids::kCh1TransformerCircuit, 1.0f}, {Ids::kCh2TransformerCircuit, 1.0f},
        {Ids::kCh1EnableHighPass, 1.0f},    {Ids::kCh2EnableHighPass, 1.0f},     {Ids::kCh1HighShelfGain, 0.7f},
        {Ids::kCh2HighShelfGain, 0.3f},     {Ids::kCh1PresenceGain, 0.8f},       {Ids::kCh2PresenceGain, 0.2f},
        {Ids::kCh1LowShelfGain, 0.9f},      {Ids::kCh2LowShelfGain, 0.1f},       {Ids::kCh1InputGain, 0.7f},
        {Ids::kCh2InputGain, 0.6f},
    };
    for (const auto& [id, value] : setup)
        engine.setParameter(id, value);

    const int length = sampleRate; // one second, looped
    const std::vector<float> left = makeSignal(sampleRate, length, 220.0);
    const std::vector<float> right = makeSignal(sampleRate, length, 331.0);
    float outLeft[kBlockSize];
    float outRight[kBlockSize];
    float* outputs[2] = {outLeft, outRight};

    // Moving parameters: the bands' gains and frequencies and the trims in turn.
    const int moving[] = {Ids::kCh1PresenceGain, Ids::kCh2LowShelfGain, Ids::kCh1HighShelfGain, Ids::kCh2PresenceFreq,
                          Ids::kCh1LowShelfFreq, Ids::kCh2OutputTrim,   Ids::kCh1HighPassFreq,  Ids::kCh2InputGain};
    int position = 0;
    auto block = [&] {
        const float* inputs[2] = {left.data() + position, right.data() + position};
        engine.process(inputs, outputs, 2, kBlockSize);
        benchmark::DoNotOptimize(outLeft);
        benchmark::DoNotOptimize(outRight);
        position += kBlockSize;
        if (position + kBlockSize > length)
            position = 0;
    };
    if (!inGliding)
        for (int i = 0; i < length / kBlockSize; ++i)
            block();
    std::int64_t blocks = 0;
    for (auto _ : ioState)
    {
        if (inGliding && blocks % kBlocksPerChange == 0)
        {
            const int change = static_cast<int>(blocks / kBlocksPerChange);
            const float value = 0.5f + 0.45f * static_cast<float>(std::sin(0.01 * change));
            engine.setParameter(moving[change % 8], value);
        }
        block();
        ++blocks;
    }
    setAudioRate(ioState, sampleRate, blocks);
}

// The baseline: transposed direct form II biquads with fixed coefficients, double precision,
// the same float conversion at each end.
struct Biquad
{
    double b0, b1, b2, a1, a2, s1, s2;

    void process(const double* inSamples, double* outSamples, int inCount)
    {
        for (int i = 0; i < inCount; ++i)
        {
            const double x = inSamples[i];
            const double y = b0 * x + s1;
            s1 = s2 + b1 * x - a1 * y;
            s2 = b2 * x - a2 * y;
            outSamples[i] = y;
        }
    }
};

void BM_BiquadCascadeStereo(benchmark::State& ioState)
{
    const int sampleRate = static_cast<int>(ioState.range(0));
    // A gentle peaking section at 1 kHz, the same for every stage.
    const double w = 2.0 * M_PI * 1000.0 / sampleRate;
    const double alpha = std::sin(w) / 2.0;
    const double a = std::pow(10.0, 1.0 / 40.0);
    const double a0 = 1.0 + alpha / a;
    const Biquad section{(1.0 + alpha * a) / a0, -2.0 * std::cos(w) / a0, (1.0 - alpha * a) / a0,
                         -2.0 * std::cos(w) / a0, (1.0 - alpha / a) / a0, 0.0, 0.0};
    Biquad sections[2][kSectionsPerChannel];
    for (auto& channel : sections)
        for (Biquad& biquad : channel)
            biquad = section;

    const int length = sampleRate;
    const std::vector<float> left = makeSignal(sampleRate, length, 220.0);
    const std::vector<float> right = makeSignal(sampleRate, length, 331.0);
    const std::vector<float>* inputs[2] = {&left, &right};
    float outputs[2][kBlockSize];
    double row[kBlockSize];
    std::int64_t blocks = 0;
    int position = 0;
    for (auto _ : ioState)
    {
        for (int c = 0; c < 2; ++c)
        {
            for (int i = 0; i < kBlockSize; ++i)
                row[i] = (*inputs[c])[position + i];
            for (Biquad& biquad : sections[c])
                biquad.process(row, row, kBlockSize);
            for (int i = 0; i < kBlockSize; ++i)
                outputs[c][i] = static_cast<float>(row[i]);
        }
        benchmark::DoNotOptimize(outputs);
        position += kBlockSize;
        if (position + kBlockSize > length)
            position = 0;
        ++blocks;
    }
    setAudioRate(ioState, sampleRate, blocks);
}

// The cascade first, for the engine's runs to be reported against it.
BENCHMARK(BM_BiquadCascadeStereo)->Arg(44100)->Arg(48000)->Arg(96000);
BENCHMARK_TEMPLATE(BM_EngineStereo, true)
    ->Name("BM_EngineStereoGliding")
    ->ArgsProduct({{0, 1, 2, 3}, {44100, 48000, 96000}});
BENCHMARK_TEMPLATE(BM_EngineStereo, false)
    ->Name("BM_EngineStereoSettled")
    ->ArgsProduct({{0, 1, 2, 3}, {44100, 48000, 96000}});

// The console report with each engine run's time over the cascade's at its rate ("overCascade"),
// and over the scalar level's of its case (which runs first).
class LevelRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& inRuns) override
    {
        std::vector<Run> runs = inRuns;
        for (Run& run : runs)
        {
            const std::string& name = run.run_name.function_name;
            const std::string& args = run.run_name.args;
            const std::size_t slash = args.find('/');
            if (name == "BM_BiquadCascadeStereo" && !run.error_occurred)
                mCascadeTimes[args + run.aggregate_name] = run.GetAdjustedRealTime();
            if (name.rfind("BM_EngineStereo", 0) != 0 || slash == std::string::npos || run.error_occurred)
                continue;
            // Case, rate and statistic: each repetition's mean, median and spread against its own
            // kind.
            const std::string rate = args.substr(slash + 1) + run.aggregate_name;
            if (mCascadeTimes.count(rate) != 0)
                run.counters["overCascade"] = benchmark::Counter(run.GetAdjustedRealTime() / mCascadeTimes[rate]);
            const std::string key = name + rate;
            if (args.compare(0, slash, "0") == 0)
                mScalarTimes[key] = run.GetAdjustedRealTime();
            else if (mScalarTimes.count(key) != 0)
                run.counters["overScalar"] = benchmark::Counter(run.GetAdjustedRealTime() / mScalarTimes[key]);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::map<std::string, double> mCascadeTimes;
    std::map<std::string, double> mScalarTimes;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    LevelRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
