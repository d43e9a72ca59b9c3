// A logging thread against views that come and go on a busy message thread.
#include "jucecorvanelib/src/widgets/general/LoggerOutputView.h"

#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {
namespace LoggerOutputViewThreads_test {

namespace {

using namespace Corvane::JuceCorvaneLib;

TEST(LoggerOutputViewThreads, LoggingNeverWaitsForTheMessageThread)
{
    constexpr int kLines = 10000;
    std::atomic<bool> done{false};
    std::atomic<int> logged{0};
    auto view = std::make_unique<LoggerOutputView>("log");
    view->RegisterAsLoggerOutput();
    std::thread logger([&] {
        for (int line = 0; line < kLines; ++line)
        {
            CLog::getInstance()->buildLog("gui", kLogError, "line ", line);
            logged.store(line + 1);
        }
        done.store(true);
    });
    // The message thread never dispatches a message meanwhile: a writer that waited for the
    // message lock would never finish. Views are replaced and destroyed under the writer.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int views = 1;
    while (!done.load() && std::chrono::steady_clock::now() < giveUp)
    {
        auto next = std::make_unique<LoggerOutputView>("log" + std::to_string(views++));
        next->RegisterAsLoggerOutput();
        view->DrainQueuedLines();
        view = std::move(next);
    }
    EXPECT_TRUE(done.load()) << "the logging thread stalled after " << logged.load() << " lines";
    logger.join();
    EXPECT_GT(views, 1);
    view.reset();
    EXPECT_EQ(CLog::getInstance()->mOutput.load(), nullptr);
}

} // namespace

} // namespace LoggerOutputViewThreads_test
} // namespace
