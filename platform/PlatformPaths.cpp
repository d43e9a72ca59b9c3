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

// $HOME, else the password database's home folder; absolute or "".
std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"))
    {
        if (home[0] == '/')
            return home;
        return std::string();
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir &&
        result->pw_dir[0] == '/')
        return result->pw_dir;
    return std::string();
}

// An XDG base folder: the variable when it holds an absolute path, else $HOME + fallback.
std::string XdgFolder(const char* inVariable, const char* inHomeFallback)
{
    if (const char* value = std::getenv(inVariable))
    {
        // Relative values are invalid by the XDG rules and are ignored.
        if (value[0] == '/')
            return WithTrailingSlash(value);
    }
    const std::string home = HomeFolder();
    if (home.empty())
        return std::string();
    return WithTrailingSlash(home) + inHomeFallback;
}

} // namespace

std::string BundleBinaryPath(const std::string& inBundlePath)
{
    std::string bundle = inBundlePath;
    while (bundle.size() > 1 && bundle.back() == '/')
        bundle.pop_back();
    std::string name = bundle.substr(bundle.rfind('/') == std::string::npos ? 0 : bundle.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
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
    while ((pos = inPath.find('/', pos + 1)) != std::string::npos)
    {
        const std::string part = inPath.substr(0, pos);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    if (mkdir(inPath.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    return IsFolder(inPath);
}

std::string LogFolderText()
{
    const char* home = std::getenv("HOME");
    if (!home)
        return "~/Desktop/";
    const std::string desktop = std::string(home) + "/Desktop/";
    if (IsFolder(desktop))
        return desktop;
    return std::string(home) + "/";
}

} // namespace Platform
} // namespace Corvane
