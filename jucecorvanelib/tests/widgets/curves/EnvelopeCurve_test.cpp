/*
 * Checks the arithmetic behind envelope segments: the height of a bent segment at a given x, the
 * conversion between normalised values and tensions, and the change of tension while a handle is
 * dragged. The functions are called directly, without widgets or shared state. Ordinary values are
 * compared with the closed formula, while zero widths, zero maxima and overflowing tensions are
 * pinned to fixed results, since the plain formula would divide by zero or give NaN there.
 */
#include "jucecorvanelib/src/widgets/curves/EnvelopeCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
namespace EnvelopeCurve_test {

namespace {

using namespace Corvane::JuceCorvaneLib::EnvelopeCurve;

TEST(EnvelopeCurve, SegmentFollowsTheExponentialAndItsEdgeForms)
{
    struct Case
    {
        float mTension;
        float mX;
        float mExpected;
    };
    // Segment from (10, 100) to (30, 20).
    const auto direct = [](double t, double x) { return 100.0 + (20.0 - 100.0) * std::expm1(t * (x - 10.0) / 20.0) / std::expm1(t); };
    // The bent rows are computed in double from the formula. The rows with zero tension carry
    // literal numbers, because direct would divide by expm1(0) = 0; halfway they give 100 - 80 x
    // 0.5 = 60.
    const Case cases[] = {
        {0.0f, 10.0f, 100.0f},
        {0.0f, 20.0f, 60.0f}, // straight: halfway
        {0.0f, 30.0f, 20.0f},
        {3.0f, 20.0f, static_cast<float>(direct(3.0, 20.0))},
        {-3.0f, 20.0f, static_cast<float>(direct(-3.0, 20.0))},
        {9.19f, 25.0f, static_cast<float>(direct(9.19, 25.0))},
        {0.0001f, 17.0f, static_cast<float>(direct(0.0001, 17.0))},
        {5.0f, 10.0f, 100.0f}, // the ends are met whatever the bend
        {-5.0f, 30.0f, 20.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SegmentY(c.mTension, 10.0f, 100.0f, 30.0f, 20.0f, c.mX), c.mExpected, 1e-3f)
            << c.mTension << " at " << c.mX;
    // Positive tensions stay near the start and bend late; negative ones the opposite.
    EXPECT_GT(SegmentY(4.0f, 10.0f, 100.0f, 30.0f, 20.0f, 20.0f), 60.0f);
    EXPECT_LT(SegmentY(-4.0f, 10.0f, 100.0f, 30.0f, 20.0f, 20.0f), 60.0f);
}

TEST(EnvelopeCurve, SegmentEdgeFormsNeverGiveNaN)
{
    // A vertical segment: straight gives its end, bent ones fall back by the tension's sign.
    EXPECT_EQ(SegmentY(0.0f, 5.0f, 1.0f, 5.0f, 9.0f, 5.0f), 9.0f);
    // A positive tension stays at the start value 1 and a negative one takes the end value 9, in
    // line with late and early bending.
    EXPECT_EQ(SegmentY(2.0f, 5.0f, 1.0f, 5.0f, 9.0f, 5.0f), 1.0f);
    EXPECT_EQ(SegmentY(-2.0f, 5.0f, 1.0f, 5.0f, 9.0f, 5.0f), 9.0f);
    // A tension so large that expm1 overflows.
    const float huge = std::numeric_limits<float>::max();
    // Infinity divided by infinity would be NaN. The start value is returned instead, even at the
    // segment's end, where a finite tension gives 9.
    EXPECT_EQ(SegmentY(huge, 0.0f, 1.0f, 10.0f, 9.0f, 10.0f), 1.0f);
    EXPECT_FALSE(std::isnan(SegmentY(-huge, 0.0f, 1.0f, 10.0f, 9.0f, 5.0f)));
}

TEST(EnvelopeCurve, NormalizedTensionMappings)
{
    struct Case
    {
        float mNormalized;
        float mMax;
        float mTension;
    };
    // The tension is (2 x normalised - 1) x maximum, so 0.25 with a maximum of 4 gives -0.5 x 4 =
    // -2. Both directions are checked on the same rows.
    const Case cases[] = {
        {0.5f, 10.0f, 0.0f}, {0.75f, 10.0f, 5.0f}, {0.0f, 10.0f, -10.0f}, {1.0f, 10.0f, 10.0f}, {0.25f, 4.0f, -2.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(TensionFromNormalized(c.mNormalized, c.mMax), c.mTension) << c.mNormalized;
        EXPECT_FLOAT_EQ(NormalizedFromTension(c.mTension, c.mMax), c.mNormalized) << c.mTension;
    }
    EXPECT_FLOAT_EQ(TensionFromNormalized(3.0f, 10.0f), 10.0f) << "values beyond 1 are limited";
    EXPECT_FLOAT_EQ(TensionFromNormalized(-1.0f, 10.0f), -10.0f);
    EXPECT_EQ(TensionFromNormalized(0.8f, 0.0f), 0.0f) << "no bending at all";
    // With a zero maximum the way back gives 0, not the 0.5 that stands for straight otherwise.
    EXPECT_EQ(NormalizedFromTension(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(TensionFromNormalized(1.0f, -3.0f), -3.0f) << "a negative maximum stays within its magnitude";
}

TEST(EnvelopeCurve, HandleDragMovesTheSignedLogarithmLinearly)
{
    // Written out here as the reference: log(1 + |t|) with the sign of t, which runs through zero
    // without a jump.
    const auto signedLog = [](float t) { return std::copysign(std::log1p(std::fabs(t)), t); };
    // A movement of 10 gives 0.2, and a tenth of that when the flag is set. The sign follows the
    // movement.
    EXPECT_FLOAT_EQ(TensionDragStep(10.0f, false), 0.2f);
    EXPECT_FLOAT_EQ(TensionDragStep(10.0f, true), 0.02f);
    EXPECT_FLOAT_EQ(TensionDragStep(-5.0f, false), -0.1f);
    // Up from straight, past straight, in equal steps: the signed logarithm falls by the step.
    float t = 2.0f;
    // The logarithm starts at log1p(2) = 1.099 and 30 steps of 0.1 bring it to -1.901. The limit
    // of 10 lies at 2.398, so no step is cut short and the equal-step check holds throughout.
    for (int i = 0; i < 30; ++i) // ends near -5.7, short of the limit
    {
        const float next = DraggedTension(t, 0.1f, 10.0f);
        EXPECT_NEAR(signedLog(next), signedLog(t) - 0.1f, 1e-5f) << t;
        t = next;
    }
    EXPECT_LT(t, 0.0f) << "the drag crosses straight without sticking";
    // Inverse steps give the tension back.
    EXPECT_NEAR(DraggedTension(DraggedTension(-3.0f, 0.4f, 10.0f), -0.4f, 10.0f), -3.0f, 1e-5f);
    // A negative step raises the tension: 2.389 + 1 = 3.389 would stand for about 28.6, so the
    // limit applies.
    EXPECT_FLOAT_EQ(DraggedTension(9.9f, -1.0f, 10.0f), 10.0f) << "limited to the maximum";
    EXPECT_FLOAT_EQ(DraggedTension(-9.9f, 1.0f, 10.0f), -10.0f);
    EXPECT_EQ(DraggedTension(0.0f, 0.3f, 0.0f), 0.0f) << "a zero maximum keeps every segment straight";
}

TEST(EnvelopeCurve, BendRangeNormalisation)
{
    EXPECT_FLOAT_EQ(NormalizedBend(kBendRange.mFirst), 0.0f);
    EXPECT_FLOAT_EQ(NormalizedBend(kBendRange.mSecond), 1.0f);
    EXPECT_NEAR(NormalizedBend(0.0f), 0.5f, 1e-6f);
    // A range without width would mean dividing by zero; the result is 0.
    EXPECT_EQ(NormalizedBend(3.0f, BendRange{2.0f, 2.0f}), 0.0f);
}

} // namespace

} // namespace EnvelopeCurve_test
} // namespace
