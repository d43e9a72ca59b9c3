#pragma once

// What the tests of the real bundle share: where the bundle is, the parameter ids its contents
// file gives, bundle copies with a part missing or broken (and a log file of their own), and a
// host configured the usual way.

#include "tests/support/ScopedHome.h"
#include "tests/support/TempDir.h"
#include "tools/vst3-testhost/PluginHost.h"
#include "tools/vst3-testhost/SignalGenerator.h"
#include "wrapperlib/src/Contents/ContentLoader.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/tests/ContentFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace PluginTest {

namespace fs = std::filesystem;

constexpr double kRate = 48000.0;
constexpr std::uint32_t kProcessorBlock = 32;

inline std::string BundlePath()
{
    return TOLVA_BUNDLE_DIR;
}

inline std::string ResourcesOf(const std::string& inBundle)
{
    return inBundle + "/Contents/Resources";
}

inline Vst3TestHost::ProcessConfig Config(int inChannels = 2, Steinberg::int32 inMaxBlock = 4096)
{
    Vst3TestHost::ProcessConfig config;
    config.mSampleRate = kRate;
    config.mMaxBlockSize = inMaxBlock;
    config.mChannels = inChannels;
    return config;
}

// Global ids of the parameters of a contents file (by default the bundle's), read by this
// program's own copy of the contents loader, one file at a time as in a plug-in module: reading
// another file replaces the tables of the one read before, and a fixture that reads a file of its
// own forgets it when it ends (ScopedContents), so that the tests after it find the bundle's.
class ContentIds
{
public:
    static void Read(const std::string& inContentsPath)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        ReadLocked(inContentsPath);
    }
    // The next Of reads the bundle's file again.
    static void Forget()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        ForgetLocked();
    }

    // Slot 0 of the file read last: the global id is the table's local id.
    static std::uint32_t Of(const std::string& inName)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        if (CurrentPath().empty())
            ReadLocked(ResourcesOf(BundlePath()) + "/Tolva-Pre.xml");
        std::uint32_t id = 0;
        auto* tables = Corvane::WrapperLib::InstrumentParamDescArray::getInstance();
        if (!tables->GetInstrumentDesc(0).GetParamIdByName(inName, id))
            throw std::runtime_error("no parameter " + inName + " in the contents file " + CurrentPath());
        return id;
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::string& CurrentPath()
    {
        static std::string path;
        return path;
    }
    // Only tables this class read are replaced: an edit controller of the program may have read
    // the bundle's file into them first, and it still runs on them.
    static void ForgetLocked()
    {
        if (CurrentPath().empty())
            return;
        Corvane::WrapperLib::test::ResetTables();
        CurrentPath().clear();
    }
    static void ReadLocked(const std::string& inContentsPath)
    {
        if (CurrentPath() == inContentsPath)
            return;
        ForgetLocked();
        Corvane::WrapperLib::ContentLoader loader(0, {});
        if (loader.Init(inContentsPath, "") > 1)
            throw std::runtime_error("the contents file " + inContentsPath + " does not read");
        CurrentPath() = inContentsPath;
    }
};

// The ids of a contents file of a fixture's own while it lives.
class ScopedContents
{
public:
    explicit ScopedContents(const std::string& inContentsPath) { ContentIds::Read(inContentsPath); }
    ~ScopedContents() { ContentIds::Forget(); }
    ScopedContents(const ScopedContents&) = delete;
    ScopedContents& operator=(const ScopedContents&) = delete;
};

// A copy of the built bundle in a temporary folder, with a log.conf that sends the plug-in's log
// to a file of the copy's own. The folder is the test's home (testsupport::ScopedHome), so no
// other place can stand in for a file the test removes, and no other test's presets, index or
// playlists are there.
//
// The copy's libraries are links to the build's: a sanitizer build of the plug-in is over half a
// gigabyte, and tests run in parallel. The loader hands out a library it has already loaded from
// the same file, so a test never has the built bundle and a copy loaded at once: the copy would
// run as the built bundle.
class BundleCopy
{
public:
    BundleCopy()
    {
        mBundle = mHome.Folder() / "Tolva-Pre.vst3";
        CopyLinkingLibraries(BundlePath(), mBundle);
        mLog = mHome.Folder() / "plugin.log";
        Write("Contents/Resources/log.conf",
              "OutputFile " + mLog + "\nExtendedFilename 0\ninit debug\nexit debug\nmessage debug\n");
    }

    const std::string& Path() const { return mBundle; }
    // The log file the copy's log.conf names (keep it when writing another log.conf).
    const std::string& LogPath() const { return mLog; }

    void Remove(const std::string& inRelativePath) { fs::remove(mBundle + "/" + inRelativePath); }
    // Replaces the entry, so that a linked library is never written through.
    void Write(const std::string& inRelativePath, const std::string& inText)
    {
        const std::string path = mBundle + "/" + inRelativePath;
        fs::remove(path);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << inText;
    }

    std::string ReadLog() const
    {
        std::ifstream file(mLog, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

private:
    static void CopyLinkingLibraries(const fs::path& inFrom, const fs::path& inTo)
    {
        fs::create_directory(inTo);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(inFrom))
        {
            const fs::path target = inTo / fs::relative(entry.path(), inFrom);
            if (entry.is_directory())
                fs::create_directory(target);
            else if (entry.path().extension() == ".so")
                fs::create_symlink(fs::absolute(entry.path()), target);
            else
                fs::copy_file(entry.path(), target);
        }
    }

    testsupport::ScopedHome mHome;
    std::string mBundle;
    std::string mLog;
};

// White noise with a fixed seed, each channel its own.
inline Vst3TestHost::AudioData Noise(int inChannels, std::int64_t inFrames, float inAmplitude = 0.25f)
{
    return Vst3TestHost::GenerateNoise(inChannels, inFrames, kRate, inAmplitude, 7);
}

} // namespace PluginTest
