/*
 * Answers questions about a parameter from one constant table indexed by its id. The lookups go
 * through getParameterDescription, and its null result for an invalid id becomes an empty text or
 * a zero. An entry's kind decides which of its fields count and how a value is converted: by scale
 * and offset, by interpolation, or into one of two texts. Nothing here changes at run time, so the
 * calls need no order and the returned texts stay valid.
 */
#include "engine/model/drennikv_Parameters.h"

#include <cmath>
#include <cstring>

namespace drennikv
{

namespace
{

// The points sit at equal steps of the normalised value, here 0.2 apart. They are also the columns
// of the presence tables in drennikv_VoicingTables.h, so a change to one list has to be made in
// the other.
constexpr float kPresenceFrequencies[] = {360.0f, 700.0f, 1600.0f, 3200.0f, 4800.0f, 7200.0f};
constexpr float kLowShelfFrequencies[] = {35.0f, 60.0f, 110.0f, 220.0f};
constexpr float kHighPassFrequencies[] = {50.0f, 80.0f, 160.0f, 300.0f};

constexpr ParameterDescription makeSwitch(const char* inName, float inDefault, const char* inOff, const char* inOn)
{
    return {inName, ParameterKind::kSwitch, inDefault, "", 0.0f, 0.0f, nullptr, 0, inOff, inOn};
}

// The default of 0.5 is the middle of the range: 0 dB for scale 36 and offset -18, but -50 dB for
// the input gains with 60 and -80.
constexpr ParameterDescription makeLinear(const char* inName, float inScale, float inOffset)
{
    return {inName, ParameterKind::kLinear, 0.5f, "dB", inScale, inOffset, nullptr, 0, nullptr, nullptr};
}

// N is deduced from the array, so the stored count cannot disagree with the table. Only a pointer
// is kept, which is why the points must have static storage.
template <int N>
constexpr ParameterDescription makeFrequencies(const char* inName, const float (&inPoints)[N])
{
    return {inName, ParameterKind::kFrequencies, 0.5f, "Hz", 0.0f, 0.0f, inPoints, N, nullptr, nullptr};
}

// An entry's position is its parameter id, so the order must follow DrennikVParameterIds. A
// missing entry would still compile and leave a zeroed description with a null name at the end.
constexpr ParameterDescription kParameters[kNumParameters] = {
    makeSwitch("Enable Effect", 1.0f, "Off", "On"),
    makeSwitch("Stereo Link", 0.0f, "Off", "On"),
    makeSwitch("Stereo Mode", 0.0f, "L/R", "M/S"),
    makeSwitch("Ch.1: Transformer Circuit", 0.0f, "Circuit 1", "Circuit 2"),
    makeSwitch("Ch.2: Transformer Circuit", 0.0f, "Circuit 1", "Circuit 2"),
    makeSwitch("Ch.1: Enable EQ", 1.0f, "Off", "On"),
    makeSwitch("Ch.2: Enable EQ", 1.0f, "Off", "On"),
    makeSwitch("Ch.1: Phase Reverse", 0.0f, "Normal", "Reversed"),
    makeSwitch("Ch.2: Phase Reverse", 0.0f, "Normal", "Reversed"),
    makeLinear("Ch.1: Input Gain", 60.0f, -80.0f),
    makeLinear("Ch.2: Input Gain", 60.0f, -80.0f),
    makeLinear("Ch.1: HighShelf Gain", 36.0f, -18.0f),
    makeLinear("Ch.2: HighShelf Gain", 36.0f, -18.0f),
    makeFrequencies("Ch.1: Presence Freq", kPresenceFrequencies),
    makeFrequencies("Ch.2: Presence Freq", kPresenceFrequencies),
    makeLinear("Ch.1: Presence Gain", 36.0f, -18.0f),
    makeLinear("Ch.2: Presence Gain", 36.0f, -18.0f),
    makeFrequencies("Ch.1: LowShelf Freq", kLowShelfFrequencies),
    makeFrequencies("Ch.2: LowShelf Freq", kLowShelfFrequencies),
    makeLinear("Ch.1: LowShelf Gain", 36.0f, -18.0f),
    makeLinear("Ch.2: LowShelf Gain", 36.0f, -18.0f),
    makeSwitch("Ch.1: Enable HighPass", 0.0f, "Off", "On"),
    makeSwitch("Ch.2: Enable HighPass", 0.0f, "Off", "On"),
    makeFrequencies("Ch.1: HighPass Freq", kHighPassFrequencies),
    makeFrequencies("Ch.2: HighPass Freq", kHighPassFrequencies),
    makeLinear("Ch.1: Output Trim", 48.0f, -24.0f),
    makeLinear("Ch.2: Output Trim", 48.0f, -24.0f),
};

// Example: 0.5 on the four high-pass points gives x = 1.5, so i = 1 and t = 0.5, halfway between
// 80 and 160 Hz: 120 Hz.
float interpolate(const ParameterDescription& inDescription, float inValue)
{
    const int last = inDescription.numPoints - 1;
    // A NaN fails both tests and must not reach the index: it takes the first point.
    if (!(inValue > 0.0f))
        return inDescription.points[0];
    // At 1 the index would be the last point and the formula below would read one past the table.
    if (inValue >= 1.0f)
        return inDescription.points[last];
    const float x = inValue * static_cast<float>(last);
    const int i = static_cast<int>(x);
    const float t = x - static_cast<float>(i);
    return (1.0f - t) * inDescription.points[i] + t * inDescription.points[i + 1];
}

} // namespace

bool isValidParameterId(int inParameterId)
{
    return inParameterId >= 0 && inParameterId < kNumParameters;
}

const ParameterDescription* getParameterDescription(int inParameterId)
{
    return isValidParameterId(inParameterId) ? &kParameters[inParameterId] : nullptr;
}

const char* getParameterName(int inParameterId)
{
    const ParameterDescription* description = getParameterDescription(inParameterId);
    return description != nullptr ? description->name : "";
}

const char* getParameterUnit(int inParameterId)
{
    const ParameterDescription* description = getParameterDescription(inParameterId);
    return description != nullptr ? description->unit : "";
}

float getParameterDefault(int inParameterId)
{
    const ParameterDescription* description = getParameterDescription(inParameterId);
    return description != nullptr ? description->defaultValue : 0.0f;
}

float normalizedToPlain(int inParameterId, float inNormalizedValue)
{
    const ParameterDescription* description = getParameterDescription(inParameterId);
    if (description == nullptr)
        return 0.0f;
    switch (description->kind)
    {
    // Values outside 0 to 1 continue along the line: an input gain of 1.2 gives 72 - 80 = -8 dB.
    case ParameterKind::kLinear:
    {
        // Two single-precision steps, not one fused operation.
        const float scaled = description->scale * inNormalizedValue;
        return scaled + description->offset;
    }
    case ParameterKind::kFrequencies:
        return interpolate(*description, inNormalizedValue);
    case ParameterKind::kSwitch:
        break;
    }
    return 0.0f;
}

const char* getParameterValueText(int inParameterId, float inNormalizedValue)
{
    const ParameterDescription* description = getParameterDescription(inParameterId);
    if (description == nullptr || description->kind != ParameterKind::kSwitch)
        return "";
    return isSwitchOn(inNormalizedValue) ? description->onText : description->offText;
}

void copyText(const char* inText, char* outText, int inTextSize)
{
    if (outText == nullptr || inTextSize <= 0)
        return;
    const std::size_t size = static_cast<std::size_t>(inTextSize);
    const std::size_t length = inText != nullptr ? std::strlen(inText) : 0;
    // A text that fills the buffer exactly is cut too, because one byte is kept for the end:
    // "Ch.1" into 4 bytes becomes "Ch.".
    const std::size_t copied = length < size ? length : size - 1;
    // A null text has length 0 and must not reach memcpy, which does not accept a null source even
    // for no bytes.
    if (copied > 0)
        std::memcpy(outText, inText, copied);
    // At least one byte is left here, so this also writes the terminator, and no earlier contents
    // of the buffer remain behind the text.
    std::memset(outText + copied, 0, size - copied);
}

} // namespace drennikv
