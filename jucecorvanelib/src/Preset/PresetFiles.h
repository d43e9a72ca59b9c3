#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

// Preset records through streams and files. A preset file is presets root / product / "Factory" or
// "User" / pack / name and holds one preset archive. Every file is written to a hidden temporary
// file beside it, checked, and renamed over the target, so a failed write keeps the old file.
namespace Corvane {
namespace JuceCorvaneLib {

// The archive of one preset, with its header, for host state and files; throws
// PresetArchiveException when the stream fails.
std::ostream& SerializePreset(std::ostream& ioStream, const PresetData& inPreset);
// Reads one preset archive; on any exception the preset is unchanged.
void DeserializePreset(std::istream& ioStream, PresetData& ioPreset);

// The same operations under the names the audio component and the edit controller use.
inline void ReadPresetFromStream(PresetData& ioPreset, std::istream& ioStream)
{
    DeserializePreset(ioStream, ioPreset);
}
inline void WritePresetToStream(std::ostream& ioStream, const PresetData& inPreset)
{
    SerializePreset(ioStream, inPreset);
}

// Writes the preset to its file under inProductFolder; false when its name or pack cannot be a
// file name or the write fails.
bool SaveToFile(const PresetData& inPreset, const std::string& inProductFolder);
// Writes, reads back and compares; on any failure the file at inPath is left as it was.
bool WritePresetFile(const std::string& inPath, const PresetData& inPreset);
// Writes the bytes the same way, without a check.
bool WriteFileAtomically(const std::string& inPath, const std::string& inBytes, const char* inOperation);
// A preset is some kilobytes: a longer file is refused before it is read.
constexpr std::uint64_t kMaxPresetFileBytes = std::uint64_t{4} << 20;

// Reads a preset file; on failure the preset is unchanged. checkLocation corrects the identity
// against the file's name and folder (and rewrites the file when it can and it is a preset of the
// presets folder); renameTypes replaces deprecated type names.
bool ReadPresetFile(const std::string& inPath, PresetData& ioPreset, bool inCheckLocation, bool inRenameTypes);
// The file's name and folder are the authority for the preset's name and pack; a file outside the
// presets folder (PresetUtils::GetPresetsFolder) is never rewritten.
void CheckPresetDataAgainstFileSystem(const std::string& inPath, PresetDataId& ioId);
bool DeleteFile(const PresetData& inPreset, const std::string& inProductFolder);

// Only the identity of a preset file (location-checked, favourite mark applied, type renamed).
bool ReadPresetIdFromFile(const std::string& inPath, PresetDataId& outId);
// The ".info" side file of a factory preset: presets root / "FactoryEdit" / product / "Factory" /
// pack / name + ".info".
std::string GetPresetInfoFilePath(const std::string& inPresetPath);
bool ReadPresetInfoFile(const std::string& inPresetPath, PresetDataId& ioId);
bool WritePresetInfoFile(const std::string& inPresetPath, const PresetDataId& inId);

} // namespace JuceCorvaneLib
} // namespace Corvane
