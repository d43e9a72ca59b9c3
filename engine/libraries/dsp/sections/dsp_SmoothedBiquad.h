/*
 * Filters blocks of samples through second-order recursions, one section per lane, while the
 * coefficients drift towards new targets. What lasts between blocks lives in the struct; a Runner
 * copies it into locals, advances it in step and puts it back in store. Call reset before the
 * first block: the members have no default values, and reset arms the flag that makes the next
 * Runner start on its targets instead of gliding to them.
 */
#pragma once

#include "engine/libraries/dsp/sections/dsp_Lanes.h"

#include <cstdint>

namespace dsp
{

// Second-order section (transposed direct form II) whose coefficients glide towards a target
// record (b0, b1, b2, a0, a1, a2) by a fixed fraction per sample, smoothing before use.
struct SmoothedBiquad
{
    static constexpr int kNumCoefficients = 6;

    // Nonzero while the next Runner has to take over its targets at once; snapTo clears it, so
    // later blocks glide.
    std::uint8_t mSnap;
    double mS1;
    double mS2;
    double mB0;
    double mB1;
    double mB2;
    // Copied from the record but absent from the recursion, which holds only for targets already
    // divided by a0.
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

    void snapTo(const double* inTarget)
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
    }

    // One block's work on one section per lane, held in locals.
    template <typename V>
    class Runner
    {
    public:
        static constexpr int kLanes = LaneTraits<V>::kCount;

        Runner(SmoothedBiquad* const* ioSections, const double* const* inTargets, double inAlpha)
            : mAlpha(inAlpha)
        {
            for (int k = 0; k < kLanes; ++k)
                mSections[k] = ioSections[k];
            // Has to precede the gathers below, which would otherwise load the pass-through values
            // and glide from those. It takes place even for a block of no samples.
            for (int k = 0; k < kLanes; ++k)
                ioSections[k]->snapTo(inTargets[k]);
            mT0 = gatherLanes<V>([&](int k) { return inTargets[k][0]; });
            mT1 = gatherLanes<V>([&](int k) { return inTargets[k][1]; });
            mT2 = gatherLanes<V>([&](int k) { return inTargets[k][2]; });
            mT4 = gatherLanes<V>([&](int k) { return inTargets[k][4]; });
            mT5 = gatherLanes<V>([&](int k) { return inTargets[k][5]; });
            mB0 = gatherLanes<V>([&](int k) { return ioSections[k]->mB0; });
            mB1 = gatherLanes<V>([&](int k) { return ioSections[k]->mB1; });
            mB2 = gatherLanes<V>([&](int k) { return ioSections[k]->mB2; });
            mA1 = gatherLanes<V>([&](int k) { return ioSections[k]->mA1; });
            mA2 = gatherLanes<V>([&](int k) { return ioSections[k]->mA2; });
            mS1 = gatherLanes<V>([&](int k) { return ioSections[k]->mS1; });
            mS2 = gatherLanes<V>([&](int k) { return ioSections[k]->mS2; });
        }

        V step(V inX)
        {
            // With alpha 0.25, a b0 of 1.0 and a target of 2.0 give 1.25 on the first sample and
            // 1.4375 on the second.
            mB0 = mB0 + (mT0 - mB0) * mAlpha;
            mB1 = mB1 + (mT1 - mB1) * mAlpha;
            mB2 = mB2 + (mT2 - mB2) * mAlpha;
            mA1 = mA1 + (mT4 - mA1) * mAlpha;
            mA2 = mA2 + (mT5 - mA2) * mAlpha;
            const V y = mB0 * inX + mS1;
            // Order matters: y has used the old mS1, and this line needs mS2 before the next one
            // replaces it.
            mS1 = mS2 + mB1 * inX - mA1 * y;
            mS2 = mB2 * inX - mA2 * y;
            return y;
        }

        // Until this runs the sections keep the states they had before the block. A section given
        // to two lanes would end up with the higher lane's values only.
        void store()
        {
            for (int k = 0; k < kLanes; ++k)
            {
                mSections[k]->mB0 = laneOf(mB0, k);
                mSections[k]->mB1 = laneOf(mB1, k);
                mSections[k]->mB2 = laneOf(mB2, k);
                mSections[k]->mA1 = laneOf(mA1, k);
                mSections[k]->mA2 = laneOf(mA2, k);
                mSections[k]->mS1 = laneOf(mS1, k);
                mSections[k]->mS2 = laneOf(mS2, k);
            }
        }

    private:
        SmoothedBiquad* mSections[kLanes];
        double mAlpha;
        V mT0, mT1, mT2, mT4, mT5;
        V mB0, mB1, mB2, mA1, mA2, mS1, mS2;
    };

    void process(const double* inSamples, double* outSamples, int inCount, const double* inTarget, double inAlpha)
    {
        SmoothedBiquad* self = this;
        Runner<double> runner(&self, &inTarget, inAlpha);
        runLanes<double>(&inSamples, &outSamples, inCount, runner);
    }
};

} // namespace dsp
