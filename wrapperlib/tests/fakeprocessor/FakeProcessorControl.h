#pragma once

#include "processor/include/ProcessorInterface.h"

#include <atomic>
#include <cstdint>

// The script and the call log of the fake processor library. The block lives in the test program
// (so it outlives the library) and the library finds it through an environment variable holding
// its address; both sides compile this header.
namespace FakeProcessorTest {

constexpr const char* kControlVariable = "FAKE_PROCESSOR_CONTROL";

enum ECall : std::uint32_t
{
    kCallNone = 0,
    kCallFactoryCreated,
    kCallCreateProcessor,
    kCallInit,
    kCallGetParameterInfoByIndex,
    kCallGetBlockSize,
    kCallSetUpProcessing,
    kCallBeginParameterChanges,
    kCallSetParameter,
    kCallEndParameterChanges,
    kCallProcessMidiEvent,
    kCallProcess,   // the version-3 call
    kCallProcessV1, // the version-1 call
    kCallSetParameterData,
    kCallGetOutputParameterChanges,
    kCallGetOutputParameterData,
    kCallGetOutputMidiEvents,
    kCallTerminate,
    kCallProcessorDestroyed,
    kCallFactoryDestroyed,
    kCallLibraryUnloaded,
};

enum EThrow : std::uint32_t
{
    kThrowOnCreate = 1,
    kThrowOnInit = 2,
    kThrowOnProcess = 4,
    kThrowOnSetParameterData = 8,
};

// Processor parameter ids are kFirstParamId + index, so that they differ from host indexes.
constexpr std::uint32_t kFirstParamId = 10;
constexpr std::uint32_t kGainId = 10;     // "Gain": output = input x gain
constexpr std::uint32_t kOffsetId = 11;   // "Offset": added to every output sample
constexpr std::uint32_t kMeterId = 12;    // "Meter": peak of the last block's first output
constexpr std::uint32_t kTextId = 13;     // "Text": data parameter of 16 bytes
constexpr std::uint32_t kParameterCount = 4;
constexpr std::uint32_t kTextSize = 16;

struct CallRecord
{
    std::uint32_t mCall = kCallNone;
    std::uint32_t mId = 0;
    float mValue = 0.f;
    std::uint32_t mBlock = 0;    // blocks processed before this call
    std::uint32_t mDetail = 0;   // samples of a block, MIDI offset or status, data size
    std::uint64_t mThread = 0;   // pthread id
};

struct ScriptedChange
{
    std::uint32_t mAfterBlock = 0; // reported after this block (0 = the first block)
    std::uint32_t mId = 0;
    float mValue = 0.f;
};

struct Control
{
    static constexpr std::uint32_t kMaxCalls = 1u << 16;
    static constexpr std::uint32_t kMaxScripted = 64;

    // Configuration, read when the processor is created.
    std::uint32_t mVersion = 3;
    std::uint32_t mNumInputs = 2;
    std::uint32_t mNumOutputs = 2;
    std::uint32_t mNumFeedbacks = 0;
    std::uint32_t mBlockSize = 32;
    std::uint32_t mThrow = 0;
    bool mInitResult = true;
    bool mLogBlockCalls = true; // Begin/Set/End/MIDI/Process records (off for long runs)
    // Output = input x gain + offset + ramp x (position in block) / block size.
    float mRamp = 0.f;

    // Scripted outputs.
    ScriptedChange mScripted[kMaxScripted] = {};
    std::uint32_t mNumScripted = 0;
    std::int64_t mToolTipAfterBlock = -1;
    char mToolTip[256] = {};

    // State and log, written by the library.
    std::atomic<float> mParams[kParameterCount] = {};
    std::atomic<std::uint32_t> mBlocks{0};
    std::atomic<std::uint32_t> mLiveProcessors{0};
    Corvane::Processor::TimeInfo mLastTimeInfo{};
    Corvane::Processor::TimeInfo mLastTimeInfoV3{};
    float mLastMusicalPosition = 0.f;
    std::uint32_t mLastNumInputs = 0;
    std::uint32_t mLastNumOutputs = 0;
    std::uint8_t mLastData[kTextSize] = {};
    std::atomic<std::uint32_t> mNumCalls{0};
    CallRecord mCalls[kMaxCalls];

    std::uint32_t Count(ECall inCall) const
    {
        std::uint32_t count = 0;
        const std::uint32_t n = mNumCalls.load() < kMaxCalls ? mNumCalls.load() : kMaxCalls;
        for (std::uint32_t i = 0; i < n; ++i)
            if (mCalls[i].mCall == inCall)
                ++count;
        return count;
    }
    // Index of the first record of the call at or after inFrom, or -1.
    std::int64_t Find(ECall inCall, std::uint32_t inFrom = 0) const
    {
        const std::uint32_t n = mNumCalls.load() < kMaxCalls ? mNumCalls.load() : kMaxCalls;
        for (std::uint32_t i = inFrom; i < n; ++i)
            if (mCalls[i].mCall == inCall)
                return i;
        return -1;
    }
};

} // namespace FakeProcessorTest
