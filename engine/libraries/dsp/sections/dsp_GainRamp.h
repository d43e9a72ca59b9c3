#pragma once

#include <cmath>
#include <cstdint>

namespace dsp
{

// A gain that moves towards its target by a constant factor per sample (0.0125 dB) and jumps
// to it once the rest of the way is shorter than one block's worth of steps.
struct GainRamp
{
    static constexpr double kUpFactor = 1.0014450997779993;   // 2^(1/480)
    static constexpr double kDownFactor = 0.9985569855219026; // 1 / kUpFactor
    // Twice ln(kUpFactor): the factor 2 keeps the ramp from passing the target inside a block.
    static constexpr double kLogStep = 0.0028881132523330814;

    std::uint8_t mSnap;
    double mCurrent;
    double mUp;
    double mDown;
    double mK;

    void reset()
    {
        mSnap = 1;
        mCurrent = 1.0;
        mUp = kUpFactor;
        mDown = kDownFactor;
        mK = kLogStep;
    }

    void process(const double* inSamples, double* outSamples, int inCount, double inTarget)
    {
        const double distance = std::fabs(inTarget - mCurrent);
        if (mSnap || jumpThreshold(inCount) * inTarget > distance)
        {
            mCurrent = inTarget;
            mSnap = 0;
            for (int i = 0; i < inCount; ++i)
                outSamples[i] = inSamples[i] * inTarget;
            return;
        }
        const double factor = inTarget - mCurrent > 0.0 ? mUp : mDown;
        double current = mCurrent;
        for (int i = 0; i < inCount; ++i)
        {
            current = current * factor;
            outSamples[i] = inSamples[i] * current;
        }
        mCurrent = current;
    }

    // e^(k n) - 1: the share of the target within which a block of n samples jumps to it.
    double jumpThreshold(int inCount) const
    {
        if (mK == kLogStep && inCount >= 0 && inCount <= kMaxTabulatedCount)
            return sThresholds.mValues[inCount];
        return std::exp(mK * inCount) - 1.0;
    }

private:
    static constexpr int kMaxTabulatedCount = 32;

    // The thresholds of the usual step for every block size, computed once when the library loads.
    struct Thresholds
    {
        Thresholds()
        {
            for (int n = 0; n <= kMaxTabulatedCount; ++n)
                mValues[n] = std::exp(kLogStep * n) - 1.0;
        }
        double mValues[kMaxTabulatedCount + 1];
    };
    static inline const Thresholds sThresholds;
};

} // namespace dsp
