// The update window off the desktop, driven by its own timer through the message loop, against
// the local update server and the install-helper double.
#include "updatemanager/src/updater/UpdaterWindow.h"

#include "interprocess/tests/HelperDouble.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "updatemanager/src/resources/InstallThread.h"
#include "updatemanager/tests/FakeOpener.h"
#include "updatemanager/tests/FixtureServer.h"
#include "updatemanager/tests/LogCapture.h"
#include "updatemanager/tests/TestPayloads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace Window_test {

namespace UM = Corvane::UpdateManager;
namespace fs = std::filesystem;
using Corvane::Updater::UpdaterWindow;
using testsupport::gui::PumpMessages;
using updatertest::FixtureServer;

using updatertest::Md5;
using updatertest::ZipBytes;

namespace {

// Counts the quit requests instead of asking an application to quit, and the timer's ticks.
class TestWindow : public UpdaterWindow
{
public:
    using UpdaterWindow::UpdaterWindow;
    // Does not call the base class, so a quit request leaves the test's message loop running and
    // the window open for inspection. The panel's Quit button ends up here as well.
    void closeButtonPressed() override { ++mQuits; }
    void timerCallback() override
    {
        // The base tick runs before the count goes up, so mTicks counts finished ticks: a rise of
        // 5 means that the window looked at its state at least that often.
        UpdaterWindow::timerCallback();
        ++mTicks;
    }
    int mQuits = 0;
    int mTicks = 0;
};

// Gives each test its own server and home folder. A test sets the scene with Serve and perhaps
// Keep, creates a window, calls Init and then pumps messages until the window reaches the state it
// waits for.
class UpdaterWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* home = std::getenv("HOME");
        mOldHome = home ? home : "";
        // Must happen before a window is created: the updater's folder is looked up under the home
        // folder, and the tests would otherwise work in the real Downloads.
        setenv("HOME", mHome.Path().c_str(), 1);
    }
    void TearDown() override
    {
        setenv("HOME", mOldHome.c_str(), 1);
        // The install thread is a single shared instance. Deleting it here keeps one test's thread
        // from carrying over into the next; the window, a local of the test body, is already gone
        // by then.
        UM::InstallThread::deleteInstance();
    }

    // The product "tolva" with an installer of that name and bytes; the download may be faulty.
    void Serve(const std::string& inName, const std::string& inBytes, const std::string& inFaults = "[]")
    {
        // The size and checksum in the answer are computed from the intended bytes. A faulty
        // transfer or a differing kept file therefore disagrees with the announced release, while
        // a clean transfer agrees. inFaults is pasted in as a JSON array, and the default means no
        // faults.
        mServer.AddFile(inName, inBytes);
        mServer.SetScenario(R"({"faults": )" + inFaults + R"(, "routes": {"/api/resources/soft/tolva/linux/latest":
            {"json": {"resources": [{"product_sku": "tolva", "version": "2.0", "resources_site_link": "x",
             "permalink": ")" + mServer.Url("/dl/" + inName) +
                            R"(", "size": )" + std::to_string(inBytes.size()) + R"(, "checksum": ")" +
                            Md5(inBytes) + R"("}]}}}})");
    }

    std::unique_ptr<TestWindow> Window()
    {
        // The window is only constructed; the test calls Init itself, so it can prepare files
        // first and check the result.
        return std::make_unique<TestWindow>("tolva", mServer.BaseUrl(), false);
    }

    // The updater's own folder under the user's Downloads, where its packages lie.
    std::string Downloads() const { return mHome / "Downloads/Corvane updates"; }

    // A package and its confirm file left in Downloads by an earlier run.
    void Keep(const std::string& inName, const std::string& inBytes, const std::string& inConfirmedChecksum) const
    {
        // The confirm file is written by the updater's own Installer, so its format is the one the
        // updater reads. The checksum is passed apart from the bytes, which lets a test store a
        // confirm file that contradicts its package. A failed ASSERT leaves only this helper, not
        // the calling test.
        fs::create_directories(Downloads());
        const std::string file = Downloads() + "/" + inName;
        updatertest::WriteFile(file, inBytes);
        UM::Installer installer(UM::ProductKey("tolva", UM::ProductType::kSoft), "u", file, "", UM::kUnknown);
        ASSERT_TRUE(installer.ConfirmDownload(inConfirmedChecksum, ""));
    }

    std::size_t Downloaded(const std::string& inName) const
    {
        // Counts over the server's whole log, so the number keeps growing when one test opens
        // several windows.
        std::size_t count = 0;
        for (const auto& request : mServer.Requests())
            count += request.get<std::string>("path", "") == "/dl/" + inName ? 1 : 0;
        return count;
    }

    // The MD5 of every package the helper was asked to install, in order.
    static std::vector<std::string> Installed(const helpertest::HelperDouble& inHelper)
    {
        // rfind with position 0 is a prefix test: only entries whose message begins with "run "
        // are installations, and the helper's other messages are skipped.
        std::vector<std::string> checksums;
        for (const helpertest::Tree& entry : inHelper.Log())
            if (entry.get<std::string>("message", "").rfind("run ", 0) == 0)
                checksums.push_back(entry.get<std::string>("md5", ""));
        return checksums;
    }

    FixtureServer mServer;
    // Removed only after TearDown has pointed HOME back to its old value.
    testsupport::TempDir mHome;
    std::string mOldHome;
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
    // Replaces the answer set by Serve. The size 5 and the checksum are right for "bytes", so the
    // link is the one thing that can stop the download: its last part, "..", cannot serve as a
    // file name.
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
    // Written without a confirm file, unlike a package left by Keep. Were these 5 bytes kept as
    // the start of the download, the result would not match the announced checksum and the
    // relaunch below would not come.
    updatertest::WriteFile(Downloads() + "/tolva.zip", "stale");

    auto window = Window();
    ASSERT_TRUE(window->Init());
    EXPECT_EQ(window->GetPanel().GetMessage(), "Downloading latest version...");
    EXPECT_EQ(window->getContentComponent(), &window->GetPanel());
    EXPECT_TRUE(window->isTimerRunning());

    // The window's timer moves the update along, and it only fires while messages are pumped, so
    // the download, the unpacking and the clean-up all happen within this wait.
    ASSERT_TRUE(PumpMessages(30000, [&] { return window->IsCloseRequested(); }));
    EXPECT_TRUE(window->ShouldRelaunch());
    EXPECT_GE(window->mQuits, 1);
    EXPECT_EQ(updatertest::ReadFile(Downloads() + "/Tolva/readme.txt"), "version 2.0");
    // The installer and its confirm file are gone.
    EXPECT_FALSE(fs::exists(Downloads() + "/tolva.zip"));
    EXPECT_FALSE(fs::exists(Downloads() + "/tolva.zip.confirm"));
    // The first request must be the query for the latest release, with the SKU and the platform in
    // its path; the file is fetched only after it.
    EXPECT_EQ(mServer.Requests().front().get<std::string>("path"), "/api/resources/soft/tolva/linux/latest");
}

TEST_F(UpdaterWindowTest, FailedDownloadEndsWithoutRelaunch)
{
    // A changed byte leaves the length as announced, so the size alone cannot give the damage
    // away.
    Serve("tolva.zip", ZipBytes("Tolva/readme.txt", "version 2.0"), R"([{"path": "/dl/tolva.zip", "flip_byte": 3}])");
    auto window = Window();
    ASSERT_TRUE(window->Init());
    ASSERT_TRUE(PumpMessages(30000, [&] { return window->IsCloseRequested(); }));
    EXPECT_EQ(window->GetPanel().GetMessage(), "Update failed.");
    EXPECT_DOUBLE_EQ(window->GetPanel().GetProgress(), 0.0);
    EXPECT_FALSE(window->ShouldRelaunch());
    // Nothing may be unpacked from a download that failed.
    EXPECT_FALSE(fs::exists(Downloads() + "/Tolva"));
}

TEST_F(UpdaterWindowTest, FivePausesAreResumedTheSixthEndsTheUpdate)
{
    // The archive has to be much longer than six broken requests can bring, or the download would
    // complete: at about 1000 bytes each they deliver some 6000.
    const std::string zip = ZipBytes("Tolva/readme.txt", std::string(20000, 'x') + updatertest::PatternBytes(60000));
    // Every request breaks off after a few more bytes.
    Serve("tolva.zip", zip, R"([{"path": "/dl/tolva.zip", "drop_after": 1000}])");
    auto window = Window();
    ASSERT_TRUE(window->Init());
    ASSERT_TRUE(PumpMessages(60000, [&] { return window->IsCloseRequested(); }));
    EXPECT_EQ(window->GetPanel().GetMessage(), "Update failed.");
    EXPECT_FALSE(window->ShouldRelaunch());
    std::size_t downloads = 0;
    // Seven entries are one query for the release plus six downloads, the first attempt and five
    // resumes. The window can give up before the server has logged the last request, so the log is
    // waited for.
    for (const auto& request : mServer.WaitForLog(7))
        downloads += request.get<std::string>("path", "") == "/dl/tolva.zip" ? 1 : 0;
    EXPECT_EQ(downloads, 6u);
}

TEST_F(UpdaterWindowTest, FailedSilentInstallOffersTheManualOne)
{
    helpertest::HelperDouble helper;
    // Makes the helper answer the run request with an error, which turns the silent installation
    // into a failure.
    helper.Behave(R"({"run": "dpkg: error processing archive"})");
    const std::string package = "package bytes";
    // The file name picks the road: a .deb goes to the install helper, while the .zip of the
    // earlier tests is unpacked into Downloads.
    Serve("tolva.deb", package);
    auto window = Window();
    ASSERT_TRUE(window->Init());
    // The Quit button appears together with the manual install offer, so its visibility marks the
    // end of the failed silent attempt.
    ASSERT_TRUE(PumpMessages(30000, [&] { return window->GetPanel().GetQuitButton().isVisible(); }));
    EXPECT_EQ(window->GetPanel().GetMessage(), "Install failed.");
    EXPECT_TRUE(window->GetPanel().GetLaunchInstallerButton().isVisible());
    EXPECT_FALSE(window->GetPanel().GetProgressBar().isVisible());
    EXPECT_FALSE(window->IsCloseRequested());
    // Each tick looks at the state again: several of them leave the window waiting.
    const int ticks = window->mTicks;
    ASSERT_TRUE(PumpMessages(5000, [&] { return window->mTicks >= ticks + 5; }));
    EXPECT_FALSE(window->IsCloseRequested()) << "the window waits for the user";
    EXPECT_EQ(window->mQuits, 0);

    // "Launch Installer": the desktop's opener gets the kept installer and returns at once; the
    // installer it starts reads the package a second later.
    const juce::String opened =
        "Installer opened: start the product again once it is done. The package stays in Downloads.";
    // The second pass shows that the first left everything needed for another launch: the package,
    // its confirm file and a working button.
    for (int launch = 1; launch <= 2; ++launch)
    {
        updatertest::FakeOpener opener(0, 1.0);
        window->GetPanel().GetLaunchInstallerButton().triggerClick();
        const UM::Installer& installer = window->GetUpdateManager().GetProduct(window->GetProductKey()).mInstaller;
        // All three conditions are needed. In the second pass the status and the message may still
        // be those of the first, and only the opener's file shows that this click arrived.
        ASSERT_TRUE(PumpMessages(30000, [&] {
            return fs::exists(opener.OpenedPath()) && installer.GetStatus() == UM::kInstallerAvailable &&
                   window->GetPanel().GetMessage() == opened;
        })) << launch;
        EXPECT_EQ(updatertest::ReadFile(opener.OpenedPath()), fs::absolute(Downloads() + "/tolva.deb").string() + "\n");
        // A wait of 0 merely asks whether the package has been read. The waiting is left to
        // PumpMessages, so the window keeps ticking meanwhile and would have its chance to delete
        // the package too early.
        ASSERT_TRUE(PumpMessages(10000, [&] { return opener.WaitForReader(std::chrono::milliseconds(0)); }));
        // The package outlived the opener; the window waits for the user and starts nothing.
        EXPECT_EQ(updatertest::ReadFile(opener.ReadPath()), package) << launch;
        EXPECT_TRUE(fs::exists(Downloads() + "/tolva.deb.confirm"));
        EXPECT_EQ(installer.GetStatus(), UM::kInstallerAvailable);
        EXPECT_TRUE(window->GetPanel().GetLaunchInstallerButton().isVisible());
        EXPECT_FALSE(window->IsCloseRequested());
        EXPECT_FALSE(window->ShouldRelaunch());
        EXPECT_EQ(window->mQuits, 0);
    }
    // The silent installation was launched once only.
    std::size_t runs = 0;
    // The manual launches go through the opener, so after two of them the helper's log must still
    // hold just the one failed run.
    for (const helpertest::Tree& entry : helper.Log())
        runs += entry.get<std::string>("message", "").rfind("run ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(runs, 1u);

    window->GetPanel().GetQuitButton().triggerClick();
    ASSERT_TRUE(PumpMessages(2000, [&] { return window->mQuits > 0; }));
    EXPECT_FALSE(window->ShouldRelaunch());
    // Quitting keeps the package, since an installer opened from it may still need the file.
    EXPECT_TRUE(fs::exists(Downloads() + "/tolva.deb"));
}

TEST_F(UpdaterWindowTest, KeptPackageOfTheLatestReleaseIsInstalledWithoutADownload)
{
    helpertest::HelperDouble helper;
    const std::string package = "package 2.0";
    Serve("tolva.deb", package);
    // Bytes and confirmed checksum both match the release on offer, the condition for using a kept
    // package.
    Keep("tolva.deb", package, Md5(package));

    auto window = Window();
    ASSERT_TRUE(window->Init());
    // Init itself chooses between download and installation, so the message is right before the
    // first message is pumped.
    EXPECT_EQ(window->GetPanel().GetMessage(), "Install in progress...");
    ASSERT_TRUE(PumpMessages(30000, [&] { return window->IsCloseRequested(); }));
    EXPECT_TRUE(window->ShouldRelaunch());
    EXPECT_EQ(Downloaded("tolva.deb"), 0u);
    EXPECT_EQ(Installed(helper), std::vector<std::string>{Md5(package)});
    // A successful silent installation removes the package and its confirm file, whereas a failed
    // one keeps them for the manual launch.
    EXPECT_FALSE(fs::exists(Downloads() + "/tolva.deb"));
    EXPECT_FALSE(fs::exists(Downloads() + "/tolva.deb.confirm"));
}

TEST_F(UpdaterWindowTest, KeptPackageThatIsNotTheLatestReleaseIsDownloadedAgain)
{
    helpertest::HelperDouble helper;
    const std::string package = "package 2.0";
    // Each row breaks the match in another way. The second keeps the size of 11 bytes and the
    // right confirm file, so only hashing the file itself reveals the change. The third has the
    // right bytes but a confirm file that disagrees, and the fourth has the right confirm file but
    // 12 bytes.
    const struct
    {
        const char* mCase;
        std::string mKept;
        std::string mConfirmed;
    } cases[] = {
        {"an earlier release with its own confirm file", "package 1.0", Md5("package 1.0")},
        {"changed since its download, of the same size", "packagE 2.0", Md5(package)},
        {"a confirm file of another download", package, Md5("another package")},
        {"a longer file confirmed as the release", package + "!", Md5(package)},
    };
    // Both totals run across the rows, because the logs of the server and of the helper keep
    // growing.
    std::size_t downloads = 0;
    std::vector<std::string> installed;
    for (const auto& c : cases)
    {
        Serve("tolva.deb", package);
        // Stored anew for each row, as the installation of the row before has removed the package
        // and its confirm file.
        Keep("tolva.deb", c.mKept, c.mConfirmed);
        auto window = Window();
        ASSERT_TRUE(window->Init()) << c.mCase;
        EXPECT_EQ(window->GetPanel().GetMessage(), "Downloading latest version...") << c.mCase;
        ASSERT_TRUE(PumpMessages(30000, [&] { return window->IsCloseRequested(); })) << c.mCase;
        EXPECT_TRUE(window->ShouldRelaunch()) << c.mCase;
        // Exactly one more download per row, so 1 to 4. In the third row the kept bytes equal the
        // release, and only this count tells a fresh download from a reused file.
        EXPECT_EQ(Downloaded("tolva.deb"), ++downloads) << c.mCase;
        // Only the server's bytes reach the helper.
        installed.push_back(Md5(package));
        EXPECT_EQ(Installed(helper), installed) << c.mCase;
    }
}

TEST_F(UpdaterWindowTest, QuitButtonAsksToQuitWithoutRelaunch)
{
    helpertest::HelperDouble helper;
    helper.Behave(R"({"run": "no"})");
    Serve("tolva.deb", "package bytes");
    auto window = Window();
    ASSERT_TRUE(window->Init());
    ASSERT_TRUE(PumpMessages(30000, [&] { return window->GetPanel().GetQuitButton().isVisible(); }));
    // Taken before the click, so that an earlier quit request cannot satisfy the wait below.
    const int before = window->mQuits;
    window->GetPanel().GetQuitButton().triggerClick();
    ASSERT_TRUE(PumpMessages(2000, [&] { return window->mQuits > before; }));
    EXPECT_FALSE(window->ShouldRelaunch());
}

} // namespace Window_test
} // namespace
