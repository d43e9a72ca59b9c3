/*
 * Runs Installer jobs through the single InstallThread against a HelperDouble that stands in for
 * the install helper. Each installer is prepared in the same order before StartInstall: its file's
 * checksum is confirmed and set as the expected one, then it is made silent and marked as in
 * progress. The first test polls six jobs until each has produced an output command; the second
 * ends the thread while it waits for an answer that never comes. Both finish with deleteInstance,
 * which joins the thread.
 */
#include "updatemanager/src/resources/Check.h"
#include "updatemanager/src/resources/InstallThread.h"
#include "updatemanager/src/resources/Installer.h"

#include "interprocess/tests/HelperDouble.h"
#include "tests/support/TempDir.h"
#include "ziptool/src/ZipFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

namespace {
namespace InstallThread_test {

namespace UM = Corvane::UpdateManager;

// The engine's thread schedules jobs and reads their status and progress while the install
// thread runs them (unpacking and talking to the helper); ThreadSanitizer checks the hand-over.
TEST(InstallThreadRace, JobsWithStatusPolling)
{
    helpertest::HelperDouble helper;
    testsupport::TempDir folder;
    std::vector<UM::Installer> installers;
    for (int i = 0; i < 6; ++i)
    {
        // Even jobs are zips and odd ones packages, three of each, so the thread alternates
        // between unpacking and talking to the helper.
        const bool zip = i % 2 == 0;
        const std::string file = folder / ("job" + std::to_string(i) + (zip ? ".zip" : ".deb"));
        {
            // The surrounding block closes the stream, so all bytes are on disk before the
            // checksum is computed.
            std::ofstream out(file, std::ios::binary);
            if (zip)
            {
                Corvane::ZipFile archive;
                std::istringstream content("file " + std::to_string(i));
                archive.AddFile("f" + std::to_string(i) + ".txt", content);
                Corvane::ZipFile::Write(out, archive);
            }
            else
            {
                out << "package " << i;
            }
        }
        UM::Installer installer(UM::ProductKey(std::to_string(i), "soft"), "u", file, "", UM::kUnknown, "1.0", "2.0");
        const std::string checksum = UM::Check::ComputeChecksum(file);
        ASSERT_TRUE(installer.ConfirmDownload(checksum, ""));
        installer.SetExpectedChecksum(checksum);
        installer.SetInstallDirectory(folder / "target");
        installer.SetSilent(true);
        installer.SetStatus(UM::kInstallInProgress);
        // All installers are stored before the first one starts, so the vector does not grow and
        // move its elements while jobs run.
        installers.push_back(installer);
    }

    UM::InstallThread* thread = UM::InstallThread::getInstance();
    for (UM::Installer& installer : installers)
        installer.StartInstall();
    std::size_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (done < installers.size() && std::chrono::steady_clock::now() < deadline)
    {
        for (const UM::Installer& installer : installers)
        {
            (void)installer.GetStatus();
            (void)installer.GetProgress();
        }
        // Each finished job leaves one output command, so the count of commands popped is the
        // count of jobs done.
        if (thread->PopOutputCommand())
            ++done;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(done, installers.size());
    for (const UM::Installer& installer : installers)
        EXPECT_EQ(installer.GetStatus(), UM::kInstallComplete) << installer.GetFile();
    UM::InstallThread::deleteInstance();
}

// Quitting while the helper takes its time over "run" (it may take 30 minutes) ends the wait:
// the thread is joined at once, the job fails and the command is not sent again.
TEST(InstallThreadRace, ExitDuringTheWaitForRun)
{
    helpertest::HelperDouble helper;
    // The helper receives "run" but never answers it, which keeps the install thread in its wait.
    helper.Behave(R"({"answer": "never", "answer_to": "run"})");
    testsupport::TempDir folder;
    const std::string file = folder / "slow.deb";
    std::ofstream(file, std::ios::binary) << "package";
    const std::string checksum = UM::Check::ComputeChecksum(file);
    UM::Installer installer(UM::ProductKey("7", "soft"), "u", file, "", UM::kUnknown, "1.0", "2.0");
    ASSERT_TRUE(installer.ConfirmDownload(checksum, ""));
    installer.SetExpectedChecksum(checksum);
    installer.SetSilent(true);
    installer.SetStatus(UM::kInstallInProgress);

    installer.StartInstall();
    std::vector<helpertest::Tree> log;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        // A last message that starts with "run " shows that the command has been sent and the
        // thread is now waiting for its answer.
        log = helper.Log();
        if (!log.empty() && log.back().get<std::string>("message", "").rfind("run ", 0) == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Asked again after the loop, since the deadline may have ended it without a "run".
    ASSERT_FALSE(log.empty());
    ASSERT_EQ(log.back().get<std::string>("message", "").rfind("run ", 0), 0u);

    // Done on another thread so that this one can time the join; still waiting after 20 seconds
    // counts as a failure.
    auto joined = std::async(std::launch::async, [] { UM::InstallThread::deleteInstance(); });
    ASSERT_EQ(joined.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the thread still waits";
    // Read after the join, when the install thread can no longer change the status.
    EXPECT_EQ(installer.GetStatus(), UM::kError);
    std::size_t runs = 0;
    // Counts over the whole log, so a command sent a second time during the shutdown would give 2.
    for (const helpertest::Tree& entry : helper.Log())
        runs += entry.get<std::string>("message", "").rfind("run ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(runs, 1u);
}

} // namespace InstallThread_test
} // namespace
