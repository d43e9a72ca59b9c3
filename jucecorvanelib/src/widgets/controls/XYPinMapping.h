#pragma once

namespace Corvane {
namespace JuceCorvaneLib {

// Sizes of an XY pin and of the parent it is dragged in, in whole pixels. The pin's travel is
// the parent's size minus its own.
struct SXYPinGeometry
{
    int mPinWidth = 0;
    int mPinHeight = 0;
    int mParentWidth = 0;
    int mParentHeight = 0;
};

// The pin's top-left corner (parent coordinates) as its two normalised values: x over the
// horizontal travel, and 1 minus y over the vertical travel (the top edge is 1), each clamped
// to 0..1. With no travel, a position past the start counts as the far end.
void XYPinPositionToValue(int inX, int inY, const SXYPinGeometry& inGeometry, float& outXValue, float& outYValue);

// The top-left corner for two normalised values, each product truncated toward zero; the
// values are not clamped.
void XYPinValueToPosition(float inXValue, float inYValue, const SXYPinGeometry& inGeometry, int& outX, int& outY);

} // namespace JuceCorvaneLib
} // namespace Corvane
