#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include "basictools/CException.h"
#include "basictools/HeaderConstants.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace Corvane {
namespace WrapperLib {

namespace {

constexpr std::array<const char*, kUnitCount> kUnitNames = {"Hz", "%",     "ms", "dB",   "semitones",
                                                            "cents", "octaves", "s", "s-ms", "noUnit"};

constexpr std::string_view kMidiHelperNamePrefix = "MIDI CC helper ";

} // namespace

const char* GetUnitName(std::uint32_t inUnitCode)
{
    return inUnitCode < kUnitCount ? kUnitNames[inUnitCode] : "";
}

bool FindUnitCode(const std::string& inUnitName, std::uint32_t& outUnitCode)
{
    for (std::uint32_t code = 0; code < kUnitCount; ++code)
    {
        if (inUnitName == kUnitNames[code])
        {
            outUnitCode = code;
            return true;
        }
    }
    return false;
}

std::size_t WriteMidiHelperName(std::uint32_t inOffset, char (&outText)[kMidiHelperNameCapacity])
{
    // The longest, "MIDI CC helper 129 [16]", takes 23.
    char* end = std::copy(kMidiHelperNamePrefix.begin(), kMidiHelperNamePrefix.end(), outText);
    end = std::to_chars(end, std::end(outText), inOffset % kMidiHelperControllerSlots).ptr;
    *end++ = ' ';
    *end++ = '[';
    end = std::to_chars(end, std::end(outText) - 1, inOffset / kMidiHelperControllerSlots + 1).ptr;
    *end++ = ']';
    return static_cast<std::size_t>(end - outText);
}

std::string MidiHelperName(std::uint32_t inOffset)
{
    char text[kMidiHelperNameCapacity];
    return std::string(text, WriteMidiHelperName(inOffset, text));
}

bool ParseMidiHelperName(const std::string& inName, std::uint32_t& outOffset)
{
    const std::string_view name(inName);
    if (name.substr(0, kMidiHelperNamePrefix.size()) != kMidiHelperNamePrefix)
        return false;
    auto readNumber = [&name](std::size_t& ioPosition, std::uint32_t& outValue) {
        const char* first = name.data() + ioPosition;
        const auto [end, error] = std::from_chars(first, name.data() + name.size(), outValue);
        // Decimal without leading zeros, as to_chars writes it (an unsigned read takes no sign).
        if (error != std::errc() || (*first == '0' && end - first > 1))
            return false;
        ioPosition += static_cast<std::size_t>(end - first);
        return true;
    };
    std::size_t position = kMidiHelperNamePrefix.size();
    std::uint32_t controller = 0;
    std::uint32_t channel = 0;
    if (!readNumber(position, controller) || name.substr(position, 2) != " [")
        return false;
    position += 2;
    if (!readNumber(position, channel) || name.substr(position) != "]")
        return false;
    if (controller >= kMidiHelperControllerSlots || channel < 1 || channel > kMidiHelperChannelCount)
        return false;
    outOffset = (channel - 1) * kMidiHelperControllerSlots + controller;
    return true;
}

ParamDescriptor::ParamDescriptor() = default;

// ---------------------------------------------------------------------------------------------
// InstrumentParamDesc

InstrumentParamDesc::InstrumentParamDesc() = default;

void InstrumentParamDesc::RegisterVst(const ParamDescriptor& inDescriptor)
{
    // The helpers' ids follow the last row.
    if (HasMidiHelpers())
        throw std::logic_error("vst parameter " + inDescriptor.mName + " added after the MIDI CC helpers");
    mNameToId[inDescriptor.mName] = static_cast<std::uint32_t>(mVstParamDescriptors.size());
}

void InstrumentParamDesc::AddVstParam(const ParamDescriptor& inDescriptor)
{
    RegisterVst(inDescriptor);
    mVstParamDescriptors.push_back(inDescriptor);
}

void InstrumentParamDesc::AddVstParam(ParamDescriptor&& inDescriptor)
{
    RegisterVst(inDescriptor);
    mVstParamDescriptors.push_back(std::move(inDescriptor));
}

void InstrumentParamDesc::AddMidiHelpers(const ParamDescriptor& inDescriptor)
{
    if (HasMidiHelpers())
        throw std::logic_error("the MIDI CC helpers are added once");
    mMidiHelperDescriptor = inDescriptor;
    mMidiHelperDescriptor.mName = kMidiHelperSharedName;
    mMidiHelperDescriptor.mDisplayName = kMidiHelperSharedName;
    mFirstMIDIHelper = static_cast<std::uint32_t>(mVstParamDescriptors.size());
}

void InstrumentParamDesc::AddInternalParam(const ParamDescriptor& inDescriptor)
{
    mNameToId[inDescriptor.mName] =
        static_cast<std::uint32_t>(mInternalParamDescriptors.size()) | InternalParamIds::kInternalBit;
    mInternalParamDescriptors.push_back(inDescriptor);
}

void InstrumentParamDesc::AddInternalParam(ParamDescriptor&& inDescriptor)
{
    mNameToId[inDescriptor.mName] =
        static_cast<std::uint32_t>(mInternalParamDescriptors.size()) | InternalParamIds::kInternalBit;
    mInternalParamDescriptors.push_back(std::move(inDescriptor));
}

const ParamDescriptor& InstrumentParamDesc::GetDescriptor(std::uint32_t inId) const
{
    if (InternalParamIds::IsInternalParam(inId))
    {
        const std::uint32_t param_idx = InternalParamIds::GetParamIndex(inId);
        if (param_idx >= mInternalParamDescriptors.size())
        {
            wlog::LogAt("internal", kLogError, __FILE__, __LINE__, "GetDescriptor", "out of range internal param idx ",
                        WLOG_NAMED(param_idx), wlog::Named("mInternalParamDescriptors.size()",
                                                           mInternalParamDescriptors.size()));
            return mDefaultDescriptor;
        }
        return mInternalParamDescriptors[param_idx];
    }
    if (inId < mVstParamDescriptors.size())
        return mVstParamDescriptors[inId];
    if (IsMidiHelper(inId))
        return mMidiHelperDescriptor;
    wlog::LogAt("internal", kLogError, __FILE__, __LINE__, "GetDescriptor", "out of range vst param id ",
                WLOG_NAMED(inId), wlog::Named("mVstParamDescriptors.size()", mVstParamDescriptors.size()));
    return mDefaultDescriptor;
}

std::string InstrumentParamDesc::GetParamName(std::uint32_t inLocalId) const
{
    if (IsMidiHelper(inLocalId))
        return MidiHelperName(inLocalId - mFirstMIDIHelper);
    return GetDescriptor(inLocalId).mName;
}

std::string InstrumentParamDesc::GetDisplayName(std::uint32_t inLocalId) const
{
    if (IsMidiHelper(inLocalId))
        return MidiHelperName(inLocalId - mFirstMIDIHelper);
    return GetDescriptor(inLocalId).mDisplayName;
}

bool InstrumentParamDesc::GetParamIdByName(const std::string& inName, std::uint32_t& outLocalId) const
{
    const auto found = mNameToId.find(inName);
    if (found != mNameToId.end())
    {
        outLocalId = found->second;
        return true;
    }
    std::uint32_t offset = 0;
    if (!HasMidiHelpers() || !ParseMidiHelperName(inName, offset))
        return false;
    outLocalId = mFirstMIDIHelper + offset;
    return true;
}

std::uint32_t InstrumentParamDesc::GetFirstMIDICCHelperVstIndex() const
{
    if (mFirstMIDIHelper == kInvalidParamId)
        wlog::ReportAssert("internal", "mFirstMIDIHelper != static_cast<uint32_t>(~0)", __FILE__, __LINE__,
                           "First midi helper index is not initialized ");
    return mFirstMIDIHelper;
}

std::int32_t InstrumentParamDesc::GetMidiHelperBlockVstIndex(std::uint32_t inEntry) const
{
    if (mFirstMIDIHelper == kInvalidParamId)
        return -1;
    return static_cast<std::int32_t>(mFirstMIDIHelper) - static_cast<std::int32_t>(kMidiHelperHeadCount) +
           static_cast<std::int32_t>(inEntry);
}

void InstrumentParamDesc::LinkParamToSteinbergId(const std::string& inName, std::int32_t inControllerNumber,
                                                 bool inMainInstrument)
{
    const bool strict = inMainInstrument &&
                        JuceCorvaneLib::PresetUtils::GetCurrentInstrumentId() ==
                            JuceCorvaneLib::PresetUtils::kPresetHostRow &&
                        !mContentName.empty();
    BindSteinbergId(inName, inControllerNumber, strict);
}

void InstrumentParamDesc::BindSteinbergId(const std::string& inName, std::int32_t inControllerNumber,
                                          bool inStrict)
{
    auto requireId = [this](const std::string& inParamName, std::uint32_t& outId) {
        if (!GetParamIdByName(inParamName, outId))
            throw CException("The parameter " + inParamName +
                                 " has not been found. All VST3 should be defined in Patchyard.",
                             __FILE__, __LINE__);
    };

    std::uint32_t localId = 0;
    if (!GetParamIdByName(inName, localId))
    {
        if (inStrict)
            requireId(inName, localId);
        return;
    }
    mMidiControllerMap[inControllerNumber] = localId;

    std::uint32_t target = localId;
    if (inStrict)
    {
        std::uint32_t twin = 0;
        requireId(kOnlySlot1Prefix + inName, twin);
        requireId(kOnlySlot2Prefix + inName, twin);
        target = twin;
    }
    if (!InternalParamIds::IsInternalParam(target) && target < mVstParamDescriptors.size())
    {
        ParamDescriptor& descriptor = mVstParamDescriptors[target];
        descriptor.mVstFlags = ParamVstFlags::kNoFlags;
        descriptor.mMidiAssignable = false;
    }
}

std::int32_t InstrumentParamDesc::GetSteinbergIdOfParam(std::uint32_t inLocalId,
                                                        std::int32_t& outControllerNumber) const
{
    for (const auto& [controller, localId] : mMidiControllerMap)
    {
        if (localId == inLocalId)
        {
            outControllerNumber = controller;
            return 0;
        }
    }
    wlog::Log("midi", kLogInfo, "BaseController::getMidiControllerAssignment : cannot found steinberg id for parameter",
              WLOG_NAMED(inLocalId));
    return 1;
}

std::int32_t InstrumentParamDesc::GetMidiControllerLocalId(std::int32_t inControllerNumber,
                                                           std::uint32_t& outLocalId) const
{
    const auto found = mMidiControllerMap.find(inControllerNumber);
    if (found == mMidiControllerMap.end())
    {
        wlog::Log("midi", kLogInfo,
                  "BaseController::getMidiControllerAssignment : VST reserved not defined in parameter for steinberg id",
                  WLOG_NAMED(inControllerNumber));
        return 1;
    }
    outLocalId = found->second;
    return 0;
}

bool InstrumentParamDesc::SetDescriptorPlugInsBinding(std::uint32_t inParamId, std::int32_t inEngineParamId)
{
    ParamDescriptor* descriptor = nullptr;
    if (InternalParamIds::IsInternalParam(inParamId))
    {
        const std::uint32_t param_index = InternalParamIds::GetParamIndex(inParamId);
        if (param_index >= mInternalParamDescriptors.size())
        {
            wlog::Log("parameters", kLogError, "out of range internal param index ", WLOG_NAMED(param_index));
            return false;
        }
        descriptor = &mInternalParamDescriptors[param_index];
    }
    else
    {
        if (inParamId >= mVstParamDescriptors.size())
        {
            wlog::Log("parameters", kLogError, "out of range vst param index ", WLOG_NAMED(inParamId));
            return false;
        }
        descriptor = &mVstParamDescriptors[inParamId];
    }
    descriptor->mProcessorParamId = inEngineParamId;
    mProcessorIdToLocalId[static_cast<std::uint32_t>(inEngineParamId)] = inParamId;
    return true;
}

bool InstrumentParamDesc::FindByProcessorId(std::uint32_t inEngineParamId, std::uint32_t& outLocalId) const
{
    const auto found = mProcessorIdToLocalId.find(inEngineParamId);
    if (found == mProcessorIdToLocalId.end())
        return false;
    outLocalId = found->second;
    return true;
}

void InstrumentParamDesc::ClearMidiAssignable()
{
    for (ParamDescriptor& descriptor : mVstParamDescriptors)
        descriptor.mMidiAssignable = false;
    mMidiHelperDescriptor.mMidiAssignable = false;
}

void InstrumentParamDesc::SetVersion(std::uint8_t inMajor, std::uint8_t inMinor, std::uint8_t inBuild)
{
    mVersionMajor = inMajor;
    mVersionMinor = inMinor;
    mVersionBuild = inBuild;
}

void InstrumentParamDesc::GetVersion(std::uint8_t& outMajor, std::uint8_t& outMinor, std::uint8_t& outBuild) const
{
    outMajor = mVersionMajor;
    outMinor = mVersionMinor;
    outBuild = mVersionBuild;
}

// ---------------------------------------------------------------------------------------------
// InstrumentParamDescArray

InstrumentParamDescArray::InstrumentParamDescArray()
{
    for (auto& table : mTables)
        table = std::make_unique<InstrumentParamDesc>();
}

InstrumentParamDescArray::~InstrumentParamDescArray() = default;

void InstrumentParamDescArray::ReserveInstruments(std::uint32_t inCount)
{
    if (inCount > kMaxInstrumentCount)
        throw std::out_of_range("instrument count " + std::to_string(inCount) + " beyond the product table (" +
                                std::to_string(kMaxInstrumentCount) + ")");
    std::uint32_t current = mCount.load(std::memory_order_acquire);
    while (current < inCount && !mCount.compare_exchange_weak(current, inCount, std::memory_order_acq_rel))
    {
    }
}

InstrumentParamDesc& InstrumentParamDescArray::GetInstrumentDesc(std::uint32_t inInstrumentIndex)
{
    if (inInstrumentIndex >= GetInstrumentCount())
        throw std::out_of_range("instrument index " + std::to_string(inInstrumentIndex) + " out of range");
    return *mTables[inInstrumentIndex];
}

const InstrumentParamDesc& InstrumentParamDescArray::GetInstrumentDesc(std::uint32_t inInstrumentIndex) const
{
    if (inInstrumentIndex >= GetInstrumentCount())
        throw std::out_of_range("instrument index " + std::to_string(inInstrumentIndex) + " out of range");
    return *mTables[inInstrumentIndex];
}

InstrumentParamDesc* InstrumentParamDescArray::GetInstrumentDescOrNull(std::uint32_t inInstrumentIndex)
{
    if (inInstrumentIndex == 0 || inInstrumentIndex >= GetInstrumentCount())
        return nullptr;
    return mTables[inInstrumentIndex].get();
}

// ---------------------------------------------------------------------------------------------
// InstrumentParamDescProxy

namespace {

// The table of a slot, or null when the slot is out of range, unbound or bound beyond the array.
// Never logs: the proxy's queries answer "not found" for such slots.
const InstrumentParamDesc* FindTable(const std::vector<std::int32_t>& inSlots, std::uint32_t inSlotId)
{
    if (inSlotId >= inSlots.size() || inSlots[inSlotId] < 0)
        return nullptr;
    InstrumentParamDescArray* array = InstrumentParamDescArray::getInstance();
    const auto index = static_cast<std::uint32_t>(inSlots[inSlotId]);
    return index < array->GetInstrumentCount() ? &array->GetInstrumentDesc(index) : nullptr;
}

} // namespace

InstrumentParamDescProxy::InstrumentParamDescProxy(std::uint32_t inSlotCount)
    : mSlotToDescriptorsIndex(inSlotCount, -1)
{
    if (!mSlotToDescriptorsIndex.empty())
        mSlotToDescriptorsIndex[0] = 0;
    InstrumentParamDescArray::getInstance()->ReserveInstruments(1);
}

bool InstrumentParamDescProxy::SetInstrumentIndexForSlot(std::uint32_t inSlotId, std::int32_t inInstrumentIndex)
{
    if (inSlotId >= mSlotToDescriptorsIndex.size())
    {
        wlog::LogAt("internal", kLogError, __FILE__, __LINE__, "SetInstrumentIndexForSlot", "out of range slot id ",
                    WLOG_NAMED(inSlotId),
                    wlog::Named("mSlotToDescriptorsIndex.size()", mSlotToDescriptorsIndex.size()));
        return false;
    }
    mSlotToDescriptorsIndex[inSlotId] = inInstrumentIndex;
    return true;
}

// The logger writes each line synchronously, so there is nothing to flush before throwing; its
// writer thread is left running (stopping it could block the calling thread, which may be the
// audio thread, for up to one writer period).
InstrumentParamDesc& InstrumentParamDescProxy::GetInstrumentParamDesc(std::uint32_t inSlotId) const
{
    if (inSlotId >= mSlotToDescriptorsIndex.size())
    {
        wlog::LogAt("parameters", kLogError, __FILE__, __LINE__, "GetInstrumentParamDesc", "out of range slot id ",
                    WLOG_NAMED(inSlotId),
                    wlog::Named("mSlotToDescriptorsIndex.size()", mSlotToDescriptorsIndex.size()));
        throw std::out_of_range("out of range slot id");
    }
    const std::int32_t index = mSlotToDescriptorsIndex[inSlotId];
    if (index < 0)
    {
        wlog::Log("parameters", kLogError, "slot ", inSlotId, " is not mapped to an InstrumentParamDesc");
        throw std::out_of_range("empty slot");
    }
    return InstrumentParamDescArray::getInstance()->GetInstrumentDesc(static_cast<std::uint32_t>(index));
}

std::int32_t InstrumentParamDescProxy::GetInstrumentIndexOfSlot(std::uint32_t inSlotId) const
{
    return inSlotId < mSlotToDescriptorsIndex.size() ? mSlotToDescriptorsIndex[inSlotId] : -1;
}

bool InstrumentParamDescProxy::IsSlotMapped(std::uint32_t inSlotId) const
{
    return inSlotId < mSlotToDescriptorsIndex.size() && mSlotToDescriptorsIndex[inSlotId] >= 0;
}

std::uint32_t InstrumentParamDescProxy::GetVstParamCount(std::uint32_t inSlotId) const
{
    const InstrumentParamDesc* table = FindTable(mSlotToDescriptorsIndex, inSlotId);
    return table ? table->GetVstParamCount() : 0;
}

std::uint32_t InstrumentParamDescProxy::GetInternalParamCount(std::uint32_t inSlotId) const
{
    const InstrumentParamDesc* table = FindTable(mSlotToDescriptorsIndex, inSlotId);
    return table ? table->GetInternalParamCount() : 0;
}

std::int32_t InstrumentParamDescProxy::GetFirstMIDICCHelperVstIndex(std::uint32_t inSlotId) const
{
    const InstrumentParamDesc* table = FindTable(mSlotToDescriptorsIndex, inSlotId);
    return table ? static_cast<std::int32_t>(table->GetFirstMIDICCHelperVstIndex()) : -1;
}

bool InstrumentParamDescProxy::IsMidiCCHelperId(std::uint32_t inFirstHelper, std::uint32_t inVstIndex)
{
    return inFirstHelper <= inVstIndex &&
           static_cast<std::uint64_t>(inVstIndex) < static_cast<std::uint64_t>(inFirstHelper) + kMidiHelperCount;
}

bool InstrumentParamDescProxy::IsOutOfRange(std::uint32_t inSlotId, std::uint32_t inSlotParamIdx, bool inIsVst) const
{
    const InstrumentParamDesc* table = FindTable(mSlotToDescriptorsIndex, inSlotId);
    if (!table)
        return true;
    const std::uint32_t count = inIsVst ? table->GetVstParamCount() : table->GetInternalParamCount();
    if (inSlotParamIdx >= count)
    {
        wlog::Log("parameters", kLogError,
                  inIsVst ? "InstrumentParamDescProxy: out of range vst param index "
                          : "InstrumentParamDescProxy: out of range internal param index ",
                  WLOG_NAMED(inSlotParamIdx), WLOG_NAMED(inSlotId));
        return true;
    }
    return false;
}

bool InstrumentParamDescProxy::EncodeParamId(std::uint32_t inSlotId, std::uint32_t inSlotParamIdx, bool inIsVst,
                                             std::uint32_t& outParamId) const
{
    if (IsOutOfRange(inSlotId, inSlotParamIdx, inIsVst))
        return false;
    outParamId = inSlotId * kParamIdsPerSlot + inSlotParamIdx;
    if (!inIsVst)
        outParamId |= InternalParamIds::kInternalBit;
    return true;
}

bool InstrumentParamDescProxy::DecodeParamId(std::uint32_t inParamId, std::uint32_t& outSlotParamIdx,
                                             std::uint32_t& outSlotId) const
{
    const std::uint32_t plain = InternalParamIds::GetParamIndex(inParamId);
    outSlotId = plain / kParamIdsPerSlot;
    outSlotParamIdx = plain % kParamIdsPerSlot;
    return !IsOutOfRange(outSlotId, outSlotParamIdx, !InternalParamIds::IsInternalParam(inParamId));
}

bool InstrumentParamDescProxy::GetSlotIdFromParamId(std::uint32_t inParamId, std::uint32_t& outSlotId) const
{
    outSlotId = InternalParamIds::GetParamIndex(inParamId) / kParamIdsPerSlot;
    if (outSlotId >= mSlotToDescriptorsIndex.size())
    {
        wlog::LogAt("internal", kLogError, __FILE__, __LINE__, "GetSlotIdFromParamId", "out of range slot id ",
                    WLOG_NAMED(outSlotId),
                    wlog::Named("mSlotToDescriptorsIndex.size()", mSlotToDescriptorsIndex.size()));
        return false;
    }
    return true;
}

const ParamDescriptor& InstrumentParamDescProxy::GetDescriptor(std::uint32_t inParamId) const
{
    std::uint32_t index = 0;
    std::uint32_t slot = 0;
    if (!DecodeParamId(inParamId, index, slot))
        return mDefaultDescriptor;
    const InstrumentParamDesc* table = FindTable(mSlotToDescriptorsIndex, slot);
    if (!table)
        return mDefaultDescriptor;
    return table->GetDescriptor(InternalParamIds::IsInternalParam(inParamId) ? index | InternalParamIds::kInternalBit
                                                                             : index);
}

std::string InstrumentParamDescProxy::GetDisplayName(std::uint32_t inParamId) const
{
    std::uint32_t index = 0;
    std::uint32_t slot = 0;
    const InstrumentParamDesc* table =
        DecodeParamId(inParamId, index, slot) ? FindTable(mSlotToDescriptorsIndex, slot) : nullptr;
    if (!table)
        return mDefaultDescriptor.mDisplayName;
    return table->GetDisplayName(InternalParamIds::IsInternalParam(inParamId) ? index | InternalParamIds::kInternalBit
                                                                              : index);
}

const ParamDescriptor& InstrumentParamDescProxy::GetSlotDescriptor(std::uint32_t inSlotId,
                                                                   std::uint32_t inLocalId) const
{
    const InstrumentParamDesc* table = FindTable(mSlotToDescriptorsIndex, inSlotId);
    return table ? table->GetDescriptor(inLocalId) : mDefaultDescriptor;
}

bool InstrumentParamDescProxy::GetParamIdByName(std::uint32_t inSlotId, const std::string& inName,
                                                std::uint32_t& outParamId) const
{
    const InstrumentParamDesc* table = FindTable(mSlotToDescriptorsIndex, inSlotId);
    std::uint32_t localId = 0;
    if (!table || !table->GetParamIdByName(inName, localId))
        return false;
    outParamId = inSlotId * kParamIdsPerSlot + localId;
    return true;
}

std::string InstrumentParamDescProxy::GetSlotPrefixedName(std::uint32_t inSlotId, const std::string& inName)
{
    if (inSlotId == 0)
        return inName;
    return "_Slot" + std::to_string(inSlotId) + "_" + inName;
}

bool InstrumentParamDescProxy::FindByProcessorId(std::uint32_t inSlotId, std::uint32_t inEngineParamId,
                                                 std::uint32_t& outParamId) const
{
    const InstrumentParamDesc* table = FindTable(mSlotToDescriptorsIndex, inSlotId);
    std::uint32_t localId = 0;
    if (!table || !table->FindByProcessorId(inEngineParamId, localId))
        return false;
    const bool isVst = !InternalParamIds::IsInternalParam(localId);
    const std::uint32_t index = InternalParamIds::GetParamIndex(localId);
    if (IsOutOfRange(inSlotId, index, isVst))
        return false;
    outParamId = inSlotId * kParamIdsPerSlot + index;
    if (!isVst)
        outParamId |= InternalParamIds::kInternalBit;
    return true;
}

std::int32_t InstrumentParamDescProxy::GetMidiControllerVstId(std::uint32_t inSlotId, std::int32_t inControllerNumber,
                                                              std::uint32_t& outLocalId) const
{
    const InstrumentParamDesc* table = FindTable(mSlotToDescriptorsIndex, inSlotId);
    if (!table)
    {
        wlog::Log("midi", kLogInfo,
                  "BaseController::getMidiControllerAssignment : VST reserved not defined in parameter for steinberg id",
                  WLOG_NAMED(inControllerNumber));
        return 1;
    }
    return table->GetMidiControllerLocalId(inControllerNumber, outLocalId);
}

} // namespace WrapperLib
} // namespace Corvane
