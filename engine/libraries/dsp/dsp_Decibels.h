#pragma once

#include <cmath>

namespace dsp
{

// ln(10) / 20: the engine's decibel factor.
constexpr double kDecibelToNeper = 0.1151292546497023;

// 10^(dB / 20), computed as exp so that every design in the engine rounds alike.
inline double linearFromDb(double inDb)
{
    return std::exp(inDb * kDecibelToNeper);
}

} // namespace dsp
