/*
 * Tests how the logger reads its configuration file, where it puts its output file, and how
 * LogHandler counts its users. A configuration is written to a temporary folder and loaded, then
 * levels, messages and file names are checked. The logger is a singleton shared by all tests, so
 * both fixtures delete it before and after each one. Messages are caught through mOutput, while
 * standard output is captured to show that the logger leaves it alone.
 */
#include "basictools/Resources.h"
#include "basictools/logger/CLog.h"
#include "basictools/logger/LogHandler.h"
#include "basictools/tests/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace {
namespace LogConfig_test {

using testsupport::CapturingSink;
using testsupport::CoutCapture;
using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteFile;
using ::testing::HasSubstr;

namespace {

class LogConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Whatever an earlier test left in the logger must be gone before the capture begins.
        CSingleton<CLog>::deleteInstance();
        mCapture = std::make_unique<CoutCapture>();
    }
    void TearDown() override
    {
        // The logger gives standard output back the buffer it found, so it goes first.
        CSingleton<CLog>::deleteInstance();
        mCapture.reset();
    }

    // Applies the text as "log.conf" to the logger; returns what it logged meanwhile. Nothing
    // goes to standard output, the host's.
    std::string Apply(const std::string& inConf)
    {
        WriteFile(mDir / "log.conf", inConf);
        return Logged([&](CLog& ioLog) { ioLog.LoadConfigFile(mDir / "log.conf", std::string(), false); });
    }
    template <typename Call>
    std::string Logged(Call&& inCall)
    {
        // Kept for comparison: the captured output must be the same after the call.
        const std::string before = mCapture->Text();
        CLog* log = CSingleton<CLog>::getInstance();
        // Limits the returned text to what this one call logs.
        mSink.Clear();
        log->mOutput.store(&mSink);
        inCall(*log);
        // Detached before returning, so the logger keeps no pointer to a sink that ends with the
        // fixture.
        log->mOutput.store(nullptr);
        EXPECT_EQ(mCapture->Text(), before) << "written to standard output";
        return mSink.Text();
    }

    // A category without a rule answers kLogWarning, so that level in a test can also mean that
    // its line was ignored.
    ELogLevel Level(const std::string& inCategory)
    {
        return CSingleton<CLog>::getInstance()->GetLevel(inCategory.c_str());
    }

    TempDir mDir;
    std::unique_ptr<CoutCapture> mCapture;
    CapturingSink mSink;
};

// Local time of a clock reading as the extended file name shows it: yyyy_Mmm_dd_hh-mm-ss with the
// day padded by a space (an underscore in the name).
std::string NameStamp(std::chrono::system_clock::time_point inTime)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(inTime);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof(text), "%Y_%b_%e_%H-%M-%S", &local);
    std::string stamp = text;
    // %e pads a day of one digit with a space, so day 5 ends up as "__5" in the name.
    for (char& c : stamp)
        if (c == ' ')
            c = '_';
    return stamp;
}

} // namespace

// The first setting that reaches a category wins: "gui error" holds against a later "gui debug",
// and the flag overrides only the rules that come after it. A level that is not known counts as
// error, whereas a line with one word or three is ignored and leaves the default, warning.
TEST_F(LogConfigTest, CategoryRules)
{
    struct Case
    {
        const char* conf;
        const char* category;
        ELogLevel expected;
    };
    // The flag must be a whole number that fits: 2 switches it on, but "1x" and 99999999999999 do
    // not. There is no comment syntax: "// note" is a rule for the category "//" with an unknown
    // level, and "// gui debug" is ignored for having three words.
    const Case cases[] = {
        {"DebugAllFlag 1\ngui warning\n", "gui", kLogDebug},
        {"gui warning\nDebugAllFlag 1\n", "gui", kLogWarning},
        {"DebugAllFlag 0\ngui notice\n", "gui", kLogNotice},
        {"DebugAllFlag yes\ngui info\n", "gui", kLogInfo},
        {"DebugAllFlag 1x\ngui info\n", "gui", kLogInfo},
        {"DebugAllFlag 2\ngui info\n", "gui", kLogDebug},
        {"DebugAllFlag 99999999999999\ngui info\n", "gui", kLogInfo},
        {"gui error\ngui debug\n", "gui", kLogError},
        {"gui verbose\n", "gui", kLogError},
        {"gui warning extra\n", "gui", kLogWarning},
        {"gui\n", "gui", kLogWarning},
        {"  // note\n", "//", kLogError},
        {"// gui debug\n", "gui", kLogWarning},
        {"gui info\r\n", "gui", kLogInfo},
        {"\tgui \t assert \n", "gui", kLogAssert},
        {"\n   \n\t\ngui except", "gui", kLogExcept},
    };
    for (const Case& c : cases)
    {
        // A new logger for each row, so that no rule or flag of the row before remains.
        CSingleton<CLog>::deleteInstance();
        Apply(c.conf);
        EXPECT_EQ(Level(c.category), c.expected) << c.conf;
    }
}

// The reader's report is the log's, category "log": problems as warnings, the rest as debug lines.
TEST_F(LogConfigTest, MessagesForBadLines)
{
    EXPECT_THAT(Apply("gui verbose\n"), HasSubstr("| log             | warning | Log level verbose not existing.\n"));
    EXPECT_THAT(Apply("gui warning extra\n"),
                HasSubstr("| warning | ## WARNING : this line is ignored as not well-formed gui warning extra\n"));
    EXPECT_THAT(Apply("DebugAllFlag 1\n"), ::testing::Not(HasSubstr("DebugAllFlag"))) << "a debug line";
    // The rule for "log" works as soon as its line is read, so the report on the very next line
    // already gets through.
    EXPECT_THAT(Apply("log debug\nDebugAllFlag 1\n"), HasSubstr("| debug  | ## DebugAllFlag : 1\n"));
}

TEST_F(LogConfigTest, ReadingStopsAtALineLongerThan255)
{
    const std::string fits(250, 'c'); // with " info": exactly 255 characters
    const std::string tooLong(300, 'x');
    // The notice for "b" comes after the line of 255 characters and before the one of 300, which
    // shows that the first does not end the reading and the second does.
    Apply("a info\n" + fits + " info\nb notice\n" + tooLong + "\nc error\n");
    EXPECT_EQ(Level("a"), kLogInfo);
    EXPECT_EQ(Level(fits), kLogInfo);
    EXPECT_EQ(Level("b"), kLogNotice);
    EXPECT_EQ(Level("c"), kLogWarning) << "lines after the long one are not read";
}

TEST_F(LogConfigTest, ReloadingEmptiesTheCategoryTable)
{
    Apply("gui debug\n");
    Level("other"); // entered at warning
    Apply("midi info\n");
    // The rule from the first file is gone, so the category is back at the default.
    EXPECT_EQ(Level("gui"), kLogWarning);
    EXPECT_EQ(Level("midi"), kLogInfo);
}

TEST_F(LogConfigTest, MissingOrEmptyConfigurationPath)
{
    const std::string logged = Logged([&](CLog& ioLog) {
        // An empty path and a missing file give different warnings, and neither stops the caller.
        ioLog.LoadConfigFile("", "", false);
        ioLog.LoadConfigFile(mDir / "absent.conf", "", false);
    });
    EXPECT_THAT(logged, HasSubstr("| warning | #### Log conf file empty.\n"));
    EXPECT_THAT(logged, HasSubstr("| warning | Conf file " + (mDir / "absent.conf") + " not found.\n"));
}

TEST_F(LogConfigTest, OutputFileReceivesLinesAndIsEmptiedOnOpen)
{
    const std::string logPath = mDir / "x.log";
    // Content from an earlier run, which opening the log has to remove.
    WriteFile(logPath, "old content\n");
    {
        WriteFile(mDir / "log.conf", "OutputFile " + logPath + "\nExtendedFilename 0\ngui info\n");
        CLog* log = CSingleton<CLog>::getInstance();
        log->LoadConfigFile(mDir / "log.conf", "", false);
        EXPECT_EQ(log->GetOutputFileName(), logPath);
        log->buildLog("gui", kLogInfo, "to the file");
        // The host's own output stays the host's.
        std::cout << "host output";
        // Below the level set for "gui", so it must not reach the file.
        log->buildLog("gui", kLogDebug, "filtered");
        CSingleton<CLog>::deleteInstance(); // closes the file
    }
    // Text written to std::cout while the log file is open still goes to the captured output and
    // not to the file.
    EXPECT_THAT(mCapture->Text(), ::testing::EndsWith("host output"));
    EXPECT_THAT(mCapture->Text(), ::testing::Not(HasSubstr("to the file")));

    const std::string content = ReadFile(logPath);
    EXPECT_THAT(content, ::testing::StartsWith("#### Log redirected to file " + logPath + "\n"));
    EXPECT_THAT(content, ::testing::Not(HasSubstr("host output")));
    EXPECT_THAT(content, HasSubstr("| gui             | info   | to the file\n"));
    EXPECT_THAT(content, ::testing::Not(HasSubstr("old content")));
    EXPECT_THAT(content, ::testing::Not(HasSubstr("filtered")));
}

TEST_F(LogConfigTest, OverrideReplacesTheConfiguredName)
{
    const std::string logPath = mDir / "override.log";
    WriteFile(mDir / "log.conf", "OutputFile " + (mDir / "conf.log") + "\nExtendedFilename 0\n");
    // The second argument takes precedence over the OutputFile line, whose file is not even
    // created.
    CSingleton<CLog>::getInstance()->LoadConfigFile(mDir / "log.conf", logPath, false);
    EXPECT_EQ(CSingleton<CLog>::getInstance()->GetOutputFileName(), logPath);
    CSingleton<CLog>::deleteInstance();
    EXPECT_TRUE(std::filesystem::exists(logPath));
    EXPECT_FALSE(std::filesystem::exists(mDir / "conf.log"));
}

TEST_F(LogConfigTest, BareFileNameGoesToTheDesktopWithTimeStamp)
{
    // The log goes here only if the folder exists; the next test leaves it out.
    std::filesystem::create_directories(mDir / "Desktop");
    ScopedEnv home("HOME", mDir.Path());
    const auto before = std::chrono::system_clock::now();
    CSingleton<CLog>::getInstance(); // the stamp is the logger's start time
    const auto after = std::chrono::system_clock::now();
    // There is no ExtendedFilename line, and the stamp is added all the same: it is on by default.
    Apply("OutputFile log.txt\n");

    const std::string name = CSingleton<CLog>::getInstance()->GetOutputFileName();
    const std::string prefix = mDir.Path() + "/Desktop/log.txt_";
    // The logger started between the two clock readings, which may fall in different seconds, so
    // the stamp of either is accepted.
    EXPECT_THAT(name, ::testing::AnyOf(prefix + NameStamp(before), prefix + NameStamp(after)));
    EXPECT_TRUE(CSingleton<CLog>::getInstance()->IsOutputFileOpen());
    CSingleton<CLog>::deleteInstance();
    EXPECT_TRUE(std::filesystem::exists(name));
}

TEST_F(LogConfigTest, WithoutDesktopTheHomeFolderHoldsTheLog)
{
    ScopedEnv home("HOME", mDir.Path());
    // Switching the stamp off makes the name predictable, so it can be compared whole.
    Apply("OutputFile log.txt\nExtendedFilename 0\n");
    EXPECT_EQ(CSingleton<CLog>::getInstance()->GetOutputFileName(), mDir.Path() + "/log.txt");
    CSingleton<CLog>::deleteInstance();
    EXPECT_TRUE(std::filesystem::exists(mDir / "log.txt"));
}

TEST_F(LogConfigTest, TildeIsNotExpandedInANameWithFolders)
{
    ScopedEnv home("HOME", mDir.Path());
    // The slash makes this a name with folders, which is taken as it stands: "~" would have to be
    // a real folder below the working folder. The file cannot be opened, but the name is still
    // reported.
    Apply("OutputFile ~/x.log\nExtendedFilename 0\n");
    EXPECT_EQ(CSingleton<CLog>::getInstance()->GetOutputFileName(), "~/x.log");
    EXPECT_FALSE(CSingleton<CLog>::getInstance()->IsOutputFileOpen());
    EXPECT_FALSE(std::filesystem::exists(mDir / "x.log"));
}

TEST_F(LogConfigTest, ExtendedFilenameReadsLikeAtoi)
{
    // Leading digits count and the rest is dropped: "7abc" reads as 7, "abc" as 0, and only a
    // value above 0 switches the stamp on. DebugAllFlag is stricter and refuses "1x".
    const struct
    {
        const char* value;
        bool expected;
    } cases[] = {{"1", true}, {"0", false}, {"-3", false}, {"7abc", true}, {"abc", false}};
    for (const auto& c : cases)
    {
        CSingleton<CLog>::deleteInstance();
        Apply(std::string("ExtendedFilename ") + c.value + "\n");
        EXPECT_EQ(CSingleton<CLog>::getInstance()->GetExtendedFileName(), c.expected) << c.value;
    }
}

// Reference-counted start and release through LogHandler, with "log.conf" found in the
// resources folder.
class LogHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSingleton<CLog>::deleteInstance();
        CSingleton<Corvane::Resources>::deleteInstance();
        // LogHandler::Init looks for "log.conf" in this folder, so the tests choose the
        // configuration by writing it there.
        CSingleton<Corvane::Resources>::getInstance()->SetResourcesFolder(mDir.Path());
    }
    void TearDown() override
    {
        // The count outlives the test. A holder left over would keep the next test's Init from
        // being the first, and its file would not be read.
        while (LogHandler::GetRefCount() > 0)
            LogHandler::Release("test");
        CSingleton<CLog>::deleteInstance();
        CSingleton<Corvane::Resources>::deleteInstance();
    }

    TempDir mDir;
};

TEST_F(LogHandlerTest, FirstInitReadsConfigurationLastReleaseResetsLogger)
{
    WriteFile(mDir / "log.conf", "gui debug\n");
    LogHandler::Init();
    EXPECT_EQ(LogHandler::GetRefCount(), 1);
    CLog* first = CSingleton<CLog>::peekInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLevel("gui"), kLogDebug);

    WriteFile(mDir / "log.conf", "gui error\n");
    LogHandler::Init();
    EXPECT_EQ(LogHandler::GetRefCount(), 2);
    EXPECT_EQ(first->GetLevel("gui"), kLogDebug) << "only the first Init reads the file";

    LogHandler::Release("controller");
    EXPECT_EQ(LogHandler::GetRefCount(), 1);
    // With one holder left, the release changes neither the logger nor its levels.
    EXPECT_EQ(CSingleton<CLog>::peekInstance(), first);
    EXPECT_EQ(first->GetLevel("gui"), kLogDebug);

    LogHandler::Release("processor");
    EXPECT_EQ(LogHandler::GetRefCount(), 0);
    // The same object, back to the state of a new logger: a thread logging at this moment
    // never meets a deleted one.
    EXPECT_EQ(CSingleton<CLog>::peekInstance(), first);

    // The file says error by now, but the last release only resets the levels; it takes the next
    // Init to read the file.
    EXPECT_EQ(CSingleton<CLog>::getInstance()->GetLevel("gui"), kLogWarning);
    LogHandler::Init();
    EXPECT_EQ(CSingleton<CLog>::getInstance()->GetLevel("gui"), kLogError) << "read again after the last release";
}

TEST_F(LogHandlerTest, InitWithoutConfigurationStillCounts)
{
    // No file was written here: the holder is counted all the same, and the levels keep their
    // defaults.
    LogHandler::Init();
    EXPECT_EQ(LogHandler::GetRefCount(), 1);
    EXPECT_EQ(CSingleton<CLog>::getInstance()->GetLevel("gui"), kLogWarning);
}

TEST_F(LogHandlerTest, LoggerLivesWhileAnyHolderDoes)
{
    // Two processors of one library: the first one's destruction must not delete the logger
    // the second one still logs through.
    LogHandler::Acquire();
    LogHandler::Acquire();
    CLog* log = CSingleton<CLog>::getInstance();
    CapturingSink sink;
    log->mOutput = &sink;

    LogHandler::Release("first processor");
    ASSERT_EQ(CSingleton<CLog>::peekInstance(), log);
    LogHandler::LogError("process", "still here");
    // An error passes the default level, so the line proves that the logger still works after the
    // first release.
    EXPECT_EQ(sink.Lines().size(), 1u);
    log->mOutput = nullptr;

    LogHandler::Release("second processor");
    EXPECT_EQ(log->mOutput.load(), nullptr) << "the last release forgets the sink";
}

TEST_F(LogHandlerTest, AcquireReadsNoConfiguration)
{
    WriteFile(mDir / "log.conf", "gui debug\n");
    // Counts a holder just as Init does but leaves the file alone, so "gui" stays at the default
    // despite its debug rule.
    LogHandler::Acquire();
    EXPECT_EQ(CSingleton<CLog>::getInstance()->GetLevel("gui"), kLogWarning);
}

} // namespace LogConfig_test
} // namespace
