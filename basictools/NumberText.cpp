/*
 * Reads and prints numbers in the "C" locale, so the decimal point stays "." whatever locale the
 * process has set. Reading passes the locale to the C functions, while printing switches the
 * calling thread's locale for one call and then puts it back, leaving other threads alone.
 */
#include "basictools/NumberText.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <stdexcept>

namespace Corvane {
namespace numbertext {

namespace {

// glibc hands out its built-in "C" locale here: nothing is allocated, nothing needs freeing.
locale_t CLocale()
{
    static const locale_t sLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return sLocale;
}

// The "C" locale for this thread's formatting while it lives (printf has no _l variant).
class ScopedCLocale
{
public:
    // uselocale returns the locale it replaces, which the destructor restores.
    ScopedCLocale() : mPrevious(uselocale(CLocale())) {}
    ~ScopedCLocale() { uselocale(mPrevious); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    const locale_t mPrevious;
};

int PrintList(char* outText, std::size_t inSize, const char* inFormat, va_list inArguments)
{
    const ScopedCLocale locale;
    return std::vsnprintf(outText, inSize, inFormat, inArguments);
}

// Reads as std::stod / std::stof do, with the reader given.
template <typename Number>
Number ReadWhole(const std::string& inText, std::size_t* outUsed, Number (*inReader)(const char*, char**),
                 const char* inName)
{
    const int savedErrno = errno;
    // The readers set errno on a range error but do not clear it on success, so an old ERANGE
    // would look like a new one. The caller's value is put back afterwards.
    errno = 0;
    const char* begin = inText.c_str();
    char* end = nullptr;
    const Number value = inReader(begin, &end);
    const bool outOfRange = errno == ERANGE;
    errno = savedErrno;
    if (end == begin)
        throw std::invalid_argument(inName);
    if (outOfRange)
        throw std::out_of_range(inName);
    // Text after the number is no error: "12.5dB" gives 12.5 with 4 characters used.
    if (outUsed)
        *outUsed = static_cast<std::size_t>(end - begin);
    return value;
}

} // namespace

double ReadDouble(const char* inText, char** outEnd)
{
    return strtod_l(inText, outEnd, CLocale());
}

float ReadFloat(const char* inText, char** outEnd)
{
    return strtof_l(inText, outEnd, CLocale());
}

double StringToDouble(const std::string& inText, std::size_t* outUsed)
{
    return ReadWhole<double>(inText, outUsed, &ReadDouble, "stod");
}

float StringToFloat(const std::string& inText, std::size_t* outUsed)
{
    return ReadWhole<float>(inText, outUsed, &ReadFloat, "stof");
}

int Print(char* outText, std::size_t inSize, const char* inFormat, ...)
{
    va_list arguments;
    va_start(arguments, inFormat);
    const int length = PrintList(outText, inSize, inFormat, arguments);
    va_end(arguments);
    return length;
}

std::string Printed(const char* inFormat, ...)
{
    va_list arguments;
    va_start(arguments, inFormat);
    va_list again;
    // The first pass uses up its argument list, so the second needs a copy.
    va_copy(again, arguments);
    // With size 0 nothing is written and only the length is returned.
    const int length = PrintList(nullptr, 0, inFormat, arguments);
    va_end(arguments);
    std::string text;
    if (length > 0)
    {
        text.resize(static_cast<std::size_t>(length));
        // The extra byte is for the terminator, which lands on the string's own.
        PrintList(text.data(), text.size() + 1, inFormat, again);
    }
    va_end(again);
    return text;
}

std::string FixedText(double inValue, int inDecimals)
{
    return Printed("%.*f", inDecimals, inValue);
}

} // namespace numbertext
} // namespace Corvane
