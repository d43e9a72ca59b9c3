#pragma once

#include "engine/libraries/dsp/sections/dsp_Lanes.h"

#include <cstdint>

namespace dsp
{

// A 2x2 mixing matrix gliding towards its target gains: out0 = g0 in0 + g2 in1,
// out1 = g1 in0 + g3 in1. With one channel only g0 is used.
struct SmoothedMatrix
{
    std::uint8_t mSnap;
    double mG[4];

    void reset()
    {
        mSnap = 1;
        for (double& g : mG)
            g = 0.0;
    }

    void process(const double* const* inRows, double* const* outRows, int inCount, int inNumChannels,
                 const double* inTargets, double inRate)
    {
        if (inNumChannels < 2)
        {
            if (mSnap)
            {
                mG[0] = inTargets[0];
                mSnap = 0;
            }
            const double t0 = inTargets[0];
            double g0 = mG[0];
            const double* in0 = inRows[0];
            double* out0 = outRows[0];
            for (int i = 0; i < inCount; ++i)
            {
                g0 = g0 + (t0 - g0) * inRate;
                out0[i] = g0 * in0[i];
            }
            mG[0] = g0;
            return;
        }

        if (mSnap)
        {
            for (int k = 0; k < 4; ++k)
                mG[k] = inTargets[k];
            mSnap = 0;
        }
        const double t0 = inTargets[0];
        const double t1 = inTargets[1];
        const double t2 = inTargets[2];
        const double t3 = inTargets[3];
        const double* in0 = inRows[0];
        const double* in1 = inRows[1];
        double* out0 = outRows[0];
        double* out1 = outRows[1];
        if (glideIsAtRest(mG[0], t0, inRate) && glideIsAtRest(mG[1], t1, inRate) && glideIsAtRest(mG[2], t2, inRate)
            && glideIsAtRest(mG[3], t3, inRate))
        {
            // At rest: the glide would leave every gain as it is.
            const double g0 = mG[0];
            const double g1 = mG[1];
            const double g2 = mG[2];
            const double g3 = mG[3];
            for (int i = 0; i < inCount; ++i)
            {
                const double a = in0[i];
                const double b = in1[i];
                out0[i] = g0 * a + g2 * b;
                out1[i] = g1 * a + g3 * b;
            }
            return;
        }
        double g0 = mG[0];
        double g1 = mG[1];
        double g2 = mG[2];
        double g3 = mG[3];
        for (int i = 0; i < inCount; ++i)
        {
            g0 = g0 + (t0 - g0) * inRate;
            g1 = g1 + (t1 - g1) * inRate;
            g2 = g2 + (t2 - g2) * inRate;
            g3 = g3 + (t3 - g3) * inRate;
            const double a = in0[i];
            const double b = in1[i];
            out0[i] = g0 * a + g2 * b;
            out1[i] = g1 * a + g3 * b;
        }
        mG[0] = g0;
        mG[1] = g1;
        mG[2] = g2;
        mG[3] = g3;
    }
};

} // namespace dsp
