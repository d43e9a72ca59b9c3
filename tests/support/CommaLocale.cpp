#include "tests/support/CommaLocale.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

// glibc keeps the LOCPATH list of a loaded locale for good; that is not a leak of ours. (Visible, so
// that the sanitizer finds it in a program built with hidden symbols.)
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:__argz_add_sep\n";
}

namespace testsupport {

namespace {

constexpr const char* kCommaLocale = "de_DE.ISO-8859-1";

// Builds the locale beside its final place and renames it there: test programs running at once
// each build their own, the first rename wins and nobody loads a half-written one.
std::string BuildCommaLocale(const std::filesystem::path& inFolder)
{
    namespace fs = std::filesystem;
    if (std::system("command -v localedef >/dev/null 2>&1") != 0 || !fs::exists("/usr/share/i18n/locales/de_DE"))
        return "no locale sources (Debian package locales)";
    const fs::path target = inFolder / kCommaLocale;
    if (fs::exists(target / "LC_NUMERIC"))
        return std::string();
    const fs::path building = inFolder / (".building-" + std::to_string(getpid()));
    std::error_code error;
    fs::create_directories(building, error);
    const std::string command = std::string("localedef -i de_DE -f ISO-8859-1 '") + (building / kCommaLocale).string() +
                                "' >/dev/null 2>&1";
    std::string whyNot;
    if (std::system(command.c_str()) != 0)
        whyNot = "localedef could not build " + std::string(kCommaLocale);
    else if (fs::rename(building / kCommaLocale, target, error); error && !fs::exists(target / "LC_NUMERIC"))
        whyNot = "cannot place the locale in " + inFolder.string() + ": " + error.message();
    fs::remove_all(building, error);
    return whyNot;
}

} // namespace

std::string CommaLocaleName(std::string& outWhyNot)
{
    static std::once_flag sBuilt;
    static std::string sWhyNot;
    std::call_once(sBuilt, [] {
        sWhyNot = BuildCommaLocale(TOLVA_TEST_LOCALES_DIR);
        if (sWhyNot.empty())
            setenv("LOCPATH", TOLVA_TEST_LOCALES_DIR, 1);
    });
    outWhyNot = sWhyNot;
    return sWhyNot.empty() ? kCommaLocale : std::string();
}

ScopedProcessLocale::ScopedProcessLocale(const std::string& inName)
    // A named C++ locale made global sets the C library's locale of the process too.
    : mPreviousC(std::setlocale(LC_ALL, nullptr)), mPreviousCpp(std::locale::global(std::locale(inName)))
{
}

ScopedProcessLocale::~ScopedProcessLocale()
{
    std::locale::global(mPreviousCpp);
    std::setlocale(LC_ALL, mPreviousC.c_str());
}

} // namespace testsupport
