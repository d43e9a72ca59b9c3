/*
 * Puts the chain's memory into a defined starting state and derives the constants that depend on
 * the sample rate. ModelState passes both calls on to its channels, and each channel designs its
 * own fixed filters. A reset has to come before setSampleRate, since it writes the 44.1 kHz values
 * over the rate fields and so would undo a rate set earlier.
 */
#include "engine/model/drennikv_ModelState.h"

#include "engine/libraries/dsp/dsp_Decibels.h"
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1HighPass.h"
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1LowPass.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace drennikv
{

namespace
{

constexpr double kInputCouplingFrequency = 9.4;
constexpr double kEqLowPassFrequency = 30000.0;
constexpr double kEqLowPassGainDb = 0.2;
constexpr double kCircuitHighPassFrequency = 5.0;
constexpr double kTransformerLeakFrequency = 5.0;
constexpr double kReferenceSampleRate = 44100.0;
constexpr double kTwoPi = 6.283185307179586;

// Any steady clock reading serves; each channel reads its own, so the two sources differ.
std::uint64_t noiseSeed()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(ticks) & 0xffffffffULL;
}

void designHighPass(dsp::FirstOrderFilter& outFilter, double inFrequency, double inSampleRate)
{
    double coefficients[dsp::Order1HighPass::kNumCoefficients];
    dsp::Order1HighPass::computeDigitalCoefficients({inFrequency, 0.0, 0.0}, coefficients, inSampleRate);
    outFilter.setCoefficients(coefficients);
}

} // namespace

void ChannelState::reset()
{
    mInputCoupling.reset();
    mDrive.reset();
    mCompensation.reset();
    mNoise.seed(noiseSeed());
    mHighShelfOrder1.reset();
    mHighShelfBell.reset();
    mLowShelf.reset();
    mLowShelfBell.reset();
    mPresenceBell.reset();
    mPresenceShelf.reset();
    mPresenceOrder1.reset();
    // The limits are asymmetric: -14 dB gives about +0.200 above and -11.25 dB about -0.274 below.
    mEqClip = {dsp::linearFromDb(-14.0), -dsp::linearFromDb(-11.25)};
    mHighPassSvf.reset();
    mHighPassOrder1.reset();
    mHighPassShelf.reset();
    mEqLowPass.reset();
    mCircuitInputClip = {dsp::linearFromDb(-6.5), -dsp::linearFromDb(-6.5)};
    // Infinity leaves the upper side open, so only negative peaks are limited, at about -0.282.
    mCircuitLowerClip = {std::numeric_limits<double>::infinity(), -dsp::linearFromDb(-11.0)};
    mCircuitSquare = dsp::linearFromDb(-60.0);
    mCircuitCube = dsp::linearFromDb(-60.0);
    mCircuitSideChain.reset();
    mCircuitHighPass.reset();
    mTransformerFilter.reset();
    mTransformerLeak = 1.0;
    mSamplePeriod = 1.0 / kReferenceSampleRate;
    mSampleRate = kReferenceSampleRate;
    mRateRatio = 1.0;
    mTransformerFlux = 0.0;
    mTransformerPrevious = 0.0;
    mMeter = 0.0;
}

void ChannelState::setSampleRate(double inSampleRate)
{
    designHighPass(mInputCoupling, kInputCouplingFrequency, inSampleRate);

    double lowPass[dsp::Order1LowPass::kNumCoefficients];
    dsp::Order1LowPass::computeDigitalCoefficients({kEqLowPassFrequency, 0.0, kEqLowPassGainDb}, lowPass,
                                                   inSampleRate);
    mEqLowPass.setCoefficients(lowPass);

    designHighPass(mCircuitHighPass, kCircuitHighPassFrequency, inSampleRate);

    // One sample's decay of the flux: at 44100 Hz the exponent is about -0.000712 and the factor
    // about 0.99929. Until this runs, the factor of 1 from reset means no decay.
    mTransformerLeak = std::exp(-kTwoPi * kTransformerLeakFrequency / inSampleRate);
    mSamplePeriod = 1.0 / inSampleRate;
    mSampleRate = inSampleRate;
    mRateRatio = kReferenceSampleRate / inSampleRate;
}

void ModelState::reset()
{
    mFirstBlock = 1;
    // The image itself is not cleared: with the flag down the sections are those in mChannels,
    // reset below. A flag left up would bring the old image back.
    mEqualiserInImage = 0;
    mEffectMix = 1.0;
    for (double& mix : mEqMix)
        mix = 1.0;
    mInputMatrix.reset();
    mOutputMatrix.reset();
    // Both channels need their seeds before the comparison that follows; flipping one low bit
    // there is enough to make equal states differ.
    for (ChannelState& channel : mChannels)
        channel.reset();
    // Two readings of a fast clock can coincide; the channels' noise must not.
    if (mChannels[1].mNoise.mState == mChannels[0].mNoise.mState)
        mChannels[1].mNoise.mState ^= 1u;
}

void ModelState::setSampleRate(double inSampleRate)
{
    for (ChannelState& channel : mChannels)
        channel.setSampleRate(inSampleRate);
}

} // namespace drennikv
