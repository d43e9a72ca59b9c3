#include "basictools/logger/CLog.h"
#include "basictools/logger/LogHandler.h"
#include "basictools/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <thread>
#include <vector>

using testsupport::CapturingSink;

namespace {

constexpr int kThreads = 8;
constexpr int kLinesPerThread = 200;

void LogFromThreads()
{
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < kLinesPerThread; ++i)
            {
                // New categories are entered while other threads look theirs up.
                CSingleton<CLog>::getInstance()->buildLog(("cat" + std::to_string(i % 5)).c_str(), kLogError, "t",
                                                          t, " n", i);
                LogHandler::LogInfo("dropped", "x");
            }
        });
    go = true;
    for (std::thread& t : threads)
        t.join();
}

} // namespace

TEST(LoggerThreads, EveryLineArrivesWholeInTheSinkAndTheFile)
{
    CSingleton<CLog>::deleteInstance();
    testsupport::TempDir dir;
    CapturingSink sink;
    testsupport::CoutCapture capture; // outlives the logger, which gives it back
    const std::string logPath = dir / "threads.log";
    testsupport::ConfiguredLogger(dir, "OutputFile " + logPath + "\nExtendedFilename 0\n", &sink);

    LogFromThreads();
    CSingleton<CLog>::getInstance()->mOutput = nullptr;
    CSingleton<CLog>::deleteInstance();

    const std::regex lineShape("\\[LOG\\] [0-9]+ * \\| 0x[0-9a-f]+ * \\| cat[0-4] +\\| error  \\| t([0-9]+) n([0-9]+)\n");
    std::set<std::pair<int, int>> fromSink;
    for (const std::string& line : sink.Lines())
    {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, lineShape)) << line;
        fromSink.emplace(std::stoi(match[1]), std::stoi(match[2]));
    }
    EXPECT_EQ(fromSink.size(), static_cast<std::size_t>(kThreads * kLinesPerThread));

    // In the file, lines of different threads are never interleaved.
    std::istringstream file(testsupport::ReadFile(logPath));
    std::string line;
    std::getline(file, line); // "#### Stdout redirected to file ..."
    std::size_t count = 0;
    while (std::getline(file, line))
    {
        ASSERT_TRUE(std::regex_match(line + "\n", lineShape)) << line;
        ++count;
    }
    EXPECT_EQ(count, static_cast<std::size_t>(kThreads * kLinesPerThread));
}
