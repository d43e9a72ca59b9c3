/*
 * Turns source paths and file paths into the text that log lines carry, building new strings
 * without touching the disk or shared state.
 */
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <cstring>

namespace Corvane {
namespace JuceCorvaneLib {
namespace presetlog {

std::string SourceName(const char* inPath)
{
    const char* slash = std::strrchr(inPath, '/');
    std::string name = slash ? slash + 1 : inPath;
    // A leading dot belongs to the name: ".cpp" stays ".cpp", "a.b.cpp" gives "a.b".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

std::string Quoted(const std::string& inPath)
{
    std::string quoted = "\"";
    for (char c : inPath)
    {
        if (c == '"' || c == '&')
            quoted += '&';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace presetlog
} // namespace JuceCorvaneLib
} // namespace Corvane
