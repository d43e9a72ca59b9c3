/*
 * Resolves the names of reserved parameters to global ids, one table row per slot, and gives float
 * access to parameters of both storage kinds. ResolveParamIds fills a slot's rows through the
 * descriptor proxy and has to run again when the slot's mapping changes, since the lookups read
 * just the tables. Reads and writes branch on the top bit of the id: host-visible parameters go
 * through the VST value calls, internal ones through raw bytes. The discrete helpers convert
 * between a normalised position and the processor's value list.
 */
#include "wrapperlib/src/Params/IParametersModifier.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace Corvane::WrapperLib {

namespace {

static_assert(IParametersModifier::kReservedInternalCount == 37, "reserved internal table has 37 entries");
static_assert(IParametersModifier::kReservedVstCount == 17, "reserved vst table has 17 entries");
static_assert(IParametersModifier::kReservedParamCount == 13, "reserved table has 13 entries");
static_assert(IParametersModifier::kMidiControllerTargetCount == 14, "14 VST3 MIDI controllers");

// Set in the ids of internal parameters: 0x80000005 is read as bytes, 0x00000005 as a host-visible
// value.
constexpr uint32_t kInternalBit = 0x80000000u;

// Positions kept only so that the later indexes stay in place: they never resolve.
constexpr std::size_t kVacantInternalIndex = 9;
constexpr std::size_t kVacantReservedIndex = 4;
// The loop index in ResolveTable never reaches this value, so no entry is skipped.
constexpr std::size_t kNoVacantIndex = std::numeric_limits<std::size_t>::max();

// The single-precision floats nearest to the decimal step values; the last step is 1.0.
constexpr float kStateSynchronisationValues[IParametersModifier::kStateSynchronisationStepCount] = {0.0f, 0.1f, 0.2f,
                                                                                                    0.3f, 0.4f, 1.0f};

// An index or slot out of range leaves outId untouched, while an unresolved entry writes
// kUnresolvedId to it; outId is meaningful only when the result is true.
template <std::size_t N>
bool LookUp(const std::array<std::array<uint32_t, N>, IParametersModifier::kSlotCount>& inTable, uint32_t inIndex,
            uint32_t& outId, uint32_t inSlot)
{
    if (inIndex >= N || inSlot >= IParametersModifier::kSlotCount)
        return false;
    outId = inTable[inSlot][inIndex];
    return outId != IParametersModifier::kUnresolvedId;
}

template <std::size_t N>
void FillUnresolved(std::array<std::array<uint32_t, N>, IParametersModifier::kSlotCount>& ioTable)
{
    for (auto& row : ioTable)
        row.fill(IParametersModifier::kUnresolvedId);
}

} // namespace

IParametersModifier::IParametersModifier() : mParamDescProxy(kSlotCount)
{
    // Until a slot is resolved its lookups must fail rather than hand out id 0.
    FillUnresolved(mReservedInternalIds);
    FillUnresolved(mReservedVstIds);
    FillUnresolved(mReservedParamIds);
    FillUnresolved(mMidiControllerTargetIds);
}

IParametersModifier::~IParametersModifier() = default;

void IParametersModifier::ResolveParamIds(uint32_t inSlot)
{
    if (inSlot >= kSlotCount)
        return;
    if (!mParamDescProxy.IsSlotMapped(inSlot))
    {
        mReservedInternalIds[inSlot].fill(kUnresolvedId);
        mReservedVstIds[inSlot].fill(kUnresolvedId);
        mReservedParamIds[inSlot].fill(kUnresolvedId);
        // An emptied slot receives no controller any more.
        mMidiControllerTargetIds[inSlot].fill(kUnresolvedId);
        PublishSlotForwarding();
        return;
    }
    ResolveTable(inSlot, mReservedInternalIds, kReservedInternalParamNames, kVacantInternalIndex);
    ResolveTable(inSlot, mReservedVstIds, kReservedVstParamNames, kNoVacantIndex);
    ResolveTable(inSlot, mReservedParamIds, kReservedOtherParamNames, kVacantReservedIndex);
}

template <std::size_t N>
void IParametersModifier::ResolveTable(uint32_t inSlot, IdTable<N>& ioTable, const std::array<std::string, N>& inNames,
                                       std::size_t inVacantIndex)
{
    for (std::size_t i = 0; i < N; ++i)
    {
        uint32_t& entry = ioTable[inSlot][i];
        // Cleared first, so that a name the slot no longer defines does not keep the id of an
        // earlier resolve.
        entry = kUnresolvedId;
        if (i == inVacantIndex)
            continue;
        uint32_t id = 0;
        const bool found = mParamDescProxy.GetParamIdByName(inSlot, inNames[i], id);
        uint32_t slotOfId = 0;
        const bool decoded = mParamDescProxy.GetSlotIdFromParamId(id, slotOfId);
        // An id counts only when it decodes to the slot being resolved, which keeps each row free
        // of other slots' parameters.
        if (found && decoded && slotOfId == inSlot)
            entry = id;
    }
}

bool IParametersModifier::GetInternalParamId(uint32_t inIndex, uint32_t& outId, uint32_t inSlot) const
{
    return LookUp(mReservedInternalIds, inIndex, outId, inSlot);
}

bool IParametersModifier::GetVstParamId(uint32_t inIndex, uint32_t& outId, uint32_t inSlot) const
{
    return LookUp(mReservedVstIds, inIndex, outId, inSlot);
}

bool IParametersModifier::GetReservedParamId(uint32_t inIndex, uint32_t& outId, uint32_t inSlot) const
{
    return LookUp(mReservedParamIds, inIndex, outId, inSlot);
}

// Answers -1 for an internal parameter that holds no float. A stored -1 looks the same, so a
// caller that must tell them apart uses ReadParamFloat and its result.
float IParametersModifier::GetParamNormalized(uint32_t inParamId)
{
    float value = -1.0f;
    if ((inParamId & kInternalBit) == 0)
        return GetVstParameterValue(inParamId);
    return ReadParamFloat(inParamId, value) ? value : -1.0f;
}

bool IParametersModifier::ReadParamFloat(uint32_t inParamId, float& outValue)
{
    if ((inParamId & kInternalBit) == 0)
    {
        // Host-visible values are normalised: -1 is only ever the component's "unknown id".
        const float value = GetVstParameterValue(inParamId);
        if (value == -1.0f)
            return false;
        outValue = value;
        return true;
    }
    uint32_t size = 0;
    const void* bytes = nullptr;
    GetInternalValue(inParamId, size, bytes);
    // Internal values can have any size, so one that is not exactly a float is refused and
    // outValue stays unchanged. The copy avoids assuming that the bytes are aligned for a float.
    if (bytes == nullptr || size != sizeof(float))
        return false;
    std::memcpy(&outValue, bytes, sizeof(float));
    return true;
}

void IParametersModifier::SetParamNormalized(uint32_t inParamId, uint32_t inReason, float inValue)
{
    if ((inParamId & kInternalBit) == 0)
    {
        SetVstValue(inParamId, inReason, inValue);
        return;
    }
    // Stored as the bare bytes of the float, the size ReadParamFloat insists on.
    SetInternalValue(inParamId, sizeof(float), &inValue, inReason);
}

// Spreads the entries evenly over 0 to 1: in a list of three, the second entry gives 1 / 2 = 0.5.
// The first match wins when a value occurs twice.
float IParametersModifier::GetDiscreteIndex(const ParamDescriptor& inDescriptor, uint32_t inProcessorValue) const
{
    const auto& values = inDescriptor.mDiscreteProcessorValues;
    for (std::size_t k = 0; k < values.size(); ++k)
    {
        if (values[k] != inProcessorValue)
            continue;
        // A single entry would otherwise divide 0 by 0.
        if (values.size() == 1)
            return 0.0f;
        return static_cast<float>(k) / static_cast<float>(values.size() - 1);
    }
    // A value that is not in the list, or an empty list, falls back to the descriptor's own float.
    return inDescriptor.mData.GetFloat();
}

// Cuts 0 to 1 into equal parts, one per entry, and so inverts GetDiscreteIndex: with three entries
// 0.5 gives 1.5, which truncates to entry 1, and 1.0 gives 3, which is clamped to entry 2. An
// empty list answers 0.
uint32_t IParametersModifier::GetDiscreteValue(const ParamDescriptor& inDescriptor, float inNormalised) const
{
    const auto& values = inDescriptor.mDiscreteProcessorValues;
    if (values.empty())
        return 0;
    const float position = static_cast<float>(values.size()) * inNormalised;
    // Truncation toward zero, clamped to the list; NaN counts as the first entry.
    std::size_t k = 0;
    // The range is tested as float before the cast, because converting a NaN or an out-of-range
    // float to an integer is undefined. NaN fails both comparisons and leaves k at 0.
    if (position >= static_cast<float>(values.size()))
        k = values.size() - 1;
    else if (position > 0.0f)
        k = static_cast<std::size_t>(position);
    return values[k];
}

const ParamDescriptor& IParametersModifier::GetDescriptor(uint32_t inParamId) const
{
    return mParamDescProxy.GetDescriptor(inParamId);
}

InstrumentParamDesc& IParametersModifier::GetInstrumentParamDesc(uint32_t inSlot)
{
    return mParamDescProxy.GetInstrumentParamDesc(inSlot);
}

const InstrumentParamDesc& IParametersModifier::GetInstrumentParamDesc(uint32_t inSlot) const
{
    return mParamDescProxy.GetInstrumentParamDesc(inSlot);
}

float IParametersModifier::GetStateSynchronisationValue(uint32_t inStep)
{
    // A step past the table answers 0.0, the same as step 0.
    return inStep < kStateSynchronisationStepCount ? kStateSynchronisationValues[inStep] : 0.0f;
}

} // namespace Corvane::WrapperLib
