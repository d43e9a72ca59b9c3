/*
 * Runs a first-order recursive filter over blocks of samples, on one channel or on several side by
 * side. A Runner copies coefficients and state out of its filters, steps through the block on
 * those copies, and writes the state back in store(), which runLanes calls last.
 */
#pragma once

#include "engine/libraries/dsp/sections/dsp_Lanes.h"

namespace dsp
{

// First-order section with fixed coefficients (b0, b1, a0, a1), designed when the sample rate
// is set.
struct FirstOrderFilter
{
    static constexpr int kNumCoefficients = 4;

    double mS;
    double mB0;
    double mB1;
    double mA0;
    double mA1;

    // Nothing else initialises the fields. It also replaces the design with a pass-through, so
    // setCoefficients has to come after it.
    void reset()
    {
        mS = 0.0;
        mB0 = 1.0;
        mB1 = 0.0;
        mA0 = 1.0;
        mA1 = 0.0;
    }

    // Leaves the state alone, so the signal's history carries over. The step never divides by a0:
    // the values must be normalised to a0 = 1.
    void setCoefficients(const double* inCoefficients)
    {
        mB0 = inCoefficients[0];
        mB1 = inCoefficients[1];
        mA0 = inCoefficients[2];
        mA1 = inCoefficients[3];
    }

    // One block's work on one filter per lane, held in locals.
    template <typename V>
    class Runner
    {
    public:
        static constexpr int kLanes = LaneTraits<V>::kCount;

        explicit Runner(FirstOrderFilter* const* ioFilters)
        {
            for (int k = 0; k < kLanes; ++k)
                mFilters[k] = ioFilters[k];
            mB0 = gatherLanes<V>([&](int k) { return ioFilters[k]->mB0; });
            mB1 = gatherLanes<V>([&](int k) { return ioFilters[k]->mB1; });
            mA1 = gatherLanes<V>([&](int k) { return ioFilters[k]->mA1; });
            mS = gatherLanes<V>([&](int k) { return ioFilters[k]->mS; });
        }

        V step(V inX)
        {
            // One state suffices because it holds the next output's share of this sample. With b0
            // = b1 = 0.25, a1 = -0.5 and inputs 1, 1 from rest: y = 0.25, state 0.375, then y =
            // 0.625.
            const V y = mB0 * inX + mS;
            mS = mB1 * inX - mA1 * y;
            return y;
        }

        void store()
        {
            // Until this runs, the filters still hold the state from before the block.
            for (int k = 0; k < kLanes; ++k)
                mFilters[k]->mS = laneOf(mS, k);
        }

    private:
        FirstOrderFilter* mFilters[kLanes];
        V mB0, mB1, mA1, mS;
    };

    void process(const double* inSamples, double* outSamples, int inCount)
    {
        FirstOrderFilter* self = this;
        Runner<double> runner(&self);
        runLanes<double>(&inSamples, &outSamples, inCount, runner);
    }
};

} // namespace dsp
