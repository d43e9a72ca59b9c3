/*
 * Writes and reads preset records as blank-separated text tokens, a string being its length, one
 * blank and its raw bytes. TextOArchive emits the header on construction and checks the stream
 * again only in Finish, so Finish has to follow the last Save. TextIArchive checks the header on
 * construction, then parses each number from a token supplied by NextToken. Tokens carry neither
 * names nor types, so loads must follow the order of the saves; input that does not fit ends in a
 * PresetArchiveException.
 */
#include "jucecorvanelib/src/Preset/PresetArchive.h"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

using EKind = PresetArchiveException::EKind;

// Longer tokens than any number the format holds are malformed input, not a reason to buffer more.
constexpr std::size_t kMaxTokenLength = 64;
// Strings are read in pieces, so that a length in the input never sizes an allocation by itself.
constexpr std::size_t kStringPiece = 64 * 1024;

// A fixed set, where std::isspace would follow the C locale. It takes an int because the stream
// buffer returns one.
bool IsBlank(int inChar)
{
    return inChar == ' ' || inChar == '\n' || inChar == '\t' || inChar == '\r' || inChar == '\v' || inChar == '\f';
}

[[noreturn]] void Malformed(const std::string& inWhat)
{
    throw PresetArchiveException(EKind::kMalformed, "invalid preset archive: " + inWhat);
}

[[noreturn]] void InputError()
{
    throw PresetArchiveException(EKind::kInputStreamError, "input stream error");
}

} // namespace

// ---- writing

TextOArchive::TextOArchive(std::ostream& ioStream) : mStream(ioStream)
{
    if (!mStream)
        throw PresetArchiveException(EKind::kOutputStreamError, "output stream error");
    // Written as text, never through the stream's locale.
    mStream << std::to_string(std::strlen(kArchiveSignature)) << ' ' << kArchiveSignature << ' '
            << std::to_string(kArchiveLibraryVersion);
}

void TextOArchive::Finish()
{
    mStream << '\n';
    // Flushed before the check, so that a failure to write out buffered bytes is noticed too.
    mStream.flush();
    if (!mStream)
        throw PresetArchiveException(EKind::kOutputStreamError, "output stream error");
}

// The blank goes in front, so the header needs none after it and Finish can end the line right
// behind the last token.
void TextOArchive::Token(const std::string& inText)
{
    mStream << ' ' << inText;
}

void TextOArchive::Save(std::int32_t inValue)
{
    Token(std::to_string(inValue));
}

void TextOArchive::Save(std::uint64_t inValue)
{
    Token(std::to_string(inValue));
}

void TextOArchive::Save(bool inValue)
{
    Token(inValue ? "1" : "0");
}

void TextOArchive::Save(std::uint8_t inValue)
{
    Token(std::to_string(static_cast<unsigned>(inValue)));
}

void TextOArchive::Save(float inValue)
{
    // "%.8g" without the locale: a comma-decimal host locale must not change the bytes.
    std::array<char, 64> text{};
    // Eight significant digits without trailing zeros: one third becomes 0.33333334. Such text
    // stays far below 64 characters, so the buffer cannot run out.
    const auto result = std::to_chars(text.data(), text.data() + text.size(), inValue, std::chars_format::general, 8);
    Token(std::string(text.data(), result.ptr));
}

void TextOArchive::Save(const std::string& inValue)
{
    // The length counts bytes, which lets the text hold blanks or line breaks: "ab c" is written
    // as 4, a blank and those four bytes.
    Token(std::to_string(inValue.size()));
    mStream << ' ';
    mStream.write(inValue.data(), static_cast<std::streamsize>(inValue.size()));
}

// LoadCount reads this pair back; the element version has to follow the count even for an empty
// list.
void TextOArchive::SaveCount(std::size_t inCount, unsigned inElementVersion)
{
    Token(std::to_string(inCount));
    Token(std::to_string(inElementVersion));
}

// ---- reading

TextIArchive::TextIArchive(std::istream& ioStream) : mStream(ioStream)
{
    const std::string size = NextToken();
    std::string signature;
    // Compared as text with the one accepted length, so the number in the input never sizes the
    // buffer.
    if (size == std::to_string(std::strlen(kArchiveSignature)))
    {
        mStream.get();
        signature.resize(std::strlen(kArchiveSignature));
        // A short read leaves the stream failed; the signature is then cleared and reported as
        // invalid, not as an input error.
        mStream.read(signature.data(), static_cast<std::streamsize>(signature.size()));
        if (!mStream)
            signature.clear();
    }
    if (signature != kArchiveSignature)
        throw PresetArchiveException(EKind::kInvalidSignature, "invalid signature");
    const std::uint64_t version = NextUnsigned(std::numeric_limits<std::uint32_t>::max());
    if (version > kArchiveLibraryVersion)
        throw PresetArchiveException(EKind::kUnsupportedVersion, "unsupported version");
    // Older versions are accepted, and LoadCount depends on this number to know whether an element
    // version follows.
    mLibraryVersion = static_cast<unsigned>(version);
}

std::string TextIArchive::NextToken()
{
    std::streambuf* buffer = mStream.rdbuf();
    if (!mStream || !buffer)
        InputError();
    // sgetc only peeks. The blank that ends a token therefore stays in the buffer, where the
    // string Load and the constructor each consume it as the separator before raw bytes.
    int next = buffer->sgetc();
    while (next != std::char_traits<char>::eof() && IsBlank(next))
        next = buffer->snextc();
    std::string token;
    while (next != std::char_traits<char>::eof() && !IsBlank(next))
    {
        if (token.size() == kMaxTokenLength)
            Malformed("token too long");
        token.push_back(static_cast<char>(next));
        next = buffer->snextc();
    }
    if (token.empty())
    {
        // Reading through the buffer does not update the stream's state, so the end of input is
        // recorded by hand.
        mStream.setstate(std::ios::eofbit | std::ios::failbit);
        InputError();
    }
    return token;
}

std::uint64_t TextIArchive::NextUnsigned(std::uint64_t inMax)
{
    const std::string token = NextToken();
    std::uint64_t value = 0;
    // The whole token must be digits: "12x" stops early, "-1" does not parse, and a value beyond
    // 64 bits sets ec. Narrower types are bounded by inMax, so 256 is refused for a byte.
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc() || result.ptr != token.data() + token.size() || value > inMax)
        Malformed("bad number \"" + token + "\"");
    return value;
}

void TextIArchive::Load(std::int32_t& outValue)
{
    const std::string token = NextToken();
    std::int32_t value = 0;
    // Parsing straight into 32 bits makes 2147483648 an error instead of a wrapped value.
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc() || result.ptr != token.data() + token.size())
        Malformed("bad integer \"" + token + "\"");
    outValue = value;
}

void TextIArchive::Load(std::uint64_t& outValue)
{
    outValue = NextUnsigned(std::numeric_limits<std::uint64_t>::max());
}

void TextIArchive::Load(bool& outValue)
{
    // The limit of 1 refuses every number but 0 and 1.
    outValue = NextUnsigned(1) == 1;
}

void TextIArchive::Load(std::uint8_t& outValue)
{
    outValue = static_cast<std::uint8_t>(NextUnsigned(255));
}

void TextIArchive::Load(float& outValue)
{
    // Accepts every token the writer produces, "nan" and "inf" included.
    const std::string token = NextToken();
    float value = 0.0f;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc() || result.ptr != token.data() + token.size())
        Malformed("bad float \"" + token + "\"");
    outValue = value;
}

void TextIArchive::Load(std::string& outValue)
{
    const std::uint64_t size = NextUnsigned(std::numeric_limits<std::uint64_t>::max());
    // The one separator between the length and the bytes.
    if (mStream.get() == std::char_traits<char>::eof())
        InputError();
    std::string value;
    std::uint64_t left = size;
    while (left > 0)
    {
        // 100000 bytes arrive as 65536 and then 34464. A huge false length fails at the first
        // piece the input cannot fill, having grown the string by no more than that piece.
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, kStringPiece));
        const std::size_t at = value.size();
        value.resize(at + piece);
        mStream.read(value.data() + at, static_cast<std::streamsize>(piece));
        if (static_cast<std::size_t>(mStream.gcount()) != piece)
            InputError();
        left -= piece;
    }
    // Assigned only when complete, so a failed read leaves the caller's string as it was.
    outValue = std::move(value);
}

// ReadPreamble calls this at a type's first occurrence and remembers the version for later ones.
// The writer's tracking flag is 0, and a 1 is refused.
unsigned TextIArchive::ReadClassPreamble()
{
    bool tracked = false;
    Load(tracked);
    if (tracked)
        Malformed("tracked objects are not supported");
    return static_cast<unsigned>(NextUnsigned(std::numeric_limits<std::uint32_t>::max()));
}

std::uint64_t TextIArchive::LoadCount()
{
    const std::uint64_t count = NextUnsigned(std::numeric_limits<std::uint64_t>::max());
    // Compared before subtracting, as the unsigned budget would otherwise wrap. It is shared by
    // all lists of the archive: after one of 60000 elements, 5536 remain and a list of 6000 is
    // refused.
    if (count > mElementsLeft)
        Malformed("more than " + std::to_string(kMaxArchiveElements) + " list elements");
    mElementsLeft -= count;
    // Archives of library versions up to 3 have no element version.
    if (mLibraryVersion > 3)
        NextUnsigned(std::numeric_limits<std::uint32_t>::max());
    // The element version, where present, has been read and dropped, leaving the stream at the
    // first element.
    return count;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
