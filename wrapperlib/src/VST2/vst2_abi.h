#pragma once

// The binary interface between a VST 2 host and a plug-in, as far as this module and its test
// host use it: the effect record, the three call types, MIDI event records and the call codes.
// Written from public descriptions of the interface; the layouts are pinned below for x86-64 Linux.

#include <cstddef>
#include <cstdint>

namespace Corvane {
namespace vst2 {

struct Effect;

// The plug-in's dispatcher: (effect, opcode, index, value, pointer, opt) -> result.
using DispatcherProc = std::intptr_t (*)(Effect*, std::int32_t, std::int32_t, std::intptr_t, void*, float);
// Audio: (effect, inputs, outputs, frame count).
using ProcessProc = void (*)(Effect*, float**, float**, std::int32_t);
using ProcessDoubleProc = void (*)(Effect*, double**, double**, std::int32_t);
using SetParameterProc = void (*)(Effect*, std::int32_t, float);
using GetParameterProc = float (*)(Effect*, std::int32_t);
// The host's callback, same argument order as the dispatcher.
using HostCallback = std::intptr_t (*)(Effect*, std::int32_t, std::int32_t, std::intptr_t, void*, float);

constexpr std::int32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

// The record the entry function returns; the host reads and calls through it.
struct Effect
{
    std::int32_t mMagic;
    DispatcherProc mDispatcher;
    ProcessProc mProcessAccumulating; // obsolete; points at a no-op
    SetParameterProc mSetParameter;
    GetParameterProc mGetParameter;
    std::int32_t mProgramCount;
    std::int32_t mParameterCount;
    std::int32_t mInputCount;
    std::int32_t mOutputCount;
    std::int32_t mFlags;
    std::intptr_t mReserved1;
    std::intptr_t mReserved2;
    std::int32_t mInitialDelay;
    std::int32_t mRealQualities;
    std::int32_t mOffQualities;
    float mIoRatio;
    void* mObject; // the plug-in's own object
    void* mUser;   // the host's
    std::int32_t mUniqueId;
    std::int32_t mVersion;
    ProcessProc mProcessReplacing;
    ProcessDoubleProc mProcessDoubleReplacing;
    char mFuture[56];
};

constexpr std::int32_t kEffectMagic = FourCC('V', 's', 't', 'P');

// Effect::mFlags
enum EffectFlags : std::int32_t
{
    kFlagHasEditor = 1 << 0,
    kFlagCanReplacing = 1 << 4,
    kFlagProgramChunks = 1 << 5,
    kFlagIsSynth = 1 << 8,
    kFlagNoSoundInStop = 1 << 9,
};

// Dispatcher opcodes served or answered here.
enum Opcode : std::int32_t
{
    kOpen = 0,
    kClose = 1,
    kSetProgram = 2,
    kGetProgram = 3,
    kGetParamLabel = 6,
    kGetParamDisplay = 7,
    kGetParamName = 8,
    kSetSampleRate = 10,
    kSetBlockSize = 11,
    kMainsChanged = 12,
    kEditGetRect = 13,
    kEditOpen = 14,
    kEditClose = 15,
    kEditIdle = 19,
    kGetChunk = 23,
    kSetChunk = 24,
    kProcessEvents = 25,
    kCanBeAutomated = 26,
    kGetPlugCategory = 35,
    kGetEffectName = 45,
    kGetVendorString = 47,
    kGetProductString = 48,
    kGetVendorVersion = 49,
    kVendorSpecific = 50,
    kCanDo = 51,
    kGetTailSize = 52,
    kGetVstVersion = 58,
    kStartProcess = 71,
    kStopProcess = 72,
};

// Host callback opcodes called here.
enum HostOpcode : std::int32_t
{
    kHostAutomate = 0,
    kHostVersion = 1,
    kHostIdle = 3,
    kHostIoChanged = 13,
    kHostGetSampleRate = 16,
    kHostGetBlockSize = 17,
    kHostGetVendorString = 32,
    kHostGetProductString = 33,
    kHostVendorSpecific = 35,
    kHostCanDo = 37,
    kHostUpdateDisplay = 42,
    kHostBeginEdit = 43,
    kHostEndEdit = 44,
};

// kGetPlugCategory answers
constexpr std::intptr_t kCategoryEffect = 1;

// Texts the host and plug-in exchange have fixed capacities (terminating zero included).
constexpr std::size_t kStringCapacity = 64;      // effect, vendor and product names
constexpr std::size_t kShortStringCapacity = 9;  // parameter label and display
constexpr std::size_t kParamNameCapacity = 33;   // what hosts give for a parameter name

// Editor rectangle (kEditGetRect hands out a pointer to one).
struct Rect
{
    std::int16_t mTop;
    std::int16_t mLeft;
    std::int16_t mBottom;
    std::int16_t mRight;
};

// One event of kProcessEvents; MIDI events carry the type kMidiEventType.
struct Event
{
    std::int32_t mType;
    std::int32_t mByteSize; // of the record minus the two fields above
    std::int32_t mDeltaFrames;
    std::int32_t mFlags;
    char mData[16];
};

constexpr std::int32_t kMidiEventType = 1;

struct MidiEvent
{
    std::int32_t mType;
    std::int32_t mByteSize;
    std::int32_t mDeltaFrames;
    std::int32_t mFlags;
    std::int32_t mNoteLength;
    std::int32_t mNoteOffset;
    unsigned char mMidiData[4];
    char mDetune;
    char mNoteOffVelocity;
    char mReserved1;
    char mReserved2;
};

// kProcessEvents's pointer: a count and that many event pointers (declared with two).
struct Events
{
    std::int32_t mCount;
    std::intptr_t mReserved;
    Event* mEvents[2];
};

// The entry point every plug-in module exports.
using EntryProc = Effect* (*)(HostCallback);
constexpr const char* kEntryName = "VSTPluginMain";

static_assert(sizeof(void*) == 8, "layouts below are those of 64-bit hosts");
static_assert(offsetof(Effect, mDispatcher) == 8, "Effect layout");
static_assert(offsetof(Effect, mProgramCount) == 40, "Effect layout");
static_assert(offsetof(Effect, mFlags) == 56, "Effect layout");
static_assert(offsetof(Effect, mReserved1) == 64, "Effect layout");
static_assert(offsetof(Effect, mInitialDelay) == 80, "Effect layout");
static_assert(offsetof(Effect, mIoRatio) == 92, "Effect layout");
static_assert(offsetof(Effect, mObject) == 96, "Effect layout");
static_assert(offsetof(Effect, mUniqueId) == 112, "Effect layout");
static_assert(offsetof(Effect, mProcessReplacing) == 120, "Effect layout");
static_assert(offsetof(Effect, mFuture) == 136, "Effect layout");
static_assert(sizeof(Effect) == 192, "Effect layout");
static_assert(sizeof(Event) == 32 && sizeof(MidiEvent) == 32, "event layout");
static_assert(offsetof(MidiEvent, mMidiData) == 24, "event layout");
static_assert(offsetof(Events, mEvents) == 16, "events layout");
static_assert(sizeof(Rect) == 8, "rect layout");

} // namespace vst2
} // namespace Corvane
