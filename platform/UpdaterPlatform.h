#pragma once

#include <string>

// What the update program needs to know about the system it runs on.
namespace Corvane {
namespace Platform {

// Platform word of the update server's resources request.
constexpr const char* kUpdatePlatform = "linux";

// Folder that receives downloaded installers, below the user's home folder.
constexpr const char* kDownloadSubFolder = "Downloads/";

// The install helper's Unix stream socket, and the variable that names another one (tests).
constexpr const char* kInstallHelperSocket = "/run/corvane/install-helper.sock";
constexpr const char* kInstallHelperSocketVariable = "CORVANE_INSTALL_HELPER_SOCKET";
// Name of the install helper's service.
constexpr const char* kInstallHelperService = "InstallHelper";

// The socket of a named service: the install helper's (kInstallHelperSocketVariable when set,
// else kInstallHelperSocket); "" for any other name.
std::string ServiceSocketPath(const std::string& inServiceName);

// kDownloadSubFolder in the home folder (HomeFolder, PlatformPaths.h); "" when there is none.
std::string DownloadFolder();

// The running system's version as "major.minor.release": the kernel release (uname), the one
// version every Linux system has in that form, whatever its distribution; the update server's
// platform range for "linux" is read against it. "0.0.0" (unknown, admitted by every range) when
// it cannot be read.
std::string SystemVersionText();
// "major.minor.release" from a kernel release text such as "6.1.0-18-amd64": its leading numbers,
// absent ones as 0; "0.0.0" when it does not start with a number.
std::string SystemVersionFromRelease(const std::string& inRelease);

} // namespace Platform
} // namespace Corvane
