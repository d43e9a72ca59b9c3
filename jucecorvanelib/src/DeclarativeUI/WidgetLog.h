#pragma once

#include "basictools/logger/CLog.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <utility>

// Located messages of the widgets ("File.cpp:line [ Operation ] text") and the guards every JUCE
// callback of a widget runs its body in: an exception is logged (and may be shown to the user),
// never passed to the host.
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

// Runs the body; a failure is logged (owner, boundary, text) and its text returned.
template <typename Body>
std::optional<std::string> RunLogged(const std::string& inOwner, const char* inWhat, Body&& inBody)
{
    try
    {
        inBody();
        return std::nullopt;
    }
    catch (const std::exception& inError)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "exception in ", inWhat, " of ", inOwner, " : ",
                                      inError.what());
        return std::string(inError.what());
    }
    catch (...)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "unknown exception in ", inWhat, " of ", inOwner);
        return std::string("unknown exception in ") + inWhat + " of " + inOwner;
    }
}

template <typename Body>
void Guarded(const std::string& inOwner, const char* inWhat, Body&& inBody)
{
    RunLogged(inOwner, inWhat, std::forward<Body>(inBody));
}

// Guarded for a component, whose name is made only when the body fails: mouse moves and drags
// come through here and must not allocate.
template <typename Owner, typename Body>
void GuardedFor(const Owner& inOwner, const char* inWhat, Body&& inBody)
{
    try
    {
        inBody();
    }
    catch (...)
    {
        RunLogged(inOwner.getName().toStdString(), inWhat, [] { throw; });
    }
}

// Where a guarded callback shows the user its failure; the editor's message pop-up is one.
class IErrorDisplay
{
public:
    virtual ~IErrorDisplay() = default;
    virtual void ShowError(const std::string& inText) = 0;
};

// Guarded, and a failure's text is also shown in the display when the component knows one.
template <typename Body>
void GuardedShown(IErrorDisplay* inDisplay, const std::string& inOwner, const char* inWhat, Body&& inBody)
{
    const std::optional<std::string> failure = RunLogged(inOwner, inWhat, std::forward<Body>(inBody));
    if (failure && inDisplay)
        RunLogged(inOwner, "error display", [&] { inDisplay->ShowError(*failure); });
}

} // namespace widgetlog
} // namespace JuceCorvaneLib
} // namespace Corvane

#define WIDGET_LOG_AT(inCategory, inLevel, inOperation, ...)                                                         \
    ::Corvane::JuceCorvaneLib::widgetlog::LogAt(inCategory, inLevel, __FILE__, __LINE__, inOperation, __VA_ARGS__)
