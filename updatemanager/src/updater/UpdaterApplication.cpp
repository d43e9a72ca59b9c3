#include "updatemanager/src/updater/UpdaterApplication.h"

#include "basictools/logger/CLog.h"
#include "updatemanager/src/updater/CallbackGuard.h"
#include "updatemanager/src/updater/CommandLine.h"
#include "updatemanager/src/updater/Preconditions.h"

#include <iostream>

namespace Corvane {
namespace Updater {

namespace {

// The updater's log goes to standard output, one flushed line at a time.
class StandardOutputSink : public CLog::Output
{
public:
    void Write(const std::string& inLine) override { std::cout << inLine << std::flush; }
};

void StopLogger()
{
    CSingleton<CLog>::getInstance()->mOutput.store(nullptr);
    CSingleton<CLog>::deleteInstance();
}

} // namespace

std::vector<std::string> JUCEUpdaterApplication::sRelaunchCommandLine;
bool JUCEUpdaterApplication::sShouldRelaunch = false;

void JUCEUpdaterApplication::initialise(const juce::String&)
{
    bool settled = false;
    GuardCallback("JUCEUpdaterApplication::initialise", [this, &settled] {
        std::vector<std::string> arguments;
        for (const juce::String& argument : getCommandLineParameterArray())
            arguments.push_back(argument.toStdString());
        const CommandLine commandLine = ParseCommandLine(arguments);
        sRelaunchCommandLine = commandLine.mRelaunch;
        if (!commandLine.mValid)
        {
            std::cout << UsageText() << std::flush;
            return;
        }
        const std::string missing = PrepareToRun();
        if (!missing.empty())
        {
            std::cerr << missing << std::endl;
            return;
        }

        mLookAndFeel = std::make_unique<UpdaterLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel(mLookAndFeel.get());
        mWindow.reset();
        mWindow = std::make_unique<UpdaterWindow>(commandLine.mSku, commandLine.mServer);
        // Without anything to download the program ends before its window shows.
        settled = mWindow->Init();
    });
    if (!settled)
    {
        mWindow.reset();
        setApplicationReturnValue(1);
        quit();
    }
}

void JUCEUpdaterApplication::shutdown()
{
    GuardCallback("JUCEUpdaterApplication::shutdown", [this] {
        if (mWindow)
        {
            sShouldRelaunch = mWindow->ShouldRelaunch();
            mWindow.reset();
        }
    });
    // Only a run that set it: the first use of the desktop connects to the X server and starts the
    // desktop's settings reader, which a run refused for want of a display or a home must not.
    if (mLookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

juce::JUCEApplicationBase* CreateUpdaterApplication()
{
    return new JUCEUpdaterApplication();
}

int RunUpdater(int inArgc, char* inArgv[])
{
    StandardOutputSink sink;
    CSingleton<CLog>::getInstance()->mOutput.store(&sink);
    juce::JUCEApplicationBase::createInstance = &CreateUpdaterApplication;
    const int status = juce::JUCEApplicationBase::main(inArgc, const_cast<const char**>(inArgv));

    if (JUCEUpdaterApplication::sShouldRelaunch && !JUCEUpdaterApplication::sRelaunchCommandLine.empty())
    {
        const std::vector<std::string> command = JUCEUpdaterApplication::sRelaunchCommandLine;
        // Nothing of the logger may be lost or left half written when the process image goes.
        StopLogger();
        Relaunch(command);
        return 1;
    }
    StopLogger();
    return status;
}

} // namespace Updater
} // namespace Corvane
