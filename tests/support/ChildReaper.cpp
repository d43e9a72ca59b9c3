// Linked into every test program: its children do not outlive it.
//
// JUCE asks gsettings for the desktop theme when the desktop is made, from a forked child that
// allocates before its exec. Under AddressSanitizer that child can find the sanitizer's
// allocator locked by another thread of the test at the fork, and then spins on the lock for
// ever, a core lost to the rest of the run. JUCE stops waiting after 200 ms and never reaps it.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The parent's pid and the state from /proc/<pid>/stat; false when unreadable. The command name,
// in parentheses, may hold spaces and parentheses itself: the fields after it start at its last ')'.
bool ReadStat(const char* inPid, long& outParent, char& outState)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/stat", inPid);
    FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return false;
    char line[512];
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    const char* end = read ? std::strrchr(line, ')') : nullptr;
    return end != nullptr && std::sscanf(end + 1, " %c %ld", &outState, &outParent) == 2;
}

void KillRemainingChildren()
{
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return;
    const long self = static_cast<long>(getpid());
    while (const dirent* entry = readdir(proc))
    {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        long parent = -1;
        char state = 0;
        if (end == entry->d_name || *end != '\0' || !ReadStat(entry->d_name, parent, state) || parent != self)
            continue;
        // A child that ended and was never waited for (gsettings, as a rule) only needs reaping.
        if (state != 'Z')
        {
            std::fprintf(stderr, "test program: killing its child %ld, still running at exit\n", pid);
            kill(static_cast<pid_t>(pid), SIGKILL);
        }
        waitpid(static_cast<pid_t>(pid), nullptr, 0);
    }
    closedir(proc);
}

const bool kRegistered = std::atexit(KillRemainingChildren) == 0;

} // namespace
