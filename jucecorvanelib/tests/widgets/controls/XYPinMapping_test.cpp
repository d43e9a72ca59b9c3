#include "jucecorvanelib/src/widgets/controls/XYPinMapping.h"

#include <gtest/gtest.h>

namespace {
namespace XYPinMapping_test {

namespace {

using namespace Corvane::JuceCorvaneLib;

TEST(XYPinMapping, PositionToValue)
{
    struct Case
    {
        int mX;
        int mY;
        SXYPinGeometry mGeometry;
        float mXValue;
        float mYValue;
    };
    const Case cases[] = {
        {0, 0, {10, 10, 110, 60}, 0.0f, 1.0f},     // top-left corner: y value 1
        {100, 50, {10, 10, 110, 60}, 1.0f, 0.0f},  // bottom-right end of the travel
        {25, 10, {10, 10, 110, 60}, 0.25f, 0.8f},
        {-5, 70, {10, 10, 110, 60}, 0.0f, 0.0f},   // dragged past the edges: clamped
        {3, 3, {20, 20, 20, 20}, 1.0f, 0.0f},      // pin as large as its parent, past the start
        {0, 0, {20, 20, 20, 20}, 0.0f, 1.0f},      // ... at the start
        {-3, -3, {20, 20, 20, 20}, 0.0f, 1.0f},    // ... before it
    };
    for (const Case& test : cases)
    {
        float x = -1.0f;
        float y = -1.0f;
        XYPinPositionToValue(test.mX, test.mY, test.mGeometry, x, y);
        EXPECT_FLOAT_EQ(x, test.mXValue) << test.mX << "," << test.mY;
        EXPECT_FLOAT_EQ(y, test.mYValue) << test.mX << "," << test.mY;
    }
}

TEST(XYPinMapping, ValueToPosition)
{
    struct Case
    {
        float mXValue;
        float mYValue;
        SXYPinGeometry mGeometry;
        int mX;
        int mY;
    };
    const Case cases[] = {
        {0.0f, 1.0f, {10, 10, 110, 60}, 0, 0},
        {1.0f, 0.0f, {10, 10, 110, 60}, 100, 50},
        {0.25f, 0.25f, {0, 0, 10, 10}, 2, 8},     // 10 - trunc(2.5): 8, not 7
        {0.999f, 0.999f, {0, 0, 10, 10}, 9, 1},   // products truncated, not rounded
        {0.5f, 0.5f, {20, 20, 20, 20}, 0, 0},     // no travel
        {1.5f, -0.5f, {0, 0, 10, 10}, 15, 15},    // values are not clamped
    };
    for (const Case& test : cases)
    {
        int x = -1;
        int y = -1;
        XYPinValueToPosition(test.mXValue, test.mYValue, test.mGeometry, x, y);
        EXPECT_EQ(x, test.mX) << test.mXValue << "," << test.mYValue;
        EXPECT_EQ(y, test.mY) << test.mXValue << "," << test.mYValue;
    }
}

// A position read back from the values it gives lands on the same pixel.
TEST(XYPinMapping, RoundTripOnWholeTravel)
{
    const SXYPinGeometry geometry{16, 16, 216, 116};
    for (int x = 0; x <= 200; x += 7)
        for (int y = 0; y <= 100; y += 5)
        {
            float xValue = 0.0f;
            float yValue = 0.0f;
            XYPinPositionToValue(x, y, geometry, xValue, yValue);
            int backX = -1;
            int backY = -1;
            XYPinValueToPosition(xValue, yValue, geometry, backX, backY);
            EXPECT_NEAR(backX, x, 1);
            EXPECT_NEAR(backY, y, 1);
        }
}

} // namespace

} // namespace XYPinMapping_test
} // namespace
