#pragma once

// The value of a breakpoint editor's point parameter: x then y, two floats.
#include <cstdint>
#include <cstring>
#include <vector>

namespace widgettest {

inline std::vector<std::uint8_t> PointBytes(float inX, float inY)
{
    std::vector<std::uint8_t> bytes(2 * sizeof(float));
    std::memcpy(bytes.data(), &inX, sizeof(float));
    std::memcpy(bytes.data() + sizeof(float), &inY, sizeof(float));
    return bytes;
}

} // namespace widgettest
