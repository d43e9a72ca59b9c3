#pragma once

#include <cstdint>

namespace Corvane {
namespace dsp {

// The record of one processing call of a module.
struct ModuleProcessData
{
    float** mInputs = nullptr;
    uint32_t mNumInputs = 0;
    float** mOutputs = nullptr;
    uint32_t mNumOutputs = 0;
    uint64_t mReserved1 = 0;
    uint64_t mReserved2 = 0;
    uint32_t mNumSamples = 0;
    float mTempo = 0.f;
    bool mPlaying = false;
    uint32_t mReserved3 = 0;
};

} // namespace dsp
} // namespace Corvane
