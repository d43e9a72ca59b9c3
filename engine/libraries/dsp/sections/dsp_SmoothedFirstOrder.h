#pragma once

#include <cstdint>

namespace dsp
{

// First-order section (transposed direct form II) whose coefficients glide towards a target
// record (b0, b1, a0, a1) by a fixed fraction per sample, smoothing before use.
struct SmoothedFirstOrder
{
    static constexpr int kNumCoefficients = 4;

    std::uint8_t mSnap;
    double mS;
    double mB0;
    double mB1;
    double mA0;
    double mA1;

    void reset()
    {
        mSnap = 1;
        mS = 0.0;
        mB0 = 1.0;
        mB1 = 0.0;
        mA0 = 1.0;
        mA1 = 0.0;
    }

    void process(const double* inSamples, double* outSamples, int inCount, const double* inTarget, double inAlpha)
    {
        if (mSnap)
        {
            mB0 = inTarget[0];
            mB1 = inTarget[1];
            mA0 = inTarget[2];
            mA1 = inTarget[3];
            mSnap = 0;
        }
        const double t0 = inTarget[0];
        const double t1 = inTarget[1];
        const double t3 = inTarget[3];
        double b0 = mB0;
        double b1 = mB1;
        double a1 = mA1;
        double s = mS;
        for (int i = 0; i < inCount; ++i)
        {
            b0 = b0 + (t0 - b0) * inAlpha;
            b1 = b1 + (t1 - b1) * inAlpha;
            a1 = a1 + (t3 - a1) * inAlpha;
            const double x = inSamples[i];
            const double y = b0 * x + s;
            s = b1 * x - a1 * y;
            outSamples[i] = y;
        }
        mB0 = b0;
        mB1 = b1;
        mA1 = a1;
        mS = s;
    }
};

} // namespace dsp
