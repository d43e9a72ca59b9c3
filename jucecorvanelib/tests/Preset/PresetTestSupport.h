#pragma once

// A fresh HOME and XDG data folder, a fresh Resources (which reads them) and a logger whose preset
// categories pass every level into a capturing sink.
#include "basictools/Resources.h"
#include "basictools/logger/CLog.h"
#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "ziptool/src/ZipFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace presettest {

// An archive of that many empty stored entries, laid out directly: adding them one by one costs
// the square of their count.
inline Corvane::ZipFile EmptyEntriesArchive(std::size_t inCount)
{
    Corvane::ZipFile archive;
    for (std::size_t i = 0; i < inCount; ++i)
    {
        Corvane::ZipFile::DirectoryEntry entry;
        entry.mFileName = "E" + std::to_string(i);
        archive.mDataMap[entry.mFileName];
        archive.mDirectoryEntries.push_back(entry);
    }
    return archive;
}

class PresetFixture : public ::testing::Test
{
protected:
    PresetFixture()
        : mHome("HOME", mDir / "home"), mData("XDG_DATA_HOME", mDir / "data")
    {
    }

    void SetUp() override
    {
        CSingleton<Corvane::Resources>::deleteInstance();
        CSingleton<CLog>::deleteInstance();
        testsupport::ConfiguredLogger(mDir, "preset debug\ndescription debug\ncommon debug\n", &mSink);
    }
    void TearDown() override
    {
        CSingleton<CLog>::getInstance()->mOutput = nullptr;
        CSingleton<Corvane::Resources>::deleteInstance();
        CSingleton<CLog>::deleteInstance();
    }

    // The presets root that GetPresetsFolder gives under this fixture's XDG data folder.
    std::string PresetsRoot() const { return mDir.Path() + "/data/Corvane/Presets"; }

    bool Logged(const std::string& inText) const { return !mSink.LinesContaining(inText).empty(); }

    testsupport::TempDir mDir;
    testsupport::ScopedEnv mHome;
    testsupport::ScopedEnv mData;
    testsupport::CapturingSink mSink;
};

// The hand-made archives of every class version.
inline std::filesystem::path GoldenFolder()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "presets";
}

// Every entry under a folder with its size and modification time, to show that nothing changed.
inline std::set<std::string> Snapshot(const std::string& inFolder)
{
    namespace fs = std::filesystem;
    std::set<std::string> entries;
    std::error_code error;
    if (!fs::exists(inFolder, error))
        return entries;
    for (fs::recursive_directory_iterator it(inFolder, error), end; !error && it != end; it.increment(error))
    {
        std::string entry = it->path().string();
        if (it->is_regular_file(error))
            entry += " " + std::to_string(it->file_size(error)) + " " +
                     std::to_string(it->last_write_time(error).time_since_epoch().count());
        entries.insert(entry);
    }
    return entries;
}

// Runs inCheck in a child process switched to "nobody", for whom everything under inTree (owned by
// root, opened to all by this call) is readable and nothing writable, after inPrepare has run here;
// answers what inCheck answers. For root, whom file modes do not bind.
inline bool RunAsNobody(const std::string& inTree, const std::function<bool()>& inCheck,
                        const std::function<void()>& inPrepare = {})
{
    namespace fs = std::filesystem;
    chmod(inTree.c_str(), 0755);
    for (fs::recursive_directory_iterator it(inTree), end; it != end; ++it)
        chmod(it->path().c_str(), it->is_directory() ? 0755 : 0644);
    if (inPrepare)
        inPrepare();
    const pid_t child = fork();
    if (child == 0)
    {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        _exit(inCheck() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs inCheck without write rights on inFolder and answers what it answers. A normal user runs it
// in this process with the folder made read-only; root runs it as "nobody" (RunAsNobody).
inline bool RunWithoutWriteRights(const std::string& inFolder, const std::string& inTree,
                                  const std::function<bool()>& inCheck)
{
    if (geteuid() != 0)
    {
        chmod(inFolder.c_str(), 0555);
        const bool result = inCheck();
        chmod(inFolder.c_str(), 0755);
        return result;
    }
    return RunAsNobody(inTree, inCheck);
}

// Files written by this process stop growing at inBytes for the scope (a full disk).
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t inBytes)
    {
        getrlimit(RLIMIT_FSIZE, &mOld);
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mOld;
        limit.rlim_cur = inBytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit mOld{};
    void (*mOldHandler)(int) = SIG_DFL;
};

inline Corvane::JuceCorvaneLib::PresetData MakePreset(const std::string& inPack, const std::string& inName)
{
    Corvane::JuceCorvaneLib::PresetData preset;
    preset.mId.mPack = inPack;
    preset.mId.mName = inName;
    preset.mId.mInstrumentId = 30;
    preset.mValues = {{"Gain", 0.5f}, {"Variations", 0.75f}};
    preset.mStringValues = {{"Text", "a b"}};
    return preset;
}

} // namespace presettest
