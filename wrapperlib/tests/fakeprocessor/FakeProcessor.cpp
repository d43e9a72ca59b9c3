// A small processor library for the tests of the processing host: identity/gain processing with a
// block-position ramp, 0 or 1 feedback channel, scripted output changes and tooltip data, a call
// log with thread ids, and exceptions on request. Driven by the Control block of the test program.
#include "wrapperlib/tests/fakeprocessor/FakeProcessorControl.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

using namespace Corvane::Processor;
using namespace FakeProcessorTest;

namespace {

// Cached by FindControl() and a plain pointer without a destructor, so it can still be used while
// the library is being unloaded.
Control* gControl = nullptr;

// Reads the address of the Control block as hexadecimal text from the environment. The number is
// used directly as a pointer, so it is only meaningful when the program that set it and this
// library share one process. The block is not owned here and has to outlive the library, since
// OnUnload() still writes to it. While the variable is absent the result is null and the next call
// looks again.
Control* FindControl()
{
    if (!gControl)
        if (const char* text = std::getenv(kControlVariable))
            gControl = reinterpret_cast<Control*>(std::strtoull(text, nullptr, 16));
    return gControl;
}

// Appends one entry to the shared call log, or does nothing without a Control block.
void Record(ECall inCall, std::uint32_t inId = 0, float inValue = 0.f, std::uint32_t inDetail = 0)
{
    Control* control = FindControl();
    if (!control)
        return;
    // The atomic increment gives each caller its own slot, so calls from several threads do not
    // write the same record. The counter goes on past kMaxCalls: calls beyond that are still
    // counted but leave no record.
    const std::uint32_t index = control->mNumCalls.fetch_add(1);
    if (index >= Control::kMaxCalls)
        return;
    CallRecord& record = control->mCalls[index];
    record.mCall = inCall;
    record.mId = inId;
    record.mValue = inValue;
    // The number of blocks completed so far: 0 for everything up to and including the first
    // block's Process call, 1 for what follows it.
    record.mBlock = control->mBlocks.load();
    record.mDetail = inDetail;
    record.mThread = static_cast<std::uint64_t>(pthread_self());
}

// Runs when the library is unloaded or the process exits, which lets a test see that the host
// really released the library after its processors and factory.
__attribute__((destructor)) void OnUnload() { Record(kCallLibraryUnloaded); }

// Parameter values and the block counter live in the Control block, where the test can read and
// preset them, and are therefore shared by all instances. Only the pending output changes and the
// tooltip flag belong to one instance.
class FakeProcessor final : public IProcessor_V3
{
public:
    explicit FakeProcessor(Control& inControl) : mControl(inControl)
    {
        // Stays 0 until Init() fills in the real count, so a host that reads GetInfo() too early
        // sees no parameters.
        mInfo.mParameterNumber = 0;
        mInfo.mNumInputs = inControl.mNumInputs;
        mInfo.mNumOutputs = inControl.mNumOutputs;
        mInfo.mNumFeedbacks = inControl.mNumFeedbacks;
        mInfo.mBlockSize = inControl.mBlockSize;
        // The version told to the host is the test's choice, while GetInterfaceVersion() answers 3
        // regardless.
        mInfo.mVersion = inControl.mVersion;
        // Gain 1, offset 0 and meter 0: without a ramp the output equals the input. Each new
        // processor puts these values back.
        mControl.mParams[0] = 1.f;
        mControl.mParams[1] = 0.f;
        mControl.mParams[2] = 0.f;
        mControl.mLiveProcessors.fetch_add(1);
    }

    ~FakeProcessor() override
    {
        // Lowered before the record is written, so the live count is already right when the
        // destruction shows up in the log.
        mControl.mLiveProcessors.fetch_sub(1);
        Record(kCallProcessorDestroyed);
    }

    const ProcessorInfo* GetInfo() override { return &mInfo; }

    bool Process(ProcessData_V3* ioData) override
    {
        // Logged before the null check and whatever mLogBlockCalls says; a null record appears
        // with 0 samples.
        Record(kCallProcessV1, 0, 0.f, ioData ? ioData->mNumSamples : 0);
        if (!ioData)
            return false;
        // A version-1 processor finds its changes in the record.
        for (std::uint32_t i = 0; ioData->mParamChanges && i < ioData->mNumParamChanges; ++i)
            SetParameter(ioData->mParamChanges[i].mId, ioData->mParamChanges[i].mValue);
        for (std::uint32_t i = 0; ioData->mMidiEvents && i < ioData->mNumMidiEvents; ++i)
            Record(kCallProcessMidiEvent, ioData->mMidiEvents[i].mStatus, 0.f, ioData->mMidiEvents[i].mSampleOffset);
        return Compute(*ioData);
    }

    bool SetUpProcessing(const float* inSampleRate) override
    {
        Record(kCallSetUpProcessing, 0, inSampleRate ? *inSampleRate : 0.f);
        return true;
    }

    bool Init(IProcessorHandler* inHandler) override
    {
        Record(kCallInit);
        // Thrown before the handler and the parameter count are set. A false mInitResult, in
        // contrast, is returned with both already in place.
        if (mControl.mThrow & kThrowOnInit)
            throw std::runtime_error("fake Init failure");
        mHandler = inHandler;
        mInfo.mParameterNumber = GetParameterCount();
        return mControl.mInitResult;
    }

    bool Terminate() override
    {
        Record(kCallTerminate);
        return true;
    }
    bool SetState(const void*) override { return true; }
    bool GetState(void*) override { return true; }

    bool GetParameter(std::uint32_t inId, float* outValue) override
    {
        // The text parameter has no float value, so its id is refused like an id out of range.
        if (inId < kFirstParamId || inId >= kFirstParamId + kParameterCount || inId == kTextId)
            return false;
        // A null outValue is accepted and turns the call into a mere check that the id exists.
        if (outValue)
            *outValue = mControl.mParams[inId - kFirstParamId].load();
        return true;
    }

    bool SetParameter(std::uint32_t inId, float inValue) override
    {
        // Logged before the id is checked, so refused ids appear in the log too. Calls that come
        // with each block are logged on request only, as they would soon use up the kMaxCalls
        // records.
        if (mControl.mLogBlockCalls)
            Record(kCallSetParameter, inId, inValue);
        if (inId < kFirstParamId || inId >= kFirstParamId + kParameterCount || inId == kTextId)
            return false;
        mControl.mParams[inId - kFirstParamId].store(inValue);
        return true;
    }

    bool GetParameterData(std::uint32_t, void*, std::uint32_t&) override { return false; }

    bool SetParameterData(std::uint32_t inId, const void* inData, const std::uint32_t& inSize) override
    {
        Record(kCallSetParameterData, inId, 0.f, inSize);
        if (mControl.mThrow & kThrowOnSetParameterData)
            throw std::runtime_error("fake SetParameterData failure");
        if (inId != kTextId || !inData)
            return false;
        // Cleared first so that a short text leaves no tail of a longer earlier one. Data beyond
        // kTextSize is cut off and still reported as accepted.
        std::memset(mControl.mLastData, 0, sizeof(mControl.mLastData));
        std::memcpy(mControl.mLastData, inData, inSize < kTextSize ? inSize : kTextSize);
        return true;
    }

    bool GetParameterInfo(std::uint32_t inId, ParamInfo* outInfo) override
    {
        static const char* const kNames[kParameterCount] = {"Gain", "Offset", "Meter", "Text"};
        if (!outInfo || inId < kFirstParamId || inId >= kFirstParamId + kParameterCount)
            return false;
        std::snprintf(outInfo->mName, sizeof(outInfo->mName), "%s", kNames[inId - kFirstParamId]);
        // Only the data parameter sets its type and size; for the others these fields keep what
        // the caller put there.
        if (inId == kTextId)
        {
            outInfo->mType = ParamInfo::kType_Data;
            outInfo->mDataSize = kTextSize;
        }
        return true;
    }

    bool GetParameterInfoByIndex(std::uint32_t inIndex, std::uint32_t* outId, ParamInfo* outInfo) override
    {
        Record(kCallGetParameterInfoByIndex, inIndex);
        if (inIndex >= kParameterCount || !outId)
            return false;
        *outId = kFirstParamId + inIndex;
        return GetParameterInfo(*outId, outInfo);
    }

    std::uint32_t GetInterfaceVersion() override { return 3; }
    std::uint32_t GetParameterCount() override { return kParameterCount; }
    std::uint32_t ReservedQuery1() override { return 0; }

    bool ProcessMidiEvent(const MidiPacket* inEvent) override
    {
        if (mControl.mLogBlockCalls && inEvent)
            Record(kCallProcessMidiEvent, inEvent->mStatus, static_cast<float>(inEvent->mData1), inEvent->mSampleOffset);
        return true;
    }

    bool Reset() override { return true; }
    bool OnTerminate() override { return true; }
    std::uint32_t ReservedQuery2() override { return 0; }

    bool BeginParameterChanges() override
    {
        if (mControl.mLogBlockCalls)
            Record(kCallBeginParameterChanges);
        return true;
    }

    bool EndParameterChanges() override
    {
        if (mControl.mLogBlockCalls)
            Record(kCallEndParameterChanges);
        return true;
    }

    bool GetOutputParameterChanges(ParamChange** outList, std::uint32_t* outCount) override
    {
        // The count is logged before it is reset, so the record shows how many changes this call
        // hands over.
        Record(kCallGetOutputParameterChanges, 0, 0.f, mNumOut);
        if (mNumOut == 0)
            return false;
        *outList = mOut;
        *outCount = mNumOut;
        // The caller gets a pointer into mOut, not a copy. With the count back at 0, the next
        // Compute() that queues a change overwrites the list from its start, so it must be read
        // before then.
        mNumOut = 0;
        return true;
    }

    bool GetOutputParameterData(ParamDataChange** outList, std::uint32_t* outCount) override
    {
        Record(kCallGetOutputParameterData);
        if (!mToolTipPending)
            return false;
        mToolTipPending = false;
        // Points straight at the tooltip bytes in the Control block and passes the whole array as
        // its size, whatever the text's length.
        mOutData = ParamDataChange{kTextId, 0, sizeof(mControl.mToolTip), mControl.mToolTip};
        *outList = &mOutData;
        *outCount = 1;
        return true;
    }

    bool GetOutputMidiEvents(MidiPacket** outList, std::uint32_t* outCount) override
    {
        // Having no events is reported as success with an empty list, whereas the two parameter
        // queries above return false when they have nothing.
        Record(kCallGetOutputMidiEvents);
        *outList = nullptr;
        *outCount = 0;
        return true;
    }

    std::uint32_t GetBlockSize() override
    {
        Record(kCallGetBlockSize);
        return mInfo.mBlockSize;
    }

    bool Process(const ProcessData_V3& inData) override
    {
        if (mControl.mLogBlockCalls)
            Record(kCallProcess, 0, 0.f, inData.mNumSamples);
        return Compute(inData);
    }

    bool GetParameterDisplay(std::uint32_t, std::uint32_t, char*) override { return false; }

private:
    // Shared by both Process() overloads, so they give the same audio for the same input.
    bool Compute(const ProcessData_V3& inData)
    {
        // Thrown before anything is changed: a failed block is not counted and triggers no
        // scripted output.
        if (mControl.mThrow & kThrowOnProcess)
            throw std::runtime_error("fake Process failure");
        mControl.mLastTimeInfo = inData.mTimeInfo;
        mControl.mLastTimeInfoV3 = inData.mTimeInfoV3;
        mControl.mLastMusicalPosition = inData.mMusicalPosition;
        mControl.mLastNumInputs = inData.mNumInputs;
        mControl.mLastNumOutputs = inData.mNumOutputs;

        const float gain = mControl.mParams[0].load();
        const float offset = mControl.mParams[1].load();
        const std::uint32_t n = inData.mNumSamples;
        float peak = 0.f;
        for (std::uint32_t channel = 0; channel < inData.mNumOutputs; ++channel)
        {
            // Output channels without a matching input are computed from silence, so they carry
            // just offset and ramp.
            const float* in = channel < inData.mNumInputs ? inData.mInputs[channel] : nullptr;
            float* out = inData.mOutputs[channel];
            for (std::uint32_t i = 0; i < n; ++i)
            {
                // The ramp restarts with every block and shows where a block begins. With silent
                // input, offset 0, mRamp 1 and 4 samples the output is 0, 0.25, 0.5, 0.75; the
                // same 4 samples processed as two blocks of 2 give 0, 0.5, 0, 0.5.
                out[i] = (in ? in[i] : 0.f) * gain + offset + mControl.mRamp * static_cast<float>(i) / n;
                // Tracks the largest absolute value of channel 0 only: with a peak of 0.2, a
                // sample of -0.5 raises it to 0.5.
                if (channel == 0 && (out[i] > peak || -out[i] > peak))
                    peak = out[i] > 0 ? out[i] : -out[i];
            }
        }
        // This is the "Meter" parameter, so a value the host sets there lasts only until the next
        // block.
        mControl.mParams[2].store(peak);
        if (inData.mNumFeedbacks > 0 && inData.mFeedbacks && inData.mNumOutputs > 0)
            std::memcpy(inData.mFeedbacks[0], inData.mOutputs[0], n * sizeof(float));

        // Read before the increment below, so mAfterBlock 0 means the first block. Changes not yet
        // fetched stay queued across blocks, and once kMaxOut are waiting further ones are
        // dropped.
        const std::uint32_t block = mControl.mBlocks.load();
        for (std::uint32_t i = 0; i < mControl.mNumScripted; ++i)
            if (mControl.mScripted[i].mAfterBlock == block && mNumOut < kMaxOut)
                mOut[mNumOut++] = ParamChange{mControl.mScripted[i].mId, 0, mControl.mScripted[i].mValue};
        // Compared as signed 64-bit numbers, so a negative setting matches no block and the
        // tooltip is never sent.
        if (mControl.mToolTipAfterBlock == static_cast<std::int64_t>(block))
            mToolTipPending = true;
        mControl.mBlocks.fetch_add(1);
        return true;
    }

    static constexpr std::uint32_t kMaxOut = 64;
    Control& mControl;
    ParamChange mOut[kMaxOut] = {};
    std::uint32_t mNumOut = 0;
    ParamDataChange mOutData{};
    bool mToolTipPending = false;
};

class FakeFactory final : public IProcessorFactory
{
public:
    FakeFactory()
    {
        std::snprintf(mVersion, sizeof(mVersion), "%s", "0.1");
        std::snprintf(mVendor, sizeof(mVendor), "%s", "Tests");
        std::snprintf(mName, sizeof(mName), "%s", "Fake");
        Record(kCallFactoryCreated);
    }
    ~FakeFactory() override { Record(kCallFactoryDestroyed); }

    // The attempt is logged before either exception, so failed creations are visible as well. The
    // factory keeps no pointer to the new processor; deleting it is left to the caller.
    IProcessor_V3* CreateProcessor() override
    {
        Record(kCallCreateProcessor);
        Control* control = FindControl();
        if (!control)
            throw std::runtime_error("no control block");
        if (control->mThrow & kThrowOnCreate)
            throw std::runtime_error("fake CreateProcessor failure");
        return new FakeProcessor(*control);
    }
};

} // namespace

// C linkage gives the entry point an unmangled name that a host can look up in the loaded library.
// Each call creates a separate factory that the caller has to delete.
extern "C" CORVANE_PROCESSOR_API IProcessorFactory* GetProcessorFactory() { return new FakeFactory; }
