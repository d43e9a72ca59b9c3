#include "basictools/CException.h"
#include "basictools/CTiming.h"
#include "basictools/StlUtils.h"
#include "basictools/logger/CLog.h"
#include "basictools/tests/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <list>
#include <thread>

namespace {
namespace CoreUtils_test {

using Corvane::CException;
using Corvane::stlutils::join;
using Corvane::stlutils::tokenize;

TEST(CException, WhatAppendsFileAndLine)
{
    EXPECT_STREQ(CException("x", "f", -1).what(), "x(f::Line -1)");
    EXPECT_STREQ(CException("Bad value", "Loader.cpp", 120).what(), "Bad value(Loader.cpp::Line 120)");
    EXPECT_STREQ(CException("", "", 0).what(), "(::Line 0)");

    try
    {
        throw CException("caught as std::exception", "a.cpp", 3);
    }
    catch (const std::exception& e)
    {
        EXPECT_STREQ(e.what(), "caught as std::exception(a.cpp::Line 3)");
    }
}

TEST(Tokenize, AnyCharacterAndWholeSeparatorModes)
{
    using Tokens = std::vector<std::string>;
    struct Case
    {
        std::string text;
        std::string delimiters;
        bool whole;
        Tokens expected;
    };
    const Case cases[] = {
        {",a,,b,", ",", false, {"a", "b"}},
        {",a,,b,", ",", true, {"a", "", "b", ""}},
        {",,a", ",", true, {"", "a"}},
        {"", ",", false, {}},
        {",,,", ",", false, {}},
        {"", ",", true, {""}},
        {"ab", "::", true, {"ab"}},
        {"a::b::c", "::", true, {"a", "b", "c"}},
        {"gui \t warning", "\t ", false, {"gui", "warning"}},
        {"abc", "", false, {"abc"}},
    };
    for (const Case& c : cases)
    {
        Tokens tokens;
        tokenize(c.text, tokens, c.delimiters, c.whole);
        EXPECT_EQ(tokens, c.expected) << "'" << c.text << "' whole=" << c.whole;
    }
}

TEST(Tokenize, AppendsToExistingTokens)
{
    std::vector<std::string> tokens = {"kept"};
    tokenize("a b", tokens, " ", false);
    EXPECT_EQ(tokens, (std::vector<std::string>{"kept", "a", "b"}));
}

TEST(Join, RangesOfStrings)
{
    const std::vector<std::string> none;
    const std::vector<std::string> one = {"alone"};
    const std::vector<std::string> three = {"a", "", "c"};
    EXPECT_EQ(join(", ", none.begin(), none.end()), "");
    EXPECT_EQ(join(", ", one.begin(), one.end()), "alone");
    EXPECT_EQ(join(", ", three.begin(), three.end()), "a, , c");
    const std::list<std::string> list = {"x", "y"};
    EXPECT_EQ(join("/", list.begin(), list.end()), "x/y");
}

TEST(Join, ReversedRangeThrows)
{
    const std::vector<std::string> items = {"a", "b"};
    try
    {
        join(",", items.end(), items.begin());
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "stlutils::join : end must be reachable from begin");
    }
}

TEST(CTiming, UnitsAndDurations)
{
    Corvane::CTiming micro("m", false);
    Corvane::CTiming milli("n", true);
    EXPECT_EQ(micro.GetUnit(), "micros");
    EXPECT_EQ(milli.GetUnit(), "ms");
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_GE(micro.GetDuration(), 3000);
    EXPECT_GE(milli.GetDuration(), 3);
    EXPECT_LT(milli.GetDuration(), micro.GetDuration());
}

TEST(CTiming, LogsNameDurationAndUnitInTimingCategory)
{
    CSingleton<CLog>::deleteInstance();
    testsupport::TempDir dir;
    testsupport::CapturingSink sink;
    CLog* log = CSingleton<CLog>::getInstance();
    log->mOutput = &sink;

    { Corvane::CTiming quiet("Quiet", true); }
    EXPECT_TRUE(sink.Lines().empty()) << "timing is at warning by default";

    testsupport::ConfiguredLogger(dir, "timing notice\n", &sink);
    { Corvane::CTiming timer("Load", true); }
    { Corvane::CTiming timer("Tick", false); }
    const std::vector<std::string> lines = sink.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], ::testing::MatchesRegex(".*\\| timing +\\| notice \\| Load : [0-9]+ ms\n"));
    EXPECT_THAT(lines[1], ::testing::MatchesRegex(".*\\| timing +\\| notice \\| Tick : [0-9]+ micros\n"));
    log->mOutput = nullptr;
    CSingleton<CLog>::deleteInstance();
}

} // namespace CoreUtils_test
} // namespace
