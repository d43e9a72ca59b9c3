#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// The arithmetic of numeric attributes: numbers, numeric constants, + - * / and parentheses,
// read by recursive descent straight from the characters. Spaces are dropped; any other white
// space is an unknown character.
class ExpressionEvaluator
{
public:
    // Nesting of '-' and '(' allowed in one expression; deeper texts throw instead of
    // exhausting the stack.
    static constexpr int kMaxDepth = 200;

    explicit ExpressionEvaluator(const std::string& inExpression);

    double evaluate(const std::map<std::string, double>& inConstants);

private:
    char Peek() const;
    double ParseExpression();
    double ParseTerm();
    double factor();
    bool IsNumberStart() const;
    double ParseNumber();
    double constant();

    char mEndMarker = '$';
    std::string mText;
    std::size_t mPos = 0;
    const std::map<std::string, double>* mConstants = nullptr;
    int mDepth = 0;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
