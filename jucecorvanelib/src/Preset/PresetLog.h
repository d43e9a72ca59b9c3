#pragma once

#include "basictools/logger/CLog.h"

#include <string>

// Log lines of the preset code: category "preset"; located lines start with the source file's
// name, ":", the line, " [ ", the operation and " ] ".
namespace Corvane {
namespace JuceCorvaneLib {
namespace presetlog {

constexpr const char* kCategory = "preset";

// The file name without folders and extension ("PresetData" for ".../PresetData.cpp").
std::string SourceName(const char* inPath);

// A path as the file functions print it: in double quotes, with '"' and '&' escaped by '&'.
std::string Quoted(const std::string& inPath);

template <typename... Parts>
void Log(const char* inCategory, ELogLevel inLevel, const Parts&... inParts)
{
    CLog::getInstance()->buildLog(inCategory, inLevel, inParts...);
}

template <typename... Parts>
void LogAt(const char* inCategory, ELogLevel inLevel, const char* inFile, int inLine, const char* inOperation,
           const Parts&... inParts)
{
    CLog::getInstance()->buildLog(inCategory, inLevel, SourceName(inFile), ":", inLine, " [ ", inOperation, " ] ",
                                  inParts...);
}

} // namespace presetlog
} // namespace JuceCorvaneLib
} // namespace Corvane

#define PRESET_LOG_AT(inLevel, inOperation, ...)                                                                     \
    ::Corvane::JuceCorvaneLib::presetlog::LogAt(::Corvane::JuceCorvaneLib::presetlog::kCategory, inLevel, __FILE__, \
                                                __LINE__, inOperation, __VA_ARGS__)
