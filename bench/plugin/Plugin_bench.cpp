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
#include "tools/vst3-testhost/HostObject.h"
#include "tools/vst3-testhost/PluginModule.h"
#include "tools/vst3-testhost/StateStream.h"
#include "tools/vst3-testhost/TestHostContext.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
    explicit Plugin(int inMaxFrames = kHostBlock)
        : mContext(std::make_unique<Vst3TestHost::TestHostContext>("plugin_bench", nullptr)),
          mLeft(static_cast<std::size_t>(inMaxFrames)), mRight(static_cast<std::size_t>(inMaxFrames))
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
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, inMaxFrames, kRate};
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

    void Process(float** inInputs, int inFrames = kHostBlock, Vst::IParameterChanges* inChanges = nullptr)
    {
        mInputBus.channelBuffers32 = inInputs;
        mInputBus.silenceFlags = 0;
        mData.numSamples = inFrames;
        mData.inputParameterChanges = inChanges;
        if (mProcessor->process(mData) != kResultOk)
            throw std::runtime_error("process failed");
        benchmark::DoNotOptimize(mLeft[0]);
    }

private:
    std::unique_ptr<Vst3TestHost::TestHostContext> mContext;
    std::unique_ptr<Vst3TestHost::PluginModule> mModule;
    IPtr<Vst::IComponent> mComponent;
    IPtr<Vst::IAudioProcessor> mProcessor;
    std::vector<float> mLeft;
    std::vector<float> mRight;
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
// A host's flood of automation: each of a few switches gets thousands of points in one call, on
// and off in turn, spread over the call's frames (several at one offset, as some hosts send).
class FloodQueue final : public Vst3TestHost::HostObject<Vst::IParamValueQueue, false>
{
public:
    FloodQueue(Vst::ParamID inId, int inPoints) : HostObject(Vst::IParamValueQueue_iid), mId(inId), mPoints(inPoints) {}
    void SetFrames(int inFrames) { mFrames = inFrames; }
    Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    int32 PLUGIN_API getPointCount() override { return mPoints; }
    tresult PLUGIN_API getPoint(int32 inIndex, int32& outOffset, Vst::ParamValue& outValue) override
    {
        if (inIndex < 0 || inIndex >= mPoints)
            return kInvalidArgument;
        outOffset = static_cast<int32>(static_cast<std::int64_t>(inIndex) * mFrames / mPoints);
        outValue = inIndex % 2;
        return kResultOk;
    }
    tresult PLUGIN_API addPoint(int32, Vst::ParamValue, int32&) override { return kResultFalse; }

private:
    Vst::ParamID mId;
    int mPoints;
    int mFrames = 1;
};

class Flood final : public Vst3TestHost::HostObject<Vst::IParameterChanges, false>
{
public:
    explicit Flood(int inPointsPerSwitch) : HostObject(Vst::IParameterChanges_iid)
    {
        // The high-pass and transformer switches of both channels: each change is a redesign.
        for (Vst::ParamID id : {21u, 22u, 3u, 4u})
            mQueues.emplace_back(id, inPointsPerSwitch);
    }
    void SetFrames(int inFrames)
    {
        for (FloodQueue& queue : mQueues)
            queue.SetFrames(inFrames);
    }
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(mQueues.size()); }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 inIndex) override
    {
        return inIndex >= 0 && inIndex < getParameterCount() ? &mQueues[static_cast<std::size_t>(inIndex)] : nullptr;
    }
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID&, int32&) override { return nullptr; }

private:
    std::vector<FloodQueue> mQueues;
};

// Calls of Arg frames, each with 48,000 points (4 switches x 12,000), after one call that warms
// the caches: the counters give the slowest call, the 99.9th percentile (a busy machine's
// preemptions are in the slowest) and the mean, over the real time of the call's frames.
void BM_ParameterFloodPerCall(benchmark::State& ioState)
{
    const int frames = static_cast<int>(ioState.range(0));
    Plugin plugin(frames);
    Flood flood(12000);
    flood.SetFrames(frames);
    TolvaBench::StereoSignal signal(static_cast<int>(kRate), frames);
    plugin.Process(signal.Next(), frames, &flood);
    std::vector<double> spent;
    for (auto _ : ioState)
    {
        float** input = signal.Next();
        const auto start = std::chrono::steady_clock::now();
        plugin.Process(input, frames, &flood);
        spent.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (spent.empty())
        return;
    const double realTime = frames / kRate;
    std::sort(spent.begin(), spent.end());
    double total = 0;
    for (double call : spent)
        total += call;
    ioState.counters["worst_over_realtime"] = spent.back() / realTime;
    ioState.counters["p999_over_realtime"] = spent[spent.size() * 999 / 1000] / realTime;
    ioState.counters["mean_over_realtime"] = total / static_cast<double>(spent.size()) / realTime;
}

// The memory the largest accepted states cost each component: in a child process of its own (its
// high-water mark is the measure), both components made, then the component's setState or the
// controller's setComponentState given the state, as a host restores a project. Counters: the
// state's size, each component's peak above the instances' own and its ratio to the size.
struct StatePeak
{
    double mStateMB = 0;
    double mPeakMB = 0;
};

enum class Restored
{
    kComponent,
    kController,
};

long MaxResidentKB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

StatePeak MeasureStatePeak(const std::string& inStatePath, Restored inWhich)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        StatePeak peak;
        try
        {
            std::ifstream file(inStatePath, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            const auto module = OpenModule();
            // An instance first: the module's and the toolkit's one-time memory is not the state's.
            RunBothComponents(*module);
            peak.mStateMB = static_cast<double>(bytes.size()) / (1 << 20);
            Vst3TestHost::TestHostContext context("plugin_bench", nullptr);
            IPluginFactory* factory = module->GetFactory();
            void* object = nullptr;
            factory->createInstance(module->FindClass(kVstAudioEffectClass)->mCid.data(), Vst::IComponent::iid, &object);
            IPtr<Vst::IComponent> audio = owned(static_cast<Vst::IComponent*>(object));
            factory->createInstance(module->FindClass(kVstComponentControllerClass)->mCid.data(),
                                    Vst::IEditController::iid, &object);
            IPtr<Vst::IEditController> edit = owned(static_cast<Vst::IEditController*>(object));
            audio->initialize(&context);
            edit->initialize(&context);
            const long before = MaxResidentKB();
            if (inWhich == Restored::kComponent)
                audio->setState(Vst3TestHost::StreamOf(bytes));
            else
                edit->setComponentState(Vst3TestHost::StreamOf(bytes));
            peak.mPeakMB = static_cast<double>(MaxResidentKB() - before) / 1024.0;
            edit->terminate();
            audio->terminate();
        }
        catch (...)
        {
            peak.mPeakMB = -1;
        }
        const ssize_t written = write(pipeEnds[1], &peak, sizeof peak);
        _exit(written == sizeof peak ? 0 : 1);
    }
    close(pipeEnds[1]);
    StatePeak peak;
    const ssize_t got = read(pipeEnds[0], &peak, sizeof peak);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != sizeof peak || peak.mPeakMB < 0)
        throw std::runtime_error("the measuring process failed");
    return peak;
}

void BM_LargestStatePeakMemory(benchmark::State& ioState, const char* inStateFile)
{
    static const std::string folder = [] {
        char made[] = "/tmp/plugin_bench_states_XXXXXX";
        if (!mkdtemp(made))
            throw std::runtime_error("no temporary folder");
        if (std::system((std::string(TOLVA_LARGE_STATES_PROGRAM) + " " + made).c_str()) != 0)
            throw std::runtime_error("the states were not written");
        return std::string(made);
    }();
    StatePeak component;
    StatePeak controller;
    for (auto _ : ioState)
    {
        component = MeasureStatePeak(folder + "/" + inStateFile, Restored::kComponent);
        controller = MeasureStatePeak(folder + "/" + inStateFile, Restored::kController);
    }
    ioState.counters["state_MB"] = component.mStateMB;
    ioState.counters["component_peak_MB"] = component.mPeakMB;
    ioState.counters["controller_peak_MB"] = controller.mPeakMB;
    ioState.counters["component_over_size"] = component.mPeakMB / component.mStateMB;
    ioState.counters["controller_over_size"] = controller.mPeakMB / controller.mStateMB;
}

BENCHMARK(BM_ParameterFloodPerCall)->Arg(32)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComponentLifecycle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BothComponentsLifecycle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BothComponentsLifecycleOver10000Presets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleLoadFirstInstanceAndUnload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstInstanceOverReference)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LargestStatePeakMemory, OneValue, "one-value.state")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_LargestStatePeakMemory, ManyValues, "many-values.state")->Unit(benchmark::kMillisecond)->Iterations(1);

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
