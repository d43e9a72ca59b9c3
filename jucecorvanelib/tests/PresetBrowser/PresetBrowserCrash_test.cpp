// A plug-in killed in the middle of its work (kill -9, a crash): the next start finds what was
// left half done and finishes or undoes it. Each case forks a child that does the work and dies
// by SIGKILL at a chosen point; this process then starts as the next instance would.
#include "basictools/FileFaults.h"
#include "basictools/ProcessMark.h"
#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "tests/support/FileFaultSweep.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowserCrash_test {

using test::PresetTree;
using test::PumpMessagesUntil;
namespace fs = std::filesystem;

// The children forked here start JUCE timers. The parent's timer thread may hold its event's lock
// at the moment of a fork, and the child's first timer then waits for that lock for ever: the
// thread ends before each fork (JUCE makes a new one at the next timer, in either process).
void EndTimerThreadBeforeFork()
{
    juce::DeletedAtShutdown::deleteAll();
}

// Runs inWork in a forked child that must end by SIGKILL (the file-step seam, or its own kill);
// answers whether it did. An alarm ends a child that hangs, which then counts as a failure.
::testing::AssertionResult EndsKilled(const std::function<void()>& inWork)
{
    EndTimerThreadBeforeFork();
    const pid_t child = fork();
    if (child == 0)
    {
        ::alarm(60);
        try
        {
            inWork();
        }
        catch (...)
        {
            std::_Exit(4);
        }
        std::_Exit(3);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return ::testing::AssertionFailure() << "no child";
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the child ended with status " << status << " instead of SIGKILL";
}

// Kills this (child) process with SIGKILL, as kill -9 from outside would.
[[noreturn]] void KillSelf()
{
    kill(getpid(), SIGKILL);
    std::abort();
}

// Waits in the child until inDone answers true (then SIGKILL), or gives up with a plain exit.
void KillWhen(const std::function<bool()>& inDone)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (inDone())
            KillSelf();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::_Exit(5);
}

// The pid of a child that has ended and been reaped.
pid_t EndedPid()
{
    const pid_t child = fork();
    if (child == 0)
        std::_Exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Every file below inFolder whose name holds ".tmp": temporaries of ours, of any version.
std::vector<std::string> TemporariesBelow(const std::string& inFolder)
{
    std::vector<std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(inFolder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().find(".tmp") != std::string::npos)
            found.push_back(it->path().string());
    return found;
}

// Another process that runs while the test does, as another host's instance would.
class OtherInstance
{
public:
    OtherInstance()
    {
        int markOut[2];
        EXPECT_EQ(pipe(markOut), 0);
        EXPECT_EQ(pipe(mHold), 0);
        mPid = fork();
        if (mPid == 0)
        {
            const std::string mark = ProcessMark::OfThisProcess().ToText();
            if (write(markOut[1], mark.data(), mark.size()) != static_cast<ssize_t>(mark.size()))
                std::_Exit(2);
            close(mHold[1]);
            char ignored = 0;
            while (read(mHold[0], &ignored, 1) > 0)
            {
            }
            std::_Exit(0);
        }
        close(markOut[1]);
        close(mHold[0]);
        char text[64] = {};
        const ssize_t count = read(markOut[0], text, sizeof text);
        close(markOut[0]);
        mMark.assign(text, count > 0 ? static_cast<std::size_t>(count) : 0);
    }
    ~OtherInstance()
    {
        close(mHold[1]);
        waitpid(mPid, nullptr, 0);
    }
    const std::string& Mark() const { return mMark; }

private:
    int mHold[2] = {-1, -1};
    pid_t mPid = -1;
    std::string mMark;
};

class PresetBrowserCrash : public ::testing::Test
{
protected:
    std::unique_ptr<PresetBrowserController> MakeController()
    {
        return std::make_unique<PresetBrowserController>(mTree.DatabasePath(), nullptr,
                                                         std::vector<std::string>{mTree.Product()});
    }
    std::unique_ptr<PresetBrowserController> UpdatedController()
    {
        auto controller = MakeController();
        EXPECT_TRUE(PumpMessagesUntil([&] { return !controller->IsUpdatePending(); }));
        return controller;
    }
    std::string Marker()
    {
        Database database(mTree.DatabasePath(), 1000);
        std::string value;
        database.executeForText("SELECT value FROM Status WHERE name = 'DBUpdate'", value);
        return value;
    }
    void SetMarker(const std::string& inValue)
    {
        PresetBrowserModel model(mTree.DatabasePath(), {});
        model.GetDatabase().execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES ('DBUpdate', ?, ?)",
                                    {inValue, Database::GetCurrentTimestamp()});
    }
    std::uint64_t RowsInIndex()
    {
        Database database(mTree.DatabasePath(), 1000);
        return database.executeForCount("SELECT COUNT(*) FROM Preset_Id");
    }
    // The next start: its update runs (no dead instance's marker holds it off) and indexes every
    // preset; no temporary is left in the home.
    void ExpectTheNextStartFinishes(std::uint64_t inPresets)
    {
        auto controller = MakeController();
        EXPECT_TRUE(controller->IsUpdatePending()) << "the killed instance's marker " << Marker() << " was honoured";
        EXPECT_TRUE(PumpMessagesUntil([&] { return !controller->IsUpdatePending(); }));
        EXPECT_EQ(controller->GetPresetCount(), inPresets);
        EXPECT_EQ(Marker(), "0");
        EXPECT_EQ(TemporariesBelow(mTree.Root() + "/.."), std::vector<std::string>());
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    PresetTree mTree;
};

// A first index build killed once it took its marker (less than two minutes old), with a
// temporary an earlier version's killed save left in a pack folder.
TEST_F(PresetBrowserCrash, AnIndexBuildKilledPartWayIsRunAgainAtTheNextStart)
{
    for (int n = 0; n < 12; ++n)
        mTree.Write(mTree.Product(), false, "Pack", "Preset " + std::to_string(n));
    // The second product folder makes the task wait for the message thread after the first.
    mTree.Write(PresetUtils::GetProductName(2), false, "Other", "Elsewhere");
    const std::uint64_t presets = 13;
    const std::string packFolder = mTree.Root() + "/" + mTree.Product() + "/User/Pack";
    testsupport::TempDir gateFolder;
    const std::string gate = gateFolder / "gate";

    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(mTree.DatabasePath() + suffix);
    std::ofstream(packFolder + "/.Preset 3.tmp-" + std::to_string(EndedPid()) + "-0") << "half a preset";
    ASSERT_TRUE(EndsKilled([&] {
        std::ofstream(gate) << "held";
        const testsupport::ScopedEnv held(PresetBrowserController::kUpdateGateVariable, gate);
        auto controller = MakeController();
        KillWhen([&] { return controller->IsUpdatePending(); });
    }));
    EXPECT_EQ(Marker().rfind("1 ", 0), 0u) << Marker();
    ExpectTheNextStartFinishes(presets);
}

// The marker of an instance that runs is still honoured; one whose process has ended, or whose
// pid another process has taken since, is not, nor one of this process while none of its
// instances updates (its update could not write its end: a full disk).
TEST_F(PresetBrowserCrash, TheUpdateMarkerIsHonouredWhileItsProcessRuns)
{
    const ProcessMark self = ProcessMark::OfThisProcess();
    const pid_t ended = EndedPid();
    const struct
    {
        const char* mName;
        std::string mMarker;
        bool mOwnUpdateRuns;
        bool mRuns;
    } cases[] = {
        {"this process, another instance of the host updating", "1 " + self.ToText(), true, false},
        {"this process, none of its instances updating", "1 " + self.ToText(), false, true},
        {"a process that has ended", "1 " + ProcessMark{ended, self.mStartTicks}.ToText(), false, true},
        {"this pid with another start time (a reused pid)",
         "1 " + ProcessMark{self.mPid, self.mStartTicks + 1}.ToText(), false, true},
        {"a marker naming no process", "1 junk", false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // The other instance's update waits at the gate while the case runs.
        const test::ClosedUpdateGate gate;
        std::unique_ptr<PresetBrowserController> updating;
        if (c.mOwnUpdateRuns)
        {
            updating = MakeController();
            ASSERT_TRUE(updating->IsUpdatePending());
        }
        SetMarker(c.mMarker);
        auto controller = MakeController();
        EXPECT_EQ(controller->IsUpdatePending(), c.mRuns);
        if (!c.mRuns)
        {
            EXPECT_EQ(Marker(), c.mMarker) << "a deferred start leaves the other instance's marker alone";
        }
        gate.Open();
        PumpMessagesUntil(
            [&] { return !controller->IsUpdatePending() && (!updating || !updating->IsUpdatePending()); });
    }
}

// An instance that waits for another's update takes it over when that one is killed.
TEST_F(PresetBrowserCrash, AWaitingInstanceTakesOverTheUpdateOfAKilledOne)
{
    mTree.Write(mTree.Product(), false, "Pack", "One");
    mTree.Write(PresetUtils::GetProductName(2), false, "Other", "Two");
    const test::ClosedUpdateGate gate;
    // The killed one takes the marker and waits at the gate; a live child holds it meanwhile.
    int toChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    EndTimerThreadBeforeFork();
    const pid_t child = fork();
    if (child == 0)
    {
        ::alarm(60);
        close(toChild[1]);
        auto controller = MakeController();
        char go = 0;
        if (read(toChild[0], &go, 1) == 1)
            KillSelf();
        std::_Exit(3);
    }
    close(toChild[0]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Marker().rfind("1 ", 0) != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(Marker().rfind("1 " + std::to_string(child) + "-", 0), 0u) << Marker();

    auto waiting = MakeController();
    EXPECT_FALSE(waiting->IsUpdatePending()) << "the live instance's marker is honoured";
    ASSERT_EQ(write(toChild[1], "k", 1), 1);
    close(toChild[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    gate.Open();
    EXPECT_TRUE(PumpMessagesUntil([&] { return waiting->IsUpdatePending(); }, 7000)) << "taken over";
    EXPECT_TRUE(PumpMessagesUntil([&] { return !waiting->IsUpdatePending(); }));
    EXPECT_EQ(waiting->GetPresetCount(), 2u);
    EXPECT_EQ(Marker(), "0");
}

// One start's index update (a preset added since the last) through every write of the index's
// files (the database, its log): killed at any of them, or failing as on a full disk, the next
// start finds an index it can open and check, runs the update again and indexes every preset.
TEST_F(PresetBrowserCrash, AnIndexUpdateFaultedAtAnyWriteIsRunAgainAtTheNextStart)
{
    using FileFaults::EKind;
    mTree.Write(mTree.Product(), false, "Pack", "One");
    mTree.Write(mTree.Product(), false, "Pack", "Two");
    UpdatedController();
    // The index as the last start left it, its log included.
    std::map<std::string, std::string> index;
    for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::exists(mTree.DatabasePath() + suffix))
            index[suffix] = ReadFile(mTree.DatabasePath() + suffix);
    mTree.Write(mTree.Product(), false, "Pack", "Three");
    for (const EKind kind : {EKind::kFailWrite, EKind::kEnd})
    {
        testsupport::SweepFaultPoints(
            kind, {[&] {
                       EndTimerThreadBeforeFork();
                       for (const char* suffix : {"", "-wal", "-shm"})
                       {
                           fs::remove(mTree.DatabasePath() + suffix);
                           if (index.count(suffix) != 0)
                               testsupport::WriteFile(mTree.DatabasePath() + suffix, index[suffix]);
                       }
                   },
                   [&] {
                       auto controller = MakeController();
                       return PumpMessagesUntil([&] { return !controller->IsUpdatePending(); });
                   },
                   [&](const testsupport::SFaultRun& inRun) {
                       {
                           Database opened(mTree.DatabasePath(), 1000);
                           EXPECT_TRUE(opened.IsUsable());
                           EXPECT_FALSE(opened.IsCorrupted());
                       }
                       // A write after the update's end (the log copied into the database) leaves
                       // it whole.
                       const bool whole = RowsInIndex() == 3 && Marker() == "0";
                       EXPECT_TRUE(whole || inRun.mFaulted);
                       if (!whole)
                       {
                           ExpectTheNextStartFinishes(3);
                       }
                       return whole ? "index whole" : "index usable, the update run again";
                   },
                   mTree.Root()});
    }
}

// A playlist change through every point of its write (the backup, then the file): the file holds
// the playlists before or after the change, whole, the backup the ones before it or earlier, and
// the next start removes what a killed write left.
TEST_F(PresetBrowserCrash, APlaylistWriteFaultedAtAnyPointLeavesTheFileWhole)
{
    using FileFaults::EKind;
    const std::string one = mTree.Write(mTree.Product(), false, "Pack", "One");
    const std::string two = mTree.Write(mTree.Product(), false, "Pack", "Two");
    {
        auto controller = UpdatedController();
        controller->SavePlaylist("Live", 0);
        controller->AddPresetToPlaylist(one, 0, 0);
    }
    const std::string before = ReadFile(mTree.PlaylistFile());
    const std::string backup = mTree.PlaylistFile() + PlaylistFile::kBackupSuffix;
    const std::string backedUp = ReadFile(backup);
    ASSERT_NE(before.find("Pack/One"), std::string::npos) << before;
    const OtherInstance other;
    std::string after;
    for (const EKind kind : {EKind::kFailWrite, EKind::kFailRename, EKind::kEnd})
    {
        testsupport::SweepFaultPoints(
            kind, {[&] {
                       EndTimerThreadBeforeFork();
                       testsupport::WriteFile(mTree.PlaylistFile(), before);
                       testsupport::WriteFile(backup, backedUp);
                   },
                   [&] {
                       // An instance that finds another's update running writes its playlist
                       // changes at once (a forked child's message loop has no timer to collect
                       // an update of its own).
                       SetMarker("1 " + other.Mark());
                       auto controller = MakeController();
                       SetMarker("0");
                       controller->AddPresetToPlaylist(two, 0, 1);
                       return true;
                   },
                   [&](const testsupport::SFaultRun& inRun) {
                       const std::string file = ReadFile(mTree.PlaylistFile());
                       const bool changed = file.find("Pack/Two") != std::string::npos;
                       EXPECT_TRUE(file == before || changed) << file;
                       if (!inRun.mFaulted)
                           after = file;
                       const std::string kept = ReadFile(backup);
                       EXPECT_TRUE(kept == before || kept == backedUp) << kept;
                       ExpectTheNextStartFinishes(2);
                       EXPECT_EQ(ReadFile(mTree.PlaylistFile()), file) << "the next start keeps what it found";
                       return std::string(changed ? "new playlists whole" : "former playlists intact") +
                              (kept == before ? ", backup of the former" : ", earlier backup");
                   },
                   fs::path(mTree.PlaylistFile()).parent_path().string()});
    }
    EXPECT_NE(after.find("Pack/Two"), std::string::npos) << after;
}

// A preset save through every point of its write: the preset keeps its former content or has the
// new one, whole; a failed save answers false; the next start's index update removes what a
// killed save left beside it.
TEST_F(PresetBrowserCrash, APresetSaveFaultedAtAnyPointKeepsTheFormerPresetOrTheNewOneWhole)
{
    using FileFaults::EKind;
    const std::string path = mTree.Write(mTree.Product(), false, "Pack", "Kept");
    const std::string before = ReadFile(path);
    for (const EKind kind : {EKind::kFailWrite, EKind::kFailRename, EKind::kEnd})
    {
        testsupport::SweepFaultPoints(
            kind, {[&] { testsupport::WriteFile(path, before); },
                   [&] {
                       PresetData preset;
                       EXPECT_TRUE(ReadPresetFile(path, preset, false, false));
                       preset.mValues["Gain"] = 0.25f;
                       return WritePresetFile(path, preset);
                   },
                   [&](const testsupport::SFaultRun& inRun) {
                       if (inRun.mSaved)
                       {
                           EXPECT_EQ(*inRun.mSaved, !inRun.mFaulted) << "a failed save is reported";
                       }
                       PresetData found;
                       EXPECT_TRUE(ReadPresetFile(path, found, false, false));
                       const bool saved = found.mValues.count("Gain") != 0;
                       EXPECT_EQ(saved, !inRun.mFaulted);
                       EXPECT_EQ(saved || ReadFile(path) == before, true);
                       ExpectTheNextStartFinishes(1);
                       return saved ? "new preset whole" : "former preset intact";
                   },
                   path});
    }
}

} // namespace PresetBrowserCrash_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
