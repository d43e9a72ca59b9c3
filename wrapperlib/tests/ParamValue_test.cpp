/*
 * Checks a value type that holds either a float or a block of bytes, with small blocks stored
 * inline and larger ones on the heap. The tests write through the setters, assignment or CopyFrom,
 * then read back type, size, bytes and heap capacity, where a capacity of 0 means that no buffer
 * is held. Where an operation is refused or the type does not fit, the captured log is checked
 * along with the value that remains.
 */
#include "wrapperlib/src/Params/ParamValue.h"

#include "wrapperlib/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {
namespace ParamValue_test {

using Corvane::WrapperLib::ParamValue;
using Corvane::WrapperLib::test::LogCapture;

namespace {

// Returns a copy, so the result stays usable after the value changes or gives up its buffer.
std::vector<std::uint8_t> Bytes(const ParamValue& inValue)
{
    const std::uint8_t* data = inValue.GetData();
    return std::vector<std::uint8_t>(data, data + inValue.GetDataSize());
}

// The bytes count upwards and wrap after 255: in a pattern that starts at 7, index 249 holds 0
// again. Different start values make mixed-up blocks visible.
std::vector<std::uint8_t> Pattern(std::size_t inSize, std::uint8_t inFirst)
{
    std::vector<std::uint8_t> bytes(inSize);
    for (std::size_t i = 0; i < inSize; ++i)
        bytes[i] = static_cast<std::uint8_t>(inFirst + i);
    return bytes;
}

} // namespace

TEST(ParamValue, NewValueIsFloatZero)
{
    const ParamValue value;
    EXPECT_EQ(value.GetType(), ParamValue::kTypeFloat);
    EXPECT_EQ(value.GetDataSize(), 4u);
    EXPECT_EQ(value.GetFloat(), 0.0f);
    EXPECT_EQ(value.GetHeapCapacity(), 0u);
    EXPECT_EQ(ParamValue(0.25f).GetFloat(), 0.25f);
}

TEST(ParamValue, SizesDecideBetweenInlineAndHeap)
{
    struct Case
    {
        std::uint64_t mSize;
        std::uint64_t mExpectedCapacity;
    };
    // Eight bytes are the most that fit inline. From nine on a buffer of exactly the requested
    // size is allocated.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{8, 0}, Case{9, 9}, Case{260, 260}})
    {
        ParamValue value;
        const auto source = Pattern(c.mSize, 7);
        value.SetData(source.data(), c.mSize);
        EXPECT_EQ(value.GetType(), ParamValue::kTypeData) << c.mSize;
        EXPECT_EQ(value.GetDataSize(), c.mSize);
        EXPECT_EQ(value.GetHeapCapacity(), c.mExpectedCapacity) << c.mSize;
        EXPECT_EQ(Bytes(value), source);
    }
}

TEST(ParamValue, HeapBufferIsReusedOnlyWithinTwiceTheNewSize)
{
    ParamValue value;
    // A null source is allowed and gives a block of the requested size filled with zeros.
    value.SetData(nullptr, 12);
    EXPECT_EQ(Bytes(value), std::vector<std::uint8_t>(12, 0));
    EXPECT_EQ(value.GetHeapCapacity(), 12u);

    // 12 is below 20: a new buffer of exactly 20 bytes.
    const auto twenty = Pattern(20, 1);
    value.SetData(twenty.data(), 20);
    EXPECT_EQ(value.GetHeapCapacity(), 20u);
    EXPECT_EQ(Bytes(value), twenty);

    // 7 bytes go inline and the buffer is released.
    const auto seven = Pattern(7, 50);
    value.SetData(seven.data(), 7);
    EXPECT_EQ(value.GetHeapCapacity(), 0u);
    EXPECT_EQ(Bytes(value), seven);

    ParamValue big;
    big.SetData(Pattern(100, 0).data(), 100);
    // Kept to compare addresses only: an unchanged address proves that the buffer was reused. It
    // no longer points to valid memory once the buffer is replaced below.
    const std::uint8_t* buffer = big.GetData();
    const auto sixty = Pattern(60, 9);
    big.SetData(sixty.data(), 60); // 60 <= 100 <= 120
    EXPECT_EQ(big.GetHeapCapacity(), 100u);
    EXPECT_EQ(big.GetData(), buffer);
    EXPECT_EQ(Bytes(big), sixty);
    big.SetData(nullptr, 40); // 100 > 80
    EXPECT_EQ(big.GetHeapCapacity(), 40u);
    EXPECT_EQ(Bytes(big), std::vector<std::uint8_t>(40, 0));
}

TEST(ParamValue, SetDataFromItsOwnBytes)
{
    ParamValue value;
    const auto source = Pattern(30, 3);
    value.SetData(source.data(), 30);
    // The capacity of 30 lies between 20 and 40, so the bytes are moved within the same buffer.
    // Source and destination overlap, and the copy has to allow for that.
    value.SetData(value.GetData() + 2, 20); // reused buffer, overlapping source
    EXPECT_EQ(Bytes(value), std::vector<std::uint8_t>(source.begin() + 2, source.begin() + 22));
    // Five bytes fit inline, so the buffer they come from may only be released after they have
    // been copied. The value now starts at source index 2, hence the expected range from index 3.
    value.SetData(value.GetData() + 1, 5); // into the inline storage
    EXPECT_EQ(Bytes(value), std::vector<std::uint8_t>(source.begin() + 3, source.begin() + 8));
}

TEST(ParamValue, ChangingToFloatReleasesTheBuffer)
{
    ParamValue value;
    value.SetData(nullptr, 300);
    value = 0.75f;
    EXPECT_EQ(value.GetType(), ParamValue::kTypeFloat);
    EXPECT_EQ(value.GetDataSize(), 4u);
    EXPECT_EQ(value.GetHeapCapacity(), 0u);
    EXPECT_EQ(value.GetFloat(), 0.75f);

    const float bits = -2.5f;
    value.SetData(nullptr, 64);
    // A float can also be set from its four raw bytes, and this releases a heap buffer just as the
    // assignment does. With a null source it becomes 0.0.
    value.Set(&bits, 4, ParamValue::kTypeFloat);
    EXPECT_EQ(value.GetHeapCapacity(), 0u);
    EXPECT_EQ(value.GetFloat(), -2.5f);
    value.Set(nullptr, 4, ParamValue::kTypeFloat);
    EXPECT_EQ(value.GetFloat(), 0.0f);
}

TEST(ParamValue, CopiesAndMovesKeepTheBytes)
{
    ParamValue data;
    const auto source = Pattern(40, 11);
    data.SetData(source.data(), 40);

    ParamValue copy(data);
    EXPECT_EQ(Bytes(copy), source);
    // Each value owns its buffer, so a copy must not share the address.
    EXPECT_NE(copy.GetData(), data.GetData());

    ParamValue assigned(1.0f);
    assigned = data;
    EXPECT_TRUE(assigned == data);
    // Assigning a value to itself must not release the buffer before its bytes are read.
    assigned = assigned;
    EXPECT_EQ(Bytes(assigned), source);

    ParamValue moved(std::move(copy));
    EXPECT_EQ(Bytes(moved), source);
    // A value that has been moved from is a float zero again and can still be used.
    EXPECT_TRUE(copy == 0.0f);

    ParamValue floatCopy(ParamValue(0.5f));
    EXPECT_EQ(floatCopy.GetFloat(), 0.5f);
    data = floatCopy;
    EXPECT_EQ(data.GetType(), ParamValue::kTypeFloat);
    EXPECT_EQ(data.GetHeapCapacity(), 0u);
}

TEST(ParamValue, CopyFromKeepsTheShape)
{
    LogCapture log;
    const auto three = Pattern(3, 1);
    ParamValue value;
    value.SetData(Pattern(8, 100).data(), 8);
    // The block keeps its eight bytes: three are overwritten and the other five are set to zero,
    // so nothing of the earlier pattern remains.
    EXPECT_TRUE(value.CopyFrom(three.data(), ParamValue::kTypeData, 3));
    EXPECT_EQ(Bytes(value), (std::vector<std::uint8_t>{1, 2, 3, 0, 0, 0, 0, 0}));

    const auto nine = Pattern(9, 1);
    // Nine bytes do not fit into a block of eight. The copy is refused as a whole, not cut, and
    // the old bytes stay.
    EXPECT_FALSE(value.CopyFrom(nine.data(), ParamValue::kTypeData, 9));
    EXPECT_TRUE(log.Contains("param value : data copied is bigger than the buffer size "));
    EXPECT_TRUE(log.Contains("[LOG] ## mDataByteSize = 8"));
    EXPECT_TRUE(log.Contains("[LOG] ## inDataSize = 9"));
    EXPECT_EQ(Bytes(value), (std::vector<std::uint8_t>{1, 2, 3, 0, 0, 0, 0, 0}));

    ParamValue floatValue(0.5f);
    // CopyFrom does not turn a float into a data block; SetData has to give the value its size
    // first.
    EXPECT_FALSE(floatValue.CopyFrom(three.data(), ParamValue::kTypeData, 3));
    EXPECT_TRUE(log.Contains("param value : data copied but buffer not initialized "));
    EXPECT_EQ(floatValue.GetFloat(), 0.5f);

    EXPECT_FALSE(value.CopyFrom(nullptr, ParamValue::kTypeData, 3));
    EXPECT_FALSE(value.CopyFrom(three.data(), 7, 3));
    EXPECT_TRUE(log.Contains("[LOG] ## mType = 0"));
}

TEST(ParamValue, CopyFromAFloatBlock)
{
    LogCapture log;
    const float pair[2] = {0.25f, 9.0f};
    ParamValue value;
    value.SetData(nullptr, 100);

    // Eight bytes: the float from the first four is stored all the same.
    EXPECT_FALSE(value.CopyFrom(pair, ParamValue::kTypeFloat, 8));
    // The result is false although the float was stored, so false does not always mean that the
    // value is unchanged.
    EXPECT_TRUE(log.Contains("datasize should be 4"));
    EXPECT_EQ(value.GetType(), ParamValue::kTypeFloat);
    EXPECT_EQ(value.GetHeapCapacity(), 0u);
    EXPECT_EQ(value.GetFloat(), 0.25f);

    EXPECT_TRUE(value.CopyFrom(&pair[1], ParamValue::kTypeFloat, 4));
    EXPECT_EQ(value.GetFloat(), 9.0f);

    // Fewer than four bytes would be read past their end: refused, nothing changes.
    log.Clear();
    const std::uint8_t two[2] = {1, 2};
    EXPECT_FALSE(value.CopyFrom(two, ParamValue::kTypeFloat, 2));
    // The log was cleared before this call, so the message cannot stem from the eight-byte copy
    // above.
    EXPECT_TRUE(log.Contains("datasize should be 4"));
    EXPECT_EQ(value.GetFloat(), 9.0f);
    // Set keeps to the same rule: with only two bytes for a float the old value stays.
    value.Set(two, 2, ParamValue::kTypeFloat);
    EXPECT_EQ(value.GetFloat(), 9.0f);
}

TEST(ParamValue, CopyToClampsToTheCapacity)
{
    ParamValue value;
    const auto source = Pattern(12, 20);
    value.SetData(source.data(), 12);
    // Starts zeroed, so the sixth byte shows that nothing was written beyond the capacity of five.
    std::uint8_t out[16] = {};
    value.CopyTo(out, 5);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 6), (std::vector<std::uint8_t>{20, 21, 22, 23, 24, 0}));

    ParamValue floatValue(1.0f);
    float result = 0.0f;
    floatValue.CopyTo(&result, sizeof(result));
    EXPECT_EQ(result, 1.0f);
    std::uint8_t small[2] = {0xAA, 0xAA};
    // With room for one byte, only the first byte of the float is written and the marker after it
    // stays.
    floatValue.CopyTo(small, 1);
    EXPECT_EQ(small[1], 0xAA);
}

TEST(ParamValue, CopyDataGivesAddressAndSize)
{
    ParamValue floatValue(2.0f);
    const void* data = nullptr;
    std::uint32_t size = 0;
    // Hands out the address of the value's own storage, not a copy, so it is good only while the
    // value lives and is not changed.
    floatValue.CopyData(data, size);
    EXPECT_EQ(size, 4u);
    float read;
    // Copying the bytes avoids assumptions about the alignment and type behind the untyped
    // pointer.
    std::memcpy(&read, data, 4);
    EXPECT_EQ(read, 2.0f);

    ParamValue block;
    block.SetData(nullptr, 33);
    block.CopyData(data, size);
    EXPECT_EQ(size, 33u);
    EXPECT_EQ(data, block.GetData());
}

TEST(ParamValue, GetFloatOfDataReportsAndGivesZero)
{
    LogCapture log;
    ParamValue value;
    // The block is as large as a float and its zero bytes would read as 0.0 as well, so it is the
    // log message that proves the type was checked.
    value.SetData(nullptr, 4);
    EXPECT_EQ(value.GetFloat(), 0.0f);
    EXPECT_TRUE(log.Contains("type is wrong"));
}

TEST(ParamValue, Equality)
{
    LogCapture log;
    // Floats compare by value and not by bits: NaN differs even from itself, while 0.0 and -0.0
    // are equal despite their different sign bits.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float one = 1.0f;
    ParamValue fourBytes;
    fourBytes.SetData(&one, 4);
    ParamValue a, b;
    a.SetData(Pattern(10, 0).data(), 10);
    b.SetData(Pattern(10, 1).data(), 10);
    ParamValue c;
    // The first ten bytes equal those of a, so only the size can tell the two apart.
    c.SetData(Pattern(11, 0).data(), 11);

    struct Case
    {
        const char* mLabel;
        ParamValue mLeft;
        ParamValue mRight;
        bool mEqual;
    };
    const Case cases[] = {
        {"0.0 and -0.0", ParamValue(0.0f), ParamValue(-0.0f), true},
        {"NaN", ParamValue(nan), ParamValue(nan), false},
        {"floats", ParamValue(0.5f), ParamValue(0.5f), true},
        {"float and 4 data bytes of the same bits", ParamValue(1.0f), fourBytes, false},
        {"different bytes", a, b, false},
        {"same first bytes, other size", a, c, false},
        {"empty data", ParamValue().operator=(ParamValue()), ParamValue(), true},
    };
    for (const Case& entry : cases)
    {
        EXPECT_EQ(entry.mLeft == entry.mRight, entry.mEqual) << entry.mLabel;
        // Inequality must be the exact opposite of equality, for NaN too.
        EXPECT_EQ(entry.mLeft != entry.mRight, !entry.mEqual) << entry.mLabel;
    }
    ParamValue emptyA, emptyB;
    emptyA.SetData(nullptr, 0);
    emptyB.SetData(nullptr, 0);
    EXPECT_TRUE(emptyA == emptyB);

    EXPECT_TRUE(ParamValue(0.5f) == 0.5f);
    EXPECT_TRUE(ParamValue(0.5f) != 0.25f);
    // Comparing a data block with a plain float gives false and logs a failed assertion, but the
    // program goes on.
    EXPECT_FALSE(fourBytes == 1.0f);
    EXPECT_TRUE(log.Contains("assert fail  => mType == ::Corvane::Processor::ParamInfo::kType_Float"));
}

} // namespace ParamValue_test
} // namespace
