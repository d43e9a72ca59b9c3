/*
 * Computes an MD5 digest over data that arrives in pieces of any size. Update completes a block
 * begun earlier, passes full 64-byte blocks straight to Transform and keeps the rest in mBlock,
 * while Transform folds one block into the four state words. HexDigest sends its padding through
 * Update as well, so it changes the object and gives the right digest only once.
 */
#include "basictools/Md5.h"

#include <algorithm>
#include <cstring>

namespace Corvane {

namespace {

// floor(|sin(i + 1)| * 2^32)
constexpr std::uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// The left rotation of each step, four per round.
constexpr unsigned kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// inBits must lie in 1 to 31, because a shift by 32 is undefined; kShifts holds 4 to 23.
std::uint32_t RotateLeft(std::uint32_t inValue, unsigned inBits)
{
    return (inValue << inBits) | (inValue >> (32 - inBits));
}

} // namespace

Md5::Md5() : mState{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}
{
}

void Md5::Update(const void* inData, std::size_t inSize)
{
    const auto* bytes = static_cast<const std::uint8_t*>(inData);
    // The fill level of mBlock is derived from mLength, so it must be read before mLength grows.
    std::size_t used = static_cast<std::size_t>(mLength % mBlock.size());
    mLength += inSize;
    if (used > 0)
    {
        // With 60 bytes waiting and 10 given, 4 complete the block and the other 6 start the next
        // one.
        const std::size_t taken = std::min(inSize, mBlock.size() - used);
        std::memcpy(mBlock.data() + used, bytes, taken);
        bytes += taken;
        inSize -= taken;
        if (used + taken < mBlock.size())
            return;
        Transform(mBlock.data());
    }
    for (; inSize >= mBlock.size(); bytes += mBlock.size(), inSize -= mBlock.size())
        Transform(bytes);
    // Fewer than 64 bytes are left here, and they go to offset 0, where the next call's mLength %
    // 64 expects them to begin.
    if (inSize > 0)
        std::memcpy(mBlock.data(), bytes, inSize);
}

std::string Md5::HexDigest()
{
    // A 1 bit, zeros up to 56 bytes of the last block, then the length in bits, little-endian.
    const std::uint64_t bits = mLength * 8;
    const std::size_t used = static_cast<std::size_t>(mLength % mBlock.size());
    // The longest padding is 64 bytes up to the length field plus its 8 bytes, reached when 56
    // bytes are in use.
    std::uint8_t padding[72] = {0x80};
    // The count includes the 0x80 byte. With 3 bytes used it is 53, and 3 + 53 + 8 fills one
    // block; with 60 used it is 60, and 60 + 60 + 8 fills two.
    const std::size_t zeros = used < 56 ? 56 - used : 120 - used;
    for (std::size_t i = 0; i < 8; ++i)
        padding[zeros + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    Update(padding, zeros + 8);

    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    // Each word is printed low byte first: 0x67452301 would give "01234567".
    for (const std::uint32_t word : mState)
        for (unsigned i = 0; i < 4; ++i)
        {
            const auto byte = static_cast<std::uint8_t>(word >> (8 * i));
            text.push_back(kDigits[byte >> 4]);
            text.push_back(kDigits[byte & 0x0f]);
        }
    return text;
}

void Md5::Transform(const std::uint8_t* inBlock)
{
    std::uint32_t words[16];
    // Building the words from single bytes makes the result independent of the machine's byte
    // order and of the block's alignment.
    for (unsigned i = 0; i < 16; ++i)
        words[i] = static_cast<std::uint32_t>(inBlock[4 * i]) | static_cast<std::uint32_t>(inBlock[4 * i + 1]) << 8 |
                   static_cast<std::uint32_t>(inBlock[4 * i + 2]) << 16 |
                   static_cast<std::uint32_t>(inBlock[4 * i + 3]) << 24;

    std::uint32_t a = mState[0], b = mState[1], c = mState[2], d = mState[3];
    for (unsigned i = 0; i < 64; ++i)
    {
        std::uint32_t mixed = 0;
        unsigned word = 0;
        switch (i / 16)
        {
        case 0:
            mixed = (b & c) | (~b & d);
            word = i;
            break;
        case 1:
            mixed = (d & b) | (~d & c);
            word = (5 * i + 1) % 16;
            break;
        case 2:
            mixed = b ^ c ^ d;
            word = (3 * i + 5) % 16;
            break;
        default:
            mixed = c ^ (b | ~d);
            word = (7 * i) % 16;
            break;
        }
        mixed += a + kSines[i] + words[word];
        // The order matters: each variable is passed on before it is overwritten, and b changes
        // last.
        a = d;
        d = c;
        c = b;
        b += RotateLeft(mixed, kShifts[i / 16][i % 4]);
    }
    mState[0] += a;
    mState[1] += b;
    mState[2] += c;
    mState[3] += d;
}

} // namespace Corvane
