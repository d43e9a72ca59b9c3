/*
 * Records the messages that reach notify() and sends messages to the connected side. An incoming
 * message passes the hook, is decoded into a self-contained record, is stored, wakes any waiting
 * thread and then goes to the forward target. Sender and test may be on different threads, so one
 * mutex covers the records, the hook and both peer pointers. Calls to the hook or to another
 * connection point are made with the mutex released.
 */
#include "tools/vst3-testhost/MessagePeer.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <cstring>

using namespace Steinberg;

namespace Vst3TestHost
{

std::optional<float> ReceivedMessage::GetFloat() const
{
    // The size test also keeps the copy below within the data; incoherent blocks give no value
    // even when they hold four bytes.
    if (!mHasInternalParam || !mInternalParamCoherent || mParamData.size() != sizeof(float))
        return std::nullopt;
    float value = 0.f;
    std::memcpy(&value, mParamData.data(), sizeof value);
    return value;
}

MessagePeer::MessagePeer() : HostObject(Vst::IConnectionPoint_iid)
{
}

void MessagePeer::SetForwardTarget(Vst::IConnectionPoint* inTarget)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mForwardTarget = inTarget;
}

void MessagePeer::SetNotifyHook(std::function<tresult()> inHook)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mNotifyHook = std::move(inHook);
}

bool MessagePeer::IsConnected() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mOther != nullptr;
}

tresult MessagePeer::Send(Vst::IMessage* inMessage)
{
    // The pointer is copied under the lock and called after it is released: the receiver may
    // answer into this peer's notify() at once, and std::mutex cannot be locked twice by the same
    // thread.
    Vst::IConnectionPoint* other = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        other = mOther;
    }
    if (!other)
        return kNotInitialized;
    return other->notify(inMessage);
}

tresult MessagePeer::SendInternalParam(std::uint32_t inId, const void* inData, std::uint32_t inSize)
{
    // Id, size and payload lie back to back in native byte order. A float makes a 12-byte block:
    // id in bytes 0 to 3, the size 4 in bytes 4 to 7, the value in bytes 8 to 11.
    std::vector<std::uint8_t> block(8 + inSize);
    std::memcpy(block.data(), &inId, 4);
    std::memcpy(block.data() + 4, &inSize, 4);
    if (inSize > 0)
        std::memcpy(block.data() + 8, inData, inSize);

    IPtr<Vst::IMessage> message = owned(new Vst::HostMessage);
    message->setMessageID(kWrapperMessageId);
    message->getAttributes()->setBinary(kInternalParamAttribute, block.data(), static_cast<uint32>(block.size()));
    return Send(message);
}

tresult MessagePeer::SendInternalParamFloat(std::uint32_t inId, float inValue)
{
    return SendInternalParam(inId, &inValue, sizeof inValue);
}

tresult MessagePeer::SendControllerToProcessor(std::uint64_t inAddress)
{
    IPtr<Vst::IMessage> message = owned(new Vst::HostMessage);
    message->setMessageID(kWrapperMessageId);
    message->getAttributes()->setBinary(kControllerToProcessorAttribute, &inAddress, sizeof inAddress);
    return Send(message);
}

std::vector<ReceivedMessage> MessagePeer::GetMessages() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mMessages;
}

std::size_t MessagePeer::GetMessageCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mMessages.size();
}

void MessagePeer::ClearMessages()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mMessages.clear();
}

bool MessagePeer::WaitForMessages(const std::function<bool(const std::vector<ReceivedMessage>&)>& inPredicate,
                                  int inTimeoutMs) const
{
    std::unique_lock<std::mutex> lock(mMutex);
    // The predicate runs with the mutex held, so it must look only at the vector it is given;
    // calling GetMessages() or another locking method of this peer from it would deadlock. At the
    // timeout the result is the predicate's last answer.
    return mReceived.wait_for(lock, std::chrono::milliseconds(inTimeoutMs), [&] { return inPredicate(mMessages); });
}

ReceivedMessage MessagePeer::Decode(Vst::IMessage* inMessage)
{
    ReceivedMessage received;
    received.mThread = std::this_thread::get_id();
    received.mTime = std::chrono::steady_clock::now();
    if (const char* id = inMessage->getMessageID())
        received.mId = id;

    Vst::IAttributeList* attributes = inMessage->getAttributes();
    if (!attributes)
        return received;

    const void* data = nullptr;
    uint32 size = 0;
    if (attributes->getBinary(kInternalParamAttribute, data, size) == kResultOk && data)
    {
        received.mHasInternalParam = true;
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        // With 12 bytes the declared size must be 12 - 8 = 4 to count as coherent. A block too
        // short for the header is kept whole in mParamData, with id 0 and the coherent flag left
        // false.
        if (size >= 8)
        {
            std::uint32_t declaredSize = 0;
            std::memcpy(&received.mParamId, bytes, 4);
            std::memcpy(&declaredSize, bytes + 4, 4);
            received.mParamData.assign(bytes + 8, bytes + size);
            received.mInternalParamCoherent = declaredSize == size - 8;
        }
        else
        {
            received.mParamData.assign(bytes, bytes + size);
        }
    }
    // Cleared so that the second lookup does not start with the first block's pointer and size.
    data = nullptr;
    size = 0;
    if (attributes->getBinary(kControllerToProcessorAttribute, data, size) == kResultOk && data)
    {
        received.mHasControllerToProcessor = true;
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        received.mControllerToProcessor.assign(bytes, bytes + size);
    }
    return received;
}

tresult PLUGIN_API MessagePeer::connect(Vst::IConnectionPoint* inOther)
{
    if (!inOther)
        return kInvalidArgument;
    std::lock_guard<std::mutex> lock(mMutex);
    // One connection at a time: a second connect is refused until disconnect names the current
    // peer.
    if (mOther)
        return kResultFalse;
    mOther = inOther;
    return kResultOk;
}

tresult PLUGIN_API MessagePeer::disconnect(Vst::IConnectionPoint* inOther)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!inOther || inOther != mOther)
        return kInvalidArgument;
    mOther = nullptr;
    return kResultOk;
}

tresult PLUGIN_API MessagePeer::notify(Vst::IMessage* inMessage)
{
    if (!inMessage)
        return kInvalidArgument;
    // Copied so that it runs without the mutex: a hook that holds the sender then blocks neither
    // SetNotifyHook nor readers of the records.
    std::function<tresult()> hook;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        hook = mNotifyHook;
    }
    if (hook)
    {
        const tresult result = hook();
        if (result != kResultOk)
            return result;
    }
    // Decoded on the calling thread, which makes the stored thread id and time those of the
    // sender.
    ReceivedMessage received = Decode(inMessage);
    Vst::IConnectionPoint* forwardTarget = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mMessages.push_back(std::move(received));
        forwardTarget = mForwardTarget;
    }
    mReceived.notify_all();
    return forwardTarget ? forwardTarget->notify(inMessage) : kResultOk;
}

}  // namespace Vst3TestHost
