#pragma once

#include "basictools/CSingleton.h"
#include "basictools/math/mapping/PotardMappingUtils.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane {
namespace WrapperLib {

// Global parameter ids: slot * 60000 + index; internal parameters carry bit 31. Inside one
// instrument table the local id is the index (vst) or index | bit 31 (internal).
namespace InternalParamIds {
constexpr std::uint32_t kInternalBit = 0x80000000u;
constexpr bool IsInternalParam(std::uint32_t inParamId) { return (inParamId & kInternalBit) != 0; }
constexpr std::uint32_t GetParamIndex(std::uint32_t inParamId) { return inParamId & ~kInternalBit; }
} // namespace InternalParamIds

constexpr std::uint32_t kParamIdsPerSlot = 60000;
constexpr std::uint32_t kInvalidParamId = 0xFFFFFFFFu;
constexpr std::uint32_t kSlotCount = 3;
// One instrument table per row of the product table, created up front so that no table moves
// once a component has bound a slot to it.
constexpr std::uint32_t kMaxInstrumentCount = JuceCorvaneLib::PresetUtils::kProductCount;
// MIDI CC helpers: 16 channels x 130 controllers, preceded by the 17 reserved vst parameters.
constexpr std::uint32_t kMidiHelperCount = 2080;
constexpr std::uint32_t kMidiHelperHeadCount = 17;
constexpr std::uint32_t kMidiHelperChannelCount = 16;
constexpr std::uint32_t kMidiHelperControllerSlots = 130; // 0..127, 128 aftertouch, 129 pitch bend
// The name of the helpers' shared descriptor; each helper's own is MidiHelperName's.
constexpr const char* kMidiHelperSharedName = "MIDI CC helper";

// "MIDI CC helper <controller> [<channel>]" of the helper at inOffset in the block (channel 1 to
// 16 outer, controller 0 to 129 inner).
std::string MidiHelperName(std::uint32_t inOffset);
// The same into outText, without allocating (a host lists every helper at each scan); returns
// the name's length.
constexpr std::size_t kMidiHelperNameCapacity = 32;
std::size_t WriteMidiHelperName(std::uint32_t inOffset, char (&outText)[kMidiHelperNameCapacity]);
// The block offset of a helper's name, exactly as MidiHelperName writes it; false for any other.
bool ParseMidiHelperName(const std::string& inName, std::uint32_t& outOffset);

// Unit codes of ParamDescriptor::mUnit.
enum EParamUnit : std::uint32_t
{
    kUnitHz = 0,
    kUnitPercent = 1,
    kUnitMs = 2,
    kUnitDb = 3,
    kUnitSemitones = 4,
    kUnitCents = 5,
    kUnitOctaves = 6,
    kUnitS = 7,
    kUnitSMs = 8,
    kUnitNoUnit = 9,
    kUnitCount = 10
};

// "Hz" .. "noUnit" for codes 0..9; "" for any other code.
const char* GetUnitName(std::uint32_t inUnitCode);
// The code of a unit name of the table; false for any other text.
bool FindUnitCode(const std::string& inUnitName, std::uint32_t& outUnitCode);

// VST3 parameter flags kept in ParamDescriptor::mVstFlags.
namespace ParamVstFlags {
constexpr std::uint32_t kNoFlags = 0;
constexpr std::uint32_t kCanAutomate = 1;
constexpr std::uint32_t kIsReadOnly = 2;
constexpr std::uint32_t kIsHidden = 16;
constexpr std::uint32_t kIsProgramChange = 0x8000;
constexpr std::uint32_t kIsBypass = 0x10000;
} // namespace ParamVstFlags

// Storage and load flags kept in ParamDescriptor::mFlags.
namespace ParamFlags {
constexpr std::uint64_t kSavedInState = 1u << 0;
constexpr std::uint64_t kSavedInPreset = 1u << 1;
constexpr std::uint64_t kSavedInPrefFile = 1u << 2;
constexpr std::uint64_t kTransmittedToProcessor = 1u << 3;
constexpr std::uint64_t kNotSetModified = 1u << 4;
constexpr std::uint64_t kIgnoreOnLoad = 1u << 5;
constexpr std::uint64_t kFileIndexer = 1u << 6;
constexpr std::uint64_t kAudioSampleObject = 1u << 7;
constexpr std::uint64_t kAudioSamplePath = 1u << 8;
constexpr std::uint64_t kResetOnLoad = 1u << 9;
constexpr std::uint64_t kVariableSize = 1u << 10;
constexpr std::uint64_t kOptimizeSave = 1u << 11;
constexpr std::uint64_t kOptimizeLoad = 1u << 12;
constexpr std::uint64_t kHideOnMono = 1u << 13;
constexpr std::uint64_t kDefault = kSavedInState | kSavedInPreset | kTransmittedToProcessor;
} // namespace ParamFlags

constexpr const char* kDontTransmitToEngine = "DONT_TRANSMIT_TO_ENGINE";

// One item list that a parameter referred to with a version text.
struct SVersionedItemList
{
    std::string mVersion;
    std::vector<std::string> mTexts;
    std::vector<std::uint32_t> mValues;

    bool operator==(const SVersionedItemList& inOther) const
    {
        return mVersion == inOther.mVersion && mTexts == inOther.mTexts && mValues == inOther.mValues;
    }
};

// The description of one parameter, read from the processor contents file (or generated).
struct ParamDescriptor
{
    ParamDescriptor();

    bool HasFlag(std::uint64_t inFlag) const { return (mFlags & inFlag) != 0; }
    void SetFlag(std::uint64_t inFlag, bool inOn) { mFlags = inOn ? (mFlags | inFlag) : (mFlags & ~inFlag); }
    bool IsAutomatable() const { return (mVstFlags & ParamVstFlags::kCanAutomate) != 0; }

    bool mMidiAssignable = true;
    bool mMappable = false;
    std::string mMappingParamName;
    std::string mAmountParamName;
    std::uint32_t mNbMapping = 1;
    std::int32_t mMappedSlot = -1;
    bool mMapAssignable = false;
    bool mIsMappingParam = false;
    bool mIsMappingAmountParam = false;
    bool mIsMacroNameParam = false;
    bool mIsDiscrete = false;
    std::vector<std::string> mItems;
    std::vector<std::uint32_t> mDiscreteProcessorValues;
    std::vector<SVersionedItemList> mVersionedItemLists;
    ParamValue mData{0.5f};
    bool mResetable = false;
    float mResetValue = 0.5f;
    std::uint32_t mVstFlags = ParamVstFlags::kCanAutomate;
    std::string mName;
    std::string mDisplayName;
    std::uint32_t mUnit = kUnitNoUnit;
    std::string mUnitName;
    MappingTools::Mapping mMapping;
    std::int32_t mSingleId = -1;
    std::int32_t mVstUnitId = 0;
    std::uint64_t mFlags = ParamFlags::kDefault;
    bool mEngineListener = false;
    bool mIsStream = false;
    std::int32_t mStreamId = 0;
    std::int32_t mProcessorIndex = -1;
    std::string mProcessorParamName;
    std::int32_t mProcessorParamId = -1;
    bool mHasProcessorParam = true;
};

// The descriptors of one instrument: host-visible ("vst") and internal parameters, with their
// lookup maps. Filled once per process by the contents loader, read without locks afterwards.
class InstrumentParamDesc
{
public:
    InstrumentParamDesc();
    InstrumentParamDesc(const InstrumentParamDesc&) = delete;
    InstrumentParamDesc& operator=(const InstrumentParamDesc&) = delete;

    // The vst rows and, when the table has them, the MIDI CC helpers after them.
    std::uint32_t GetVstParamCount() const
    {
        return static_cast<std::uint32_t>(mVstParamDescriptors.size()) + (HasMidiHelpers() ? kMidiHelperCount : 0);
    }
    std::uint32_t GetInternalParamCount() const
    {
        return static_cast<std::uint32_t>(mInternalParamDescriptors.size());
    }
    void ReserveVstParams(std::size_t inCount)
    {
        mVstParamDescriptors.reserve(inCount);
        mNameToId.reserve(mNameToId.size() + inCount);
    }
    void ReserveInternalParams(std::size_t inCount)
    {
        mInternalParamDescriptors.reserve(inCount);
        mNameToId.reserve(mNameToId.size() + inCount);
    }

    // Throws std::logic_error once the MIDI CC helpers closed the vst table.
    void AddVstParam(const ParamDescriptor& inDescriptor);
    void AddVstParam(ParamDescriptor&& inDescriptor);
    void AddInternalParam(const ParamDescriptor& inDescriptor);
    void AddInternalParam(ParamDescriptor&& inDescriptor);
    // Appends the kMidiHelperCount MIDI CC helpers after the last vst row, which closes the vst
    // table. They differ in their names only, so they share inDescriptor rather than take a row
    // each: a host's scan would otherwise build and free 2,080 descriptors. Once only.
    void AddMidiHelpers(const ParamDescriptor& inDescriptor);

    // Bit 31 clear: vst table, set: internal table; out of range: the default descriptor. A
    // MIDI CC helper gets the helpers' shared descriptor, whose name is kMidiHelperSharedName:
    // GetParamName gives each its own.
    const ParamDescriptor& GetDescriptor(std::uint32_t inLocalId) const;
    const ParamDescriptor& GetDefaultDescriptor() const { return mDefaultDescriptor; }
    // The parameter's name, a MIDI CC helper's included ("MIDI CC helper 7 [1]"); empty when out
    // of range.
    std::string GetParamName(std::uint32_t inLocalId) const;
    // The same for the display name, which a helper's name is too.
    std::string GetDisplayName(std::uint32_t inLocalId) const;
    bool GetParamIdByName(const std::string& inName, std::uint32_t& outLocalId) const;

    bool HasMidiHelpers() const { return mFirstMIDIHelper != kInvalidParamId; }
    bool IsMidiHelper(std::uint32_t inLocalId) const
    {
        return HasMidiHelpers() && inLocalId >= mFirstMIDIHelper && inLocalId - mFirstMIDIHelper < kMidiHelperCount;
    }
    std::uint32_t GetFirstMIDICCHelperVstIndex() const;
    std::int32_t GetMidiHelperBlockVstIndex(std::uint32_t inEntry) const;

    // Binds a VST3 MIDI controller number to a parameter; the parameter then only receives the
    // controller (no VST3 flags, not MIDI-learnable). Throws CException in the strict case.
    void LinkParamToSteinbergId(const std::string& inName, std::int32_t inControllerNumber, bool inMainInstrument);
    // The binding itself; inStrict asks for the parameter and its two per-part twins to exist.
    void BindSteinbergId(const std::string& inName, std::int32_t inControllerNumber, bool inStrict);
    // 0 when the parameter is bound to a controller (its number in outControllerNumber), else 1.
    std::int32_t GetSteinbergIdOfParam(std::uint32_t inLocalId, std::int32_t& outControllerNumber) const;
    // 0 when a parameter receives the controller (its local id in outLocalId), else 1.
    std::int32_t GetMidiControllerLocalId(std::int32_t inControllerNumber, std::uint32_t& outLocalId) const;
    const std::map<std::int32_t, std::uint32_t>& GetMidiControllerMap() const { return mMidiControllerMap; }

    bool SetDescriptorPlugInsBinding(std::uint32_t inLocalId, std::int32_t inEngineParamId);
    bool FindByProcessorId(std::uint32_t inEngineParamId, std::uint32_t& outLocalId) const;
    void AddEngineListenerParam(std::uint32_t inLocalId) { mEngineListenerIds.insert(inLocalId); }
    void AddStreamParam(std::uint32_t inLocalId) { mStreamIds.insert(inLocalId); }
    const std::set<std::uint32_t>& GetEngineListenerParams() const { return mEngineListenerIds; }
    const std::set<std::uint32_t>& GetStreamParams() const { return mStreamIds; }

    void ClearMidiAssignable();

    void SetVersion(std::uint8_t inMajor, std::uint8_t inMinor, std::uint8_t inBuild);
    void GetVersion(std::uint8_t& outMajor, std::uint8_t& outMinor, std::uint8_t& outBuild) const;
    void SetContentName(const std::string& inName) { mContentName = inName; }
    const std::string& GetContentName() const { return mContentName; }

    // The vst rows: every vst parameter but the MIDI CC helpers.
    const std::vector<ParamDescriptor>& GetVstParamDescriptors() const { return mVstParamDescriptors; }
    const std::vector<ParamDescriptor>& GetInternalParamDescriptors() const { return mInternalParamDescriptors; }

    // True once a contents read has started filling the table: a table is filled once, and a
    // later read for the same instrument must not append to a table that slots may be bound to.
    bool IsClaimed() const { return mClaimed.load(std::memory_order_acquire); }
    bool Claim() { return !mClaimed.exchange(true, std::memory_order_acq_rel); }

    // Runs inBind (which binds the descriptors to a processor's parameters) the first time only,
    // under the table's own lock, and returns its result to every caller: a bound table is read
    // without locks by every component of the process and is never written again.
    template <typename Bind>
    bool BindOnce(Bind&& inBind)
    {
        std::lock_guard<std::mutex> lock(mBindMutex);
        if (!mBindDone)
        {
            mBindResult = inBind();
            mBindDone = true;
        }
        return mBindResult;
    }

private:
    void RegisterVst(const ParamDescriptor& inDescriptor);

    std::vector<ParamDescriptor> mVstParamDescriptors;
    ParamDescriptor mMidiHelperDescriptor;
    std::map<std::int32_t, std::uint32_t> mMidiControllerMap;
    std::vector<ParamDescriptor> mInternalParamDescriptors;
    std::set<std::uint32_t> mEngineListenerIds;
    std::set<std::uint32_t> mStreamIds;
    std::string mContentName;
    ParamDescriptor mDefaultDescriptor;
    std::uint32_t mFirstMIDIHelper = kInvalidParamId;
    std::uint8_t mVersionMajor = 0;
    std::uint8_t mVersionMinor = 0;
    std::uint8_t mVersionBuild = 0;
    std::unordered_map<std::string, std::uint32_t> mNameToId;
    std::map<std::uint32_t, std::uint32_t> mProcessorIdToLocalId;
    std::atomic<bool> mClaimed{false};
    std::mutex mBindMutex;
    bool mBindDone = false;
    bool mBindResult = false;
};

// Every instrument table of the process. The storage for all rows of the product table is
// created with the array, so binding a slot never meets a table that moves or grows later.
class InstrumentParamDescArray : public CSingleton<InstrumentParamDescArray>
{
public:
    InstrumentParamDescArray();
    ~InstrumentParamDescArray() override;

    std::uint32_t GetInstrumentCount() const { return mCount.load(std::memory_order_acquire); }
    // Makes at least inCount tables visible; throws std::out_of_range beyond kMaxInstrumentCount.
    void ReserveInstruments(std::uint32_t inCount);
    // Bounds-checked against the visible count; throws std::out_of_range.
    InstrumentParamDesc& GetInstrumentDesc(std::uint32_t inInstrumentIndex);
    const InstrumentParamDesc& GetInstrumentDesc(std::uint32_t inInstrumentIndex) const;
    // Null for index 0 and for indexes beyond the visible count.
    InstrumentParamDesc* GetInstrumentDescOrNull(std::uint32_t inInstrumentIndex);

private:
    std::array<std::unique_ptr<InstrumentParamDesc>, kMaxInstrumentCount> mTables;
    std::atomic<std::uint32_t> mCount{0};
};

// One per VST3 component: binds its processor slots to instrument tables and resolves global
// parameter ids into (slot, table, index).
class InstrumentParamDescProxy
{
public:
    explicit InstrumentParamDescProxy(std::uint32_t inSlotCount = kSlotCount);

    std::uint32_t GetSlotCount() const { return static_cast<std::uint32_t>(mSlotToDescriptorsIndex.size()); }
    bool SetInstrumentIndexForSlot(std::uint32_t inSlotId, std::int32_t inInstrumentIndex);
    // Throws std::out_of_range for a slot out of range or not bound.
    InstrumentParamDesc& GetInstrumentParamDesc(std::uint32_t inSlotId) const;
    std::int32_t GetInstrumentIndexOfSlot(std::uint32_t inSlotId) const;
    bool IsSlotMapped(std::uint32_t inSlotId) const;
    std::uint32_t GetVstParamCount(std::uint32_t inSlotId) const;
    std::uint32_t GetInternalParamCount(std::uint32_t inSlotId) const;
    std::int32_t GetFirstMIDICCHelperVstIndex(std::uint32_t inSlotId) const;
    static bool IsMidiCCHelperId(std::uint32_t inFirstHelper, std::uint32_t inVstIndex);

    bool EncodeParamId(std::uint32_t inSlotId, std::uint32_t inSlotParamIdx, bool inIsVst,
                       std::uint32_t& outParamId) const;
    bool DecodeParamId(std::uint32_t inParamId, std::uint32_t& outSlotParamIdx, std::uint32_t& outSlotId) const;
    bool IsOutOfRange(std::uint32_t inSlotId, std::uint32_t inSlotParamIdx, bool inIsVst) const;
    bool GetSlotIdFromParamId(std::uint32_t inParamId, std::uint32_t& outSlotId) const;

    const ParamDescriptor& GetDescriptor(std::uint32_t inParamId) const;
    // The display name of a global id, a MIDI CC helper's included; empty when out of range.
    std::string GetDisplayName(std::uint32_t inParamId) const;
    const ParamDescriptor& GetSlotDescriptor(std::uint32_t inSlotId, std::uint32_t inLocalId) const;
    bool GetParamIdByName(std::uint32_t inSlotId, const std::string& inName, std::uint32_t& outParamId) const;
    static std::string GetSlotPrefixedName(std::uint32_t inSlotId, const std::string& inName);
    bool FindByProcessorId(std::uint32_t inSlotId, std::uint32_t inEngineParamId, std::uint32_t& outParamId) const;
    std::int32_t GetMidiControllerVstId(std::uint32_t inSlotId, std::int32_t inControllerNumber,
                                        std::uint32_t& outLocalId) const;

private:
    std::vector<std::int32_t> mSlotToDescriptorsIndex;
    ParamDescriptor mDefaultDescriptor;
};

} // namespace WrapperLib
} // namespace Corvane
