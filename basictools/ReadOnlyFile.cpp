/*
 * Opens a path once and answers questions about its type and size from the open descriptor, so the
 * answers hold for the very file that Read then reads, even if the path is replaced meanwhile.
 */
#include "basictools/ReadOnlyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvane {

// O_NONBLOCK lets a FIFO without a writer open at once, O_NOCTTY keeps a terminal from becoming
// the controlling one, and O_CLOEXEC keeps the descriptor out of programs started later.
ReadOnlyFile::ReadOnlyFile(const std::string& inPath)
    : mFd(::open(inPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY))
{
    struct stat info;
    if (mFd >= 0 && ::fstat(mFd, &info) == 0)
    {
        mRegular = S_ISREG(info.st_mode);
        mSize = static_cast<std::uint64_t>(info.st_size);
    }
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (mFd >= 0)
        ::close(mFd);
}

std::size_t ReadOnlyFile::Read(char* outBytes, std::size_t inCount)
{
    for (;;)
    {
        const ssize_t count = ::read(mFd, outBytes, inCount);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        // A read interrupted by a signal before any data arrived is repeated, so a signal isn't
        // taken for the end of the file.
        if (errno != EINTR)
            return 0;
    }
}

bool IsReadableRegularFile(const std::string& inPath)
{
    return ReadOnlyFile(inPath).IsRegular();
}

} // namespace Corvane
