/*
 * Drives the update engine against a local fixture server and checks statuses, files on disk and
 * events, from the resource answer through download to install. The fixture publishes one zip as
 * version 2.0; a test adds a product with a local version, launches an action and calls Pump until
 * a status, event or file appears. The server's answer is read when the product is added, so the
 * scenario and any files laid out beforehand must be in place before AddProduct.
 */
#include "updatemanager/src/UpdateManager.h"

#include "updatemanager/src/resources/Check.h"
#include "updatemanager/tests/ChildOfThisProgram.h"
#include "updatemanager/tests/FixtureServer.h"
#include "updatemanager/tests/LogCapture.h"
#include "updatemanager/tests/TestPayloads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

namespace {
namespace UpdateManager_test {

namespace UM = Corvane::UpdateManager;
namespace fs = std::filesystem;
using updatertest::FixtureServer;
using updatertest::LogCapture;

using updatertest::Md5;
using updatertest::ZipBytes;

namespace {

// Records the events in the order they come.
class Recorder : public UM::IEventListener<UM::ProductChangedEvent>,
                 public UM::IEventListener<UM::DownloadProgressEvent>,
                 public UM::IEventListener<UM::InstallFinishedEvent>,
                 public UM::IEventListener<UM::ProductListChangedEvent>
{
public:
    void notify(const UM::ProductChangedEvent& inEvent) override { mEvents.push_back("changed " + inEvent.mKey.mSku); }
    // Keeps the final progress event alone, since the number of earlier ones can vary with timing.
    // The percentage is cut to an int, so a full download reads "downloaded A 100".
    void notify(const UM::DownloadProgressEvent& inEvent) override
    {
        if (inEvent.mIsComplete)
            mEvents.push_back("downloaded " + inEvent.mKey.mSku + " " + std::to_string(int(inEvent.mProgress)));
    }
    // mSuccess tells whether the product counts as up to date afterwards, not whether the
    // installer ran: a package that was unpacked can still give "not up to date".
    void notify(const UM::InstallFinishedEvent& inEvent) override
    {
        mEvents.push_back("installed " + inEvent.mKey.mSku + (inEvent.mSuccess ? " ok" : " not up to date"));
    }
    void notify(const UM::ProductListChangedEvent&) override { mEvents.push_back("list"); }

    std::vector<std::string> mEvents;
};

class UpdateManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mServer.AddFile("tolva.zip", mZip);
        Serve({"A"});
    }

    // Resources of the given SKUs, all pointing at the same installer.
    void Serve(const std::vector<std::string>& inSkus, const std::string& inPermalink = "",
               const std::string& inFaults = "[]")
    {
        // Size and checksum are taken from mZip at this moment. A test that replaces mZip has to
        // publish the new bytes and call Serve again, or the answer describes the old package.
        std::string entries;
        for (const std::string& sku : inSkus)
            entries += std::string(entries.empty() ? "" : ", ") + R"({"product_sku": ")" + sku +
                       R"(", "version": "2.0", "resources_site_link": "x", "permalink": ")" +
                       (inPermalink.empty() ? mServer.Url("/dl/tolva.zip") : inPermalink) + R"(", "size": )" +
                       std::to_string(mZip.size()) + R"(, "checksum": ")" + Md5(mZip) + "\"}";
        // Each SKU gets its own route, since AddProduct asks for one product at a time, but each
        // route carries the whole list: with A and B, both answers hold both entries.
        std::string routes;
        for (const std::string& sku : inSkus)
            routes += std::string(routes.empty() ? "" : ", ") + "\"/api/resources/soft/" + sku +
                      R"(/linux/latest": {"json": {"resources": [)" + entries + "]}}";
        mServer.SetScenario("{\"faults\": " + inFaults + ", \"routes\": {" + routes + "}}");
    }

    std::unique_ptr<UM::UpdateManager> Manager(UM::UpdateManager::DownloadMode inMode =
                                                   UM::UpdateManager::DownloadMode::kParallel)
    {
        auto manager = std::make_unique<UM::UpdateManager>("", mServer.BaseUrl(), UM::UpdateManager::kNativePlatform,
                                                           inMode);
        EXPECT_TRUE(manager->SetDownloadDirectory(mDownloads));
        return manager;
    }

    // Drives the engine as the window's timer does, until inDone or a time limit.
    static bool Pump(UM::UpdateManager& ioManager, const std::function<bool()>& inDone)
    {
        // The steady clock does not follow changes of the system time. The limit turns a status
        // that does not come into a failed test instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!inDone() && std::chrono::steady_clock::now() < deadline)
        {
            ioManager.ProcessState();
            ioManager.ProcessCompletedInstallers();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked once more, so a condition met by the last pass counts even when the time is up.
        return inDone();
    }

    // Looks the product up under the type soft. For an unknown SKU GetProduct throws
    // std::out_of_range, so the product must have been added.
    static UM::UpdateStatus Status(const UM::UpdateManager& inManager, const std::string& inSku)
    {
        return inManager.GetProduct(inSku, "soft").mInstaller.GetStatus();
    }

    std::string mZip = ZipBytes("Tolva/readme.txt", "version 2.0");
    FixtureServer mServer;
    testsupport::TempDir mFolder;
    // Members are initialised in the order written: this needs mFolder, and mPackages needs this
    // one, so the three must keep their order.
    std::string mDownloads = mFolder / "Downloads";
    std::string mPackages = mDownloads + "/Corvane updates";
    const UM::ProductKey mKey{"A", "soft"};
};

} // namespace

TEST_F(UpdateManagerTest, DownloadAndInstallRoad)
{
    auto manager = Manager();
    Recorder recorder;
    // Qualified, because the manager inherits AddListener from one EventSource per event type and
    // the plain name would be ambiguous.
    manager->UM::EventSource<UM::ProductChangedEvent>::AddListener(&recorder);
    manager->UM::EventSource<UM::DownloadProgressEvent>::AddListener(&recorder);
    manager->UM::EventSource<UM::InstallFinishedEvent>::AddListener(&recorder);

    manager->AddProduct("A", "soft", "1.0");
    EXPECT_EQ(Status(*manager, "A"), UM::kUpdateNeeded);
    EXPECT_EQ(manager->GetProduct(mKey).mInstaller.GetFile(), mPackages + "/tolva.zip");
    EXPECT_FALSE(manager->LaunchInstall(mKey, false, "", ""));

    ASSERT_TRUE(manager->LaunchDownload(mKey, 0));
    EXPECT_EQ(Status(*manager, "A"), UM::kDownloadInProgress);
    EXPECT_FALSE(manager->SetDownloadDirectory(mFolder / "elsewhere"));
    ASSERT_TRUE(Pump(*manager, [&] { return Status(*manager, "A") == UM::kInstallerAvailable; }));
    EXPECT_TRUE(fs::exists(mPackages + "/tolva.zip.confirm"));

    const std::string target = mFolder / "Applications";
    ASSERT_TRUE(manager->LaunchInstall(mKey, false, "--quiet", target));
    EXPECT_EQ(Status(*manager, "A"), UM::kInstallerStart);
    // rfind with position 0 tests the start of the text. back() needs a non-empty list, which the
    // finished download has already provided.
    ASSERT_TRUE(Pump(*manager, [&] { return recorder.mEvents.back().rfind("installed", 0) == 0; }));
    EXPECT_EQ(updatertest::ReadFile(target + "/Tolva/readme.txt"), "version 2.0");

    // The local version did not change (nothing rescans it here), so the engine does not see
    // the product as up to date.
    EXPECT_EQ(recorder.mEvents.back(), "installed A not up to date");
    // Partial progress is not recorded, so it cannot come between this entry and the status
    // change. The wait above ended on an "installed" event, so an entry after this one exists.
    const auto downloaded = std::find(recorder.mEvents.begin(), recorder.mEvents.end(), "downloaded A 100");
    ASSERT_NE(downloaded, recorder.mEvents.end());
    EXPECT_EQ(*std::next(downloaded), "changed A"); // 4 -> 7 is reported after the progress
    // The recorder is declared after the manager and so is destroyed first; without removal the
    // manager would keep pointers to a dead object.
    manager->UM::EventSource<UM::ProductChangedEvent>::RemoveListener(&recorder);
    manager->UM::EventSource<UM::DownloadProgressEvent>::RemoveListener(&recorder);
    manager->UM::EventSource<UM::InstallFinishedEvent>::RemoveListener(&recorder);
}

TEST_F(UpdateManagerTest, StatusRulesAndRefusals)
{
    LogCapture log;
    auto manager = Manager();
    manager->AddProduct("A", "soft", "2.0");
    EXPECT_EQ(Status(*manager, "A"), UM::kUpToDate);
    // Local and offered version are both 2.0, so without the restart flag the launch is refused
    // and logged.
    EXPECT_FALSE(manager->LaunchDownload(mKey, 0));
    EXPECT_TRUE(log.Has(" Attempt to launch download for A (soft/A) but status is up-to-date"));
    EXPECT_FALSE(manager->LaunchDownload(UM::ProductKey("Z", "soft"), 0));
    EXPECT_TRUE(log.Has("Could not find product info for Z while launching download"));
    EXPECT_THROW(manager->GetProduct("Z", "soft"), std::out_of_range);
    EXPECT_FALSE(manager->GetProductOptional(UM::ProductKey("Z", "soft")).has_value());

    // With kRestart it downloads anyway.
    ASSERT_TRUE(manager->LaunchDownload(mKey, UM::UpdateManager::kRestart));
    // Available (7) for one pass, then recomputed from the versions.
    EXPECT_TRUE(Pump(*manager, [&] { return Status(*manager, "A") == UM::kUpToDate; }));
    EXPECT_TRUE(fs::exists(mPackages + "/tolva.zip.confirm"));

    // Offline: no request, no latest version, status 0.
    auto offline = Manager();
    // Must come before AddProduct, which would otherwise ask the server, learn of 2.0 and set
    // kUpdateNeeded.
    offline->SetOnlineMode(false);
    offline->AddProduct("A", "soft", "1.0");
    EXPECT_EQ(Status(*offline, "A"), UM::kUnknown);

    auto ids = Manager();
    ids->SetOnlineMode(false);
    for (const char* sku : {"123", "abc", "0123"})
        ids->AddProduct(sku, "soft", "1.0");
    // "123" gives the id 123, "abc" gives none, and "0123" adds no further id.
    EXPECT_EQ(ids->GetAllProductIds(), (std::set<int>{123}));
}

TEST_F(UpdateManagerTest, PartialFileOfAKilledProcessIsResumed)
{
    fs::create_directories(mPackages);
    // The first 100 bytes, offsets 0 to 99, play the part of an interrupted download. They must be
    // on disk before AddProduct, which sets the paused status and the starting position from them.
    updatertest::WriteFile(mPackages + "/tolva.zip", mZip.substr(0, 100));
    auto manager = Manager();
    manager->AddProduct("A", "soft", "1.0");
    EXPECT_EQ(Status(*manager, "A"), UM::kDownloadPaused);
    EXPECT_EQ(manager->GetProduct(mKey).mInstaller.GetStartingPosition(), 100);
    ASSERT_TRUE(manager->LaunchDownload(mKey, 0));
    ASSERT_TRUE(Pump(*manager, [&] { return Status(*manager, "A") == UM::kInstallerAvailable; }));
    // The first request fetches the resource answer and the second the package, so back() is the
    // download. It asks from offset 100 on, and the comparison below shows that old and new bytes
    // join without gap or overlap.
    const auto log = mServer.WaitForLog(2);
    EXPECT_EQ(log.back().get<std::string>("headers.Range"), "bytes=100-");
    EXPECT_EQ(updatertest::ReadFile(mPackages + "/tolva.zip"), mZip);

    // Cancel deletes the files and starts over.
    EXPECT_TRUE(manager->CancelDownload(mKey));
    EXPECT_FALSE(fs::exists(mPackages + "/tolva.zip"));
    EXPECT_FALSE(fs::exists(mPackages + "/tolva.zip.confirm"));
    EXPECT_EQ(Status(*manager, "A"), UM::kUpdateNeeded);
}

// A partial download that a run ended half-way left is removed once the product downloads a
// release of another name; the current release's stays for the resume, other products', running
// downloads', complete packages and unmarked files are not touched.
TEST_F(UpdateManagerTest, APartialDownloadOfAnEndedRunGoesWhenTheProductDownloadsAgain)
{
    fs::create_directories(mPackages);
    // A mark is a dot file named after the package and the process that writes it, with the
    // product key as its content. These are the marks of a process that has ended and of this
    // running one.
    const std::string ended = updatertest::EndedProcessMark().ToText();
    const std::string running = Corvane::ProcessMark::OfThisProcess().ToText();
    // The first row is the file to be removed. Each later row has a condition that saves it: it is
    // confirmed, belongs to soft/B, is being written by a running process, or has no mark.
    const struct
    {
        const char* mFile;
        std::string mWriter; // "" : no mark
        const char* mKey;
        bool mConfirmed;
        bool mKept;
    } files[] = {
        {"tolva-1.0.zip", ended, "soft/A", false, false},
        {"tolva-0.9.zip", ended, "soft/A", true, true},   // complete: a manual install keeps it
        {"other.zip", ended, "soft/B", false, true},      // another product's
        {"live.zip", running, "soft/A", false, true},     // a download that runs
        {"notes.txt", "", "", false, true},               // the folder's, no mark
    };
    for (const auto& f : files)
    {
        updatertest::WriteFile(mPackages + "/" + f.mFile, "partial");
        if (f.mConfirmed)
            updatertest::WriteFile(mPackages + "/" + f.mFile + ".confirm", "{}");
        if (!f.mWriter.empty())
            updatertest::WriteFile(mPackages + "/." + f.mFile + ".download-" + f.mWriter, f.mKey);
    }
    // The current release's partial file of the ended run: resumed, not removed.
    updatertest::WriteFile(mPackages + "/tolva.zip", mZip.substr(0, 100));
    updatertest::WriteFile(mPackages + "/.tolva.zip.download-" + ended, "soft/A");

    auto manager = Manager();
    manager->AddProduct("A", "soft", "1.0");
    ASSERT_TRUE(manager->LaunchDownload(mKey, 0));
    // Checked before pumping, because the mark is gone once the download is confirmed.
    EXPECT_TRUE(fs::exists(mPackages + "/.tolva.zip.download-" + running)) << "a download in progress is marked";
    ASSERT_TRUE(Pump(*manager, [&] { return Status(*manager, "A") == UM::kInstallerAvailable; }));
    EXPECT_EQ(updatertest::ReadFile(mPackages + "/tolva.zip"), mZip);
    EXPECT_EQ(mServer.WaitForLog(2).back().get<std::string>("headers.Range"), "bytes=100-");

    for (const auto& f : files)
    {
        EXPECT_EQ(fs::exists(mPackages + "/" + f.mFile), f.mKept) << f.mFile;
        // tolva-0.9.zip stays, but its mark goes like that of the removed file. std::string makes
        // this a comparison of text and not of pointers.
        if (f.mWriter == ended && f.mKey == std::string("soft/A"))
        {
            EXPECT_FALSE(fs::exists(mPackages + "/." + f.mFile + ".download-" + f.mWriter)) << f.mFile;
        }
    }
    EXPECT_TRUE(fs::exists(mPackages + "/.other.zip.download-" + ended)) << "another product's mark";
    EXPECT_TRUE(fs::exists(mPackages + "/.live.zip.download-" + running)) << "a running download's mark";
    EXPECT_FALSE(fs::exists(mPackages + "/.tolva.zip.download-" + running)) << "the confirmed download's mark";
    EXPECT_FALSE(fs::exists(mPackages + "/.tolva.zip.download-" + ended));
}

TEST_F(UpdateManagerTest, BadDownloadsEndInError)
{
    // One changed byte leaves the size right but the checksum wrong, so the download ends in an
    // error and no .confirm file is made.
    Serve({"A"}, "", R"([{"path": "/dl/tolva.zip", "flip_byte": 10}])");
    auto manager = Manager();
    manager->AddProduct("A", "soft", "1.0");
    ASSERT_TRUE(manager->LaunchDownload(mKey, 0));
    ASSERT_TRUE(Pump(*manager, [&] { return Status(*manager, "A") == UM::kDownloadError; }));
    EXPECT_FALSE(fs::exists(mPackages + "/tolva.zip.confirm"));
}

TEST_F(UpdateManagerTest, SequentialDownloadsWaitTheirTurn)
{
    Serve({"A", "B"});
    auto manager = Manager(UM::UpdateManager::DownloadMode::kSequential);
    manager->AddProduct("A", "soft", "1.0");
    manager->AddProduct("B", "soft", "1.0");
    ASSERT_TRUE(manager->LaunchDownload(mKey, 0));
    // True means that the launch is accepted, not that it has started: in sequential mode B waits
    // while A downloads.
    ASSERT_TRUE(manager->LaunchDownload(UM::ProductKey("B", "soft"), 0));
    EXPECT_EQ(Status(*manager, "A"), UM::kDownloadInProgress);
    EXPECT_EQ(Status(*manager, "B"), UM::kWaitingForOtherDownloads);
    ASSERT_TRUE(Pump(*manager, [&] { return Status(*manager, "A") == UM::kInstallerAvailable; }));
    // B's turn: its file is A's finished installer, so it is available at once.
    ASSERT_TRUE(Pump(*manager, [&] { return Status(*manager, "B") == UM::kInstallerAvailable; }));
}

TEST_F(UpdateManagerTest, OutputFileNames)
{
    auto manager = Manager();
    // Query and fragment are cut off, and percent escapes stay undecoded. An empty result means
    // that the link gives no usable file name: nothing after the last slash, a dot name that
    // stands for a folder, a backslash or a tab.
    const struct
    {
        const char* mUrl;
        std::string mFile;
    } cases[] = {
        {"https://h/dl/tolva.zip?token=1#x", mPackages + "/tolva.zip"},
        {"tolva.zip", mPackages + "/tolva.zip"},
        {"https://h/dl/Tolva%20Pre.zip", mPackages + "/Tolva%20Pre.zip"},
        {"https://h/dl/", ""},
        {"https://h/dl/.", ""},
        {"https://h/dl/..", ""},
        {"https://h/dl/a\\b.zip", ""},
        {"https://h/dl/a\tb.zip", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager->GetOutputFileFromUrl(c.mUrl), c.mFile) << c.mUrl;

    // A product whose link names no file cannot be downloaded, and nothing is deleted for it.
    Serve({"A"}, mServer.Url("/dl/"));
    LogCapture log;
    manager->AddProduct("A", "soft", "1.0");
    EXPECT_FALSE(manager->LaunchDownload(mKey, 0));
    EXPECT_EQ(Status(*manager, "A"), UM::kDownloadError);
    // The folder must exist for the last check to mean anything: with an empty file name, a path
    // built from the folder alone would point at the folder itself. Cancelling still returns true.
    fs::create_directories(mDownloads);
    EXPECT_TRUE(manager->CancelDownload(mKey));
    EXPECT_TRUE(fs::exists(mDownloads));
}

// Files the user keeps in Downloads, with the names of the server's package and of the package's
// member: downloading, installing and cancelling leave every one of them as it was.
TEST_F(UpdateManagerTest, TheUsersFilesInDownloadsAreNeverTouched)
{
    // Maps path to content for regular files outside the engine's subfolder, so comparing two maps
    // reveals a changed, added or deleted file. The iterator throws on a missing folder, so
    // Downloads is created before the first call.
    auto userFiles = [this] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(mDownloads))
            if (entry.path().string().rfind(mPackages, 0) != 0 && entry.is_regular_file())
                files[entry.path().string()] = updatertest::ReadFile(entry.path().string());
        return files;
    };
    fs::create_directories(mDownloads + "/Tolva");
    updatertest::WriteFile(mDownloads + "/photos.zip", "the user's photos");
    updatertest::WriteFile(mDownloads + "/notes.txt", "the user's notes");
    updatertest::WriteFile(mDownloads + "/Tolva/readme.txt", "the user's readme");
    const auto before = userFiles();
    // New bytes first, then the published file, then Serve, so that size and checksum in the
    // answer match photos.zip.
    mZip = ZipBytes("notes.txt", "the server's notes");
    mServer.AddFile("photos.zip", mZip);
    Serve({"A"}, mServer.Url("/dl/photos.zip"));

    auto manager = Manager();
    manager->AddProduct("A", "soft", "1.0");
    EXPECT_EQ(manager->GetProduct(mKey).mInstaller.GetFile(), mPackages + "/photos.zip");
    EXPECT_TRUE(manager->LaunchDownload(mKey, 0));
    // Either outcome ends the wait, and a failed EXPECT does not stop the test, so the comparison
    // of the user's files at the end is still reached.
    EXPECT_TRUE(Pump(*manager, [&] {
        return Status(*manager, "A") == UM::kInstallerAvailable || Status(*manager, "A") == UM::kDownloadError;
    }));
    // The package installs into the folder it lies in.
    if (Status(*manager, "A") == UM::kInstallerAvailable && manager->LaunchInstall(mKey, false, "--quiet", ""))
    {
        EXPECT_TRUE(Pump(*manager, [&] { return fs::exists(mPackages + "/notes.txt"); }));
    }
    EXPECT_EQ(updatertest::ReadFile(mPackages + "/notes.txt"), "the server's notes");
    manager->CancelDownload(mKey);
    EXPECT_EQ(userFiles(), before);
}

} // namespace UpdateManager_test
} // namespace
