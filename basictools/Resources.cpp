/*
 * Finds resource files by trying a name in an ordered list of folders derived from the module's
 * own path. The constructor fixes the program data path and product name; the list is built on
 * first need by FindFile or by adding a folder. The preferred resources folder is tried before the
 * list, and an added folder becomes both the preferred one and the first of the list. The list,
 * that folder and the product table share one recursive mutex, because locked methods call others
 * that lock again.
 */
#include "basictools/Resources.h"

#include "basictools/ModulePath.h"
#include "basictools/logger/CLog.h"
#include "platform/PlatformPaths.h"

#include <sys/stat.h>

namespace Corvane {

namespace {

constexpr const char* kCategory = "description";

template <typename... Parts>
void Log(ELogLevel inLevel, const Parts&... inParts)
{
    CSingleton<CLog>::getInstance()->buildLog(kCategory, inLevel, inParts...);
}

bool Exists(const std::string& inPath)
{
    struct stat info{};
    // Follows symbolic links and is true for a folder as well as a file.
    return stat(inPath.c_str(), &info) == 0;
}

bool IsAbsolute(const std::string& inPath)
{
    return !inPath.empty() && inPath.front() == '/';
}

std::string StripTrailingSeparators(std::string inPath)
{
    // "/opt/data//" becomes "/opt/data". A path made up of separators alone becomes empty, since
    // find_last_not_of then finds nothing.
    const std::size_t end = inPath.find_last_not_of("/\\");
    inPath.erase(end == std::string::npos ? 0 : end + 1);
    return inPath;
}

} // namespace

Resources::Resources()
{
    mProgramDataPath = Platform::ProgramDataFolder();
    Log(kLogInfo, "[CONF] ProgramData Path : ", mProgramDataPath);
    mProgramDataPath = StripTrailingSeparators(mProgramDataPath);

    const std::string binary = GetDyLibFullPath();
    Log(kLogNotice, "[CONF] GetDyLibFullPath filename:", binary);
    if (binary.empty())
    {
        Log(kLogNotice, "[CONF] DyLibFullPath not found - Path : ", binary);
        // The product name stays empty here, while the program data path is already set.
        return;
    }
    const std::size_t slash = binary.rfind('/');
    const std::string file = slash == std::string::npos ? binary : binary.substr(slash + 1);
    // Cuts at the last point: "/x/Tool.v2.so" gives "Tool.v2". A name without a point is kept
    // whole, as substr takes npos for the rest.
    mProductName = file.substr(0, file.rfind('.'));
    Log(kLogNotice, "[CONF] productname:", mProductName);
}

Resources::~Resources() = default;

std::string Resources::WithTrailingSlash(const std::string& inPath)
{
    // An empty path stays empty: a slash added to it would turn "no folder" into the root.
    if (inPath.empty() || inPath.back() == '/')
        return inPath;
    return inPath + "/";
}

bool Resources::BuildSearchPaths()
{
    std::lock_guard<std::recursive_mutex> lock(mFoldersMutex);
    BuildSearchPathsLocked();
    return true;
}

// Appends the default folders in order of precedence, as FindFile takes the first hit. The caller
// holds mFoldersMutex.
void Resources::BuildSearchPathsLocked()
{
    const std::string binary = GetDyLibFullPath();
    auto parent = [](std::string inPath, int inTimes) {
        for (int i = 0; i < inTimes; ++i)
            inPath = GetParentFolder(inPath);
        return inPath;
    };
    auto add = [this](const char* inLogText, const std::string& inEntry) {
        if (inLogText)
            Log(kLogNotice, inLogText, inEntry);
        mSearchFolders.push_back(inEntry);
    };

    // The steps up follow a bundle's layout: for /h/.vst3/P.vst3/Contents/x86_64-linux/P.so one
    // step gives the binary's folder, two give Contents and four give /h/.vst3.
    const std::string binaryFolder = parent(binary, 1) + "/";
    add("[CONF] Get Current Binary Folder absolute path:", binaryFolder);
    add(nullptr, binaryFolder + "resources/");
    // The bundle's own resources before the folder that holds it: a host's plug-in folder
    // (~/.vst3) may hold other bundles' files of the same names.
    const std::string bundleResources = parent(binary, 2) + "/Resources/";
    add("[CONF] Get Current Bundle Resources path:", bundleResources);
    add(nullptr, bundleResources + "resources/");
    const std::string bundleHolder = parent(binary, 4) + "/";
    add("[CONF] Get Current Bundle absolute path:", bundleHolder);
    add(nullptr, bundleHolder + "resources/");
    add("[CONF] Get Working copy resources folder:", parent(binary, 6) + "/data/resources/");
    // Lets an absolute name be found as it is.
    add(nullptr, std::string());
    add("[CONF] Get Working copy resources folder:", parent(binary, 3) + "/data/resources/");
    // Comes last, so a file shipped next to the binary or in the bundle wins over one of the same
    // name in the program data folder.
    const std::string programData = mProgramDataPath + "/Corvane/" + mProductName + "/";
    add("[CONF] Get Program Data Product Absolute path:", programData);
    add(nullptr, programData + "resources/");
}

bool Resources::FindFile(const std::string& inName, std::string& outFolder, bool inWarnIfMissing)
{
    std::lock_guard<std::recursive_mutex> lock(mFoldersMutex);
    if (mSearchFolders.empty())
        BuildSearchPathsLocked();

    // A relative candidate would be resolved against the host's working directory, where a
    // stray file must not be picked up as a library or a description: such candidates are skipped.
    const std::string inResources = mResourcesFolder + inName;
    // The preferred folder goes first. While it is unset, the candidate is the bare name, so an
    // absolute name is already found here, with an empty outFolder.
    if (IsAbsolute(inResources) && Exists(inResources))
    {
        outFolder = mResourcesFolder;
        Log(kLogInfo, "[CONF] File found on ", inResources);
        return true;
    }

    std::string tried;
    for (const std::string& folder : mSearchFolders)
    {
        const std::string candidate = folder + inName;
        if (!IsAbsolute(candidate))
            continue;
        if (Exists(candidate))
        {
            outFolder = folder;
            Log(kLogInfo, "[CONF] File found on ", candidate);
            return true;
        }
        // Collects just the absolute candidates, so the message for a missing file lists exactly
        // the paths looked at in the search list.
        tried += candidate + "\n";
    }
    Log(inWarnIfMissing ? kLogWarning : kLogInfo, "[CONF] File not found on ", tried);
    return false;
}

void Resources::SetResourcesFolder(const std::string& inPath)
{
    std::lock_guard<std::recursive_mutex> lock(mFoldersMutex);
    // Sets the preferred folder without touching the search list. An empty path clears it.
    mResourcesFolder = WithTrailingSlash(inPath);
}

std::string Resources::GetResourcesFolder()
{
    std::string folder;
    {
        // The lock covers just the copy; the message below is logged after this scope has released
        // it.
        std::lock_guard<std::recursive_mutex> lock(mFoldersMutex);
        folder = mResourcesFolder;
    }
    if (folder.empty())
        Log(kLogError, "Resources Folder not yet defined");
    return folder;
}

std::string Resources::GetProgramDataPath() const
{
    // Needs no lock, as the path is set in the constructor and not changed afterwards; the same
    // goes for the product name.
    return mProgramDataPath;
}

std::string Resources::GetProductName() const
{
    return mProductName;
}

std::vector<std::string> Resources::GetSearchFolders()
{
    std::lock_guard<std::recursive_mutex> lock(mFoldersMutex);
    // Returns a copy, so the caller can walk it while another thread adds folders. It is empty
    // until something has built the list.
    return mSearchFolders;
}

void Resources::AddNewResourcesPath(const std::string& inPath)
{
    std::lock_guard<std::recursive_mutex> lock(mFoldersMutex);
    AddNewResourcesPathLocked(inPath);
}

void Resources::AddNewResourcesPathLocked(const std::string& inPath)
{
    Log(kLogInfo, "AddNewResourcesPath : ", inPath);
    // The defaults must be in place before the insertion: FindFile builds them only for an empty
    // list, so a list holding just the new folder would never get them.
    if (mSearchFolders.empty())
        BuildSearchPathsLocked();
    if (inPath.empty())
        return;
    const std::string folder = WithTrailingSlash(inPath);
    for (auto it = mSearchFolders.begin(); it != mSearchFolders.end(); ++it)
    {
        // A folder already listed moves to the front instead of appearing there twice: adding B to
        // A, B, C gives B, A, C. The loop must end after erase, which invalidates the iterator.
        if (*it == folder)
        {
            mSearchFolders.erase(it);
            break;
        }
    }
    mSearchFolders.insert(mSearchFolders.begin(), folder);
    mResourcesFolder = folder;
}

bool Resources::GetProductFolder(const std::string& inResourcesFolder, std::string& outProductFolder) const
{
    const std::string parent = GetParentFolder(inResourcesFolder);
    const std::size_t slash = parent.rfind('/');
    const std::string last = slash == std::string::npos ? parent : parent.substr(slash + 1);
    // The result tells the two layouts apart: true when the folder's parent is named "data", where
    // the product folder lies one level higher; otherwise false, with that parent as the product
    // folder.
    if (last == "data")
    {
        outProductFolder = GetParentFolder(parent);
        return true;
    }
    outProductFolder = parent;
    return false;
}

void Resources::SetProductTable(SProductTable inTable)
{
    std::lock_guard<std::recursive_mutex> lock(mFoldersMutex);
    // The stored functions are later called with mFoldersMutex held, on the thread that asks for
    // the host product's folders.
    mProductTable = std::move(inTable);
}

void Resources::AddHostProductResourcesPaths()
{
    std::lock_guard<std::recursive_mutex> lock(mFoldersMutex);
    // Row 1 of the product table is the preset-hosting product; only there are the other
    // products' folders added.
    const unsigned currentRow = mProductTable.mCurrentInstrumentId ? mProductTable.mCurrentInstrumentId() : 0;
    // Without a table the row is 0, so a module that never set one leaves its folders unchanged.
    if (currentRow != 1 || !mProductTable.mProductName)
        return;

    auto logInit = [](const std::string& inText, const std::string& inPath) {
        CSingleton<CLog>::getInstance()->buildLog("init", kLogNotice, inText, inPath);
    };
    // A copy is needed, because every folder added below replaces mResourcesFolder. The call locks
    // the mutex a second time, which the recursive type allows.
    const std::string resourcesFolder = GetResourcesFolder();
    logInit("Patchyard Resources Folder : ", resourcesFolder);
    std::string productFolder;
    const bool ok = GetProductFolder(resourcesFolder, productFolder);
    logInit("Patchyard Product Folder : ", productFolder);

    // Each addition goes to the front, so of two rows holding the same file name the later row
    // wins.
    for (unsigned row = 2; row <= 33; ++row)
    {
        const std::string name = mProductTable.mProductName(row);
        if (!ok)
        {
            const std::string path = GetParentFolder(productFolder) + "/" + name + "/data/resources/";
            logInit("Patchyard : add new resources path : ", path);
            AddNewResourcesPathLocked(path);
        }
        const std::string path = resourcesFolder + name + "/resources/";
        logInit("Patchyard : add new resources path : ", path);
        AddNewResourcesPathLocked(path);
    }
    // Adding the product's own folder last puts it ahead of the other products' folders and makes
    // it the preferred folder again after the loop changed that.
    AddNewResourcesPathLocked(resourcesFolder);
}

bool Resources::StateDumpPath(const std::string& inFileName, std::string& outPath)
{
    // The level is tested before a path is made, so DumpStateToFile returns without opening a file
    // unless the category is at debug.
    if (CSingleton<CLog>::getInstance()->GetLevel("state") != kLogDebug)
        return false;
    std::string folder = GetResourcesFolder();
    if (folder.empty())
        folder = "/";
    outPath = folder + inFileName;
    return true;
}

} // namespace Corvane
