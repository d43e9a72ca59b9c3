/*
 * Splits text in one of two ways, at any character of a set or at one whole separator. Both append
 * to outTokens without clearing it, so a caller can gather several texts in one vector.
 */
#include "basictools/StlUtils.h"

namespace Corvane {
namespace stlutils {

void tokenize(const std::string& inText, std::vector<std::string>& outTokens, const std::string& inDelimiters,
              bool inWholeDelimiter)
{
    if (!inWholeDelimiter)
    {
        // Runs of delimiters count as one: ".a..b." split at "." gives "a" and "b". Text made up
        // of delimiters gives no token.
        std::size_t start = inText.find_first_not_of(inDelimiters);
        while (start != std::string::npos)
        {
            const std::size_t end = inText.find_first_of(inDelimiters, start);
            outTokens.push_back(inText.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = inText.find_first_not_of(inDelimiters, end);
        }
        return;
    }

    // An empty separator would match everywhere: the whole text is one token.
    if (inDelimiters.empty())
    {
        outTokens.push_back(inText);
        return;
    }
    // One leading separator gives no empty token, but a trailing one does: "--a--b--" split at
    // "--" gives "a", "b" and "". Empty text gives one empty token.
    std::size_t pos = inText.compare(0, inDelimiters.size(), inDelimiters) == 0 ? inDelimiters.size() : 0;
    for (;;)
    {
        const std::size_t found = inText.find(inDelimiters, pos);
        outTokens.push_back(inText.substr(pos, found == std::string::npos ? std::string::npos : found - pos));
        if (found == std::string::npos)
            return;
        pos = found + inDelimiters.size();
    }
}

} // namespace stlutils
} // namespace Corvane
