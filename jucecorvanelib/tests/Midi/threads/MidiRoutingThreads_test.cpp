/*
 * Checks the hand-over of MIDI routing snapshots between two threads. The test thread fills two
 * configurations, publishes one and builds the router, then starts a thread that routes 64 values
 * per block between BeginBlock and EndBlock. For 400 ms it edits the manager and publishes after
 * each edit. It then joins the routing thread, collects, and expects a retired count of 0 and at
 * least one routed value.
 */
#include "jucecorvanelib/src/Midi/MidiRoutingSnapshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {
namespace MidiRoutingThreads_test {

using namespace Corvane::JuceCorvaneLib;

// Routing at block rate on one thread while the message thread edits, selects and publishes:
// no data race (ThreadSanitizer) and no use of a freed copy (AddressSanitizer).
TEST(MidiRoutingThreads, RoutingWhileTheMessageThreadEdits)
{
    MidiConfigManager manager;
    for (const char* name : {"A", "B"})
    {
        MidiAssignmentConfig config;
        config.SetName(name);
        // Every third of the 2080 (16 * 130) slots gets an assignment, with ids from 0 to 96.
        for (int slot = 0; slot < 2080; slot += 3)
            config.assignments[slot] = MidiCCAssignment{true, slot % 97, 0, 0, 127, slot % 5};
        manager.SaveConfig(name, config);
    }
    manager.SetCurrentConfig("A");
    MidiRoutingPublisher publisher;
    publisher.Publish(manager);
    MidiAudioRouter router(publisher, manager.GetTakeOverResets());

    std::atomic<bool> stop{false};
    std::atomic<long> routed{0};
    std::thread audio([&] {
        float values[97] = {};
        long count = 0;
        int block = 0;
        while (!stop.load(std::memory_order_relaxed))
        {
            router.BeginBlock();
            for (int i = 0; i < 64; ++i)
            {
                // Slot 200 is routed as 70 and 1, since 200 = 1 * 130 + 70.
                const int slot = (block * 64 + i) % 2080;
                std::int32_t id = 0;
                float value = 0.0f;
                if (router.Route(
                        slot % 130, slot / 130, static_cast<float>(i) / 63.0f,
                        [&](std::int32_t inId) { return values[inId % 97]; }, id, value))
                {
                    values[id % 97] = value;
                    ++count;
                }
            }
            router.EndBlock();
            ++block;
        }
        routed.store(count);
    });

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    int step = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        switch (step % 4)
        {
        case 0: manager.SetMIDICCAssigned(step % 97, step % 130, step % 16); break;
        // Reached at steps 1, 5, 9 and so on, which select A and B in turn.
        case 1: manager.SetCurrentConfig(step % 8 < 4 ? "A" : "B"); break;
        case 2: manager.SetMIDICCMinMax(step % 130, step % 16, 0.1f, 0.9f); break;
        default: manager.SetGlobalTakeOverMode(step % 3); break;
        }
        publisher.Publish(manager);
        ++step;
    }
    stop.store(true);
    audio.join();
    // The join has to come first: with no block in progress, nothing still uses a retired copy.
    publisher.Collect();
    EXPECT_EQ(publisher.GetRetiredCount(), 0u);
    EXPECT_GT(routed.load(), 0);
}

} // namespace MidiRoutingThreads_test
} // namespace
