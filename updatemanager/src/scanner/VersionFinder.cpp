#include "updatemanager/src/scanner/VersionFinder.h"

#include "basictools/PlistReader.h"
#include "basictools/logger/CLog.h"
#include "platform/PlatformPaths.h"
#include "updatemanager/src/JsonTools.h"

#include <boost/filesystem.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cstdlib>

namespace Corvane {
namespace UpdateManager {

namespace {

namespace fs = boost::filesystem;

template <typename... Parts>
void Log(ELogLevel inLevel, const Parts&... inParts)
{
    CSingleton<CLog>::getInstance()->buildLog("update_manager", inLevel, inParts...);
}

bool Exists(const std::string& inPath)
{
    boost::system::error_code error;
    return fs::exists(inPath, error) && !error;
}

} // namespace

FileVersionFinder::FileVersionFinder(const std::string& inPath)
    : mPath(ReplaceKnownLocation(inPath))
{
}

std::string FileVersionFinder::ReplaceKnownLocation(const std::string& inPath)
{
    const auto replace = [&](const std::string& inPlaceholder, const std::string& inFolder, std::string& outPath) {
        if (inPath.compare(0, inPlaceholder.size(), inPlaceholder) != 0)
            return false;
        outPath = inFolder + inPath.substr(inPlaceholder.size());
        // A folder that cannot be found ("") gives no path at all, never one in the working folder.
        if (outPath.empty() || outPath[0] != '/')
            outPath.clear();
        return true;
    };
    std::string path;
    if (replace("<pf86>", "", path) || replace("<pf64>", "", path) ||
        replace("<data>", Platform::ProgramDataFolder(), path) ||
        replace("<user>", Platform::HomeFolder(), path))
        return path;
    return inPath;
}

bool FileVersionFinder::Get(std::string& ioVersion, bool& outFound) const
{
    outFound = Exists(mPath);
    if (!outFound)
        return false;
    const std::string plist = (fs::path(mPath) / "Contents" / "Info.plist").string();
    if (!Exists(plist))
        return false;
    ioVersion = PlistReader(plist).GetBundleVersion();
    if (ioVersion.empty())
        return false;
    Log(kLogDebug, "FileVersion: Found version ", ioVersion, " for item ", mPath);
    return true;
}

bool JsonVersionFinder::Get(std::string& ioVersion, bool& outFound) const
{
    outFound = Exists(mPath);
    if (!outFound)
        return false;
    std::string version;
    try
    {
        boost::property_tree::ptree tree;
        ReadJsonFile(mPath, tree);
        version = tree.get<std::string>("version");
    }
    catch (const boost::property_tree::ptree_error& error)
    {
        Log(kLogWarning, "Bad json syntax in file '", mPath, "': ", error.what());
        return false;
    }
    ioVersion = version;
    if (version.empty())
        return false;
    Log(kLogDebug, "JsonVersion: Found version ", version, " for item ", mPath);
    return true;
}

RegKeyVersionFinder::RegKeyVersionFinder(const std::string& inKeyPath, const std::string& inValueName,
                                         const std::string& inThird)
    : mValueName(inValueName)
    , mThird(inThird)
{
    const std::size_t cut = inKeyPath.find_last_of("/\\");
    mKey = cut == std::string::npos ? std::string() : inKeyPath.substr(0, cut);
    mComponent = cut == std::string::npos ? inKeyPath : inKeyPath.substr(cut + 1);
}

bool RegKeyVersionFinder::Get(std::string&, bool& outFound) const
{
    outFound = false;
    return false;
}

bool VersionFinderSet::Get(std::string& outVersion, bool& outFound) const
{
    outFound = false;
    outVersion = VersionFinder::kUnknownVersion;
    for (const auto& finder : mFinders)
    {
        bool found = false;
        const bool answered = finder->Get(outVersion, found);
        outFound = outFound || found;
        if (answered)
            return true;
    }
    if (!outFound)
        outVersion = VersionFinder::kNotInstalled;
    Log(kLogDebug, "VersionFinderSet: Didn't find any version number.");
    return false;
}

} // namespace UpdateManager
} // namespace Corvane
