#include "basictools/Md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using Corvane::Md5;

namespace {

std::string DigestOf(const std::string& inText)
{
    Md5 digest;
    digest.Update(inText.data(), inText.size());
    return digest.HexDigest();
}

} // namespace

TEST(Md5, GivesTheReferenceDigests)
{
    // The reference suite, and lengths either side of where the padding needs a second block.
    const struct
    {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigestOf(c.text), c.digest) << c.text.size() << " bytes";
}

TEST(Md5, PiecesOfAnySizeGiveTheDigestOfTheWhole)
{
    // A million "a" given in pieces of 1 to 131 bytes, so that pieces start and end everywhere
    // within a block and some span several blocks.
    const std::string text(131, 'a');
    Md5 digest;
    std::size_t given = 0;
    for (std::size_t piece = 1; given < 1000000; piece = piece % 131 + 1)
    {
        const std::size_t size = std::min(piece, 1000000 - given);
        digest.Update(text.data(), size);
        given += size;
    }
    EXPECT_EQ(digest.HexDigest(), "7707d6ae4e027c70eea2a935c2296f21");
}
