/*
 * Runs first-order recursions over blocks of samples, one section per lane, with coefficients that
 * approach their targets a little on each sample. A Runner loads the sections' state and
 * coefficients, works on its own copies in step and returns them in store, so consecutive blocks
 * continue one another. The sections have to be reset before their first block and must outlive
 * the Runner, which keeps pointers to them.
 */
#pragma once

#include "engine/libraries/dsp/sections/dsp_Lanes.h"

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

    // Acts once after each reset; later calls leave the coefficients alone, so a changed target is
    // reached by gliding.
    void snapTo(const double* inTarget)
    {
        if (mSnap)
        {
            mB0 = inTarget[0];
            mB1 = inTarget[1];
            mA0 = inTarget[2];
            mA1 = inTarget[3];
            mSnap = 0;
        }
    }

    // One block's work on one section per lane, held in locals.
    template <typename V>
    class Runner
    {
    public:
        static constexpr int kLanes = LaneTraits<V>::kCount;

        Runner(SmoothedFirstOrder* const* ioSections, const double* const* inTargets, double inAlpha)
            : mAlpha(inAlpha)
        {
            for (int k = 0; k < kLanes; ++k)
                mSections[k] = ioSections[k];
            for (int k = 0; k < kLanes; ++k)
                ioSections[k]->snapTo(inTargets[k]);
            mT0 = gatherLanes<V>([&](int k) { return inTargets[k][0]; });
            mT1 = gatherLanes<V>([&](int k) { return inTargets[k][1]; });
            // Index 2, a0, is passed over because step assumes it is 1.
            mT3 = gatherLanes<V>([&](int k) { return inTargets[k][3]; });
            mB0 = gatherLanes<V>([&](int k) { return ioSections[k]->mB0; });
            mB1 = gatherLanes<V>([&](int k) { return ioSections[k]->mB1; });
            mA1 = gatherLanes<V>([&](int k) { return ioSections[k]->mA1; });
            mS = gatherLanes<V>([&](int k) { return ioSections[k]->mS; });
        }

        V step(V inX)
        {
            mB0 = mB0 + (mT0 - mB0) * mAlpha;
            mB1 = mB1 + (mT1 - mB1) * mAlpha;
            mA1 = mA1 + (mT3 - mA1) * mAlpha;
            const V y = mB0 * inX + mS;
            // With settled b0 = b1 = 0.5, a1 = 0 and a cleared state, inputs 1, 1 give y = 0.5
            // with mS = 0.5, then y = 1.
            mS = mB1 * inX - mA1 * y;
            return y;
        }

        void store()
        {
            // The glided coefficients go back too, so the next block resumes the glide where this
            // one stopped.
            for (int k = 0; k < kLanes; ++k)
            {
                mSections[k]->mB0 = laneOf(mB0, k);
                mSections[k]->mB1 = laneOf(mB1, k);
                mSections[k]->mA1 = laneOf(mA1, k);
                mSections[k]->mS = laneOf(mS, k);
            }
        }

    private:
        SmoothedFirstOrder* mSections[kLanes];
        double mAlpha;
        V mT0, mT1, mT3;
        V mB0, mB1, mA1, mS;
    };

    void process(const double* inSamples, double* outSamples, int inCount, const double* inTarget, double inAlpha)
    {
        // A double has one lane, so the addresses of this pointer and of the parameters serve as
        // arrays of one element.
        SmoothedFirstOrder* self = this;
        Runner<double> runner(&self, &inTarget, inAlpha);
        runLanes<double>(&inSamples, &outSamples, inCount, runner);
    }
};

} // namespace dsp
