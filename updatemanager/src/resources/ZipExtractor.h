#pragma once

#include <cstdint>
#include <string>

namespace Corvane {
namespace UpdateManager {

// Unpacks a zip installer into a folder, refusing the whole archive when any entry is unsafe:
// a name that is not a plain relative path (absolute, "~" or "\" in front, a "." or ".." part,
// NUL or a control character), a symbolic link, device, FIFO or socket, a path that would pass
// through an existing symbolic link, a failed CRC, or more than the size cap in total. Entries
// are unpacked into a staging folder inside the target and moved into place only when all of
// them passed; mode bits keep their permission bits minus setuid, setgid, sticky and
// world-write.
class ZipExtractor
{
public:
    static constexpr std::uint64_t kDefaultSizeCap = 4ull * 1024 * 1024 * 1024;

    explicit ZipExtractor(std::uint64_t inSizeCap = kDefaultSizeCap) : mSizeCap(inSizeCap) {}

    // True when every entry was unpacked into inTarget (created when missing). On false,
    // GetError tells which entry failed and why, and the target is as it was.
    bool Extract(const std::string& inArchive, const std::string& inTarget);
    const std::string& GetError() const { return mError; }

    // Whether an entry name may become a path under the target.
    static bool IsSafeName(const std::string& inName);

private:
    std::uint64_t mSizeCap;
    std::string mError;
};

} // namespace UpdateManager
} // namespace Corvane
