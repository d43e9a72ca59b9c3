#pragma once

#include "updatemanager/src/updater/UpdaterWindow.h"
#include "updatemanager/src/updater/lookandfeel/UpdaterLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace Updater {

// The updater's application object: reads the command line, opens the update window and, when
// the framework has ended it, tells main whether to start the product again. Without a display
// or a home folder (Preconditions.h) it says so on standard error and ends with status 1 before
// asking the server anything.
class JUCEUpdaterApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Updater"; }
    const juce::String getApplicationVersion() override { return "1.4.2.306"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String& inCommandLine) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String&) override {}

    // Read by main after the message loop ended.
    static std::vector<std::string> sRelaunchCommandLine;
    static bool sShouldRelaunch;

private:
    std::unique_ptr<UpdaterWindow> mWindow;
    std::unique_ptr<UpdaterLookAndFeel> mLookAndFeel;
};

juce::JUCEApplicationBase* CreateUpdaterApplication();

// The whole program: the message loop, then the relaunch or the logger's teardown.
int RunUpdater(int inArgc, char* inArgv[]);

} // namespace Updater
} // namespace Corvane
