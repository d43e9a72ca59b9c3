#pragma once

#include "platform/DynamicLibrary.h"
#include "processor/include/ProcessorInterface.h"
#include "wrapperlib/src/CorvaneProcessor/Rebufferizer.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane {
struct AudioSampleRingBuffer;

namespace WrapperLib {

// The plug-in's caller of one processor library: opens the library, creates the processor through
// its factory, initialises it with itself as the handler, reads every parameter description, and
// runs the processor in blocks of its block size through a re-blocker (one block of latency).
//
// Threads. Load, Terminate, SetUpProcessing, Reset and the hand-over calls run on the message
// thread, one at a time (the caller serialises them with the value pump). The audio thread only
// try-locks the handler's mutex (AudioScope): while Terminate holds it, blocks are skipped.
// GetParameter takes no lock, so the value pump can poll meters while the audio thread processes;
// it must not race Terminate (same thread).
//
// Unloading order: the processor (its deleting destructor), then the factory, then the library.
class PlugInHandler : public Processor::IProcessorHandler, private Rebufferizer::IBlockProcessor
{
public:
    struct ParameterEntry
    {
        std::uint32_t mId = 0;
        Processor::ParamInfo mInfo{};
    };

    // Block size of a processor that does not report one (version 1).
    static constexpr std::uint32_t kDefaultBlockSize = 32;
    // Room for what the processor reports in one host call; the rest is dropped and counted.
    static constexpr std::uint32_t kMaxOutputParamChanges = 4096;
    static constexpr std::uint32_t kMaxOutputDataChanges = 256;
    static constexpr std::uint32_t kMaxOutputDataBytes = 64 * 1024;
    static constexpr std::uint32_t kMaxOutputMidiEvents = 1024;

    PlugInHandler();
    ~PlugInHandler() override;
    PlugInHandler(const PlugInHandler&) = delete;
    PlugInHandler& operator=(const PlugInHandler&) = delete;

    // --- Message thread

    // Opens the library at an absolute path and sets the processor up. Every failure (library,
    // factory symbol, exception or null from CreateProcessor, Init or a parameter description
    // refused, bad block size) is logged (category "init", error), unloads what was loaded and
    // returns false. A loaded handler is terminated first.
    bool Load(const std::string& inLibraryPath);
    // Terminate under the mutex, then processor, factory and library released. False when
    // nothing was loaded or the processor's Terminate failed (it is unloaded anyway).
    bool Terminate();
    bool IsLoaded() const { return mProcessor != nullptr; }

    // Each host set-up: the block size (GetBlockSize for version-3 processors) and the sample
    // rate go to the processor; the re-blocker is resized and cleared, the changes waiting in it
    // applied first. Under the mutex.
    bool SetUpProcessing(float inSampleRate);
    // Any thread, wait-free (hosts may start processing from their audio thread): the next
    // processed call starts afresh, as hosts expect after an activation or a start of
    // processing. The changes waiting in the re-blocker are applied, the re-blocker cleared and
    // the processor set up again at the last rate, which clears its signal state but keeps its
    // parameters.
    void RequestRestart() { mRestartRequested.store(true, std::memory_order_release); }

    // The info record as used: for a processor that is not version 2 or later, only the first
    // three fields are kept (the others 0).
    const Processor::ProcessorInfo& GetInfo() const { return mInfo; }
    // 1, 2 or 3: which calls the processor gets.
    std::uint32_t GetInterfaceVersion() const { return mInterfaceVersion; }
    std::uint32_t GetBlockSize() const { return mRebufferizer.GetBlockSize(); }
    // The frames of the block being filled that earlier calls brought (any thread: a host may
    // process while another thread ends the handler).
    std::uint32_t GetBlockFillPosition() const { return mBlockFill.load(std::memory_order_relaxed); }
    // Any thread.
    std::uint32_t GetLatencySamples() const { return mLatencySamples.load(std::memory_order_relaxed); }
    const std::vector<ParameterEntry>& GetParameters() const { return mParameters; }
    // The processor parameter whose description has exactly this name.
    bool FindParameterByName(const std::string& inName, std::uint32_t& outId) const;
    const std::string& GetLibraryPath() const { return mLibraryPath; }
    // The factory's texts, as read at load.
    const std::string& GetFactoryName() const { return mFactoryName; }
    const std::string& GetFactoryVendor() const { return mFactoryVendor; }
    const std::string& GetFactoryVersion() const { return mFactoryVersion; }

    // The records that receive the feedback channels after each block (index = channel); under
    // the mutex. The pointers must stay valid until replaced.
    void SetFeedbackRecords(AudioSampleRingBuffer* const* inRecords, std::uint32_t inCount);

    // Any thread but one terminating this handler: the processor's GetParameter.
    bool GetParameter(std::uint32_t inId, float& outValue);

    // The hand-over between direct calls and the audio thread's rings. While the audio thread has
    // not begun processing, inApply(processor) runs under the mutex and the result is true;
    // afterwards (or without a processor) nothing runs and the result is false, and the caller
    // queues the value for the audio thread instead. Exactly one of the two happens even when a
    // process call starts at the same moment. Exceptions of inApply are logged and swallowed.
    template <typename Apply>
    bool ApplyBeforeAudioStarted(Apply&& inApply);
    // Processing has stopped: under the mutex (waiting for a running block), the handler forgets
    // that the audio thread started, applies the changes waiting in the re-blocker and runs
    // inFlush(processor) so that queued values are applied, in their order, before any later
    // direct value. Later values are applied directly again.
    template <typename Flush>
    void StopAudio(Flush&& inFlush);
    // Runs inWork() under the mutex (waits for a running block); for changes that the audio
    // thread must not see half done.
    template <typename Work>
    void RunExclusive(Work&& inWork);
    bool IsAudioStarted() const { return mAudioStarted.load(std::memory_order_acquire); }

    // --- Audio thread

    // Holds the handler for one host call, or nothing while it is being terminated or set up
    // (the mutex is only try-locked). The first scope that holds it marks the audio as started.
    class AudioScope
    {
    public:
        explicit AudioScope(PlugInHandler& inHandler);
        ~AudioScope();
        AudioScope(const AudioScope&) = delete;
        AudioScope& operator=(const AudioScope&) = delete;
        // The lock is held and a processor is loaded: ProcessLocked may run.
        bool CanProcess() const { return mLocked && mHandler.IsLoaded(); }

    private:
        PlugInHandler& mHandler;
        bool mLocked;
    };

    // With an AudioScope that can process. Checks the host-level record against the info record
    // (inputs at most mNumInputs, outputs at most mNumOutputs and all present, feedbacks exactly
    // mNumFeedbacks) and clears the outputs of a record it refuses; hands the incoming data
    // changes to SetParameterData; re-blocks the audio with the parameter changes and MIDI
    // events; after the last block of the call reads the three output lists once and points the
    // record's output fields at copies that stay valid until the next call (fields untouched for
    // a list the processor reports nothing in). False when the record was refused or the
    // processor threw (its block is silenced and the error logged).
    bool ProcessLocked(Processor::ProcessData_V3& ioHostData);

    // Outputs the processor reported that did not fit; read and cleared by the message thread.
    std::uint32_t TakeDroppedOutputCount();

    // --- Processor::IProcessorHandler
    // Category "external": level 2 error, 1 warning, otherwise notice.
    void Log(const char* inText, int inLevel) override;
    // The bytes to a new time-stamped file in the log folder.
    void DumpData(const void* inData, std::uint32_t inSize) override;

private:
    void ProcessBlock(const Rebufferizer::Block& inBlock) override;
    // Under the mutex: the re-blocker's waiting changes go to the processor directly, its waiting
    // MIDI events are dropped (the block they were for is not played).
    void ApplyPendingChanges(bool inAudioThread);
    // Under the mutex, from the audio thread: what RequestRestart asked for.
    void RestartLocked();
    // Under the mutex: a record's changes the processor cannot process are applied directly.
    void ApplyRecordChanges(const Processor::ProcessData_V3& inHostData);
    void Unload();
    bool ReadProcessorDescription();
    bool ConfigureBlocks(std::uint32_t inBlockSize);
    // At each set-up (made once): the room for a call's events, in and out. A host that only
    // scans the plug-in never sets it up.
    void AllocateEventLists();
    bool CheckHostRecord(const Processor::ProcessData_V3& inHostData);
    void CollectOutputs(Processor::ProcessData_V3& ioHostData);
    void ResetBlocks();
    void LogBlockError(const char* inText);
    // On the audio thread once per run of failing blocks, like the block errors.
    void LogProcessorException(const char* inOperation, const char* inWhat, bool inAudioThread);
    // Runs inCall; an exception (the processor's, across the library boundary) is logged and
    // gives false.
    template <typename Call>
    bool Guarded(const char* inOperation, bool inAudioThread, Call&& inCall);

    std::mutex mMutex;
    std::atomic<bool> mAudioStarted{false};
    std::atomic<bool> mRestartRequested{false};
    std::atomic<std::uint32_t> mLatencySamples{0};
    std::atomic<std::uint32_t> mBlockFill{0};
    float mSampleRate = 0.f; // of the last set-up

    std::unique_ptr<DynamicLibrary> mLibrary;
    Processor::IProcessorFactory* mFactory = nullptr;
    Processor::IProcessor_V3* mProcessor = nullptr;
    Processor::IProcessor_V2* mProcessorV2 = nullptr; // null for a version-1 processor
    std::uint32_t mInterfaceVersion = 0;
    Processor::ProcessorInfo mInfo{};
    std::vector<ParameterEntry> mParameters;
    std::string mLibraryPath;
    std::string mFactoryName;
    std::string mFactoryVendor;
    std::string mFactoryVersion;

    Rebufferizer mRebufferizer;

    // The record of one block, rebuilt from the host record's time information.
    Processor::ProcessData_V3 mBlockData{};
    std::vector<float> mFeedbackStorage;
    std::vector<float*> mFeedbackChannels;
    std::vector<AudioSampleRingBuffer*> mFeedbackRecords;
    bool mProcessorFailed = false;
    bool mBlockErrorLogged = false;

    std::vector<Processor::ParamChange> mOutParamChanges;
    std::vector<Processor::ParamDataChange> mOutDataChanges;
    std::vector<std::uint8_t> mOutDataBytes;
    std::vector<Processor::MidiPacket> mOutMidiEvents;
    std::atomic<std::uint32_t> mDroppedOutputs{0};
};

template <typename Call>
bool PlugInHandler::Guarded(const char* inOperation, bool inAudioThread, Call&& inCall)
{
    try
    {
        inCall();
        return true;
    }
    catch (const std::exception& e)
    {
        LogProcessorException(inOperation, e.what(), inAudioThread);
    }
    catch (...)
    {
        LogProcessorException(inOperation, "unknown exception", inAudioThread);
    }
    return false;
}

template <typename Apply>
bool PlugInHandler::ApplyBeforeAudioStarted(Apply&& inApply)
{
    // Once the audio thread runs, the mutex is left alone: the audio thread only try-locks it
    // and would skip its call.
    if (mAudioStarted.load(std::memory_order_acquire))
        return false;
    std::lock_guard<std::mutex> lock(mMutex);
    if (mAudioStarted.load(std::memory_order_relaxed) || !mProcessor)
        return false;
    Guarded("direct call", false, [&] { inApply(*mProcessor); });
    return true;
}

template <typename Flush>
void PlugInHandler::StopAudio(Flush&& inFlush)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mAudioStarted.store(false, std::memory_order_release);
    ApplyPendingChanges(false);
    if (mProcessor)
        Guarded("flush", false, [&] { inFlush(*mProcessor); });
}

template <typename Work>
void PlugInHandler::RunExclusive(Work&& inWork)
{
    std::lock_guard<std::mutex> lock(mMutex);
    inWork();
}

} // namespace WrapperLib
} // namespace Corvane
