#pragma once

#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <vector>

namespace Corvane {
namespace WrapperLib {

class InstrumentParamDesc;

// The audio component's own copy of the internal values of one slot's instrument, entry i
// holding internal parameter i (local id i | 0x80000000). Used on the message thread.
class InternalParamValues
{
public:
    InternalParamValues() = default;
    InternalParamValues(const InternalParamValues& inOther) = default;
    InternalParamValues& operator=(const InternalParamValues& inOther) = default;
    virtual ~InternalParamValues();

    // One entry per internal descriptor, each a copy of its default value.
    bool Init(const InstrumentParamDesc& inDescriptors);
    bool IsInitialized() const { return mIsInitialized; }
    void Clear();

    // The entry of an internal local id; null for a vst id (reported) or an index beyond the list.
    ParamValue* GetValue(std::uint32_t inParamId);
    // Writes into the entry without changing its size (data entries are zero-padded); throws
    // std::out_of_range for an index beyond the list.
    void SetValue(std::uint32_t inParamId, std::uint32_t inDataByteSize, const void* inData);

    std::size_t GetCount() const { return mValues.size(); }

private:
    std::vector<ParamValue> mValues;
    bool mIsInitialized = false;
};

} // namespace WrapperLib
} // namespace Corvane
