// The audio road through the real bundle, processor and engine: re-blocking of any host block
// size with one processor block of latency, automation timing, the limits of a call, the bus
// arrangements, life-cycle repetitions, what a faulty host sends (non-finite samples and values,
// impossible sample rates) and the audio thread's allocations.

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "preampprocessor/tests/DirectProcessor.h"
#include "preampprocessor/tests/PluginTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tools/vst3-testhost/ParameterChanges.h"
#include "tools/vst3-testhost/SplitMix64.h"
#include "tools/vst3-testhost/TestHostContext.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace {
namespace PluginProcessing_test {

using namespace Steinberg;
using namespace PluginTest;
using Vst3TestHost::AudioData;
using Vst3TestHost::PluginHost;
using Vst3TestHost::RenderRequest;
using Vst3TestHost::RenderResult;

namespace {

constexpr std::int64_t kFrames = 400 * kProcessorBlock;

// A 64-frame stereo call a test builds by hand, without the test host's renderer: its output
// buffers, and no input until the test gives one.
struct SHandMadeCall
{
    static constexpr int32 kSamples = 64;
    std::vector<float> mLeft = std::vector<float>(kSamples);
    std::vector<float> mRight = std::vector<float>(kSamples);
    float* mChannels[2] = {mLeft.data(), mRight.data()};
    Vst::AudioBusBuffers mOutput{};
    Vst::ProcessData mData{};

    SHandMadeCall()
    {
        mOutput.numChannels = 2;
        mOutput.channelBuffers32 = mChannels;
        mData.symbolicSampleSize = Vst::kSample32;
        mData.numSamples = kSamples;
        mData.numOutputs = 1;
        mData.outputs = &mOutput;
    }
    // The buses point into the call itself.
    SHandMadeCall(const SHandMadeCall&) = delete;
    SHandMadeCall& operator=(const SHandMadeCall&) = delete;

    void TakeInput(Vst::AudioBusBuffers& inInput)
    {
        mData.numInputs = 1;
        mData.inputs = &inInput;
    }
};

// What the processor library makes of the input in whole blocks, without the plug-in. It starts
// from its own defaults, which the contents file repeats.
AudioData Reference(const AudioData& inInput)
{
    DirectProcessor processor(TOLVA_PROCESSOR_LIBRARY);
    EXPECT_EQ(processor.GetBlockSize(), kProcessorBlock);
    EXPECT_TRUE(processor.SetUp(static_cast<float>(kRate)));
    AudioData output(inInput.GetChannelCount(), inInput.GetFrameCount(), kRate);
    const float* inputs[2] = {};
    float* outputs[2] = {};
    for (int c = 0; c < inInput.GetChannelCount(); ++c)
    {
        inputs[c] = inInput.mChannels[c].data();
        outputs[c] = output.mChannels[c].data();
    }
    EXPECT_TRUE(processor.Process(inputs, outputs, static_cast<std::uint32_t>(inInput.GetChannelCount()),
                                  static_cast<std::uint32_t>(inInput.GetFrameCount())));
    return output;
}

// Two processor instances never agree to the bit: the engine adds a noise floor at -120 dB from a
// clock-seeded source. They agree far below anything a misplaced sample or block would show
// (white noise at -12 dB).
constexpr float kNoiseFloorTolerance = 1.0e-4f;

// The first frame from which the plug-in's output is not the reference delayed by inLatency
// (silence before it), or the length when it matches throughout.
std::int64_t FirstMismatch(const AudioData& inOutput, const AudioData& inReference, std::int64_t inLatency,
                           float inTolerance = kNoiseFloorTolerance)
{
    for (std::int64_t n = 0; n < inOutput.GetFrameCount(); ++n)
        for (int c = 0; c < inOutput.GetChannelCount(); ++c)
        {
            const float expected = n < inLatency ? 0.f : inReference.mChannels[c][n - inLatency];
            if (!(std::abs(inOutput.mChannels[c][n] - expected) <= inTolerance))
                return n;
        }
    return inOutput.GetFrameCount();
}

std::unique_ptr<PluginHost> OpenHost(Vst3TestHost::ProcessConfig inConfig = Config())
{
    auto host = std::make_unique<PluginHost>();
    EXPECT_TRUE(host->Open(BundlePath(), inConfig)) << host->GetLastError();
    return host;
}

RenderResult Render(PluginHost& ioHost, const AudioData& inInput, std::vector<int32> inBlocks)
{
    RenderRequest request;
    request.mInput = inInput;
    request.mBlockSizes = std::move(inBlocks);
    RenderResult result = ioHost.Render(request);
    EXPECT_TRUE(result.mCompleted) << result.mError;
    return result;
}

TEST(PluginProcessing, AnyHostBlockSizesGiveTheProcessorsBlocksDelayedByTheReportedLatency)
{
    const AudioData input = Noise(2, kFrames);
    const AudioData reference = Reference(input);

    std::vector<int32> random;
    Vst3TestHost::SplitMix64 generator(11);
    for (int i = 0; i < 64; ++i)
        random.push_back(static_cast<int32>(1 + generator.Next() % 700));
    const std::vector<std::vector<int32>> plans = {
        {1}, {7}, {31}, {32}, {33}, {511}, {4096}, {1, 7, 31, 32, 33, 511, 4096}, random};
    for (const auto& plan : plans)
    {
        SCOPED_TRACE("first block size " + std::to_string(plan.front()) + ", " + std::to_string(plan.size()) +
                     " sizes");
        auto host = OpenHost();
        ASSERT_EQ(host->GetLatencySamples(), kProcessorBlock);
        const RenderResult result = Render(*host, input, plan);
        EXPECT_EQ(result.mFailedCalls, 0);
        EXPECT_EQ(FirstMismatch(result.mOutput, reference, host->GetLatencySamples()), kFrames);
    }
}

TEST(PluginProcessing, MonoIsProcessedLikeOneChannelOfTheProcessor)
{
    const AudioData input = Noise(1, kFrames);
    auto host = OpenHost(Config(1));
    EXPECT_EQ(host->GetBusChannelCount(Vst::kOutput, 0), 1);
    EXPECT_EQ(host->GetBusChannelCount(Vst::kInput, 0), 1);
    const RenderResult result = Render(*host, input, {100});
    EXPECT_EQ(FirstMismatch(result.mOutput, Reference(input), kProcessorBlock), kFrames);
}

TEST(PluginProcessing, RefusesOtherArrangementsAndSampleSizes)
{
    PluginHost host;
    ASSERT_TRUE(host.Load(BundlePath()) && host.Initialize()) << host.GetLastError();
    for (int channels : {3, 6})
        EXPECT_FALSE(host.Configure(Config(channels))) << channels << " channels";
    Vst::IAudioProcessor* processor = host.GetProcessor();
    Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
    Vst::SpeakerArrangement mono = Vst::SpeakerArr::kMono;
    EXPECT_EQ(processor->setBusArrangements(&mono, 1, &stereo, 1), kResultFalse) << "mixed widths";
    EXPECT_EQ(processor->canProcessSampleSize(Vst::kSample32), kResultTrue);
    EXPECT_EQ(processor->canProcessSampleSize(Vst::kSample64), kResultFalse);
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample64, 512, kRate};
    EXPECT_EQ(processor->setupProcessing(setup), kResultFalse);
}

// A host that processes before setupProcessing breaks the protocol; its block must still be safe
// (the sanitizer trees check the writes). Its changes and events have no room yet and are left out.
TEST(PluginProcessing, ABlockBeforeTheSetUpWritesNothingOutOfPlace)
{
    PluginHost host;
    ASSERT_TRUE(host.Load(BundlePath()) && host.Initialize()) << host.GetLastError();
    Vst3TestHost::ParameterChanges changes(2, 4);
    ASSERT_TRUE(changes.Add(ContentIds::Of("Bypass"), 0, 1.0));
    ASSERT_TRUE(changes.Add(ContentIds::Of("Bypass"), 32, 0.0));
    Vst3TestHost::EventList events(4);
    Vst::Event note = Vst3TestHost::MakeNoteOn(0, 60, 1.0f);
    ASSERT_EQ(events.addEvent(note), kResultOk);
    SHandMadeCall call;
    call.mData.inputParameterChanges = &changes;
    call.mData.inputEvents = &events;
    host.GetProcessor()->process(call.mData);
}

// Points at offsets no call holds (a broken host's) are taken without an overflow (the sanitizer
// trees trap on one) and the output stays finite.
TEST(PluginProcessing, PointsAtOffsetsNearTheLargestIntArePlayedSafely)
{
    PluginHost host;
    ASSERT_TRUE(host.Open(BundlePath(), Config())) << host.GetLastError();
    Vst3TestHost::ParameterChanges changes(1, 3);
    const std::uint32_t gain = ContentIds::Of("Ch1InputGain");
    for (const int32 offset : {0, std::numeric_limits<int32>::max() - 1, std::numeric_limits<int32>::max()})
        ASSERT_TRUE(changes.Add(gain, offset, 0.9));
    SHandMadeCall call;
    call.TakeInput(call.mOutput);
    call.mData.inputParameterChanges = &changes;
    EXPECT_EQ(host.GetProcessor()->process(call.mData), kResultOk);
    for (float sample : call.mLeft)
        EXPECT_TRUE(std::isfinite(sample));
}

TEST(PluginProcessing, HostAutomationLandsInTheProcessorBlockHoldingItsOffset)
{
    // Bypass copies the input exactly, so the first processed block shows where a change landed.
    const std::uint32_t bypass = ContentIds::Of("Bypass");
    const AudioData input = Noise(2, 4096);
    struct Case
    {
        std::int64_t mFrame; // of the change that ends the bypass
        std::vector<int32> mBlocks;
    };
    const Case cases[] = {{1000, {100}}, {1023, {7}}, {1024, {7}}, {1056, {1}}, {2047, {4096}}, {64, {33, 31}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("change at frame " + std::to_string(c.mFrame));
        auto host = OpenHost();
        RenderRequest request;
        request.mInput = input;
        request.mBlockSizes = c.mBlocks;
        request.mAutomation = {{0, bypass, 1.0}, {c.mFrame, bypass, 0.0}};
        const RenderResult result = host->Render(request);
        ASSERT_TRUE(result.mCompleted) << result.mError;
        // Up to the block holding the change the input comes back delayed by one block.
        const std::int64_t landed = c.mFrame / kProcessorBlock * kProcessorBlock + kProcessorBlock;
        EXPECT_EQ(FirstMismatch(result.mOutput, input, kProcessorBlock, 0.f), landed);
    }
}

// A host's flood of automation plays as the last point of each 32-frame stretch of a call: the
// points between are never heard, and the plug-in's cost follows the frames, not the points.
TEST(PluginProcessing, AFloodOfAutomationPlaysAsEachStretchsLastPoint)
{
    const std::uint32_t highPass = ContentIds::Of("Ch1EnableHighPass");
    const std::uint32_t circuit = ContentIds::Of("Ch2TransformerCircuit");
    const AudioData input = Noise(2, 4096);
    RenderRequest flood;
    flood.mInput = input;
    flood.mBlockSizes = {512};
    RenderRequest lastOnly = flood;
    for (std::int64_t frame = 0; frame < input.GetFrameCount(); ++frame)
    {
        const double on = (frame / 7) % 2;
        const double second = (frame / 11) % 2;
        flood.mAutomation.push_back({frame, highPass, on});
        flood.mAutomation.push_back({frame, circuit, second});
        if (frame % 32 == 31)
        {
            lastOnly.mAutomation.push_back({frame, highPass, on});
            lastOnly.mAutomation.push_back({frame, circuit, second});
        }
    }
    const RenderResult flooded = OpenHost()->Render(flood);
    ASSERT_TRUE(flooded.mCompleted) << flooded.mError;
    const RenderResult reference = OpenHost()->Render(lastOnly);
    ASSERT_TRUE(reference.mCompleted) << reference.mError;
    EXPECT_EQ(FirstMismatch(flooded.mOutput, reference.mOutput, 0), input.GetFrameCount());
    EXPECT_LT(FirstMismatch(flooded.mOutput, Reference(input), kProcessorBlock), input.GetFrameCount())
        << "the flood did not play";
}

TEST(PluginProcessing, EmptyCallsChangeNothingAndLargeCallsMatchSmallOnes)
{
    const AudioData input = Noise(2, 3 * 8192);
    const AudioData reference = Reference(input);

    auto host = OpenHost(Config(2, 8192));
    const RenderResult withEmpty = Render(*host, input, {0, 64, 0, 0, 128});
    EXPECT_EQ(withEmpty.mFailedCalls, 0);
    EXPECT_EQ(FirstMismatch(withEmpty.mOutput, reference, kProcessorBlock), input.GetFrameCount());

    // Hosts announce and send calls over the processing core's 4096 frames (8192 for JACK and
    // offline renders, 5007 in the SDK validator): their audio and their automation come out as
    // with small calls.
    const std::uint32_t bypass = ContentIds::Of("Bypass");
    RenderRequest request;
    request.mInput = input;
    request.mAutomation = {{0, bypass, 1.0}, {6001, bypass, 0.0}, {13000, bypass, 1.0}, {20000, bypass, 0.0}};
    request.mBlockSizes = {64};
    const RenderResult small = OpenHost(Config(2, 8192))->Render(request);
    ASSERT_EQ(small.mFailedCalls, 0);
    for (const std::vector<int32>& plan : {std::vector<int32>{8192}, {5007}, {4097, 8192, 1}})
    {
        SCOPED_TRACE("first call of " + std::to_string(plan.front()) + " frames");
        request.mBlockSizes = plan;
        const RenderResult large = OpenHost(Config(2, 8192))->Render(request);
        ASSERT_TRUE(large.mCompleted) << large.mError;
        EXPECT_EQ(large.mFailedCalls, 0);
        EXPECT_EQ(FirstMismatch(large.mOutput, small.mOutput, 0), input.GetFrameCount());
    }
}

TEST(PluginProcessing, InputChannelsFlaggedSilentReadAsSilence)
{
    auto host = OpenHost();
    std::vector<float> garbage(SHandMadeCall::kSamples, 1.0e30f);
    float* inputs[2] = {garbage.data(), garbage.data()};
    Vst::AudioBusBuffers in{};
    in.numChannels = 2;
    in.silenceFlags = 3;
    in.channelBuffers32 = inputs;
    SHandMadeCall call;
    call.TakeInput(in);
    // Called from this thread rather than the host's audio thread, as some hosts do.
    for (int repeat = 0; repeat < 4; ++repeat)
    {
        ASSERT_EQ(host->GetProcessor()->process(call.mData), kResultOk);
        for (float sample : call.mLeft)
            ASSERT_LT(std::abs(sample), 1.0e-3f);
    }
}

TEST(PluginProcessing, SurvivesRepeatedActivationAndInitialisation)
{
    const AudioData input = Noise(2, kFrames);
    const AudioData reference = Reference(input);
    // Outlives the component that keeps a reference to it; no run loop, so that the component
    // also moves between the host's loop and a message thread of its own.
    Vst3TestHost::TestHostContext context("second host context", nullptr);
    PluginHost host;
    ASSERT_TRUE(host.Open(BundlePath(), Config())) << host.GetLastError();
    Vst::IComponent* component = host.GetComponent();
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 0)
        {
            ASSERT_TRUE(host.Stop());
            ASSERT_EQ(component->terminate(), kResultOk);
            ASSERT_EQ(component->initialize(&context), kResultOk);
            ASSERT_TRUE(host.Configure(Config()) && host.Start()) << host.GetLastError();
        }
        // A freshly loaded processor gives the reference again.
        EXPECT_EQ(FirstMismatch(Render(host, input, {256}).mOutput, reference, kProcessorBlock), kFrames);
        for (int cycle = 0; cycle < 3; ++cycle)
        {
            ASSERT_TRUE(host.Stop() && host.Configure(Config()) && host.Start()) << host.GetLastError();
            EXPECT_EQ(Render(host, input, {64}).mFailedCalls, 0);
            EXPECT_EQ(host.GetLatencySamples(), kProcessorBlock);
        }
    }
}

float Peak(const AudioData& inAudio)
{
    float peak = 0.f;
    for (const auto& channel : inAudio.mChannels)
        for (float sample : channel)
            peak = std::max(peak, std::abs(sample));
    return peak;
}

TEST(PluginProcessing, SilenceAfterARestartIsSilent)
{
    // Hosts expect a plug-in to forget the old signal when it is activated again or when
    // processing starts again: nothing of a loud sine may ring on into silence.
    const AudioData loud = Vst3TestHost::GenerateSine(2, 9600, kRate, 100.0, 0.9f);
    const AudioData silence(2, 9600, kRate);
    for (const bool reactivate : {true, false})
    {
        SCOPED_TRACE(reactivate ? "setActive off and on" : "setProcessing off and on");
        auto host = OpenHost();
        ASSERT_GT(Peak(Render(*host, loud, {64}).mOutput), 0.1f);
        if (reactivate)
        {
            ASSERT_TRUE(host->Stop() && host->Start()) << host->GetLastError();
        }
        else
        {
            ASSERT_EQ(host->GetProcessor()->setProcessing(false), kResultOk);
            ASSERT_EQ(host->GetProcessor()->setProcessing(true), kResultOk);
        }
        // Above the engine's noise floor (-120 dB), far below what rings on (about -11 dB).
        EXPECT_LT(Peak(Render(*host, silence, {64}).mOutput), 1.0e-4f);
    }
}

TEST(PluginProcessing, TheReportedTailCoversTheLatencyAndTheRinging)
{
    // Hosts that stop processing on silence stop after the tail: a burst through the EQ at its
    // lowest, strongest settings has died away (below -100 dBFS) by then.
    auto host = OpenHost();
    const std::int64_t burst = static_cast<std::int64_t>(kRate / 4);
    AudioData input = Vst3TestHost::GenerateSine(2, burst + static_cast<std::int64_t>(kRate), kRate, 35.0, 0.5f);
    for (auto& channel : input.mChannels)
        std::fill(channel.begin() + burst, channel.end(), 0.f);
    RenderRequest request;
    request.mInput = input;
    request.mBlockSizes = {256};
    for (const char* name : {"Ch1EnableEQ", "Ch2EnableEQ", "Ch1LowShelfGain", "Ch2LowShelfGain", "Ch1PresenceGain",
                             "Ch2PresenceGain", "Ch1HighShelfGain", "Ch2HighShelfGain", "Ch1EnableHighPass",
                             "Ch2EnableHighPass"})
        request.mAutomation.push_back({0, ContentIds::Of(name), 1.0});
    for (const char* name : {"Ch1LowShelfFreq", "Ch2LowShelfFreq", "Ch1PresenceFreq", "Ch2PresenceFreq",
                             "Ch1HighPassFreq", "Ch2HighPassFreq"})
        request.mAutomation.push_back({0, ContentIds::Of(name), 0.0});
    const RenderResult result = host->Render(request);
    ASSERT_TRUE(result.mCompleted) << result.mError;
    // Measured as the level of short windows: the engine's noise floor (clock-seeded, lifted by
    // these EQ settings) has single samples above -100 dBFS in some runs, never a window's level.
    constexpr std::int64_t kWindow = 512;
    std::int64_t lastAudible = 0;
    for (const auto& channel : result.mOutput.mChannels)
        for (std::int64_t start = 0; start + kWindow <= result.mOutput.GetFrameCount(); start += kWindow)
        {
            double energy = 0.0;
            for (std::int64_t n = start; n < start + kWindow; ++n)
                energy += static_cast<double>(channel[n]) * channel[n];
            if (std::sqrt(energy / kWindow) > 1.0e-5)
                lastAudible = std::max(lastAudible, start + kWindow);
        }
    const std::uint32_t tail = host->GetProcessor()->getTailSamples();
    EXPECT_GT(tail, host->GetLatencySamples());
    EXPECT_LT(tail, static_cast<std::uint32_t>(kRate)) << "a short bound, not an endless tail";
    EXPECT_LT(lastAudible - burst, static_cast<std::int64_t>(tail)) << "rings for " << lastAudible - burst;
}

// ---- What a faulty host sends

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool AllFinite(const AudioData& inAudio)
{
    for (const auto& channel : inAudio.mChannels)
        for (float sample : channel)
            if (!std::isfinite(sample))
                return false;
    return true;
}

// A NaN or an infinity from upstream (another plug-in's fault) is silence at the input: the
// output is what the processor makes of the same input with silence there, finite at every
// sample, with no re-activation. One such sample had made both channels NaN for the rest of the
// take.
TEST(PluginProcessing, NonFiniteInputSamplesAreSilence)
{
    const AudioData clean = Noise(2, kFrames);
    AudioData faulty = clean;
    AudioData silenced = clean;
    const std::vector<std::tuple<int, std::int64_t, float>> bad = {
        {0, 1000, std::nanf("")}, {0, 2047, kInfinity}, {1, 2048, -kInfinity}, {0, 5000, -kInfinity},
        {0, 5001, std::nanf("")}, {1, 5001, kInfinity}};
    for (const auto& [channel, frame, value] : bad)
    {
        faulty.mChannels[channel][frame] = value;
        silenced.mChannels[channel][frame] = 0.f;
    }
    auto host = OpenHost();
    const RenderResult result = Render(*host, faulty, {256, 1, 999});
    EXPECT_EQ(result.mFailedCalls, 0);
    EXPECT_TRUE(AllFinite(result.mOutput));
    EXPECT_EQ(FirstMismatch(result.mOutput, Reference(silenced), kProcessorBlock), kFrames);
}

Vst::ProcessSetup SetUpAt(double inSampleRate)
{
    return Vst::ProcessSetup{Vst::kRealtime, Vst::kSample32, 4096, inSampleRate};
}

// A rate the processors cannot run at is refused and the previous set-up stays in use, so that the
// host's next start plays as before; the edges of the range are taken and give finite output.
// A rate of 0, NaN or a negative one had been accepted, every output sample then NaN.
TEST(PluginProcessing, RefusesSampleRatesItCannotRunAtAndKeepsThePreviousSetUp)
{
    const AudioData input = Noise(2, kFrames);
    const AudioData reference = Reference(input);
    auto host = OpenHost();
    Vst::IAudioProcessor* processor = host->GetProcessor();
    ASSERT_TRUE(host->Stop());
    for (const double rate : {0.0, -48000.0, kNaN, static_cast<double>(kInfinity), -static_cast<double>(kInfinity),
                              0.5, 1e300, 2147483520.0, 4294967296.0})
    {
        Vst::ProcessSetup setup = SetUpAt(rate);
        EXPECT_EQ(processor->setupProcessing(setup), kResultFalse) << rate << " Hz";
    }
    ASSERT_TRUE(host->Start()) << host->GetLastError();
    EXPECT_EQ(FirstMismatch(Render(*host, input, {512}).mOutput, reference, kProcessorBlock), kFrames);

    for (const double rate : {1.0, 8000.0, 768000.0, 2147483392.0})
    {
        SCOPED_TRACE(std::to_string(rate) + " Hz");
        ASSERT_TRUE(host->Stop());
        Vst::ProcessSetup setup = SetUpAt(rate);
        EXPECT_EQ(processor->setupProcessing(setup), kResultOk);
        ASSERT_TRUE(host->Start()) << host->GetLastError();
        const RenderResult result = Render(*host, input, {512});
        EXPECT_EQ(result.mFailedCalls, 0);
        EXPECT_TRUE(AllFinite(result.mOutput));
        EXPECT_GT(Peak(result.mOutput), 1e-3f) << "the signal comes through";
    }
}

// The component's saved values by parameter name.
std::map<std::string, float> SavedValues(Vst::IComponent& inComponent)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    EXPECT_EQ(inComponent.getState(stream), kResultOk);
    std::istringstream bytes(std::string(stream->getData(), static_cast<std::size_t>(stream->getSize())));
    Corvane::JuceCorvaneLib::PresetData record;
    Corvane::JuceCorvaneLib::DeserializePreset(bytes, record);
    return record.mValues;
}

// Values the host sends beyond the normalised range are taken at its ends, a NaN not at all:
// none reaches the engine or the saved state. They had been saved as they came, nan and inf.
TEST(PluginProcessing, NonFiniteAndOutOfRangeParameterValuesLeaveAFiniteStateInRange)
{
    struct Case
    {
        const char* mName;
        double mValue;
        float mSaved; // -1: what it was before
    };
    const std::vector<Case> cases = {{"Ch1InputGain", kNaN, -1.f},
                                     {"Ch2InputGain", static_cast<double>(kInfinity), 1.f},
                                     {"Ch1OutputTrim", -static_cast<double>(kInfinity), 0.f},
                                     {"Ch2OutputTrim", 1.5, 1.f},
                                     {"Ch1PresenceGain", -0.25, 0.f},
                                     {"Ch2PresenceGain", 1e300, 1.f}};
    auto host = OpenHost();
    const std::map<std::string, float> before = SavedValues(*host->GetComponent());
    RenderRequest request;
    request.mInput = Noise(2, kFrames);
    request.mBlockSizes = {256};
    for (const Case& change : cases)
    {
        request.mAutomation.push_back({100, ContentIds::Of(change.mName), change.mValue});
        // A second point in the same call, the last of its queue: the state takes the last value.
        request.mAutomation.push_back({200, ContentIds::Of(change.mName), change.mValue});
    }
    const RenderResult result = host->Render(request);
    ASSERT_TRUE(result.mCompleted) << result.mError;
    EXPECT_EQ(result.mFailedCalls, 0);
    EXPECT_TRUE(AllFinite(result.mOutput));

    const std::map<std::string, float> saved = SavedValues(*host->GetComponent());
    for (const auto& [name, value] : saved)
        EXPECT_TRUE(value >= 0.f && value <= 1.f) << name << " saved as " << value;
    for (const Case& change : cases)
    {
        ASSERT_EQ(saved.count(change.mName), 1u) << change.mName;
        EXPECT_EQ(saved.at(change.mName), change.mSaved < 0.f ? before.at(change.mName) : change.mSaved)
            << change.mName;
    }
}

// Allocations and frees on the audio thread in the calls after the first ones, which may set up
// what the rate needs.
struct AudioThreadAllocations
{
    std::size_t mAllocations = 0;
    std::size_t mDeallocations = 0;
};

AudioThreadAllocations CountAfterWarmUp(PluginHost& ioHost, RenderRequest& ioRequest,
                                        const std::function<void(int)>& inBeforeCall = {})
{
    constexpr int kWarmUpCalls = 8;
    // The counter lives in storage made before the audio thread starts.
    std::optional<testsupport::ScopedAllocationCounter> counter;
    AudioThreadAllocations counted;
    ioRequest.mBeforeCall = [&](int inCall) {
        if (inCall < kWarmUpCalls)
            return;
        counter.emplace();
        if (inBeforeCall)
            inBeforeCall(inCall);
    };
    ioRequest.mAfterCall = [&](int, tresult) {
        if (!counter)
            return;
        counted.mAllocations += counter->allocations();
        counted.mDeallocations += counter->deallocations();
        counter.reset();
    };
    const RenderResult result = ioHost.Render(ioRequest);
    EXPECT_TRUE(result.mCompleted) << result.mError;
    EXPECT_EQ(result.mFailedCalls, 0);
    return counted;
}

TEST(PluginProcessing, AudioThreadAllocatesNothingAfterWarmUp)
{
    auto host = OpenHost();
    RenderRequest request;
    request.mInput = Noise(2, 64 * 300);
    request.mBlockSizes = {64, 1, 511, 32};
    const std::uint32_t gain = ContentIds::Of("Ch1InputGain");
    for (std::int64_t frame = 0; frame < request.mInput.GetFrameCount(); frame += 997)
        request.mAutomation.push_back({frame, gain, 0.3 + 0.4 * ((frame / 997) % 2)});
    // A faulty host's values too: beyond the range and not finite, each on its own parameter.
    const double faults[] = {1.5, -0.5, static_cast<double>(kInfinity), kNaN};
    const char* const faulted[] = {"Ch2InputGain", "Ch1OutputTrim", "Ch2PresenceGain", "Ch1LowShelfGain"};
    for (std::int64_t frame = 300; frame < request.mInput.GetFrameCount(); frame += 1201)
        for (int k = 0; k < 4; ++k)
            request.mAutomation.push_back({frame, ContentIds::Of(faulted[k]), faults[(k + frame / 1201) % 4]});
    for (std::int64_t frame = 5; frame < request.mInput.GetFrameCount(); frame += 1500)
        request.mEvents.push_back({frame, Vst3TestHost::MakeNoteOn(0, 60, 0.8f)});

    const AudioThreadAllocations counted = CountAfterWarmUp(*host, request, [&](int inCall) {
        // Some hosts switch processing from their audio thread; the next call starts afresh.
        if (inCall % 50 == 25)
        {
            host->GetProcessor()->setProcessing(false);
            host->GetProcessor()->setProcessing(true);
        }
    });
    EXPECT_EQ(counted.mAllocations, 0u);
    EXPECT_EQ(counted.mDeallocations, 0u);
}

// Both channels' low shelves automated through every frequency step and a grid of gains, finest
// around 0 dB: shelves of about a thousandth of a decibel had no real design at 48 kHz, and the
// exception that said so was made and freed on the audio thread (at Ch.2: LowShelf Gain 0.49996
// on 110 Hz, for one).
TEST(PluginProcessing, LowShelfAutomationOverEveryGainAllocatesNothing)
{
    std::vector<double> gains{0.54, 0.94};
    for (int i = 0; i <= 64; ++i)
        gains.push_back(i / 64.0);
    for (int k = 1; k <= 25; ++k)
        for (const double sign : {-1.0, 1.0})
            gains.push_back(0.5 + sign * 4e-6 * k);
    auto host = OpenHost();
    RenderRequest request;
    request.mBlockSizes = {64};
    std::int64_t frame = 600;
    for (int step = 0; step < 4; ++step)
        for (const double gain : gains)
        {
            for (const std::string channel : {"Ch1", "Ch2"})
            {
                request.mAutomation.push_back({frame, ContentIds::Of(channel + "LowShelfFreq"), step / 3.0});
                request.mAutomation.push_back({frame, ContentIds::Of(channel + "LowShelfGain"), gain});
            }
            frame += kProcessorBlock;
        }
    request.mInput = Noise(2, frame + 64 * kProcessorBlock);
    const AudioThreadAllocations counted = CountAfterWarmUp(*host, request);
    EXPECT_EQ(counted.mAllocations, 0u);
    EXPECT_EQ(counted.mDeallocations, 0u);
}

} // namespace

} // namespace PluginProcessing_test
} // namespace
