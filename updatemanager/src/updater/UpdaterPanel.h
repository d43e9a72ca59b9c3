#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Corvane {
namespace Updater {

// The updater window's content: a message, a progress bar, and the two buttons of the manual
// installation ("Launch Installer", "Quit"), shown instead of the bar only when asked.
class UpdaterPanel : public juce::Component, public juce::Button::Listener
{
public:
    UpdaterPanel(const juce::String& inName, std::function<void()> inOnLaunchInstaller, std::function<void()> inOnQuit);
    ~UpdaterPanel() override;

    void SetMessage(const juce::String& inText);
    // A fraction from 0 to 1; a negative value shows an empty bar.
    void SetProgress(double inValue) { mProgress = inValue; }
    void ShowManualInstall(bool inShow);

    juce::String GetMessage() const { return mMessageLabel.getText(); }
    double GetProgress() const { return mProgress; }

    void resized() override;
    void buttonClicked(juce::Button* inButton) override;

    juce::Label& GetMessageLabel() { return mMessageLabel; }
    juce::ProgressBar& GetProgressBar() { return mProgressBar; }
    juce::TextButton& GetLaunchInstallerButton() { return mLaunchInstallerButton; }
    juce::TextButton& GetQuitButton() { return mQuitButton; }

private:
    double mProgress = 0.0;
    juce::Label mMessageLabel{"message", {}};
    juce::ProgressBar mProgressBar{mProgress};
    juce::TextButton mLaunchInstallerButton{"Launch Installer"};
    juce::TextButton mQuitButton{"Quit"};
    std::function<void()> mOnLaunchInstaller;
    std::function<void()> mOnQuit;
};

} // namespace Updater
} // namespace Corvane
