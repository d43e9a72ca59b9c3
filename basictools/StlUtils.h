#pragma once

#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane {
namespace stlutils {

// inWholeDelimiter false: inDelimiters is a set of characters and empty tokens are skipped.
// inWholeDelimiter true: inDelimiters is one separator and empty tokens are kept.
void tokenize(const std::string& inText, std::vector<std::string>& outTokens, const std::string& inDelimiters,
              bool inWholeDelimiter);

template <typename Iterator>
std::string join(std::string inSeparator, Iterator inBegin, Iterator inEnd)
{
    if (inBegin == inEnd)
        return std::string();
    const auto count = std::distance(inBegin, inEnd);
    if (count < 0)
        throw std::invalid_argument("stlutils::join : end must be reachable from begin");
    std::size_t total = inSeparator.size() * static_cast<std::size_t>(count - 1);
    for (Iterator it = inBegin; it != inEnd; ++it)
        total += it->size();
    std::string result;
    result.reserve(total);
    result += *inBegin;
    for (Iterator it = std::next(inBegin); it != inEnd; ++it)
    {
        result += inSeparator;
        result += *it;
    }
    return result;
}

} // namespace stlutils
} // namespace Corvane
