#pragma once

#include "interprocess/src/IMessageClient.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Corvane {
namespace IPC {

// Talks to a local service (the install helper) over its Unix stream socket. A frame is a 4-byte
// big-endian payload length (at most kMaxFrame) and the payload; inside it every text follows its
// own 4-byte big-endian length. A request holds the client name, then the message; a reply holds
// the reply text, or nothing (no text). One reply at most may be pending. Calls come from one
// thread at a time.
class IPCClient : public IMessageClient
{
public:
    static constexpr std::uint32_t kMaxFrame = 65536;

    // inReplyTimeoutMs 0 waits for a reply without limit.
    IPCClient(const std::string& inClientName, const std::string& inServiceName, std::uint32_t inReplyTimeoutMs,
              bool inConnectNow);
    ~IPCClient() override;

    IPCClient(const IPCClient&) = delete;
    IPCClient& operator=(const IPCClient&) = delete;

    IPCErrorCode Send(const std::string& inMessage, bool inReconnect) override;
    IPCErrorCode AsyncSendWithReply(const std::string& inMessage, bool inReconnect) override;
    IPCErrorCode ReceiveReply(std::string& outReply) override;
    std::pair<IPCErrorCode, bool> ReconnectIfNeeded() override;
    IPCErrorCode ForceReconnect() override { return Reconnect(); }

    IPCErrorCode Reconnect();
    bool IsConnected() const { return mSocket >= 0; }
    // A long wait for a reply is given up (connection closed, kConnectionFailed) soon after
    // *inFlag turns true; null: never. The flag must outlive the waits.
    void SetCancelFlag(const std::atomic<bool>* inFlag) { mCancel = inFlag; }

    // The bytes of a request frame; empty when the texts do not fit in one frame.
    static std::string EncodeRequest(const std::string& inSource, const std::string& inMessage);
    // Reads a reply payload: true with the text (empty for an empty payload), false when malformed.
    static bool DecodeReply(const std::string& inPayload, std::string& outText);

private:
    IPCErrorCode WriteFrame(const std::string& inMessage);
    void CloseConnection();

    std::string mSocketPath;
    std::uint32_t mReplyTimeoutMs;
    const std::atomic<bool>* mCancel = nullptr;
    int mSocket = -1;
    bool mReplyPending = false;
    // A send that failed leaves its result for the receive that follows.
    IPCErrorCode mPendingError;
};

} // namespace IPC
} // namespace Corvane
