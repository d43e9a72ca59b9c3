#pragma once

#include <array>
#include <string>

namespace Corvane {
namespace UpdateManager {

// The numeric values are compared as ranges by the engine and the window: keep them.
enum UpdateStatus : int
{
    kUnknown = 0,
    kUpToDate = 1,
    kUpdateNeeded = 2,
    kWaitingForOtherDownloads = 3,
    kDownloadInProgress = 4,
    kDownloadPaused = 5,
    kDownloadError = 6,
    kInstallerAvailable = 7,
    kInstallerStart = 8,
    kInstallInProgress = 9,
    kInstallComplete = 10,
    kUninstallerStart = 11,
    kUninstallInProgress = 12,
    kUninstallComplete = 13,
    kOsNotSupported = 14,
    kError = 15
};

constexpr std::array<const char*, 16> kUpdateStatusStrings = {
    "unknown",
    "up-to-date",
    "update needed",
    "waiting for other downloads",
    "download in progress",
    "download paused",
    "download error",
    "installer available",
    "installer start",
    "install in progress",
    "install complete",
    "uninstaller start",
    "uninstall in progress",
    "uninstall complete",
    "latest update doesn't support this OS",
    "error"};

// The status text; "<error state unknown>" outside 0..15.
std::string ToString(int inStatus);

bool StatusIsInstalling(int inStatus);
bool StatusIsUninstalling(int inStatus);
bool StatusIsDownloading(int inStatus);

} // namespace UpdateManager
} // namespace Corvane
