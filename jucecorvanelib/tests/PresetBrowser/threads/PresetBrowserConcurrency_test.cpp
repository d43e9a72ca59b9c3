// The update task against message-thread writes, run under ThreadSanitizer too (label "tsan").
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowserConcurrency_test {

using test::PresetTree;
using test::PumpMessagesUntil;

// The writes run on the message thread inside the pump's condition, while the controller's update
// task indexes the same tree and database.
TEST(PresetBrowserConcurrency, MessageThreadWritesWhileTheTaskIndexes)
{
    juce::ScopedJuceInitialiser_GUI juce;
    PresetTree tree;
    // Three products with 40 presets each give the 120 files that the final count starts from.
    for (int product : {30, 2, 3})
        for (int i = 0; i < 40; ++i)
            tree.Write(PresetUtils::GetProductName(static_cast<unsigned>(product)), i % 2 == 0,
                       "Pack " + std::to_string(i % 4), "Preset " + std::to_string(i));

    test::FakeBrowser browser;
    PresetBrowserController controller(tree.DatabasePath(), nullptr, {tree.Product()});
    controller.SetPresetBrowser(&browser);
    // Without a pending update there would be nothing for the writes to overlap with.
    ASSERT_TRUE(controller.IsUpdatePending());

    int round = 0;
    std::vector<std::string> saved;
    const bool done = PumpMessagesUntil(
        [&] {
            // Between message-loop turns, as the GUI would: playlists, saved presets, queries.
            controller.SavePlaylist("Round " + std::to_string(round), round % 8);
            PresetDataId id;
            id.mName = "Saved " + std::to_string(round);
            id.mPack = "Saved";
            id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
            id.mCharacteristics = {"Warm"};
            const std::string path = tree.Write(tree.Product(), false, "Saved", id.mName);
            // Only presets the controller reports as stored are expected in the final count.
            if (controller.UpdatePresetInDatabase(id, path, 0, true) > 0)
                saved.push_back(path);
            controller.AddPresetToPlaylist(path, round % 8, round % 128);
            controller.GetPlaylists();
            controller.GetVisiblePresetCount();
            ++round;
            // Asked after the round's writes, so at least one full round runs even if the task is
            // quick.
            return !controller.IsUpdatePending();
        },
        30000);
    ASSERT_TRUE(done);
    // A second round means that the update was still pending after the first round's writes.
    EXPECT_GT(round, 1);
    // The saved files lie in the tree being indexed, so the task may meet them too; the exact
    // total requires each to be counted once.
    EXPECT_EQ(controller.GetPresetCount(), 120u + saved.size());
    for (const std::string& path : saved)
        EXPECT_NE(controller.GetPresetKey(path), 0) << path;
    controller.SetPresetBrowser(nullptr);
}

} // namespace PresetBrowserConcurrency_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
