#pragma once

#include <cstdint>

namespace dsp
{

// Where a shelf's nominal frequency sits on its transition; the shelves derive from it so that
// the modes read as members of each shelf (HighShelf2Q::kCentre).
struct ShelfFrequencyModes
{
    enum FrequencyMode : std::uint32_t
    {
        kLowerCorner = 0,
        kCentre = 1,
        kUpperCorner = 2
    };
};

} // namespace dsp
