#include "engine/model/drennikv_ModelStages.h"

#include "engine/libraries/dsp/containers/dsp_DataBuffer.h"
#include "engine/libraries/dsp/dsp_VectorOps.h"

#include <cmath>

namespace drennikv
{

namespace
{
// Depth to which the circuit's negative excess is let through to its side chain.
constexpr double kCircuitExcessFloor = -0.08;
} // namespace

void processEqualiser(const double* inSamples, double* outSamples, int inNumSamples,
                      const ModelCoefficients& inCoefficients, ModelState& ioState, int inChannel)
{
    const ChannelCoefficients& targets = inCoefficients.mChannel[inChannel];
    ChannelState& state = ioState.mChannels[inChannel];
    const double alpha = kEqualiserSmoothing;

    // The sections run in place on the output row after the first.
    state.mHighShelfOrder1.process(inSamples, outSamples, inNumSamples, targets.mHighShelfOrder1, alpha);
    state.mHighShelfBell.process(outSamples, outSamples, inNumSamples, targets.mHighShelfBell, alpha);
    state.mLowShelf.process(outSamples, outSamples, inNumSamples, targets.mLowShelf, alpha);
    state.mLowShelfBell.process(outSamples, outSamples, inNumSamples, targets.mLowShelfBell, alpha);
    state.mPresenceBell.process(outSamples, outSamples, inNumSamples, targets.mPresenceBell, alpha);
    state.mPresenceShelf.process(outSamples, outSamples, inNumSamples, targets.mPresenceShelf, alpha);
    state.mPresenceOrder1.process(outSamples, outSamples, inNumSamples, targets.mPresenceOrder1, alpha);
    dsp::clipBuffer(outSamples, outSamples, inNumSamples, state.mEqClip);
    state.mHighPassSvf.process(outSamples, outSamples, inNumSamples, targets.mHighPassSvf, alpha);
    state.mHighPassOrder1.process(outSamples, outSamples, inNumSamples, targets.mHighPassOrder1, alpha);
    state.mHighPassShelf.process(outSamples, outSamples, inNumSamples, targets.mHighPassShelf, alpha);
    state.mEqLowPass.process(outSamples, outSamples, inNumSamples);
}

void processCircuit(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                    int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    for (int c = 0; c < inNumChannels; ++c)
    {
        ChannelState& state = ioState.mChannels[c];
        const ChannelCoefficients& targets = inCoefficients.mChannel[c];
        const double* x = inChannels[c];
        double* out = outChannels[c];
        dsp::DataBuffer scratch1(1, inNumSamples);
        dsp::DataBuffer scratch2(1, inNumSamples);
        dsp::DataBuffer scratch3(1, inNumSamples);
        double* t1 = scratch1.data();
        double* t2 = scratch2.data();
        double* t3 = scratch3.data();
        const int n = scratch1.getNumSamples();

        // p = x + square x^2 + cube x^3 on the symmetrically clipped input.
        dsp::clipBuffer(x, t1, n, state.mCircuitInputClip);
        dsp::vec::square(t1, t2, n);
        dsp::vec::multiplyByScalar(t2, state.mCircuitSquare, t3, n);
        dsp::vec::multiply(t1, t2, out, n);
        dsp::vec::multiplyByScalar(out, state.mCircuitCube, out, n);
        dsp::vec::add(t3, out, t3, n);
        dsp::vec::add(t1, t3, t1, n);

        // The part of p below the lower limit, at most 0.08 deep, comes back through the side
        // chain's low-pass instead of being cut off.
        dsp::clipBuffer(t1, t3, n, state.mCircuitLowerClip);
        dsp::vec::subtract(t1, t3, t2, n);
        dsp::vec::threshold(t2, kCircuitExcessFloor, t1, n);
        state.mCircuitSideChain.process(t1, t2, n, targets.mCircuitSideChain, kSlowSmoothing);
        dsp::vec::add(t3, t2, t3, n);

        dsp::clipBuffer(t3, t2, n, targets.mCircuitOutputClip);
        state.mCircuitHighPass.process(t2, out, n);
    }
}

void processTransformer(const double* const* inChannels, double* const* outChannels, int inNumSamples,
                        int inNumChannels, const ModelCoefficients& inCoefficients, ModelState& ioState)
{
    for (int c = 0; c < inNumChannels; ++c)
    {
        ChannelState& state = ioState.mChannels[c];
        const TransformerCoefficients& targets = inCoefficients.mTransformer[c];
        dsp::DataBuffer scratch(1, inNumSamples);
        double* u = scratch.data();
        const int n = scratch.getNumSamples();
        double* out = outChannels[c];

        state.mTransformerFilter.process(inChannels[c], u, n, targets.mFilter, kSlowSmoothing);

        const dsp::TRK::Coefficients& shaper = targets.mShaper;
        const double inputGain = shaper.inputGain;
        const double outputGain = shaper.outputGain;
        const double linearGain = inputGain * outputGain;
        const double samplePeriod = state.mSamplePeriod;
        const double sampleRate = state.mSampleRate;
        const double rateRatio = state.mRateRatio;
        const double leak = state.mTransformerLeak;
        double flux = state.mTransformerFlux;
        double previous = state.mTransformerPrevious;
        for (int i = 0; i < n; ++i)
        {
            // The flux integrates the pre-filtered signal; its leak passes through the curve.
            const double x = u[i] * samplePeriod + flux;
            const double sign = x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0);
            const double a = std::fabs(x) * inputGain;
            double y;
            if (a <= shaper.kneeStart)
                y = linearGain * x;
            else if (a <= shaper.kneeEnd)
                y = sign * (shaper.kneeA * (a * a) + shaper.kneeB * a + shaper.kneeC) * outputGain;
            else
                y = sign * (shaper.slope * a + shaper.offset) * outputGain;
            flux = (x - (x - y) * rateRatio) * leak;
            out[i] = (x - previous) * sampleRate;
            previous = x;
        }
        state.mTransformerFlux = flux;
        state.mTransformerPrevious = previous;
    }
}

} // namespace drennikv
