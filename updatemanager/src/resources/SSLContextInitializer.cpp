/*
 * Installs the process-wide TLS client settings in Poco's SSLManager. The constructor registers
 * the two handlers first and then builds a verifying context with the built-in authorities added.
 * From then on the manager calls the handlers during handshakes: one supplies a passphrase, the
 * other logs a failed certificate and refuses it. A factory registered under
 * kPassphraseHandlerName marks the set-up as begun, so later instances return early.
 */
#include "updatemanager/src/resources/SSLContextInitializer.h"

#include "basictools/logger/CLog.h"
#include "updatemanager/src/resources/BuiltInCertificates.h"

#include <Poco/Crypto/X509Certificate.h>
#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/Exception.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/PrivateKeyFactory.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/Net/VerificationErrorArgs.h>
#include <Poco/Timestamp.h>

#include <sstream>

namespace Poco {
namespace Corvane {

namespace {

constexpr const char* kCategory = "web";
// OpenSSL notation: start from ALL, strike out anonymous Diffie-Hellman, low-strength, export and
// MD5 suites for good, then sort by key length.
constexpr const char* kCipherList = "ALL:!ADH:!LOW:!EXP:!MD5:@STRENGTH";
constexpr int kVerificationDepth = 9;

std::string HttpDate(const Poco::DateTime& inDate)
{
    return Poco::DateTimeFormatter::format(inDate, Poco::DateTimeFormat::HTTP_FORMAT);
}

} // namespace

MyEmptyPassphraseHandler::MyEmptyPassphraseHandler(bool inOnServerSide)
    : Poco::Net::PrivateKeyPassphraseHandler(inOnServerSide)
{
}

void MyEmptyPassphraseHandler::onPrivateKeyRequested(const void*, std::string& outPrivateKey)
{
    outPrivateKey.clear();
}

MyRejectCertificateHandler::MyRejectCertificateHandler(bool inOnServerSide)
    : Poco::Net::InvalidCertificateHandler(inOnServerSide)
{
}

void MyRejectCertificateHandler::onInvalidCertificate(const void*, Poco::Net::VerificationErrorArgs& ioError)
{
    const Poco::Net::X509Certificate& certificate = ioError.certificate();
    // Depth 0 is the server's own certificate and higher numbers are its issuers. The current time
    // stands beside the validity dates so that a wrong clock shows in the log.
    CSingleton<CLog>::getInstance()->buildLog(
        kCategory, kLogError, "Certificate rejected: ", ioError.errorMessage(), " (error ", ioError.errorNumber(),
        ", depth ", ioError.errorDepth(), "); issuer: ", certificate.issuerName(),
        "; subject: ", certificate.subjectName(), "; common name: ", certificate.commonName(),
        "; valid from: ", HttpDate(certificate.validFrom()), "; expires on: ", HttpDate(certificate.expiresOn()),
        "; now: ", HttpDate(Poco::DateTime(Poco::Timestamp())));
    ioError.setIgnoreError(false);
}

SSLContextInitializer::SSLContextInitializer()
{
    Poco::Net::SSLManager& manager = Poco::Net::SSLManager::instance();
    if (manager.privateKeyFactoryMgr().getFactory(kPassphraseHandlerName))
        return;

    // The argument false ties both handlers to the manager's client-side events.
    Poco::Net::SSLManager::PrivateKeyPassphraseHandlerPtr passphraseHandler(new MyEmptyPassphraseHandler(false));
    Poco::Net::SSLManager::InvalidCertificateHandlerPtr certificateHandler(new MyRejectCertificateHandler(false));
    manager.initializeClient(passphraseHandler, certificateHandler, nullptr);
    // The manager takes ownership of the factory. It is registered before the context is built, so
    // the set-up is attempted once even if the steps below throw.
    manager.privateKeyFactoryMgr().setFactory(kPassphraseHandlerName,
                                              new Poco::Net::PrivateKeyFactoryImpl<MyEmptyPassphraseHandler>());

    try
    {
        // Strict rather than relaxed: for a client both verify the server's chain, but relaxed
        // skips the host-name check for names that resolve to a loopback address.
        Poco::Net::Context::Ptr context(new Poco::Net::Context(Poco::Net::Context::CLIENT_USE, "", "", "",
                                                               Poco::Net::Context::VERIFY_STRICT, kVerificationDepth,
                                                               true, kCipherList));
        // The leading :: is needed: inside namespace Poco, plain Corvane would name Poco::Corvane.
        // A certificate that does not parse throws, and the context is then not installed, while
        // the handlers from the first call stay.
        for (const std::string& text : ::Corvane::UpdateManager::BuiltInCertificates())
        {
            std::istringstream stream(text);
            context->addCertificateAuthority(Poco::Crypto::X509Certificate(stream));
        }
        manager.initializeClient(passphraseHandler, certificateHandler, context);
    }
    catch (const Poco::Exception& error)
    {
        CSingleton<CLog>::getInstance()->buildLog(kCategory, kLogError, "TLS set-up failed: ", error.displayText());
    }
    catch (const std::exception& error)
    {
        CSingleton<CLog>::getInstance()->buildLog(kCategory, kLogError, "TLS set-up failed: ", error.what());
    }
}

// Leaves the handlers and context with the manager, where later sessions still use them.
SSLContextInitializer::~SSLContextInitializer() = default;

} // namespace Corvane
} // namespace Poco
