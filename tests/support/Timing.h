#pragma once

#include <chrono>
#include <ctime>

namespace testsupport {

// How long inWork takes on the steady clock, in milliseconds.
template <class Work>
double MillisecondsOf(Work&& inWork)
{
    const auto start = std::chrono::steady_clock::now();
    inWork();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The CPU time this process spends while inWork runs, in milliseconds: for work that also waits
// on the disk, whose waits on a loaded machine say nothing of the work's growth.
template <class Work>
double CpuMillisecondsOf(Work&& inWork)
{
    auto now = [] {
        timespec time{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
        return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
    };
    const double start = now();
    inWork();
    return now() - start;
}

// A crafted input may cost what the clean one of its size costs in the same run, with room for a
// loaded machine: at most twice that and 100 ms more.
inline double CraftedBoundMs(double inCleanMs)
{
    return 2.0 * inCleanMs + 100.0;
}

} // namespace testsupport
