/*
 * Gives the processor tests a common way to load the library, feed it audio and read back what it
 * reports. ProcessorLibrary hands out factories, and ProcessorTest uses one per test to create and
 * initialise a processor wired to a RecordingHandler. A test fills a Block from a SineSource,
 * passes its record to the processor, then reads parameters, display texts or queued changes
 * through the fixture's helpers. Teardown runs in reverse: the processor goes first, then its
 * factory, and the library is unloaded last.
 */
#pragma once

// Loads the built processor library with dlopen and drives it through GetProcessorFactory only,
// the way the plug-in does.

#include "processor/include/ProcessorInterface.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace processortest {

using namespace Corvane::Processor;

constexpr uint32_t kBlockSize = 32;
constexpr double kPi = 3.14159265358979323846;

// Parameter ids of the product's processor.
enum : uint32_t
{
    // Ids 4, 12, 14 to 16, 18 to 20 and 26 have no name here, so each constant spells out its
    // number instead of counting on from the one before.
    kEnableEffect = 0,
    kStereoLink = 1,
    kStereoMode = 2,
    kCh1Circuit = 3,
    kCh1EnableEq = 5,
    kCh2EnableEq = 6,
    kCh1Phase = 7,
    kCh2Phase = 8,
    kCh1InputGain = 9,
    kCh2InputGain = 10,
    kCh1HighShelfGain = 11,
    kCh1PresenceFreq = 13,
    kCh1LowShelfFreq = 17,
    kCh1EnableHighPass = 21,
    kCh2EnableHighPass = 22,
    kCh1HighPassFreq = 23,
    kCh2HighPassFreq = 24,
    kCh1OutputTrim = 25,
    kVuMeter1 = 27,
    kVuMeter2 = 28,
    kVuCalibration = 29,
    kClip1 = 30,
    kClip2 = 31,
    kToolTipUpdate = 32,
    kToolTipText = 33,
    kBypass = 34,
    kPresetLoading = 35,
    kCh1HighPass = 36,
    kCh2HighPass = 37,
    // One past the highest id, 37, so a loop from 0 below this value also visits the unnamed ids.
    kParameterCount = 38
};

// Owns the library handle. Factories and processors made through it run code inside the library,
// so they must be destroyed before this object is.
class ProcessorLibrary
{
public:
    explicit ProcessorLibrary(const std::string& inPath = TOLVA_PROCESSOR_LIBRARY)
    {
        // RTLD_NOW resolves the library's undefined functions at load, so a missing one fails here
        // and not in the middle of a test. RTLD_LOCAL keeps its symbols from serving libraries
        // loaded later.
        mHandle = dlopen(inPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!mHandle)
            throw std::runtime_error(std::string("dlopen failed: ") + dlerror());
        mEntry = reinterpret_cast<GetProcessorFactoryFunction*>(dlsym(mHandle, kGetProcessorFactorySymbol));
        if (!mEntry)
            throw std::runtime_error("GetProcessorFactory missing");
    }
    ~ProcessorLibrary()
    {
        if (mHandle)
            dlclose(mHandle);
    }
    ProcessorLibrary(const ProcessorLibrary&) = delete;
    ProcessorLibrary& operator=(const ProcessorLibrary&) = delete;

    std::unique_ptr<IProcessorFactory> NewFactory() const { return std::unique_ptr<IProcessorFactory>(mEntry()); }

private:
    void* mHandle = nullptr;
    GetProcessorFactoryFunction* mEntry = nullptr;
};

class RecordingHandler : public IProcessorHandler
{
public:
    void Log(const char* inText, int inLevel) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.emplace_back(inText, inLevel);
    }
    void DumpData(const void*, uint32_t) override {}

    // Returns a copy taken under the lock, so a caller can walk it while other threads go on
    // logging.
    std::vector<std::pair<std::string, int>> Lines()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }

private:
    std::mutex mMutex;
    std::vector<std::pair<std::string, int>> mLines;
};

// Two channels of one block, with the processing record pointing at them.
struct Block
{
    float mIn[2][kBlockSize] = {};
    float mOut[2][kBlockSize] = {};
    // These point into this object's own arrays, so a copied Block would still refer to the
    // buffers of its source. Build each one where it is used.
    const float* mInputs[2] = {mIn[0], mIn[1]};
    float* mOutputs[2] = {mOut[0], mOut[1]};
    ProcessData_V3 mData{};

    // inSamples must not exceed kBlockSize, the length of the arrays. Only the input count varies:
    // a mono block still offers two outputs.
    explicit Block(uint32_t inChannels = 2, uint32_t inSamples = kBlockSize)
    {
        mData.mTimeInfo.mSampleRate = 44100.f;
        mData.mTimeInfo.mTempo = 120.f;
        mData.mInputs = mInputs;
        mData.mOutputs = mOutputs;
        mData.mNumInputs = inChannels;
        mData.mNumOutputs = 2;
        mData.mNumSamples = inSamples;
    }
};

// A sine of the given peak level, continued across blocks.
class SineSource
{
public:
    SineSource(double inFrequency, double inSampleRate, double inPeak)
        : mStep(2.0 * kPi * inFrequency / inSampleRate), mPeak(inPeak)
    {
    }
    // The phase comes from the sample index instead of a running sum, so rounding errors do not
    // pile up. For 440 Hz at 44100 Hz the step is about 0.0627 radians, and the first sample is 0.
    float Next() { return static_cast<float>(mPeak * std::sin(mStep * static_cast<double>(mIndex++))); }

private:
    double mStep;
    double mPeak;
    long mIndex = 0;
};

// Output changes as (id, value) pairs, for comparing whole lists.
using Changes = std::vector<std::pair<uint32_t, float>>;

inline double DbToGain(double inDb)
{
    return std::pow(10.0, inDb / 20.0);
}

// A fresh processor of a library loaded once per test program, initialised with a handler.
class ProcessorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { sLibrary = new ProcessorLibrary(); }
    static void TearDownTestSuite()
    {
        delete sLibrary;
        sLibrary = nullptr;
    }

    void SetUp() override
    {
        mFactory = sLibrary->NewFactory();
        mProcessor.reset(mFactory->CreateProcessor());
        ASSERT_TRUE(mProcessor->Init(&mHandler));
    }

    void TearDown() override
    {
        if (mProcessor)
            mProcessor->Terminate();
        mProcessor.reset();
        mFactory.reset();
    }

    float Get(uint32_t inId)
    {
        float value = -1.f;
        EXPECT_TRUE(mProcessor->GetParameter(inId, &value)) << "id " << inId;
        return value;
    }

    // Reads and empties the output queue; every change the processor makes sits at offset 0.
    Changes DrainChanges()
    {
        ParamChange* list = nullptr;
        uint32_t count = 0;
        Changes changes;
        if (mProcessor->GetOutputParameterChanges(&list, &count))
            for (uint32_t i = 0; i < count; ++i)
            {
                EXPECT_EQ(list[i].mSampleOffset, 0u);
                changes.emplace_back(list[i].mId, list[i].mValue);
            }
        return changes;
    }

    std::string Display(uint32_t inId)
    {
        char text[256];
        // With no zero bytes left in the buffer, the text ends only where the processor wrote a
        // terminator.
        std::memset(text, 'x', sizeof(text));
        EXPECT_TRUE(mProcessor->GetParameterDisplay(inId, sizeof(text), text)) << "id " << inId;
        return text;
    }

    static ProcessorLibrary* sLibrary;
    RecordingHandler mHandler;
    std::unique_ptr<IProcessorFactory> mFactory;
    std::unique_ptr<IProcessor_V3> mProcessor;
};

// Being inline, this definition can sit in a header included by several sources and still yield
// one shared pointer.
inline ProcessorLibrary* ProcessorTest::sLibrary = nullptr;

} // namespace processortest
