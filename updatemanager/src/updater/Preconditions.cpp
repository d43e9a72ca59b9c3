#include "updatemanager/src/updater/Preconditions.h"

#include "platform/PlatformPaths.h"
#include "platform/UpdaterPlatform.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace Corvane {
namespace Updater {

namespace {

constexpr const char* kNothingDone = "; nothing was downloaded or installed";

std::string MissingDisplay()
{
    const char* display = std::getenv("DISPLAY");
    // Without DISPLAY JUCE would fall back to ":0", a display nobody chose for this session.
    if (display == nullptr || *display == '\0')
        return std::string("updater: no X display to show the update window on (DISPLAY is not set)") + kNothingDone;
    // JUCE lists no display when it could not connect to the X server.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return std::string("updater: no X display to show the update window on (DISPLAY \"") + display +
               "\" cannot be opened)" + kNothingDone;
    return std::string();
}

std::string MissingDownloadFolder()
{
    if (!Platform::DownloadFolder().empty())
        return std::string();
    return std::string("updater: no home folder to download into (HOME is not an absolute path and the password "
                       "database gives no absolute home for this user)") +
           kNothingDone;
}

} // namespace

std::string PrepareToRun()
{
    const std::string missing = MissingDownloadFolder();
    if (!missing.empty())
        return missing;
    std::string home = Platform::HomeFolder();
    if (home.size() > 1)
        home.pop_back(); // the trailing "/"
    setenv("HOME", home.c_str(), 1);
    return MissingDisplay();
}

} // namespace Updater
} // namespace Corvane
