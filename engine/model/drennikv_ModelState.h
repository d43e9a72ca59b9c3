#pragma once

#include "engine/libraries/dsp/cells/shapers/dsp_HardClip.h"
#include "engine/libraries/dsp/sections/dsp_GainRamp.h"
#include "engine/libraries/dsp/sections/dsp_NoiseSource.h"
#include "engine/libraries/dsp/sections/dsp_SmoothedMatrix.h"
#include "engine/libraries/dsp/sections/dsp_SmoothedSection.h"
#include "engine/model/drennikv_ModelCoefficients.h"

#include <cstdint>

namespace drennikv
{

// Everything one channel of the chain remembers between blocks.
struct ChannelState
{
    dsp::FirstOrderFilter mInputCoupling;
    dsp::GainRamp mDrive;
    dsp::GainRamp mCompensation;
    dsp::NoiseSource mNoise;
    dsp::SmoothedFirstOrder mHighShelfOrder1;
    dsp::SmoothedBiquad mHighShelfBell;
    dsp::SmoothedBiquad mLowShelf;
    dsp::SmoothedBiquad mLowShelfBell;
    dsp::SmoothedBiquad mPresenceBell;
    dsp::SmoothedBiquad mPresenceShelf;
    dsp::SmoothedFirstOrder mPresenceOrder1;
    dsp::ClipLimits mEqClip;
    dsp::SmoothedSvf mHighPassSvf;
    dsp::SmoothedFirstOrder mHighPassOrder1;
    dsp::SmoothedBiquad mHighPassShelf;
    dsp::FirstOrderFilter mEqLowPass;
    dsp::ClipLimits mCircuitInputClip;
    dsp::ClipLimits mCircuitLowerClip;
    double mCircuitSquare;
    double mCircuitCube;
    dsp::SmoothedBiquad mCircuitSideChain;
    dsp::FirstOrderFilter mCircuitHighPass;
    dsp::SmoothedSvf mTransformerFilter;
    double mTransformerLeak;
    double mSamplePeriod;
    double mSampleRate;
    double mRateRatio;
    double mTransformerFlux;
    double mTransformerPrevious;
    double mMeter;

    // Memories cleared, every glide snapped at the next block, the model's constants written,
    // the noise re-seeded.
    void reset();

    // Designs the fixed sections and the rate constants.
    void setSampleRate(double inSampleRate);
};

// Room for the equaliser's sections of both channels in the layout of the wavefront kernels.
constexpr int kEqualiserLaneImageSize = 192;

// The DSP state of the whole chain.
struct ModelState
{
    std::uint8_t mFirstBlock;
    // While set, the equaliser's sections of both channels have their coefficients and states in
    // mEqualiserLaneImage, laid out as the wavefront kernels of the engine's level keep them
    // between blocks (StageKernels::mEqualiserToSections), and not in mChannels.
    std::uint8_t mEqualiserInImage;
    // At a 64-byte boundary, as the kernels' whole-register moves need (dsp::loadLanes).
    alignas(64) double mEqualiserLaneImage[kEqualiserLaneImageSize];
    double mEffectMix;
    double mEqMix[kNumModelChannels];
    dsp::SmoothedMatrix mInputMatrix;
    dsp::SmoothedMatrix mOutputMatrix;
    ChannelState mChannels[kNumModelChannels];

    // Every section in mChannels again, cleared.
    void reset();
    // After a reset.
    void setSampleRate(double inSampleRate);
};

} // namespace drennikv
