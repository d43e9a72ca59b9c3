#pragma once

#include "engine/libraries/dsp/sections/dsp_Lanes.h"

#include <utility>

namespace dsp
{

// The recursions of the engine's filter sections. Each form names its states and coefficients,
// which of the coefficients glide towards their targets, the coefficients with which it passes
// its input unchanged, and one sample's work on values of a lane type V (see dsp_Lanes.h). The
// forms that are biquads with some coefficients zero say where their coefficients sit in
// BiquadForm's order (kInBiquad), so that a cascade can run them as biquads (dsp_BiquadCascade.h).
// Where the kernels contract to fused multiply-add, a state's product with the newest value (y or
// v) is the one to fuse: it comes last in a sum, and a difference computes it first on its own.
// One operation then lies between that value and the state instead of two, a shorter recursion.
// Without contraction the results are those of the plain formulas, except where a form says so.
// The coefficients come from anything indexed as an array of V: values, or ones computed where
// the step uses them (see glidingStep).

// First order, transposed direct form II: coefficients b0, b1, a0, a1 (a0 = 1 is kept, not used).
struct FirstOrderForm
{
    static constexpr int kNumStates = 1;
    static constexpr int kNumCoefficients = 4;
    static constexpr bool kGlides[kNumCoefficients] = {true, true, false, true};
    static constexpr double kPassThrough[kNumCoefficients] = {1.0, 0.0, 1.0, 0.0};
    // A biquad with b2 = a2 = 0: its results differ from this form's only in the sign of a zero.
    static constexpr int kInBiquad[kNumCoefficients] = {0, 1, 3, 4};

    // y = b0 x + s; s = b1 x - a1 y.
    template <typename V, typename Coefficients>
    DSP_LANES_INLINE static V step(const Coefficients& inC, V* ioS, V inX)
    {
        const V y = inC[0] * inX + ioS[0];
        const V a1y = inC[3] * y;
        ioS[0] = inC[1] * inX - a1y;
        return y;
    }
};

// Second order, transposed direct form II: b0, b1, b2, a0, a1, a2 (a0 = 1 kept, not used).
struct BiquadForm
{
    static constexpr int kNumStates = 2;
    static constexpr int kNumCoefficients = 6;
    static constexpr bool kGlides[kNumCoefficients] = {true, true, true, false, true, true};
    static constexpr double kPassThrough[kNumCoefficients] = {1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    static constexpr int kInBiquad[kNumCoefficients] = {0, 1, 2, 3, 4, 5};

    // y = b0 x + s1; s1 = s2 + b1 x - a1 y; s2 = b2 x - a2 y.
    template <typename V, typename Coefficients>
    DSP_LANES_INLINE static V step(const Coefficients& inC, V* ioS, V inX)
    {
        const V y = inC[0] * inX + ioS[0];
        ioS[0] = ioS[1] + inC[1] * inX - inC[4] * y;
        const V a2y = inC[5] * y;
        ioS[1] = inC[2] * inX - a2y;
        return y;
    }
};

// State-variable form of a biquad (see computeSvfCoefficients): coefficients c0 .. c6, states
// previous input, s1, s2. Unlike the direct forms it tolerates coefficient motion without bursts.
struct SvfForm
{
    static constexpr int kNumStates = 3;
    static constexpr int kNumCoefficients = 7;
    static constexpr bool kGlides[kNumCoefficients] = {true, true, true, true, true, true, true};
    static constexpr double kPassThrough[kNumCoefficients] = {0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0};

    // v = x + xPrev - 2 s2; s1' = s1 + c1 s1 + c0 v; s2' = s2 + c3 s1 + c2 v;
    // y = c4 x + c5 s1' + c6 s2'. The terms in v come last, which rounds differently from
    // adding them first.
    template <typename V, typename Coefficients>
    DSP_LANES_INLINE static V step(const Coefficients& inC, V* ioS, V inX)
    {
        const V v = inX + ioS[0] - 2.0 * ioS[2];
        const V s1 = ioS[1] + inC[1] * ioS[1] + inC[0] * v;
        const V s2 = ioS[2] + inC[3] * ioS[1] + inC[2] * v;
        const V y = inC[4] * inX + inC[5] * s1 + inC[6] * s2;
        ioS[0] = inX;
        ioS[1] = s1;
        ioS[2] = s2;
        return y;
    }
};

// Writes the coefficients with which a section of Form passes its input unchanged.
template <typename Form>
inline void setPassThrough(double* outCoefficients)
{
    for (int j = 0; j < Form::kNumCoefficients; ++j)
        outCoefficients[j] = Form::kPassThrough[j];
}

} // namespace dsp
