/*
 * Downloads one file from a local fixture server, stopping partway three times and then running to
 * the end, while a second thread keeps reading the downloader's progress, position and stop state.
 * Each start resumes from the size already on disk, and the finished file must equal the served
 * bytes, so a wrong resume offset would show. The watcher runs across all rounds, which puts every
 * start and stop under its reads, and it is joined before the test returns.
 */
#include "updatemanager/src/resources/BackgroundDownloader.h"
#include "updatemanager/src/resources/Check.h"

#include "updatemanager/tests/FixtureServer.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
namespace DownloaderThreads_test {

namespace UM = Corvane::UpdateManager;
using Downloader = UM::BackgroundDownloader;

// The update manager's thread polls the status and progress and asks for stops while the task
// transfers; ThreadSanitizer checks that those are the only shared values.
TEST(DownloaderThreads, PollingStoppingAndResuming)
{
    updatertest::FixtureServer server;
    const std::string content = updatertest::PatternBytes(200000);
    server.AddFile("tolva.zip", content);
    // The transfer is slowed so that a stop can fall in the middle of the 200000 bytes.
    server.SetScenario(R"({"faults": [{"path": "/dl/tolva.zip", "slow": 0.004}]})");
    testsupport::TempDir folder;
    Poco::MD5Engine md5;
    md5.update(content);
    Downloader::Data data{server.Url("/dl/tolva.zip"), folder / "tolva.zip",
                          Poco::DigestEngine::digestToHex(md5.digest()), 200000, 0};

    Downloader downloader;
    std::atomic<bool> watching{true};
    std::atomic<int> polls{0};
    std::thread watcher([&] {
        while (watching.load())
        {
            const double progress = downloader.mProgress.load();
            EXPECT_GE(progress, 0.0);
            EXPECT_LE(progress, 1.0);
            (void)downloader.mClient.GetProgress();
            (void)downloader.mClient.GetPosition();
            (void)downloader.mPosition.load();
            (void)downloader.HasStopped();
            ++polls;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    const auto waitUntilStopped = [&] {
        // A downloader that never stops then fails the status check after a minute and does not
        // hang the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!downloader.HasStopped() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };

    for (int round = 0; round < 3; ++round)
    {
        data.mStartingPosition = UM::Check::ComputeSize(data.mFile);
        downloader.StartDownload(data);
        // Each round waits for at least 10000 new bytes, so every resume starts from a different
        // offset.
        const std::int64_t target = data.mStartingPosition + 10000;
        // HasStopped also ends the wait, because a transfer that broke off would never reach the
        // target.
        while (downloader.mPosition.load() < target && !downloader.HasStopped())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        downloader.StopDownload(false);
        waitUntilStopped();
        EXPECT_EQ(downloader.mStatus.load(), Downloader::kStopped) << round;
    }
    data.mStartingPosition = UM::Check::ComputeSize(data.mFile);
    downloader.StartDownload(data);
    waitUntilStopped();
    EXPECT_EQ(downloader.mStatus.load(), Downloader::kComplete);
    // Published before kComplete, so readable once it is seen.
    EXPECT_EQ(downloader.mChecksum, data.mChecksum);
    EXPECT_EQ(downloader.mExtension, ".zip");

    // The flag has to be cleared before the join, as the watcher loops until it sees it.
    watching.store(false);
    watcher.join();
    EXPECT_GT(polls.load(), 0);
    EXPECT_EQ(updatertest::ReadFile(data.mFile), content);
}

} // namespace DownloaderThreads_test
} // namespace
