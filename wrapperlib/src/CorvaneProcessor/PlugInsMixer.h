#pragma once

#include "processor/include/ProcessorInterface.h"
#include "wrapperlib/src/CorvaneProcessor/HostCallSplitter.h"
#include "wrapperlib/src/CorvaneProcessor/HostProcessData.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace Corvane {
namespace WrapperLib {

class PlugInsManager;
class ProcessDataManager;

// Runs the slots for one host call on the audio thread: cuts calls over 4096 frames into parts
// (HostCallSplitter), builds one processing record per slot (channels, time information with
// defaults 44100 Hz and 120 BPM), lets the process-data manager fill it, runs the slot's
// processor (skipped while its handler terminates), collects the slot's outputs and keeps a
// smoothed CPU load.
//
// Slot 0 writes the host outputs; a further loaded slot processes the same input into a buffer
// of its own that is added to them. A slot that does not run leaves silence.
//
// CPU load: the time spent in Process divided by the duration of the call's audio, smoothed with
// a one-pole filter of time constant kCpuLoadTimeConstant seconds of audio (0 to 1 and more when
// late); read it from any thread.
class PlugInsMixer
{
public:
    static constexpr std::uint32_t kMaxBlockSize = 4096;
    static constexpr float kDefaultSampleRate = 44100.f;
    static constexpr float kDefaultTempo = 120.f;
    static constexpr double kCpuLoadTimeConstant = 0.3;
    // How long the processors ring on after their input stops until below -100 dBFS: 0.39 s
    // measured with the equaliser at its lowest and strongest settings, with a margin.
    static constexpr double kTailSeconds = 0.5;
    // Channels of a host call that reach the processors.
    static constexpr std::uint32_t kMaxChannels = 2;

    enum class EResult
    {
        kProcessed,  // the outputs hold the call's audio
        kEmpty,      // 0 frames: nothing processed (parameter changes were kept for the next call)
        kFailed      // a processor refused the record or threw: its part is silence
    };

    // Both must outlive the mixer.
    PlugInsMixer(PlugInsManager& inPlugIns, ProcessDataManager& inData);
    PlugInsMixer(const PlugInsMixer&) = delete;
    PlugInsMixer& operator=(const PlugInsMixer&) = delete;

    // --- Message thread (SetUpProcessing only while the host does not process, as VST3 ensures)

    // Each host set-up (processing inactive): every loaded slot's processor gets its block size and
    // the rate, the re-blockers are cleared, the feedback rings sized. False when a processor
    // refused.
    bool SetUpProcessing(float inSampleRate);
    // setProcessing(false) / setActive(false): see ProcessDataManager::StopProcessing.
    void StopProcessing();
    // Any thread, wait-free: every slot starts afresh at its next call (PlugInHandler::RequestRestart).
    void RequestRestart();
    // Any thread, wait-free (hosts may call setProcessing on their audio thread): records the
    // host's processing state; a start also asks for a restart. The rest is ApplyProcessingChange's.
    void SetProcessing(bool inProcessing);
    // Message thread: acts on the last SetProcessing not yet acted on (a stop: StopProcessing, unless
    // processing started again meanwhile). True when that was a stop: a run ended.
    bool ApplyProcessingChange();
    // What the host is told, from any thread: the main processor's block size (0 without
    // processor), and that plus kTailSeconds at the set-up rate.
    std::uint32_t GetLatencySamples() const;
    std::uint32_t GetTailSamples() const;
    float GetCpuLoad() const { return mCpuLoad.load(std::memory_order_relaxed); }

    // --- Audio thread
    EResult Process(const HostProcessData& inHost);
    // Where the next call starts in the main processor's blocks: the block's size (0 without
    // processor) and the frames of it that earlier calls filled.
    void GetBlockPhase(std::uint32_t& outBlockSize, std::uint32_t& outFilled) const;
    // Folds one call's measured time into the smoothed load (Process measures and calls it).
    void UpdateCpuLoad(double inSeconds, std::uint32_t inNumSamples, float inSampleRate);

private:
    EResult ProcessPart(const HostProcessData& inHost);
    void FillTimeInfo(const HostTimeInfo& inHost, Processor::TimeInfo& outInfo, float& outMusicalPosition) const;

    PlugInsManager& mPlugIns;
    ProcessDataManager& mData;
    std::atomic<float> mSetUpSampleRate{0.f};
    std::atomic<bool> mProcessing{false};
    std::atomic<bool> mProcessingChanged{false};
    HostCallSplitter mSplitter;
    std::array<Processor::ProcessData_V3, 3> mSlotData{};
    // With more than one slot: the host input kept aside (the host may process in place) and the
    // output of the slots after the first. Sized by SetUpProcessing.
    std::vector<float> mInputCopyStorage;
    std::vector<float*> mInputCopy;
    std::vector<float> mScratchStorage;
    std::vector<float*> mScratchOutputs;
    std::atomic<float> mCpuLoad{0.f};
};

} // namespace WrapperLib
} // namespace Corvane
