/*
 * Runs one host call through the processors of all slots and sums their audio into the host's
 * outputs. Process cuts oversized calls into parts; ProcessPart then builds a record per slot,
 * lets the handler process it under its try-locked mutex and collects what the processor reported.
 * Slot 0 writes straight into the host buffers, so it must run first; further slots render into
 * scratch buffers that are added on top. SetUpProcessing has to size those buffers beforehand,
 * since processing only uses what is there. Start and stop requests travel through atomics, to be
 * picked up by ApplyProcessingChange.
 */
#include "wrapperlib/src/CorvaneProcessor/PlugInsMixer.h"

#include "wrapperlib/src/CorvaneProcessor/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessDataManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Corvane {
namespace WrapperLib {

namespace {

// Accepts a null channel table and null channels, and writes nothing for zero samples.
void ClearChannels(float* const* inChannels, std::uint32_t inNumChannels, std::uint32_t inNumSamples)
{
    for (std::uint32_t channel = 0; inChannels && channel < inNumChannels; ++channel)
        if (inChannels[channel])
            std::fill(inChannels[channel], inChannels[channel] + inNumSamples, 0.f);
}

} // namespace

PlugInsMixer::PlugInsMixer(PlugInsManager& inPlugIns, ProcessDataManager& inData)
    : mPlugIns(inPlugIns), mData(inData), mSplitter(kMaxBlockSize, kMaxChannels, ProcessDataManager::kMaxParamChangesPerCall,
                ProcessDataManager::kMaxMidiEventsPerCall)
{
}

bool PlugInsMixer::SetUpProcessing(float inSampleRate)
{
    mSetUpSampleRate.store(inSampleRate, std::memory_order_relaxed);
    bool allSetUp = true;
    std::uint32_t maxInputs = 0;
    std::uint32_t maxOutputs = 0;
    std::uint32_t slotsWithProcessor = 0;
    for (std::uint32_t slot = 0; slot < PlugInsManager::kSlotCount; ++slot)
    {
        PlugInHandler* handler = mPlugIns.GetSlotHandler(slot);
        if (!handler || !handler->IsLoaded())
            continue;
        ++slotsWithProcessor;
        // The call stands left of the && so that every loaded handler is set up even after an
        // earlier one failed.
        allSetUp = handler->SetUpProcessing(inSampleRate) && allSetUp;
        maxInputs = std::max(maxInputs, handler->GetInfo().mNumInputs);
        maxOutputs = std::max(maxOutputs, handler->GetInfo().mNumOutputs);
    }
    mData.SetSampleRate(inSampleRate);
    mSplitter.Allocate();

    // A single processor reads the host inputs and writes the host outputs directly, so both
    // buffer sets shrink to nothing.
    if (slotsWithProcessor < 2)
        maxInputs = maxOutputs = 0;
    mInputCopyStorage.assign(static_cast<std::size_t>(maxInputs) * kMaxBlockSize, 0.f);
    mInputCopy.resize(maxInputs);
    // One contiguous store is cut into channels: channel 0 starts at offset 0, channel 1 at
    // kMaxBlockSize. The pointers are rebuilt at each set-up because assign may have moved the
    // storage.
    for (std::uint32_t channel = 0; channel < maxInputs; ++channel)
        mInputCopy[channel] = mInputCopyStorage.data() + static_cast<std::size_t>(channel) * kMaxBlockSize;
    mScratchStorage.assign(static_cast<std::size_t>(maxOutputs) * kMaxBlockSize, 0.f);
    mScratchOutputs.resize(maxOutputs);
    for (std::uint32_t channel = 0; channel < maxOutputs; ++channel)
        mScratchOutputs[channel] = mScratchStorage.data() + static_cast<std::size_t>(channel) * kMaxBlockSize;
    return allSetUp;
}

void PlugInsMixer::StopProcessing() { mData.StopProcessing(); }

void PlugInsMixer::RequestRestart()
{
    for (std::uint32_t slot = 0; slot < PlugInsManager::kSlotCount; ++slot)
        if (PlugInHandler* handler = mPlugIns.GetSlotHandler(slot))
            handler->RequestRestart();
}

void PlugInsMixer::SetProcessing(bool inProcessing)
{
    if (inProcessing)
        RequestRestart();
    // The wanted state is written before the change flag, whose release pairs with the acquire in
    // ApplyProcessingChange; a reader that sees the flag therefore also sees this state or a newer
    // one.
    mProcessing.store(inProcessing, std::memory_order_relaxed);
    mProcessingChanged.store(true, std::memory_order_release);
}

bool PlugInsMixer::ApplyProcessingChange()
{
    // The exchange consumes the flag, so a change is acted on once. Only the latest state counts:
    // a stop followed by a start before this call is seen as a start and returns false.
    if (!mProcessingChanged.exchange(false, std::memory_order_acquire))
        return false;
    if (mProcessing.load(std::memory_order_relaxed))
        return false;
    StopProcessing();
    return true;
}

void PlugInsMixer::GetBlockPhase(std::uint32_t& outBlockSize, std::uint32_t& outFilled) const
{
    PlugInHandler* handler = mPlugIns.GetSlotHandler(0);
    outBlockSize = handler ? handler->GetBlockSize() : 0;
    outFilled = handler ? handler->GetBlockFillPosition() : 0;
}

std::uint32_t PlugInsMixer::GetLatencySamples() const
{
    PlugInHandler* handler = mPlugIns.GetSlotHandler(0);
    return handler ? handler->GetLatencySamples() : 0;
}

std::uint32_t PlugInsMixer::GetTailSamples() const
{
    const double rate = mSetUpSampleRate.load(std::memory_order_relaxed);
    // Before the first set-up the rate is not positive and the tail is just the latency; rounding
    // up keeps a fraction of a sample from being cut off.
    const double ringing = rate > 0.0 ? std::ceil(kTailSeconds * rate) : 0.0;
    return GetLatencySamples() + static_cast<std::uint32_t>(ringing);
}

void PlugInsMixer::FillTimeInfo(const HostTimeInfo& inHost, Processor::TimeInfo& outInfo,
                                float& outMusicalPosition) const
{
    float sampleRate = static_cast<float>(inHost.mSampleRate);
    // Written as a negated comparison so that NaN is refused along with zero and negative rates.
    // The fallbacks are the set-up rate, then the default, so UpdateCpuLoad never divides by a
    // zero rate.
    if (!(sampleRate > 0.f))
        sampleRate = mSetUpSampleRate.load(std::memory_order_relaxed);
    if (!(sampleRate > 0.f))
        sampleRate = kDefaultSampleRate;
    const bool tempoValid = inHost.mTempoValid && inHost.mTempo > 0.0 && std::isfinite(inHost.mTempo);

    outInfo = Processor::TimeInfo{};
    outInfo.mOffline = inHost.mOffline ? 1 : 0;
    outInfo.mSampleRate = sampleRate;
    outInfo.mTempo = tempoValid ? static_cast<float>(inHost.mTempo) : kDefaultTempo;
    outInfo.mPlaying = inHost.mPlaying ? 1 : 0;
    outMusicalPosition = inHost.mMusicalPositionValid ? static_cast<float>(inHost.mMusicalPosition) : 0.f;
}

PlugInsMixer::EResult PlugInsMixer::Process(const HostProcessData& inHost)
{
    const std::uint32_t parts = mSplitter.SplitCount(inHost);
    if (parts == 1)
        return ProcessPart(inHost);
    // Hosts send more than the core's buffers hold (8192 frames and above): part by part.
    bool failed = false;
    HostProcessData part;
    for (std::uint32_t index = 0; index < parts; ++index)
    {
        mSplitter.MakePart(inHost, index, part);
        // ProcessPart stands before the || so that later parts still run: if the second of three
        // parts fails, the third is processed and the whole call reports kFailed.
        failed = ProcessPart(part) == EResult::kFailed || failed;
    }
    return failed ? EResult::kFailed : EResult::kProcessed;
}

PlugInsMixer::EResult PlugInsMixer::ProcessPart(const HostProcessData& inHost)
{
    const std::uint32_t numSamples = inHost.mNumSamples;
    // A call without frames but with parameter changes or MIDI events goes on, so that these still
    // reach the processors.
    if (numSamples == 0 && inHost.mNumParamChanges == 0 && inHost.mNumMidiEvents == 0)
        return EResult::kEmpty;

    const auto start = std::chrono::steady_clock::now();

    // With further slots, every slot reads the host input as it came in.
    std::uint32_t slotsWithProcessor = 0;
    for (std::uint32_t slot = 0; slot < PlugInsManager::kSlotCount; ++slot)
        if (mPlugIns.GetSlotHandler(slot))
            ++slotsWithProcessor;
    const float* const* inputs = inHost.mInputs;
    // Hosts may pass the same buffers for input and output, in which case slot 0 would overwrite
    // what the later slots have yet to read. Null input channels become silence in the copy.
    if (slotsWithProcessor > 1 && inHost.mInputs && inHost.mNumInputs <= mInputCopy.size())
    {
        for (std::uint32_t channel = 0; channel < inHost.mNumInputs; ++channel)
        {
            const float* source = inHost.mInputs[channel];
            float* target = mInputCopy[channel];
            if (source)
                std::copy(source, source + numSamples, target);
            else
                std::fill(target, target + numSamples, 0.f);
        }
        inputs = mInputCopy.data();
    }

    Processor::TimeInfo timeInfo;
    float musicalPosition = 0.f;
    FillTimeInfo(inHost.mTimeInfo, timeInfo, musicalPosition);

    bool failed = false;
    for (std::uint32_t slot = 0; slot < PlugInsManager::kSlotCount; ++slot)
    {
        PlugInHandler* handler = mPlugIns.GetSlotHandler(slot);
        if (!handler)
        {
            if (slot == 0)
                ClearChannels(inHost.mOutputs, inHost.mNumOutputs, numSamples);
            continue;
        }
        // Lives until the end of this iteration, so the handler stays locked while CollectOutputs
        // reads the output lists that ProcessLocked pointed the record at.
        PlugInHandler::AudioScope scope(*handler);
        if (!scope.CanProcess())
        {
            // Being terminated or set up: this call is skipped.
            if (slot == 0)
                ClearChannels(inHost.mOutputs, inHost.mNumOutputs, numSamples);
            continue;
        }

        const bool isFirst = slot == 0;
        const std::uint32_t numOutputs =
            isFirst ? inHost.mNumOutputs
                    : std::min<std::uint32_t>(inHost.mNumOutputs, static_cast<std::uint32_t>(mScratchOutputs.size()));
        // A further slot must cover all host outputs or it is left out: with four host outputs and
        // two scratch channels it is not run at all.
        if (!isFirst && numOutputs < inHost.mNumOutputs)
            continue;

        Processor::ProcessData_V3& data = mSlotData[slot];
        // The record is kept between calls, so it is cleared first; otherwise output pointers from
        // the previous call could be collected again.
        data = Processor::ProcessData_V3{};
        data.mTimeInfo = timeInfo;
        data.mTimeInfoV3 = timeInfo;
        data.mMusicalPosition = musicalPosition;
        data.mInputs = const_cast<const float**>(inputs);
        // Without an input table the count is forced to 0, whatever the host announced.
        data.mNumInputs = inputs ? inHost.mNumInputs : 0;
        data.mOutputs = isFirst ? const_cast<float**>(inHost.mOutputs) : mScratchOutputs.data();
        data.mNumOutputs = numOutputs;
        data.mNumSamples = numSamples;
        // ProcessLocked refuses a record whose feedback count differs from the processor's own.
        data.mNumFeedbacks = handler->GetInfo().mNumFeedbacks;

        mData.SetUpCorvaneProcessData(slot, inHost, data);
        mData.ProcessMidiEventInSlots(slot, inHost, data);
        const bool processed = handler->ProcessLocked(data);
        mData.CollectOutputs(slot, data, inHost.mOutputChanges);
        failed = failed || !processed;

        // Adds to what slot 0 left in the host buffers: 0.25 there and 0.5 in scratch give 0.75. A
        // slot that failed contributes nothing.
        if (!isFirst && processed && numSamples > 0)
            for (std::uint32_t channel = 0; channel < numOutputs; ++channel)
                if (inHost.mOutputs[channel])
                    for (std::uint32_t i = 0; i < numSamples; ++i)
                        inHost.mOutputs[channel][i] += mScratchOutputs[channel][i];
    }

    // Without frames there is no playing time to relate the elapsed time to, and the load
    // calculation would divide by zero.
    if (numSamples == 0)
        return EResult::kEmpty;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    UpdateCpuLoad(seconds, numSamples, timeInfo.mSampleRate);
    return failed ? EResult::kFailed : EResult::kProcessed;
}

// Load is the time spent divided by the time the audio lasts: 480 frames at 48000 Hz last 0.01 s,
// so 0.002 s of work is a load of 0.2.
void PlugInsMixer::UpdateCpuLoad(double inSeconds, std::uint32_t inNumSamples, float inSampleRate)
{
    const double duration = static_cast<double>(inNumSamples) / inSampleRate;
    const double load = inSeconds / duration;
    // The weight grows with the block's duration, so the smoothing follows the same time constant
    // for short and long blocks. A block as long as the constant moves the value about 63 % of the
    // way, from 0 to roughly 0.126 for a load of 0.2.
    const double weight = 1.0 - std::exp(-duration / kCpuLoadTimeConstant);
    const double previous = mCpuLoad.load(std::memory_order_relaxed);
    // Separate load and store rather than one atomic update, which relies on a single thread
    // writing the value; other threads may read it at any time.
    mCpuLoad.store(static_cast<float>(previous + weight * (load - previous)), std::memory_order_relaxed);
}

} // namespace WrapperLib
} // namespace Corvane
