/*
 * Answers the update program's questions about the system: download folder, install helper socket
 * and kernel version. The folder and socket answers are empty strings when there is none, while
 * the version falls back to zeros.
 */
#include "platform/UpdaterPlatform.h"

#include "platform/PlatformPaths.h"

#include <cctype>
#include <cstdlib>
#include <sys/utsname.h>

namespace Corvane {
namespace Platform {

std::string DownloadFolder()
{
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + kDownloadSubFolder;
}

std::string ServiceSocketPath(const std::string& inServiceName)
{
    if (inServiceName != kInstallHelperService)
        return std::string();
    const char* path = std::getenv(kInstallHelperSocketVariable);
    // A variable set to an empty string counts as unset.
    return path && *path ? path : kInstallHelperSocket;
}

std::string SystemVersionText()
{
    utsname system{};
    return SystemVersionFromRelease(uname(&system) == 0 ? system.release : "");
}

std::string SystemVersionFromRelease(const std::string& inRelease)
{
    unsigned long parts[3] = {0, 0, 0};
    const char* text = inRelease.c_str();
    // The digit test keeps out the blanks and signs strtoul would accept. "6.1.0-18-amd64" gives
    // 6, 1, 0, and "6.8-rc1" stops at "-" and gives "6.8.0".
    for (int part = 0; part < 3 && std::isdigit(static_cast<unsigned char>(*text)); ++part)
    {
        char* end = nullptr;
        parts[part] = std::strtoul(text, &end, 10);
        if (*end != '.')
            break;
        text = end + 1;
    }
    return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]);
}

} // namespace Platform
} // namespace Corvane
