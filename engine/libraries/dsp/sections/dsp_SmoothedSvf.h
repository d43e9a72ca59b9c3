#pragma once

#include "engine/libraries/dsp/sections/dsp_Lanes.h"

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

    void snapTo(const double* inTarget)
    {
        if (mSnap)
        {
            for (int k = 0; k < kNumCoefficients; ++k)
                mC[k] = inTarget[k];
            mSnap = 0;
        }
    }

    // One block's work on one section per lane, held in locals.
    template <typename V>
    class Runner
    {
    public:
        static constexpr int kLanes = LaneTraits<V>::kCount;

        Runner(SmoothedSvf* const* ioSections, const double* const* inTargets, double inAlpha)
            : mAlpha(inAlpha)
        {
            for (int k = 0; k < kLanes; ++k)
                mSections[k] = ioSections[k];
            for (int k = 0; k < kLanes; ++k)
                ioSections[k]->snapTo(inTargets[k]);
            for (int j = 0; j < kNumCoefficients; ++j)
            {
                mT[j] = gatherLanes<V>([&](int k) { return inTargets[k][j]; });
                mC[j] = gatherLanes<V>([&](int k) { return ioSections[k]->mC[j]; });
            }
            mXPrev = gatherLanes<V>([&](int k) { return ioSections[k]->mXPrev; });
            mS1 = gatherLanes<V>([&](int k) { return ioSections[k]->mS1; });
            mS2 = gatherLanes<V>([&](int k) { return ioSections[k]->mS2; });
        }

        // v = x + xPrev - 2 s2; s1' = s1 + c0 v + c1 s1; s2' = s2 + c2 v + c3 s1;
        // y = c4 x + c5 s1' + c6 s2'.
        V step(V inX)
        {
            for (int j = 0; j < kNumCoefficients; ++j)
                mC[j] = mC[j] + (mT[j] - mC[j]) * mAlpha;
            const V v = inX + mXPrev - 2.0 * mS2;
            const V s1 = mS1 + mC[0] * v + mC[1] * mS1;
            const V s2 = mS2 + mC[2] * v + mC[3] * mS1;
            const V y = mC[4] * inX + mC[5] * s1 + mC[6] * s2;
            mXPrev = inX;
            mS1 = s1;
            mS2 = s2;
            return y;
        }

        void store()
        {
            for (int k = 0; k < kLanes; ++k)
            {
                for (int j = 0; j < kNumCoefficients; ++j)
                    mSections[k]->mC[j] = laneOf(mC[j], k);
                mSections[k]->mXPrev = laneOf(mXPrev, k);
                mSections[k]->mS1 = laneOf(mS1, k);
                mSections[k]->mS2 = laneOf(mS2, k);
            }
        }

    private:
        SmoothedSvf* mSections[kLanes];
        double mAlpha;
        V mT[kNumCoefficients];
        V mC[kNumCoefficients];
        V mXPrev, mS1, mS2;
    };

    void process(const double* inSamples, double* outSamples, int inCount, const double* inTarget, double inAlpha)
    {
        SmoothedSvf* self = this;
        Runner<double> runner(&self, &inTarget, inAlpha);
        runLanes<double>(&inSamples, &outSamples, inCount, runner);
    }
};

} // namespace dsp
