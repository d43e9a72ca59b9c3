#include "jucecorvanelib/src/widgets/displays/EqualiserTables.h"

#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {
namespace EqualiserTables {

float Lookup(const float* inTable, std::size_t inCount, float inValue)
{
    if (inValue >= 1.0f)
        return inTable[inCount - 1];
    if (inValue < 0.0f)
        return inTable[0];
    const float position = inValue * static_cast<float>(inCount - 1);
    const std::size_t index = static_cast<std::size_t>(position);
    const float fraction = position - static_cast<float>(index);
    return (1.0f - fraction) * inTable[index] + fraction * inTable[index + 1];
}

juce::String FormatValue(double inValue)
{
    const bool thousands = inValue >= 1000.0;
    const double shown = std::floor((thousands ? inValue / 1000.0 : inValue) * 10.0) / 10.0;
    const bool whole = shown == std::floor(shown);
    return juce::String(shown, whole ? 0 : 1) + (thousands ? "K" : "");
}

} // namespace EqualiserTables
} // namespace JuceCorvaneLib
} // namespace Corvane
