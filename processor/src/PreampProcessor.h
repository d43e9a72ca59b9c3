/*
 * Loads a DSP engine from a dynamic library during construction, then drives it block by block: a
 * block is checked, run through the engine, metered, and its clip changes are queued. Parameter
 * writes are mirrored to the linked channel where needed and forwarded to the engine. Changes the
 * processor makes itself collect in one fixed-size queue, which refuses new entries when full
 * until GetOutputParameterChanges empties it. Meter readings, clip flags and the bypass state are
 * atomics; the queue, the tooltip and the link and preset flags are plain members, so calls that
 * touch them must not overlap.
 */
#pragma once

#include "platform/DynamicLibrary.h"
#include "processor/include/ProcessorInterface.h"
#include "processor/src/EngineLibraryPath.h"
#include "processor/src/LoggerReference.h"
#include "processor/src/ParameterText.h"
#include "processor/src/dsp/VuMeter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace Corvane {
namespace Processor {

// A two-channel preamp processor over a DSP engine loaded at run time. Engine parameters keep
// their ids (0 to kNumEngineParameters - 1); the processor's own parameters follow them.
template <class TEngine, uint32_t kNumEngineParameters, uint32_t kStereoLinkId, uint32_t kStereoModeId,
          uint32_t kUnlinkedId, uint32_t kAlwaysLinkedId, uint32_t kFirstLinkedId, uint32_t kLastLinkedId,
          unsigned long kOutputQueueSize>
class PreampProcessor : public IProcessor_V3
{
public:
    // The code does arithmetic on these ids (inId - kVuMeter1Id, kClip1Id + channel), so each
    // channel pair must stay adjacent. The last entry doubles as the count and as the first id of
    // a derived class. Adding an id therefore also shifts the derived ids, and with them any fixed
    // distance from those ids back to engine ids.
    enum ParameterId : uint32_t
    {
        kVuMeter1Id = kNumEngineParameters,
        kVuMeter2Id,
        kVuCalibrationId,
        kClip1Id,
        kClip2Id,
        kToolTipUpdateId,
        kToolTipTextId,
        kBypassId,
        kPresetLoadingId,
        kNumPreampParameters
    };

    // Both the largest block AcceptBlock lets through and the length of the mid, side and silence
    // buffers, so the two limits cannot drift apart.
    static constexpr uint32_t kBlockSize = 32;
    static constexpr uint32_t kNumChannels = 2;
    static constexpr uint32_t kToolTipSize = 256;
    static constexpr uint32_t kEmptyId = 0xFFFFFFFFu;

    PreampProcessor(const char* inEngineFileName, const char* inEngineFactorySymbol)
    {
        mInfo = ProcessorInfo{0, kNumChannels, kNumChannels, 0, kBlockSize, 3};
        mHandler = nullptr;
        std::fill(std::begin(mOutputParamChanges), std::end(mOutputParamChanges), ParamChange{kEmptyId, 0, 0.f});
        mOutputDataChange = ParamDataChange{kEmptyId, 0, 0, nullptr};

        LoadEngine(inEngineFileName, inEngineFactorySymbol);
        mEngine.reset(mEngineFactory());
        // Later methods use mEngine without a null check; throwing here is what lets them.
        if (!mEngine)
            throw std::runtime_error(std::string("Failed to create the engine from: ") + inEngineFileName);

        mEngine->resetParameters();
        mEngine->setSampleRate(static_cast<int>(kDefaultSampleRate));
        for (dsp::VuMeter& meter : mVuMeters)
            meter.SetSampleRate(kDefaultSampleRate);
    }

    ~PreampProcessor() override = default;

    // --- IProcessor
    const ProcessorInfo* GetInfo() override { return &mInfo; }

    // Blocks are handled by the overload that takes a reference; this one refuses every call.
    bool Process(ProcessData_V3*) override { return false; }

    bool SetUpProcessing(const float* inSampleRate) override
    {
        // Rates that are not positive, or too large for the engine's integer rate, change nothing.
        if (inSampleRate && *inSampleRate > 0.f && *inSampleRate < kLargestSampleRate)
        {
            // The range check above keeps this conversion defined, since a float of 2^31 or more
            // does not fit an int, and NaN fails both comparisons. The engine gets the rate
            // without its fraction, while the meters take the float as given.
            mEngine->setSampleRate(static_cast<int>(*inSampleRate));
            // The meters keep their 300 ms ballistics at every rate.
            for (dsp::VuMeter& meter : mVuMeters)
                meter.SetSampleRate(*inSampleRate);
        }
        return true;
    }

    bool Init(IProcessorHandler* inHandler) override
    {
        mHandler = inHandler;
        // Asked here and not in the constructor, where the virtual call would not yet reach a
        // derived class and would leave its extra parameters out of the count.
        mInfo.mParameterNumber = GetParameterCount();
        return Reset();
    }

    bool Terminate() override { return OnTerminate(); }
    bool SetState(const void*) override { return true; }
    bool GetState(void*) override { return true; }

    bool GetParameter(uint32_t inId, float* outValue) override
    {
        float value = 0.f;
        // Known means only that the id is in range. An id without a branch below, such as the
        // meter calibration or a derived class's own parameter, reads as 0 and still returns true.
        bool known = inId < GetParameterCount();
        if (inId < kNumEngineParameters)
            value = mEngine->getParameter(static_cast<int>(inId));
        else if (inId == kVuMeter1Id || inId == kVuMeter2Id)
            value = mVuReadings[inId - kVuMeter1Id].load(std::memory_order_relaxed);
        else if (inId == kClip1Id || inId == kClip2Id)
            value = mClip[inId - kClip1Id].load(std::memory_order_relaxed);
        else if (inId == kBypassId)
            value = mEngineOn.load(std::memory_order_relaxed) ? 0.f : 1.f;
        if (outValue)
            *outValue = value;
        return known;
    }

    // Mirrors to the partner channel first, then applies the value itself. A false result means
    // either an unknown id, where nothing changed, or a report that did not fit in the queue,
    // where the values were still applied.
    bool SetParameter(uint32_t inId, float inValue) override
    {
        if (inId >= GetParameterCount())
            return false;

        bool queued = true;
        if (IsMirrored(inId))
        {
            // Channel 1 parameters have odd ids and channel 2 the even id that follows: 7 pairs
            // with 8, and 8 with 7. SetStereoLink pairs each id with id + 1 starting from
            // kFirstLinkedId, so the two agree only while kFirstLinkedId is odd.
            const uint32_t partner = (inId % 2 == 1) ? inId + 1 : inId - 1;
            queued = MirrorValue(partner, inValue);
        }

        if (inId < kNumEngineParameters && inId != kStereoLinkId && inId != kStereoModeId)
        {
            mEngine->setParameter(static_cast<int>(inId), inValue);
            // Runs after the engine write because it reads the value back from the engine.
            RefreshQueuedReports(inId);
            return queued;
        }
        switch (inId)
        {
        case kStereoLinkId:
            return SetStereoLink(inValue);
        case kStereoModeId:
            // The engine gets the new mode first. Switching the link off through SetParameter then
            // also queues a report, so whoever reads the queue learns that the link was dropped;
            // false here means that report did not fit.
            mEngine->setParameter(static_cast<int>(kStereoModeId), inValue);
            // Mid/side and a channel link exclude each other.
            if (inValue == 1.f)
                return SetParameter(kStereoLinkId, 0.f);
            return true;
        case kVuCalibrationId:
            for (dsp::VuMeter& meter : mVuMeters)
                meter.SetParameter(dsp::VuMeter::kCalibration, inValue);
            return true;
        case kToolTipUpdateId:
            RequestToolTip(inValue);
            return true;
        case kBypassId:
            // The flag is the inverse of the parameter: bypass 0 means the engine runs.
            // GetParameter turns it back.
            mEngineOn.store(inValue == 0.f, std::memory_order_relaxed);
            return true;
        case kPresetLoadingId:
            mPresetLoading = inValue == 1.f;
            return true;
        default:
            return true;
        }
    }

    bool GetParameterData(uint32_t, void*, uint32_t&) override { return false; }

    // Text for the tooltip id is accepted but not stored; the tooltip is only written by
    // WriteToolTip.
    bool SetParameterData(uint32_t inId, const void*, const uint32_t&) override { return inId == kToolTipTextId; }

    bool GetParameterInfo(uint32_t inId, ParamInfo* outInfo) override
    {
        if (!outInfo)
            return false;
        if (inId < kNumEngineParameters)
            mEngine->getParameterName(static_cast<int>(inId), outInfo->mName, sizeof(outInfo->mName));
        else if (inId == kVuMeter1Id || inId == kVuMeter2Id)
            std::snprintf(outInfo->mName, sizeof(outInfo->mName), "Ch.%u: Output Vumeter", inId - kVuMeter1Id + 1);
        else if (inId == kClip1Id || inId == kClip2Id)
            std::snprintf(outInfo->mName, sizeof(outInfo->mName), "Ch.%u: Output Clip", inId - kClip1Id + 1);
        else if (inId == kToolTipTextId)
        {
            // This branch returns early because the shared ending below would mark the parameter
            // as a float.
            std::snprintf(outInfo->mName, sizeof(outInfo->mName), "%s", "ToolTipText");
            outInfo->mType = ParamInfo::kType_Data;
            outInfo->mDataSize = kToolTipSize;
            return true;
        }
        else if (const char* name = FixedName(inId))
            std::snprintf(outInfo->mName, sizeof(outInfo->mName), "%s", name);
        else
            return false;
        outInfo->mType = ParamInfo::kType_Float;
        return true;
    }

    bool GetParameterInfoByIndex(uint32_t inIndex, uint32_t* outId, ParamInfo* outInfo) override
    {
        // Ids run without gaps from 0, so an index is its own id. The virtual count and info calls
        // let a derived class's parameters be listed as well.
        if (inIndex >= GetParameterCount() || !outId || !outInfo)
            return false;
        *outId = inIndex;
        GetParameterInfo(inIndex, outInfo);
        return true;
    }

    // --- IProcessor_V2
    uint32_t GetInterfaceVersion() override { return 3; }
    uint32_t GetParameterCount() override { return kNumPreampParameters; }
    uint32_t ReservedQuery1() override { return 0; }
    bool ProcessMidiEvent(const MidiPacket*) override { return true; }

    // Init ends with this call, so a second Init also resets the engine's parameters. The report
    // queue, clip flags and the link, bypass and preset flags keep their state.
    bool Reset() override
    {
        for (dsp::VuMeter& meter : mVuMeters)
            meter.Reset();
        mEngine->resetParameters();
        return true;
    }

    bool OnTerminate() override { return true; }
    uint32_t ReservedQuery2() override { return 0; }
    bool BeginParameterChanges() override { return true; }
    bool EndParameterChanges() override { return true; }

    // Hands out the member array itself, not a copy, and empties the queue at once, even when both
    // pointers are null. The entries must be read before the next SetParameter or Process call,
    // which may overwrite them from the start.
    bool GetOutputParameterChanges(ParamChange** outList, uint32_t* outCount) override
    {
        const uint32_t count = static_cast<uint32_t>(mNumOutputParamChanges);
        if (outList)
            *outList = count > 0 ? mOutputParamChanges : nullptr;
        if (outCount)
            *outCount = count;
        mNumOutputParamChanges = 0;
        return count > 0;
    }

    // Holds at most one tooltip: a second request before this call replaces the first. The entry
    // points at mToolTipText, which the next WriteToolTip clears.
    bool GetOutputParameterData(ParamDataChange** outList, uint32_t* outCount) override
    {
        if (!mToolTipPending)
            return false;
        mOutputDataChange = ParamDataChange{kToolTipTextId, 0, kToolTipSize, mToolTipText};
        mToolTipPending = false;
        if (outList)
            *outList = &mOutputDataChange;
        if (outCount)
            *outCount = 1;
        return true;
    }

    bool GetOutputMidiEvents(MidiPacket** outList, uint32_t* outCount) override
    {
        if (outList)
            *outList = nullptr;
        if (outCount)
            *outCount = 0;
        return true;
    }

    // --- IProcessor_V3
    uint32_t GetBlockSize() override { return mInfo.mBlockSize; }

    bool Process(const ProcessData_V3& inData) override
    {
        // A block without inputs is turned down before AcceptBlock, so it is neither logged nor
        // counted in a run of refused blocks.
        if (inData.mNumInputs == 0)
            return false;
        if (!AcceptBlock(inData))
            return false;
        const uint32_t numChannels = inData.mNumInputs;
        const uint32_t numSamples = inData.mNumSamples;
        if (numSamples == 0)
            return true;

        if (!mEngineOn.load(std::memory_order_relaxed))
            return ProcessBypassed(inData);

        mEngine->process(inData.mInputs, inData.mOutputs, static_cast<int>(numChannels), static_cast<int>(numSamples));
        // Both clip flags are refreshed even for a mono block, from the engine's meters 0 and 1.
        for (uint32_t channel = 0; channel < kNumChannels; ++channel)
            mClip[channel].store(mEngine->getMeter(static_cast<int>(channel)) > kClipMeterThreshold ? 1.f : 0.f,
                                 std::memory_order_relaxed);

        // With one channel only the first meter advances; the second keeps its last reading.
        if (numChannels == 1)
        {
            Meter(0, inData.mOutputs[0], inData);
        }
        else if (mEngine->getParameter(static_cast<int>(kStereoModeId)) == 1.f)
        {
            const float* left = inData.mOutputs[0];
            const float* right = inData.mOutputs[1];
            for (uint32_t i = 0; i < numSamples; ++i)
            {
                // These signals feed the meters only; the output stays left and right. Only the
                // mid is halved: left 0.8 and right 0.4 give mid 0.6 and side 0.4. The block limit
                // in AcceptBlock keeps i inside both buffers.
                mMidBuffer[i] = (left[i] + right[i]) * 0.5f;
                mSideBuffer[i] = left[i] - right[i];
            }
            Meter(0, mMidBuffer, inData);
            Meter(1, mSideBuffer, inData);
        }
        else
        {
            Meter(0, inData.mOutputs[0], inData);
            Meter(1, inData.mOutputs[1], inData);
        }

        // A report that did not fit is kept pending and tried again next block.
        const bool firstQueued = ReportClip(0, false);
        // The second channel is not tried once the first found the queue full. Its flag still
        // differs from mLastClip if it changed, so the next block reports it.
        const bool secondQueued = firstQueued && ReportClip(1, false);
        // A false result at this point concerns the reports alone; the audio has been rendered and
        // the meters updated.
        return firstQueued && secondQueued;
    }

    bool GetParameterDisplay(uint32_t inId, uint32_t inSize, char* outText) override
    {
        // Only engine parameters have a display text here; a derived class has to answer for its
        // own ids before calling this.
        if (inId >= kNumEngineParameters || !outText || inSize == 0)
            return false;
        char engineText[kToolTipSize] = {};
        mEngine->getParameterDisplay(static_cast<int>(inId), engineText, sizeof(engineText));
        // Switch texts belong to the plug-in's own item lists.
        if (engineText[0] != '\0')
        {
            // The call succeeds with an empty text, which tells the caller that the engine has a
            // text of its own for this value. Only parameters without one go on to be formatted as
            // number and unit.
            outText[0] = '\0';
            return true;
        }
        char unit[kUnitSize] = {};
        mEngine->getParameterUnit(static_cast<int>(inId), unit, sizeof(unit));
        FormatPlainValueText(mEngine->getParameterPlainValue(static_cast<int>(inId)), unit, outText, inSize);
        return true;
    }

protected:
    static constexpr float kDefaultSampleRate = 44100.f;
    static constexpr float kLargestSampleRate = 2147483520.f; // largest float below 2^31
    static constexpr float kClipMeterThreshold = 0.8f;
    static constexpr uint32_t kUnitSize = 32;

    // Mirrors the partner of a linked channel parameter and reports it; false when the report
    // did not fit in the queue.
    bool MirrorValue(uint32_t inPartner, float inValue)
    {
        // Writes straight to the engine because going through SetParameter would mirror the value
        // back to the first channel and never end. The value is then read back, so the report
        // carries what the engine holds, not what was asked for.
        mEngine->setParameter(static_cast<int>(inPartner), inValue);
        float readBack = 0.f;
        GetParameter(inPartner, &readBack);
        return QueueChange(inPartner, readBack);
    }

    // A partner mirrored earlier in this period and then set itself (both channels' values in one
    // block) is reported with the value it ends with: the report must not undo the later change.
    void RefreshQueuedReports(uint32_t inId)
    {
        // With 7 and 8 linked and an engine that keeps values as given, setting 7 to 0.3 queues 8
        // = 0.3. Setting 8 to 0.6 then queues 7 = 0.6 and changes the waiting report for 8 to 0.6.
        // Without this step the queue would still carry 0.3 for 8.
        float value = 0.f;
        GetParameter(inId, &value);
        // The scan does not stop at the first match, since QueueChange does not merge entries and
        // an id can be queued more than once.
        for (uint64_t i = 0; i < mNumOutputParamChanges; ++i)
            if (mOutputParamChanges[i].mId == inId)
                mOutputParamChanges[i].mValue = value;
    }

    bool QueueChange(uint32_t inId, float inValue)
    {
        // A full queue drops the new entry and keeps the old ones; callers pass the false result
        // on or retry.
        if (mNumOutputParamChanges >= kOutputQueueSize)
            return false;
        mOutputParamChanges[mNumOutputParamChanges++] = ParamChange{inId, 0, inValue};
        return true;
    }

    // The generic tooltip rule: ids that are not whole parameter ids of the generic processor
    // (negative, too large, not a number) are ignored.
    void RequestToolTip(float inValue)
    {
        // Written as a negated range so that NaN, which fails every comparison, is rejected too.
        // It also keeps the conversion to an unsigned id in range.
        if (!(inValue >= 0.f && inValue < static_cast<float>(kNumPreampParameters)))
            return;
        WriteToolTip(static_cast<uint32_t>(inValue));
    }

    // Fills the tooltip with the display text of a parameter and marks it for sending.
    bool WriteToolTip(uint32_t inId)
    {
        mToolTipPending = true;
        // All 256 bytes are reported as the data size, so the whole buffer is cleared to keep the
        // tail of a longer earlier text from being sent along.
        std::memset(mToolTipText, 0, sizeof(mToolTipText));
        // This virtual call reaches a derived class's display text. When it fails, the cleared
        // text stays marked for sending.
        return GetParameterDisplay(inId, kToolTipSize, mToolTipText);
    }

private:
    bool IsMirrored(uint32_t inId) const
    {
        // The unlinked pair is excluded by both of its ids. While a preset loads, only a write to
        // kAlwaysLinkedId itself, the channel 1 side, is still mirrored, so the preset can set the
        // other pairs to different values.
        return inId >= kFirstLinkedId && inId <= kLastLinkedId && mStereoLink && inId != kUnlinkedId &&
               inId != kUnlinkedId + 1 && (!mPresetLoading || inId == kAlwaysLinkedId);
    }

    bool SetStereoLink(float inValue)
    {
        // The flag changes even while a preset loads; only the copying of values is skipped then.
        mStereoLink = inValue > 0.5f;
        bool queued = QueueChange(kStereoLinkId, inValue);
        if (!mStereoLink || mPresetLoading)
            return queued;
        // Channel 2 takes channel 1's values; the always-linked pair goes last.
        for (uint32_t id = kFirstLinkedId; id < kLastLinkedId; id += 2)
        {
            if (id == kAlwaysLinkedId || id == kUnlinkedId)
                continue;
            // MirrorValue stands to the left of && so that it runs for every pair. The other way
            // round, one full queue would stop the remaining values from being copied to channel
            // 2.
            queued = MirrorValue(id + 1, mEngine->getParameter(static_cast<int>(id))) && queued;
        }
        return MirrorValue(kAlwaysLinkedId + 1, mEngine->getParameter(static_cast<int>(kAlwaysLinkedId))) && queued;
    }

    static const char* FixedName(uint32_t inId)
    {
        switch (inId)
        {
        case kVuCalibrationId: return "Vumeter Calibration";
        case kToolTipUpdateId: return "ToolTipUpdate";
        case kBypassId: return "Bypass";
        case kPresetLoadingId: return "PresetLoading";
        default: return nullptr;
        }
    }

    // Refuses what the engine and the scratch buffers cannot take, or outputs the caller did not
    // provide. Logged through the handler once per run of refused blocks.
    bool AcceptBlock(const ProcessData_V3& inData)
    {
        // An empty reason means the block is accepted. The order of the checks matters:
        // HasChannels reads as many output pointers as there are inputs, so the output count has
        // to be checked before it.
        char reason[160];
        reason[0] = '\0';
        if (inData.mNumSamples > kBlockSize)
            std::snprintf(reason, sizeof(reason), "[Processor] Block refused: %u samples, at most %u",
                          inData.mNumSamples, kBlockSize);
        else if (inData.mNumInputs > kNumChannels)
            std::snprintf(reason, sizeof(reason), "[Processor] Block refused: %u input channels, at most %u",
                          inData.mNumInputs, kNumChannels);
        else if (inData.mNumOutputs < inData.mNumInputs)
            std::snprintf(reason, sizeof(reason), "[Processor] Block refused: %u output channels for %u input channels",
                          inData.mNumOutputs, inData.mNumInputs);
        else if (!HasChannels(inData))
            std::snprintf(reason, sizeof(reason), "[Processor] Block refused: missing channel buffers");

        if (reason[0] == '\0')
        {
            // An accepted block ends the run, so the next refusal is logged again.
            mBlockRefused = false;
            return true;
        }
        if (!mBlockRefused && mHandler)
            mHandler->Log(reason, kLogLevelError);
        // Set even when there is no handler yet, so a handler that arrives in the middle of a run
        // is not told about that run.
        mBlockRefused = true;
        return false;
    }

    static bool HasChannels(const ProcessData_V3& inData)
    {
        if (!inData.mInputs || !inData.mOutputs)
            return false;
        for (uint32_t channel = 0; channel < inData.mNumInputs; ++channel)
            if (!inData.mInputs[channel] || !inData.mOutputs[channel])
                return false;
        return true;
    }

    bool ProcessBypassed(const ProcessData_V3& inData)
    {
        // memmove allows for input and output buffers that overlap or are the same.
        for (uint32_t channel = 0; channel < inData.mNumInputs; ++channel)
            std::memmove(inData.mOutputs[channel], inData.mInputs[channel], inData.mNumSamples * sizeof(float));

        // Read before the flags are cleared below. If either channel was clipping, a 0 is queued
        // for both; once that is reported, further bypassed blocks queue nothing.
        const bool clipping =
            mClip[0].load(std::memory_order_relaxed) != 0.f || mClip[1].load(std::memory_order_relaxed) != 0.f;
        for (std::atomic<float>& clip : mClip)
            clip.store(0.f, std::memory_order_relaxed);
        ReportClip(0, clipping);
        ReportClip(1, clipping);

        // Feeding silence keeps the meters running while bypassed, so their readings are updated
        // instead of freezing at the last level.
        Meter(0, mSilence, inData);
        Meter(1, mSilence, inData);
        return true;
    }

    // Queues the clip value of a channel when it differs from the last one reported (or when
    // forced); the last-reported value only moves when the report was queued.
    bool ReportClip(uint32_t inChannel, bool inForce)
    {
        const float clip = mClip[inChannel].load(std::memory_order_relaxed);
        // Only transitions are queued: flags of 0, 1, 1, 0 over four blocks give two reports, the
        // 1 and the final 0.
        if (!inForce && clip == mLastClip[inChannel])
            return true;
        if (!QueueChange(kClip1Id + inChannel, clip))
            return false;
        mLastClip[inChannel] = clip;
        return true;
    }

    void Meter(uint32_t inMeter, const float* inSignal, const ProcessData_V3& inData)
    {
        // The cast is needed because the meter's input type is not const. The meter must not write
        // through it, as the signal may be the block's output or the shared mSilence buffer.
        float* channels[1] = {const_cast<float*>(inSignal)};
        dsp::ModuleProcessData data;
        data.mInputs = channels;
        data.mNumInputs = 1;
        data.mNumSamples = inData.mNumSamples;
        data.mTempo = inData.mTimeInfo.mTempo;
        data.mPlaying = inData.mTimeInfo.mPlaying != 0;
        dsp::VuMeter& meter = mVuMeters[inMeter];
        meter.Process(data);
        mVuReadings[inMeter].store(meter.GetParameter(dsp::VuMeter::kOutput), std::memory_order_relaxed);
    }

    void LoadEngine(const char* inFileName, const char* inFactorySymbol)
    {
        // Throws by itself when no absolute folder holds the file, so the load below is only tried
        // with a full path.
        const std::string path = EngineLibraryPath(inFileName);
        if (!mEngineLibrary.Load(path.c_str(), false))
            throw std::runtime_error("Failed to LoadLibrary from: " + path);
        mEngineFactory = mEngineLibrary.template GetFunction<TEngine>(inFactorySymbol, true);
        if (!mEngineFactory)
            throw std::runtime_error(std::string("Failed to load Factory: ") + inFactorySymbol + ", from " +
                                     inFileName);
    }

    static constexpr int kLogLevelError = 2;

protected:
    // Declared first so the logger outlives everything below.
    LoggerReference mLoggerReference;
    // Destroyed in reverse order: the engine goes before the library that holds its code closes.
    WrapperLib::DynamicLibrary mEngineLibrary;
    // Calls code inside mEngineLibrary, so it must stay declared after it.
    std::function<TEngine*()> mEngineFactory;
    std::unique_ptr<TEngine> mEngine;

    std::atomic<bool> mEngineOn{true};
    bool mStereoLink = false;
    bool mToolTipPending = false;
    bool mPresetLoading = false;
    char mToolTipText[kToolTipSize] = {};
    bool mBlockRefused = false;

    // Only the first mNumOutputParamChanges entries are current; what lies behind them is left
    // over from earlier use.
    ParamChange mOutputParamChanges[kOutputQueueSize];
    uint64_t mNumOutputParamChanges = 0;
    ParamDataChange mOutputDataChange{};
    dsp::VuMeter mVuMeters[kNumChannels];
    // Read by the plug-in's value pump on its own thread while the audio thread writes them.
    std::atomic<float> mVuReadings[kNumChannels] = {};
    float mMidBuffer[kBlockSize] = {};
    float mSideBuffer[kBlockSize] = {};
    // Stays all zero: it is only read, as the meter input during bypass.
    float mSilence[kBlockSize] = {};
    std::atomic<float> mClip[kNumChannels] = {};
    // Last clip values that were actually queued, compared with mClip to find changes.
    float mLastClip[kNumChannels] = {};
};

} // namespace Processor
} // namespace Corvane
