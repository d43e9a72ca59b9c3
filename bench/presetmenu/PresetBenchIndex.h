#pragma once

// 10,000 indexed presets in 50 packs (half of them factory packs, eight types), filled through
// the controller (no preset files): one index for the whole run of a preset benchmark.
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {
namespace bench {

constexpr int kPresetCount = 10000;
constexpr int kPacks = 50;
constexpr int kTypes = 8;

struct SPresetBenchIndex
{
    SPresetBenchIndex()
    {
        mManager.SetPresetBrowserController(mManager.CreatePresetBrowserController(mTree.DatabasePath(), {mTree.Product()}));
        PresetBrowserController& controller = mManager.GetPresetBrowserController();
        test::PumpMessagesUntil([&] { return !controller.IsUpdatePending(); });
        PresetDataId id;
        id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
        id.mSoundDesigner = "Designer";
        DatabaseTransaction transaction(controller.GetConnection());
        for (int i = 0; i < kPresetCount; ++i)
        {
            id.mFactory = (i % kPacks) < kPacks / 2;
            id.mPack = "Pack " + std::to_string(i % kPacks);
            id.mName = "Preset " + std::to_string(i);
            id.mType = "Type " + std::to_string(i % kTypes);
            controller.UpdatePresetInDatabase(id, mTree.Root() + "/" + id.mPack + "/" + id.mName, 1600000000, false);
        }
        transaction.commit();
        mManager.SetCurrentPresetId(id, false);
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    test::PresetTree mTree;
    IPresetManager mManager;
    juce::Component mOwner;
};

// Built on first use; ReleasePresetBenchIndex (main, before JUCE shuts down) destroys it.
inline std::unique_ptr<SPresetBenchIndex>& PresetBenchIndexHolder()
{
    static std::unique_ptr<SPresetBenchIndex> index;
    return index;
}

inline SPresetBenchIndex& PresetBenchIndex()
{
    std::unique_ptr<SPresetBenchIndex>& index = PresetBenchIndexHolder();
    if (!index)
        index = std::make_unique<SPresetBenchIndex>();
    return *index;
}

inline void ReleasePresetBenchIndex()
{
    PresetBenchIndexHolder().reset();
}

} // namespace bench
} // namespace JuceCorvaneLib
} // namespace Corvane
