/*
 * Notes the time at construction and logs the time passed since then at destruction, through the
 * CLog singleton.
 */
#include "basictools/CTiming.h"

#include "basictools/logger/CLog.h"

namespace Corvane {

namespace {

std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds> NowMicros()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

} // namespace

CTiming::CTiming(std::string inName, bool inMilliseconds)
    : mName(std::move(inName))
    , mMilliseconds(inMilliseconds)
    , mStart()
    , mEnd()
{
    mStart = NowMicros();
}

CTiming::~CTiming()
{
    // A failure to log here cannot be reported anywhere: noexcept ends the program.
    const std::int64_t duration = GetDuration();
    // Inside the destructor these virtual calls reach CTiming's own versions, even if a derived
    // class overrides them.
    const std::string unit = GetUnit();
    CSingleton<CLog>::getInstance()->buildLog("timing", kLogNotice, mName, " : ", duration, " ", unit);
}

std::int64_t CTiming::GetDuration()
{
    // Each call measures anew from mStart, so asking early does not alter what the destructor
    // logs.
    mEnd = NowMicros();
    std::int64_t duration = static_cast<std::int64_t>((mEnd - mStart).count());
    if (mMilliseconds)
        duration /= 1000;
    return duration;
}

std::string CTiming::GetUnit()
{
    return mMilliseconds ? "ms" : "micros";
}

} // namespace Corvane
