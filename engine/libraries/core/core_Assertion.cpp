#include "engine/libraries/core/core_Assertion.h"

#include <atomic>
#include <cstring>
#include <unistd.h>

namespace core
{

namespace
{

const char kAlertTitle[] = "Serious error";
const char kGeneralBody[] = "A serious error occured, and the program is probably going to crash.\n"
                            "We apologize for the inconvenience and encourage you to report this to our "
                            "tech support.";

std::atomic<AssertionSink*> gSink{nullptr};

// Sites already shown, as hashes of file and line; open addressing without locks so that a
// report on the audio thread never waits.
constexpr int kMaxSites = 512;
std::atomic<std::uint64_t> gShownSites[kMaxSites];

std::uint64_t siteHash(const std::string& inFile, int inLine)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : inFile)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    hash = (hash ^ static_cast<std::uint32_t>(inLine)) * 1099511628211ull;
    return hash == 0 ? 1 : hash;
}

bool isFirstReportOfSite(std::uint64_t inHash)
{
    for (int probe = 0; probe < kMaxSites; ++probe)
    {
        std::atomic<std::uint64_t>& slot = gShownSites[(inHash + probe) % kMaxSites];
        std::uint64_t seen = slot.load(std::memory_order_acquire);
        if (seen == inHash)
            return false;
        if (seen == 0)
        {
            if (slot.compare_exchange_strong(seen, inHash, std::memory_order_acq_rel))
                return true;
            if (seen == inHash)
                return false;
        }
    }
    // More distinct sites than slots: show it rather than lose it.
    return true;
}

void writeLine(std::string inLine)
{
    for (char& c : inLine)
        if (c == '\n')
            c = ' ';
    inLine += '\n';
    // One write call, so that lines of concurrent reports do not interleave; no stdio lock.
    const char* data = inLine.data();
    std::size_t left = inLine.size();
    while (left > 0)
    {
        const ssize_t written = ::write(STDERR_FILENO, data, left);
        if (written <= 0)
            return;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

} // namespace

std::string unscramble(const char* inText, const char* inKey)
{
    std::string text;
    if (inText == nullptr)
        return text;
    const std::size_t length = std::strlen(inText);
    text.resize(length);
    for (std::size_t i = 0; i < length; ++i)
        text[i] = inKey != nullptr ? static_cast<char>(inText[i] ^ inKey[i % kScrambleKeySize]) : inText[i];
    return text;
}

int showAlert(const AlertRequest& inRequest)
{
    writeLine(inRequest.mTitle + ": " + inRequest.mBody);
    return 1;
}

AssertionSink* setAssertionSink(AssertionSink* inSink)
{
    return gSink.exchange(inSink, std::memory_order_acq_rel);
}

int reportAssertion(int inSeverity, const char* inExpression, const char* inFile, int inLine, const char* inKey,
                    const std::string& inMessage)
{
    AssertionReport report;
    report.mSeverity = inSeverity;
    report.mExpression = unscramble(inExpression, inKey);
    report.mFile = unscramble(inFile, inKey);
    report.mLine = inLine;
    report.mMessage = inMessage;
    report.mAlert.mKind = 0;
    report.mAlert.mTitle = kAlertTitle;
    if (inSeverity == kSeverityDetailedAssertion)
        report.mAlert.mBody = "Assertion '" + report.mExpression + "' failed.\n" + inMessage;
    else
        report.mAlert.mBody = kGeneralBody;

    if (AssertionSink* sink = gSink.load(std::memory_order_acquire))
    {
        sink->onAssertion(report);
        return 0;
    }
    if (!isFirstReportOfSite(siteHash(report.mFile, inLine)))
        return 0;

    // The general body does not name the check; the log line does, so it can be traced.
    AlertRequest line = report.mAlert;
    if (inSeverity != kSeverityDetailedAssertion)
        line.mBody += " ['" + report.mExpression + "']";
    line.mBody += " (" + report.mFile + ":" + std::to_string(inLine) + ")";
    showAlert(line);
    return 0;
}

} // namespace core
