/*
 * Checks what MultiThreadLoader answers when a path is requested once, repeatedly and from many
 * threads. A test supplies a function that stands in for the read and calls Init: the caller that
 * reads gets the function's own result, while the others get 3 if that read failed and 1
 * otherwise. These outcomes are kept per path outside the loader objects, so separate loaders
 * share them and the fixture must clear them before each test. The fixture also routes the logger
 * into a capturing sink, where the tests look for the loader's messages.
 */
#include "basictools/MultiThreadLoader.h"

#include "basictools/logger/CLog.h"
#include "basictools/tests/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
namespace MultiThreadLoader_test {

using testsupport::CapturingSink;
using ::testing::EndsWith;

namespace {

// Counts the reads per loader kind; the behaviour of a read is given by a function.
class TestLoader : public MultiThreadLoader
{
public:
    explicit TestLoader(std::function<int(const std::string&)> inRead) : mRead(std::move(inRead)) {}

    // Both are filled in only when a read runs, so a path still empty after Init shows that this
    // loader read nothing.
    std::string mSeenPath;
    std::string mSeenHost;

protected:
    int ReadContent(const std::string& inHostApplicationName) override
    {
        // Init has to set mPath before it calls this method, which receives only the host name.
        mSeenPath = mPath;
        mSeenHost = inHostApplicationName;
        return mRead(mPath);
    }

private:
    std::function<int(const std::string&)> mRead;
};

class LoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests reuse names such as a.xml. If the paths were kept, a later test would find its
        // file already read and count no read at all.
        MultiThreadLoader::ForgetAllPaths();
        CSingleton<CLog>::deleteInstance();
        // Opens the two categories whose lines the tests search for in the sink.
        testsupport::ConfiguredLogger(mDir, "description debug\ntiming notice\n", &mSink);
    }
    void TearDown() override
    {
        // mSink is destroyed with the fixture, so the logger must not keep a pointer to it.
        CSingleton<CLog>::getInstance()->mOutput = nullptr;
        CSingleton<CLog>::deleteInstance();
    }

    // No file is needed behind the path, since the function given to the loader does the reading.
    std::string Path(const std::string& inName) const { return "/loader/" + inName; }

    // Runs Init on many threads released at once; returns each caller's result.
    std::vector<int> InitFromThreads(const std::string& inPath, std::function<int(const std::string&)> inRead,
                                     int inThreads = 16)
    {
        std::atomic<bool> go{false};
        // No test expects -1, so a slot that was never filled stands out. Each thread writes only
        // its own element, and the joins make the results visible to the caller, so no lock is
        // needed.
        std::vector<int> results(inThreads, -1);
        std::vector<std::thread> threads;
        for (int i = 0; i < inThreads; ++i)
            threads.emplace_back([&, i] {
                while (!go.load())
                    std::this_thread::yield();
                // Each thread has a loader of its own, so a single read can only come from state
                // shared between the objects.
                results[i] = TestLoader(inRead).Init(inPath, "Host");
            });
        go = true;
        for (std::thread& t : threads)
            t.join();
        return results;
    }

    testsupport::TempDir mDir;
    CapturingSink mSink;
};

} // namespace

TEST_F(LoaderTest, ManyCallersOneRead)
{
    std::atomic<int> reads{0};
    const std::vector<int> results = InitFromThreads(Path("a.xml"), [&](const std::string&) {
        ++reads;
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // let the others queue up
        return 0;
    });
    EXPECT_EQ(reads.load(), 1);
    // Of the 16 callers, the one that reads gets the function's 0 and the other 15 get 1.
    EXPECT_EQ(std::count(results.begin(), results.end(), 0), 1);
    EXPECT_EQ(std::count(results.begin(), results.end(), 1), 15);
}

TEST_F(LoaderTest, FailedReadStaysFailedForEveryCaller)
{
    std::atomic<int> reads{0};
    const std::vector<int> results = InitFromThreads(Path("bad.xml"), [&](const std::string&) {
        ++reads;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return 3;
    });
    EXPECT_EQ(reads.load(), 1);
    // Failure is not turned into 1 for those who waited: the reader and the 15 others all get 3.
    EXPECT_EQ(std::count(results.begin(), results.end(), 3), 16) << "no caller may run on a failed read";

    // This function would succeed if it were called, so a result of 3 with the count still at 1
    // shows that the failure is remembered.
    TestLoader later([&](const std::string&) { ++reads; return 0; });
    EXPECT_EQ(later.Init(Path("bad.xml"), "Host"), 3);
    EXPECT_EQ(reads.load(), 1) << "no retry";
}

TEST_F(LoaderTest, SecondCallerIsToldTheFileIsRead)
{
    int reads = 0;
    TestLoader first([&](const std::string&) { ++reads; return 0; });
    EXPECT_EQ(first.Init(Path("x.xml"), "MyHost"), 0);
    EXPECT_EQ(first.mSeenPath, Path("x.xml"));
    EXPECT_EQ(first.mSeenHost, "MyHost");
    TestLoader second([&](const std::string&) { ++reads; return 0; });
    EXPECT_EQ(second.Init(Path("x.xml"), "MyHost"), 1);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(second.mSeenPath, "");

    EXPECT_EQ(mSink.LinesContaining("Read Content Structure with path " + Path("x.xml")).size(), 1u);
    EXPECT_EQ(mSink.LinesContaining("| notice | File already initialized " + Path("x.xml")).size(), 1u);
    const std::vector<std::string> timing = mSink.LinesContaining("[XML] Time to read file : ");
    ASSERT_EQ(timing.size(), 1u) << "only the read is timed";
    EXPECT_THAT(timing[0], ::testing::MatchesRegex(".*\\| timing +\\| notice \\| \\[XML\\] Time to read file : [0-9]+ ms " +
                                                   Path("x\\.xml") + "\n"));
}

TEST_F(LoaderTest, ExceptionsBecomeFailures)
{
    TestLoader throwsStd([](const std::string&) -> int { throw std::runtime_error("boom"); });
    EXPECT_EQ(throwsStd.Init(Path("std.xml"), "Host"), 3);
    const std::vector<std::string> errors = mSink.LinesContaining("[XML] Error on parse file ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], EndsWith("| description     | error  | [XML] Error on parse file " + Path("std.xml") +
                                    " : boom\n"));

    // An int carries no message, so the log line is expected to end at the path, without a part
    // like " : boom".
    TestLoader throwsOther([](const std::string&) -> int { throw 42; });
    EXPECT_EQ(throwsOther.Init(Path("other.xml"), "Host"), 3);
    EXPECT_THAT(mSink.LinesContaining("[XML] Error on parse file ").back(),
                EndsWith("| [XML] Error on parse file " + Path("other.xml") + "\n"));

    TestLoader again([](const std::string&) { return 0; });
    // An exception is remembered like a returned failure: the function here would give 0, yet the
    // answer stays 3.
    EXPECT_EQ(again.Init(Path("std.xml"), "Host"), 3);
}

TEST_F(LoaderTest, OtherResultsPassThrough)
{
    TestLoader odd([](const std::string&) { return 5; });
    // 5 is neither success nor the failure value. The reading caller gets it unchanged, but the
    // path then counts as read, so the next Init answers 1.
    EXPECT_EQ(odd.Init(Path("odd.xml"), "Host"), 5);
    EXPECT_EQ(odd.Init(Path("odd.xml"), "Host"), 1);
}

TEST_F(LoaderTest, ForgottenPathsAreReadAgain)
{
    int reads = 0;
    // Each loader holds its own copy of this lambda, but the capture is by reference, so all
    // copies add to the same counter.
    auto read = [&](const std::string&) { ++reads; return 0; };
    EXPECT_EQ(TestLoader(read).Init(Path("f.xml"), ""), 0);
    EXPECT_EQ(TestLoader(read).Init(Path("f.xml"), ""), 1);
    MultiThreadLoader::ForgetAllPaths();
    EXPECT_EQ(TestLoader(read).Init(Path("f.xml"), ""), 0);
    EXPECT_EQ(reads, 2);
}

TEST_F(LoaderTest, PathsAreComparedAsGiven)
{
    int reads = 0;
    auto read = [&](const std::string&) { ++reads; return 0; };
    const std::string base = Path("d");
    EXPECT_EQ(TestLoader(read).Init(base + "/f.xml", ""), 0);
    // A file system would take these spellings for the same file, but the loader compares the
    // text. Three spellings of f.xml and one g.xml make four reads, and only the exact repeat of
    // the first gets 1.
    EXPECT_EQ(TestLoader(read).Init(base + "/./f.xml", ""), 0);
    EXPECT_EQ(TestLoader(read).Init(base + "//f.xml", ""), 0);
    EXPECT_EQ(TestLoader(read).Init(base + "/g.xml", ""), 0);
    EXPECT_EQ(TestLoader(read).Init(base + "/f.xml", ""), 1);
    EXPECT_EQ(reads, 4);
}

TEST_F(LoaderTest, DifferentPathsReadConcurrentlyEachOnce)
{
    std::atomic<int> readsA{0};
    std::atomic<int> readsB{0};
    // Two groups of eight threads overlap on different paths. Separate counters show that neither
    // path's read stands in for the other's.
    std::thread other([&] { InitFromThreads(Path("b.xml"), [&](const std::string&) { ++readsB; return 0; }, 8); });
    InitFromThreads(Path("a.xml"), [&](const std::string&) { ++readsA; return 0; }, 8);
    other.join();
    EXPECT_EQ(readsA.load(), 1);
    EXPECT_EQ(readsB.load(), 1);
}

} // namespace MultiThreadLoader_test
} // namespace
