/*
 * Bends envelope segments exponentially and converts a bend between its tension, its stored value,
 * a pixel drag and a handle position. The functions hold no state, so they need no order of calls.
 * In a drag, TensionDragStep turns the pixels into the step that DraggedTension applies.
 * HandleShare and TensionAtHandleShare undo each other within the latter's limits.
 */
#include "jucecorvanelib/src/widgets/curves/EnvelopeCurve.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {
namespace EnvelopeCurve {

float SegmentY(float inTension, float inX0, float inY0, float inX1, float inY1, float inX)
{
    // Both expm1 terms are 0 at zero tension, so the general formula would give 0 / 0.
    if (inTension == 0.0f)
        return inX1 == inX0 ? inY1 : inY0 + (inY1 - inY0) * (inX - inX0) / (inX1 - inX0);
    const double t = inTension;
    const double y = inY0 + (static_cast<double>(inY1) - inY0) * std::expm1(t * (inX - inX0) / (inX1 - inX0)) /
                                std::expm1(t);
    // Above a tension of about 709 expm1 overflows, and infinity over infinity is not a number;
    // nor is 0 / 0, when x, x0 and x1 coincide.
    if (std::isnan(y))
        return inTension > 0.0f ? inY0 : inY1;
    return static_cast<float>(y);
}

float TensionFromNormalized(float inNormalized, float inMaxTension)
{
    // With a negative maximum the bounds would be swapped, for which std::clamp is undefined.
    const float limit = std::fabs(inMaxTension);
    return std::clamp(2.0f * inMaxTension * inNormalized - inMaxTension, -limit, limit);
}

float NormalizedFromTension(float inTension, float inMaxTension)
{
    if (inMaxTension == 0.0f)
        return 0.0f;
    return (inTension + inMaxTension) / (2.0f * inMaxTension);
}

float TensionDragStep(float inPixelsUp, bool inFine)
{
    return inPixelsUp * (inFine ? 0.002f : 0.02f);
}

float DraggedTension(float inTension, float inStep, float inMaxTension)
{
    // A positive step lowers the tension: from 1, a step of 0.02 gives 2 * e^-0.02 - 1, about
    // 0.96.
    const float moved = inTension >= 0.0f ? std::expm1(std::log1p(inTension) - inStep)
                                          : -std::expm1(std::log1p(-inTension) + inStep);
    const float limit = std::fabs(inMaxTension);
    return std::clamp(moved, -limit, limit);
}

float NormalizedBend(float inBend, const BendRange& inRange)
{
    if (inRange.mSecond == inRange.mFirst)
        return 0.0f;
    return (inBend - inRange.mFirst) / (inRange.mSecond - inRange.mFirst);
}

float HandleSegmentY(float inTension, float inX1, float inY1, float inX2, float inY2, float inX)
{
    if (inTension == 0.0f)
        return inY1 + (inY2 - inY1) * (inX - inX1) / (inX2 - inX1);
    const float scale = static_cast<float>(static_cast<double>(inY2 - inY1) / std::expm1(static_cast<double>(inTension)));
    return static_cast<float>(static_cast<double>(inY1) +
                              static_cast<double>(scale) * std::expm1(static_cast<double>(inX - inX1) *
                                                                      static_cast<double>(inTension) /
                                                                      static_cast<double>(inX2 - inX1)));
}

double HandleShare(float inTension)
{
    return 1.0 / (std::exp(static_cast<double>(inTension) / 2.0) + 1.0);
}

float TensionAtHandleShare(float inShare)
{
    // In float, as the bend range's ends were taken.
    const float q = inShare < 0.01f ? 99.0f : 1.0f / std::min(0.99f, inShare) - 1.0f;
    // A share of 0.25 gives q = 3 and a tension of 2 ln 3, about 2.197, which HandleShare turns
    // back into 0.25.
    return static_cast<float>(2.0 * std::log(static_cast<double>(q)));
}

} // namespace EnvelopeCurve
} // namespace JuceCorvaneLib
} // namespace Corvane
