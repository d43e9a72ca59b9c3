// Clearing the logger's output waits for the writers inside it, and only for them.
#include "basictools/logger/CLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
namespace LoggerOutputClear_test {

namespace {

// An output that holds a writer inside Write until released.
class GateOutput : public CLog::Output
{
public:
    // Runs on the logging thread and keeps it here until a test sets mRelease, so the test decides
    // how long a writer stays inside the output.
    void Write(const std::string&) override
    {
        mInside.store(true);
        while (!mRelease.load())
            std::this_thread::yield();
        // Set as the last act of Write. A test that finds it true right after ClearOutput knows
        // that the clear did not return while the writer was still held above.
        mLeft.store(true);
    }

    std::atomic<bool> mInside{false};
    std::atomic<bool> mRelease{false};
    std::atomic<bool> mLeft{false};
};

class LoggerOutputClear : public ::testing::Test
{
protected:
    // The replaced-output test ends with its second gate still registered, so the pointer is
    // dropped here before another test logs.
    void TearDown() override { CLog::getInstance()->SetOutput(nullptr); }

    // A thread that logs one line into the gate and waits there.
    std::thread WriterInside(GateOutput& ioGate)
    {
        std::thread writer([] { CLog::getInstance()->buildLog("test", kLogError, "held"); });
        // Waits until the writer is inside Write, so that a clear that follows is sure to meet it.
        // The gate must already be the logger's output, or this loop never ends.
        while (!ioGate.mInside.load())
            std::this_thread::yield();
        return writer;
    }
};

TEST_F(LoggerOutputClear, WaitsForTheWriterInside)
{
    CLog* log = CLog::getInstance();
    GateOutput gate;
    log->SetOutput(&gate);
    std::thread writer = WriterInside(gate);
    // ClearOutput blocks the test thread, so another thread has to open the gate. The 50 ms give
    // the clear time to begin while the writer is still held.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate.mRelease.store(true);
    });
    log->ClearOutput(&gate);
    EXPECT_TRUE(gate.mLeft.load()) << "cleared while a writer was still inside";
    EXPECT_EQ(log->mOutput.load(), nullptr);
    writer.join();
    releaser.join();
}

TEST_F(LoggerOutputClear, ReplacedOutputStillWaitsAndKeepsTheNewOne)
{
    CLog* log = CLog::getInstance();
    GateOutput first;
    GateOutput second;
    // Released from the start, so a line that reaches the second output passes straight through.
    second.mRelease.store(true);
    log->SetOutput(&first);
    std::thread writer = WriterInside(first);
    // The writer is still held in the first output when the second replaces it, so the clear has
    // to wait for an output that is no longer the registered one.
    log->SetOutput(&second);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        first.mRelease.store(true);
    });
    log->ClearOutput(&first);
    EXPECT_TRUE(first.mLeft.load());
    EXPECT_EQ(log->mOutput.load(), &second) << "only its own registration is cleared";
    writer.join();
    releaser.join();
}

TEST_F(LoggerOutputClear, SteadyLoggingDoesNotStarveTheClear)
{
    CLog* log = CLog::getInstance();
    GateOutput open;
    open.mRelease.store(true);
    std::atomic<bool> stop{false};
    std::thread writers[2];
    for (std::thread& writer : writers)
        writer = std::thread([&] {
            while (!stop.load())
                log->buildLog("test", kLogError, "busy");
        });
    // Two threads keep entering and leaving the output meanwhile. A clear that needed a moment
    // without any writer could hang here instead of failing an expectation.
    for (int round = 0; round < 200; ++round)
    {
        log->SetOutput(&open);
        log->ClearOutput(&open);
    }
    stop.store(true);
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(log->mOutput.load(), nullptr);
}

} // namespace

} // namespace LoggerOutputClear_test
} // namespace
