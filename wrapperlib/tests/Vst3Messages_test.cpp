/*
 * Checks the two messages exchanged over VST3: a parameter block of id, size and value, and a bare
 * eight-byte controller address. The tests write with the library and compare the raw attribute
 * bytes, then read back, and they also feed hand-built blocks and wrong ids to the readers. Block
 * is the test's own account of the layout, so writer and reader are each measured against it and
 * not just against one another. Refusals are checked by the return value together with the
 * captured log text.
 */
#include "wrapperlib/src/Params/Vst3Messages.h"

#include "wrapperlib/tests/LogCapture.h"

#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
namespace Vst3Messages_test {

using namespace Corvane::WrapperLib;
using Corvane::WrapperLib::test::LogCapture;
using Steinberg::IPtr;
using Steinberg::owned;
using Steinberg::Vst::HostAttributeList;
using Steinberg::Vst::HostMessage;

namespace {

IPtr<HostMessage> MakeMessage(const char* inId)
{
    // owned takes over the reference that new created, without adding another, so the message is
    // freed with the last IPtr.
    IPtr<HostMessage> message = owned(new HostMessage);
    // With a null id the message stays without one, which the writers have to fill in and the
    // readers have to refuse.
    if (inId)
        message->setMessageID(inId);
    return message;
}

// A message carrying the raw block under "setInternalParam".
IPtr<HostMessage> MakeBlockMessage(const std::vector<std::uint8_t>& inBlock)
{
    IPtr<HostMessage> message = MakeMessage(kWrapperMessageId);
    message->getAttributes()->setBinary(kSetInternalParamAttribute, inBlock.data(),
                                        static_cast<Steinberg::uint32>(inBlock.size()));
    return message;
}

std::vector<std::uint8_t> Block(std::uint32_t inId, std::uint32_t inDeclaredSize, std::vector<std::uint8_t> inBytes)
{
    // Four bytes of id, four of declared size, then the value, in the machine's byte order. The
    // declared size is taken as given and need not match inBytes, so Block(3, 5, four) makes 12
    // bytes that announce 5 where 4 follow.
    std::vector<std::uint8_t> block(8 + inBytes.size());
    std::memcpy(block.data(), &inId, 4);
    std::memcpy(block.data() + 4, &inDeclaredSize, 4);
    std::copy(inBytes.begin(), inBytes.end(), block.begin() + 8);
    return block;
}

} // namespace

TEST(Vst3Messages, WriteGivesTheWireBytes)
{
    struct Case
    {
        std::uint32_t mId;
        std::vector<std::uint8_t> mValue;
    };
    const float half = 0.5f;
    std::vector<std::uint8_t> floatBytes(4);
    std::memcpy(floatBytes.data(), &half, 4);
    // A data block, a float and an empty value. With the eight-byte header they travel as 32, 12
    // and 8 bytes.
    for (const Case& c : {Case{0x80000004u, std::vector<std::uint8_t>(24, 7)}, Case{120005u, floatBytes},
                          Case{0x80000000u, {}}})
    {
        IPtr<HostMessage> message = MakeMessage(nullptr);
        IPtr<HostAttributeList> staging = owned(new HostAttributeList);
        ASSERT_TRUE(WriteVst3Message(c.mId, c.mValue.data(), static_cast<std::uint32_t>(c.mValue.size()), message,
                                     staging));
        // The literal, rather than kWrapperMessageId, makes a changed constant fail here; the
        // attribute name below is spelled out for the same reason.
        EXPECT_STREQ(message->getMessageID(), "corvanewrapperlibmsg");

        const std::vector<std::uint8_t> expected = Block(c.mId, static_cast<std::uint32_t>(c.mValue.size()), c.mValue);
        const void* sent = nullptr;
        Steinberg::uint32 sentSize = 0;
        ASSERT_EQ(message->getAttributes()->getBinary("setInternalParam", sent, sentSize), Steinberg::kResultOk);
        ASSERT_EQ(sentSize, expected.size());
        EXPECT_EQ(std::memcmp(sent, expected.data(), sentSize), 0);

        // The staging list keeps the last block sent.
        const void* staged = nullptr;
        Steinberg::uint32 stagedSize = 0;
        ASSERT_EQ(staging->getBinary("setInternalParam", staged, stagedSize), Steinberg::kResultOk);
        EXPECT_EQ(stagedSize, expected.size());

        // The size starts at 99 so that the empty value proves the reader wrote 0.
        std::uint32_t id = 0, size = 99;
        const void* data = nullptr;
        ASSERT_TRUE(ReadVst3Message(message, id, data, size));
        EXPECT_EQ(id, c.mId);
        EXPECT_EQ(size, c.mValue.size());
        // For an empty value nothing is claimed about the data pointer, so it is not touched.
        if (size > 0)
        {
            EXPECT_EQ(std::memcmp(data, c.mValue.data(), size), 0);
        }
    }
}

TEST(Vst3Messages, ReadRefusesIncoherentBlocks)
{
    const float value = 0.75f;
    std::vector<std::uint8_t> four(4);
    std::memcpy(four.data(), &value, 4);

    {
        LogCapture log;
        std::uint32_t id = 0, size = 0;
        const void* data = nullptr;
        // Held in a variable because the reader returns a bare pointer, and the bytes are looked
        // at after the call.
        IPtr<HostMessage> message = MakeBlockMessage(Block(3, 4, four));
        ASSERT_TRUE(ReadVst3Message(message, id, data, size));
        EXPECT_EQ(size, 4u);
        float read;
        std::memcpy(&read, data, 4);
        EXPECT_EQ(read, 0.75f);
    }
    struct Case
    {
        const char* mLabel;
        std::vector<std::uint8_t> mBlock;
        const char* mLog;
    };
    // For the full block, the logged size is what follows the header: 12 - 8 = 4 against a
    // declared 5. Blocks of 7 and 1 bytes have no complete header, so their whole length is logged
    // and no id or declared size.
    const Case cases[] = {
        {"declared size 5 for 4 bytes", Block(3, 5, four), "incoherent data sizes \n[LOG] ## size = 4\n[LOG] ## uintdata[1] = 5\n[LOG] ## paramid = 3"},
        {"7-byte block", {1, 2, 3, 4, 5, 6, 7}, "incoherent data sizes \n[LOG] ## size = 7"},
        {"1-byte block", {9}, "incoherent data sizes \n[LOG] ## size = 1"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        // The 77 has to survive: a refused block must not leave a half-read id with the caller.
        std::uint32_t id = 77, size = 77;
        const void* data = nullptr;
        EXPECT_FALSE(ReadVst3Message(MakeBlockMessage(c.mBlock), id, data, size)) << c.mLabel;
        EXPECT_TRUE(log.Contains(c.mLog)) << c.mLabel << "\n" << log.Text();
        EXPECT_EQ(id, 77u) << c.mLabel;
    }
}

TEST(Vst3Messages, OnlyOurMessageIdIsAccepted)
{
    struct Case
    {
        const char* mId;
        const char* mLog;
    };
    // One id is the right one plus a letter and one is just its beginning, so a comparison by
    // prefix, in either direction, would be caught.
    for (const Case& c : {Case{nullptr, "this message has no id"},
                          Case{"corvanewrapperlibmsgx", "the msg id received is not correct"},
                          Case{"corvanewrapperlib", "the msg id received is not correct"}})
    {
        LogCapture log;
        IPtr<HostMessage> message = MakeMessage(c.mId);
        // The attribute is there with eight bytes, leaving the message id as the reason for
        // refusal in the parameter reader.
        message->getAttributes()->setBinary(kSetInternalParamAttribute, "12345678", 8);
        std::uint32_t id = 0, size = 0;
        const void* data = nullptr;
        EXPECT_FALSE(ReadVst3Message(message, id, data, size));
        std::uint8_t address[8];
        EXPECT_FALSE(ReadControllerToProcessorMessage(message, address));
        // One line from each of the two readers.
        EXPECT_EQ(log.Count(c.mLog), 2u) << log.Text();
    }
}

TEST(Vst3Messages, ControllerToProcessorCarriesExactlyEightBytes)
{
    LogCapture log;
    int object = 0;
    const void* address = &object;
    IPtr<HostMessage> message = MakeMessage(nullptr);
    // The address of the pointer is passed, so the eight bytes sent are the pointer's value and
    // not the object. The comparison further down relies on pointers of eight bytes.
    ASSERT_TRUE(WriteControllerToProcessorMessage(&address, message));
    EXPECT_STREQ(message->getMessageID(), "corvanewrapperlibmsg");

    std::uint8_t read[8] = {};
    ASSERT_TRUE(ReadControllerToProcessorMessage(message, read));
    const void* readAddress = nullptr;
    std::memcpy(&readAddress, read, 8);
    EXPECT_EQ(readAddress, &object);

    // It is not a parameter message.
    std::uint32_t id = 0, size = 0;
    const void* data = nullptr;
    // Both kinds of message share one id, so this one passes the id check and is turned down for
    // lacking the parameter attribute.
    EXPECT_FALSE(ReadVst3Message(message, id, data, size));
    EXPECT_TRUE(log.Contains("get binary of vst3 message to processor failed, maybe no attribute of this type "));

    for (Steinberg::uint32 wrongSize : {4u, 16u})
    {
        // Cleared in each round, or the line from the first size would also satisfy the check for
        // the second.
        log.Clear();
        IPtr<HostMessage> wrong = MakeMessage(kWrapperMessageId);
        const std::uint8_t bytes[16] = {};
        wrong->getAttributes()->setBinary(kControllerToProcessorAttribute, bytes, wrongSize);
        EXPECT_FALSE(ReadControllerToProcessorMessage(wrong, read)) << wrongSize;
        EXPECT_TRUE(log.Contains("get binary of ControllerToProcessor message failed, maybe no attribute of this type "));
    }
}

} // namespace Vst3Messages_test
} // namespace
