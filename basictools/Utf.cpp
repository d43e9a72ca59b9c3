/*
 * Measures the text up to its NUL and has utf8cpp convert it; an unpaired surrogate makes the
 * whole result empty, not cut short.
 */
#include "basictools/Utf.h"

#include <utf8cpp/utf8.h>

#include <iterator>

namespace Corvane {

std::string Utf16ToUtf8(const char16_t* inText)
{
    if (!inText)
        return std::string();
    const char16_t* end = inText;
    while (*end)
        ++end;
    std::string result;
    try
    {
        utf8::utf16to8(inText, end, std::back_inserter(result));
    }
    catch (const utf8::exception&)
    {
        return std::string();
    }
    return result;
}

} // namespace Corvane
