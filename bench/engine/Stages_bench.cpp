// The chain's stages on their own at each instruction-set level (0 scalar, 1 SSE2, 2 AVX2,
// 3 AVX-512): the equaliser of both channels, the circuit and transformer stages, and the paths
// around them (noise floor, input matrix, drive and coupling; meters, compensation and output
// matrix), on blocks of 32 samples with every band away from flat.

#include "engine/model/drennikv_ModelEngine.h"
#include "engine/model/drennikv_ModelStages.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Ids = DrennikVParameterIds;
constexpr int kBlockSize = kDrennikVMaxBufferSize;

// inGlides: a new presence target every 16 blocks keeps the equaliser's sections gliding; the
// paths, which do not follow it, are timed without the coefficient update that costs.
template <typename Stage>
void runStage(benchmark::State& ioState, Stage inStage, bool inGlides = true)
{
    const auto level = static_cast<core::SimdLevel>(ioState.range(0));
    if (!core::isSimdLevelSupported(level))
    {
        ioState.SkipWithError((std::string(core::simdLevelName(level)) + " is not available on this processor").c_str());
        return;
    }
    ioState.SetLabel(core::simdLevelName(level));
    const drennikv::StageKernels& kernels = drennikv::stageKernels(level);

    drennikv::DrennikVPrivateEngine engine;
    engine.setSampleRate(48000);
    for (int id : {Ids::kCh1EnableHighPass, Ids::kCh2EnableHighPass, Ids::kCh1TransformerCircuit})
        engine.setParameter(id, 1.0f);
    auto state = std::make_unique<drennikv::ModelState>();
    state->reset();
    state->setSampleRate(48000.0);

    std::vector<double> signal(4096);
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = 0.25 * std::sin(0.05 * static_cast<double>(i));
    double left[kBlockSize], right[kBlockSize];
    double* outputs[2] = {left, right};
    std::size_t offset = 0;
    std::int64_t blocks = 0;
    for (auto _ : ioState)
    {
        if (inGlides && blocks % 16 == 0)
            engine.setParameter(Ids::kCh1PresenceGain, 0.5f + 0.4f * static_cast<float>(std::sin(0.1 * blocks)));
        const double* inputs[2] = {signal.data() + offset, signal.data() + offset + 7};
        inStage(kernels, inputs, outputs, engine.currentBlock(), *state);
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
        offset = (offset + kBlockSize) % (signal.size() - kBlockSize - 7);
        ++blocks;
    }
}

void BM_Equaliser(benchmark::State& ioState)
{
    runStage(ioState, [](const drennikv::StageKernels& inKernels, const double* const* inRows, double* const* outRows,
                         const drennikv::ModelCoefficients& inCoefficients, drennikv::ModelState& ioModel) {
        inKernels.mEqualiserPair(inRows, outRows, kBlockSize, inCoefficients, ioModel);
    });
}

void BM_CircuitAndTransformer(benchmark::State& ioState)
{
    runStage(ioState, [](const drennikv::StageKernels& inKernels, const double* const* inRows, double* const* outRows,
                         const drennikv::ModelCoefficients& inCoefficients, drennikv::ModelState& ioModel) {
        inKernels.mCircuitAndTransformer(inRows, outRows, kBlockSize, 2, inCoefficients, ioModel);
    });
}

// A path around the stages on both channels, with nothing gliding but its own ramps and matrix.
void runPath(benchmark::State& ioState, decltype(drennikv::StageKernels::mInputPath) drennikv::StageKernels::*inPath)
{
    runStage(
        ioState,
        [inPath](const drennikv::StageKernels& inKernels, const double* const* inRows, double* const* outRows,
                 const drennikv::ModelCoefficients& inCoefficients, drennikv::ModelState& ioModel) {
            (inKernels.*inPath)(inRows, outRows, kBlockSize, 2, inCoefficients, ioModel);
        },
        false);
}

void BM_InputPath(benchmark::State& ioState)
{
    runPath(ioState, &drennikv::StageKernels::mInputPath);
}

void BM_OutputPath(benchmark::State& ioState)
{
    runPath(ioState, &drennikv::StageKernels::mOutputPath);
}

BENCHMARK(BM_Equaliser)->DenseRange(0, 3);
BENCHMARK(BM_CircuitAndTransformer)->DenseRange(0, 3);
BENCHMARK(BM_InputPath)->DenseRange(0, 3);
BENCHMARK(BM_OutputPath)->DenseRange(0, 3);

} // namespace

BENCHMARK_MAIN();
