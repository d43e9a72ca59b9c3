#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace Corvane {

// Logs, in category "timing" at level notice, how long the scope it lives in took.
class CTiming
{
public:
    CTiming(std::string inName, bool inMilliseconds);
    virtual ~CTiming();

    CTiming(const CTiming&) = delete;
    CTiming& operator=(const CTiming&) = delete;

    virtual std::int64_t GetDuration();
    virtual std::string GetUnit();

private:
    using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

    std::string mName;
    bool mMilliseconds;
    TimePoint mStart;
    TimePoint mEnd;
};

} // namespace Corvane
