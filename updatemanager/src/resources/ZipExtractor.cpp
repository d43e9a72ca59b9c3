/*
 * Unpacks an archive in passes, each finished for all entries before the next begins. Extract
 * locates the central directory, checks names, types and sizes into a list of SEntry, walks the
 * target for links, inflates into a staging folder and finally renames files into place.
 * WalksNoLink has to run before MakeFolders, which accepts whatever already exists. Two clean-up
 * lambdas divide the failures: fail drops the staging folder, and failMoving first takes back the
 * renames and then calls fail.
 */
#include "updatemanager/src/resources/ZipExtractor.h"

#include "basictools/FileFaults.h"
#include "basictools/ProcessMark.h"
#include "ziptool/src/ZipFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Corvane {
namespace UpdateManager {

namespace {

constexpr std::uint32_t kEndRecordSignature = 0x06054B50;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::uint16_t kMadeByUnix = 3;

std::uint32_t Get32(const unsigned char* inBytes)
{
    // Little-endian: bytes 50 4B 05 06 give 0x06054B50. The top byte is widened first, because
    // 0x80 or more shifted by 24 would not fit a signed int.
    return inBytes[0] | (inBytes[1] << 8) | (inBytes[2] << 16) | (static_cast<std::uint32_t>(inBytes[3]) << 24);
}

// The central directory's offset and entry count, from the end record (the archive comment
// may follow it).
bool FindCentralDirectory(std::istream& ioStream, std::uint32_t& outOffset, std::uint16_t& outCount)
{
    ioStream.seekg(0, std::ios::end);
    const std::streamoff size = ioStream.tellg();
    // Also turns down a failed seek, for which tellg answers -1.
    if (size < static_cast<std::streamoff>(kEndRecordSize))
        return false;
    // The archive comment's length is a 16-bit field, so the end record starts at most 65557 bytes
    // before the end of the file.
    const std::streamoff tail = std::min<std::streamoff>(size, kEndRecordSize + 65535);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(tail));
    ioStream.seekg(size - tail);
    ioStream.read(reinterpret_cast<char*>(bytes.data()), tail);
    if (!ioStream)
        return false;
    // Searches backwards from the last place where a whole record fits, so the fixed offsets below
    // stay inside the buffer. With exactly 22 bytes the loop runs once, at 0.
    for (std::size_t at = bytes.size() - kEndRecordSize + 1; at-- > 0;)
    {
        if (Get32(&bytes[at]) != kEndRecordSignature)
            continue;
        outCount = static_cast<std::uint16_t>(bytes[at + 10] | (bytes[at + 11] << 8));
        outOffset = Get32(&bytes[at + 16]);
        return true;
    }
    return false;
}

// An entry that passed the directory checks, carried through the later passes. mMode holds
// permission bits only; mFolder comes from the Unix type or a trailing slash.
struct SEntry
{
    ZipFile::DirectoryEntry mRecord;
    bool mFolder = false;
    mode_t mMode = 0;
};

// Refuses to pass through a symbolic link: every existing part of the path must be a real folder
// (or, for the last part, a regular file that will be replaced).
bool WalksNoLink(const std::string& inRoot, const std::string& inRelative, bool inFolder, std::string& outProblem)
{
    std::string path = inRoot;
    std::size_t start = 0;
    while (start < inRelative.size())
    {
        std::size_t end = inRelative.find('/', start);
        if (end == std::string::npos)
            end = inRelative.size();
        path += "/" + inRelative.substr(start, end - start);
        // A trailing slash does not hide the last part: in "a/b/" part "b" ends at 3, and 4 - 1 =
        // 3 makes it the last.
        const bool last = end >= inRelative.size() - (inRelative.back() == '/' ? 1 : 0);
        struct stat info{};
        // lstat reports the link itself, where stat would follow it. A part that does not exist
        // yet is no problem and is passed over.
        if (::lstat(path.c_str(), &info) == 0)
        {
            if (S_ISLNK(info.st_mode))
            {
                outProblem = "passes through the symbolic link " + path;
                return false;
            }
            if ((!last || inFolder) && !S_ISDIR(info.st_mode))
            {
                outProblem = "needs a folder where " + path + " is a file";
                return false;
            }
            if (last && !inFolder && !S_ISREG(info.st_mode))
            {
                outProblem = "would replace " + path + ", which is not a file";
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

// Creates the folders of inRelative under inRoot one by one (none of them is a link: checked
// before); new ones get inMode.
bool MakeFolders(const std::string& inRoot, const std::string& inRelative, mode_t inMode)
{
    std::size_t start = 0;
    while (start < inRelative.size())
    {
        std::size_t end = inRelative.find('/', start);
        if (end == std::string::npos)
            end = inRelative.size();
        const std::string path = inRoot + "/" + inRelative.substr(0, end);
        // An existing folder keeps its mode. EEXIST is also what mkdir reports for a file or a
        // link, hence the need for WalksNoLink beforehand.
        if (::mkdir(path.c_str(), inMode) != 0 && errno != EEXIST)
            return false;
        start = end + 1;
    }
    return true;
}

std::string ParentOf(const std::string& inRelative)
{
    // "a/b.txt" gives "a"; a name without a slash gives an empty text, for which the callers make
    // no folder.
    const std::size_t slash = inRelative.rfind('/');
    return slash == std::string::npos ? std::string() : inRelative.substr(0, slash);
}

// mkdtemp's six letters and digits.
bool IsTemporarySuffix(const std::string& inText)
{
    return inText.size() == 6 &&
           std::all_of(inText.begin(), inText.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Whether a folder name is the staging folder of an unpack whose process has ended.
bool IsAbandonedStagingName(const std::string& inName)
{
    const std::string prefix = ZipExtractor::kStagingPrefix;
    if (inName.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string rest = inName.substr(prefix.size());
    if (IsTemporarySuffix(rest))
        return true; // an earlier version's, naming no process
    // The mark contains a dash itself, so the split is at the last one: "12-34-AbC123" gives mark
    // "12-34" and suffix "AbC123".
    const std::size_t dash = rest.rfind('-');
    if (dash == std::string::npos || !IsTemporarySuffix(rest.substr(dash + 1)))
        return false;
    const std::optional<ProcessMark> writer = ProcessMark::FromText(rest.substr(0, dash));
    // Text that yields no mark answers false, so a folder that merely resembles a staging folder
    // is left alone.
    return writer && !writer->IsRunning();
}

} // namespace

std::size_t ZipExtractor::RemoveAbandonedStaging(const std::string& inTarget)
{
    namespace fs = std::filesystem;
    std::size_t removed = 0;
    if (FileFaults::AtFolderRead(inTarget) != 0)
        return removed;
    std::error_code error;
    for (fs::directory_iterator entry(inTarget, error), end; !error && entry != end; entry.increment(error))
    {
        // A real folder only: a link in a staging folder's place is not followed.
        if (!entry->is_directory(error) || entry->is_symlink(error) ||
            !IsAbandonedStagingName(entry->path().filename().string()))
            continue;
        // Has its own error code, so a folder that cannot be removed goes uncounted but does not
        // end the listing.
        std::error_code removal;
        fs::remove_all(entry->path(), removal);
        removed += removal ? 0 : 1;
    }
    return removed;
}

bool ZipExtractor::IsSafeName(const std::string& inName)
{
    if (inName.empty() || inName[0] == '/' || inName[0] == '~' || inName[0] == '\\')
        return false;
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 names
    // would be refused.
    for (const char c : inName)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    std::size_t start = 0;
    // The <= gives a trailing slash its final empty part: "a/" ends with one at the end of the
    // text and passes, while the empty part in "a//b" lies earlier and is refused.
    while (start <= inName.size())
    {
        std::size_t end = inName.find('/', start);
        if (end == std::string::npos)
            end = inName.size();
        const std::string part = inName.substr(start, end - start);
        // An empty part is only allowed as the trailing slash of a folder entry.
        if (part == "." || part == ".." || (part.empty() && end != inName.size()))
            return false;
        if (end == inName.size())
            break;
        start = end + 1;
    }
    return true;
}

bool ZipExtractor::Extract(const std::string& inArchive, const std::string& inTarget)
{
    mError.clear();
    std::ifstream archive(inArchive, std::ios::in | std::ios::binary);
    if (!archive.is_open())
    {
        mError = "cannot open " + inArchive;
        return false;
    }

    // Every entry is checked from the central directory before a byte is unpacked.
    std::vector<SEntry> entries;
    try
    {
        std::uint32_t offset = 0;
        std::uint16_t count = 0;
        if (!FindCentralDirectory(archive, offset, count))
        {
            mError = "no zip archive: " + inArchive;
            return false;
        }
        archive.clear();
        archive.seekg(offset);
        std::uint64_t total = 0;
        for (std::uint16_t i = 0; i < count; ++i)
        {
            SEntry entry;
            // Reads on from the stream's position, so nothing in this loop may move the stream
            // between entries.
            entry.mRecord = ZipFile::ReadCentralDirectoryEntry(archive);
            const std::string& name = entry.mRecord.mFileName;
            if (!IsSafeName(name))
            {
                mError = "entry \"" + name + "\" has no safe relative name";
                return false;
            }
            // For archives made on Unix the upper half of the attributes is st_mode: 0x81A40000
            // gives 0100644, a regular file with 0644. For others the mode is 0, so the type check
            // passes and the defaults apply.
            mode_t mode = (entry.mRecord.mVersionMadeBy >> 8) == kMadeByUnix
                              ? static_cast<mode_t>(entry.mRecord.mExternalAttributes >> 16)
                              : 0;
            const mode_t type = mode & S_IFMT;
            if (type != 0 && type != S_IFREG && type != S_IFDIR)
            {
                mError = "entry \"" + name + "\" is a link, device, FIFO or socket";
                return false;
            }
            entry.mFolder = type == S_IFDIR || name.back() == '/';
            mode &= 0777;
            if (mode == 0)
                mode = entry.mFolder ? 0755 : 0644;
            entry.mMode = mode & ~static_cast<mode_t>(S_IWOTH);
            total += entry.mRecord.mUncompressedSize;
            // Adds up the sizes the directory declares, before anything is inflated; a total equal
            // to the cap still passes.
            if (total > mSizeCap)
            {
                mError = "entry \"" + name + "\" takes the archive above " + std::to_string(mSizeCap) + " bytes";
                return false;
            }
            entries.push_back(entry);
        }
    }
    catch (const std::exception& error)
    {
        mError = error.what();
        return false;
    }

    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(inTarget, error);
    // canonical fails if the folder could not be created, so a single test covers both calls. It
    // also resolves links in the target's own path, leaving only the parts below it for
    // WalksNoLink.
    const fs::path target = fs::canonical(inTarget, error);
    if (error)
    {
        mError = "cannot create " + inTarget + ": " + error.message();
        return false;
    }
    for (const SEntry& entry : entries)
    {
        std::string problem;
        if (!WalksNoLink(target.string(), entry.mRecord.mFileName, entry.mFolder, problem))
        {
            mError = "entry \"" + entry.mRecord.mFileName + "\" " + problem;
            return false;
        }
    }

    RemoveAbandonedStaging(target.string());
    // Lies inside the target because rename cannot cross file systems, as a general temporary
    // folder might require. mkdtemp writes the final name over the X's in this string.
    std::string staging = (target / (kStagingPrefix + ProcessMark::OfThisProcess().ToText() + "-XXXXXX")).string();
    if (!::mkdtemp(staging.data()))
    {
        mError = "cannot create a staging folder in " + target.string();
        return false;
    }
    const auto fail = [&](const std::string& inProblem) {
        mError = inProblem;
        fs::remove_all(staging, error);
        return false;
    };
    // Folders count as well. Three entries give a total of 6 and calls with 0 to 6; an archive
    // without entries gives one call with 0 of 0.
    const std::size_t steps = 2 * entries.size();
    std::size_t done = 0;
    const auto passStep = [&] {
        if (mObserver)
            mObserver(done, steps);
        ++done;
    };
    passStep();

    try
    {
        for (const SEntry& entry : entries)
        {
            std::string name = entry.mRecord.mFileName;
            if (entry.mFolder)
            {
                if (name.back() == '/')
                    name.pop_back();
                // Uses 0755 instead of the entry's mode, which might forbid creating files inside;
                // the target's folder gets the real mode in the last pass.
                if (!MakeFolders(staging, name, 0755))
                    return fail("cannot create the folder of entry \"" + name + "\"");
                passStep();
                continue;
            }
            if (!ParentOf(name).empty() && !MakeFolders(staging, ParentOf(name), 0755))
                return fail("cannot create the folder of entry \"" + name + "\"");
            const std::string path = staging + "/" + name;
            // O_EXCL makes a second entry of the same name fail here instead of overwriting the
            // first. The file stays private to its owner until fchmod.
            const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (file < 0)
                return fail("cannot create entry \"" + name + "\": " + std::strerror(errno));
            // Written piece by piece as it is inflated: an entry of gigabytes is never held whole.
            bool complete = true;
            int writeError = 0;
            // The descriptor is a plain int, so an exception has to close it here before the outer
            // handler removes the staging folder.
            try
            {
                ZipFile::ReadEntry(entry.mRecord, archive, [&](const char* inBytes, std::size_t inCount) {
                    // Once a write has failed, later pieces are skipped and the first error number
                    // is kept for the message.
                    writeError = complete ? FileFaults::AtWrite(path) : writeError;
                    complete = complete && writeError == 0;
                    // write may take less than asked: after 10 of 16 bytes the next round offers
                    // the remaining 6.
                    for (std::size_t written = 0; complete && written < inCount;)
                    {
                        const ssize_t count = ::write(file, inBytes + written, inCount - written);
                        complete = count > 0;
                        writeError = count < 0 ? errno : writeError;
                        written += complete ? static_cast<std::size_t>(count) : 0;
                    }
                });
            }
            catch (...)
            {
                ::close(file);
                throw;
            }
            complete = complete && ::fchmod(file, entry.mMode) == 0;
            // close comes first in the condition so that it runs even for an incomplete file; it
            // can also report a delayed write error.
            if (::close(file) != 0 || !complete)
                return fail("cannot write entry \"" + name + "\"" +
                            (writeError != 0 ? std::string(": ") + std::strerror(writeError) : std::string()));
            passStep();
        }
    }
    catch (const std::exception& exception)
    {
        return fail(exception.what());
    }

    // Everything passed: move the files into place, folders first. The files they replace wait
    // in a folder of their own until every move is done, and go back when one fails.
    std::string formers = (target / (kStagingPrefix + ProcessMark::OfThisProcess().ToText() + "-XXXXXX")).string();
    if (!::mkdtemp(formers.data()))
        return fail("cannot create a staging folder in " + target.string());
    std::vector<std::pair<std::string, std::string>> moved; // a file moved into place, and its former file
    const auto failMoving = [&](const std::string& inProblem) {
        // Takes moves back newest first. An empty former name means nothing was replaced, so the
        // new file is deleted; otherwise the old one is renamed over it. The formers folder may go
        // only after that.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        {
            const std::string placed = (target / it->first).string();
            if (it->second.empty())
                ::unlink(placed.c_str());
            else
                ::rename(it->second.c_str(), placed.c_str());
        }
        fs::remove_all(formers, error);
        return fail(inProblem);
    };
    // Moves inFrom to inTo; errno on failure (0 when done).
    const auto move = [](const std::string& inFrom, const std::string& inTo) {
        // A fault reported here is treated like a failed rename, so it takes the same way back.
        const int fault = FileFaults::AtRename(inFrom, inTo);
        if (fault != 0)
            return fault;
        return ::rename(inFrom.c_str(), inTo.c_str()) == 0 ? 0 : errno;
    };
    for (const SEntry& entry : entries)
    {
        std::string name = entry.mRecord.mFileName;
        std::string problem;
        // Checked again because the target may have changed while the entries were being inflated.
        if (!WalksNoLink(target.string(), name, entry.mFolder, problem))
            return failMoving("entry \"" + name + "\" " + problem);
        if (entry.mFolder)
        {
            if (name.back() == '/')
                name.pop_back();
            // The archive's mode bits, not the process's umask, decide.
            if (!MakeFolders(target.string(), name, entry.mMode) || ::chmod((target / name).c_str(), entry.mMode) != 0)
                return failMoving("cannot create the folder \"" + name + "\"");
            passStep();
            continue;
        }
        if (!ParentOf(name).empty() && !MakeFolders(target.string(), ParentOf(name), 0755))
            return failMoving("cannot create the folder of \"" + name + "\"");
        const std::string placed = (target / name).string();
        std::string former;
        struct stat info{};
        if (::lstat(placed.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        {
            // Numbered by the moves finished so far, so files of the same name from different
            // folders do not collide in this flat folder.
            former = formers + "/" + std::to_string(moved.size());
            if (const int failure = move(placed, former))
                return failMoving("cannot move \"" + name + "\" aside: " + std::strerror(failure));
        }
        if (const int failure = move(staging + "/" + name, placed))
        {
            // This entry is not in moved yet, so failMoving would not restore its former file and
            // would delete it with the folder.
            if (!former.empty())
                ::rename(former.c_str(), placed.c_str());
            return failMoving("cannot move \"" + name + "\" into place: " + std::strerror(failure));
        }
        moved.emplace_back(name, former);
        passStep();
    }
    // The replaced files are given up only now, with every move done. A failed removal does not
    // change the result; the folder's name lets a later unpack clear it.
    fs::remove_all(formers, error);
    fs::remove_all(staging, error);
    return true;
}

} // namespace UpdateManager
} // namespace Corvane
