#pragma once

#include <cstdint>

namespace dsp
{

// Second-order section (transposed direct form II) whose coefficients glide towards a target
// record (b0, b1, b2, a0, a1, a2) by a fixed fraction per sample, smoothing before use.
struct SmoothedBiquad
{
    static constexpr int kNumCoefficients = 6;

    std::uint8_t mSnap;
    double mS1;
    double mS2;
    double mB0;
    double mB1;
    double mB2;
    double mA0;
    double mA1;
    double mA2;

    void reset()
    {
        mSnap = 1;
        mS1 = 0.0;
        mS2 = 0.0;
        mB0 = 1.0;
        mB1 = 0.0;
        mB2 = 0.0;
        mA0 = 1.0;
        mA1 = 0.0;
        mA2 = 0.0;
    }

    void process(const double* inSamples, double* outSamples, int inCount, const double* inTarget, double inAlpha)
    {
        if (mSnap)
        {
            mB0 = inTarget[0];
            mB1 = inTarget[1];
            mB2 = inTarget[2];
            mA0 = inTarget[3];
            mA1 = inTarget[4];
            mA2 = inTarget[5];
            mSnap = 0;
        }
        const double t0 = inTarget[0];
        const double t1 = inTarget[1];
        const double t2 = inTarget[2];
        const double t4 = inTarget[4];
        const double t5 = inTarget[5];
        double b0 = mB0;
        double b1 = mB1;
        double b2 = mB2;
        double a1 = mA1;
        double a2 = mA2;
        double s1 = mS1;
        double s2 = mS2;
        for (int i = 0; i < inCount; ++i)
        {
            b0 = b0 + (t0 - b0) * inAlpha;
            b1 = b1 + (t1 - b1) * inAlpha;
            b2 = b2 + (t2 - b2) * inAlpha;
            a1 = a1 + (t4 - a1) * inAlpha;
            a2 = a2 + (t5 - a2) * inAlpha;
            const double x = inSamples[i];
            const double y = b0 * x + s1;
            s1 = s2 + b1 * x - a1 * y;
            s2 = b2 * x - a2 * y;
            outSamples[i] = y;
        }
        mB0 = b0;
        mB1 = b1;
        mB2 = b2;
        mA1 = a1;
        mA2 = a2;
        mS1 = s1;
        mS2 = s2;
    }
};

} // namespace dsp
