#pragma once

#include "updatemanager/src/EventSource.h"
#include "updatemanager/src/UpdateManager.h"
#include "updatemanager/src/updater/UpdaterPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Corvane {
namespace Updater {

// The updater's only window. It owns the update engine for one product, drives it from a 50 ms
// timer, launches the silent installation as soon as the installer is there, resumes paused
// downloads, offers a manual installation when the silent one fails, and asks the application
// to quit when it is done (with a relaunch after a completed installation). A manual installation
// hands the package to the desktop, which does not say when its installer ends: the window then
// stays, keeps the package and relaunches nothing.
class UpdaterWindow : public juce::DocumentWindow,
                      public UpdateManager::IEventListener<UpdateManager::ProductChangedEvent>,
                      public juce::Timer
{
public:
    // A second window, made hidden; nothing in the updater shows it.
    class SecondaryWindow : public juce::DocumentWindow
    {
    public:
        SecondaryWindow(const juce::String& inTitle, bool inOnDesktop);
        void closeButtonPressed() override;
    };

    static constexpr int kTimerMs = 50;
    static constexpr int kMaxPauses = 5;
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 100;

    // inOnDesktop false keeps both windows off the desktop (tests without a display).
    UpdaterWindow(const std::string& inSku, const std::string& inServer, bool inOnDesktop = true);
    ~UpdaterWindow() override;

    // Asks the server about the product and starts its download, or its installation when the
    // package in Downloads is already the latest release. False when there is nothing to
    // download (unknown product, no usable version, system not supported, download refused): the
    // program then ends with status 1 without showing the window.
    virtual bool Init();
    virtual void Terminate();

    void closeButtonPressed() override;
    void notify(const UpdateManager::ProductChangedEvent& inEvent) override;
    void timerCallback() override;
    void LaunchManualInstall();

    bool ShouldRelaunch() const { return mShouldRelaunch; }
    bool IsCloseRequested() const { return mCloseRequested; }
    UpdaterPanel& GetPanel() { return mPanel; }
    UpdateManager::UpdateManager& GetUpdateManager() { return mUpdateManager; }
    const UpdateManager::ProductKey& GetProductKey() const { return mProductKey; }

private:
    void OnStatus();
    void ProductNotFound();

    UpdaterPanel mPanel;
    SecondaryWindow mLogWindow;
    UpdateManager::UpdateManager mUpdateManager;
    bool mCloseRequested = false;
    UpdateManager::ProductKey mProductKey;
    bool mShouldRelaunch = false;
    bool mInstallerLaunched = false;
    bool mManualInstallLaunched = false;
    int mPauseCount = 0;
    bool mListening = false;
};

} // namespace Updater
} // namespace Corvane
