/*
 * Checks the text, filtering and lifetime of the singleton logger by capturing finished lines in a
 * sink and comparing their tails. The fixture replaces the logger before each test and points it
 * at its own sink, so no levels or lines carry over. Tests log through the logger object or
 * through the LogHandler functions, which reach the same instance. The logger holds a plain
 * pointer to the sink, so that pointer has to be cleared before the sink goes away.
 */
#include "basictools/logger/CLog.h"
#include "basictools/logger/LogHandler.h"
#include "basictools/tests/TestSupport.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <pthread.h>
#include <regex>

namespace {
namespace Logger_test {

using testsupport::CapturingSink;
using testsupport::CoutCapture;
using ::testing::HasSubstr;

namespace {

class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSingleton<CLog>::deleteInstance();
        mLog = CSingleton<CLog>::getInstance();
        mLog->mOutput = &mSink;
    }
    void TearDown() override
    {
        // A test may already have deleted the logger, so this looks for an instance without
        // creating one and does not rely on mLog, which could dangle.
        if (CLog* log = CSingleton<CLog>::peekInstance())
            log->mOutput = nullptr;
        CSingleton<CLog>::deleteInstance();
    }

    CLog* mLog = nullptr;
    CapturingSink mSink;
};

// Builds the expected thread column from the calling thread's id, so it must run on the thread
// that logged the line.
std::string ThreadColumn()
{
    std::ostringstream text;
    text << reinterpret_cast<const void*>(pthread_self());
    std::string column = text.str();
    if (column.size() < 5)
        column.resize(5, ' ');
    return column;
}

// The line after the elapsed-time column, which is checked separately.
std::string AfterElapsed(const std::string& inLine)
{
    // Keeps the first separator in the result. If a line has none, find gives npos and substr
    // throws, which fails the test.
    return inLine.substr(inLine.find(" | "));
}

// Counts how often it is written to a stream.
struct StreamProbe
{
    static int sWrites;
};
int StreamProbe::sWrites = 0;
std::ostream& operator<<(std::ostream& inStream, const StreamProbe&)
{
    ++StreamProbe::sWrites;
    return inStream << "probe";
}

} // namespace

// Categories are padded to 15 characters and levels to 6. "gui" gains 12 spaces, while "warning"
// with 7 characters and the 24-character category stay whole and push the later columns right.
TEST_F(LoggerTest, LineColumnsArePaddedButNeverCut)
{
    struct Case
    {
        const char* category;
        ELogLevel level;
        const char* expectedTail; // after the thread column
    };
    const Case cases[] = {
        {"gui", kLogWarning, " | gui             | warning | hello\n"},
        {"init", kLogError, " | init            | error  | hello\n"},
        {"a_category_of_24_chars__", kLogExcept, " | a_category_of_24_chars__ | except | hello\n"},
        {"exactly_15_char", kLogAssert, " | exactly_15_char | assert | hello\n"},
    };
    for (const Case& c : cases)
    {
        mLog->buildLog(c.category, c.level, "hello");
        // The sink keeps the lines of earlier rows, so the newest one is at the back.
        const std::vector<std::string> lines = mSink.Lines();
        ASSERT_FALSE(lines.empty());
        const std::string& line = lines.back();
        EXPECT_EQ(AfterElapsed(line), " | " + ThreadColumn() + c.expectedTail) << c.category;
    }
}

TEST_F(LoggerTest, ElapsedColumnIsMillisecondsPaddedToSix)
{
    mLog->buildLog("gui", kLogError, "x");
    const std::string line = mSink.Lines().at(0);
    std::smatch match;
    // The match refers into line, which must therefore stay a named string. The space group first
    // takes all the spaces, then gives one back to the separator: "3" followed by six spaces
    // counts as 1 + 5 = 6.
    ASSERT_TRUE(std::regex_search(line, match, std::regex("^\\[LOG\\] ([0-9]+)( *) \\| ")));
    const std::size_t width = match[1].length() + match[2].length();
    EXPECT_EQ(width, std::max<std::size_t>(6, match[1].length()));
    // A fresh logger: well below a minute has passed.
    EXPECT_LT(std::stol(match[1]), 60000);
}

TEST_F(LoggerTest, PartsAreWrittenWithDefaultStreamFormatting)
{
    const int value = -42;
    const std::string text = "str";
    // Parts are joined without separators, so "a" and 1 give "a1". Default formatting keeps six
    // significant digits, hence 3.14159, and prints true as 1.
    mLog->buildLog("gui", kLogError, "a", 1, ' ', 3.14159265, ' ', true, ' ', text, ' ', value, ' ', 'c');
    EXPECT_THAT(mSink.Lines().at(0), ::testing::EndsWith(" | a1 3.14159 1 str -42 c\n"));

    const void* pointer = reinterpret_cast<const void*>(0x1234);
    mLog->buildLog("gui", kLogError, pointer);
    EXPECT_THAT(mSink.Lines().at(1), ::testing::EndsWith(" | 0x1234\n"));
}

// The threshold is inclusive: a category not configured drops debug and notice but writes warning
// itself.
TEST_F(LoggerTest, NewCategoryStartsAtWarning)
{
    mLog->buildLog("x", kLogDebug, "dropped");
    EXPECT_TRUE(mSink.Lines().empty());
    EXPECT_EQ(mLog->GetLevel("x"), kLogWarning);

    mLog->buildLog("x", kLogNotice, "dropped too");
    mLog->buildLog("x", kLogWarning, "kept");
    mLog->buildLog("x", kLogError, "kept too");
    const std::vector<std::string> lines = mSink.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], ::testing::EndsWith("| kept\n"));
    EXPECT_THAT(lines[1], ::testing::EndsWith("| kept too\n"));
}

TEST_F(LoggerTest, CategoriesAreCaseSensitive)
{
    testsupport::TempDir dir;
    // mLog is used again afterwards, so the test relies on the helper configuring the existing
    // instance instead of replacing it.
    testsupport::ConfiguredLogger(dir, "gui debug\n", &mSink);
    EXPECT_EQ(mLog->GetLevel("gui"), kLogDebug);
    EXPECT_EQ(mLog->GetLevel("GUI"), kLogWarning);
}

// The level has to be tested before any part is streamed, so a dropped message costs no
// formatting. The second call shows that the probe does count, and that a part is written once.
TEST_F(LoggerTest, DroppedMessageFormatsNoPart)
{
    StreamProbe::sWrites = 0;
    mLog->buildLog("quiet", kLogInfo, StreamProbe{});
    EXPECT_EQ(StreamProbe::sWrites, 0);
    mLog->buildLog("quiet", kLogError, StreamProbe{});
    EXPECT_EQ(StreamProbe::sWrites, 1);
}

TEST_F(LoggerTest, WithoutOutputFileNothingGoesToStandardOutput)
{
    CoutCapture capture;
    mLog->buildLog("gui", kLogError, "only the sink");
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(mSink.Lines().size(), 1u);
}

TEST_F(LoggerTest, LevelFunctionsUseTheirLevel)
{
    testsupport::TempDir dir;
    // At the default threshold the debug, info and notice lines would be dropped.
    testsupport::ConfiguredLogger(dir, "all debug\n", &mSink);
    LogHandler::LogDebug("all", "d");
    LogHandler::LogInfo("all", "i");
    LogHandler::LogNotice("all", "n");
    LogHandler::LogWarning("all", "w");
    LogHandler::LogError("all", "e");
    const std::vector<std::string> lines = mSink.Lines();
    ASSERT_EQ(lines.size(), 5u);
    const char* expected[] = {"| debug  | d\n", "| info   | i\n", "| notice | n\n", "| warning | w\n", "| error  | e\n"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_THAT(lines[i], ::testing::EndsWith(expected[i]));
}

TEST_F(LoggerTest, LevelFunctionsFilterByCategory)
{
    LogHandler::LogInfo("fresh", "dropped");
    LogHandler::LogWarning("fresh", "kept");
    ASSERT_EQ(mSink.Lines().size(), 1u);
    EXPECT_THAT(mSink.Lines()[0], HasSubstr("| fresh           | warning | kept"));
}

TEST_F(LoggerTest, FailedAssertionIsLoggedAndThrown)
{
    try
    {
        mLog->buildAssertLog(false, "index < 16", 12, "Midi.cpp", "midi", "index=", 20);
        // Reached only if the call returned normally.
        FAIL() << "no exception";
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ(e.what(), "index < 16");
    }
    ASSERT_EQ(mSink.Lines().size(), 1u);
    // The whole multi-line report arrives as one captured entry: expression, then file and line,
    // then the extra parts.
    EXPECT_THAT(mSink.Lines()[0],
                ::testing::EndsWith("| midi            | error  | assert fail  => index < 16\nat file : Midi.cpp +12\nindex=20\n"));
}

// The line is logged at error but the exception has its own threshold. With the category at except
// (5), error (4) is filtered and the throw remains; at assert (6) both are suppressed.
TEST_F(LoggerTest, AssertionHonoursCategoryLevel)
{
    testsupport::TempDir dir;
    testsupport::ConfiguredLogger(dir, "exc except\nasr assert\n", &mSink);

    EXPECT_THROW(mLog->buildAssertLog(false, "e", 1, "f", "exc"), std::logic_error);
    EXPECT_TRUE(mSink.Lines().empty()) << "written at level except";

    EXPECT_NO_THROW(mLog->buildAssertLog(false, "e", 1, "f", "asr"));
    EXPECT_TRUE(mSink.Lines().empty());

    EXPECT_NO_THROW(mLog->buildAssertLog(true, "e", 1, "f", "other"));
    EXPECT_TRUE(mSink.Lines().empty());
}

// The given text is only an extra part of the report. The expression is the literal "false", which
// is what the exception carries, and the location is a fixed one inside LogHandler.
TEST_F(LoggerTest, LogAssertFailureThrowsFalse)
{
    try
    {
        LogHandler::LogAssertFailure("checks", "broken");
        FAIL() << "no exception";
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ(e.what(), "false");
    }
    ASSERT_EQ(mSink.Lines().size(), 1u);
    EXPECT_THAT(mSink.Lines()[0], ::testing::EndsWith("| assert fail  => false\nat file : LogHandler +22\nbroken\n"));
}

TEST_F(LoggerTest, NewLoggerAfterDeletionHasDefaultLevels)
{
    testsupport::TempDir dir;
    testsupport::ConfiguredLogger(dir, "gui debug\n", &mSink);
    EXPECT_EQ(mLog->GetLevel("gui"), kLogDebug);
    // Detached by hand because TearDown will only see the new instance.
    mLog->mOutput = nullptr;

    CSingleton<CLog>::deleteInstance();
    EXPECT_EQ(CSingleton<CLog>::peekInstance(), nullptr);
    CLog* fresh = CSingleton<CLog>::getInstance();
    // From here mLog points to a deleted object, so the checks go through fresh.
    EXPECT_EQ(fresh->GetLevel("gui"), kLogWarning);
    EXPECT_EQ(fresh->mOutput.load(), nullptr);
}

TEST(LogLevelNames, TableHasSevenNames)
{
    const char* expected[] = {"debug", "info", "notice", "warning", "error", "except", "assert"};
    // The expected array has seven entries, so a new level needs a new name here or the loop reads
    // past its end.
    for (int level = 0; level < kLogLevelCount; ++level)
        EXPECT_STREQ(GetLogLevelName(static_cast<ELogLevel>(level)), expected[level]);
    // Seven is the first value past the table and must give an empty string, not an out-of-range
    // read.
    EXPECT_STREQ(GetLogLevelName(static_cast<ELogLevel>(7)), "");
}

} // namespace Logger_test
} // namespace
