#include "jucecorvanelib/src/widgets/Slider.h"

#include "basictools/math/mapping/PotardMappingUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

std::int32_t AutomaticDecimals(float inValue)
{
    const float magnitude = std::fabs(inValue);
    if (inValue == 0.0f)
        return 2;
    if (magnitude < 1.0f)
        return 3;
    if (magnitude < 10.0f)
        return 2;
    if (magnitude < 100.0f)
        return 1;
    return 0;
}

float RoundTo(float inValue, std::int32_t inDecimals)
{
    // Beyond 15 decimals a float has nothing left to round, and 10^d must stay finite.
    std::int32_t decimals = std::clamp(inDecimals, -1, 15);
    if (decimals == -1)
        decimals = AutomaticDecimals(inValue);
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(static_cast<double>(inValue) * scale) / scale;
    if (std::fabs(rounded) < std::ldexp(1.0, -52))
        rounded = 0.0;
    if (!std::isfinite(rounded))
        return static_cast<float>(rounded);
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(decimals), rounded);
    try
    {
        return std::stof(buffer);
    }
    catch (const std::out_of_range&)
    {
        // Beyond a float's range: the rounded double, narrowed.
        return static_cast<float>(rounded);
    }
}

float RoundToMappingPrecision(float inValue, const MappingTools::Mapping& inMapping)
{
    return RoundTo(inValue, inMapping.mPrecisionFinetune) - RoundTo(inValue, inMapping.mPrecision);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
