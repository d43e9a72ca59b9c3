#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace Corvane {

// The entries of one zip archive, held in memory. Archives are written with stored entries on
// a single disk; on reading, stored and deflated entries are accepted and every entry's CRC-32
// is checked. Entry names are only keys: nothing here turns them into file paths.
class ZipFile
{
public:
    // Mirrors the central directory record.
    struct DirectoryEntry
    {
        std::uint16_t mVersionMadeBy = 0;
        std::uint16_t mVersionNeeded = 0;
        std::uint16_t mFlags = 0;
        std::uint16_t mCompressionMethod = 0;
        std::uint16_t mLastModTime = 0;
        std::uint16_t mLastModDate = 0;
        std::uint32_t mCrc32 = 0;
        std::uint32_t mCompressedSize = 0;
        std::uint32_t mUncompressedSize = 0;
        std::uint16_t mDiskNumberStart = 0;
        std::uint16_t mInternalAttributes = 0;
        std::uint32_t mExternalAttributes = 0;
        std::uint32_t mLocalHeaderOffset = 0;
        std::string mFileName;
        std::string mExtraField;
        std::string mFileComment;
    };

    static constexpr std::uint16_t kStored = 0;
    static constexpr std::uint16_t kDeflated = 8;

    // Adds a file whose content is everything the stream's buffer holds; false (with a
    // warning logged) when the name is already present or the file does not fit an archive.
    bool AddFile(const std::string& inName, std::istream& inContent);

    // Writes the whole archive from position 0. Throws CException when the archive does not
    // fit the format; stream errors are left in the stream's state.
    static std::ostream& Write(std::ostream& outStream, const ZipFile& inZip);

    // Adds the entries of the archive in the stream (from position 0). Throws CException on a
    // malformed, truncated or unsupported archive; entries read before stay in this object.
    ZipFile& Read(std::istream& inStream);
    // The central directory records of the archive in the stream, found as Read finds them (no
    // entry is read); empty when the stream holds no archive. Throws as Read does.
    static std::vector<DirectoryEntry> ReadDirectory(std::istream& inStream);

    // Reads one central directory header at the stream's current position.
    static DirectoryEntry ReadCentralDirectoryEntry(std::istream& inStream);
    // Takes an entry's bytes, as many as are there.
    using PieceSink = std::function<void(const char*, std::size_t)>;
    // Reads and checks the entry's local header and hands its content, inflated when needed, to
    // inSink in pieces of at most 64 KiB: the entry is never held whole. Its size and CRC-32 are
    // checked as the pieces pass; a failure throws, after the pieces handed out so far.
    static void ReadEntry(const DirectoryEntry& inEntry, std::istream& inStream, const PieceSink& inSink);
    // The same, returning the content whole.
    static std::string ReadLocalHeader(const DirectoryEntry& inEntry, std::istream& inStream);

    // The zip format's CRC-32; 0 for a length of 0 or less.
    static std::uint32_t Crc32(const unsigned char* inData, std::int64_t inLength);
    // The running register of that CRC (start at 0xFFFFFFFF, finish with ^ 0xFFFFFFFF).
    static std::uint32_t Crc32Update(std::uint32_t inCrc, const unsigned char* inData, std::size_t inLength);
    // MS-DOS time and date fields of a local calendar time.
    static void ToDosTimeDate(const std::tm& inTime, std::uint16_t& outTime, std::uint16_t& outDate);

    std::map<std::string, std::string> mDataMap;
    std::vector<DirectoryEntry> mDirectoryEntries;
};

} // namespace Corvane
