#pragma once

#include "processor/include/ProcessorInterface.h"
#include "wrapperlib/src/CorvaneProcessor/HostProcessData.h"

#include <cstdint>
#include <vector>

namespace Corvane {
namespace WrapperLib {

// Cuts one host call into calls of at most inMaxFrames frames, for a core that takes no more:
// hosts announce (and send) blocks of 8192 frames and above. Each part reads and writes its own
// stretch of the host's channels; a parameter change or MIDI event goes to the part holding its
// offset (an offset at or past the end of the call counts as the last frame), in the host's
// order, with its offset made relative to the part. The musical position advances with the
// parts when the host gives a rate and a tempo.
//
// Allocate sizes everything, once: hosts that only scan the plug-in never pay for the event lists.
// Until then a part carries no events. SplitCount and MakePart never allocate, lock or log.
class HostCallSplitter
{
public:
    HostCallSplitter(std::uint32_t inMaxFrames, std::uint32_t inMaxChannels, std::uint32_t inMaxParamChanges,
                     std::uint32_t inMaxMidiEvents);
    HostCallSplitter(const HostCallSplitter&) = delete;
    HostCallSplitter& operator=(const HostCallSplitter&) = delete;

    // Not while a part is made (each processing set-up calls it; later calls keep the lists).
    void Allocate();
    std::uint32_t GetMaxFrames() const { return mMaxFrames; }
    // How many parts the call needs: 1 for a call within the limit (an empty call included).
    std::uint32_t SplitCount(const HostProcessData& inHost) const;
    // Part inIndex of the call (below SplitCount). outPart stays valid until the next MakePart.
    // Channels beyond inMaxChannels and events beyond the maxima are left out.
    void MakePart(const HostProcessData& inHost, std::uint32_t inIndex, HostProcessData& outPart);

private:
    std::uint32_t mMaxFrames;
    std::uint32_t mMaxParamChanges;
    std::uint32_t mMaxMidiEvents;
    std::vector<const float*> mInputs;
    std::vector<float*> mOutputs;
    std::vector<Processor::ParamChange> mParamChanges;
    std::vector<Processor::MidiPacket> mMidiEvents;
};

} // namespace WrapperLib
} // namespace Corvane
