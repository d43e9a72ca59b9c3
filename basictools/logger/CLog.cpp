#include "basictools/logger/CLog.h"

#include "basictools/ModulePath.h"
#include "basictools/StlUtils.h"
#include "platform/PlatformPaths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <pthread.h>
#include <thread>
#include <vector>

namespace {

constexpr const char* kLevelNames[kLogLevelCount] = {"debug", "info", "notice", "warning",
                                                     "error", "except", "assert"};

// Direct messages of the configuration reader: one line, flushed.
void Say(const std::string& inText)
{
    std::cout << inText << std::endl;
}

int ReadIntOrZero(const std::string& inText)
{
    try
    {
        return std::stoi(inText);
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

} // namespace

const char* GetLogLevelName(ELogLevel inLevel)
{
    if (inLevel < 0 || inLevel >= kLogLevelCount)
        return "";
    return kLevelNames[inLevel];
}

// ---------------------------------------------------------------------------------------------
// CLogBuffers

CLogBuffers::CLogBuffers()
    : mModulePath(GetDyLibFullPath())
    , mRingBlock(new char[kBlockSize]())
{
}

CLogBuffers::~CLogBuffers()
{
    StopWorkingThread();
}

void CLogBuffers::StartWorkingThread()
{
    std::lock_guard<std::mutex> lock(mThreadMutex);
    if (mWriter.valid())
        return;
    mStop.store(false);
    mWriter = std::async(std::launch::async, [this] { WriterLoop(); });
}

void CLogBuffers::StopWorkingThread()
{
    std::lock_guard<std::mutex> lock(mThreadMutex);
    if (!mWriter.valid())
        return;
    mStop.store(true);
    mWriter.get();
}

void CLogBuffers::WriterLoop()
{
    for (;;)
    {
        const bool stopRequested = mStop.load();
        for (std::size_t slot = 0; slot < kSlotCount; ++slot)
            DrainSlot(slot);
        if (stopRequested)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

void CLogBuffers::DrainSlot(std::size_t inSlot)
{
    SSlot& slot = mSlots[inSlot];
    const std::uint64_t w = slot.mWritePos.load();
    const std::uint64_t r = slot.mReadPos.load();
    if (w == r || !slot.mActive.load() || w > kSlotSize || r > kSlotSize)
        return;
    char* ring = mRingBlock.get() + inSlot * kSlotSize;
    char* scratch = mRingBlock.get() + kScratchOffset;
    std::memset(scratch, 0, kSlotSize);
    std::size_t length = 0;
    if (w > r)
    {
        length = static_cast<std::size_t>(w - r);
        std::memcpy(scratch, ring + r, length);
    }
    else
    {
        const std::size_t tail = static_cast<std::size_t>(kSlotSize - r);
        std::memcpy(scratch, ring + r, tail);
        std::memcpy(scratch + tail, ring, static_cast<std::size_t>(w));
        length = tail + static_cast<std::size_t>(w);
    }
    slot.mReadPos.exchange(w);
    // The scratch area holds one ring's worth; keep the terminator inside it.
    if (length >= kSlotSize)
        length = kSlotSize - 1;
    scratch[length] = '\0';
    std::cout << scratch;
    std::cout.flush();
}

// ---------------------------------------------------------------------------------------------
// CLog

CLog::CLog()
{
    std::cout.clear();
    mStartTime = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    StartWorkingThread();
}

CLog::~CLog()
{
    StopWorkingThread();
    if (mStdoutBuffer)
    {
        std::cout.rdbuf(mStdoutBuffer);
        mStdoutBuffer = nullptr;
    }
    mFileOpen.store(false);
    if (mOutputFile.is_open())
        mOutputFile.close();
}

bool CLog::Passes(const char* inCategory, ELogLevel inLevel)
{
    return inLevel >= GetLevel(inCategory);
}

ELogLevel CLog::GetLevel(const char* inCategory)
{
    std::lock_guard<std::mutex> lock(mCategoryMutex);
    auto inserted = mCategories.emplace(inCategory ? inCategory : "", kLogWarning);
    return inserted.first->second;
}

std::string CLog::getLogMsg(const char* inCategory, ELogLevel inLevel, std::ostringstream& inMessage) const
{
    const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    const long long elapsedMs = static_cast<long long>((now - mStartTime).count() / 1000);

    std::ostringstream line;
    line << std::left;
    line << "[LOG] ";
    line << std::setw(6) << elapsedMs;
    line << " | " << std::setw(5) << reinterpret_cast<const void*>(pthread_self());
    line << " | " << std::setw(15) << (inCategory ? inCategory : "");
    line << " | " << std::setw(6) << GetLogLevelName(inLevel);
    line << " | " << inMessage.str() << "\n";
    return line.str();
}

void CLog::WriteLine(const std::string& inLine)
{
    if (mFileOpen.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock(mWriteMutex);
        std::cout << inLine;
    }
    if (Output* output = mOutput.load(std::memory_order_acquire))
        output->Write(inLine);
}

std::string CLog::GetOutputFileName() const
{
    std::lock_guard<std::mutex> lock(mCategoryMutex);
    return mOutputFileName;
}

std::string CLog::TimeStampText() const
{
    const std::time_t start = std::chrono::system_clock::to_time_t(mStartTime);
    char buffer[64] = {};
    std::tm local{};
    localtime_r(&start, &local);
    asctime_r(&local, buffer); // the text ctime gives
    std::string text = buffer;
    for (char& c : text)
    {
        if (c == ' ')
            c = '_';
        else if (c == ':')
            c = '-';
    }
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    // "Www_Mmm_dd_hh-mm-ss_yyyy": the year takes the weekday's place at the front.
    const std::size_t firstSep = text.find('_');
    const std::size_t lastSep = text.rfind('_');
    if (firstSep == std::string::npos || lastSep == firstSep)
        return text;
    return text.substr(lastSep + 1) + "_" + text.substr(firstSep + 1, lastSep - firstSep - 1);
}

void CLog::LoadConfigFile(const std::string& inConfigPath, const std::string& inOutputFileOverride, bool inVerbose)
{
    {
        std::lock_guard<std::mutex> lock(mCategoryMutex);
        mCategories.clear();
    }

    if (inConfigPath.empty())
    {
        Say("#### Log conf file empty.");
    }
    else
    {
        std::cout.setf(std::ios::left, std::ios::adjustfield);
        if (inVerbose)
            Say("## Config File : " + inConfigPath);
        std::ifstream probe(inConfigPath);
        if (!probe.is_open())
        {
            Say("Conf file " + inConfigPath + " not found.");
        }
        else
        {
            probe.close();
            if (inVerbose)
            {
                Say("###################### ");
                Say("## Log Conf parsing ## ");
                Say("###################### ");
            }
            ReadConfigLines(inConfigPath, inVerbose);
            if (inVerbose)
                Say("###################### ");
        }
    }

    std::string name;
    {
        std::lock_guard<std::mutex> lock(mCategoryMutex);
        if (!inOutputFileOverride.empty())
            mOutputFileName = inOutputFileOverride;
        if (!mOutputFileName.empty())
        {
            if (mOutputFileName.find_first_of("/\\") == std::string::npos)
                mOutputFileName = Corvane::Platform::LogFolderText() + "/" + mOutputFileName;
            if (mExtendedFileName)
                mOutputFileName += "_" + TimeStampText();
        }
        name = mOutputFileName;
    }
    if (inVerbose)
        Say("## Final Output File : " + name);

    if (mOutputFile.is_open() || name.empty())
        return;
    mOutputFile.open(name, std::ios::out | std::ios::trunc);
    if (mOutputFile.is_open())
    {
        std::lock_guard<std::mutex> lock(mWriteMutex);
        mStdoutBuffer = std::cout.rdbuf(mOutputFile.rdbuf());
        mFileOpen.store(true, std::memory_order_release);
        Say("#### Stdout redirected to file " + name);
    }
    else if (inVerbose)
    {
        Say("#### Output file not open (" + name + ")");
    }
}

void CLog::ReadConfigLines(const std::string& inConfigPath, bool inVerbose)
{
    std::ifstream file(inConfigPath);
    if (!file.is_open())
        return;

    int debugAll = 0;
    char buffer[256];
    while (file.getline(buffer, sizeof(buffer)))
    {
        std::string line = buffer;
        line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }),
                   line.end());
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        if (line.compare(0, 2, "//") == 0)
            continue;

        std::vector<std::string> tokens;
        Corvane::stlutils::tokenize(line, tokens, "\t ", false);
        if (tokens.size() != 2)
        {
            Say("## WARNING : this line is ignored as not well-formed " + line);
            continue;
        }
        const std::string& key = tokens[0];
        const std::string& value = tokens[1];
        if (key == "OutputFile")
        {
            Say("## OutputFile : " + value);
            std::lock_guard<std::mutex> lock(mCategoryMutex);
            mOutputFileName = value;
        }
        else if (key == "ExtendedFilename")
        {
            Say("## ExtendedFilename : " + value);
            mExtendedFileName = std::atoi(value.c_str()) > 0;
        }
        else if (key == "DebugAllFlag")
        {
            Say("## DebugAllFlag : " + value);
            debugAll = ReadIntOrZero(value);
        }
        else
        {
            if (inVerbose)
            {
                std::ostringstream text;
                text << "## Category : " << std::left << std::setw(12) << key << " level : " << value;
                Say(text.str());
            }
            ELogLevel level = kLogDebug;
            if (debugAll <= 0)
            {
                level = kLogError;
                bool known = false;
                for (int i = 0; i < kLogLevelCount; ++i)
                {
                    if (value == kLevelNames[i])
                    {
                        level = static_cast<ELogLevel>(i);
                        known = true;
                        break;
                    }
                }
                if (!known)
                    std::cout << "Log level " << value << " not existing." << "\n";
            }
            std::lock_guard<std::mutex> lock(mCategoryMutex);
            mCategories.emplace(key, level);
        }
    }
}
