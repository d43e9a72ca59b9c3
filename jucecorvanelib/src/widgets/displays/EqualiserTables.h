#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>

namespace Corvane {
namespace JuceCorvaneLib {

// The tables both equaliser displays map normalised band values through, and their label format.
namespace EqualiserTables {

// Band frequency (Hz) at normalised 0, 0.1, ..., 1.
inline constexpr std::array<float, 11> kFrequencies = {20.0f,     130.105f,   319.81f,    661.677f,
                                                       1204.197f, 2018.0f,    3242.0581f, 5129.896f,
                                                       8095.8008f, 12761.026f, 20000.0f};
// Linear gain at normalised k / 18: 0.5 is 0 dB, the ends -20 and +20 dB.
inline constexpr std::array<float, 19> kGains = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                                                 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
// Bell Q at normalised k / 5.
inline constexpr std::array<float, 6> kQs = {1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 20.0f};

// Piecewise-linear lookup of a normalised value: below 0 the first entry, from 1 the last.
float Lookup(const float* inTable, std::size_t inCount, float inValue);
template <std::size_t N>
float Lookup(const std::array<float, N>& inTable, float inValue)
{
    return Lookup(inTable.data(), N, inValue);
}

// One decimal, rounded down, thousands as "K": 12 -> "12", 1204.197 -> "1.2K", -13.333 -> "-13.4".
juce::String FormatValue(double inValue);

} // namespace EqualiserTables
} // namespace JuceCorvaneLib
} // namespace Corvane
