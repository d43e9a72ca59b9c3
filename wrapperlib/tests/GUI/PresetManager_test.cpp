/*
 * Drives a PresetManager over three product slots through the engine hand-shake, the loading
 * flags, loading and saving, mode changes and SysEx import. The descriptor tables are process-wide
 * and loaded once for the suite, while the parameters, fake controller, manager and temporary home
 * folder belong to a single test. A test acts on the manager, then compares the lines drained from
 * the fake controller or from mParams, the parameter values, the log and the files written. Those
 * lines pile up until they are taken, so a test drains them before the step it wants to look at.
 */
#include "wrapperlib/src/GUI/PresetManager.h"

#include "basictools/Resources.h"
#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/src/Preset/PresetExchange.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "wrapperlib/src/GUI/PresetParamWrapper.h"
#include "wrapperlib/src/GUI/SamplesManager.h"
#include "wrapperlib/tests/ContentFiles.h"
#include "wrapperlib/tests/GUI/FakePresetController.h"
#include "wrapperlib/tests/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace PresetManager_test {

using namespace Corvane::WrapperLib;
using Corvane::JuceCorvaneLib::PresetData;
using Corvane::JuceCorvaneLib::PresetDataId;
using Corvane::WrapperLib::Testing::FakePresetController;
using Corvane::WrapperLib::Testing::FakeSysexBankReader;
using Corvane::WrapperLib::Testing::TestParamController;
using Corvane::WrapperLib::test::LogCapture;
using Corvane::WrapperLib::test::TempContentFile;
using testing::ElementsAre;
using testing::IsEmpty;
namespace PresetUtils = Corvane::JuceCorvaneLib::PresetUtils;

namespace {

// Bound to slot 0 by the fixture; presets made by Own() carry it as their instrument id.
constexpr int kThisRow = 30;
// Presets with this instrument id hold products in slots 1 and 2, and for them Preload starts the
// hand-shake with the engine.
constexpr int kPatchyardRow = 1;
// The instrument rows of the two product slots in the tests.
constexpr std::uint32_t kSlot1Row = 7;
constexpr std::uint32_t kSlot2Row = 8;

// inExtra is pasted into the element as it is, so it has to be well-formed attribute text.
std::string Param(const std::string& inName, const std::string& inExtra = "")
{
    return "<param name=\"" + inName + "\" processor_instance=\"P\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" " +
           inExtra + "/>";
}

// The product's file: a gain, a host-visible parameter shown under another name, and the internal
// parameters of the hand-shake (the loader adds the reserved host-visible ones to every table).
// Slot 1's product has loading and mode parameters, slot 2's only the loading one.
std::string ProductContents()
{
    // The first argument holds the host-visible parameters, the second the internal ones.
    return test::ContentText(Param("Gain") + Param("Drive", "display_name=\"Input Drive\""),
                             Param("PresetLoading") + Param("BuildNumber") + Param("PresetMode") +
                                 Param("EngineLoading"));
}

class PresetManagerTest : public testing::Test
{
protected:
    // Loads the tables once. Table 0 has to come first, because the product files refer to
    // processor "P", which its file declares.
    static void SetUpTestSuite()
    {
        test::ResetTables();
        // Captures the log so that a failed load below can print the reason with its assertion.
        LogCapture log;
        // The processors are declared by the file of table 0.
        static TempContentFile processors(test::ContentText(Param("Gain")));
        ASSERT_EQ(test::LoadContents(processors.Path(), 0), 0) << log.Text();
        // Static, so the files last until the program ends and not just until this function
        // returns.
        static TempContentFile product(ProductContents());
        static TempContentFile slot1(test::ContentText(Param("Gain"), Param("PresetLoading") + Param("PresetMode")));
        static TempContentFile slot2(test::ContentText(Param("Gain"), Param("PresetLoading")));
        ASSERT_EQ(test::LoadContents(product.Path(), kThisRow), 0) << log.Text();
        ASSERT_EQ(test::LoadContents(slot1.Path(), kSlot1Row), 0) << log.Text();
        ASSERT_EQ(test::LoadContents(slot2.Path(), kSlot2Row), 0) << log.Text();
    }
    static void TearDownTestSuite() { test::ResetTables(); }

    void SetUp() override
    {
        // The fixture's members are built before SetUp runs, so HOME and XDG_DATA_HOME already
        // point into mDir by the time the singleton is used again.
        CSingleton<Corvane::Resources>::deleteInstance();
        const std::uint32_t rows[3] = {kThisRow, kSlot1Row, kSlot2Row};
        for (std::uint32_t slot = 0; slot < 3; ++slot)
        {
            // The binding comes first: the ids and the parameters of a slot are taken from the
            // table it is bound to.
            mParams.GetParamDescProxy().SetInstrumentIndexForSlot(slot, static_cast<std::int32_t>(rows[slot]));
            mParams.ResolveParamIds(slot);
            mParams.CreateParameters(slot);
        }
        mManager = std::make_unique<PresetManager>(mParams, &mController);
        mManager->SetPresetsFolder(PresetUtils::GetPresetsFolder());
    }
    void TearDown() override
    {
        // Resetting an empty pointer does nothing, so TearDown may run twice, as it does after
        // PreloadHandShake, which calls it by hand.
        mManager.reset();
        CSingleton<Corvane::Resources>::deleteInstance();
    }

    std::uint32_t Id(const std::string& inName, std::uint32_t inSlot = 0) const { return mParams.IdOf(inName, inSlot); }
    float Value(const std::string& inName, std::uint32_t inSlot = 0)
    {
        return mParams.GetParamInterface(Id(inName, inSlot)).GetValue().GetFloat();
    }
    // Plays the engine's part by writing to the parameter itself, so no "post" line appears in the
    // controller's list.
    void SetEngineLoading(float inValue)
    {
        mParams.GetParamInterface(Id("EngineLoading")).SetValue(ParamValue(inValue), 100);
    }
    // Follows XDG_DATA_HOME as set by mData, which keeps saved presets inside the temporary
    // folder.
    std::string PresetsRoot() const { return mDir.Path() + "/data/Corvane/Presets"; }

    // A Patchyard preset with products in slots 1 and 2.
    static PresetData Patchyard(const std::string& inName, std::int32_t inFirst = kSlot1Row,
                                std::int32_t inSecond = kSlot2Row)
    {
        PresetData preset;
        // The last argument is the mode: 1 is a Multi, 0 a Single.
        // PresetModeFollowsTheEditedPreset relies on this default for its Patchyard Multi.
        preset.mId = PresetDataId("Bank", inName, "", "", 1);
        preset.mId.mInstrumentId = kPatchyardRow;
        preset.mChildren = {PresetDataId("Bank", "A", "", "", 0), PresetDataId("Bank", "B", "", "", 1)};
        // Child 0 stands for slot 1 and child 1 for slot 2, so a child's index is its slot minus
        // one.
        preset.mChildren[0].mInstrumentId = inFirst;
        preset.mChildren[1].mInstrumentId = inSecond;
        preset.mSlotChildren = {{}, {}};
        return preset;
    }
    static PresetData Own(const std::string& inName)
    {
        PresetData preset;
        preset.mId = PresetDataId("Bank", inName, "", "", 0);
        preset.mId.mInstrumentId = kThisRow;
        return preset;
    }

    // The order of these members matters. The environment overrides use mDir, the controller
    // refers to mParams, and the manager uses both mParams and the controller. Destruction runs
    // the other way round, so the manager goes first and the folder last.
    testsupport::TempDir mDir;
    testsupport::ScopedEnv mHome{"HOME", mDir.Path() + "/home"};
    testsupport::ScopedEnv mData{"XDG_DATA_HOME", mDir.Path() + "/data"};
    LogCapture mLog{"preset debug\naudio_engine debug\n"};
    TestParamController mParams;
    FakePresetController mController{mParams};
    std::unique_ptr<PresetManager> mManager;
};

} // namespace

// Puts a new manager into a state for each case, may write an engine answer, then calls Preload
// once. True tells the caller to go on with the load; false means it has to ask again later.
TEST_F(PresetManagerTest, PreloadHandShake)
{
    // Not a type of the manager: the state is worked out below from its two flags.
    enum class EState
    {
        kIdle,
        kWaiting,
        kLoading
    };
    struct SCase
    {
        const char* mLabel;
        EState mState;
        std::optional<float> mEngineLoading; // written once the state is reached
        PresetData mPreset;
        int mSlot;
        bool mAnswer;
        EState mNext;
        std::vector<std::string> mCalls;
    };
    // An empty optional, for the cases that leave the engine value as it is.
    const std::optional<float> kLeave;
    // Differs from the pending preset in slot 2 only (9 against 8). Asked for slot 1 it still
    // counts as the same, because just that slot is compared.
    PresetData slot2Only = Patchyard("Two", kSlot1Row, 9);
    // The posted EngineLoading value matches the number of slots chosen: 2 when slot 0 covers both
    // products, 1 for slot 2 alone. The engine has finished once the value is exactly 0, so 1 and
    // NaN both keep the manager waiting. When it has finished, the instruments decide and the name
    // does not: 7 and 8 again let the load start, while 9 and 10 begin another round.
    const std::vector<SCase> cases = {
        {"own preset, idle", EState::kIdle, kLeave, Own("Mine"), 0, true, EState::kIdle, {}},
        {"Patchyard, idle", EState::kIdle, kLeave, Patchyard("P"), 0, false, EState::kWaiting,
         {"post 1 r2 EngineLoading@0 2", "choice 1 7", "choice 2 8"}},
        {"Patchyard slot 2, idle", EState::kIdle, kLeave, Patchyard("P"), 2, false, EState::kWaiting,
         {"post 1 r2 EngineLoading@0 1", "choice 2 8"}},
        {"engine busy", EState::kWaiting, 1.0f, Patchyard("P"), 0, false, EState::kWaiting, {}},
        {"engine value NaN", EState::kWaiting, std::numeric_limits<float>::quiet_NaN(), Patchyard("P"), 0, false,
         EState::kWaiting, {}},
        {"engine done, same instruments", EState::kWaiting, 0.0f, Patchyard("Other name"), 0, true, EState::kLoading, {}},
        {"engine done, slot 1 the same", EState::kWaiting, 0.0f, slot2Only, 1, true, EState::kLoading, {}},
        {"engine done, other instruments", EState::kWaiting, 0.0f, Patchyard("New", 9, 10), 0, false,
         EState::kWaiting, {"post 1 r2 EngineLoading@0 2", "choice 1 9", "choice 2 10"}},
        {"loading, Patchyard", EState::kLoading, kLeave, Patchyard("P"), 0, false, EState::kLoading, {}},
        {"loading, own preset", EState::kLoading, kLeave, Own("Mine"), 0, true, EState::kLoading, {}},
    };
    for (const SCase& c : cases)
    {
        // Called by hand so that no case inherits the state of the one before. The test framework
        // has already run it once, and the first pass replaces that manager.
        SetUp();
        if (c.mState == EState::kLoading)
            mManager->SetPresetLoading(true, 0);
        if (c.mState == EState::kWaiting)
        {
            // The first call is what makes the manager wait, and this preset becomes the pending
            // one that the case is compared with.
            ASSERT_FALSE(mManager->Preload(Patchyard("P"), 0)) << c.mLabel;
        }
        if (c.mEngineLoading)
            SetEngineLoading(*c.mEngineLoading);
        // Drops the lines produced while reaching the state, so that those of the tested call
        // stand alone.
        mController.TakeCalls();
        mLog.Clear();
        EXPECT_EQ(mManager->Preload(c.mPreset, c.mSlot), c.mAnswer) << c.mLabel;
        // The engine flag is asked first, so a manager with both flags raised counts as waiting.
        const EState next = mManager->IsEngineLoading() ? EState::kWaiting
                            : mManager->IsPresetLoading() ? EState::kLoading
                                                          : EState::kIdle;
        EXPECT_EQ(next, c.mNext) << c.mLabel;
        EXPECT_EQ(mController.TakeCalls(), c.mCalls) << c.mLabel;
        // NaN compares unequal to 0, so that case expects no "Preload done." line.
        const bool engineDone = c.mEngineLoading && *c.mEngineLoading == 0.0f;
        EXPECT_EQ(mLog.Contains("[Controller] Preload done."), engineDone) << c.mLabel;
        if (engineDone && c.mNext == EState::kWaiting)
        {
            EXPECT_TRUE(mLog.Contains("[Controller] Another preload has been asked.")) << c.mLabel;
        }
        if (c.mState == EState::kLoading && !c.mAnswer)
        {
            EXPECT_TRUE(mLog.Contains("[Controller] Preset loading in progress, waiting...")) << c.mLabel;
        }
        TearDown();
    }
}

TEST_F(PresetManagerTest, PreloadStartLogsAndKeepsThePendingPreset)
{
    EXPECT_FALSE(mManager->Preload(Patchyard("P"), 0));
    EXPECT_EQ(mManager->GetPendingPreset().mId.mName, "P");
    // The two spaces after "sd :" come from the empty sound designer.
    EXPECT_TRUE(mLog.Contains("[Controller] Preload on preset p : P sd :  pk : Bank"));
    EXPECT_TRUE(mLog.Contains("[Controller] set param EngineLoading to 2"));
    EXPECT_EQ(Value("EngineLoading"), 2.0f);

    mController.TakeCalls();
    // Reason 3 in the line below sets this write apart from the posted ones, which carry reason 2.
    mManager->ResetEngineLoading();
    EXPECT_FALSE(mManager->IsEngineLoading());
    EXPECT_THAT(mController.TakeCalls(), IsEmpty()) << "set directly, not posted";
    EXPECT_THAT(mParams.TakeCalls(), testing::Contains("set EngineLoading 0 r3"));
    EXPECT_TRUE(mLog.Contains("[Controller] reset param EngineLoading to 0"));
}

// Slot 0 raises the flags of both product slots, slots 1 and 2 raise their own, and a slot outside
// that range raises just the common ones.
TEST_F(PresetManagerTest, LoadingFlagsPerSlot)
{
    struct SCase
    {
        int mSlot;
        std::vector<std::string> mCalls;
    };
    // The host-visible flag and slot 0's internal flag are posted whichever slot is given.
    const std::vector<std::string> head = {"post 1 r2 VST_PresetLoading@0 1", "post 1 r2 PresetLoading@0 1"};
    auto with = [&](std::vector<std::string> inTail) {
        std::vector<std::string> calls = head;
        calls.insert(calls.end(), inTail.begin(), inTail.end());
        return calls;
    };
    const std::vector<SCase> cases = {
        {0, with({"post 1 r2 PresetLoading@1 1", "post 1 r2 PresetLoading@2 1"})},
        {1, with({"post 1 r2 PresetLoading@1 1"})},
        {2, with({"post 1 r2 PresetLoading@2 1"})},
        {3, head},
    };
    for (const SCase& c : cases)
    {
        mController.TakeCalls();
        mManager->SetPresetLoading(true, c.mSlot);
        EXPECT_EQ(mController.TakeCalls(), c.mCalls) << c.mSlot;
        // Nothing lowers the flags between the cases, so this says something new only in the first
        // one.
        EXPECT_TRUE(mManager->IsPresetLoading());
    }
    // Lowering through slot 0 reaches the product slots too, which clears what the earlier cases
    // raised one by one.
    mManager->SetPresetLoading(false, 0);
    EXPECT_EQ(Value("VST_PresetLoading"), 0.0f);
    EXPECT_EQ(Value("PresetLoading", 2), 0.0f);
    EXPECT_TRUE(mLog.Contains("[Controller] set param internal PresetLoading to 0 on slot 2"));
}

TEST_F(PresetManagerTest, PresetModeFollowsTheEditedPreset)
{
    // A Multi of this product: the mode of slot 0.
    PresetData multi = Own("Multi");
    multi.mId.mMode = 1;
    // Making a preset the current one posts its mode without a separate call to
    // UpdatePresetModeParam.
    mManager->SetCurrentPreset(multi, 0);
    EXPECT_THAT(mController.TakeCalls(), ElementsAre("post 1 r4 PresetMode@0 1"));

    // A Patchyard Single in slot 0 announces slot 1; slot 2 has no mode parameter.
    PresetData single = Patchyard("PS");
    single.mId.mMode = 0;
    mManager->SetCurrentPreset(single, 0);
    EXPECT_THAT(mController.TakeCalls(), ElementsAre("post 1 r4 PresetMode@1 0"));
    // Slot 2's table has no PresetMode, and 5 and -1 are no slots; in these cases nothing is
    // posted.
    mManager->UpdatePresetModeParam(2);
    mManager->UpdatePresetModeParam(5);
    mManager->UpdatePresetModeParam(-1);
    EXPECT_THAT(mController.TakeCalls(), IsEmpty());

    // Slot 1 of a Patchyard Multi takes its child's mode.
    PresetData patchyard = Patchyard("PM");
    // Child A starts as a Single, so the 1 expected at the end can come from this change and not
    // from the default.
    patchyard.mChildren[0].mMode = 1;
    mManager->SetCurrentPreset(patchyard, 0);
    mController.TakeCalls();
    mManager->UpdatePresetModeParam(1);
    EXPECT_THAT(mController.TakeCalls(), ElementsAre("post 1 r4 PresetMode@1 1"));
}

// The loading flags must frame the whole load: raised before the first value is written, lowered
// after the last, and lowered as well when an exception leaves Load.
TEST_F(PresetManagerTest, LoadRaisesAndLowersTheLoadingState)
{
    PresetData preset = Own("Warm");
    preset.mValues = {{"Gain", 0.25f}};
    ASSERT_TRUE(mManager->Load(preset, 0));
    EXPECT_EQ(Value("Gain"), 0.25f);
    const std::vector<std::string> calls = mController.TakeCalls();
    // Stops the test on a short list, since front() and back() need at least one element.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls.front(), "post 1 r2 VST_PresetLoading@0 1");
    EXPECT_THAT(calls, testing::Contains("split-reset 0"));
    EXPECT_THAT(calls, testing::Contains("post 1 r4 PresetMode@0 0"));
    // The last line lowers slot 2's flag, because a load into slot 0 covers the product slots as
    // well.
    EXPECT_EQ(calls.back(), "post 1 r2 PresetLoading@2 0");
    EXPECT_THAT(calls, testing::Not(testing::Contains(testing::StartsWith("restart")))) << "not the Patchyard row";
    EXPECT_FALSE(mManager->IsPresetLoading());
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "Warm");

    // A load that fails half-way lowers everything it raised.
    mController.mThrowOnSplitReset = true;
    // The fake controller throws while the flags are up. The exception has to reach the caller,
    // and the flags must be down by then.
    EXPECT_THROW(mManager->Load(Own("Broken"), 0), std::runtime_error);
    EXPECT_FALSE(mManager->IsPresetLoading());
    EXPECT_FALSE(mManager->IsApplyingPreset());
    // Reads the parameters as well as the manager's own flags, since a parameter left at 1 would
    // go on announcing a load.
    EXPECT_EQ(Value("VST_PresetLoading"), 0.0f);
    EXPECT_EQ(Value("PresetLoading"), 0.0f);
    EXPECT_EQ(Value("PresetLoading", 1), 0.0f);
}

TEST_F(PresetManagerTest, SaveWritesTheBuildNumberAndDropsProductIds)
{
    mParams.Change("Gain", 0.75f);
    PresetData target = Own("Saved");
    // Set on purpose, so that the empty fields read back below show that Save dropped them.
    target.mId.mProductIds = {3, 4};
    target.mId.mProductTag = "tag";
    ASSERT_TRUE(mManager->Save(target, 0));
    const std::vector<std::string> calls = mController.TakeCalls();
    ASSERT_FALSE(calls.empty());
    // The build number is posted before the values are collected, which is how it gets into the
    // file read below.
    EXPECT_EQ(calls.front(), "post 1 r2 BuildNumber@0 0.00388");
    EXPECT_FLOAT_EQ(Value("BuildNumber"), 0.00388f);

    PresetData read;
    // The path is the product name, then User or Factory, then the pack and the preset name.
    ASSERT_TRUE(Corvane::JuceCorvaneLib::ReadPresetFile(PresetsRoot() + "/Tolva-Pre/User/Bank/Saved", read, true, true));
    EXPECT_TRUE(read.mId.mProductIds.empty());
    EXPECT_TRUE(read.mId.mProductTag.empty());
    EXPECT_EQ(read.mValues.at("Gain"), 0.75f);
    EXPECT_FLOAT_EQ(read.mValues.at("BuildNumber"), 0.00388f);
    EXPECT_FALSE(read.mId.mFactory) << "no sound-design marker";
}

TEST_F(PresetManagerTest, ConversionsWaitForTheLoader)
{
    mManager->SetCurrentPreset(Own("Lead"), 0);
    // With both a name and a pack this counts as a pending request, so the two conversions are
    // refused and the current preset stays a Single.
    mManager->GetPresetLoader().SetPresetToLoad(Own("Next"), 0, "/presets/Next");
    EXPECT_FALSE(mManager->ConvertSingleToMulti());
    EXPECT_TRUE(mLog.Contains("Cannot convert to multi during a preset load"));
    EXPECT_FALSE(mManager->ConvertMultiToSingle(1));
    EXPECT_TRUE(mLog.Contains("Cannot come back to single during a preset load"));
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "Lead");
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mMode, 0);

    // A request with a name but no pack is none.
    PresetData unnamed = Own("Next");
    unnamed.mId.mPack.clear();
    // Takes the place of the earlier request. Its empty pack makes it count as no request, so the
    // conversion goes through and the mode changes from 0 to 1.
    mManager->GetPresetLoader().SetPresetToLoad(unnamed, 0, "/presets/Next");
    EXPECT_TRUE(mManager->ConvertSingleToMulti());
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mMode, 1);
    EXPECT_TRUE(mManager->GetPresetLoader().GetPendingPreset().mId.mName.empty()) << "the loader is cleared";
}

// A manager without a controller has to work on its own: no hand-shake, no preferences, no SysEx,
// but loading, saving and the current slot as usual.
TEST_F(PresetManagerTest, WithoutController)
{
    PresetManager audioSide(mParams, nullptr);
    audioSide.SetPresetsFolder(PresetUtils::GetPresetsFolder());
    // There is no one to post to, so Preload lets the load start at once, even for a Patchyard
    // preset.
    EXPECT_TRUE(audioSide.Preload(Patchyard("P"), 0));
    EXPECT_FALSE(audioSide.IsEngineLoading());
    float value = 1.0f;
    // Stored in the fixture's controller, which this manager does not know. Finding 2 here, or a
    // changed 2 at the end, would mean that a call had reached it.
    mController.mPreferences["Zoom"] = 2.0f;
    EXPECT_FALSE(audioSide.GetPreferenceValue("Zoom", value));
    EXPECT_EQ(value, 1.0f);
    audioSide.SetPreferenceValue("Zoom", 3.0f);
    EXPECT_EQ(audioSide.TranslateParamName("Input Drive"), "");
    EXPECT_FALSE(audioSide.CanImportSysex());
    std::vector<PresetData> presets;
    audioSide.ImportSysex({1, 2}, presets, "Bank");
    EXPECT_TRUE(presets.empty());
    mParams.TakeCalls();
    audioSide.ShowOnHardwareDisplay("Hi");
    // The slot is remembered even though no controller can refresh it.
    audioSide.SetCurrentSlot(2);
    EXPECT_EQ(audioSide.GetCurrentSlot(), 2);
    audioSide.ResetEngineLoading();
    EXPECT_FALSE(audioSide.IsEngineLoading());
    EXPECT_THAT(mParams.TakeCalls(), IsEmpty()) << "the engine-loading value is the controller's to reset";

    PresetData preset = Own("Quiet");
    preset.mValues = {{"Gain", 0.1f}};
    mParams.TakeCalls();
    ASSERT_TRUE(audioSide.Load(preset, 0));
    EXPECT_FALSE(audioSide.IsPresetLoading());
    // The value still reaches the parameter, with reason 4 as in other preset loads.
    EXPECT_THAT(mParams.TakeCalls(), testing::Contains("set Gain 0.1 r4"));
    ASSERT_TRUE(audioSide.Save(Own("Quiet"), 0));
    EXPECT_TRUE(std::filesystem::exists(PresetsRoot() + "/Tolva-Pre/User/Bank/Quiet"));
    EXPECT_THAT(mController.TakeCalls(), IsEmpty()) << "nothing reached a controller";
    EXPECT_EQ(mController.mPreferences.at("Zoom"), 2.0f);
}

TEST_F(PresetManagerTest, ImportedExtraFilesMayOnlyGoIntoTheSamplesRoot)
{
    const std::vector<std::string> folders = mManager->GetAdditionalFilesFolders();
    ASSERT_EQ(folders.size(), 1u);
    // The allowed folder must be the beginning of the product's samples folder, so the longer path
    // is cut to its length before comparing.
    EXPECT_EQ(folders[0], SamplesManager::GetSamplesFolderOfProduct("Tolva-Pre").substr(0, folders[0].size()));
    EXPECT_TRUE(Corvane::JuceCorvaneLib::IsExtraFilePathAllowed(folders[0] + "/Tolva-Pre/Kick.wav", folders));
    // The presets root lies in the same data folder, yet it is not below the samples root and is
    // refused.
    EXPECT_FALSE(Corvane::JuceCorvaneLib::IsExtraFilePathAllowed(PresetsRoot() + "/Kick.wav", folders));
}

TEST_F(PresetManagerTest, ForwardsToTheController)
{
    float value = 0.0f;
    EXPECT_FALSE(mManager->GetPreferenceValue("Zoom", value));
    mManager->SetPreferenceValue("Zoom", 1.5f);
    EXPECT_TRUE(mManager->GetPreferenceValue("Zoom", value));
    EXPECT_EQ(value, 1.5f);

    // Translation goes from the displayed name to the parameter's own name. Gain has no display
    // name, so it translates to itself.
    EXPECT_EQ(mManager->TranslateParamName("Input Drive"), "Drive");
    EXPECT_EQ(mManager->TranslateParamName("Gain"), "Gain");
    EXPECT_EQ(mManager->TranslateParamName("Drive"), "") << "the display name is asked for";
    EXPECT_EQ(mManager->TranslateParamName("Nothing"), "");

    mManager->ShowOnHardwareDisplay("Hello");
    // Choosing slot 0 gives no refresh line; choosing slot 2 gives one.
    mManager->SetCurrentSlot(0);
    mManager->SetCurrentSlot(2);
    EXPECT_THAT(mController.TakeCalls(), ElementsAre("display Hello", "refresh 2"));
    EXPECT_EQ(mManager->GetCurrentSlot(), 2);
}

TEST_F(PresetManagerTest, ReservedParameter)
{
    // The neighbours 171 and 173 show that exactly one id is reserved here and not a range.
    for (const auto& [id, reserved] : std::vector<std::pair<std::uint32_t, bool>>{{171, false}, {172, true}, {173, false}, {0, false}})
        EXPECT_EQ(mManager->IsReservedParam(id), reserved) << id;
    EXPECT_TRUE(mManager->GetExtraPresetNames(1).empty());
    EXPECT_TRUE(mManager->GetExtraPresetNames(33).empty());
    EXPECT_TRUE(mManager->GetExtraPresetNames(34).empty());
}

TEST_F(PresetManagerTest, SoundDesignMarker)
{
    EXPECT_FALSE(mManager->IsSoundDesignMode());
    EXPECT_EQ(PresetManager::SoundDesignMarkerPath(), mDir.Path() + "/data/Corvane/sounddesignmode.txt");
    // The folder has to exist first, because an ofstream does not create missing folders and would
    // fail without a word.
    std::filesystem::create_directories(mDir.Path() + "/data/Corvane");
    // An empty file is enough: its presence counts, not its content. The temporary stream closes
    // at the end of this statement, before the next manager is built.
    std::ofstream(PresetManager::SoundDesignMarkerPath()) << "";
    // A manager built after the marker was written, so the result does not depend on when the
    // marker is looked for.
    PresetManager designer(mParams, &mController);
    designer.SetPresetsFolder(PresetUtils::GetPresetsFolder());
    EXPECT_TRUE(designer.IsSoundDesignMode());
    // With the marker the preset goes below Factory instead of User and reads back as a factory
    // preset.
    ASSERT_TRUE(designer.Save(Own("Factory"), 0));
    PresetData read;
    ASSERT_TRUE(Corvane::JuceCorvaneLib::ReadPresetFile(PresetsRoot() + "/Tolva-Pre/Factory/Bank/Factory", read, true,
                                                        true))
        << mLog.Text();
    EXPECT_TRUE(read.mId.mFactory);
}

TEST_F(PresetManagerTest, ImportSysexWithAReader)
{
    // The fake returns a null reader until a test gives it one, and the manager must cope with
    // that.
    EXPECT_FALSE(mManager->CanImportSysex()) << "this controller has no reader";
    std::vector<PresetData> presets;
    mManager->ImportSysex({0xF0, 0xF7}, presets, "Vintage");
    EXPECT_TRUE(presets.empty());

    auto reader = std::make_unique<FakeSysexBankReader>();
    for (int patch = 1; patch <= 12; ++patch)
        reader->mPatches.push_back({"Pad " + std::to_string(patch) + (patch == 3 ? "<a/b:c*d?e\"f|g\\h>" : ""),
                                    {{"Gain", 0.01f * static_cast<float>(patch)}},
                                    {{"Blob", "xyz"}}});
    // Taken before the reader is moved away, since the manager frees the reader and the test could
    // not reach the bytes otherwise.
    const auto loaded = reader->mLoaded;
    mController.mReader = std::move(reader);
    presets.clear();
    mManager->ImportSysex({0xF0, 0x01, 0xF7}, presets, "Vintage");
    EXPECT_EQ(*loaded, (std::vector<std::uint8_t>{0xF0, 0x01, 0xF7}));
    EXPECT_FALSE(mController.mReader) << "the manager took the reader";
    ASSERT_EQ(presets.size(), 12u);
    EXPECT_EQ(presets[0].mId.mName, "01 Pad 1");
    EXPECT_EQ(presets[2].mId.mName, "03 Pad 3abcdefgh");
    EXPECT_EQ(presets[9].mId.mName, "10 Pad 10");
    EXPECT_EQ(presets[11].mId.mName, "12 Pad 12");
    for (const PresetData& preset : presets)
    {
        // The pack is the bank's name with "_Sysex" added, so "Vintage" becomes "Vintage_Sysex".
        EXPECT_EQ(preset.mId.mPack, "Vintage_Sysex");
        EXPECT_EQ(preset.mId.mType, "Keys");
        EXPECT_EQ(preset.mId.mSoundDesigner, "SysEx");
        EXPECT_EQ(preset.mId.mMode, 0);
        EXPECT_EQ(preset.mId.mInstrumentId, kThisRow);
        EXPECT_EQ(preset.mStringValues.at("Blob"), "xyz");
    }
    // Index 4 is patch 5, whose gain is 5 * 0.01.
    EXPECT_FLOAT_EQ(presets[4].mValues.at("Gain"), 0.05f);
    // The bank's presets are saved as user presets.
    EXPECT_TRUE(std::filesystem::is_regular_file(PresetsRoot() + "/Tolva-Pre/User/Vintage_Sysex/03 Pad 3abcdefgh"));

    // A bank the reader refuses yields nothing.
    auto refusing = std::make_unique<FakeSysexBankReader>();
    refusing->mLoads = false;
    // The bank does hold a patch, so an empty result can come only from the refused load.
    refusing->mPatches.push_back({"X", {}, {}});
    mController.mReader = std::move(refusing);
    presets.clear();
    mManager->ImportSysex({0x00}, presets, "Bad");
    EXPECT_TRUE(presets.empty());
    EXPECT_TRUE(mLog.Contains("The SysEx bank could not be read: Bad"));
}

TEST_F(PresetManagerTest, SlotsAndChildren)
{
    mManager->SetCurrentPreset(Patchyard("P"), 0);
    PresetData other = Patchyard("Other", 11, 12);
    // Takes over the children and nothing else: slot 1 becomes 11, while the name stays "P".
    mManager->CopyPresetChildren(other);
    EXPECT_EQ(mManager->GetCurrentPreset().mChildren[0].mInstrumentId, 11);
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "P");
    // Source and target are the same object here. Clearing the target before reading the source
    // would lose both children.
    mManager->CopyPresetChildren(mManager->GetCurrentPreset());
    EXPECT_EQ(mManager->GetCurrentPreset().mChildren.size(), 2u) << "copied onto itself: unchanged";

    mManager->RemoveSlot(1);
    EXPECT_EQ(mManager->GetCurrentPreset().mChildren[0].mInstrumentId, 0) << "slot 1 emptied";

    // A preset without a name and a pack keeps its slots.
    PresetData unnamed = Patchyard("");
    mManager->SetCurrentPreset(unnamed, 0);
    mManager->RemoveSlot(1);
    EXPECT_EQ(mManager->GetCurrentPreset().mChildren[0].mInstrumentId, static_cast<int>(kSlot1Row));
}

TEST_F(PresetManagerTest, EditedPresetStartsAsThisProduct)
{
    // Checked before any preset is set or loaded, so the id comes from the manager's own start
    // state.
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mInstrumentId, kThisRow);
    EXPECT_NE(dynamic_cast<PresetParamWrapper*>(mManager->GetPresetParamWrapper()), nullptr);
}

} // namespace PresetManager_test
} // namespace
