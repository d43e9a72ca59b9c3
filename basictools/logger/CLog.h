#pragma once

#include "basictools/CSingleton.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <locale>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

enum ELogLevel : int
{
    kLogDebug = 0,
    kLogInfo = 1,
    kLogNotice = 2,
    kLogWarning = 3,
    kLogError = 4,
    kLogExcept = 5,
    kLogAssert = 6
};

constexpr int kLogLevelCount = 7;

// Name of a level as written in log lines and read from "log.conf"; "" outside 0..6.
const char* GetLogLevelName(ELogLevel inLevel);

// The module's logger. Every line is formatted and written in the calling thread: to the output
// file when the log configuration opened one (through the logger's own stream: the process's
// standard streams belong to the host) and to the optional sink.
//
// Lifetime: the instance lives until the module unloads or deleteInstance is called. The last
// LogHandler::Release does not delete it but resets it to the state of a new logger, so that a
// thread that logs at that moment (factory code, a processor's audio thread) never meets a
// deleted logger.
class CLog : public CSingleton<CLog>
{
public:
    // Receives every written line (with its newline), in the logging thread.
    class Output
    {
    public:
        virtual void Write(const std::string& inLine) = 0;
        virtual ~Output() = default;
    };

    CLog();
    ~CLog() override;

    template <typename... Parts>
    void buildLog(const char* inCategory, ELogLevel inLevel, const Parts&... inParts)
    {
        if (!Passes(inCategory, inLevel))
            return;
        std::ostringstream message;
        // Numbers in the "C" notation, whatever global locale the host set.
        message.imbue(std::locale::classic());
        ((message << inParts), ...);
        WriteLine(getLogMsg(inCategory, inLevel, message));
    }

    // Logs a failed check at level error and throws std::logic_error with the expression, unless
    // the category is at level assert.
    template <typename... Parts>
    void buildAssertLog(bool inCondition, const char* inExpression, int inLine, const char* inFileName,
                        const char* inCategory, const Parts&... inParts)
    {
        if (inCondition)
            return;
        buildLog(inCategory, kLogError, "assert fail  => ", inExpression, "\n", "at file : ", inFileName, " +",
                 inLine, "\n", inParts...);
        if (GetLevel(inCategory) == kLogAssert)
            return;
        throw std::logic_error(inExpression ? inExpression : "");
    }

    // The category's minimum level; an unknown category is entered at warning.
    ELogLevel GetLevel(const char* inCategory);

    std::string getLogMsg(const char* inCategory, ELogLevel inLevel, std::ostringstream& inMessage) const;

    // Reads "log.conf" (categories, output file). What the reader reports goes to the log itself,
    // category "log", once the configuration is applied: its problems as warnings, the rest as
    // debug lines; nothing to standard output, which is the host's.
    void LoadConfigFile(const std::string& inConfigPath, const std::string& inOutputFileOverride, bool inVerbose);
    // Back to the state of a new logger: default levels, output file closed and forgotten, no
    // sink, a new start time. Safe while other threads log.
    void Reset();

    // The configured output file name (after LoadConfigFile: the final, expanded name).
    std::string GetOutputFileName() const;
    bool GetExtendedFileName() const { return mExtendedFileName.load(); }
    bool IsOutputFileOpen() const { return mFileOpen.load(std::memory_order_acquire); }

    // Makes inOutput the logger's output, replacing any other; never blocks a logging thread.
    void SetOutput(Output* inOutput);
    // Stops handing lines to inOutput: clears the output when it is still inOutput (a later
    // SetOutput of another stays), then waits until no thread is inside inOutput's Write. Its
    // owner calls it before inOutput dies; it must not be called from inside a Write.
    void ClearOutput(Output* inOutput);

    std::atomic<Output*> mOutput{nullptr};

private:
    bool Passes(const char* inCategory, ELogLevel inLevel);
    void WriteLine(const std::string& inLine);
    // The configuration reader's report (level, line), logged once the configuration is applied.
    using ConfigReport = std::vector<std::pair<ELogLevel, std::string>>;
    void ApplyConfigFile(const std::string& inConfigPath, const std::string& inOutputFileOverride, bool inVerbose,
                         ConfigReport& ioReport);
    using Categories = std::map<std::string, ELogLevel>;
    // The categories the file names go to ioCategories, not to the logger's own table.
    void ReadConfigLines(const std::string& inConfigPath, bool inVerbose, Categories& ioCategories,
                         ConfigReport& ioReport);
    std::string TimeStampText() const;
    void CloseOutputFile();

    static std::int64_t NowMicroseconds();

    mutable std::mutex mCategoryMutex; // guards mCategories and mOutputFileName
    Categories mCategories;
    std::string mOutputFileName;
    std::atomic<bool> mExtendedFileName{true};
    std::mutex mWriteMutex; // guards mOutputFile
    std::ofstream mOutputFile;
    std::atomic<bool> mFileOpen{false};
    std::atomic<std::int64_t> mStartTime{0}; // microseconds of the system clock
    // Writers inside the output, counted in the slot of the epoch they entered in; a clear flips
    // the epoch twice and drains each slot, so steady logging cannot starve it.
    std::atomic<unsigned> mOutputEpoch{0};
    std::atomic<int> mOutputWriters[2] = {};
    std::mutex mOutputChangeMutex; // one clear at a time
};
