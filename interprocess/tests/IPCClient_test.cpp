/*
 * Checks the error texts, the frame format and the client's behaviour towards a helper that
 * answers, stays silent, hangs up or sends bad frames. The frame tests call the static encoder and
 * decoder without a socket; the others start a HelperDouble, or name a socket that does not exist,
 * and then create a client. What the client really sent is compared through the helper's log.
 */
#include "interprocess/src/IPCClient.h"

#include "interprocess/tests/HelperDouble.h"

#include <gtest/gtest.h>

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>

#include <unistd.h>

#include <chrono>
#include <fstream>

namespace {
namespace IPCClient_test {

using namespace Corvane::IPC;
using helpertest::HelperDouble;

namespace {

std::string Hex(const std::string& inBytes)
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : inBytes)
    {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// Connects while it is constructed, so the helper must already be running. IPCClient cannot be
// copied; the return relies on the object being built directly in the caller's variable.
IPCClient Client(std::uint32_t inTimeoutMs = 2000)
{
    return IPCClient("updater", Corvane::Platform::kInstallHelperService, inTimeoutMs, true);
}

} // namespace

TEST(IPCErrorCode, TextsAndTruth)
{
    EXPECT_FALSE(IPCErrorCode::ok);
    EXPECT_TRUE(IPCErrorCode(kConnectionFailed));
    EXPECT_EQ(IPCErrorCode(kConnectionFailed, "x").GetErrorMessage(), "Connection to server process failed. x");
    // Equality compares the value alone, so different details do not matter.
    EXPECT_EQ(IPCErrorCode(kConnectionFailed, "x"), IPCErrorCode(kConnectionFailed, "y"));
    EXPECT_NE(IPCErrorCode(kConnectionFailed), IPCErrorCode(kTimeout));
    EXPECT_EQ(IPCErrorCode::GetErrorMessage(kNoError), "");
    // 7 is the first value past the end of the text table.
    EXPECT_EQ(IPCErrorCode::GetErrorMessage(static_cast<IPCErrorCodeEnum>(7)), "");
    EXPECT_EQ(IPCErrorCode::GetErrorMessage(kNoMessageSent), "Tried to receive a reply but not message was sent.");
    EXPECT_EQ(IPCErrorCode::GetErrorMessage(kMalformedMessage), "The received message is malformed.");
}

TEST(IPCFrames, EncodeAndDecode)
{
    // The payload is 8 + 7 + 10 = 25 bytes, hex 19; the inner lengths are 7 and 10, hex 0a.
    EXPECT_EQ(Hex(IPCClient::EncodeRequest("updater", "GETVERSION")),
              "00000019" "00000007" + Hex("updater") + "0000000a" + Hex("GETVERSION"));
    EXPECT_EQ(IPCClient::EncodeRequest("updater", std::string(IPCClient::kMaxFrame, 'x')), "");
    // The largest message that fits: 8 + 1 + (65536 - 9) = 65536 bytes of payload, exactly
    // kMaxFrame, plus the 4-byte header.
    EXPECT_EQ(IPCClient::EncodeRequest("u", std::string(IPCClient::kMaxFrame - 9, 'x')).size(),
              4 + IPCClient::kMaxFrame);

    // The payloads contain null bytes, so their lengths are given explicitly; a plain literal
    // would end at the first one.
    const struct
    {
        std::string mPayload;
        bool mValid;
        const char* mText;
    } cases[] = {
        {"", true, ""},
        {std::string("\0\0\0\2ok", 6), true, "ok"},
        {std::string("\0\0\0\0", 4), true, ""},
        {std::string("\0\0\0\3ok", 6), false, ""},  // inner length beyond the payload
        {std::string("\0\0\0\1ok", 6), false, ""},  // bytes after the text
        {std::string("\0\0", 2), false, ""},
    };
    for (const auto& c : cases)
    {
        // The preset text shows that a valid payload without text clears the output instead of
        // leaving it alone.
        std::string text = "before";
        EXPECT_EQ(IPCClient::DecodeReply(c.mPayload, text), c.mValid) << Hex(c.mPayload);
        if (c.mValid)
        {
            EXPECT_EQ(text, c.mText);
        }
    }
}

TEST(IPCClient, ExchangesFramesWithTheHelper)
{
    HelperDouble helper;
    helper.Behave(R"({"version": "2.1.0"})");
    IPCClient client = Client();
    std::string reply;
    ASSERT_FALSE(client.SyncSendWithReply("GETVERSION", reply, true));
    EXPECT_EQ(reply, "2.1.0");

    testsupport::TempDir folder;
    // The name holds a space, both kinds of quotes and a dollar sign, the characters a shell would
    // treat specially.
    const std::string package = folder / "it's a \"pkg\" $HOME.deb";
    std::ofstream(package) << "package bytes";
    // Shell quoting: inside single quotes only the single quote itself needs care. It closes the
    // quotes, adds an escaped quote and opens them again, so it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : package)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    ASSERT_FALSE(client.SyncSendWithReply("run /usr/bin/dpkg --install " + quoted, reply, true));
    EXPECT_EQ(reply, "ok");

    // Waits until both requests are logged; entry 0 is the version request and entry 1 the install
    // command.
    const auto log = helper.Log(2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].get<std::string>("raw"), Hex(IPCClient::EncodeRequest("updater", "GETVERSION")));
    EXPECT_EQ(log[0].get<std::string>("source"), "updater");
    EXPECT_EQ(log[0].get<int>("peer.pid"), getpid());
    EXPECT_EQ(log[0].get<unsigned>("peer.uid"), getuid());
    Poco::MD5Engine md5;
    md5.update(std::string("package bytes"));
    EXPECT_EQ(log[1].get<std::string>("md5"), Poco::DigestEngine::digestToHex(md5.digest()));
}

// A second request is refused while a reply is pending, and the first exchange still completes.
// The single log entry at the end shows that the refused ones never reached the helper.
TEST(IPCClient, OneReplyAtATime)
{
    HelperDouble helper;
    IPCClient client = Client();
    std::string reply = "untouched";
    EXPECT_EQ(client.ReceiveReply(reply).GetValue(), kNoMessageSent);
    EXPECT_EQ(client.ReceiveReply(reply).GetErrorMessage(), "Tried to receive a reply but not message was sent.");
    EXPECT_FALSE(client.AsyncSendWithReply("GETVERSION", true));
    EXPECT_EQ(client.AsyncSendWithReply("GETVERSION", true).GetValue(), kOperationInProgress);
    EXPECT_EQ(client.Send("GETVERSION", true).GetValue(), kOperationInProgress);
    EXPECT_FALSE(client.ReceiveReply(reply));
    EXPECT_EQ(reply, "1.0.0");
    EXPECT_EQ(helper.Log(1).size(), 1u);
}

// The client waits 300 ms at most, so the silent helper ends in kConnectionFailed, not kTimeout:
// ReceiveReply reports a missed deadline that way. Each case gets a new client, and its error must
// also leave it disconnected.
TEST(IPCClient, AnswersOfTheHelper)
{
    const struct
    {
        const char* mAnswer;
        IPCErrorCodeEnum mResult;
    } cases[] = {
        {"empty", kNoError},
        {"close", kConnectionFailed},
        {"never", kConnectionFailed},
        {"oversized", kMalformedMessage},
        {"bad_inner", kMalformedMessage},
    };
    HelperDouble helper;
    for (const auto& c : cases)
    {
        helper.Behave(std::string(R"({"answer": ")") + c.mAnswer + "\"}");
        IPCClient client = Client(300);
        std::string reply = "untouched";
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(client.SyncSendWithReply("GETVERSION", reply, true).GetValue(), c.mResult) << c.mAnswer;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.mAnswer;
        // Success with an empty payload overwrites the reply with an empty text; an error leaves
        // the caller's string as it was.
        EXPECT_EQ(reply, c.mResult == kNoError ? "" : "untouched") << c.mAnswer;
        if (c.mResult != kNoError)
        {
            EXPECT_FALSE(client.IsConnected()) << c.mAnswer;
        }
    }
    // A client that gave up on a connection reconnects for the next request.
    helper.Behave("{}");
    IPCClient client = Client(300);
    helper.Behave(R"({"answer": "close"})");
    std::string reply;
    EXPECT_TRUE(client.SyncSendWithReply("GETVERSION", reply, true));
    helper.Behave("{}");
    EXPECT_FALSE(client.SyncSendWithReply("GETVERSION", reply, true));
    EXPECT_EQ(reply, "1.0.0");
}

// A failed connection in the constructor is not reported there; it shows in IsConnected and in the
// results of later calls.
TEST(IPCClient, NoHelper)
{
    testsupport::TempDir folder;
    setenv(Corvane::Platform::kInstallHelperSocketVariable, (folder / "absent.sock").c_str(), 1);
    IPCClient client = Client();
    EXPECT_FALSE(client.IsConnected());
    std::string reply;
    const IPCErrorCode result = client.SyncSendWithReply("GETVERSION", reply, true);
    EXPECT_EQ(result.GetValue(), kConnectionFailed);
    EXPECT_EQ(client.ForceReconnect().GetValue(), kConnectionFailed);
    // Without reconnecting, the send fails in WriteFrame, which finds no open socket.
    EXPECT_EQ(client.Send("GETVERSION", false).GetValue(), kConnectionFailed);
    unsetenv(Corvane::Platform::kInstallHelperSocketVariable);
}

} // namespace IPCClient_test
} // namespace
