#include "engine/model/drennikv_ModelChain.h"

#include "engine/include/DrennikVEngine.h"
#include "engine/libraries/dsp/containers/dsp_ChannelsBuffer.h"
#include "engine/libraries/dsp/dsp_Decibels.h"
#include "engine/libraries/dsp/sections/dsp_Lanes.h"

#include <algorithm>
#include <cmath>

namespace drennikv
{

namespace
{

using Buffer = dsp::ChannelsBuffer<kDrennikVMaxNumChannels, kDrennikVMaxBufferSize>;

// Peak scale of the meter: 0 up to -38.65 dB, full at -17.82 dB.
const double kMeterGain = dsp::linearFromDb(21.15 - 2.5);
constexpr double kMeterOffset = 0.1;

// out = wet m + dry (1 - m) on every row, the mix moving towards its target after each sample;
// returns the mix at the end of the block. A mix at rest skips the glide (the same values).
double crossfade(const double* const* inWet, const double* const* inDry, double* const* outRows, int inNumRows,
                 int inNumSamples, double inMix, double inTarget)
{
    if (dsp::glideIsAtRest(inMix, inTarget, kMixRate))
    {
        const double m = inMix;
        for (int c = 0; c < inNumRows; ++c)
            for (int i = 0; i < inNumSamples; ++i)
                outRows[c][i] = inWet[c][i] * m + inDry[c][i] * (1.0 - m);
        return m;
    }
    double m = inMix;
    for (int i = 0; i < inNumSamples; ++i)
    {
        for (int c = 0; c < inNumRows; ++c)
            outRows[c][i] = inWet[c][i] * m + inDry[c][i] * (1.0 - m);
        m = m + (inTarget - m) * kMixRate;
    }
    return m;
}

// A mix that has all but faded out is switched off cleanly.
double settleMix(double inMix)
{
    return inMix < kMixFloor ? 0.0 : inMix;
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

    DSP_LANES_INLINE V step(V inX) { return inX + dsp::gatherLanes<V>([&](int k) { return mNoise[k]->next(); }) * mLevel; }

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

} // namespace

double meterOfExtremes(double inLargest, double inSmallest)
{
    const double peak = std::max(std::fabs(inLargest), std::fabs(inSmallest));
    return std::clamp(peak * kMeterGain - kMeterOffset, 0.0, 1.0);
}

void processChannels(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                     int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState,
                     const StageKernels& inKernels)
{
    Buffer bufferA;
    Buffer bufferB;
    bufferA.init(inNumChannels, inNumSamples);
    bufferB.init(inNumChannels, inNumSamples);
    double* const* a = bufferA.getChannels();
    double* const* b = bufferB.getChannels();
    const int n = bufferA.getNumSamples();
    const int numChannels = bufferA.getNumChannels();
    const bool stereo = numChannels == 2;

    // 1 to 3. Noise floor, input matrix, drive and input coupling, into b.
    if (stereo)
        inputPath<dsp::Double2>(inChannels, b, n, inCoefficients, ioState);
    else
        inputPath<double>(inChannels, b, n, inCoefficients, ioState);

    // 4. Equaliser with its own crossfade per channel; skipped once it is off and faded out.
    double mix[kNumModelChannels];
    bool runs[kNumModelChannels];
    for (int c = 0; c < numChannels; ++c)
    {
        mix[c] = ioState.mFirstBlock ? inCoefficients.mEqMixTarget[c] : ioState.mEqMix[c];
        runs[c] = inCoefficients.mEqOn[c] || mix[c] > 0.0;
    }
    if (stereo && runs[0] && runs[1])
    {
        inKernels.mEqualiserPair(b, a, n, inCoefficients, ioState);
    }
    else
    {
        inKernels.mEqualiserToSections(inCoefficients, ioState);
        for (int c = 0; c < numChannels; ++c)
            if (runs[c])
                processEqualiser(b[c], a[c], n, inCoefficients, ioState, c);
    }
    for (int c = 0; c < numChannels; ++c)
    {
        if (runs[c])
            mix[c] = crossfade(&a[c], &b[c], &a[c], 1, n, mix[c], inCoefficients.mEqMixTarget[c]);
        else
            std::copy(b[c], b[c] + n, a[c]);
        ioState.mEqMix[c] = settleMix(mix[c]);
    }

    // 5, 6. Circuit and transformer stages, into b.
    inKernels.mCircuitAndTransformer(a, b, n, numChannels, inCoefficients, ioState);

    // 7 to 9. Meters, compensation and output matrix.
    if (stereo)
        outputPath<dsp::Double2>(b, outChannels, n, inCoefficients, ioState);
    else
        outputPath<double>(b, outChannels, n, inCoefficients, ioState);
}

void processModel(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                  int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState,
                  const StageKernels& inKernels)
{
    const double target = inCoefficients.mEffectMixTarget;
    if (ioState.mFirstBlock)
        ioState.mEffectMix = target;
    for (ChannelState& channel : ioState.mChannels)
        channel.mMeter = 0.0;

    if (inCoefficients.mEffectOn || ioState.mEffectMix > 0.0)
    {
        processChannels(inChannels, outChannels, inNumSamples, inNumChannels, inCoefficients, ioState, inKernels);
        // One mix for all channels.
        const double mix = crossfade(outChannels, inChannels, outChannels, inNumChannels, inNumSamples,
                                     ioState.mEffectMix, target);
        ioState.mEffectMix = settleMix(mix);
    }
    else
    {
        // Stopped: the wet signal counts as zero, so the output is the input itself.
        for (int c = 0; c < inNumChannels; ++c)
            std::copy(inChannels[c], inChannels[c] + inNumSamples, outChannels[c]);
    }
    ioState.mFirstBlock = 0;
}

} // namespace drennikv
