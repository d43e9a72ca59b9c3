#pragma once

// Expectations shared by the design tests, built on the independent evaluation of
// FilterResponse.h.

#include "engine/tests/support/FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace response
{

// The digital and analog results of one design of order N.
template <int N>
struct DesignResult
{
    double digital[2 * N + 2];
    double analog[2 * N + 2];
};

// The digital magnitude at Omega equals the prototype's.
inline void expectMatchedAt(const double* inDigital, const double* inAnalog, int inOrder, double inOmega,
                            double inSampleRate)
{
    const double digital = digitalMagnitude(inDigital, inOrder, inOmega, inSampleRate);
    const double analog = analogMagnitude(inAnalog, inOrder, inOmega);
    EXPECT_LT(relativeError(digital, analog), matchTolerance(inDigital, inOrder, inOmega, inSampleRate))
        << "at " << inOmega / (2.0 * kPi) << " Hz: " << digital << " vs " << analog;
}

// One design through the entry that also returns the prototype.
template <typename Primitive, int N = Primitive::kOrder>
DesignResult<N> designOf(const typename Primitive::Parameters& inParameters, double inSampleRate)
{
    DesignResult<N> result{};
    Primitive::computeDigitalCoefficients(inParameters, result.digital, result.analog, inSampleRate);
    return result;
}

template <int N>
void expectMatchedAt(const DesignResult<N>& inDesign, double inOmega, double inSampleRate)
{
    expectMatchedAt(inDesign.digital, inDesign.analog, N, inOmega, inSampleRate);
}

// Finite, a0 = 1, zeros on or inside the unit circle (to inZeroTolerance: a double zero on the
// circle comes out of the quadratic formula only to about 1e-8) and poles inside it (or within
// inPoleTolerance of it).
inline void expectStableMinimumPhaseFinite(const double* inDigital, int inOrder, double inZeroTolerance = 1e-12,
                                           double inPoleTolerance = 0.0)
{
    for (int i = 0; i < 2 * inOrder + 2; ++i)
        ASSERT_TRUE(std::isfinite(inDigital[i])) << i;
    EXPECT_EQ(inDigital[inOrder + 1], 1.0);
    const double pole = poleRadii(inDigital, inOrder)[0];
    if (inPoleTolerance > 0.0)
        EXPECT_LE(pole, 1.0 + inPoleTolerance);
    else
        EXPECT_LT(pole, 1.0);
    EXPECT_LE(zeroRadii(inDigital, inOrder)[0], 1.0 + inZeroTolerance);
}

} // namespace response
