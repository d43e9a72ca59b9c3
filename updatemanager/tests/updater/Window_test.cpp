// The update window off the desktop, driven by its own timer through the message loop, against
// the local update server and the install-helper double.
#include "updatemanager/src/updater/UpdaterWindow.h"

#include "interprocess/tests/HelperDouble.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "updatemanager/src/resources/InstallThread.h"
#include "updatemanager/tests/FixtureServer.h"
#include "updatemanager/tests/LogCapture.h"
#include "updatemanager/tests/TestPayloads.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace UM = Corvane::UpdateManager;
namespace fs = std::filesystem;
using Corvane::Updater::UpdaterWindow;
using testsupport::gui::PumpMessages;
using updatertest::FixtureServer;

using updatertest::Md5;
using updatertest::ZipBytes;

namespace {

// Counts the quit requests instead of asking an application to quit.
class TestWindow : public UpdaterWindow
{
public:
    using UpdaterWindow::UpdaterWindow;
    void closeButtonPressed() override { ++mQuits; }
    int mQuits = 0;
};

class UpdaterWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* home = std::getenv("HOME");
        mOldHome = home ? home : "";
        setenv("HOME", mHome.Path().c_str(), 1);
        const char* path = std::getenv("PATH");
        mOldPath = path ? path : "";
    }
    void TearDown() override
    {
        setenv("HOME", mOldHome.c_str(), 1);
        setenv("PATH", mOldPath.c_str(), 1);
        UM::InstallThread::deleteInstance();
    }

    // The product "tolva" with an installer of that name and bytes; the download may be faulty.
    void Serve(const std::string& inName, const std::string& inBytes, const std::string& inFaults = "[]")
    {
        mServer.AddFile(inName, inBytes);
        mServer.SetScenario(R"({"faults": )" + inFaults + R"(, "routes": {"/api/resources/soft/tolva/linux/latest":
            {"json": {"resources": [{"product_sku": "tolva", "version": "2.0", "resources_site_link": "x",
             "permalink": ")" + mServer.Url("/dl/" + inName) +
                            R"(", "size": )" + std::to_string(inBytes.size()) + R"(, "checksum": ")" +
                            Md5(inBytes) + R"("}]}}}})");
    }

    std::unique_ptr<TestWindow> Window()
    {
        return std::make_unique<TestWindow>("tolva", mServer.BaseUrl(), false);
    }

    // A desktop opener that records its argument and answers with the given status.
    void FakeOpener(int inStatus)
    {
        const std::string script = mTools / "xdg-open";
        updatertest::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + (mTools / "opened") +
                                           "'\nexit " + std::to_string(inStatus) + "\n");
        ::chmod(script.c_str(), 0755);
        setenv("PATH", (mTools.Path() + ":" + mOldPath).c_str(), 1);
    }

    std::string Downloads() const { return mHome / "Downloads"; }

    FixtureServer mServer;
    testsupport::TempDir mHome;
    testsupport::TempDir mTools;
    std::string mOldHome;
    std::string mOldPath;
};

} // namespace

TEST_F(UpdaterWindowTest, NothingToDownloadEndsInit)
{
    updatertest::LogCapture log;
    // No entry for the SKU: the status stays "unknown".
    mServer.SetScenario(R"({"routes": {"/api/resources/soft/tolva/linux/latest": {"json": {"resources": []}}}})");
    auto window = Window();
    EXPECT_FALSE(window->Init());
    EXPECT_EQ(window->GetUpdateManager().GetProduct(window->GetProductKey()).mInstaller.GetStatus(), UM::kUnknown);
    EXPECT_FALSE(window->isTimerRunning());

    // An installer link that names no file: the download cannot start.
    Serve("x.zip", "bytes");
    mServer.SetScenario(R"({"routes": {"/api/resources/soft/tolva/linux/latest": {"json": {"resources": [
        {"product_sku": "tolva", "version": "2.0", "resources_site_link": "x", "permalink": ")" +
                        mServer.Url("/dl/..") + R"(", "size": 5, "checksum": ")" + Md5("bytes") + R"("}]}}}})");
    EXPECT_FALSE(Window()->Init());
}

TEST_F(UpdaterWindowTest, ZipRoadEndsWithRelaunch)
{
    const std::string zip = ZipBytes("Tolva/readme.txt", "version 2.0");
    Serve("tolva.zip", zip);
    // Left by an earlier run: downloaded again from the start.
    fs::create_directories(Downloads());
    updatertest::WriteFile(Downloads() + "/tolva.zip", "stale");

    auto window = Window();
    ASSERT_TRUE(window->Init());
    EXPECT_EQ(window->GetPanel().GetMessage(), "Downloading latest version...");
    EXPECT_EQ(window->getContentComponent(), &window->GetPanel());
    EXPECT_TRUE(window->isTimerRunning());

    ASSERT_TRUE(PumpMessages(30000, [&] { return window->IsCloseRequested(); }));
    EXPECT_TRUE(window->ShouldRelaunch());
    EXPECT_GE(window->mQuits, 1);
    EXPECT_EQ(updatertest::ReadFile(Downloads() + "/Tolva/readme.txt"), "version 2.0");
    // The installer and its confirm file are gone.
    EXPECT_FALSE(fs::exists(Downloads() + "/tolva.zip"));
    EXPECT_FALSE(fs::exists(Downloads() + "/tolva.zip.confirm"));
    EXPECT_EQ(mServer.Requests().front().get<std::string>("path"), "/api/resources/soft/tolva/linux/latest");
}

TEST_F(UpdaterWindowTest, FailedDownloadEndsWithoutRelaunch)
{
    Serve("tolva.zip", ZipBytes("Tolva/readme.txt", "version 2.0"), R"([{"path": "/dl/tolva.zip", "flip_byte": 3}])");
    auto window = Window();
    ASSERT_TRUE(window->Init());
    ASSERT_TRUE(PumpMessages(30000, [&] { return window->IsCloseRequested(); }));
    EXPECT_EQ(window->GetPanel().GetMessage(), "Update failed.");
    EXPECT_DOUBLE_EQ(window->GetPanel().GetProgress(), 0.0);
    EXPECT_FALSE(window->ShouldRelaunch());
    EXPECT_FALSE(fs::exists(Downloads() + "/Tolva"));
}

TEST_F(UpdaterWindowTest, FivePausesAreResumedTheSixthEndsTheUpdate)
{
    const std::string zip = ZipBytes("Tolva/readme.txt", std::string(20000, 'x') + updatertest::PatternBytes(60000));
    // Every request breaks off after a few more bytes.
    Serve("tolva.zip", zip, R"([{"path": "/dl/tolva.zip", "drop_after": 1000}])");
    auto window = Window();
    ASSERT_TRUE(window->Init());
    ASSERT_TRUE(PumpMessages(60000, [&] { return window->IsCloseRequested(); }));
    EXPECT_EQ(window->GetPanel().GetMessage(), "Update failed.");
    EXPECT_FALSE(window->ShouldRelaunch());
    std::size_t downloads = 0;
    for (const auto& request : mServer.WaitForLog(7))
        downloads += request.get<std::string>("path", "") == "/dl/tolva.zip" ? 1 : 0;
    EXPECT_EQ(downloads, 6u);
}

TEST_F(UpdaterWindowTest, FailedSilentInstallOffersTheManualOne)
{
    helpertest::HelperDouble helper;
    helper.Behave(R"({"run": "dpkg: error processing archive"})");
    const std::string package = "package bytes";
    Serve("tolva.deb", package);
    auto window = Window();
    ASSERT_TRUE(window->Init());
    ASSERT_TRUE(PumpMessages(30000, [&] { return window->GetPanel().GetQuitButton().isVisible(); }));
    EXPECT_EQ(window->GetPanel().GetMessage(), "Install failed.");
    EXPECT_TRUE(window->GetPanel().GetLaunchInstallerButton().isVisible());
    EXPECT_FALSE(window->GetPanel().GetProgressBar().isVisible());
    EXPECT_FALSE(window->IsCloseRequested());
    PumpMessages(300);
    EXPECT_FALSE(window->IsCloseRequested()) << "the window waits for the user";

    // "Launch Installer": the opener gets the kept installer; its success completes the update.
    FakeOpener(0);
    window->GetPanel().GetLaunchInstallerButton().triggerClick();
    ASSERT_TRUE(PumpMessages(30000, [&] { return window->IsCloseRequested(); }));
    EXPECT_TRUE(window->ShouldRelaunch());
    EXPECT_EQ(updatertest::ReadFile(mTools / "opened"), fs::absolute(Downloads() + "/tolva.deb").string() + "\n");
    // The silent installation was launched once only.
    std::size_t runs = 0;
    for (const helpertest::Tree& entry : helper.Log())
        runs += entry.get<std::string>("message", "").rfind("run ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(runs, 1u);
}

TEST_F(UpdaterWindowTest, QuitButtonAsksToQuitWithoutRelaunch)
{
    helpertest::HelperDouble helper;
    helper.Behave(R"({"run": "no"})");
    Serve("tolva.deb", "package bytes");
    auto window = Window();
    ASSERT_TRUE(window->Init());
    ASSERT_TRUE(PumpMessages(30000, [&] { return window->GetPanel().GetQuitButton().isVisible(); }));
    const int before = window->mQuits;
    window->GetPanel().GetQuitButton().triggerClick();
    ASSERT_TRUE(PumpMessages(2000, [&] { return window->mQuits > before; }));
    EXPECT_FALSE(window->ShouldRelaunch());
}
