#include "engine/model/drennikv_ModelStages.h"

#include "engine/model/drennikv_ModelChain.h"

#include "engine/libraries/dsp/sections/dsp_BiquadCascade.h"
#include "engine/libraries/dsp/sections/dsp_ClipRunner.h"
#include "engine/libraries/dsp/sections/dsp_Lanes.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <type_traits>
#include <utility>

namespace drennikv
{

namespace
{

// Depth to which the circuit's negative excess is let through to its side chain.
constexpr double kCircuitExcessFloor = -0.08;

// The equaliser's glide with its powers, for the cascades and the kernels that glide in closed form.
constexpr dsp::GlidePowers kEqualiserGlide(kEqualiserSmoothing);

// The channels that a stage runs together: one lane of V per channel.
template <typename V>
struct Lanes
{
    ChannelState* mStates[dsp::kLaneCount<V>];
    const ChannelCoefficients* mTargets[dsp::kLaneCount<V>];
    const TransformerCoefficients* mTransformers[dsp::kLaneCount<V>];
    const double* mIn[dsp::kLaneCount<V>];
    double* mOut[dsp::kLaneCount<V>];
};

template <typename V>
Lanes<V> makeLanes(const double* const* inChannels, double* const* outChannels, const int* inChannelIndices,
                   const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    Lanes<V> lanes;
    for (int k = 0; k < dsp::kLaneCount<V>; ++k)
    {
        const int c = inChannelIndices[k];
        lanes.mStates[k] = &ioState.mChannels[c];
        lanes.mTargets[k] = &inCoefficients.mChannel[c];
        lanes.mTransformers[k] = &inCoefficients.mTransformer[c];
        lanes.mIn[k] = inChannels[k];
        lanes.mOut[k] = outChannels[k];
    }
    return lanes;
}

// The runner of one smoothed section in every lane, towards the targets given per lane, its
// coefficients gliding by inGlide: an alpha, or a dsp::GlidePowers where inClosedGlide is set.
// Always inlined, as the runners are: the state-variable section's was left out of line, built
// for the baseline, and called from the wider kernels in every block.
template <bool inClosedGlide = false, typename V, typename Section, typename TargetOf, typename Glide>
DSP_LANES_INLINE typename Section::template Runner<V, inClosedGlide>
smoothedRunner(const Lanes<V>& inLanes, Section ChannelState::*inSection, TargetOf inTargetOf, const Glide& inGlide)
{
    Section* sections[dsp::kLaneCount<V>];
    const double* targets[dsp::kLaneCount<V>];
    for (int k = 0; k < dsp::kLaneCount<V>; ++k)
    {
        sections[k] = &(inLanes.mStates[k]->*inSection);
        targets[k] = inTargetOf(k);
    }
    return typename Section::template Runner<V, inClosedGlide>(sections, targets, inGlide);
}

// The same for a section whose target has the same name in the channel record.
template <bool inClosedGlide = false, typename V, typename Section, typename Target, typename Glide>
DSP_LANES_INLINE typename Section::template Runner<V, inClosedGlide>
channelRunner(const Lanes<V>& inLanes, Section ChannelState::*inSection, Target ChannelCoefficients::*inTarget,
              const Glide& inGlide)
{
    return smoothedRunner<inClosedGlide>(
        inLanes, inSection, [&](int k) -> const double* { return inLanes.mTargets[k]->*inTarget; }, inGlide);
}

// The equaliser's glide as the runners of kernels with registers W take it (see channelRunner).
template <typename W>
constexpr const auto& equaliserGlide()
{
    if constexpr (dsp::kGlidesInClosedForm<W>)
        return kEqualiserGlide;
    else
        return kEqualiserSmoothing;
}

template <typename V>
dsp::FirstOrderFilter::Runner<V> fixedRunner(const Lanes<V>& inLanes, dsp::FirstOrderFilter ChannelState::*inFilter)
{
    dsp::FirstOrderFilter* filters[dsp::kLaneCount<V>];
    for (int k = 0; k < dsp::kLaneCount<V>; ++k)
        filters[k] = &(inLanes.mStates[k]->*inFilter);
    return dsp::FirstOrderFilter::Runner<V>(filters);
}

template <typename V>
dsp::ClipRunner<V> clipRunner(const Lanes<V>& inLanes, dsp::ClipLimits ChannelState::*inLimits)
{
    const dsp::ClipLimits* limits[dsp::kLaneCount<V>];
    for (int k = 0; k < dsp::kLaneCount<V>; ++k)
        limits[k] = &(inLanes.mStates[k]->*inLimits);
    return dsp::ClipRunner<V>(limits);
}

template <typename V>
void equaliser(const Lanes<V>& inLanes, int inCount)
{
    auto section = [&](auto inSection, auto inTarget) {
        return channelRunner(inLanes, inSection, inTarget, kEqualiserSmoothing);
    };
    auto highShelfOrder1 = section(&ChannelState::mHighShelfOrder1, &ChannelCoefficients::mHighShelfOrder1);
    auto highShelfBell = section(&ChannelState::mHighShelfBell, &ChannelCoefficients::mHighShelfBell);
    auto lowShelf = section(&ChannelState::mLowShelf, &ChannelCoefficients::mLowShelf);
    auto lowShelfBell = section(&ChannelState::mLowShelfBell, &ChannelCoefficients::mLowShelfBell);
    auto presenceBell = section(&ChannelState::mPresenceBell, &ChannelCoefficients::mPresenceBell);
    auto presenceShelf = section(&ChannelState::mPresenceShelf, &ChannelCoefficients::mPresenceShelf);
    auto presenceOrder1 = section(&ChannelState::mPresenceOrder1, &ChannelCoefficients::mPresenceOrder1);
    auto clip = clipRunner(inLanes, &ChannelState::mEqClip);
    auto highPassSvf = section(&ChannelState::mHighPassSvf, &ChannelCoefficients::mHighPassSvf);
    auto highPassOrder1 = section(&ChannelState::mHighPassOrder1, &ChannelCoefficients::mHighPassOrder1);
    auto highPassShelf = section(&ChannelState::mHighPassShelf, &ChannelCoefficients::mHighPassShelf);
    auto lowPass = fixedRunner(inLanes, &ChannelState::mEqLowPass);

    // Sections 1 to 12 in order, two per loop (more would run out of registers); after the
    // first pair the output rows are worked in place.
    double* const* rows = inLanes.mOut;
    dsp::runLanes<V>(inLanes.mIn, rows, inCount, highShelfOrder1, highShelfBell);
    dsp::runLanes<V>(rows, rows, inCount, lowShelf, lowShelfBell);
    dsp::runLanes<V>(rows, rows, inCount, presenceBell, presenceShelf);
    dsp::runLanes<V>(rows, rows, inCount, presenceOrder1, clip);
    dsp::runLanes<V>(rows, rows, inCount, highPassSvf, highPassOrder1);
    dsp::runLanes<V>(rows, rows, inCount, highPassShelf, lowPass);
}

// The elements inFrom + I of a tuple.
template <int inFrom, typename Tuple, int... I>
auto tupleSlice(const Tuple& inTuple, std::integer_sequence<int, I...>)
{
    return std::make_tuple(std::get<inFrom + I>(inTuple)...);
}

// Cascade inCascade of a tuple of sections cut into runs of inWidth, with its part of the lane
// image from inImage on.
template <int inWidth, int inCascade, typename Tuple>
auto cascadeSetupOf(const Tuple& inSections, double* inImage, bool inFromImage)
{
    constexpr int kFrom = inCascade * inWidth;
    constexpr int kLeft = static_cast<int>(std::tuple_size_v<Tuple>) - kFrom;
    constexpr int kSize = kLeft < inWidth ? kLeft : inWidth;
    return dsp::makeCascadeSetup(tupleSlice<kFrom>(inSections, std::make_integer_sequence<int, kSize>()),
                                 kEqualiserGlide, inImage, inFromImage);
}

template <typename W, int inWidth, typename Tuple, int... C>
DSP_LANES_INLINE auto cascadesOf(const Tuple& inSections, double*& ioImage, bool inFromImage,
                                 std::integer_sequence<int, C...>)
{
    using Cascades = std::tuple<
        typename decltype(cascadeSetupOf<inWidth, C>(inSections, ioImage, inFromImage))::template Cascade<W>...>;
    // Every cascade of W takes as much of the image.
    constexpr int kImageSize = std::tuple_element_t<0, Cascades>::kLaneImageSize;
    double* const image = ioImage;
    ioImage += kImageSize * static_cast<int>(sizeof...(C));
    return Cascades(cascadeSetupOf<inWidth, C>(inSections, image + kImageSize * C, inFromImage)...);
}

// A cascade of W's width for each run of sections of a tuple, one register each, gliding as the
// equaliser does, each with the next part of the lane image ioImage (advanced past them).
template <typename W, typename Tuple>
DSP_LANES_INLINE auto cascadesOf(const Tuple& inSections, double*& ioImage, bool inFromImage)
{
    constexpr int kWidth = dsp::kLaneCount<W> / 2;
    constexpr int kCount = static_cast<int>(std::tuple_size_v<Tuple>);
    return cascadesOf<W, kWidth>(inSections, ioImage, inFromImage,
                                 std::make_integer_sequence<int, (kCount + kWidth - 1) / kWidth>());
}

// How much of the lane image a tuple of cascades takes.
template <typename Cascades, std::size_t... I>
constexpr int laneImageSize(std::index_sequence<I...>)
{
    return (std::tuple_element_t<I, Cascades>::kLaneImageSize + ...);
}

// How many sections of a run of inCount go ahead of its cascades of W as pairs of lanes: the
// first, where the run leaves one over whole cascades, since alone it would take a register of
// its own half empty.
template <typename W>
constexpr int leadingSections(int inCount)
{
    return inCount % (dsp::kLaneCount<W> / 2) == 1 ? 1 : 0;
}

// The leading sections of a tuple of sections (see leadingSections), and the others, which make
// the cascades.
template <typename W, typename Tuple>
auto leadsOf(const Tuple& inSections)
{
    constexpr int kCount = static_cast<int>(std::tuple_size_v<Tuple>);
    return tupleSlice<0>(inSections, std::make_integer_sequence<int, leadingSections<W>(kCount)>());
}

template <typename W, typename Tuple>
auto cascadedOf(const Tuple& inSections)
{
    constexpr int kCount = static_cast<int>(std::tuple_size_v<Tuple>);
    constexpr int kLeading = leadingSections<W>(kCount);
    return tupleSlice<kLeading>(inSections, std::make_integer_sequence<int, kCount - kLeading>());
}

// The equaliser's sections of both channels as cascades in registers W (see dsp::BiquadCascade):
// those before the clip and those after the state-variable section, one after the other in
// ioState's lane image, from which they load when it holds them; handed to inUse(front, back,
// frontLeads, backLeads) with the sections that go ahead of each (a tuple of none or one pair).
template <typename W, typename Use>
DSP_LANES_INLINE void useEqualiserCascades(const Lanes<dsp::Double2>& inLanes, ModelState& ioState, Use inUse)
{
    ChannelState& left = *inLanes.mStates[0];
    ChannelState& right = *inLanes.mStates[1];
    const ChannelCoefficients& leftTargets = *inLanes.mTargets[0];
    const ChannelCoefficients& rightTargets = *inLanes.mTargets[1];
    auto pair = [&](auto inSection, auto inTarget) {
        return dsp::LanePair<decltype(dsp::cascadeLane(left.*inSection, leftTargets.*inTarget))>{
            dsp::cascadeLane(left.*inSection, leftTargets.*inTarget),
            dsp::cascadeLane(right.*inSection, rightTargets.*inTarget)};
    };
    double* image = ioState.mEqualiserLaneImage;
    const bool fromImage = ioState.mEqualiserInImage != 0;
    const auto frontSections =
        std::make_tuple(pair(&ChannelState::mHighShelfOrder1, &ChannelCoefficients::mHighShelfOrder1),
                        pair(&ChannelState::mHighShelfBell, &ChannelCoefficients::mHighShelfBell),
                        pair(&ChannelState::mLowShelf, &ChannelCoefficients::mLowShelf),
                        pair(&ChannelState::mLowShelfBell, &ChannelCoefficients::mLowShelfBell),
                        pair(&ChannelState::mPresenceBell, &ChannelCoefficients::mPresenceBell),
                        pair(&ChannelState::mPresenceShelf, &ChannelCoefficients::mPresenceShelf),
                        pair(&ChannelState::mPresenceOrder1, &ChannelCoefficients::mPresenceOrder1));
    const auto backSections =
        std::make_tuple(pair(&ChannelState::mHighPassOrder1, &ChannelCoefficients::mHighPassOrder1),
                        pair(&ChannelState::mHighPassShelf, &ChannelCoefficients::mHighPassShelf),
                        dsp::LanePair<dsp::FixedLane>{dsp::cascadeLane(left.mEqLowPass),
                                                      dsp::cascadeLane(right.mEqLowPass)});
    auto front = cascadesOf<W>(cascadedOf<W>(frontSections), image, fromImage);
    auto back = cascadesOf<W>(cascadedOf<W>(backSections), image, fromImage);
    using Front = decltype(front);
    using Back = decltype(back);
    static_assert(laneImageSize<Front>(std::make_index_sequence<std::tuple_size_v<Front>>())
                          + laneImageSize<Back>(std::make_index_sequence<std::tuple_size_v<Back>>())
                      <= kEqualiserLaneImageSize,
                  "the lane image holds every cascade");
    inUse(front, back, leadsOf<W>(frontSections), leadsOf<W>(backSections));
}

// A runner that passes its input: the empty end of runCascadesInPairs.
struct PassRunner
{
    DSP_LANES_INLINE dsp::Double2 step(dsp::Double2 inX) { return inX; }
    void store() {}
};

// The runner of the leading section of a run (see leadingSections) on both channels' lanes,
// gliding as the cascades of W do, or one that passes its input where the run has none.
template <typename W, typename Leads>
DSP_LANES_INLINE auto leadingRunner(const Leads& inLeads)
{
    if constexpr (std::tuple_size_v<Leads> == 0)
    {
        return PassRunner();
    }
    else
    {
        const auto& pair = std::get<0>(inLeads);
        using Section = std::remove_pointer_t<decltype(pair[0].mSection)>;
        Section* sections[2] = {pair[0].mSection, pair[1].mSection};
        const double* targets[2] = {pair[0].mTargets, pair[1].mTargets};
        return typename Section::template Runner<dsp::Double2, dsp::kGlidesInClosedForm<W>>(sections, targets,
                                                                                            equaliserGlide<W>());
    }
}

// Cascades I + J of a tuple in one loop, behind ioFirst in the first loop, ahead of ioLast in the
// last. Expanded in place rather than through std::apply, whose call the compiler has left out of
// line, compiled for the baseline instruction set.
template <int I, typename Cascades, typename First, typename Last, int... J>
DSP_LANES_INLINE void runCascadeGroup(const double* const* inRows, double* const* outRows, int inCount,
                                      Cascades& ioCascades, First& ioFirst, Last& ioLast,
                                      std::integer_sequence<int, J...>)
{
    constexpr bool kLastGroup = I + static_cast<int>(sizeof...(J)) >= std::tuple_size_v<Cascades>;
    if constexpr (I == 0 && kLastGroup)
        dsp::runLanes<dsp::Double2>(inRows, outRows, inCount, ioFirst, std::get<I + J>(ioCascades)..., ioLast);
    else if constexpr (I == 0)
        dsp::runLanes<dsp::Double2>(inRows, outRows, inCount, ioFirst, std::get<I + J>(ioCascades)...);
    else if constexpr (kLastGroup)
        dsp::runLanes<dsp::Double2>(outRows, outRows, inCount, std::get<I + J>(ioCascades)..., ioLast);
    else
        dsp::runLanes<dsp::Double2>(outRows, outRows, inCount, std::get<I + J>(ioCascades)...);
}

// Runs a tuple of cascades in series, two to a loop: the coefficients, targets and states of two
// fill the registers, and fewer leave their recursions' latency bare. ioFirst runs ahead of the
// first loop's cascades, ioLast behind the last loop's.
template <int I = 0, typename Cascades, typename First, typename Last>
DSP_LANES_INLINE void runCascadesInPairs(const double* const* inRows, double* const* outRows, int inCount,
                                         Cascades& ioCascades, First& ioFirst, Last& ioLast)
{
    constexpr int kCount = static_cast<int>(std::tuple_size_v<Cascades>);
    constexpr int kInLoop = I + 2 <= kCount ? 2 : kCount - I;
    runCascadeGroup<I>(inRows, outRows, inCount, ioCascades, ioFirst, ioLast,
                       std::make_integer_sequence<int, kInLoop>());
    if constexpr (I + 2 < kCount)
        runCascadesInPairs<I + 2>(inRows, outRows, inCount, ioCascades, ioFirst, ioLast);
}

// The same sections as a wavefront in registers W, the leading ones of each run in the first loop
// of the run, in lanes of their own; the cascades stay in the lane image for the next block.
// Stepping their glides, the 512-bit kernels take the sections before the clip and those after
// the state-variable section in loops of their own. Gliding in closed form, the narrower ones
// hold more: the front's first two cascades in one loop, its third with the clip, the
// state-variable section and the back in the other. A loop of a single cascade waited on its
// recursions' latency with the processor's units mostly idle.
template <typename W>
DSP_LANES_INLINE void equaliserCascade(const Lanes<dsp::Double2>& inLanes, int inCount, ModelState& ioState)
{
    auto run = [&](auto& ioFront, auto& ioBack, const auto& inFrontLeads, const auto& inBackLeads) DSP_LANES_LAMBDA {
        auto frontLead = leadingRunner<W>(inFrontLeads);
        auto clip = clipRunner(inLanes, &ChannelState::mEqClip);
        auto highPassSvf = channelRunner<dsp::kGlidesInClosedForm<W>>(
            inLanes, &ChannelState::mHighPassSvf, &ChannelCoefficients::mHighPassSvf, equaliserGlide<W>());
        auto backLead = leadingRunner<W>(inBackLeads);
        if constexpr (dsp::kGlidesInClosedForm<W>)
        {
            static_assert(std::tuple_size_v<std::decay_t<decltype(ioFront)>> == 3
                              && std::tuple_size_v<std::decay_t<decltype(ioBack)>> == 1,
                          "the front takes three cascades, the back one");
            dsp::runLanes<dsp::Double2>(inLanes.mIn, inLanes.mOut, inCount, frontLead, std::get<0>(ioFront),
                                        std::get<1>(ioFront));
            dsp::runLanes<dsp::Double2>(inLanes.mOut, inLanes.mOut, inCount, std::get<2>(ioFront), clip, highPassSvf,
                                        backLead, std::get<0>(ioBack));
        }
        else
        {
            dsp::SeriesRunner<decltype(highPassSvf), decltype(backLead)> backFirst{highPassSvf, backLead};
            PassRunner pass;
            runCascadesInPairs(inLanes.mIn, inLanes.mOut, inCount, ioFront, frontLead, clip);
            runCascadesInPairs(inLanes.mOut, inLanes.mOut, inCount, ioBack, backFirst, pass);
        }
    };
    useEqualiserCascades<W>(inLanes, ioState, run);
    ioState.mEqualiserInImage = 1;
}

// The circuit stage of each lane, per sample: a mildly non-linear gain on the symmetrically
// clipped input, a lower clip whose excess (at most 0.08 deep) returns through the side chain's
// low-pass, the output clip of the input gain and a high-pass. The clips are those of
// dsp::clipBuffer (limits rounded to single precision, NaN passing through).
template <typename V>
class CircuitRunner
{
public:
    CircuitRunner(const Lanes<V>& inLanes)
        : mSideChain(channelRunner(inLanes, &ChannelState::mCircuitSideChain, &ChannelCoefficients::mCircuitSideChain,
                                   kSlowSmoothing)),
          mHighPass(fixedRunner(inLanes, &ChannelState::mCircuitHighPass))
    {
        auto gather = [](auto inValueOf) { return dsp::gatherLanes<V>(inValueOf); };
        auto state = [&](int k) -> const ChannelState& { return *inLanes.mStates[k]; };
        mInputLower = dsp::roundLanesToFloat(gather([&](int k) { return state(k).mCircuitInputClip.lower; }));
        mInputUpper = dsp::roundLanesToFloat(gather([&](int k) { return state(k).mCircuitInputClip.upper; }));
        mSquare = gather([&](int k) { return state(k).mCircuitSquare; });
        mCube = gather([&](int k) { return state(k).mCircuitCube; });
        mLowerLower = dsp::roundLanesToFloat(gather([&](int k) { return state(k).mCircuitLowerClip.lower; }));
        mLowerUpper = dsp::roundLanesToFloat(gather([&](int k) { return state(k).mCircuitLowerClip.upper; }));
        mOutputLower =
            dsp::roundLanesToFloat(gather([&](int k) { return inLanes.mTargets[k]->mCircuitOutputClip.lower; }));
        mOutputUpper =
            dsp::roundLanesToFloat(gather([&](int k) { return inLanes.mTargets[k]->mCircuitOutputClip.upper; }));
        mExcessFloor = dsp::splatLanes<V>(kCircuitExcessFloor);
    }

    DSP_LANES_INLINE bool atRest() const { return mSideChain.atRest(); }

    template <bool inSettled = false>
    DSP_LANES_INLINE V step(V inX)
    {
        // p = x + square x^2 + cube x^3, in the order of the row operations it stands for.
        V t1 = dsp::clipLanes(inX, mInputLower, mInputUpper);
        V t2 = t1 * t1;
        V t3 = t2 * mSquare;
        V cube = t1 * t2;
        cube = cube * mCube;
        t3 = t3 + cube;
        t1 = t1 + t3;

        t3 = dsp::clipLanes(t1, mLowerLower, mLowerUpper);
        t2 = t1 - t3;
        t1 = t2 >= mExcessFloor ? t2 : mExcessFloor;
        t2 = mSideChain.template step<inSettled>(t1);
        t3 = t3 + t2;
        t2 = dsp::clipLanes(t3, mOutputLower, mOutputUpper);
        return mHighPass.step(t2);
    }

    void store()
    {
        mSideChain.store();
        mHighPass.store();
    }

private:
    dsp::SmoothedBiquad::Runner<V> mSideChain;
    dsp::FirstOrderFilter::Runner<V> mHighPass;
    V mInputLower, mInputUpper, mSquare, mCube, mLowerLower, mLowerUpper, mOutputLower, mOutputUpper, mExcessFloor;
};

template <typename V>
void circuit(const Lanes<V>& inLanes, int inCount)
{
    CircuitRunner<V> runner(inLanes);
    dsp::runLanes<V>(inLanes.mIn, inLanes.mOut, inCount, runner);
}

// The flux integrator of each lane, its leak through the saturation curve, and the
// differentiator, as a step after the pre-filter.
template <typename V>
class TransformerFluxRunner
{
public:
    explicit TransformerFluxRunner(const Lanes<V>& inLanes) : mLanes(inLanes)
    {
        auto gather = [](auto inValueOf) { return dsp::gatherLanes<V>(inValueOf); };
        auto shaper = [&](int k) -> const dsp::TRK::Coefficients& { return inLanes.mTransformers[k]->mShaper; };
        auto state = [&](int k) -> const ChannelState& { return *inLanes.mStates[k]; };
        mInputGain = gather([&](int k) { return shaper(k).inputGain; });
        mOutputGain = gather([&](int k) { return shaper(k).outputGain; });
        mSlope = gather([&](int k) { return shaper(k).slope; });
        mOffset = gather([&](int k) { return shaper(k).offset; });
        mKneeStart = gather([&](int k) { return shaper(k).kneeStart; });
        mKneeEnd = gather([&](int k) { return shaper(k).kneeEnd; });
        mKneeA = gather([&](int k) { return shaper(k).kneeA; });
        mKneeB = gather([&](int k) { return shaper(k).kneeB; });
        mKneeC = gather([&](int k) { return shaper(k).kneeC; });
        mSamplePeriod = gather([&](int k) { return state(k).mSamplePeriod; });
        mSampleRate = gather([&](int k) { return state(k).mSampleRate; });
        mRateRatio = gather([&](int k) { return state(k).mRateRatio; });
        mLeak = gather([&](int k) { return state(k).mTransformerLeak; });
        // The next flux where the curve is linear (y = gain x): (x - (x - y) ratio) leak folded
        // into one factor, so that the flux's recursion is one multiplication per sample.
        mLinearFlux = (1.0 - (1.0 - mInputGain * mOutputGain) * mRateRatio) * mLeak;
        mFlux = gather([&](int k) { return state(k).mTransformerFlux; });
        mPrevious = gather([&](int k) { return state(k).mTransformerPrevious; });
    }

    DSP_LANES_INLINE V step(V inU)
    {
        const V zero = dsp::splatLanes<V>(0.0);
        // The flux integrates the pre-filtered signal; its leak passes through the curve.
        const V x = inU * mSamplePeriod + mFlux;
        const V a = dsp::absLanes(x) * mInputGain;
        const V linearFlux = x * mLinearFlux;
        // Below the knee in every lane, the usual case, the curve is linear; testing that first
        // keeps the knee's arithmetic off the flux's chain of dependent operations.
        if (dsp::allLanes(a <= mKneeStart))
        {
            mFlux = linearFlux;
        }
        else
        {
            const V sign = x > zero ? dsp::splatLanes<V>(1.0) : (x < zero ? dsp::splatLanes<V>(-1.0) : zero);
            const V knee = sign * (mKneeA * (a * a) + mKneeB * a + mKneeC) * mOutputGain;
            const V saturated = sign * (mSlope * a + mOffset) * mOutputGain;
            // A NaN magnitude fails both tests and takes the last branch.
            const V y = a <= mKneeEnd ? knee : saturated;
            mFlux = a <= mKneeStart ? linearFlux : (x - (x - y) * mRateRatio) * mLeak;
        }
        const V out = (x - mPrevious) * mSampleRate;
        mPrevious = x;
        return out;
    }

    void store()
    {
        for (int k = 0; k < dsp::kLaneCount<V>; ++k)
        {
            mLanes.mStates[k]->mTransformerFlux = dsp::laneOf(mFlux, k);
            mLanes.mStates[k]->mTransformerPrevious = dsp::laneOf(mPrevious, k);
        }
    }

private:
    const Lanes<V>& mLanes;
    V mInputGain, mOutputGain, mLinearFlux, mSlope, mOffset, mKneeStart, mKneeEnd, mKneeA, mKneeB, mKneeC;
    V mSamplePeriod, mSampleRate, mRateRatio, mLeak, mFlux, mPrevious;
};

template <typename V>
dsp::SmoothedSvf::Runner<V> transformerPreFilter(const Lanes<V>& inLanes)
{
    return smoothedRunner(
        inLanes, &ChannelState::mTransformerFilter,
        [&](int k) -> const double* { return inLanes.mTransformers[k]->mFilter; }, kSlowSmoothing);
}

template <typename V>
void transformer(const Lanes<V>& inLanes, int inCount)
{
    auto preFilter = transformerPreFilter(inLanes);
    TransformerFluxRunner<V> flux(inLanes);
    dsp::runLanes<V>(inLanes.mIn, inLanes.mOut, inCount, preFilter, flux);
}

// The circuit, and the transformer one sample behind it, in one loop: in step with it the chain
// of operations from a sample's input to its output was longer than the processor keeps in
// flight, and each stage ran better in a loop of its own; a sample behind, the transformer's
// work overlaps the circuit's.
template <typename V>
void circuitAndTransformer(const Lanes<V>& inLanes, int inCount)
{
    CircuitRunner<V> circuit(inLanes);
    auto preFilter = transformerPreFilter(inLanes);
    TransformerFluxRunner<V> flux(inLanes);
    dsp::LaggingRunners<V, decltype(preFilter), decltype(flux)> transformer(preFilter, flux);
    dsp::runLanes<V>(inLanes.mIn, inLanes.mOut, inCount, circuit, transformer);
}

// The noise floor added to each channel: keeps the recursive sections off subnormal values on
// silent input.
template <typename V>
class NoiseFloorRunner
{
public:
    NoiseFloorRunner(const ModelCoefficients& inCoefficients, ModelState& ioState)
    {
        for (int k = 0; k < dsp::kLaneCount<V>; ++k)
            mNoise[k] = &ioState.mChannels[k].mNoise;
        mLevel = dsp::gatherLanes<V>([&](int k) { return inCoefficients.mChannel[k].mNoiseLevel; });
    }

    DSP_LANES_INLINE V step(V inX) { return inX + dsp::NoiseSource::nextOfLanes<V>(mNoise) * mLevel; }

    void store() {}

private:
    dsp::NoiseSource* mNoise[dsp::kLaneCount<V>];
    V mLevel;
};

// The meter of each channel: the block's extremes, passing the samples on.
template <typename V>
class MeterRunner
{
public:
    MeterRunner(ModelState& ioState, const double* const* inRows, int inCount) : mState(ioState), mEmpty(inCount <= 0)
    {
        mLargest = dsp::gatherLanes<V>([&](int k) { return mEmpty ? 0.0 : inRows[k][0]; });
        mSmallest = mLargest;
    }

    DSP_LANES_INLINE V step(V inX)
    {
        // As std::max and std::min.
        mLargest = mLargest < inX ? inX : mLargest;
        mSmallest = inX < mSmallest ? inX : mSmallest;
        return inX;
    }

    void store()
    {
        for (int k = 0; k < dsp::kLaneCount<V>; ++k)
            mState.mChannels[k].mMeter =
                mEmpty ? 0.0 : meterOfExtremes(dsp::laneOf(mLargest, k), dsp::laneOf(mSmallest, k));
    }

private:
    ModelState& mState;
    bool mEmpty;
    V mLargest;
    V mSmallest;
};

// A gain ramp of each channel towards the channel record's field.
template <typename V>
typename dsp::GainRamp::Runner<V> rampRunner(ModelState& ioState, dsp::GainRamp ChannelState::*inRamp,
                                             const ModelCoefficients& inCoefficients,
                                             double ChannelCoefficients::*inTarget, int inCount)
{
    dsp::GainRamp* ramps[dsp::kLaneCount<V>];
    double targets[dsp::kLaneCount<V>];
    for (int k = 0; k < dsp::kLaneCount<V>; ++k)
    {
        ramps[k] = &(ioState.mChannels[k].*inRamp);
        targets[k] = inCoefficients.mChannel[k].*inTarget;
    }
    return typename dsp::GainRamp::Runner<V>(ramps, targets, inCount);
}

// Steps 1 to 3: noise floor, input matrix (phase reverse, mid/side encoding), drive and input
// coupling, in one pass.
template <typename V>
void inputPath(const double* const* inRows, double* const* outRows, int inCount,
               const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    NoiseFloorRunner<V> noise(inCoefficients, ioState);
    const double monoTargets[4] = {inCoefficients.mMonoInputGain, 0.0, 0.0, 0.0};
    dsp::SmoothedMatrix::Runner<V> matrix(ioState.mInputMatrix,
                                          dsp::kLaneCount<V> == 1 ? monoTargets : inCoefficients.mInputMatrix,
                                          inCoefficients.mInputMatrixRate);
    auto drive = rampRunner<V>(ioState, &ChannelState::mDrive, inCoefficients, &ChannelCoefficients::mDrive, inCount);
    dsp::FirstOrderFilter* couplings[dsp::kLaneCount<V>];
    for (int k = 0; k < dsp::kLaneCount<V>; ++k)
        couplings[k] = &ioState.mChannels[k].mInputCoupling;
    dsp::FirstOrderFilter::Runner<V> coupling(couplings);
    dsp::runLanes<V>(inRows, outRows, inCount, noise, matrix, drive, coupling);
}

// Steps 7 to 9: meters, compensation, output matrix (output gains, mid/side decoding).
template <typename V>
void outputPath(const double* const* inRows, double* const* outRows, int inCount,
                const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    MeterRunner<V> meter(ioState, inRows, inCount);
    auto compensation = rampRunner<V>(ioState, &ChannelState::mCompensation, inCoefficients,
                                      &ChannelCoefficients::mCompensation, inCount);
    dsp::SmoothedMatrix::Runner<V> matrix(ioState.mOutputMatrix, inCoefficients.mOutputMatrix,
                                          inCoefficients.mOutputMatrixRate);
    dsp::runLanes<V>(inRows, outRows, inCount, meter, compensation, matrix);
}

constexpr int kFirstChannel[1] = {0};
constexpr int kBothChannels[2] = {0, 1};

// Runs a stage on both channels as a pair of lanes, or on the first channel alone.
template <typename Stage>
void runOnChannels(Stage inStage, const double* const* inChannels, double* const* outChannels, int inNumSamples,
                   int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    if (inNumChannels == 2)
        inStage(makeLanes<dsp::Double2>(inChannels, outChannels, kBothChannels, inCoefficients, ioState), inNumSamples);
    else if (inNumChannels == 1)
        inStage(makeLanes<double>(inChannels, outChannels, kFirstChannel, inCoefficients, ioState), inNumSamples);
}

} // namespace

void processEqualiser(const double* inSamples, double* outSamples, int inNumSamples,
                      const ModelCoefficients& inCoefficients, ModelState& ioState, int inChannel)
{
    const int channel[1] = {inChannel};
    equaliser(makeLanes<double>(&inSamples, &outSamples, channel, inCoefficients, ioState), inNumSamples);
}

void processCircuit(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                    int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    runOnChannels([](const auto& inLanes, int inCount) { circuit(inLanes, inCount); }, inChannels, outChannels,
                  inNumSamples, inNumChannels, inCoefficients, ioState);
}

void processTransformer(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                        int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    runOnChannels([](const auto& inLanes, int inCount) { transformer(inLanes, inCount); }, inChannels, outChannels,
                  inNumSamples, inNumChannels, inCoefficients, ioState);
}

namespace
{

// The kernels of each level, each compiled whole (every step inlined, flatten) for its
// instruction set: the library keeps the baseline flags and runs on any x86-64. Where the set
// has fused multiply-add the kernels contract to it: one rounding instead of two, within the
// double rounding by which levels may differ, for a third fewer operations per section.
#define DRENNIKV_KERNEL __attribute__((flatten))
#define DRENNIKV_AVX2_KERNEL __attribute__((target("avx2,fma"), optimize("fp-contract=fast"), flatten))
#define DRENNIKV_AVX512_KERNEL                                                                                   \
    __attribute__((target("avx512f,avx512dq,avx512vl,fma"), optimize("fp-contract=fast"), flatten))

#define DRENNIKV_EQUALISER_ARGUMENTS                                                                             \
    const double *const *inChannels, double *const *outChannels, int inNumSamples,                              \
        const ModelCoefficients &inCoefficients, ModelState &ioState
#define DRENNIKV_STAGE_ARGUMENTS                                                                                 \
    const double *const *inChannels, double *const *outChannels, int inNumSamples, int inNumChannels,           \
        const ModelCoefficients &inCoefficients, ModelState &ioState

Lanes<dsp::Double2> pairLanes(const double* const* inChannels, double* const* outChannels,
                              const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    return makeLanes<dsp::Double2>(inChannels, outChannels, kBothChannels, inCoefficients, ioState);
}

DRENNIKV_KERNEL void equaliserScalar(DRENNIKV_EQUALISER_ARGUMENTS)
{
    for (int c = 0; c < 2; ++c)
        equaliser(makeLanes<double>(&inChannels[c], &outChannels[c], &kBothChannels[c], inCoefficients, ioState),
                  inNumSamples);
}

DRENNIKV_KERNEL void equaliserSse2(DRENNIKV_EQUALISER_ARGUMENTS)
{
    equaliser(pairLanes(inChannels, outChannels, inCoefficients, ioState), inNumSamples);
}

// The equaliser's sections of the lane image of cascades of W back into the channels.
template <typename W>
DSP_LANES_INLINE void equaliserImageToSections(const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    if (!ioState.mEqualiserInImage)
        return;
    const double* const noInput[2] = {nullptr, nullptr};
    double* const noOutput[2] = {nullptr, nullptr};
    auto storeSections = [](auto&... ioCascades) DSP_LANES_LAMBDA { (ioCascades.storeSections(), ...); };
    useEqualiserCascades<W>(pairLanes(noInput, noOutput, inCoefficients, ioState), ioState,
                            [&](auto& ioFront, auto& ioBack, const auto&, const auto&) DSP_LANES_LAMBDA {
                                std::apply(storeSections, ioFront);
                                std::apply(storeSections, ioBack);
                            });
    ioState.mEqualiserInImage = 0;
}

// The levels without a lane image.
void sectionsHoldTheEqualiser(const ModelCoefficients&, ModelState&)
{
}

// In runs as long as the glides' powers reach (as blocks one after the other).
DRENNIKV_AVX2_KERNEL void equaliserAvx2(DRENNIKV_EQUALISER_ARGUMENTS)
{
    constexpr int kMaxRun = dsp::GlidePowers::kMaxSteps - dsp::GlidePowers::kMaxLag;
    int done = 0;
    do
    {
        const double* in[2] = {inChannels[0] + done, inChannels[1] + done};
        double* out[2] = {outChannels[0] + done, outChannels[1] + done};
        const int count = std::min(kMaxRun, inNumSamples - done);
        equaliserCascade<dsp::Double4>(pairLanes(in, out, inCoefficients, ioState), count, ioState);
        done += count;
    } while (done < inNumSamples);
}

DRENNIKV_AVX2_KERNEL void equaliserImageToSectionsAvx2(const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    equaliserImageToSections<dsp::Double4>(inCoefficients, ioState);
}

// Eight lanes, four sections deep: the 32 registers hold two such cascades in one loop.
DRENNIKV_AVX512_KERNEL void equaliserAvx512(DRENNIKV_EQUALISER_ARGUMENTS)
{
    equaliserCascade<dsp::Double8>(pairLanes(inChannels, outChannels, inCoefficients, ioState), inNumSamples,
                                   ioState);
}

DRENNIKV_AVX512_KERNEL void equaliserImageToSectionsAvx512(const ModelCoefficients& inCoefficients,
                                                           ModelState& ioState)
{
    equaliserImageToSections<dsp::Double8>(inCoefficients, ioState);
}

void pairedCircuitAndTransformer(DRENNIKV_STAGE_ARGUMENTS)
{
    runOnChannels([](const auto& inLanes, int inCount) { circuitAndTransformer(inLanes, inCount); }, inChannels,
                  outChannels, inNumSamples, inNumChannels, inCoefficients, ioState);
}

DRENNIKV_KERNEL void circuitAndTransformerScalar(DRENNIKV_STAGE_ARGUMENTS)
{
    for (int c = 0; c < inNumChannels; ++c)
        circuitAndTransformer(
            makeLanes<double>(&inChannels[c], &outChannels[c], &kBothChannels[c], inCoefficients, ioState),
            inNumSamples);
}

DRENNIKV_KERNEL void circuitAndTransformerSse2(DRENNIKV_STAGE_ARGUMENTS)
{
    pairedCircuitAndTransformer(inChannels, outChannels, inNumSamples, inNumChannels, inCoefficients, ioState);
}

DRENNIKV_AVX2_KERNEL void circuitAndTransformerAvx2(DRENNIKV_STAGE_ARGUMENTS)
{
    pairedCircuitAndTransformer(inChannels, outChannels, inNumSamples, inNumChannels, inCoefficients, ioState);
}

DRENNIKV_AVX512_KERNEL void circuitAndTransformerAvx512(DRENNIKV_STAGE_ARGUMENTS)
{
    pairedCircuitAndTransformer(inChannels, outChannels, inNumSamples, inNumChannels, inCoefficients, ioState);
}

// The paths around the stages, on both channels as a pair of lanes at every level (the levels
// differ only in where they contract), or on the first channel alone.
#define DRENNIKV_PATH_KERNEL(inAttributes, inName, inPath)                                                      \
    inAttributes void inName(DRENNIKV_STAGE_ARGUMENTS)                                                           \
    {                                                                                                            \
        if (inNumChannels == 2)                                                                                  \
            inPath<dsp::Double2>(inChannels, outChannels, inNumSamples, inCoefficients, ioState);                \
        else                                                                                                     \
            inPath<double>(inChannels, outChannels, inNumSamples, inCoefficients, ioState);                      \
    }

DRENNIKV_PATH_KERNEL(DRENNIKV_KERNEL, inputPathBaseline, inputPath)
DRENNIKV_PATH_KERNEL(DRENNIKV_KERNEL, outputPathBaseline, outputPath)
DRENNIKV_PATH_KERNEL(DRENNIKV_AVX2_KERNEL, inputPathAvx2, inputPath)
DRENNIKV_PATH_KERNEL(DRENNIKV_AVX2_KERNEL, outputPathAvx2, outputPath)
DRENNIKV_PATH_KERNEL(DRENNIKV_AVX512_KERNEL, inputPathAvx512, inputPath)
DRENNIKV_PATH_KERNEL(DRENNIKV_AVX512_KERNEL, outputPathAvx512, outputPath)

constexpr StageKernels kStageKernels[core::kNumSimdLevels] = {
    {inputPathBaseline, equaliserScalar, sectionsHoldTheEqualiser, circuitAndTransformerScalar, outputPathBaseline},
    {inputPathBaseline, equaliserSse2, sectionsHoldTheEqualiser, circuitAndTransformerSse2, outputPathBaseline},
    {inputPathAvx2, equaliserAvx2, equaliserImageToSectionsAvx2, circuitAndTransformerAvx2, outputPathAvx2},
    {inputPathAvx512, equaliserAvx512, equaliserImageToSectionsAvx512, circuitAndTransformerAvx512,
     outputPathAvx512},
};

} // namespace

const StageKernels& stageKernels(core::SimdLevel inLevel)
{
    return kStageKernels[static_cast<int>(inLevel)];
}

} // namespace drennikv
