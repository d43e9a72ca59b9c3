#pragma once

#include "engine/libraries/dsp/sections/dsp_Lanes.h"
#include "engine/libraries/dsp/sections/dsp_SectionForms.h"

#include <cstdint>

namespace dsp
{

// The powers (1 - alpha)^n of a glide in closed form for the steps n = 0 to kMaxSteps of a run:
// at(n) holds for each pair of lanes k up to kMaxLag (1 - alpha)^(n - k), the power of section k
// of a wavefront, which starts k steps late, in one aligned register's worth. Read from memory at
// each step, they take no register from one sample to the next, nor a multiplication; a table
// fixed at compile time costs nothing per block. A runner takes at most kMaxSteps steps in a run.
class GlidePowers
{
public:
    static constexpr int kMaxSteps = 64;
    static constexpr int kMaxLag = 1;
    static constexpr int kLanes = 2 * (kMaxLag + 1);

    constexpr explicit GlidePowers(double inAlpha) : mAlpha(inAlpha), mPowers()
    {
        // The same products, in the same order, as one multiplication by 1 - alpha per step.
        double powers[kMaxLag + kMaxSteps + 1] = {};
        double power = 1.0;
        for (int n = 0; n <= kMaxSteps; ++n, power *= 1.0 - inAlpha)
            powers[kMaxLag + n] = power;
        power = 1.0;
        for (int n = 1; n <= kMaxLag; ++n)
            powers[kMaxLag - n] = power /= 1.0 - inAlpha;
        for (int n = 0; n <= kMaxSteps; ++n)
            for (int l = 0; l < kLanes; ++l)
                mPowers[n * kLanes + l] = powers[kMaxLag + n - l / 2];
    }

    constexpr double alpha() const { return mAlpha; }
    constexpr const double* at(int inStep) const { return mPowers + inStep * kLanes; }

private:
    double mAlpha;
    alignas(kLanes * sizeof(double)) double mPowers[(kMaxSteps + 1) * kLanes];
};

// What a runner gliding in closed form (glideAfter) holds besides: where its lanes' powers of the
// glide after the steps it has taken are (see GlidePowers), and the offsets of the block's first
// coefficients from their targets. Nothing for a runner that glides step by step.
template <typename V, int inNumCoefficients, bool inClosedGlide>
struct ClosedGlide
{
};

template <typename V, int inNumCoefficients>
struct ClosedGlide<V, inNumCoefficients, true>
{
    static_assert(kLaneCount<V> <= GlidePowers::kLanes, "the powers fill the lanes");

    const double* mPowers;
    V mOffsets[inNumCoefficients];

    // The lanes' powers after the steps taken.
    DSP_LANES_INLINE V power() const
    {
        V power;
        __builtin_memcpy(&power, mPowers, sizeof(V));
        return power;
    }
};

// One sample of a section of Form on lanes V whose coefficients glide towards inTargets: step by
// step by inAlpha (a double, or a value per lane), carried in ioCoefficients; or in closed form
// from ioGlide's offsets and powers, ioCoefficients (the block's first) left as they are. A glide
// at rest is skipped.
template <typename Form, typename V, int inNumCoefficients, bool inClosedGlide, typename Alpha>
DSP_LANES_INLINE V glidingStep(ClosedGlide<V, inNumCoefficients, inClosedGlide>& ioGlide, V* ioCoefficients,
                               const V* inTargets, bool inAtRest, Alpha inAlpha, V* ioStates, V inX)
{
    // Each branch as the compiler is known to schedule it well: the step by step one with a
    // single call of the form's step.
    if constexpr (inClosedGlide)
    {
        if (inAtRest)
            return Form::step(ioCoefficients, ioStates, inX);
        ioGlide.mPowers += GlidePowers::kLanes;
        // Each coefficient computed where the step uses it: computed all first, they outnumbered
        // the registers beside the other runners of a loop and were spilled.
        struct Glided
        {
            const V* mOffsets;
            const V* mTargets;
            const V* mFirst;
            V mPower;

            DSP_LANES_INLINE V operator[](int inIndex) const
            {
                return Form::kGlides[inIndex] ? glideAfter(mOffsets[inIndex], mTargets[inIndex], mPower)
                                              : mFirst[inIndex];
            }
        };
        return Form::step(Glided{ioGlide.mOffsets, inTargets, ioCoefficients, ioGlide.power()}, ioStates, inX);
    }
    else
    {
        if (!inAtRest)
            staticFor<inNumCoefficients>([&](auto j) {
                if constexpr (Form::kGlides[j])
                    ioCoefficients[j] = ioCoefficients[j] + (inTargets[j] - ioCoefficients[j]) * inAlpha;
            });
        return Form::step(ioCoefficients, ioStates, inX);
    }
}

// A filter section whose coefficients glide towards a target record by a fixed fraction of the
// remaining distance per sample, smoothing before use: c = c + (t - c) alpha. A set snap flag
// (every reset sets it) makes the next block start at the targets. Form is one of the forms of
// dsp_SectionForms.h.
template <typename Form>
struct SmoothedSection
{
    static constexpr int kNumStates = Form::kNumStates;
    static constexpr int kNumCoefficients = Form::kNumCoefficients;

    std::uint8_t mSnap;
    double mStates[kNumStates];
    double mCoefficients[kNumCoefficients];

    // Memories cleared, passing its input unchanged until the next block snaps to its targets.
    void reset()
    {
        mSnap = 1;
        for (double& state : mStates)
            state = 0.0;
        setPassThrough<Form>(mCoefficients);
    }

    void snapTo(const double* inTarget)
    {
        if (!mSnap)
            return;
        for (int j = 0; j < kNumCoefficients; ++j)
            mCoefficients[j] = inTarget[j];
        mSnap = 0;
    }

    // One block's work on one section per lane, held in locals (see runLanes). With
    // inClosedGlide the coefficients glide in closed form (glideAfter), for the kernels whose
    // registers cannot hold them from one sample to the next, with powers from a table.
    template <typename V, bool inClosedGlide = false>
    class Runner : private ClosedGlide<V, Form::kNumCoefficients, inClosedGlide>
    {
    public:
        static constexpr int kLanes = kLaneCount<V>;

        DSP_LANES_INLINE Runner(SmoothedSection* const* ioSections, const double* const* inTargets, double inAlpha)
            : mAlpha(inAlpha), mAtRest(true)
        {
            static_assert(!inClosedGlide, "a glide in closed form takes its powers");
            gather(ioSections, inTargets, inAlpha);
        }

        DSP_LANES_INLINE Runner(SmoothedSection* const* ioSections, const double* const* inTargets,
                                const GlidePowers& inGlide)
            : mAlpha(inGlide.alpha()), mAtRest(true)
        {
            static_assert(inClosedGlide, "a glide step by step takes its alpha");
            gather(ioSections, inTargets, inGlide.alpha());
            this->mPowers = inGlide.at(0);
            staticFor<kNumCoefficients>([&](auto j) { this->mOffsets[j] = mCoefficients[j] - mTargets[j]; });
        }

        DSP_LANES_INLINE bool atRest() const { return mAtRest; }

        template <bool inSettled = false>
        DSP_LANES_INLINE V step(V inX)
        {
            if constexpr (inSettled)
                return Form::step(mCoefficients, mStates, inX);
            else
                return glidingStep<Form>(*this, mCoefficients, mTargets, mAtRest, mAlpha, mStates, inX);
        }

        DSP_LANES_INLINE void store()
        {
            if constexpr (inClosedGlide)
                if (!mAtRest)
                    staticFor<kNumCoefficients>([&](auto j) {
                        if constexpr (Form::kGlides[j])
                            mCoefficients[j] = glideAfter(this->mOffsets[j], mTargets[j], this->power());
                    });
            for (int k = 0; k < kLanes; ++k)
            {
                staticFor<kNumCoefficients>(
                    [&](auto j) { mSections[k]->mCoefficients[j] = laneOf(mCoefficients[j], k); });
                staticFor<kNumStates>([&](auto j) { mSections[k]->mStates[j] = laneOf(mStates[j], k); });
            }
        }

    private:
        DSP_LANES_INLINE void gather(SmoothedSection* const* ioSections, const double* const* inTargets,
                                     double inAlpha)
        {
            for (int k = 0; k < kLanes; ++k)
            {
                mSections[k] = ioSections[k];
                ioSections[k]->snapTo(inTargets[k]);
            }
            staticFor<kNumCoefficients>([&](auto j) {
                mTargets[j] = gatherLanes<V>([&](int k) { return inTargets[k][j]; });
                mCoefficients[j] = gatherLanes<V>([&](int k) { return ioSections[k]->mCoefficients[j]; });
                if constexpr (Form::kGlides[j])
                    mAtRest = mAtRest && glideIsAtRest(mCoefficients[j], mTargets[j], inAlpha);
            });
            staticFor<kNumStates>(
                [&](auto j) { mStates[j] = gatherLanes<V>([&](int k) { return ioSections[k]->mStates[j]; }); });
        }

        SmoothedSection* mSections[kLanes];
        double mAlpha;
        // A glide at rest stays at rest: the block skips it.
        bool mAtRest;
        V mTargets[kNumCoefficients];
        V mCoefficients[kNumCoefficients];
        V mStates[kNumStates];
    };

    void process(const double* inSamples, double* outSamples, int inCount, const double* inTarget, double inAlpha)
    {
        SmoothedSection* self = this;
        Runner<double> runner(&self, &inTarget, inAlpha);
        runLanes<double>(&inSamples, &outSamples, inCount, runner);
    }
};

// The engine's gliding sections: state s, coefficients b0, b1, a0, a1.
using SmoothedFirstOrder = SmoothedSection<FirstOrderForm>;
// States s1, s2; coefficients b0, b1, b2, a0, a1, a2.
using SmoothedBiquad = SmoothedSection<BiquadForm>;
// States previous input, s1, s2; coefficients c0 .. c6.
using SmoothedSvf = SmoothedSection<SvfForm>;

// A first-order section with fixed coefficients (b0, b1, a0, a1), designed when the sample rate
// is set.
struct FirstOrderFilter
{
    static constexpr int kNumCoefficients = FirstOrderForm::kNumCoefficients;

    double mStates[FirstOrderForm::kNumStates];
    double mCoefficients[kNumCoefficients];

    void reset()
    {
        mStates[0] = 0.0;
        setCoefficients(FirstOrderForm::kPassThrough);
    }

    void setCoefficients(const double* inCoefficients)
    {
        for (int j = 0; j < kNumCoefficients; ++j)
            mCoefficients[j] = inCoefficients[j];
    }

    // One block's work on one filter per lane, held in locals (see runLanes).
    template <typename V>
    class Runner
    {
    public:
        static constexpr int kLanes = kLaneCount<V>;

        DSP_LANES_INLINE explicit Runner(FirstOrderFilter* const* ioFilters)
        {
            for (int k = 0; k < kLanes; ++k)
                mFilters[k] = ioFilters[k];
            staticFor<kNumCoefficients>([&](auto j) {
                mCoefficients[j] = gatherLanes<V>([&](int k) { return ioFilters[k]->mCoefficients[j]; });
            });
            mStates[0] = gatherLanes<V>([&](int k) { return ioFilters[k]->mStates[0]; });
        }

        DSP_LANES_INLINE V step(V inX) { return FirstOrderForm::step(mCoefficients, mStates, inX); }

        DSP_LANES_INLINE void store()
        {
            for (int k = 0; k < kLanes; ++k)
                mFilters[k]->mStates[0] = laneOf(mStates[0], k);
        }

    private:
        FirstOrderFilter* mFilters[kLanes];
        V mCoefficients[kNumCoefficients];
        V mStates[FirstOrderForm::kNumStates];
    };

    void process(const double* inSamples, double* outSamples, int inCount)
    {
        FirstOrderFilter* self = this;
        Runner<double> runner(&self);
        runLanes<double>(&inSamples, &outSamples, inCount, runner);
    }
};

} // namespace dsp
