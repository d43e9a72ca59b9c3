#pragma once

#include <cstdint>
#include <string>

// Checks of texts a user types: names (of configurations, curves, ...) and whole numbers. Pure
// functions of their arguments; bytes are compared one by one, so any non-ASCII byte is refused.
namespace Corvane {
namespace JuceCorvaneLib {

// True when the name fits inMaxLength bytes, is not empty and holds only allowed name characters;
// otherwise false with outErrorMessage replaced by the message of the first rule that fails.
// On success outErrorMessage is left as it was.
bool IsValidName(const std::string& inName, std::int32_t inMaxLength, std::string& outErrorMessage);

// True when a byte of the text is not an allowed name character.
bool HasInvalidCharacters(const std::string& inText);

// True for a whole decimal number with an optional sign and no white space; any count of digits.
bool IsInteger(const std::string& inText);

} // namespace JuceCorvaneLib
} // namespace Corvane
