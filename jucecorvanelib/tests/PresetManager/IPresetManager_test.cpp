/*
 * Drives the preset manager through a test double and a fake parameter wrapper, covering loads,
 * saves, slot edits, listener calls, Single and Multi conversions and the deferred loader. The
 * fixture points the manager at a presets folder and gives the wrapper a few known parameter
 * values, from which the expected numbers follow. Listeners write short texts into one shared
 * event list, so a test can check both the content and the order of notifications. Loader tests
 * mostly call the timer's callback by hand, and pump messages only where the running timer itself
 * matters.
 */
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"

#include "basictools/CException.h"
#include "jucecorvanelib/tests/Preset/PresetTestSupport.h"
#include "jucecorvanelib/tests/PresetManager/FakePresetParams.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <thread>

namespace {
namespace IPresetManager_test {

using namespace Corvane::JuceCorvaneLib;
using presettest::MakePreset;
using presettest::SRecordingListener;
using presettest::TestPresetManager;
using testsupport::gui::PumpMessages;

namespace {

// Parameter keys step by 60000 per slot: 1 and 2 belong to slot 0, 60001 to slot 1 and 120001 to
// slot 2. Slot 0 values are saved under the plain name, the others with a prefix such as
// "_Slot1_Gain".
class PresetManagerTest : public presettest::PresetFixture
{
protected:
    void SetUp() override
    {
        PresetFixture::SetUp();
        mManager.SetPresetsFolder(PresetUtils::GetPresetsFolder());
        auto& params = mManager.Wrapper().mParams;
        // Gain differs in each slot (0.5, 0.1, 0.2), so a value read back tells which slot it was
        // taken from.
        params[1] = {0, "Gain", 0, 0.5f};
        params[2] = {0, "Variations", 0, 0.75f};
        params[60001] = {1, "Gain", 0, 0.1f};
        params[120001] = {2, "Gain", 0, 0.2f};
    }

    TestPresetManager mManager;
    std::vector<std::string> mEvents;
};

// Builds a Multi with two children. Slot N is held at index N - 1, so "One" is slot 1 and "Two" is
// slot 2. One empty list per child keeps the per-child lists as long as the children, which some
// tests then undo on purpose.
PresetData Multi(const std::string& inName)
{
    PresetData preset = MakePreset("Basics", inName);
    preset.mId.mInstrumentId = 1;
    preset.mId.mMode = 1;
    preset.mChildren = {PresetDataId("P", "One", "", "", 0), PresetDataId("P", "Two", "", "", 0)};
    preset.mChildren[0].mInstrumentId = 30;
    preset.mChildren[1].mInstrumentId = 30;
    preset.mSlotChildren = {{}, {}};
    return preset;
}

} // namespace

TEST_F(PresetManagerTest, SetCurrentPresetBySlot)
{
    // Slot 0 addresses the whole preset, so this replaces everything and leaves nothing modified.
    mManager.SetCurrentPreset(Multi("Big"), 0);
    EXPECT_FALSE(mManager.IsModified());
    // Raised by hand first, otherwise the check after the slot edit could not tell a kept flag
    // from one that was never set.
    mManager.MarkSlotModified(0);
    ASSERT_TRUE(mManager.IsModified());

    // A Multi in slot 2 replaces that slot's child and merges its values; the flag stays.
    PresetData slot = Multi("Other");
    slot.mChildren[1].mName = "New Two";
    // Only slot 2's value is given, so the plain "Gain" checked below has to survive the merge.
    slot.mValues = {{"_Slot2_Gain", 0.9f}};
    mManager.SetCurrentPreset(slot, 2);
    const PresetData& edited = mManager.GetCurrentPreset();
    EXPECT_TRUE(mManager.IsModified());
    EXPECT_EQ(edited.mId.mName, "Big");
    EXPECT_EQ(edited.mChildren.at(1).mName, "New Two");
    EXPECT_EQ(edited.mValues.at("_Slot2_Gain"), 0.9f);
    EXPECT_EQ(edited.mValues.at("Gain"), 0.5f) << "the values of other slots stay";
    // The Multi has instrument id 1 and its children have 30, so the two version texts expected
    // here differ.
    EXPECT_EQ(edited.mId.mInstrumentVersion, "3") << "Patchyard's version number";
    EXPECT_EQ(edited.mChildren.at(0).mInstrumentVersion, "1.1.0.388");

    // A Single in slot 1 replaces the whole edited preset and clears the flag.
    mManager.SetCurrentPreset(MakePreset("Basics", "Single"), 1);
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Single");
    EXPECT_TRUE(mManager.GetCurrentPreset().mChildren.empty());
    EXPECT_FALSE(mManager.IsModified());
}

TEST_F(PresetManagerTest, SetCurrentPresetSkipsChildrenTheEditedPresetLacks)
{
    PresetData edited = Multi("Big");
    // With one child and no lists, slot 2 finds nothing at index 1 in either place.
    edited.mChildren.resize(1);
    edited.mSlotChildren.clear();
    mManager.SetCurrentPreset(edited, 0);
    PresetData incoming = Multi("Other");
    incoming.mSlotChildren = {{}, {PresetDataId()}};
    mManager.SetCurrentPreset(incoming, 2);
    // The missing child is not appended: the size stays 1. The log texts count from 1, like the
    // slots.
    EXPECT_EQ(mManager.GetCurrentPreset().mChildren.size(), 1u);
    EXPECT_TRUE(Logged("The edited preset has no child 2, child skipped"));
    EXPECT_TRUE(Logged("The edited preset has no children list 2, list skipped"));
}

TEST_F(PresetManagerTest, LoadAppliesAndLowersTheApplyingFlag)
{
    PresetData preset = MakePreset("Basics", "Init");
    // One value for slot 0 and one for slot 1. They must arrive at keys 1 and 60001, which shows
    // that the prefix is turned into the right slot's key.
    preset.mValues = {{"Gain", 0.25f}, {"_Slot1_Gain", 0.3f}};
    ASSERT_TRUE(mManager.Load(preset, 0));
    EXPECT_EQ(mManager.Wrapper().mMode, 2);
    EXPECT_EQ(mManager.Wrapper().mParams[1].mValue, 0.25f);
    EXPECT_EQ(mManager.Wrapper().mParams[60001].mValue, 0.3f);
    // The wrapper notes the applying flag as values reach it. Each() also accepts an empty list,
    // so it is the two value checks above that show something was applied.
    EXPECT_THAT(mManager.Wrapper().mApplyingSeen, ::testing::Each(true));
    EXPECT_FALSE(mManager.IsApplyingPreset());
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Init");

    // The second load fails in the middle of applying. The flag must come down on that path as
    // well, and "Init" stays current because the edited preset is replaced only when applying
    // succeeds.
    mManager.Wrapper().mThrowOnApply = true;
    EXPECT_THROW(mManager.Load(MakePreset("Basics", "Other"), 0), std::runtime_error);
    EXPECT_FALSE(mManager.IsApplyingPreset()) << "lowered by the exception too";
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Init");
}

TEST_F(PresetManagerTest, LoadRefusesAPresetWithoutNameOrPack)
{
    // Moved away from 2 so that finding 2 afterwards can only be the work of Load, which switches
    // the mode before it refuses the preset.
    mManager.Wrapper().mMode = 0;
    EXPECT_FALSE(mManager.Load(MakePreset("", "Init"), 0));
    EXPECT_EQ(mManager.Wrapper().mMode, 2) << "the wrapper was put into load mode";
    EXPECT_TRUE(mManager.Wrapper().mApplied.empty());
    EXPECT_TRUE(Logged("can not load a preset that has no bank nor preset name : p : Init"));
    // Nothing was loaded before, so the edited preset still equals a default constructed one.
    EXPECT_EQ(mManager.GetCurrentPreset(), PresetData());
}

TEST_F(PresetManagerTest, WithoutWrapper)
{
    mManager.RemoveWrapper();
    // The message is checked too, so a plain EXPECT_THROW is not enough. ADD_FAILURE covers the
    // case in which Load simply returns.
    try
    {
        mManager.Load(MakePreset("Basics", "Init"), 0);
        ADD_FAILURE() << "no exception";
    }
    catch (const Corvane::CException& error)
    {
        EXPECT_THAT(error.what(), ::testing::StartsWith("You need to define a mPresetParamWrapper to use this function "));
    }
    EXPECT_THROW(mManager.Save(MakePreset("Basics", "Init"), 0), Corvane::CException);
}

TEST_F(PresetManagerTest, SaveThroughRealFiles)
{
    // 0.125 is an exact binary fraction, so it comes back from the file unchanged and can be
    // compared with EXPECT_EQ.
    mManager.Wrapper().mParams[1].mValue = 0.125f;
    PresetData target = MakePreset("Basics", "Saved");
    // With its own values gone, the target can only get its Gain from the wrapper's current
    // parameters.
    target.mValues.clear();
    ASSERT_TRUE(mManager.Save(target, 0));
    // A user preset lies at product, "User", pack and name, with no file extension.
    const std::string path = PresetsRoot() + "/Tolva-Pre/User/Basics/Saved";
    PresetData read;
    ASSERT_TRUE(ReadPresetFile(path, read, true, true));
    EXPECT_EQ(read.mValues.at("Gain"), 0.125f);
    EXPECT_EQ(read.mId.mVariation, 1) << "Variations 0.75 of two names";
    EXPECT_EQ(read.mId.mInstrumentVersion, "1.1.0.388");
    // After a successful save the target becomes the edited preset, together with the values that
    // were collected for it.
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Saved");
    EXPECT_EQ(mManager.GetCurrentPreset().mValues.at("Gain"), 0.125f);

    // A save that fails keeps the old file and the edited preset.
    const std::string before = testsupport::ReadFile(path);
    // Copied by value, because GetCurrentPreset returns a reference and would otherwise be
    // compared with itself.
    const PresetData edited = mManager.GetCurrentPreset();
    mManager.Wrapper().mParams[1].mValue = 0x1.fa4992p+9f; // does not survive the read-back check
    // The return value alone is not enough: the old bytes and the edited preset are compared as
    // well, since a failed save must not cost the user the last good file.
    EXPECT_FALSE(mManager.Save(target, 0));
    EXPECT_TRUE(Logged("could not save to file p : Saved"));
    EXPECT_EQ(testsupport::ReadFile(path), before);
    EXPECT_EQ(mManager.GetCurrentPreset(), edited);
}

TEST_F(PresetManagerTest, SaveAppliesTheVariationRule)
{
    // Row 7 has no variation entry: variation 0, and its mode follows it.
    PresetData programs = MakePreset("Basics", "Prog");
    programs.mId.mInstrumentId = 7;
    // Starts at 1 so that the 0 read back shows the mode was changed to follow the variation.
    programs.mId.mMode = 1;
    ASSERT_TRUE(mManager.SavePresetFileAndUpdatePresetList(programs, 0));
    PresetData read;
    ASSERT_TRUE(ReadPresetFile(PresetsRoot() + "/" + PresetUtils::GetProductName(7) + "/User/Basics/Prog", read,
                               true, true));
    EXPECT_EQ(read.mId.mVariation, 0);
    EXPECT_EQ(read.mId.mMode, 0);

    // This product without a "Variations" value keeps variation 0 and its mode.
    PresetData plain = MakePreset("Basics", "Plain");
    // The wrapper still holds Variations at 0.75. This call goes by the values inside the preset,
    // so erasing the entry there is enough to reach the case without a value.
    plain.mValues.erase("Variations");
    // Not 0, so that a kept mode can be told from one that was reset along with the variation.
    plain.mId.mMode = 1;
    ASSERT_TRUE(mManager.SavePresetFileAndUpdatePresetList(plain, 0));
    ASSERT_TRUE(ReadPresetFile(PresetsRoot() + "/Tolva-Pre/User/Basics/Plain", read, true, true));
    EXPECT_EQ(read.mId.mVariation, 0);
    EXPECT_EQ(read.mId.mMode, 1);
}

TEST_F(PresetManagerTest, NotificationsOnTheMessageThreadAreSynchronous)
{
    SRecordingListener first("a", mEvents);
    SRecordingListener second("b", mEvents);
    mManager.AddListener(&first);
    mManager.AddListener(&second);
    mManager.NotifyListeners(IPresetManager::kPresetManagerChanged);
    // The child's name, the slot and the last number come out in the listener's text as "slot Kid
    // 2 5".
    mManager.NotifySlotPresetChanged(PresetDataId("p", "Kid", "", "", 0), 2, 5);
    // Listeners are called in pointer order.
    const bool firstIsLower = &first < &second;
    const std::string a = firstIsLower ? "a" : "b";
    const std::string b = firstIsLower ? "b" : "a";
    // No messages are pumped before this check, so a posted notification would be missing here.
    // Both listeners get the first notification before either gets the second.
    EXPECT_EQ(mEvents, (std::vector<std::string>{a + ":manager", b + ":manager", a + ":slot Kid 2 5",
                                                 b + ":slot Kid 2 5"}));
    // The listeners are locals while the manager belongs to the fixture and outlives them, so they
    // have to be unregistered before they go out of scope.
    mManager.RemoveListener(&first);
    mManager.RemoveListener(&second);
}

TEST_F(PresetManagerTest, NoListenersNoNotification)
{
    // Nobody is registered, so the slot details are dropped instead of being kept for a later
    // listener.
    mManager.NotifySlotPresetChanged(PresetDataId("p", "Kid", "", "", 0), 2, 5);
    SRecordingListener listener("a", mEvents);
    mManager.AddListener(&listener);
    // Carries no details of its own. The text then shows the defaults: an empty name, slot 0 and
    // index -1.
    mManager.NotifyListeners(IPresetManager::kSlotPresetChanged);
    EXPECT_EQ(mEvents, std::vector<std::string>{"a:slot  0 -1"}) << "nothing was stored";
    mManager.RemoveListener(&listener);
}

TEST_F(PresetManagerTest, AListenerMayRemoveItselfOrAnother)
{
    // Whichever remover is called first takes itself and the other one off the list while the
    // manager is still notifying. The manager therefore has to check that a listener is still
    // registered before calling it; walking a plain copy would give two calls.
    struct SRemover : IPresetManager::IListener
    {
        IPresetManager& mManager;
        IListener* mVictim = nullptr;
        int mCalls = 0;
        explicit SRemover(IPresetManager& inManager) : mManager(inManager) {}
        void OnPresetManagerChanged() override
        {
            ++mCalls;
            mManager.RemoveListener(this);
            if (mVictim)
                mManager.RemoveListener(mVictim);
        }
        void OnCurrentPresetChanged() override {}
    };
    SRemover first(mManager);
    SRemover second(mManager);
    // The two point at each other, so the result is one call in total whatever order they are
    // called in. Neither needs removing at the end, as both are already gone.
    first.mVictim = &second;
    second.mVictim = &first;
    mManager.AddListener(&first);
    mManager.AddListener(&second);
    mManager.NotifyListeners(IPresetManager::kPresetManagerChanged);
    EXPECT_EQ(first.mCalls + second.mCalls, 1) << "the removed one is not called";
}

TEST_F(PresetManagerTest, SlotNamesAndModifiedMarker)
{
    mManager.SetCurrentPreset(Multi("Big"), 0);
    SRecordingListener listener("a", mEvents);
    mManager.AddListener(&listener);
    // The child already has this name, so nothing is sent and nothing is marked.
    mManager.SetSlotPresetName("One", 1);
    EXPECT_TRUE(mEvents.empty());
    EXPECT_EQ(mManager.GetModifiedMarker(), "");
    // An empty name sends the slot's notification but renames nothing: the event still says "One"
    // and the preset stays unmodified.
    mManager.SetSlotPresetName("", 1);
    EXPECT_EQ(mEvents, std::vector<std::string>{"a:slot One 1 -1"});
    EXPECT_FALSE(mManager.IsModified());
    // A real change. It is written to the child at index 0 and raises the flag, which the marker
    // shows as "*".
    mManager.SetSlotPresetName("Uno", 1);
    EXPECT_EQ(mManager.GetCurrentPreset().mChildren[0].mName, "Uno");
    EXPECT_EQ(mManager.GetModifiedMarker(), "*");
    mEvents.clear();
    // Slot 3 has no child in a Multi of two, and slot 1's list is empty, so entry 0 does not exist
    // either.
    mManager.SetSlotPresetName("x", 3);
    mManager.SetSlotChildName("x", 1, 0);
    EXPECT_TRUE(mEvents.empty()) << "no such child or list entry";

    // An edit in slot 2 of a Multi with Single children; an edit in slot 3 only marks.
    mManager.NotifyPresetEdited(2, 0);
    // The event names the child and ends in -1, as it concerns the slot and no entry of its list.
    EXPECT_EQ(mEvents, std::vector<std::string>{"a:slot Two 2 -1"});
    mEvents.clear();
    mManager.NotifyPresetEdited(3, 0);
    EXPECT_TRUE(mEvents.empty());
    mManager.RemoveListener(&listener);
}

TEST_F(PresetManagerTest, ShortPerChildListsAreCompleted)
{
    PresetData edited = Multi("Big");
    mManager.SetCurrentPreset(edited, 0);
    mManager.SetCurrentPresetId(edited.mId, false);
    // An older Patchyard preset without per-child lists.
    PresetData old = Multi("Old");
    old.mSlotChildren.clear();
    mManager.SetCurrentPreset(old, 1);
    // Slot 2 uses index 1 of the per-child lists. The incoming preset had none, so reading and
    // writing here work only if the lists were filled up to the number of children; at(1) below
    // would throw otherwise.
    mManager.SetCurrentSlot(2);
    EXPECT_TRUE(mManager.GetCurrentSlotChildren().empty());
    mManager.SetCurrentSlotChildren({PresetDataId("a", "Part", "", "", 0)});
    EXPECT_EQ(mManager.GetCurrentPreset().mSlotChildren.at(1).at(0).mName, "Part");
    EXPECT_EQ(mManager.GetCurrentSlotPresetId().mName, "Two");
}

TEST_F(PresetManagerTest, SingleAndMultiConversions)
{
    mManager.SetCurrentPreset(MakePreset("Basics", "Lead"), 0);
    // The conversion counts as an edit: the preset gets the name "New Multi", mode 1 and a raised
    // flag.
    EXPECT_TRUE(mManager.ConvertSingleToMulti());
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "New Multi");
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mMode, 1);
    EXPECT_TRUE(mManager.IsModified());

    mManager.SetCurrentPreset(Multi("Big"), 0);
    // Slot 2 means the child at index 1, "Two". The id stays the Multi's 1 and does not become the
    // child's 30.
    EXPECT_TRUE(mManager.ConvertMultiToSingle(2));
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Two");
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mInstrumentId, 1) << "only the name is taken";
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mMode, 0);
}

// Voice 1 starts at 0.01, voice 2 at 0.02 and so on up to 0.12. After the conversion all twelve
// must read 0.01, so a voice that was not copied shows up by its own old value.
TEST_F(PresetManagerTest, VoiceInstrumentToMultiCopiesTheFirstChild)
{
    auto& params = mManager.Wrapper().mParams;
    params.clear();
    for (std::uint32_t voice = 0; voice < 12; ++voice)
        // Child X carries the prefix of slot X + 1.
        params[voice + 1] = {0, "Voice" + std::to_string(voice + 1) + "_Attack", voice,
                             0.01f * static_cast<float>(voice + 1)};
    PresetData voices = MakePreset("Basics", "Voices");
    voices.mId.mInstrumentId = 13;
    // Leaves the wrapper's parameters as the one place that holds the voices' values.
    voices.mValues.clear();
    mManager.SetCurrentPreset(voices, 0);
    mManager.Wrapper().mMode = 2;
    mManager.ConvertCurrentEditedPresetFromSingleToMulti(true);
    const PresetData& edited = mManager.GetCurrentPreset();
    EXPECT_EQ(edited.mId.mMode, 1);
    ASSERT_EQ(edited.mChildren.size(), 12u);
    for (const PresetDataId& child : edited.mChildren)
        EXPECT_EQ(child.mName, "Voices");
    for (std::uint32_t voice = 0; voice < 12; ++voice)
        EXPECT_EQ(params[voice + 1].mValue, 0.01f) << voice;
    EXPECT_EQ(mManager.mLoadingCalls.size(), 22u) << "raised and lowered around each of 11 copies";

    // Going back resets the mode only; the twelve children stay in the preset.
    mManager.ConvertCurrentEditedPresetFromMultiToSingle();
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mMode, 0);
    EXPECT_EQ(mManager.GetCurrentPreset().mChildren.size(), 12u);
}

TEST_F(PresetManagerTest, SaveSlotAsSinglePresetFile)
{
    std::string name = "unchanged";
    // There is no child to save, so the call fails before it touches anything: the name is kept
    // and no tmp folder appears.
    EXPECT_FALSE(mManager.SaveSlotAsSinglePresetFile(name, 0));
    EXPECT_EQ(name, "unchanged");
    EXPECT_FALSE(std::filesystem::exists(mManager.GetPresetsFolder() + "/tmp"));

    PresetData multi = Multi("Big");
    // Differs from the wrapper's 0.1 for slot 1, to show that the current parameter value is saved
    // and not the one stored in the preset.
    multi.mValues = {{"_Slot1_Gain", 0.3f}};
    mManager.SetCurrentPreset(multi, 0);
    mManager.Wrapper().mMode = 2;
    ASSERT_TRUE(mManager.SaveSlotAsSinglePresetFile(name, 1));
    EXPECT_EQ(name, "One");
    PresetData read;
    // The file stands as a Single of its own: slot 1's value is found under plain "Gain", without
    // the slot prefix.
    ASSERT_TRUE(ReadPresetFile(mManager.GetPresetsFolder() + "/tmp/One", read, false, false));
    EXPECT_EQ(read.mValues.at("Gain"), 0.1f) << "slot 1's current value";

    // A child name that is not a file name writes nothing.
    PresetData hostile = Multi("Big");
    // Joined to the tmp folder this name would climb out of it and then out of the presets folder.
    hostile.mChildren[0].mName = "../../escape";
    mManager.SetCurrentPreset(hostile, 0);
    // Taken over the whole test directory and not just tmp, so a file written at any level above
    // it is noticed too.
    const auto before = presettest::Snapshot(mDir.Path());
    EXPECT_FALSE(mManager.SaveSlotAsSinglePresetFile(name, 1));
    EXPECT_EQ(presettest::Snapshot(mDir.Path()), before);
}

TEST_F(PresetManagerTest, BrowserControllerMissing)
{
    EXPECT_FALSE(mManager.HasPresetBrowserController());
    try
    {
        mManager.GetPresetBrowserController();
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "The preset Browser Controller hasn't been created yet");
    }
    // The addresses are compared: both instrument ids give back the very same list.
    EXPECT_EQ(&mManager.GetExtraPresetNames(1), &mManager.GetExtraPresetNames(30));
}

// ---- the deferred loader

TEST_F(PresetManagerTest, LoaderLoadsAtOnceWhenPreloadAgrees)
{
    PresetLoader& loader = mManager.GetPresetLoader();
    loader.SetPresetToLoad(MakePreset("Basics", "Now"), 0, "/path/Now");
    // Runs one timer step directly, so the result does not depend on real time.
    loader.timerCallback();
    // Each recorded load reads as the preset's name, a slash and the slot.
    EXPECT_EQ(mManager.mLoads, std::vector<std::string>{"Now/0"});
    EXPECT_FALSE(loader.isTimerRunning());
    // The request and the count are both cleared, which leaves the loader ready for the next
    // preset.
    EXPECT_TRUE(loader.GetPendingPreset().mId.mName.empty());
    EXPECT_EQ(loader.GetWaitCount(), 0u);
}

TEST_F(PresetManagerTest, LoaderPollsUntilPreloadAgrees)
{
    int refusals = 3;
    // Refuses while the counter is 3, 2 and 1 and agrees at 0. That makes four questions and three
    // waiting lines in the log.
    mManager.mPreloadAnswer = [&] { return refusals-- <= 0; };
    PresetLoader& loader = mManager.GetPresetLoader();
    loader.SetPresetToLoad(MakePreset("Basics", "Later"), 0, "/path/Later");
    loader.timerCallback();
    EXPECT_TRUE(loader.isTimerRunning());
    EXPECT_TRUE(mManager.mLoads.empty());
    // The remaining steps come from the running timer. Three seconds is far more than the few
    // short periods needed, so the limit matters only when polling has stopped.
    ASSERT_TRUE(PumpMessages(3000, [&] { return !mManager.mLoads.empty(); }));
    EXPECT_EQ(mManager.mPreloads.size(), 4u);
    EXPECT_EQ(mSink.LinesContaining("Waiting for preload to succeed").size(), 3u);
    EXPECT_FALSE(loader.isTimerRunning());
}

TEST_F(PresetManagerTest, LoaderGivesUpWaitingAtTheLimit)
{
    mManager.mPreloadAnswer = [] { return false; };
    PresetLoader& loader = mManager.GetPresetLoader();
    // Waiting the full 600 steps of 20 ms would take 12 seconds, so the steps are run by hand.
    loader.SetPresetToLoad(MakePreset("Basics", "Stuck"), 0, "/path/Stuck");
    // Each step is what the timer would run every 20 ms.
    for (int step = 0; step < 599; ++step)
        loader.timerCallback();
    EXPECT_TRUE(mManager.mLoads.empty());
    EXPECT_EQ(mManager.mPreloads.size(), 599u);
    // At the limit the loader stops asking and loads the preset anyway: the preload count stays at
    // 599 while the load is recorded.
    loader.timerCallback();
    EXPECT_EQ(mManager.mPreloads.size(), 599u) << "the 600th step does not ask";
    EXPECT_EQ(mManager.mLoads, std::vector<std::string>{"Stuck/0"});
    EXPECT_TRUE(Logged("[ timerCallback ] Preload takes too much time to succeed"));
    EXPECT_EQ(loader.GetWaitCount(), 0u);
    EXPECT_FALSE(loader.isTimerRunning());
}

TEST_F(PresetManagerTest, LoaderNewestRequestWins)
{
    mManager.mPreloadAnswer = [] { return false; };
    PresetLoader& loader = mManager.GetPresetLoader();
    loader.SetPresetToLoad(MakePreset("Basics", "First"), 0, "/path/First");
    loader.timerCallback();
    loader.timerCallback();
    // The new request replaces the pending one but does not restart the count, so a run of quick
    // requests cannot put off the limit for ever.
    loader.SetPresetToLoad(MakePreset("Basics", "Second"), 2, "");
    EXPECT_EQ(loader.GetWaitCount(), 2u) << "the count goes on";
    mManager.mPreloadAnswer = [] { return true; };
    loader.timerCallback();
    EXPECT_EQ(mManager.mLoads, std::vector<std::string>{"Second/2"}) << "a slot request needs no path";
}

TEST_F(PresetManagerTest, LoaderWithNothingArmedDoesNothing)
{
    PresetLoader& loader = mManager.GetPresetLoader();
    // No request was made, so the step neither asks for a preload nor starts the timer.
    loader.timerCallback();
    EXPECT_TRUE(mManager.mPreloads.empty());
    EXPECT_FALSE(loader.isTimerRunning());
}

TEST_F(PresetManagerTest, LoaderCatchesAFailingLoad)
{
    mManager.mThrowOnLoad = true;
    PresetLoader& loader = mManager.GetPresetLoader();
    loader.SetPresetToLoad(MakePreset("Basics", "Bad"), 0, "/path/Bad");
    // The callback is run by the message loop, so a failing load has to be caught and logged
    // inside it.
    EXPECT_NO_THROW(loader.timerCallback());
    EXPECT_TRUE(Logged("Preset load failed: load failed"));
    EXPECT_TRUE(loader.GetPendingPreset().mId.mName.empty()) << "the request is dropped";
    EXPECT_FALSE(mManager.IsApplyingPreset());
}

TEST_F(PresetManagerTest, DestroyingTheManagerWhileWaitingLoadsNothing)
{
    // Declared outside the inner block because the manager's lambda refers to it, and because it
    // is read after the manager is gone.
    int preloads = 0;
    {
        auto manager = std::make_unique<TestPresetManager>();
        manager->mPreloadAnswer = [&preloads] {
            ++preloads;
            return false;
        };
        manager->GetPresetLoader().SetPresetToLoad(MakePreset("Basics", "Gone"), 0, "/path/Gone");
        // One refused step leaves the timer running when the block ends, which is the state the
        // destructor has to cope with. It accounts for the one preload and the one log line
        // expected below.
        manager->GetPresetLoader().timerCallback();
        EXPECT_TRUE(manager->GetPresetLoader().isTimerRunning());
    }
    // Several poll periods pass; a poll would call the destroyed manager's Preload.
    PumpMessages(5 * PresetLoader::kPollPeriodMs);
    EXPECT_EQ(preloads, 1);
    EXPECT_EQ(mSink.LinesContaining("Waiting for preload to succeed").size(), 1u);
}

} // namespace IPresetManager_test
} // namespace
