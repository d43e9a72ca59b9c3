#pragma once

// The engine's 27 parameters: names, defaults, units, plain values and switch texts. Values are
// normalised to 0 .. 1; ids are those of DrennikVParameterIds.

#include "engine/include/DrennikVEngine.h"

namespace drennikv
{

constexpr int kNumParameters = DrennikVParameterIds::kNumParameters;

enum class ParameterKind
{
    kSwitch,     // two texts, no plain value
    kLinear,     // plain = scale v + offset, not clamped
    kFrequencies // linear interpolation in a table of points at equal steps, clamped at its ends
};

struct ParameterDescription
{
    const char* name;
    ParameterKind kind;
    float defaultValue;
    const char* unit;
    float scale;           // kLinear
    float offset;          // kLinear
    const float* points;   // kFrequencies
    int numPoints;         // kFrequencies
    const char* offText;   // kSwitch: v <= 0.5 (and NaN)
    const char* onText;    // kSwitch: v > 0.5
};

bool isValidParameterId(int inParameterId);

// The description of a valid id; null for an invalid one.
const ParameterDescription* getParameterDescription(int inParameterId);

// Answers for any id: the empty text, default 0 and plain value 0 for an invalid one.
const char* getParameterName(int inParameterId);
const char* getParameterUnit(int inParameterId);
float getParameterDefault(int inParameterId);

// Plain value in single precision: 0 for switches and invalid ids. A NaN on a frequency table
// gives the table's first point rather than an index.
float normalizedToPlain(int inParameterId, float inNormalizedValue);

// Switch text of the value; the empty text for every other parameter and for invalid ids.
const char* getParameterValueText(int inParameterId, float inNormalizedValue);

// A switch is on above 0.5.
inline bool isSwitchOn(float inNormalizedValue)
{
    return inNormalizedValue > 0.5f;
}

// Copies a text into a caller's buffer of inTextSize bytes: at most inTextSize bytes written,
// the rest zero-padded, and always ending with a zero byte. Nothing for inTextSize <= 0.
void copyText(const char* inText, char* outText, int inTextSize);

} // namespace drennikv
