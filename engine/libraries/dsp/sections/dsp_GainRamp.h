#pragma once

#include "engine/libraries/dsp/sections/dsp_Lanes.h"

#include <cmath>
#include <cstdint>

namespace dsp
{

// A gain that moves towards its target by a constant factor per sample (0.0125 dB) and jumps
// to it once the rest of the way is shorter than one block's worth of steps.
struct GainRamp
{
    static constexpr double kUpFactor = 1.0014450997779993;   // 2^(1/480)
    static constexpr double kDownFactor = 0.9985569855219026; // 1 / kUpFactor
    // Twice ln(kUpFactor): the factor 2 keeps the ramp from passing the target inside a block.
    static constexpr double kLogStep = 0.0028881132523330814;

    std::uint8_t mSnap;
    double mCurrent;
    double mUp;
    double mDown;
    double mK;

    void reset()
    {
        mSnap = 1;
        mCurrent = 1.0;
        mUp = kUpFactor;
        mDown = kDownFactor;
        mK = kLogStep;
    }

    // Decides the block's course: a set snap or a distance below the jump threshold applies the
    // target to the whole block; otherwise the gain moves by the up or down factor per sample.
    // Returns the factor per sample (1 for a jump, whose gain is then the target already).
    double startBlock(int inCount, double inTarget)
    {
        const double distance = std::fabs(inTarget - mCurrent);
        if (mSnap || jumpThreshold(inCount) * inTarget > distance)
        {
            mCurrent = inTarget;
            mSnap = 0;
            return 1.0;
        }
        return inTarget - mCurrent > 0.0 ? mUp : mDown;
    }

    // One block's work on one ramp per lane (see runLanes): the gain is updated before it is
    // applied. A jumping lane keeps its gain, since multiplying by 1 is exact; with every lane
    // jumping, the ramp is at rest and the multiplication skipped.
    template <typename V>
    class Runner
    {
    public:
        static constexpr int kLanes = kLaneCount<V>;

        Runner(GainRamp* const* ioRamps, const double* inTargets, int inCount)
        {
            double factors[kLanes];
            for (int k = 0; k < kLanes; ++k)
            {
                mRamps[k] = ioRamps[k];
                factors[k] = ioRamps[k]->startBlock(inCount, inTargets[k]);
            }
            mFactor = gatherLanes<V>([&](int k) { return factors[k]; });
            mCurrent = gatherLanes<V>([&](int k) { return ioRamps[k]->mCurrent; });
            mAtRest = allLanes(mFactor == 1.0);
        }

        DSP_LANES_INLINE bool atRest() const { return mAtRest; }

        template <bool inSettled = false>
        DSP_LANES_INLINE V step(V inX)
        {
            if constexpr (!inSettled)
                mCurrent = mCurrent * mFactor;
            return inX * mCurrent;
        }

        void store()
        {
            for (int k = 0; k < kLanes; ++k)
                mRamps[k]->mCurrent = laneOf(mCurrent, k);
        }

    private:
        GainRamp* mRamps[kLanes];
        V mFactor;
        V mCurrent;
        bool mAtRest;
    };

    void process(const double* inSamples, double* outSamples, int inCount, double inTarget)
    {
        GainRamp* self = this;
        Runner<double> runner(&self, &inTarget, inCount);
        runLanes<double>(&inSamples, &outSamples, inCount, runner);
    }

    // e^(k n) - 1: the share of the target within which a block of n samples jumps to it.
    double jumpThreshold(int inCount) const
    {
        if (mK == kLogStep && inCount >= 0 && inCount <= kMaxTabulatedCount)
            return sThresholds.mValues[inCount];
        return std::exp(mK * inCount) - 1.0;
    }

private:
    static constexpr int kMaxTabulatedCount = 32;

    // The thresholds of the usual step for every block size, computed once when the library loads.
    struct Thresholds
    {
        Thresholds()
        {
            for (int n = 0; n <= kMaxTabulatedCount; ++n)
                mValues[n] = std::exp(kLogStep * n) - 1.0;
        }
        double mValues[kMaxTabulatedCount + 1];
    };
    static inline const Thresholds sThresholds;
};

} // namespace dsp
