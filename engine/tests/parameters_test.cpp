/*
 * Checks the free functions that describe the engine's parameters: names, defaults, units, switch
 * texts, the map from a normalised value to a plain one, and the bounded text copy. A table of
 * expected rows drives the first test, which splits into switches and continuous parameters. The
 * later tests cover what the table leaves out: values between and outside the tabulated points,
 * ids outside the range, and buffers too small for their text. The tests share no mutable state,
 * so they can run in any order.
 */
#include "engine/model/drennikv_Parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
namespace parameters_test
{

namespace
{

// Rows are filled by position, so a field added or moved here needs the same change in every row
// of the table.
struct Row
{
    int id;
    const char* name;
    float defaultValue;
    const char* unit;
    // Null marks a parameter that is not a switch; the table test picks its branch by this pointer
    // alone.
    const char* offText; // switches only
    const char* onText;
    // Plain values expected at normalised 0, 0.5 and 1. Switch rows hold zeros that are not read.
    float plainAtZero, plainAtHalf, plainAtOne; // non-switches
};

// The parameter table as the product defines it.
const Row kTable[] = {
    {0, "Enable Effect", 1.0f, "", "Off", "On", 0, 0, 0},
    {1, "Stereo Link", 0.0f, "", "Off", "On", 0, 0, 0},
    {2, "Stereo Mode", 0.0f, "", "L/R", "M/S", 0, 0, 0},
    {3, "Ch.1: Transformer Circuit", 0.0f, "", "Circuit 1", "Circuit 2", 0, 0, 0},
    {4, "Ch.2: Transformer Circuit", 0.0f, "", "Circuit 1", "Circuit 2", 0, 0, 0},
    {5, "Ch.1: Enable EQ", 1.0f, "", "Off", "On", 0, 0, 0},
    {6, "Ch.2: Enable EQ", 1.0f, "", "Off", "On", 0, 0, 0},
    {7, "Ch.1: Phase Reverse", 0.0f, "", "Normal", "Reversed", 0, 0, 0},
    {8, "Ch.2: Phase Reverse", 0.0f, "", "Normal", "Reversed", 0, 0, 0},
    {9, "Ch.1: Input Gain", 0.5f, "dB", nullptr, nullptr, -80, -50, -20},
    {10, "Ch.2: Input Gain", 0.5f, "dB", nullptr, nullptr, -80, -50, -20},
    {11, "Ch.1: HighShelf Gain", 0.5f, "dB", nullptr, nullptr, -18, 0, 18},
    {12, "Ch.2: HighShelf Gain", 0.5f, "dB", nullptr, nullptr, -18, 0, 18},
    {13, "Ch.1: Presence Freq", 0.5f, "Hz", nullptr, nullptr, 360, 2400, 7200},
    {14, "Ch.2: Presence Freq", 0.5f, "Hz", nullptr, nullptr, 360, 2400, 7200},
    {15, "Ch.1: Presence Gain", 0.5f, "dB", nullptr, nullptr, -18, 0, 18},
    {16, "Ch.2: Presence Gain", 0.5f, "dB", nullptr, nullptr, -18, 0, 18},
    {17, "Ch.1: LowShelf Freq", 0.5f, "Hz", nullptr, nullptr, 35, 85, 220},
    {18, "Ch.2: LowShelf Freq", 0.5f, "Hz", nullptr, nullptr, 35, 85, 220},
    {19, "Ch.1: LowShelf Gain", 0.5f, "dB", nullptr, nullptr, -18, 0, 18},
    {20, "Ch.2: LowShelf Gain", 0.5f, "dB", nullptr, nullptr, -18, 0, 18},
    {21, "Ch.1: Enable HighPass", 0.0f, "", "Off", "On", 0, 0, 0},
    {22, "Ch.2: Enable HighPass", 0.0f, "", "Off", "On", 0, 0, 0},
    {23, "Ch.1: HighPass Freq", 0.5f, "Hz", nullptr, nullptr, 50, 120, 300},
    {24, "Ch.2: HighPass Freq", 0.5f, "Hz", nullptr, nullptr, 50, 120, 300},
    {25, "Ch.1: Output Trim", 0.5f, "dB", nullptr, nullptr, -24, 0, 24},
    {26, "Ch.2: Output Trim", 0.5f, "dB", nullptr, nullptr, -24, 0, 24},
};

TEST(EngineParameters, TableOfAll27)
{
    // A parameter added to the engine without a row here stops the build instead of going
    // untested.
    static_assert(sizeof(kTable) / sizeof(kTable[0]) == drennikv::kNumParameters, "every parameter listed");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Row& row : kTable)
    {
        // The same checks run for every row, so a failure needs the name to tell which one broke.
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(drennikv::isValidParameterId(row.id));
        EXPECT_STREQ(drennikv::getParameterName(row.id), row.name);
        EXPECT_EQ(drennikv::getParameterDefault(row.id), row.defaultValue);
        EXPECT_STREQ(drennikv::getParameterUnit(row.id), row.unit);
        if (row.offText != nullptr)
        {
            EXPECT_STREQ(drennikv::getParameterValueText(row.id, 0.0f), row.offText);
            // Exactly 0.5 still counts as off; the switch turns on only above it, as 0.51 shows
            // below.
            EXPECT_STREQ(drennikv::getParameterValueText(row.id, 0.5f), row.offText);
            // NaN compares false with everything, so it must land on the off side.
            EXPECT_STREQ(drennikv::getParameterValueText(row.id, nan), row.offText);
            EXPECT_STREQ(drennikv::getParameterValueText(row.id, 0.51f), row.onText);
            EXPECT_STREQ(drennikv::getParameterValueText(row.id, 1.0f), row.onText);
            // Switches have no plain scale: the answer is 0 even when they are on.
            EXPECT_EQ(drennikv::normalizedToPlain(row.id, 1.0f), 0.0f);
            EXPECT_EQ(drennikv::normalizedToPlain(row.id, 0.3f), 0.0f);
        }
        else
        {
            EXPECT_STREQ(drennikv::getParameterValueText(row.id, 0.3f), "");
            EXPECT_EQ(drennikv::normalizedToPlain(row.id, 0.0f), row.plainAtZero);
            // The midpoint tells curves from straight lines: Presence Freq gives 2400 here, where
            // a line from 360 to 7200 would give 3780.
            EXPECT_EQ(drennikv::normalizedToPlain(row.id, 0.5f), row.plainAtHalf);
            EXPECT_EQ(drennikv::normalizedToPlain(row.id, 1.0f), row.plainAtOne);
        }
    }
}

TEST(EngineParameters, PlainValuesBetweenAndBeyondThePoints)
{
    struct Case
    {
        int id;
        float value, plain;
    };
    // Output Trim at 0.75 is -24 + 0.75 * 48 = 12. Beyond the ends, Input Gain at 1.5 is -80 + 1.5
    // * 60 = 10 and Presence Gain at -0.25 is -18 - 0.25 * 36 = -27.
    const Case cases[] = {
        {25, 0.75f, 12.0f},     {13, 0.2f, 700.0f},    {13, 0.4f, 1600.0f},   {13, 0.7f, 3999.9998f},
        {17, 1.0f / 3.0f, 60.0f}, {23, 1.0f, 300.0f}, {23, 0.25f, 72.5f},
        {13, -0.5f, 360.0f},    {13, 1.5f, 7200.0f},   // tables clamp at their ends
        {9, 1.5f, 10.0f},       {15, -0.25f, -27.0f},  // linear maps extend
    };
    // The comparison allows four units in the last place, since interpolation rounds: 3999.9998 is
    // the float just below 4000.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(drennikv::normalizedToPlain(c.id, c.value), c.plain) << c.id << " at " << c.value;
    // A NaN never indexes a table.
    EXPECT_EQ(drennikv::normalizedToPlain(23, std::numeric_limits<float>::quiet_NaN()), 50.0f);
}

TEST(EngineParameters, InvalidIdsAnswerEmptyAndZero)
{
    // The ids just outside both ends of 0 to 26, and one far beyond.
    for (int id : {-1, 27, 1000})
    {
        EXPECT_FALSE(drennikv::isValidParameterId(id));
        // Only the description answers null; callers of it must check.
        EXPECT_EQ(drennikv::getParameterDescription(id), nullptr);
        // A null pointer would fail this comparison, so the text getters must return a real empty
        // string.
        EXPECT_STREQ(drennikv::getParameterName(id), "");
        EXPECT_STREQ(drennikv::getParameterUnit(id), "");
        EXPECT_STREQ(drennikv::getParameterValueText(id, 1.0f), "");
        EXPECT_EQ(drennikv::normalizedToPlain(id, 0.5f), 0.0f);
        EXPECT_EQ(drennikv::getParameterDefault(id), 0.0f);
    }
}

TEST(EngineParameters, TextsAreCopiedZeroPaddedAndAlwaysTerminated)
{
    char buffer[8];
    // The filler makes untouched bytes visible, so padding can be told from memory that was
    // already zero.
    std::memset(buffer, 'x', sizeof(buffer));
    drennikv::copyText("On", buffer, 8);
    EXPECT_STREQ(buffer, "On");
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(buffer[i], '\0') << i;

    std::memset(buffer, 'x', sizeof(buffer));
    // The size counts the terminator: 4 leaves room for three characters.
    drennikv::copyText("Circuit 1", buffer, 4);
    EXPECT_STREQ(buffer, "Cir");
    EXPECT_EQ(buffer[4], 'x'); // nothing written beyond the size

    // Eight characters fill the buffer exactly, so the last one gives way to the terminator.
    drennikv::copyText("12345678", buffer, 8);
    EXPECT_STREQ(buffer, "1234567");
    // The buffer must still hold the previous copy's text, so this call has to follow it without a
    // refill.
    drennikv::copyText("abc", buffer, 0); // nothing to write into
    EXPECT_STREQ(buffer, "1234567");
}

} // namespace

} // namespace parameters_test
} // namespace
