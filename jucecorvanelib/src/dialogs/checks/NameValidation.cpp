/*
 * Judges typed text without keeping any state between calls. The name check stops at the first
 * broken rule, so the caller gets one message even when several rules fail.
 */
#include "jucecorvanelib/src/dialogs/checks/NameValidation.h"

#include "basictools/HeaderConstants.h"

#include <cctype>
#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {

bool IsValidName(const std::string& inName, std::int32_t inMaxLength, std::string& outErrorMessage)
{
    if (static_cast<std::int32_t>(inName.size()) > inMaxLength)
    {
        outErrorMessage = "The name's length cannot exceed " + std::to_string(inMaxLength) + " characters";
        return false;
    }
    if (inName.empty())
    {
        outErrorMessage = "Please enter a name for this config";
        return false;
    }
    if (HasInvalidCharacters(inName))
    {
        outErrorMessage = "Please use alphanumeric characters or any of ' _-.&(){}[]'";
        return false;
    }
    return true;
}

bool HasInvalidCharacters(const std::string& inText)
{
    return inText.find_first_not_of(valid_chars) != std::string::npos;
}

bool IsInteger(const std::string& inText)
{
    if (inText.empty())
        return false;
    const char first = inText.front();
    // strtol skips leading white space, so " 5" would pass without this test. The cast is needed
    // because isdigit is undefined for negative char values.
    if (!std::isdigit(static_cast<unsigned char>(first)) && first != '-' && first != '+')
        return false;
    // Overflow does not matter: only where the conversion stops does (at the end, not at an
    // embedded zero byte).
    char* end = nullptr;
    // "12a" stops at index 2 of 3 and is refused; a lone "-" converts nothing, which puts end back
    // at the start.
    std::strtol(inText.c_str(), &end, 10);
    return end == inText.c_str() + inText.size();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
