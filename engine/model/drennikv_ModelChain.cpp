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
// returns the mix at the end of the block. A mix at rest skips the glide (the same values), and
// one at rest on the wet signal alone, the usual case, passes it on without a pass over the rows
// (wet 1 + dry 0 is wet, but for the sign of a zero).
double crossfade(const double* const* inWet, const double* const* inDry, double* const* outRows, int inNumRows,
                 int inNumSamples, double inMix, double inTarget)
{
    if (dsp::glideIsAtRest(inMix, inTarget, kMixRate))
    {
        const double m = inMix;
        if (m == 1.0)
        {
            for (int c = 0; c < inNumRows; ++c)
                if (outRows[c] != inWet[c])
                    std::copy(inWet[c], inWet[c] + inNumSamples, outRows[c]);
            return m;
        }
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
    inKernels.mInputPath(inChannels, b, n, numChannels, inCoefficients, ioState);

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
    inKernels.mOutputPath(b, outChannels, n, numChannels, inCoefficients, ioState);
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
