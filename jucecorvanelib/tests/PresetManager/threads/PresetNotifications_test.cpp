// Notifications sent from a host thread while the message thread runs (also under ThreadSanitizer).
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"

#include "jucecorvanelib/tests/PresetManager/FakePresetParams.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace PresetNotifications_test {

using namespace Corvane::JuceCorvaneLib;
using presettest::SRecordingListener;
using presettest::TestPresetManager;
using testsupport::gui::PumpMessages;

// The two slot notifications differ in name and both numbers, so a delivery that read shared
// latest state instead of each call's own arguments would show "Second 2 1" twice and fail.
TEST(PresetNotifications, FromAnotherThreadArePostedWithTheirOwnValues)
{
    TestPresetManager manager;
    std::vector<std::string> events;
    SRecordingListener listener("a", events);
    manager.AddListener(&listener);
    std::thread host([&] {
        manager.NotifySlotPresetChanged(PresetDataId("p", "First", "", "", 0), 1, 0);
        manager.NotifySlotPresetChanged(PresetDataId("p", "Second", "", "", 0), 2, 1);
        manager.NotifyListeners(IPresetManager::kCurrentPresetChanged);
    });
    // Joining first means all three calls have returned before the check, and no messages have
    // been pumped yet, so any recorded event must have come from the host thread itself.
    host.join();
    EXPECT_TRUE(events.empty()) << "posted, not delivered on the calling thread";
    ASSERT_TRUE(PumpMessages(2000, [&] { return events.size() == 3; }));
    EXPECT_EQ(events, (std::vector<std::string>{"a:slot First 1 0", "a:slot Second 2 1", "a:current"}));
    // The listener is registered by address and, declared after the manager, is destroyed before
    // it.
    manager.RemoveListener(&listener);
}

TEST(PresetNotifications, ManyFromAHostThreadWhileTheMessageThreadDelivers)
{
    TestPresetManager manager;
    std::vector<std::string> events;
    SRecordingListener listener("a", events);
    manager.AddListener(&listener);
    constexpr int kCount = 200;
    // Atomic because the host thread sets it while the pump's condition reads it.
    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int index = 0; index < kCount; ++index)
            manager.NotifySlotPresetChanged(PresetDataId("p", "P" + std::to_string(index), "", "", 0), index % 3,
                                            index);
        done = true;
    });
    // The result is stored, not asserted here: a fatal assertion would return before join, and
    // destroying a joinable std::thread terminates the process.
    const bool delivered = PumpMessages(10000, [&] { return done && events.size() == kCount; });
    host.join();
    ASSERT_TRUE(delivered) << events.size();
    // Checks order as well as content: index 5 must sit at position 5 as "a:slot P5 2 5", since 5
    // % 3 is 2.
    for (int index = 0; index < kCount; ++index)
        EXPECT_EQ(events[static_cast<std::size_t>(index)],
                  "a:slot P" + std::to_string(index) + " " + std::to_string(index % 3) + " " + std::to_string(index));
    manager.RemoveListener(&listener);
}

} // namespace PresetNotifications_test
} // namespace
