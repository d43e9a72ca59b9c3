#pragma once

// Helpers shared by the libFuzzer harnesses: the reader's contract is checked with FUZZ_REQUIRE,
// which stops the run the way a sanitizer does, so that libFuzzer keeps the input as a crash.

#include "tests/support/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#define FUZZ_REQUIRE(condition, what)                                                                       \
    do                                                                                                     \
    {                                                                                                      \
        if (!(condition))                                                                                  \
        {                                                                                                  \
            std::fprintf(stderr, "%s:%d: contract broken: %s (%s)\n", __FILE__, __LINE__, what, #condition); \
            std::abort();                                                                                  \
        }                                                                                                  \
    } while (false)

namespace fuzzsupport {

inline std::string Text(const std::uint8_t* inData, std::size_t inSize)
{
    return std::string(reinterpret_cast<const char*>(inData), inSize);
}

// One folder per fuzzing process for the readers that only take a path.
inline const testsupport::TempDir& Folder()
{
    static const testsupport::TempDir folder;
    return folder;
}

inline void WriteFile(const std::string& inPath, const std::string& inBytes)
{
    std::ofstream file(inPath, std::ios::binary | std::ios::trunc);
    file.write(inBytes.data(), static_cast<std::streamsize>(inBytes.size()));
    FUZZ_REQUIRE(file.good(), "the input could not be written to a temporary file");
}

inline std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace fuzzsupport
