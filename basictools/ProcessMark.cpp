/*
 * Names a process by its pid and start time, and finds out from /proc whether that process still
 * runs. OfThisProcess makes a mark, ToText and FromText carry it through text such as a file name,
 * and IsRunning compares it with what /proc says now. The liveness checks and OfThisProcess share
 * ReadProcessStat, which gives no value for a process it can't read.
 */
#include "basictools/ProcessMark.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Corvane {

namespace {

struct SProcessStat
{
    char mState = '?';
    unsigned long long mStartTicks = 0;
};

// The state and start time of /proc/<pid>/stat. The command name, in parentheses, may hold spaces
// and parentheses itself: the fields after it start at its last ')'.
std::optional<SProcessStat> ReadProcessStat(long inPid)
{
    if (inPid <= 0)
        return std::nullopt;
    std::ifstream file("/proc/" + std::to_string(inPid) + "/stat");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // With a command named "a) b" the text reads "42 (a) b) S 1 ...": the last ')' is the one
    // before the state. A file that couldn't be opened leaves the text empty and ends here too.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(close + 1));
    SProcessStat stat;
    // Field 3 is the state, field 22 the start time.
    fields >> stat.mState;
    std::string skipped;
    // Steps over fields 4 to 21 as words, so their contents don't matter, and stops early once the
    // stream has failed.
    for (int field = 4; field < 22 && fields; ++field)
        fields >> skipped;
    fields >> stat.mStartTicks;
    if (!fields)
        return std::nullopt;
    return stat;
}

bool HasEnded(char inState)
{
    // A zombie (Z) keeps its /proc entry until its parent reaps it, so the entry alone doesn't
    // prove a running process.
    return inState == 'Z' || inState == 'X' || inState == 'x';
}

template <typename Number>
bool ReadNumber(const char*& ioText, const char* inEnd, Number& outNumber)
{
    // from_chars would take a minus sign for a signed type, so the first character must be a
    // digit. ioText moves only on success, and a number too large for its type is a failure.
    if (ioText == inEnd || *ioText < '0' || *ioText > '9')
        return false;
    const auto [end, error] = std::from_chars(ioText, inEnd, outNumber);
    if (error != std::errc())
        return false;
    ioText = end;
    return true;
}

} // namespace

ProcessMark ProcessMark::OfThisProcess()
{
    ProcessMark mark;
    mark.mPid = static_cast<long>(getpid());
    // If the stat can't be read, the start time stays 0 and the mark holds just the pid.
    if (const std::optional<SProcessStat> stat = ReadProcessStat(mark.mPid))
        mark.mStartTicks = stat->mStartTicks;
    return mark;
}

std::string ProcessMark::ToText() const
{
    return std::to_string(mPid) + "-" + std::to_string(mStartTicks);
}

std::optional<ProcessMark> ProcessMark::FromText(const std::string& inText)
{
    ProcessMark mark;
    const char* text = inText.data();
    const char* end = text + inText.size();
    // The order matters: the end is tested before the separator is read. "12-34" gives pid 12 and
    // start 34; "12", "12-", "12-34x" and "0-34" give nothing.
    if (!ReadNumber(text, end, mark.mPid) || text == end || *text++ != '-' ||
        !ReadNumber(text, end, mark.mStartTicks) || text != end || mark.mPid <= 0)
        return std::nullopt;
    return mark;
}

bool ProcessMark::IsRunning() const
{
    const std::optional<SProcessStat> stat = ReadProcessStat(mPid);
    // The start time tells a reused pid apart: the same pid with other ticks is another process.
    return stat && !HasEnded(stat->mState) && stat->mStartTicks == mStartTicks;
}

bool ProcessMark::IsPidRunning(long inPid)
{
    const std::optional<SProcessStat> stat = ReadProcessStat(inPid);
    return stat && !HasEnded(stat->mState);
}

} // namespace Corvane
