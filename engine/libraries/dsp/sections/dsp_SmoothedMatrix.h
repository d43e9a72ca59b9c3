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

    // One block's work (see runLanes): a double carries one channel, which uses only g0; a
    // Double2 carries both channels and mixes them. Gains glide before they are used.
    template <typename V>
    class Runner;

    void process(const double* const* inRows, double* const* outRows, int inCount, int inNumChannels,
                 const double* inTargets, double inRate);
};

template <>
class SmoothedMatrix::Runner<double>
{
public:
    Runner(SmoothedMatrix& ioMatrix, const double* inTargets, double inRate)
        : mMatrix(ioMatrix), mTarget(inTargets[0]), mRate(inRate)
    {
        if (ioMatrix.mSnap)
        {
            ioMatrix.mG[0] = inTargets[0];
            ioMatrix.mSnap = 0;
        }
        mGain = ioMatrix.mG[0];
        mAtRest = glideIsAtRest(mGain, mTarget, inRate);
    }

    DSP_LANES_INLINE bool atRest() const { return mAtRest; }

    template <bool inSettled = false>
    DSP_LANES_INLINE double step(double inX)
    {
        if (!inSettled && !mAtRest)
            mGain = mGain + (mTarget - mGain) * mRate;
        return mGain * inX;
    }

    void store() { mMatrix.mG[0] = mGain; }

private:
    SmoothedMatrix& mMatrix;
    double mTarget;
    double mRate;
    double mGain;
    bool mAtRest;
};

template <>
class SmoothedMatrix::Runner<Double2>
{
public:
    Runner(SmoothedMatrix& ioMatrix, const double* inTargets, double inRate) : mMatrix(ioMatrix), mRate(inRate)
    {
        if (ioMatrix.mSnap)
        {
            for (int k = 0; k < 4; ++k)
                ioMatrix.mG[k] = inTargets[k];
            ioMatrix.mSnap = 0;
        }
        // (g0, g1) weigh the first input row, (g2, g3) the second.
        mFirst = Double2{ioMatrix.mG[0], ioMatrix.mG[1]};
        mSecond = Double2{ioMatrix.mG[2], ioMatrix.mG[3]};
        mFirstTarget = Double2{inTargets[0], inTargets[1]};
        mSecondTarget = Double2{inTargets[2], inTargets[3]};
        mAtRest = glideIsAtRest(mFirst, mFirstTarget, inRate) && glideIsAtRest(mSecond, mSecondTarget, inRate);
    }

    // out0 = g0 in0 + g2 in1, out1 = g1 in0 + g3 in1.
    DSP_LANES_INLINE bool atRest() const { return mAtRest; }

    template <bool inSettled = false>
    DSP_LANES_INLINE Double2 step(Double2 inX)
    {
        if (!inSettled && !mAtRest)
        {
            mFirst = mFirst + (mFirstTarget - mFirst) * mRate;
            mSecond = mSecond + (mSecondTarget - mSecond) * mRate;
        }
        return mFirst * Double2{inX[0], inX[0]} + mSecond * Double2{inX[1], inX[1]};
    }

    void store()
    {
        mMatrix.mG[0] = mFirst[0];
        mMatrix.mG[1] = mFirst[1];
        mMatrix.mG[2] = mSecond[0];
        mMatrix.mG[3] = mSecond[1];
    }

private:
    SmoothedMatrix& mMatrix;
    double mRate;
    Double2 mFirst, mSecond, mFirstTarget, mSecondTarget;
    bool mAtRest;
};

inline void SmoothedMatrix::process(const double* const* inRows, double* const* outRows, int inCount,
                                    int inNumChannels, const double* inTargets, double inRate)
{
    if (inNumChannels < 2)
    {
        Runner<double> runner(*this, inTargets, inRate);
        runLanes<double>(inRows, outRows, inCount, runner);
    }
    else
    {
        Runner<Double2> runner(*this, inTargets, inRate);
        runLanes<Double2>(inRows, outRows, inCount, runner);
    }
}

} // namespace dsp
