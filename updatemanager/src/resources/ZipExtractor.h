#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Corvane {
namespace UpdateManager {

// Unpacks a zip installer into a folder, refusing the whole archive when any entry is unsafe:
// a name that is not a plain relative path (absolute, "~" or "\" in front, a "." or ".." part,
// NUL or a control character), a symbolic link, device, FIFO or socket, a path that would pass
// through an existing symbolic link, a failed CRC, or more than the size cap in total. Entries
// are unpacked into a staging folder inside the target and moved into place only when all of
// them passed, the files they replace kept in a second staging folder until the last is in
// place and put back when a move fails; mode bits keep their permission bits minus setuid,
// setgid, sticky and world-write. Staging folders are named after their process,
// ".unpack-<pid>-<start>-XXXXXX" (ProcessMark), so that those of an unpack whose process ended
// half-way (killed, a crash, the power) are told apart from a running one's and removed; such an
// unpack leaves the target part new, and the next unpack of the archive installs it whole.
// Entry writes, moves and the listing for abandoned staging are FileFaults points.
class ZipExtractor
{
public:
    static constexpr std::uint64_t kDefaultSizeCap = 4ull * 1024 * 1024 * 1024;
    static constexpr const char* kStagingPrefix = ".unpack-";

    // Told after each step of an unpack: the staging folder made (0 done), each entry written into
    // it, each entry moved into place; inTotal is twice the entry count.
    using ProgressObserver = std::function<void(std::size_t inDone, std::size_t inTotal)>;

    explicit ZipExtractor(std::uint64_t inSizeCap = kDefaultSizeCap) : mSizeCap(inSizeCap) {}

    void SetProgressObserver(ProgressObserver inObserver) { mObserver = std::move(inObserver); }

    // True when every entry was unpacked into inTarget (created when missing). On false,
    // GetError tells which entry failed and why, and the target is as it was.
    bool Extract(const std::string& inArchive, const std::string& inTarget);
    const std::string& GetError() const { return mError; }

    // Whether an entry name may become a path under the target.
    static bool IsSafeName(const std::string& inName);

    // Removes the staging folders in inTarget whose process has ended: a process mark of no
    // running process, or an earlier version's ".unpack-XXXXXX", which names none. Extract does
    // it for its target first; answers how many went.
    static std::size_t RemoveAbandonedStaging(const std::string& inTarget);

private:
    std::uint64_t mSizeCap;
    std::string mError;
    ProgressObserver mObserver;
};

} // namespace UpdateManager
} // namespace Corvane
