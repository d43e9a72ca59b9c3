/*
 * Logs from several threads at once and checks that lines arrive whole, that a configuration load
 * sets the levels it names, and that the logger can be initialised and released while others log.
 * Each test works on the one process-wide CLog instance and deletes it before its threads start
 * and again after they end, so no settings or open file pass to the next test. Atomic flags start
 * or stop the threads, which are joined before results are judged and before the sink or temporary
 * folder goes out of scope.
 */
#include "basictools/Resources.h"
#include "basictools/logger/CLog.h"
#include "basictools/logger/LogHandler.h"
#include "basictools/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <set>
#include <thread>
#include <vector>

namespace {
namespace LoggerThreads_test {

using testsupport::CapturingSink;

namespace {

// Eight threads with 200 lines each give 1600 distinct pairs of thread and line number, the total
// expected in both the sink and the file.
constexpr int kThreads = 8;
constexpr int kLinesPerThread = 200;

void LogFromThreads()
{
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Holds the early threads back until all are created, so that they log at the same
            // time rather than one after another.
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < kLinesPerThread; ++i)
            {
                // New categories are entered while other threads look theirs up.
                CSingleton<CLog>::getInstance()->buildLog(("cat" + std::to_string(i % 5)).c_str(), kLogError, "t",
                                                          t, " n", i);
                // This line must be filtered out: the pattern the test matches accepts only error
                // lines of cat0 to cat4, so a single one getting through fails it.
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
    const std::string logPath = dir / "threads.log";
    testsupport::ConfiguredLogger(dir, "OutputFile " + logPath + "\nExtendedFilename 0\n", &sink);

    LogFromThreads();
    // The sink is a local of this test, so the logger lets go of it first. The logger is then
    // deleted so that the file is read back only after its writer is gone.
    CSingleton<CLog>::getInstance()->mOutput = nullptr;
    CSingleton<CLog>::deleteInstance();

    const std::regex lineShape("\\[LOG\\] [0-9]+ * \\| 0x[0-9a-f]+ * \\| cat[0-4] +\\| error  \\| t([0-9]+) n([0-9]+)\n");
    // A set counts distinct pairs, so one lost line leaves 1599. A line written twice would not
    // show here, but it does in the plain count of the file's lines.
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
    std::getline(file, line); // "#### Log redirected to file ..."
    std::size_t count = 0;
    while (std::getline(file, line))
    {
        // getline strips the line end that the pattern requires, so it is put back.
        ASSERT_TRUE(std::regex_match(line + "\n", lineShape)) << line;
        ++count;
    }
    EXPECT_EQ(count, static_cast<std::size_t>(kThreads * kLinesPerThread));
}

// A configuration loaded while other threads log (an instance's update task, another instance
// starting) gives every category it names the level it names, though those threads look the same
// categories up, and so enter them, all along.
TEST(LoggerThreads, AConfigurationLoadedWhileOtherThreadsLogSetsEveryLevelItNames)
{
    CSingleton<CLog>::deleteInstance();
    testsupport::TempDir dir;
    CLog* log = testsupport::ConfiguredLogger(dir, "cat0 debug\ncat1 notice\ncat2 info\n", nullptr);
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&stop, log] {
            for (int i = 0; !stop.load(); ++i)
                log->buildLog(("cat" + std::to_string(i % 3)).c_str(), kLogDebug, "line");
        });
    const std::string conf = dir / "log.conf";
    int wrong = 0;
    for (int load = 0; load < 300; ++load)
    {
        log->LoadConfigFile(conf, std::string(), false);
        // Checked right after each load, while the threads go on using the same three categories.
        // Misses are counted instead of asserted, because leaving the test early would destroy
        // threads not yet joined and end the process.
        if (log->GetLevel("cat0") != kLogDebug || log->GetLevel("cat1") != kLogNotice ||
            log->GetLevel("cat2") != kLogInfo)
            ++wrong;
    }
    stop = true;
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0) << "loads that left a named category at the default level";
    CSingleton<CLog>::deleteInstance();
}

TEST(LoggerThreads, TheLastReleaseWhileOtherThreadsLog)
{
    // Code that logs without holding a reference (a factory, a processor library's threads) may
    // be inside a log call while the last holder releases the logger.
    CSingleton<CLog>::deleteInstance();
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "log.conf", "OutputFile " + (dir / "cycles.log") + "\nExtendedFilename 0\ncat0 debug\n");
    // Has to come before the first Init, which is given no path of its own.
    CSingleton<Corvane::Resources>::getInstance()->SetResourcesFolder(dir.Path());
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&stop, t] {
            for (int i = 0; !stop.load(); ++i)
                LogHandler::LogError("cat" + std::to_string(i % 3), "line " + std::to_string(t));
        });
    for (int cycle = 0; cycle < 200; ++cycle)
    {
        // With no other holder, each cycle takes the only reference and gives it back, so every
        // Release is a last release that can meet a log call in progress.
        LogHandler::Init();
        LogHandler::LogDebug("cat0", "configured");
        LogHandler::Release("cycle");
    }
    stop = true;
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(LogHandler::GetRefCount(), 0);
    // Asked after the join, when no log call is still running: none that overlapped a release may
    // have left the file open.
    EXPECT_FALSE(CSingleton<CLog>::getInstance()->IsOutputFileOpen());
    CSingleton<Corvane::Resources>::deleteInstance();
    CSingleton<CLog>::deleteInstance();
}

} // namespace LoggerThreads_test
} // namespace
