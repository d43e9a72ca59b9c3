#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <locale>
#include <sstream>
#include <string>

namespace core
{

constexpr int kSeverityAssertion = 2;         // design and buffer checks: general text
constexpr int kSeverityDetailedAssertion = 3; // engine preconditions: expression and message

constexpr int kScrambleKeySize = 32;
using ScrambleKey = std::array<char, kScrambleKeySize + 1>; // 32 bytes and a terminating zero

// A per-file key. Every byte has its high bit set, so XOR with ASCII text never yields a zero
// byte and a scrambled text stays a C string.
constexpr ScrambleKey makeScrambleKey(std::uint32_t inSeed)
{
    ScrambleKey key{};
    std::uint32_t state = inSeed;
    for (int i = 0; i < kScrambleKeySize; ++i)
    {
        state = state * 1664525u + 1013904223u;
        key[i] = static_cast<char>(0x80u | (state >> 24));
    }
    key[kScrambleKeySize] = 0;
    return key;
}

// A text XOR-ed byte-wise with a key (key byte i mod 32 for text byte i), built at compile time
// so that only the scrambled bytes lie in the library's data.
template <std::size_t N>
struct ScrambledText
{
    char mBytes[N];

    constexpr ScrambledText(const char (&inText)[N], const ScrambleKey& inKey) : mBytes{}
    {
        for (std::size_t i = 0; i + 1 < N; ++i)
            mBytes[i] = static_cast<char>(inText[i] ^ inKey[i % kScrambleKeySize]);
        mBytes[N - 1] = 0;
    }

    const char* text() const { return mBytes; }
};

// XOR with the key again (period 32); the inverse of ScrambledText.
std::string unscramble(const char* inText, const char* inKey);

// An alert for the user. Kind 0: a single "OK" button.
struct AlertRequest
{
    int mKind = 0;
    std::string mTitle;
    std::string mBody;
};

// Presents an alert without blocking: one line on standard error. Returns 1, as a dismissed
// "OK" alert does.
int showAlert(const AlertRequest& inRequest);

// One failed check, unscrambled.
struct AssertionReport
{
    int mSeverity = 0;
    std::string mExpression;
    std::string mFile;
    int mLine = 0;
    std::string mMessage;
    AlertRequest mAlert;
};

// Receives every report while installed (tests). Called on the reporting thread.
class AssertionSink
{
public:
    virtual ~AssertionSink() = default;
    virtual void onAssertion(const AssertionReport& inReport) = 0;
};

// Installs a sink (null restores the default presentation); returns the previous one.
AssertionSink* setAssertionSink(AssertionSink* inSink);

// Reports a failed check and returns 0; never throws of its own, never blocks, never stops the
// caller. inExpression and inFile are scrambled with inKey. Without a sink, each reporting site
// (file and line) is shown once per process.
int reportAssertion(int inSeverity, const char* inExpression, const char* inFile, int inLine,
                    const char* inKey, const std::string& inMessage);

// The text followed by the value in standard stream formatting.
template <std::size_t N, typename T>
std::string buildMessage(const char (&inText)[N], T inValue)
{
    std::ostringstream stream;
    // The "C" notation, whatever global locale the host set.
    stream.imbue(std::locale::classic());
    stream << inText << inValue;
    return stream.str();
}

} // namespace core

// Reports a failed check with its expression and file scrambled at compile time. inKey is a
// constexpr core::ScrambleKey, inFile and inExpression string literals (or constexpr arrays).
#define CORE_REPORT_ASSERTION(inSeverity, inKey, inFile, inLine, inExpression, inMessage)                 \
    do                                                                                                    \
    {                                                                                                     \
        static constexpr ::core::ScrambledText<sizeof(inExpression)> kScrambledExpression{inExpression,   \
                                                                                         inKey};          \
        static constexpr ::core::ScrambledText<sizeof(inFile)> kScrambledFile{inFile, inKey};             \
        ::core::reportAssertion(inSeverity, kScrambledExpression.text(), kScrambledFile.text(), inLine,   \
                                inKey.data(), inMessage);                                                 \
    } while (false)

// A failed design check of severity 2 without message, from a scope that names its key and file
// kReportKey and kSourceFile (a file's own constants, or template parameters of a shared design).
#define CORE_REPORT_DESIGN_CHECK(inLine, inExpression)                                                    \
    CORE_REPORT_ASSERTION(::core::kSeverityAssertion, kReportKey, kSourceFile, inLine, inExpression,      \
                          std::string())

// Reports the design check inExpression when inCondition does not hold.
#define CORE_CHECK_DESIGN(inCondition, inLine, inExpression)                                               \
    do                                                                                                    \
    {                                                                                                     \
        if (!(inCondition))                                                                               \
            CORE_REPORT_DESIGN_CHECK(inLine, inExpression);                                               \
    } while (false)
