#pragma once

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PlaylistComponent.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/tests/PresetBrowser/DatabaseTestSupport.h"
#include "platform/PlatformPaths.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace test {

// Runs JUCE's message loop on this thread (timers and posted messages) until inDone answers
// true or the time is up; answers inDone().
inline bool PumpMessagesUntil(const std::function<bool()>& inDone, int inTimeoutMs = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(inTimeoutMs);
    while (!inDone() && std::chrono::steady_clock::now() < deadline)
    {
        std::vector<pollfd> fds;
        for (int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            fds.push_back({fd, POLLIN, 0});
        if (fds.empty() || poll(fds.data(), fds.size(), 10) <= 0)
            continue;
        for (const pollfd& fd : fds)
            if (fd.revents != 0)
                juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd.fd);
    }
    return inDone();
}

inline void PumpMessagesFor(int inMilliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(inMilliseconds);
    PumpMessagesUntil([&] { return std::chrono::steady_clock::now() >= until; }, inMilliseconds + 100);
}

// A preset root in a temporary HOME: "<home>/presets" holding the index "db.db3"; the playlist
// file and presets folder of PlaylistComponent point into the same HOME.
class PresetTree
{
public:
    PresetTree()
    {
        mRoot = mHome.Folder() / "presets";
        Platform::CreateFolders(mRoot);
        PlaylistComponent::GetPlaylistFilePath();
        PlaylistComponent::sPresetsFolder = mRoot;
    }
    ~PresetTree()
    {
        PlaylistComponent::sPlaylistConfFile.clear();
        PlaylistComponent::sPresetsFolder.clear();
    }

    const std::string& Root() const { return mRoot; }
    std::string DatabasePath() const { return mRoot + "/db.db3"; }
    std::string Product() const { return PresetUtils::kThisProductName; }
    std::string PlaylistFile() const { return PlaylistComponent::sPlaylistConfFile; }

    // A preset file at root/product/kind/pack/name whose identity matches its place, written with
    // a fixed modification time; returns its path.
    std::string Write(const std::string& inProduct, bool inFactory, const std::string& inPack, const std::string& inName,
                      std::uint64_t inTime = 1600000000, const std::function<void(PresetDataId&)>& inEdit = {})
    {
        PresetData preset;
        PresetDataId& id = preset.mId;
        id.mName = inName;
        id.mPack = inPack;
        id.mFactory = inFactory;
        id.mInstrumentId = PresetUtils::GetInstrumentIdFromProductName(inProduct);
        if (id.mInstrumentId == 0)
            id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
        id.mType = "Standard";
        id.mSoundDesigner = "Tester";
        id.mMode = 0;
        if (inEdit)
            inEdit(id);
        const std::string folder = mRoot + "/" + inProduct + "/" + (inFactory ? "Factory" : "User") + "/" + inPack;
        Platform::CreateFolders(folder);
        const std::string path = folder + "/" + inName;
        EXPECT_TRUE(WritePresetFile(path, preset)) << path;
        SetTime(path, inTime);
        return path;
    }

    static void SetTime(const std::string& inPath, std::uint64_t inTime)
    {
        utimbuf times{static_cast<time_t>(inTime), static_cast<time_t>(inTime)};
        EXPECT_EQ(utime(inPath.c_str(), &times), 0);
    }

    static std::uint64_t TimeOf(const std::string& inPath)
    {
        struct stat info{};
        return stat(inPath.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_mtime) : 0;
    }

private:
    ScopedHome mHome;
    std::string mRoot;
};

// The browser and playlist panel a controller talks to, counting the calls.
class FakeBrowser : public IPresetBrowserView
{
public:
    void UpdateResults(bool, bool) override { ++mUpdates; }
    void SelectResultRow(std::int32_t inRow) override { mSelected.push_back(inRow); }
    void ScrollToRow(std::int32_t inRow) override { mScrolled.push_back(inRow); }
    int mUpdates = 0;
    std::vector<std::int32_t> mSelected;
    std::vector<std::int32_t> mScrolled;
};

class FakePlaylistPanel : public IPlaylistPanelView
{
public:
    void UpdatePresetCounts() override { ++mRecounts; }
    void SetCurrentPlace(std::int32_t inPlace) override { mPlaces.push_back(inPlace); }
    int mRecounts = 0;
    std::vector<std::int32_t> mPlaces;
};

} // namespace test
} // namespace JuceCorvaneLib
} // namespace Corvane
