#pragma once

#include <cstdint>

namespace Corvane {
namespace MappingTools {
class Mapping;
}
namespace JuceCorvaneLib {

// A value rounded to a number of decimals (-1: chosen from the value's size), as the slider
// texts print it. Decimals are clamped to -1..15.
float RoundTo(float inValue, std::int32_t inDecimals);

// The decimals a value is printed with when its precision is -1 (automatic): fewer as it grows.
std::int32_t AutomaticDecimals(float inValue);

// What the mapping's fine-tune precision keeps of a plain value beyond its normal precision
// (0 when both precisions are equal).
float RoundToMappingPrecision(float inValue, const MappingTools::Mapping& inMapping);

} // namespace JuceCorvaneLib
} // namespace Corvane
