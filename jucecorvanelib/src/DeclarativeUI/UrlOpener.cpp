/*
 * Checks a link against an https-only rule, then passes it to the installed launcher or, without
 * one, to the system browser. Open runs the check itself before either route, so an installed
 * launcher receives only links that passed it. The launcher is one process-wide value, which
 * SetLauncher replaces and Open reads at each call.
 */
#include "jucecorvanelib/src/DeclarativeUI/UrlOpener.h"

#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"

#include <juce_core/juce_core.h>

#include <cctype>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

UrlOpener::Launcher& InstalledLauncher()
{
    static UrlOpener::Launcher launcher;
    return launcher;
}

} // namespace

bool UrlOpener::IsAllowed(const std::string& inUrl)
{
    static constexpr const char kScheme[] = "https://";
    // sizeof also counts the terminating null, so 9 - 1 leaves the 8 characters of the scheme.
    constexpr std::size_t kSchemeLength = sizeof(kScheme) - 1;
    // Must come before the loop, which reads 8 characters unchecked; the bare scheme is refused as
    // well.
    if (inUrl.size() <= kSchemeLength)
        return false;
    for (std::size_t i = 0; i < kSchemeLength; ++i)
        if (std::tolower(static_cast<unsigned char>(inUrl[i])) != kScheme[i])
            return false;
    // Control characters and blanks have no place in a link handed to another program.
    for (char c : inUrl)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return false;
    return true;
}

bool UrlOpener::Open(const std::string& inUrl)
{
    if (!IsAllowed(inUrl))
    {
        CLog::getInstance()->buildLog("gui", kLogWarning, "Refused to open the link ", inUrl,
                                      " : only https links are opened");
        return false;
    }
    if (InstalledLauncher())
        return InstalledLauncher()(inUrl);
    return juce::URL(ToJuceString(inUrl)).launchInDefaultBrowser();
}

void UrlOpener::SetLauncher(Launcher inLauncher)
{
    InstalledLauncher() = std::move(inLauncher);
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
