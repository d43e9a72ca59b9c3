#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Corvane {
namespace JuceCorvaneLib {

class ThumbnailCache;
struct SThumbnailLoad;

// Reads the thumbnails' files one after the other on a thread of its own: the header first
// (checked, then the length becomes known), then the samples in blocks bounded in frames and
// bytes, publishing the levels after each block. A cancelled load is dropped between blocks;
// finished levels go into the cache. A refused file and anything thrown while reading are logged.
class WaveformLoader
{
public:
    // Opens a file's bytes; null when it cannot be read.
    using StreamOpener = std::function<std::unique_ptr<juce::InputStream>(const std::string& inPath)>;

    // Regular files only: a FIFO or a device named like an audio file could block its reader
    // for ever, and with it the viewer's destruction.
    static std::unique_ptr<juce::InputStream> OpenRegularFile(const std::string& inPath);

    // The formats and the cache must outlive the loader; its thread only reads the formats.
    WaveformLoader(juce::AudioFormatManager& inFormats, ThumbnailCache& inCache, StreamOpener inOpener);
    // Cancels what is queued and waits for the block being read (bounded, WaveformSource).
    ~WaveformLoader();
    WaveformLoader(const WaveformLoader&) = delete;
    WaveformLoader& operator=(const WaveformLoader&) = delete;

    void Enqueue(std::shared_ptr<SThumbnailLoad> inLoad);

private:
    void Run();
    void Load(SThumbnailLoad& ioLoad);
    bool ShouldStop(const SThumbnailLoad& inLoad) const;

    juce::AudioFormatManager& mFormats;
    ThumbnailCache& mCache;
    const StreamOpener mOpener;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<std::shared_ptr<SThumbnailLoad>> mQueue; // guarded by mMutex
    bool mStopping = false;                              // guarded by mMutex
    std::atomic<bool> mStopRequested{false};
    std::thread mThread;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
