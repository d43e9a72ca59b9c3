#include "engine/model/drennikv_ModelChain.h"

#include "engine/include/DrennikVEngine.h"
#include "engine/libraries/dsp/containers/dsp_ChannelsBuffer.h"
#include "engine/libraries/dsp/dsp_Decibels.h"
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

// out = wet m + dry (1 - m), the mix moving towards its target after each sample; returns the
// mix at the end of the block.
double crossfade(const double* inWet, const double* inDry, double* outSamples, int inNumSamples, double inMix,
                 double inTarget)
{
    double m = inMix;
    for (int i = 0; i < inNumSamples; ++i)
    {
        outSamples[i] = inWet[i] * m + inDry[i] * (1.0 - m);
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
    for (int c = 0; c < numChannels; ++c)
    {
        ioState.mChannels[c].mNoise.fill(b[c], n);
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

    for (int c = 0; c < numChannels; ++c)
    {
        ChannelState& channel = ioState.mChannels[c];

        // 3. Drive and input coupling.
        channel.mDrive.process(b[c], a[c], n, inCoefficients.mChannel[c].mDrive);
        channel.mInputCoupling.process(a[c], b[c], n);

        // 4. Equaliser with its own crossfade; skipped once it is off and faded out.
        double mix = ioState.mEqMix[c];
        const double target = inCoefficients.mEqMixTarget[c];
        if (ioState.mFirstBlock)
            mix = target;
        if (inCoefficients.mEqOn[c] || mix > 0.0)
        {
            processEqualiser(b[c], a[c], n, inCoefficients, ioState, c);
            mix = crossfade(a[c], b[c], a[c], n, mix, target);
        }
        else
        {
            std::copy(b[c], b[c] + n, a[c]);
        }
        ioState.mEqMix[c] = settleMix(mix);
    }

    // 5, 6. Circuit and transformer stages.
    processCircuit(a, b, n, numChannels, inCoefficients, ioState);
    processTransformer(b, a, n, numChannels, inCoefficients, ioState);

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
        double mix = ioState.mEffectMix;
        for (int c = 0; c < inNumChannels; ++c)
            mix = crossfade(outChannels[c], inChannels[c], outChannels[c], inNumSamples, ioState.mEffectMix, target);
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
