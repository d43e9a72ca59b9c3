// The bundle's VST 2 entry through the mini VST 2 host: the effect record, processing against the
// VST3 path, parameters by index, chunks, the audio thread's calls, the key colours of hosts that
// show keys, and the module's exported names.

#include "PluginTestSupport.h"

#include "tests/support/AllocationCounter.h"
#include "tools/vst2-minihost/Vst2MiniHost.h"
#include "wrapperlib/src/Params/ParamSteps.h"
#include "wrapperlib/src/VST2/NKSHostNotifier.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <thread>

namespace {
namespace Vst2Entry_test {

namespace {

using namespace Steinberg;
using PluginTest::BundleCopy;
using PluginTest::BundlePath;
using PluginTest::kRate;
using Vst2MiniHost::Host;
namespace vst2 = Corvane::vst2;

constexpr std::int32_t kFrames = 12000;
const std::vector<std::int32_t> kPlan = {1, 7, 33, 511, 5000, 100, 2048, 4096};

std::string ModuleOf(const std::string& inBundle)
{
    return inBundle + "/Contents/x86_64-linux/Tolva-Pre.so";
}

// One instance of a module, opened by its own mini host.
class Instance
{
public:
    explicit Instance(const std::string& inModule = ModuleOf(BundlePath()),
                      std::intptr_t inKeyboardCallbacks = 1)
    {
        mHost.SetCanDo(Corvane::WrapperLib::NKSHostNotifier::kCanDoText, inKeyboardCallbacks);
        std::string error;
        if (!mHost.Load(inModule, error))
            throw std::runtime_error(error);
        mEffect = mHost.Open();
        if (!mEffect)
            throw std::runtime_error("no effect");
    }

    Host& GetHost() { return mHost; }
    vst2::Effect& Effect() { return *mEffect; }
    std::intptr_t Dispatch(std::int32_t inOpcode, std::int32_t inIndex = 0, std::intptr_t inValue = 0,
                           void* inPtr = nullptr, float inOpt = 0.0f)
    {
        return mHost.Dispatch(inOpcode, inIndex, inValue, inPtr, inOpt);
    }
    void Start(std::int32_t inBlockSize = 4096)
    {
        Dispatch(vst2::kSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
        Dispatch(vst2::kSetBlockSize, 0, inBlockSize);
        Dispatch(vst2::kMainsChanged, 0, 1);
    }
    // The input in host blocks of the plan's sizes, in turn.
    Vst3TestHost::AudioData Process(const Vst3TestHost::AudioData& inInput, const std::vector<std::int32_t>& inPlan)
    {
        Vst3TestHost::AudioData output(2, inInput.GetFrameCount(), kRate);
        std::int64_t frame = 0;
        for (std::size_t i = 0; frame < inInput.GetFrameCount(); ++i)
        {
            const auto frames = static_cast<std::int32_t>(
                std::min<std::int64_t>(inPlan[i % inPlan.size()], inInput.GetFrameCount() - frame));
            float* in[2] = {const_cast<float*>(inInput.mChannels[0].data()) + frame,
                            const_cast<float*>(inInput.mChannels[1].data()) + frame};
            float* out[2] = {output.mChannels[0].data() + frame, output.mChannels[1].data() + frame};
            mEffect->mProcessReplacing(mEffect, in, out, frames);
            frame += frames;
        }
        return output;
    }
    std::string Text(std::int32_t inOpcode, std::int32_t inIndex)
    {
        char text[128] = {};
        return Dispatch(inOpcode, inIndex, 0, text) ? std::string(text) : std::string("(none)");
    }
    std::vector<std::uint8_t> Chunk()
    {
        void* data = nullptr;
        const std::intptr_t size = Dispatch(vst2::kGetChunk, 0, 0, &data);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        return size > 0 && bytes ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>();
    }
    std::intptr_t SetChunk(std::vector<std::uint8_t> inChunk)
    {
        return Dispatch(vst2::kSetChunk, 0, static_cast<std::intptr_t>(inChunk.size()),
                        inChunk.empty() ? nullptr : inChunk.data());
    }
    void SendMidi(std::uint8_t inStatus, std::uint8_t inData1, std::uint8_t inData2, std::int32_t inFrame = 0)
    {
        vst2::MidiEvent event{};
        event.mType = vst2::kMidiEventType;
        event.mByteSize = sizeof event;
        event.mDeltaFrames = inFrame;
        event.mMidiData[0] = inStatus;
        event.mMidiData[1] = inData1;
        event.mMidiData[2] = inData2;
        vst2::Events events{};
        events.mCount = 1;
        events.mEvents[0] = reinterpret_cast<vst2::Event*>(&event);
        Dispatch(vst2::kProcessEvents, 0, 0, &events);
    }

private:
    Host mHost;
    vst2::Effect* mEffect = nullptr;
};

// Waits for a condition the plug-in's message thread brings about.
template <typename Condition>
bool WaitFor(Condition&& inCondition)
{
    for (int i = 0; i < 200 && !inCondition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return inCondition();
}

TEST(Vst2Entry, TheEffectRecordDescribesAStereoEffectWithChunksAndAnEditor)
{
    Instance plugin;
    const vst2::Effect& effect = plugin.Effect();
    EXPECT_EQ(effect.mMagic, vst2::kEffectMagic);
    EXPECT_EQ(effect.mInputCount, 2);
    EXPECT_EQ(effect.mOutputCount, 2);
    EXPECT_NE(effect.mFlags & vst2::kFlagHasEditor, 0);
    EXPECT_NE(effect.mFlags & vst2::kFlagCanReplacing, 0);
    EXPECT_NE(effect.mFlags & vst2::kFlagProgramChunks, 0);
    EXPECT_EQ(effect.mUniqueId, vst2::FourCC('T', 'v', 'P', 'r'));
    EXPECT_EQ(effect.mVersion, 1100);
    EXPECT_EQ(plugin.Text(vst2::kGetEffectName, 0), "Tolva-Pre");
    EXPECT_EQ(plugin.Text(vst2::kGetVendorString, 0), "Corvane");
    EXPECT_EQ(plugin.Dispatch(vst2::kGetPlugCategory), vst2::kCategoryEffect);
    EXPECT_EQ(plugin.Dispatch(vst2::kCanDo, 0, 0, const_cast<char*>("receiveVstMidiEvent")), 1);
    EXPECT_EQ(plugin.Dispatch(vst2::kCanDo, 0, 0, const_cast<char*>("sendVstMidiEvent")), 0);

    // Without an open editor (and for an open without a window) the editor calls answer 0; the
    // display test opens and closes it in a window.
    vst2::Rect* rect = nullptr;
    EXPECT_EQ(plugin.Dispatch(vst2::kEditGetRect, 0, 0, &rect), 0);
    EXPECT_EQ(rect, nullptr);
    EXPECT_EQ(plugin.Dispatch(vst2::kEditOpen, 0, 0, nullptr), 0);
    EXPECT_EQ(plugin.Dispatch(vst2::kEditClose), 0);
    EXPECT_EQ(plugin.Dispatch(vst2::kEditIdle), 0);

    // The parameters are the VST3 controller's visible ones, in its order.
    Vst3TestHost::PluginHost vst3;
    ASSERT_TRUE(vst3.Open(BundlePath(), PluginTest::Config())) << vst3.GetLastError();
    std::vector<std::string> titles;
    for (const Vst3TestHost::ParameterDesc& parameter : vst3.GetParameters())
        if ((parameter.mFlags & Vst::ParameterInfo::kIsHidden) == 0)
            titles.push_back(parameter.mTitle);
    ASSERT_EQ(effect.mParameterCount, static_cast<std::int32_t>(titles.size()));
    for (std::int32_t i = 0; i < effect.mParameterCount; ++i)
        EXPECT_EQ(plugin.Text(vst2::kGetParamName, i), titles[static_cast<std::size_t>(i)].substr(0, 32)) << i;
}

TEST(Vst2Entry, ProcessReplacingInAnyBlockSizesGivesTheVst3PathsOutput)
{
    const Vst3TestHost::AudioData input = PluginTest::Noise(2, kFrames);

    Instance plugin;
    plugin.Start();
    EXPECT_EQ(plugin.Effect().mInitialDelay, static_cast<std::int32_t>(PluginTest::kProcessorBlock));
    EXPECT_GE(plugin.GetHost().GetRecord().mIoChanges, 1);
    const Vst3TestHost::AudioData output = plugin.Process(input, kPlan);

    // The VST3 path takes at most 4096 frames per call: the 5000 block in two.
    Vst3TestHost::PluginHost vst3;
    ASSERT_TRUE(vst3.Open(BundlePath(), PluginTest::Config())) << vst3.GetLastError();
    Vst3TestHost::RenderRequest request;
    request.mInput = input;
    request.mBlockSizes = {1, 7, 33, 511, 4096, 904, 100, 2048, 4096};
    const Vst3TestHost::RenderResult reference = vst3.Render(request);
    ASSERT_TRUE(reference.mCompleted) << reference.mError;

    float peak = 0.0f;
    float difference = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (std::int32_t n = 0; n < kFrames; ++n)
        {
            peak = std::max(peak, std::abs(output.mChannels[c][n]));
            difference = std::max(difference, std::abs(output.mChannels[c][n] - reference.mOutput.mChannels[c][n]));
        }
    EXPECT_GT(peak, 0.01f);
    EXPECT_LT(difference, 1.0e-5f) << "peak " << peak;

    // Mains off: silence, without the component.
    plugin.Dispatch(vst2::kMainsChanged, 0, 0);
    const Vst3TestHost::AudioData off = plugin.Process(input, {256});
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(*std::max_element(off.mChannels[c].begin(), off.mChannels[c].end()), 0.0f);
}

TEST(Vst2Entry, ParametersByIndexSetGetAndShowTheirTexts)
{
    Instance plugin;
    vst2::Effect& effect = plugin.Effect();
    const std::int32_t count = effect.mParameterCount;
    ASSERT_GT(count, 2);

    effect.mSetParameter(&effect, 0, 0.25f);
    effect.mSetParameter(&effect, 1, 1.5f); // clamped
    EXPECT_FLOAT_EQ(effect.mGetParameter(&effect, 0), 0.25f);
    EXPECT_FLOAT_EQ(effect.mGetParameter(&effect, 1), 1.0f);

    // Out of range: nothing set, 0 read, no text.
    effect.mSetParameter(&effect, count, 0.5f);
    effect.mSetParameter(&effect, -1, 0.5f);
    EXPECT_EQ(effect.mGetParameter(&effect, count), 0.0f);
    EXPECT_EQ(effect.mGetParameter(&effect, -1), 0.0f);
    EXPECT_EQ(plugin.Text(vst2::kGetParamName, count), "(none)");
    EXPECT_EQ(plugin.Text(vst2::kGetParamDisplay, -1), "(none)");
    EXPECT_EQ(plugin.Dispatch(vst2::kCanBeAutomated, count), 0);
    EXPECT_EQ(plugin.Dispatch(vst2::kCanBeAutomated, 0), 1);

    // The display follows the value and fits the host's eight characters.
    const std::string quarter = plugin.Text(vst2::kGetParamDisplay, 0);
    effect.mSetParameter(&effect, 0, 0.75f);
    const std::string threeQuarters = plugin.Text(vst2::kGetParamDisplay, 0);
    EXPECT_NE(quarter, threeQuarters);
    EXPECT_LE(threeQuarters.size(), 8u);
    EXPECT_LE(plugin.Text(vst2::kGetParamLabel, 0).size(), 8u);
}

TEST(Vst2Entry, AChunkCarriesBothStatesIntoAFreshInstanceAndBadChunksAreRefused)
{
    // The product's own parameters: the hardware controller's buttons and encoders keep no state.
    // A switched one keeps its nearest step of what the host set.
    std::vector<std::int32_t> stored;
    std::map<std::int32_t, Steinberg::int32> steps;
    {
        Vst3TestHost::PluginHost vst3;
        ASSERT_TRUE(vst3.Open(BundlePath(), PluginTest::Config())) << vst3.GetLastError();
        std::int32_t index = 0;
        for (const Vst3TestHost::ParameterDesc& parameter : vst3.GetParameters())
        {
            if ((parameter.mFlags & Vst::ParameterInfo::kIsHidden) != 0)
                continue;
            if ((parameter.mFlags & (Vst::ParameterInfo::kIsReadOnly | Vst::ParameterInfo::kIsProgramChange)) == 0 &&
                (parameter.mFlags & Vst::ParameterInfo::kCanAutomate) != 0)
            {
                stored.push_back(index);
                steps[index] = parameter.mStepCount;
            }
            ++index;
        }
    }
    ASSERT_GT(stored.size(), 10u);

    Instance first;
    vst2::Effect& effect = first.Effect();
    first.Start();
    for (std::int32_t i : stored)
        if (i % 3 == 0)
            effect.mSetParameter(&effect, i, 0.1f + 0.8f * static_cast<float>(i % 7) / 7.0f);
    first.Process(PluginTest::Noise(2, 512), {512});
    // Taken at once, before the value pump has run: the chunk holds what the host set all the same.
    const std::vector<std::uint8_t> chunk = first.Chunk();
    ASSERT_GT(chunk.size(), 12u);
    std::uint32_t version = 0;
    std::memcpy(&version, chunk.data(), 4);
    EXPECT_EQ(version, 1u);

    Instance second;
    vst2::Effect& fresh = second.Effect();
    std::vector<float> before;
    for (std::int32_t i = 0; i < fresh.mParameterCount; ++i)
        before.push_back(fresh.mGetParameter(&fresh, i));

    std::vector<std::uint8_t> wrongVersion = chunk;
    wrongVersion[0] = 2;
    std::vector<std::uint8_t> truncated(chunk.begin(), chunk.end() - 1);
    std::vector<std::uint8_t> trailing = chunk;
    trailing.push_back(0);
    std::vector<std::uint8_t> componentTooLong = chunk;
    componentTooLong[7] = 0x7F;
    for (const auto& bad : {std::vector<std::uint8_t>(), wrongVersion, truncated, trailing, componentTooLong,
                            std::vector<std::uint8_t>(chunk.begin(), chunk.begin() + 6)})
        EXPECT_EQ(second.SetChunk(bad), 0) << bad.size();
    for (std::int32_t i = 0; i < fresh.mParameterCount; ++i)
        EXPECT_EQ(fresh.mGetParameter(&fresh, i), before[static_cast<std::size_t>(i)]) << i;

    ASSERT_EQ(second.SetChunk(chunk), 1);
    for (std::int32_t i : stored)
        EXPECT_NEAR(fresh.mGetParameter(&fresh, i),
                    Corvane::WrapperLib::ParamSteps::ToNearestStep(effect.mGetParameter(&effect, i),
                                                                   static_cast<std::size_t>(steps[i] + 1)),
                    1.0e-6f)
            << i;
    // The fresh instance's own chunk is the same state again.
    EXPECT_EQ(second.Chunk().size(), chunk.size());
}

TEST(Vst2Entry, TheAudioThreadAllocatesNothingWhileParametersAndMidiArrive)
{
    Instance plugin;
    vst2::Effect& effect = plugin.Effect();
    plugin.Start(256);
    const Vst3TestHost::AudioData input = PluginTest::Noise(2, 256);
    std::vector<float> left(256), right(256);
    float* in[2] = {const_cast<float*>(input.mChannels[0].data()), const_cast<float*>(input.mChannels[1].data())};
    float* out[2] = {left.data(), right.data()};

    std::size_t allocations = 0;
    std::thread audio([&] {
        for (int block = 0; block < 64; ++block)
        {
            std::optional<testsupport::ScopedAllocationCounter> counter;
            if (block >= 8)
                counter.emplace();
            effect.mSetParameter(&effect, block % effect.mParameterCount, static_cast<float>(block % 10) / 10.0f);
            (void)effect.mGetParameter(&effect, 0);
            plugin.SendMidi(0x90, 60, 100, 3);
            plugin.SendMidi(0xB0, 1, static_cast<std::uint8_t>(block), 5);
            plugin.SendMidi(0x80, 60, 0, 200);
            effect.mProcessReplacing(&effect, in, out, 256);
            if (counter)
                allocations += counter->allocations() + counter->deallocations();
        }
    });
    audio.join();
    EXPECT_EQ(allocations, 0u);
}

// The bundle's MIDI configuration gives controller 20 of channel 1 to parameter id 9.
constexpr std::uint8_t kMappedController = 20;
constexpr Vst::ParamID kMappedParameter = 9;

// The VST 2 index of a VST3 parameter id: its place among the parameters a host sees.
std::int32_t Vst2IndexOf(const std::string& inBundle, Vst::ParamID inId)
{
    Vst3TestHost::PluginHost vst3;
    if (!vst3.Open(inBundle, PluginTest::Config()))
        return -1;
    std::int32_t visible = 0;
    for (const Vst3TestHost::ParameterDesc& parameter : vst3.GetParameters())
    {
        if ((parameter.mFlags & Vst::ParameterInfo::kIsHidden) != 0)
            continue;
        if (parameter.mId == inId)
            return visible;
        ++visible;
    }
    return -1;
}

// The mapped controller turned from 0 up to 127, one value per block, so that any take-over mode
// follows: the controller hears every value, in order.
void TurnMappedControllerUp(Instance& ioPlugin)
{
    vst2::Effect& effect = ioPlugin.Effect();
    std::vector<float> buffer(256 * 2);
    float* io[2] = {buffer.data(), buffer.data() + 256};
    for (std::uint8_t value : {0, 32, 64, 96, 127})
    {
        ioPlugin.SendMidi(0xB0, kMappedController, value, 10);
        effect.mProcessReplacing(&effect, io, io, 256);
    }
}

TEST(Vst2Entry, AMidiControllerOfTheFactoryMappingMovesItsParameter)
{
    const std::int32_t index = Vst2IndexOf(BundlePath(), kMappedParameter);
    ASSERT_GE(index, 0);

    Instance plugin;
    vst2::Effect& effect = plugin.Effect();
    plugin.Start(256);
    TurnMappedControllerUp(plugin);
    EXPECT_TRUE(WaitFor([&] { return effect.mGetParameter(&effect, index) == 1.0f; }))
        << effect.mGetParameter(&effect, index);
}

// A copy of the bundle whose contents file also defines the first playable note (at its third
// item), so that every reserved parameter change repaints the two keys below it.
class KeyboardBundle
{
public:
    KeyboardBundle()
    {
        const std::string contents = mCopy.Path() + "/Contents/Resources/Tolva-Pre.xml";
        std::ifstream file(contents, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        text.insert(text.rfind("</internal>"),
                    "<param name=\"FirstPlayableNote\" processor_instance=\"Preamp\" "
                    "processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" default_item=\"2\" notsetmodified=\"1\">"
                    "<item text=\"C-2\"/><item text=\"C#-2\"/><item text=\"D-2\"/><item text=\"D#-2\"/></param>\n");
        mCopy.Write("Contents/Resources/Tolva-Pre.xml", text);
    }
    std::string Path() const { return mCopy.Path(); }
    std::string Module() const { return ModuleOf(mCopy.Path()); }

private:
    BundleCopy mCopy;
};

std::vector<Vst2MiniHost::VendorCall> KeyCalls(Host& inHost)
{
    return inHost.GetRecord().mVendorCalls;
}

// The index of a host-visible parameter by its name.
std::int32_t IndexOf(Instance& ioPlugin, const std::string& inName)
{
    for (std::int32_t i = 0; i < ioPlugin.Effect().mParameterCount; ++i)
        if (ioPlugin.Text(vst2::kGetParamName, i) == inName)
            return i;
    return -1;
}

TEST(Vst2Entry, HostsThatShowKeysHearKeyColoursAfterAPositiveAnswer)
{
    KeyboardBundle bundle;
    Instance plugin(bundle.Module());
    vst2::Effect& effect = plugin.Effect();
    const std::int32_t timeout = IndexOf(plugin, "Select Preset Timeout");
    ASSERT_GE(timeout, 0);

    // A host change of a reserved parameter reaches the controller, which repaints the keys below
    // the first playable note through the host's vendor call (code 20, note, colour).
    effect.mSetParameter(&effect, timeout, 0.9f);
    ASSERT_TRUE(WaitFor([&] { return KeyCalls(plugin.GetHost()).size() >= 2; }));
    const auto colours = KeyCalls(plugin.GetHost());
    EXPECT_EQ(colours[0].mIndex, 20);
    EXPECT_EQ(colours[0].mBytes, (std::vector<std::uint8_t>{0, 17}));
    EXPECT_EQ(colours[1].mIndex, 20);
    EXPECT_EQ(colours[1].mBytes, (std::vector<std::uint8_t>{1, 17}));
    const auto questions = plugin.GetHost().GetRecord().mCanDoQuestions;
    EXPECT_EQ(std::count(questions.begin(), questions.end(), Corvane::WrapperLib::NKSHostNotifier::kCanDoText), 1);

    // The host's vendor call for a new view mode is taken; others are not.
    EXPECT_EQ(plugin.Dispatch(vst2::kVendorSpecific, Corvane::WrapperLib::NKSHostNotifier::kViewModeChangedIndex), 1);
    EXPECT_EQ(plugin.Dispatch(vst2::kVendorSpecific, 7), 0);
}

TEST(Vst2Entry, AHostThatDoesNotShowKeysIsAskedOnceAndHearsNothing)
{
    KeyboardBundle bundle;
    const std::int32_t mapped = Vst2IndexOf(bundle.Path(), kMappedParameter);
    ASSERT_GE(mapped, 0);
    Instance plugin(bundle.Module(), 0);
    vst2::Effect& effect = plugin.Effect();
    const std::int32_t timeout = IndexOf(plugin, "Select Preset Timeout");
    ASSERT_GE(timeout, 0);
    effect.mSetParameter(&effect, timeout, 0.9f);
    ASSERT_TRUE(WaitFor([&] { return !plugin.GetHost().GetRecord().mCanDoQuestions.empty(); }));
    effect.mSetParameter(&effect, timeout, 0.1f);
    // The controller hears the host's values before the MIDI controller's in the same round, so
    // once the host reads the mapped parameter back, the second change has been heard too.
    ASSERT_NE(effect.mGetParameter(&effect, mapped), 1.0f);
    plugin.Start(256);
    TurnMappedControllerUp(plugin);
    ASSERT_TRUE(WaitFor([&] { return effect.mGetParameter(&effect, mapped) == 1.0f; }));
    const Vst2MiniHost::HostRecord record = plugin.GetHost().GetRecord();
    EXPECT_TRUE(record.mVendorCalls.empty());
    EXPECT_EQ(std::count(record.mCanDoQuestions.begin(), record.mCanDoQuestions.end(),
                         Corvane::WrapperLib::NKSHostNotifier::kCanDoText),
              1);
}

TEST(Vst2Entry, TheModuleExportsOnlyItsEntryPoints)
{
    FILE* pipe = popen(("nm -D --defined-only '" + ModuleOf(BundlePath()) + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
    {
        std::string text(line);
        const std::size_t space = text.find_last_of(' ');
        std::string name = text.substr(space + 1);
        name.erase(name.find_last_not_of("\n") + 1);
        // Symbol versions of the linker script are not functions of the module.
        if (text.find(" A ") == std::string::npos)
            names.insert(name);
    }
    pclose(pipe);
    EXPECT_EQ(names, (std::set<std::string>{"GetPluginFactory", "ModuleEntry", "ModuleExit", "bundleEntry",
                                            "bundleExit", "VSTPluginMain"}));
}

} // namespace

} // namespace Vst2Entry_test
} // namespace
