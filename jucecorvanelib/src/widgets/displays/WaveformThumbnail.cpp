/*
 * Holds one file's levels for drawing while a loader may still be filling them, and keeps finished
 * ones in a cache bounded by count and bytes. SetSource makes a fresh SThumbnailLoad, completes it
 * from the cache or queues it with the loader; the query and draw methods then read that load
 * under its mutex. Leaving a file only raises a flag, so the message thread does not wait for the
 * loader.
 */
#include "jucecorvanelib/src/widgets/displays/WaveformThumbnail.h"

#include "jucecorvanelib/src/widgets/displays/WaveformLoader.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

void SThumbnailLoad::Finish()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mFinished = true;
}

std::shared_ptr<const SThumbnailLevels> ThumbnailCache::Find(const std::string& inPath)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const auto found = std::find_if(mEntries.begin(), mEntries.end(),
                                    [&](const auto& inEntry) { return inEntry.first == inPath; });
    // A hit moves to the front, which makes the back of the list the next to be evicted. The
    // shared pointer keeps the levels alive for its holder even after eviction.
    if (found == mEntries.end())
        return nullptr;
    mEntries.splice(mEntries.begin(), mEntries, found);
    return found->second;
}

std::size_t ThumbnailCache::BytesOf(const std::string& inPath, const SThumbnailLevels& inLevels)
{
    // Counts capacity, not size, because that is the memory held. Adding and removing an entry
    // must give the same figure, so cached levels may not change.
    return sizeof(SThumbnailLevels) + inPath.size() + inLevels.mLevels.capacity() * sizeof(juce::Range<float>);
}

void ThumbnailCache::Store(const std::string& inPath, std::shared_ptr<const SThumbnailLevels> inLevels)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mEntries.remove_if([&](const auto& inEntry) {
        if (inEntry.first != inPath)
            return false;
        mBytes -= BytesOf(inEntry.first, *inEntry.second);
        return true;
    });
    // Counted before the move below empties inLevels, which must not be null.
    mBytes += BytesOf(inPath, *inLevels);
    mEntries.emplace_front(inPath, std::move(inLevels));
    while (!mEntries.empty() && (mEntries.size() > kCapacity || mBytes > kCapacityBytes))
    {
        mBytes -= BytesOf(mEntries.back().first, *mEntries.back().second);
        mEntries.pop_back();
    }
}

WaveformThumbnail::WaveformThumbnail(WaveformLoader& inLoader, ThumbnailCache& inCache)
    : mLoader(inLoader), mCache(inCache)
{
}

WaveformThumbnail::~WaveformThumbnail()
{
    Leave();
}

void WaveformThumbnail::Leave()
{
    if (!mLoad)
        return;
    // The load itself is kept, so the levels read so far can still be drawn.
    mLoad->mCancelled = true;
}

void WaveformThumbnail::SetSource(const std::string& inPath)
{
    Leave();
    // A new object per file: whatever the loader still writes for the previous one lands in the
    // old load.
    mLoad = std::make_shared<SThumbnailLoad>(inPath);
    if (auto cached = mCache.Find(inPath))
    {
        // No lock is needed, as no other thread has this load yet.
        mLoad->mComplete = std::move(cached);
        mLoad->mFinished = true;
        return;
    }
    mLoader.Enqueue(mLoad);
}

double WaveformThumbnail::GetTotalLength() const
{
    if (!mLoad)
        return 0.0;
    const std::lock_guard<std::mutex> lock(mLoad->mMutex);
    return mLoad->Levels().LengthInSeconds();
}

std::size_t WaveformThumbnail::GetLevelCount() const
{
    if (!mLoad)
        return 0;
    const std::lock_guard<std::mutex> lock(mLoad->mMutex);
    return mLoad->Levels().mLevels.size();
}

bool WaveformThumbnail::IsFullyLoaded() const
{
    if (!mLoad)
        return true;
    const std::lock_guard<std::mutex> lock(mLoad->mMutex);
    return mLoad->mFinished;
}

void WaveformThumbnail::DrawChannel(juce::Graphics& inGraphics, const juce::Rectangle<int>& inArea, double inStart,
                                    double inEnd, float inVerticalZoom) const
{
    if (!mLoad || inArea.isEmpty() || inEnd <= inStart)
        return;
    // Held through the whole drawing, because the loader may grow the vector or switch Levels() to
    // the complete set.
    const std::lock_guard<std::mutex> lock(mLoad->mMutex);
    const SThumbnailLevels& levels = mLoad->Levels();
    const std::size_t count = levels.mLevels.size();
    if (count == 0)
        return;
    // At 44100 Hz this is about 86.13 levels a second. With 10 seconds across 500 pixels, column
    // 10 runs from 0.2 to 0.22 s and joins levels 17 and 18.
    const double levelsPerSecond = levels.mSampleRate / SThumbnailLevels::kSamplesPerLevel;
    const double secondsPerColumn = (inEnd - inStart) / inArea.getWidth();
    const float middle = static_cast<float>(inArea.getCentreY());
    const float halfHeight = static_cast<float>(inArea.getHeight()) * 0.5f * inVerticalZoom;
    juce::RectangleList<float> strokes;
    for (int column = 0; column < inArea.getWidth(); ++column)
    {
        const double from = inStart + column * secondsPerColumn;
        const auto first = static_cast<std::size_t>(std::max(0.0, std::floor(from * levelsPerSecond)));
        if (first >= count)
            break;
        // Rounding outward lets neighbouring columns share a level, so no peak falls between them.
        // When zoomed in, the lower bound still gives a column one level.
        const auto end = std::clamp(static_cast<std::size_t>(std::ceil((from + secondsPerColumn) * levelsPerSecond)),
                                    first + 1, count);
        juce::Range<float> range = levels.mLevels[first];
        for (std::size_t i = first + 1; i < end; ++i)
            range = range.getUnionWith(levels.mLevels[i]);
        const float top = middle - range.getEnd() * halfHeight;
        const float bottom = middle - range.getStart() * halfHeight;
        // A silent stretch still shows as a one-pixel line.
        strokes.addWithoutMerging({static_cast<float>(inArea.getX() + column), top, 1.0f,
                                   std::max(1.0f, bottom - top)});
    }
    inGraphics.fillRectList(strokes);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
