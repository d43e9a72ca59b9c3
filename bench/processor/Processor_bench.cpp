// The processor with its engine against the engine alone: stereo blocks of 32 samples with a
// parameter change every 16 blocks, both libraries loaded as the plug-in loads them. The two
// are also run in alternating chunks within one benchmark, so that a busy machine slows both
// alike; its counter "ratio" is the processor's time over the engine's (the overhead).

#include "bench/support/StereoSignal.h"
#include "engine/include/DrennikVEngine.h"
#include "processor/include/ProcessorInterface.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <xmmintrin.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace Corvane::Processor;

constexpr int kBlockSize = 32;
constexpr int kBlocksPerChange = 16;
constexpr int kBlocksPerChunk = 64;
constexpr unsigned kFlushDenormals = 0x8040; // FTZ and DAZ, as the plug-in processes

// The moving parameter of the schedule both share: an equaliser gain or a trim.
bool ChangeDue(std::int64_t inBlock, int& outId, float& outValue)
{
    if (inBlock % kBlocksPerChange != 0)
        return false;
    const int ids[] = {15, 20, 11, 26};
    const std::int64_t change = inBlock / kBlocksPerChange;
    outId = ids[change % 4];
    outValue = 0.5f + 0.45f * static_cast<float>(std::sin(0.01 * static_cast<double>(change)));
    return true;
}

class Library
{
public:
    explicit Library(const char* inPath) : mHandle(dlopen(inPath, RTLD_NOW | RTLD_LOCAL))
    {
        if (!mHandle)
            throw std::runtime_error(dlerror());
    }
    ~Library() { dlclose(mHandle); }
    void* Symbol(const char* inName) const { return dlsym(mHandle, inName); }

private:
    void* mHandle;
};

// The engine as the processor drives it, without the processor.
class EngineRig
{
public:
    explicit EngineRig(int inRate) : mLibrary(TOLVA_ENGINE_LIBRARY), mSignal(inRate, kBlockSize)
    {
        auto create = reinterpret_cast<CreateDrennikVEngineFunction>(mLibrary.Symbol("createDrennikVEngine"));
        mEngine.reset(create());
        mEngine->setSampleRate(inRate);
    }

    void Block()
    {
        int id = 0;
        float value = 0.f;
        if (ChangeDue(mBlocks++, id, value))
            mEngine->setParameter(id, value);
        mEngine->process(mSignal.Next(), mOutputs, 2, kBlockSize);
        benchmark::DoNotOptimize(mOut);
    }

private:
    Library mLibrary;
    std::unique_ptr<DrennikVEngine> mEngine;
    TolvaBench::StereoSignal mSignal;
    float mOut[2][kBlockSize] = {};
    float* mOutputs[2] = {mOut[0], mOut[1]};
    std::int64_t mBlocks = 0;
};

// The processor through its factory, driven as the plug-in drives it per block.
class ProcessorRig
{
public:
    explicit ProcessorRig(int inRate) : mLibrary(TOLVA_PROCESSOR_LIBRARY), mSignal(inRate, kBlockSize)
    {
        auto entry = reinterpret_cast<GetProcessorFactoryFunction*>(mLibrary.Symbol(kGetProcessorFactorySymbol));
        mFactory.reset(entry());
        mProcessor.reset(mFactory->CreateProcessor());
        mProcessor->Init(nullptr);
        const float rate = static_cast<float>(inRate);
        mProcessor->SetUpProcessing(&rate);
        mData.mTimeInfo.mSampleRate = rate;
        mData.mTimeInfo.mTempo = 120.f;
        mData.mOutputs = mOutputs;
        mData.mNumInputs = 2;
        mData.mNumOutputs = 2;
        mData.mNumSamples = kBlockSize;
    }

    void Block()
    {
        int id = 0;
        float value = 0.f;
        mProcessor->BeginParameterChanges();
        if (ChangeDue(mBlocks++, id, value))
            mProcessor->SetParameter(static_cast<uint32_t>(id), value);
        mProcessor->EndParameterChanges();
        mData.mInputs = const_cast<const float**>(mSignal.Next());
        mProcessor->Process(mData);
        ParamChange* changes = nullptr;
        uint32_t count = 0;
        mProcessor->GetOutputParameterChanges(&changes, &count);
        benchmark::DoNotOptimize(mOut);
    }

private:
    Library mLibrary;
    std::unique_ptr<IProcessorFactory> mFactory;
    std::unique_ptr<IProcessor_V3> mProcessor;
    TolvaBench::StereoSignal mSignal;
    float mOut[2][kBlockSize] = {};
    float* mOutputs[2] = {mOut[0], mOut[1]};
    ProcessData_V3 mData{};
    std::int64_t mBlocks = 0;
};

// Runs with denormals flushed, restoring the caller's mode afterwards.
class FlushDenormals
{
public:
    FlushDenormals() : mMode(_mm_getcsr()) { _mm_setcsr(mMode | kFlushDenormals); }
    ~FlushDenormals() { _mm_setcsr(mMode); }

private:
    unsigned mMode;
};

template <class Rig>
void BM_Blocks(benchmark::State& ioState)
{
    Rig rig(static_cast<int>(ioState.range(0)));
    FlushDenormals flush;
    for (auto _ : ioState)
        rig.Block();
    ioState.SetItemsProcessed(ioState.iterations() * kBlockSize);
}

void BM_ProcessorOverEngine(benchmark::State& ioState)
{
    const int rate = static_cast<int>(ioState.range(0));
    EngineRig engine(rate);
    ProcessorRig processor(rate);
    FlushDenormals flush;
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{};
    Clock::duration processorTime{};
    for (auto _ : ioState)
    {
        const auto start = Clock::now();
        for (int b = 0; b < kBlocksPerChunk; ++b)
            engine.Block();
        const auto middle = Clock::now();
        for (int b = 0; b < kBlocksPerChunk; ++b)
            processor.Block();
        const auto end = Clock::now();
        engineTime += middle - start;
        processorTime += end - middle;
    }
    ioState.counters["ratio"] =
        std::chrono::duration<double>(processorTime).count() / std::chrono::duration<double>(engineTime).count();
}

BENCHMARK_TEMPLATE(BM_Blocks, EngineRig)->Arg(44100)->Arg(96000);
BENCHMARK_TEMPLATE(BM_Blocks, ProcessorRig)->Arg(44100)->Arg(96000);
BENCHMARK(BM_ProcessorOverEngine)->Arg(44100)->Arg(96000);

} // namespace

BENCHMARK_MAIN();
