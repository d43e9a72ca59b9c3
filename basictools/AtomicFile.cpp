/*
 * Replaces a file by way of a temporary beside it, and clears away temporaries that ended writers
 * left behind. WriteFileAtomically creates the temporary, writes and flushes it, shows it to the
 * caller's check and renames it over the target; a step that fails unlinks the temporary and is
 * reported with its errno. The cleanup functions take a file name apart again and ask ProcessMark
 * whether its writer still runs. The code that builds names and the code that parses them must
 * therefore change together.
 */
#include "basictools/AtomicFile.h"

#include "basictools/FileFaults.h"
#include "basictools/ProcessMark.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <vector>

namespace Corvane {

namespace {

// Used both to build names and to recognise them: with another tag, temporaries already on disk
// would no longer be found by the cleanup.
constexpr const char* kTemporaryTag = ".tmp-";
// An earlier version's temporaries of XML files: "<name>.tmp.<pid>.<n>".
constexpr const char* kOlderXmlTemporaryTag = ".tmp.";

// A path that ends in a slash gives an empty name, which RemoveAbandonedTemporariesOf tests for.
std::string FileNameOf(const std::string& inPath)
{
    const std::size_t slash = inPath.rfind('/');
    return slash == std::string::npos ? inPath : inPath.substr(slash + 1);
}

// "a.xml" gives ".", "/a.xml" gives "/" and "/x/a.xml" gives "/x", so the result can be opened as
// a folder in each case.
std::string FolderOf(const std::string& inPath)
{
    const std::size_t slash = inPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : inPath.substr(0, slash);
}

// A new temporary beside inPath, opened for writing; -1 (errno set) when none can be made.
int CreateTemporaryBeside(const std::string& inPath, std::string& outTemporary)
{
    // Shared by all threads of the process; the atomic increment gives two simultaneous writes of
    // the same target different names.
    static std::atomic<unsigned> sCounter{0};
    // Not kept from one write to the next: a forked child is a writer of its own.
    const std::string writer = ProcessMark::OfThisProcess().ToText();
    const std::string folder = FolderOf(inPath);
    // The temporary has to be in the target's own folder, because rename cannot move a file across
    // file systems. The root is treated apart so that its prefix does not begin with two slashes.
    const std::string prefix = (folder == "/" ? "/" : folder + "/") + "." + FileNameOf(inPath) + kTemporaryTag + writer + "-";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        outTemporary = prefix + std::to_string(sCounter.fetch_add(1));
        // The mode lets the umask decide, as for any file the user creates.
        const int descriptor = open(outTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL makes open fail with EEXIST rather than reuse a file that is there. Only that
        // error is worth another number; a missing folder or a refused permission would fail the
        // same way again.
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

// Goes on after a short write, since write may accept fewer bytes than it was given. outErrno is
// set only on failure.
bool WriteAll(int inDescriptor, const char* inBytes, std::size_t inCount, int& outErrno)
{
    std::size_t written = 0;
    while (written < inCount)
    {
        const ssize_t result = write(inDescriptor, inBytes + written, inCount - written);
        // A signal arrived before any byte was written, so the same range is tried again.
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
        {
            // A result of 0 sets no errno and would keep the loop turning without progress, so it
            // is reported as EIO.
            outErrno = result < 0 ? errno : EIO;
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// Writes, flushes and closes. A fault at the write point fails it, or ends the process half-way
// through the bytes.
bool WriteTemporary(const std::string& inTarget, int inDescriptor, const std::string& inBytes, int& outErrno)
{
    // The callback runs only when the plan ends the process here; it leaves the first half of the
    // bytes in the temporary, 50 of 100 for instance. Its own errors don't matter, as the process
    // is killed next.
    outErrno = FileFaults::AtWrite(inTarget, [&] {
        int ignored = 0;
        WriteAll(inDescriptor, inBytes.data(), inBytes.size() / 2, ignored);
    });
    bool written = outErrno == 0 && WriteAll(inDescriptor, inBytes.data(), inBytes.size(), outErrno);
    // The bytes must reach the disk before the rename does; otherwise a power cut could leave the
    // target's name on a file with incomplete content.
    if (written && fsync(inDescriptor) != 0)
    {
        outErrno = errno;
        written = false;
    }
    // The descriptor is closed on every path through here, but an error of close is kept only when
    // nothing failed earlier, so the first cause is the one reported.
    if (close(inDescriptor) != 0 && written)
    {
        outErrno = errno;
        written = false;
    }
    return written;
}

// The digit groups of inText separated by inSeparator; empty when anything else is there.
std::vector<unsigned long long> NumberGroups(const std::string& inText, char inSeparator)
{
    // "12-34-5" gives {12, 34, 5}. "12-", "-5", "12--5" and a number too large for the type all
    // give an empty list, as does empty text, and HasWriterEnded takes an empty list for no writer
    // at all.
    std::vector<unsigned long long> groups;
    const char* text = inText.data();
    const char* end = text + inText.size();
    while (text < end)
    {
        unsigned long long number = 0;
        if (*text < '0' || *text > '9')
            return {};
        const auto [next, error] = std::from_chars(text, end, number);
        if (error != std::errc())
            return {};
        groups.push_back(number);
        text = next;
        if (text == end)
            break;
        // Steps over the separator and insists that something follows it, which is what refuses a
        // trailing one.
        if (*text++ != inSeparator || text == end)
            return {};
    }
    return groups;
}

// Whether the writer named by "<pid>-<start>-<n>" (this version) or "<pid>-<n>" (an earlier one)
// has ended; false for any other text.
bool HasWriterEnded(const std::vector<unsigned long long>& inGroups)
{
    // With three groups the start value is compared as well as the pid, so a later process that
    // was given the same pid does not pass for the writer. Two groups leave only the pid to go by.
    if (inGroups.size() == 3)
        return !ProcessMark{static_cast<long>(inGroups[0]), inGroups[1]}.IsRunning();
    if (inGroups.size() == 2)
        return !ProcessMark::IsPidRunning(static_cast<long>(inGroups[0]));
    return false;
}

// lstat does not follow links, so a symbolic link or folder that happens to bear a temporary's
// name stays where it is.
bool RemoveRegularFile(const std::string& inPath)
{
    struct stat info{};
    return lstat(inPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(inPath.c_str()) == 0;
}

} // namespace

SAtomicWriteResult WriteFileAtomically(const std::string& inPath, const std::string& inBytes,
                                       const AtomicWriteCheck& inCheck)
{
    using EStep = SAtomicWriteResult::EStep;
    std::string temporary;
    const int descriptor = CreateTemporaryBeside(inPath, temporary);
    if (descriptor < 0)
        return {EStep::kCreate, errno};
    int error = 0;
    if (!WriteTemporary(inPath, descriptor, inBytes, error))
    {
        // WriteTemporary has closed the descriptor by now, so only the name is left to remove.
        unlink(temporary.c_str());
        return {EStep::kWrite, error};
    }
    try
    {
        // An empty check is skipped. A refusal is no system error, hence the errno of 0 in the
        // result.
        if (inCheck && !inCheck(temporary))
        {
            unlink(temporary.c_str());
            return {EStep::kVerify, 0};
        }
    }
    catch (...)
    {
        unlink(temporary.c_str());
        throw;
    }
    // A fault planned here takes the place of the real rename, which is then not attempted.
    error = FileFaults::AtRename(temporary, inPath);
    if (error != 0 || rename(temporary.c_str(), inPath.c_str()) != 0)
    {
        // Taken before unlink, which may overwrite errno.
        error = error != 0 ? error : errno;
        unlink(temporary.c_str());
        return {EStep::kRename, error};
    }
    return {};
}

bool IsAbandonedTemporary(const std::string& inFileName)
{
    // The last tag counts, because the target's own name may contain one: in
    // ".a.tmp-b.tmp-12-34-0" the writer is "12-34-0".
    const std::size_t tag = inFileName.rfind(kTemporaryTag);
    // A tag at index 2 or later means at least one character of the target's name stands between
    // the leading dot and the tag, as in ".a.tmp-12-34-0"; "..tmp-12-34-0" is refused.
    if (inFileName.size() < 2 || inFileName[0] != '.' || tag == std::string::npos || tag < 2)
        return false;
    return HasWriterEnded(NumberGroups(inFileName.substr(tag + std::char_traits<char>::length(kTemporaryTag)), '-'));
}

bool RemoveIfAbandonedTemporary(const std::string& inPath)
{
    // The name is judged first, so the file itself is not touched unless its writer has ended.
    return IsAbandonedTemporary(FileNameOf(inPath)) && RemoveRegularFile(inPath);
}

std::size_t RemoveAbandonedTemporariesOf(const std::string& inTarget)
{
    const std::string folder = FolderOf(inTarget);
    const std::string name = FileNameOf(inTarget);
    if (name.empty())
        return 0;
    // For the target "a.xml" the two prefixes are ".a.xml.tmp-" and "a.xml.tmp.".
    const std::string ours = "." + name + kTemporaryTag;
    const std::string older = name + kOlderXmlTemporaryTag;
    std::vector<std::string> abandoned;
    // A planned fault is treated like a folder that cannot be opened: nothing is listed and the
    // answer is 0.
    if (DIR* entries = FileFaults::AtFolderRead(folder) == 0 ? opendir(folder.c_str()) : nullptr)
    {
        while (const dirent* entry = readdir(entries))
        {
            const std::string candidate = entry->d_name;
            // The prefix comparison has to come first, since substr throws when the candidate is
            // shorter than the prefix.
            const bool isOurs = candidate.compare(0, ours.size(), ours) == 0 &&
                                HasWriterEnded(NumberGroups(candidate.substr(ours.size()), '-'));
            const std::vector<unsigned long long> olderGroups =
                candidate.compare(0, older.size(), older) == 0 ? NumberGroups(candidate.substr(older.size()), '.')
                                                               : std::vector<unsigned long long>();
            // Exactly two groups are required here, because HasWriterEnded would read three as
            // pid, start and number.
            const bool isOlder = olderGroups.size() == 2 && HasWriterEnded(olderGroups);
            if (isOurs || isOlder)
                abandoned.push_back(folder + "/" + candidate);
        }
        closedir(entries);
    }
    // Files are removed only after the listing is closed, so the folder does not change while
    // readdir walks it. A file that another process removed first is not counted.
    std::size_t removed = 0;
    for (const std::string& path : abandoned)
        removed += RemoveRegularFile(path) ? 1 : 0;
    return removed;
}

} // namespace Corvane
