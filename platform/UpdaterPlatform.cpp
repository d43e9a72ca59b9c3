#include "platform/UpdaterPlatform.h"

#include <cstdlib>

namespace Corvane {
namespace Platform {

std::string DownloadFolder()
{
    std::string folder = kDownloadFolder;
    if (const char* home = std::getenv("HOME"))
        folder.replace(0, 1, home);
    return folder;
}

std::string ServiceSocketPath(const std::string& inServiceName)
{
    if (inServiceName != kInstallHelperService)
        return std::string();
    const char* path = std::getenv(kInstallHelperSocketVariable);
    return path && *path ? path : kInstallHelperSocket;
}

std::string SystemVersionText()
{
    return "0.0.0";
}

} // namespace Platform
} // namespace Corvane
