#pragma once

#include <optional>
#include <string>

namespace Corvane {

// A process as others can tell it apart from a later one given the same pid: the pid and the
// process's start time (clock ticks after boot, from /proc/<pid>/stat). Work in progress that
// names its process this way can be told abandoned once that process has ended.
struct ProcessMark
{
    long mPid = 0;
    unsigned long long mStartTicks = 0;

    static ProcessMark OfThisProcess();
    // "<pid>-<start>"; FromText reads exactly that and nothing else.
    std::string ToText() const;
    static std::optional<ProcessMark> FromText(const std::string& inText);

    // That very process still runs (one that ended and waits to be reaped does not).
    bool IsRunning() const;
    // Some process of that pid runs, whenever it started: all that a mark without a start time
    // (an earlier version's) can tell.
    static bool IsPidRunning(long inPid);
};

} // namespace Corvane
