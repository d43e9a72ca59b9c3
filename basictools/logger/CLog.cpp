/*
 * Filters log lines by category level and sends them to a file, to an Output object, or to both. A
 * config load fills a fresh category table, swaps it in, settles the file name and opens the file;
 * its findings are logged only afterwards. Categories and file name are guarded by mCategoryMutex
 * and the stream by mWriteMutex, and the two are not held together here. The Output pointer has no
 * lock: writers count themselves in, and ClearOutput waits for them to leave.
 */
#include "basictools/logger/CLog.h"

#include "basictools/StlUtils.h"
#include "platform/PlatformPaths.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <pthread.h>
#include <thread>
#include <vector>

namespace {

// Indexed by ELogLevel, and ReadConfigLines casts a matching index back to a level, so the order
// here must follow the enumerators.
constexpr const char* kLevelNames[kLogLevelCount] = {"debug", "info", "notice", "warning",
                                                     "error", "except", "assert"};

// The category of the configuration reader's own report. A plug-in writes nothing on its host's
// standard output: the report goes to the log, once the configuration is in place.
constexpr const char* kConfigCategory = "log";

// The whole text as a decimal integer; anything else ("1x", "yes", out of range) is 0.
int ReadIntOrZero(const std::string& inText)
{
    int value = 0;
    const char* end = inText.data() + inText.size();
    const auto [stop, error] = std::from_chars(inText.data(), end, value);
    // Both tests are needed: "1x" converts without an error but stops before the end. "-1" does
    // convert, and counts as off for DebugAllFlag.
    return error == std::errc() && stop == end ? value : 0;
}

} // namespace

const char* GetLogLevelName(ELogLevel inLevel)
{
    if (inLevel < 0 || inLevel >= kLogLevelCount)
        return "";
    return kLevelNames[inLevel];
}

// ---------------------------------------------------------------------------------------------
// CLog

std::int64_t CLog::NowMicroseconds()
{
    // Wall-clock time, because TimeStampText turns the start time into a calendar date. Elapsed
    // times in the log therefore shift if the system clock is set.
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

CLog::CLog() : mStartTime(NowMicroseconds())
{
}

CLog::~CLog()
{
    CloseOutputFile();
}

void CLog::CloseOutputFile()
{
    std::lock_guard<std::mutex> lock(mWriteMutex);
    // A writer that saw the flag before this store still tests is_open under the lock, so it
    // cannot write to a closed stream.
    mFileOpen.store(false, std::memory_order_release);
    if (mOutputFile.is_open())
        mOutputFile.close();
}

void CLog::Reset()
{
    // Without this close, a later configuration would keep the old file, since ApplyConfigFile
    // leaves an open stream alone.
    CloseOutputFile();
    {
        std::lock_guard<std::mutex> lock(mCategoryMutex);
        mCategories.clear();
        mOutputFileName.clear();
    }
    mExtendedFileName.store(true);
    mOutput.store(nullptr, std::memory_order_release);
    mStartTime.store(NowMicroseconds());
}

bool CLog::Passes(const char* inCategory, ELogLevel inLevel)
{
    return inLevel >= GetLevel(inCategory);
}

ELogLevel CLog::GetLevel(const char* inCategory)
{
    // A null category shares the entry of the empty name.
    const char* category = inCategory ? inCategory : "";
    std::lock_guard<std::mutex> lock(mCategoryMutex);
    // A known category is found without making a key or a node: the GUI asks on every mouse move.
    for (const auto& entry : mCategories)
        if (entry.first == category)
            return entry.second;
    // The default is stored, so a category asked about once keeps kLogWarning until a
    // configuration load or Reset replaces the table.
    return mCategories.emplace(category, kLogWarning).first->second;
}

std::string CLog::getLogMsg(const char* inCategory, ELogLevel inLevel, std::ostringstream& inMessage) const
{
    const long long elapsedMs = static_cast<long long>((NowMicroseconds() - mStartTime.load()) / 1000);

    std::ostringstream line;
    // A global locale with digit grouping would otherwise print 1234567 ms as "1,234,567".
    line.imbue(std::locale::classic());
    line << std::left;
    line << "[LOG] ";
    // setw holds for the next item only, while std::left stays. Widths are minimums: 1500 is
    // padded to six places, and a longer value pushes the columns right.
    line << std::setw(6) << elapsedMs;
    line << " | " << std::setw(5) << reinterpret_cast<const void*>(pthread_self());
    line << " | " << std::setw(15) << (inCategory ? inCategory : "");
    line << " | " << std::setw(6) << GetLogLevelName(inLevel);
    line << " | " << inMessage.str() << "\n";
    return line.str();
}

void CLog::WriteLine(const std::string& inLine)
{
    // The flag spares threads the mutex while no file is open.
    if (mFileOpen.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock(mWriteMutex);
        if (mOutputFile.is_open())
            mOutputFile << inLine;
    }
    // Sequentially consistent on purpose: the count must be visible before the pointer is read,
    // so that ClearOutput either sees this writer or this writer sees the cleared pointer.
    std::atomic<int>& writers = mOutputWriters[mOutputEpoch.load() & 1u];
    writers.fetch_add(1);
    // No lock is held during Write, so several threads may be inside the same Output at once.
    if (Output* output = mOutput.load())
        output->Write(inLine);
    writers.fetch_sub(1);
}

void CLog::SetOutput(Output* inOutput)
{
    // Does not wait for writers still inside the previous Output; its owner calls ClearOutput
    // before destroying it.
    mOutput.store(inOutput);
}

void CLog::ClearOutput(Output* inOutput)
{
    Output* expected = inOutput;
    // Clears the pointer only if it is still inOutput, so a newer output stays in place. The
    // exchange overwrites its first argument on failure, hence the local copy.
    mOutput.compare_exchange_strong(expected, nullptr);
    // Even when another output replaced it, a writer may still be inside inOutput's Write.
    std::lock_guard<std::mutex> lock(mOutputChangeMutex);
    // Each flip sends new writers to the other counter, so steady logging cannot prolong the wait.
    // From epoch 4, the first pass drains counter 0 and the second counter 1. Both are needed
    // because a writer may have read the epoch before an earlier flip and counted itself in late.
    // Calling this from inside Write would wait forever on the caller's own count.
    for (int flip = 0; flip < 2; ++flip)
    {
        const unsigned drained = mOutputEpoch.fetch_add(1) & 1u;
        while (mOutputWriters[drained].load() != 0)
            std::this_thread::yield();
    }
}

std::string CLog::GetOutputFileName() const
{
    std::lock_guard<std::mutex> lock(mCategoryMutex);
    return mOutputFileName;
}

std::string CLog::TimeStampText() const
{
    const std::time_t start = std::chrono::system_clock::to_time_t(
        std::chrono::system_clock::time_point(std::chrono::microseconds(mStartTime.load())));
    char buffer[64] = {};
    std::tm local{};
    localtime_r(&start, &local);
    asctime_r(&local, buffer); // the text ctime gives
    std::string text = buffer;
    for (char& c : text)
    {
        // asctime pads a one-digit day with a space, so the 5th of June gives "Jun__5".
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
    // With the separators at 3 and 19, the middle part is 15 characters: month, day and time.
    return text.substr(lastSep + 1) + "_" + text.substr(firstSep + 1, lastSep - firstSep - 1);
}

void CLog::LoadConfigFile(const std::string& inConfigPath, const std::string& inOutputFileOverride, bool inVerbose)
{
    ConfigReport report;
    // Reporting waits until the locks are released, because GetLevel and WriteLine take the same
    // non-recursive mutexes.
    ApplyConfigFile(inConfigPath, inOutputFileOverride, inVerbose, report);
    for (const auto& [level, text] : report)
        buildLog(kConfigCategory, level, text);
}

void CLog::ApplyConfigFile(const std::string& inConfigPath, const std::string& inOutputFileOverride, bool inVerbose,
                           ConfigReport& ioReport)
{
    // The file's categories take the place of the old ones in one step: a thread that logs
    // meanwhile would otherwise enter a category between the clear and the file's line, at the
    // default level, and the line would then leave it there.
    Categories categories;
    // An empty path or a missing file does not end the load: the old categories are still dropped,
    // and the override can still open a log file.
    if (inConfigPath.empty())
    {
        ioReport.emplace_back(kLogWarning, "#### Log conf file empty.");
    }
    else
    {
        if (inVerbose)
            ioReport.emplace_back(kLogDebug, "## Config File : " + inConfigPath);
        std::ifstream probe(inConfigPath);
        if (!probe.is_open())
        {
            ioReport.emplace_back(kLogWarning, "Conf file " + inConfigPath + " not found.");
        }
        else
        {
            probe.close();
            if (inVerbose)
            {
                ioReport.emplace_back(kLogDebug, "###################### ");
                ioReport.emplace_back(kLogDebug, "## Log Conf parsing ## ");
                ioReport.emplace_back(kLogDebug, "###################### ");
            }
            ReadConfigLines(inConfigPath, inVerbose, categories, ioReport);
            if (inVerbose)
                ioReport.emplace_back(kLogDebug, "###################### ");
        }
    }

    std::string name;
    {
        std::lock_guard<std::mutex> lock(mCategoryMutex);
        mCategories = std::move(categories);
        // Applied after the file was read, so the override wins over its OutputFile line.
        if (!inOutputFileOverride.empty())
            mOutputFileName = inOutputFileOverride;
        if (!mOutputFileName.empty())
        {
            // Only a bare name is placed by LogFilePath; one containing a slash or backslash is
            // used as given.
            if (mOutputFileName.find_first_of("/\\") == std::string::npos)
                mOutputFileName = Corvane::Platform::LogFilePath(mOutputFileName);
            if (mExtendedFileName.load())
                mOutputFileName += "_" + TimeStampText();
        }
        name = mOutputFileName;
    }
    if (inVerbose)
        ioReport.emplace_back(kLogDebug, "## Final Output File : " + name);

    if (name.empty())
        return;
    std::unique_lock<std::mutex> lock(mWriteMutex);
    // A file already open goes on receiving the log.
    if (mOutputFile.is_open())
        return;
    mOutputFile.open(name, std::ios::out | std::ios::trunc);
    if (mOutputFile.is_open())
    {
        mOutputFile << "#### Log redirected to file " << name << std::endl;
        mFileOpen.store(true, std::memory_order_release);
    }
    else if (inVerbose)
    {
        ioReport.emplace_back(kLogWarning, "#### Output file not open (" + name + ")");
    }
}

void CLog::ReadConfigLines(const std::string& inConfigPath, bool inVerbose, Categories& ioCategories,
                           ConfigReport& ioReport)
{
    std::ifstream file(inConfigPath);
    if (!file.is_open())
        return;

    int debugAll = 0;
    char buffer[256];
    while (file.getline(buffer, sizeof(buffer)))
    {
        std::string line = buffer;
        // The '\r' of a CRLF file would otherwise stick to the value, and "debug\r" matches no
        // level name.
        line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }),
                   line.end());
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        // Only at the very start of the line; an indented "//" is read as tokens.
        if (line.compare(0, 2, "//") == 0)
            continue;

        std::vector<std::string> tokens;
        Corvane::stlutils::tokenize(line, tokens, "\t ", false);
        if (tokens.size() != 2)
        {
            ioReport.emplace_back(kLogWarning, "## WARNING : this line is ignored as not well-formed " + line);
            continue;
        }
        const std::string& key = tokens[0];
        const std::string& value = tokens[1];
        if (key == "OutputFile")
        {
            ioReport.emplace_back(kLogDebug, "## OutputFile : " + value);
            // The caller must not hold mCategoryMutex here.
            std::lock_guard<std::mutex> lock(mCategoryMutex);
            mOutputFileName = value;
        }
        else if (key == "ExtendedFilename")
        {
            ioReport.emplace_back(kLogDebug, "## ExtendedFilename : " + value);
            mExtendedFileName.store(std::atoi(value.c_str()) > 0);
        }
        else if (key == "DebugAllFlag")
        {
            ioReport.emplace_back(kLogDebug, "## DebugAllFlag : " + value);
            // Affects only the category lines that follow it, so its place in the file matters.
            debugAll = ReadIntOrZero(value);
        }
        else
        {
            if (inVerbose)
            {
                std::ostringstream text;
                text << "## Category : " << std::left << std::setw(12) << key << " level : " << value;
                ioReport.emplace_back(kLogDebug, text.str());
            }
            // With DebugAllFlag on, the written level is not even looked at, so a misspelt one
            // goes unreported.
            ELogLevel level = kLogDebug;
            if (debugAll <= 0)
            {
                // An unknown level name gives kLogError, not the kLogWarning of a category that is
                // not listed.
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
                    ioReport.emplace_back(kLogWarning, "Log level " + value + " not existing.");
            }
            // emplace keeps an existing entry, so the first line for a category wins: "gui debug"
            // followed by "gui error" leaves debug.
            ioCategories.emplace(key, level);
        }
    }
}
