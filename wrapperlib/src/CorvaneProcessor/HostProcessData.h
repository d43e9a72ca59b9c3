#pragma once

#include "processor/include/ProcessorInterface.h"

#include <cstdint>

namespace Corvane {
namespace WrapperLib {

// The host's time information for one call, as far as the host gives it.
struct HostTimeInfo
{
    double mSampleRate = 0.0; // 0: none given (the set-up rate, else 44100, is used)
    double mTempo = 0.0;
    bool mTempoValid = false; // otherwise 120 BPM
    bool mPlaying = false;
    bool mOffline = false;
    double mMusicalPosition = 0.0; // quarter notes
    bool mMusicalPositionValid = false;
};

// Where the processors' own changes of host-visible parameters go during one call (a linked
// channel, the link switched off): mId is the global parameter id, mValue the normalised value.
// Entries beyond mCapacity are dropped.
struct HostOutputChanges
{
    Processor::ParamChange* mChanges = nullptr;
    std::uint32_t mCapacity = 0;
    std::uint32_t mCount = 0;
};

// One host processing call as the VST3 layer hands it to the mixer. Offsets are sample
// positions inside this call.
struct HostProcessData
{
    const float* const* mInputs = nullptr; // a null channel reads as silence
    std::uint32_t mNumInputs = 0;
    float* const* mOutputs = nullptr;
    std::uint32_t mNumOutputs = 0;
    std::uint32_t mNumSamples = 0;
    // Host parameter changes: mId is the global parameter id (slot x 60000 + index), in the
    // order the host gave them.
    const Processor::ParamChange* mParamChanges = nullptr;
    std::uint32_t mNumParamChanges = 0;
    // MIDI events with their host offsets.
    const Processor::MidiPacket* mMidiEvents = nullptr;
    std::uint32_t mNumMidiEvents = 0;
    HostTimeInfo mTimeInfo;
    // Null: the processors' changes reach only the controller (through the value pump).
    HostOutputChanges* mOutputChanges = nullptr;
};

} // namespace WrapperLib
} // namespace Corvane
