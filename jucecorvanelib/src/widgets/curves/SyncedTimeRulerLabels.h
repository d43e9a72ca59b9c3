#pragma once

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// The labels under the grid steps of the tempo-synced time ruler: "bar", "bar.beat" or
// "bar.beat.sub", empty for steps without a label. Steps count from 0 at the ruler's start (a
// negative step lies before the first bar); triplet grids have 3/4 of the straight steps.
struct SyncedTimeRulerLabels
{
    static std::string FormatQuarterLabel(int inStep, bool inTriplet);      // 4 / 3 steps per bar
    static std::string FormatEighthLabel(int inStep, bool inTriplet);       // 8 / 6
    static std::string FormatSixteenthLabel(int inStep, bool inTriplet);    // 16 / 12
    static std::string FormatThirtySecondLabel(int inStep, bool inTriplet); // 32 / 24
};

// The names the curve editors know them by.
inline std::string QuarterStepText(int inStep, bool inTriplet)
{
    return SyncedTimeRulerLabels::FormatQuarterLabel(inStep, inTriplet);
}
inline std::string EighthStepText(int inStep, bool inTriplet)
{
    return SyncedTimeRulerLabels::FormatEighthLabel(inStep, inTriplet);
}
inline std::string SixteenthStepText(int inStep, bool inTriplet)
{
    return SyncedTimeRulerLabels::FormatSixteenthLabel(inStep, inTriplet);
}
inline std::string ThirtySecondStepText(int inStep, bool inTriplet)
{
    return SyncedTimeRulerLabels::FormatThirtySecondLabel(inStep, inTriplet);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
