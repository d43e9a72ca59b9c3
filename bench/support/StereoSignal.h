#pragma once

// The benchmarks' test signal: one second of two sines (220 Hz left, 331 Hz right), handed out
// in blocks and looped.

#include <cmath>
#include <cstddef>
#include <vector>

namespace TolvaBench {

class StereoSignal
{
public:
    StereoSignal(int inSampleRate, int inBlockSize)
        : mLeft(static_cast<std::size_t>(inSampleRate)), mRight(static_cast<std::size_t>(inSampleRate)),
          mBlockSize(static_cast<std::size_t>(inBlockSize))
    {
        for (std::size_t i = 0; i < mLeft.size(); ++i)
        {
            mLeft[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 220.0 * i / inSampleRate));
            mRight[i] = static_cast<float>(0.4 * std::sin(2.0 * M_PI * 331.0 * i / inSampleRate));
        }
    }

    // The next block of both channels; the pointers stay valid until the next call.
    float** Next()
    {
        mChannels[0] = mLeft.data() + mPosition;
        mChannels[1] = mRight.data() + mPosition;
        mPosition += mBlockSize;
        if (mPosition + mBlockSize > mLeft.size())
            mPosition = 0;
        return mChannels;
    }

private:
    std::vector<float> mLeft;
    std::vector<float> mRight;
    std::size_t mBlockSize;
    float* mChannels[2] = {};
    std::size_t mPosition = 0;
};

} // namespace TolvaBench
