/*
 * Keeps a list of parameter values filled from the defaults of an instrument's descriptors, then
 * read and overwritten by internal parameter id. Init has to run before the accessors find an
 * entry; after Clear the list is empty again.
 */
#include "wrapperlib/src/Params/InternalParamValues.h"

#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <stdexcept>
#include <string>

namespace Corvane {
namespace WrapperLib {

namespace {
constexpr const char* kCategory = "parameters";
}

InternalParamValues::~InternalParamValues()
{
    mIsInitialized = false;
}

bool InternalParamValues::Init(const InstrumentParamDesc& inDescriptors)
{
    const std::uint32_t count = inDescriptors.GetInternalParamCount();
    mValues.resize(count);
    // Entry 3 takes the default of id 0x80000003. Every entry is overwritten, so a second Init
    // drops all values set since the first.
    for (std::uint32_t i = 0; i < count; ++i)
        mValues[i] = inDescriptors.GetDescriptor(i | InternalParamIds::kInternalBit).mData;
    mIsInitialized = true;
    return true;
}

void InternalParamValues::Clear()
{
    mIsInitialized = false;
    mValues.clear();
}

ParamValue* InternalParamValues::GetValue(std::uint32_t inParamId)
{
    if (!InternalParamIds::IsInternalParam(inParamId))
    {
        wlog::ReportAssert(kCategory, "InternalParamIds::IsInternalParam(inParamId)", __FILE__, __LINE__,
                           "not internal param id");
        return nullptr;
    }
    const std::uint32_t index = InternalParamIds::GetParamIndex(inParamId);
    // The pointer leads into the vector, so it must not be kept across Init or Clear.
    return index < mValues.size() ? &mValues[index] : nullptr;
}

void InternalParamValues::SetValue(std::uint32_t inParamId, std::uint32_t inDataByteSize, const void* inData)
{
    if (!InternalParamIds::IsInternalParam(inParamId))
    {
        wlog::ReportAssert(kCategory, "InternalParamIds::IsInternalParam(inParamId)", __FILE__, __LINE__,
                           "not internal param id");
        return;
    }
    const std::uint32_t index = InternalParamIds::GetParamIndex(inParamId);
    // Unlike GetValue, which returns null here, a write beyond the list throws.
    if (index >= mValues.size())
        throw std::out_of_range("internal param index " + std::to_string(index) + " beyond the values");
    ParamValue& value = mValues[index];
    if (value.GetDataSize() < inDataByteSize)
        wlog::ReportAssert(kCategory, "static_cast<int>(value.GetDataSize()) >= inDataByteSize", __FILE__, __LINE__,
                           "nbad size");
    if (!inData)
        wlog::ReportAssert(kCategory, "inData != nullptr", __FILE__, __LINE__, "nbad size");
    // The entry's own type is passed along, so the caller supplies bytes only and they must
    // already be in that type's layout.
    value.CopyFrom(inData, value.GetType(), inDataByteSize);
}

} // namespace WrapperLib
} // namespace Corvane
