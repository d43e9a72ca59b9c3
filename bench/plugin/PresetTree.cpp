// preset-tree <data folder> <count>: writes <count> user presets of the product, 100 to a pack,
// where the plug-in looks for them with XDG_DATA_HOME = <data folder>.
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

// Builds each preset from its index and the product's instrument id, then writes it into its
// pack's folder, stopping with 1 at the first failed write; files already written stay.
int main(int argc, char** argv)
{
    using namespace Corvane::JuceCorvaneLib;
    if (argc != 3)
    {
        std::cerr << "usage: preset-tree <data folder> <count>\n";
        return 2;
    }
    const std::string product = PresetUtils::kThisProductName;
    // Text that is not a number gives 0, so the loop writes nothing and the exit code is 0.
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i)
    {
        PresetData preset;
        preset.mId.mName = "Preset " + std::to_string(i);
        // Integer division: preset 250 goes to Pack 2.
        preset.mId.mPack = "Pack " + std::to_string(i / 100);
        preset.mId.mInstrumentId = static_cast<unsigned>(PresetUtils::GetCurrentInstrumentId());
        // With 7 types and 5 designers, a pairing repeats only every 35 presets.
        preset.mId.mType = "Type " + std::to_string(i % 7);
        preset.mId.mSoundDesigner = "Designer " + std::to_string(i % 5);
        preset.mId.mFavorite = i % 10 == 0;
        const std::string folder =
            std::string(argv[1]) + "/Corvane/Presets/" + product + "/User/" + preset.mId.mPack;
        // An existing folder is no error, so this can run for each preset of a pack.
        std::filesystem::create_directories(folder);
        if (!WritePresetFile(folder + "/" + preset.mId.mName, preset))
        {
            std::cerr << "preset-tree: could not write " << folder << "\n";
            return 1;
        }
    }
    return 0;
}
