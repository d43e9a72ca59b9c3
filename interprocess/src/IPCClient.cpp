/*
 * Carries text requests to a local service over a Unix stream socket and reads back the replies. A
 * send frames the text and writes it whole; ReceiveReply then reads the 4-byte header and the
 * payload under one deadline and an optional cancel flag. A socket or framing failure goes through
 * CloseConnection, which sets mSocket to -1, so a later send that may reconnect starts on a fresh
 * stream. AsyncSendWithReply sets mReplyPending, and further sends are refused until ReceiveReply
 * or a close clears it.
 */
#include "interprocess/src/IPCClient.h"

#include "platform/UpdaterPlatform.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Corvane {
namespace IPC {

namespace {

using Clock = std::chrono::steady_clock;

void AppendLength(std::string& ioBytes, std::uint32_t inLength)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        ioBytes.push_back(static_cast<char>((inLength >> shift) & 0xFF));
}

// Reads four bytes unchecked, so callers make sure of the size. Without the unsigned cast a byte
// such as 0x80 could be sign-extended and set all the higher bits.
std::uint32_t ReadLength(const char* inBytes)
{
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length = (length << 8) | static_cast<unsigned char>(inBytes[i]);
    return length;
}

// send may take only part of the bytes, so the loop goes on where it stopped. After false, part of
// the frame may already be out, which is why WriteFrame drops the connection.
bool WriteAll(int inSocket, const std::string& inBytes)
{
    std::size_t written = 0;
    while (written < inBytes.size())
    {
        // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE; otherwise SIGPIPE would by
        // default end the process.
        const ssize_t count = ::send(inSocket, inBytes.data() + written, inBytes.size() - written, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// How often a wait for a reply looks at the cancel flag.
constexpr int kCancelCheckMs = 100;

// Reads exactly inCount bytes before the deadline (none: no limit). kTimeout when the deadline
// passes or *inCancel turns true, kConnectionFailed when the peer closes or the socket fails.
IPCErrorCodeEnum ReadAll(int inSocket, char* outBytes, std::size_t inCount, const Clock::time_point* inDeadline,
                         const std::atomic<bool>* inCancel)
{
    std::size_t done = 0;
    while (done < inCount)
    {
        if (inCancel && inCancel->load())
            return kTimeout;
        // With neither flag nor deadline, poll blocks without limit (-1). Otherwise the shorter
        // limit wins: with a flag and 250 ms left, the waits are about 100, 100 and 50 ms, and the
        // flag is read between them.
        int wait = inCancel ? kCancelCheckMs : -1;
        if (inDeadline)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*inDeadline - Clock::now());
            if (left.count() <= 0)
                return kTimeout;
            if (wait < 0 || left.count() < wait)
                wait = static_cast<int>(left.count());
        }
        pollfd descriptor{inSocket, POLLIN, 0};
        const int ready = ::poll(&descriptor, 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return kConnectionFailed;
        if (ready == 0)
            continue;
        const ssize_t count = ::recv(inSocket, outBytes + done, inCount - done, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return kConnectionFailed;
        done += static_cast<std::size_t>(count);
    }
    return kNoError;
}

} // namespace

IPCClient::IPCClient(const std::string& inClientName, const std::string& inServiceName,
                     std::uint32_t inReplyTimeoutMs, bool inConnectNow)
    : IMessageClient(inClientName, inServiceName)
    , mSocketPath(Platform::ServiceSocketPath(inServiceName))
    , mReplyTimeoutMs(inReplyTimeoutMs)
{
    if (inConnectNow)
        ReconnectIfNeeded();
}

IPCClient::~IPCClient()
{
    CloseConnection();
}

// Forgets the pending reply along with the socket, since the answer to an earlier request cannot
// arrive on a new connection.
void IPCClient::CloseConnection()
{
    if (mSocket >= 0)
        ::close(mSocket);
    mSocket = -1;
    mReplyPending = false;
    mPendingError = IPCErrorCode::ok;
}

// mSocket is set only once the peer check has passed, so each early return leaves the client
// disconnected, even if it was connected before.
IPCErrorCode IPCClient::Reconnect()
{
    CloseConnection();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (mSocketPath.empty() || mSocketPath.size() >= sizeof(address.sun_path))
        return IPCErrorCode(kConnectionFailed, "no socket for the service " + mServiceName);
    std::memcpy(address.sun_path, mSocketPath.c_str(), mSocketPath.size() + 1);

    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return IPCErrorCode(kConnectionFailed, std::strerror(errno));
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        // The text is taken before close, which may change errno.
        const std::string reason = std::strerror(errno);
        ::close(socket);
        return IPCErrorCode(kConnectionFailed, mSocketPath + ": " + reason);
    }
    // The helper runs commands as administrator: only one run by the administrator (or by this
    // same user, who gains nothing from it) is believed.
    ucred peer{};
    socklen_t length = sizeof(peer);
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
        (peer.uid != 0 && peer.uid != ::getuid()))
    {
        ::close(socket);
        return IPCErrorCode(kConnectionFailed, mSocketPath + ": the service runs as another user");
    }
    mSocket = socket;
    return IPCErrorCode::ok;
}

// The second value tells that a connection was attempted, not that it succeeded. An open
// descriptor counts as connected, so a vanished peer is noticed only by the next write or read.
std::pair<IPCErrorCode, bool> IPCClient::ReconnectIfNeeded()
{
    if (IsConnected())
        return {IPCErrorCode::ok, false};
    return {Reconnect(), true};
}

std::string IPCClient::EncodeRequest(const std::string& inSource, const std::string& inMessage)
{
    // The two inner lengths take 8 bytes: "updater" and "GETVERSION" give 8 + 7 + 10 = 25, or 29
    // with the header. A real frame has at least 12 bytes, so an empty result is unambiguous.
    const std::size_t payload = 8 + inSource.size() + inMessage.size();
    if (payload > kMaxFrame)
        return std::string();
    std::string bytes;
    bytes.reserve(4 + payload);
    AppendLength(bytes, static_cast<std::uint32_t>(payload));
    AppendLength(bytes, static_cast<std::uint32_t>(inSource.size()));
    bytes += inSource;
    AppendLength(bytes, static_cast<std::uint32_t>(inMessage.size()));
    bytes += inMessage;
    return bytes;
}

bool IPCClient::DecodeReply(const std::string& inPayload, std::string& outText)
{
    outText.clear();
    if (inPayload.empty())
        return true;
    // The size test comes first: it keeps ReadLength inside the payload and the subtraction from
    // wrapping. Six bytes pass only with an inner length of 2.
    if (inPayload.size() < 4 || ReadLength(inPayload.data()) != inPayload.size() - 4)
        return false;
    outText = inPayload.substr(4);
    return true;
}

IPCErrorCode IPCClient::WriteFrame(const std::string& inMessage)
{
    const std::string frame = EncodeRequest(mClientName, inMessage);
    if (frame.empty())
        return IPCErrorCode(kUnknownError, "message too long");
    if (!IsConnected() || !WriteAll(mSocket, frame))
    {
        CloseConnection();
        return IPCErrorCode(kConnectionFailed);
    }
    return IPCErrorCode::ok;
}

IPCErrorCode IPCClient::Send(const std::string& inMessage, bool inReconnect)
{
    if (mReplyPending)
        return IPCErrorCode(kOperationInProgress);
    // The result can be dropped, because WriteFrame reports kConnectionFailed when there is still
    // no connection.
    if (inReconnect)
        ReconnectIfNeeded();
    return WriteFrame(inMessage);
}

IPCErrorCode IPCClient::AsyncSendWithReply(const std::string& inMessage, bool inReconnect)
{
    if (mReplyPending)
        return IPCErrorCode(kOperationInProgress);
    if (inReconnect)
        ReconnectIfNeeded();
    // As with a lazily connected service, a failed send shows in the reply.
    mPendingError = WriteFrame(inMessage);
    // Must follow WriteFrame: on a failed write its CloseConnection clears this flag, and
    // ReceiveReply would then answer kNoMessageSent.
    mReplyPending = true;
    return IPCErrorCode::ok;
}

IPCErrorCode IPCClient::ReceiveReply(std::string& outReply)
{
    if (!mReplyPending)
        return IPCErrorCode(kNoMessageSent);
    mReplyPending = false;
    if (mPendingError)
    {
        const IPCErrorCode error = mPendingError;
        mPendingError = IPCErrorCode::ok;
        return error;
    }

    // One deadline covers header and payload together, so a reply that trickles in gets no extra
    // time.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(mReplyTimeoutMs);
    const Clock::time_point* limit = mReplyTimeoutMs ? &deadline : nullptr;
    char header[4];
    IPCErrorCodeEnum result = ReadAll(mSocket, header, sizeof(header), limit, mCancel);
    std::string payload;
    if (result == kNoError)
    {
        const std::uint32_t length = ReadLength(header);
        // Checked before the resize, so a header cannot demand more than kMaxFrame bytes of
        // memory.
        if (length > kMaxFrame)
        {
            CloseConnection(); // the rest of the stream cannot be trusted
            return IPCErrorCode(kMalformedMessage);
        }
        payload.resize(length);
        result = ReadAll(mSocket, payload.data(), length, limit, mCancel);
    }
    // On a socket left open, a late reply would be read as the answer to the next request.
    if (result != kNoError)
    {
        // A reply that does not come in time is given up with its connection.
        CloseConnection();
        // ReadAll gives kTimeout for a passed deadline and for a set flag alike, so the flag is
        // read again to choose the detail text.
        const bool cancelled = result == kTimeout && mCancel && mCancel->load();
        return IPCErrorCode(kConnectionFailed,
                            cancelled ? "wait given up" : (result == kTimeout ? "no reply in time" : ""));
    }
    std::string text;
    if (!DecodeReply(payload, text))
    {
        CloseConnection();
        return IPCErrorCode(kMalformedMessage);
    }
    outReply = text;
    return IPCErrorCode::ok;
}

} // namespace IPC
} // namespace Corvane
