#pragma once

// The arithmetic the envelope editors share: the exponential segment between two points and the
// mappings between a segment's tension, its stored normalised value and a handle drag.
namespace Corvane {
namespace JuceCorvaneLib {
namespace EnvelopeCurve {

// y at x on the segment from (x0, y0) to (x1, y1) bent by tension t:
// y0 + (y1 - y0) * expm1(t * (x - x0) / (x1 - x0)) / expm1(t). t = 0 is the straight line
// (y1 when x0 = x1); a result that is not a number falls back to y0 for t > 0, else y1.
float SegmentY(float inTension, float inX0, float inY0, float inX1, float inY1, float inX);

// A stored normalised tension v (0.5 straight) as a tension in [-max, max]: 2 * max * v - max.
float TensionFromNormalized(float inNormalized, float inMaxTension);
// A tension as its stored normalised value (t + max) / (2 * max); 0 when max is 0.
float NormalizedFromTension(float inTension, float inMaxTension);

// The tension change for a handle moved up by inPixelsUp (negative: down): 0.02 per pixel, ten
// times finer in fine mode.
float TensionDragStep(float inPixelsUp, bool inFine);
// The tension after a drag step: the signed ln(1 + |t|) moves linearly by -step, so a bend grows
// ever faster the further it goes; limited to [-max, max].
float DraggedTension(float inTension, float inStep, float inMaxTension);

// The bend range of the parameter-bound envelope editors: a bend value v is normalised as
// (v - first) / (second - first), 0 when both are equal.
struct BendRange
{
    float mFirst;
    float mSecond;
};
inline constexpr BendRange kBendRange{9.190240f, -9.190249f};
float NormalizedBend(float inBend, const BendRange& inRange = kBendRange);

// The self-contained editors' segments, whose middle handle sits on the curve:
// y at x between (x1, y1) and (x2, y2) with the scale (y2 - y1) / expm1(t) rounded to float and
// the rest in double; the straight line for t = 0. x1 and x2 must differ.
float HandleSegmentY(float inTension, float inX1, float inY1, float inX2, float inY2, float inX);
// Where the handle of a segment bent by t sits: the fraction 1 / (e^(t/2) + 1) of the way from
// the first point to the second, 0.5 when straight.
double HandleShare(float inTension);
// The tension of a handle at the fraction u of the way from the first point: 2 ln(1 / u - 1),
// within the bend range for u outside 0.01 .. 0.99.
float TensionAtHandleShare(float inShare);

} // namespace EnvelopeCurve
} // namespace JuceCorvaneLib
} // namespace Corvane
