/*
 * Derives the user's folders, a bundle's binary path and log file paths, and creates folders on
 * request. The XDG roots and the log path start from HomeFolder, which feeds $HOME and the
 * password database lookup into ChooseHomeFolder. Folder results end in "/", so callers append
 * names directly, and an empty string means no folder was found and has to be checked before
 * appending.
 */
#include "platform/PlatformPaths.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace Corvane {
namespace Platform {

namespace {

bool IsFolder(const std::string& inPath)
{
    struct stat info{};
    return stat(inPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string WithTrailingSlash(std::string inPath)
{
    if (!inPath.empty() && inPath.back() != '/')
        inPath += '/';
    return inPath;
}

bool IsAbsolute(const char* inPath)
{
    return inPath != nullptr && inPath[0] == '/';
}

// The home folder of the process's user in the password database; "" when it has none.
std::string PasswordDatabaseHome()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    // ERANGE means the entry did not fit, so the buffer doubles from 16 KiB up to 1 MiB; if that
    // is still too small, result stays null and the answer is "".
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    // pw_dir points into buffer, so it is copied into the returned string before buffer is
    // destroyed.
    return result && result->pw_dir ? result->pw_dir : "";
}

// An XDG base folder: the variable when it holds an absolute path, else the home folder + fallback.
std::string XdgFolder(const char* inVariable, const char* inHomeFallback)
{
    // Relative values are invalid by the XDG rules and are ignored.
    const char* value = std::getenv(inVariable);
    if (IsAbsolute(value))
        return WithTrailingSlash(value);
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + inHomeFallback;
}

} // namespace

std::string ChooseHomeFolder(const char* inHome, std::string (*inPasswordHome)())
{
    if (IsAbsolute(inHome))
        return WithTrailingSlash(inHome);
    const std::string fromDatabase = inPasswordHome();
    return IsAbsolute(fromDatabase.c_str()) ? WithTrailingSlash(fromDatabase) : std::string();
}

std::string HomeFolder()
{
    return ChooseHomeFolder(std::getenv("HOME"), &PasswordDatabaseHome);
}

std::string BundleBinaryPath(const std::string& inBundlePath)
{
    std::string bundle = inBundlePath;
    // Trailing slashes would leave an empty name below; a lone "/" is kept.
    while (bundle.size() > 1 && bundle.back() == '/')
        bundle.pop_back();
    std::string name = bundle.substr(bundle.rfind('/') == std::string::npos ? 0 : bundle.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    // Only the last suffix goes: "/p/My.Amp.vst3/" gives
    // "/p/My.Amp.vst3/Contents/x86_64-linux/My.Amp.so". A name whose only dot comes first, such as
    // ".vst3", stays whole.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return bundle + "/" + kBundleBinarySubPath + name + kLibrarySuffix;
}

std::string ProgramDataFolder()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share/");
}

std::string UserConfigFolder()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config/");
}

bool CreateFolders(const std::string& inPath)
{
    if (inPath.empty())
        return false;
    std::size_t pos = 0;
    // Searching from pos + 1 skips a leading "/", whose parent part would be empty and fail in
    // mkdir. For "/a/b" the loop makes "/a" and the call after it "/a/b".
    while ((pos = inPath.find('/', pos + 1)) != std::string::npos)
    {
        const std::string part = inPath.substr(0, pos);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    if (mkdir(inPath.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    // EEXIST is also reported for a plain file of that name, so only this check proves a folder.
    return IsFolder(inPath);
}

std::string LogFilePath(const std::string& inName)
{
    const std::string home = HomeFolder();
    if (home.empty())
        return std::string();
    const std::string desktop = home + "Desktop/";
    return (IsFolder(desktop) ? desktop : home) + inName;
}

} // namespace Platform
} // namespace Corvane
