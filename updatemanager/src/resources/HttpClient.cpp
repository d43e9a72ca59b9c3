#include "updatemanager/src/resources/HttpClient.h"

#include "updatemanager/src/JsonTools.h"

#include "basictools/StlUtils.h"
#include "basictools/logger/CLog.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPBasicCredentials.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Timespan.h>
#include <Poco/URI.h>
#include <boost/property_tree/exceptions.hpp>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace Corvane {
namespace UpdateManager {

namespace {

constexpr const char* kCategory = "web";

template <typename... Parts>
void Log(ELogLevel inLevel, const Parts&... inParts)
{
    CSingleton<CLog>::getInstance()->buildLog(kCategory, inLevel, inParts...);
}

// Decimal digits only, within 63 bits.
bool ReadDigits(const std::string& inText, std::int64_t& outValue)
{
    if (inText.empty() || inText.size() > 18)
        return false;
    std::int64_t value = 0;
    for (const char c : inText)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    outValue = value;
    return true;
}

// "bytes <first>-<last>/<total or *>"; outTotal is -1 for "*".
bool ReadByteRange(const std::string& inValue, std::int64_t& outFirst, std::int64_t& outLast, std::int64_t& outTotal)
{
    const std::string prefix = "bytes ";
    if (inValue.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::size_t dash = inValue.find('-', prefix.size());
    const std::size_t slash = inValue.find('/', prefix.size());
    if (dash == std::string::npos || slash == std::string::npos || dash > slash)
        return false;
    if (!ReadDigits(inValue.substr(prefix.size(), dash - prefix.size()), outFirst) ||
        !ReadDigits(inValue.substr(dash + 1, slash - dash - 1), outLast) || outLast < outFirst)
        return false;
    const std::string total = inValue.substr(slash + 1);
    if (total == "*")
    {
        outTotal = -1;
        return true;
    }
    return ReadDigits(total, outTotal);
}

} // namespace

HttpClient::HttpClient()
    : mSession(std::make_unique<Poco::Net::HTTPClientSession>())
    , mBuffer(kBlockSize)
{
    mSession->setTimeout(Poco::Timespan(10, 0));
}

HttpClient::~HttpClient() = default;

HttpClient& HttpClient::StartingAt(std::int64_t inOffset)
{
    mStartPosition.store(inOffset);
    return *this;
}

std::int64_t HttpClient::GetTotalLenght() const
{
    const std::int64_t length = mContentLength.load();
    return length < 0 ? -1 : mStartPosition.load() + length;
}

std::unique_ptr<Poco::Net::HTTPClientSession> HttpClient::GetClientSession(bool inSecure, const std::string& inHost,
                                                                           std::uint16_t inPort)
{
    std::unique_ptr<Poco::Net::HTTPClientSession> session;
    if (inSecure)
        session = std::make_unique<Poco::Net::HTTPSClientSession>(inHost, inPort);
    else
        session = std::make_unique<Poco::Net::HTTPClientSession>(inHost, inPort);
    session->setTimeout(Poco::Timespan(kTimeoutSeconds, 0));
    return session;
}

std::string HttpClient::SchemeOf(const std::string& inUrl)
{
    const std::size_t end = inUrl.find("://");
    if (end == std::string::npos || end == 0 || !std::isalpha(static_cast<unsigned char>(inUrl[0])))
        return std::string();
    std::string scheme = inUrl.substr(0, end);
    for (char& c : scheme)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return std::string();
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

std::string HttpClient::UrlForLog(const std::string& inUrl)
{
    const std::size_t schemeEnd = inUrl.find("://");
    const std::size_t authorityStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    std::size_t authorityEnd = inUrl.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos)
        authorityEnd = inUrl.size();
    const std::size_t at = inUrl.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
    if (at == std::string::npos || at < authorityStart || at >= authorityEnd)
        return inUrl;
    const std::size_t colon = inUrl.find(':', authorityStart);
    if (colon == std::string::npos || colon > at)
        return inUrl;
    return inUrl.substr(0, colon) + inUrl.substr(at);
}

std::string HttpClient::RequestTarget(const std::string& inDecodedPath, const std::string& inRawQuery)
{
    std::string target;
    Poco::URI::encode(inDecodedPath, ";", target);
    if (target.empty())
        target = "/";
    if (!inRawQuery.empty())
        target += "?" + inRawQuery;
    return target;
}

void HttpClient::ResetSession()
{
    mSession->reset();
    mBodyPending = false;
}

void HttpClient::Setup(const std::string& inUrl, const std::map<std::string, std::string>& inHeaders)
{
    mResult = Result::kNone;
    mProgress.store(0.0);
    mBytesRead = 0;
    mSetupSucceeded = false;
    mResponseStream = nullptr;
    mStatus = 0;
    mMustRestartFromZero = false;
    mContentLength.store(0);
    // An unread body still occupies the connection.
    if (mBodyPending)
        ResetSession();

    // A bare host is asked over plain HTTP; other schemes are not ours to fetch.
    const std::string scheme = SchemeOf(inUrl);
    const std::string url = scheme.empty() ? "http://" + inUrl : inUrl;
    if (!scheme.empty() && scheme != "http" && scheme != "https")
    {
        Log(kLogError, "Unsupported scheme in ", UrlForLog(inUrl));
        mResult = Result::kConnectionError;
        return;
    }

    // A URL the URI library cannot parse leaves here with its exception.
    const Poco::URI uri(url);
    Log(kLogDebug, "Request URI: ", UrlForLog(uri.toString()));

    mFileExtension.clear();
    std::vector<std::string> segments;
    uri.getPathSegments(segments);
    if (!segments.empty())
    {
        const std::size_t dot = segments.back().rfind('.');
        if (dot != std::string::npos)
            mFileExtension = segments.back().substr(dot);
    }

    try
    {
        const bool secure = uri.getScheme() == "https";
        if (mSession->secure() != secure || mSession->getHost() != uri.getHost() ||
            mSession->getPort() != uri.getPort())
        {
            mSession = GetClientSession(secure, uri.getHost(), uri.getPort());
            mBodyPending = false;
        }

        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, RequestTarget(uri.getPath(), uri.getRawQuery()),
                                       Poco::Net::HTTPMessage::HTTP_1_1);
        const std::string& userInfo = uri.getUserInfo();
        if (!userInfo.empty())
        {
            // The URI keeps its user information percent-encoded.
            const std::size_t colon = userInfo.find(':');
            std::string user;
            std::string password;
            Poco::URI::decode(userInfo.substr(0, colon), user);
            if (colon != std::string::npos)
                Poco::URI::decode(userInfo.substr(colon + 1), password);
            Poco::Net::HTTPBasicCredentials(user, password).authenticate(request);
        }
        for (const auto& header : inHeaders)
            request.set(header.first, header.second);
        if (mStartPosition.load() > 0)
            request.set("Range", "bytes=" + std::to_string(mStartPosition.load()) + "-");

        mResponse = Poco::Net::HTTPResponse();
        mSession->sendRequest(request);
        mBodyPending = true;
        std::istream& body = mSession->receiveResponse(mResponse);
        mResponseStream = &body;
        if (body.fail())
        {
            mResponseStream = nullptr;
            ResetSession();
            mResult = Result::kConnectionError;
            return;
        }

        std::ostringstream head;
        mResponse.write(head);
        Log(kLogDebug, "Response Header: ", head.str());

        ReadStatus(inUrl);

        if (mResponse.has("Content-Disposition"))
        {
            std::vector<std::string> pieces;
            stlutils::tokenize(mResponse.get("Content-Disposition"), pieces, "; ", false);
            const std::string key = "filename=";
            for (const std::string& piece : pieces)
            {
                if (piece.compare(0, key.size(), key) != 0)
                    continue;
                std::string name = piece.substr(key.size());
                const std::size_t first = name.find_first_not_of('"');
                const std::size_t last = name.find_last_not_of('"');
                name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
                const std::size_t dot = name.rfind('.');
                if (dot != std::string::npos)
                    mFileExtension = name.substr(dot);
                break;
            }
        }

        const std::int64_t total = GetTotalLenght();
        mProgress.store(total > 0 ? static_cast<double>(mPosition.load()) / static_cast<double>(total) : 0.0);
    }
    catch (const Poco::Exception& error)
    {
        Log(kLogError, "Error connecting to ", UrlForLog(inUrl), ": ", error.displayText());
        mSetupSucceeded = false;
        mResponseStream = nullptr;
        ResetSession();
        mResult = Result::kConnectionError;
    }
    catch (const std::exception& error)
    {
        Log(kLogError, "Error connecting to ", UrlForLog(inUrl), ": ", error.what());
        mSetupSucceeded = false;
        mResponseStream = nullptr;
        ResetSession();
        mResult = Result::kConnectionError;
    }
}

void HttpClient::ReadStatus(const std::string& inUrl)
{
    mStatus = static_cast<int>(mResponse.getStatus());
    mContentLength.store(mResponse.hasContentLength() ? mResponse.getContentLength64() : -1);
    const std::int64_t start = mStartPosition.load();

    switch (mStatus)
    {
    case 200:
    case 201:
    case 202:
        // The server sent the whole file instead of the range: the body starts at 0.
        if (start > 0)
            mStartPosition.store(0);
        mSetupSucceeded = true;
        break;
    case 206:
    {
        // Only a range that continues the partial file exactly may be appended to it.
        const std::string value = mResponse.get("Content-Range", "");
        std::int64_t first = 0, last = 0, total = 0;
        const bool readable = ReadByteRange(value, first, last, total);
        const std::int64_t length = mContentLength.load();
        if (!readable || first != start || (total >= 0 && last + 1 != total) ||
            (length >= 0 && length != last - first + 1))
        {
            Log(kLogError, "Unexpected range in the answer to ", UrlForLog(inUrl), ": Content-Range: ", value,
                " for offset ", start);
            mMustRestartFromZero = true;
            mSetupSucceeded = false;
            break;
        }
        if (length < 0)
            mContentLength.store(last - first + 1);
        mSetupSucceeded = true;
        break;
    }
    case 416:
    {
        // A missing header throws and ends the set-up as a connection error.
        const std::string value = mResponse.get("Content-Range");
        const std::size_t slash = value.rfind('/');
        if (slash == std::string::npos)
            break;
        std::int64_t total = 0;
        if (!ReadDigits(value.substr(slash + 1), total))
        {
            Log(kLogError, "Bad response header: Content-Range: ", value);
            mResult = Result::kDataError;
            break;
        }
        mContentLength.store(total - start);
        mSetupSucceeded = total == start;
        // A total other than the offset: the partial file belongs to another file.
        mMustRestartFromZero = total != start;
        break;
    }
    default:
        // Redirects are not followed, and their body is no installer.
        mSetupSucceeded = false;
        break;
    }
}

void HttpClient::FinishBody(Result inResult)
{
    mResult = inResult;
    // The connection carries the next request only when this body was read to its very end
    // (a 416 counts as complete although its own body may still wait unread).
    const bool drained = inResult == Result::kComplete &&
                         (mResponse.hasContentLength() ? mBytesRead == mResponse.getContentLength64()
                                                       : mResponseStream && mResponseStream->eof());
    mResponseStream = nullptr;
    if (drained)
        mBodyPending = false;
    else
        ResetSession();
}

bool HttpClient::HasBytesToRead()
{
    if (!mResponseStream)
        return false;
    const std::int64_t length = mContentLength.load();
    if (length >= 0 && mBytesRead >= length)
    {
        FinishBody(Result::kComplete);
        return false;
    }
    if (mResponseStream->bad())
    {
        const std::int64_t total = GetTotalLenght();
        FinishBody(total >= 0 && mPosition.load() >= total ? Result::kDataError : Result::kInterrupted);
        return false;
    }
    if (mResponseStream->eof())
    {
        // Without a length the body ends with the stream; with one, an early end is a cut.
        FinishBody(length < 0 ? Result::kComplete : Result::kInterrupted);
        return false;
    }
    if (mResponseStream->fail())
    {
        FinishBody(Result::kInterrupted);
        return false;
    }
    return true;
}

std::int64_t HttpClient::Read(std::ostream& outStream)
{
    if (!mResponseStream)
        return 0;
    std::streamsize wanted = static_cast<std::streamsize>(kBlockSize);
    const std::int64_t length = mContentLength.load();
    if (length >= 0)
        wanted = static_cast<std::streamsize>(std::min<std::int64_t>(wanted, length - mBytesRead));
    if (wanted <= 0)
        return 0;
    mResponseStream->read(mBuffer.data(), wanted);
    const std::streamsize count = mResponseStream->gcount();
    if (count > 0)
    {
        outStream.write(mBuffer.data(), count);
        const std::int64_t position = outStream.fail() ? -1 : static_cast<std::int64_t>(outStream.tellp());
        mPosition.store(position);
        const std::int64_t total = GetTotalLenght();
        mProgress.store(total > 0 && position >= 0 ? static_cast<double>(position) / static_cast<double>(total) : 0.0);
        mBytesRead += count;
    }
    return count;
}

bool HttpResourceClient::Get(const std::string& inUrl, boost::property_tree::ptree& outTree,
                             const std::map<std::string, std::string>& inHeaders)
{
    Setup(inUrl, inHeaders);
    if (!HasSetupSucceeded())
        return false;

    std::ostringstream text;
    while (HasBytesToRead())
    {
        if (mContentLength.load() > kMaxJsonBytes || mBytesRead >= kMaxJsonBytes)
        {
            Log(kLogError, "Response too large from ", UrlForLog(inUrl), " (more than ", kMaxJsonBytes, " bytes)");
            FinishBody(Result::kDataError);
            return false;
        }
        Read(text);
    }
    if (GetResult() != Result::kComplete)
        return false;

    try
    {
        std::istringstream input(text.str());
        ReadJson(input, outTree, UrlForLog(inUrl));
    }
    catch (const boost::property_tree::ptree_error& error)
    {
        Log(kLogError, "Invalid json format Response: ", error.what());
        return false;
    }
    catch (const std::exception&)
    {
        Log(kLogError, "Fatal error reading json response.");
        return false;
    }
    return true;
}

} // namespace UpdateManager
} // namespace Corvane
