// Linked into every test program: the program runs with a home folder of its own, made
// before any other static initialiser and removed at exit, so that no test reads or writes the
// presets, preferences or MIDI configurations of the person who runs the suite, and programs that
// ctest runs side by side never share one.
//
// A child a test starts (a re-executed program, a page process) inherits its parent's folders,
// which a test may have pointed at a fixture of its own.
#include <ftw.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

constexpr const char* kMarker = "TOLVA_TEST_PRIVATE_HOME";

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
