/*
 * Pins the byte format of the portable binary archives and checks that the reader accepts it and
 * refuses damaged input. SaveBody turns a value into bytes without the header, while Header and
 * LoadFrom go the other way, from hand-written bytes to a value. The header comes from a golden
 * file, so a change in the writer's header shows up as a difference from stored bytes.
 * LoadErrorCode reduces a failed load to its exception code for the fault tests.
 */
#include "basictools/serialization/portable_binary_iarchive.h"
#include "basictools/serialization/portable_binary_oarchive.h"

#include <gtest/gtest.h>

#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace PortableBinaryArchive_test {

namespace {

using boost::archive::archive_exception;
using boost::archive::portable_binary_iarchive;
using boost::archive::portable_binary_iarchive_exception;
using boost::archive::portable_binary_oarchive;
using boost::archive::portable_binary_oarchive_exception;
using Bytes = std::vector<unsigned char>;

// The parts are a two-byte length (0x01, 0x16), the 22 characters "serialization::archive", a size
// byte with the version at offset 25, and the flags byte at offset 26.
constexpr std::size_t kHeaderSize = 27;

// Finds the data folder through __FILE__, so the source tree must still be where it was at compile
// time. A missing file records a failure and yields an empty string; ASSERT cannot be used in a
// function that returns a value.
std::string GoldenFile(const std::string& inName)
{
    const auto path = std::filesystem::path(__FILE__).parent_path() / "data" / inName;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string ToString(const Bytes& inBytes)
{
    return std::string(inBytes.begin(), inBytes.end());
}

// Builds a header with a chosen version and flags by patching the golden bytes. The version must
// stay within one byte and above zero, because the size byte in front of it is left at 1.
std::string Header(unsigned char inVersion = 10, unsigned char inFlagsByte = 0)
{
    std::string header = GoldenFile("portable_binary_header.bin");
    header.at(25) = static_cast<char>(inVersion); // a missing file fails the test, not the process
    header.at(26) = static_cast<char>(inFlagsByte);
    return header;
}

// Returns only what the value itself adds to the stream. The flags must leave the header on, since
// a fixed 27 bytes are cut from the front.
template <class T>
Bytes SaveBody(const T& inValue, unsigned int inFlags = 0)
{
    std::ostringstream stream;
    {
        // The inner scope destroys the archive before the text is read, so that everything it
        // buffered has reached the stream.
        portable_binary_oarchive archive(stream, inFlags);
        archive << inValue;
    }
    const std::string text = stream.str();
    return Bytes(text.begin() + kHeaderSize, text.end());
}

// Expects a complete archive, header included. Header faults throw while the archive is
// constructed, before the value is touched, and exceptions pass through to the caller.
template <class T>
T LoadFrom(const std::string& inBytes)
{
    std::istringstream stream(inBytes);
    portable_binary_iarchive archive(stream);
    T value{};
    archive >> value;
    return value;
}

// Catches the base class archive_exception, so the portable archive's own exception type is
// covered too. If nothing is thrown, the failure is recorded here and the returned code matches
// none of the expected ones.
archive_exception::exception_code LoadErrorCode(const std::string& inBytes)
{
    try
    {
        LoadFrom<std::int32_t>(inBytes);
    }
    catch (const archive_exception& e)
    {
        return e.code;
    }
    ADD_FAILURE() << "no exception";
    return archive_exception::no_exception;
}

TEST(PortableBinaryArchiveTest, EmptyArchiveIsTheHeader)
{
    std::ostringstream stream;
    {
        portable_binary_oarchive archive(stream);
    }
    EXPECT_EQ(stream.str(), GoldenFile("portable_binary_header.bin"));
    // Ties the constant to the real header; SaveBody and the offsets used below depend on it.
    ASSERT_EQ(stream.str().size(), kHeaderSize);
}

TEST(PortableBinaryArchiveTest, NoHeaderFlagWritesOnlyTheFlagsByte)
{
    std::ostringstream stream;
    {
        portable_binary_oarchive archive(stream, boost::archive::no_header);
    }
    // The flags byte stays even without signature and version, and its zero value shows that
    // no_header itself is not stored.
    EXPECT_EQ(stream.str(), std::string(1, '\0'));
}

// Pairs a value with its encoding: a signed count of magnitude bytes, then the magnitude with the
// lowest byte first. For -65536 the magnitude 0x10000 takes three bytes, so the count is -3
// (0xFD), followed by 00 00 01. Zero has no magnitude bytes at all.
struct SIntegerCase
{
    std::int64_t value;
    Bytes bytes;
};

// Every size class from 0 to 8 bytes, both signs.
const SIntegerCase kInt64Cases[] = {
    {0, {0x00}},
    {1, {0x01, 0x01}},
    {16, {0x01, 0x10}},
    {255, {0x01, 0xFF}},
    {256, {0x02, 0x00, 0x01}},
    {65535, {0x02, 0xFF, 0xFF}},
    {65536, {0x03, 0x00, 0x00, 0x01}},
    {0x1000000, {0x04, 0x00, 0x00, 0x00, 0x01}},
    {0x100000000LL, {0x05, 0x00, 0x00, 0x00, 0x00, 0x01}},
    {0x10000000000LL, {0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}},
    {0x1000000000000LL, {0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}},
    {0x0102030405060708LL, {0x08, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
    {std::numeric_limits<std::int64_t>::max(), {0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    {-1, {0xFF, 0x01}},
    {-129, {0xFF, 0x81}},
    {-256, {0xFE, 0x00, 0x01}},
    {-65536, {0xFD, 0x00, 0x00, 0x01}},
    {-0x1000000, {0xFC, 0x00, 0x00, 0x00, 0x01}},
    {-0x100000000LL, {0xFB, 0x00, 0x00, 0x00, 0x00, 0x01}},
    {-0x10000000000LL, {0xFA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}},
    {-0x1000000000000LL, {0xF9, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}},
    {-std::numeric_limits<std::int64_t>::max(), {0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
};

TEST(PortableBinaryArchiveTest, Int64EncodingAndRoundTrip)
{
    for (const SIntegerCase& c : kInt64Cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SaveBody(c.value), c.bytes);
        // Loads the hand-written bytes rather than saved ones, so that matching mistakes in writer
        // and reader cannot cancel out.
        EXPECT_EQ(LoadFrom<std::int64_t>(Header() + ToString(c.bytes)), c.value);
    }
}

TEST(PortableBinaryArchiveTest, NarrowFieldsAreExtendedBeforeWriting)
{
    // Signed fields are sign-extended, unsigned ones zero-extended: the width never shows.
    EXPECT_EQ(SaveBody(std::int32_t{-1}), (Bytes{0xFF, 0x01}));
    EXPECT_EQ(SaveBody(std::int16_t{-1}), (Bytes{0xFF, 0x01}));
    // The same 32 bits as int32 -1, yet four magnitude bytes are written because the value is
    // positive.
    EXPECT_EQ(SaveBody(std::uint32_t{0xFFFFFFFF}), (Bytes{0x04, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(SaveBody(std::uint16_t{0xFFFF}), (Bytes{0x02, 0xFF, 0xFF}));
    // The magnitude 0x80000000 needs four bytes, hence the count -4 (0xFC).
    EXPECT_EQ(SaveBody(std::numeric_limits<std::int32_t>::min()), (Bytes{0xFC, 0x00, 0x00, 0x00, 0x80}));
    EXPECT_EQ(SaveBody(true), (Bytes{0x01, 0x01}));

    EXPECT_EQ(LoadFrom<std::int32_t>(Header() + ToString({0xFF, 0x01})), -1);
    EXPECT_EQ(LoadFrom<std::uint32_t>(Header() + ToString({0x04, 0xFF, 0xFF, 0xFF, 0xFF})), 0xFFFFFFFFu);
    // As a positive number this magnitude would not fit an int32; it is valid only together with
    // the negative count.
    EXPECT_EQ(LoadFrom<std::int32_t>(Header() + ToString({0xFC, 0x00, 0x00, 0x00, 0x80})),
              std::numeric_limits<std::int32_t>::min());
}

TEST(PortableBinaryArchiveTest, CharactersAndStringsAreRawBytes)
{
    // Single characters carry no size byte, unlike bool and the integers.
    EXPECT_EQ(SaveBody('A'), (Bytes{'A'}));
    EXPECT_EQ(SaveBody(static_cast<unsigned char>(0xFE)), (Bytes{0xFE}));
    EXPECT_EQ(SaveBody(std::string("ab")), (Bytes{0x01, 0x02, 'a', 'b'}));
    EXPECT_EQ(SaveBody(std::string()), (Bytes{0x00}));

    const std::string longText(300, 'x');
    const Bytes saved = SaveBody(longText);
    ASSERT_EQ(saved.size(), 3u + 300u);
    // The length 300 is 0x012C, written as a portable integer: two bytes, 2C then 01. The
    // characters follow unchanged.
    EXPECT_EQ((Bytes{saved[0], saved[1], saved[2]}), (Bytes{0x02, 0x2C, 0x01}));
    EXPECT_EQ(LoadFrom<std::string>(Header() + ToString(saved)), longText);
}

TEST(PortableBinaryArchiveTest, BigEndianFlagReversesIntegerBytes)
{
    std::ostringstream stream;
    {
        portable_binary_oarchive archive(stream, boost::archive::portable_binary::kBigEndianFlag);
        archive << std::int32_t{256} << std::int32_t{-65536};
    }
    // Only the magnitude bytes are reversed; the size byte still comes first. 256 becomes 02 01 00
    // instead of 02 00 01.
    EXPECT_EQ(stream.str(), Header(10, 0x40) + ToString({0x02, 0x01, 0x00, 0xFD, 0x01, 0x00, 0x00}));

    // The reader takes the byte order from the stored flags byte alone.
    std::istringstream input(stream.str());
    portable_binary_iarchive archive(input);
    std::int32_t first = 0;
    std::int32_t second = 0;
    archive >> first >> second;
    EXPECT_EQ(first, 256);
    EXPECT_EQ(second, -65536);
}

TEST(PortableBinaryArchiveTest, BothByteOrdersAreRefusedBeforeWriting)
{
    std::ostringstream stream;
    try
    {
        portable_binary_oarchive archive(stream, boost::archive::portable_binary::kEndianFlagMask);
        FAIL() << "no exception";
    }
    catch (const portable_binary_oarchive_exception& e)
    {
        EXPECT_STREQ(e.what(), "cannot be both big and little endian");
    }
    // An empty stream proves that the flags are checked before the first header byte goes out.
    EXPECT_TRUE(stream.str().empty());
}

TEST(PortableBinaryArchiveTest, IntegerWiderThanItsFieldIsRefused)
{
    // Five magnitude bytes for a 32-bit field, positive and negative.
    for (const unsigned char sizeByte : {0x05, 0xFB})
    {
        // The size bytes mean +5 and -5. The magnitude itself is just 1, so the refusal rests on
        // the byte count and not on the value.
        const std::string bytes = Header() + ToString({sizeByte, 0x01, 0x00, 0x00, 0x00, 0x00});
        try
        {
            LoadFrom<std::int32_t>(bytes);
            FAIL() << "no exception";
        }
        catch (const portable_binary_iarchive_exception& e)
        {
            EXPECT_STREQ(e.what(), "integer cannot be represented");
        }
    }
    EXPECT_THROW(LoadFrom<std::int16_t>(Header() + ToString({0x03, 0x01, 0x01, 0x01})),
                 portable_binary_iarchive_exception);
}

TEST(PortableBinaryArchiveTest, HeaderAndStreamFaults)
{
    EXPECT_EQ(LoadErrorCode(""), archive_exception::input_stream_error);
    EXPECT_EQ(LoadErrorCode(Header().substr(0, 10)), archive_exception::input_stream_error);
    // The size byte promises two bytes but one follows. In the next case 0x80 is a count of -128
    // with nothing behind it.
    EXPECT_EQ(LoadErrorCode(Header() + ToString({0x02, 0x01})), archive_exception::input_stream_error);
    EXPECT_EQ(LoadErrorCode(Header() + ToString({0x80})), archive_exception::input_stream_error);

    std::string wrongSignature = Header();
    // The signature text starts at offset 2, after its length, so this damages a character and
    // leaves the length intact.
    wrongSignature[5] = 'X';
    EXPECT_EQ(LoadErrorCode(wrongSignature + ToString({0x00})), archive_exception::invalid_signature);
    EXPECT_EQ(LoadErrorCode(Header(11) + ToString({0x00})), archive_exception::unsupported_version);
}

TEST(PortableBinaryArchiveTest, CorruptStringLengthFailsAtTheEndOfTheStream)
{
    // A length of 2^56 must not be reserved up front: the read stops where the bytes stop.
    const std::string bytes = Header() + ToString({0x08, 0, 0, 0, 0, 0, 0, 0, 0x01}) + "abc";
    try
    {
        LoadFrom<std::string>(bytes);
        FAIL() << "no exception";
    }
    catch (const archive_exception& e)
    {
        EXPECT_EQ(e.code, archive_exception::input_stream_error);
    }

    // The same for the signature itself.
    const std::string badSignature = ToString({0x08, 0, 0, 0, 0, 0, 0, 0xFF, 0x7F}) + "serialization::archive";
    // The length reads as 0x7FFF000000000000 while the characters behind it are the correct
    // signature, so the length alone causes the failure.
    EXPECT_EQ(LoadErrorCode(badSignature), archive_exception::input_stream_error);
}

TEST(PortableBinaryArchiveTest, ClassNamesOf128CharactersAreRefused)
{
    // Hand-builds a class name as a one-byte length plus characters, so inLength must lie between
    // 1 and 255. The longest accepted name, 127 characters, leaves room for the terminator in the
    // buffer.
    const auto loadName = [](std::size_t inLength) {
        const std::string bytes = Header() + ToString({0x01, static_cast<unsigned char>(inLength)}) +
                                  std::string(inLength, 'n');
        std::istringstream stream(bytes);
        portable_binary_iarchive archive(stream);
        char buffer[BOOST_SERIALIZATION_MAX_KEY_SIZE] = {};
        boost::archive::class_name_type name(buffer);
        archive >> name;
        return std::string(buffer);
    };
    EXPECT_EQ(loadName(127), std::string(127, 'n'));
    try
    {
        loadName(128);
        FAIL() << "no exception";
    }
    catch (const archive_exception& e)
    {
        EXPECT_EQ(e.code, archive_exception::invalid_class_name);
    }
}

TEST(PortableBinaryArchiveTest, OlderLibraryVersionStillReadsItemVersions)
{
    const std::vector<std::int32_t> values = {5, -7, 70000};
    std::ostringstream stream;
    {
        portable_binary_oarchive archive(stream);
        archive << values;
    }
    std::string bytes = stream.str();
    // Count, item version 0, then every element as a portable integer.
    EXPECT_EQ(bytes.substr(kHeaderSize),
              ToString({0x01, 0x03, 0x00, 0x01, 0x05, 0xFF, 0x07, 0x03, 0x70, 0x11, 0x01}));
    ASSERT_EQ(static_cast<unsigned char>(bytes[25]), 10);
    // Makes the archive claim library version 3. A reader that skipped the item version for it
    // would take the 0x00 as the first element and return 0, 5, -7.
    bytes[25] = 3;
    EXPECT_EQ(LoadFrom<std::vector<std::int32_t>>(bytes), values);
}

TEST(PortableBinaryArchiveTest, FlushesAndRestoresTheStreamLocale)
{
    std::ostringstream stream;
    const std::locale before = stream.rdbuf()->getloc();
    {
        portable_binary_oarchive archive(stream);
        archive << std::int32_t{1};
        // The archive swaps in a locale with a null code conversion while it lives; its destructor
        // must put the old one back, as checked after the scope.
        EXPECT_TRUE(std::has_facet<boost::archive::codecvt_null<char>>(stream.rdbuf()->getloc()));
    }
    EXPECT_TRUE(stream.rdbuf()->getloc() == before);
    EXPECT_EQ(stream.str().size(), kHeaderSize + 2);
}

} // namespace

} // namespace PortableBinaryArchive_test
} // namespace
