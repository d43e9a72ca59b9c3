#pragma once

#include <cstdint>

namespace dsp
{

// State-variable section with seven coefficients c0 .. c6 (converted from a biquad by
// computeSvfCoefficients) that glide towards their targets, smoothing before use. Unlike the
// direct forms it tolerates coefficient motion without bursts.
struct SmoothedSvf
{
    static constexpr int kNumCoefficients = 7;

    std::uint8_t mSnap;
    double mXPrev;
    double mS1;
    double mS2;
    double mC[kNumCoefficients];

    void reset()
    {
        mSnap = 1;
        mXPrev = 0.0;
        mS1 = 0.0;
        mS2 = 0.0;
        for (double& c : mC)
            c = 0.0;
        mC[4] = 1.0;
    }

    void process(const double* inSamples, double* outSamples, int inCount, const double* inTarget, double inAlpha)
    {
        if (mSnap)
        {
            for (int k = 0; k < kNumCoefficients; ++k)
                mC[k] = inTarget[k];
            mSnap = 0;
        }
        const double t0 = inTarget[0];
        const double t1 = inTarget[1];
        const double t2 = inTarget[2];
        const double t3 = inTarget[3];
        const double t4 = inTarget[4];
        const double t5 = inTarget[5];
        const double t6 = inTarget[6];
        double c0 = mC[0];
        double c1 = mC[1];
        double c2 = mC[2];
        double c3 = mC[3];
        double c4 = mC[4];
        double c5 = mC[5];
        double c6 = mC[6];
        double xPrev = mXPrev;
        double s1 = mS1;
        double s2 = mS2;
        for (int i = 0; i < inCount; ++i)
        {
            c0 = c0 + (t0 - c0) * inAlpha;
            c1 = c1 + (t1 - c1) * inAlpha;
            c2 = c2 + (t2 - c2) * inAlpha;
            c3 = c3 + (t3 - c3) * inAlpha;
            c4 = c4 + (t4 - c4) * inAlpha;
            c5 = c5 + (t5 - c5) * inAlpha;
            c6 = c6 + (t6 - c6) * inAlpha;
            const double x = inSamples[i];
            const double v = x + xPrev - 2.0 * s2;
            const double s1New = s1 + c0 * v + c1 * s1;
            const double s2New = s2 + c2 * v + c3 * s1;
            outSamples[i] = c4 * x + c5 * s1New + c6 * s2New;
            xPrev = x;
            s1 = s1New;
            s2 = s2New;
        }
        mC[0] = c0;
        mC[1] = c1;
        mC[2] = c2;
        mC[3] = c3;
        mC[4] = c4;
        mC[5] = c5;
        mC[6] = c6;
        mXPrev = xPrev;
        mS1 = s1;
        mS2 = s2;
    }
};

} // namespace dsp
