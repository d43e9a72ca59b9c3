/*
 * Keeps the two names and leaves the transport to derived classes, which supply sending, receiving
 * and reconnecting. The one concrete exchange, SyncSendWithReply, is built from the virtual send
 * and receive steps, so it follows whatever a derived class does there.
 */
#pragma once

#include "interprocess/src/IPCErrorCode.h"

#include <string>
#include <utility>

namespace Corvane {
namespace IPC {

// A client that sends text messages to a service and receives its text replies.
class IMessageClient
{
public:
    IMessageClient(std::string inClientName, std::string inServiceName)
        : mClientName(std::move(inClientName))
        , mServiceName(std::move(inServiceName))
    {
    }
    virtual ~IMessageClient() = default;

    // Replaces the stored name only; no reconnect is triggered here.
    virtual void SetClientName(const std::string& inName) { mClientName = inName; }
    virtual IPCErrorCode Send(const std::string& inMessage, bool inReconnect) = 0;
    virtual IPCErrorCode AsyncSendWithReply(const std::string& inMessage, bool inReconnect) = 0;
    virtual IPCErrorCode ReceiveReply(std::string& outReply) = 0;
    virtual std::pair<IPCErrorCode, bool> ReconnectIfNeeded() = 0;
    virtual IPCErrorCode ForceReconnect() = 0;

    IPCErrorCode SyncSendWithReply(const std::string& inMessage, std::string& outReply, bool inReconnect)
    {
        // A code that converts to false lets the exchange go on. After a failed send, no reply is
        // awaited, outReply is left untouched and the send's code is returned.
        IPCErrorCode result = AsyncSendWithReply(inMessage, inReconnect);
        if (!result)
            result = ReceiveReply(outReply);
        return result;
    }

protected:
    std::string mClientName;
    std::string mServiceName;
};

} // namespace IPC
} // namespace Corvane
