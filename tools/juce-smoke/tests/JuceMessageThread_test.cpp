// Inside a Linux plug-in JUCE's message thread is not the process's main thread: either the
// plug-in runs the message loop on a thread of its own, or the host's run loop pumps JUCE through
// the file descriptors JUCE registers. Timers must fire on that thread in both cases, and the
// shutdown must leave nothing running or allocated behind (the leak checker sees the rest).
#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {
namespace JuceMessageThread_test {

namespace {

constexpr int kTimerIntervalMs = 5;
constexpr int kCallbacksWanted = 5;

class CountingTimer final : public juce::Timer
{
public:
    explicit CountingTimer(std::function<void()> inOnDone) : mOnDone(std::move(inOnDone)) {}
    ~CountingTimer() override { stopTimer(); }

    void timerCallback() override
    {
        if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
            mOffThreadCalls++;
        if (++mCalls == kCallbacksWanted)
        {
            stopTimer();
            mOnDone();
        }
    }

    int mCalls = 0;
    int mOffThreadCalls = 0;

private:
    std::function<void()> mOnDone;
};

struct RunResult
{
    int calls = 0;
    int offThreadCalls = 0;
    bool initialiserThreadWasMessageThread = false;
};

void ExpectCleanRun(const RunResult& inResult)
{
    EXPECT_TRUE(inResult.initialiserThreadWasMessageThread);
    EXPECT_EQ(inResult.calls, kCallbacksWanted);
    EXPECT_EQ(inResult.offThreadCalls, 0);
    EXPECT_EQ(juce::MessageManager::getInstanceWithoutCreating(), nullptr);
}

TEST(JuceMessageThread, TimerFiresOnAThreadOfItsOwnAndShutsDownCleanly)
{
    RunResult result;
    std::thread messageThread([&result] {
        juce::ScopedJuceInitialiser_GUI juceInit;
        auto* manager = juce::MessageManager::getInstance();
        result.initialiserThreadWasMessageThread = manager->isThisTheMessageThread();

        CountingTimer timer([manager] { manager->stopDispatchLoop(); });
        timer.startTimer(kTimerIntervalMs);
        manager->runDispatchLoop();

        result.calls = timer.mCalls;
        result.offThreadCalls = timer.mOffThreadCalls;
    });
    messageThread.join();

    ExpectCleanRun(result);
}

// What a host offering Linux::IRunLoop does: poll JUCE's registered descriptors on its own thread
// and hand every ready one back to JUCE.
TEST(JuceMessageThread, HostPollLoopDrivesTimersThroughRegisteredDescriptors)
{
    RunResult result;
    std::thread hostThread([&result] {
        juce::ScopedJuceInitialiser_GUI juceInit;
        result.initialiserThreadWasMessageThread =
            juce::MessageManager::getInstance()->isThisTheMessageThread();

        bool done = false;
        CountingTimer timer([&done] { done = true; });
        timer.startTimer(kTimerIntervalMs);

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < deadline)
        {
            std::vector<pollfd> fds;
            for (int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
                fds.push_back({fd, POLLIN, 0});
            ASSERT_FALSE(fds.empty());
            if (poll(fds.data(), fds.size(), 50) <= 0)
                continue;
            for (const auto& fd : fds)
                if (fd.revents != 0)
                    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd.fd);
        }

        result.calls = timer.mCalls;
        result.offThreadCalls = timer.mOffThreadCalls;
    });
    hostThread.join();

    ExpectCleanRun(result);
}

}  // namespace

}  // namespace JuceMessageThread_test
}  // namespace
