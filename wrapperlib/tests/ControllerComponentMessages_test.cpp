// The edit controller between the audio component and a restored state, on a fixture product whose
// actions file has a samples manager and whose slot 1 can take another product: what the component
// is sent again when it connects and after the state hand-shake, which of its values are dropped
// while the engine loads, mono mode, the hosts' side of a restored state, what the end of
// initialize resets and the pauses a preset load gives the host.

#include "wrapperlib/tests/ContentFiles.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/tests/Preset/RunningProduct.h"
#include "tests/support/TempDir.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/GUI/SamplesManager.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/Preferences.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/StateStream.h"

#include "public.sdk/source/common/memorystream.h"
#include "tools/vst3-testhost/HostObject.h"
#include "tools/vst3-testhost/MessagePeer.h"
#include "tools/vst3-testhost/RunLoop.h"
#include "tools/vst3-testhost/TestHostContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace ControllerComponentMessages_test {

namespace {

using namespace Corvane;
using namespace Corvane::WrapperLib;
namespace PresetUtils = JuceCorvaneLib::PresetUtils;
using Steinberg::IPtr;
using Steinberg::owned;

constexpr const char* kProduct = "MessagesHost";
constexpr std::uint32_t kSlotProduct = 2; // a row of the product table with a description here
constexpr float kSyncProcessorDone = 0.4f;
// As the product declares its hand-shake parameters: no state or preset carries them.
constexpr const char* kHandShakeAttributes = "defaultvalnorm=\"0\" notsetmodified=\"1\" ignoreonload=\"1\"";

std::string Internal(const std::string& inName, const std::string& inAttributes = std::string())
{
    return "<param name=\"" + inName + "\" processor_instance=\"P\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" " +
           inAttributes + "/>\n";
}

// The product's files in inFolder.
std::string WriteFixtureFiles(const std::string& inFolder)
{
    std::ofstream(inFolder + kProduct + ".xml")
        << test::ContentText(R"(<param name="Gain" processor_instance="P" processor_paramname="gain"/>)",
                             Internal("StateSynchronisation", kHandShakeAttributes) +
                                 Internal("EngineLoading", kHandShakeAttributes) + Internal("Mono") +
                                 Internal("Variations") + Internal("Level") +
                                 Internal("Folder", "transmittedtoprocessor=\"0\" is_file_indexer=\"1\"") +
                                 Internal("Sample", "transmittedtoprocessor=\"0\" is_audio_sample_object=\"1\"") +
                                 Internal("SamplePath", "is_audio_sample_path=\"1\""));
    std::ofstream(inFolder + kProduct + "_actions.xml")
        << "<rootnode><samplesmanager><indexer param=\"Folder\"/>"
           "<sample param=\"Sample\" processor_param=\"SamplePath\"/></samplesmanager></rootnode>";
    std::ofstream(inFolder + PresetUtils::GetProductName(kSlotProduct) + ".xml")
        << test::ContentText(R"(<param name="Drive" processor_instance="P" processor_paramname="drive"/>)",
                             Internal("Level") + Internal("Meter", "stream=\"1\""));
    return inFolder;
}

// The files are written once per process; each run of the suite starts from fresh tables and
// resources with their folder in the search list, since other suites of the program reset both.
void UseFixtureFiles()
{
    static testsupport::TempDir sFolder;
    static const std::string sPath = WriteFixtureFiles(sFolder.Path() + "/");
    test::ResetTables();
    setenv("XDG_DATA_HOME", (sPath + "data").c_str(), 1);
    Resources::deleteInstance(); // remade under that data folder
    Resources::getInstance()->AddNewResourcesPath(sPath);
}

class TestController final : public BaseController
{
public:
    TestController() : BaseController(kProduct) {}
    int mHostPauses = 0;

protected:
    void PauseForHost() override { ++mHostPauses; }
};

// The host's side of the edits: it takes them or refuses them all.
class EditHandler final : public Vst3TestHost::HostObject<Steinberg::Vst::IComponentHandler>
{
public:
    EditHandler() : HostObject(Steinberg::Vst::IComponentHandler_iid) {}
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
    {
        ++mEdits;
        return mAccepts ? Steinberg::kResultOk : Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
    bool mAccepts = true;
    int mEdits = 0;
};

class ControllerComponentMessages : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { UseFixtureFiles(); }

    void SetUp() override
    {
        mController = owned(new TestController);
        ASSERT_EQ(mController->initialize(mContext.get()), Steinberg::kResultOk);
        mPeer = owned(new Vst3TestHost::MessagePeer);
        mPeer->connect(mController);
    }

    void TearDown() override
    {
        mController->disconnect(mPeer);
        mController->terminate();
    }

    std::uint32_t Id(const std::string& inName, std::uint32_t inSlot = 0)
    {
        std::uint32_t id = 0;
        EXPECT_TRUE(mController->GetParamDescProxy().GetParamIdByName(inSlot, inName, id)) << inName;
        return id;
    }
    float Value(std::uint32_t inId) { return mController->GetParamInterface(inId).GetValue().GetFloat(); }
    void FromComponent(std::uint32_t inId, float inValue)
    {
        mController->ApplyParameterFromProcessor(&inValue, sizeof inValue, inId);
    }

    // Slot 0's sample names a file of the samples folder; the path the component is to get.
    std::string PlaceSample()
    {
        SamplesManager* samples = mController->GetSamplesManager(0);
        EXPECT_NE(samples, nullptr);
        const std::string file = samples->GetSamplesFolder() + "/kick.wav";
        std::ofstream(file) << "RIFF";
        samples->SetSampleFromPath(file, Id("Sample"), true);
        std::string path;
        EXPECT_EQ(samples->ResolveSamplePath(samples->GetSample(Id("Sample")), path), SamplesManager::kFound);
        return path;
    }

    // The sample paths and synchronisation values the component was sent, in order.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> sent;
        for (const Vst3TestHost::ReceivedMessage& message : mPeer->GetMessages())
        {
            if (!message.mHasInternalParam)
                continue;
            if (message.mParamId == Id("SamplePath"))
                sent.push_back(std::string(message.mParamData.begin(), message.mParamData.end()).c_str());
            else if (message.mParamId == Id("StateSynchronisation") && message.GetFloat())
                sent.push_back("sync " + std::to_string(*message.GetFloat()).substr(0, 3));
        }
        return sent;
    }

    std::unique_ptr<Steinberg::Vst::HostApplication> mContext = std::make_unique<Steinberg::Vst::HostApplication>();
    IPtr<TestController> mController;
    IPtr<Vst3TestHost::MessagePeer> mPeer;
};

} // namespace

TEST_F(ControllerComponentMessages, TheComponentGetsTheSamplePathsWhenItConnects)
{
    // Before connect the path reaches nobody.
    const std::string path = PlaceSample();
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(mController->connect(mPeer), Steinberg::kResultOk);
    EXPECT_EQ(Sent(), std::vector<std::string>{path});
}

TEST_F(ControllerComponentMessages, TheComponentGetsTheSamplePathsAgainOnceTheHandShakeEnds)
{
    ASSERT_EQ(mController->connect(mPeer), Steinberg::kResultOk);
    const std::string path = PlaceSample();
    IPtr<Steinberg::MemoryStream> state = owned(new Steinberg::MemoryStream);
    ASSERT_EQ(mController->getState(state), Steinberg::kResultOk);
    state->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    mPeer->ClearMessages();

    ASSERT_EQ(mController->setState(state), Steinberg::kResultOk);
    ASSERT_EQ(mController->GetStateSyncStep(), 2u);
    EXPECT_EQ(Sent(), std::vector<std::string>{"sync 0.1"}) << "nothing else while the state loads";
    FromComponent(Id("StateSynchronisation"), kSyncProcessorDone);
    EXPECT_EQ(mController->GetStateSyncStep(), 5u);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"sync 0.1", "sync 0.2", path}));
}

TEST_F(ControllerComponentMessages, WhileTheEngineLoadsOnlySlotZeroAndStreamsOfOtherSlotsFollowTheComponent)
{
    mController->SetSlotChoice(1, kSlotProduct);
    PresetManager& presets = *mController->GetPresetManager();
    JuceCorvaneLib::PresetData hosted;
    hosted.mId.mInstrumentId = PresetUtils::kPresetHostRow;
    ASSERT_FALSE(presets.Preload(hosted, 0));
    ASSERT_TRUE(presets.IsEngineLoading());

    struct Case
    {
        std::uint32_t mSlot;
        const char* mName;
        bool mApplied;
    };
    const Case cases[] = {{1, "Level", false}, {1, "Meter", true}, {0, "Level", true}};
    for (const Case& c : cases)
    {
        const std::uint32_t id = Id(c.mName, c.mSlot);
        const float before = Value(id);
        FromComponent(id, before == 0.25f ? 0.75f : 0.25f);
        EXPECT_EQ(Value(id) != before, c.mApplied) << "slot " << c.mSlot << " " << c.mName;
    }

    presets.ResetEngineLoading();
    FromComponent(Id("Level", 1), 0.125f);
    EXPECT_EQ(Value(Id("Level", 1)), 0.125f);
}

TEST_F(ControllerComponentMessages, MonoFromTheComponentMakesTheEditedPresetItsMonoVariation)
{
    PresetManager& presets = *mController->GetPresetManager();
    JuceCorvaneLib::PresetDataId edited = presets.GetCurrentPreset().mId;
    edited.mName = "Wide";
    edited.mVariation = 0;
    presets.SetCurrentPresetId(edited, false);

    FromComponent(Id("Mono"), 1.0f);
    EXPECT_EQ(Value(Id("Variations")), 1.0f);
    EXPECT_EQ(presets.GetCurrentPreset().mId.mVariation, 1);
    EXPECT_EQ(presets.GetCurrentPreset().mId.mName, "Wide");
}

TEST_F(ControllerComponentMessages, ARestoredStateNamesItsPresetOnTheHardwareDisplay)
{
    JuceCorvaneLib::PresetData record;
    record.mId.mName = "Warm Tape";
    record.mId.mPack = "User";
    EXPECT_EQ(mController->setStateFromPresetData(record, true, false), Steinberg::kResultOk);
    const ParamValue& display = mController->GetParamInterface(Id("Hardware Display")).GetValue();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(display.GetData()), display.GetDataSize()),
              "Preset:\nWarm Tape");
}

// A state restored from a host thread applies its values later, on the message thread; the maker's
// AAX wrapper also ends a preset load under way at once.
TEST(ControllerStateHosts, OnlyTheAaxWrapperEndsAPresetLoadWhenAStateArrives)
{
    UseFixtureFiles();
    for (const std::string host : {"Corvane AAX Wrapper", "controller test"})
    {
        IPtr<Vst3TestHost::RunLoop> runLoop = owned(new Vst3TestHost::RunLoop);
        Vst3TestHost::TestHostContext context(host, runLoop);
        IPtr<TestController> controller = owned(new TestController);
        ASSERT_EQ(controller->initialize(&context), Steinberg::kResultOk);
        ASSERT_TRUE(controller->HasHostRunLoop());
        PresetManager& presets = *controller->GetPresetManager();
        presets.SetPresetLoading(true, 0);

        JuceCorvaneLib::PresetData record;
        std::thread hostThread([&] { controller->setStateFromPresetData(record, true, false); });
        hostThread.join();
        EXPECT_EQ(presets.IsPresetLoading(), host != "Corvane AAX Wrapper") << host;
        runLoop->RunFor(50);
        EXPECT_FALSE(presets.IsPresetLoading()) << host << ": the posted restore ends it too";
        controller->terminate();
    }
}

// The preset-hosting product's engine puts a restored state's products into the slots before its
// values are applied; another product leaves its slots alone.
TEST_F(ControllerComponentMessages, ARestoredStateOfThePresetHostingProductPreloadsItsSlotProducts)
{
    JuceCorvaneLib::PresetData record;
    record.mId.mName = "Layered";
    record.mId.mPack = "User";
    record.mId.mInstrumentId = PresetUtils::kPresetHostRow;
    JuceCorvaneLib::PresetDataId child;
    child.mInstrumentId = static_cast<std::int32_t>(kSlotProduct);
    record.mChildren.push_back(child);

    std::uint32_t drive = 0;
    EXPECT_EQ(mController->setStateFromPresetData(record, true, false), Steinberg::kResultOk);
    EXPECT_FALSE(mController->GetParamDescProxy().GetParamIdByName(1, "Drive", drive)) << "this product";
    {
        JuceCorvaneLib::test::ScopedRunningProduct host(PresetUtils::kPresetHostRow);
        EXPECT_EQ(mController->setStateFromPresetData(record, true, false), Steinberg::kResultOk);
    }
    EXPECT_TRUE(mController->GetParamDescProxy().GetParamIdByName(1, "Drive", drive));
    EXPECT_FALSE(mController->GetPresetManager()->IsEngineLoading()) << "the restore ends the preload's wait";
}

// Preferences are applied before initialize ends, and the end clears what holds for one session
// only: the hardware's filter buttons start dark whatever the preference file says.
TEST(ControllerInitialize, TheEndOfInitializeOverridesThePreferencesForTheFilterDisplay)
{
    UseFixtureFiles();
    IPtr<TestController> first = owned(new TestController);
    ASSERT_EQ(first->initialize(nullptr), Steinberg::kResultOk);
    Preferences preferences;
    preferences.SetValue("Hardware Vostel Filter Display", 0.5f);
    preferences.SetValue("Level", 0.75f);
    preferences.Save();
    first->terminate();

    IPtr<TestController> controller = owned(new TestController);
    ASSERT_EQ(controller->initialize(nullptr), Steinberg::kResultOk);
    std::uint32_t display = 0;
    std::uint32_t level = 0;
    ASSERT_TRUE(controller->GetParamDescProxy().GetParamIdByName(0, "Hardware Vostel Filter Display", display));
    ASSERT_TRUE(controller->GetParamDescProxy().GetParamIdByName(0, "Level", level));
    EXPECT_FLOAT_EQ(controller->GetParamInterface(level).GetValue().GetFloat(), 0.75f) << "preferences applied";
    EXPECT_FLOAT_EQ(controller->GetParamInterface(display).GetValue().GetFloat(), 0.0f);
    EXPECT_FALSE(controller->GetPresetManager()->IsEngineLoading());
    controller->terminate();
    std::remove(preferences.GetFilePath().c_str());
}

// The counter of a preset load's host edits is the process's: the first pause found sets it to 0.
TEST(ControllerPresetLoadEdits, TheHostGetsAPauseAfterEveryFiftyTwoEditsItTook)
{
    UseFixtureFiles();
    IPtr<TestController> controller = owned(new TestController);
    ASSERT_EQ(controller->initialize(nullptr), Steinberg::kResultOk);
    IPtr<EditHandler> handler = owned(new EditHandler);
    controller->setComponentHandler(handler);
    std::uint32_t gain = 0;
    ASSERT_TRUE(controller->GetParamDescProxy().GetParamIdByName(0, "Gain", gain));
    int step = 0;
    const auto edit = [&](std::uint32_t inReason) {
        controller->SetParamFromX(inReason, gain, ParamValue((++step % 2) ? 0.25f : 0.75f));
    };

    for (int i = 0; i < 52 && controller->mHostPauses == 0; ++i)
        edit(ChangeReason::kInitialisation);
    ASSERT_EQ(controller->mHostPauses, 1);

    // 51 edits of the load, with edits of other sources and refused ones between: no pause.
    for (int i = 0; i < 51; ++i)
    {
        edit(ChangeReason::kInitialisation);
        edit(ChangeReason::kController);
    }
    handler->mAccepts = false;
    for (int i = 0; i < 5; ++i)
        edit(ChangeReason::kInitialisation);
    handler->mAccepts = true;
    EXPECT_EQ(controller->mHostPauses, 1);
    // The 52nd taken.
    edit(ChangeReason::kInitialisation);
    EXPECT_EQ(controller->mHostPauses, 2);
    controller->setComponentHandler(nullptr);
    controller->terminate();
}

} // namespace ControllerComponentMessages_test
} // namespace
