#pragma once

#include "basictools/CSingleton.h"

#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane {

// The module's registry of product folders and the search list through which configuration and
// resource files are found by name. Each module linking this code has its own instance, with
// every folder derived from that module's own file.
class Resources : public CSingleton<Resources>
{
public:
    // The product table of the preset model, given by the module that has one. Without it the
    // running product counts as row 0 (not the preset-hosting product).
    struct SProductTable
    {
        std::function<unsigned()> mCurrentInstrumentId;
        std::function<std::string(unsigned)> mProductName;
    };

    Resources();
    ~Resources() override;

    // True when inName lies in the resources folder or a search-list folder; outFolder is then
    // that folder (folder + name is the file's path). Only absolute candidates are tried, so an
    // answer never depends on the working directory. outFolder is left alone on false.
    bool FindFile(const std::string& inName, std::string& outFolder, bool inWarnIfMissing);

    void SetResourcesFolder(const std::string& inPath);
    std::string GetResourcesFolder();
    std::string GetProgramDataPath() const;
    std::string GetProductName() const;
    std::vector<std::string> GetSearchFolders();

    bool BuildSearchPaths();
    void AddNewResourcesPath(const std::string& inPath);
    bool GetProductFolder(const std::string& inResourcesFolder, std::string& outProductFolder) const;

    void SetProductTable(SProductTable inTable);
    void AddHostProductResourcesPaths();

    // Writes a preset record for debugging when category "state" is at level debug. The record is
    // written by the preset model's SerializePreset(std::ostream&, const Record&), found by ADL.
    template <typename Record>
    void DumpStateToFile(const Record& inRecord, const std::string& inFileName)
    {
        std::string path;
        if (!StateDumpPath(inFileName, path))
            return;
        std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
        if (!file.is_open())
            return;
        SerializePreset(file, inRecord);
    }

private:
    bool StateDumpPath(const std::string& inFileName, std::string& outPath);
    void BuildSearchPathsLocked();
    void AddNewResourcesPathLocked(const std::string& inPath);
    static std::string WithTrailingSlash(const std::string& inPath);

    std::string mProgramDataPath;
    std::string mProductName;
    std::vector<std::string> mSearchFolders;
    std::string mResourcesFolder;
    SProductTable mProductTable;
    // Plug-in instances may be initialised on several host threads at once.
    mutable std::recursive_mutex mFoldersMutex;
};

} // namespace Corvane
