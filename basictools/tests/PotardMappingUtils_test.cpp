/*
 * Checks the knob curves behind CreatePotardMapping, the Mapping class that scales them into a
 * value range, and the parsing of the tags that name them. Forward takes a position from 0 to 1 to
 * a curve value and Inverse goes back. Exact values are compared for chosen points, while round
 * trips, clamping and NaN handling are run over whole lists of tags. Curves are shared per tag
 * text, so the tests hold plain pointers and delete nothing.
 */
#include "basictools/math/mapping/PotardMappingUtils.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {
namespace PotardMappingUtils_test {

namespace {

using Corvane::CException;
using namespace Corvane::MappingTools;

float Forward(const std::string& inTag, float inPosition)
{
    return CreatePotardMapping(inTag)->Forward(inPosition);
}

// The expected value is a double, so that the reference is not itself rounded to float before the
// comparison.
struct SForwardCase
{
    const char* tag;
    float position;
    double expected; // worked out from the curve's formula or table by hand
};

// Positions outside 0 to 1 are clamped to the nearer end: EnveloppeTime at -0.1 gives its first
// value, 11, and MixerTime at -1 gives 0. Between table points the value is interpolated linearly.
const SForwardCase kForwardCases[] = {
    {"linear", 0.3f, 0.3},
    {"X", 0.37f, 0.37},
    {"X(2)", 0.5f, 0.25},
    {"X(3)", 0.5f, 0.125},
    {"InvX(2)", 0.5f, 0.75},
    {"PotA", 0.5f, 0.100000008},
    {"PotA", 0.25f, 0.022455927},
    {"PotA", 1.f, 1.000000116},
    {"EnveloppeTime", 0.f, 11.0},
    {"EnveloppeTime", 0.025f, 16.5},
    {"EnveloppeTime", 0.525f, 1758.0}, // halfway between 1524 and 1992
    {"EnveloppeTime", 1.f, 40000.0},
    {"EnveloppeTime", -0.1f, 11.0},
    {"MixerTime", 0.5f, 1168.0}, // 779 + 0.5 * (1557 - 779)
    {"MixerTime", 1.f, 40525.0},
    {"MixerTime", -1.f, 0.0},
    {"Exp(2)", 0.5f, 0.268941421},        // (e - 1) / (e^2 - 1)
    {"BipolarExp(2)", 0.25f, 0.365529289}, // 0.5 * (1 - (e - 1) / (e^2 - 1))
    {"BipolarExp(2)", 0.75f, 0.634470711},
    {"BipolarX(2)", 0.f, 0.0},
    {"BipolarX(2)", 1.f, 1.0},
    {"BipolarX(2)", 0.25f, 0.375},
    {"BipolarX(3)", 0.25f, 0.4375}, // odd order keeps the sign of (2x - 1)^3
    {"BipolarVariableCenterInvPow(2,0.3)", 0.3f, 0.3},
    {"BipolarVariableCenterInvPow(2,0.3)", 0.15f, 0.075},
    {"BipolarVariableCenterInvPow(2,0.3)", 0.65f, 0.825}, // 0.3 + 0.7 * (1 - 0.5^2)
    {"VuMeter", 1.f, 1.0},
    {"VuMeter", 0.999f, 0.0},
};

TEST(PotardMappingTest, ForwardValuesFollowTheCurveFormulas)
{
    for (const SForwardCase& c : kForwardCases)
    {
        // Four float steps, relative above 1 and absolute below. For 40000 that allows about
        // 0.019, for 0.3 about 4.8e-7.
        const double tolerance = 4.0 * FLT_EPSILON * std::max(1.0, std::fabs(c.expected));
        EXPECT_NEAR(Forward(c.tag, c.position), c.expected, tolerance) << c.tag << " at " << c.position;
    }
}

// VuMeter has its scale in Inverse only. Its Forward gives 1 at position 1 and 0 just below it, as
// the table above shows, so it cannot take part in the round-trip test. Between scale points the
// needle moves linearly: 1/6 is halfway from 0 to 1/3, which gives 0.25, halfway from 0 to 0.5.
TEST(PotardMappingTest, VuMeterInverseIsTheMeterScale)
{
    // Level as a fraction of -60 dB, and where the needle stands (1 - scale value).
    const std::pair<float, float> cases[] = {
        {0.f, 0.f},           // 0 dB
        {1.f / 3.f, 0.5f},    // -20 dB
        {0.5f, 0.7f},         // -30 dB
        {2.f / 3.f, 0.85f},   // -40 dB
        {5.f / 6.f, 0.925f},  // -50 dB
        {1.f, 0.95f},         // -60 dB
        {1.5f, 1.f},          // -90 dB: below the scale
        {1.f / 6.f, 0.25f},   // -10 dB, inside the first piece
    };
    for (const auto& [level, needle] : cases)
        EXPECT_NEAR(CreatePotardMapping("VuMeter")->Inverse(level), needle, 1e-5f) << level;
}

// Every curve but the meter scale is a monotone pair of functions.
const char* const kInvertibleTags[] = {
    "linear",        "PotA",          "EnveloppeTime", "MixerTime",   "X",           "X(2)",
    "X(0.5)",        "InvX(3)",       "Exp(2)",        "Exp(-3)",     "Exp(0)",      "BipolarExp(2)",
    "BipolarExp(0)", "BipolarX(2)",   "BipolarX(3)",   "BipolarX(2.5)",
    "BipolarVariableCenterInvPow(2,0.3)", "BipolarVariableCenterInvPow(0.5,0.7)",
    "BipolarVariableCenterInvPow(2,0)",   "BipolarVariableCenterInvPow(2,1)",
};

TEST(PotardMappingTest, InverseUndoesForwardToFloatPrecision)
{
    // The multiples of 1/64 are exact in float and include both ends; the extra positions are not
    // exact and fall between them.
    std::vector<float> positions;
    for (int i = 0; i <= 64; ++i)
        positions.push_back(static_cast<float>(i) / 64.f);
    for (const float odd : {0.001f, 0.123456f, 0.333333f, 0.7071f, 0.999f})
        positions.push_back(odd);

    for (const char* tag : kInvertibleTags)
    {
        const IPotardMapping* curve = CreatePotardMapping(tag);
        for (const float x : positions)
        {
            const float y = curve->Forward(x);
            // A flat stretch of the curve spreads one float step of y over many positions.
            const float h = 1e-3f;
            // Estimates the local slope by a difference over up to 2h. The window is cut off at 0
            // and 1, where Forward would clamp and the slope would come out too small.
            const double slope = std::fabs(static_cast<double>(curve->Forward(std::min(x + h, 1.f))) -
                                           curve->Forward(std::max(x - h, 0.f))) /
                                 (std::min(x + h, 1.f) - std::max(x - h, 0.f));
            // Size of one float step at y; FLT_MIN keeps it above zero when y is 0.
            const double yStep = std::max(std::fabs(y), FLT_MIN) * FLT_EPSILON;
            // Converts the rounding of y into an error in x by dividing by the slope. For X(2) at
            // 0.5, y is 0.25 and the slope about 1, which allows about 3.6e-7. The floor of 1e-12
            // avoids a division by zero where the curve is flat.
            const double tolerance = 2.0 * FLT_EPSILON + 4.0 * yStep / std::max(slope, 1e-12);
            EXPECT_NEAR(curve->Inverse(y), x, tolerance) << tag << " at " << x;
        }
    }
}

TEST(PotardMappingTest, NaNAndOutOfRangeInputsStayInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<std::string> tags(std::begin(kInvertibleTags), std::end(kInvertibleTags));
    // The meter scale has no true inverse pair but must obey the same limits.
    tags.push_back("VuMeter");
    for (const std::string& tag : tags)
    {
        const IPotardMapping* curve = CreatePotardMapping(tag);
        EXPECT_FALSE(std::isnan(curve->Forward(nan))) << tag;
        EXPECT_FALSE(std::isnan(curve->Inverse(nan))) << tag;
        EXPECT_EQ(curve->Forward(-0.5f), curve->Forward(0.f)) << tag;
        EXPECT_EQ(curve->Forward(-infinity), curve->Forward(0.f)) << tag;
        EXPECT_EQ(curve->Forward(1.5f), curve->Forward(1.f)) << tag;
        // Holds for the linear tags as well.
        EXPECT_FALSE(curve->IsDirect()) << tag;
        // Three values are needed because the curves' outputs differ in scale: 2 is past the end
        // of X but below the start of EnveloppeTime, whose output runs from 11 to 40000, so only
        // 1e9 passes its end.
        for (const float y : {-1.f, 2.f, 1e9f})
        {
            const float position = curve->Inverse(y);
            EXPECT_GE(position, 0.f) << tag << " inverse of " << y;
            EXPECT_LE(position, 1.f) << tag << " inverse of " << y;
        }
    }
}

TEST(PotardMappingTest, MappingScalesIntoItsRange)
{
    // The range may run downwards: 20 + 0.25 * (0 - 20) is 15. Going back, 30 gives -0.5 and -5
    // gives 1.25, which are clamped to 0 and 1.
    const Mapping reversed("linear", -1, 20.f, 0.f);
    EXPECT_FLOAT_EQ(reversed.NormalizedToValue(0.25f), 15.f);
    EXPECT_FLOAT_EQ(reversed.ValueToNormalized(15.f), 0.25f);
    EXPECT_FLOAT_EQ(reversed.ValueToNormalized(30.f), 0.f);
    EXPECT_FLOAT_EQ(reversed.ValueToNormalized(-5.f), 1.f);
    EXPECT_FLOAT_EQ(reversed.NormalizedToValue(1.5f), 0.f);
    EXPECT_FLOAT_EQ(reversed.NormalizedToValue(-1.f), 20.f);
    // NaN counts as position 0 and so lands on the first end of the range, which is 20 here and
    // not the smaller number.
    EXPECT_FLOAT_EQ(reversed.NormalizedToValue(std::numeric_limits<float>::quiet_NaN()), 20.f);
    EXPECT_FLOAT_EQ(reversed.ValueToNormalized(std::numeric_limits<float>::quiet_NaN()), 0.f);

    const Mapping squared("X(2)", 100, -10.f, 10.f);
    // The curve comes first and the scaling second: 0.5 squared is 0.25, and -10 + 0.25 * 20 is
    // -5.
    EXPECT_FLOAT_EQ(squared.NormalizedToValue(0.5f), -5.f);
    EXPECT_FLOAT_EQ(squared.ValueToNormalized(-5.f), 0.5f);
    EXPECT_EQ(squared.mPrecision, 100);
    // The fine-tune precision takes the same value when only one precision is given.
    EXPECT_EQ(squared.mPrecisionFinetune, 100);

    // Equal ends: every value passes 0 to the curve.
    const Mapping flat("InvX(2)", -1, 3.f, 3.f);
    EXPECT_FLOAT_EQ(flat.ValueToNormalized(3.f), 0.f);
    EXPECT_FLOAT_EQ(flat.NormalizedToValue(0.7f), 3.f);

    const Mapping byDefault;
    EXPECT_FLOAT_EQ(byDefault.NormalizedToValue(0.4f), 0.4f);
    // A default mapping uses the shared linear curve itself, not an equal copy.
    EXPECT_EQ(byDefault.GetCurve(), CreatePotardMapping("linear"));
}

TEST(PotardMappingTest, TaperedValuesFindTheirKnobPositionAgain)
{
    // These curves used to answer 0 for every value.
    const struct
    {
        const char* tag;
        float min;
        float max;
    } cases[] = {{"PotA", 0.f, 10.f}, {"EnveloppeTime", 0.f, 1.f}, {"MixerTime", 0.f, 1.f}};
    for (const auto& c : cases)
    {
        const Mapping mapping(c.tag, -1, c.min, c.max);
        for (const float position : {0.1f, 0.5f, 0.93f})
        {
            const float value = mapping.NormalizedToValue(position);
            // Only the round trip is checked, at positions inside the range, so an inverse stuck
            // at one end would fail.
            EXPECT_NEAR(mapping.ValueToNormalized(value), position, 1e-5f) << c.tag << " at " << position;
        }
    }
}

TEST(PotardMappingTest, CurvesAreCachedPerTag)
{
    IPotardMapping* first = CreatePotardMapping("X(2)");
    EXPECT_EQ(CreatePotardMapping("X(2)"), first);
    EXPECT_EQ(first->mName, "X(2)");

    // The same curve written another way is a separate but equal curve.
    IPotardMapping* other = CreatePotardMapping("X(2.0)");
    // The cache key is the tag text and not the parsed order, so "2" and "2.0" give two objects.
    EXPECT_NE(other, first);
    EXPECT_EQ(other->Forward(0.3f), first->Forward(0.3f));

    const Mapping mapping("X(2)", -1, 0.f, 1.f);
    const Mapping copy = mapping;
    // Copying a mapping shares the curve pointer.
    EXPECT_EQ(copy.GetCurve(), first);
    EXPECT_EQ(mapping.GetCurve(), first);

    // Types that read nothing after their name ignore what follows it.
    EXPECT_NO_THROW(CreatePotardMapping("PotA(whatever"));
}

TEST(PotardMappingTest, ParseMappingTagReadsOrderAndCentre)
{
    const struct
    {
        const char* tag;
        float order;
        float center;
    } cases[] = {
        {"X", 1.f, 0.5f},
        {"X(2)", 2.f, 0.5f},
        {"BipolarVariableCenterInvPow(2,0.3)", 2.f, 0.3f},
        {"X( 2.5abc)", 2.5f, 0.5f}, // leading blanks skipped, trailing characters ignored
        {"Exp(1,2,3)", 1.f, 3.f},   // the last comma splits
        {"X(4]", 4.f, 0.5f},        // the last character is dropped whatever it is
    };
    for (const auto& c : cases)
    {
        // No case expects -1, so an output that the parser leaves unset shows up. Without
        // arguments the order must become 1 and the centre 0.5.
        float order = -1.f;
        float center = -1.f;
        // In "Exp(1,2,3)" the order is read from "1,2" and stops at the comma, giving 1, while the
        // centre is what follows the last comma, 3.
        ParseMappingTag(c.tag, order, center);
        EXPECT_FLOAT_EQ(order, c.order) << c.tag;
        EXPECT_FLOAT_EQ(center, c.center) << c.tag;
    }
}

// Other exception types are not caught and end the test. The fallback text matches neither
// expected prefix, so a tag that is wrongly accepted fails the comparison.
std::string ErrorOf(const std::string& inTag)
{
    try
    {
        CreatePotardMapping(inTag);
    }
    catch (const CException& e)
    {
        return e.what();
    }
    return "no exception";
}

TEST(PotardMappingTest, BadTagsGiveTheirErrorTexts)
{
    const std::string expected =
        " - Expected: Type(Order,Center), where order is a float and type can be X,InvX,Exp,BipolarExp,BipolarX";
    // The argument is parsed before the type is looked up, so "Foo(x)" is malformed whereas
    // "Foo(2)" below is not found. "X(2" loses its last character and has no number left, 1e39
    // exceeds the float range, and nan and inf are refused although they read as numbers.
    for (const char* tag : {"X(2", "X(", "Foo(x)", "linear(abc)", "BipolarVariableCenterInvPow(2,x)", "X(1e39)",
                            "X(nan)", "Exp(inf)"})
    {
        const std::string message = ErrorOf(tag);
        // rfind with position 0 tests for a prefix. The text after the bracket is the source
        // location, of which only the file name and the line marker are checked below.
        EXPECT_EQ(message.rfind("Not well formed mapping tag " + std::string(tag) + expected + "(", 0), 0u)
            << message;
        EXPECT_NE(message.find("PotardMappingUtils"), std::string::npos) << message;
        EXPECT_NE(message.find("::Line "), std::string::npos) << message;
    }

    // Type names are case-sensitive: "x(2)" is not "X(2)".
    for (const char* tag : {"Foo(2)", "Foo", "x(2)"})
    {
        const std::string message = ErrorOf(tag);
        EXPECT_EQ(message.rfind("Potard Mapping not found " + std::string(tag) + "(", 0), 0u) << message;
    }
    EXPECT_THROW(Mapping("Foo(2)", -1, 0.f, 1.f), CException);
}

} // namespace

} // namespace PotardMappingUtils_test
} // namespace
