/*
 * Lays out the updater window's content and passes clicks on its two buttons to the callbacks
 * given at construction. The progress bar and the buttons take turns in the same strip, and
 * ShowManualInstall decides which of them is seen. Layout and clicks run inside GuardCallback.
 */
#include "updatemanager/src/updater/UpdaterPanel.h"

#include "updatemanager/src/updater/CallbackGuard.h"

#include <algorithm>
#include <utility>

namespace Corvane {
namespace Updater {

UpdaterPanel::UpdaterPanel(const juce::String& inName, std::function<void()> inOnLaunchInstaller,
                           std::function<void()> inOnQuit)
    : juce::Component(inName)
    , mOnLaunchInstaller(std::move(inOnLaunchInstaller))
    , mOnQuit(std::move(inOnQuit))
{
    mMessageLabel.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(mMessageLabel);
    addAndMakeVisible(mProgressBar);
    // addChildComponent adds the buttons without showing them, so they stay hidden until
    // ShowManualInstall(true).
    addChildComponent(mLaunchInstallerButton);
    addChildComponent(mQuitButton);
    mLaunchInstallerButton.addListener(this);
    mQuitButton.addListener(this);
}

UpdaterPanel::~UpdaterPanel()
{
    mLaunchInstallerButton.removeListener(this);
    mQuitButton.removeListener(this);
}

void UpdaterPanel::SetMessage(const juce::String& inText)
{
    mMessageLabel.setText(inText, juce::sendNotificationAsync);
}

void UpdaterPanel::ShowManualInstall(bool inShow)
{
    mProgressBar.setVisible(!inShow);
    mLaunchInstallerButton.setVisible(inShow);
    mQuitButton.setVisible(inShow);
}

void UpdaterPanel::resized()
{
    GuardCallback("UpdaterPanel::resized", [this] {
        const int w = getWidth();
        const int h = getHeight();
        mMessageLabel.setBounds(0, 0, w, h / 2);
        // At 300 by 100 the bar is min(50, 30) = 30 high and covers y 45 to 75; the buttons start
        // at x 20 and 170 and also end at y 75.
        const int bar = std::min(h / 2, 30);
        mProgressBar.setBounds(10, 3 * h / 4 - bar, w - 20, bar);
        mLaunchInstallerButton.setBounds(w / 4 - 55, 3 * h / 4 - 24, 110, 24);
        mQuitButton.setBounds(3 * w / 4 - 55, 3 * h / 4 - 24, 110, 24);
    });
}

void UpdaterPanel::buttonClicked(juce::Button* inButton)
{
    GuardCallback("UpdaterPanel::buttonClicked", [this, inButton] {
        // An empty std::function throws when called, so an unset callback makes its button do
        // nothing.
        if (inButton == &mLaunchInstallerButton && mOnLaunchInstaller)
            mOnLaunchInstaller();
        else if (inButton == &mQuitButton && mOnQuit)
            mOnQuit();
    });
}

} // namespace Updater
} // namespace Corvane
