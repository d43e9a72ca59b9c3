/*
 * Holds the current values of internal parameters, which are addressed by ids counting up from
 * 0x80000000. Init() copies the defaults of a parameter table, after which GetValue() and
 * SetValue() work on the entry an id selects. The tests fix the size rule of writes and the
 * different reactions to a foreign id and to an internal id beyond the table.
 */
#include "wrapperlib/src/Params/InternalParamValues.h"

#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {
namespace InternalParamValues_test {

using namespace Corvane::WrapperLib;
using Corvane::WrapperLib::test::LogCapture;

namespace {

void AddInternal(InstrumentParamDesc& ioTable, const ParamValue& inDefault)
{
    ParamDescriptor descriptor;
    // The name uses the count before the addition, so the entries are called P0, P1, P2 in the
    // order they are added, which is also the order of their ids.
    descriptor.mName = "P" + std::to_string(ioTable.GetInternalParamCount());
    descriptor.mData = inDefault;
    ioTable.AddInternalParam(descriptor);
}

ParamValue Block(std::size_t inSize)
{
    ParamValue value;
    // A null source with a size makes a data block of that many bytes. The write test below relies
    // on its bytes being zero.
    value.SetData(nullptr, inSize);
    return value;
}

} // namespace

TEST(InternalParamValues, InitCopiesTheDefaults)
{
    InstrumentParamDesc three;
    AddInternal(three, ParamValue(0.5f));
    AddInternal(three, Block(260));
    AddInternal(three, ParamValue(1.0f));

    InternalParamValues values;
    EXPECT_FALSE(values.IsInitialized());
    ASSERT_TRUE(values.Init(three));
    EXPECT_TRUE(values.IsInitialized());
    ASSERT_EQ(values.GetCount(), 3u);
    EXPECT_TRUE(*values.GetValue(0x80000000u) == 0.5f);
    EXPECT_EQ(values.GetValue(0x80000001u)->GetDataSize(), 260u);
    EXPECT_TRUE(values.GetValue(0x80000001u)->IsData());
    EXPECT_TRUE(*values.GetValue(0x80000002u) == 1.0f);

    InstrumentParamDesc two;
    AddInternal(two, ParamValue(0.25f));
    AddInternal(two, ParamValue(0.75f));
    // A second Init() replaces the earlier contents instead of adding to them: the count drops
    // from 3 to 2, and 0x80000001 changes from a 260-byte block to a float.
    values.Init(two);
    EXPECT_EQ(values.GetCount(), 2u);
    EXPECT_TRUE(*values.GetValue(0x80000001u) == 0.75f);

    values.Clear();
    EXPECT_FALSE(values.IsInitialized());
    EXPECT_EQ(values.GetCount(), 0u);
}

TEST(InternalParamValues, GetValueNeedsAnInternalIdInRange)
{
    LogCapture log;
    InstrumentParamDesc two;
    AddInternal(two, ParamValue(0.25f));
    AddInternal(two, ParamValue(0.75f));
    InternalParamValues values;
    values.Init(two);
    EXPECT_TRUE(*values.GetValue(0x80000001u) == 0.75f);
    // With two entries the valid ids end at 0x80000001. The next one is still an internal id, so
    // it yields null without the message. Id 1 is not internal and yields null with a logged
    // assertion that does not stop the program.
    EXPECT_EQ(values.GetValue(0x80000002u), nullptr);
    EXPECT_FALSE(log.Contains("not internal param id"));
    EXPECT_EQ(values.GetValue(1), nullptr);
    EXPECT_TRUE(log.Contains("assert fail  => InternalParamIds::IsInternalParam(inParamId)"));
    EXPECT_TRUE(log.Contains("not internal param id"));
}

TEST(InternalParamValues, SetValueKeepsTheEntrySize)
{
    LogCapture log;
    InstrumentParamDesc table;
    AddInternal(table, Block(260));
    AddInternal(table, ParamValue(0.5f));
    InternalParamValues values;
    values.Init(table);

    const std::vector<std::uint8_t> ten(10, 0xAB);
    values.SetValue(0x80000000u, 10, ten.data());
    // This reference is read again after the next SetValue(), so it relies on entries being
    // changed in place.
    const ParamValue& block = *values.GetValue(0x80000000u);
    ASSERT_EQ(block.GetDataSize(), 260u);
    for (std::size_t i = 0; i < 260; ++i)
        ASSERT_EQ(block.GetData()[i], i < 10 ? 0xAB : 0) << i;

    const std::vector<std::uint8_t> big(300, 1);
    // 300 bytes do not fit into 260. The write is refused as a whole, not cut short: byte 0 stays
    // 0xAB and does not become 1.
    values.SetValue(0x80000000u, 300, big.data());
    EXPECT_TRUE(log.Contains("static_cast<int>(value.GetDataSize()) >= inDataByteSize"));
    EXPECT_EQ(block.GetData()[0], 0xAB);
    EXPECT_EQ(block.GetData()[10], 0);

    const float quarter = 0.25f;
    values.SetValue(0x80000001u, 4, &quarter);
    EXPECT_TRUE(*values.GetValue(0x80000001u) == 0.25f);
    // A float entry refuses a block shorter than a float.
    const std::uint8_t two[2] = {1, 2};
    values.SetValue(0x80000001u, 2, two);
    EXPECT_TRUE(*values.GetValue(0x80000001u) == 0.25f);

    log.Clear();
    // A null source is logged and the float keeps its value, even though the size of 4 would fit.
    values.SetValue(0x80000001u, 4, nullptr);
    EXPECT_TRUE(log.Contains("inData != nullptr"));
    EXPECT_TRUE(*values.GetValue(0x80000001u) == 0.25f);

    values.SetValue(1, 4, &quarter);
    EXPECT_TRUE(log.Contains("not internal param id"));
    // Unlike GetValue(), which returns null for an internal id past the end, SetValue() throws.
    // The foreign id just above is merely logged.
    EXPECT_THROW(values.SetValue(0x80000002u, 4, &quarter), std::out_of_range);
}

} // namespace InternalParamValues_test
} // namespace
