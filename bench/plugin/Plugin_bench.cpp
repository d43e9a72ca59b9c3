// The whole plug-in (bundle module, processing core, processor, engine) at a 64-frame host block,
// stereo, 48 kHz, against the processor library driven directly in its 32-sample blocks. The two
// also run in alternating chunks within one benchmark, so that a busy machine slows both alike;
// its counter "ratio" is the plug-in's time over the processor's (the plug-in's overhead). The
// last benchmarks time the components' lives from creation to release, one of them with the
// preset index opened over 10,000 presets, and a fresh module's first instance in turns with the
// JUCE reference plug-in's:
//
//     build/release/bench/plugin/plugin_bench --reference=<GainReference.vst3> --benchmark_filter=Reference
//
// --bundle=<Tolva-Pre.vst3> times another build of the plug-in in place of this tree's.

#include "bench/support/StereoSignal.h"
#include "preampprocessor/tests/DirectProcessor.h"
#include "tools/vst3-testhost/PluginModule.h"
#include "tools/vst3-testhost/TestHostContext.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace Steinberg;

constexpr int kHostBlock = 64;
constexpr double kRate = 48000.0;
constexpr int kCallsPerChunk = 64;

// --bundle=BUNDLE: another build of the plug-in in its place (a former one, to compare);
// --reference=BUNDLE: the JUCE reference plug-in (bench/juce-reference).
std::string sBundle = TOLVA_BUNDLE_DIR;
std::string sReferenceBundle;

// The bundle loaded, its component initialised, configured and processing, as a host has it.
class Plugin
{
public:
    Plugin() : mContext(std::make_unique<Vst3TestHost::TestHostContext>("plugin_bench", nullptr))
    {
        std::string error;
        mModule = Vst3TestHost::PluginModule::Open(sBundle, error);
        if (!mModule)
            throw std::runtime_error(error);
        const auto component = mModule->FindClass(kVstAudioEffectClass);
        void* object = nullptr;
        if (!component || mModule->GetFactory()->createInstance(component->mCid.data(), Vst::IComponent::iid,
                                                                &object) != kResultOk)
            throw std::runtime_error("no audio component");
        mComponent = owned(static_cast<Vst::IComponent*>(object));
        if (mComponent->initialize(mContext.get()) != kResultOk)
            throw std::runtime_error("initialize failed");
        mProcessor = FUnknownPtr<Vst::IAudioProcessor>(mComponent);
        Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, kHostBlock, kRate};
        if (mProcessor->setBusArrangements(&stereo, 1, &stereo, 1) != kResultTrue ||
            mProcessor->setupProcessing(setup) != kResultOk || mComponent->setActive(true) != kResultOk ||
            mProcessor->setProcessing(true) != kResultOk)
            throw std::runtime_error("the plug-in refused the set-up");

        mOutputs[0] = mLeft.data();
        mOutputs[1] = mRight.data();
        mInputBus.numChannels = 2;
        mOutputBus.numChannels = 2;
        mOutputBus.channelBuffers32 = mOutputs;
        mData.symbolicSampleSize = Vst::kSample32;
        mData.numSamples = kHostBlock;
        mData.numInputs = 1;
        mData.numOutputs = 1;
        mData.inputs = &mInputBus;
        mData.outputs = &mOutputBus;
    }

    ~Plugin()
    {
        mProcessor->setProcessing(false);
        mComponent->setActive(false);
        mComponent->terminate();
        mProcessor = nullptr;
        mComponent = nullptr;
        mModule.reset();
    }

    void Process(float** inInputs)
    {
        mInputBus.channelBuffers32 = inInputs;
        mInputBus.silenceFlags = 0;
        if (mProcessor->process(mData) != kResultOk)
            throw std::runtime_error("process failed");
        benchmark::DoNotOptimize(mLeft[0]);
    }

private:
    std::unique_ptr<Vst3TestHost::TestHostContext> mContext;
    std::unique_ptr<Vst3TestHost::PluginModule> mModule;
    IPtr<Vst::IComponent> mComponent;
    IPtr<Vst::IAudioProcessor> mProcessor;
    std::vector<float> mLeft = std::vector<float>(kHostBlock);
    std::vector<float> mRight = std::vector<float>(kHostBlock);
    float* mOutputs[2] = {};
    Vst::AudioBusBuffers mInputBus{};
    Vst::AudioBusBuffers mOutputBus{};
    Vst::ProcessData mData;
};

// The processor library alone, fed the same host blocks.
class Direct
{
public:
    Direct() : mProcessor(TOLVA_PROCESSOR_LIBRARY)
    {
        if (!mProcessor.SetUp(static_cast<float>(kRate)))
            throw std::runtime_error("the processor refused the set-up");
        mOutputs[0] = mLeft.data();
        mOutputs[1] = mRight.data();
    }

    void Process(float** inInputs)
    {
        mProcessor.Process(inInputs, mOutputs, 2, kHostBlock);
        benchmark::DoNotOptimize(mLeft[0]);
    }

private:
    PluginTest::DirectProcessor mProcessor;
    std::vector<float> mLeft = std::vector<float>(kHostBlock);
    std::vector<float> mRight = std::vector<float>(kHostBlock);
    float* mOutputs[2] = {};
};

template <typename Runner>
void BM_Alone(benchmark::State& ioState)
{
    Runner runner;
    TolvaBench::StereoSignal signal(static_cast<int>(kRate), kHostBlock);
    for (auto _ : ioState)
        runner.Process(signal.Next());
    ioState.SetItemsProcessed(ioState.iterations() * kHostBlock);
}

// Chunks of calls of each in turn; the ratio of their summed times.
void BM_PluginOverProcessor(benchmark::State& ioState)
{
    Plugin plugin;
    Direct direct;
    TolvaBench::StereoSignal pluginSignal(static_cast<int>(kRate), kHostBlock);
    TolvaBench::StereoSignal directSignal(static_cast<int>(kRate), kHostBlock);
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto&& inWork) {
        const auto start = Clock::now();
        inWork();
        return Clock::now() - start;
    };
    Clock::duration pluginTime{};
    Clock::duration directTime{};
    for (auto _ : ioState)
    {
        pluginTime += timed([&] {
            for (int i = 0; i < kCallsPerChunk; ++i)
                plugin.Process(pluginSignal.Next());
        });
        directTime += timed([&] {
            for (int i = 0; i < kCallsPerChunk; ++i)
                direct.Process(directSignal.Next());
        });
    }
    ioState.counters["ratio"] = std::chrono::duration<double>(pluginTime).count() /
                                std::chrono::duration<double>(directTime).count();
    ioState.SetItemsProcessed(ioState.iterations() * kCallsPerChunk * kHostBlock * 2);
}

std::unique_ptr<Vst3TestHost::PluginModule> OpenModule(const std::string& inBundle = sBundle)
{
    std::string error;
    auto module = Vst3TestHost::PluginModule::Open(inBundle, error);
    if (!module)
        throw std::runtime_error(error);
    return module;
}

// What a host pays per instance when it scans or opens a session: the audio component created,
// initialised (contents, processor library, engine, message thread), terminated and released,
// with the module staying loaded. The edit controller is not part of it.
void BM_ComponentLifecycle(benchmark::State& ioState)
{
    const auto module = OpenModule();
    const auto component = module->FindClass(kVstAudioEffectClass);
    if (!component)
        throw std::runtime_error("no audio component");
    Vst3TestHost::TestHostContext context("plugin_bench", nullptr);
    for (auto _ : ioState)
    {
        void* object = nullptr;
        if (module->GetFactory()->createInstance(component->mCid.data(), Vst::IComponent::iid, &object) != kResultOk)
            throw std::runtime_error("no audio component");
        IPtr<Vst::IComponent> instance = owned(static_cast<Vst::IComponent*>(object));
        if (instance->initialize(&context) != kResultOk)
            throw std::runtime_error("initialize failed");
        instance->terminate();
    }
}

// Both components of one instance: created, initialised, connected both ways, disconnected,
// terminated and released; inWhileConnected runs while they are connected.
void RunBothComponents(Vst3TestHost::PluginModule& inModule, const std::function<void()>& inWhileConnected = {})
{
    const auto component = inModule.FindClass(kVstAudioEffectClass);
    const auto controller = inModule.FindClass(kVstComponentControllerClass);
    if (!component || !controller)
        throw std::runtime_error("the factory lacks a component");
    Vst3TestHost::TestHostContext context("plugin_bench", nullptr);
    IPluginFactory* factory = inModule.GetFactory();
    void* object = nullptr;
    if (factory->createInstance(component->mCid.data(), Vst::IComponent::iid, &object) != kResultOk)
        throw std::runtime_error("no audio component");
    IPtr<Vst::IComponent> audio = owned(static_cast<Vst::IComponent*>(object));
    if (factory->createInstance(controller->mCid.data(), Vst::IEditController::iid, &object) != kResultOk)
        throw std::runtime_error("no edit controller");
    IPtr<Vst::IEditController> edit = owned(static_cast<Vst::IEditController*>(object));
    if (audio->initialize(&context) != kResultOk || edit->initialize(&context) != kResultOk)
        throw std::runtime_error("initialize failed");
    FUnknownPtr<Vst::IConnectionPoint> audioPoint(audio);
    FUnknownPtr<Vst::IConnectionPoint> editPoint(edit);
    audioPoint->connect(editPoint);
    editPoint->connect(audioPoint);
    if (inWhileConnected)
        inWhileConnected();
    editPoint->disconnect(audioPoint);
    audioPoint->disconnect(editPoint);
    edit->terminate();
    audio->terminate();
}

// What a host pays per instance with the module staying loaded, as when it opens a session.
void BM_BothComponentsLifecycle(benchmark::State& ioState)
{
    const auto module = OpenModule();
    for (auto _ : ioState)
        RunBothComponents(*module);
}

// A data folder whose presets folder holds inCount presets, removed with the object.
class PresetData
{
public:
    explicit PresetData(int inCount)
    {
        char folder[] = "/tmp/plugin_bench_presets_XXXXXX";
        if (!mkdtemp(folder))
            throw std::runtime_error("no temporary folder");
        mFolder = folder;
        const std::string command =
            std::string(TOLVA_PRESET_TREE_PROGRAM) + " " + mFolder + " " + std::to_string(inCount);
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("the presets were not written");
    }
    ~PresetData() { std::filesystem::remove_all(mFolder); }
    const std::string& Folder() const { return mFolder; }
    std::string DatabasePath() const { return mFolder + "/Corvane/Presets/db.db3"; }

private:
    std::string mFolder;
};

std::uintmax_t SizeOrZero(const std::string& inPath)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(inPath, error);
    return error ? 0 : size;
}

// Both components over a presets folder of 10,000 presets that the index already holds: what
// opening the index (its file, and starting its update in the background) adds to an instance.
void BM_BothComponentsLifecycleOver10000Presets(benchmark::State& ioState)
{
    static const PresetData data(10000);
    setenv("XDG_DATA_HOME", data.Folder().c_str(), 1);
    const auto module = OpenModule();
    // The first instance indexes the presets; it lives until the index stops growing.
    RunBothComponents(*module, [&] {
        const std::string database = data.DatabasePath();
        std::uintmax_t last = 0;
        int unchanged = 0;
        for (int i = 0; i < 600 && unchanged < 6; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const std::uintmax_t size = SizeOrZero(database) + SizeOrZero(database + "-wal");
            unchanged = size == last && size > 1000000 ? unchanged + 1 : 0;
            last = size;
        }
    });
    for (auto _ : ioState)
        RunBothComponents(*module);
}

// The first instance of a freshly loaded module, unloaded after it: what a scanner that loads
// the module for each plug-in pays (JUCE starts and shuts down every time).
void BM_ModuleLoadFirstInstanceAndUnload(benchmark::State& ioState)
{
    for (auto _ : ioState)
        RunBothComponents(*OpenModule());
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The same, in turns with the reference plug-in so that a busy machine slows both alike; its
// counter "cpu_ratio" is ours over the reference's in the process's CPU time (every thread's).
void BM_FirstInstanceOverReference(benchmark::State& ioState)
{
    if (sReferenceBundle.empty())
    {
        ioState.SkipWithError("needs --reference=BUNDLE");
        return;
    }
    const auto cpuOf = [](const std::string& inBundle) {
        const double start = ProcessCpuSeconds();
        RunBothComponents(*OpenModule(inBundle));
        return ProcessCpuSeconds() - start;
    };
    double ours = 0.0;
    double reference = 0.0;
    for (auto _ : ioState)
    {
        ours += cpuOf(sBundle);
        reference += cpuOf(sReferenceBundle);
    }
    ioState.counters["ours_cpu_ms"] = 1000.0 * ours / static_cast<double>(ioState.iterations());
    ioState.counters["reference_cpu_ms"] = 1000.0 * reference / static_cast<double>(ioState.iterations());
    ioState.counters["cpu_ratio"] = ours / reference;
}

BENCHMARK_TEMPLATE(BM_Alone, Plugin)->Name("Plugin/64frames")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Alone, Direct)->Name("Processor/64frames")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PluginOverProcessor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ComponentLifecycle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BothComponentsLifecycle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BothComponentsLifecycleOver10000Presets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleLoadFirstInstanceAndUnload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstInstanceOverReference)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const auto valueOf = [](std::string_view inArgument, std::string_view inFlag, std::string& outValue) {
        if (inArgument.substr(0, inFlag.size()) != inFlag)
            return false;
        outValue = inArgument.substr(inFlag.size());
        return true;
    };
    std::vector<char*> benchmarkArgs;
    for (int i = 0; i < argc; ++i)
        if (!valueOf(argv[i], "--bundle=", sBundle) && !valueOf(argv[i], "--reference=", sReferenceBundle))
            benchmarkArgs.push_back(argv[i]);
    argc = static_cast<int>(benchmarkArgs.size());
    benchmark::Initialize(&argc, benchmarkArgs.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
