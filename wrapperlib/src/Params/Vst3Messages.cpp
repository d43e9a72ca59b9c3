/*
 * Packs and unpacks the payloads that the edit controller and the audio component exchange as
 * binary attributes of a VST3 message. The writers first stamp the message with the library's id,
 * and the readers refuse a message whose id differs, so both sides must agree on that id and on
 * the attribute names. A parameter value travels behind a small header that is checked against the
 * real block size, while the other two payloads are sent as bare bytes. Failures come back as
 * false, and the readers leave their outputs untouched in that case.
 */
#include "wrapperlib/src/Params/Vst3Messages.h"

#include "wrapperlib/src/Params/WrapperLog.h"

#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cstring>
#include <vector>

namespace Corvane {
namespace WrapperLib {

namespace {

// Two 32-bit words, the id at offset 0 and the payload size at offset 4. A 4-byte value therefore
// makes a 12-byte block.
constexpr std::uint32_t kHeaderSize = 8;

std::uint32_t ReadU32(const std::uint8_t* inBytes)
{
    // Copied rather than read through a cast pointer, because the block comes from the host's
    // attribute list with no promise of 4-byte alignment.
    std::uint32_t value;
    std::memcpy(&value, inBytes, sizeof(value));
    return value;
}

// The attributes of an outgoing message, after giving it this library's id; null (logged when
// the host gave no attribute list) if there is nothing to write into.
Steinberg::Vst::IAttributeList* StampedAttributes(Steinberg::Vst::IMessage* inMessage)
{
    if (!inMessage)
        return nullptr;
    // Without this id GetMessageAttributes on the receiving side would reject the message,
    // whatever it carries.
    inMessage->setMessageID(kWrapperMessageId);
    Steinberg::Vst::IAttributeList* attributes = inMessage->getAttributes();
    if (!attributes)
        wlog::Log("message", kLogError, "could not retrive attributes");
    return attributes;
}

} // namespace

// Gate for the three readers. A null message is refused silently, while a missing id, another id
// or a missing list is also logged.
Steinberg::Vst::IAttributeList* GetMessageAttributes(Steinberg::Vst::IMessage* inMessage)
{
    if (!inMessage)
        return nullptr;
    const char* id = inMessage->getMessageID();
    // Checked before strcmp, which must not be given a null pointer.
    if (!id)
    {
        wlog::Log("message", kLogError, "this message has no id");
        return nullptr;
    }
    if (std::strcmp(id, kWrapperMessageId) != 0)
    {
        wlog::Log("message", kLogError, "the msg id received is not correct");
        return nullptr;
    }
    Steinberg::Vst::IAttributeList* attributes = inMessage->getAttributes();
    if (!attributes)
        wlog::Log("message", kLogError, "could not retrive attributes");
    return attributes;
}

bool ReadVst3Message(Steinberg::Vst::IMessage* inMessage, std::uint32_t& outParamId, const void*& outData,
                     std::uint32_t& outSize)
{
    Steinberg::Vst::IAttributeList* attributes = GetMessageAttributes(inMessage);
    if (!attributes)
        return false;
    const void* block = nullptr;
    Steinberg::uint32 blockSize = 0;
    if (attributes->getBinary(kSetInternalParamAttribute, block, blockSize) != Steinberg::kResultOk)
    {
        // Logged as information only, since a message with the right id may carry a different
        // attribute.
        wlog::Log("internal", kLogInfo,
                  "get binary of vst3 message to processor failed, maybe no attribute of this type ");
        return false;
    }
    // The id and the size are only read once the block is known to hold them.
    if (!block || blockSize < kHeaderSize)
    {
        const std::uint32_t size = blockSize;
        wlog::Log("message", kLogError, "incoherent data sizes ", WLOG_NAMED(size));
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    const std::uint32_t paramid = ReadU32(bytes);
    // Cannot wrap below zero, because blocks shorter than the header have already been refused.
    const std::uint32_t size = blockSize - kHeaderSize;
    const std::uint32_t declaredSize = ReadU32(bytes + 4);
    // The sizes must match exactly, so surplus bytes are refused as well as missing ones. A
    // 12-byte block has to declare 4; declaring 3 or 5 fails.
    if (size != declaredSize)
    {
        wlog::Log("message", kLogError, "incoherent data sizes ", WLOG_NAMED(size),
                  wlog::Named("uintdata[1]", declaredSize), WLOG_NAMED(paramid));
        return false;
    }
    // Outputs are set only after the last check, so a caller's variables keep their values when
    // the result is false.
    outParamId = paramid;
    outData = bytes + kHeaderSize;
    outSize = size;
    return true;
}

bool WriteVst3Message(std::uint32_t inParamId, const void* inData, std::uint32_t inSize,
                      Steinberg::Vst::IMessage* inMessage, Steinberg::Vst::IAttributeList* inStagingList)
{
    Steinberg::Vst::IAttributeList* attributes = StampedAttributes(inMessage);
    if (!attributes)
        return false;
    // Null data is acceptable only with size 0, which produces a block holding just the 8-byte
    // header.
    if (!inData && inSize > 0)
    {
        wlog::Log("internal", kLogError, "set binary of vst3 message to processor failed: ");
        return false;
    }

    std::vector<std::uint8_t> block(kHeaderSize + static_cast<std::size_t>(inSize));
    std::memcpy(block.data(), &inParamId, sizeof(inParamId));
    std::memcpy(block.data() + 4, &inSize, sizeof(inSize));
    // The guard keeps a null source away from memcpy, which does not allow one even for zero
    // bytes.
    if (inSize > 0)
        std::memcpy(block.data() + kHeaderSize, inData, inSize);

    // The locally built block is the default. It is still sent if there is no staging list, or if
    // storing into that list or reading back from it fails.
    const void* toSend = block.data();
    Steinberg::uint32 toSendSize = static_cast<Steinberg::uint32>(block.size());
    if (inStagingList)
    {
        const void* staged = nullptr;
        Steinberg::uint32 stagedSize = 0;
        if (inStagingList->setBinary(kSetInternalParamAttribute, toSend, toSendSize) == Steinberg::kResultOk &&
            inStagingList->getBinary(kSetInternalParamAttribute, staged, stagedSize) == Steinberg::kResultOk &&
            staged)
        {
            // From here the bytes sent are the staging list's own, so pointer and size are
            // switched together.
            toSend = staged;
            toSendSize = stagedSize;
        }
    }
    if (attributes->setBinary(kSetInternalParamAttribute, toSend, toSendSize) != Steinberg::kResultOk)
    {
        wlog::Log("internal", kLogError, "set binary of vst3 message to processor failed: ");
        return false;
    }
    return true;
}

bool ReadControllerToProcessorMessage(Steinberg::Vst::IMessage* inMessage,
                                      std::uint8_t (&outAddress)[kControllerToProcessorSize])
{
    Steinberg::Vst::IAttributeList* attributes = GetMessageAttributes(inMessage);
    if (!attributes)
        return false;
    const void* block = nullptr;
    Steinberg::uint32 blockSize = 0;
    // The exact size is required because the destination is a fixed array of that length: a longer
    // block would overrun it and a shorter one would be read past its end.
    if (attributes->getBinary(kControllerToProcessorAttribute, block, blockSize) == Steinberg::kResultOk && block &&
        blockSize == kControllerToProcessorSize)
    {
        std::memcpy(outAddress, block, kControllerToProcessorSize);
        return true;
    }
    wlog::Log("internal", kLogInfo,
              "get binary of ControllerToProcessor message failed, maybe no attribute of this type ");
    return false;
}

bool WriteControllerToProcessorMessage(const void* inAddress, Steinberg::Vst::IMessage* inMessage)
{
    Steinberg::Vst::IAttributeList* attributes = StampedAttributes(inMessage);
    if (!attributes)
        return false;
    // A null address is refused before the host's list is asked to read a fixed 8 bytes from it.
    if (!inAddress ||
        attributes->setBinary(kControllerToProcessorAttribute, inAddress, kControllerToProcessorSize) !=
            Steinberg::kResultOk)
    {
        wlog::Log("internal", kLogError, "set binary of ControllerToProcessor message failed");
        return false;
    }
    return true;
}

bool ReadMidiConfigsMessage(Steinberg::Vst::IMessage* inMessage, const void*& outData, std::uint32_t& outSize)
{
    Steinberg::Vst::IAttributeList* attributes = GetMessageAttributes(inMessage);
    if (!attributes)
        return false;
    const void* block = nullptr;
    Steinberg::uint32 blockSize = 0;
    // Fails without a log line of its own, unlike the other readers. A non-null block of size 0 is
    // accepted, so callers must cope with an empty result.
    if (attributes->getBinary(kMidiConfigsAttribute, block, blockSize) != Steinberg::kResultOk || !block)
        return false;
    outData = block;
    outSize = blockSize;
    return true;
}

bool WriteMidiConfigsMessage(const void* inData, std::uint32_t inSize, Steinberg::Vst::IMessage* inMessage)
{
    Steinberg::Vst::IAttributeList* attributes = StampedAttributes(inMessage);
    if (!attributes)
        return false;
    // Null data is refused here even when the size is 0, which differs from WriteVst3Message.
    if (!inData || attributes->setBinary(kMidiConfigsAttribute, inData, inSize) != Steinberg::kResultOk)
    {
        wlog::Log("internal", kLogError, "set binary of MidiConfigs message failed");
        return false;
    }
    return true;
}

} // namespace WrapperLib
} // namespace Corvane
