#include "updatemanager/src/resources/HttpClient.h"

#include "updatemanager/tests/FixtureServer.h"
#include "updatemanager/tests/LogCapture.h"

#include <Poco/Base64Encoder.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {
namespace HttpClient_test {

namespace UM = Corvane::UpdateManager;
using Result = UM::HttpClient::Result;
using updatertest::FixtureServer;
using updatertest::LogCapture;

namespace {

// Reads the whole body the client offers.
std::string ReadAll(UM::HttpClient& ioClient)
{
    std::ostringstream body;
    while (ioClient.HasBytesToRead())
        ioClient.Read(body);
    return body.str();
}

class HttpClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mContent = updatertest::PatternBytes(1000);
        mServer.AddFile("file.bin", mContent);
    }

    FixtureServer mServer;
    std::string mContent;
    UM::HttpClient mClient;
};

} // namespace

TEST_F(HttpClientTest, WholeFileWithoutRangeHeader)
{
    mClient.StartingAt(0).Setup(mServer.Url("/dl/file.bin"), {});
    ASSERT_TRUE(mClient.HasSetupSucceeded());
    EXPECT_EQ(mClient.GetTotalLenght(), 1000);
    EXPECT_EQ(mClient.GetFileExtension(), ".bin");
    EXPECT_EQ(ReadAll(mClient), mContent);
    EXPECT_EQ(mClient.GetResult(), Result::kComplete);
    EXPECT_DOUBLE_EQ(mClient.GetProgress(), 1.0);

    const auto log = mServer.WaitForLog(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].count("headers") ? log[0].get_child("headers").count("Range") : 1u, 0u);
}

TEST_F(HttpClientTest, ResumeAsksForTheRestAndCountsTheTotal)
{
    mClient.StartingAt(900).Setup(mServer.Url("/dl/file.bin"), {});
    ASSERT_TRUE(mClient.HasSetupSucceeded());
    EXPECT_EQ(mClient.GetStatus(), 206);
    EXPECT_EQ(mClient.GetTotalLenght(), 1000);
    EXPECT_EQ(mClient.GetStartPosition(), 900);
    EXPECT_EQ(ReadAll(mClient), mContent.substr(900));
    EXPECT_EQ(mClient.GetResult(), Result::kComplete);
    EXPECT_EQ(mServer.WaitForLog(1).at(0).get<std::string>("headers.Range"), "bytes=900-");
}

TEST_F(HttpClientTest, CompleteFileAnswered416IsComplete)
{
    mClient.StartingAt(1000).Setup(mServer.Url("/dl/file.bin"), {});
    EXPECT_EQ(mClient.GetStatus(), 416);
    ASSERT_TRUE(mClient.HasSetupSucceeded());
    EXPECT_EQ(mClient.GetTotalLenght(), 1000);
    EXPECT_FALSE(mClient.HasBytesToRead());
    EXPECT_EQ(mClient.GetResult(), Result::kComplete);

    // A 416 with a page of its own: the page is not taken for the next answer.
    mServer.SetScenario(R"({"faults": [{"path": "/dl/file.bin", "request": 2, "status": 416,
        "headers": {"Content-Range": "bytes */1000"}, "body": "<html>not satisfiable</html>"}]})");
    mClient.StartingAt(1000).Setup(mServer.Url("/dl/file.bin"), {});
    ASSERT_TRUE(mClient.HasSetupSucceeded());
    EXPECT_FALSE(mClient.HasBytesToRead());
    mClient.StartingAt(0).Setup(mServer.Url("/dl/file.bin"), {});
    EXPECT_EQ(ReadAll(mClient), mContent);
}

TEST_F(HttpClientTest, RangesThatDoNotContinueTheOffsetAskForARestart)
{
    // A 416 whose total is not the offset (the partial file is larger than the server's file).
    mClient.StartingAt(1500).Setup(mServer.Url("/dl/file.bin"), {});
    EXPECT_FALSE(mClient.HasSetupSucceeded());
    EXPECT_TRUE(mClient.MustRestartFromZero());

    // A 206 that starts elsewhere.
    mServer.SetScenario(R"({"faults": [{"path": "/dl/file.bin", "headers": {"Content-Range": "bytes 0-99/1000"}}]})");
    mClient.StartingAt(900).Setup(mServer.Url("/dl/file.bin"), {});
    EXPECT_FALSE(mClient.HasSetupSucceeded());
    EXPECT_TRUE(mClient.MustRestartFromZero());

    // A server that ignores the range sends the whole file: the body starts at 0.
    mServer.SetScenario(R"({"faults": [{"path": "/dl/file.bin", "ignore_range": true}]})");
    mClient.StartingAt(900).Setup(mServer.Url("/dl/file.bin"), {});
    ASSERT_TRUE(mClient.HasSetupSucceeded());
    EXPECT_FALSE(mClient.MustRestartFromZero());
    EXPECT_EQ(mClient.GetStartPosition(), 0);
    EXPECT_EQ(mClient.GetTotalLenght(), 1000);
    EXPECT_EQ(ReadAll(mClient), mContent);
}

TEST_F(HttpClientTest, BadContentRangeOf416)
{
    LogCapture log;
    mServer.SetScenario(R"({"faults": [
        {"path": "/dl/a", "status": 416, "headers": {"Content-Range": "bytes */abc"}},
        {"path": "/dl/b", "status": 416}]})");

    mClient.StartingAt(1000).Setup(mServer.Url("/dl/a"), {});
    EXPECT_FALSE(mClient.HasSetupSucceeded());
    EXPECT_EQ(mClient.GetResult(), Result::kDataError);
    EXPECT_TRUE(log.Has("Bad response header: Content-Range: bytes */abc"));

    mClient.StartingAt(1000).Setup(mServer.Url("/dl/b"), {});
    EXPECT_FALSE(mClient.HasSetupSucceeded());
    EXPECT_EQ(mClient.GetResult(), Result::kConnectionError);
    EXPECT_TRUE(log.Has("Error connecting to " + mServer.Url("/dl/b")));
}

TEST_F(HttpClientTest, ErrorAnswersAndRedirectsFailTheSetup)
{
    mServer.SetScenario(R"({"faults": [
        {"path": "/dl/moved", "status": 302, "headers": {"Location": "/dl/file.bin"}, "body": "<html>moved</html>"},
        {"path": "/dl/teapot", "status": 500}]})");
    for (const char* path : {"/dl/absent.bin", "/dl/moved", "/dl/teapot"})
    {
        mClient.StartingAt(0).Setup(mServer.Url(path), {});
        EXPECT_FALSE(mClient.HasSetupSucceeded()) << path;
        EXPECT_EQ(mClient.GetResult(), Result::kNone) << path;
    }
    // The client still works on the same connection afterwards.
    mClient.Setup(mServer.Url("/dl/file.bin"), {});
    EXPECT_EQ(ReadAll(mClient), mContent);
}

TEST_F(HttpClientTest, ConnectionsEndingEarlyAreInterrupted)
{
    for (const bool reset : {false, true})
    {
        mServer.SetScenario(std::string(R"({"faults": [{"path": "/dl/file.bin", "drop_after": 400, "reset": )") +
                            (reset ? "true" : "false") + "}]}");
        mClient.StartingAt(0).Setup(mServer.Url("/dl/file.bin"), {});
        ASSERT_TRUE(mClient.HasSetupSucceeded());
        const std::string body = ReadAll(mClient);
        EXPECT_EQ(mClient.GetResult(), Result::kInterrupted) << (reset ? "reset" : "clean close");
        EXPECT_LE(body.size(), 400u);
        EXPECT_EQ(body, mContent.substr(0, body.size()));
    }
    // The next transfer reconnects.
    mServer.SetScenario("{}");
    mClient.Setup(mServer.Url("/dl/file.bin"), {});
    EXPECT_EQ(ReadAll(mClient), mContent);
    EXPECT_EQ(mClient.GetResult(), Result::kComplete);
}

TEST_F(HttpClientTest, BodyWithoutContentLengthIsReadToTheEnd)
{
    mServer.SetScenario(R"({"faults": [{"path": "/dl/file.bin", "no_content_length": true}]})");
    mClient.StartingAt(0).Setup(mServer.Url("/dl/file.bin"), {});
    ASSERT_TRUE(mClient.HasSetupSucceeded());
    EXPECT_EQ(mClient.GetTotalLenght(), -1);
    EXPECT_EQ(ReadAll(mClient), mContent);
    EXPECT_EQ(mClient.GetResult(), Result::kComplete);
}

TEST_F(HttpClientTest, FileExtensionFromContentDisposition)
{
    const struct
    {
        const char* mDisposition;
        const char* mExtension;
    } cases[] = {
        {R"(attachment; filename=\"Product_1.2.dmg\")", ".dmg"},
        {R"(attachment; filename=\"Product 1.2.dmg\")", ""}, // cut at the space
        {"attachment; filename=tolva-1.2.deb", ".deb"},
        {"inline", ""},
    };
    mServer.AddFile("download", "payload");
    for (const auto& c : cases)
    {
        mServer.SetScenario(std::string(R"({"faults": [{"path": "/dl/download", "content_disposition": ")") +
                            c.mDisposition + "\"}]}");
        mClient.Setup(mServer.Url("/dl/download"), {});
        ASSERT_TRUE(mClient.HasSetupSucceeded());
        EXPECT_EQ(mClient.GetFileExtension(), c.mExtension) << c.mDisposition;
        ReadAll(mClient);
    }
}

TEST_F(HttpClientTest, SchemesOfTheUrl)
{
    // No scheme: plain HTTP; a scheme in capitals counts.
    mClient.Setup("127.0.0.1:" + std::to_string(mServer.Port()) + "/dl/file.bin", {});
    EXPECT_TRUE(mClient.HasSetupSucceeded());
    ReadAll(mClient);
    mClient.Setup("HTTP://127.0.0.1:" + std::to_string(mServer.Port()) + "/dl/file.bin", {});
    EXPECT_TRUE(mClient.HasSetupSucceeded());
    ReadAll(mClient);
    EXPECT_EQ(mServer.WaitForLog(2).size(), 2u);

    LogCapture log;
    mClient.Setup("ftp://127.0.0.1:" + std::to_string(mServer.Port()) + "/dl/file.bin", {});
    EXPECT_FALSE(mClient.HasSetupSucceeded());
    EXPECT_EQ(mClient.GetResult(), Result::kConnectionError);
    EXPECT_TRUE(log.Has("Unsupported scheme in ftp://"));
    EXPECT_EQ(mServer.Log().size(), 2u);
}

TEST_F(HttpClientTest, PathIsEncodedOnceAndTheQueryKeptAsWritten)
{
    mServer.AddFile("Tolva Pre;1.zip", "zip");
    mClient.Setup(mServer.Url("/dl/Tolva%20Pre;1.zip?a=1&b=%41"), {});
    ASSERT_TRUE(mClient.HasSetupSucceeded());
    EXPECT_EQ(ReadAll(mClient), "zip");
    EXPECT_EQ(mServer.WaitForLog(1).at(0).get<std::string>("request_line"),
              "GET /dl/Tolva%20Pre%3B1.zip?a=1&b=%41 HTTP/1.1");

    EXPECT_EQ(UM::HttpClient::RequestTarget("", ""), "/");
    EXPECT_EQ(UM::HttpClient::RequestTarget("/a b/c;d", "x=%20"), "/a%20b/c%3Bd?x=%20");
}

TEST_F(HttpClientTest, BasicCredentialsNeverReachTheLog)
{
    LogCapture log({std::make_pair(std::string("web"), std::string("debug"))});
    const std::string url = "http://tolva:s3cr%21t@127.0.0.1:" + std::to_string(mServer.Port()) + "/dl/file.bin";
    mClient.Setup(url, {{"X-Client", "updater"}});
    ASSERT_TRUE(mClient.HasSetupSucceeded());
    ReadAll(mClient);

    std::ostringstream expected;
    Poco::Base64Encoder encoder(expected);
    encoder << "tolva:s3cr!t";
    encoder.close();
    const auto entry = mServer.WaitForLog(1).at(0);
    EXPECT_EQ(entry.get<std::string>("headers.Authorization"), "Basic " + expected.str());
    EXPECT_EQ(entry.get<std::string>("headers.X-Client"), "updater");

    EXPECT_TRUE(log.Has("Request URI: http://tolva@127.0.0.1"));
    // A failing request logs the URL too.
    mClient.Setup("http://tolva:s3cr%21t@127.0.0.1:1/dl/file.bin", {});
    EXPECT_EQ(mClient.GetResult(), Result::kConnectionError);
    EXPECT_TRUE(log.Has("Error connecting to http://tolva@127.0.0.1:1/dl/file.bin"));
    EXPECT_EQ(log.Text().find("s3cr"), std::string::npos) << log.Text();
}

TEST(HttpClientUrlForLog, LeavesThePasswordOut)
{
    const struct
    {
        const char* mUrl;
        const char* mLogged;
    } cases[] = {
        {"https://user:pw@host/a", "https://user@host/a"},
        {"https://user@host/a", "https://user@host/a"},
        {"https://host/a@b:c", "https://host/a@b:c"},
        {"user:pw@host:8080/x", "user@host:8080/x"},
        {"https://u:p:q@host", "https://u@host"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UM::HttpClient::UrlForLog(c.mUrl), c.mLogged) << c.mUrl;
}

namespace {

class ResourceClientTest : public ::testing::Test
{
protected:
    FixtureServer mServer;
    UM::HttpResourceClient mClient;
    boost::property_tree::ptree mTree;
};

} // namespace

TEST_F(ResourceClientTest, ReadsJson)
{
    mServer.SetScenario(R"({"routes": {"/api/x": {"json": {"resources": [{"size": 123, "name": "A"}]}}}})");
    ASSERT_TRUE(mClient.Get(mServer.Url("/api/x"), mTree, {}));
    EXPECT_EQ(mTree.get_child("resources").front().second.get<std::string>("size"), "123");
}

TEST_F(ResourceClientTest, UnusableAnswers)
{
    LogCapture log;
    mServer.SetScenario(R"({"routes": {
        "/api/bad": {"body": "{\"resources\": ["},
        "/api/empty": {"body": ""},
        "/api/huge": {"body_size": 4194305},
        "/api/limit": {"body_size": 4194304},
        "/api/error": {"status": 500, "json": {}}}})");

    EXPECT_FALSE(mClient.Get(mServer.Url("/api/bad"), mTree, {}));
    EXPECT_TRUE(log.Has("Invalid json format Response: "));
    EXPECT_FALSE(mClient.Get(mServer.Url("/api/empty"), mTree, {}));
    EXPECT_FALSE(mClient.Get(mServer.Url("/api/error"), mTree, {}));
    EXPECT_NE(mClient.GetResult(), Result::kConnectionError);

    EXPECT_FALSE(mClient.Get(mServer.Url("/api/huge"), mTree, {}));
    EXPECT_TRUE(log.Has("Response too large"));
    EXPECT_NE(mClient.GetResult(), Result::kConnectionError);

    // Up to the limit the body is read (here it is blank, so not JSON).
    EXPECT_FALSE(mClient.Get(mServer.Url("/api/limit"), mTree, {}));
    EXPECT_EQ(mClient.GetResult(), Result::kComplete);

    mServer.SetScenario(R"({"faults": [{"path": "/api/huge", "no_content_length": true}],
                           "routes": {"/api/huge": {"body_size": 5000000}}})");
    EXPECT_FALSE(mClient.Get(mServer.Url("/api/huge"), mTree, {}));
    EXPECT_EQ(mClient.GetResult(), Result::kDataError);
}

TEST_F(ResourceClientTest, NoServerIsAConnectionError)
{
    EXPECT_FALSE(mClient.Get("http://127.0.0.1:1/api/x", mTree, {}));
    EXPECT_EQ(mClient.GetResult(), Result::kConnectionError);
}

} // namespace HttpClient_test
} // namespace
