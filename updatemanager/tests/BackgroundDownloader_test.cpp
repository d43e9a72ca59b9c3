/*
 * Checks the background downloader against a local fixture server that can cut, slow, redirect or
 * alter its answers. The usual scheme is to set a scenario, run a download from a given offset,
 * and compare the status, the bytes on disk and the requests the server logged. kStopped stands
 * for an interrupted transfer that can be taken up again, kFailed for one refused, spoiled or hit
 * by a write error, kComplete for a file whose checksum matched. Request numbers count on through
 * a whole test, so loops have to keep track of them. The program also serves as its own child
 * process for the kill test.
 */
#include "updatemanager/src/resources/BackgroundDownloader.h"
#include "updatemanager/src/resources/Check.h"

#include "updatemanager/tests/ChildOfThisProgram.h"
#include "updatemanager/tests/FixtureServer.h"
#include "updatemanager/tests/LogCapture.h"
#include "updatemanager/tests/TestPayloads.h"

#include <Poco/String.h>

#include "tests/support/FileFaultSweep.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

namespace {
namespace BackgroundDownloader_test {

namespace UM = Corvane::UpdateManager;
using Downloader = UM::BackgroundDownloader;
using updatertest::FixtureServer;
using updatertest::LogCapture;

using updatertest::Md5;

namespace {

constexpr std::size_t kSize = 100000;

// Downloads in a child process until it is killed: started by the kill test through the
// variables below, before the tests run.
const bool kChildDownloadRan = [] {
    const char* url = std::getenv("TOLVA_CHILD_DOWNLOAD_URL");
    const char* file = std::getenv("TOLVA_CHILD_DOWNLOAD_FILE");
    // An ordinary run has neither variable set and goes on to the tests; only the child started by
    // the kill test gets past this line.
    if (!url || !file)
        return false;
    Downloader downloader;
    downloader.StartDownload({url, file, "", 0, 0});
    while (!downloader.HasStopped())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // _exit skips main and the static destructors. The parent then finds a normal exit instead of
    // a signal, and its WIFSIGNALED check fails.
    _exit(3); // only reached when the download ended before the kill
}();

// Polls for at most 60 seconds, so that a stuck download shows up as false. The state is read
// again at the end, so a stop right at the deadline still counts.
bool WaitUntilStopped(const Downloader& inDownloader)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!inDownloader.HasStopped() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return inDownloader.HasStopped();
}

class DownloaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mContent = updatertest::PatternBytes(kSize);
        mServer.AddFile("tolva.zip", mContent);
        mFile = mFolder / "tolva.zip";
    }

    // inStart is the offset to resume from and has to equal the size of the partial file; a caller
    // that passes another value gets a restart from 0.
    Downloader::Data Request(std::int64_t inStart = 0) const
    {
        return {mServer.Url("/dl/tolva.zip"), mFile, Md5(mContent), static_cast<std::int64_t>(kSize), inStart};
    }

    // Runs one transfer to its end and returns the final status. mDownloader is used again on each
    // call, so a test can cut a download and resume it with the same object.
    int Run(const Downloader::Data& inData)
    {
        mDownloader.StartDownload(inData);
        EXPECT_TRUE(WaitUntilStopped(mDownloader));
        mDownloader.StopDownload(true);
        return mDownloader.mStatus.load();
    }

    // A request without a Range header gives an empty string, which the expected lists use for a
    // download from the first byte.
    std::string RangeOf(const updatertest::Tree& inEntry) const
    {
        return inEntry.get<std::string>("headers.Range", "");
    }

    FixtureServer mServer;
    testsupport::TempDir mFolder;
    std::string mContent;
    std::string mFile;
    // Declared last and so destroyed first, while the folder and the server still exist.
    Downloader mDownloader;
};

} // namespace

TEST_F(DownloaderTest, DownloadsAndVerifies)
{
    EXPECT_EQ(mDownloader.mStatus.load(), Downloader::kIdle);
    EXPECT_EQ(Run(Request()), Downloader::kComplete);
    EXPECT_EQ(updatertest::ReadFile(mFile), mContent);
    EXPECT_EQ(mDownloader.mChecksum, Md5(mContent));
    EXPECT_EQ(mDownloader.mExtension, ".zip");
    EXPECT_EQ(mDownloader.mTotalLength.load(), static_cast<std::int64_t>(kSize));
    EXPECT_DOUBLE_EQ(mDownloader.mProgress.load(), 1.0);
}

TEST_F(DownloaderTest, ResumesAfterACut)
{
    for (const bool reset : {false, true})
    {
        std::remove(mFile.c_str());
        // Request numbers count on between rounds: the first round makes requests 1 and 2, so the
        // cut of the second has to name 3.
        mServer.SetScenario(std::string(R"({"faults": [{"path": "/dl/tolva.zip", "request": )") +
                            (reset ? "3" : "1") + R"(, "drop_after": 30000, "reset": )" + (reset ? "true" : "false") +
                            "}]}");
        EXPECT_EQ(Run(Request()), Downloader::kStopped) << reset;
        const std::int64_t partial = UM::Check::ComputeSize(mFile);
        // Up to 30000 bytes are sent before the cut, but fewer may reach the file; the resume
        // therefore starts from the size on disk.
        EXPECT_GT(partial, 0);
        EXPECT_LE(partial, 30000);
        EXPECT_EQ(updatertest::ReadFile(mFile), mContent.substr(0, static_cast<std::size_t>(partial)));

        EXPECT_EQ(Run(Request(partial)), Downloader::kComplete) << reset;
        EXPECT_EQ(updatertest::ReadFile(mFile), mContent);
        const auto log = mServer.WaitForLog(reset ? 4 : 2);
        EXPECT_EQ(RangeOf(log.back()), "bytes=" + std::to_string(partial) + "-");
        EXPECT_EQ(log.back().get<int>("status"), 206);
    }
}

// A download through every write of its file, for each kind of fault that reaches it (the disk
// full at any chunk, the process killed there): a failed one is reported as failed and keeps the
// bytes written before, whole, and the next start's download resumes from them to the whole file.
TEST_F(DownloaderTest, ADownloadFaultedAtAnyWriteIsReportedAndResumedWhole)
{
    using Corvane::FileFaults::EKind;
    for (const EKind kind : {EKind::kFailWrite, EKind::kEnd})
    {
        int status = Downloader::kIdle;
        // The three callbacks clear the file, run the download, and check what a run left behind;
        // the returned text names the kind of result.
        testsupport::SweepFaultPoints(
            kind, {[&] { std::remove(mFile.c_str()); },
                   [&] {
                       status = Run(Request());
                       return status == Downloader::kComplete;
                   },
                   [&](const testsupport::SFaultRun& inRun) {
                       // Only the write fault has a status to judge: a process that is killed
                       // reports nothing.
                       if (inRun.mKind == EKind::kFailWrite)
                       {
                           EXPECT_EQ(status, inRun.mFaulted ? Downloader::kFailed : Downloader::kComplete);
                       }
                       const std::int64_t partial = UM::Check::ComputeSize(mFile);
                       // Whatever the fault, the file has to be an exact prefix of the content; a
                       // gap or a stray byte would be carried into the resumed file.
                       EXPECT_EQ(updatertest::ReadFile(mFile), mContent.substr(0, static_cast<std::size_t>(partial)));
                       if (partial == static_cast<std::int64_t>(kSize))
                           return "whole file";
                       Downloader next;
                       next.StartDownload(Request(partial));
                       EXPECT_TRUE(WaitUntilStopped(next));
                       next.StopDownload(true);
                       EXPECT_EQ(next.mStatus.load(), Downloader::kComplete);
                       EXPECT_EQ(updatertest::ReadFile(mFile), mContent);
                       return partial == 0 ? "no bytes; downloaded whole" : "part kept; resumed whole";
                   },
                   mFile});
    }
}

TEST_F(DownloaderTest, ResumeOfACompleteFileReadsNothing)
{
    updatertest::WriteFile(mFile, mContent);
    // The offset 100000 is one past the last byte, so the server answers 416. The total matches
    // the size on disk, and the run counts as complete without a body.
    EXPECT_EQ(Run(Request(kSize)), Downloader::kComplete);
    EXPECT_EQ(updatertest::ReadFile(mFile), mContent);
    EXPECT_EQ(mServer.WaitForLog(1).at(0).get<int>("status"), 416);
}

TEST_F(DownloaderTest, PartialFilesThatCannotBeContinuedStartAgain)
{
    const struct
    {
        const char* mCase;
        std::string mPartial;
        std::int64_t mStart;
        std::string mScenario; // "#" stands for the number of the case's first request
        std::vector<std::string> mRanges; // of the requests made
    } cases[] = {
        // The file on disk is not the size the caller thinks: deleted, asked from 0.
        {"size differs from the offset", mContent.substr(0, 500), 700, "{}", {""}},
        // A server that ignores Range: the whole file is written from the first byte.
        {"range ignored", mContent.substr(0, 500), 500,
         R"({"faults": [{"path": "/dl/tolva.zip", "ignore_range": true}]})", {"bytes=500-"}},
        // A range that starts elsewhere: asked again from 0.
        {"other range", mContent.substr(0, 500), 500,
         R"({"faults": [{"path": "/dl/tolva.zip", "request": #, "headers": {"Content-Range": "bytes 400-99999/100000"}}]})",
         {"bytes=500-", ""}},
        // A partial file larger than the server's file (416 with another total).
        {"larger than the file", mContent + "tail", static_cast<std::int64_t>(kSize) + 4, "{}",
         {"bytes=100004-", ""}},
    };
    // Counts the requests logged by earlier cases. The first two cases make one request each, so
    // seen is 2 at the third and its '#' becomes 3.
    std::size_t seen = 0;
    for (const auto& c : cases)
    {
        updatertest::WriteFile(mFile, c.mPartial);
        std::string scenario = c.mScenario;
        const std::size_t mark = scenario.find('#');
        if (mark != std::string::npos)
            scenario.replace(mark, 1, std::to_string(seen + 1));
        mServer.SetScenario(scenario);
        EXPECT_EQ(Run(Request(c.mStart)), Downloader::kComplete) << c.mCase;
        EXPECT_EQ(updatertest::ReadFile(mFile), mContent) << c.mCase;
        const auto log = mServer.WaitForLog(seen + c.mRanges.size());
        ASSERT_EQ(log.size(), seen + c.mRanges.size()) << c.mCase;
        // The server logs a request when its body ends, so a cut-off request may come later.
        std::multiset<std::string> ranges;
        for (std::size_t i = seen; i < log.size(); ++i)
            ranges.insert(RangeOf(log[i]));
        EXPECT_EQ(ranges, std::multiset<std::string>(c.mRanges.begin(), c.mRanges.end())) << c.mCase;
        seen = log.size();
    }
}

TEST_F(DownloaderTest, RangeOfAnotherTotalStartsAgain)
{
    // The described size says the partial file belongs to a file of another length.
    updatertest::WriteFile(mFile, mContent.substr(0, 500));
    Downloader::Data data = Request(500);
    data.mExpectedSize = kSize + 1;
    // One byte too many in the described size makes the answer's total of 100000 disagree, hence
    // the second request from 0. The run still completes, so when the server gives a length the
    // checksum decides and not the described size.
    EXPECT_EQ(Run(data), Downloader::kComplete);
    EXPECT_EQ(updatertest::ReadFile(mFile), mContent);
    const auto log = mServer.WaitForLog(2);
    ASSERT_EQ(log.size(), 2u);
    // The server logs a request when its body ends, so the cut-off first request may come second.
    const std::multiset<std::string> ranges{RangeOf(log[0]), RangeOf(log[1])};
    EXPECT_EQ(ranges, (std::multiset<std::string>{"", "bytes=500-"}));
}

TEST_F(DownloaderTest, NothingIsCompleteWithoutAMatchingChecksum)
{
    mServer.AddFile("other.zip", updatertest::PatternBytes(kSize, 7));
    // Upper case passes as a digest but does not match, since the comparison is case-sensitive; 31
    // characters, or letters outside a to f, are refused as no digest at all.
    const struct
    {
        const char* mCase;
        const char* mScenario;
        std::string mChecksum;
        const char* mLogged;
    } cases[] = {
        {"flipped byte", R"({"faults": [{"path": "/dl/tolva.zip", "flip_byte": 777}]})", Md5(mContent),
         "Bad checksum for "},
        {"upper case", "{}", Poco::toUpper(Md5(mContent)), "Bad checksum for "},
        {"missing", "{}", "", "No expected checksum for "},
        {"not a digest", "{}", Md5(mContent).substr(1), "Invalid expected checksum for "},
        {"not hexadecimal", "{}", std::string(32, 'g'), "Invalid expected checksum for "},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        std::remove(mFile.c_str());
        mServer.SetScenario(c.mScenario);
        Downloader::Data data = Request();
        data.mChecksum = c.mChecksum;
        EXPECT_EQ(Run(data), Downloader::kFailed) << c.mCase;
        EXPECT_TRUE(log.Has(c.mLogged)) << c.mCase << "\n" << log.Text();
    }
}

TEST_F(DownloaderTest, FileChangedBetweenRequests)
{
    // The server's file is replaced by another of the same size after the first request.
    mServer.AddFile("other.zip", updatertest::PatternBytes(kSize, 7));
    // The second request continues after at most 20000 old bytes with bytes of the other file. The
    // size comes out right, so only the checksum gives the mixture away.
    mServer.SetScenario(R"({"faults": [{"path": "/dl/tolva.zip", "request": 1, "drop_after": 20000},
                                       {"path": "/dl/tolva.zip", "from_request": 2, "serve": "other.zip"}]})");
    EXPECT_EQ(Run(Request()), Downloader::kStopped);
    EXPECT_EQ(Run(Request(UM::Check::ComputeSize(mFile))), Downloader::kFailed);
    EXPECT_TRUE(mDownloader.mChecksum != Md5(mContent));
}

TEST_F(DownloaderTest, RefusedAnswersAndUrls)
{
    LogCapture log;
    mServer.SetScenario(R"({"faults": [
        {"path": "/dl/moved.zip", "status": 302, "headers": {"Location": "/dl/tolva.zip"}, "body": "moved"}]})");
    Downloader::Data data = Request();
    data.mUrl = mServer.Url("/dl/moved.zip");
    // Redirects are not followed: the 302 fails even though its Location names a file the server
    // has.
    EXPECT_EQ(Run(data), Downloader::kFailed);
    data.mUrl = mServer.Url("/dl/absent.zip");
    EXPECT_EQ(Run(data), Downloader::kFailed);

    // No server: the download can be tried again later.
    data.mUrl = "http://127.0.0.1:1/dl/tolva.zip";
    EXPECT_EQ(Run(data), Downloader::kStopped);

    // Clears what the earlier attempts may have left, so that the check after the loop shows the
    // refused schemes created no file.
    std::remove(mFile.c_str());
    for (const char* url : {"ftp://127.0.0.1/dl/tolva.zip", "file:///etc/passwd"})
    {
        data.mUrl = url;
        mDownloader.StartDownload(data);
        // Read without waiting, because the scheme is refused inside StartDownload itself.
        EXPECT_EQ(mDownloader.mStatus.load(), Downloader::kFailed) << url;
        EXPECT_TRUE(log.Has(std::string("Unsupported scheme for download: ") + url));
    }
    EXPECT_FALSE(std::filesystem::exists(mFile));

    // Without a scheme the URL is asked over http.
    data.mUrl = "127.0.0.1:" + std::to_string(mServer.Port()) + "/dl/tolva.zip";
    EXPECT_EQ(Downloader::CreatePath(data), "http://" + data.mUrl);
    EXPECT_EQ(Run(data), Downloader::kComplete);
}

TEST_F(DownloaderTest, BodyWithoutContentLength)
{
    LogCapture log;
    mServer.SetScenario(R"({"faults": [{"path": "/dl/tolva.zip", "no_content_length": true}]})");
    EXPECT_EQ(Run(Request()), Downloader::kComplete);
    EXPECT_EQ(updatertest::ReadFile(mFile), mContent);

    // Cut short, it fails on the described size.
    mServer.SetScenario(R"({"faults": [{"path": "/dl/tolva.zip", "no_content_length": true, "drop_after": 5000}]})");
    std::remove(mFile.c_str());
    // Without a length a cut looks like the normal end of the body. The size check finds at most
    // 5000 bytes of 100000 and gives kFailed, where a cut with a known length gives kStopped.
    EXPECT_EQ(Run(Request()), Downloader::kFailed);
    EXPECT_TRUE(log.Has("The size of "));

    // With neither a length nor a described size it cannot be trusted.
    mServer.SetScenario(R"({"faults": [{"path": "/dl/tolva.zip", "no_content_length": true}]})");
    std::remove(mFile.c_str());
    Downloader::Data data = Request();
    data.mExpectedSize = 0;
    EXPECT_EQ(Run(data), Downloader::kFailed);
    EXPECT_TRUE(log.Has("Invalid expected size for "));
}

TEST_F(DownloaderTest, StopEndsWithinOneBlockAndKeepsThePartialFile)
{
    // The answer is slowed so that the stop falls in the middle of the transfer; the kSize check
    // below confirms it did.
    mServer.SetScenario(R"({"faults": [{"path": "/dl/tolva.zip", "slow": 0.01}]})");
    mDownloader.StartDownload(Request());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (mDownloader.mPosition.load() < 16384 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Read before the stop, so the file can only be longer. One block may land between this read
    // and the stop and another may be under way, hence the margin of two.
    const std::int64_t before = mDownloader.mPosition.load();
    mDownloader.StopDownload(false);
    EXPECT_TRUE(WaitUntilStopped(mDownloader));
    EXPECT_EQ(mDownloader.mStatus.load(), Downloader::kStopped);
    const std::int64_t partial = UM::Check::ComputeSize(mFile);
    EXPECT_GE(partial, before);
    EXPECT_LE(partial, before + 2 * static_cast<std::int64_t>(UM::HttpClient::kBlockSize));
    EXPECT_LT(partial, static_cast<std::int64_t>(kSize));
    EXPECT_EQ(updatertest::ReadFile(mFile), mContent.substr(0, static_cast<std::size_t>(partial)));
}

TEST_F(DownloaderTest, KilledDownloadResumesInANewDownloader)
{
    mServer.SetScenario(R"({"faults": [{"path": "/dl/tolva.zip", "request": 1, "slow": 0.02}]})");
    // The child is this test program started afresh, downloading from its static set-up.
    const pid_t child = updatertest::StartThisProgram(
        {"TOLVA_CHILD_DOWNLOAD_URL=" + mServer.Url("/dl/tolva.zip"), "TOLVA_CHILD_DOWNLOAD_FILE=" + mFile});
    ASSERT_GE(child, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The child shares no memory with this test, so its progress is read from the size of the
    // file. That also needs the bytes to reach the file while the transfer is still running.
    while (UM::Check::ComputeSize(mFile) < 20000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // SIGKILL cannot be caught, so the child gets no chance to tidy up. The call also succeeds on
    // a child that has exited but not been waited for, which the WIFSIGNALED check then reports.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::int64_t partial = UM::Check::ComputeSize(mFile);
    ASSERT_GE(partial, 20000);
    ASSERT_LT(partial, static_cast<std::int64_t>(kSize));
    Downloader fresh;
    fresh.StartDownload(Request(partial));
    ASSERT_TRUE(WaitUntilStopped(fresh));
    EXPECT_EQ(fresh.mStatus.load(), Downloader::kComplete);
    EXPECT_EQ(updatertest::ReadFile(mFile), mContent);
    // The killed transfer's entry may be written after the second one.
    const auto log = mServer.WaitForLog(2);
    ASSERT_EQ(log.size(), 2u);
    const auto& resumed = log[0].get<int>("number") == 2 ? log[0] : log[1];
    EXPECT_EQ(RangeOf(resumed), "bytes=" + std::to_string(partial) + "-");
}

TEST(DownloadChecks, SizeAndChecksumOfFiles)
{
    testsupport::TempDir folder;
    // An absent file reads as size 0, which is also the offset of a fresh download; its empty
    // checksum differs from the digest an empty file has.
    EXPECT_EQ(UM::Check::ComputeSize(folder / "absent"), 0);
    EXPECT_EQ(UM::Check::ComputeChecksum(folder / "absent"), "");
    updatertest::WriteFile(folder / "empty", "");
    EXPECT_EQ(UM::Check::ComputeChecksum(folder / "empty"), "d41d8cd98f00b204e9800998ecf8427e");
    // Makes 24581 bytes: three full pieces of 8192 and a rest of 5, so a short last read is
    // covered too.
    const std::string bytes = updatertest::PatternBytes(3 * 8192 + 5);
    updatertest::WriteFile(folder / "file", bytes);
    EXPECT_EQ(UM::Check::ComputeSize(folder / "file"), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(UM::Check::ComputeChecksum(folder / "file"), Md5(bytes));
}

TEST(DownloadLog, QuotedPaths)
{
    // A path in a log line stands between double quotes; '"' and '&' inside are marked by '&'.
    LogCapture log({std::make_pair(std::string("download"), std::string("info"))});
    testsupport::TempDir folder;
    // In the log this name reads Tolva &"Pre&" && co.zip: each inner quote and the ampersand get
    // an '&' in front, so a reader can find the closing quote.
    const std::string path = folder / "Tolva \"Pre\" & co.zip";
    Downloader downloader;
    downloader.StartDownload({"http://127.0.0.1:1/x.zip", path, "", 0, 0});
    ASSERT_TRUE(WaitUntilStopped(downloader));
    downloader.StopDownload(true);
    EXPECT_TRUE(log.Has(" -> \"" + folder.Path() + "/Tolva &\"Pre&\" && co.zip\" (expected size: 0, checksum: "))
        << log.Text();
    // Logged although nothing could be fetched: the line marks the end of the attempt, not a
    // success.
    EXPECT_TRUE(log.Has("Download complete (\"" + folder.Path() + "/Tolva &\"Pre&\" && co.zip\")"));
}

} // namespace BackgroundDownloader_test
} // namespace
