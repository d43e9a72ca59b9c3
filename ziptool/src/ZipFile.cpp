/*
 * Builds zip archives in memory and reads them from seekable streams. AddFile keeps each content
 * uncompressed beside a directory entry, and Write turns both into local headers with data, a
 * central directory and an end record. Read goes the other way: it parses the whole directory
 * first, then takes each entry through ReadEntry, which checks the local header, decodes the data
 * in pieces and compares size and CRC-32. AddFile reports refusals by a warning and false, while
 * format errors in reading or writing are logged and thrown as CException.
 */
#include "ziptool/src/ZipFile.h"

#include "basictools/CException.h"
#include "basictools/logger/LogHandler.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <sstream>

namespace Corvane {

namespace {

const char* const kLogCategory = "common";

// Written low byte first, so this one appears in the file as 50 4B 03 04, the letters PK followed
// by 3 and 4.
constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr std::uint32_t kEndRecordSignature = 0x06054B50;
// The fixed part of a header, without name, extra field or comment. It must agree with the bytes
// LocalHeaderRecord writes, or the computed offsets would be wrong.
constexpr std::uint64_t kLocalHeaderSize = 30;
constexpr std::uint64_t kCentralHeaderSize = 46;

// Limits of the format without its 64-bit extensions; all-ones values are the markers of
// those extensions, so they are never written.
constexpr std::uint64_t kMaxEntries = 0xFFFF;
constexpr std::uint64_t kMaxFieldLength = 0xFFFF;
// One below all ones, for sizes and offsets stored in 32 bits.
constexpr std::uint64_t kMax32 = 0xFFFFFFFE;

constexpr std::uint16_t kEncryptedFlag = 0x0001;

// For each byte value, the CRC-32 of its eight bits with the reflected polynomial, so that
// Crc32Update can take a byte at a time. For example, 128 is shifted down to 1 in seven steps, and
// the eighth gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (0xEDB88320u ^ (value >> 1)) : (value >> 1);
        table[i] = value;
    }
    return table;
}

// Built by the compiler: no first-use race between threads.
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Logs before throwing, so the message is in the log even if a caller swallows the exception. The
// line is passed in because __LINE__ here would name this function and not the place that failed.
[[noreturn]] void Fail(const std::string& inMessage, int inLine)
{
    LogHandler::LogError(kLogCategory, inMessage);
    throw CException(inMessage, __FILE__, inLine);
}

// Little-endian record fields.
void Put16(std::string& ioOut, std::uint64_t inValue)
{
    // The low byte goes first: 0x1234 is written as 34 12. Higher bits are dropped silently, so
    // callers must have checked the range.
    ioOut.push_back(static_cast<char>(inValue & 0xFF));
    ioOut.push_back(static_cast<char>((inValue >> 8) & 0xFF));
}

// The low half goes first, which keeps the whole value little-endian.
void Put32(std::string& ioOut, std::uint64_t inValue)
{
    Put16(ioOut, inValue & 0xFFFF);
    Put16(ioOut, (inValue >> 16) & 0xFFFF);
}

// Random access to an archive through its stream buffer. Every read is checked against the
// real length of the stream, so no size or offset read from the archive can reach past it.
class ArchiveReader
{
public:
    // Starts at the stream's current position, not at 0. ReadCentralDirectoryEntry relies on this,
    // since each call makes a new reader that goes on where the last one stopped.
    explicit ArchiveReader(std::istream& inStream) : mBuffer(inStream.rdbuf())
    {
        if (mBuffer == nullptr)
            Fail("zip stream has no buffer", __LINE__);
        // The length is found by seeking to the end, after which the old position is restored. A
        // buffer that cannot do both is refused here, before anything is read.
        const std::streamoff current = mBuffer->pubseekoff(0, std::ios::cur, std::ios::in);
        const std::streamoff end = mBuffer->pubseekoff(0, std::ios::end, std::ios::in);
        if (current < 0 || end < 0 || mBuffer->pubseekpos(current, std::ios::in) != current)
            Fail("zip stream does not allow seeking", __LINE__);
        mLength = static_cast<std::uint64_t>(end);
        mPosition = static_cast<std::uint64_t>(current);
    }

    std::uint64_t Length() const { return mLength; }
    std::uint64_t Position() const { return mPosition; }
    // Compares by subtraction because mPosition + inCount could wrap around for a huge count; the
    // first test keeps the subtraction from going below zero.
    bool Has(std::uint64_t inCount) const { return mPosition <= mLength && inCount <= mLength - mPosition; }

    // A position equal to the length is allowed, and the next read of a byte there then reports
    // the truncation. mPosition changes only after the buffer has really moved.
    void Seek(std::uint64_t inPosition, const char* inWhat)
    {
        if (inPosition > mLength)
            Truncated(inWhat);
        if (mBuffer->pubseekpos(static_cast<std::streamoff>(inPosition), std::ios::in) !=
            static_cast<std::streamoff>(inPosition))
            Truncated(inWhat);
        mPosition = inPosition;
    }

    // The count is checked against the bytes left before the string is allocated, so a false
    // length in the archive cannot ask for more memory than the stream is long.
    std::string Bytes(std::uint64_t inCount, const char* inWhat)
    {
        if (!Has(inCount))
            Truncated(inWhat);
        std::string bytes(static_cast<std::size_t>(inCount), '\0');
        if (inCount > 0 && mBuffer->sgetn(&bytes[0], static_cast<std::streamsize>(inCount)) !=
                               static_cast<std::streamsize>(inCount))
            Truncated(inWhat);
        mPosition += inCount;
        return bytes;
    }

    std::uint16_t U16(const char* inWhat) { return static_cast<std::uint16_t>(Number(2, inWhat)); }
    std::uint32_t U32(const char* inWhat) { return static_cast<std::uint32_t>(Number(4, inWhat)); }

private:
    // Goes from the last byte to the first: the bytes 34 12 give 0x12 and then 0x1234. The cast to
    // unsigned keeps bytes from 0x80 up from being sign-extended into the value.
    std::uint64_t Number(int inSize, const char* inWhat)
    {
        const std::string bytes = Bytes(static_cast<std::uint64_t>(inSize), inWhat);
        std::uint64_t value = 0;
        for (int i = inSize - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        return value;
    }

    [[noreturn]] void Truncated(const char* inWhat) const
    {
        Fail(std::string("zip archive is truncated: ") + inWhat + " runs past the end of its " +
                 std::to_string(mLength) + " bytes",
             __LINE__);
    }

    // Belongs to the caller's stream, which must outlive the reader.
    std::streambuf* mBuffer;
    std::uint64_t mLength = 0;
    std::uint64_t mPosition = 0;
};

// The bytes of an entry in pieces of at most kPiece, from the compressed ones read in pieces too:
// an entry is never held whole. Stored or deflated; never more than the stated size.
class EntryPieces
{
public:
    // Bounds both the compressed piece ReadEntry passes in and the buffer inflate writes to.
    static constexpr std::size_t kPiece = 64 * 1024;

    EntryPieces(const std::string& inName, std::uint16_t inMethod, std::uint32_t inExpectedSize)
        : mName(inName), mMethod(inMethod), mExpected(inExpectedSize)
    {
        // Negative window bits tell zlib to expect raw deflate data without its own header and
        // checksum, which is how zip entries hold it.
        if (mMethod == ZipFile::kDeflated && inflateInit2(&mStream, -MAX_WBITS) != Z_OK)
            Fail("cannot start inflating zip entry " + mName, __LINE__);
    }
    // Paired with inflateInit2 by the same condition; for a stored entry the stream was not set
    // up.
    ~EntryPieces()
    {
        if (mMethod == ZipFile::kDeflated)
            inflateEnd(&mStream);
    }
    // A copy would share the inflate state, which both destructors would then free.
    EntryPieces(const EntryPieces&) = delete;
    EntryPieces& operator=(const EntryPieces&) = delete;

    // One piece of the compressed bytes; inLast when no more follow.
    void Feed(const std::string& inCompressed, bool inLast, const ZipFile::PieceSink& inSink)
    {
        // Stored data needs no decoding, so the piece goes straight to the size check, the CRC and
        // the sink.
        if (mMethod != ZipFile::kDeflated)
        {
            Emit(inCompressed.data(), inCompressed.size(), inSink);
            return;
        }
        // The cast is there because zlib declares its input pointer without const; inflate does
        // not write through it.
        mStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(inCompressed.data()));
        mStream.avail_in = static_cast<uInt>(inCompressed.size());
        char chunk[kPiece];
        // Goes on without input on the last piece, because inflate may still hold output that did
        // not fit the chunk. For earlier pieces, such output comes out during the next call. Bytes
        // after the end of the deflate stream are not looked at.
        while (mStatus != Z_STREAM_END && (mStream.avail_in > 0 || inLast))
        {
            mStream.next_out = reinterpret_cast<Bytef*>(chunk);
            mStream.avail_out = sizeof(chunk);
            mStatus = inflate(&mStream, Z_NO_FLUSH);
            const std::size_t produced = sizeof(chunk) - mStream.avail_out;
            // Inflate made no progress and needs more input. Without this test the last piece of
            // cut-off data would keep the loop running forever, since inLast holds its condition
            // true.
            if (mStatus == Z_BUF_ERROR || (mStatus == Z_OK && produced == 0 && mStream.avail_in == 0))
            {
                if (!inLast)
                    return; // more input comes
                Failed("has corrupt deflate data: data ends early");
            }
            if (mStatus != Z_OK && mStatus != Z_STREAM_END)
                Failed(std::string("has corrupt deflate data: ") +
                       (mStream.msg != nullptr ? mStream.msg : "inflate error"));
            Emit(chunk, produced, inSink);
        }
    }

    // After the last piece: the size is the stated one; the CRC-32 of the bytes handed out.
    std::uint32_t Finish()
    {
        // Deflate data marks its own end, so a missing end is an error even if the size happens to
        // match. Stored data has no such mark and relies on the size below.
        if (mMethod == ZipFile::kDeflated && mStatus != Z_STREAM_END)
            Failed("has corrupt deflate data: data ends early");
        if (mDone != mExpected)
            Failed("inflates to " + std::to_string(mDone) + " bytes instead of " + std::to_string(mExpected));
        // The running value starts as all ones and is inverted once at the end, as CRC-32
        // requires.
        return mCrc ^ 0xFFFFFFFFu;
    }

private:
    // The size is checked before the sink sees the piece, so the sink gets at most the stated
    // size: with 10 bytes stated and 8 done, a piece of 3 fails and none of it is handed out.
    void Emit(const char* inBytes, std::size_t inCount, const ZipFile::PieceSink& inSink)
    {
        if (mDone + inCount > mExpected)
            Failed("inflates to more than its stated size of " + std::to_string(mExpected) + " bytes");
        mCrc = ZipFile::Crc32Update(mCrc, reinterpret_cast<const unsigned char*>(inBytes), inCount);
        mDone += inCount;
        // The sink is not called for nothing, so an empty entry does not reach it at all.
        if (inCount > 0)
            inSink(inBytes, inCount);
    }
    [[noreturn]] void Failed(const std::string& inReason) { Fail("zip entry " + mName + " " + inReason, __LINE__); }

    // A reference, so the name must outlive this object; ReadEntry keeps it in a local declared
    // earlier.
    const std::string& mName;
    const std::uint16_t mMethod;
    // Held in 64 bits, like mDone, so that the sum compared in Emit does not wrap at 4 GiB.
    const std::uint64_t mExpected;
    z_stream mStream{};
    int mStatus = Z_OK;
    std::uint64_t mDone = 0;
    std::uint32_t mCrc = 0xFFFFFFFFu;
};

// The fields the local and the central header share, from "version needed" to the name length.
void PutSharedHeaderFields(std::string& ioRecord, const ZipFile::DirectoryEntry& inEntry)
{
    // These 24 bytes stand in the order the format fixes; moving a line would corrupt both kinds
    // of header.
    Put16(ioRecord, inEntry.mVersionNeeded);
    Put16(ioRecord, inEntry.mFlags);
    Put16(ioRecord, inEntry.mCompressionMethod);
    Put16(ioRecord, inEntry.mLastModTime);
    Put16(ioRecord, inEntry.mLastModDate);
    Put32(ioRecord, inEntry.mCrc32);
    Put32(ioRecord, inEntry.mCompressedSize);
    Put32(ioRecord, inEntry.mUncompressedSize);
    Put16(ioRecord, inEntry.mFileName.size());
}

// The signature, the 24 shared bytes and the extra length make the 30 of kLocalHeaderSize; the
// name follows, and Write adds the data right after.
std::string LocalHeaderRecord(const ZipFile::DirectoryEntry& inEntry)
{
    std::string record;
    Put32(record, kLocalHeaderSignature);
    PutSharedHeaderFields(record, inEntry);
    Put16(record, 0); // no extra field in local headers
    record += inEntry.mFileName;
    return record;
}

// Comes to the 46 bytes of kCentralHeaderSize plus the three variable parts. The offset is a
// parameter because an entry read from another archive carries the offset it had there.
std::string CentralHeaderRecord(const ZipFile::DirectoryEntry& inEntry, std::uint64_t inLocalHeaderOffset)
{
    std::string record;
    Put32(record, kCentralHeaderSignature);
    Put16(record, inEntry.mVersionMadeBy);
    PutSharedHeaderFields(record, inEntry);
    Put16(record, inEntry.mExtraField.size());
    Put16(record, inEntry.mFileComment.size());
    Put16(record, inEntry.mDiskNumberStart);
    Put16(record, inEntry.mInternalAttributes);
    Put32(record, inEntry.mExternalAttributes);
    Put32(record, inLocalHeaderOffset);
    record += inEntry.mFileName;
    record += inEntry.mExtraField;
    record += inEntry.mFileComment;
    return record;
}

[[noreturn]] void FailUnfit(const std::string& inReason, int inLine)
{
    Fail("ZipFile cannot be written: " + inReason, inLine);
}

} // namespace

std::uint32_t ZipFile::Crc32(const unsigned char* inData, std::int64_t inLength)
{
    // No data gives 0, which is also the CRC-32 of an empty sequence.
    if (inData == nullptr || inLength <= 0)
        return 0;
    return Crc32Update(0xFFFFFFFFu, inData, static_cast<std::size_t>(inLength)) ^ 0xFFFFFFFFu;
}

// Continues a CRC without the inversions before and after, so data can come in pieces with the
// same result as in one. The caller starts with all ones and inverts at the end, as Crc32 and
// EntryPieces do.
std::uint32_t ZipFile::Crc32Update(std::uint32_t inCrc, const unsigned char* inData, std::size_t inLength)
{
    for (std::size_t i = 0; i < inLength; ++i)
        inCrc = kCrcTable[(inCrc ^ inData[i]) & 0xFF] ^ (inCrc >> 8);
    return inCrc;
}

// Packs the fields by multiplying: 13:45:30 becomes 13 * 2048 + 45 * 32 + 15 = 28079. Seconds are
// halved, so an odd second is lost. Years count from 1980 and months from 1: 15 March 2024 becomes
// 44 * 512 + 3 * 32 + 15 = 22639.
void ZipFile::ToDosTimeDate(const std::tm& inTime, std::uint16_t& outTime, std::uint16_t& outDate)
{
    outTime = static_cast<std::uint16_t>(inTime.tm_hour * 2048 + inTime.tm_min * 32 + inTime.tm_sec / 2);
    outDate = static_cast<std::uint16_t>((inTime.tm_year + 1900 - 1980) * 512 + (inTime.tm_mon + 1) * 32 +
                                         inTime.tm_mday);
}

// Reads the whole stream from its beginning, wherever it stands, and stores it uncompressed. Every
// refusal comes before the entry list or the data map is touched, so false leaves the ZipFile as
// it was.
bool ZipFile::AddFile(const std::string& inName, std::istream& inContent)
{
    // The name is the key that ties an entry to its content, so a second file of the same name
    // could not be told apart.
    if (mDataMap.count(inName) != 0)
    {
        LogHandler::LogWarning(kLogCategory, "This file " + inName + " is already in the ZipFile");
        return false;
    }
    if (inName.size() > kMaxFieldLength)
    {
        LogHandler::LogWarning(kLogCategory, "The file name " + inName.substr(0, 64) + "... is longer than " +
                                                 std::to_string(kMaxFieldLength) + " bytes");
        return false;
    }
    if (mDirectoryEntries.size() >= kMaxEntries)
    {
        LogHandler::LogWarning(kLogCategory, "The file " + inName + " is not added: the ZipFile already holds " +
                                                 std::to_string(kMaxEntries) + " files");
        return false;
    }

    // Where the new local header will go; every earlier entry must have its content.
    std::uint64_t offset = 0;
    // Adds up what Write puts before the new entry: a first file "a.txt" of 10 bytes takes 30 + 5
    // + 10, so the second starts at 45.
    for (const DirectoryEntry& entry : mDirectoryEntries)
    {
        const auto data = mDataMap.find(entry.mFileName);
        if (data == mDataMap.end())
        {
            LogHandler::LogWarning(kLogCategory, "This file " + entry.mFileName +
                                                     " is in the directories entry but not in the data map");
            return false;
        }
        offset += kLocalHeaderSize + entry.mFileName.size() + data->second.size();
    }

    std::streambuf* buffer = inContent.rdbuf();
    const std::streamoff end =
        buffer != nullptr ? std::streamoff(buffer->pubseekoff(0, std::ios::end, std::ios::in)) : std::streamoff(-1);
    // A missing buffer has set end to -1, so the first test stops the evaluation before the null
    // pointer is used.
    if (end < 0 || buffer->pubseekpos(0, std::ios::in) != 0)
    {
        LogHandler::LogWarning(kLogCategory,
                               "The file " + inName + " cannot be read: its stream does not allow seeking");
        return false;
    }
    if (static_cast<std::uint64_t>(end) > kMax32 || offset > kMax32)
    {
        LogHandler::LogWarning(kLogCategory, "The file " + inName + " does not fit a zip archive (" +
                                                 std::to_string(end) + " bytes at offset " + std::to_string(offset) +
                                                 ")");
        return false;
    }
    std::string content(static_cast<std::size_t>(end), '\0');
    if (end > 0 && buffer->sgetn(&content[0], end) != end)
    {
        LogHandler::LogWarning(kLogCategory, "The file " + inName + " could not be read completely");
        return false;
    }

    DirectoryEntry entry;
    entry.mCrc32 = Crc32(reinterpret_cast<const unsigned char*>(content.data()), static_cast<std::int64_t>(end));
    // Stored data is not compressed, so both sizes are the content's length; the limit checked
    // above makes the casts lossless.
    entry.mCompressedSize = static_cast<std::uint32_t>(end);
    entry.mUncompressedSize = static_cast<std::uint32_t>(end);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills a local structure, unlike localtime, whose result is shared between threads.
    localtime_r(&now, &local);
    ToDosTimeDate(local, entry.mLastModTime, entry.mLastModDate);
    entry.mLocalHeaderOffset = static_cast<std::uint32_t>(offset);
    entry.mFileName = inName;

    // The content is moved away here, so its CRC and size had to be taken before.
    mDataMap.emplace(inName, std::move(content));
    mDirectoryEntries.push_back(std::move(entry));
    return true;
}

// Works in two passes: the first checks every entry and computes its offset, the second writes. It
// needs an output that can seek and starts at position 0. A failing stream is not turned into an
// exception here, so the caller must look at the state of the returned stream.
std::ostream& ZipFile::Write(std::ostream& outStream, const ZipFile& inZip)
{
    // Lay the archive out first, so that one that does not fit the format is refused before
    // any byte is written.
    if (inZip.mDirectoryEntries.size() > kMaxEntries)
        FailUnfit(std::to_string(inZip.mDirectoryEntries.size()) + " entries, at most " + std::to_string(kMaxEntries),
                  __LINE__);
    // Pointers to the strings in the data map, not copies; they stay valid because the archive is
    // not changed during the write.
    std::vector<const std::string*> contents;
    std::vector<std::uint64_t> offsets;
    std::uint64_t position = 0;
    std::uint64_t directorySize = 0;
    for (const DirectoryEntry& entry : inZip.mDirectoryEntries)
    {
        const auto data = inZip.mDataMap.find(entry.mFileName);
        if (data == inZip.mDataMap.end())
            Fail("ZipFile is corrupted, a directory entry does not exist in datas", __LINE__);
        const std::string& content = data->second;
        if (entry.mFileName.size() > kMaxFieldLength || entry.mExtraField.size() > kMaxFieldLength ||
            entry.mFileComment.size() > kMaxFieldLength)
            FailUnfit("a name, extra field or comment of entry " + entry.mFileName.substr(0, 64) + " is longer than " +
                          std::to_string(kMaxFieldLength) + " bytes",
                      __LINE__);
        // Content goes out exactly as held, so the header must describe it that way. An entry read
        // from a deflated archive is refused here: its content was inflated, but its entry still
        // names the old method and size.
        if (entry.mCompressionMethod != kStored || entry.mCompressedSize != content.size() ||
            entry.mUncompressedSize != content.size())
            FailUnfit("entry " + entry.mFileName + " is not a stored entry of its " + std::to_string(content.size()) +
                          " bytes",
                      __LINE__);
        // Tests the start of this entry, before its own size is added; the end of the last one is
        // tested after the loop.
        if (position > kMax32)
            FailUnfit("entry " + entry.mFileName + " would start beyond 4 GiB", __LINE__);
        contents.push_back(&content);
        offsets.push_back(position);
        position += kLocalHeaderSize + entry.mFileName.size() + content.size();
        directorySize += kCentralHeaderSize + entry.mFileName.size() + entry.mExtraField.size() +
                         entry.mFileComment.size();
    }
    if (position > kMax32 || directorySize > kMax32)
        FailUnfit("the archive would be larger than 4 GiB", __LINE__);

    outStream.seekp(0);
    for (std::size_t i = 0; i < inZip.mDirectoryEntries.size(); ++i)
    {
        const std::string header = LocalHeaderRecord(inZip.mDirectoryEntries[i]);
        outStream.write(header.data(), static_cast<std::streamsize>(header.size()));
        outStream.write(contents[i]->data(), static_cast<std::streamsize>(contents[i]->size()));
    }

    // The directory's offset and size come from the stream itself: start is taken after the last
    // content and end after the last central record, and the end record states start and their
    // difference.
    const std::streamoff start = outStream.fail() ? std::streamoff(-1) : std::streamoff(outStream.tellp());
    for (std::size_t i = 0; i < inZip.mDirectoryEntries.size(); ++i)
    {
        // The offset where this write put the local header, which is the stored one for
        // entries built with AddFile.
        const std::string header = CentralHeaderRecord(inZip.mDirectoryEntries[i], offsets[i]);
        outStream.write(header.data(), static_cast<std::streamsize>(header.size()));
    }
    const std::streamoff end = outStream.fail() ? std::streamoff(-1) : std::streamoff(outStream.tellp());

    std::string record;
    Put32(record, kEndRecordSignature);
    // Both disk numbers are 0 and the two entry counts below are equal, because the archive is a
    // single file. ReadDirectory refuses anything else.
    Put16(record, 0);
    Put16(record, 0);
    Put16(record, inZip.mDirectoryEntries.size());
    Put16(record, inZip.mDirectoryEntries.size());
    Put32(record, static_cast<std::uint64_t>(end - start));
    Put32(record, static_cast<std::uint64_t>(start));
    // The length of the archive comment: there is none, so the file ends here.
    Put16(record, 0);
    outStream.write(record.data(), static_cast<std::streamsize>(record.size()));
    return outStream;
}

// Adds the entries of the stream to those already held, and can therefore be called on a ZipFile
// that is not empty.
ZipFile& ZipFile::Read(std::istream& inStream)
{
    // Contents are read from this index on, since the offsets of earlier entries do not refer to
    // this stream.
    const std::size_t firstNew = mDirectoryEntries.size();
    for (DirectoryEntry& entry : ReadDirectory(inStream))
        mDirectoryEntries.push_back(std::move(entry));

    for (std::size_t i = firstNew; i < mDirectoryEntries.size(); ++i)
    {
        const DirectoryEntry& entry = mDirectoryEntries[i];
        std::string content = ReadLocalHeader(entry, inStream);
        mDataMap.emplace(entry.mFileName, std::move(content));
    }
    return *this;
}

// Finds the central directory by walking the records from the start, checks the end record and
// then parses the directory from the place found. A stream that does not begin with a local header
// gives an empty list and a warning, not an exception.
std::vector<ZipFile::DirectoryEntry> ZipFile::ReadDirectory(std::istream& inStream)
{
    ArchiveReader reader(inStream);
    reader.Seek(0, "the first record");
    // The length is tested first, so a stream shorter than a signature counts as empty instead of
    // failing as truncated.
    if (!reader.Has(4) || reader.U32("the first signature") != kLocalHeaderSignature)
    {
        LogHandler::LogWarning(kLogCategory, "there is no data in this zip, or it is corrupted");
        return {};
    }

    // Step over the local headers and their data to find where the central directory begins.
    std::uint64_t position = 0;
    std::uint32_t signature = kLocalHeaderSignature;
    while (signature == kLocalHeaderSignature)
    {
        // The compressed size is at offset 18 of a local header, after the signature, five 16-bit
        // fields and the CRC. The two lengths follow from offset 26.
        reader.Seek(position + 18, "a local header");
        const std::uint32_t compressedSize = reader.U32("a local header");
        reader.Seek(position + 26, "a local header");
        const std::uint16_t nameLength = reader.U16("a local header");
        const std::uint16_t extraLength = reader.U16("a local header");
        // Moves at least 30 bytes each time, so the walk ends even on damaged data: it meets
        // another signature or runs into the end of the stream, which throws.
        position += kLocalHeaderSize + nameLength + extraLength + compressedSize;
        reader.Seek(position, "the data of an entry");
        signature = reader.U32("the record after an entry");
    }
    // Kept now because the next loop moves position on through the central headers.
    const std::uint64_t computedStart = position;

    // Steps over the central headers just to reach the end record; their fields are parsed later.
    // The three lengths begin at offset 28, after the part shared with the local header and the
    // two version fields.
    while (signature != kEndRecordSignature)
    {
        if (signature != kCentralHeaderSignature)
            Fail("incorrect file format, signature of end dir central in zip file is " + std::to_string(signature),
                 __LINE__);
        reader.Seek(position + 28, "a central directory header");
        const std::uint16_t nameLength = reader.U16("a central directory header");
        const std::uint16_t extraLength = reader.U16("a central directory header");
        const std::uint16_t commentLength = reader.U16("a central directory header");
        position += kCentralHeaderSize + nameLength + extraLength + commentLength;
        reader.Seek(position, "a central directory header");
        signature = reader.U32("the record after a central directory header");
    }

    // The reader stands right behind the end record's signature, so its fields can be read one
    // after another.
    const std::uint16_t disk = reader.U16("the end of central directory record");
    const std::uint16_t directoryDisk = reader.U16("the end of central directory record");
    if (disk != 0 || directoryDisk != 0)
        Fail("We dont support more than one disk, this disk id is " + std::to_string(disk) +
                 "the central dir records start on disk " + std::to_string(directoryDisk),
             __LINE__);
    const std::uint16_t recordsOnDisk = reader.U16("the end of central directory record");
    const std::uint16_t recordsTotal = reader.U16("the end of central directory record");
    if (recordsOnDisk != recordsTotal)
        Fail("We dont support more than one disk, this disk id is ", __LINE__);
    reader.U32("the end of central directory record"); // size of the directory: not needed
    const std::uint32_t directoryOffset = reader.U32("the end of central directory record");
    reader.U16("the end of central directory record"); // comment length: the record must be whole
    // A difference is logged but does not stop the reading; the position found by walking is the
    // one used.
    if (directoryOffset != computedStart)
        LogHandler::LogError(kLogCategory, "the position of the central directory computed by parsing the file and "
                                           "the one using the end central dir are different");

    // Moves the stream buffer itself. Each call below starts at the buffer's position and leaves
    // it behind its own record, so nothing else may move the stream in between.
    reader.Seek(computedStart, "the central directory");
    std::vector<DirectoryEntry> entries;
    // The number comes from the end record. If it states more entries than there are, the next
    // signature is not a central one and the call throws.
    for (std::uint16_t i = 0; i < recordsOnDisk; ++i)
        entries.push_back(ReadCentralDirectoryEntry(inStream));
    return entries;
}

// Expects the stream to stand on a central header and leaves it on the byte after that record.
ZipFile::DirectoryEntry ZipFile::ReadCentralDirectoryEntry(std::istream& inStream)
{
    ArchiveReader reader(inStream);
    const char* const what = "a central directory header";
    const std::uint32_t signature = reader.U32(what);
    if (signature != kCentralHeaderSignature)
        Fail("incorrect file format, signature of dir central in zip file is " + std::to_string(signature), __LINE__);

    DirectoryEntry entry;
    // The reads follow the order of the fields in the file, so they cannot be rearranged. The
    // three lengths come before more fixed fields and are kept until the variable parts at the
    // end.
    entry.mVersionMadeBy = reader.U16(what);
    entry.mVersionNeeded = reader.U16(what);
    entry.mFlags = reader.U16(what);
    entry.mCompressionMethod = reader.U16(what);
    entry.mLastModTime = reader.U16(what);
    entry.mLastModDate = reader.U16(what);
    entry.mCrc32 = reader.U32(what);
    entry.mCompressedSize = reader.U32(what);
    entry.mUncompressedSize = reader.U32(what);
    const std::uint16_t nameLength = reader.U16(what);
    const std::uint16_t extraLength = reader.U16(what);
    const std::uint16_t commentLength = reader.U16(what);
    entry.mDiskNumberStart = reader.U16(what);
    entry.mInternalAttributes = reader.U16(what);
    entry.mExternalAttributes = reader.U32(what);
    entry.mLocalHeaderOffset = reader.U32(what);
    entry.mFileName = reader.Bytes(nameLength, what);
    entry.mExtraField = reader.Bytes(extraLength, what);
    entry.mFileComment = reader.Bytes(commentLength, what);
    return entry;
}

// Hands the data to the sink while decoding, but the total size and the CRC are known only
// afterwards. An exception can therefore come after pieces were delivered, and the caller must
// then discard them.
void ZipFile::ReadEntry(const DirectoryEntry& inEntry, std::istream& inStream, const PieceSink& inSink)
{
    ArchiveReader reader(inStream);
    const char* const what = "a local header";
    reader.Seek(inEntry.mLocalHeaderOffset, what);
    const std::uint32_t signature = reader.U32(what);
    if (signature != kLocalHeaderSignature)
        Fail("incorrect file format, signature of local header in zip file is " + std::to_string(signature),
             __LINE__);

    reader.U16(what); // version needed: not compared
    const std::uint16_t flags = reader.U16(what);
    const std::uint16_t method = reader.U16(what);
    reader.U16(what); // time and date: not compared
    reader.U16(what);
    const std::uint32_t crc = reader.U32(what);
    const std::uint32_t compressedSize = reader.U32(what);
    const std::uint32_t uncompressedSize = reader.U32(what);
    const std::uint16_t nameLength = reader.U16(what);
    const std::uint16_t extraLength = reader.U16(what);
    const std::string name = reader.Bytes(nameLength, what);
    // Read and dropped, which brings the reader to the first byte of the data.
    reader.Bytes(extraLength, what);

    // The two headers describe the same entry twice and must agree before either is used. Flags
    // are not compared here but combined below.
    if (crc != inEntry.mCrc32 || compressedSize != inEntry.mCompressedSize ||
        uncompressedSize != inEntry.mUncompressedSize || method != inEntry.mCompressionMethod ||
        name != inEntry.mFileName)
    {
        std::ostringstream message;
        message << "incorrect local header always <local value>[<directory value>]\n"
                << std::string(284, ' ') << "crc32, compressedsize, uncompressed, compressmethod, filename \n"
                << crc << "[" << inEntry.mCrc32 << "]\n"
                << compressedSize << "[" << inEntry.mCompressedSize << "]\n"
                << uncompressedSize << "[" << inEntry.mUncompressedSize << "]\n"
                << static_cast<std::int16_t>(method) << "[" << static_cast<std::int16_t>(inEntry.mCompressionMethod)
                << "]\n"
                << name << "[" << inEntry.mFileName << "]\n";
        Fail(message.str(), __LINE__);
    }

    // Either header may carry the mark; the writer copies the directory's flags into both.
    if ((flags | inEntry.mFlags) & kEncryptedFlag)
        Fail("zip entry " + name + " is encrypted, which is not supported", __LINE__);

    // Must come before EntryPieces is made, because that class treats any method other than
    // deflate as stored.
    if (method != kStored && method != kDeflated)
        Fail("zip entry " + name + " uses compression method " + std::to_string(method) + ", which is not supported",
             __LINE__);
    if (method == kStored && compressedSize != uncompressedSize)
        Fail("stored zip entry " + name + " has " + std::to_string(compressedSize) + " bytes but states " +
                 std::to_string(uncompressedSize),
             __LINE__);
    // Checks the whole length at once, so a truncated entry fails before its first piece reaches
    // the sink.
    if (!reader.Has(compressedSize))
        reader.Bytes(compressedSize, "the data of an entry"); // reports the truncation
    EntryPieces pieces(name, method, uncompressedSize);
    std::uint64_t left = compressedSize;
    // Runs at least once, so an empty entry still gets its last piece. 150000 compressed bytes are
    // fed as 65536, 65536 and 18928, and the last one sets inLast because left has become 0.
    do
    {
        const std::uint64_t piece = std::min<std::uint64_t>(left, EntryPieces::kPiece);
        left -= piece;
        pieces.Feed(reader.Bytes(piece, "the data of an entry"), left == 0, inSink);
    } while (left > 0);
    const std::uint32_t actualCrc = pieces.Finish();
    if (actualCrc != inEntry.mCrc32)
        Fail("zip entry " + name + " is corrupted: its CRC-32 is " + std::to_string(actualCrc) + " instead of " +
                 std::to_string(inEntry.mCrc32),
             __LINE__);
}

// Collects the pieces in a string. If ReadEntry throws, the partial string goes with the
// exception, so the caller receives complete and verified content or none.
std::string ZipFile::ReadLocalHeader(const DirectoryEntry& inEntry, std::istream& inStream)
{
    std::string content;
    ReadEntry(inEntry, inStream, [&content](const char* inBytes, std::size_t inCount) { content.append(inBytes, inCount); });
    return content;
}

} // namespace Corvane
