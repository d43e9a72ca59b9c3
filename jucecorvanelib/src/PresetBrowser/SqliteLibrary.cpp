/*
 * Picks one SQLite library from a short list of absolute paths, with the system soname as the last
 * resort, loads it and fills its table of function pointers. Load chooses the path and shares one
 * object per path; LoadFrom builds that object and Resolve decides whether it is usable. The fault
 * VFS is registered only after Resolve succeeds, because that goes through the resolved pointers.
 * A failure to load or resolve is logged and gives an object whose IsUsable is false, not a null
 * pointer.
 */
#include "jucecorvanelib/src/PresetBrowser/SqliteLibrary.h"

#include "basictools/Resources.h"
#include "basictools/logger/CLog.h"
#include "platform/PlatformPaths.h"

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kCategory = "database";
const std::string kLibraryFile = std::string("libsqlite3") + Platform::kLibrarySuffix;
// The system's library, found by the dynamic loader's own search (never the working folder).
constexpr const char* kSystemLibrary = "libsqlite3.so.0";

// True for a folder too; whether the path holds a library shows only on loading it.
bool Exists(const std::string& inPath)
{
    struct stat info{};
    return stat(inPath.c_str(), &info) == 0;
}

bool IsAbsolute(const std::string& inPath)
{
    return !inPath.empty() && inPath.front() == '/';
}

} // namespace

std::vector<std::string> SqliteLibrary::CandidatePaths()
{
    std::vector<std::string> paths;
    if (const char* override = std::getenv(kOverrideVariable))
        if (IsAbsolute(override))
            paths.emplace_back(override);

    const std::string dataFolder = Platform::ProgramDataFolder();
    if (IsAbsolute(dataFolder))
        paths.push_back(dataFolder + "Corvane/Shared/" + kLibraryFile);

    // The resources folder is "<bundle>/Contents/Resources/"; the library lies in "Contents/Shared".
    const std::string resources = CSingleton<Resources>::getInstance()->GetResourcesFolder();
    // The folder must end with a slash: "/A/Contents/Resources/" gives
    // "/A/Contents/Resources/../Shared/", which is "/A/Contents/Shared/".
    if (IsAbsolute(resources))
        paths.push_back(resources + "../Shared/" + kLibraryFile);
    return paths;
}

std::shared_ptr<const SqliteLibrary> SqliteLibrary::Load()
{
    const std::vector<std::string> candidates = CandidatePaths();
    // The soname is not checked with Exists, since it is a name for the loader and not a path.
    std::string chosen = kSystemLibrary;
    for (const std::string& path : candidates)
        if (Exists(path))
        {
            chosen = path;
            break;
        }
    // Kept loaded until the module goes: every instance would load and unload it again.
    static std::mutex sMutex;
    static std::map<std::string, std::shared_ptr<const SqliteLibrary>> sLoaded;
    std::lock_guard<std::mutex> lock(sMutex);
    // A path seen for the first time gets a null entry here. An unusable entry is loaded again on
    // the next call, a usable one stays.
    std::shared_ptr<const SqliteLibrary>& library = sLoaded[chosen];
    if (!library || !library->IsUsable())
        library = LoadFrom(chosen);
    return library;
}

std::shared_ptr<const SqliteLibrary> SqliteLibrary::LoadFrom(const std::string& inPath)
{
    auto library = std::make_shared<SqliteLibrary>();
    library->mPath = inPath;
    if (!library->mLibrary.Load(inPath.c_str(), false))
    {
        CLog::getInstance()->buildLog(kCategory, kLogError, "Failed to load sqlite dynamic library from ", inPath,
                                      " : ", library->mLibrary.GetLastError());
        return library;
    }
    library->mUsable = library->Resolve();
    if (library->mUsable && !library->mFaultVfs.Register(library->mFunctions.sqlite3_vfs_find,
                                                         library->mFunctions.sqlite3_vfs_register))
        CLog::getInstance()->buildLog(kCategory, kLogWarning, "No default VFS in ", inPath,
                                      ": the index's files are opened without it");
    return library;
}

// Runs before mLibrary is destroyed, so a function resolved from it is still there to be called.
SqliteLibrary::~SqliteLibrary()
{
    // The library may stay loaded for another holder: it must not keep a VFS that goes now.
    mFaultVfs.Unregister(mFunctions.sqlite3_vfs_unregister);
}

bool SqliteLibrary::Resolve()
{
    // A missing function does not stop the macro, so one message covers them all.
    bool complete = true;
#define TOLVA_SQLITE_RESOLVE(name)                                                                    \
    mFunctions.name = reinterpret_cast<decltype(&::name)>(mLibrary.GetSymbolAddress(#name));                               \
    if (!mFunctions.name)                                                                                     \
        complete = false;
    TOLVA_SQLITE_FUNCTIONS(TOLVA_SQLITE_RESOLVE)
#undef TOLVA_SQLITE_RESOLVE
    if (!complete)
    {
        CLog::getInstance()->buildLog(kCategory, kLogError, "Failed to load sqlite functions from ", mPath);
        return false;
    }
    // Asked only once the table is complete, as the pointer could be null before. Version 3.24.0
    // reads 3024000 and passes; 3.23.1 reads 3023001 and fails.
    const int version = mFunctions.sqlite3_libversion_number();
    if (version < kMinimumVersion || mFunctions.sqlite3_threadsafe() == 0)
    {
        CLog::getInstance()->buildLog(kCategory, kLogError, "Unusable sqlite library ", mPath, " : version ",
                                      version, ", thread-safe ", mFunctions.sqlite3_threadsafe());
        return false;
    }
    return true;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
