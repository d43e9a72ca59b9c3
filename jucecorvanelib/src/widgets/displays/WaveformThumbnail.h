#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class WaveformLoader;

// A file's first channel, coarsely: the lowest and highest sample of every 512 source samples.
struct SThumbnailLevels
{
    static constexpr int kSamplesPerLevel = 512;

    double mSampleRate = 0.0;
    std::int64_t mLengthInSamples = 0;
    std::vector<juce::Range<float>> mLevels;

    double LengthInSeconds() const
    {
        return mSampleRate > 0.0 ? static_cast<double>(mLengthInSamples) / mSampleRate : 0.0;
    }
};

// One file's load, shared by its thumbnail (message thread) and the loader's thread, so that
// either may finish first.
struct SThumbnailLoad
{
    explicit SThumbnailLoad(std::string inPath) : mPath(std::move(inPath)) {}

    // Marks the load finished: whoever sees it finished then reads the complete levels.
    void Finish();

    // The levels so far, or the complete ones; under mMutex.
    const SThumbnailLevels& Levels() const { return mComplete ? *mComplete : mLevels; }

    const std::string mPath;
    // Set when the thumbnail no longer wants the levels; the loader drops the load.
    std::atomic<bool> mCancelled{false};
    std::mutex mMutex;
    // Guarded by mMutex. While loading, the levels grow in mLevels; complete, they move into
    // mComplete, which the cache shares.
    SThumbnailLevels mLevels;
    std::shared_ptr<const SThumbnailLevels> mComplete;
    bool mFinished = false;
};

// Finished thumbnails by file path (the file's time is not part of the key), up to 128 and
// 64 MiB of levels, the least recently used going first. Filled from the loader's thread.
class ThumbnailCache
{
public:
    static constexpr std::size_t kCapacity = 128;
    static constexpr std::size_t kCapacityBytes = std::size_t{64} << 20;

    // What an entry holds in memory.
    static std::size_t BytesOf(const std::string& inPath, const SThumbnailLevels& inLevels);

    std::shared_ptr<const SThumbnailLevels> Find(const std::string& inPath);
    void Store(const std::string& inPath, std::shared_ptr<const SThumbnailLevels> inLevels);

private:
    std::mutex mMutex;
    // Most recently used first.
    std::list<std::pair<std::string, std::shared_ptr<const SThumbnailLevels>>> mEntries;
    std::size_t mBytes = 0;
};

// The levels of one file, read in the background by the loader and drawn on the message
// thread, which polls it: the file's length once its header is read, the levels as they arrive.
class WaveformThumbnail
{
public:
    WaveformThumbnail(WaveformLoader& inLoader, ThumbnailCache& inCache);
    ~WaveformThumbnail();
    WaveformThumbnail(const WaveformThumbnail&) = delete;
    WaveformThumbnail& operator=(const WaveformThumbnail&) = delete;

    // Leaves the previous file and starts reading this one; a file in the cache is complete at once.
    void SetSource(const std::string& inPath);
    // Stops reading the file; what was read stays.
    void Leave();
    // Seconds; 0 until the file's header is read, and for a file that cannot be read.
    double GetTotalLength() const;
    bool IsFullyLoaded() const;
    // The levels read so far: a reader that polls sees the picture grow by it.
    std::size_t GetLevelCount() const;
    // Channel 0 from inStart to inEnd seconds across the area, one vertical stroke per column
    // from the lowest to the highest level, in the graphics' current colour. Columns whose
    // levels have not arrived yet stay empty.
    void DrawChannel(juce::Graphics& inGraphics, const juce::Rectangle<int>& inArea, double inStart, double inEnd,
                     float inVerticalZoom) const;

private:
    WaveformLoader& mLoader;
    ThumbnailCache& mCache;
    std::shared_ptr<SThumbnailLoad> mLoad;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
