#pragma once

// The contract between the engine library and the processor library. Both are built from this
// header: the order of the virtual operations and their argument types must never change.
// It includes nothing but standard headers.

#define DRENNIKV_ENGINE_EXPORT __attribute__((visibility("default")))

// Engine parameter ids: three global parameters, then pairs of channel parameters with
// channel 1 at the odd id and channel 2 at the following even id.
struct DrennikVParameterIds
{
    enum Id : int
    {
        kEnableEffect = 0,
        kStereoLink = 1,
        kStereoMode = 2,
        kCh1TransformerCircuit = 3,
        kCh2TransformerCircuit = 4,
        kCh1EnableEQ = 5,
        kCh2EnableEQ = 6,
        kCh1PhaseReverse = 7,
        kCh2PhaseReverse = 8,
        kCh1InputGain = 9,
        kCh2InputGain = 10,
        kCh1HighShelfGain = 11,
        kCh2HighShelfGain = 12,
        kCh1PresenceFreq = 13,
        kCh2PresenceFreq = 14,
        kCh1PresenceGain = 15,
        kCh2PresenceGain = 16,
        kCh1LowShelfFreq = 17,
        kCh2LowShelfFreq = 18,
        kCh1LowShelfGain = 19,
        kCh2LowShelfGain = 20,
        kCh1EnableHighPass = 21,
        kCh2EnableHighPass = 22,
        kCh1HighPassFreq = 23,
        kCh2HighPassFreq = 24,
        kCh1OutputTrim = 25,
        kCh2OutputTrim = 26,
        kNumParameters = 27
    };
};

// One meter per channel.
struct DrennikVMeterIds
{
    enum Id : int
    {
        kChannel1 = 0,
        kChannel2 = 1,
        kNumMeters = 2
    };
};

// Largest block, in samples per channel.
constexpr int kDrennikVMaxBufferSize = 32;
// Largest channel count.
constexpr int kDrennikVMaxNumChannels = 2;

class DRENNIKV_ENGINE_EXPORT DrennikVEngine
{
public:
    virtual ~DrennikVEngine() = default;

    virtual void resetParameters() = 0;
    virtual void setSampleRate(int inSampleRate) = 0;
    virtual void setParameter(int inParameterId, float inNormalizedValue) = 0;
    virtual float getParameter(int inParameterId) = 0;
    virtual void getParameterUnit(int inParameterId, char* outText, int inTextSize) = 0;
    virtual float getParameterPlainValue(int inParameterId) = 0;
    virtual float normalizedToPlain(int inParameterId, float inNormalizedValue) = 0;
    virtual void getParameterDisplay(int inParameterId, char* outText, int inTextSize) = 0;
    virtual void getParameterDisplayForValue(int inParameterId, char* outText, int inTextSize,
                                             float inNormalizedValue) = 0;
    virtual void getParameterName(int inParameterId, char* outText, int inTextSize) = 0;
    // outBuffers may be the same arrays as inBuffers.
    virtual void process(const float* const* inBuffers, float** outBuffers, int inNumChannels,
                         int inNumSamples) = 0;
    virtual float getMeter(int inMeterId) = 0;
};

// The engine library's only export. Never returns null; delete the engine through the interface
// while the library is still loaded.
extern "C" DRENNIKV_ENGINE_EXPORT DrennikVEngine* createDrennikVEngine();

// Type of the factory as resolved with dlsym.
using CreateDrennikVEngineFunction = DrennikVEngine* (*)();
