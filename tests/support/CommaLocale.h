#pragma once

#include <locale>
#include <string>

namespace testsupport {

// A decimal-comma locale as German hosts run ("de_DE.ISO-8859-1": "0,5", "86.400"), built once per
// build tree with localedef from the system's locale sources (Debian package locales) into the
// tree's "locales" folder; LOCPATH names that folder for the rest of the process. Empty, with the
// reason in outWhyNot, on a machine without localedef or the de_DE sources.
std::string CommaLocaleName(std::string& outWhyNot);

// The locale of the whole process while it lives, as a host sets it with setlocale(LC_ALL, ...),
// and the global C++ locale too; both are restored at the end. Throws std::runtime_error when the
// locale cannot be loaded.
class ScopedProcessLocale
{
public:
    explicit ScopedProcessLocale(const std::string& inName);
    ~ScopedProcessLocale();
    ScopedProcessLocale(const ScopedProcessLocale&) = delete;
    ScopedProcessLocale& operator=(const ScopedProcessLocale&) = delete;

private:
    std::string mPreviousC;
    std::locale mPreviousCpp;
};

} // namespace testsupport

// Skips the test on a machine that cannot make the comma locale; otherwise sets it for the whole
// process until the end of the enclosing scope, held in the variable named.
#define TOLVA_IN_COMMA_LOCALE(variable)                                                              \
    std::string variable##WhyNot;                                                                   \
    const std::string variable##Name = testsupport::CommaLocaleName(variable##WhyNot);              \
    if (variable##Name.empty())                                                                     \
        GTEST_SKIP() << variable##WhyNot;                                                           \
    const testsupport::ScopedProcessLocale variable(variable##Name)
