// The processor with its engine against the engine alone, in the same run: stereo blocks of 32
// samples with a parameter change every 16 blocks, both libraries loaded as the plug-in loads
// them. The ratio of the two times printed at the end is the processor's overhead.

#include "engine/include/DrennikVEngine.h"
#include "processor/include/ProcessorInterface.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Corvane::Processor;

constexpr int kBlockSize = 32;
constexpr int kBlocksPerChange = 16;
constexpr unsigned kFlushDenormals = 0x8040; // FTZ and DAZ, as the plug-in processes
const char* const kEngineName = "BM_EngineAlone";
const char* const kProcessorName = "BM_ProcessorWithEngine";

void* Open(const char* inPath)
{
    void* handle = dlopen(inPath, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error(dlerror());
    return handle;
}

// One second of a stereo test signal, looped.
struct Signal
{
    explicit Signal(int inRate) : mLeft(inRate), mRight(inRate)
    {
        for (int i = 0; i < inRate; ++i)
        {
            mLeft[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 220.0 * i / inRate));
            mRight[i] = static_cast<float>(0.4 * std::sin(2.0 * M_PI * 331.0 * i / inRate));
        }
    }
    const float* mInputs[2] = {};
    std::vector<float> mLeft;
    std::vector<float> mRight;
    int mPosition = 0;

    const float* const* Next()
    {
        mInputs[0] = mLeft.data() + mPosition;
        mInputs[1] = mRight.data() + mPosition;
        mPosition += kBlockSize;
        if (mPosition + kBlockSize > static_cast<int>(mLeft.size()))
            mPosition = 0;
        return mInputs;
    }
};

// The moving parameter of the schedule both runs share: an equaliser gain or a trim.
std::pair<int, float> Change(std::int64_t inBlock)
{
    const int ids[] = {15, 20, 11, 26};
    const std::int64_t change = inBlock / kBlocksPerChange;
    return {ids[change % 4], 0.5f + 0.45f * static_cast<float>(std::sin(0.01 * static_cast<double>(change)))};
}

void BM_EngineAlone(benchmark::State& ioState)
{
    const int rate = static_cast<int>(ioState.range(0));
    void* library = Open(TOLVA_ENGINE_LIBRARY);
    auto create = reinterpret_cast<CreateDrennikVEngineFunction>(dlsym(library, "createDrennikVEngine"));
    std::unique_ptr<DrennikVEngine> engine(create());
    engine->setSampleRate(rate);
    Signal signal(rate);
    float out[2][kBlockSize];
    float* outputs[2] = {out[0], out[1]};

    const unsigned hostMode = _mm_getcsr();
    _mm_setcsr(hostMode | kFlushDenormals);
    std::int64_t blocks = 0;
    for (auto _ : ioState)
    {
        if (blocks % kBlocksPerChange == 0)
        {
            const auto [id, value] = Change(blocks);
            engine->setParameter(id, value);
        }
        engine->process(signal.Next(), outputs, 2, kBlockSize);
        benchmark::DoNotOptimize(out);
        ++blocks;
    }
    _mm_setcsr(hostMode);
    engine.reset();
    dlclose(library);
}

void BM_ProcessorWithEngine(benchmark::State& ioState)
{
    const int rate = static_cast<int>(ioState.range(0));
    void* library = Open(TOLVA_PROCESSOR_LIBRARY);
    auto entry = reinterpret_cast<GetProcessorFactoryFunction*>(dlsym(library, kGetProcessorFactorySymbol));
    std::unique_ptr<IProcessorFactory> factory(entry());
    std::unique_ptr<IProcessor_V3> processor(factory->CreateProcessor());
    processor->Init(nullptr);
    const float sampleRate = static_cast<float>(rate);
    processor->SetUpProcessing(&sampleRate);
    Signal signal(rate);
    float out[2][kBlockSize];
    float* outputs[2] = {out[0], out[1]};
    ProcessData_V3 data{};
    data.mTimeInfo.mSampleRate = sampleRate;
    data.mTimeInfo.mTempo = 120.f;
    data.mOutputs = outputs;
    data.mNumInputs = 2;
    data.mNumOutputs = 2;
    data.mNumSamples = kBlockSize;

    const unsigned hostMode = _mm_getcsr();
    _mm_setcsr(hostMode | kFlushDenormals);
    std::int64_t blocks = 0;
    for (auto _ : ioState)
    {
        processor->BeginParameterChanges();
        if (blocks % kBlocksPerChange == 0)
        {
            const auto [id, value] = Change(blocks);
            processor->SetParameter(static_cast<uint32_t>(id), value);
        }
        processor->EndParameterChanges();
        data.mInputs = const_cast<const float**>(signal.Next());
        processor->Process(data);
        ParamChange* changes = nullptr;
        uint32_t count = 0;
        processor->GetOutputParameterChanges(&changes, &count);
        benchmark::DoNotOptimize(out);
        ++blocks;
    }
    _mm_setcsr(hostMode);
    processor.reset();
    factory.reset();
    dlclose(library);
}

BENCHMARK(BM_EngineAlone)->Arg(44100)->Arg(96000);
BENCHMARK(BM_ProcessorWithEngine)->Arg(44100)->Arg(96000);

// Prints the table as usual, then the processor's time over the engine's for each rate.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // With repetitions the median stands for a benchmark, otherwise its single run.
    void ReportRuns(const std::vector<Run>& inRuns) override
    {
        ConsoleReporter::ReportRuns(inRuns);
        for (const Run& run : inRuns)
        {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                mMedians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                mTimes[name] = run.GetAdjustedRealTime();
        }
        for (const auto& [name, time] : mMedians)
            mTimes[name] = time;
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char* rate : {"44100", "96000"})
        {
            const auto engine = mTimes.find(std::string(kEngineName) + "/" + rate);
            const auto processor = mTimes.find(std::string(kProcessorName) + "/" + rate);
            if (engine != mTimes.end() && processor != mTimes.end() && engine->second > 0.0)
                std::printf("processor + engine / engine alone at %s Hz: %.3f\n", rate,
                            processor->second / engine->second);
        }
    }

private:
    std::map<std::string, double> mTimes;
    std::map<std::string, double> mMedians;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
