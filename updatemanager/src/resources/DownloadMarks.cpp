#include "updatemanager/src/resources/DownloadMarks.h"

#include "basictools/AtomicFile.h"
#include "basictools/FileFaults.h"
#include "basictools/ProcessMark.h"
#include "updatemanager/src/resources/Installer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace Corvane {
namespace UpdateManager {
namespace DownloadMarks {

namespace {

namespace fs = std::filesystem;

std::string KeyText(const ProductKey& inKey)
{
    return inKey.mType + "/" + inKey.mSku;
}

fs::path MarkOf(const fs::path& inFile, const ProcessMark& inWriter)
{
    return inFile.parent_path() / ("." + inFile.filename().string() + kMarkTag + inWriter.ToText());
}

// The file a mark's name names and the process in it; nullopt for any other name.
std::optional<std::pair<std::string, ProcessMark>> ReadMarkName(const std::string& inName)
{
    const std::size_t tag = inName.rfind(kMarkTag);
    if (inName.size() < 2 || inName[0] != '.' || tag == std::string::npos || tag < 2)
        return std::nullopt;
    const std::optional<ProcessMark> writer = ProcessMark::FromText(inName.substr(tag + std::string(kMarkTag).size()));
    if (!writer)
        return std::nullopt;
    return std::make_pair(inName.substr(1, tag - 1), *writer);
}

} // namespace

void Mark(const std::string& inFile, const ProductKey& inKey)
{
    // Whole or not at all: a half-written key would keep its file from ever being removed.
    WriteFileAtomically(MarkOf(inFile, ProcessMark::OfThisProcess()).string(), KeyText(inKey));
}

void Unmark(const std::string& inFile)
{
    std::error_code error;
    fs::remove(MarkOf(inFile, ProcessMark::OfThisProcess()), error);
}

std::size_t RemoveAbandoned(const std::string& inFile, const ProductKey& inKey)
{
    const fs::path current(inFile);
    std::size_t removed = 0;
    if (FileFaults::AtFolderRead(current.parent_path().string()) != 0)
        return removed;
    std::error_code error;
    for (fs::directory_iterator entry(current.parent_path(), error), end; !error && entry != end;
         entry.increment(error))
    {
        // A mark's write that a kill ended part-way left its temporary.
        if (RemoveIfAbandonedTemporary(entry->path().string()))
            continue;
        const auto mark = ReadMarkName(entry->path().filename().string());
        if (!mark || mark->second.IsRunning() || !entry->is_regular_file(error))
            continue;
        std::ifstream file(entry->path());
        const std::string key{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (key != KeyText(inKey))
            continue; // another product's, which its own download looks after
        const fs::path marked = current.parent_path() / mark->first;
        std::error_code removal;
        if (marked != current && !fs::exists(marked.string() + Installer::kConfirmExtension, removal) &&
            fs::is_regular_file(fs::symlink_status(marked, removal)) && fs::remove(marked, removal))
            ++removed;
        fs::remove(entry->path(), removal);
    }
    return removed;
}

} // namespace DownloadMarks
} // namespace UpdateManager
} // namespace Corvane
