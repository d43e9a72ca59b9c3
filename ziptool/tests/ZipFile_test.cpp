/*
 * Checks ZipFile by comparing written bytes with fixture archives, read-back entries with what was
 * put in, and refusals with their message or log line. Helpers wrap its stream interface in
 * strings, so a test can take a good archive, patch header fields with Put16 and Put32 and pass
 * the result to ReadError. That goes through ReadFromString and MessageOf, which turns a
 * CException into its text. Tests built on ZipFileTest send the log to a sink of their own, where
 * Logged counts lines. The patch offsets rest on the layout constants of one_entry.zip, so that
 * fixture and the constants must change together.
 */
#include "ziptool/src/ZipFile.h"

#include "basictools/CException.h"
#include "basictools/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>

namespace {
namespace ZipFile_test {

namespace {

using Corvane::CException;
using Corvane::ZipFile;

std::string Fixture(const std::string& inName)
{
    // The path starts from this source's own path as compiled in, so the data folder is looked for
    // beside the source, not in a folder named by the test run.
    return testsupport::ReadFile((std::filesystem::path(__FILE__).parent_path() / "data" / inName).string());
}

std::string WriteToString(const ZipFile& inZip)
{
    std::ostringstream stream;
    ZipFile::Write(stream, inZip);
    // Write reports stream failures only through the stream's state, so without this check a
    // partial archive would be returned unnoticed.
    EXPECT_TRUE(stream.good());
    return stream.str();
}

// A CException from Read passes through to the caller, and the entries read up to then are lost
// with the local object.
ZipFile ReadFromString(const std::string& inBytes)
{
    std::istringstream stream(inBytes);
    ZipFile zip;
    zip.Read(stream);
    return zip;
}

bool AddText(ZipFile& ioZip, const std::string& inName, const std::string& inContent)
{
    std::istringstream stream(inContent);
    return ioZip.AddFile(inName, stream);
}

// The archive's bytes with the entries' time and date set to zero.
std::string WriteWithoutTimes(ZipFile inZip)
{
    // The archive came in by value, so the stamps are cleared in a copy and the caller's entries
    // keep theirs. Without this the bytes would change with the clock and could not be compared
    // with a fixture.
    for (ZipFile::DirectoryEntry& entry : inZip.mDirectoryEntries)
    {
        entry.mLastModTime = 0;
        entry.mLastModDate = 0;
    }
    return WriteToString(inZip);
}

// Overwrites two bytes in place, low byte first as zip fields are stored: 12 becomes 0C 00. The
// string never grows, so inOffset + 1 must lie inside it.
void Put16(std::string& ioBytes, std::size_t inOffset, std::uint32_t inValue)
{
    ioBytes[inOffset] = static_cast<char>(inValue & 0xFF);
    ioBytes[inOffset + 1] = static_cast<char>((inValue >> 8) & 0xFF);
}

void Put32(std::string& ioBytes, std::size_t inOffset, std::uint32_t inValue)
{
    // Low half first keeps the whole value little-endian: 0x02014B51 is stored as 51 4B 01 02.
    Put16(ioBytes, inOffset, inValue & 0xFFFF);
    Put16(ioBytes, inOffset + 2, inValue >> 16);
}

// Catches CException alone; another exception type goes on to the test framework and fails the
// test. The text "no exception" is compared literally by the truncation test, so the two must stay
// the same.
std::string MessageOf(const std::function<void()>& inAction)
{
    try
    {
        inAction();
    }
    catch (const CException& e)
    {
        return e.what();
    }
    return "no exception";
}

std::string ReadError(const std::string& inBytes)
{
    return MessageOf([&] { ReadFromString(inBytes); });
}

// What() is the message followed by "(file::Line n)".
::testing::AssertionResult HasMessage(const std::string& inWhat, const std::string& inMessage)
{
    // The bracket must follow the message directly, so a longer message that merely starts with
    // the expected text fails. The search for "::Line " begins after the message, so the message
    // itself cannot satisfy it.
    if (inWhat.rfind(inMessage + "(", 0) == 0 && inWhat.find("::Line ", inMessage.size()) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "what() is: " << inWhat << "\nexpected: " << inMessage;
}

bool HasTool(const std::string& inTool)
{
    // The shell's "command -v" exits with 0 only when it finds the tool; its output is discarded
    // to keep the test log readable.
    return std::system(("command -v " + inTool + " >/dev/null 2>&1").c_str()) == 0;
}

class ZipFileTest : public ::testing::Test
{
protected:
    // The log is a process-wide singleton that holds a plain pointer to this fixture's sink.
    // TearDown has to clear it before the sink is destroyed, or later log lines would go to a dead
    // object.
    void SetUp() override { CSingleton<CLog>::getInstance()->mOutput = &mSink; }
    void TearDown() override { CSingleton<CLog>::getInstance()->mOutput = nullptr; }

    // Counts matching lines, not occurrences, among those logged since this test's SetUp.
    std::size_t Logged(const std::string& inText) const { return mSink.LinesContaining(inText).size(); }

    testsupport::CapturingSink mSink;
};

// Layout of the one-entry fixture: local header at 0, central header at 38, end record at 89.
constexpr std::size_t kLocal = 0;
// 30 bytes of fixed local header, 5 of the name "a.txt" and 3 of content "abc" make 38.
constexpr std::size_t kCentral = 38;
// 38 plus 46 bytes of fixed central header and the 5-byte name make 89; the 22-byte end record
// then brings the file to 111 bytes.
constexpr std::size_t kEnd = 89;
// CRC-32 of "abc", which is 891568578 in the decimal form the error messages use.
constexpr std::uint32_t kAbcCrc = 0x352441C2;

TEST(ZipFileCrcTest, Crc32OfTheZipFormat)
{
    const std::string digits = "123456789";
    // 0xCBF43926 is the published check value of this CRC for the digits 1 to 9, so it pins
    // polynomial, bit order and final inversion together.
    EXPECT_EQ(ZipFile::Crc32(reinterpret_cast<const unsigned char*>(digits.data()), 9), 0xCBF43926u);
    EXPECT_EQ(ZipFile::Crc32(reinterpret_cast<const unsigned char*>("abc"), 3), kAbcCrc);
    EXPECT_EQ(ZipFile::Crc32(reinterpret_cast<const unsigned char*>(digits.data()), 0), 0u);
    EXPECT_EQ(ZipFile::Crc32(reinterpret_cast<const unsigned char*>(digits.data()), -4), 0u);
}

TEST(ZipFileCrcTest, DosTimeAndDate)
{
    std::tm time{};
    time.tm_year = 2024 - 1900;
    // tm_mon counts from 0, so 2 is March, while the DOS date counts months from 1.
    time.tm_mon = 2;
    time.tm_mday = 15;
    time.tm_hour = 13;
    time.tm_min = 45;
    time.tm_sec = 30;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    ZipFile::ToDosTimeDate(time, dosTime, dosDate);
    // Hours, minutes and two-second units are packed as 13 << 11 | 45 << 5 | 15, which is 0x6DAF.
    EXPECT_EQ(dosTime, 0x6DAF);
    // Years count from 1980: 44 << 9 | 3 << 5 | 15 gives 0x586F.
    EXPECT_EQ(dosDate, 0x586F);
}

TEST_F(ZipFileTest, WrittenArchivesMatchTheGoldenBytes)
{
    EXPECT_EQ(WriteToString(ZipFile()), Fixture("empty.zip"));

    ZipFile one;
    ASSERT_TRUE(AddText(one, "a.txt", "abc"));
    const std::string oneBytes = WriteWithoutTimes(one);
    ASSERT_EQ(oneBytes.size(), 111u);
    EXPECT_EQ(oneBytes, Fixture("one_entry.zip"));

    ZipFile several;
    ASSERT_TRUE(AddText(several, "presets/one.preset", "first preset\n"));
    ASSERT_TRUE(AddText(several, "empty.txt", ""));
    std::string allBytes;
    // Every byte value occurs once, so a text-mode conversion or a stop at a zero byte would show.
    for (int i = 0; i < 256; ++i)
        allBytes.push_back(static_cast<char>(i));
    ASSERT_TRUE(AddText(several, "bytes.bin", allBytes));
    EXPECT_EQ(WriteWithoutTimes(several), Fixture("several_entries.zip"));
    // The third header follows two whole entries: 30 + 18 + 13 for the preset and 30 + 9 for the
    // empty file, 100 in all. The offset is already set in the original object, since
    // WriteWithoutTimes worked on a copy.
    EXPECT_EQ(several.mDirectoryEntries[2].mLocalHeaderOffset, 30u + 18 + 13 + 30 + 9);
}

TEST_F(ZipFileTest, AddFileRecordsTheCurrentLocalTime)
{
    // With the date in the upper half and the time in the lower, stamps compare as plain numbers
    // in calendar order.
    const auto dosStamp = [](std::time_t inTime) {
        std::tm local{};
        localtime_r(&inTime, &local);
        std::uint16_t time = 0;
        std::uint16_t date = 0;
        ZipFile::ToDosTimeDate(local, time, date);
        return (static_cast<std::uint32_t>(date) << 16) | time;
    };
    ZipFile zip;
    // The clock is read on both sides of AddFile and goes through the same conversion, so the test
    // holds even when a two-second DOS step passes in between.
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(AddText(zip, "now.txt", "x"));
    const std::time_t after = std::time(nullptr);
    const ZipFile::DirectoryEntry& entry = zip.mDirectoryEntries[0];
    const std::uint32_t stamp = (static_cast<std::uint32_t>(entry.mLastModDate) << 16) | entry.mLastModTime;
    EXPECT_GE(stamp, dosStamp(before));
    EXPECT_LE(stamp, dosStamp(after));
    EXPECT_EQ(entry.mCompressionMethod, 0);
    EXPECT_EQ(entry.mVersionMadeBy, 0);
    EXPECT_EQ(entry.mCompressedSize, 1u);
}

TEST_F(ZipFileTest, AddingANamePresentAlreadyChangesNothing)
{
    ZipFile zip;
    ASSERT_TRUE(AddText(zip, "a.txt", "abc"));
    EXPECT_FALSE(AddText(zip, "a.txt", "other"));
    EXPECT_EQ(zip.mDataMap.at("a.txt"), "abc");
    EXPECT_EQ(zip.mDirectoryEntries.size(), 1u);
    EXPECT_EQ(Logged("This file a.txt is already in the ZipFile"), 1u);
}

TEST_F(ZipFileTest, AddFileRefusesWhatTheFormatCannotHold)
{
    // Claims five GiB through its seek operations, without holding them.
    struct SHugeBuffer : std::streambuf
    {
        // Seeking to the end reports 5 << 30 bytes, more than the 4294967295 a 32-bit size field
        // can hold; other seeks report 0. The refusal can therefore be tested without allocating
        // that much.
        pos_type seekoff(off_type, std::ios::seekdir inDir, std::ios::openmode) override
        {
            return inDir == std::ios::end ? pos_type(off_type(5) << 30) : pos_type(0);
        }
        pos_type seekpos(pos_type, std::ios::openmode) override { return pos_type(0); }
    } huge;
    std::istream hugeStream(&huge);
    ZipFile zip;
    EXPECT_FALSE(zip.AddFile("huge.bin", hugeStream));
    EXPECT_EQ(Logged("The file huge.bin does not fit a zip archive"), 1u);

    std::istringstream content("x");
    // Name lengths are 16-bit fields, so 70000 characters cannot be recorded, however small the
    // content is.
    EXPECT_FALSE(zip.AddFile(std::string(70000, 'n'), content));
    EXPECT_TRUE(zip.mDataMap.empty());
    EXPECT_TRUE(zip.mDirectoryEntries.empty());

    // A directory entry without data: the new file is refused and nothing is added.
    ASSERT_TRUE(AddText(zip, "kept.txt", "k"));
    // Both containers are public, so a caller can bring them out of step; this removes the data
    // and leaves the directory record.
    zip.mDataMap.erase("kept.txt");
    EXPECT_FALSE(AddText(zip, "new.txt", "n"));
    EXPECT_EQ(Logged("This file kept.txt is in the directories entry but not in the data map"), 1u);
    EXPECT_EQ(zip.mDataMap.count("new.txt"), 0u);
}

TEST_F(ZipFileTest, WriteRefusesArchivesThatDoNotFitTheFormat)
{
    std::ostringstream out;
    ZipFile missing;
    ASSERT_TRUE(AddText(missing, "a.txt", "abc"));
    missing.mDataMap.clear();
    EXPECT_TRUE(HasMessage(MessageOf([&] { ZipFile::Write(out, missing); }),
                           "ZipFile is corrupted, a directory entry does not exist in datas"));
    EXPECT_EQ(Logged("ZipFile is corrupted, a directory entry does not exist in datas"), 1u);

    ZipFile tooMany;
    tooMany.mDataMap[""] = "";
    // The entry count in the end record has 16 bits, which makes 65536 the first count that does
    // not fit.
    tooMany.mDirectoryEntries.resize(65536);
    EXPECT_TRUE(HasMessage(MessageOf([&] { ZipFile::Write(out, tooMany); }),
                           "ZipFile cannot be written: 65536 entries, at most 65535"));

    ZipFile longComment;
    ASSERT_TRUE(AddText(longComment, "a.txt", "abc"));
    // One character beyond the largest comment length a 16-bit field can state.
    longComment.mDirectoryEntries[0].mFileComment.assign(65536, 'c');
    EXPECT_NE(MessageOf([&] { ZipFile::Write(out, longComment); }).find("ZipFile cannot be written"),
              std::string::npos);

    // Entries read from a deflated archive hold inflated data: writing them as they are would
    // produce a corrupt archive.
    ZipFile deflated = ReadFromString(Fixture("made_by_zip.zip"));
    EXPECT_NE(MessageOf([&] { ZipFile::Write(out, deflated); }).find("is not a stored entry"), std::string::npos);
    // The four failed writes share one stream, so its being empty shows that Write checks the
    // archive before it puts out a first byte.
    EXPECT_TRUE(out.str().empty());
}

TEST_F(ZipFileTest, WrittenArchivesReadBack)
{
    ZipFile zip;
    // Added in reverse alphabetical order on purpose: the map sorts by name, while the directory
    // has to keep the order of adding.
    ASSERT_TRUE(AddText(zip, "z-last.txt", "written first"));
    // The explicit length of 7 is needed because the content starts with a zero byte, where a
    // plain literal would end.
    ASSERT_TRUE(AddText(zip, "a-first.txt", std::string("\0\x01\xFFtext", 7)));
    ASSERT_TRUE(AddText(zip, "folder/empty", ""));

    const ZipFile read = ReadFromString(WriteToString(zip));
    EXPECT_EQ(read.mDataMap, zip.mDataMap);
    ASSERT_EQ(read.mDirectoryEntries.size(), 3u);
    EXPECT_EQ(read.mDirectoryEntries[0].mFileName, "z-last.txt");
    // The second entry starts after 30 bytes of header, a 10-byte name and 13 bytes of content, at
    // offset 53.
    EXPECT_EQ(read.mDirectoryEntries[1].mLocalHeaderOffset, zip.mDirectoryEntries[1].mLocalHeaderOffset);
    EXPECT_EQ(read.mDirectoryEntries[1].mLastModDate, zip.mDirectoryEntries[1].mLastModDate);
    EXPECT_TRUE(mSink.Lines().empty());
}

TEST_F(ZipFileTest, ArchivesWithoutEntriesAddNothing)
{
    for (const std::string& bytes : {Fixture("empty.zip"), std::string(), std::string("PK\x03", 3)})
    {
        const ZipFile zip = ReadFromString(bytes);
        EXPECT_TRUE(zip.mDataMap.empty());
        EXPECT_TRUE(zip.mDirectoryEntries.empty());
    }
    // One line for each of the three inputs: reading something without entries logs a line but
    // does not throw.
    EXPECT_EQ(Logged("there is no data in this zip, or it is corrupted"), 3u);
}

TEST_F(ZipFileTest, ArchivesOfTheZipToolReadBackIntact)
{
    const ZipFile zip = ReadFromString(Fixture("made_by_zip.zip"));
    std::string repeated;
    // 200 lines of 26 bytes make 5200 bytes, repetitive enough for the fixture's entry to be
    // deflated.
    for (int i = 0; i < 200; ++i)
        repeated += "line of text that repeats\n";
    ASSERT_EQ(zip.mDirectoryEntries.size(), 2u);
    EXPECT_EQ(zip.mDirectoryEntries[0].mCompressionMethod, ZipFile::kStored);
    EXPECT_EQ(zip.mDirectoryEntries[1].mCompressionMethod, ZipFile::kDeflated);
    EXPECT_FALSE(zip.mDirectoryEntries[0].mExtraField.empty());
    EXPECT_EQ(zip.mDataMap.at("stored.txt"), "stored entry\n");
    EXPECT_EQ(zip.mDataMap.at("deflated.txt"), repeated);
}

TEST_F(ZipFileTest, InteroperatesWithUnzipAndPython)
{
    const bool haveUnzip = HasTool("unzip");
    const bool havePython = HasTool("python3");
    // One tool is enough to run; the test is skipped only when both are absent, and each half
    // below checks for its own tool.
    if (!haveUnzip && !havePython)
        GTEST_SKIP() << "neither unzip nor python3 is installed";

    testsupport::TempDir dir;
    ZipFile zip;
    ASSERT_TRUE(AddText(zip, "presets/Warm Vocal.preset", "<preset gain=\"3\"/>\n"));
    ASSERT_TRUE(AddText(zip, "info.txt", std::string(5000, 'i')));
    testsupport::WriteFile(dir / "ours.zip", WriteToString(zip));

    if (haveUnzip)
    {
        // With -t unzip extracts to nowhere and checks the CRCs; a non-zero exit status means it
        // objected to the archive.
        EXPECT_EQ(std::system(("unzip -tq '" + (dir / "ours.zip") + "' >/dev/null").c_str()), 0);
    }

    if (havePython)
    {
        const std::string script = dir / "check.py";
        // The script checks our archive first and then writes one for the reader. A failed assert
        // ends Python with a non-zero status, which the ASSERT below picks up.
        testsupport::WriteFile(script, R"(import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    assert z.read("presets/Warm Vocal.preset") == b'<preset gain="3"/>\n'
    assert z.namelist() == ["presets/Warm Vocal.preset", "info.txt"]
data = b"".join(bytes([i % 251]) for i in range(70000))
with zipfile.ZipFile(sys.argv[2], "w") as z:
    z.writestr("stored.bin", data, compress_type=zipfile.ZIP_STORED)
    z.writestr("deflated.bin", data, compress_type=zipfile.ZIP_DEFLATED)
    z.writestr("folder/", b"")
)");
        ASSERT_EQ(std::system(("python3 '" + script + "' '" + (dir / "ours.zip") + "' '" + (dir / "python.zip") + "'")
                                  .c_str()),
                  0);
        std::string data;
        // Must match the script's data exactly. 70000 bytes exceed one 64 KiB piece, and 65536 %
        // 251 is 25, so the second piece does not start like the first and a repeated piece would
        // be noticed.
        for (int i = 0; i < 70000; ++i)
            data.push_back(static_cast<char>(i % 251));
        const ZipFile read = ReadFromString(testsupport::ReadFile(dir / "python.zip"));
        EXPECT_EQ(read.mDataMap.at("stored.bin"), data);
        EXPECT_EQ(read.mDataMap.at("deflated.bin"), data);
        // A directory entry is an ordinary key with empty content; its trailing slash is kept.
        EXPECT_EQ(read.mDataMap.at("folder/"), "");
        EXPECT_EQ(read.mDirectoryEntries[1].mCompressionMethod, ZipFile::kDeflated);
    }
}

TEST_F(ZipFileTest, RecordFaultsGiveTheirMessages)
{
    const std::string good = Fixture("one_entry.zip");
    ASSERT_EQ(ReadFromString(good).mDataMap.at("a.txt"), "abc");

    std::string bytes = good;
    // Bytes 4 and 5 of the end record hold this disk's number, so the archive claims to be on disk
    // 1.
    Put16(bytes, kEnd + 4, 1);
    EXPECT_TRUE(
        HasMessage(ReadError(bytes),
                   "We dont support more than one disk, this disk id is 1the central dir records start on disk 0"));

    bytes = good;
    // The total count becomes 2 while the count for this disk at offset 8 stays 1. Here HasMessage
    // requires the text to end right after "is ", without a disk number.
    Put16(bytes, kEnd + 10, 2);
    EXPECT_TRUE(HasMessage(ReadError(bytes), "We dont support more than one disk, this disk id is "));

    bytes = good;
    // Only the lowest byte of the signature changes, from 50 to 51. The record no longer counts as
    // a central header, and the error names the end record.
    Put32(bytes, kCentral, 0x02014B51);
    EXPECT_TRUE(HasMessage(ReadError(bytes), "incorrect file format, signature of end dir central in zip file is " +
                                                 std::to_string(0x02014B51u)));

    // The central directory sends the reader one byte into the local header.
    bytes = good;
    // Reading four bytes from offset 1 gives 4B 03 04 and the first byte of the next field, 00,
    // hence 0x0004034B in the expected text.
    Put32(bytes, kCentral + 42, 1);
    EXPECT_TRUE(HasMessage(ReadError(bytes), "incorrect file format, signature of local header in zip file is " +
                                                 std::to_string(0x0004034Bu)));

    // A direct call has no search before it: the function reads at the stream's position, which is
    // the local header here.
    std::istringstream atLocalHeader(good);
    EXPECT_TRUE(HasMessage(MessageOf([&] { ZipFile::ReadCentralDirectoryEntry(atLocalHeader); }),
                           "incorrect file format, signature of dir central in zip file is " +
                               std::to_string(0x04034B50u)));
    EXPECT_GE(Logged("incorrect file format"), 3u);
}

TEST_F(ZipFileTest, LocalHeaderThatDisagreesWithTheDirectory)
{
    std::string bytes = Fixture("one_entry.zip");
    // Changes the CRC in the local header alone, so the two headers disagree although the content
    // is intact. 0x11111111 is the 286331153 expected below.
    Put32(bytes, kLocal + 14, 0x11111111);
    // The message is compared character by character, so the run of 284 spaces is part of it.
    const std::string expected = "incorrect local header always <local value>[<directory value>]\n" +
                                 std::string(284, ' ') +
                                 "crc32, compressedsize, uncompressed, compressmethod, filename \n"
                                 "286331153[891568578]\n"
                                 "3[3]\n"
                                 "3[3]\n"
                                 "0[0]\n"
                                 "a.txt[a.txt]\n";
    EXPECT_TRUE(HasMessage(ReadError(bytes), expected));
    EXPECT_EQ(Logged("incorrect local header always"), 1u);
}

TEST_F(ZipFileTest, DataThatDoesNotMatchItsCrcIsRefused)
{
    std::string bytes = Fixture("one_entry.zip");
    // Offset 37 is the last content byte. Both headers still agree and the size is still 3, so
    // only the checksum can reveal the change.
    bytes[kLocal + 30 + 5 + 2] = 'd'; // "abc" becomes "abd" in both headers' view
    const std::uint32_t abdCrc = ZipFile::Crc32(reinterpret_cast<const unsigned char*>("abd"), 3);
    EXPECT_TRUE(HasMessage(ReadError(bytes), "zip entry a.txt is corrupted: its CRC-32 is " + std::to_string(abdCrc) +
                                                 " instead of " + std::to_string(kAbcCrc)));

    // A deflated entry whose stated size is smaller than what it inflates to.
    std::string deflated = Fixture("made_by_zip.zip");
    const ZipFile reference = ReadFromString(deflated);
    const std::size_t localOffset = reference.mDirectoryEntries[1].mLocalHeaderOffset;
    // The last central header belongs to the second entry, the deflated one.
    const std::size_t centralOffset = deflated.rfind(std::string("PK\x01\x02", 4));
    // The size is lowered in both headers; changed in one only, the comparison of the headers
    // would fail first. The data still inflates to 5200 bytes, past the stated 100.
    Put32(deflated, localOffset + 22, 100);
    Put32(deflated, centralOffset + 24, 100);
    EXPECT_NE(ReadError(deflated).find("inflates to more than its stated size of 100 bytes"), std::string::npos);

    // Corrupt deflate data.
    deflated = Fixture("made_by_zip.zip");
    // The content follows 30 bytes of header, the 12-byte name and 28 bytes of extra field, a
    // length particular to this fixture.
    const std::size_t dataStart = localOffset + 30 + 12 + 28;
    ASSERT_EQ(deflated.substr(localOffset + 30, 12), "deflated.txt");
    // The low bits of FF announce a final block of the reserved type 3, which no deflate stream
    // may contain.
    for (std::size_t i = dataStart; i < dataStart + 8; ++i)
        deflated[i] = static_cast<char>(0xFF);
    EXPECT_NE(ReadError(deflated).find("zip entry deflated.txt"), std::string::npos);
}

TEST_F(ZipFileTest, UnsupportedEntriesAreRefused)
{
    std::string bytes = Fixture("one_entry.zip");
    // The method sits at offset 8 in the local header and 10 in the central one; both change so
    // that the comparison of the headers still passes.
    Put16(bytes, kLocal + 8, 12);
    Put16(bytes, kCentral + 10, 12);
    EXPECT_TRUE(HasMessage(ReadError(bytes), "zip entry a.txt uses compression method 12, which is not supported"));

    // Marked in either header: read and written back, the directory's mark reaches both.
    for (const std::size_t flags : {kLocal + 6, kCentral + 8})
    {
        bytes = Fixture("one_entry.zip");
        Put16(bytes, flags, 1);
        EXPECT_TRUE(HasMessage(ReadError(bytes), "zip entry a.txt is encrypted, which is not supported")) << flags;
    }
}

TEST_F(ZipFileTest, CentralDirectoryOffsetMismatchIsOnlyLogged)
{
    std::string bytes = Fixture("one_entry.zip");
    // The directory really starts at 38. The stated offset is only compared with the position
    // found by parsing, so the entry is still read.
    Put32(bytes, kEnd + 16, 7);
    const ZipFile zip = ReadFromString(bytes);
    EXPECT_EQ(zip.mDataMap.at("a.txt"), "abc");
    EXPECT_EQ(Logged("the position of the central directory computed by parsing the file and the one using the end "
                     "central dir are different"),
              1u);
}

TEST_F(ZipFileTest, DuplicateNamesKeepTheFirstContent)
{
    ZipFile zip;
    ASSERT_TRUE(AddText(zip, "a.txt", "one"));
    ASSERT_TRUE(AddText(zip, "b.txt", "two"));
    std::string bytes = WriteToString(zip);
    // Names are stored in the local and the central header, and both must change to stay equal.
    // Each replacement destroys the match, so searching again from the same place moves on. The
    // CRC covers content only and stays right.
    for (std::size_t at = bytes.find("b.txt"); at != std::string::npos; at = bytes.find("b.txt", at))
        bytes[at] = 'a';
    const ZipFile read = ReadFromString(bytes);
    // Both directory records are kept while the map holds a single item, so the two containers can
    // differ in size after a read.
    EXPECT_EQ(read.mDirectoryEntries.size(), 2u);
    EXPECT_EQ(read.mDataMap.size(), 1u);
    EXPECT_EQ(read.mDataMap.at("a.txt"), "one");
}

TEST_F(ZipFileTest, TruncatedArchivesStopWithAnError)
{
    for (const char* fixture : {"several_entries.zip", "made_by_zip.zip"})
    {
        const std::string bytes = Fixture(fixture);
        // Starts at 4 because shorter input counts as an archive without entries and does not
        // throw. Every longer cut must fail, even one that lacks just the last byte.
        for (std::size_t length = 4; length < bytes.size(); ++length)
        {
            const std::string message = ReadError(bytes.substr(0, length));
            ASSERT_NE(message, "no exception") << fixture << " cut at " << length;
        }
    }
    // The third entry's content runs from 139 to 395, so a cut at 200 falls inside it.
    EXPECT_NE(ReadError(Fixture("several_entries.zip").substr(0, 200)).find("zip archive is truncated"),
              std::string::npos);
}

TEST_F(ZipFileTest, OversizedCountsAndSizesStopAtTheEndOfTheData)
{
    std::string bytes = Fixture("one_entry.zip");
    // Both counts are raised alike, which avoids the disk error. After the one real header the
    // reader expects another and meets the end record's signature, 0x06054B50.
    Put16(bytes, kEnd + 8, 0xFFFF);
    Put16(bytes, kEnd + 10, 0xFFFF);
    EXPECT_TRUE(HasMessage(ReadError(bytes), "incorrect file format, signature of dir central in zip file is " +
                                                 std::to_string(0x06054B50u)));

    bytes = Fixture("one_entry.zip");
    // Nearly 4 GiB is claimed in both headers, so they agree, and the reader has to stop where the
    // bytes run out.
    Put32(bytes, kLocal + 18, 0xFFFFFFF0);
    Put32(bytes, kCentral + 20, 0xFFFFFFF0);
    EXPECT_NE(ReadError(bytes).find("zip archive is truncated"), std::string::npos);

    bytes = Fixture("one_entry.zip");
    Put16(bytes, kCentral + 28, 0xFFFF); // name length
    EXPECT_NE(ReadError(bytes).find("zip archive is truncated"), std::string::npos);
}

TEST_F(ZipFileTest, RandomAndMutatedArchivesNeverCrash)
{
    // A fixed seed makes each run produce the same 600 inputs, so a round number in a failure is
    // enough to reproduce it.
    std::mt19937 random(1122334455);
    const std::string seeds[] = {Fixture("several_entries.zip"), Fixture("made_by_zip.zip")};
    int accepted = 0;
    int refused = 0;
    for (int round = 0; round < 600; ++round)
    {
        std::string bytes;
        if (round % 3 == 0)
        {
            bytes.resize(random() % 512);
            for (char& c : bytes)
                c = static_cast<char>(random());
            // Every sixth round gets a real local header signature, so that random bytes reach the
            // header parsing instead of failing at the first four bytes.
            if (bytes.size() >= 4 && round % 2 == 0)
                bytes.replace(0, 4, "PK\x03\x04");
        }
        else
        {
            bytes = seeds[round % 2];
            // One to six bytes of a valid archive are overwritten, at places that may coincide.
            for (int flips = 1 + static_cast<int>(random() % 6); flips > 0; --flips)
                bytes[random() % bytes.size()] = static_cast<char>(random());
        }
        // Only the reader's own error may come out, and what it accepts is whole: every entry's
        // content has its recorded size and checksum.
        try
        {
            const ZipFile zip = ReadFromString(bytes);
            for (const ZipFile::DirectoryEntry& entry : zip.mDirectoryEntries)
            {
                const auto content = zip.mDataMap.find(entry.mFileName);
                ASSERT_NE(content, zip.mDataMap.end()) << "round " << round;
                EXPECT_EQ(content->second.size(), entry.mUncompressedSize) << "round " << round;
                EXPECT_EQ(ZipFile::Crc32(reinterpret_cast<const unsigned char*>(content->second.data()),
                                         static_cast<std::int64_t>(content->second.size())),
                          entry.mCrc32)
                    << "round " << round;
            }
            ++accepted;
        }
        catch (const CException&)
        {
            ++refused;
        }
    }
    // Both outcomes must occur; otherwise the loop could pass with a reader that refuses
    // everything or accepts everything.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

} // namespace

} // namespace ZipFile_test
} // namespace
