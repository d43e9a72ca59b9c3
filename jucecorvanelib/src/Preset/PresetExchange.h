#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetExtraFiles.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// The archive that carries presets, their extra files and playlists between machines: a zip file of
// stored entries, one per preset (pack + "/" + name: the preset's archive, then its extra files'
// archive when it has any) and "PLAYLIST". Everything is held in memory.
namespace Corvane {
namespace JuceCorvaneLib {

// Archives come from anywhere: larger files, files with more entries, or whose entries say they
// hold more, one or in all, are not imported. An entry never inflates past what it says it holds,
// so neither the file nor its inflated entries can exhaust the memory or stall the import; a
// preset is some kilobytes.
constexpr std::uint64_t kMaxImportArchiveBytes = std::uint64_t{64} << 20;
constexpr std::uint64_t kMaxImportEntryBytes = std::uint64_t{4} << 20;
constexpr std::uint64_t kMaxImportContentBytes = std::uint64_t{64} << 20;
constexpr std::size_t kMaxImportEntries = 4096;

constexpr const char* kPlaylistEntryName = "PLAYLIST";

using ImportCallback = std::function<void(PresetData&, std::vector<FileToImport>&)>;
using ExportCallback = std::function<void(PresetData&, std::vector<FileToExport>&)>;

// Appends the archive's presets to ioPresets, reads its playlists and writes the extra files that
// inOnPreset leaves, each only when it lies inside one of inExtraFileFolders. One unreadable entry
// costs only itself. False (nothing changed) when the path is not a regular file or the archive
// passes the bounds, which outBoundPassed then names in words for the user; a malformed zip
// directory throws CException.
bool Import(const std::string& inPath, std::vector<PresetData>& ioPresets, SPlaylists& outPlaylists,
            const ImportCallback& inOnPreset, const std::vector<std::string>& inExtraFileFolders,
            std::string* outBoundPassed = nullptr);

// Writes the archive beside inPath and renames it over it; false (the file at inPath as it was)
// when an entry is refused or the file cannot be written. Presets of the preset-hosting product in
// Single mode are exported as the plug-in preset of their slot 1, in ioPresets too.
bool Export(const std::string& inPath, std::vector<PresetData>& ioPresets, const SPlaylists& inPlaylists,
            const ExportCallback& inOnPreset);

// Appends the extra-files archive of the files that can be read (nothing when none can).
void AddFilesToStream(std::iostream& ioStream, const std::vector<FileToExport>& inFiles);

// True when inPath is absolute, normalised, strictly inside one of inFolders and reached from that
// folder without a symbolic link.
bool IsExtraFilePathAllowed(const std::string& inPath, const std::vector<std::string>& inFolders);

} // namespace JuceCorvaneLib
} // namespace Corvane
