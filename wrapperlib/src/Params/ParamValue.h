#pragma once

#include <cstdint>

namespace Corvane {
namespace WrapperLib {

// The value of one parameter: a 32-bit float, or an opaque block of bytes. Up to 8 bytes live
// inside the object; larger blocks in a heap buffer that the value owns. No locking: each owner
// guards its own values.
class ParamValue
{
public:
    // The processor interface's parameter types (ParamInfo::kType_Data / kType_Float).
    static constexpr std::uint32_t kTypeData = 0;
    static constexpr std::uint32_t kTypeFloat = 1;
    static constexpr std::uint64_t kInlineSize = 8;

    ParamValue(float inValue = 0.0f);
    ParamValue(const ParamValue& inOther);
    ParamValue(ParamValue&& inOther) noexcept;
    ParamValue& operator=(const ParamValue& inOther);
    ParamValue& operator=(ParamValue&& inOther) noexcept;
    ParamValue& operator=(float inValue);
    virtual ~ParamValue();

    void SetFloat(float inValue);
    // Makes the value a data block of exactly inSize bytes: copied from inData, or zeros when
    // inData is null.
    void SetData(const void* inData, std::uint64_t inSize);
    // Type 1: the float whose bits are the first 4 source bytes; any other type: SetData.
    void Set(const void* inData, std::uint64_t inSize, std::uint32_t inType);
    // Writes raw bytes into the value without changing its size; never allocates.
    bool CopyFrom(const void* inData, std::uint32_t inType, std::uint64_t inDataSize);
    void CopyTo(void* outData, std::uint64_t inCapacity) const;

    float GetFloat() const;
    const std::uint8_t* GetData() const;
    std::uint8_t* GetData();
    void CopyData(const void*& outData, std::uint32_t& outSize) const;
    std::uint64_t GetDataSize() const { return mDataByteSize; }
    std::uint32_t GetType() const { return mType; }
    bool IsFloat() const { return mType == kTypeFloat; }
    bool IsData() const { return mType == kTypeData; }
    // Size of the owned heap buffer; 0 while the bytes are inline.
    std::uint64_t GetHeapCapacity() const { return mHeapCapacity; }

    bool operator==(const ParamValue& inOther) const;
    bool operator!=(const ParamValue& inOther) const { return !(*this == inOther); }
    bool operator==(float inValue) const;
    bool operator!=(float inValue) const;

private:
    // The one test of whether the heap buffer is in use.
    bool UsesHeap() const { return mType == kTypeData && mDataByteSize > kInlineSize; }
    void ReleaseHeap();
    void StoreFloatBits(const void* inData);

    union
    {
        std::uint8_t mInline[kInlineSize];
        std::uint8_t* mHeap;
    } mStorage;
    std::uint64_t mHeapCapacity = 0;
    std::uint64_t mDataByteSize = 4;
    std::uint32_t mType = kTypeFloat;
};

} // namespace WrapperLib
} // namespace Corvane
