/*
 * Builds parameter copiers from XML descriptions and checks which parameters a copy and a paste
 * write, and which signals they send. The fixture registers the selectors, four blocks and the
 * current-block parameter, and a probe titled P is connected to the copier's four signals and
 * records them in mCalls. A test sets the selectors, calls "Copy", sets the current item, calls
 * "Paste" and then compares mCalls and the block values. That order matters: the paste uses what
 * the last copy stored, but reads the current item and the selection when it runs.
 */
#include "jucecorvanelib/src/actions/ParamCopier.h"

#include "jucecorvanelib/tests/actions/ActionsTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace ParamCopier_test {

namespace {

using namespace actionstest;
using Corvane::JuceCorvaneLib::ParamCopier;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Selection parameters 1 to 4, four blocks of three parameters (ids 10 to 21), the current block
// (id 30: "none" and blocks 1 to 4).
constexpr std::uint32_t kFirstBlockParam = 10;
// Holds a normalised value, not a block number; SetCurrentItem does the conversion.
constexpr std::uint32_t kCurrent = 30;

// Receives the copier's signals: its slots add lines such as "P.e_void_int(2)" to mCalls.
const std::string kProbe = "<probe title='P' x='0' y='0' w='10' h='10'/>";
// The int signals carry a block index while a copy or paste runs; the void ones come once at its
// end. Both reach the same probe, so mCalls also shows their relative order.
const std::string kConnections =
    "<connect title='k1' src='c' signal='CopySignal' dest='P' slot='e_void_int'/>"
    "<connect title='k2' src='c' signal='PasteSignal' dest='P' slot='e_void_int'/>"
    "<connect title='k3' src='c' signal='CopySignalVoid' dest='P' slot='e_void_void'/>"
    "<connect title='k4' src='c' signal='PasteSignalVoid' dest='P' slot='e_void_void'/>";

// Turns the space-separated ids into child nodes, keeping their order, because the position gives
// each id its role: first the selectors, then the first and last id of the first block, then the
// current-block parameter. In the default list these are 1 to 4, 10 and 12, and 30.
std::string Copier(const std::string& inAttributes, const std::string& inParams = "1 2 3 4 10 12 30")
{
    std::string children;
    std::size_t start = 0;
    while (start < inParams.size())
    {
        // For the last id, find returns npos; the clamp to the string's size makes substr take the
        // rest and lets start end at size + 1, which stops the loop.
        const std::size_t end = std::min(inParams.find(' ', start), inParams.size());
        children += "<multiple_params param='" + inParams.substr(start, end - start) + "'/>";
        start = end + 1;
    }
    return "<param_copier title='c' " + inAttributes + ">" + children + "</param_copier>";
}

// Gives every parameter a value that tells where it came from, so that a block's text after a
// paste shows its source.
class ParamCopierTest : public ActionsTest
{
protected:
    void AddParameters(ActionsBuilder& ioBuilder) override
    {
        for (std::uint32_t id = 1; id <= 4; ++id)
            ioBuilder.AddParameter(id, std::to_string(id));
        for (std::uint32_t id = kFirstBlockParam; id < kFirstBlockParam + 12; ++id)
        {
            // The current value is id / 100 and the default id / 1000. Blocks() multiplies by 100,
            // so parameter 10 reads "10.0" when its value was copied and "1.0" when its default
            // was.
            ioBuilder.AddParameter(id, std::to_string(id), static_cast<float>(id) / 100.0f);
            ioBuilder.GetParameterTable().FindParameter(id)->mDefaultValue = static_cast<float>(id) / 1000.0f;
        }
        // Five items, so item n covers the values from n / 5 up to (n + 1) / 5.
        ioBuilder.AddParameter(kCurrent, "30", 0.0f, {"none", "1", "2", "3", "4"});
    }

    // Uses EXPECT_TRUE because the ASSERT macros can't be used in a function that returns a value.
    // The selector count is set here, so inAttributes should hold only the other flags.
    ParamCopier* BuildCopier(const std::string& inAttributes)
    {
        EXPECT_TRUE(Build(kProbe, Copier("selectors_count='4' " + inAttributes) + kConnections))
            << mBuilder->GetLastError();
        return Action<ParamCopier>("c");
    }
    // Writes selector ids 1, 2 and so on. Blocks beyond the end of inValues keep their previous
    // selection.
    void Select(const std::vector<float>& inValues)
    {
        for (std::size_t block = 0; block < inValues.size(); ++block)
            mBuilder->GetParameterTable().FindParameter(static_cast<std::uint32_t>(block + 1))->mValue = inValues[block];
    }
    // The 0.01 puts the value just inside the item's range, so rounding can't drop it into the
    // item before: item 2 becomes 0.41, between 0.4 and 0.6.
    void SetCurrentItem(int inItem) { mBuilder->GetParameterTable().FindParameter(kCurrent)->mValue = inItem / 5.0f + 0.01f; }
    // The values of block 0 to 3 as "a b c" each.
    std::vector<std::string> Blocks()
    {
        std::vector<std::string> blocks;
        for (std::uint32_t block = 0; block < 4; ++block)
        {
            std::string text;
            // Ids run block by block: block 2, position 1 is 10 + 2 * 3 + 1 = 17. One decimal
            // hides the float error of the multiplication.
            for (std::uint32_t position = 0; position < 3; ++position)
                text += (position ? " " : "") +
                        juce::String(Value(kFirstBlockParam + block * 3 + position) * 100.0f, 1).toStdString();
            blocks.push_back(text);
        }
        return blocks;
    }
    // The copy and paste actions from the slots, as the description triggers them.
    void Call(ParamCopier& ioCopier, const char* inSlot) { EXPECT_TRUE(ioCopier.CallSlot<void()>(inSlot)); }
};

TEST_F(ParamCopierTest, RefusesBadDescriptions)
{
    struct SCase
    {
        std::string mElement;
        std::string mError;
    };
    // The list must hold the selectors plus three more ids, and the selector count can't be
    // negative: with -1, two ids would otherwise add up. The block size is last - first + 1, so 10
    // to 5000 gives 4991.
    const SCase cases[] = {
        {Copier("selectors_count='2'", "1 2 10 12"), "[ParamCopier] invalid number of parameters :4"},
        {Copier("", "1 2 3 4 10 12 30"), "[ParamCopier] invalid number of parameters :7"},
        {Copier("selectors_count='-1'", "10 12"), "[ParamCopier] invalid number of parameters :2"},
        // A last id below the first would size the copy from a non-positive count.
        {Copier("selectors_count='1'", "1 12 10 30"),
         "[ParamCopier] the last parameter of the first block comes before its first parameter"},
        // Each data entry holds a buffer of its own: the count is bounded.
        {Copier("selectors_count='1'", "1 10 5000 30"), "[ParamCopier] too many parameters to copy : 4991 (at most 4096)"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mElement);
        EXPECT_THAT(BuildError(kProbe, test.mElement), HasSubstr(test.mError));
    }
}

TEST_F(ParamCopierTest, CopiesTheMarkedBlocksAndPastesThemAtTheCurrentBlock)
{
    ParamCopier* copier = BuildCopier("");
    // Only a selector at 1.0 marks a block for the copy: block 3, at 0.5, is left out.
    Select({1.0f, 0.0f, 1.0f, 0.5f});
    Call(*copier, "Copy");
    // The copy signals once per parameter, hence three times per block, and the paste below once
    // per block written.
    EXPECT_THAT(mCalls, ElementsAre("P.e_void_int(0)", "P.e_void_int(0)", "P.e_void_int(0)", "P.e_void_int(2)",
                                    "P.e_void_int(2)", "P.e_void_int(2)", "P.e_void_void()"));
    mCalls.clear();
    // Item 2 is block 1 ("not-empty" off): blocks 0 and 2 land in blocks 1 and 2.
    SetCurrentItem(2);
    Call(*copier, "Paste");
    EXPECT_THAT(mCalls, ElementsAre("P.e_void_int(1)", "P.e_void_int(2)", "P.e_void_void()"));
    // Block 2 receives its own earlier values, so its text can't show that it was written; the
    // signal with index 2 does.
    EXPECT_THAT(Blocks(), ElementsAre("10.0 11.0 12.0", "10.0 11.0 12.0", "16.0 17.0 18.0", "19.0 20.0 21.0"));
}

TEST_F(ParamCopierTest, PastesWhereTheCurrentBlockAndTheFlagsSay)
{
    struct SCase
    {
        std::string mAttributes;
        std::vector<float> mPasteSelection;
        int mCurrentItem;
        std::vector<std::string> mCalls;
        std::vector<std::string> mBlocks;
    };
    const std::vector<std::string> untouched{"10.0 11.0 12.0", "13.0 14.0 15.0", "16.0 17.0 18.0", "19.0 20.0 21.0"};
    // With "not-empty" on, item n is block n; with it off, item n is block n - 1. Two blocks are
    // copied in each case, so starting at block 3 only the first one fits and the second is
    // dropped. A paste that writes nothing still sends the closing void signal.
    const SCase cases[] = {
        // First target block 4 of 4: nothing written.
        {"not-empty='1'", {}, 4, {"P.e_void_void()"}, untouched},
        {"not-empty='1'", {}, 3, {"P.e_void_int(3)", "P.e_void_void()"},
         {"10.0 11.0 12.0", "13.0 14.0 15.0", "16.0 17.0 18.0", "10.0 11.0 12.0"}},
        // Item 0 means no block: nothing is pasted (block 1 would otherwise get copied block 1).
        {"", {}, 0, {"P.e_void_void()"}, untouched},
        // Into every selected block (anything but 0.0), always copied block 0.
        {"paste-in-selected='1'", {0.0f, 1.0f, 0.5f, 0.0f}, 0, {"P.e_void_int(1)", "P.e_void_int(2)", "P.e_void_void()"},
         {"10.0 11.0 12.0", "10.0 11.0 12.0", "10.0 11.0 12.0", "19.0 20.0 21.0"}},
        // The flags are on only for exactly 1.
        {"not-empty='2'", {}, 0, {"P.e_void_void()"}, untouched},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mAttributes + " item " + std::to_string(test.mCurrentItem));
        // A paste changes the parameter values, so each case needs new ones.
        NewBuilder();
        ParamCopier* copier = BuildCopier(test.mAttributes);
        Select({1.0f, 0.0f, 1.0f, 0.0f});
        Call(*copier, "Copy");
        mCalls.clear();
        // An empty list keeps the selection used for the copy. Changing it here shows that the
        // paste reads the selectors again, and that 0.5 counts as selected for a paste though not
        // for a copy.
        if (!test.mPasteSelection.empty())
            Select(test.mPasteSelection);
        SetCurrentItem(test.mCurrentItem);
        Call(*copier, "Paste");
        EXPECT_EQ(mCalls, test.mCalls);
        EXPECT_EQ(Blocks(), test.mBlocks);
    }
}

TEST_F(ParamCopierTest, ResetCopiesTheDefaultsAndAPasteNeedsAWholeBlock)
{
    ParamCopier* copier = BuildCopier("reset='1' not-empty='1'");
    // Nothing copied yet: no paste, no signal.
    Call(*copier, "Paste");
    EXPECT_THAT(mCalls, IsEmpty());
    Select({1.0f, 0.0f, 0.0f, 0.0f});
    Call(*copier, "Copy");
    // With "not-empty" on, item 0 is block 0, so the block gets its own defaults: 0.010, 0.011 and
    // 0.012, shown as 1.0, 1.1 and 1.2.
    SetCurrentItem(0);
    Call(*copier, "Paste");
    EXPECT_THAT(Blocks(), ElementsAre("1.0 1.1 1.2", "13.0 14.0 15.0", "16.0 17.0 18.0", "19.0 20.0 21.0"));
}

TEST_F(ParamCopierTest, DataBlocksAreCopiedUpToTheirLimit)
{
    for (std::uint32_t id = kFirstBlockParam; id < kFirstBlockParam + 12; ++id)
        mBuilder->GetParameterTable().FindParameter(id)->mIsData = true;
    // The explicit reference return type is needed: without it the lambda would return a copy, and
    // the assignments below would not reach the parameter.
    auto dataOf = [this](std::uint32_t inId) -> std::vector<std::uint8_t>& {
        return mBuilder->GetParameterTable().FindParameter(inId)->mData;
    };
    ParamCopier* copier = BuildCopier("is_data='1' not-empty='1'");
    Select({1.0f, 0.0f, 0.0f, 0.0f});
    // Exactly the limit, which is still accepted. Parameter 12 keeps empty data, so the paste into
    // block 1 (ids 13 to 15) also covers an empty buffer.
    dataOf(10) = std::vector<std::uint8_t>(ParamCopier::kMaxDataSize, 1);
    dataOf(11) = {2, 3};
    Call(*copier, "Copy");
    SetCurrentItem(1);
    Call(*copier, "Paste");
    EXPECT_EQ(dataOf(13), dataOf(10));
    EXPECT_EQ(dataOf(14), (std::vector<std::uint8_t>{2, 3}));
    EXPECT_THAT(dataOf(15), IsEmpty());

    // One byte more stops the copy with its line; no "CopySignalVoid".
    mCalls.clear();
    dataOf(11) = std::vector<std::uint8_t>(ParamCopier::kMaxDataSize + 1, 4);
    testsupport::gui::ScopedGuiLog log;
    Call(*copier, "Copy");
    // Parameter 10 is copied and signalled before parameter 11 stops the copy.
    EXPECT_THAT(mCalls, ElementsAre("P.e_void_int(0)"));
    EXPECT_TRUE(log.Contains("[Param Copier] : param data is bigger than max allowed : 1281"));

    // A float parameter in data mode stops the copy too.
    mCalls.clear();
    dataOf(11) = {2, 3};
    mBuilder->GetParameterTable().FindParameter(12)->mIsData = false;
    Call(*copier, "Copy");
    // Parameters 10 and 11 are signalled, then parameter 12 stops the copy before the void signal.
    EXPECT_THAT(mCalls, ElementsAre("P.e_void_int(0)", "P.e_void_int(0)"));
}

} // namespace

} // namespace ParamCopier_test
} // namespace
