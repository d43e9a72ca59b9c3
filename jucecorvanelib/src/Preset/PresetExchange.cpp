/*
 * Packs presets, their extra files and playlists into one zip archive in memory, and unpacks such
 * an archive again. An import checks the size bounds before it reads the content, then parses each
 * entry by itself: the preset first, then the extra files from the position where the preset's
 * archive ended. A callback may change the preset and its file list before anything is written to
 * disk, and every path still has to pass the folder check. An export writes the same layout and
 * hands the finished bytes to one atomic write. The two directions share only that layout, so a
 * change to one needs the matching change in the other.
 */
#include "jucecorvanelib/src/Preset/PresetExchange.h"

#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetDataSerialization.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "ziptool/src/ZipFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

namespace fs = std::filesystem;

// Only spaces are cut, not tabs: "Lead  " has its last other character at index 3 and is erased
// from 4. For an empty or all-blank text the search gives npos, and npos + 1 wraps to 0, so the
// whole text is erased.
void RemoveTrailingBlanks(std::string& ioText)
{
    ioText.erase(ioText.find_last_not_of(' ') + 1);
}

// The shift divides by 1048576 and rounds down, so 4194304 bytes read "4 MiB". The bounds it is
// used for are whole mebibytes, so their texts are exact.
std::string MebibytesText(std::uint64_t inBytes)
{
    return std::to_string(inBytes >> 20) + " MiB";
}

// The size of the file and what its zip directory says the entries hold, against the bounds: the
// bound passed, in words, or "" when the archive keeps within them all.
std::string ImportBoundPassed(const std::string& inPath, std::istream& ioFile)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(inPath, error);
    if (error || size > kMaxImportArchiveBytes)
    {
        PRESET_LOG_AT(kLogError, "Import", "The archive is too large to import: ", inPath);
        return "The file is larger than " + MebibytesText(kMaxImportArchiveBytes) + ", the most an import reads";
    }
    // Only the directory is needed for the remaining bounds, so they are decided before Import has
    // the entries read.
    const std::vector<ZipFile::DirectoryEntry> entries = ZipFile::ReadDirectory(ioFile);
    if (entries.size() > kMaxImportEntries)
    {
        PRESET_LOG_AT(kLogError, "Import", "The archive holds more than ", kMaxImportEntries,
                      " entries to import: ", inPath);
        return "The file holds more than " + std::to_string(kMaxImportEntries) +
               " entries, the most an import reads";
    }
    std::uint64_t content = 0;
    for (const ZipFile::DirectoryEntry& entry : entries)
    {
        if (entry.mUncompressedSize > kMaxImportEntryBytes)
        {
            PRESET_LOG_AT(kLogError, "Import", "The archive's entry ", entry.mFileName, " is too large to import (",
                          entry.mUncompressedSize, " bytes): ", inPath);
            return "The file's entry " + entry.mFileName + " holds more than " + MebibytesText(kMaxImportEntryBytes) +
                   ", the most an import reads of one entry";
        }
        // Each size was held to 4 MiB just above and there are at most 4096 entries, so the sum
        // stays within 16 GiB and cannot wrap. Sixteen full entries make exactly 64 MiB and still
        // pass; one byte more does not.
        content += entry.mUncompressedSize;
    }
    if (content > kMaxImportContentBytes)
    {
        PRESET_LOG_AT(kLogError, "Import", "The archive's entries are too large to import: ", inPath);
        return "The file's entries hold more than " + MebibytesText(kMaxImportContentBytes) +
               " in all, the most an import reads";
    }
    return std::string();
}

// The extra files stored after the preset archive in its entry; those read before a failure.
std::vector<FileToImport> ReadExtraFiles(std::istream& ioEntry, std::size_t inEntrySize)
{
    std::vector<FileToImport> files;
    // DeserializePreset has left the stream behind the preset's archive. A stream that is no
    // longer good, for instance because that reading met the end, gives -1 and so no extra files.
    const std::streamoff position = ioEntry.good() ? static_cast<std::streamoff>(ioEntry.tellg()) : -1;
    // Fewer than two bytes left count as nothing: in an entry of 500 bytes, position 499 returns
    // an empty list and position 498 is read on.
    if (position < 0 || static_cast<std::uint64_t>(position) + 1 >= inEntrySize)
        return files;
    try
    {
        TextIArchive archive(ioEntry);
        archive & files;
    }
    catch (const std::exception& exception)
    {
        // The failure ends here instead of in Import's handler, so a preset with damaged extra
        // files is still imported.
        PRESET_LOG_AT(kLogError, "Import", "Failed to read additional files in imported archive. With error : ",
                      exception.what());
    }
    return files;
}

void WriteExtraFile(const FileToImport& inFile, const std::vector<std::string>& inFolders)
{
    const fs::path path(inFile.path);
    if (path.parent_path().empty())
    {
        PRESET_LOG_AT(kLogError, "Import", "Additional file: ", inFile.path, " has an empty parent directory");
        return;
    }
    // The check comes before create_directories, so a refused path leaves no new folders behind.
    if (!IsExtraFilePathAllowed(inFile.path, inFolders))
    {
        PRESET_LOG_AT(kLogError, "Import", "Additional file refused, it does not lie in a folder for such files: ",
                      inFile.path);
        return;
    }
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (file.is_open())
    {
        file.write(inFile.content.data(), static_cast<std::streamsize>(inFile.content.size()));
        file.close();
    }
    // The stream's state covers a failed open, a failed write and a failed close alike.
    if (!file)
        PRESET_LOG_AT(kLogError, "Import", "Couldn't import additional file: ", inFile.path);
}

} // namespace

bool IsExtraFilePathAllowed(const std::string& inPath, const std::vector<std::string>& inFolders)
{
    const fs::path path(inPath);
    // A path that normalising would change is refused, not repaired: "/a/x/../b" differs from its
    // normal form "/a/b". A path ending in a slash has no file name and is refused too.
    if (!path.is_absolute() || !path.has_filename() || path.lexically_normal() != path)
        return false;
    for (const fs::path& part : path)
        if (part == "..")
            return false;
    for (const std::string& folderText : inFolders)
    {
        fs::path folder = fs::path(folderText).lexically_normal();
        if (!folder.is_absolute())
            continue;
        // A folder given as "/a/b/" ends in an empty element; its parent path is "/a/b", the form
        // the comparison and the walk below use.
        if (!folder.has_filename())
            folder = folder.parent_path();
        // Compared by whole elements, not by text: below "/a/b", the path "/a/b/c/d" gives "c/d",
        // while "/a/bc/d" gives "../bc/d" and is passed over. The folder itself gives "." and is
        // no place for a file.
        const fs::path relative = path.lexically_relative(folder);
        if (relative.empty() || *relative.begin() == ".." || relative == ".")
            continue;
        // A link below the folder could lead anywhere.
        fs::path current = folder;
        bool linked = false;
        // Walks "/a/b/c", then "/a/b/c/d", the file itself included, since writing through a link
        // would change its target. Parts that do not exist yet make lstat fail and count as
        // unlinked. The folder itself is not examined and may be a link.
        for (const fs::path& part : relative)
        {
            current /= part;
            struct stat info{};
            if (lstat(current.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
                linked = true;
        }
        if (!linked)
            return true;
    }
    return false;
}

bool Import(const std::string& inPath, std::vector<PresetData>& ioPresets, SPlaylists& outPlaylists,
            const ImportCallback& inOnPreset, const std::vector<std::string>& inExtraFileFolders,
            std::string* outBoundPassed)
{
    std::error_code error;
    // The status follows links, so a link to a regular file is accepted; a missing path is not a
    // regular file.
    if (!fs::is_regular_file(fs::status(inPath, error)))
    {
        PRESET_LOG_AT(kLogError, "Import", "can only import regular files : ", inPath);
        return false;
    }
    ZipFile zip;
    {
        std::ifstream file(inPath, std::ios::in | std::ios::binary);
        if (file.is_open())
        {
            std::string bound = ImportBoundPassed(inPath, file);
            if (!bound.empty())
            {
                if (outBoundPassed)
                    *outBoundPassed = std::move(bound);
                return false;
            }
            zip.Read(file);
        }
    }

    // Work goes on in a copy, so an exception from reading the zip or its entries cannot leave
    // ioPresets half extended.
    std::vector<PresetData> result = ioPresets;
    for (const auto& [name, bytes] : zip.mDataMap)
    {
        try
        {
            std::istringstream entry(bytes);
            if (name == kPlaylistEntryName)
            {
                // Read into a local first: a damaged playlist entry leaves outPlaylists as the
                // caller passed it.
                SPlaylists playlists;
                ReadArchive(entry, playlists);
                outPlaylists = std::move(playlists);
                continue;
            }
            PresetData preset;
            DeserializePreset(entry, preset);
            // The blanks go before the test for empty names, so a preset whose pack and name are
            // only spaces is skipped. One of the two may be empty.
            RemoveTrailingBlanks(preset.mId.mPack);
            RemoveTrailingBlanks(preset.mId.mName);
            if (preset.mId.mPack.empty() && preset.mId.mName.empty())
                continue;
            std::vector<FileToImport> files = ReadExtraFiles(entry, bytes.size());
            // Runs before the files are written, so the callback can redirect or remove them; the
            // paths it sets go through the same folder check.
            if (inOnPreset)
                inOnPreset(preset, files);
            for (const FileToImport& file : files)
                WriteExtraFile(file, inExtraFileFolders);
            result.push_back(std::move(preset));
        }
        catch (...)
        {
            PRESET_LOG_AT(kLogError, "Import", "Couldn't import file: ", name);
        }
    }
    ioPresets = std::move(result);
    return true;
}

void AddFilesToStream(std::iostream& ioStream, const std::vector<FileToExport>& inFiles)
{
    std::vector<FileToImport> records;
    for (const FileToExport& file : inFiles)
    {
        std::error_code error;
        if (fs::status(file.source, error).type() == fs::file_type::not_found || error)
            PRESET_LOG_AT(kLogError, "AddFilesToStream", "Couldn't find file to export: ", file.source);
        std::ifstream source(file.source, std::ios::in | std::ios::binary);
        if (!source.is_open())
            continue;
        try
        {
            records.push_back(FileToImport{file.destination, PresetUtils::ReadWholeStream(source)});
        }
        catch (const std::runtime_error&)
        {
            PRESET_LOG_AT(kLogError, "AddFilesToStream", "Failed to read file for export: ", file.source);
        }
    }
    // Without records the entry ends with the preset's archive, which ReadExtraFiles takes as
    // having no extra files.
    if (records.empty())
        return;
    TextOArchive archive(ioStream);
    archive & records;
    archive.Finish();
}

bool Export(const std::string& inPath, std::vector<PresetData>& ioPresets, const SPlaylists& inPlaylists,
            const ExportCallback& inOnPreset)
{
    std::error_code error;
    // The link itself is looked at, so even a dangling one counts as existing. Only a directory
    // stops the export; other files are logged and replaced at the end.
    const fs::file_status existing = fs::symlink_status(inPath, error);
    if (fs::exists(existing))
    {
        PRESET_LOG_AT(kLogError, "Export", "This file is already existing, delete it before exporting: ", inPath);
        if (fs::is_directory(existing))
            return false;
    }

    ZipFile zip;
    for (PresetData& preset : ioPresets)
    {
        // Taken before the conversion and the callback, so a pack or name changed by either does
        // not alter the entry's name. The slash also keeps it from ever equaling "PLAYLIST".
        const std::string name = preset.mId.mPack + "/" + preset.mId.mName;
        std::vector<FileToExport> files;
        if (preset.mId.mInstrumentId == PresetUtils::kPresetHostRow && preset.mId.mMode == 0)
            preset.ConvertPatchyardSlotToPluginSingle(1);
        // Duplicates are converted and passed to the callback as well; they are skipped only after
        // that.
        if (inOnPreset)
            inOnPreset(preset, files);
        // The first preset of a pack and name wins.
        if (zip.mDataMap.count(name) != 0)
            continue;
        std::stringstream entry;
        SerializePreset(entry, preset);
        AddFilesToStream(entry, files);
        if (!zip.AddFile(name, entry))
            return false;
    }
    if (!inPlaylists.mPlaylists.empty())
    {
        std::stringstream entry;
        WriteArchive(entry, inPlaylists);
        if (!zip.AddFile(kPlaylistEntryName, entry))
            return false;
    }

    std::ostringstream bytes;
    // The zip is built and checked in memory first, so a failure up to here has not touched the
    // disk.
    ZipFile::Write(bytes, zip);
    if (!bytes)
    {
        PRESET_LOG_AT(kLogError, "Export", "The archive could not be built: ", inPath);
        return false;
    }
    return WriteFileAtomically(inPath, bytes.str(), "Export");
}

} // namespace JuceCorvaneLib
} // namespace Corvane
