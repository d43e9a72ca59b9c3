#pragma once

#include "basictools/logger/CLog.h"

// The MIDI code's log lines: category "midi" by default; located lines name the source unit of
// the assignment manager, the line and the operation ("unit:line [ Operation ] text").
namespace Corvane {
namespace JuceCorvaneLib {
namespace midilog {

constexpr const char* kCategory = "midi";
constexpr const char* kUnit = "IMidiAssignmentManager";

template <typename... Parts>
void Log(ELogLevel inLevel, const Parts&... inParts)
{
    CLog::getInstance()->buildLog(kCategory, inLevel, inParts...);
}

template <typename... Parts>
void LogAt(const char* inCategory, ELogLevel inLevel, int inLine, const char* inOperation, const Parts&... inParts)
{
    CLog::getInstance()->buildLog(inCategory, inLevel, kUnit, ":", inLine, " [ ", inOperation, " ] ", inParts...);
}

// A failed range check, category "internal": raises std::logic_error unless that category is at
// level assert.
inline void Assert(bool inCondition, const char* inExpression, int inLine, const char* inMessage)
{
    CLog::getInstance()->buildAssertLog(inCondition, inExpression, inLine, kUnit, "internal", inMessage);
}

} // namespace midilog
} // namespace JuceCorvaneLib
} // namespace Corvane
