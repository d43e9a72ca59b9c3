/*
 * Builds small data_dispatcher elements over an in-memory parameter table and compares the writes
 * the table records with expected texts. A source parameter made of raw bytes is cut into blocks
 * for its targets, put together again from those targets, or, as a plain value, mirrored onto one
 * target. Apart from the test of refused descriptions, each test builds through BuildDispatcher,
 * which clears the records, then changes a parameter from outside and reads the result with
 * Writes. Loops that build several dispatchers call NewBuilder first, so that every case starts
 * with fresh parameters.
 */
#include "jucecorvanelib/src/actions/DataDispatcher.h"

#include "jucecorvanelib/tests/actions/ActionsTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
namespace DataDispatcher_test {

namespace {

using namespace actionstest;
using Corvane::JuceCorvaneLib::DataDispatcher;
using Table = DUI::InMemoryParameterTable;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The expected write texts spell these ids out, so "101=0.5000" is a write to kT1. Renumbering one
// means changing those texts too.
constexpr std::uint32_t kSource = 100;
constexpr std::uint32_t kT1 = 101;
constexpr std::uint32_t kT2 = 102;
constexpr std::uint32_t kT3 = 103;
constexpr std::uint32_t kBytes = 104;
constexpr std::uint32_t kItemsSrc = 200;
constexpr std::uint32_t kItemsDst = 201;
constexpr std::uint32_t kValueSrc = 202;
constexpr std::uint32_t kValueDst = 203;

// Copies the floats in memory order, four bytes each: three values give 12 bytes, with the second
// one in bytes 4 to 7.
std::vector<std::uint8_t> Floats(const std::vector<float>& inValues)
{
    std::vector<std::uint8_t> bytes(inValues.size() * sizeof(float));
    std::memcpy(bytes.data(), inValues.data(), bytes.size());
    return bytes;
}

// "writes" of the table as "id=value" ("!" when not notified), data writes as "id#size".
std::vector<std::string> Writes(const Table& inTable)
{
    std::vector<std::string> writes;
    // Four decimals hide rounding noise, so an item written as 2/3 reads "0.6667".
    for (const Table::SWrite& write : inTable.GetWrites())
        writes.push_back(std::to_string(write.mId) + "=" + juce::String(write.mValue, 4).toStdString() +
                         (write.mNotify ? "" : "!"));
    // Data writes come after all value writes, whatever their real order, because the table keeps
    // two lists. This is why a case whose first block goes to kBytes still expects "101=..." ahead
    // of "104#6".
    for (const Table::SDataWrite& write : inTable.GetDataWrites())
        writes.push_back(std::to_string(write.mId) + "#" + std::to_string(write.mBytes.size()) +
                         (write.mNotify ? "" : "!"));
    return writes;
}

const std::string kItems4 = "a b c d";

class DataDispatcherTest : public ActionsTest
{
protected:
    void AddParameters(ActionsBuilder& ioBuilder) override
    {
        ioBuilder.AddParameter(kSource, "Src");
        ioBuilder.AddParameter(kT1, "T1");
        ioBuilder.AddParameter(kT2, "T2");
        ioBuilder.AddParameter(kT3, "T3");
        ioBuilder.AddParameter(kBytes, "Bytes");
        ioBuilder.AddParameter(kItemsSrc, "ItemsSrc", 0.0f, {"a", "b", "c", "d"});
        ioBuilder.AddParameter(kItemsDst, "ItemsDst", 0.0f, {"a", "b", "c", "d"});
        ioBuilder.AddParameter(kValueSrc, "ValueSrc", 0.25f);
        ioBuilder.AddParameter(kValueDst, "ValueDst", 0.25f);
        // These two hold bytes instead of a value, which is marked on the table entry once the
        // parameter has been added.
        for (std::uint32_t id : {kSource, kBytes})
            ioBuilder.GetParameterTable().FindParameter(id)->mIsData = true;
        // Twelve bytes with no zero among the floats, so that a rebuild which kept old content
        // would show.
        ioBuilder.GetParameterTable().FindParameter(kSource)->mData = Floats({0.1f, 0.2f, 0.3f});
        ioBuilder.GetParameterTable().FindParameter(kBytes)->mData = std::vector<std::uint8_t>(6, 7);
    }

    Table& Params() { return mBuilder->GetParameterTable(); }

    void BuildDispatcher(const std::string& inElement)
    {
        // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(Build("", inElement)) << mBuilder->GetLastError();
        // Drops whatever the build itself wrote, so that the tests see only the effect of their
        // own parameter change.
        Params().ClearRecords();
    }
    // The source receives new data from outside (the host, a preset).
    void ChangeSource(const std::vector<std::uint8_t>& inData)
    {
        // The bytes must be in place before the call below, which is what sets off the split. The
        // 0.0f it passes is of no interest for a data parameter.
        Params().FindParameter(kSource)->mData = inData;
        Params().SetValueFromOutside(kSource, 0.0f);
    }
};

TEST_F(DataDispatcherTest, RefusesBadDescriptions)
{
    struct SCase
    {
        std::string mElement;
        std::string mError;
    };
    // The texts need only be part of the message. A missing target is reported on the node that
    // lacks it: on data_block for an empty block, on data_dispatcher when there are neither blocks
    // nor a forward_to.
    const SCase cases[] = {
        {"<data_dispatcher title='d' param='Src'><other/></data_dispatcher>", "[DATA DISPATCHER] Unknown node other"},
        {"<data_dispatcher title='d' param='Src'><data_block/></data_dispatcher>",
         "No parameter attribute for node data_block"},
        {"<data_dispatcher title='d' param='Src'/>", "No parameter attribute for node data_dispatcher"},
        {"<data_dispatcher title='d' param='Src' build_data_when_children_changed='yes'>"
         "<data_block forward_to='T1'/></data_dispatcher>",
         "build_data_when_children_changed"},
        // A size of zero or less would stall or reverse the walk over the source data.
        {"<data_dispatcher title='d' param='Src'><data_block skip='0'/></data_dispatcher>",
         "[DATA DISPATCHER] Attribute skip must be a positive number of bytes, got 0"},
        {"<data_dispatcher title='d' param='Src'><data_block skip='-8'/></data_dispatcher>",
         "[DATA DISPATCHER] Attribute skip must be a positive number of bytes, got -8"},
        {"<data_dispatcher title='d' param='Src'><data_block forward_to='T1' block_size='x'/></data_dispatcher>",
         "[DATA DISPATCHER] Attribute block_size must be a positive number of bytes, got x"},
        {"<data_dispatcher title='d' param='Src'><data_block forward_to='T1' block_size='-4'/></data_dispatcher>",
         "[DATA DISPATCHER] Attribute block_size must be a positive number of bytes, got -4"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mElement);
        EXPECT_THAT(BuildError("", test.mElement), HasSubstr(test.mError));
    }
}

TEST_F(DataDispatcherTest, SplitsTheSourceIntoItsBlocks)
{
    struct SCase
    {
        std::string mBlocks;
        std::vector<std::uint8_t> mData;
        std::vector<std::string> mWrites;
        bool mLogsOverrun;
    };
    // Without a block_size a block takes four bytes, so the second of three plain blocks reads
    // bytes 4 to 7. In the 6-byte case kBytes gets bytes 0 to 5, yet the next block starts at byte
    // 4 and reads 0.25.
    const SCase cases[] = {
        {"<data_block forward_to='T1'/><data_block forward_to='T2'/><data_block forward_to='T3'/>",
         Floats({0.5f, 0.25f, 0.75f}), {"101=0.5000", "102=0.2500", "103=0.7500"}, false},
        // Bytes 8 to 11 after a skip of 8.
        {"<data_block skip='8'/><data_block forward_to='T1'/>", Floats({0.5f, 0.25f, 0.75f}), {"101=0.7500"}, false},
        // A 6-byte block advances by one 4-byte unit.
        {"<data_block forward_to='Bytes' block_size='6'/><data_block forward_to='T1'/>", Floats({0.5f, 0.25f, 0.75f}),
         {"101=0.2500", "104#6"}, false},
        // Blocks past the data: those that fit, then one error line.
        {"<data_block forward_to='T1'/><data_block forward_to='T2'/><data_block forward_to='T3'/>",
         Floats({0.5f, 0.25f}), {"101=0.5000", "102=0.2500"}, true},
        // A block of a huge size is past any data; it is not forwarded.
        {"<data_block forward_to='Bytes' block_size='2147483647'/>", Floats({0.5f}), {}, true},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mBlocks);
        NewBuilder();
        BuildDispatcher("<data_dispatcher title='d' param='Src'>" + test.mBlocks + "</data_dispatcher>");
        // Captured from here on, after the build, so that only the split can add to the count.
        testsupport::gui::ScopedGuiLog log;
        ChangeSource(test.mData);
        EXPECT_EQ(Writes(Params()), test.mWrites);
        // The lines are counted, not just looked for: an overrun must be reported once, and a
        // split that fits must report nothing.
        EXPECT_EQ(log.LinesContaining("there is more target blocks than available data").size(),
                  test.mLogsOverrun ? 1u : 0u);
    }
}

TEST_F(DataDispatcherTest, RebuildsTheSourceFromItsTargets)
{
    // The layout is T1 in bytes 0 to 3, a gap in bytes 4 to 7 and T3 in bytes 8 to 11, which makes
    // the 12 bytes of the expected write.
    BuildDispatcher("<data_dispatcher title='d' param='Src' build_data_when_children_changed='1'>"
                    "<data_block forward_to='T1'/><data_block skip='4'/><data_block forward_to='T3'/></data_dispatcher>");
    Params().SetValueFromOutside(kT3, 0.75f);
    // Written once, without notification; no split follows (no target write).
    EXPECT_THAT(Writes(Params()), ElementsAre("100#12!"));
    // All three floats are new: T1 gives its own value 0.0 in place of the old 0.1, the skipped
    // gap becomes zero instead of keeping 0.2, and T3 gives 0.75.
    EXPECT_EQ(Params().FindParameter(kSource)->mData, Floats({0.0f, 0.0f, 0.75f}));

    // Off (or absent): a target's change leaves the source alone.
    for (const std::string flag : {"0", ""})
    {
        NewBuilder();
        BuildDispatcher("<data_dispatcher title='d' param='Src'" +
                        (flag.empty() ? std::string() : " build_data_when_children_changed='" + flag + "'") +
                        "><data_block forward_to='T1'/></data_dispatcher>");
        Params().SetValueFromOutside(kT1, 0.75f);
        EXPECT_THAT(Writes(Params()), IsEmpty());
    }
}

TEST_F(DataDispatcherTest, ATargetSetDuringASplitStartsNoRebuild)
{
    // Rebuilding is on and the split writes both targets, so each of those writes could set off a
    // rebuild. An extra "100#8!" in the list would show that one did.
    BuildDispatcher("<data_dispatcher title='d' param='Src' build_data_when_children_changed='1'>"
                    "<data_block forward_to='T1'/><data_block forward_to='T2'/></data_dispatcher>");
    ChangeSource(Floats({0.5f, 0.25f}));
    EXPECT_THAT(Writes(Params()), ElementsAre("101=0.5000", "102=0.2500"));
}

TEST_F(DataDispatcherTest, MirrorsTheSourceOntoOneTarget)
{
    struct SCase
    {
        std::string mAttributes;
        std::uint32_t mSource;
        std::uint32_t mTarget;
        float mSourceValue;
        float mTargetValue;
        std::vector<std::string> mWrites;
    };
    // Among four items a value v stands for item v * 4 without its fraction, while item i is
    // written as i / 3. So 0.25 is item 1, but item 1 would be written as 0.3333. Targets with
    // items are compared by item: 0.5 already counts as item 2, although a write of that item
    // would be 0.6667. With offset 3, item 2 gives 5, which is held at 3 and written as 1.
    const SCase cases[] = {
        // Source item 1 + offset 1 = item 2 of 4: 2/3.
        {"dest_offset='1'", kItemsSrc, kItemsDst, 0.25f, 0.0f, {"201=0.6667"}},
        // The target already shows item 2.
        {"dest_offset='1'", kItemsSrc, kItemsDst, 0.25f, 0.5f, {}},
        // Offset truncated toward zero.
        {"dest_offset='1.9'", kItemsSrc, kItemsDst, 0.25f, 0.0f, {"201=0.6667"}},
        // Only while the target's item equals the condition.
        {"if_dest_equals='0'", kItemsSrc, kItemsDst, 0.5f, 0.0f, {"201=0.6667"}},
        {"if_dest_equals='0'", kItemsSrc, kItemsDst, 0.5f, 0.25f, {}},
        // An offset past the last item is held at the top of the range.
        {"dest_offset='3'", kItemsSrc, kItemsDst, 0.5f, 0.0f, {"201=1.0000"}},
        {"dest_offset='-3'", kItemsSrc, kItemsDst, 0.25f, 0.5f, {"201=0.0000"}},
        // Continuous: the value itself, unless equal; the offset plays no part.
        {"dest_offset='1'", kValueSrc, kValueDst, 0.5f, 0.25f, {"203=0.5000"}},
        {"", kValueSrc, kValueDst, 0.25f, 0.25f, {}},
        {"if_dest_equals='0.25'", kValueSrc, kValueDst, 0.5f, 0.25f, {"203=0.5000"}},
        {"if_dest_equals='0.3'", kValueSrc, kValueDst, 0.5f, 0.25f, {}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mAttributes + " source " + std::to_string(test.mSourceValue) + " target " +
                     std::to_string(test.mTargetValue));
        NewBuilder();
        const std::string source = test.mSource == kItemsSrc ? "ItemsSrc" : "ValueSrc";
        const std::string target = test.mTarget == kItemsDst ? "ItemsDst" : "ValueDst";
        BuildDispatcher("<data_dispatcher title='d' param='" + source + "' forward_to='" + target + "' " +
                        test.mAttributes + "/>");
        // Put straight into the entry, which records no write, and before the source changes,
        // since the dispatcher compares against it at that moment.
        Params().FindParameter(test.mTarget)->mValue = test.mTargetValue;
        Params().SetValueFromOutside(test.mSource, test.mSourceValue);
        EXPECT_EQ(Writes(Params()), test.mWrites);
    }
}

} // namespace

} // namespace DataDispatcher_test
} // namespace
