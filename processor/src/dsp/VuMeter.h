#pragma once

#include "processor/src/dsp/UnitModule.h"

namespace Corvane {
namespace dsp {

// VU-style reading of one channel: a first-order low-pass of the squared signal (99 % of a step
// in 300 ms), read once per block on a -20 .. +3 dB scale around the calibration reference.
class VuMeter : public UnitModule
{
public:
    enum ParameterIndex : uint32_t
    {
        kCalibration = 0, // stepped: 0, 1, 2 for -18, -14, -8 dBFS
        kOutput = 1       // the reading, 0 (-20 dB) to 1 (+3 dB)
    };

    VuMeter();

protected:
    void OnSampleRateChanged(float inSampleRate) override;
    void OnReset() override;
    bool UpdateParameters() override;
    bool DoProcess(const ModuleProcessData& inData) override;

private:
    float mB0 = 0.f;
    float mB1 = 0.f;
    float mA1 = 0.f;
    float mDetectorState = 0.f;
    float mReferenceDb = -18.f;
    // Derived from the three coefficients for the state-only recursion.
    float mStateGain = 0.f;
    float mQuadGains[4] = {};
    float mQuadDecay = 0.f;
};

} // namespace dsp
} // namespace Corvane
