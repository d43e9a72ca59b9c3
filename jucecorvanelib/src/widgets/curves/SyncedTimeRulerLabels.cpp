/*
 * Turns a grid step into its text: PlaceOf splits it into bar and remainder, and the formatters
 * split the remainder into beat and sub-step. Steps count from 0, but the numbers in the text
 * count from 1. No state is kept, so a text depends on its arguments alone.
 */
#include "jucecorvanelib/src/widgets/curves/SyncedTimeRulerLabels.h"

#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// A step's place on a grid of inStepsPerBar: the bar (floor division, counted from 1) and the
// remainder, which keeps the sign of the step.
struct SGridPlace
{
    std::string mBar;
    int mRemainder;
};

int FloorDivision(int inValue, int inDivisor)
{
    // Rounds down where int division rounds towards zero: step -1 on a grid of 16 gives -1 and so
    // bar 0, not bar 1.
    return static_cast<int>(std::floor(static_cast<float>(inValue) / static_cast<float>(inDivisor)));
}

SGridPlace PlaceOf(int inStep, int inStepsPerBar)
{
    return {std::to_string(FloorDivision(inStep, inStepsPerBar) + 1), inStep % inStepsPerBar};
}

std::string Joined(const std::string& inText, int inNumber)
{
    return inText + "." + std::to_string(inNumber);
}

} // namespace

std::string SyncedTimeRulerLabels::FormatQuarterLabel(int inStep, bool inTriplet)
{
    // Step 5 on the straight grid is bar 2, remainder 1, and reads "2.2".
    const SGridPlace place = PlaceOf(inStep, inTriplet ? 3 : 4);
    return place.mRemainder == 0 ? place.mBar : Joined(place.mBar, place.mRemainder + 1);
}

std::string SyncedTimeRulerLabels::FormatEighthLabel(int inStep, bool inTriplet)
{
    const SGridPlace place = PlaceOf(inStep, inTriplet ? 6 : 8);
    if (place.mRemainder == 0)
        return place.mBar;
    // Only whole beats are named: straight step 10 reads "2.2", step 11 nothing. Triplet grids
    // name just the bars.
    if (place.mRemainder % 2 != 0 || inTriplet)
        return {};
    return Joined(place.mBar, place.mRemainder / 2 + 1);
}

std::string SyncedTimeRulerLabels::FormatSixteenthLabel(int inStep, bool inTriplet)
{
    const int beatSize = inTriplet ? 3 : 4;
    const SGridPlace place = PlaceOf(inStep, 4 * beatSize);
    if (place.mRemainder == 0)
        return place.mBar;
    // Straight step 22 has remainder 6, which is beat 2 and sub-step 2, so it reads "2.2.3".
    const std::string beat = Joined(place.mBar, FloorDivision(place.mRemainder, beatSize) + 1);
    const int sub = place.mRemainder % beatSize;
    return sub == 0 ? beat : Joined(beat, sub + 1);
}

std::string SyncedTimeRulerLabels::FormatThirtySecondLabel(int inStep, bool inTriplet)
{
    const int beatSize = inTriplet ? 6 : 8;
    const SGridPlace place = PlaceOf(inStep, 4 * beatSize);
    if (place.mRemainder == 0)
        return place.mBar;
    const std::string beat = Joined(place.mBar, FloorDivision(place.mRemainder, beatSize) + 1);
    const int sub = place.mRemainder % beatSize;
    if (sub == 0)
        return beat;
    // Odd steps stay empty, so the third number counts sixteenths: step 44 reads "2.2.3", like
    // step 22 of the 16 grid.
    if (sub % 2 != 0)
        return {};
    return Joined(beat, sub / 2 + 1);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
