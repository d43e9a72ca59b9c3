// The chain's stages on their own at each instruction-set level (0 scalar, 1 SSE2, 2 AVX2,
// 3 AVX-512): the equaliser of both channels, the circuit and transformer stages, and the paths
// around them (noise floor, input matrix, drive and coupling; meters, compensation and output
// matrix), on blocks of 32 samples with every band away from flat. Then the rest of a block's
// work, the same at every level: the chain's own (its buffers and the equaliser and effect
// crossfades, around stages that pass their input), the engine's frame around the model (float
// conversion, the coefficient block's hand-over), and one parameter change's coefficient update.

#include "engine/model/drennikv_ModelChain.h"
#include "engine/model/drennikv_ModelEngine.h"
#include "engine/model/drennikv_ModelStages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Ids = DrennikVParameterIds;
constexpr int kBlockSize = kDrennikVMaxBufferSize;

// An engine at 48 kHz with its model state, a sine to feed it and two output rows; each block
// starts at the next place of the signal.
struct BlockRig
{
    BlockRig()
    {
        engine.setSampleRate(48000);
        state->reset();
        state->setSampleRate(48000.0);
        for (std::size_t i = 0; i < signal.size(); ++i)
            signal[i] = 0.25 * std::sin(0.05 * static_cast<double>(i));
    }
    template <typename Run>
    void NextBlock(Run&& inRun)
    {
        const double* inputs[2] = {signal.data() + offset, signal.data() + offset + 7};
        inRun(inputs);
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
        offset = (offset + kBlockSize) % (signal.size() - kBlockSize - 7);
        ++blocks;
    }

    drennikv::DrennikVPrivateEngine engine;
    std::unique_ptr<drennikv::ModelState> state = std::make_unique<drennikv::ModelState>();
    std::vector<double> signal = std::vector<double>(4096);
    double left[kBlockSize];
    double right[kBlockSize];
    double* outputs[2] = {left, right};
    std::size_t offset = 0;
    std::int64_t blocks = 0;
};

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

    BlockRig rig;
    for (int id : {Ids::kCh1EnableHighPass, Ids::kCh2EnableHighPass, Ids::kCh1TransformerCircuit})
        rig.engine.setParameter(id, 1.0f);
    for (auto _ : ioState)
    {
        if (inGlides && rig.blocks % 16 == 0)
            rig.engine.setParameter(Ids::kCh1PresenceGain,
                                    0.5f + 0.4f * static_cast<float>(std::sin(0.1 * rig.blocks)));
        rig.NextBlock([&](const double* const* inInputs) {
            inStage(kernels, inInputs, rig.outputs, rig.engine.currentBlock(), *rig.state);
        });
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

// Stages that pass their input on: what is left of processModel is the chain's own work, with the
// equaliser and effect mixes at rest (BM_ChainFrame/0, as in the whole-engine benchmark) or
// gliding (/1: a switch every 16 blocks, as after the effect or an equaliser is switched).
void passStage(const double* const* inChannels, double* const* outChannels, int inNumSamples, int inNumChannels,
               const drennikv::ModelCoefficients&, drennikv::ModelState&)
{
    for (int c = 0; c < inNumChannels; ++c)
        std::copy(inChannels[c], inChannels[c] + inNumSamples, outChannels[c]);
}

void passEqualiser(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                   const drennikv::ModelCoefficients& inCoefficients, drennikv::ModelState& ioState)
{
    passStage(inChannels, outChannels, inNumSamples, 2, inCoefficients, ioState);
}

void noImage(const drennikv::ModelCoefficients&, drennikv::ModelState&)
{
}

void BM_ChainFrame(benchmark::State& ioState)
{
    const bool glides = ioState.range(0) != 0;
    const drennikv::StageKernels passing = {passStage, passEqualiser, noImage, passStage, passStage};
    BlockRig rig;
    for (auto _ : ioState)
    {
        // The effect and the first channel's equaliser off and on in turn: their mixes glide.
        if (glides && rig.blocks % 16 == 0)
        {
            const float on = (rig.blocks / 16) % 2 == 0 ? 1.0f : 0.0f;
            rig.engine.setParameter(Ids::kEnableEffect, 0.5f + 0.5f * on);
            rig.engine.setParameter(Ids::kCh1EnableEQ, on);
        }
        rig.NextBlock([&](const double* const* inInputs) {
            drennikv::processModel(inInputs, rig.outputs, kBlockSize, 2, rig.engine.currentBlock(), *rig.state,
                                   passing);
        });
    }
}

// DrennikVPrivateEngine::process with the effect switched off and faded out: the model copies its
// input, and what is timed is the frame around it.
void BM_EngineFrame(benchmark::State& ioState)
{
    drennikv::DrennikVPrivateEngine engine;
    engine.setSampleRate(48000);
    engine.setParameter(Ids::kEnableEffect, 0.0f);
    float in[2][kBlockSize], out[2][kBlockSize];
    for (int i = 0; i < kBlockSize; ++i)
        in[0][i] = in[1][i] = static_cast<float>(0.25 * std::sin(0.05 * i));
    const float* inputs[2] = {in[0], in[1]};
    float* outputs[2] = {out[0], out[1]};
    for (int b = 0; b < 20000; ++b)
        engine.process(inputs, outputs, 2, kBlockSize);
    for (auto _ : ioState)
    {
        engine.process(inputs, outputs, 2, kBlockSize);
        benchmark::DoNotOptimize(out);
    }
}

// One parameter change, each of the whole-engine benchmark's moving parameters in turn: the
// coefficient update that a change costs the thread that sets it.
void BM_ParameterChange(benchmark::State& ioState)
{
    drennikv::DrennikVPrivateEngine engine;
    engine.setSampleRate(48000);
    const int moving[] = {Ids::kCh1PresenceGain, Ids::kCh2LowShelfGain, Ids::kCh1HighShelfGain, Ids::kCh2PresenceFreq,
                          Ids::kCh1LowShelfFreq, Ids::kCh2OutputTrim,   Ids::kCh1HighPassFreq,  Ids::kCh2InputGain};
    std::int64_t change = 0;
    for (auto _ : ioState)
    {
        engine.setParameter(moving[change % 8], 0.5f + 0.45f * static_cast<float>(std::sin(0.01 * change)));
        ++change;
    }
}

BENCHMARK(BM_Equaliser)->DenseRange(0, 3);
BENCHMARK(BM_CircuitAndTransformer)->DenseRange(0, 3);
BENCHMARK(BM_InputPath)->DenseRange(0, 3);
BENCHMARK(BM_OutputPath)->DenseRange(0, 3);
BENCHMARK(BM_ChainFrame)->Arg(0)->Arg(1);
BENCHMARK(BM_EngineFrame);
BENCHMARK(BM_ParameterChange);

} // namespace

BENCHMARK_MAIN();
