// The messages between the two VST3 components. The input lays out one message:
//   byte 0: bit 0 our message id, else (bit 1) the id text that follows, else no id;
//           bit 2 a "setInternalParam" block, bit 3 a "ContToProc" block
//   [id text up to a NUL] [u16 little-endian length, then the "setInternalParam" block]
//   [the rest: the "ContToProc" block]
// Any message is either decoded or refused; a decoded value sent again decodes the same.

#include "fuzz/FuzzSupport.h"

#include "wrapperlib/src/Params/Vst3Messages.h"

#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Corvane::WrapperLib;
using Steinberg::IPtr;
using Steinberg::owned;
using Steinberg::Vst::HostAttributeList;
using Steinberg::Vst::HostMessage;

namespace {

class Input
{
public:
    Input(const std::uint8_t* inData, std::size_t inSize) : mData(inData), mSize(inSize) {}

    std::uint8_t Byte() { return mPos < mSize ? mData[mPos++] : 0; }
    std::string Text()
    {
        const std::uint8_t* end = std::find(mData + mPos, mData + mSize, 0);
        std::string text(mData + mPos, end);
        mPos = std::min(mSize, static_cast<std::size_t>(end - mData) + 1);
        return text;
    }
    std::vector<std::uint8_t> Bytes(std::size_t inCount)
    {
        const std::size_t count = std::min(inCount, mSize - mPos);
        std::vector<std::uint8_t> bytes(mData + mPos, mData + mPos + count);
        mPos += count;
        return bytes;
    }
    std::vector<std::uint8_t> Rest() { return Bytes(mSize - mPos); }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
};

void SetBlock(HostMessage& ioMessage, const char* inAttribute, const std::vector<std::uint8_t>& inBlock)
{
    // The SDK's attribute list leaks an empty block (and copies from its null pointer); the

    if (!inBlock.empty())
        ioMessage.getAttributes()->setBinary(inAttribute, inBlock.data(),
                                             static_cast<Steinberg::uint32>(inBlock.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    Input input(inData, inSize);
    const std::uint8_t layout = input.Byte();
    IPtr<HostMessage> message = owned(new HostMessage);
    if (layout & 1)
        message->setMessageID(kWrapperMessageId);
    else if (layout & 2)
        message->setMessageID(input.Text().c_str());
    if (layout & 4)
    {
        const std::size_t length = input.Byte() | (static_cast<std::size_t>(input.Byte()) << 8);
        SetBlock(*message, kSetInternalParamAttribute, input.Bytes(length));
    }
    if (layout & 8)
        SetBlock(*message, kControllerToProcessorAttribute, input.Rest());

    std::uint32_t id = 0;
    const void* value = nullptr;
    std::uint32_t size = 0;
    if (ReadVst3Message(message, id, value, size))
    {
        FUZZ_REQUIRE(value != nullptr || size == 0, "a decoded value has its bytes");
        const std::vector<std::uint8_t> bytes(static_cast<const std::uint8_t*>(value),
                                              static_cast<const std::uint8_t*>(value) + size);
        IPtr<HostMessage> sent = owned(new HostMessage);
        IPtr<HostAttributeList> staging = owned(new HostAttributeList);
        FUZZ_REQUIRE(WriteVst3Message(id, bytes.data(), size, sent, staging), "a decoded value is sent again");
        std::uint32_t idAgain = 0;
        const void* valueAgain = nullptr;
        std::uint32_t sizeAgain = 0;
        FUZZ_REQUIRE(ReadVst3Message(sent, idAgain, valueAgain, sizeAgain), "a sent value decodes");
        FUZZ_REQUIRE(idAgain == id && sizeAgain == size &&
                         (size == 0 || std::memcmp(valueAgain, bytes.data(), size) == 0),
                     "a value survives a round trip");
    }

    std::uint8_t address[kControllerToProcessorSize] = {};
    if (ReadControllerToProcessorMessage(message, address))
    {
        IPtr<HostMessage> sent = owned(new HostMessage);
        FUZZ_REQUIRE(WriteControllerToProcessorMessage(address, sent), "a decoded address is sent again");
        std::uint8_t addressAgain[kControllerToProcessorSize] = {};
        FUZZ_REQUIRE(ReadControllerToProcessorMessage(sent, addressAgain), "a sent address decodes");
        FUZZ_REQUIRE(std::memcmp(address, addressAgain, sizeof(address)) == 0, "an address survives a round trip");
    }
    return 0;
}
