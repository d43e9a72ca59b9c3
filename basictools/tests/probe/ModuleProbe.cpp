// A minimal module carrying its own copy of the foundation code, for the tests that load
// several modules into one process.
#include "basictools/ModulePath.h"
#include "basictools/Resources.h"
#include "basictools/StlUtils.h"
#include "basictools/logger/CLog.h"

#include <string>

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The text the last entry point answered. The tests call from one thread; thread_local storage
// here (dynamic TLS of a loaded module) crashed GCC 12's leak checker at exit ("Tracer caught
// signal 11").
std::string& Answer()
{
    static std::string answer;
    return answer;
}

Corvane::Resources* ProbeResourcesInstance()
{
    return CSingleton<Corvane::Resources>::getInstance();
}

} // namespace

PROBE_EXPORT const void* ProbeLoggerAddress()
{
    return CSingleton<CLog>::getInstance();
}

PROBE_EXPORT const void* ProbeResourcesAddress()
{
    return ProbeResourcesInstance();
}

PROBE_EXPORT int ProbeCategoryLevel(const char* inCategory)
{
    return CSingleton<CLog>::getInstance()->GetLevel(inCategory);
}

PROBE_EXPORT void ProbeLoadConfig(const char* inPath)
{
    CSingleton<CLog>::getInstance()->LoadConfigFile(inPath, std::string(), false);
}

PROBE_EXPORT void ProbeSetSink(CLog::Output* inSink)
{
    CSingleton<CLog>::getInstance()->mOutput = inSink;
}

PROBE_EXPORT void ProbeLog(const char* inCategory, int inLevel, const char* inText)
{
    CSingleton<CLog>::getInstance()->buildLog(inCategory, static_cast<ELogLevel>(inLevel), inText);
}

PROBE_EXPORT const char* ProbeModulePath()
{
    Answer() = GetDyLibFullPath();
    return Answer().c_str();
}

PROBE_EXPORT const char* ProbeProductName()
{
    Answer() = ProbeResourcesInstance()->GetProductName();
    return Answer().c_str();
}

PROBE_EXPORT const char* ProbeProgramDataPath()
{
    Answer() = ProbeResourcesInstance()->GetProgramDataPath();
    return Answer().c_str();
}

// The search list, one folder per line.
PROBE_EXPORT const char* ProbeSearchFolders()
{
    Corvane::Resources* resources = ProbeResourcesInstance();
    if (resources->GetSearchFolders().empty())
        resources->BuildSearchPaths();
    const std::vector<std::string> folders = resources->GetSearchFolders();
    Answer() = Corvane::stlutils::join("\n", folders.begin(), folders.end());
    return Answer().c_str();
}

PROBE_EXPORT void ProbeSetResourcesFolder(const char* inFolder)
{
    ProbeResourcesInstance()->SetResourcesFolder(inFolder);
}

// The folder FindFile answers, or null when the file is found nowhere.
PROBE_EXPORT const char* ProbeFindFile(const char* inName)
{
    std::string folder;
    if (!ProbeResourcesInstance()->FindFile(inName, folder, false))
        return nullptr;
    Answer() = folder;
    return Answer().c_str();
}
