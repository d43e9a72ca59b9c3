/*
 * Computes the height of an envelope segment bent by a tension, and converts, drags and limits
 * that tension, all without stored state.
 */
#include "jucecorvanelib/src/widgets/EnvelopeCurve.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {
namespace EnvelopeCurve {

float SegmentY(float inTension, float inX0, float inY0, float inX1, float inY1, float inX)
{
    if (inTension == 0.0f)
        return inX1 == inX0 ? inY1 : inY0 + (inY1 - inY0) * (inX - inX0) / (inX1 - inX0);
    const double t = inTension;
    // With tension 2, halfway from 0 to 1 gives expm1(1) / expm1(2) = 1.718 / 6.389, about 0.27,
    // so a positive tension sags below the straight line.
    const double y = inY0 + (static_cast<double>(inY1) - inY0) * std::expm1(t * (inX - inX0) / (inX1 - inX0)) /
                                std::expm1(t);
    // Reached by 0 / 0 on a segment of no width or by two overflowing exponentials.
    if (std::isnan(y))
        return inTension > 0.0f ? inY0 : inY1;
    return static_cast<float>(y);
}

float TensionFromNormalized(float inNormalized, float inMaxTension)
{
    const float limit = std::fabs(inMaxTension);
    // 0.75 with a maximum of 5 gives 2.5. The absolute limit keeps the clamp bounds in order for a
    // negative maximum.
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
    // The step shifts log(1 + |tension|), so strong tensions move further: 3 with a step of 0.02
    // becomes about 2.92.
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

} // namespace EnvelopeCurve
} // namespace JuceCorvaneLib
} // namespace Corvane
