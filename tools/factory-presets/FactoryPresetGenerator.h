#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <string>
#include <vector>

// The product's factory presets, built from its contents file: each preset holds exactly the
// values the plug-in's parameter bridge stores on a save (every slot-0 parameter saved in presets,
// defaults too), with the settings of the reviewed table below written over the defaults.
namespace factorypresets {

struct SSetting
{
    std::string mParameter;
    // The item's text for a discrete parameter, else empty and mValue is the normalised value.
    std::string mItem;
    float mValue = 0.0f;
};

struct SFactoryPreset
{
    std::string mPack;
    std::string mName;
    std::string mType;
    std::string mSoundDesigner;
    std::vector<std::string> mCharacteristics;
    std::vector<SSetting> mSettings;
};

// The reviewed table; the first preset is the init preset.
const std::vector<SFactoryPreset>& FactoryPresetTable();

// The time every factory preset records as its last save, so that builds give identical files.
constexpr std::uint64_t kSaveTime = 1765929600;

// Builds the records from the product's contents file; throws std::runtime_error for a contents
// file that does not load and for a setting whose parameter or item does not exist.
std::vector<Corvane::JuceCorvaneLib::PresetData> BuildFactoryPresets(const std::string& inContentsPath);

// Writes each record to inFolder / product / "Factory" / pack / name and the product's featured
// list (the init preset first) to inFolder / product / "presets.featured.xml"; throws on failure.
void WriteFactoryPresets(const std::vector<Corvane::JuceCorvaneLib::PresetData>& inPresets,
                         const std::string& inFolder);

} // namespace factorypresets
