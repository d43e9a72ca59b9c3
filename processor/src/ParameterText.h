#pragma once

#include <cstdint>

namespace Corvane {
namespace Processor {

// The value text of a plain value: "%.0f " for a whole number, "%.1f " otherwise, "+" before a
// positive value in "dB", then the unit in the space that remains. Always zero-terminated.
void FormatPlainValueText(float inPlainValue, const char* inUnit, char* outText, uint32_t inSize);

} // namespace Processor
} // namespace Corvane
