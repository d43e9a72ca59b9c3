/*
 * Runs ReadContent once per path and answers later callers from the recorded state. Init holds one
 * module-wide mutex during the read, so other callers wait for it whatever their path. The mutex
 * is not recursive: ReadContent must not call Init or ForgetAllPaths.
 */
#include "basictools/MultiThreadLoader.h"

#include "basictools/logger/CLog.h"

#include <chrono>
#include <exception>
#include <map>
#include <mutex>

namespace {

constexpr int kReadFailed = 3;
constexpr int kAlreadyRead = 1;

// One set per module, shared by every loader of every subclass.
std::mutex& LoaderMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, MultiThreadLoader::eState>& LoaderStates()
{
    static std::map<std::string, MultiThreadLoader::eState> states;
    return states;
}

template <typename... Parts>
void Log(const char* inCategory, ELogLevel inLevel, const Parts&... inParts)
{
    CSingleton<CLog>::getInstance()->buildLog(inCategory, inLevel, inParts...);
}

} // namespace

MultiThreadLoader::~MultiThreadLoader() = default;

void MultiThreadLoader::ForgetAllPaths()
{
    std::lock_guard<std::mutex> lock(LoaderMutex());
    LoaderStates().clear();
}

int MultiThreadLoader::Init(const std::string& inPath, const std::string& inHostApplicationName)
{
    std::unique_lock<std::mutex> lock(LoaderMutex());
    // An unknown path is inserted with state 0, kNotInitialized. The reference stays valid because
    // map elements do not move.
    eState& state = LoaderStates()[inPath];
    if (state == kInitialized)
    {
        lock.unlock();
        Log("description", kLogNotice, "File already initialized ", inPath);
        return kAlreadyRead;
    }
    if (state == kFailed)
    {
        // A failed read left the subclass's tables half filled: nobody may run on them.
        lock.unlock();
        Log("description", kLogError, "[XML] File failed to read earlier ", inPath);
        return kReadFailed;
    }
    state = kInProgress;
    Log("description", kLogNotice, "Read Content Structure with path ", inPath);

    const auto start = std::chrono::steady_clock::now();
    int result = kReadFailed;
    try
    {
        // Set only when a read starts; an object answered from the recorded state keeps its
        // earlier mPath.
        mPath = inPath;
        result = ReadContent(inHostApplicationName);
    }
    catch (const std::exception& e)
    {
        Log("description", kLogError, "[XML] Error on parse file ", mPath, " : ", e.what());
        result = kReadFailed;
    }
    catch (...)
    {
        Log("description", kLogError, "[XML] Error on parse file ", mPath);
        result = kReadFailed;
    }
    // Any result but 3 counts as read, so later callers get 1 rather than the value returned here.
    // Exceptions were turned into 3 above, so no path stays in progress.
    state = result == kReadFailed ? kFailed : kInitialized;
    lock.unlock();

    const auto elapsedUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    Log("timing", kLogNotice, "[XML] Time to read file : ", elapsedUs / 1000, " ms ", inPath);
    return result;
}
