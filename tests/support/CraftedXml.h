#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

inline std::string Repeat(const std::string& inUnit, std::size_t inCount)
{
    std::string text;
    text.reserve(inUnit.size() * inCount);
    for (std::size_t i = 0; i < inCount; ++i)
        text += inUnit;
    return text;
}

// Elements nested inCount deep whose text holds "/>", legal in character data: a scan that takes
// every "/>" for a closing tag sees no depth at all.
inline std::string SlashInTextBomb(std::size_t inCount)
{
    return Repeat("<a>/>", inCount);
}

// inCount elements, each inside the one before, closed.
inline std::string NestedElements(std::size_t inCount)
{
    return Repeat("<a>", inCount) + Repeat("</a>", inCount);
}

// Bytes this process has read through read() and its kin so far (the kernel's "rchar").
inline std::uint64_t BytesReadByProcess()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

} // namespace testsupport
