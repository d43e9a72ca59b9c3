#include "interprocess/src/IPCClient.h"

#include "interprocess/tests/HelperDouble.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
namespace IPCClientThreads_test {

using namespace Corvane::IPC;
using helpertest::HelperDouble;

// A wait without a time limit (the helper's "run") must still end when its owner quits.
TEST(IPCClientThreads, CancelFlagEndsAWaitWithoutLimit)
{
    HelperDouble helper;
    std::atomic<bool> cancel{false};
    IPCClient client("updater", Corvane::Platform::kInstallHelperService, 0, true);
    client.SetCancelFlag(&cancel);
    std::string reply;
    EXPECT_FALSE(client.SyncSendWithReply("GETVERSION", reply, true)) << "an unset flag changes nothing";
    EXPECT_EQ(reply, "1.0.0");

    helper.Behave(R"({"answer": "never"})");
    std::thread quitter([&] {
        helper.Log(2); // the second request has arrived and waits
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel.store(true);
    });
    const auto start = std::chrono::steady_clock::now();
    const IPCErrorCode result = client.SyncSendWithReply("run /usr/bin/true", reply, true);
    quitter.join();
    EXPECT_EQ(result.GetValue(), kConnectionFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(client.IsConnected());
}

} // namespace IPCClientThreads_test
} // namespace
