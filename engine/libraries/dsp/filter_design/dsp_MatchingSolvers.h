#pragma once

#include "engine/libraries/dsp/filter_design/dsp_IIRToolsImpl.h"

// Closed-form magnitude matching. Squared frequencies x are in (rad/s)^2 and magnitudes M are
// squared magnitudes. Inputs by value, results through output references. A solver returns false
// when its equations have no real solution, and has then written none of its outputs: the
// designs call them on the audio thread too, where nothing may throw.
//
// Order 1 works on (B1 s + B0) / (s + A0). Order 2 works on the matched section
//   H(s) = (c s^2 + d1 s + k w) / (s^2 + d2 s + w),
// returning d1^2 and d2^2 (callers take the roots) and w, the squared pole frequency.

namespace dsp
{

// |H(0)|^2 = M0, M1 at x1, M2 at x2.
[[nodiscard]] bool matchOrder1DcAndTwoPoints(double inM0, double inX1, double inM1, double inX2, double inM2,
                                             double& outB1, double& outB0, double& outA0);

// |H(0)| = 1, Ma at xa, Mb at xb (B0 comes from the point xa).
[[nodiscard]] bool matchOrder1UnityDcAndTwoPoints(double inXa, double inMa, double inXb, double inMb, double& outB1,
                                                  double& outB0, double& outA0);

// k = 1: a stationary point of value M0 at x0, Ma at xa, Mb at xb. Never fails: it takes
// absolute values instead, so the caller checks d1^2 and d2^2.
void matchOrder2ExtremumAndTwoPoints(double inX0, double inM0, double inXa, double inMa, double inXb, double inMb,
                                     double& outD1Squared, double& outD2Squared, double& outW, double& outC);

// k = 1: stationary points of value Ma at xa and Mb at xb.
[[nodiscard]] bool matchOrder2TwoExtrema(double inXa, double inMa, double inXb, double inMb, double& outD1Squared,
                                         double& outD2Squared, double& outW, double& outC);

// k = 1: M1 .. M4 at x1 .. x4; c^2 clamped at 0.
[[nodiscard]] bool matchOrder2FourPoints(double inX1, double inM1, double inX2, double inM2, double inX3, double inM3,
                                         double inX4, double inM4, double& outD1Squared, double& outD2Squared,
                                         double& outW, double& outC);

// k = 1, c given: a stationary point of value Ma at xa whose other stationary point has the
// value Mb; also gives the squared frequency of that other point.
[[nodiscard]] bool matchOrder2ExtremumPair(double inXa, double inMa, double inMb, double inC, double& outD1Squared,
                                           double& outD2Squared, double& outW, double& outOtherExtremum);

// k = 1, c given: a stationary point of value Ma at xa, Mb at xb.
[[nodiscard]] bool matchOrder2ExtremumAndPoint(double inXa, double inMa, double inXb, double inMb, double inC,
                                               double& outD1Squared, double& outD2Squared, double& outW);

// k = 1, c and w given: Ma at xa, Mb at xb.
[[nodiscard]] bool matchOrder2TwoPoints(double inXa, double inMa, double inXb, double inMb, double inC, double inW,
                                        double& outD1Squared, double& outD2Squared);

// k given: a stationary point of value M0 at x0, Ma at xa, Mb at xb; d1^2 clamped at 0.
[[nodiscard]] bool matchOrder2FloorExtremumAndTwoPoints(double inX0, double inM0, double inXa, double inMa, double inXb,
                                                        double inMb, double inK, double& outD1Squared,
                                                        double& outD2Squared, double& outW, double& outC);

// c = 1, k given: a stationary point of value M0 at x0, unity at x1; d1^2 and d2^2 clamped at 0.
[[nodiscard]] bool matchOrder2FloorExtremumAndUnityPoint(double inK, double inX0, double inM0, double inX1,
                                                         double& outD1Squared, double& outD2Squared, double& outW);

// c = 1, k given: M1 .. M3 at x1 .. x3; d1^2 and d2^2 clamped at 0.
[[nodiscard]] bool matchOrder2FloorThreePoints(double inK, double inX1, double inM1, double inX2, double inM2,
                                               double inX3, double inM3, double& outD1Squared, double& outD2Squared,
                                               double& outW);

// k given: M1 .. M4 at x1 .. x4; d1^2 clamped at 0.
[[nodiscard]] bool matchOrder2FloorFourPoints(double inK, double inX1, double inM1, double inX2, double inM2,
                                              double inX3, double inM3, double inX4, double inM4, double& outD1Squared,
                                              double& outD2Squared, double& outW, double& outC);

// The four-point system in its linear form. With N(x) = r x^2 + alpha x + k^2 u and
// D(x) = x^2 + beta x + u, the conditions N(x_i) = M_i D(x_i) are linear in (u, r, alpha, beta);
// then w^2 = u, c^2 = r, d1^2 = alpha + 2 k c w and d2^2 = beta + 2 w. Returns false when the
// system is singular or its solution is not finite.
struct FourPointSolution
{
    double u = 0.0;
    double r = 0.0;
    double alpha = 0.0;
    double beta = 0.0;
};
bool solveOrder2FourPointSystem(double inK, const double* inX, const double* inM, FourPointSolution& outSolution);

} // namespace dsp
