// The processing host over the real processor library (and, through it, the real engine), loaded
// from the product's contents file.
#include "wrapperlib/tests/fakeprocessor/ProcessingTestSupport.h"

#include "basictools/Resources.h"
#include "platform/ScopedNoDenormals.h"
#include "tests/support/AllocationCounter.h"
#include "wrapperlib/src/Contents/ContentLoader.h"

#include <cmath>
#include <thread>

namespace {
namespace RealProcessor_test {

using namespace ProcessingTest;

namespace {

// Length of the blocks fed to the directly driven processor, and also the delay expected of the
// host against it.
constexpr std::uint32_t kBlock = 32;
// The engine adds a noise floor at -120 dB, seeded from the clock, so two runs are not bit-equal;
// a block or a change one sample out of place costs orders of magnitude more than this.
constexpr float kNoiseTolerance = 1e-4f;

std::string RepositoryRoot()
{
    // Cuts four components off the path of this source file: the file name, then fakeprocessor,
    // tests and wrapperlib. "/r/wrapperlib/tests/fakeprocessor/RealProcessor_test.cpp" becomes
    // "/r". Moving the file to another depth means changing the count.
    std::string path = __FILE__;
    for (int i = 0; i < 4; ++i)
        path = path.substr(0, path.rfind('/'));
    return path;
}

class SilentHandler : public Processor::IProcessorHandler
{
public:
    void Log(const char*, int) override {}
    void DumpData(const void*, std::uint32_t) override {}
};

// A processor of the library driven directly, in whole blocks, as the reference.
class DirectProcessor
{
public:
    // Builds up in dependency order: library, factory, processor, handler. If the library can't be
    // opened, the processor stays null and the accessors and IdOf must not be used.
    DirectProcessor()
    {
        mLibrary = dlopen(TOLVA_PROCESSOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!mLibrary)
            return;
        auto* entry = reinterpret_cast<Processor::GetProcessorFactoryFunction*>(
            dlsym(mLibrary, Processor::kGetProcessorFactorySymbol));
        mFactory.reset(entry());
        mProcessor.reset(mFactory->CreateProcessor());
        mProcessor->Init(&mHandler);
    }
    // Tears down in the reverse order. The resets are explicit because the members would otherwise
    // be destroyed after this body, when dlclose may already have unmapped the code of their
    // destructors.
    ~DirectProcessor()
    {
        if (mProcessor)
            mProcessor->Terminate();
        mProcessor.reset();
        mFactory.reset();
        if (mLibrary)
            dlclose(mLibrary);
    }
    Processor::IProcessor_V3& operator*() { return *mProcessor; }
    Processor::IProcessor_V3* operator->() { return mProcessor.get(); }

    // The processor's id of a parameter, from its own descriptions; -1 when it has none.
    std::int64_t IdOf(const std::string& inName)
    {
        // The id may differ from the index, so it is taken from the description call. The 64-bit
        // result lets -1 stand apart from every 32-bit id.
        for (std::uint32_t index = 0; index < mProcessor->GetParameterCount(); ++index)
        {
            Processor::ParamInfo info{};
            std::uint32_t id = 0;
            if (mProcessor->GetParameterInfoByIndex(index, &id, &info) && inName == info.mName)
                return id;
        }
        return -1;
    }

private:
    void* mLibrary = nullptr;
    std::unique_ptr<Processor::IProcessorFactory> mFactory;
    std::unique_ptr<Processor::IProcessor_V3> mProcessor;
    // As a member it outlives the destructor body, so the pointer given to Init stays valid
    // through Terminate.
    SilentHandler mHandler;
};

class RealProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProcessWideTables();
        // A fresh copy of the product file each time: the loader reads a path once per process.
        testsupport::WriteFile(mFolder / "Tolva-Pre.xml", testsupport::ReadFile(RepositoryRoot() + "/resources/Tolva-Pre.xml"));
        const std::string library = TOLVA_PROCESSOR_LIBRARY;
        // The resources folder is the directory of the processor library; the + 1 keeps the
        // trailing slash, so "/a/b/lib.so" gives "/a/b/".
        Resources::getInstance()->SetResourcesFolder(library.substr(0, library.rfind('/') + 1));
        ContentLoader loader(0, {});
        // Loading fills the process-wide parameter tables, which a test can then read even before
        // it creates a host.
        ASSERT_EQ(loader.Init(mFolder / "Tolva-Pre.xml", ""), 0);
    }
    void TearDown() override { ResetProcessWideTables(); }

    // The host over the product's processor.
    struct RealHost : Host
    {
        RealHost() : Host(true, 48000.f, false) {}
    };

    // What loading the library sends: every parameter of the (only) processor with a processor
    // parameter that is not ignored on load gets its default, host-visible ones first.
    static void ApplyLoadValues(const InstrumentParamDesc& inTable, DirectProcessor& ioProcessor)
    {
        for (const auto* descriptors : {&inTable.GetVstParamDescriptors(), &inTable.GetInternalParamDescriptors()})
            for (const ParamDescriptor& d : *descriptors)
            {
                // Skips parameters of other processors, those with no processor parameter behind
                // them, and those flagged to be left alone on load. Applying one of these would
                // make the reference start from a different state than the host.
                if (d.mProcessorIndex != 0 || !d.mHasProcessorParam || d.HasFlag(ParamFlags::kIgnoreOnLoad))
                    continue;
                const std::int64_t id = ioProcessor.IdOf(d.mProcessorParamName);
                // A fatal assertion returns from the enclosing function, so this helper has to
                // return void.
                ASSERT_GE(id, 0) << d.mProcessorParamName;
                if (d.mData.IsFloat())
                    ioProcessor->SetParameter(static_cast<std::uint32_t>(id), d.mData.GetFloat());
                else
                {
                    const std::uint32_t size = static_cast<std::uint32_t>(d.mData.GetDataSize());
                    ioProcessor->SetParameterData(static_cast<std::uint32_t>(id), d.mData.GetData(), size);
                }
            }
    }

    // Looks up by the processor's own parameter name and returns the position in the host-visible
    // list, which serves as the host id. An unknown name fails the test but still returns 0, so
    // the caller carries on.
    static std::uint32_t HostIdOf(const InstrumentParamDesc& inTable, const std::string& inProcessorName)
    {
        const auto& vst = inTable.GetVstParamDescriptors();
        for (std::uint32_t i = 0; i < vst.size(); ++i)
            if (vst[i].mProcessorParamName == inProcessorName)
                return i;
        ADD_FAILURE() << inProcessorName;
        return 0;
    }

    // Unlike HostIdOf, this searches by the name in the table, not by the processor's name for the
    // parameter.
    static std::uint32_t InternalIdOf(const InstrumentParamDesc& inTable, const std::string& inName)
    {
        std::uint32_t id = 0;
        EXPECT_TRUE(inTable.GetParamIdByName(inName, id)) << inName;
        return id;
    }

    testsupport::TempDir mFolder;
};

// The channels differ in frequency and phase, so swapped or duplicated channels can't match the
// reference.
std::vector<std::vector<float>> Sine(std::uint32_t inLength, float inAmplitude)
{
    std::vector<std::vector<float>> signal(2, std::vector<float>(inLength));
    for (std::uint32_t n = 0; n < inLength; ++n)
    {
        signal[0][n] = inAmplitude * std::sin(0.031f * static_cast<float>(n));
        signal[1][n] = inAmplitude * std::sin(0.017f * static_cast<float>(n) + 1.f);
    }
    return signal;
}

} // namespace

TEST_F(RealProcessorTest, LoadsThroughTheHandlerAndBindsEveryParameter)
{
    // The log session has to exist before the host, since the messages counted below are written
    // during loading.
    LogSession log;
    RealHost host;
    ASSERT_TRUE(host.mLoaded) << log.Text();
    PlugInHandler* handler = host.mPlugIns.GetSlotHandler(0);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetFactoryName(), "Tolva-Pre");
    EXPECT_EQ(handler->GetFactoryVendor(), "Corvane");
    EXPECT_EQ(handler->GetInfo().mParameterNumber, 38u);
    EXPECT_EQ(handler->GetInfo().mNumInputs, 2u);
    EXPECT_EQ(host.mMixer.GetLatencySamples(), 32u);
    EXPECT_EQ(log.Count("not found in the engine"), 0u) << log.Text();
    EXPECT_EQ(log.Count("can't be connected"), 0u) << log.Text();
    const InstrumentParamDesc& table = host.mModifier.GetInstrumentParamDesc(0);
    EXPECT_EQ(table.GetEngineListenerParams().size(), 5u) << "two meters, two clip flags, the tooltip text";

    host.mPlugIns.TerminateAll();
    EXPECT_FALSE(IsLibraryLoaded(TOLVA_PROCESSOR_LIBRARY));
}

TEST_F(RealProcessorTest, AnyHostBlockSizeEqualsBlockProcessingDelayedByOneBlockWithAutomation)
{
    // The length is no multiple of the block: 16507 samples are 515 whole blocks and 27 samples
    // over, so the end of the signal is covered by a partial block.
    const std::uint32_t length = 4 * 4096 + 123;
    const auto input = Sine(length, 0.7f);
    const InstrumentParamDesc& table = InstrumentParamDescArray::getInstance()->GetInstrumentDesc(0);
    const std::uint32_t gainHostId = HostIdOf(table, "Ch.1: Input Gain");
    const std::uint32_t trimHostId = HostIdOf(table, "Ch.2: Output Trim");
    // The changes at 2000 and 2001 fall into the same 32-sample block, number 62, but address
    // different parameters; the others have blocks to themselves.
    const std::vector<TimedChange> automation = {
        {100, {gainHostId, 0, 0.8f}},  {2000, {trimHostId, 0, 0.2f}}, {2001, {gainHostId, 0, 0.3f}},
        {9000, {gainHostId, 0, 0.6f}}, {15000, {trimHostId, 0, 0.9f}}};

    // The reference: fresh processor, the load-time values, then whole blocks with each change in
    // the block that holds its sample.
    std::vector<std::vector<float>> reference(2, std::vector<float>(length, 0.f));
    {
        DirectProcessor direct;
        ApplyLoadValues(table, direct);
        float rate = 48000.f;
        direct->SetUpProcessing(&rate);
        std::vector<float> in[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
        std::vector<float> out[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
        // These pointers are taken once and stay valid because the block buffers are refilled in
        // place and never resized.
        const float* inputs[2] = {in[0].data(), in[1].data()};
        float* outputs[2] = {out[0].data(), out[1].data()};
        for (std::uint32_t start = 0; start + kBlock <= length; start += kBlock)
        {
            Platform::ScopedNoDenormals noDenormals;
            direct->BeginParameterChanges();
            for (const TimedChange& change : automation)
                if (change.mPosition / kBlock == start / kBlock)
                    direct->SetParameter(
                        static_cast<std::uint32_t>(direct.IdOf(table.GetDescriptor(change.mChange.mId).mProcessorParamName)),
                        change.mChange.mValue);
            direct->EndParameterChanges();
            for (int c = 0; c < 2; ++c)
                std::copy(input[c].begin() + start, input[c].begin() + start + kBlock, in[c].begin());
            Processor::ProcessData_V3 data{};
            data.mInputs = inputs;
            data.mOutputs = outputs;
            data.mNumInputs = data.mNumOutputs = 2;
            data.mNumSamples = kBlock;
            data.mTimeInfo.mSampleRate = data.mTimeInfoV3.mSampleRate = rate;
            data.mTimeInfo.mTempo = data.mTimeInfoV3.mTempo = 120.f;
            direct->Process(static_cast<const Processor::ProcessData_V3&>(data));
            // Output is stored one block late to match the host's latency: the block starting at 0
            // lands at 32 to 63, and the first 32 samples stay zero. The last block is cut at the
            // end of the signal, after 27 samples.
            for (int c = 0; c < 2; ++c)
                for (std::uint32_t i = 0; i < kBlock && start + kBlock + i < length; ++i)
                    reference[c][start + kBlock + i] = out[c][i];
        }
    }

    std::vector<std::uint32_t> mixed;
    const std::uint32_t choices[] = {1, 7, 31, 32, 33, 511, 4096, 0, 64, 250};
    // A fixed seed gives the same sequence of sizes on every run. The generator relies on unsigned
    // wrap-around, and its upper bits are used because the low bits of such generators repeat
    // quickly. The choices include 0, so empty calls are covered too.
    std::uint32_t state = 3;
    for (int i = 0; i < 200; ++i)
    {
        state = state * 1664525u + 1013904223u;
        mixed.push_back(choices[(state >> 16) % 10]);
    }
    for (const auto& sizes : std::vector<std::vector<std::uint32_t>>{{1}, {7}, {31}, {32}, {33}, {511}, {4096}, mixed})
    {
        // A new host for each list of sizes keeps filter state and parameter values from carrying
        // over into the next comparison.
        RealHost host;
        ASSERT_TRUE(host.mLoaded);
        const auto output = RunThroughMixer(host.mMixer, input, sizes, automation);
        for (int c = 0; c < 2; ++c)
        {
            // Scans for the first sample outside the tolerance, so a failure reports where the
            // signals part; reaching the full length means that the whole channel matched.
            std::size_t first = 0;
            while (first < length && std::fabs(output[c][first] - reference[c][first]) <= kNoiseTolerance)
                ++first;
            ASSERT_EQ(first, length) << "first size " << sizes[0] << " channel " << c << ": from sample " << first
                                     << " " << output[c][first] << " instead of " << reference[c][first];
        }
    }
}

TEST_F(RealProcessorTest, MetersClipFlagsAndTooltipReachTheControllerThroughTheValuePump)
{
    RealHost host;
    ASSERT_TRUE(host.mLoaded);
    const InstrumentParamDesc& table = host.mModifier.GetInstrumentParamDesc(0);
    const std::uint32_t vu1 = InternalIdOf(table, "Ch1OutputVumeter");
    const std::uint32_t clip1 = InternalIdOf(table, "Ch1OutputClip");
    const std::uint32_t tooltipText = InternalIdOf(table, "ToolTipText");
    const std::uint32_t tooltipUpdate = InternalIdOf(table, "ToolTipUpdate");

    // Asking for the tooltip of parameter 9 before processing: applied at once.
    const float which = 9.f;
    ASSERT_TRUE(host.mData.SendValueToProcessor(tooltipUpdate, &which, sizeof(which)));

    // The run is joined before the timer callback, so a single pump tick on this thread collects
    // what the whole second of full-scale signal left behind.
    std::thread audio([&] { RunThroughMixer(host.mMixer, Sine(48000, 1.f), {256}); });
    audio.join();
    host.mData.timerCallback();

    const auto meter = host.mSender.For(vu1);
    ASSERT_FALSE(meter.empty());
    EXPECT_GT(meter.back().AsFloat(), 0.f);
    // Any message will do here: the test requires that the flag was reported, not which value it
    // had.
    EXPECT_FALSE(host.mSender.For(clip1).empty());
    const auto text = host.mSender.For(tooltipText);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_NE(text[0].mBytes[0], 0) << "a value text";
}

TEST_F(RealProcessorTest, TheAudioThreadAllocatesNothingWithTheRealProcessor)
{
    RealHost host;
    ASSERT_TRUE(host.mLoaded);
    const InstrumentParamDesc& table = host.mModifier.GetInstrumentParamDesc(0);
    std::vector<Processor::ParamChange> automation;
    // Sixteen changes at offsets 0, 20, up to 300, with values from 0 to 0.75, alternating between
    // two parameters. The list is built before counting starts, so its own allocations don't
    // matter.
    for (std::uint32_t i = 0; i < 16; ++i)
        automation.push_back({HostIdOf(table, i % 2 ? "Ch.1: Input Gain" : "Ch.2: HighShelf Gain"), i * 20, 0.05f * i});
    const auto input = Sine(4096, 0.9f);
    Buffers buffers;
    for (int c = 0; c < 2; ++c)
        std::copy(input[c].begin(), input[c].end(), buffers.mIn[c].begin());

    // Starts at 1 so that the test fails if the audio thread never stores a result.
    std::size_t allocations = 1;
    std::thread audio([&] {
        // Four blocks run before the counter exists, so allocations made on the first calls are
        // left out and the steady state is measured.
        for (int i = 0; i < 4; ++i)
            host.mMixer.Process(buffers.Call(512));
        testsupport::ScopedAllocationCounter counter;
        // The sizes go below, above and off the multiples of the block, and return to 64 after the
        // largest one.
        for (const std::uint32_t frames : {64u, 1u, 333u, 4096u, 64u})
        {
            HostProcessData data = buffers.Call(frames);
            data.mParamChanges = automation.data();
            // The last change sits at offset 300, so the list is passed only with blocks that
            // contain it: 333 and 4096 get all sixteen changes, 64 and 1 get none.
            data.mNumParamChanges = frames >= 320 ? 16 : 0;
            host.mMixer.Process(data);
        }
        // Deallocations count as well, since freeing memory on the audio thread is as unwelcome as
        // allocating it.
        allocations = counter.allocations() + counter.deallocations();
    });
    audio.join();
    EXPECT_EQ(allocations, 0u);
}

} // namespace RealProcessor_test
} // namespace
