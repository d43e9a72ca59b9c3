#include "updatemanager/src/UpdateStatus.h"

namespace Corvane {
namespace UpdateManager {

std::string ToString(int inStatus)
{
    if (inStatus < 0 || inStatus >= static_cast<int>(kUpdateStatusStrings.size()))
        return "<error state unknown>";
    return kUpdateStatusStrings[static_cast<std::size_t>(inStatus)];
}

bool StatusIsInstalling(int inStatus)
{
    return inStatus >= kInstallerStart && inStatus <= kInstallComplete;
}

bool StatusIsUninstalling(int inStatus)
{
    return inStatus >= kUninstallerStart && inStatus <= kUninstallComplete;
}

bool StatusIsDownloading(int inStatus)
{
    return inStatus >= kDownloadInProgress && inStatus <= kDownloadError;
}

} // namespace UpdateManager
} // namespace Corvane
