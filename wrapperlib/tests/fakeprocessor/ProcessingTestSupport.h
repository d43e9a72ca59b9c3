#pragma once

// Shared set-up of the processing host tests: the fake processor's control block, a parameters
// modifier with value stores, a descriptor table bound to the fake processor's parameters, the
// whole host (manager, process-data manager, mixer) and a recording value sender.

#include "wrapperlib/src/CorvaneProcessor/HostProcessData.h"
#include "wrapperlib/src/CorvaneProcessor/IControllerValueSender.h"
#include "wrapperlib/src/CorvaneProcessor/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/PlugInsMixer.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessDataManager.h"
#include "wrapperlib/src/Contents/ProcessorDescriptors.h"
#include "wrapperlib/src/Params/IParametersModifier.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/tests/fakeprocessor/FakeProcessorControl.h"

#include "basictools/tests/TestSupport.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace ProcessingTest {

using namespace Corvane;
using namespace Corvane::WrapperLib;

inline const char* FakeLibrary() { return TOLVA_FAKE_PROCESSOR_LIBRARY; }

// Whether the library at the path is loaded in this process (without loading it).
inline bool IsLibraryLoaded(const char* inPath)
{
    void* handle = dlopen(inPath, RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

// Every line logged while it lives, with the host's categories down to debug.
class LogSession
{
public:
    LogSession()
    {
        testsupport::ConfiguredLogger(mFolder,
                                      "external debug\ninit debug\nexit debug\nprocess debug\nparameters debug\n",
                                      &mSink);
    }
    ~LogSession()
    {
        CLog* log = CLog::getInstance();
        log->mOutput = nullptr;
        testsupport::ConfiguredLogger(mFolder, "// defaults\n", nullptr);
    }
    // A line of that category and level holding the text.
    bool Has(const std::string& inCategory, const std::string& inLevel, const std::string& inText) const
    {
        for (const std::string& line : mSink.LinesContaining(inText))
            if (line.find("| " + inCategory + " ") != std::string::npos &&
                line.find("| " + inLevel + " ") != std::string::npos)
                return true;
        return false;
    }
    std::size_t Count(const std::string& inText) const { return mSink.LinesContaining(inText).size(); }
    std::string Text() const { return mSink.Text(); }

private:
    testsupport::TempDir mFolder;
    testsupport::CapturingSink mSink;
};

// A fresh control block for the next processor, published to the library.
inline FakeProcessorTest::Control& FreshControl()
{
    static FakeProcessorTest::Control* control = new FakeProcessorTest::Control;
    control->~Control();
    new (control) FakeProcessorTest::Control;
    char address[32];
    std::snprintf(address, sizeof(address), "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(control)));
    setenv(FakeProcessorTest::kControlVariable, address, 1);
    return *control;
}

// The audio component's value operations, over plain maps.
class TestModifier : public IParametersModifier
{
public:
    float GetVstParameterValue(std::uint32_t inParamId) override
    {
        const auto found = mVst.find(inParamId);
        return found == mVst.end() ? -1.f : found->second;
    }
    void SetVstValue(std::uint32_t inParamId, std::uint32_t, float inValue) override { mVst[inParamId] = inValue; }
    void GetInternalValue(std::uint32_t inParamId, std::uint32_t& outSize, const void*& outBytes) override
    {
        const auto found = mInternal.find(inParamId);
        if (found == mInternal.end())
        {
            outSize = 0;
            return;
        }
        outSize = static_cast<std::uint32_t>(found->second.size());
        outBytes = found->second.data();
    }
    bool SetInternalValue(std::uint32_t inParamId, std::uint32_t inSize, const void* inBytes, std::uint32_t) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(inBytes);
        mInternal[inParamId].assign(bytes, bytes + inSize);
        return true;
    }

    std::map<std::uint32_t, float> mVst;
    std::map<std::uint32_t, std::vector<std::uint8_t>> mInternal;
};

struct SentValue
{
    std::uint32_t mId = 0;
    std::vector<std::uint8_t> mBytes;

    float AsFloat() const
    {
        float value = 0.f;
        if (mBytes.size() == sizeof(value))
            std::memcpy(&value, mBytes.data(), sizeof(value));
        return value;
    }
    const void* AsAddress() const
    {
        const void* address = nullptr;
        if (mBytes.size() == sizeof(address))
            std::memcpy(&address, mBytes.data(), sizeof(address));
        return address;
    }
};

class RecordingSender : public IControllerValueSender
{
public:
    void SendValueToController(std::uint32_t inParamId, const void* inData, std::uint32_t inSize) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(inData);
        mSent.push_back(SentValue{inParamId, std::vector<std::uint8_t>(bytes, bytes + inSize)});
    }
    std::vector<SentValue> For(std::uint32_t inParamId) const
    {
        std::vector<SentValue> found;
        for (const SentValue& value : mSent)
            if (value.mId == inParamId)
                found.push_back(value);
        return found;
    }
    std::vector<SentValue> mSent;
};

// Ids of the test table (slot 0).
constexpr std::uint32_t kInternal = InternalParamIds::kInternalBit;
constexpr std::uint32_t kHostGain = 0;      // -> "Gain"
constexpr std::uint32_t kHostOffset = 1;    // -> "Offset"
constexpr std::uint32_t kHostUnbound = 2;   // not sent to the processor
constexpr std::uint32_t kMeter = kInternal | 0; // -> "Meter", engine listener, ignored on load
constexpr std::uint32_t kText = kInternal | 1;  // -> "Text", 16 bytes
constexpr std::uint32_t kScope = kInternal | 2; // stream 0, 8 bytes, no processor parameter

inline ParamDescriptor BoundDescriptor(const std::string& inName, const std::string& inProcessorName, float inDefault)
{
    ParamDescriptor d;
    d.mName = inName;
    d.mDisplayName = inName;
    d.mData.SetFloat(inDefault);
    d.mProcessorIndex = 0;
    d.mProcessorParamName = inProcessorName;
    d.mHasProcessorParam = true;
    d.SetFlag(ParamFlags::kTransmittedToProcessor, true);
    return d;
}

// Fills table 0 with the parameters above.
inline void BuildTestTable(InstrumentParamDesc& ioTable)
{
    ioTable.AddVstParam(BoundDescriptor("HostGain", "Gain", 1.f));
    ioTable.AddVstParam(BoundDescriptor("HostOffset", "Offset", 0.f));
    ParamDescriptor unbound = BoundDescriptor("Unbound", kDontTransmitToEngine, 0.5f);
    unbound.mHasProcessorParam = false;
    unbound.SetFlag(ParamFlags::kTransmittedToProcessor, false);
    ioTable.AddVstParam(unbound);

    ParamDescriptor meter = BoundDescriptor("Meter", "Meter", 0.f);
    meter.mEngineListener = true;
    meter.SetFlag(ParamFlags::kIgnoreOnLoad, true);
    ioTable.AddInternalParam(meter);
    ParamDescriptor text = BoundDescriptor("Text", "Text", 0.f);
    text.mData.SetData("default", 8);
    ioTable.AddInternalParam(text);
    ParamDescriptor scope = BoundDescriptor("Scope", kDontTransmitToEngine, 0.f);
    scope.mData.SetData(nullptr, 8);
    scope.mHasProcessorParam = false;
    scope.mIsStream = true;
    scope.mStreamId = 0;
    ioTable.AddInternalParam(scope);
}

// The process-wide tables start empty for every test.
inline void ResetProcessWideTables()
{
    ProcessorDescriptors::deleteInstance();
    InstrumentParamDescArray::deleteInstance();
}

// The audio component's processing objects.
struct Host
{
    // inOverFake: the test table and the fake processor; otherwise the tables as they are.
    explicit Host(bool inLoad = true, float inSampleRate = 48000.f, bool inOverFake = true)
    {
        if (inOverFake)
        {
            BuildTestTable(mModifier.GetInstrumentParamDesc(0));
            ProcessorDescriptors::getInstance()->AddDescriptor(FakeLibrary(), "Fake", true);
        }
        mData.SetValueSender(&mSender);
        if (inLoad)
        {
            mLoaded = mPlugIns.LoadAll();
            mData.AttachSlots();
            mMixer.SetUpProcessing(inSampleRate);
        }
    }
    ~Host()
    {
        mData.UnpublishStreams();
        mPlugIns.TerminateAll();
    }

    PlugInHandler& Handler() { return *mPlugIns.GetSlotHandler(0); }

    TestModifier mModifier;
    PlugInsManager mPlugIns{mModifier};
    ProcessDataManager mData{mPlugIns, mModifier};
    PlugInsMixer mMixer{mPlugIns, mData};
    RecordingSender mSender;
    bool mLoaded = false;
};

// Stereo buffers for host calls of up to 4096 frames.
struct Buffers
{
    explicit Buffers(std::uint32_t inChannels = 2, std::uint32_t inFrames = 4096)
        : mIn(inChannels, std::vector<float>(inFrames, 0.f)), mOut(inChannels, std::vector<float>(inFrames, 0.f))
    {
        for (std::uint32_t c = 0; c < inChannels; ++c)
        {
            mInputs.push_back(mIn[c].data());
            mOutputs.push_back(mOut[c].data());
        }
    }

    HostProcessData Call(std::uint32_t inFrames)
    {
        HostProcessData data;
        data.mInputs = mInputs.data();
        data.mNumInputs = static_cast<std::uint32_t>(mInputs.size());
        data.mOutputs = mOutputs.data();
        data.mNumOutputs = static_cast<std::uint32_t>(mOutputs.size());
        data.mNumSamples = inFrames;
        return data;
    }

    std::vector<std::vector<float>> mIn;
    std::vector<std::vector<float>> mOut;
    std::vector<const float*> mInputs;
    std::vector<float*> mOutputs;
};

class ProcessingFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProcessWideTables();
        mControl = &FreshControl();
    }
    void TearDown() override { ResetProcessWideTables(); }

    FakeProcessorTest::Control* mControl = nullptr;
};

} // namespace ProcessingTest

namespace ProcessingTest {

// An event of a whole run, at an absolute sample position.
struct TimedChange
{
    std::uint32_t mPosition;
    Processor::ParamChange mChange; // mId: global host id
};

// Runs a signal ([channel][sample]) through the mixer in calls of the given sizes (cycled),
// passing each change in the call that holds its position; returns the output.
inline std::vector<std::vector<float>> RunThroughMixer(PlugInsMixer& ioMixer, const std::vector<std::vector<float>>& inInput,
                                                       const std::vector<std::uint32_t>& inSizes,
                                                       const std::vector<TimedChange>& inChanges = {})
{
    const std::uint32_t channels = static_cast<std::uint32_t>(inInput.size());
    const std::uint32_t length = static_cast<std::uint32_t>(inInput[0].size());
    std::vector<std::vector<float>> output(channels, std::vector<float>(length, 0.f));
    Buffers buffers(channels);
    std::uint32_t position = 0;
    std::size_t call = 0;
    while (position < length)
    {
        const std::uint32_t size = std::min(inSizes[call++ % inSizes.size()], length - position);
        for (std::uint32_t c = 0; c < channels; ++c)
            std::copy(inInput[c].begin() + position, inInput[c].begin() + position + size, buffers.mIn[c].begin());
        std::vector<Processor::ParamChange> changes;
        for (const TimedChange& change : inChanges)
            if (change.mPosition >= position && change.mPosition < position + size)
            {
                changes.push_back(change.mChange);
                changes.back().mSampleOffset = change.mPosition - position;
            }
        HostProcessData data = buffers.Call(size);
        data.mParamChanges = changes.data();
        data.mNumParamChanges = static_cast<std::uint32_t>(changes.size());
        const PlugInsMixer::EResult result = ioMixer.Process(data);
        EXPECT_TRUE(result == PlugInsMixer::EResult::kProcessed || (size == 0 && result == PlugInsMixer::EResult::kEmpty));
        for (std::uint32_t c = 0; c < channels; ++c)
            std::copy(buffers.mOut[c].begin(), buffers.mOut[c].begin() + size, output[c].begin() + position);
        position += size;
    }
    return output;
}

inline std::vector<std::vector<float>> NoiseSignal(std::uint32_t inChannels, std::uint32_t inLength, unsigned inSeed)
{
    std::vector<std::vector<float>> signal(inChannels, std::vector<float>(inLength));
    std::uint32_t state = inSeed * 2654435761u + 1;
    for (auto& channel : signal)
        for (float& sample : channel)
        {
            state = state * 1664525u + 1013904223u;
            sample = static_cast<float>(state >> 8) / 8388608.f - 1.f;
        }
    return signal;
}

} // namespace ProcessingTest
