// Linked into every test program: the program runs with a home folder of its own, made
// before any other static initialiser and removed at exit, so that no test reads or writes the
// presets, preferences or MIDI configurations of the person who runs the suite, and programs that
// ctest runs side by side never share one.
//
// A child a test starts (a re-executed program, a page process) inherits its parent's folders,
// which a test may have pointed at a fixture of its own.
#include <dlfcn.h>
#include <ftw.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

constexpr const char* kMarker = "TOLVA_TEST_PRIVATE_HOME";
// Set, the home the password database gives this user instead ("": a user without one).
constexpr const char* kPasswordHome = "TOLVA_TEST_PASSWORD_HOME";

// Plain data: constant-initialised, so it holds before any constructor runs.
char gFolder[PATH_MAX] = {};
pid_t gOwner = 0;

int RemoveEntry(const char* inPath, const struct stat*, int, FTW*)
{
    std::remove(inPath);
    return 0;
}

void RemoveFolder()
{
    // Forked children that exit through exit() run this too; only the maker removes the folder.
    if (getpid() == gOwner && gFolder[0] != '\0')
        nftw(gFolder, RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

__attribute__((constructor(101))) void MakePrivateHome()
{
    if (std::getenv(kMarker) != nullptr)
        return;
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && temp[0] == '/' ? temp : "/tmp") + "/tolva-test-home-XXXXXX";
    if (pattern.size() >= sizeof gFolder || mkdtemp(pattern.data()) == nullptr)
    {
        std::perror("test program: cannot make its private home");
        std::_Exit(2);
    }
    std::strcpy(gFolder, pattern.c_str());
    gOwner = getpid();
    // Registered before any other handler, so it runs after every one of them (the child reaper
    // and static destructors that may still write preferences).
    std::atexit(RemoveFolder);
    setenv(kMarker, pattern.c_str(), 1);
    setenv("HOME", pattern.c_str(), 1);
    // The XDG folders fall back to ones inside HOME, and follow a test that moves HOME.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        unsetenv(variable);
}

} // namespace

// The password database's home of this user is the private home too: code that falls back on it
// (HOME not absolute) finds the program's own folder, never the real one, in this program, in
// the modules it loads and in the children it starts (exported: --export-dynamic-symbol).
namespace {

thread_local char tPasswordHome[PATH_MAX];

void GivePrivateHome(uid_t inUid, passwd* ioEntry)
{
    if (!ioEntry || inUid != getuid())
        return;
    const char* given = std::getenv(kPasswordHome);
    const char* home = given ? given : std::getenv(kMarker);
    if (!home || std::strlen(home) >= sizeof tPasswordHome)
        return;
    std::strcpy(tPasswordHome, home);
    ioEntry->pw_dir = tPasswordHome;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int getpwuid_r(uid_t inUid, passwd* outEntry, char* outBuffer,
                                                               size_t inSize, passwd** outResult)
{
    using Lookup = int (*)(uid_t, passwd*, char*, size_t, passwd**);
    static const Lookup real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getpwuid_r"));
    const int status = real(inUid, outEntry, outBuffer, inSize, outResult);
    if (status == 0 && *outResult)
        GivePrivateHome(inUid, *outResult);
    return status;
}

extern "C" __attribute__((visibility("default"))) passwd* getpwuid(uid_t inUid)
{
    using Lookup = passwd* (*)(uid_t);
    static const Lookup real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getpwuid"));
    passwd* entry = real(inUid);
    GivePrivateHome(inUid, entry);
    return entry;
}
