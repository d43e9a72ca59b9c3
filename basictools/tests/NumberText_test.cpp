// Numbers read and written as text keep the "C" notation whatever locale the host sets, for the
// whole process or for one thread.

#include "basictools/NumberText.h"

#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <stdexcept>
#include <string>

namespace {
namespace NumberText_test {

using namespace Corvane::numbertext;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct SRead
{
    const char* mText;
    double mValue;
    std::size_t mUsed;
};

// What strtod reads in the "C" locale: a comma ends the number.
const SRead kReads[] = {
    {"0.5", 0.5, 3},        {" \t-1.25e2 dB", -125.0, 9}, {"+.75", 0.75, 4}, {"3", 3.0, 1},
    {"0x1.8p1", 3.0, 7},    {"1e", 1.0, 1},                {"0,5", 0.0, 1},  {"-inf", -kInfinity, 4},
    {"12.5.6", 12.5, 4},    {"1e-3x", 0.001, 4},
};

struct SFixed
{
    double mValue;
    int mDecimals;
    const char* mText;
};

// printf's "%.*f" in the "C" locale: no grouping, a point, rounding of the exact binary value.
const SFixed kFixed[] = {
    {0.5, 6, "0.500000"},   {-1.0, 6, "-1.000000"},        {1e-7, 6, "0.000000"}, {-0.0, 2, "-0.00"},
    {1234567.891, 2, "1234567.89"}, {0.125, 2, "0.12"},   {2.5, 0, "2"},         {1e21, 0, "1000000000000000000000"},
    {kInfinity, 3, "inf"},
};

void ExpectTheCNotation()
{
    for (const SRead& read : kReads)
    {
        char* end = nullptr;
        EXPECT_EQ(ReadDouble(read.mText, &end), read.mValue) << read.mText;
        EXPECT_EQ(static_cast<std::size_t>(end - read.mText), read.mUsed) << read.mText;
        EXPECT_EQ(ReadFloat(read.mText, &end), static_cast<float>(read.mValue)) << read.mText;
        EXPECT_EQ(static_cast<std::size_t>(end - read.mText), read.mUsed) << read.mText;
        std::size_t used = 0;
        EXPECT_EQ(StringToDouble(read.mText, &used), read.mValue) << read.mText;
        EXPECT_EQ(used, read.mUsed) << read.mText;
        EXPECT_EQ(StringToFloat(read.mText, &used), static_cast<float>(read.mValue)) << read.mText;
        EXPECT_EQ(used, read.mUsed) << read.mText;
    }
    EXPECT_TRUE(std::isnan(ReadDouble("nan")));

    // Failures as the C and C++ libraries report them.
    char* end = nullptr;
    const char* none = "  dB";
    EXPECT_EQ(ReadDouble(none, &end), 0.0);
    EXPECT_EQ(end, none);
    errno = 0;
    EXPECT_EQ(ReadFloat("1e40"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(errno, ERANGE);
    errno = EINTR;
    EXPECT_THROW(StringToFloat(""), std::invalid_argument);
    EXPECT_THROW(StringToFloat("x1"), std::invalid_argument);
    EXPECT_THROW(StringToFloat("1e40"), std::out_of_range);
    EXPECT_THROW(StringToDouble("1e400"), std::out_of_range);
    EXPECT_EQ(StringToDouble("1e40"), 1e40);
    EXPECT_EQ(errno, EINTR);

    for (const SFixed& fixed : kFixed)
        EXPECT_EQ(FixedText(fixed.mValue, fixed.mDecimals), fixed.mText) << fixed.mValue;
    EXPECT_EQ(FixedText(0.25), "0.250000");
    EXPECT_EQ(Printed("%g|%.3e|%s(%g,%g)|%d", 0.5, 1234.56, "X", 0.25, 1e-5, 86400),
              "0.5|1.235e+03|X(0.25,1e-05)|86400");
    EXPECT_EQ(Printed("%s", ""), "");

    // As snprintf: the whole length, the text cut to the buffer and ended.
    char small[5] = "....";
    EXPECT_EQ(Print(small, sizeof small, "%.3f", 12.5), 6);
    EXPECT_STREQ(small, "12.5");
}

} // namespace

TEST(NumberText, ReadsAndWritesTheCNotation)
{
    ExpectTheCNotation();
}

TEST(NumberText, AHostsDecimalCommaLocaleChangesNothing)
{
    TOLVA_IN_COMMA_LOCALE(comma);
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5");
    ASSERT_EQ(std::strtod("0.5", nullptr), 0.0);
    ExpectTheCNotation();
}

// A host thread of its own locale (uselocale) keeps it: writing only borrows the "C" locale.
TEST(NumberText, AThreadsOwnLocaleIsKept)
{
    std::string whyNot;
    const std::string name = testsupport::CommaLocaleName(whyNot);
    if (name.empty())
        GTEST_SKIP() << whyNot;
    const locale_t comma = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    ASSERT_NE(comma, static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(comma);
    EXPECT_EQ(FixedText(0.5, 1), "0.5");
    EXPECT_EQ(ReadDouble("0.5"), 0.5);
    EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), comma);
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    uselocale(previous);
    freelocale(comma);
}

} // namespace NumberText_test
} // namespace
