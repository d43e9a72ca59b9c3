#pragma once

#include <string>

namespace Corvane {

// UTF-16 text up to its first NUL, as UTF-8; "" when the text is null or not valid UTF-16.
std::string Utf16ToUtf8(const char16_t* inText);

} // namespace Corvane
