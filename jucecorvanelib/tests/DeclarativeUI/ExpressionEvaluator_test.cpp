/*
 * Pins down the arithmetic, the parsing limits and the exact error texts of an evaluator that
 * turns a string and a map of named constants into a double. Evaluate gives the value with the
 * shared constants; ErrorOf runs Evaluate and reduces a thrown CException to its bare message.
 * Tests that need other constants or a second evaluation build the evaluator themselves.
 */
#include "jucecorvanelib/src/DeclarativeUI/ExpressionEvaluator.h"

#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {
namespace ExpressionEvaluator_test {

namespace {

using Corvane::JuceCorvaneLib::DeclarativeUI::ExpressionEvaluator;

const std::map<std::string, double> kConstants = {{"PW", 800.0}, {"PH", 600.0}};

double Evaluate(const std::string& inText)
{
    return ExpressionEvaluator(inText).evaluate(kConstants);
}

// The message of the exception, without the "(location::Line n)" the exception appends.
std::string ErrorOf(const std::string& inText)
{
    try
    {
        Evaluate(inText);
    }
    catch (const Corvane::CException& inError)
    {
        const std::string what = inError.what();
        // The last '(' is the one to cut at: the expression can hold parentheses of its own, and
        // cutting at the first would shorten the message for "(1+2".
        return what.substr(0, what.rfind('('));
    }
    return "no error";
}

struct ValueCase
{
    const char* mText;
    double mExpected;
};

TEST(ExpressionEvaluator, EvaluatesPrecedenceAssociativityAndConstants)
{
    // Grouping shows in the values: 10-4-3 is 3 when read from the left, and would be 9 as
    // 10-(4-3); 8/2/2 is 2, and would be 8 as 8/(2/2).
    const ValueCase cases[] = {
        {"2+3*4", 14.0},   {"(2+3)*4", 20.0},  {"10-4-3", 3.0},   {"8/2/2", 2.0},   {" 1 + 2 ", 3.0},
        {".25", 0.25},     {"--2", 2.0},       {"2*-3", -6.0},    {"-2*3", -6.0},   {"2--3", 5.0},
        {"PW-PH/2", 500.0}, {"-PH", -600.0},   {"(PW-PH)/2", 100.0}, {"((((7))))", 7.0},
    };
    for (const ValueCase& valueCase : cases)
        EXPECT_DOUBLE_EQ(Evaluate(valueCase.mText), valueCase.mExpected) << valueCase.mText;
}

TEST(ExpressionEvaluator, BuildsDecimalsDigitByDigit)
{
    // 3 x 0.1 in double arithmetic, not the double nearest to 0.3.
    EXPECT_EQ(Evaluate("0.3"), 3 * 0.1);
    // The two doubles are neighbours, so EXPECT_DOUBLE_EQ would accept either; the exact
    // comparison tells them apart.
    EXPECT_NE(Evaluate("0.3"), 0.3);
}

TEST(ExpressionEvaluator, DividesByZeroWithoutError)
{
    EXPECT_EQ(Evaluate("1/0"), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(Evaluate("0/0")));
}

TEST(ExpressionEvaluator, ReportsErrorsWithTheTextAsRead)
{
    // Spaces are gone from the reported text ("1 , 2" becomes "1,2"), while a tab stays and is
    // itself the unknown character. The parenthesis message has no space before the expression.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Unexpected end of expression "},
        {"3*", "Unexpected end of expression 3*"},
        {"(", "Unexpected end of expression ("},
        {"(1+2", "Mismatching parenthesis in expression(1+2"},
        {"1+2)", "Unknown character in expression 1+2)"},
        {"1.2.3", "Unknown character in expression 1.2.3"},
        {"1e3", "Unknown character in expression 1e3"},
        {"2PW", "Unknown character in expression 2PW"},
        {"PHX", "Unknown character in expression PHX"},
        {"1\t+2", "Unknown character in expression 1\t+2"},
        {"+2", "Unknown character in expression +2"},
        {"1 , 2", "Unknown character in expression 1,2"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(ErrorOf(text), message) << "text: " << text;
}

TEST(ExpressionEvaluator, TakesTheFirstFittingConstantInMapOrder)
{
    // W comes before WIDTH: the text WIDTH reads W, then fails on IDTH.
    const std::map<std::string, double> constants = {{"W", 1.0}, {"WIDTH", 2.0}};
    EXPECT_THROW(ExpressionEvaluator("WIDTH").evaluate(constants), Corvane::CException);
    EXPECT_DOUBLE_EQ(ExpressionEvaluator("W*3").evaluate(constants), 3.0);
}

TEST(ExpressionEvaluator, StopsDeepNestingWithAnError)
{
    // Long chains of '-' or '(' would otherwise recurse until the stack runs out.
    const std::string minuses(100000, '-');
    EXPECT_EQ(ErrorOf(minuses + "1"), "Expression nested too deeply " + minuses + "1");
    const std::string open(100000, '(');
    EXPECT_EQ(ErrorOf(open + "1"), "Expression nested too deeply " + open + "1");
    // Nesting up to the limit still evaluates.
    const int depth = ExpressionEvaluator::kMaxDepth;
    // The sign chain gives +4 because its minuses cancel in pairs, which holds while kMaxDepth is
    // even; an odd limit would give -4 here.
    EXPECT_DOUBLE_EQ(Evaluate(std::string(depth, '(') + "4" + std::string(depth, ')')), 4.0);
    EXPECT_DOUBLE_EQ(Evaluate(std::string(depth, '-') + "4"), 4.0);
}

TEST(ExpressionEvaluator, CanBeEvaluatedAgain)
{
    // Neither the read position nor the constants may carry over from one call to the next.
    ExpressionEvaluator evaluator("PW/PH");
    EXPECT_DOUBLE_EQ(evaluator.evaluate(kConstants), 800.0 / 600.0);
    EXPECT_DOUBLE_EQ(evaluator.evaluate({{"PW", 2.0}, {"PH", 4.0}}), 0.5);
}

} // namespace

} // namespace ExpressionEvaluator_test
} // namespace
