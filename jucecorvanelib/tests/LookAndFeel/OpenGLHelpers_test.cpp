// The ring segments' geometry, without a GL context.
#include "jucecorvanelib/src/LookAndFeel/OpenGLHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
namespace OpenGLHelpers_test {

namespace {

using Corvane::JuceCorvaneLib::OpenGLHelpers;

TEST(OpenGLHelpers, RingSegmentQuadsSpanTheRadiiFromStartToEnd)
{
    const juce::Point<float> centre(10.0f, 20.0f);
    // Half a turn in 4 segments gives a quarter of pi each, with 4 vertices per segment: 16. A
    // quad runs first radius, second radius at its start angle, then second, first at its end
    // angle, which is why vertex 15 is back on the first radius. Angle 0 points along positive x.
    const auto quads = OpenGLHelpers::RingSegmentQuads(4, centre, 2.0f, 6.0f, 0.0f, 3.14159265f);
    ASSERT_EQ(quads.size(), 16u);
    const auto near = [](juce::Point<float> inActual, juce::Point<float> inExpected) {
        return inActual.getDistanceFrom(inExpected) < 1e-4f;
    };
    EXPECT_TRUE(near(quads[0].mPosition, {12.0f, 20.0f})) << "first radius at the start";
    EXPECT_TRUE(quads[0].mOnFirstRadius);
    EXPECT_TRUE(near(quads[1].mPosition, {16.0f, 20.0f})) << "second radius at the start";
    EXPECT_FALSE(quads[1].mOnFirstRadius);
    EXPECT_TRUE(near(quads[2].mPosition, {10.0f + 6.0f * std::cos(0.78539816f), 20.0f + 6.0f * std::sin(0.78539816f)}))
        << "a quarter of the span on";
    EXPECT_TRUE(near(quads[15].mPosition, {8.0f, 20.0f})) << "the last quad ends at the end angle";
    EXPECT_TRUE(near(quads[14].mPosition, {4.0f, 20.0f}));

    // Spans that are empty or reversed and a segment count of 0 give no vertices at all, not quads
    // without area.
    EXPECT_TRUE(OpenGLHelpers::RingSegmentQuads(4, centre, 2.0f, 6.0f, 1.0f, 1.0f).empty()) << "no span";
    EXPECT_TRUE(OpenGLHelpers::RingSegmentQuads(4, centre, 2.0f, 6.0f, 2.0f, 1.0f).empty()) << "backwards";
    EXPECT_TRUE(OpenGLHelpers::RingSegmentQuads(0, centre, 2.0f, 6.0f, 0.0f, 1.0f).empty()) << "no segments";
    // A full turn isn't mistaken for an empty span: 2 segments still give 8 vertices.
    EXPECT_EQ(OpenGLHelpers::RingSegmentQuads(2, centre, 3.0f, 0.0f, 0.0f, 6.2831855f).size(), 8u)
        << "a disc: the second radius 0";
}

} // namespace

} // namespace OpenGLHelpers_test
} // namespace
