/*
 * Evaluates an arithmetic text by recursive descent, computing the value while it reads.
 * ParseExpression handles sums, ParseTerm products and factor signs, parentheses, numbers and
 * constants, each calling the next so that precedence follows from the call order. They share the
 * read position mPos, which each step leaves just after what it consumed. Malformed text ends in a
 * CException.
 */
#include "jucecorvanelib/src/DeclarativeUI/ExpressionEvaluator.h"

#include "basictools/CException.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

// Counts one level of '-' or '(' nesting for the life of a factor call.
class DepthGuard
{
public:
    DepthGuard(int& ioDepth, const std::string& inText) : mDepth(ioDepth)
    {
        if (++mDepth > ExpressionEvaluator::kMaxDepth)
        {
            // A constructor that throws gets no destructor call, so the count has to be taken back
            // here.
            --mDepth;
            throw CException("Expression nested too deeply " + inText, "factor", __LINE__);
        }
    }
    ~DepthGuard() { --mDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& mDepth;
};

} // namespace

ExpressionEvaluator::ExpressionEvaluator(const std::string& inExpression) : mText(inExpression)
{
    // Spaces vanish before parsing, so "1 2" is read as 12 and a constant whose name contains a
    // space can never match.
    mText.erase(std::remove(mText.begin(), mText.end(), ' '), mText.end());
}

double ExpressionEvaluator::evaluate(const std::map<std::string, double>& inConstants)
{
    // Only the map's address is kept, so the map must outlive the call. Resetting position and
    // depth lets one object be evaluated repeatedly with different constants.
    mConstants = &inConstants;
    mPos = 0;
    mDepth = 0;
    const double value = ParseExpression();
    // Parsing stops at the first character that cannot continue the expression, so a leftover such
    // as the ")" in "2)" is caught here.
    if (mPos < mText.size())
        throw CException("Unknown character in expression " + mText, "evaluate", __LINE__);
    return value;
}

char ExpressionEvaluator::Peek() const
{
    return mPos < mText.size() ? mText[mPos] : mEndMarker;
}

double ExpressionEvaluator::ParseExpression()
{
    double value = ParseTerm();
    // Looping groups from the left: 10-4-3 is 6, then 3.
    for (char op = Peek(); op == '+' || op == '-'; op = Peek())
    {
        ++mPos;
        const double rhs = ParseTerm();
        value = op == '+' ? value + rhs : value - rhs;
    }
    return value;
}

double ExpressionEvaluator::ParseTerm()
{
    double value = factor();
    for (char op = Peek(); op == '*' || op == '/'; op = Peek())
    {
        ++mPos;
        const double rhs = factor();
        // A zero divisor is not caught; the floating-point result is passed on.
        value = op == '*' ? value * rhs : value / rhs;
    }
    return value;
}

double ExpressionEvaluator::factor()
{
    if (Peek() == '-')
    {
        DepthGuard guard(mDepth, mText);
        ++mPos;
        // The sign applies to the next factor only, so -2+3 is 1.
        return -factor();
    }
    if (IsNumberStart())
        return ParseNumber();
    if (Peek() == '(')
    {
        DepthGuard guard(mDepth, mText);
        ++mPos;
        const double value = ParseExpression();
        if (Peek() != ')')
            throw CException("Mismatching parenthesis in expression" + mText, "factor", __LINE__);
        ++mPos;
        return value;
    }
    // The position is tested, not the end marker, so a constant's name may itself begin with '$'.
    if (mPos < mText.size())
        return constant();
    throw CException("Unexpected end of expression " + mText, "factor", __LINE__);
}

bool ExpressionEvaluator::IsNumberStart() const
{
    const char c = Peek();
    return (c >= '0' && c <= '9') || c == '.';
}

double ExpressionEvaluator::ParseNumber()
{
    double value = 0.0;
    // Digits are optional on both sides of the point: ".5" is 0.5 and "." alone is 0.
    while (mPos < mText.size() && mText[mPos] >= '0' && mText[mPos] <= '9')
        value = value * 10.0 + (mText[mPos++] - '0');
    if (Peek() == '.')
    {
        ++mPos;
        double fraction = 0.1;
        while (mPos < mText.size() && mText[mPos] >= '0' && mText[mPos] <= '9')
        {
            value += (mText[mPos++] - '0') * fraction;
            fraction *= 0.1;
        }
    }
    return value;
}

double ExpressionEvaluator::constant()
{
    // First fitting name in map order, not the longest: the constants section keeps names
    // from containing one another.
    for (const auto& [name, value] : *mConstants)
    {
        if (!name.empty() && mText.compare(mPos, name.size(), name) == 0)
        {
            mPos += name.size();
            return value;
        }
    }
    throw CException("Unknown character in expression " + mText, "constant", __LINE__);
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
