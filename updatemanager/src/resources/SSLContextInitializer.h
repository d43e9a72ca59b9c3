#pragma once

#include <Poco/Crypto/OpenSSLInitializer.h>
#include <Poco/Net/InvalidCertificateHandler.h>
#include <Poco/Net/PrivateKeyPassphraseHandler.h>

#include <string>

namespace Poco {
namespace Corvane {

// Answers an empty passphrase: the client has no private key.
class MyEmptyPassphraseHandler : public Poco::Net::PrivateKeyPassphraseHandler
{
public:
    explicit MyEmptyPassphraseHandler(bool inOnServerSide);
    void onPrivateKeyRequested(const void* inSender, std::string& outPrivateKey) override;
};

// Logs the certificate that failed verification and refuses it.
class MyRejectCertificateHandler : public Poco::Net::InvalidCertificateHandler
{
public:
    explicit MyRejectCertificateHandler(bool inOnServerSide);
    void onInvalidCertificate(const void* inSender, Poco::Net::VerificationErrorArgs& ioError) override;
};

// Sets up, once per process, the TLS client settings of every HTTPS session: the two handlers
// and a client context that trusts the system's certificate authorities plus the built-in ones.
class SSLContextInitializer : public Poco::Crypto::OpenSSLInitializer
{
public:
    static constexpr const char* kPassphraseHandlerName = "MyEmptyPassphraseHandler";

    SSLContextInitializer();
    ~SSLContextInitializer();
};

} // namespace Corvane
} // namespace Poco
