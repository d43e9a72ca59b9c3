/*
 * Writes a number and then its unit into a caller's buffer in two steps, cutting the text to fit.
 */
#include "processor/src/ParameterText.h"

#include "basictools/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Corvane {
namespace Processor {

void FormatPlainValueText(float inPlainValue, const char* inUnit, char* outText, uint32_t inSize)
{
    if (!outText || inSize == 0)
        return;
    const char* unit = inUnit ? inUnit : "";
    // Zero and negative values get no plus: 3.5 gives "+3.5 dB", 0 gives "0 dB".
    const bool signedUnit = std::strcmp(unit, "dB") == 0 && inPlainValue > 0.f;
    const int decimals = inPlainValue == std::trunc(inPlainValue) ? 0 : 1;
    const int written = numbertext::Print(outText, inSize, "%s%.*f ", signedUnit ? "+" : "", decimals,
                                          static_cast<double>(inPlainValue));
    if (written < 0)
    {
        outText[0] = '\0';
        return;
    }
    // A result of inSize or more means the number was cut, so the length is capped to leave room
    // for the terminator. With inSize 6, "+3.5 " takes 5 characters and the unit is dropped.
    const uint32_t length = static_cast<uint32_t>(written) < inSize ? static_cast<uint32_t>(written) : inSize - 1;
    std::snprintf(outText + length, inSize - length, "%s", unit);
}

} // namespace Processor
} // namespace Corvane
