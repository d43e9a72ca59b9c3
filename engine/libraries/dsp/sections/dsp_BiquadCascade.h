#pragma once

#include "engine/libraries/dsp/sections/dsp_Lanes.h"
#include "engine/libraries/dsp/sections/dsp_SectionForms.h"
#include "engine/libraries/dsp/sections/dsp_SmoothedSection.h"

#include <array>
#include <tuple>

namespace dsp
{

// A gliding section as a lane of a cascade, snapped to its targets first when a reset asked for
// it (as its Runner does).
template <typename Form>
struct GlidingLane
{
    using SectionForm = Form;
    SmoothedSection<Form>* mSection;
    const double* mTargets;

    double* coefficients() const { return mSection->mCoefficients; }
    const double* targets() const { return mTargets; }
    double* states() const { return mSection->mStates; }
};

template <typename Form>
GlidingLane<Form> cascadeLane(SmoothedSection<Form>& ioSection, const double* inTargets)
{
    ioSection.snapTo(inTargets);
    return {&ioSection, inTargets};
}

// A fixed section: its coefficients are their own targets, so their glide is at rest.
struct FixedLane
{
    using SectionForm = FirstOrderForm;
    FirstOrderFilter* mFilter;

    double* coefficients() const { return mFilter->mCoefficients; }
    const double* targets() const { return mFilter->mCoefficients; }
    double* states() const { return mFilter->mStates; }
};

inline FixedLane cascadeLane(FirstOrderFilter& ioFilter)
{
    return {&ioFilter};
}

// One section of a cascade on both channels.
template <typename Lane>
using LanePair = std::array<Lane, 2>;

// How the sections in registers W glide: step by step in the 512-bit kernels, whose 32 registers
// hold two cascades' coefficients and targets; in closed form (glideAfter) in the narrower ones,
// whose 16 held them only by spilling, and whose loops then carry from sample to sample only the
// states, the last outputs and each lane's power of the glide.
template <typename W>
constexpr bool kGlidesInClosedForm = kLaneCount<W> < 8;

template <typename W, typename... Lanes>
class BiquadCascade;

// What a cascade is built from: its sections, their glide per sample (its alpha, and its powers
// for a glide in closed form), and its part of the lane image, from which it loads where that
// holds it (mFromImage; see BiquadCascade::store).
// A tuple of cascades constructed from these builds each in place: a cascade's registers are too
// many to copy in every block.
template <typename... Lanes>
struct CascadeSetup
{
    template <typename W>
    using Cascade = BiquadCascade<W, Lanes...>;

    std::tuple<LanePair<Lanes>...> mSections;
    const GlidePowers* mGlide;
    double* mImage;
    bool mFromImage;
};

template <typename... Lanes>
CascadeSetup<Lanes...> makeCascadeSetup(const std::tuple<LanePair<Lanes>...>& inSections,
                                        const GlidePowers& inGlide, double* ioImage, bool inFromImage)
{
    return {inSections, &inGlide, ioImage, inFromImage};
}

// Up to S biquad sections in series (the section types of a tuple of LanePairs) on two channels
// (the lanes of a Double2), as a wavefront in one vector W of 2 S lanes: lane 2 k + c holds
// section k of channel c, and at step t section k works on sample t - k, taking what section
// k - 1 gave at step t - 1. The sections' recursions then run side by side instead of one after
// the other, each with the arithmetic of BiquadForm on its own lane (a first-order section as a
// biquad, kInBiquad); the output lags the input by one step per section after the first, whose
// ragged ends runLanes runs through stepWithin. Coefficients glide by alpha per sample, step by step
// or in closed form (kGlidesInClosedForm).
template <typename W, typename... Lanes>
class BiquadCascade : private ClosedGlide<W, BiquadForm::kNumCoefficients, kGlidesInClosedForm<W>>
{
public:
    static constexpr bool kClosedGlide = kGlidesInClosedForm<W>;
    static constexpr int kNumSections = sizeof...(Lanes);
    static_assert(kNumSections >= 1 && 2 * kNumSections <= kLaneCount<W>, "one register's worth of sections");
    static constexpr int kSkew = kNumSections - 1;
    static constexpr int kNumCoefficients = BiquadForm::kNumCoefficients;
    static constexpr int kNumStates = BiquadForm::kNumStates;

    // How many doubles the cascade's lane image takes: its coefficients, then its states, a
    // register's worth each.
    static constexpr int kLaneImageSize = (kNumCoefficients + kNumStates) * kLaneCount<W>;

    // The cascade of the sections, with its coefficients and states from the lane image where
    // it holds them, else gathered from the sections. The targets are gathered in every block.
    DSP_LANES_INLINE explicit BiquadCascade(const CascadeSetup<Lanes...>& inSetup)
        : mSections(inSetup.mSections), mAlpha(inSetup.mGlide->alpha()), mAtRest(true), mImage(inSetup.mImage),
          mOutput(), mSectionOf()
    {
        if (inSetup.mFromImage)
            loadImage();
        else
            gatherSectionValues();
        staticFor<kNumCoefficients>([&](auto j) {
            mTargets[j] = gather([&](const auto& inLane, auto f) { return inLane.targets()[f]; },
                                 BiquadForm::kPassThrough[j], j);
            if constexpr (BiquadForm::kGlides[j])
                mAtRest = mAtRest && glideIsAtRest(mCoefficients[j], mTargets[j], mAlpha);
        });
        for (int l = 0; l < kLaneCount<W>; ++l)
            mSectionOf[l] = l / 2;
        if constexpr (kClosedGlide)
            if (!mAtRest)
                startGlides(*inSetup.mGlide);
    }

    DSP_LANES_INLINE bool atRest() const { return mAtRest; }

    template <bool inSettled = false>
    DSP_LANES_INLINE Double2 step(Double2 inX)
    {
        return output(mOutput = advance<inSettled>(shiftIn(inX), mAlpha));
    }

    // A step on sample inIndex of a block of inCount: section k works on sample inIndex - k, and
    // a section with no sample of the block in hand keeps its state, and its coefficients by a
    // glide of zero (c + 0 is c) or, gliding in closed form, leaves them unused; there a step in
    // which no section has a sample is not taken, since the powers count the steps taken.
    template <bool inSettled = false>
    DSP_LANES_INLINE Double2 stepWithin(Double2 inX, int inIndex, int inCount)
    {
        if constexpr (kClosedGlide)
            if (inIndex < 0 || inIndex - kSkew >= inCount)
                return inX;
        const Mask sample = (Mask{} + inIndex) - mSectionOf;
        return stepActive<inSettled>(inX, (sample >= 0) & (sample < inCount));
    }

    // The same where sections inFirst to inLast are known to be the ones with a sample in hand:
    // the mask is a constant, and the step little more than a plain one.
    template <int inFirst, int inLast, bool inSettled = false>
    DSP_LANES_INLINE Double2 stepSections(Double2 inX)
    {
        if constexpr (inFirst <= 0 && inLast >= kNumSections - 1)
            return step<inSettled>(inX);
        else
            return stepActive<inSettled>(inX, sectionsMask<inFirst, inLast>(kLanes));
    }

    // The block's end: coefficients and states into the lane image, whole registers, for the
    // next block to load (the sections keep what they had until storeSections).
    DSP_LANES_INLINE void store()
    {
        // The last section's lanes have taken every step of the block.
        if constexpr (kClosedGlide)
            if (!mAtRest)
                staticFor<kNumCoefficients>([&](auto j) {
                    if constexpr (BiquadForm::kGlides[j])
                        mCoefficients[j] =
                            glideAfter(this->mOffsets[j], mTargets[j], W{} + this->mPowers[2 * kSkew]);
                });
        for (int j = 0; j < kNumCoefficients; ++j)
            storeLanes(mImage + j * kLaneCount<W>, mCoefficients[j]);
        for (int j = 0; j < kNumStates; ++j)
            storeLanes(mImage + (kNumCoefficients + j) * kLaneCount<W>, mStates[j]);
    }

    // Each lane's coefficients and states back into its section.
    DSP_LANES_INLINE void storeSections()
    {
        staticFor<kNumSections>([&](auto k) {
            for (int c = 0; c < 2; ++c)
            {
                const auto& lane = std::get<k>(mSections)[c];
                using Form = typename std::decay_t<decltype(lane)>::SectionForm;
                staticFor<Form::kNumCoefficients>(
                    [&](auto f) { lane.coefficients()[f] = mCoefficients[Form::kInBiquad[f]][2 * k + c]; });
                staticFor<Form::kNumStates>([&](auto j) { lane.states()[j] = mStates[j][2 * k + c]; });
            }
        });
    }

private:
    using Mask = LaneMask<W>;
    static constexpr auto kLanes = std::make_integer_sequence<int, kLaneCount<W>>();

    template <typename ValueOf, int... L>
    DSP_LANES_INLINE static W gatherSections(ValueOf inValueOf, std::integer_sequence<int, L...>)
    {
        return W{inValueOf(std::integral_constant<int, L / 2>(), L % 2)...};
    }

    DSP_LANES_INLINE void loadImage()
    {
        for (int j = 0; j < kNumCoefficients; ++j)
            mCoefficients[j] = loadLanes<W>(mImage + j * kLaneCount<W>);
        for (int j = 0; j < kNumStates; ++j)
            mStates[j] = loadLanes<W>(mImage + (kNumCoefficients + j) * kLaneCount<W>);
    }

    DSP_LANES_INLINE void gatherSectionValues()
    {
        staticFor<kNumCoefficients>([&](auto j) {
            mCoefficients[j] = gather([&](const auto& inLane, auto f) { return inLane.coefficients()[f]; },
                                      BiquadForm::kPassThrough[j], j);
        });
        staticFor<kNumStates>([&](auto j) {
            mStates[j] = gatherSections(
                [&](auto k, int c) {
                    if constexpr (k < kNumSections)
                        if constexpr (j < std::decay_t<decltype(std::get<k>(mSections)[c])>::SectionForm::kNumStates)
                            return std::get<k>(mSections)[c].states()[j];
                    return 0.0;
                },
                kLanes);
        });
    }

    // The glides from the block's first coefficients; section k starts k steps late, its power
    // before the first step (1 - alpha)^-k (its steps before the block's first sample go unused).
    DSP_LANES_INLINE void startGlides(const GlidePowers& inGlide)
    {
        static_assert(kSkew <= GlidePowers::kMaxLag, "the powers reach the last section");
        staticFor<kNumCoefficients>([&](auto j) { this->mOffsets[j] = mCoefficients[j] - mTargets[j]; });
        this->mPowers = inGlide.at(0);
    }

    // Where coefficient inBiquad of BiquadForm sits in Form, or -1 for a zero.
    template <typename Form>
    static constexpr int formIndex(int inBiquad)
    {
        for (int f = 0; f < Form::kNumCoefficients; ++f)
            if (Form::kInBiquad[f] == inBiquad)
                return f;
        return -1;
    }

    // Coefficient J of every lane, by inValueOf(lane, its index in the lane's form); a lane past
    // the last section passes its input (inPassThrough).
    template <typename ValueOf, typename J>
    DSP_LANES_INLINE W gather(ValueOf inValueOf, double inPassThrough, J) const
    {
        return gatherSections(
            [&](auto k, int c) {
                if constexpr (k >= kNumSections)
                {
                    return inPassThrough;
                }
                else
                {
                    const auto& lane = std::get<k>(mSections)[c];
                    constexpr int f = formIndex<typename std::decay_t<decltype(lane)>::SectionForm>(J::value);
                    if constexpr (f < 0)
                        return 0.0;
                    else
                        return inValueOf(lane, std::integral_constant<int, f>());
                }
            },
            kLanes);
    }

    // The input of each section: the block's sample for the first, what the one before gave at
    // the last step for the others. One two-source permutation.
    DSP_LANES_INLINE W shiftIn(Double2 inX) const { return shiftIn(inX, kLanes); }

    template <int... L>
    DSP_LANES_INLINE W shiftIn(Double2 inX, std::integer_sequence<int, L...>) const
    {
        // The sample widened with zeros: a 128-bit move, without a round trip through memory.
        const W first{(L < 2 ? inX[L % 2] : 0.0)...};
        return __builtin_shufflevector(mOutput, first, (L < 2 ? kLaneCount<W> + L : L - 2)...);
    }

    // One step of every lane, gliding by inAlpha (a double, or a value per lane) where the glide
    // goes step by step; settled, with the coefficients as they are.
    template <bool inSettled, typename Alpha>
    DSP_LANES_INLINE W advance(W inX, Alpha inAlpha)
    {
        if constexpr (inSettled)
            return BiquadForm::step(mCoefficients, mStates, inX);
        else
            return glidingStep<BiquadForm>(*this, mCoefficients, mTargets, mAtRest, inAlpha, mStates, inX);
    }

    template <bool inSettled>
    DSP_LANES_INLINE Double2 stepActive(Double2 inX, Mask inActive)
    {
        W states[kNumStates];
        for (int j = 0; j < kNumStates; ++j)
            states[j] = mStates[j];
        mOutput = advance<inSettled>(shiftIn(inX), inActive ? W{} + mAlpha : W{});
        for (int j = 0; j < kNumStates; ++j)
            mStates[j] = inActive ? mStates[j] : states[j];
        return output(mOutput);
    }

    template <int inFirst, int inLast, int... L>
    DSP_LANES_INLINE static Mask sectionsMask(std::integer_sequence<int, L...>)
    {
        return Mask{(L / 2 >= inFirst && L / 2 <= inLast ? -1LL : 0LL)...};
    }

    DSP_LANES_INLINE static Double2 output(W inOutput)
    {
        return __builtin_shufflevector(inOutput, inOutput, 2 * kSkew, 2 * kSkew + 1);
    }

    std::tuple<LanePair<Lanes>...> mSections;
    double mAlpha;
    // A glide at rest stays at rest: the block skips it.
    bool mAtRest;
    double* mImage;
    W mOutput;
    Mask mSectionOf;
    // The block's first coefficients (gliding step by step, the current ones).
    W mCoefficients[kNumCoefficients];
    W mTargets[kNumCoefficients];
    W mStates[kNumStates];
};

} // namespace dsp
