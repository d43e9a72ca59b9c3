/*
 * Runs one product through download and installation and shows the progress. Init registers the
 * product, starts the download and then the timer; each tick advances the engine and polls the
 * status, while product events reach OnStatus, which holds the main decisions. mInstallerLaunched
 * splits the run in two: an error before it ends the run, an error after it offers the manual
 * installation. A failure that ends the run sets mCloseRequested, and the next tick turns that
 * into a quit. Terminate has to run before the members go, which the destructor sees to.
 */
#include "updatemanager/src/updater/UpdaterWindow.h"

#include "updatemanager/src/updater/CallbackGuard.h"

#include <chrono>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace Corvane {
namespace Updater {

namespace UM = UpdateManager;

namespace {

constexpr const char* kDownloading = "Downloading latest version...";
constexpr const char* kInstalling = "Install in progress...";
constexpr const char* kUpdateFailed = "Update failed.";
constexpr const char* kInstallFailed = "Install failed.";
constexpr const char* kInstallerOpened =
    "Installer opened: start the product again once it is done. The package stays in Downloads.";

} // namespace

UpdaterWindow::SecondaryWindow::SecondaryWindow(const juce::String& inTitle, bool inOnDesktop)
    : juce::DocumentWindow(inTitle, juce::Colours::white, juce::DocumentWindow::allButtons, inOnDesktop)
{
}

// Closing this window only hides it, while closing the main one asks the application to quit.
void UpdaterWindow::SecondaryWindow::closeButtonPressed()
{
    GuardCallback("SecondaryWindow::closeButtonPressed", [this] { setVisible(false); });
}

// The panel's callbacks capture this before the later members are built; they run on button
// clicks, by which time construction is over. An empty inServer selects kProdServer.
UpdaterWindow::UpdaterWindow(const std::string& inSku, const std::string& inServer, bool inOnDesktop)
    : juce::DocumentWindow("Auto Update", juce::Colours::lightgrey, juce::DocumentWindow::closeButton, inOnDesktop)
    , mPanel(
          "main", [this] { LaunchManualInstall(); }, [this] { closeButtonPressed(); })
    , mLogWindow("Log window", inOnDesktop)
    , mUpdateManager("", inServer.empty() ? std::string(UM::kProdServer) : inServer, UM::UpdateManager::kNativePlatform,
                     UM::UpdateManager::DownloadMode::kParallel)
    , mProductKey(inSku, UM::ProductType::kSoft)
{
}

UpdaterWindow::~UpdaterWindow()
{
    // Stops the timer and the events first, so that neither can reach a half-destroyed window. A
    // virtual call in a destructor runs this class's Terminate, not an override's.
    Terminate();
    // mPanel is a member and is destroyed before the DocumentWindow base, so the base has to let
    // go of it here.
    clearContentComponent();
}

bool UpdaterWindow::Init()
{
    mPanel.setBounds(0, 0, kWidth, kHeight);
    mPauseCount = 0;
    // Any version the server publishes counts as newer than "0.0".
    mUpdateManager.AddProduct(mProductKey, "0.0");
    mUpdateManager.UM::EventSource<UM::ProductChangedEvent>::AddListener(this);
    // The returns below that give false leave the listener registered; this flag tells Terminate
    // to remove it, and only once.
    mListening = true;

    const auto product = mUpdateManager.GetProductOptional(mProductKey);
    if (!product)
        return false;
    const UM::Installer& installer = product->get().mInstaller;
    const UM::ProductDescription& description = product->get().mDescription;
    const UM::UpdateStatus status = installer.GetStatus();
    if (status == UM::kUnknown || status == UM::kOsNotSupported || status == UM::kError)
        return false;
    // A package an earlier run left in Downloads (a manual install keeps it) is installed as it is
    // when it is the server's latest release byte for byte; anything else is downloaded again
    // from the first byte.
    const bool kept = status == UM::kInstallerAvailable &&
                      installer.HoldsRelease(static_cast<std::int64_t>(description.mSize), description.mChecksum);
    if (!kept && !mUpdateManager.LaunchDownload(mProductKey, UM::UpdateManager::kRestart))
        return false;

    mPanel.SetMessage(kDownloading);
    if (isOnDesktop())
    {
        setUsingNativeTitleBar(true);
        centreWithSize(kWidth, kHeight);
        setVisible(true);
    }
    setContentNonOwned(&mPanel, true);
    if (isOnDesktop())
    {
        toFront(true);
        setAlwaysOnTop(true);
    }
    // No download runs for a kept package, so the installation is launched by this direct call
    // instead of waiting for an event.
    if (kept)
        OnStatus();
    startTimer(kTimerMs);
    return true;
}

void UpdaterWindow::Terminate()
{
    stopTimer();
    if (mListening)
        mUpdateManager.UM::EventSource<UM::ProductChangedEvent>::RemoveListener(this);
    mListening = false;
}

void UpdaterWindow::ProductNotFound()
{
    std::cout << "Error: Product " << mProductKey.mSku << " not found" << std::flush;
    mPanel.SetMessage(kUpdateFailed);
    mCloseRequested = true;
}

void UpdaterWindow::notify(const UM::ProductChangedEvent&)
{
    GuardCallback("UpdaterWindow::notify", [this] { OnStatus(); });
}

void UpdaterWindow::OnStatus()
{
    try
    {
        const UM::ProductModel& product = mUpdateManager.GetProduct(mProductKey);
        const UM::UpdateStatus status = product.mInstaller.GetStatus();
        switch (status)
        {
        case UM::kUpdateNeeded:
        case UM::kDownloadInProgress:
            mPauseCount = 0;
            mPanel.SetMessage(kDownloading);
            mPanel.SetProgress(product.mDownloader->mProgress.load());
            break;
        case UM::kDownloadPaused:
        {
            // The old value is tested: 0 to 4 resume the download, and the sixth pause in a row
            // finds 5 and gives up. An event for a needed or running download sets the count back
            // to 0.
            const int pauses = mPauseCount++;
            if (pauses >= kMaxPauses)
            {
                mPanel.SetProgress(0.0);
                mPanel.SetMessage(kUpdateFailed);
                mCloseRequested = true;
                break;
            }
            mUpdateManager.LaunchDownload(mProductKey, 0);
            // Spaces the retries out; five resumes in a row hold the calling thread for about a
            // second in total.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            break;
        }
        case UM::kDownloadError:
        case UM::kError:
            mPanel.SetProgress(0.0);
            if (mInstallerLaunched)
            {
                mPanel.SetMessage(kInstallFailed);
                mPanel.ShowManualInstall(true);
            }
            else
            {
                mPanel.SetMessage(kUpdateFailed);
                mCloseRequested = true;
            }
            break;
        case UM::kInstallerAvailable:
            if (!mInstallerLaunched)
            {
                // Set before the call, so that an event raised while LaunchInstall runs cannot
                // launch a second installation, and an error from it leads to the manual buttons.
                mInstallerLaunched = true;
                mUpdateManager.LaunchInstall(mProductKey, true, "", "");
                mPanel.SetMessage(kInstalling);
                mPanel.SetProgress(-1.0);
            }
            else if (mManualInstallLaunched)
            {
                // Back from the desktop's installer, which may still be reading the package: it
                // stays in place, and the product is not started again while that installer may
                // be replacing it.
                mPanel.SetMessage(kInstallerOpened);
                mPanel.SetProgress(0.0);
            }
            break;
        case UM::kInstallInProgress:
        {
            mPanel.SetMessage(kInstalling);
            const double progress = product.mInstaller.GetProgress();
            // A negative value is not passed on, so the bar keeps what it showed, such as the -1
            // set at launch.
            if (progress >= 0.0)
                mPanel.SetProgress(progress);
            break;
        }
        case UM::kInstallComplete:
            mUpdateManager.CancelDownload(mProductKey);
            // The only place that sets this flag, so a run that ends in another status asks for no
            // relaunch.
            mShouldRelaunch = true;
            mCloseRequested = true;
            closeButtonPressed();
            break;
        default:
            std::cout << "Update status not handled: " << static_cast<int>(status) << std::flush;
            break;
        }
    }
    catch (const std::out_of_range&)
    {
        ProductNotFound();
    }
}

void UpdaterWindow::timerCallback()
{
    GuardCallback("UpdaterWindow::timerCallback", [this] {
        mUpdateManager.ProcessState();
        mUpdateManager.ProcessCompletedInstallers();
        try
        {
            const UM::ProductModel& product = mUpdateManager.GetProduct(mProductKey);
            switch (product.mInstaller.GetStatus())
            {
            case UM::kDownloadInProgress:
                mPanel.SetProgress(product.mDownloader->mProgress.load());
                break;
            case UM::kDownloadError:
            case UM::kError:
                // Polling repeats the error handling of OnStatus, so an error is acted on even if
                // no event came with it.
                if (mInstallerLaunched)
                {
                    mPanel.SetMessage(kInstallFailed);
                    mPanel.ShowManualInstall(true);
                }
                else
                {
                    mCloseRequested = true;
                }
                break;
            case UM::kInstallInProgress:
            {
                const double progress = product.mInstaller.GetProgress();
                if (progress >= 0.0)
                    mPanel.SetProgress(progress);
                break;
            }
            default:
                break;
            }
        }
        catch (const std::out_of_range&)
        {
            ProductNotFound();
        }
        if (mCloseRequested)
            closeButtonPressed();
    });
}

void UpdaterWindow::LaunchManualInstall()
{
    mUpdateManager.Update(mProductKey);
    // Passes false where the silent installation passes true. The window gives up its place on top
    // only when the launch is accepted; a refused one leaves the buttons as they were.
    if (mUpdateManager.LaunchInstall(mProductKey, false, "", ""))
    {
        mManualInstallLaunched = true;
        setAlwaysOnTop(false); // the opened installer may come to the front
    }
}

void UpdaterWindow::closeButtonPressed()
{
    GuardCallback("UpdaterWindow::closeButtonPressed", [] {
        // With no JUCE application running there is nothing to quit, and the call does nothing.
        if (juce::JUCEApplicationBase::getInstance())
            juce::JUCEApplicationBase::quit();
    });
}

} // namespace Updater
} // namespace Corvane
