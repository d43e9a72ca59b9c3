#include "engine/model/drennikv_ModelStages.h"

#include "engine/libraries/dsp/containers/dsp_DataBuffer.h"
#include "engine/libraries/dsp/dsp_VectorOps.h"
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

// A smoothed section of every lane, from the rows given to the rows given (possibly the same).
template <typename V, typename Section, typename TargetOf>
void runSmoothed(const Lanes<V>& inLanes, Section ChannelState::*inSection, TargetOf inTargetOf, double inAlpha,
                 const double* const* inRows, double* const* outRows, int inCount)
{
    Section* sections[kLanes<V>];
    const double* targets[kLanes<V>];
    for (int k = 0; k < kLanes<V>; ++k)
    {
        sections[k] = &(inLanes.mStates[k]->*inSection);
        targets[k] = inTargetOf(k);
    }
    typename Section::template Runner<V> runner(sections, targets, inAlpha);
    dsp::runLanes<V>(runner, inRows, outRows, inCount);
}

// A channel section whose target has the same name in the channel record.
template <typename V, typename Section, typename Target>
void runChannelSection(const Lanes<V>& inLanes, Section ChannelState::*inSection,
                       Target ChannelCoefficients::*inTarget, double inAlpha, const double* const* inRows,
                       double* const* outRows, int inCount)
{
    runSmoothed(
        inLanes, inSection, [&](int k) -> const double* { return inLanes.mTargets[k]->*inTarget; }, inAlpha, inRows,
        outRows, inCount);
}

template <typename V>
void runFixed(const Lanes<V>& inLanes, dsp::FirstOrderFilter ChannelState::*inFilter, const double* const* inRows,
              double* const* outRows, int inCount)
{
    dsp::FirstOrderFilter* filters[kLanes<V>];
    for (int k = 0; k < kLanes<V>; ++k)
        filters[k] = &(inLanes.mStates[k]->*inFilter);
    typename dsp::FirstOrderFilter::template Runner<V> runner(filters);
    dsp::runLanes<V>(runner, inRows, outRows, inCount);
}

template <typename V>
void equaliser(const Lanes<V>& inLanes, int inCount)
{
    const double alpha = kEqualiserSmoothing;
    double* const* rows = inLanes.mOut;

    // The first section reads the input rows; the others work in place on the output rows.
    runChannelSection(inLanes, &ChannelState::mHighShelfOrder1, &ChannelCoefficients::mHighShelfOrder1, alpha,
                      inLanes.mIn, rows, inCount);
    runChannelSection(inLanes, &ChannelState::mHighShelfBell, &ChannelCoefficients::mHighShelfBell, alpha, rows, rows,
                      inCount);
    runChannelSection(inLanes, &ChannelState::mLowShelf, &ChannelCoefficients::mLowShelf, alpha, rows, rows, inCount);
    runChannelSection(inLanes, &ChannelState::mLowShelfBell, &ChannelCoefficients::mLowShelfBell, alpha, rows, rows,
                      inCount);
    runChannelSection(inLanes, &ChannelState::mPresenceBell, &ChannelCoefficients::mPresenceBell, alpha, rows, rows,
                      inCount);
    runChannelSection(inLanes, &ChannelState::mPresenceShelf, &ChannelCoefficients::mPresenceShelf, alpha, rows, rows,
                      inCount);
    runChannelSection(inLanes, &ChannelState::mPresenceOrder1, &ChannelCoefficients::mPresenceOrder1, alpha, rows,
                      rows, inCount);
    for (int k = 0; k < kLanes<V>; ++k)
        dsp::clipBuffer(rows[k], rows[k], inCount, inLanes.mStates[k]->mEqClip);
    runChannelSection(inLanes, &ChannelState::mHighPassSvf, &ChannelCoefficients::mHighPassSvf, alpha, rows, rows,
                      inCount);
    runChannelSection(inLanes, &ChannelState::mHighPassOrder1, &ChannelCoefficients::mHighPassOrder1, alpha, rows,
                      rows, inCount);
    runChannelSection(inLanes, &ChannelState::mHighPassShelf, &ChannelCoefficients::mHighPassShelf, alpha, rows, rows,
                      inCount);
    runFixed(inLanes, &ChannelState::mEqLowPass, rows, rows, inCount);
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
    runChannelSection(inLanes, &ChannelState::mCircuitSideChain, &ChannelCoefficients::mCircuitSideChain,
                      kSlowSmoothing, t1, t2, n);
    for (int k = 0; k < kLanes<V>; ++k)
    {
        // The clipped signal plus the filtered excess, clipped to the limits of the input gain.
        dsp::vec::add(t3[k], t2[k], t3[k], n);
        dsp::clipBuffer(t3[k], t2[k], n, inLanes.mTargets[k]->mCircuitOutputClip);
    }
    runFixed(inLanes, &ChannelState::mCircuitHighPass, t2, inLanes.mOut, n);
}

// The flux integrator of each lane, its leak through the saturation curve, and the
// differentiator.
template <typename V>
void transformerFlux(const Lanes<V>& inLanes, const double* const* inU, int inCount)
{
    auto gather = [&](auto inValueOf) { return dsp::gatherLanes<V>(inValueOf); };
    auto shaper = [&](int k) -> const dsp::TRK::Coefficients& { return inLanes.mTransformers[k]->mShaper; };
    const V inputGain = gather([&](int k) { return shaper(k).inputGain; });
    const V outputGain = gather([&](int k) { return shaper(k).outputGain; });
    const V linearGain = inputGain * outputGain;
    const V slope = gather([&](int k) { return shaper(k).slope; });
    const V offset = gather([&](int k) { return shaper(k).offset; });
    const V kneeStart = gather([&](int k) { return shaper(k).kneeStart; });
    const V kneeEnd = gather([&](int k) { return shaper(k).kneeEnd; });
    const V kneeA = gather([&](int k) { return shaper(k).kneeA; });
    const V kneeB = gather([&](int k) { return shaper(k).kneeB; });
    const V kneeC = gather([&](int k) { return shaper(k).kneeC; });
    const V samplePeriod = gather([&](int k) { return inLanes.mStates[k]->mSamplePeriod; });
    const V sampleRate = gather([&](int k) { return inLanes.mStates[k]->mSampleRate; });
    const V rateRatio = gather([&](int k) { return inLanes.mStates[k]->mRateRatio; });
    const V leak = gather([&](int k) { return inLanes.mStates[k]->mTransformerLeak; });
    V flux = gather([&](int k) { return inLanes.mStates[k]->mTransformerFlux; });
    V previous = gather([&](int k) { return inLanes.mStates[k]->mTransformerPrevious; });
    const V zero = dsp::splatLanes<V>(0.0);
    const V plusOne = dsp::splatLanes<V>(1.0);
    const V minusOne = dsp::splatLanes<V>(-1.0);

    for (int i = 0; i < inCount; ++i)
    {
        const V u = gather([&](int k) { return inU[k][i]; });
        // The flux integrates the pre-filtered signal; its leak passes through the curve.
        const V x = u * samplePeriod + flux;
        const V sign = x > zero ? plusOne : (x < zero ? minusOne : zero);
        const V a = dsp::absLanes(x) * inputGain;
        const V linear = linearGain * x;
        const V knee = sign * (kneeA * (a * a) + kneeB * a + kneeC) * outputGain;
        const V saturated = sign * (slope * a + offset) * outputGain;
        // A NaN magnitude fails both tests and takes the last branch.
        const V y = a <= kneeStart ? linear : (a <= kneeEnd ? knee : saturated);
        flux = (x - (x - y) * rateRatio) * leak;
        const V out = (x - previous) * sampleRate;
        previous = x;
        for (int k = 0; k < kLanes<V>; ++k)
            inLanes.mOut[k][i] = dsp::laneOf(out, k);
    }
    for (int k = 0; k < kLanes<V>; ++k)
    {
        inLanes.mStates[k]->mTransformerFlux = dsp::laneOf(flux, k);
        inLanes.mStates[k]->mTransformerPrevious = dsp::laneOf(previous, k);
    }
}

template <typename V>
void transformer(const Lanes<V>& inLanes, int inCount)
{
    dsp::DataBuffer uBuffers[2] = {dsp::DataBuffer(1, inCount), dsp::DataBuffer(1, inCount)};
    const int n = uBuffers[0].getNumSamples();
    double* u[kLanes<V>];
    for (int k = 0; k < kLanes<V>; ++k)
        u[k] = uBuffers[k].data();
    runSmoothed(
        inLanes, &ChannelState::mTransformerFilter,
        [&](int k) -> const double* { return inLanes.mTransformers[k]->mFilter; }, kSlowSmoothing, inLanes.mIn, u, n);
    transformerFlux(inLanes, u, n);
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
        dsp::runLanes<dsp::Double2>(runner, inChannels, outChannels, inNumSamples);
    }
    else if (inNumChannels == 1)
    {
        dsp::FirstOrderFilter::Runner<double> runner(filters);
        dsp::runLanes<double>(runner, inChannels, outChannels, inNumSamples);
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
