/*
 * Loads waveform levels from audio files on one background thread. Enqueue hands over a shared
 * load, Run takes loads in order of arrival, and Load publishes levels block by block under the
 * load's own mutex before storing the finished set in the cache. The queue has a separate mutex
 * that is not held during file reading, so callers of Enqueue do not wait for a file.
 */
#include "jucecorvanelib/src/widgets/displays/WaveformLoader.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/displays/WaveformSource.h"
#include "jucecorvanelib/src/widgets/displays/WaveformThumbnail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// A file opened by its bytes: juce::File would turn a name that is not UTF-8 into another one.
class FileDescriptorStream : public juce::InputStream
{
public:
    // Takes ownership of the descriptor, which the destructor closes. The size is the one measured
    // at opening.
    FileDescriptorStream(int inFd, std::int64_t inSize) : mFd(inFd), mSize(inSize) {}
    ~FileDescriptorStream() override { ::close(mFd); }

    juce::int64 getTotalLength() override { return mSize; }
    bool isExhausted() override { return mPosition >= mSize; }
    juce::int64 getPosition() override { return mPosition; }
    bool setPosition(juce::int64 inPosition) override
    {
        // A position outside the file is moved to the nearest end and still reported as success:
        // 1500 in a file of 1000 bytes becomes 1000.
        mPosition = std::clamp<juce::int64>(inPosition, 0, mSize);
        return true;
    }
    int read(void* outBuffer, int inBytes) override
    {
        ssize_t count = -1;
        // pread takes its offset from mPosition, so setPosition needs no system call. A read
        // interrupted by a signal is repeated; end of file and other errors both return 0.
        do
            count = ::pread(mFd, outBuffer, static_cast<std::size_t>(std::max(0, inBytes)), mPosition);
        while (count < 0 && errno == EINTR);
        if (count <= 0)
            return 0;
        mPosition += count;
        return static_cast<int>(count);
    }

private:
    const int mFd;
    const std::int64_t mSize;
    std::int64_t mPosition = 0;
};

} // namespace

std::unique_ptr<juce::InputStream> WaveformLoader::OpenRegularFile(const std::string& inPath)
{
    // Non-blocking, so that a FIFO does not wait for a writer before it is refused.
    const int fd = ::open(inPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat status = {};
    // Checks the open descriptor rather than the path, so the file tested is the one that will be
    // read.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileDescriptorStream>(fd, static_cast<std::int64_t>(status.st_size));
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
        // Set under the mutex, so the worker cannot miss it between testing its wait condition and
        // going to sleep. The atomic flag below tells a load in progress to stop without taking
        // that lock.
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
            // The condition covers spurious wake-ups and loads queued before the wait began.
            mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
            if (mStopping)
                return;
            // The shared pointer keeps the load alive here even if its requester lets go of it.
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

    std::vector<juce::Range<float>> blockLevels;
    // Reading happens outside the load's mutex, so another thread using the levels waits only for
    // the append.
    while (!ShouldStop(ioLoad) && source->ReadBlock(blockLevels))
    {
        const std::lock_guard<std::mutex> lock(ioLoad.mMutex);
        ioLoad.mLevels.mLevels.insert(ioLoad.mLevels.mLevels.end(), blockLevels.begin(), blockLevels.end());
    }
    // The loop also ends on cancellation; without this second test, partial levels could be cached
    // as complete.
    if (ShouldStop(ioLoad))
        return;

    // One copy of the levels, the thumbnail's and the cache's.
    std::shared_ptr<const SThumbnailLevels> complete;
    {
        const std::lock_guard<std::mutex> lock(ioLoad.mMutex);
        complete = std::make_shared<const SThumbnailLevels>(std::move(ioLoad.mLevels));
        // Moving leaves plain numbers such as the length behind, so the struct is reset. Doing
        // this and setting mComplete under one lock shows other holders of the mutex either the
        // partial levels or the complete ones.
        ioLoad.mLevels = SThumbnailLevels();
        ioLoad.mComplete = complete;
    }
    // Stored after the load's mutex is released, so it is not held during the cache call.
    mCache.Store(ioLoad.mPath, std::move(complete));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
