// Instances opened and released, and played with automation on an audio thread of the host's.

#include "tools/juce-host/Steps.h"

#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace JuceHost
{

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kOpenReleaseCycles = 20;

double MillisecondsSince(Clock::time_point inStart)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - inStart).count();
}

double Median(std::vector<double> ioValues)
{
    std::sort(ioValues.begin(), ioValues.end());
    return ioValues.empty() ? 0.0 : ioValues[ioValues.size() / 2];
}

// One instance's life in a host: made, prepared, a block played, released.
void OpenPlayRelease(const HostSession& inSession, Report& ioReport)
{
    auto plugin = inSession.Open();
    if (!Render(*plugin, 512, 512))
        ioReport.Fail("a new instance's first block is not finite");
    plugin->releaseResources();
    plugin.reset();
    Pump(5);
}

} // namespace

// Each cycle a JUCE session of its own: the module loaded, one instance, JUCE shut down and the
// module unloaded.
void OpenReleaseCold(const StepContext& inContext, Report& ioReport)
{
    std::vector<double> times;
    for (int cycle = 0; cycle < kOpenReleaseCycles; ++cycle)
    {
        const auto start = Clock::now();
        HostSession session(inContext.mBundle);
        OpenPlayRelease(session, ioReport);
        times.push_back(MillisecondsSince(start));
    }
    ioReport.Note(std::to_string(kOpenReleaseCycles) + " cycles, median " + std::to_string(Median(times)) + " ms");
}

// The module kept loaded: instances made and released one after another.
void OpenReleaseWarm(const StepContext& inContext, Report& ioReport)
{
    HostSession session(inContext.mBundle);
    OpenPlayRelease(session, ioReport);
    std::vector<double> times;
    for (int cycle = 0; cycle < kOpenReleaseCycles; ++cycle)
    {
        const auto start = Clock::now();
        OpenPlayRelease(session, ioReport);
        times.push_back(MillisecondsSince(start));
    }
    ioReport.Note(std::to_string(kOpenReleaseCycles) + " cycles, median " + std::to_string(Median(times)) + " ms");
}

namespace
{

constexpr double kRates[] = {44100.0, 48000.0, 96000.0};
constexpr int kMaxBlock = 4096;
// Frames played before the allocations count: the first calls may set up what the rate needs.
constexpr int kWarmUpFrames = 2 * kMaxBlock;
constexpr int kCountedFrames = 3 * kMaxBlock;

struct BlockPlan
{
    const char* mName;
    std::vector<int> mSizes; // cycled through, one per call
};

const std::vector<BlockPlan>& BlockPlans()
{
    static const std::vector<BlockPlan> plans{
        {"1", {1}}, {"64", {64}}, {"511", {511}}, {"4096", {4096}},
        {"varying", {1, 7, 64, 511, 4096, 100, 2, 333, 2048, 13}},
    };
    return plans;
}

struct PlayResult
{
    std::size_t mCalls = 0;
    std::size_t mAllocations = 0;
    std::size_t mNonFiniteCalls = 0;
    // Whether any output sample differs from its input: a call that passes audio through untouched
    // would hide everything else.
    bool mProcessed = false;
    double mSeconds = 0.0;
};

// The host's automation before a call, set from the audio thread as hosts play it back: the
// continuous controls sweep, switches toggle now and then, the link and M/S included. The effect
// stays on and unbypassed, so that every call runs the whole chain.
class AutomationPlayer
{
public:
    explicit AutomationPlayer(juce::AudioPluginInstance& inPlugin)
    {
        for (auto* parameter : HostParameters(inPlugin))
            if (const juce::String name = parameter->getName(128); name != "Bypass" && name != "Enable Effect")
                mParameters.push_back(parameter);
        ParameterNamed(inPlugin, "Bypass").setValue(0.0f);
        ParameterNamed(inPlugin, "Enable Effect").setValue(1.0f);
    }

    void BeforeCall(std::size_t inCall)
    {
        for (std::size_t i = 0; i < mParameters.size(); ++i)
        {
            auto& parameter = *mParameters[i];
            if (!parameter.isDiscrete())
                parameter.setValue(0.5f + 0.5f * std::sin(0.01f * static_cast<float>(inCall) + static_cast<float>(i)));
            else if ((inCall + i) % (5 + i) == 0)
                parameter.setValue(static_cast<float>((inCall / (5 + i)) % static_cast<std::size_t>(parameter.getNumSteps())) /
                                   static_cast<float>(parameter.getNumSteps() - 1));
        }
    }

private:
    std::vector<juce::AudioProcessorParameter*> mParameters;
};

PlayResult Play(juce::AudioPluginInstance& ioPlugin, const BlockPlan& inPlan)
{
    PlayResult result;
    const int channels = std::max(ioPlugin.getTotalNumInputChannels(), ioPlugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer(channels, kMaxBlock);
    juce::MidiBuffer midi;
    midi.ensureSize(256);
    AutomationPlayer automation(ioPlugin);
    const auto start = Clock::now();
    int played = 0;
    for (std::size_t call = 0; played < kWarmUpFrames + kCountedFrames; ++call)
    {
        const int frames = inPlan.mSizes[call % inPlan.mSizes.size()];
        buffer.setSize(channels, frames, false, false, true);
        const auto input = [&](int inFrame) { return 0.25f * std::sin(0.03f * static_cast<float>(played + inFrame)); };
        for (int channel = 0; channel < channels; ++channel)
            for (int frame = 0; frame < frames; ++frame)
                buffer.setSample(channel, frame, input(frame));
        automation.BeforeCall(call);
        const bool counted = played >= kWarmUpFrames;
        {
            testsupport::ScopedAllocationCounter counter;
            ioPlugin.processBlock(buffer, midi);
            if (counted)
                result.mAllocations += counter.allocations() + counter.deallocations();
        }
        midi.clear();
        bool finite = true;
        for (int channel = 0; channel < channels; ++channel)
            for (int frame = 0; frame < frames; ++frame)
            {
                const float output = buffer.getSample(channel, frame);
                finite = finite && std::isfinite(output);
                result.mProcessed = result.mProcessed || output != input(frame);
            }
        result.mNonFiniteCalls += finite ? 0 : 1;
        result.mCalls += 1;
        played += frames;
    }
    result.mSeconds = MillisecondsSince(start) / 1000.0;
    return result;
}

// The audio thread plays while the message thread runs its loop, as in a host.
PlayResult PlayOnAudioThread(juce::AudioPluginInstance& ioPlugin, const BlockPlan& inPlan)
{
    PlayResult result;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        result = Play(ioPlugin, inPlan);
        done = true;
    });
    while (!done)
        Pump(5);
    audio.join();
    return result;
}

} // namespace

void Automation(const StepContext& inContext, Report& ioReport)
{
    HostSession session(inContext.mBundle);
    for (const double rate : kRates)
    {
        auto plugin = session.Open(rate, kMaxBlock);
        for (const BlockPlan& plan : BlockPlans())
        {
            const PlayResult played = PlayOnAudioThread(*plugin, plan);
            const std::string where = std::to_string(static_cast<int>(rate)) + " Hz, blocks of " + plan.mName;
            if (played.mNonFiniteCalls > 0)
                ioReport.Fail(where + ": " + std::to_string(played.mNonFiniteCalls) + " of " +
                              std::to_string(played.mCalls) + " calls give samples that are not finite");
            if (!played.mProcessed)
                ioReport.Fail(where + ": the output is the input, untouched");
            if (played.mAllocations > 0)
                ioReport.Fail(where + ": " + std::to_string(played.mAllocations) +
                              " allocations or frees in processBlock after the warm-up");
            ioReport.Note(where + ": " + std::to_string(played.mCalls) + " calls, " +
                          std::to_string(static_cast<int>(1000.0 * played.mSeconds)) + " ms for " +
                          std::to_string(kWarmUpFrames + kCountedFrames) + " frames");
        }
        plugin->releaseResources();
    }
}

} // namespace JuceHost
