/*
 * Pins the bar.beat.step texts of the ruler labels, with steps counted from 0 and the printed
 * parts from 1. A table runs each formatter over consecutive steps in its straight and triplet
 * form, one test covers a step before the first bar, and the last holds a second set of functions
 * to the same results.
 */
#include "jucecorvanelib/src/widgets/curves/SyncedTimeRulerLabels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace SyncedTimeRulerLabels_test {

namespace {

using namespace Corvane::JuceCorvaneLib;

using Formatter = std::string (*)(int, bool);

// One run of consecutive steps through one formatter; mExpected sets how many steps are checked.
struct SLabels
{
    const char* mName;
    Formatter mFormat;
    bool mTriplet;
    int mFirstStep;
    std::vector<std::string> mExpected; // for mFirstStep, mFirstStep + 1, ...
};

TEST(SyncedTimeRulerLabels, WorkedExamplesOfEachFormatterInBothForms)
{
    // Trailing parts equal to 1 are dropped, so step 4 of the sixteenths reads "1.2", not "1.2.1".
    // Step 15 lies in bar 1, beat 15 / 4 + 1 = 4, with remainder 3 giving the last part 4:
    // "1.4.4". Triplets have 3 sixteenths to a beat, so step 11 gives beat 4, part 3. An empty
    // text marks a step that carries no label.
    const SLabels cases[] = {
        {"quarter", &SyncedTimeRulerLabels::FormatQuarterLabel, false, 0, {"1", "1.2", "1.3", "1.4", "2"}},
        {"quarter triplet", &SyncedTimeRulerLabels::FormatQuarterLabel, true, 0, {"1", "1.2", "1.3", "2"}},
        {"eighth", &SyncedTimeRulerLabels::FormatEighthLabel, false, 0,
         {"1", "", "1.2", "", "1.3", "", "1.4", "", "2"}},
        {"eighth triplet", &SyncedTimeRulerLabels::FormatEighthLabel, true, 0, {"1", "", "", "", "", "", "2"}},
        {"sixteenth", &SyncedTimeRulerLabels::FormatSixteenthLabel, false, 0,
         {"1", "1.1.2", "1.1.3", "1.1.4", "1.2", "1.2.2"}},
        {"sixteenth bar", &SyncedTimeRulerLabels::FormatSixteenthLabel, false, 15, {"1.4.4", "2"}},
        {"sixteenth triplet", &SyncedTimeRulerLabels::FormatSixteenthLabel, true, 0, {"1", "1.1.2", "1.1.3", "1.2"}},
        {"sixteenth triplet bar", &SyncedTimeRulerLabels::FormatSixteenthLabel, true, 11, {"1.4.3", "2"}},
        {"thirty-second", &SyncedTimeRulerLabels::FormatThirtySecondLabel, false, 0,
         {"1", "", "1.1.2", "", "1.1.3", "", "1.1.4", "", "1.2"}},
        {"thirty-second bar", &SyncedTimeRulerLabels::FormatThirtySecondLabel, false, 32, {"2"}},
        {"thirty-second triplet", &SyncedTimeRulerLabels::FormatThirtySecondLabel, true, 0,
         {"1", "", "1.1.2", "", "1.1.3", "", "1.2"}},
        {"thirty-second triplet bar", &SyncedTimeRulerLabels::FormatThirtySecondLabel, true, 24, {"2"}},
    };
    for (const SLabels& labels : cases)
        for (std::size_t i = 0; i < labels.mExpected.size(); ++i)
            EXPECT_EQ(labels.mFormat(labels.mFirstStep + static_cast<int>(i), labels.mTriplet), labels.mExpected[i])
                << labels.mName << ", step " << labels.mFirstStep + static_cast<int>(i);
}

TEST(SyncedTimeRulerLabels, AStepBeforeTheFirstBarFloorsItsBarAndKeepsTheRemaindersSign)
{
    // The bar is floor(-1 / 4) + 1 = 0, and the beat is -1 % 4 + 1 = 0, since C++ keeps the sign
    // of the dividend.
    EXPECT_EQ(SyncedTimeRulerLabels::FormatQuarterLabel(-1, false), "0.0");
}

TEST(SyncedTimeRulerLabels, TheCurveEditorsNamesGiveTheSameTexts)
{
    // Runs from before the first bar to past step 32, the longest bar among these grids.
    for (int step = -3; step < 40; ++step)
        for (bool triplet : {false, true})
        {
            EXPECT_EQ(QuarterStepText(step, triplet), SyncedTimeRulerLabels::FormatQuarterLabel(step, triplet));
            EXPECT_EQ(EighthStepText(step, triplet), SyncedTimeRulerLabels::FormatEighthLabel(step, triplet));
            EXPECT_EQ(SixteenthStepText(step, triplet), SyncedTimeRulerLabels::FormatSixteenthLabel(step, triplet));
            EXPECT_EQ(ThirtySecondStepText(step, triplet), SyncedTimeRulerLabels::FormatThirtySecondLabel(step, triplet));
        }
}

} // namespace

} // namespace SyncedTimeRulerLabels_test
} // namespace
