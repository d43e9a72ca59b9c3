/*
 * Loads a processor library, creates a processor through its factory, reads its description and
 * runs it in blocks of the size the processor asks for. Load comes first, then SetUpProcessing,
 * then the calls made on the audio thread; Terminate undoes it all. ProcessLocked hands the host's
 * record to the Rebufferizer, which calls back into ProcessBlock, and CollectOutputs then copies
 * the processor's own output lists into storage kept here. One mutex separates the two sides:
 * control calls wait for it, while AudioScope only tries it. Guarded wraps the processing calls,
 * and a false result from it marks the host call as failed.
 */
#include "wrapperlib/src/CorvaneProcessor/PlugInHandler.h"

#include "platform/PlatformPaths.h"
#include "platform/ScopedNoDenormals.h"
#include "wrapperlib/src/Contents/AudioSampleRingBuffer.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

namespace Corvane {
namespace WrapperLib {

namespace {

constexpr const char* kInitCategory = "init";
constexpr const char* kProcessCategory = "process";
constexpr const char* kExternalCategory = "external";
constexpr int kHandlerLevelError = 2;
constexpr int kHandlerLevelWarning = 1;
// A processor that claims more parameters than this is not believed.
constexpr std::uint32_t kMaxParameterCount = 1u << 20;

// The length is bounded by the array, so a text that fills all 256 characters without a terminator
// is still read correctly and gives a string of 256 characters.
std::string FixedText(const char (&inText)[256]) { return std::string(inText, strnlen(inText, sizeof(inText))); }

// Before the processor is asked, a description reads: no name, 0 to 1, continuous, float.
Processor::ParamInfo PrefilledParamInfo()
{
    Processor::ParamInfo info;
    // Clearing the whole record makes the name empty and also covers fields that are not set one
    // by one below.
    std::memset(&info, 0, sizeof(info));
    info.mMin = 0.f;
    info.mMax = 1.f;
    info.mValuesNb = 0;
    info.mReserved = 0;
    info.mType = Processor::ParamInfo::kType_Float;
    info.mDataSize = 0;
    return info;
}

// Builds the name from local time down to the millisecond, padded so that names sort by time: 7 ms
// ends in "-007.bin". Two dumps within the same millisecond get the same name.
std::string DumpFileName()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char name[64];
    std::snprintf(name, sizeof(name), "processor_dump_%04d%02d%02d-%02d%02d%02d-%03d.bin", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));
    return name;
}

} // namespace

PlugInHandler::PlugInHandler() = default;

PlugInHandler::~PlugInHandler() { Terminate(); }

bool PlugInHandler::Load(const std::string& inLibraryPath)
{
    // Must come before the lock: Terminate takes the same mutex, which is not recursive.
    Terminate();

    std::lock_guard<std::mutex> lock(mMutex);
    mAudioStarted.store(false, std::memory_order_release);
    mLibraryPath = inLibraryPath;

    auto library = std::make_unique<DynamicLibrary>();
    if (!library->Load(inLibraryPath.c_str(), false))
    {
        wlog::Log(kInitCategory, kLogError, "[Processor] could not load the processor library ", inLibraryPath, " : ",
                  library->GetLastError());
        return false;
    }
    // Until the library is moved into mLibrary, the local pointer owns it, so the early returns
    // here close it without a call to Unload.
    auto entry = library->GetFunction<Processor::IProcessorFactory>(Processor::kGetProcessorFactorySymbol, false);
    if (!entry)
    {
        wlog::Log(kInitCategory, kLogError, "[Processor] no ", Processor::kGetProcessorFactorySymbol, " in ",
                  inLibraryPath, " : ", library->GetLastError());
        return false;
    }
    // Handed over before the factory function runs, so that from here on each failure can go
    // through Unload, which deletes the objects first and closes the library last. Unload is used
    // rather than Terminate because the mutex is already held.
    mLibrary = std::move(library);

    try
    {
        mFactory = entry();
        if (!mFactory)
        {
            wlog::Log(kInitCategory, kLogError, "[Processor] the library ", inLibraryPath, " gave no processor factory");
            Unload();
            return false;
        }
        mFactoryName = FixedText(mFactory->mName);
        mFactoryVendor = FixedText(mFactory->mVendor);
        mFactoryVersion = FixedText(mFactory->mVersion);
        wlog::Log(kInitCategory, kLogNotice, "[Processor] factory ", mFactoryName, " ", mFactoryVersion, " (",
                  mFactoryVendor, ") from ", inLibraryPath);

        mProcessor = mFactory->CreateProcessor();
        if (!mProcessor)
        {
            wlog::Log(kInitCategory, kLogError, "[Processor] the factory of ", inLibraryPath, " created no processor");
            Unload();
            return false;
        }
        // The processor receives this object as its handler, so Log and DumpData can be called
        // from within Init, before the description has been read.
        if (!mProcessor->Init(this))
        {
            wlog::Log(kInitCategory, kLogError, "[Processor] Init of the processor of ", inLibraryPath, " failed");
            Unload();
            return false;
        }
        if (!ReadProcessorDescription())
        {
            Unload();
            return false;
        }
    }
    catch (const std::exception& e)
    {
        wlog::Log(kInitCategory, kLogError, "[Processor] exception while loading the processor of ", inLibraryPath,
                  " : ", e.what());
        Unload();
        return false;
    }
    catch (...)
    {
        wlog::Log(kInitCategory, kLogError, "[Processor] unknown exception while loading the processor of ",
                  inLibraryPath);
        Unload();
        return false;
    }
    return true;
}

// Settles the interface version first, because the version decides where the block size comes
// from, and only then reads the parameters and sizes the buffers. A false result makes Load unload
// everything, so a half-filled mParameters is never kept.
bool PlugInHandler::ReadProcessorDescription()
{
    const Processor::ProcessorInfo* info = mProcessor->GetInfo();
    if (!info)
    {
        wlog::Log(kInitCategory, kLogError, "[Processor] the processor of ", mLibraryPath, " gave no info record");
        return false;
    }
    mInfo = *info;
    // Version 2 needs both signs: the object must implement IProcessor_V2 and its record must say
    // 2 or more. An object with the interface whose record says 1 is run as version 1, while a
    // record saying 5 is run as version 3.
    mProcessorV2 = dynamic_cast<Processor::IProcessor_V2*>(mProcessor);
    if (!mProcessorV2 || mInfo.mVersion < 2)
    {
        // Only the version-1 record counts.
        mProcessorV2 = nullptr;
        mInterfaceVersion = 1;
        mInfo.mNumFeedbacks = 0;
        mInfo.mBlockSize = 0;
        mInfo.mVersion = 0;
    }
    else
    {
        mInterfaceVersion = mInfo.mVersion >= 3 ? 3 : 2;
    }

    // Checked before the reserve below, so that a nonsensical count cannot cause a huge
    // allocation. The limit itself, 1048576, is still accepted.
    if (mInfo.mParameterNumber > kMaxParameterCount)
    {
        wlog::Log(kInitCategory, kLogError, "[Processor] the processor of ", mLibraryPath, " claims ",
                  mInfo.mParameterNumber, " parameters");
        return false;
    }
    mParameters.clear();
    mParameters.reserve(mInfo.mParameterNumber);
    for (std::uint32_t index = 0; index < mInfo.mParameterNumber; ++index)
    {
        ParameterEntry entry;
        entry.mInfo = PrefilledParamInfo();
        if (!mProcessor->GetParameterInfoByIndex(index, &entry.mId, &entry.mInfo))
        {
            wlog::Log(kInitCategory, kLogError, "[Processor] the description of processor parameter ", index, " of ",
                      mLibraryPath, " could not be read");
            return false;
        }
        // Forces a terminator, because FindParameterByName and others compare the name as a C
        // string.
        entry.mInfo.mName[sizeof(entry.mInfo.mName) - 1] = '\0';
        mParameters.push_back(entry);
    }

    // Version 3 is asked through GetBlockSize, version 2 states the size in its info record, and
    // version 1 has no say and gets the default.
    std::uint32_t blockSize = kDefaultBlockSize;
    if (mInterfaceVersion >= 3)
        blockSize = mProcessor->GetBlockSize();
    else if (mInterfaceVersion == 2)
        blockSize = mInfo.mBlockSize;
    return ConfigureBlocks(blockSize);
}

// Sizes the block buffers for one block size. Configure goes first and can refuse the size, in
// which case the feedback storage stays as it was. Runs at load, and again from SetUpProcessing
// when a version-3 processor reports another size.
bool PlugInHandler::ConfigureBlocks(std::uint32_t inBlockSize)
{
    if (!mRebufferizer.Configure(mInfo.mNumInputs, mInfo.mNumOutputs, inBlockSize))
    {
        wlog::Log(kInitCategory, kLogError, "[Processor] the block size ", inBlockSize, " of the processor of ",
                  mLibraryPath, " is not between 1 and ", Rebufferizer::kMaxBlockSize);
        return false;
    }
    // All feedback channels share one allocation, one after the other: 2 channels of 64 frames
    // take 128 floats, and channel 1 starts at float 64. The channel pointers are rebuilt each
    // time because assign may move the storage.
    mFeedbackStorage.assign(static_cast<std::size_t>(mInfo.mNumFeedbacks) * inBlockSize, 0.f);
    mFeedbackChannels.resize(mInfo.mNumFeedbacks);
    for (std::uint32_t channel = 0; channel < mInfo.mNumFeedbacks; ++channel)
        mFeedbackChannels[channel] = mFeedbackStorage.data() + static_cast<std::size_t>(channel) * inBlockSize;
    // Drops the pointers left from earlier blocks, which may refer to the storage just replaced.
    mBlockData = Processor::ProcessData_V3{};
    mLatencySamples.store(mRebufferizer.GetLatencySamples(), std::memory_order_relaxed);
    return true;
}

// Uses resize and not reserve because CollectOutputs takes size() as the room available. Before
// the first set-up the lists are empty, so output changes and events would be counted as dropped.
// Calling it again keeps the existing storage.
void PlugInHandler::AllocateEventLists()
{
    mRebufferizer.AllocateEventLists();
    mOutParamChanges.resize(kMaxOutputParamChanges);
    mOutDataChanges.resize(kMaxOutputDataChanges);
    mOutDataBytes.resize(kMaxOutputDataBytes);
    mOutMidiEvents.resize(kMaxOutputMidiEvents);
}

bool PlugInHandler::Terminate()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Nothing was loaded, so there is nothing to end. This makes repeated calls harmless, such as
    // Terminate followed by the destructor.
    if (!mLibrary && !mProcessor && !mFactory)
        return false;

    bool terminated = false;
    if (mProcessor)
    {
        // terminated stays false if the processor throws, so an exception and a plain refusal give
        // the same result. The unload below happens in either case.
        Guarded("Terminate", false, [&] { terminated = mProcessor->Terminate(); });
        if (!terminated)
            wlog::Log("exit", kLogError, "[Processor] Terminate of the processor of ", mLibraryPath, " failed");
    }
    Unload();
    mAudioStarted.store(false, std::memory_order_release);
    return terminated;
}

// Returns the object to its unloaded state; the caller holds the mutex. It does not call the
// processor's Terminate. The factory's name, vendor and version and the library path are left as
// they were.
void PlugInHandler::Unload()
{
    // The processor's and the factory's code lives in the library: both go before it closes.
    delete mProcessor;
    mProcessor = nullptr;
    // Only cleared, never deleted: it is a second view of the object mProcessor owned.
    mProcessorV2 = nullptr;
    delete mFactory;
    mFactory = nullptr;
    mLibrary.reset();
    mInterfaceVersion = 0;
    mInfo = Processor::ProcessorInfo{};
    mParameters.clear();
    ResetBlocks();
    mSampleRate = 0.f;
    mRestartRequested.store(false, std::memory_order_relaxed);
    mLatencySamples.store(0, std::memory_order_relaxed);
}

bool PlugInHandler::SetUpProcessing(float inSampleRate)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mProcessor)
        return false;
    bool setUp = false;
    // If the new block size is refused, the early return leaves setUp false and the processor is
    // not set up.
    Guarded("SetUpProcessing", false, [&] {
        if (mInterfaceVersion >= 3)
        {
            const std::uint32_t blockSize = mProcessor->GetBlockSize();
            if (blockSize != mRebufferizer.GetBlockSize() && !ConfigureBlocks(blockSize))
                return;
        }
        // Has to precede ResetBlocks: parameter values still waiting for a block are given to the
        // processor now, instead of being lost with the discarded audio.
        ApplyPendingChanges(false);
        AllocateEventLists();
        ResetBlocks();
        setUp = mProcessor->SetUpProcessing(&inSampleRate);
    });
    // Stored after the call, so this is the value inSampleRate holds once the processor has had
    // its address. RestartLocked uses it later.
    mSampleRate = inSampleRate;
    // The processor was just set up: nothing left to restart.
    mRestartRequested.store(false, std::memory_order_relaxed);
    return setUp;
}

// Gives the waiting parameter values straight to the processor, in order and without their
// offsets, then empties the queue. The queue is emptied even when there is no processor or one of
// the calls throws, so no value is applied twice. inAudioThread only selects how an exception is
// logged.
void PlugInHandler::ApplyPendingChanges(bool inAudioThread)
{
    const std::uint32_t count = mRebufferizer.GetNumPendingChanges();
    const Processor::ParamChange* changes = mRebufferizer.GetPendingChanges();
    if (mProcessor && count > 0)
        Guarded("SetParameter", inAudioThread, [&] {
            for (std::uint32_t i = 0; i < count; ++i)
                mProcessor->SetParameter(changes[i].mId, changes[i].mValue);
        });
    mRebufferizer.DropPendingEvents();
}

// Restarts the processor from within a processing call, with the mutex already held by the audio
// thread. Unlike SetUpProcessing, it neither asks for the block size again nor resizes the event
// lists, so the buffers stay as configured.
void PlugInHandler::RestartLocked()
{
    ApplyPendingChanges(true);
    ResetBlocks();
    // A rate of 0 means SetUpProcessing has not run since loading, so there is no set-up to
    // repeat.
    if (mSampleRate > 0.f)
        Guarded("SetUpProcessing", true, [&] {
            // A copy is passed, so that the processor cannot alter the stored rate through the
            // pointer.
            float rate = mSampleRate;
            mProcessor->SetUpProcessing(&rate);
        });
}

// Used for a refused host record: parameter values and data blocks go directly to the processor,
// ignoring offsets, because no audio block will carry them. MIDI events in the record are not
// passed on. A null list is skipped whatever its count says.
void PlugInHandler::ApplyRecordChanges(const Processor::ProcessData_V3& inHostData)
{
    Guarded("SetParameter", true, [&] {
        for (std::uint32_t i = 0; inHostData.mParamChanges && i < inHostData.mNumParamChanges; ++i)
            mProcessor->SetParameter(inHostData.mParamChanges[i].mId, inHostData.mParamChanges[i].mValue);
        for (std::uint32_t i = 0; inHostData.mParamDataChanges && i < inHostData.mNumParamDataChanges; ++i)
        {
            const Processor::ParamDataChange& change = inHostData.mParamDataChanges[i];
            const std::uint32_t size = static_cast<std::uint32_t>(change.mSize);
            mProcessor->SetParameterData(change.mId, change.mData, size);
        }
    });
}

// Compares exactly, case included, and the first match wins when names repeat. outId is left
// untouched if nothing matches.
bool PlugInHandler::FindParameterByName(const std::string& inName, std::uint32_t& outId) const
{
    for (const ParameterEntry& entry : mParameters)
    {
        if (inName == entry.mInfo.mName)
        {
            outId = entry.mId;
            return true;
        }
    }
    return false;
}

// Copies the pointers, not the buffers, so the records must stay alive as long as blocks are
// processed. Entry n receives feedback channel n, and a null entry means that channel is not
// recorded.
void PlugInHandler::SetFeedbackRecords(AudioSampleRingBuffer* const* inRecords, std::uint32_t inCount)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFeedbackRecords.assign(inRecords, inRecords + inCount);
}

bool PlugInHandler::GetParameter(std::uint32_t inId, float& outValue)
{
    if (!mProcessor)
        return false;
    try
    {
        // Read into a local first, so that outValue keeps its old content when the parameter is
        // unknown or the call throws.
        float value = 0.f;
        const bool known = mProcessor->GetParameter(inId, &value);
        if (known)
            outValue = value;
        return known;
    }
    catch (...)
    {
        // Polled every 20 ms: not logged.
        return false;
    }
}

// try_lock keeps the audio thread from waiting behind a load, set-up or termination. When it
// fails, the scope owns nothing and its destructor leaves the mutex alone.
PlugInHandler::AudioScope::AudioScope(PlugInHandler& inHandler)
    : mHandler(inHandler), mLocked(inHandler.mMutex.try_lock())
{
    // The flag is read before it is written, so the store happens once after a load and not on
    // each call.
    if (mLocked && !mHandler.mAudioStarted.load(std::memory_order_relaxed))
        mHandler.mAudioStarted.store(true, std::memory_order_release);
}

PlugInHandler::AudioScope::~AudioScope()
{
    if (mLocked)
        mHandler.mMutex.unlock();
}

bool PlugInHandler::CheckHostRecord(const Processor::ProcessData_V3& inHostData)
{
    char text[128];
    if (inHostData.mNumOutputs == 0 || !inHostData.mOutputs)
    {
        LogBlockError("Ctor failed or no output channel");
        return false;
    }
    for (std::uint32_t channel = 0; channel < inHostData.mNumOutputs; ++channel)
    {
        if (!inHostData.mOutputs[channel])
        {
            std::snprintf(text, sizeof(text), "Output channel %u empty (%u should have been allocated)", channel,
                          inHostData.mNumOutputs);
            LogBlockError(text);
            return false;
        }
    }
    // Fewer inputs or outputs than the processor has are accepted, more are not; feedbacks must
    // match exactly. With a processor of 2 inputs and 2 outputs, a mono call passes and a call
    // with 3 inputs is refused.
    if (inHostData.mNumInputs > mInfo.mNumInputs || inHostData.mNumOutputs > mInfo.mNumOutputs ||
        inHostData.mNumFeedbacks != mInfo.mNumFeedbacks)
    {
        std::snprintf(text, sizeof(text), "Block refused: %u inputs, %u outputs, %u feedbacks for %u, %u, %u",
                      inHostData.mNumInputs, inHostData.mNumOutputs, inHostData.mNumFeedbacks, mInfo.mNumInputs,
                      mInfo.mNumOutputs, mInfo.mNumFeedbacks);
        LogBlockError(text);
        return false;
    }
    return true;
}

// Runs one host call; the caller must hold the mutex through AudioScope. A due restart comes
// first, then the record check, the data blocks, the audio blocks and finally the processor's
// outputs. Returns false when the record was refused or any step failed.
bool PlugInHandler::ProcessLocked(Processor::ProcessData_V3& ioHostData)
{
    if (!mProcessor)
    {
        LogBlockError("Ctor failed or no output channel");
        return false;
    }
    // The plain load keeps the usual case cheap. The exchange clears the request before the
    // restart begins, so a request arriving meanwhile is kept for the next call.
    if (mRestartRequested.load(std::memory_order_acquire) && mRestartRequested.exchange(false))
        RestartLocked();
    // A call without frames (a parameter flush) only hands its events on.
    if (ioHostData.mNumSamples > 0 && !CheckHostRecord(ioHostData))
    {
        // The values came out of their queues for this call: they are not lost with its audio.
        ApplyRecordChanges(ioHostData);
        // The host still gets defined output from a refused call: silence in each channel it did
        // supply. Null channels are skipped, as they may be the reason for the refusal.
        if (ioHostData.mOutputs)
            for (std::uint32_t channel = 0; channel < ioHostData.mNumOutputs; ++channel)
                if (ioHostData.mOutputs[channel])
                    std::fill(ioHostData.mOutputs[channel], ioHostData.mOutputs[channel] + ioHostData.mNumSamples, 0.f);
        return false;
    }

    // Cleared once per host call and then only ever set, so one failure counts for the rest of the
    // call.
    mProcessorFailed = false;
    // Data blocks do not pass through the Rebufferizer: they take effect before any block of this
    // call, even ahead of parameter changes still waiting for theirs.
    if (!Guarded("SetParameterData", true, [&] {
        for (std::uint32_t i = 0; ioHostData.mParamDataChanges && i < ioHostData.mNumParamDataChanges; ++i)
        {
            const Processor::ParamDataChange& change = ioHostData.mParamDataChanges[i];
            const std::uint32_t size = static_cast<std::uint32_t>(change.mSize);
            mProcessor->SetParameterData(change.mId, change.mData, size);
        }
    }))
        mProcessorFailed = true;

    mBlockData.mTimeInfo = ioHostData.mTimeInfo;
    if (mInterfaceVersion >= 3)
    {
        mBlockData.mTimeInfoV3 = ioHostData.mTimeInfoV3;
        mBlockData.mMusicalPosition = ioHostData.mMusicalPosition;
    }
    else
    {
        // Cleared rather than left alone, so that an older processor never sees version-3 values
        // in the shared record.
        mBlockData.mTimeInfoV3 = Processor::TimeInfo{};
        mBlockData.mMusicalPosition = 0.f;
    }

    const std::uint32_t blocks = mRebufferizer.Process(ioHostData, *this);
    mBlockFill.store(mRebufferizer.GetFillPosition(), std::memory_order_relaxed);
    // A call too short to complete a block leaves the output fields of the host's record
    // unchanged. A version-1 processor has no output lists to ask for.
    if (blocks > 0 && mProcessorV2)
        CollectOutputs(ioHostData);
    // A call that succeeds ends the run of errors, so the next failure is logged again.
    if (!mProcessorFailed)
        mBlockErrorLogged = false;
    return !mProcessorFailed;
}

void PlugInHandler::ResetBlocks()
{
    mRebufferizer.Reset();
    mBlockFill.store(0, std::memory_order_relaxed);
}

// Called by the Rebufferizer during ProcessLocked, for one block in the processor's own size.
// Fills the shared record, delivers the block's events in the way the interface version expects,
// runs the processor and, on success, appends its feedback channels to the records.
void PlugInHandler::ProcessBlock(const Rebufferizer::Block& inBlock)
{
    Platform::ScopedNoDenormals noDenormals;
    mBlockData.mInputs = const_cast<const float**>(inBlock.mInputs);
    mBlockData.mOutputs = const_cast<float**>(inBlock.mOutputs);
    mBlockData.mNumInputs = inBlock.mNumInputs;
    mBlockData.mNumOutputs = inBlock.mNumOutputs;
    mBlockData.mNumSamples = inBlock.mNumSamples;
    mBlockData.mFeedbacks = mFeedbackChannels.empty() ? nullptr : mFeedbackChannels.data();
    mBlockData.mNumFeedbacks = mInfo.mNumFeedbacks;
    // A feedback channel the processor does not write is thus recorded as silence and not as the
    // previous block's content.
    std::fill(mFeedbackStorage.begin(), mFeedbackStorage.end(), 0.f);

    if (!Guarded("Process", true, [&] {
        if (mProcessorV2)
        {
            // The event lists are emptied in the record because the same events are delivered by
            // calls below; leaving them would offer them twice. Parameters go first, bracketed by
            // Begin and End, so MIDI events meet the values of their own block.
            mBlockData.mParamChanges = nullptr;
            mBlockData.mNumParamChanges = 0;
            mBlockData.mMidiEvents = nullptr;
            mBlockData.mNumMidiEvents = 0;
            mProcessorV2->BeginParameterChanges();
            for (std::uint32_t i = 0; i < inBlock.mNumParamChanges; ++i)
                mProcessor->SetParameter(inBlock.mParamChanges[i].mId, inBlock.mParamChanges[i].mValue);
            mProcessorV2->EndParameterChanges();
            for (std::uint32_t i = 0; i < inBlock.mNumMidiEvents; ++i)
                mProcessorV2->ProcessMidiEvent(&inBlock.mMidiEvents[i]);
        }
        else
        {
            // A version-1 processor finds its events in the record.
            mBlockData.mParamChanges = const_cast<Processor::ParamChange*>(inBlock.mParamChanges);
            mBlockData.mNumParamChanges = inBlock.mNumParamChanges;
            mBlockData.mMidiEvents = const_cast<Processor::MidiPacket*>(inBlock.mMidiEvents);
            mBlockData.mNumMidiEvents = inBlock.mNumMidiEvents;
        }

        // The two versions have different Process overloads: the cast selects the one taking a
        // version-3 reference, the pointer selects the older one.
        if (mInterfaceVersion >= 3)
            mProcessor->Process(static_cast<const Processor::ProcessData_V3&>(mBlockData));
        else
            mProcessor->Process(&mBlockData);
    }))
        mProcessorFailed = true;

    // Tests the flag of the whole host call, not just this block. If block 1 of 3 throws, blocks 2
    // and 3 still run but are silenced too, and their feedback is not recorded.
    if (mProcessorFailed)
    {
        for (std::uint32_t channel = 0; channel < inBlock.mNumOutputs; ++channel)
            std::fill(inBlock.mOutputs[channel], inBlock.mOutputs[channel] + inBlock.mNumSamples, 0.f);
        return;
    }
    const std::size_t records = std::min<std::size_t>(mFeedbackRecords.size(), mFeedbackChannels.size());
    for (std::size_t channel = 0; channel < records; ++channel)
        if (mFeedbackRecords[channel])
            mFeedbackRecords[channel]->Append(mFeedbackChannels[channel], inBlock.mNumSamples);
}

// Copies what the processor put out into lists owned here and points the host's record at them, so
// the record does not depend on the processor's memory. Each list has a fixed size and the excess
// is counted, not kept: with room for 256 changes, 300 offered gives 256 kept and 44 dropped. The
// copies last until the next collection.
void PlugInHandler::CollectOutputs(Processor::ProcessData_V3& ioHostData)
{
    // Lives outside the guarded code, so that drops counted before an exception are still added
    // below.
    std::uint32_t dropped = 0;
    if (!Guarded("output lists", true, [&] {
        Processor::ParamChange* changes = nullptr;
        std::uint32_t count = 0;
        if (mProcessorV2->GetOutputParameterChanges(&changes, &count))
        {
            const std::uint32_t kept =
                changes ? std::min(count, static_cast<std::uint32_t>(mOutParamChanges.size())) : 0;
            std::copy_n(changes, kept, mOutParamChanges.begin());
            ioHostData.mOutParamChanges = mOutParamChanges.data();
            ioHostData.mNumOutParamChanges = kept;
            dropped += count - kept;
        }

        Processor::ParamDataChange* data = nullptr;
        count = 0;
        if (mProcessorV2->GetOutputParameterData(&data, &count))
        {
            std::uint32_t kept = 0;
            std::size_t used = 0;
            for (std::uint32_t i = 0; data && i < count; ++i)
            {
                const Processor::ParamDataChange& change = data[i];
                // Comparing with the remaining room avoids a sum that could overflow, and used
                // never exceeds the total. A block that does not fit is skipped, but later ones
                // may still fit: with 100 bytes of room, sizes 60, 50 and 30 keep the first and
                // third and use 90.
                const bool fits = kept < mOutDataChanges.size() && change.mSize <= mOutDataBytes.size() - used &&
                                  (change.mData || change.mSize == 0);
                if (!fits)
                {
                    ++dropped;
                    continue;
                }
                std::uint8_t* copy = mOutDataBytes.data() + used;
                if (change.mSize > 0)
                    std::memcpy(copy, change.mData, change.mSize);
                mOutDataChanges[kept++] = Processor::ParamDataChange{change.mId, 0, change.mSize, copy};
                used += change.mSize;
            }
            ioHostData.mOutParamDataChanges = mOutDataChanges.data();
            ioHostData.mNumOutParamDataChanges = kept;
        }

        Processor::MidiPacket* midi = nullptr;
        count = 0;
        if (mProcessorV2->GetOutputMidiEvents(&midi, &count))
        {
            const std::uint32_t kept = midi ? std::min(count, static_cast<std::uint32_t>(mOutMidiEvents.size())) : 0;
            std::copy_n(midi, kept, mOutMidiEvents.begin());
            ioHostData.mOutMidiEvents = mOutMidiEvents.data();
            ioHostData.mNumOutMidiEvents = kept;
            dropped += count - kept;
        }
    }))
        mProcessorFailed = true;
    if (dropped > 0)
        mDroppedOutputs.fetch_add(dropped, std::memory_order_relaxed);
}

// Reads and clears both counters, this object's lost outputs and the Rebufferizer's lost events,
// so each drop is reported once.
std::uint32_t PlugInHandler::TakeDroppedOutputCount()
{
    return mDroppedOutputs.exchange(0, std::memory_order_relaxed) + mRebufferizer.TakeDroppedEventCount();
}

void PlugInHandler::LogBlockError(const char* inText)
{
    // Once per run of bad blocks: the audio thread logs errors only, and not every block.
    if (mBlockErrorLogged)
        return;
    mBlockErrorLogged = true;
    // Goes through the handler the processor currently holds, which may be another than this one,
    // and falls back to this object when there is no processor or it has no handler.
    Processor::IProcessorHandler* handler = mProcessor && mProcessor->mHandler ? mProcessor->mHandler : this;
    handler->Log(inText, kHandlerLevelError);
}

void PlugInHandler::LogProcessorException(const char* inOperation, const char* inWhat, bool inAudioThread)
{
    if (inAudioThread)
    {
        // Shares its flag with LogBlockError, so a refused record and an exception in the same run
        // of bad blocks give one message between them. Away from the audio thread each exception
        // is logged.
        if (mBlockErrorLogged)
            return;
        mBlockErrorLogged = true;
    }
    wlog::Log(kProcessCategory, kLogError, "[Processor] exception in ", inOperation, " of the processor of ",
              mLibraryPath, " : ", inWhat);
}

// Maps the processor's numeric levels to the log's: 2 is an error, 1 a warning, and anything else,
// 0 or 7 alike, a notice. A null text is logged as an empty one.
void PlugInHandler::Log(const char* inText, int inLevel)
{
    const ELogLevel level =
        inLevel == kHandlerLevelError ? kLogError : (inLevel == kHandlerLevelWarning ? kLogWarning : kLogNotice);
    wlog::Log(kExternalCategory, level, inText ? inText : "");
}

void PlugInHandler::DumpData(const void* inData, std::uint32_t inSize)
{
    const std::string path = Platform::LogFilePath(DumpFileName());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Null data or a size of 0 still leaves an empty file behind, because opening it has already
    // created it.
    if (file && inData && inSize > 0)
        file.write(static_cast<const char*>(inData), inSize);
    if (!file)
        wlog::Log(kExternalCategory, kLogError, "could not write the processor dump file ", path);
}

} // namespace WrapperLib
} // namespace Corvane
