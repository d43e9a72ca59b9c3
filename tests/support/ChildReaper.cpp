// Linked into every test program: its children do not outlive it.
//
// JUCE asks gsettings for the desktop theme when the desktop is made, from a forked child that
// allocates before its exec. Under AddressSanitizer that child can find the sanitizer's
// allocator locked by another thread of the test at the fork, and then spins on the lock for
// ever, a core lost to the rest of the run. JUCE stops waiting after 200 ms and never reaps it.
#include "tests/support/ProcessTree.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

void KillRemainingChildren()
{
    const long self = static_cast<long>(getpid());
    for (const auto& [pid, parent] : testsupport::ProcessParents())
    {
        long now = 0;
        char state = 0;
        if (parent != self || !testsupport::ReadProcessStat(pid, now, state))
            continue;
        // A child that ended and was never waited for (gsettings, as a rule) only needs reaping.
        if (state != 'Z')
        {
            std::fprintf(stderr, "test program: killing its child %ld, still running at exit\n", pid);
            kill(static_cast<pid_t>(pid), SIGKILL);
        }
        waitpid(static_cast<pid_t>(pid), nullptr, 0);
    }
}

const bool kRegistered = std::atexit(KillRemainingChildren) == 0;

} // namespace
