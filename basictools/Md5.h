#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane {

// The MD5 digest of bytes given in pieces. Files are compared by it; it is no protection against
// anyone who makes two files collide on purpose.
class Md5
{
public:
    Md5();

    void Update(const void* inData, std::size_t inSize);
    // 32 lower-case hexadecimal digits. Ends the digest: update no more afterwards.
    std::string HexDigest();

private:
    void Transform(const std::uint8_t* inBlock);

    std::array<std::uint32_t, 4> mState;
    std::uint64_t mLength = 0; // bytes given so far
    std::array<std::uint8_t, 64> mBlock{};
};

} // namespace Corvane
