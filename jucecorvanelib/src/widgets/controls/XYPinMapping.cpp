/*
 * Converts between a pin's top-left corner and a pair of 0..1 values, with the vertical axis
 * flipped so that higher means more. A pin 20 wide at x 40 in a parent 100 wide gives 40 / 80 =
 * 0.5, and 0.5 leads back to 40.
 */
#include "jucecorvanelib/src/widgets/controls/XYPinMapping.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

float TravelFraction(int inPosition, int inTravel)
{
    // A pin exactly as large as its parent: the division would give an infinity, or 0 / 0.
    if (inTravel == 0)
        return inPosition > 0 ? 1.0f : 0.0f;
    return std::clamp(static_cast<float>(inPosition) / static_cast<float>(inTravel), 0.0f, 1.0f);
}

} // namespace

void XYPinPositionToValue(int inX, int inY, const SXYPinGeometry& inGeometry, float& outXValue, float& outYValue)
{
    outXValue = TravelFraction(inX, inGeometry.mParentWidth - inGeometry.mPinWidth);
    outYValue = 1.0f - TravelFraction(inY, inGeometry.mParentHeight - inGeometry.mPinHeight);
}

void XYPinValueToPosition(float inXValue, float inYValue, const SXYPinGeometry& inGeometry, int& outX, int& outY)
{
    const int width = inGeometry.mParentWidth - inGeometry.mPinWidth;
    const int height = inGeometry.mParentHeight - inGeometry.mPinHeight;
    outX = static_cast<int>(inXValue * static_cast<float>(width));
    // The truncation applies to the distance up from the bottom, so a lost fraction leaves the pin
    // lower.
    outY = height - static_cast<int>(inYValue * static_cast<float>(height));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
