#pragma once

#include "basictools/logger/CLog.h"

#include <cstdint>
#include <ostream>

// The message shapes of the parameter model and the contents loader, on top of the module's
// logger: located messages ("File:line [ Operation ] text"), named values on lines of their own
// ("[LOG] ## name = value") and assertion reports that let the call continue.
namespace Corvane {
namespace WrapperLib {
namespace wlog {

template <typename T>
struct SNamedValue
{
    const char* mName;
    const T& mValue;
};

template <typename T>
std::ostream& operator<<(std::ostream& inStream, const SNamedValue<T>& inValue)
{
    return inStream << "\n[LOG] ## " << inValue.mName << " = " << inValue.mValue;
}

// Bytes print as numbers, not as characters.
inline std::ostream& operator<<(std::ostream& inStream, const SNamedValue<std::uint8_t>& inValue)
{
    return inStream << "\n[LOG] ## " << inValue.mName << " = " << static_cast<unsigned>(inValue.mValue);
}

template <typename T>
SNamedValue<T> Named(const char* inName, const T& inValue)
{
    return SNamedValue<T>{inName, inValue};
}

// The file name without its folders.
const char* BaseName(const char* inPath);

template <typename... Parts>
void Log(const char* inCategory, ELogLevel inLevel, const Parts&... inParts)
{
    CLog::getInstance()->buildLog(inCategory, inLevel, inParts...);
}

template <typename... Parts>
void LogAt(const char* inCategory, ELogLevel inLevel, const char* inFile, int inLine, const char* inOperation,
           const Parts&... inParts)
{
    CLog::getInstance()->buildLog(inCategory, inLevel, BaseName(inFile), ":", inLine, " [ ", inOperation, " ] ",
                                  inParts...);
}

// Reports a failed check at level error and lets the caller go on.
template <typename... Parts>
void ReportAssert(const char* inCategory, const char* inExpression, const char* inFile, int inLine,
                  const Parts&... inParts)
{
    CLog::getInstance()->buildLog(inCategory, kLogError, "assert fail  => ", inExpression, "\n", "at file : ", inFile,
                                  " +", inLine, "\n", inParts...);
}

} // namespace wlog
} // namespace WrapperLib
} // namespace Corvane

#define WLOG_NAMED(inValue) ::Corvane::WrapperLib::wlog::Named(#inValue, inValue)
