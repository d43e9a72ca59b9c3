#pragma once

#include "basictools/logger/CLog.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <exception>
#include <string>

// Located messages of the widgets ("File.cpp:line [ Operation ] text") and the guard every JUCE
// callback of a widget runs its body in: an exception is logged, never passed to the host.
namespace Corvane {
namespace JuceCorvaneLib {
namespace widgetlog {

inline const char* BaseName(const char* inPath)
{
    const char* slash = std::strrchr(inPath, '/');
    return slash ? slash + 1 : inPath;
}

template <typename... Parts>
void LogAt(const char* inCategory, ELogLevel inLevel, const char* inFile, int inLine, const char* inOperation,
           const Parts&... inParts)
{
    CLog::getInstance()->buildLog(inCategory, inLevel, BaseName(inFile), ":", inLine, " [ ", inOperation, " ] ",
                                  inParts...);
}

// "\n[LOG] ## name = value", the framework's layout of a named value.
template <typename T>
std::string Named(const char* inName, const T& inValue)
{
    return std::string("\n[LOG] ## ") + inName + " = " + juce::String(inValue).toStdString();
}

template <typename Body>
void Guarded(const std::string& inOwner, const char* inWhat, Body&& inBody)
{
    try
    {
        inBody();
    }
    catch (const std::exception& inError)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "exception in ", inWhat, " of ", inOwner, " : ",
                                      inError.what());
    }
    catch (...)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "unknown exception in ", inWhat, " of ", inOwner);
    }
}

} // namespace widgetlog
} // namespace JuceCorvaneLib
} // namespace Corvane

#define WIDGET_LOG_AT(inCategory, inLevel, inOperation, ...)                                                         \
    ::Corvane::JuceCorvaneLib::widgetlog::LogAt(inCategory, inLevel, __FILE__, __LINE__, inOperation, __VA_ARGS__)
