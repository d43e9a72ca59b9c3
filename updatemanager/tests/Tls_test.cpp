/*
 * Runs the HTTP client and the update manager against a local HTTPS server with certificates made
 * for the run. A global test environment creates the certificates, points the process at them and
 * sets up TLS once. The tests then start servers with a good or a bad certificate and look at the
 * answer, the log and the requests the server saw. They read the environment's static folders, so
 * it must be registered before they run.
 */
#include "updatemanager/src/UpdateManager.h"
#include "updatemanager/src/resources/HttpClient.h"
#include "updatemanager/src/resources/SSLContextInitializer.h"

#include "updatemanager/tests/FixtureServer.h"
#include "updatemanager/tests/LogCapture.h"

#include <Poco/Net/SSLManager.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {
namespace Tls_test {

namespace UM = Corvane::UpdateManager;
using updatertest::FixtureServer;
using updatertest::LogCapture;

namespace {

// Made before anything else of the process: the certificates, a fresh HOME and temporary folder
// (to show that the TLS set-up writes no file), trust in the test CA through the standard
// variable of the TLS library, then the process-wide set-up.
class TlsEnvironment : public ::testing::Environment
{
public:
    // The variables are set before the TLS set-up, so that it meets the test's values. The
    // certificates have a folder of their own, outside the two folders that are later searched for
    // stray ones.
    void SetUp() override
    {
        sPki = std::make_unique<testsupport::TempDir>();
        updatertest::MakeTestPki(sPki->Path());
        sHome = std::make_unique<testsupport::TempDir>();
        sTemp = std::make_unique<testsupport::TempDir>();
        setenv("HOME", sHome->Path().c_str(), 1);
        setenv("TMPDIR", sTemp->Path().c_str(), 1);
        setenv("SSL_CERT_FILE", (*sPki / "test-ca.pem").c_str(), 1);
        sInitializer = std::make_unique<Poco::Corvane::SSLContextInitializer>();
    }
    // Undoes the set-up in reverse: TLS goes first, while the folders still exist. Releasing them
    // here leaves nothing to static destruction, whose order between source files is not fixed.
    void TearDown() override
    {
        sInitializer.reset();
        sTemp.reset();
        sHome.reset();
        sPki.reset();
    }

    static std::unique_ptr<testsupport::TempDir> sPki;
    static std::unique_ptr<testsupport::TempDir> sHome;
    static std::unique_ptr<testsupport::TempDir> sTemp;
    static std::unique_ptr<Poco::Corvane::SSLContextInitializer> sInitializer;
};

std::unique_ptr<testsupport::TempDir> TlsEnvironment::sPki;
std::unique_ptr<testsupport::TempDir> TlsEnvironment::sHome;
std::unique_ptr<testsupport::TempDir> TlsEnvironment::sTemp;
std::unique_ptr<Poco::Corvane::SSLContextInitializer> TlsEnvironment::sInitializer;

// The initialiser registers the environment before the tests run. GoogleTest owns and deletes the
// object, so this pointer must not be deleted.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TlsEnvironment);

// The name picks a pair of files: "server" gives server.pem and server.key.
FixtureServer::STls Certificate(const std::string& inName)
{
    return {*TlsEnvironment::sPki / (inName + ".pem"), *TlsEnvironment::sPki / (inName + ".key")};
}

// Searches the content of regular files at any depth, so a certificate under an unexpected name is
// found too. A missing folder makes the iterator throw.
bool HoldsCertificate(const std::filesystem::path& inFolder)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(inFolder))
    {
        if (!entry.is_regular_file())
            continue;
        if (updatertest::ReadFile(entry.path().string()).find("-----BEGIN CERTIFICATE-----") != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

TEST(Tls, TrustedServer)
{
    FixtureServer server(Certificate("server"));
    server.SetScenario(R"({"routes": {"/api/x": {"json": {"ok": "yes"}}}})");
    UM::HttpResourceClient client;
    boost::property_tree::ptree tree;
    ASSERT_TRUE(client.Get(server.Url("/api/x"), tree, {}));
    EXPECT_EQ(tree.get<std::string>("ok"), "yes");
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(Tls, RefusedServersFailBeforeAnyRequest)
{
    const struct
    {
        const char* mCertificate;
        const char* mLogged;
    } cases[] = {
        {"unrelated", "Certificate rejected: "},
        {"expired", "Certificate rejected: "},
        {"wrong-name", "Error connecting to "},
    };
    for (const auto& c : cases)
    {
        // The route would answer normally, so a failure comes from the certificate. Log and server
        // are new in each pass, so their lines and requests belong to one case.
        LogCapture log;
        FixtureServer server(Certificate(c.mCertificate));
        server.SetScenario(R"({"routes": {"/api/x": {"json": {"ok": "yes"}}}})");
        UM::HttpResourceClient client;
        boost::property_tree::ptree tree;
        EXPECT_FALSE(client.Get(server.Url("/api/x"), tree, {})) << c.mCertificate;
        EXPECT_EQ(client.GetResult(), UM::HttpClient::Result::kConnectionError) << c.mCertificate;
        EXPECT_TRUE(log.Has(c.mLogged)) << c.mCertificate << "\n" << log.Text();
        EXPECT_TRUE(log.Has("Error connecting to https://localhost:")) << c.mCertificate;
        // An empty list shows that the connection broke off before the HTTP request reached the
        // server.
        EXPECT_TRUE(server.Requests().empty()) << c.mCertificate;
    }
}

TEST(Tls, NoCertificateFileIsWritten)
{
    // A second set-up finds the first and changes nothing.
    const auto context = Poco::Net::SSLManager::instance().defaultClientContext();
    Poco::Corvane::SSLContextInitializer again;
    // The smart pointers compare by address, so an equal but newly built context would fail here.
    EXPECT_EQ(Poco::Net::SSLManager::instance().defaultClientContext(), context);

    EXPECT_FALSE(HoldsCertificate(TlsEnvironment::sTemp->Path()));
    EXPECT_FALSE(HoldsCertificate(TlsEnvironment::sHome->Path()));
}

TEST(Tls, InstallerLinksReadOverHttpsMustBeHttps)
{
    // The manager asks for the three products in one request, with the SKUs joined by semicolons
    // in the path. A has a plain http link, B has no scheme and C has https, so C alone keeps its
    // link. No download is started, so c.zip need not exist.
    FixtureServer server(Certificate("server"));
    server.SetScenario(R"({"routes": {"/api/resources/soft/A;B;C/linux/latest": {"json": {"resources": [
        {"product_sku": "A", "permalink": "http://127.0.0.1/dl/a.zip", "version": "2.0", "resources_site_link": "x"},
        {"product_sku": "B", "permalink": "downloads.example/b.zip", "version": "2.0", "resources_site_link": "x"},
        {"product_sku": "C", "permalink": "https://localhost/dl/c.zip", "version": "2.0", "resources_site_link": "x"}
    ]}}}})");
    LogCapture log;
    UM::UpdateManager manager("", server.BaseUrl(), UM::UpdateManager::kNativePlatform,
                              UM::UpdateManager::DownloadMode::kParallel);
    manager.ProcessProductInfo({UM::LocalProduct("A", "soft", "A", "1.0"), UM::LocalProduct("B", "soft", "B", "1.0"),
                                UM::LocalProduct("C", "soft", "C", "1.0")});
    EXPECT_EQ(manager.GetProduct("A", "soft").mDescription.mDownloadUrl, "");
    EXPECT_EQ(manager.GetProduct("B", "soft").mDescription.mDownloadUrl, "");
    EXPECT_EQ(manager.GetProduct("C", "soft").mDescription.mDownloadUrl, "https://localhost/dl/c.zip");
    EXPECT_EQ(manager.GetProduct("C", "soft").mDescription.mLatestVersion, "2.0");
    EXPECT_EQ(log.Sink().LinesContaining("not https in an answer read over https").size(), 2u) << log.Text();
}

} // namespace Tls_test
} // namespace
