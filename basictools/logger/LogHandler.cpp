/*
 * Forwards each per-level log call to the one CLog instance and counts the references that decide
 * when that logger is configured and when it is reset. Log calls take neither a reference nor
 * sMutex, so they need no Init first. The count, and the work tied to its first and last step, run
 * under sMutex.
 */
#include "basictools/logger/LogHandler.h"

#include "basictools/Resources.h"
#include "basictools/logger/CLog.h"

#include <mutex>

namespace LogHandler {

namespace {

std::mutex sMutex;
int sRefCount = 0;

void LogAt(const std::string& inCategory, ELogLevel inLevel, const std::string& inMessage)
{
    CSingleton<CLog>::getInstance()->buildLog(inCategory.c_str(), inLevel, inMessage.c_str());
}

} // namespace

void LogDebug(const std::string& inCategory, const std::string& inMessage)
{
    LogAt(inCategory, kLogDebug, inMessage);
}

void LogInfo(const std::string& inCategory, const std::string& inMessage)
{
    LogAt(inCategory, kLogInfo, inMessage);
}

void LogNotice(const std::string& inCategory, const std::string& inMessage)
{
    LogAt(inCategory, kLogNotice, inMessage);
}

void LogWarning(const std::string& inCategory, const std::string& inMessage)
{
    LogAt(inCategory, kLogWarning, inMessage);
}

void LogError(const std::string& inCategory, const std::string& inMessage)
{
    LogAt(inCategory, kLogError, inMessage);
}

void LogAssertFailure(const std::string& inCategory, const std::string& inMessage)
{
    CSingleton<CLog>::getInstance()->buildAssertLog(false, "false", 22, "LogHandler", inCategory.c_str(),
                                                    inMessage.c_str());
}

void Init()
{
    // Held through the whole load, so a second thread's Init returns only once the configuration
    // has been read.
    std::lock_guard<std::mutex> lock(sMutex);
    // After an earlier Acquire the count is not 0 and nothing is read here. When no log.conf is
    // found, the reference still counts.
    if (sRefCount == 0)
    {
        std::string folder;
        if (CSingleton<Corvane::Resources>::getInstance()->FindFile("log.conf", folder, true))
            CSingleton<CLog>::getInstance()->LoadConfigFile(folder + "log.conf", std::string(), false);
    }
    ++sRefCount;
}

void Acquire()
{
    std::lock_guard<std::mutex> lock(sMutex);
    ++sRefCount;
}

void Release(const std::string& /*inCaller*/)
{
    std::lock_guard<std::mutex> lock(sMutex);
    // With two references held, the first Release sees 2 and leaves the logger alone; the second
    // sees 1 and resets it.
    const int before = sRefCount--;
    // Reset rather than deleted: code that logs without a reference (the factory, a processor
    // library's threads) may be inside a log call right now.
    if (before <= 1)
        if (CLog* log = CSingleton<CLog>::peekInstance())
            log->Reset();
}

int GetRefCount()
{
    std::lock_guard<std::mutex> lock(sMutex);
    return sRefCount;
}

} // namespace LogHandler
