#pragma once

// A user preset of the product written where the plug-in indexes the user's presets.
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "platform/PlatformPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace PluginTest {

// The user preset inName of the bank inPack, of type inType, with its channel 1 gain; its file
// path in outPath when given.
inline void WriteUserPreset(const std::string& inPack, const std::string& inName, const std::string& inType, float inGain,
                            std::string* outPath = nullptr)
{
    namespace JCL = Corvane::JuceCorvaneLib;
    JCL::PresetData preset;
    preset.mValues["Ch1InputGain"] = inGain;
    JCL::PresetDataId& id = preset.mId;
    id.mName = inName;
    id.mPack = inPack;
    id.mType = inType;
    id.mSoundDesigner = "Tester";
    id.mInstrumentId = JCL::PresetUtils::GetCurrentInstrumentId();
    const std::string folder =
        JCL::PresetUtils::GetPresetsFolder() + "/" + JCL::PresetUtils::kThisProductName + "/User/" + inPack;
    ASSERT_TRUE(Corvane::Platform::CreateFolders(folder));
    const std::string path = folder + "/" + inName;
    ASSERT_TRUE(JCL::WritePresetFile(path, preset)) << folder;
    if (outPath)
        *outPath = path;
}

} // namespace PluginTest
