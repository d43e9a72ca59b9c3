/*
 * Holds one parameter value that is either a float or a block of bytes, with small blocks stored
 * inside the object and larger ones in a heap buffer the object owns. Storing goes through
 * StoreFloatBits for floats and SetData for bytes, and both settle type, size and buffer together.
 * ReleaseHeap is the shared step that frees the buffer before storage is overwritten, so a source
 * lying in the value's own bytes must be read before it runs. CopyFrom differs from the setters
 * for data: it fills the existing block and never resizes it.
 */
#include "wrapperlib/src/Params/ParamValue.h"

#include "processor/include/ProcessorInterface.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <algorithm>
#include <cstring>

namespace Corvane {
namespace WrapperLib {

// Type codes of the processor interface can be passed to Set and CopyFrom untranslated; the build
// stops if the two sets of numbers drift apart.
static_assert(ParamValue::kTypeData == Processor::ParamInfo::kType_Data &&
                  ParamValue::kTypeFloat == Processor::ParamInfo::kType_Float,
              "parameter values carry the processor interface's types");

namespace {

constexpr const char* kCategory = "internal";

// Values of a type other than float and data only come from a broken object.
void HardAssertBadType()
{
    CLog::getInstance()->buildAssertLog(false, "false", __LINE__, __FILE__, kCategory);
}

} // namespace

ParamValue::ParamValue(float inValue)
{
    std::memset(mStorage.mInline, 0, kInlineSize);
    std::memcpy(mStorage.mInline, &inValue, sizeof(float));
}

// Starts as a valid float 0.0, because the assignment it then runs inspects and may release the
// current storage. If the source has a bad type, that 0.0 is what remains.
ParamValue::ParamValue(const ParamValue& inOther)
    : ParamValue(0.0f)
{
    *this = inOther;
}

ParamValue::ParamValue(ParamValue&& inOther) noexcept
    : mStorage(inOther.mStorage)
    , mHeapCapacity(inOther.mHeapCapacity)
    , mDataByteSize(inOther.mDataByteSize)
    , mType(inOther.mType)
{
    // The other value keeps nothing it could free twice.
    std::memset(inOther.mStorage.mInline, 0, kInlineSize);
    inOther.mHeapCapacity = 0;
    inOther.mDataByteSize = 4;
    inOther.mType = kTypeFloat;
}

ParamValue& ParamValue::operator=(const ParamValue& inOther)
{
    // SetData copes with a source in its own buffer, so for copies this check just saves work.
    if (this == &inOther)
        return *this;
    if (inOther.mType == kTypeData)
        SetData(inOther.GetData(), inOther.mDataByteSize);
    else if (inOther.mType == kTypeFloat)
        StoreFloatBits(inOther.mStorage.mInline);
    else
        HardAssertBadType();
    return *this;
}

ParamValue& ParamValue::operator=(ParamValue&& inOther) noexcept
{
    // Needed for correctness here: without it ReleaseHeap would free the very buffer that is taken
    // over next.
    if (this == &inOther)
        return *this;
    ReleaseHeap();
    mStorage = inOther.mStorage;
    mHeapCapacity = inOther.mHeapCapacity;
    mDataByteSize = inOther.mDataByteSize;
    mType = inOther.mType;
    // Clearing the pointer and the capacity leaves the new owner as the one object that deletes
    // the buffer; the source becomes a float 0.0 and can be reused.
    std::memset(inOther.mStorage.mInline, 0, kInlineSize);
    inOther.mHeapCapacity = 0;
    inOther.mDataByteSize = 4;
    inOther.mType = kTypeFloat;
    return *this;
}

ParamValue& ParamValue::operator=(float inValue)
{
    SetFloat(inValue);
    return *this;
}

ParamValue::~ParamValue()
{
    ReleaseHeap();
}

// Leaves mType as it was, so a caller must store a new type, size and content afterwards. Inline
// bytes are not touched.
void ParamValue::ReleaseHeap()
{
    if (UsesHeap())
    {
        delete[] mStorage.mHeap;
        // An empty inline data value until the caller stores the new one.
        std::memset(mStorage.mInline, 0, kInlineSize);
        mDataByteSize = 0;
    }
    mHeapCapacity = 0;
}

void ParamValue::StoreFloatBits(const void* inData)
{
    // The bits are taken into a local first, since inData may point into the heap buffer released
    // below. Null stores 0.0.
    float value = 0.0f;
    if (inData)
        std::memcpy(&value, inData, sizeof(float));
    ReleaseHeap();
    std::memset(mStorage.mInline, 0, kInlineSize);
    std::memcpy(mStorage.mInline, &value, sizeof(float));
    mType = kTypeFloat;
    mDataByteSize = 4;
}

void ParamValue::SetFloat(float inValue)
{
    StoreFloatBits(&inValue);
}

// Makes this a data value of exactly inSize bytes, whatever it held before; a null source gives
// that many zero bytes.
void ParamValue::SetData(const void* inData, std::uint64_t inSize)
{
    if (inSize > kInlineSize)
    {
        // A buffer between the new size and twice it is kept, so small size changes never
        // reallocate; the source may lie inside it, hence memmove.
        if (UsesHeap() && mHeapCapacity >= inSize && mHeapCapacity - inSize <= inSize)
        {
            if (inData)
                std::memmove(mStorage.mHeap, inData, inSize);
            else
                std::memset(mStorage.mHeap, 0, inSize);
            // The capacity keeps the allocated size, not inSize. With a capacity of 100, sizes 50
            // to 100 reuse the buffer if they are too big for inline storage, while 49 fails the
            // test because 100 - 49 = 51 exceeds 49.
            mType = kTypeData;
            mDataByteSize = inSize;
            return;
        }
        // Allocated and filled before the old buffer goes, so the source may lie in the old one,
        // and a throwing new leaves the value unchanged.
        std::uint8_t* buffer = new std::uint8_t[inSize];
        if (inData)
            std::memcpy(buffer, inData, inSize);
        else
            std::memset(buffer, 0, inSize);
        ReleaseHeap();
        mStorage.mHeap = buffer;
        mHeapCapacity = inSize;
        mType = kTypeData;
        mDataByteSize = inSize;
        return;
    }

    // The temporary keeps the bytes alive when the source is the heap buffer about to be freed,
    // and zeroes the inline bytes past inSize.
    std::uint8_t bytes[kInlineSize] = {};
    if (inData && inSize > 0)
        std::memcpy(bytes, inData, inSize);
    ReleaseHeap();
    std::memcpy(mStorage.mInline, bytes, kInlineSize);
    mType = kTypeData;
    mDataByteSize = inSize;
}

void ParamValue::Set(const void* inData, std::uint64_t inSize, std::uint32_t inType)
{
    // Every type code other than float is stored as data.
    if (inType != kTypeFloat)
    {
        SetData(inData, inSize);
        return;
    }
    // A float needs four source bytes; a shorter block would be read past its end.
    if (inData && inSize < sizeof(float))
    {
        wlog::Log(kCategory, kLogError, "datasize should be 4");
        return;
    }
    StoreFloatBits(inData);
}

// Returns false when the input is refused. For data, the size set earlier is a fixed capacity: 3
// bytes copied into an 8-byte value fill bytes 0 to 2, zero bytes 3 to 7 and leave the size at 8.
bool ParamValue::CopyFrom(const void* inData, std::uint32_t inType, std::uint64_t inDataSize)
{
    if (!inData)
        return false;
    if (inType == kTypeData)
    {
        if (mType == kTypeFloat)
        {
            wlog::Log(kCategory, kLogError, "param value : data copied but buffer not initialized ");
            return false;
        }
        if (inDataSize > mDataByteSize)
        {
            wlog::Log(kCategory, kLogError, "param value : data copied is bigger than the buffer size ",
                      WLOG_NAMED(mDataByteSize), WLOG_NAMED(inDataSize));
            return false;
        }
        std::uint8_t* destination = GetData();
        // Clearing comes first, so inData must not point into this value's own bytes.
        std::memset(destination, 0, mDataByteSize);
        std::memcpy(destination, inData, inDataSize);
        return true;
    }
    if (inType == kTypeFloat)
    {
        // A float needs four source bytes; a shorter block would be read past its end.
        if (inDataSize < sizeof(float))
        {
            wlog::Log(kCategory, kLogError, "datasize should be 4");
            return false;
        }
        StoreFloatBits(inData);
        if (inDataSize != sizeof(float))
        {
            wlog::Log(kCategory, kLogError, "datasize should be 4");
            return false;
        }
        return true;
    }
    wlog::Log(kCategory, kLogError, WLOG_NAMED(mType));
    return false;
}

void ParamValue::CopyTo(void* outData, std::uint64_t inCapacity) const
{
    if (!outData)
        return;
    // Copies no more than the destination holds: a 10-byte value with a capacity of 4 writes its
    // first 4 bytes, and the caller is not told of the cut.
    if (mType == kTypeData)
        std::memcpy(outData, GetData(), std::min(mDataByteSize, inCapacity));
    else if (mType == kTypeFloat)
        std::memcpy(outData, mStorage.mInline, std::min<std::uint64_t>(sizeof(float), inCapacity));
    else
        wlog::Log(kCategory, kLogError, WLOG_NAMED(mType));
}

// A value of another type logs an error and reads as 0.0, which the caller cannot tell from a
// stored zero.
float ParamValue::GetFloat() const
{
    if (mType != kTypeFloat)
    {
        wlog::Log(kCategory, kLogError, "type is wrong");
        return 0.0f;
    }
    float value;
    std::memcpy(&value, mStorage.mInline, sizeof(float));
    return value;
}

const std::uint8_t* ParamValue::GetData() const
{
    return UsesHeap() ? mStorage.mHeap : mStorage.mInline;
}

std::uint8_t* ParamValue::GetData()
{
    return UsesHeap() ? mStorage.mHeap : mStorage.mInline;
}

// Hands out a pointer into this object rather than a copy, so it must not be used after the value
// is changed, moved or destroyed. A bad type leaves both outputs untouched.
void ParamValue::CopyData(const void*& outData, std::uint32_t& outSize) const
{
    if (mType == kTypeData)
    {
        outData = GetData();
        outSize = static_cast<std::uint32_t>(mDataByteSize);
    }
    else if (mType == kTypeFloat)
    {
        outData = mStorage.mInline;
        outSize = sizeof(float);
    }
    else
    {
        wlog::Log(kCategory, kLogError, "type is wrong");
    }
}

// Floats compare numerically, so NaN differs from itself and 0.0 equals -0.0; data must match in
// size and in every byte.
bool ParamValue::operator==(const ParamValue& inOther) const
{
    if (mType != inOther.mType)
        return false;
    if (mType == kTypeFloat)
        return GetFloat() == inOther.GetFloat();
    if (mType == kTypeData)
        return mDataByteSize == inOther.mDataByteSize &&
               (mDataByteSize == 0 || std::memcmp(GetData(), inOther.GetData(), mDataByteSize) == 0);
    HardAssertBadType();
    return false;
}

bool ParamValue::operator==(float inValue) const
{
    if (mType != kTypeFloat)
    {
        wlog::ReportAssert(kCategory, "mType == ::Corvane::Processor::ParamInfo::kType_Float", __FILE__, __LINE__,
                           "");
        return false;
    }
    return GetFloat() == inValue;
}

bool ParamValue::operator!=(float inValue) const
{
    if (mType != kTypeFloat)
    {
        wlog::ReportAssert(kCategory, "mType == ::Corvane::Processor::ParamInfo::kType_Float", __FILE__, __LINE__,
                           "");
        // True here mirrors the false that operator== returns for a non-float value, so the two
        // operators stay opposites.
        return true;
    }
    return GetFloat() != inValue;
}

} // namespace WrapperLib
} // namespace Corvane
