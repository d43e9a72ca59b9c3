#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <string>

// The product's init preset: the first featured preset of the product, else the first file of its
// factory preset folder. Finding it also brings the presets folder's shared featured list up to
// date from the product's own copy.
namespace Corvane {
namespace WrapperLib {

// The init preset's path relative to inPresetsFolder, "" when there is none. A missing or broken
// list, or a failed refresh of the shared list, means no init preset (logged), never an exception.
std::string FindInitPresetPath(const std::string& inProductName, const std::string& inPresetsFolder,
                               const std::string& inFeaturedFileName);

// Reads the preset at inPresetsFolder / inInitPath into ioPreset; false (logged, ioPreset unchanged)
// when the path is empty or the file cannot be opened or read.
bool ReadInitPreset(const std::string& inInitPath, const std::string& inPresetsFolder,
                    JuceCorvaneLib::PresetData& ioPreset);

} // namespace WrapperLib
} // namespace Corvane
