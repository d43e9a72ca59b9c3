#include "updatemanager/src/resources/Check.h"
#include "updatemanager/src/resources/InstallThread.h"
#include "updatemanager/src/resources/Installer.h"

#include "interprocess/tests/HelperDouble.h"
#include "tests/support/TempDir.h"
#include "ziptool/src/ZipFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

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
        const bool zip = i % 2 == 0;
        const std::string file = folder / ("job" + std::to_string(i) + (zip ? ".zip" : ".deb"));
        {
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
        if (thread->PopOutputCommand())
            ++done;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(done, installers.size());
    for (const UM::Installer& installer : installers)
        EXPECT_EQ(installer.GetStatus(), UM::kInstallComplete) << installer.GetFile();
    UM::InstallThread::deleteInstance();
}
