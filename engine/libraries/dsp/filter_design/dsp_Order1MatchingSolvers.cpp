#include "engine/libraries/dsp/filter_design/dsp_MatchingSolvers.h"

#include <algorithm>
#include <cmath>

// The section (B1 s + B0) / (s + A0) has |H|^2 = (Q x + B0^2) / (x + P) with P = A0^2 and
// Q = B1^2; each condition is linear in P and Q once B0^2 is tied to P by the DC gain.

namespace dsp
{

bool matchOrder1DcAndTwoPoints(double inM0, double inX1, double inM1, double inX2, double inM2, double& outB1,
                               double& outB0, double& outA0)
{
    if (inX1 == inX2)
        return false;
    const double d = inX1 * inM2 - inM1 * inX2 - (inX1 - inX2) * inM0;
    if (d == 0.0)
        return false;
    const double p = inX1 * inX2 * (inM1 - inM2) / d;
    if (p < 0.0 || inM0 * p < 0.0)
        return false;
    const double q = (inX1 * inM1 + (inM1 - inM2) * p - inX2 * inM2) / (inX1 - inX2);
    if (q < 0.0)
        return false;
    outB1 = std::sqrt(q);
    outB0 = std::sqrt(inM0 * p);
    outA0 = std::sqrt(p);
    return true;
}

bool matchOrder1UnityDcAndTwoPoints(double inXa, double inMa, double inXb, double inMb, double& outB1, double& outB0,
                                    double& outA0)
{
    if (inXa == inXb)
        return false;
    const double d = inXa * inMb - inMa * inXb - (inXa - inXb);
    if (d == 0.0)
        return false;
    const double p = (inMa - inMb) * inXa * inXb / d;
    if (p < 0.0)
        return false;
    const double q = (inXa * inMa + (inMa - inMb) * p - inXb * inMb) / (inXa - inXb);
    if (q < 0.0)
        return false;
    outB1 = std::sqrt(q);
    outA0 = std::sqrt(p);
    // Equal to A0 up to rounding; taken from the point xa so that it is met exactly.
    outB0 = std::sqrt(std::max(0.0, (p + inXa) * inMa - inXa * q));
    return true;
}

} // namespace dsp
