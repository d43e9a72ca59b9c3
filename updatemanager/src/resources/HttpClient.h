#pragma once

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPResponse.h>
#include <boost/property_tree/ptree.hpp>

#include <atomic>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Corvane {
namespace UpdateManager {

// One GET per transfer over HTTP or HTTPS, optionally from a byte offset, whose body the caller
// reads block by block. Progress figures may be read from other threads while a transfer runs;
// everything else belongs to the transferring thread.
class HttpClient
{
public:
    enum class Result : int
    {
        kNone = 0,
        kComplete = 1,
        kDataError = 3,
        kInterrupted = 4,
        kConnectionError = 5
    };

    static constexpr std::size_t kBlockSize = 8192;
    static constexpr int kTimeoutSeconds = 30;

    HttpClient();
    virtual ~HttpClient();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Resume offset of the next Setup.
    HttpClient& StartingAt(std::int64_t inOffset);

    // Sends the GET and reads the response head.
    void Setup(const std::string& inUrl, const std::map<std::string, std::string>& inHeaders);
    bool HasSetupSucceeded() const { return mSetupSucceeded; }

    // Whether the body has more to read; when false, GetResult tells why.
    bool HasBytesToRead();
    // Reads one block of at most kBlockSize bytes into outStream; the number of bytes read.
    std::int64_t Read(std::ostream& outStream);

    double GetProgress() const { return mProgress.load(); }
    std::int64_t GetPosition() const { return mPosition.load(); }
    Result GetResult() const { return mResult; }
    std::string GetFileExtension() const { return mFileExtension; }
    // Resume offset + body length; -1 when the answer gave no length.
    std::int64_t GetTotalLenght() const;

    // The offset the current body starts at: the resume offset, or 0 when the server sent the
    // whole file instead of the range asked for.
    std::int64_t GetStartPosition() const { return mStartPosition.load(); }
    // True after a Setup whose answer does not continue the requested offset (a range that
    // starts elsewhere, or a 416 whose total is not the offset): the caller starts again from 0.
    bool MustRestartFromZero() const { return mMustRestartFromZero; }
    // HTTP status of the last answer; 0 when none arrived.
    int GetStatus() const { return mStatus; }

    // A new HTTPS or plain HTTP session for the host and port; the caller owns it.
    static std::unique_ptr<Poco::Net::HTTPClientSession> GetClientSession(bool inSecure, const std::string& inHost,
                                                                          std::uint16_t inPort);

    // The scheme written before "://", in lower case; "" when the URL names none.
    static std::string SchemeOf(const std::string& inUrl);

    // The URL with the password of its user information left out, for log lines.
    static std::string UrlForLog(const std::string& inUrl);

    // The request target: the decoded path encoded once (";" reserved), then the raw query.
    static std::string RequestTarget(const std::string& inDecodedPath, const std::string& inRawQuery);

protected:
    void ResetSession();
    void ReadStatus(const std::string& inUrl);
    void FinishBody(Result inResult);

    std::unique_ptr<Poco::Net::HTTPClientSession> mSession;
    std::istream* mResponseStream = nullptr;
    std::vector<char> mBuffer;
    std::int64_t mBytesRead = 0;
    std::atomic<double> mProgress{0.0};
    std::atomic<std::int64_t> mPosition{0};
    Result mResult = Result::kNone;
    bool mSetupSucceeded = false;
    std::atomic<std::int64_t> mContentLength{0};
    std::atomic<std::int64_t> mStartPosition{0};
    std::string mFileExtension;

    Poco::Net::HTTPResponse mResponse;
    int mStatus = 0;
    bool mMustRestartFromZero = false;
    // The last body was not read to its end: the connection cannot carry another request.
    bool mBodyPending = false;
};

// Reads a whole answer as JSON.
class HttpResourceClient : public HttpClient
{
public:
    // JSON answers are small; a larger body is refused rather than held in memory.
    static constexpr std::int64_t kMaxJsonBytes = 4 * 1024 * 1024;

    // True when the answer was read completely and parsed as JSON into outTree.
    bool Get(const std::string& inUrl, boost::property_tree::ptree& outTree,
             const std::map<std::string, std::string>& inHeaders);
};

} // namespace UpdateManager
} // namespace Corvane
