/*
 * Cuts one host call into parts of at most mMaxFrames frames. A caller runs Allocate once, asks
 * SplitCount for the number of parts and then calls MakePart for each index from 0. The parts
 * point into the splitter's own buffers, which MakePart overwrites, so a part must be used up
 * before the next one is made.
 */
#include "wrapperlib/src/CorvaneProcessor/HostCallSplitter.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace WrapperLib {

namespace {

// The part an offset belongs to: offsets past the end count as the last frame.
std::uint32_t PartOf(std::uint32_t inOffset, std::uint32_t inNumSamples, std::uint32_t inMaxFrames)
{
    // The zero test keeps the subtraction from wrapping; with no frames every event belongs to
    // part 0. With 1000 samples and parts of 256, offset 1000 counts as 999 and falls into part 3.
    const std::uint32_t last = inNumSamples == 0 ? 0 : inNumSamples - 1;
    return std::min(inOffset, last) / inMaxFrames;
}

template <typename Event>
std::uint32_t CopyPartEvents(const Event* inEvents, std::uint32_t inCount, std::uint32_t inNumSamples,
                             std::uint32_t inMaxFrames, std::uint32_t inPart, std::vector<Event>& outEvents)
{
    std::uint32_t count = 0;
    const std::uint32_t start = inPart * inMaxFrames;
    // Keeps the host's order and stops when the buffer is full; further events of this part are
    // dropped.
    for (std::uint32_t i = 0; inEvents && i < inCount && count < outEvents.size(); ++i)
    {
        if (PartOf(inEvents[i].mSampleOffset, inNumSamples, inMaxFrames) != inPart)
            continue;
        Event event = inEvents[i];
        // Makes the offset relative to the part: 600 in the part that starts at 512 becomes 88.
        event.mSampleOffset -= std::min(event.mSampleOffset, start);
        outEvents[count++] = event;
    }
    return count;
}

} // namespace

// At least one frame for each part, since the code divides by this number. The event buffers stay
// empty until Allocate, and without it no event is copied.
HostCallSplitter::HostCallSplitter(std::uint32_t inMaxFrames, std::uint32_t inMaxChannels,
                                   std::uint32_t inMaxParamChanges, std::uint32_t inMaxMidiEvents)
    : mMaxFrames(std::max<std::uint32_t>(inMaxFrames, 1)), mMaxParamChanges(inMaxParamChanges),
      mMaxMidiEvents(inMaxMidiEvents), mInputs(inMaxChannels), mOutputs(inMaxChannels)
{
}

void HostCallSplitter::Allocate()
{
    mParamChanges.resize(mMaxParamChanges);
    mMidiEvents.resize(mMaxMidiEvents);
}

std::uint32_t HostCallSplitter::SplitCount(const HostProcessData& inHost) const
{
    // An empty call still makes one part, so its events get through. Otherwise this rounds up:
    // 1000 samples in parts of 256 give 4.
    return inHost.mNumSamples <= mMaxFrames ? 1 : (inHost.mNumSamples + mMaxFrames - 1) / mMaxFrames;
}

void HostCallSplitter::MakePart(const HostProcessData& inHost, std::uint32_t inIndex, HostProcessData& outPart)
{
    const std::uint32_t start = inIndex * mMaxFrames;
    // Copies everything first, so fields not replaced below pass through unchanged.
    outPart = inHost;
    // The last of those 4 parts gets 1000 - 768 = 232 frames. The inner minimum keeps the
    // subtraction from wrapping for an index past the end.
    outPart.mNumSamples = std::min(mMaxFrames, inHost.mNumSamples - std::min(start, inHost.mNumSamples));

    // Channels beyond the size given to the constructor are left out, and a null channel stays
    // null instead of becoming an offset from null.
    outPart.mNumInputs = inHost.mInputs ? std::min<std::uint32_t>(inHost.mNumInputs, mInputs.size()) : 0;
    for (std::uint32_t channel = 0; channel < outPart.mNumInputs; ++channel)
        mInputs[channel] = inHost.mInputs[channel] ? inHost.mInputs[channel] + start : nullptr;
    outPart.mInputs = inHost.mInputs ? mInputs.data() : nullptr;
    outPart.mNumOutputs = inHost.mOutputs ? std::min<std::uint32_t>(inHost.mNumOutputs, mOutputs.size()) : 0;
    for (std::uint32_t channel = 0; channel < outPart.mNumOutputs; ++channel)
        mOutputs[channel] = inHost.mOutputs[channel] ? inHost.mOutputs[channel] + start : nullptr;
    outPart.mOutputs = inHost.mOutputs ? mOutputs.data() : nullptr;

    outPart.mNumParamChanges = CopyPartEvents(inHost.mParamChanges, inHost.mNumParamChanges, inHost.mNumSamples,
                                              mMaxFrames, inIndex, mParamChanges);
    outPart.mParamChanges = mParamChanges.data();
    outPart.mNumMidiEvents =
        CopyPartEvents(inHost.mMidiEvents, inHost.mNumMidiEvents, inHost.mNumSamples, mMaxFrames, inIndex, mMidiEvents);
    outPart.mMidiEvents = mMidiEvents.data();

    HostTimeInfo& time = outPart.mTimeInfo;
    // Later parts start later in the music, but only while the host is playing. At 48000 Hz and
    // tempo 120, a start of 24000 adds 0.5 * 120 / 60 = 1.
    if (time.mMusicalPositionValid && time.mTempoValid && time.mPlaying && time.mSampleRate > 0.0 &&
        std::isfinite(time.mTempo))
        time.mMusicalPosition += static_cast<double>(start) / time.mSampleRate * time.mTempo / 60.0;
}

} // namespace WrapperLib
} // namespace Corvane
