#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane {

// A file opened for reading without waiting, then looked at: a FIFO or device in a file's place
// never blocks its reader, who reads only when IsRegular.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const std::string& inPath);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool IsOpen() const { return mFd >= 0; }
    bool IsRegular() const { return mRegular; }
    std::uint64_t Size() const { return mSize; }

    // Up to inCount bytes; 0 at the end or on a fault.
    std::size_t Read(char* outBytes, std::size_t inCount);

private:
    int mFd;
    bool mRegular = false;
    std::uint64_t mSize = 0;
};

// Whether inPath is a regular file this process can open for reading, found out without waiting.
bool IsReadableRegularFile(const std::string& inPath);

} // namespace Corvane
