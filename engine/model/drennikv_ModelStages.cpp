#include "engine/model/drennikv_ModelStages.h"

#include "engine/libraries/dsp/containers/dsp_DataBuffer.h"
#include "engine/libraries/dsp/dsp_VectorOps.h"
#include "engine/libraries/dsp/sections/dsp_ClipRunner.h"
#include "engine/libraries/dsp/sections/dsp_Lanes.h"

#include <cmath>
#include <utility>

namespace drennikv
{

namespace
{

// Depth to which the circuit's negative excess is let through to its side chain.
constexpr double kCircuitExcessFloor = -0.08;

template <typename V>
constexpr int kLanes = dsp::LaneTraits<V>::kCount;

// The channels that a stage runs together: one lane of V per channel.
template <typename V>
struct Lanes
{
    ChannelState* mStates[kLanes<V>];
    const ChannelCoefficients* mTargets[kLanes<V>];
    const TransformerCoefficients* mTransformers[kLanes<V>];
    const double* mIn[kLanes<V>];
    double* mOut[kLanes<V>];
};

template <typename V>
Lanes<V> makeLanes(const double* const* inChannels, double* const* outChannels, const int* inChannelIndices,
                   const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    Lanes<V> lanes;
    for (int k = 0; k < kLanes<V>; ++k)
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

// The runner of one smoothed section in every lane, towards the targets given per lane.
template <typename V, typename Section, typename TargetOf>
typename Section::template Runner<V> smoothedRunner(const Lanes<V>& inLanes, Section ChannelState::*inSection,
                                                     TargetOf inTargetOf, double inAlpha)
{
    Section* sections[kLanes<V>];
    const double* targets[kLanes<V>];
    for (int k = 0; k < kLanes<V>; ++k)
    {
        sections[k] = &(inLanes.mStates[k]->*inSection);
        targets[k] = inTargetOf(k);
    }
    return typename Section::template Runner<V>(sections, targets, inAlpha);
}

// The same for a section whose target has the same name in the channel record.
template <typename V, typename Section, typename Target>
typename Section::template Runner<V> channelRunner(const Lanes<V>& inLanes, Section ChannelState::*inSection,
                                                    Target ChannelCoefficients::*inTarget, double inAlpha)
{
    return smoothedRunner(
        inLanes, inSection, [&](int k) -> const double* { return inLanes.mTargets[k]->*inTarget; }, inAlpha);
}

template <typename V>
dsp::FirstOrderFilter::Runner<V> fixedRunner(const Lanes<V>& inLanes, dsp::FirstOrderFilter ChannelState::*inFilter)
{
    dsp::FirstOrderFilter* filters[kLanes<V>];
    for (int k = 0; k < kLanes<V>; ++k)
        filters[k] = &(inLanes.mStates[k]->*inFilter);
    return dsp::FirstOrderFilter::Runner<V>(filters);
}

template <typename V>
dsp::ClipRunner<V> clipRunner(const Lanes<V>& inLanes, dsp::ClipLimits ChannelState::*inLimits)
{
    const dsp::ClipLimits* limits[kLanes<V>];
    for (int k = 0; k < kLanes<V>; ++k)
        limits[k] = &(inLanes.mStates[k]->*inLimits);
    return dsp::ClipRunner<V>(limits);
}

template <typename V>
void equaliser(const Lanes<V>& inLanes, int inCount)
{
    const double alpha = kEqualiserSmoothing;
    auto highShelfOrder1 = channelRunner(inLanes, &ChannelState::mHighShelfOrder1, &ChannelCoefficients::mHighShelfOrder1, alpha);
    auto highShelfBell = channelRunner(inLanes, &ChannelState::mHighShelfBell, &ChannelCoefficients::mHighShelfBell, alpha);
    auto lowShelf = channelRunner(inLanes, &ChannelState::mLowShelf, &ChannelCoefficients::mLowShelf, alpha);
    auto lowShelfBell = channelRunner(inLanes, &ChannelState::mLowShelfBell, &ChannelCoefficients::mLowShelfBell, alpha);
    auto presenceBell = channelRunner(inLanes, &ChannelState::mPresenceBell, &ChannelCoefficients::mPresenceBell, alpha);
    auto presenceShelf = channelRunner(inLanes, &ChannelState::mPresenceShelf, &ChannelCoefficients::mPresenceShelf, alpha);
    auto presenceOrder1 = channelRunner(inLanes, &ChannelState::mPresenceOrder1, &ChannelCoefficients::mPresenceOrder1, alpha);
    auto clip = clipRunner(inLanes, &ChannelState::mEqClip);
    auto highPassSvf = channelRunner(inLanes, &ChannelState::mHighPassSvf, &ChannelCoefficients::mHighPassSvf, alpha);
    auto highPassOrder1 = channelRunner(inLanes, &ChannelState::mHighPassOrder1, &ChannelCoefficients::mHighPassOrder1, alpha);
    auto highPassShelf = channelRunner(inLanes, &ChannelState::mHighPassShelf, &ChannelCoefficients::mHighPassShelf, alpha);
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

// Memory-less part of the circuit stage for one channel, from the input x: t1 becomes the side
// chain's input and t3 the lower-clipped signal; t2 and the scratch row are used on the way.
void circuitShaping(const ChannelState& inState, const double* inX, double* outT1, double* ioT2, double* outT3,
                    double* ioScratch, int inCount)
{
    // p = x + square x^2 + cube x^3 on the symmetrically clipped input.
    dsp::clipBuffer(inX, outT1, inCount, inState.mCircuitInputClip);
    dsp::vec::square(outT1, ioT2, inCount);
    dsp::vec::multiplyByScalar(ioT2, inState.mCircuitSquare, outT3, inCount);
    dsp::vec::multiply(outT1, ioT2, ioScratch, inCount);
    dsp::vec::multiplyByScalar(ioScratch, inState.mCircuitCube, ioScratch, inCount);
    dsp::vec::add(outT3, ioScratch, outT3, inCount);
    dsp::vec::add(outT1, outT3, outT1, inCount);

    // The part of p below the lower limit, at most 0.08 deep, comes back through the side
    // chain's low-pass instead of being cut off.
    dsp::clipBuffer(outT1, outT3, inCount, inState.mCircuitLowerClip);
    dsp::vec::subtract(outT1, outT3, ioT2, inCount);
    dsp::vec::threshold(ioT2, kCircuitExcessFloor, outT1, inCount);
}

template <typename V>
void circuit(const Lanes<V>& inLanes, int inCount)
{
    // Scratch rows for up to two lanes.
    dsp::DataBuffer t1Buffers[2] = {dsp::DataBuffer(1, inCount), dsp::DataBuffer(1, inCount)};
    dsp::DataBuffer t2Buffers[2] = {dsp::DataBuffer(1, inCount), dsp::DataBuffer(1, inCount)};
    dsp::DataBuffer t3Buffers[2] = {dsp::DataBuffer(1, inCount), dsp::DataBuffer(1, inCount)};
    const int n = t1Buffers[0].getNumSamples();
    double* t1[kLanes<V>];
    double* t2[kLanes<V>];
    double* t3[kLanes<V>];
    for (int k = 0; k < kLanes<V>; ++k)
    {
        t1[k] = t1Buffers[k].data();
        t2[k] = t2Buffers[k].data();
        t3[k] = t3Buffers[k].data();
        // The output row serves as scratch until the last step.
        circuitShaping(*inLanes.mStates[k], inLanes.mIn[k], t1[k], t2[k], t3[k], inLanes.mOut[k], n);
    }
    auto sideChain = channelRunner(inLanes, &ChannelState::mCircuitSideChain, &ChannelCoefficients::mCircuitSideChain,
                                   kSlowSmoothing);
    dsp::runLanes<V>(t1, t2, n, sideChain);
    for (int k = 0; k < kLanes<V>; ++k)
    {
        // The clipped signal plus the filtered excess, clipped to the limits of the input gain.
        dsp::vec::add(t3[k], t2[k], t3[k], n);
        dsp::clipBuffer(t3[k], t2[k], n, inLanes.mTargets[k]->mCircuitOutputClip);
    }
    auto highPass = fixedRunner(inLanes, &ChannelState::mCircuitHighPass);
    dsp::runLanes<V>(t2, inLanes.mOut, n, highPass);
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
        mLinearGain = mInputGain * mOutputGain;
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
        mFlux = gather([&](int k) { return state(k).mTransformerFlux; });
        mPrevious = gather([&](int k) { return state(k).mTransformerPrevious; });
    }

    V step(V inU)
    {
        const V zero = dsp::splatLanes<V>(0.0);
        // The flux integrates the pre-filtered signal; its leak passes through the curve.
        const V x = inU * mSamplePeriod + mFlux;
        const V sign = x > zero ? dsp::splatLanes<V>(1.0) : (x < zero ? dsp::splatLanes<V>(-1.0) : zero);
        const V a = dsp::absLanes(x) * mInputGain;
        const V linear = mLinearGain * x;
        const V knee = sign * (mKneeA * (a * a) + mKneeB * a + mKneeC) * mOutputGain;
        const V saturated = sign * (mSlope * a + mOffset) * mOutputGain;
        // A NaN magnitude fails both tests and takes the last branch.
        const V y = a <= mKneeStart ? linear : (a <= mKneeEnd ? knee : saturated);
        mFlux = (x - (x - y) * mRateRatio) * mLeak;
        const V out = (x - mPrevious) * mSampleRate;
        mPrevious = x;
        return out;
    }

    void store()
    {
        for (int k = 0; k < kLanes<V>; ++k)
        {
            mLanes.mStates[k]->mTransformerFlux = dsp::laneOf(mFlux, k);
            mLanes.mStates[k]->mTransformerPrevious = dsp::laneOf(mPrevious, k);
        }
    }

private:
    const Lanes<V>& mLanes;
    V mInputGain, mOutputGain, mLinearGain, mSlope, mOffset, mKneeStart, mKneeEnd, mKneeA, mKneeB, mKneeC;
    V mSamplePeriod, mSampleRate, mRateRatio, mLeak, mFlux, mPrevious;
};

template <typename V>
void transformer(const Lanes<V>& inLanes, int inCount)
{
    auto preFilter = smoothedRunner(
        inLanes, &ChannelState::mTransformerFilter,
        [&](int k) -> const double* { return inLanes.mTransformers[k]->mFilter; }, kSlowSmoothing);
    TransformerFluxRunner<V> flux(inLanes);
    dsp::runLanes<V>(inLanes.mIn, inLanes.mOut, inCount, preFilter, flux);
}

constexpr int kFirstChannel[1] = {0};
constexpr int kBothChannels[2] = {0, 1};

} // namespace

void processEqualiser(const double* inSamples, double* outSamples, int inNumSamples,
                      const ModelCoefficients& inCoefficients, ModelState& ioState, int inChannel)
{
    const int channel[1] = {inChannel};
    equaliser(makeLanes<double>(&inSamples, &outSamples, channel, inCoefficients, ioState), inNumSamples);
}

void processEqualiserPair(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                          const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    equaliser(makeLanes<dsp::Double2>(inChannels, outChannels, kBothChannels, inCoefficients, ioState), inNumSamples);
}

void processInputCoupling(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                          int inNumChannels, ModelState& ioState)
{
    dsp::FirstOrderFilter* filters[kNumModelChannels] = {&ioState.mChannels[0].mInputCoupling,
                                                         &ioState.mChannels[1].mInputCoupling};
    if (inNumChannels == 2)
    {
        dsp::FirstOrderFilter::Runner<dsp::Double2> runner(filters);
        dsp::runLanes<dsp::Double2>(inChannels, outChannels, inNumSamples, runner);
    }
    else if (inNumChannels == 1)
    {
        dsp::FirstOrderFilter::Runner<double> runner(filters);
        dsp::runLanes<double>(inChannels, outChannels, inNumSamples, runner);
    }
}

void processCircuit(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                    int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    if (inNumChannels == 2)
        circuit(makeLanes<dsp::Double2>(inChannels, outChannels, kBothChannels, inCoefficients, ioState), inNumSamples);
    else if (inNumChannels == 1)
        circuit(makeLanes<double>(inChannels, outChannels, kFirstChannel, inCoefficients, ioState), inNumSamples);
}

void processTransformer(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                        int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    if (inNumChannels == 2)
        transformer(makeLanes<dsp::Double2>(inChannels, outChannels, kBothChannels, inCoefficients, ioState), inNumSamples);
    else if (inNumChannels == 1)
        transformer(makeLanes<double>(inChannels, outChannels, kFirstChannel, inCoefficients, ioState), inNumSamples);
}

} // namespace drennikv
