#include "engine/model/drennikv_ModelChain.h"

#include "engine/include/DrennikVEngine.h"
#include "engine/libraries/dsp/containers/dsp_ChannelsBuffer.h"
#include "engine/libraries/dsp/dsp_Decibels.h"
#include "engine/libraries/dsp/sections/dsp_Lanes.h"
#include "engine/model/drennikv_ModelStages.h"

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

} // namespace

double computeMeter(const double* inSamples, int inNumSamples)
{
    if (inNumSamples <= 0)
        return 0.0;
    double largest = inSamples[0];
    double smallest = inSamples[0];
    for (int i = 1; i < inNumSamples; ++i)
    {
        largest = std::max(largest, inSamples[i]);
        smallest = std::min(smallest, inSamples[i]);
    }
    const double peak = std::max(std::fabs(largest), std::fabs(smallest));
    return std::clamp(peak * kMeterGain - kMeterOffset, 0.0, 1.0);
}

void processChannels(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                     int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    Buffer bufferA;
    Buffer bufferB;
    bufferA.init(inNumChannels, inNumSamples);
    bufferB.init(inNumChannels, inNumSamples);
    double* const* a = bufferA.getChannels();
    double* const* b = bufferB.getChannels();
    const int n = bufferA.getNumSamples();
    const int numChannels = bufferA.getNumChannels();

    // 1. Noise floor: keeps the recursive sections off subnormal values on silent input.
    // The channels' generators interleaved, so that their multiply chains overlap.
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < numChannels; ++c)
            b[c][i] = ioState.mChannels[c].mNoise.next();
    for (int c = 0; c < numChannels; ++c)
    {
        const double level = inCoefficients.mChannel[c].mNoiseLevel;
        for (int i = 0; i < n; ++i)
            a[c][i] = inChannels[c][i] + b[c][i] * level;
    }

    // 2. Input matrix: phase reverse and mid/side encoding.
    if (numChannels == 1)
    {
        const double monoTargets[4] = {inCoefficients.mMonoInputGain, 0.0, 0.0, 0.0};
        ioState.mInputMatrix.process(a, b, n, 1, monoTargets, inCoefficients.mInputMatrixRate);
    }
    else
    {
        ioState.mInputMatrix.process(a, b, n, numChannels, inCoefficients.mInputMatrix,
                                     inCoefficients.mInputMatrixRate);
    }

    // 3. Drive and input coupling.
    for (int c = 0; c < numChannels; ++c)
        ioState.mChannels[c].mDrive.process(b[c], a[c], n, inCoefficients.mChannel[c].mDrive);
    processInputCoupling(a, b, n, numChannels, ioState);

    // 4. Equaliser with its own crossfade per channel; skipped once it is off and faded out.
    double mix[kNumModelChannels];
    bool runs[kNumModelChannels];
    for (int c = 0; c < numChannels; ++c)
    {
        mix[c] = ioState.mFirstBlock ? inCoefficients.mEqMixTarget[c] : ioState.mEqMix[c];
        runs[c] = inCoefficients.mEqOn[c] || mix[c] > 0.0;
    }
    if (numChannels == 2 && runs[0] && runs[1])
    {
        processEqualiserPair(b, a, n, inCoefficients, ioState);
    }
    else
    {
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

    // 5, 6. Circuit and transformer stages.
    processCircuitAndTransformer(a, b, n, numChannels, inCoefficients, ioState);
    std::swap(a, b);

    for (int c = 0; c < numChannels; ++c)
    {
        // 7. Meter, before the compensation gain.
        ioState.mChannels[c].mMeter = computeMeter(a[c], n);
        // 8. Compensation.
        ioState.mChannels[c].mCompensation.process(a[c], b[c], n, inCoefficients.mChannel[c].mCompensation);
    }

    // 9. Output matrix: output gains and mid/side decoding.
    ioState.mOutputMatrix.process(b, outChannels, n, numChannels, inCoefficients.mOutputMatrix,
                                  inCoefficients.mOutputMatrixRate);
}

void processModel(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                  int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    const double target = inCoefficients.mEffectMixTarget;
    if (ioState.mFirstBlock)
        ioState.mEffectMix = target;
    for (ChannelState& channel : ioState.mChannels)
        channel.mMeter = 0.0;

    if (inCoefficients.mEffectOn || ioState.mEffectMix > 0.0)
    {
        processChannels(inChannels, outChannels, inNumSamples, inNumChannels, inCoefficients, ioState);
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
