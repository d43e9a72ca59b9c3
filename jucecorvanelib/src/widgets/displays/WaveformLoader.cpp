#include "jucecorvanelib/src/widgets/displays/WaveformLoader.h"

#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/widgets/displays/WaveformThumbnail.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// Levels read and published per block.
constexpr int kLevelsPerBlock = 64;

} // namespace

std::unique_ptr<juce::InputStream> WaveformLoader::OpenRegularFile(const std::string& inPath)
{
    boost::system::error_code error;
    if (!boost::filesystem::is_regular_file(inPath, error))
        return nullptr;
    auto stream = std::make_unique<juce::FileInputStream>(juce::File(ToJuceString(inPath)));
    if (stream->failedToOpen())
        return nullptr;
    return stream;
}

WaveformLoader::WaveformLoader(juce::AudioFormatManager& inFormats, ThumbnailCache& inCache,
                               StreamOpener inOpener)
    : mFormats(inFormats), mCache(inCache), mOpener(std::move(inOpener)), mThread([this] { Run(); })
{
}

WaveformLoader::~WaveformLoader()
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
        mQueue.clear();
    }
    mStopRequested = true;
    mWake.notify_all();
    mThread.join();
}

void WaveformLoader::Enqueue(std::shared_ptr<SThumbnailLoad> inLoad)
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mQueue.push_back(std::move(inLoad));
    }
    mWake.notify_one();
}

void WaveformLoader::Run()
{
    for (;;)
    {
        std::shared_ptr<SThumbnailLoad> load;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
            if (mStopping)
                return;
            load = std::move(mQueue.front());
            mQueue.pop_front();
        }
        if (!ShouldStop(*load))
            Load(*load);
    }
}

bool WaveformLoader::ShouldStop(const SThumbnailLoad& inLoad) const
{
    return inLoad.mCancelled || mStopRequested;
}

void WaveformLoader::Load(SThumbnailLoad& ioLoad)
{
    std::unique_ptr<juce::InputStream> stream = mOpener(ioLoad.mPath);
    std::unique_ptr<juce::AudioFormatReader> reader(stream ? mFormats.createReaderFor(std::move(stream)) : nullptr);
    // Unreadable, or nothing to show: a thumbnail of length 0.
    if (!reader || reader->lengthInSamples <= 0 || reader->sampleRate <= 0.0 || reader->numChannels == 0)
        return ioLoad.Finish();

    const std::int64_t length = reader->lengthInSamples;
    const std::size_t levelCount = static_cast<std::size_t>(
        (length + SThumbnailLevels::kSamplesPerLevel - 1) / SThumbnailLevels::kSamplesPerLevel);
    {
        const std::lock_guard<std::mutex> lock(ioLoad.mMutex);
        ioLoad.mLevels.mSampleRate = reader->sampleRate;
        ioLoad.mLevels.mLengthInSamples = length;
        ioLoad.mLevels.mLevels.reserve(levelCount);
    }
    ioLoad.Notify();

    constexpr int kBlockSamples = SThumbnailLevels::kSamplesPerLevel * kLevelsPerBlock;
    juce::AudioBuffer<float> block(1, kBlockSamples);
    std::vector<juce::Range<float>> blockLevels;
    blockLevels.reserve(kLevelsPerBlock);
    for (std::int64_t start = 0; start < length; start += kBlockSamples)
    {
        if (ShouldStop(ioLoad))
            return;
        const int samples = static_cast<int>(std::min<std::int64_t>(kBlockSamples, length - start));
        block.clear();
        reader->read(&block, 0, samples, start, true, false);
        blockLevels.clear();
        for (int offset = 0; offset < samples; offset += SThumbnailLevels::kSamplesPerLevel)
            blockLevels.push_back(juce::FloatVectorOperations::findMinAndMax(
                block.getReadPointer(0, offset), std::min(SThumbnailLevels::kSamplesPerLevel, samples - offset)));
        {
            const std::lock_guard<std::mutex> lock(ioLoad.mMutex);
            ioLoad.mLevels.mLevels.insert(ioLoad.mLevels.mLevels.end(), blockLevels.begin(), blockLevels.end());
        }
        ioLoad.Notify();
    }

    std::shared_ptr<const SThumbnailLevels> complete;
    {
        const std::lock_guard<std::mutex> lock(ioLoad.mMutex);
        complete = std::make_shared<const SThumbnailLevels>(ioLoad.mLevels);
    }
    mCache.Store(ioLoad.mPath, std::move(complete));
    ioLoad.Finish();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
