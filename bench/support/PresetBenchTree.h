/*
 * Writes the preset files to disk while the tree object is constructed, then points a browser
 * controller at the tree's database and pumps messages while its update is pending. The tree comes
 * first and should outlive the controller, which works on its paths.
 */
#pragma once

// 10,000 generated preset files in 100 packs, half of them factory presets, with two
// characteristics each, and the browser controller's index over them: the preset tree the
// browser's benchmarks share.
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "platform/PlatformPaths.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace bench {

inline constexpr int kPresetCount = 10000;
inline constexpr int kPacks = 100;

struct SPresetBenchTree
{
    SPresetBenchTree()
    {
        const std::string product = PresetUtils::kThisProductName;
        PresetData preset;
        PresetDataId& id = preset.mId;
        id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
        id.mSoundDesigner = "Designer";
        preset.mValues = {{"Gain", 0.5f}, {"Trim", 0.25f}};
        // Pack and factory flag both follow from i, so even packs are all factory and odd ones all
        // user, 100 files each. For i = 1234: factory, Pack 34, Processed, Bright, Clean.
        for (int i = 0; i < kPresetCount; ++i)
        {
            id.mFactory = i % 2 == 0;
            id.mPack = "Pack " + std::to_string(i % kPacks);
            id.mName = "Preset " + std::to_string(i);
            id.mType = i % 3 == 0 ? "Standard" : "Processed";
            id.mCharacteristics = {i % 4 == 0 ? "Warm" : "Bright", i % 5 == 0 ? "Vintage" : "Clean"};
            const std::string folder =
                mTree.Root() + "/" + product + "/" + (id.mFactory ? "Factory" : "User") + "/" + id.mPack;
            Platform::CreateFolders(folder);
            const std::string path = folder + "/" + id.mName;
            std::ofstream file(path, std::ios::binary);
            SerializePreset(file, preset);
            // Closed before the time is set, as a later flush would change the modification time
            // again.
            file.close();
            test::PresetTree::SetTime(path, 1600000000);
            mPaths.push_back(path);
        }
    }
    test::PresetTree mTree;
    // In order of creation, so entry i is the file of "Preset i".
    std::vector<std::string> mPaths;
};

// A controller over the tree, its first indexing done.
inline std::unique_ptr<PresetBrowserController> IndexPresetBenchTree(const SPresetBenchTree& inTree)
{
    auto controller = std::make_unique<PresetBrowserController>(inTree.mTree.DatabasePath(), nullptr,
                                                                std::vector<std::string>{PresetUtils::kThisProductName});
    // The update finishes through the message loop, so the calling thread has to pump it here.
    test::PumpMessagesUntil([&] { return !controller->IsUpdatePending(); }, 120000);
    return controller;
}

} // namespace bench
} // namespace JuceCorvaneLib
} // namespace Corvane
