// MIDI assignments in the audio component, through the test host: the values of the MIDI
// controller parameters move the parameters assigned to them, in the block of their offset;
// records and whole-configuration messages from the peer change the routing; the factory and
// user files are read at initialize; a hardware controller file's configurations follow the
// controller chosen. The fake processor library records where values land.

#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentEdits.h"
#include "jucecorvanelib/src/Midi/MidiConfigMessage.h"
#include "preampprocessor/tests/PluginTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CraftedXml.h"
#include "tests/support/midi/AnnouncingMidiConfigManager.h"
#include "wrapperlib/tests/fakeprocessor/FakeProcessorControl.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <new>
#include <optional>
#include <random>
#include <thread>

namespace {
namespace PluginMidiAssignment_test {

using namespace Steinberg;
using namespace PluginTest;
using namespace FakeProcessorTest;
using Corvane::JuceCorvaneLib::MidiAssignmentChangedInfo;
using Corvane::JuceCorvaneLib::MidiAssignmentConfig;
using Corvane::JuceCorvaneLib::MidiCCAssignment;
using Vst3TestHost::PluginHost;
using Vst3TestHost::RenderRequest;
namespace Edits = Corvane::JuceCorvaneLib::MidiAssignmentEdits;

namespace {

constexpr int kBlock = 10;

std::string FakeLibraryFolder()
{
    return fs::path(TOLVA_FAKE_PROCESSOR_LIBRARY).parent_path().string();
}

// The fake processor's two host-visible parameters, the six internal parameters every product
// has and the global take-over mode.
std::string MidiContents()
{
    const std::string p = "processor_instance=\"Fake\" ";
    const std::string ignored = p + "processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"1.0.0\">\n"
           "  <processor instance=\"Fake\" libname=\"FakeProcessor\" libpath=\"" +
           FakeLibraryFolder() + "\" is_main=\"1\"/>\n  <vst>\n" +
           "    <param name=\"Gain\" " + p + "processor_paramname=\"Gain\" defaultvalnorm=\"1\" midiassignable=\"1\"/>\n" +
           "    <param name=\"Offset\" " + p + "processor_paramname=\"Offset\" defaultvalnorm=\"0\" midiassignable=\"1\"/>\n" +
           "  </vst>\n  <internal>\n" + "    <param name=\"PluginEnabled\" " + ignored + "/>\n" +
           "    <param name=\"MIDI Assign\" " + ignored + "/>\n" +
           "    <param name=\"CurrentParamIdSelectedForMidiCCAssignment\" " + ignored + "/>\n" +
           "    <param name=\"MIDI Channel\" " + ignored + "><item text=\"All\"/><item from=\"1\" to=\"16\"/></param>\n" +
           "    <param name=\"ParamIdMidiAssignmentChanged\" " + ignored + " datasize=\"24\" notsetmodified=\"1\"/>\n" +
           "    <param name=\"CPU\" " + ignored + "/>\n" + "    <param name=\"MIDITakeOverMode\" " + ignored +
           "><item text=\"None\"/><item text=\"Hook\"/><item text=\"Scale\"/></param>\n" +
           "  </internal>\n</rootnode>\n";
}

std::string ConfigFile(const std::string& inSelect, const std::string& inConfigs)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode><defaultmidiconfig name=\"" + inSelect + "\"/>" +
           inConfigs + "</rootnode>\n";
}

std::string Assignment(int inController, int inChannel, std::uint32_t inParamId, const char* inExtra = "")
{
    return "<assignment controller=\"" + std::to_string(inController) + "\" channel=\"" +
           std::to_string(inChannel) + "\" paramid=\"" + std::to_string(inParamId) + "\" " + inExtra + "/>";
}

std::uint32_t Helper(int inController, int inChannel)
{
    return ContentIds::Of("MIDI CC helper " + std::to_string(inController) + " [" + std::to_string(inChannel + 1) +
                          "]");
}

class MidiBundle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mBundle.Write("Contents/Resources/Tolva-Pre.xml", MidiContents());
        mContents.emplace(ResourcesOf(mBundle.Path()) + "/Tolva-Pre.xml");
        mGain = ContentIds::Of("Gain");
        mOffset = ContentIds::Of("Offset");
        mBundle.Write("Contents/Resources/plugin.prefmidi.xml",
                      ConfigFile("Default", "<midiconfig name=\"Default\">" + Assignment(20, 0, mOffset) +
                                                "</midiconfig>"));
        static Control* control = new Control; // never freed: the library may outlive the test body
        control->~Control();
        mControl = new (control) Control;
        char address[32];
        std::snprintf(address, sizeof(address), "%llx",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(mControl)));
        setenv(kControlVariable, address, 1);
        setenv("XDG_CONFIG_HOME", UserConfigFolder().c_str(), 1);
    }

    std::string UserConfigFolder() const { return fs::path(mBundle.Path()).parent_path().string() + "/config"; }
    std::string UserFile() const { return UserConfigFolder() + "/Corvane/Tolva-Pre/plugin.prefmidi.xml"; }

    void Open()
    {
        mHost = std::make_unique<PluginHost>();
        ASSERT_TRUE(mHost->Open(mBundle.Path(), Config())) << mHost->GetLastError();
    }

    // Renders helper values at frames (in calls of kBlock frames) and returns the values set on a
    // processor parameter, with the block each landed in.
    std::vector<std::pair<std::uint32_t, float>> Render(const std::vector<Vst3TestHost::AutomationPoint>& inPoints,
                                                        std::uint32_t inProcessorId, std::int64_t inFrames = 32 * 20)
    {
        const std::uint32_t before = mControl->mNumCalls.load();
        const std::uint32_t blocksBefore = mControl->mBlocks.load();
        RenderRequest request;
        request.mInput = Noise(2, inFrames);
        request.mBlockSizes = {kBlock};
        request.mAutomation = inPoints;
        EXPECT_EQ(mHost->Render(request).mFailedCalls, 0);
        std::vector<std::pair<std::uint32_t, float>> landed;
        for (std::uint32_t i = before; i < mControl->mNumCalls.load() && i < Control::kMaxCalls; ++i)
            if (mControl->mCalls[i].mCall == kCallSetParameter && mControl->mCalls[i].mId == inProcessorId)
                landed.emplace_back(mControl->mCalls[i].mBlock - blocksBefore, mControl->mCalls[i].mValue);
        return landed;
    }

    tresult SendRecord(std::int32_t inParamId, std::int32_t inController, std::int32_t inChannel, float inMin = 0.0f,
                       float inMax = 1.0f, bool inRelative = false)
    {
        MidiAssignmentChangedInfo info;
        MidiAssignmentChangedInfo::Set(inParamId, inController, inChannel, inRelative, info, inMin, inMax);
        std::uint8_t bytes[MidiAssignmentChangedInfo::kByteSize];
        info.Write(bytes);
        return mHost->GetPeer().SendInternalParam(Corvane::JuceCorvaneLib::kParamIdMidiAssignmentChanged, bytes,
                                                  sizeof(bytes));
    }

    tresult SendConfigs(const MidiAssignmentConfig& inUser, const MidiAssignmentConfig& inController)
    {
        const std::vector<std::uint8_t> bytes = Corvane::JuceCorvaneLib::MidiConfigMessage::Encode(inUser, inController);
        IPtr<Vst::IMessage> message = owned(new Vst::HostMessage);
        message->setMessageID(Vst3TestHost::kWrapperMessageId);
        message->getAttributes()->setBinary("MidiConfigs", bytes.data(), static_cast<uint32>(bytes.size()));
        return mHost->GetPeer().Send(message);
    }

    BundleCopy mBundle;
    std::optional<ScopedContents> mContents;
    Control* mControl = nullptr;
    std::unique_ptr<PluginHost> mHost;
    std::uint32_t mGain = 0;
    std::uint32_t mOffset = 0;
};

} // namespace

TEST_F(MidiBundle, AControllerValueMovesItsParameterInTheBlockOfItsOffset)
{
    Open();
    const std::uint32_t helper = Helper(20, 0);
    const std::vector<std::int64_t> frames = {3, 31, 32, 100, 415};
    std::vector<Vst3TestHost::AutomationPoint> points;
    for (std::int64_t frame : frames)
        points.push_back({frame, helper, 0.001 * static_cast<double>(frame)});
    const auto landed = Render(points, kOffsetId);
    ASSERT_EQ(landed.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        EXPECT_EQ(landed[i].first, frames[i] / 32) << frames[i];
        EXPECT_FLOAT_EQ(landed[i].second, 0.001f * static_cast<float>(frames[i])) << frames[i];
    }
    // A controller with no assignment moves nothing.
    EXPECT_TRUE(Render({{5, Helper(21, 0), 0.5}}, kGainId).empty());
}

TEST_F(MidiBundle, RecordsFromThePeerChangeTheRouting)
{
    Open();
    // CC 21 on channel 3 to Gain over 0.2..0.6.
    ASSERT_EQ(SendRecord(static_cast<std::int32_t>(mGain), 21, 3, 0.2f, 0.6f), kResultOk);
    auto landed = Render({{40, Helper(21, 3), 0.5}}, kGainId);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_EQ(landed[0].first, 1u);
    // The range is stored as 7-bit values.
    EXPECT_NEAR(landed[0].second, 25.0f / 127.0f + 0.5f * (76.0f - 25.0f) / 127.0f, 1e-6f);

    // A refresh record changes nothing; a record of the wrong size is refused.
    ASSERT_EQ(SendRecord(-1, -1, -1), kResultOk);
    const std::uint8_t shortRecord[23] = {};
    EXPECT_NE(mHost->GetPeer().SendInternalParam(Corvane::JuceCorvaneLib::kParamIdMidiAssignmentChanged, shortRecord,
                                                 sizeof(shortRecord)),
              kResultOk);
    EXPECT_EQ(Render({{0, Helper(21, 3), 1.0}}, kGainId).size(), 1u);

    // Unassigning Gain: CC 21 moves nothing any more; the factory's CC 20 still moves Offset.
    ASSERT_EQ(SendRecord(static_cast<std::int32_t>(mGain), -1, 3), kResultOk);
    EXPECT_TRUE(Render({{0, Helper(21, 3), 0.3}}, kGainId).empty());
    EXPECT_EQ(Render({{0, Helper(20, 0), 0.3}}, kOffsetId).size(), 1u);
}

TEST_F(MidiBundle, AWholeConfigurationMessageReplacesTheRouting)
{
    Open();
    MidiAssignmentConfig user;
    user.SetName("Stage");
    user.assignments[MidiAssignmentConfig::GetIndex(30, 0)] = MidiCCAssignment{true, static_cast<std::int32_t>(mGain), 0, 0, 127, 0};
    MidiAssignmentConfig pad;
    pad.SetName("Pad");
    // The controller configuration counts where the user's slot is free.
    pad.assignments[MidiAssignmentConfig::GetIndex(31, 0)] = MidiCCAssignment{true, static_cast<std::int32_t>(mOffset), 0, 0, 127, 0};
    pad.assignments[MidiAssignmentConfig::GetIndex(30, 0)] = MidiCCAssignment{true, static_cast<std::int32_t>(mOffset), 0, 0, 127, 0};
    ASSERT_EQ(SendConfigs(user, pad), kResultOk);

    EXPECT_EQ(Render({{0, Helper(30, 0), 0.4}}, kGainId).size(), 1u);    // user slot first
    EXPECT_EQ(Render({{0, Helper(31, 0), 0.4}}, kOffsetId).size(), 1u);  // controller configuration
    EXPECT_TRUE(Render({{0, Helper(20, 0), 0.4}}, kOffsetId).empty());   // "Default" no longer current

    // A damaged message is refused and changes nothing.
    const std::uint8_t junk[16] = {'T', 'M', 'C', 'F'};
    IPtr<Vst::IMessage> message = owned(new Vst::HostMessage);
    message->setMessageID(Vst3TestHost::kWrapperMessageId);
    message->getAttributes()->setBinary("MidiConfigs", junk, sizeof(junk));
    EXPECT_NE(mHost->GetPeer().Send(message), kResultOk);
    EXPECT_EQ(Render({{0, Helper(30, 0), 0.6}}, kGainId).size(), 1u);
}

TEST_F(MidiBundle, TheGlobalTakeOverModeComesFromItsParameter)
{
    mBundle.Write("Contents/Resources/plugin.prefmidi.xml",
                  ConfigFile("Default", "<midiconfig name=\"Default\">" +
                                            Assignment(20, 0, ContentIds::Of("Offset"), "takeover=\"global\"") +
                                            "</midiconfig>"));
    Open();
    std::uint32_t takeOver = 0;
    ASSERT_TRUE(Corvane::WrapperLib::InstrumentParamDescArray::getInstance()->GetInstrumentDesc(0).GetParamIdByName(
        "MIDITakeOverMode", takeOver));
    // Hook (the second of three items): a value far from Offset's 0 is refused; one within 1/128
    // of it hooks.
    ASSERT_EQ(mHost->GetPeer().SendInternalParamFloat(takeOver, 0.5f), kResultOk);
    EXPECT_TRUE(Render({{0, Helper(20, 0), 0.8}}, kOffsetId).empty());
    EXPECT_EQ(Render({{0, Helper(20, 0), 0.005}}, kOffsetId).size(), 1u);
    // None again: every value passes.
    ASSERT_EQ(mHost->GetPeer().SendInternalParamFloat(takeOver, 0.0f), kResultOk);
    EXPECT_EQ(Render({{0, Helper(20, 0), 0.9}}, kOffsetId).size(), 1u);
}

TEST_F(MidiBundle, TheUsersFileReplacesTheFactorysAndABrokenOneIsLeftAlone)
{
    fs::create_directories(fs::path(UserFile()).parent_path());
    std::ofstream(UserFile()) << ConfigFile("Mine", "<midiconfig name=\"Mine\">" + Assignment(25, 1, mGain) +
                                                        "</midiconfig>");
    Open();
    EXPECT_EQ(Render({{0, Helper(25, 1), 0.5}}, kGainId).size(), 1u);
    EXPECT_TRUE(Render({{0, Helper(20, 0), 0.5}}, kOffsetId).empty());
    mHost.reset();

    const std::string broken = "<rootnode><midiconfig name=\"Mine\"></rootnode>";
    std::ofstream(UserFile(), std::ios::trunc) << broken;
    Open();
    EXPECT_EQ(Render({{0, Helper(20, 0), 0.5}}, kOffsetId).size(), 1u); // the factory's "Default"
    mHost.reset();
    std::ifstream file(UserFile());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), broken);
}

// A controller learnt in one instance is written at once, so the next instance's controller
// and audio component both route it.
TEST_F(MidiBundle, ALearntControllerReachesTheNextInstanceAndItsAudioComponent)
{
    Open();
    Vst3TestHost::MessagePeer* controllerPeer = mHost->GetControllerPeer();
    ASSERT_NE(controllerPeer, nullptr);
    // Assign mode and the parameter selected for learning, as the editor sets them.
    ASSERT_EQ(controllerPeer->SendInternalParamFloat(0x80000001u, 1.0f), kResultOk);
    ASSERT_EQ(controllerPeer->SendInternalParamFloat(0x80000002u, static_cast<float>(mGain)), kResultOk);
    ASSERT_TRUE(mHost->PumpUntilServed()); // the controller takes them on its message thread
    ASSERT_EQ(mHost->GetController()->setParamNormalized(Helper(30, 2), 0.5), kResultOk);
    const std::string assignment = "controller=\"30\" channel=\"2\" paramid=\"" + std::to_string(mGain) + "\"";
    std::string written;
    mHost->PumpMessagesUntil(
        [&] {
            std::ifstream file(UserFile());
            written.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            return written.find(assignment) != std::string::npos;
        },
        5000);
    EXPECT_NE(written.find(assignment), std::string::npos) << written;
    mHost.reset();

    Open();
    const auto landed = Render({{5, Helper(30, 2), 0.5}}, kGainId);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_FLOAT_EQ(landed[0].second, 0.5f);
    ASSERT_EQ(mHost->GetController()->setParamNormalized(Helper(30, 2), 0.25), kResultOk);
    mHost->PumpMessagesUntil([&] { return std::fabs(mHost->GetController()->getParamNormalized(mGain) - 0.25) < 1e-6; },
                             5000);
    EXPECT_NEAR(mHost->GetController()->getParamNormalized(mGain), 0.25, 1e-6);
}

TEST_F(MidiBundle, ControllerValuesNeitherAllocateNorFree)
{
    Open();
    constexpr int kWarmUpCalls = 20;
    RenderRequest request;
    request.mInput = Noise(2, 32 * 300);
    request.mBlockSizes = {kBlock};
    for (std::int64_t frame = 0; frame < 32 * 300; frame += 7)
        request.mAutomation.push_back({frame, Helper(20, 0), static_cast<double>(frame % 128) / 127.0});
    std::optional<testsupport::ScopedAllocationCounter> counter;
    std::size_t allocations = 0;
    std::size_t deallocations = 0;
    request.mBeforeCall = [&](int inCall) {
        if (inCall >= kWarmUpCalls)
            counter.emplace();
    };
    request.mAfterCall = [&](int, tresult) {
        if (!counter)
            return;
        allocations += counter->allocations();
        deallocations += counter->deallocations();
        counter.reset();
    };
    ASSERT_EQ(mHost->Render(request).mFailedCalls, 0);
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(deallocations, 0u);
}

namespace {

// The edit controller's side as far as the messages go: slot operations announced as records,
// every other change as a whole-configuration message, all sent to the component at once.
class ModelController : public testsupport::AnnouncingMidiConfigManager
{
public:
    explicit ModelController(Vst3TestHost::MessagePeer& inPeer) : mPeer(inPeer) {}

    void PostWhole()
    {
        const std::vector<std::uint8_t> bytes = Corvane::JuceCorvaneLib::MidiConfigMessage::Encode(*this);
        IPtr<Vst::IMessage> message = owned(new Vst::HostMessage);
        message->setMessageID(Vst3TestHost::kWrapperMessageId);
        message->getAttributes()->setBinary("MidiConfigs", bytes.data(), static_cast<uint32>(bytes.size()));
        EXPECT_EQ(mPeer.Send(message), kResultOk);
    }

private:
    void PostRecord(const MidiAssignmentChangedInfo& inInfo) override
    {
        std::uint8_t bytes[MidiAssignmentChangedInfo::kByteSize];
        inInfo.Write(bytes);
        EXPECT_EQ(mPeer.SendInternalParam(Corvane::JuceCorvaneLib::kParamIdMidiAssignmentChanged, bytes,
                                          sizeof(bytes)),
                  kResultOk);
    }

    Vst3TestHost::MessagePeer& mPeer;
};

} // namespace

// Random slot and configuration operations on a model of the edit controller, sent as messages:
// afterwards every one of the 2080 controllers moves on the component what it moves on the model.
TEST_F(MidiBundle, RandomEditsReplayedAsMessagesRouteAllSlotsAlike)
{
    Open();
    ModelController model(mHost->GetPeer());
    ASSERT_TRUE(model.LoadUserMIDIConfigs(ResourcesOf(mBundle.Path()) + "/plugin.prefmidi.xml"));
    std::mt19937 random(19);
    const std::int32_t params[] = {static_cast<std::int32_t>(mGain), static_cast<std::int32_t>(mOffset)};
    MidiAssignmentConfig pad;
    pad.SetName("Pad");
    for (int i = 0; i < 60; ++i)
        pad.assignments[random() % 2080] = MidiCCAssignment{true, params[random() % 2], 0, 0, 127, 0};

    for (int step = 0; step < 250; ++step)
    {
        const int controller = static_cast<int>(random() % 130);
        const int channel = static_cast<int>(random() % 16);
        const std::int32_t param = params[random() % 2];
        switch (random() % 7)
        {
        case 0:
        case 1:
            Edits::ApplyLearn(model, param, controller, channel, [&] { model.PostWhole(); });
            break;
        case 2:
            if (Edits::CopyCurrentConfigBeforeEdit(model))
                model.PostWhole();
            model.SetMIDICCAssigned(param, -1, channel);
            break;
        case 3:
            if (Edits::CopyCurrentConfigBeforeEdit(model))
                model.PostWhole();
            model.SetMIDICCRelative(random() % 2 == 0, controller, channel);
            break;
        case 4:
            if (Edits::CopyCurrentConfigBeforeEdit(model))
                model.PostWhole();
            model.SetMIDICCMinMax(controller, channel, static_cast<float>(random() % 128) / 127.0f,
                                  static_cast<float>(random() % 128) / 127.0f);
            break;
        case 5: {
            const std::vector<std::string> names = model.GetConfigNames();
            model.SetCurrentConfig(names[random() % names.size()]);
            model.PostWhole();
            break;
        }
        default:
            model.ApplyCurrentConfigs(model.GetCurrentConfig(), random() % 2 ? pad : MidiAssignmentConfig{});
            model.PostWhole();
            break;
        }
    }

    // One controller value per block, every slot once; what moves where on both sides.
    std::vector<Vst3TestHost::AutomationPoint> points;
    std::map<std::uint32_t, std::int32_t> expectedTarget; // block -> parameter id, -1 none
    std::map<std::uint32_t, float> expectedValue;
    std::map<std::int32_t, float> current = {{params[0], 1.0f}, {params[1], 0.0f}};
    for (int slot = 0; slot < MidiAssignmentConfig::kNbAssignableControllers; ++slot)
    {
        const int controller = slot % 130;
        const int channel = slot / 130;
        const float value = static_cast<float>(slot % 127 + 1) / 128.0f;
        points.push_back({32 * slot + 5, Helper(controller, channel), value});
        std::int32_t id = -1;
        float routed = 0.0f;
        if (model.RouteControllerValue(controller, channel, value, [&](std::int32_t inId) { return current[inId]; }, id,
                                       routed))
        {
            current[id] = routed;
            expectedTarget[static_cast<std::uint32_t>(slot)] = id;
            expectedValue[static_cast<std::uint32_t>(slot)] = routed;
        }
    }
    const std::uint32_t before = mControl->mNumCalls.load();
    const std::uint32_t blocksBefore = mControl->mBlocks.load();
    RenderRequest request;
    request.mInput = Noise(2, 32 * 2081);
    request.mBlockSizes = {64};
    request.mAutomation = points;
    ASSERT_EQ(mHost->Render(request).mFailedCalls, 0);

    std::map<std::uint32_t, std::int32_t> seenTarget;
    std::map<std::uint32_t, float> seenValue;
    for (std::uint32_t i = before; i < mControl->mNumCalls.load() && i < Control::kMaxCalls; ++i)
    {
        const CallRecord& call = mControl->mCalls[i];
        if (call.mCall != kCallSetParameter)
            continue;
        const std::uint32_t block = call.mBlock - blocksBefore;
        seenTarget[block] = static_cast<std::int32_t>(call.mId == kGainId ? mGain : mOffset);
        seenValue[block] = call.mValue;
    }
    EXPECT_GT(expectedTarget.size(), 10u);
    EXPECT_EQ(seenTarget, expectedTarget);
    for (const auto& [block, value] : expectedValue)
        EXPECT_FLOAT_EQ(seenValue[block], value) << "slot " << block;
}

// Controller values routed at block rate on the audio thread while the peer edits slots and
// replaces whole configurations on this thread (ThreadSanitizer watches the tables change hands).
TEST_F(MidiBundle, RoutingAtBlockRateWhileThePeerEditsAndReloads)
{
    Open();
    constexpr int kBlocks = 1500;
    RenderRequest request;
    request.mInput = Noise(2, 32 * kBlocks);
    request.mBlockSizes = {32};
    for (int block = 0; block < kBlocks; ++block)
        request.mAutomation.push_back({32 * block + 3, Helper(20 + block % 4, 0), static_cast<double>(block % 128) / 127.0});
    std::atomic<int> calls{0};
    std::atomic<int> edits{0};
    request.mBeforeCall = [&](int inCall) {
        calls.store(inCall, std::memory_order_relaxed);
        // Halfway the render waits until the peer's edits are well under way: a loaded machine
        // could otherwise render every block before the first few edits (bounded, should they stop).
        if (inCall == kBlocks / 2)
            for (int waited = 0; waited < 5000 && edits.load() < 16; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    ASSERT_TRUE(mHost->StartRender(request));

    MidiAssignmentConfig user;
    user.SetName("Stage");
    MidiAssignmentConfig pad;
    pad.SetName("Pad");
    const std::int32_t params[] = {static_cast<std::int32_t>(mGain), static_cast<std::int32_t>(mOffset)};
    while (calls.load(std::memory_order_relaxed) < kBlocks - 1 && mHost->IsRendering())
    {
        const int edit = edits.load();
        const int controller = 20 + edit % 4;
        if (edit % 8 == 7)
        {
            user.assignments[MidiAssignmentConfig::GetIndex(controller, 0)] =
                MidiCCAssignment{true, params[edit % 2], 0, 0, 127, 0};
            ASSERT_EQ(SendConfigs(user, pad), kResultOk);
        }
        else
        {
            ASSERT_EQ(SendRecord(params[edit % 2], controller, 0), kResultOk);
        }
        ++edits;
    }
    const auto result = mHost->FinishRender();
    EXPECT_TRUE(result.mCompleted) << result.mError;
    EXPECT_EQ(result.mFailedCalls, 0);
    EXPECT_GT(edits.load(), 8);

    // The last edit counts once the dust settles.
    user.assignments[MidiAssignmentConfig::GetIndex(30, 0)] = MidiCCAssignment{true, params[0], 0, 0, 127, 0};
    ASSERT_EQ(SendConfigs(user, pad), kResultOk);
    EXPECT_EQ(Render({{0, Helper(30, 0), 0.5}}, kGainId).size(), 1u);
}

TEST_F(MidiBundle, ALearnInTheControllerRoutesTheComponentAlike)
{
    Open();
    // Assign mode on and "Gain" selected for learning, as the editor would set them.
    Vst3TestHost::MessagePeer& toController = *mHost->GetControllerPeer();
    ASSERT_EQ(toController.SendInternalParamFloat(0x80000001u, 1.0f), kResultOk);
    ASSERT_EQ(toController.SendInternalParamFloat(0x80000002u, static_cast<float>(mGain)), kResultOk);
    // The host's value of controller 21 teaches it; the component hears of the assignment.
    ASSERT_EQ(mHost->GetController()->setParamNormalized(Helper(21, 0), 0.5), kResultOk);
    ASSERT_EQ(toController.SendInternalParamFloat(0x80000001u, 0.0f), kResultOk);
    ASSERT_TRUE(mHost->PumpUntilServed());

    const auto landed = Render({{5, Helper(21, 0), 0.3}}, kGainId);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_FLOAT_EQ(landed[0].second, 0.3f);
    // The factory's assignment of controller 20 stays.
    EXPECT_EQ(Render({{5, Helper(20, 0), 0.4}}, kOffsetId).size(), 1u);
}

namespace {

// Two hardware controllers with a configuration each; the file's own choice among the
// configurations ("Pad") differs from its default controller ("Desk").
std::string ControllerFile()
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<rootnode>
  <defaultmidiconfig name="Pad"/>
  <midiconfig name="Desk"><assignment controller="22" channel="0" param="Gain"/></midiconfig>
  <midiconfig name="Pad"><assignment controller="23" channel="0" param="Gain"/></midiconfig>
  <defaultcontroller name="Desk"/>
  <controller name="Desk" midiname="Desk Out">
    <action type="set_led" version="1" init="1" itemid="1"/>
    <action type="set_value" version="2" param="Gain" itemid="3"/>
  </controller>
  <controller name="Pad" midiname="Pad Out"/>
</rootnode>
)";
}

class ControllerFileBundle : public MidiBundle
{
protected:
    void WriteControllerFile(const std::string& inText)
    {
        fs::create_directories(ResourcesOf(mBundle.Path()) + "/controllers");
        mBundle.Write("Contents/Resources/controllers/controllers.prefmidi.xml", inText);
    }

    // Renders a value of the controller until it moves Gain: the controller's choice reaches the
    // component through the host's run loop, which rendering serves.
    bool MovesGain(int inController)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do
        {
            if (!Render({{5, Helper(inController, 0), 0.5}}, kGainId).empty())
                return true;
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    std::string ControllerPath() { return ResourcesOf(mBundle.Path()) + "/controllers/controllers.prefmidi.xml"; }

    // The plug-in opens and runs on its factory configuration; the file is named with its reason.
    void ExpectRefusedAndLeftOut(const std::string& inReason)
    {
        Open();
        EXPECT_EQ(Render({{0, Helper(20, 0), 0.5}}, kOffsetId).size(), 1u) << "the factory configuration";
        mHost.reset();
        const std::string log = mBundle.ReadLog();
        EXPECT_NE(log.find("[XML] " + ControllerPath() + " refused: " + inReason), std::string::npos) << log;
        EXPECT_NE(log.find("The hardware controller file " + ControllerPath() + " is not used"), std::string::npos)
            << log;
    }
};

} // namespace

// No MIDI device here: nothing opens, yet the controllers are named by "MIDI Controller" and the
// audio component routes the configuration of the one chosen, the default controller first.
TEST_F(ControllerFileBundle, TheAudioComponentRoutesTheConfigurationOfTheChosenController)
{
    WriteControllerFile(ControllerFile());
    Open();
    EXPECT_TRUE(MovesGain(22)) << "Desk, the default controller";
    EXPECT_TRUE(Render({{5, Helper(23, 0), 0.5}}, kGainId).empty());

    Vst3TestHost::MessagePeer* controllerPeer = mHost->GetControllerPeer();
    ASSERT_NE(controllerPeer, nullptr);
    ASSERT_EQ(controllerPeer->SendInternalParamFloat(ContentIds::Of("MIDI Controller"), 1.0f), kResultOk);
    EXPECT_TRUE(MovesGain(23)) << "Pad";
    EXPECT_TRUE(Render({{5, Helper(22, 0), 0.5}}, kGainId).empty());
    mHost.reset();
    EXPECT_EQ(mBundle.ReadLog().find("is not used"), std::string::npos) << mBundle.ReadLog();
}

TEST_F(ControllerFileBundle, ABrokenControllerFileIsLoggedAndLeftOut)
{
    WriteControllerFile("<rootnode><defaultcontroller name=\"Desk\"/><controller name=\"Desk\"></rootnode>");
    Open();
    EXPECT_EQ(Render({{0, Helper(20, 0), 0.5}}, kOffsetId).size(), 1u) << "the factory configuration";
    mHost.reset();
    const std::string log = mBundle.ReadLog();
    EXPECT_NE(log.find("The hardware controller file " + ResourcesOf(mBundle.Path()) +
                       "/controllers/controllers.prefmidi.xml is not used"),
              std::string::npos)
        << log;
}

// Each crashed the host's scan (deep) or was read whole four times per instance (large).
TEST_F(ControllerFileBundle, ADeepControllerFileIsRefusedAndLeftOut)
{
    WriteControllerFile("<rootnode><defaultcontroller name=\"Desk\"/><controller name=\"Desk\" midiname=\"Desk\">" +
                        testsupport::NestedElements(50000) + "</controller></rootnode>");
    ExpectRefusedAndLeftOut("nested deeper than 256 levels");
}

TEST_F(ControllerFileBundle, AHugeControllerFileIsRefusedUnread)
{
    WriteControllerFile(ControllerFile());
    fs::resize_file(ControllerPath(), 400ull << 20); // claims 400 MB, holds nothing on disk
    const std::uint64_t before = testsupport::BytesReadByProcess();
    ExpectRefusedAndLeftOut("larger than 8388608 bytes");
    EXPECT_LT(testsupport::BytesReadByProcess() - before, 100ull << 20) << "the whole plug-in's reading";
}

} // namespace PluginMidiAssignment_test
} // namespace
