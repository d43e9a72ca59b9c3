#include "updatemanager/src/resources/BackgroundDownloader.h"

#include "basictools/CTiming.h"
#include "basictools/FileFaults.h"
#include "basictools/logger/CLog.h"
#include "updatemanager/src/resources/Check.h"

#include <Poco/Exception.h>
#include <Poco/URI.h>
#include <boost/filesystem/path.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace Corvane {
namespace UpdateManager {

namespace {

constexpr const char* kCategory = "download";

template <typename... Parts>
void Log(ELogLevel inLevel, const Parts&... inParts)
{
    CSingleton<CLog>::getInstance()->buildLog(kCategory, inLevel, inParts...);
}

// Written into log lines between double quotes, '"' and '&' escaped by '&'.
boost::filesystem::path Quoted(const std::string& inPath)
{
    return boost::filesystem::path(inPath);
}

void OpenForAppending(std::ofstream& ioFile, const std::string& inPath, bool inTruncate)
{
    if (ioFile.is_open())
        ioFile.close();
    ioFile.clear();
    ioFile.open(inPath, std::ios::out | std::ios::binary | (inTruncate ? std::ios::trunc : std::ios::app));
    // Positions reported after each write are then file sizes.
    ioFile.seekp(0, std::ios::end);
}

} // namespace

BackgroundDownloader::BackgroundDownloader() = default;

BackgroundDownloader::~BackgroundDownloader()
{
    StopDownload(true);
}

void BackgroundDownloader::StartDownload(const Data& inData)
{
    mKeepRunning.clear();
    if (mTask.valid())
        mTask.get();
    mStatus.store(kIdle);
    mKeepRunning.test_and_set();

    const std::string scheme = HttpClient::SchemeOf(inData.mUrl);
    if (!scheme.empty() && scheme != "http" && scheme != "https")
    {
        Log(kLogError, "Unsupported scheme for download: ", HttpClient::UrlForLog(inData.mUrl));
        mStatus.store(kFailed);
        return;
    }
    mTask = std::async(std::launch::async, [this, inData] { HttpDownload(inData); });
}

void BackgroundDownloader::StopDownload(bool inWait)
{
    mKeepRunning.clear();
    if (inWait && mTask.valid())
        mTask.wait();
}

bool BackgroundDownloader::HasStopped() const
{
    const int status = mStatus.load();
    return status != kIdle && status != kDownloading;
}

std::string BackgroundDownloader::CreatePath(const Data& inData)
{
    if (HttpClient::SchemeOf(inData.mUrl).empty())
        return Poco::URI(std::string(kDefaultScheme) + "://" + inData.mUrl).toString();
    return Poco::URI(inData.mUrl).toString();
}

void BackgroundDownloader::HttpDownload(Data inData)
{
    Log(kLogInfo, "HttpDownload Start ", HttpClient::UrlForLog(inData.mUrl), " -> ", Quoted(inData.mFile),
        " (expected size: ", inData.mExpectedSize, ", checksum: ", inData.mChecksum);
    try
    {
        const std::string url = CreatePath(inData);
        mStatus.store(kDownloading);

        // A partial file of another size than the offset cannot be continued: start afresh.
        std::int64_t start = inData.mStartingPosition;
        if (Check::ComputeSize(inData.mFile) != start || start < 0)
        {
            std::remove(inData.mFile.c_str());
            start = 0;
        }
        const double progress = inData.mExpectedSize < 1 || start < 0
                                    ? 0.0
                                    : static_cast<double>(start) / static_cast<double>(inData.mExpectedSize);
        mProgress.store(progress > 1.0 ? 1.0 : progress);

        std::ofstream file;
        OpenForAppending(file, inData.mFile, false);
        {
            CTiming timing("Download " + inData.mFile, true);

            mClient.StartingAt(start).Setup(url, {});
            // Only an answer that continues the partial file at its end, of the announced total,
            // may be appended to it; anything else restarts from the first byte, once.
            const bool otherTotal = mClient.HasSetupSucceeded() && start > 0 && mClient.GetStartPosition() == start &&
                                    inData.mExpectedSize > 0 && mClient.GetTotalLenght() != inData.mExpectedSize;
            if (start > 0 && (mClient.MustRestartFromZero() || otherTotal))
            {
                Log(kLogWarning, "The partial file ", Quoted(inData.mFile),
                    " does not match the server's file: downloading it again from the first byte");
                start = 0;
                OpenForAppending(file, inData.mFile, true);
                mClient.StartingAt(0).Setup(url, {});
            }
            else if (mClient.HasSetupSucceeded() && start > 0 && mClient.GetStartPosition() == 0)
            {
                // The server ignored the range and sends the whole file.
                OpenForAppending(file, inData.mFile, true);
            }
            mTotalLength.store(mClient.GetTotalLenght());

            if (!mClient.HasSetupSucceeded())
            {
                mStatus.store(mClient.GetResult() == HttpClient::Result::kConnectionError ? kStopped : kFailed);
            }
            else
            {
                mExtension = mClient.GetFileExtension();
                mProgress.store(mClient.GetProgress());
                while (mClient.HasBytesToRead())
                {
                    const int fault = FileFaults::AtWrite(inData.mFile);
                    const bool read = fault == 0 && mClient.Read(file) != 0;
                    if (fault != 0 || !file)
                    {
                        // A full disk: what was written stays for a later resume.
                        Log(kLogError, "Could not write ", Quoted(inData.mFile), " : ",
                            std::strerror(fault != 0 ? fault : errno));
                        mStatus.store(kFailed);
                        break;
                    }
                    if (!read)
                    {
                        // An empty read at the end of the stream is classified by the client.
                        if (mClient.HasBytesToRead())
                            mStatus.store(kStopped);
                        break;
                    }
                    mProgress.store(mClient.GetProgress());
                    mPosition.store(mClient.GetPosition());
                    if (!mKeepRunning.test_and_set())
                    {
                        mStatus.store(kStopped);
                        break;
                    }
                }
                if (mClient.GetResult() == HttpClient::Result::kInterrupted)
                    mStatus.store(kStopped);
                else if (mClient.GetResult() == HttpClient::Result::kDataError)
                    mStatus.store(kFailed);
            }
            file.close();
        }
        Log(kLogInfo, "Download complete (", Quoted(inData.mFile), ")");

        if (mStatus.load() == kDownloading)
            mStatus.store(CheckDownload(inData, inData.mFile));
    }
    catch (const Poco::Exception& error)
    {
        Log(kLogError, "Error while downloading ", HttpClient::UrlForLog(inData.mUrl), " to ", Quoted(inData.mFile),
            " : ", error.displayText());
        mStatus.store(kFailed);
    }
    catch (const std::exception& error)
    {
        Log(kLogError, "Error while downloading ", HttpClient::UrlForLog(inData.mUrl), " to ", Quoted(inData.mFile),
            " : ", error.what());
        mStatus.store(kFailed);
    }
}

int BackgroundDownloader::CheckDownload(const Data& inData, const std::string& inPath)
{
    int result = kComplete;
    const std::int64_t size = Check::ComputeSize(inPath);
    mPosition.store(size);
    // Without a length from the server, the described size stands in; with neither, the file
    // cannot be trusted to be whole.
    const std::int64_t expected = mTotalLength.load() >= 1 ? mTotalLength.load() : inData.mExpectedSize;
    if (expected < 1)
    {
        Log(kLogError, "Invalid expected size for ", Quoted(inData.mFile), " (", mTotalLength.load(), ")");
        result = kFailed;
    }
    else if (size != expected)
    {
        Log(kLogError, "The size of ", Quoted(inPath), " is ", size, " while ", expected, " is expected");
        result = kFailed;
    }

    mChecksum.clear();
    if (!Check::IsMd5Text(inData.mChecksum))
    {
        // A download is only accepted with a checksum that proves it.
        if (inData.mChecksum.empty())
            Log(kLogError, "No expected checksum for ", Quoted(inPath), ". Can't verify download.");
        else
            Log(kLogError, "Invalid expected checksum for ", Quoted(inPath), ": '", inData.mChecksum, "'");
        return kFailed;
    }
    mChecksum = Check::ComputeChecksum(inPath);
    Log(kLogDebug, "Checksum : '", mChecksum, "'. Expected: '", inData.mChecksum, "'");
    if (mChecksum != inData.mChecksum)
    {
        Log(kLogError, "Bad checksum for ", Quoted(inPath));
        result = kFailed;
    }
    return result;
}

} // namespace UpdateManager
} // namespace Corvane
