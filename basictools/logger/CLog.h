#pragma once

#include "basictools/CSingleton.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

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

// The byte rings and their writer thread. Nothing feeds the rings at present; the thread is
// still run with the logger so that the life cycle stays the same.
class CLogBuffers
{
public:
    static constexpr std::size_t kSlotCount = 20;
    static constexpr std::size_t kSlotSize = 10000;
    static constexpr std::size_t kScratchOffset = kSlotCount * kSlotSize;
    static constexpr std::size_t kBlockSize = kScratchOffset + kSlotSize;

    CLogBuffers();
    ~CLogBuffers();
    CLogBuffers(const CLogBuffers&) = delete;
    CLogBuffers& operator=(const CLogBuffers&) = delete;

    void StartWorkingThread();
    void StopWorkingThread();

protected:
    struct SSlot
    {
        std::atomic<bool> mActive{false};
        std::atomic<std::uint64_t> mReadPos{0};
        std::atomic<std::uint64_t> mWritePos{0};
    };

    void WriterLoop();
    void DrainSlot(std::size_t inSlot);

    std::string mModulePath;
    std::mutex mThreadMutex;
    std::atomic<bool> mStop{true};
    std::future<void> mWriter;
    std::unique_ptr<char[]> mRingBlock;
    std::array<SSlot, kSlotCount> mSlots;
};

class CLog : public CLogBuffers, public CSingleton<CLog>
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
        ((message << inParts), ...);
        WriteLine(getLogMsg(inCategory, inLevel, message));
    }

    // Logs a failed check at level error, stops the writer thread and throws std::logic_error
    // with the expression, unless the category is at level assert.
    template <typename... Parts>
    void buildAssertLog(bool inCondition, const char* inExpression, int inLine, const char* inFileName,
                        const char* inCategory, const Parts&... inParts)
    {
        if (inCondition)
            return;
        buildLog(inCategory, kLogError, "assert fail  => ", inExpression, "\n", "at file : ", inFileName, " +",
                 inLine, "\n", inParts...);
        StopWorkingThread();
        if (GetLevel(inCategory) == kLogAssert)
            return;
        throw std::logic_error(inExpression ? inExpression : "");
    }

    // The category's minimum level; an unknown category is entered at warning.
    ELogLevel GetLevel(const char* inCategory);

    std::string getLogMsg(const char* inCategory, ELogLevel inLevel, std::ostringstream& inMessage) const;

    void LoadConfigFile(const std::string& inConfigPath, const std::string& inOutputFileOverride, bool inVerbose);

    // The configured output file name (after LoadConfigFile: the final, expanded name).
    std::string GetOutputFileName() const;
    bool GetExtendedFileName() const { return mExtendedFileName; }
    bool IsOutputFileOpen() const { return mOutputFile.is_open(); }

    std::atomic<Output*> mOutput{nullptr};

private:
    bool Passes(const char* inCategory, ELogLevel inLevel);
    void WriteLine(const std::string& inLine);
    void ReadConfigLines(const std::string& inConfigPath, bool inVerbose);
    std::string TimeStampText() const;

    mutable std::mutex mCategoryMutex;
    std::map<std::string, ELogLevel> mCategories;
    std::string mOutputFileName;
    bool mExtendedFileName = true;
    std::ofstream mOutputFile;
    std::atomic<bool> mFileOpen{false}; // standard output switched to mOutputFile
    std::mutex mWriteMutex;
    std::streambuf* mStdoutBuffer = nullptr; // cout's buffer before the switch to the file
    std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds> mStartTime;
};
