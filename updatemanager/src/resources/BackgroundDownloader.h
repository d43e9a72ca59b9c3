#pragma once

#include "updatemanager/src/resources/HttpClient.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <string>

namespace Corvane {
namespace UpdateManager {

// Fetches one product's installer on a task of its own, resuming a partial file, and accepts
// the result only when its size and MD5 checksum match. The update manager polls mStatus and
// mProgress; it reads mChecksum and mExtension once it has seen kComplete.
class BackgroundDownloader
{
public:
    struct Data
    {
        std::string mUrl;
        std::string mFile;
        std::string mChecksum;
        std::int64_t mExpectedSize = 0;
        std::int64_t mStartingPosition = 0;
    };

    enum Status : int
    {
        kIdle = 0,
        kDownloading = 1,
        kStopped = 2,
        kComplete = 4,
        kFailed = 5
    };

    static constexpr const char* kDefaultScheme = "http";

    BackgroundDownloader();
    ~BackgroundDownloader();

    BackgroundDownloader(const BackgroundDownloader&) = delete;
    BackgroundDownloader& operator=(const BackgroundDownloader&) = delete;

    // Waits for a previous task, then starts the download and returns.
    void StartDownload(const Data& inData);
    // Asks the task to stop after its current block; with inWait, until it has ended.
    void StopDownload(bool inWait);
    bool HasStopped() const;

    // The request URL: inData.mUrl, with kDefaultScheme when it names none.
    static std::string CreatePath(const Data& inData);
    // kComplete or kFailed for the finished file.
    int CheckDownload(const Data& inData, const std::string& inPath);
    // The body of the task.
    void HttpDownload(Data inData);

    std::future<void> mTask;
    std::atomic_flag mKeepRunning = ATOMIC_FLAG_INIT;
    std::atomic<double> mProgress{0.0};
    std::atomic<int> mStatus{kIdle};
    HttpClient mClient;
    std::atomic<std::int64_t> mPosition{0};
    std::atomic<std::int64_t> mTotalLength{0};
    std::string mChecksum;
    std::string mExtension;
};

} // namespace UpdateManager
} // namespace Corvane
