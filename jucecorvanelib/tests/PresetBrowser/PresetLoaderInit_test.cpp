// Arming the deferred loader from a preset file: the answers, the version check, the slot a
// preset goes to and the emptying of a slot.
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetLoaderInit_test {

using test::DatabaseLog;
using test::PresetTree;
using test::RecordingManager;

// Abbreviates the row of the product whose presets hold other instruments in slots, used below
// both as a preset's instrument and as the running one.
constexpr int kHost = PresetUtils::kPresetHostRow;

class PresetLoaderInit : public ::testing::Test
{
protected:
    // The loader belongs to the manager, so what it loads ends up in mManager.mLoads, where the
    // tests look for it.
    PresetLoader& Loader() { return mManager.GetPresetLoader(); }
    int This() const { return PresetUtils::GetCurrentInstrumentId(); }
    // The lambda edits the preset's id before the file is written. An inInstrument of 0 leaves the
    // instrument that the tree has put there.
    std::string Write(const std::string& inName, const std::string& inVersion = "1.1.0.388", int inInstrument = 0)
    {
        return mTree.Write(mTree.Product(), false, "Pads", inName, 1600000000, [&](PresetDataId& ioId) {
            ioId.mInstrumentVersion = inVersion;
            if (inInstrument != 0)
                ioId.mInstrumentId = inInstrument;
        });
    }
    // A Multi of the preset-hosting product with these child instruments.
    static PresetData HostMulti(int inFirst, int inSecond)
    {
        PresetData preset;
        preset.mId.mName = "Big";
        preset.mId.mPack = "Multis";
        preset.mId.mInstrumentId = kHost;
        preset.mId.mMode = 1;
        preset.mChildren.resize(2);
        preset.mChildren[0].mName = "One";
        preset.mChildren[0].mInstrumentId = inFirst;
        preset.mChildren[1].mName = "Two";
        preset.mChildren[1].mInstrumentId = inSecond;
        // Kept at the same size as mChildren, one entry for each slot.
        preset.mSlotChildren.resize(2);
        // One value per slot, told apart by the name prefix, so a test can see which slot's values
        // were dropped.
        preset.mValues = {{"_Slot1_Gain", 0.1f}, {"_Slot2_Gain", 0.2f}};
        return preset;
    }

    // Declared first, so JUCE is initialised before the manager and its timer-driven loader exist
    // and is shut down only after they are destroyed.
    juce::ScopedJuceInitialiser_GUI mJuce;
    PresetTree mTree;
    RecordingManager mManager;
};

TEST_F(PresetLoaderInit, AnswersAndWhatStaysArmed)
{
    const std::string good = Write("Good");
    const std::string garbage = mTree.Root() + "/garbage";
    test::WriteFile(garbage, "not a preset");
    struct SCase
    {
        const char* mWhat;
        std::string mPath;
        int mExpected;
        const char* mPendingName;
    };
    const std::vector<SCase> cases{
        {"a preset file", good, PresetLoader::kReady, "Good"},
        {"no such file", mTree.Root() + "/missing", PresetLoader::kCannotOpen, ""},
        {"an empty path", "", PresetLoader::kCannotOpen, ""},
        {"not a preset", garbage, PresetLoader::kCannotRead, ""},
        {"a folder", mTree.Root(), PresetLoader::kCannotRead, ""},
    };
    // All rows run on one loader, and the good file comes first. The missing file that follows
    // must therefore also clear the armed "Good", not merely fail to arm something new.
    for (const SCase& entry : cases)
    {
        EXPECT_EQ(Loader().InitPresetToLoad(0, entry.mPath, 0, This(), true), entry.mExpected) << entry.mWhat;
        EXPECT_EQ(Loader().GetPendingPreset().mId.mName, entry.mPendingName) << entry.mWhat;
        EXPECT_EQ(Loader().GetPendingPath(), entry.mExpected == PresetLoader::kReady ? entry.mPath : "") << entry.mWhat;
        // Arming leaves the timer alone; in these tests it is LoadPendingNow that may start it.
        EXPECT_FALSE(Loader().isTimerRunning()) << entry.mWhat;
    }
    EXPECT_TRUE(mManager.mLoads.empty()) << "arming loads nothing";

    ASSERT_EQ(Loader().InitPresetToLoad(0, good, 0, This(), true), PresetLoader::kReady);
    // The manager has not been told to be unready, so the load happens within this call and needs
    // no message loop.
    Loader().LoadPendingNow();
    ASSERT_EQ(mManager.mLoads.size(), 1u);
    EXPECT_EQ(mManager.mLoads[0].first.mId.mName, "Good");
    EXPECT_EQ(mManager.mLoads[0].second, 0);
    EXPECT_TRUE(Loader().GetPendingPath().empty()) << "reset after the load";
    Loader().LoadPendingNow();
    EXPECT_EQ(mManager.mLoads.size(), 1u) << "nothing pending, nothing loaded";
}

TEST_F(PresetLoaderInit, NewerMajorVersionIsRefused)
{
    struct SCase
    {
        const char* mVersion;
        // In this table a refusal needs a dot in the text: "2.0" is refused because 2 is above 1,
        // while "3" and the empty text are accepted. A part before the dot that is no number, or
        // one too large for an int such as 99999999999, is refused as well and logged.
        int mExpected;
        bool mLogged;
    };
    // This product's table version is 1.
    const std::vector<SCase> cases{
        {"1.1.0.388", PresetLoader::kReady, false}, {"0.9", PresetLoader::kReady, false},
        {"2.0", PresetLoader::kCannotRead, false},  {"3", PresetLoader::kReady, false},
        {"", PresetLoader::kReady, false},          {"x.1", PresetLoader::kCannotRead, true},
        {"99999999999.1", PresetLoader::kCannotRead, true},
    };
    for (const SCase& entry : cases)
    {
        const std::string path = Write("Versioned", entry.mVersion);
        // Created anew for each row, after the file is written, so that a message is matched
        // against its own version text.
        DatabaseLog log;
        EXPECT_EQ(Loader().InitPresetToLoad(0, path, 0, This(), true), entry.mExpected) << entry.mVersion;
        EXPECT_EQ(log.Contains("Error while checking if the current plugin's version is compatible with the "
                               "preset's version"),
                  entry.mLogged)
            << entry.mVersion;
        if (entry.mExpected != PresetLoader::kReady)
        {
            // "2.0" comes right after an accepted row, so this also proves that a refusal discards
            // the preset armed before it.
            EXPECT_TRUE(Loader().GetPendingPreset().mId.mName.empty()) << entry.mVersion;
        }
    }
}

TEST_F(PresetLoaderInit, RefusedRequestIsNotLoadedByAnEarlierRequestsTimer)
{
    // With the manager unready, LoadPendingNow has to wait on the timer instead of loading at
    // once.
    mManager.mReady = false;
    ASSERT_EQ(Loader().InitPresetToLoad(0, Write("First"), 0, This(), true), PresetLoader::kReady);
    Loader().LoadPendingNow();
    ASSERT_TRUE(Loader().isTimerRunning()) << "waiting for the preload";
    EXPECT_EQ(Loader().InitPresetToLoad(0, mTree.Root() + "/missing", 0, This(), true), PresetLoader::kCannotOpen);
    // Turned ready before the messages are pumped, so a preset that was still armed would be
    // loaded by the next tick. Only then does the empty mLoads show that the refused request
    // disarmed "First".
    mManager.mReady = true;
    // The earlier request's timer ticks once more and finds nothing armed.
    EXPECT_TRUE(test::PumpMessagesUntil([&] { return !Loader().isTimerRunning(); }, 5000));
    EXPECT_TRUE(mManager.mLoads.empty());
}

TEST_F(PresetLoaderInit, MainBrowserChoiceGoesToTheEditedSlot)
{
    mManager.SetEdited(HostMulti(This(), This()));
    // The requested slot is 0 and the edited slot, passed third, is 2; the preset goes to the
    // edited one.
    ASSERT_EQ(Loader().InitPresetToLoad(0, Write("Slotted"), 2, This(), true), PresetLoader::kReady);
    EXPECT_EQ(Loader().GetSlot(), 2u);
    const PresetData& pending = Loader().GetPendingPreset();
    // What is armed is the edited Multi with one child replaced, not the file's own preset, so the
    // id and mode stay those of the host.
    EXPECT_EQ(pending.mId.mInstrumentId, kHost);
    EXPECT_EQ(pending.mId.mMode, 1);
    ASSERT_EQ(pending.mChildren.size(), 2u);
    // Slots count from 1 and children from 0, so slot 2 is mChildren[1].
    EXPECT_EQ(pending.mChildren[1].mName, "Slotted");
    // Arming alone marks the edited preset as modified, before anything is loaded.
    EXPECT_TRUE(mManager.IsModified());
    Loader().LoadPendingNow();
    ASSERT_EQ(mManager.mLoads.size(), 1u);
    EXPECT_EQ(mManager.mLoads[0].second, 2);

    // A preset of the preset-hosting product itself is not hot-swapped.
    mManager.mLoads.clear();
    // Major version 3 passes for the host's instrument, although "2.0" is refused for this
    // product's own presets: the limit depends on the preset's instrument.
    ASSERT_EQ(Loader().InitPresetToLoad(0, Write("Host", "3.0", kHost), 2, This(), true), PresetLoader::kReady);
    EXPECT_EQ(Loader().GetSlot(), 0u);
}

TEST_F(PresetLoaderInit, SlotRequestWithoutAFileEmptiesTheSlot)
{
    mManager.SetEdited(HostMulti(2, 3));
    // An empty path is a valid request when a slot is named, here 2. With slot 0 the same path
    // answers kCannotOpen.
    ASSERT_EQ(Loader().InitPresetToLoad(2, "", 0, This(), true), PresetLoader::kReady);
    const PresetData& pending = Loader().GetPendingPreset();
    EXPECT_EQ(pending.mId.mName, "Big");
    ASSERT_EQ(pending.mChildren.size(), 2u);
    EXPECT_EQ(pending.mChildren[0].mName, "One");
    // The child is blanked but keeps its place in the list, so the slot numbering does not shift.
    EXPECT_TRUE(pending.mChildren[1].mName.empty());
    // The values with the emptied slot's prefix go too, while those of slot 1 stay.
    EXPECT_EQ(pending.mValues.count("_Slot2_Gain"), 0u);
    EXPECT_EQ(pending.mValues.count("_Slot1_Gain"), 1u);
    EXPECT_TRUE(mManager.IsModified());
    EXPECT_EQ(mManager.GetCurrentPreset().mChildren[1].mName, "Two") << "the edited preset waits for the load";
}

TEST_F(PresetLoaderInit, PresetHostingProductDetectsAnInstrumentChange)
{
    struct SCase
    {
        const char* mWhat;
        int mSlot;
        int mFirst;
        // An instrument of 0 stands for an empty slot 2.
        int mSecond;
        bool mChanged;
    };
    // The file's preset is of this product; slot 0 puts it into slot 1 of a host Single.
    const std::vector<SCase> cases{
        {"same instrument in slot 1", 0, This(), 0, false},
        {"another instrument in slot 1", 0, 2, 0, true},
        {"a part in slot 2 goes", 0, This(), 3, true},
        {"slot 2 keeps its instrument", 2, 3, This(), false},
        {"slot 2 changes its instrument", 2, This(), 3, true},
    };
    const std::string path = Write("Single");
    for (const SCase& entry : cases)
    {
        mManager.SetEdited(HostMulti(entry.mFirst, entry.mSecond));
        // Starts each row on slot 2, so that the return to slot 0 on an instrument change can be
        // told from a slot left alone.
        mManager.SetCurrentSlot(2);
        ASSERT_EQ(Loader().InitPresetToLoad(entry.mSlot, path, 0, kHost, true), PresetLoader::kReady) << entry.mWhat;
        const PresetData& pending = Loader().GetPendingPreset();
        EXPECT_EQ(pending.mId.mInstrumentId, kHost) << entry.mWhat;
        // A request for slot 0 arms a Single, mode 0, while one for slot 2 keeps the Multi, mode
        // 1.
        EXPECT_EQ(pending.mId.mMode, entry.mSlot == 0 ? 0 : 1) << entry.mWhat;
        // Both slots count when slot 0 is requested: with This() and 3 edited, slot 1 stays the
        // same but slot 2 goes from 3 to empty, which is a change. With 3 and This() edited and
        // slot 2 requested, no slot gets another instrument.
        EXPECT_EQ(Loader().IsSingleOnAnotherInstrument(), entry.mChanged) << entry.mWhat;
        EXPECT_EQ(mManager.GetCurrentSlot(), entry.mChanged ? 0 : 2) << entry.mWhat;
    }
    // An edited preset without its two slots is a change too.
    mManager.SetEdited(PresetData());
    ASSERT_EQ(Loader().InitPresetToLoad(0, path, 0, kHost, true), PresetLoader::kReady);
    EXPECT_TRUE(Loader().IsSingleOnAnotherInstrument());
}

} // namespace PresetLoaderInit_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
