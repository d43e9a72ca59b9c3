#include "jucecorvanelib/src/widgets/displays/WaveformLoader.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/widgets/displays/WaveformSource.h"
#include "jucecorvanelib/src/widgets/displays/WaveformThumbnail.h"

#include <boost/filesystem.hpp>

#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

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
        if (ShouldStop(*load))
            continue;
        // Nothing thrown here may end the host; the load then finishes with what it has.
        widgetlog::Guarded(load->mPath, "Load", [&] { Load(*load); });
        load->Finish();
    }
}

bool WaveformLoader::ShouldStop(const SThumbnailLoad& inLoad) const
{
    return inLoad.mCancelled || mStopRequested;
}

void WaveformLoader::Load(SThumbnailLoad& ioLoad)
{
    std::string refusal;
    const std::unique_ptr<WaveformSource> source = WaveformSource::Open(mFormats, mOpener(ioLoad.mPath), refusal);
    // Unreadable, refused or nothing to show: a thumbnail of length 0.
    if (!source)
    {
        if (!refusal.empty())
            WIDGET_LOG_AT("gui", kLogWarning, "Load", "audio file refused: ", ioLoad.mPath, " : ", refusal);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(ioLoad.mMutex);
        ioLoad.mLevels.mSampleRate = source->GetSampleRate();
        ioLoad.mLevels.mLengthInSamples = source->GetLength();
        ioLoad.mLevels.mLevels.reserve(source->GetLevelCount());
    }
    ioLoad.Notify();

    std::vector<juce::Range<float>> blockLevels;
    while (!ShouldStop(ioLoad) && source->ReadBlock(blockLevels))
    {
        {
            const std::lock_guard<std::mutex> lock(ioLoad.mMutex);
            ioLoad.mLevels.mLevels.insert(ioLoad.mLevels.mLevels.end(), blockLevels.begin(), blockLevels.end());
        }
        ioLoad.Notify();
    }
    if (ShouldStop(ioLoad))
        return;

    // One copy of the levels, the thumbnail's and the cache's.
    std::shared_ptr<const SThumbnailLevels> complete;
    {
        const std::lock_guard<std::mutex> lock(ioLoad.mMutex);
        complete = std::make_shared<const SThumbnailLevels>(std::move(ioLoad.mLevels));
        ioLoad.mLevels = SThumbnailLevels();
        ioLoad.mComplete = complete;
    }
    mCache.Store(ioLoad.mPath, std::move(complete));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
