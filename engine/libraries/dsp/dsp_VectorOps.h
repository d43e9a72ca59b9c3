#pragma once

// Whole-row operations of the engine, in plain loops. Each states its exact arithmetic and
// operand order; in-place use (an output equal to an input) is allowed everywhere.

#include <cmath>
#include <limits>

namespace dsp
{
namespace vec
{

// out[i] = double(in[i])
inline void floatToDouble(const float* inSamples, double* outSamples, int inCount)
{
    for (int i = 0; i < inCount; ++i)
        outSamples[i] = static_cast<double>(inSamples[i]);
}

// out[i] = double(in[i]), or 0 where in[i] is a NaN or an infinity: once in a filter's memory,
// such a sample would stay there for good. The block is checked as it is converted; only one
// holding such a sample takes a second pass.
inline void finiteFloatToDouble(const float* inSamples, double* outSamples, int inCount)
{
    constexpr double kLargest = std::numeric_limits<float>::max();
    bool finite = true;
    for (int i = 0; i < inCount; ++i)
    {
        outSamples[i] = static_cast<double>(inSamples[i]);
        finite &= std::fabs(outSamples[i]) <= kLargest;
    }
    if (finite)
        return;
    for (int i = 0; i < inCount; ++i)
        if (!(std::fabs(outSamples[i]) <= kLargest))
            outSamples[i] = 0.0;
}

// out[i] = double(in[i]) rounded to single precision
inline void doubleToFloat(const double* inSamples, float* outSamples, int inCount)
{
    for (int i = 0; i < inCount; ++i)
        outSamples[i] = static_cast<float>(inSamples[i]);
}

// out[i] = in[i] * scalar
inline void multiplyByScalar(const double* inSamples, double inScalar, double* outSamples, int inCount)
{
    for (int i = 0; i < inCount; ++i)
        outSamples[i] = inSamples[i] * inScalar;
}

// out[i] = in[i] * in[i]
inline void square(const double* inSamples, double* outSamples, int inCount)
{
    for (int i = 0; i < inCount; ++i)
        outSamples[i] = inSamples[i] * inSamples[i];
}

// out[i] = a[i] * b[i]
inline void multiply(const double* inA, const double* inB, double* outSamples, int inCount)
{
    for (int i = 0; i < inCount; ++i)
        outSamples[i] = inA[i] * inB[i];
}

// out[i] = a[i] + b[i]
inline void add(const double* inA, const double* inB, double* outSamples, int inCount)
{
    for (int i = 0; i < inCount; ++i)
        outSamples[i] = inA[i] + inB[i];
}

// out[i] = a[i] - b[i] (minuend first)
inline void subtract(const double* inMinuend, const double* inSubtrahend, double* outSamples, int inCount)
{
    for (int i = 0; i < inCount; ++i)
        outSamples[i] = inMinuend[i] - inSubtrahend[i];
}

// out[i] = lower when in[i] < lower, upper when in[i] > upper, else in[i] (a NaN passes through)
inline void clip(const double* inSamples, double inLower, double inUpper, double* outSamples, int inCount)
{
    for (int i = 0; i < inCount; ++i)
    {
        const double x = inSamples[i];
        outSamples[i] = x < inLower ? inLower : (x > inUpper ? inUpper : x);
    }
}

// out[i] = in[i] when in[i] >= threshold, else threshold (a NaN becomes the threshold)
inline void threshold(const double* inSamples, double inThreshold, double* outSamples, int inCount)
{
    for (int i = 0; i < inCount; ++i)
    {
        const double x = inSamples[i];
        outSamples[i] = x >= inThreshold ? x : inThreshold;
    }
}

} // namespace vec
} // namespace dsp
