#pragma once

#include "engine/libraries/dsp/cells/shapers/dsp_HardClip.h"
#include "engine/libraries/dsp/cells/shapers/dsp_TRK.h"

#include <cstdint>

namespace drennikv
{

constexpr int kNumModelChannels = 2;

// Digital sections as the designs write them: first order b0, b1, a0, a1; second order
// b0, b1, b2, a0, a1, a2; state-variable form c0 .. c6.
using FirstOrderSection = double[4];
using Biquad = double[6];
using SvfSection = double[7];

// Targets of one channel's transformer stage.
struct TransformerCoefficients
{
    SvfSection mFilter;
    dsp::TRK::Coefficients mShaper;
};

// Targets of one channel's equaliser and circuit stage, and its gains.
struct ChannelCoefficients
{
    Biquad mLowShelf;
    Biquad mLowShelfBell;
    FirstOrderSection mHighShelfOrder1;
    Biquad mHighShelfBell;
    Biquad mPresenceBell;
    Biquad mPresenceShelf;
    FirstOrderSection mPresenceOrder1;
    SvfSection mHighPassSvf;
    FirstOrderSection mHighPassOrder1;
    Biquad mHighPassShelf;
    Biquad mCircuitSideChain;
    dsp::ClipLimits mCircuitOutputClip;
    double mNoiseLevel;
    double mDrive;
    double mCompensation;
};

// The coefficient block: everything the processing chain glides towards. Computed by the
// engine on parameter and sample-rate changes, copied by the processing thread once per block.
struct ModelCoefficients
{
    std::uint8_t mEffectOn;
    double mEffectMixTarget;
    std::uint8_t mEqOn[kNumModelChannels];
    double mEqMixTarget[kNumModelChannels];
    double mInputMatrix[4];
    double mInputMatrixRate;
    double mOutputMatrix[4];
    double mOutputMatrixRate;
    TransformerCoefficients mTransformer[kNumModelChannels];
    ChannelCoefficients mChannel[kNumModelChannels];
    // Input gain of a single channel: the left/right matrix's, also in mid/side mode, since
    // a mono signal has no side and would otherwise lose half its level.
    double mMonoInputGain;
};

} // namespace drennikv
