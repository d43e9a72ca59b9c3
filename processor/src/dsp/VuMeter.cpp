#include "processor/src/dsp/VuMeter.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace dsp {

namespace {

constexpr float kPowerFloor = 1e-14f;
// 10 log10(2): a sine's mean power is half its peak power.
constexpr float kSineCorrectionDb = 3.0103f;
constexpr float kLowestDb = -20.f;
constexpr float kHighestDb = 3.f;
// 2 x 0.3 s / ln(100): twice the time constant that reaches 99 % in 300 ms.
constexpr float kRateFactor = 0.13028835f;
constexpr uint32_t kCalibrationSteps = 3;
constexpr float kReferenceDb[kCalibrationSteps] = {-18.f, -14.f, -8.f};

} // namespace

VuMeter::VuMeter()
    : UnitModule("VuMeter", 1, 0, {ModuleParameter("Calibration", kCalibrationSteps), ModuleParameter("Output")})
{
}

void VuMeter::OnSampleRateChanged(float inSampleRate)
{
    // Bilinear transform of 1 / (1 + tau p).
    const float k = inSampleRate * kRateFactor;
    mB0 = 1.f / (1.f + k);
    mB1 = mB0;
    mA1 = (1.f - k) / (1.f + k);

    // The state recursion z' = c s - a1 z (with c = b1 - a1 b0, the output substituted), and the
    // same recursion taken four samples at a time, so that only one multiply-add per four samples
    // waits for the previous state.
    const double a1 = mA1;
    const double c = static_cast<double>(mB1) - a1 * mB0;
    mStateGain = static_cast<float>(c);
    mQuadGains[0] = static_cast<float>(c);
    mQuadGains[1] = static_cast<float>(-a1 * c);
    mQuadGains[2] = static_cast<float>(a1 * a1 * c);
    mQuadGains[3] = static_cast<float>(-a1 * a1 * a1 * c);
    mQuadDecay = static_cast<float>(a1 * a1 * a1 * a1);
}

void VuMeter::OnReset()
{
    mDetectorState = 0.f;
}

bool VuMeter::UpdateParameters()
{
    if (IsChanged(kCalibration))
    {
        const float step = GetParameterPlain(kCalibration);
        mReferenceDb = step == 1.f ? kReferenceDb[1] : step == 2.f ? kReferenceDb[2] : kReferenceDb[0];
    }
    return true;
}

bool VuMeter::DoProcess(const ModuleProcessData& inData)
{
    float power = 0.f;
    if (inData.mNumInputs > 0 && inData.mInputs && inData.mInputs[0])
    {
        // y = b0 s + z, z' = b1 s - a1 y; y itself is needed for the last sample only.
        const float* input = inData.mInputs[0];
        const uint32_t stateSamples = inData.mNumSamples > 0 ? inData.mNumSamples - 1 : 0;
        float state = mDetectorState;
        uint32_t i = 0;
        for (; i + 4 <= stateSamples; i += 4)
        {
            const float weighted = mQuadGains[3] * (input[i] * input[i]) + mQuadGains[2] * (input[i + 1] * input[i + 1]) +
                                   mQuadGains[1] * (input[i + 2] * input[i + 2]) +
                                   mQuadGains[0] * (input[i + 3] * input[i + 3]);
            state = mQuadDecay * state + weighted;
        }
        for (; i < stateSamples; ++i)
            state = mStateGain * (input[i] * input[i]) - mA1 * state;
        if (inData.mNumSamples > 0)
        {
            const float squared = input[inData.mNumSamples - 1] * input[inData.mNumSamples - 1];
            power = mB0 * squared + state;
            state = mB1 * squared - mA1 * power;
        }
        mDetectorState = state;
    }
    const float levelDb = 10.f * std::log10(std::max(power, kPowerFloor)) - mReferenceDb + kSineCorrectionDb;
    const float clamped = std::clamp(levelDb, kLowestDb, kHighestDb);
    mParameters[kOutput].SetNormalizedValue((clamped - kLowestDb) / (kHighestDb - kLowestDb));
    return true;
}

} // namespace dsp
} // namespace Corvane
