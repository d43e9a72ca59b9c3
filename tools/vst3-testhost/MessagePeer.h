#pragma once

// The component's connection peer. Without an edit controller it stands in for one: it records
// every message the component sends (decoding the plug-in's "setInternalParam" and "ContToProc"
// attributes) and sends such messages to the component. With a controller it sits between the
// two as a host's connection proxy does, recording and forwarding.

#include "pluginterfaces/vst/ivstmessage.h"
#include "tools/vst3-testhost/HostObject.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Vst3TestHost
{

constexpr const char* kWrapperMessageId = "corvanewrapperlibmsg";
constexpr const char* kInternalParamAttribute = "setInternalParam";
constexpr const char* kControllerToProcessorAttribute = "ContToProc";

struct ReceivedMessage
{
    std::string mId;  // empty when the message had none
    std::thread::id mThread;
    std::chrono::steady_clock::time_point mTime;

    // "setInternalParam": u32 id, u32 size, then size bytes.
    bool mHasInternalParam = false;
    bool mInternalParamCoherent = false;  // block of at least 8 bytes whose size field matches
    std::uint32_t mParamId = 0;
    std::vector<std::uint8_t> mParamData;

    // "ContToProc": exactly 8 bytes, an address in the sender's process.
    bool mHasControllerToProcessor = false;
    std::vector<std::uint8_t> mControllerToProcessor;

    // The value when the data is a 4-byte float (host-visible parameters, meters).
    std::optional<float> GetFloat() const;
};

class MessagePeer final : public HostObject<Steinberg::Vst::IConnectionPoint>
{
public:
    MessagePeer();

    // Messages received through notify() are passed on to inTarget after being recorded.
    void SetForwardTarget(Steinberg::Vst::IConnectionPoint* inTarget);
    // Runs first in notify(), on the sender's thread: a result other than kResultOk drops the
    // message and is returned to the sender (a host's connection proxy refusing messages from
    // threads other than its main thread); it may also hold the sender. Null: none.
    void SetNotifyHook(std::function<Steinberg::tresult()> inHook);
    bool IsConnected() const;

    // Sends to the connected component (its notify()); kNotInitialized when not connected.
    Steinberg::tresult Send(Steinberg::Vst::IMessage* inMessage);
    Steinberg::tresult SendInternalParam(std::uint32_t inId, const void* inData, std::uint32_t inSize);
    Steinberg::tresult SendInternalParamFloat(std::uint32_t inId, float inValue);
    Steinberg::tresult SendControllerToProcessor(std::uint64_t inAddress);

    std::vector<ReceivedMessage> GetMessages() const;
    std::size_t GetMessageCount() const;
    void ClearMessages();
    // Blocks until inPredicate holds for the recorded messages or the timeout passes; for a
    // component that notifies from a thread of its own (no host run loop to pump).
    bool WaitForMessages(const std::function<bool(const std::vector<ReceivedMessage>&)>& inPredicate,
                         int inTimeoutMs) const;

    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* inOther) override;
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* inOther) override;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* inMessage) override;

private:
    ~MessagePeer() override = default;

    static ReceivedMessage Decode(Steinberg::Vst::IMessage* inMessage);

    mutable std::mutex mMutex;
    mutable std::condition_variable mReceived;
    std::vector<ReceivedMessage> mMessages;
    Steinberg::Vst::IConnectionPoint* mOther = nullptr;  // not owned, as in the SDK's components
    Steinberg::Vst::IConnectionPoint* mForwardTarget = nullptr;
    std::function<Steinberg::tresult()> mNotifyHook;
};

}  // namespace Vst3TestHost
