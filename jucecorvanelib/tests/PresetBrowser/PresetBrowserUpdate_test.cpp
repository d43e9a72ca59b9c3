/*
 * These tests run the preset index update of PresetBrowserController over a preset tree on disk
 * and check the database, the panels, the log and the files it leaves behind. A test writes its
 * files first, because building a controller starts the update, and then pumps the message loop
 * until the update is collected. The task and the message thread take turns, so a test that does
 * not pump can stop the task halfway or edit the index in between. Controllers built in one test
 * share the database file of its tree, which is how a second run or a second instance sees the
 * work of the first.
 */
#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowserUpdate_test {

using test::DatabaseLog;
using test::FakeBrowser;
using test::FakeFilterPanel;
using test::ClosedUpdateGate;
using test::FakePlaylistPanel;
using test::PresetTree;
using test::PumpMessagesUntil;

// The panels of a controller and a browser that notes what the packs and playlist panels list
// each time it is told to refresh its results.
class AttachedViews : public FakeBrowser
{
public:
    // Keeps a reference to the test's pointer, so the views can be built while it is still empty.
    // Declare the pointer before the views: locals end in reverse order, and the destructor here
    // still reads it.
    explicit AttachedViews(const std::unique_ptr<PresetBrowserController>& inController) : mController(inController) {}
    ~AttachedViews() override
    {
        // The pointer is empty until the test assigns its controller. The panels are members and
        // die right after this body, so the controller has to let go of them here.
        if (mController)
            Detach();
    }
    void Attach()
    {
        // Needs an assigned controller. The browser is set last, so that a refresh it gets finds
        // the panels in place.
        mController->SetFilterPanels(&mPacks, &mTypes, &mCharacteristics, &mVariations, &mSynthVariations);
        mController->SetPlaylistsPanel(&mPlaylists);
        mController->SetPresetBrowser(this);
    }
    void Detach()
    {
        mController->DetachPanels();
        mController->SetPlaylistsPanel(nullptr);
    }
    void UpdateResults(bool inRefilter, bool inReselect) override
    {
        FakeBrowser::UpdateResults(inRefilter, inReselect);
        // Copies the lists as they stand during this call; a later refill does not alter them.
        // Both vectors grow together, so the same index in each means the same refresh.
        mPacksAtRefresh.push_back(mPacks.mItems);
        mPlaylistsAtRefresh.push_back(mPlaylists.mItems);
    }

    std::vector<std::vector<std::string>> mPacksAtRefresh;
    std::vector<std::vector<std::string>> mPlaylistsAtRefresh;

private:
    // Has to stay the first field: the initialisers of the filter panels below use it, and fields
    // are initialised in the order of their declaration.
    const std::unique_ptr<PresetBrowserController>& mController;
    FakePlaylistPanel mPlaylists;
    FakeFilterPanel mPacks{mController, "Packs", "pi.pack", FakeFilterPanel::EKind::kPacks};
    FakeFilterPanel mTypes{mController, "Types", "pi.type"};
    FakeFilterPanel mCharacteristics{mController, "Characteristics", "", FakeFilterPanel::EKind::kCharacteristics};
    FakeFilterPanel mVariations{mController, "Variations", "pi.instrument_variation_key_id"};
    FakeFilterPanel mSynthVariations{mController, "Variations", "pi.instrument_variation_key_id"};
};

using Names = std::vector<std::string>;

// Ends an instance whose task is at work: within half the stop's bound, and without the line
// about a stop that took longer.
void ExpectStoppedWithinTheBound(std::unique_ptr<PresetBrowserController>& ioController, const DatabaseLog& inLog)
{
    const auto start = std::chrono::steady_clock::now();
    // Destroying the controller is what stops the task, so the time measured is that of its
    // destructor.
    ioController.reset();
    const auto spent = std::chrono::steady_clock::now() - start;
    // A stop that runs into its limit takes the whole bound, so half of it tells a prompt stop
    // from one that timed out. The division is on whole seconds: a bound of 5 would allow 2.
    EXPECT_LT(spent, std::chrono::seconds(PresetBrowserController::kStopWaitSeconds) / 2)
        << std::chrono::duration_cast<std::chrono::milliseconds>(spent).count() << " ms";
    EXPECT_EQ(inLog.Count("after it was asked to stop"), 0u) << inLog.Text();
}

class PresetBrowserUpdate : public ::testing::Test
{
protected:
    std::unique_ptr<PresetBrowserController> MakeController()
    {
        // The update is already pending when this returns, unless the database holds another
        // instance's recent marker. Whatever the update should find must therefore be on disk
        // before the call.
        return std::make_unique<PresetBrowserController>(mTree.DatabasePath(), nullptr,
                                                         std::vector<std::string>{mTree.Product()});
    }
    // Builds a controller and runs the message loop until its update is collected.
    std::unique_ptr<PresetBrowserController> UpdatedController(FakeBrowser* inBrowser = nullptr)
    {
        auto controller = MakeController();
        // Set before the loop runs, so that the browser also gets the refresh made when the update
        // is collected. With null the update is collected all the same.
        controller->SetPresetBrowser(inBrowser);
        // EXPECT rather than ASSERT, since ASSERT can return only from a void function. After a
        // timeout the caller gets a controller whose update is still pending.
        EXPECT_TRUE(PumpMessagesUntil([&] { return !controller->IsUpdatePending(); }));
        return controller;
    }
    // Maps each indexed path to its row key. Two rows with one path would collapse into one entry,
    // so tests that look for duplicates compare the preset count as well.
    std::map<std::string, std::int64_t> KeysByPath(PresetBrowserController& inController)
    {
        std::map<std::string, std::int64_t> keys;
        inController.GetModel().GetDatabase().execute(
            "SELECT file_path, key_id FROM Preset_Id", {},
            [&keys](const DatabaseRow& inRow) { keys[inRow.GetText(0)] = inRow.GetInteger(1); });
        return keys;
    }
    std::string StatusOf(PresetBrowserController& inController, const std::string& inName)
    {
        std::string value;
        std::uint64_t stamp = 0;
        inController.GetModel().ReadStatus(inName, value, stamp);
        return value;
    }
    // The index is compared by canonical path, while tests build paths from the tree's root. The
    // two can differ when the temporary folder is itself reached through a link.
    std::string Canonical(const std::string& inPath) { return PresetBrowserController::GetCanonicalPath(inPath); }

    // Declared before the tree, so JUCE is up before anything else in the fixture and goes down
    // last. Controllers are locals of the test bodies and are gone by then.
    juce::ScopedJuceInitialiser_GUI mJuce;
    PresetTree mTree;
};

TEST_F(PresetBrowserUpdate, IndexesExactlyTwoLevelsBelowEachProductFolder)
{
    const std::string product = mTree.Product();
    const std::string other = PresetUtils::GetProductName(2);
    std::set<std::string> expected;
    expected.insert(Canonical(mTree.Write(product, false, "Pack A", "Warm")));
    expected.insert(Canonical(mTree.Write(product, true, "Pack A", "x")));
    expected.insert(Canonical(mTree.Write(other, false, "Leads", "Other Product Lead")));
    // Not added to the expected set: a name with a leading dot must stay out of the index,
    // although its depth is right.
    mTree.Write(product, false, "Pack A", ".hidden");
    // Too shallow and too deep.
    test::WriteFile(mTree.Root() + "/" + product + "/User/Loose", "x");
    test::WriteFile(mTree.Root() + "/" + product + "/Top", "x");
    Platform::CreateFolders(mTree.Root() + "/" + product + "/User/Pack A/Deeper");
    test::WriteFile(mTree.Root() + "/" + product + "/User/Pack A/Deeper/Too Deep", "x");

    FakeBrowser browser;
    auto controller = UpdatedController(&browser);
    std::set<std::string> indexed;
    for (const auto& entry : KeysByPath(*controller))
        indexed.insert(entry.first);
    EXPECT_EQ(indexed, expected);
    EXPECT_EQ(StatusOf(*controller, "DBUpdate"), "0");
    // A lower bound, because folders with changes ask for refreshes of their own besides the one
    // at the end.
    EXPECT_GE(browser.mUpdates, 1);

    const PresetDataId warm = controller->GetPresetByFilePath(mTree.Root() + "/" + product + "/User/Pack A/Warm");
    EXPECT_EQ(warm.mName, "Warm");
    EXPECT_EQ(warm.mPack, "Pack A");
    EXPECT_EQ(warm.mType, "Standard");
    EXPECT_EQ(warm.mSoundDesigner, "Tester");
    EXPECT_EQ(warm.mTimeLastSave, 1600000000u);
}

TEST_F(PresetBrowserUpdate, PresetWithoutTypeOrSoundDesignerStaysInTheResults)
{
    // Each case empties one text of the identity. mIndexedBefore chooses whether the second run
    // meets a row it has to change or a file it has not seen. The lambdas capture nothing, which
    // lets them convert to the plain function pointer.
    struct SCase
    {
        const char* mName;
        bool mIndexedBefore;
        void (*mEmpty)(PresetDataId&);
        const char* mType;
        const char* mSoundDesigner;
    };
    const SCase cases[] = {
        {"Changed Without Designer", true, [](PresetDataId& ioId) { ioId.mSoundDesigner.clear(); }, "Standard", ""},
        {"Changed Without Type", true, [](PresetDataId& ioId) { ioId.mType.clear(); }, "", "Tester"},
        {"New Without Type", false, [](PresetDataId& ioId) { ioId.mType.clear(); }, "", "Tester"},
    };
    const std::string product = mTree.Product();
    for (const SCase& c : cases)
        if (c.mIndexedBefore)
            mTree.Write(product, false, "Pack", c.mName);
    // The returned controller dies at the end of this statement, so the first run is over before
    // the files are written again. The new time, 1700000000 instead of 1600000000, marks them as
    // changed.
    UpdatedController();
    std::map<std::string, std::string> paths;
    for (const SCase& c : cases)
        paths[c.mName] = mTree.Write(product, false, "Pack", c.mName, 1700000000, c.mEmpty);

    auto controller = UpdatedController();
    controller->filterPresetList("", PresetBrowserController::SFilterArgs{});
    std::set<std::string> results;
    for (const SPresetEntry& entry : controller->GetModel().mRows)
        results.insert(entry.mId.mName);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // The identity is read through the joins of the type, sound designer and pack rows.
        const PresetDataId id = controller->GetPresetByFilePath(paths[c.mName]);
        EXPECT_EQ(id.mName, c.mName);
        EXPECT_EQ(id.mType, c.mType);
        EXPECT_EQ(id.mSoundDesigner, c.mSoundDesigner);
        EXPECT_EQ(id.mTimeLastSave, 1700000000u);
        // Checked apart from the identity above: a preset can be found by its path and still be
        // missing from the list the user sees.
        EXPECT_TRUE(results.count(c.mName));
    }
}

TEST_F(PresetBrowserUpdate, CollectedUpdateRefillsThePanels)
{
    // Only the playlist file changes the index, so no folder asks for a refresh of its own.
    test::WriteFile(mTree.PlaylistFile(), "<rootnode><playlist idx=\"0\" name=\"Live\"/></rootnode>");
    std::unique_ptr<PresetBrowserController> controller;
    AttachedViews views(controller);
    controller = MakeController();
    views.Attach();
    // The update is collected on this thread inside the pump, so the views attached just before
    // miss none of its refreshes.
    ASSERT_TRUE(PumpMessagesUntil([&] { return !controller->IsUpdatePending(); }));
    // Exactly one refresh, the one at collection. Its copy of the playlists must already hold
    // "Live", which shows that the panel is filled before the browser is told.
    ASSERT_EQ(views.mPlaylistsAtRefresh.size(), 1u);
    EXPECT_EQ(views.mPlaylistsAtRefresh.front(), Names{"Live"});
}

TEST_F(PresetBrowserUpdate, EachFolderReachesThePanelsBeforeTheNextIsWritten)
{
    // Written first and into the controller's own product, so its pack is what the first refresh
    // has to show.
    mTree.Write(mTree.Product(), false, "Pack A", "One");
    // A second product folder: the task waits for the first folder's rows to be shown.
    mTree.Write(PresetUtils::GetProductName(2), false, "Leads", "Two");
    std::unique_ptr<PresetBrowserController> controller;
    AttachedViews views(controller);
    controller = MakeController();
    views.Attach();
    ASSERT_TRUE(PumpMessagesUntil([&] { return !controller->IsUpdatePending(); }));
    // Two folders with changes give at least two refreshes. A single one would mean that the first
    // folder was not shown before the task went on.
    ASSERT_GE(views.mPacksAtRefresh.size(), 2u);
    EXPECT_EQ(views.mPacksAtRefresh.front(), Names{"Pack A"}) << "the refresh that releases the task";
}

TEST_F(PresetBrowserUpdate, AnotherInstancesUpdateReachesThePanels)
{
    mTree.Write(mTree.Product(), false, "Pack A", "One");
    mTree.Write(PresetUtils::GetProductName(2), false, "Leads", "Two");
    auto first = MakeController();
    std::unique_ptr<PresetBrowserController> second;
    AttachedViews views(second);
    second = MakeController();
    // Guards the point of the test: the second instance found the first one's marker and runs no
    // task, so what its panels show later comes from the first one's work.
    ASSERT_FALSE(second->IsUpdatePending());
    views.Attach();
    ASSERT_TRUE(PumpMessagesUntil([&] { return !first->IsUpdatePending(); }));
    ASSERT_TRUE(PumpMessagesUntil([&] { return !views.mPacksAtRefresh.empty(); }, 7000));
    EXPECT_EQ(views.mPacksAtRefresh.front(), Names{"Pack A"});
}

TEST_F(PresetBrowserUpdate, KeysStayAndNothingIsRewrittenAcrossRuns)
{
    const std::string product = mTree.Product();
    std::vector<std::string> files;
    // Spreads the files over both kinds of folder and three packs: number 5 is "Preset 5" in "Pack
    // 2" with the flag false, number 6 is "Preset 6" in "Pack 0" with the flag true.
    for (int i = 0; i < 40; ++i)
        files.push_back(mTree.Write(product, i % 2 == 0, "Pack " + std::to_string(i % 3), "Preset " + std::to_string(i)));
    // Taken before the first run, so the comparison at the end covers both runs.
    std::map<std::string, std::string> bytes;
    for (const std::string& file : files)
        bytes[file] = test::ReadFile(file);

    std::map<std::string, std::int64_t> first;
    {
        auto controller = UpdatedController();
        first = KeysByPath(*controller);
    }
    // Forty rows for forty files. The loop below walks this map, so a short one would let it pass
    // without checking every file.
    ASSERT_EQ(first.size(), files.size());

    // One file touched, one removed, one added.
    PresetTree::SetTime(files[5], 1700000000);
    ASSERT_EQ(std::remove(files[6].c_str()), 0);
    const std::string added = mTree.Write(product, false, "Pack 9", "Added");

    FakeBrowser browser;
    auto controller = UpdatedController(&browser);
    const std::map<std::string, std::int64_t> second = KeysByPath(*controller);
    for (const auto& entry : first)
    {
        if (entry.first == Canonical(files[6]) || entry.first.empty())
            continue;
        // Has to be an ASSERT: at() on the next line throws for a missing key.
        ASSERT_TRUE(second.count(entry.first)) << entry.first;
        // Holds for the touched file too. Its row must be updated in place, since a delete and
        // insert would give it a new key and break what refers to the old one.
        EXPECT_EQ(second.at(entry.first), entry.second) << entry.first;
    }
    EXPECT_FALSE(second.count(Canonical(files[6])));
    EXPECT_TRUE(second.count(Canonical(added)));
    EXPECT_EQ(controller->GetPreset(second.at(Canonical(files[5]))).mTimeLastSave, 1700000000u);
    for (const std::string& file : files)
    {
        if (file == files[6])
            continue;
        EXPECT_EQ(test::ReadFile(file), bytes[file]) << "rewritten: " << file;
        // File 5 has the time the test set, the others the one they were written with. A run that
        // saved a file again, even with equal bytes, would show up here.
        EXPECT_EQ(PresetTree::TimeOf(file), file == files[5] ? 1700000000u : 1600000000u) << file;
    }
}

TEST_F(PresetBrowserUpdate, FirstRunLinksTheVariationOfTheParameterValue)
{
    // This product's presets choose their variation with the parameter "Variations".
    const unsigned instrument = static_cast<unsigned>(PresetUtils::GetCurrentInstrumentId());
    const auto& variations = PresetUtils::kInstrumentVariations.at(instrument);
    // The expected variations below are the indexes 0 and 1, so they hold only for a product with
    // two.
    ASSERT_EQ(variations.variationNames.size(), 2u);
    struct SCase
    {
        const char* mName;
        std::optional<float> mValue;
        int mVariation;
    };
    // With two variations 0.2 falls in the lower half and 0.9 in the upper. 1.0 is the edge:
    // scaled by two it gives 2, one past the last index, and must still end at 1. Without the
    // parameter the first variation is expected.
    const std::vector<SCase> cases{{"Low", 0.2f, 0}, {"High", 0.9f, 1}, {"Top", 1.0f, 1}, {"Without", std::nullopt, 0}};
    for (const SCase& entry : cases)
    {
        const std::string path = mTree.Write(mTree.Product(), false, "Pack", entry.mName);
        PresetData preset;
        ASSERT_TRUE(ReadPresetFile(path, preset, false, false));
        if (entry.mValue)
            preset.mValues[variations.parameterName] = *entry.mValue;
        // Stored as not derived yet, as a new preset is.
        preset.mId.mVariation = -1;
        ASSERT_TRUE(WritePresetFile(path, preset));
        // Writing the file again gave it the current time; this puts the fixed one back.
        PresetTree::SetTime(path, 1600000000);
    }

    auto controller = UpdatedController();
    for (const SCase& entry : cases)
    {
        const PresetDataId id =
            controller->GetPresetByFilePath(mTree.Root() + "/" + mTree.Product() + "/User/Pack/" + entry.mName);
        EXPECT_EQ(id.mVariation, entry.mVariation) << entry.mName;
    }
    // No row may be left on the default key, not even that of the preset without the parameter.
    EXPECT_EQ(controller->GetConnection().executeForCount(
                  "SELECT COUNT(*) FROM Preset_Id WHERE instrument_variation_key_id = ?",
                  {PresetBrowserModel::kDefaultVariationKey}),
              0u);
}

TEST_F(PresetBrowserUpdate, LinkedPresetFileIsIndexedOnceUnderItsPlaceInTheFolders)
{
    // The file lies outside the preset folders; only the link, the user's own, is inside.
    const std::string inside = mTree.Write(mTree.Product(), false, "Pack", "Linked");
    const std::string target = mTree.Root() + "/../Linked";
    // Moved, not copied, so the link made next is the sole way to the preset from inside the
    // folders.
    ASSERT_EQ(std::rename(inside.c_str(), target.c_str()), 0);
    ASSERT_EQ(symlink(target.c_str(), inside.c_str()), 0);
    {
        auto controller = UpdatedController();
        // Only the root is made canonical; the rest is spelled as the folders have it. A row
        // stored under the link's target would not match.
        EXPECT_EQ(KeysByPath(*controller).count(Canonical(mTree.Root()) + "/" + mTree.Product() + "/User/Pack/Linked"),
                  1u);
        EXPECT_EQ(controller->GetPresetCount(), 1u);
    }
    // Found under the same path again: nothing to write, no refresh of its own.
    FakeBrowser browser;
    auto controller = UpdatedController(&browser);
    EXPECT_EQ(controller->GetPresetCount(), 1u);
    EXPECT_EQ(browser.mUpdates, 1);
}

TEST_F(PresetBrowserUpdate, UnreadableFileIsSkippedLoggedOnceAndCausesNoRefreshLoop)
{
    const std::string product = mTree.Product();
    mTree.Write(product, false, "Pack", "Good");
    const std::string broken = mTree.Root() + "/" + product + "/User/Pack/Broken";
    test::WriteFile(broken, "not a preset");
    // A fixed time, so that the second run finds the file just as the first one left it.
    PresetTree::SetTime(broken, 1600000000);

    DatabaseLog log;
    {
        auto controller = UpdatedController();
        EXPECT_EQ(controller->GetPresetCount(), 1u);
    }
    EXPECT_EQ(log.Count("Unreadable preset file not indexed : " + Canonical(broken)), 1u) << log.Text();

    // Nothing changed: the second run writes no preset row and asks for no refresh of its own.
    FakeBrowser browser;
    auto controller = UpdatedController(&browser);
    EXPECT_EQ(controller->GetPresetCount(), 1u);
    EXPECT_EQ(browser.mUpdates, 1) << "only the refresh when the update is collected";
}

TEST_F(PresetBrowserUpdate, StopDuringTheHandshakeReturnsQuicklyAndFinishes)
{
    // Two product folders: after the first the task waits for the message thread, which never runs.
    mTree.Write(mTree.Product(), false, "Pack", "One");
    mTree.Write(PresetUtils::GetProductName(2), false, "Pack", "Two");
    // The first folder's timing line is the task's last word before it waits for the second.
    DatabaseLog timing(true, "info", "timing");
    auto controller = MakeController();
    ASSERT_TRUE(controller->IsUpdatePending());
    const std::string path = mTree.DatabasePath();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits without pumping messages. This thread is the message thread, so the task cannot get
    // past its wait for the first folder to be shown.
    while (timing.Count("processPresetsFiles ") == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // A second timing line would mean that the task went on to the next folder without waiting.
    ASSERT_EQ(timing.Count("processPresetsFiles "), 1u) << timing.Text();

    // The stop wakes the wait: a task left waiting for the message thread would never end.
    const auto start = std::chrono::steady_clock::now();
    controller.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));

    // Opened after the controller is gone, so it reads what the stopped task left in the file.
    Database database(path, 1000);
    std::string marker;
    database.executeForText("SELECT value FROM Status WHERE name = 'DBUpdate'", marker);
    // A stopped update has to clear its marker as well: a recent "1" would make the next instance
    // skip its own update.
    EXPECT_EQ(marker, "0");
    EXPECT_EQ(database.executeForCount("SELECT COUNT(*) FROM Preset_Id"), 1u) << "the second folder was skipped";
}

// A long update: another connection holds the index's write lock, so each statement of the task
// waits for it. Ending the instance stops the task within the bound, with no line about a stop
// that took longer, and the other connection's lock is left as it was.
TEST_F(PresetBrowserUpdate, StopEndsAnUpdateWaitingForAnotherConnectionsLockWithinTheBound)
{
    for (int n = 0; n < 20; ++n)
        mTree.Write(mTree.Product(), false, "Pack", "Preset " + std::to_string(n));
    // Closed before the controller is made, so the task cannot write until the other connection
    // has its lock.
    const ClosedUpdateGate gate;
    auto controller = MakeController();
    ASSERT_TRUE(controller->IsUpdatePending());

    Database other(mTree.DatabasePath(), 1000);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take it at the first write and
    // leave the task free until then.
    ASSERT_EQ(other.execute("BEGIN IMMEDIATE"), 0);
    DatabaseLog log(true);
    ASSERT_TRUE(gate.Open());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The log line about the first retry shows that the task is inside its wait, which is the
    // moment the stop has to cut short.
    while (log.Count("database busy, try 1 of") == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(log.Count("database busy, try 1 of"), 1u) << "the task waits for the lock";

    ExpectStoppedWithinTheBound(controller, log);
    EXPECT_TRUE(other.IsInTransaction());
    EXPECT_EQ(other.execute("ROLLBACK"), 0);
}

// A stop while the task walks a large folder ends the walk at the next file, within the bound:
// the rest of the folder is left for the next update. The files are no presets, so that the walk
// logs each one it reads.
TEST_F(PresetBrowserUpdate, StopDuringTheWalkOfALargeFolderEndsItWithinTheBound)
{
    constexpr std::size_t kFiles = 3000;
    const std::string pack = mTree.Root() + "/" + mTree.Product() + "/User/Pack";
    std::filesystem::create_directories(pack);
    for (std::size_t n = 0; n < kFiles; ++n)
        test::WriteFile(pack + "/File " + std::to_string(n), "not a preset");
    const ClosedUpdateGate gate;
    auto controller = MakeController();
    ASSERT_TRUE(controller->IsUpdatePending());

    DatabaseLog log;
    const std::string read = "Unreadable preset file not indexed : ";
    ASSERT_TRUE(gate.Open());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (log.Count(read) < 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The walk goes on while this is read, so the number is a lower bound, used for the check
    // below and its message.
    const std::size_t readBeforeTheStop = log.Count(read);
    ASSERT_GE(readBeforeTheStop, 10u) << "the walk reads the folder";

    ExpectStoppedWithinTheBound(controller, log);
    // Under 1500 of 3000 files. The wide margin allows for files read between the count above and
    // the stop.
    EXPECT_LT(log.Count(read), kFiles / 2) << readBeforeTheStop << " files were read before the stop";
}

TEST_F(PresetBrowserUpdate, AnotherInstancesRecentMarkerSkipsTheUpdate)
{
    // mAge is in seconds before now. A value of "1" blocks the update at 10 s but not at 200 s,
    // past the limit of 120; a value of "0" does not block it at any age tested here.
    struct SCase
    {
        const char* mName;
        const char* mValue;
        std::int64_t mAge;
        bool mRuns;
    };
    const SCase cases[] = {
        {"recent marker of a running update", "1", 10, false},
        {"marker older than 120 s (crashed instance)", "1", 200, true},
        {"finished update", "0", 10, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        {
            PresetBrowserModel model(mTree.DatabasePath(), {});
            // The cases share one database, so REPLACE overwrites the marker the previous case
            // left. The model's scope closes its connection before the controller is made.
            model.GetDatabase().execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES ('DBUpdate', ?, ?)",
                                        {c.mValue, std::to_string(std::stoll(Database::GetCurrentTimestamp()) - c.mAge)});
        }
        auto controller = MakeController();
        EXPECT_EQ(controller->IsUpdatePending(), c.mRuns);
        // Lets a started update finish before the next case; where none runs, the condition holds
        // at once.
        PumpMessagesUntil([&] { return !controller->IsUpdatePending(); });
    }
}

TEST_F(PresetBrowserUpdate, SecondInstanceRefreshesWhenTheCounterChanges)
{
    mTree.Write(mTree.Product(), false, "Pack", "One");
    // A second product folder: the first instance's task then waits for its rows to be shown
    // before going on, so it cannot finish before the second instance is made.
    mTree.Write(PresetUtils::GetProductName(2), false, "Leads", "Two");
    auto first = MakeController();
    // The second instance finds the first one's marker and waits for its counter.
    FakeBrowser browser;
    // Built after the browser, so it is destroyed before it and never holds a pointer to a dead
    // one.
    PresetBrowserController second(mTree.DatabasePath(), nullptr, {mTree.Product()});
    second.SetPresetBrowser(&browser);
    EXPECT_FALSE(second.IsUpdatePending());
    EXPECT_TRUE(PumpMessagesUntil([&] { return !first->IsUpdatePending(); }));
    EXPECT_TRUE(PumpMessagesUntil([&] { return browser.mUpdates > 0; }, 7000)) << "the finished marker is seen";
    // Both products' presets are counted, though this instance indexed neither.
    EXPECT_EQ(second.GetPresetCount(), 2u);
}

TEST_F(PresetBrowserUpdate, MessageThreadEditsDuringTheUpdateSurvive)
{
    for (int i = 0; i < 5; ++i)
        mTree.Write(mTree.Product(), false, "Pack", "P" + std::to_string(i));
    mTree.Write(PresetUtils::GetProductName(2), false, "Pack", "Other");
    DatabaseLog log;
    auto controller = MakeController();
    ASSERT_TRUE(controller->IsUpdatePending());

    // While the task waits for the message thread: a playlist and a saved preset.
    controller->SavePlaylist("Live", 0);
    PresetDataId id;
    id.mName = "Saved Meanwhile";
    id.mPack = "Pack";
    id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
    // The file lands in a folder the task may be walking, so the task and the call below can both
    // meet the same preset.
    const std::string saved = mTree.Write(mTree.Product(), false, "Pack", "Saved Meanwhile");
    EXPECT_GT(controller->UpdatePresetInDatabase(id, saved, 0, true), 0);
    controller->AddPresetToPlaylist(saved, 0, 3);
    // The edits stay in the database while the update is pending; the playlist file does not exist
    // yet.
    EXPECT_FALSE(std::ifstream(mTree.PlaylistFile()).is_open()) << "no file written while the task is pending";

    ASSERT_TRUE(PumpMessagesUntil([&] { return !controller->IsUpdatePending(); }));
    EXPECT_TRUE(PlaylistFile::ArePlaylistsSynced(controller->GetModel().GetDatabase()));
    const auto places = controller->GetPlaylistPresets(0);
    // A playlist comes back with all its 128 places, empty ones included, so the index below is
    // the place itself.
    ASSERT_EQ(places.size(), 128u);
    EXPECT_EQ(places[3].mFilePath, Canonical(saved));
    // Five in the first folder, one in the second and the saved one. If the task had added the
    // saved preset again, this would be 8.
    EXPECT_EQ(controller->GetPresetCount(), 7u);
    EXPECT_NE(test::ReadFile(mTree.PlaylistFile()).find("Saved Meanwhile"), std::string::npos)
        << "written once the update was collected" << log.Text();
}

} // namespace PresetBrowserUpdate_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
