/*
 * Checks an action that moves the parameter ids bound to its targets by whole blocks when a
 * selector parameter changes. The fixture registers a table of parameters, a test builds the
 * selector from XML, SelectItem sets the selector parameter, and the new ids are read back from
 * the bound components or from a recording target. A layout is given by a name with the BLOCK_IDX
 * macro: putting 1 and 2 in its place names two parameters, and the distance between their ids is
 * the block size. Targets are bound inside the first block and shifted from there.
 */
#include "jucecorvanelib/src/actions/ParamBlockSelector.h"

#include "jucecorvanelib/tests/actions/ActionsTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace ParamBlockSelector_test {

namespace {

using namespace actionstest;
using Corvane::JuceCorvaneLib::ParamBlockSelector;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Selector "Sel" (id 1, eight items); layout "OscBLOCK_IDXGain": ids 100, 120, ... (size 20),
// parameters 100 to 179; layout "EnvBLOCK_IDXAmt": ids 300, 308, ... (size 8), 300 to 331.
constexpr std::uint32_t kSelector = 1;

// A target that records the calls a move makes on it.
class RecordingTarget : public DUI::SmartComponent, public DUI::IViewControlled
{
public:
    // The order of the ids matters: the first one becomes index 0, the number reported by
    // OnParamIdChanged.
    RecordingTarget(DUI::IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inIds)
        : SmartComponent("rec"), IViewControlled(inGenerator, inIds, this)
    {
    }
    void OnParamIdChanged(std::size_t inIndex, std::uint32_t inId) override
    {
        mCalls.push_back("changed " + std::to_string(inIndex) + " " + std::to_string(inId));
    }
    void UpdateViewFromModel(std::uint32_t inId) override
    {
        // Recorded before the throw, so a failing update shows up in the list as well.
        mCalls.push_back("update " + std::to_string(inId));
        // Zero turns the failure off. The limit itself still passes: with 179, id 179 is fine and
        // 180 throws.
        if (mThrowAbove && inId > mThrowAbove)
            throw std::runtime_error("no such parameter");
    }
    std::vector<std::string> mCalls;
    std::uint32_t mThrowAbove = 0;
};

class ParamBlockSelectorTest : public ActionsTest
{
protected:
    void AddParameters(ActionsBuilder& ioBuilder) override
    {
        // Eight items split the normalised range 0 to 1 into eighths, which SelectItem relies on.
        ioBuilder.AddParameter(kSelector, "Sel", 0.0f, {"1", "2", "3", "4", "5", "6", "7", "8"});
        // The first id of each block gets the layout's name: 100 is Osc1Gain, 120 is Osc2Gain and
        // 160 is Osc4Gain, while 101 is just P101.
        for (std::uint32_t id = 100; id < 180; ++id)
            ioBuilder.AddParameter(id, id % 20 == 0 ? "Osc" + std::to_string((id - 100) / 20 + 1) + "Gain"
                                                    : "P" + std::to_string(id));
        // 300 leaves 4 when divided by 8, hence the test for 4: 300 is Env1Amt, 308 is Env2Amt and
        // 324 is Env4Amt.
        for (std::uint32_t id = 300; id < 332; ++id)
            ioBuilder.AddParameter(id, id % 8 == 4 ? "Env" + std::to_string((id - 300) / 8 + 1) + "Amt"
                                                   : "E" + std::to_string(id));
        // A layout starting inside the first block of the "Osc" one, and one too big to move.
        ioBuilder.AddParameter(110, "Over1");
        ioBuilder.AddParameter(111, "Over2");
        ioBuilder.AddParameter(1u << 28, "Big1");
        // Two layouts without a usable size: Same gives 50 - 50 = 0 and Rev gives 59 - 60 = -1.
        // Both have to be refused.
        ioBuilder.AddParameter(50, "Same1");
        ioBuilder.AddParameter(50, "Same2");
        ioBuilder.AddParameter(60, "Rev1");
        ioBuilder.AddParameter(59, "Rev2");
        ioBuilder.AddParameter(2u << 28, "Big2");
    }

    // Uses EXPECT_TRUE because ASSERT_TRUE can't be used in a function that returns a value. After
    // a failed build it therefore still goes on to look up the action.
    ParamBlockSelector* BuildSelector(const std::string& inComponents, const std::string& inAttributes,
                                      const std::string& inChildren = "")
    {
        EXPECT_TRUE(Build(inComponents, "<param_block_selector title='s' param='Sel' " + inAttributes + ">" +
                                            inChildren + "</param_block_selector>"))
            << mBuilder->GetLastError();
        return Action<ParamBlockSelector>("s");
    }
    // Aims at the middle of the item's eighth, so rounding can't slip into a neighbour: item 3
    // gives 3.5 / 8 = 0.4375.
    void SelectItem(int inItem) { mBuilder->GetParameterTable().SetValueFromOutside(kSelector, (inItem + 0.5f) / 8.0f); }
    // The cast isn't checked, so the title has to name a component that is bound to a parameter,
    // such as an echo.
    std::uint32_t BoundId(const std::string& inTitle)
    {
        return dynamic_cast<DUI::IViewControlled*>(Component(inTitle))->GetParamIdFromIdx(0);
    }
};

std::string Echo(const std::string& inTitle, const std::string& inParam)
{
    return "<echo title='" + inTitle + "' param='" + inParam + "' x='0' y='0' w='10' h='10'/>";
}

TEST_F(ParamBlockSelectorTest, RefusesBadDescriptions)
{
    struct SCase
    {
        std::string mComponents;
        std::string mElement;
        std::string mError;
    };
    // The tag is left open so that each case can add attributes and then close it, with or without
    // children.
    const std::string start = "<param_block_selector title='s' param='Sel' ";
    const std::string osc = "block-start-param='OscBLOCK_IDXGain'";
    // The panel itself has no parameter, only its child does. Without include-children the child
    // isn't considered, so the panel is refused as a target.
    const std::string panel = "<smartcomponent title='panel' x='0' y='0' w='50' h='50'>" + Echo("e", "100") +
                              "</smartcomponent>";
    // In the case with two block-start-param attributes the second is valid, so each one is
    // checked by itself. Standard XML forbids repeating an attribute; these descriptions need a
    // reader that keeps both.
    const SCase cases[] = {
        {"", start + "block-start-param='OscGain'/>",
         "s: block-start-param attribute MUST contain the BLOCK_IDX macro. It's required to compute the block size."},
        {"", start + "block-start-param='BLOCK_IDXBLOCK_IDX'/>",
         "s: block-start-param attribute must contain the BLOCK_IDX macro ONLY ONCE."},
        {"", start + "block-start-param='Osc1Gain' block-start-param='OscBLOCK_IDX'/>", "MUST contain the BLOCK_IDX"},
        {"", start + "/>", "s: param_block_selector needs at least one block-start-param attribute."},
        {"", start + "block-start-param='SameBLOCK_IDX'/>", "s: bad parameter. 'Same1' is greater than 'Same2'"},
        {"", start + "block-start-param='RevBLOCK_IDX'/>", "s: bad parameter. 'Rev1' is greater than 'Rev2'"},
        {"", start + osc + "><smartcomponent title='nobody'/></param_block_selector>",
         "s: smartcomponent nobody not found."},
        {panel, start + osc + "><smartcomponent title='panel'/></param_block_selector>",
         "s: if include-children is false, smartcomponent \"panel\" must be a IViewControlled."},
        {Echo("e", "100"), start + osc + "><smartcomponent title='e' exclude='x'/></param_block_selector>",
         "s: exclude is accepted only if include-children is true"},
        {"", start + osc + "><action title='nobody'/></param_block_selector>", "s: action nobody not found."},
        {"", "<probe_action title='pa'/>" + start + osc + "><action title='pa'/></param_block_selector>",
         "s: action \"pa\" is not a IViewControlled."},
        {"", "<data_dispatcher title='dd' param='100' forward_to='101'/>" + start + osc +
                 "><action title='dd' include-children='0'/></param_block_selector>",
         "s: include-children is not accepted on actions."},
        {Echo("e", "110"),
         start + osc + " block-start-param='OverBLOCK_IDX'><smartcomponent title='e'/></param_block_selector>",
         "s: blocks managed by the same param_block_selector can't overlap !"},
        // 8 items x a block of 2^28 ids would move past the signed 32-bit shift.
        {"", start + "block-start-param='BigBLOCK_IDX'/>",
         "s: Block size is way too big, there must be a problem in the parameters you gave."},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mElement);
        EXPECT_THAT(BuildError(test.mComponents, test.mElement), HasSubstr(test.mError));
    }
}

// Id 120 already belongs to the second block. The upper id in the message is therefore excluded: a
// target has to start between 100 and 119 for the first layout, or between 300 and 307 for the
// second.
TEST_F(ParamBlockSelectorTest, ATargetOutsideEveryLayoutGetsTheLongMessage)
{
    const std::string error =
        BuildError(Echo("e", "120"), "<param_block_selector title='s' param='Sel' block-start-param='OscBLOCK_IDXGain' "
                                     "block-start-param='EnvBLOCK_IDXAmt'><smartcomponent title='e'/>"
                                     "</param_block_selector>");
    EXPECT_THAT(error, HasSubstr("ParamBlockSelector 's': Bad parameter in target \"e\":\n"));
    EXPECT_THAT(error, HasSubstr("  Got param Osc2Gain (id 120).\n"));
    EXPECT_THAT(error, HasSubstr("  But expected a param between Osc1Gain (id 100) and Osc2Gain (id 120).\n"));
    EXPECT_THAT(error, HasSubstr("  or between Env1Amt (id 300) and Env2Amt (id 308).\n"));
    EXPECT_THAT(error, HasSubstr("  You might want to add \"e\" to the exclude list, or check the block-start-param "
                                 "attributes.\n"));
}

TEST_F(ParamBlockSelectorTest, MovesTheTargetsWithTheSelector)
{
    struct SCase
    {
        std::string mAttributes;
        std::vector<int> mItems;
        std::vector<std::uint32_t> mIds; // "e" after each item
        // How often BlockUpdated reaches the probe, that is, the number of real moves.
        int mSignals;
    };
    const std::string osc = "block-start-param='OscBLOCK_IDXGain' ";
    // Item 3 moves the start to 100 + 3 * 20 = 160. In the second case block 0 is current from the
    // start, so only the first step to item 2 signals. The last case shows that max-block may be
    // an expression: 2*2 gives 4, so item 5 is ignored.
    const SCase cases[] = {
        {osc, {3, 1}, {160, 120}, 2},
        // The current block again: nothing.
        {osc, {0, 2, 2}, {100, 140, 140}, 1},
        // "max-block" 4: items 4 and up are ignored.
        {osc + "max-block='4'", {4, 7, 3}, {100, 100, 160}, 1},
        {osc + "max-block='2*2'", {5}, {100}, 0},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        // Every case has to start at block 0 with nothing counted, so the previous selector must
        // not live on.
        NewBuilder();
        ASSERT_TRUE(Build(Echo("e", "101") + "<probe title='P' x='0' y='20' w='10' h='10'/>",
                          "<param_block_selector title='s' param='Sel' " + test.mAttributes +
                              "><smartcomponent title='e'/></param_block_selector>"
                              "<connect title='k' src='s' signal='BlockUpdated' dest='P' slot='e_void_void'/>"))
            << mBuilder->GetLastError();
        std::vector<std::uint32_t> ids;
        for (int item : test.mItems)
        {
            SelectItem(item);
            // "e" is bound to 101, one past the start of its block; taking 1 off gives the block's
            // first id.
            ids.push_back(BoundId("e") - 1);
        }
        EXPECT_EQ(ids, test.mIds);
        EXPECT_EQ(mCalls.size(), static_cast<std::size_t>(test.mSignals));
    }
}

// Two layouts of sizes 20 and 8; the records re-bound, then told in record order, then updated
// in ascending id order.
TEST_F(ParamBlockSelectorTest, EachRecordMovesByItsLayoutsSize)
{
    ParamBlockSelector* selector =
        BuildSelector("", "block-start-param='OscBLOCK_IDXGain' block-start-param='EnvBLOCK_IDXAmt'");
    // The ids are deliberately not ascending and come from different layouts, so record order and
    // id order can be told apart.
    RecordingTarget target(mBuilder.get(), {305, 101});
    // Added by hand because the target isn't part of the built view, where a title could find it.
    selector->AddTarget("rec", &target);
    SelectItem(2);
    // 305 + 2 * 8 = 321 and 101 + 2 * 20 = 141. Both changes are told before the first update, so
    // no update runs while the target is half moved.
    EXPECT_THAT(target.mCalls, ElementsAre("changed 0 321", "changed 1 141", "update 141", "update 321"));
    target.mCalls.clear();
    // Moving back must not add up with the earlier move: 321 goes down by 8 to 313, and 141 by 20
    // to 121.
    SelectItem(1);
    EXPECT_THAT(target.mCalls, ElementsAre("changed 0 313", "changed 1 121", "update 121", "update 313"));
}

// A block past the last real one: a target that fails on it is logged, the others still move.
TEST_F(ParamBlockSelectorTest, AMoveToIdsThatNameNoParameterLeavesNoException)
{
    ParamBlockSelector* selector = BuildSelector(Echo("e", "101"), "block-start-param='OscBLOCK_IDXGain'",
                                                 "<smartcomponent title='e'/>");
    RecordingTarget failing(mBuilder.get(), {100});
    // 179 is the last id of the four real Osc blocks. Block 7 takes this target to 100 + 7 * 20 =
    // 240, so its update throws.
    failing.mThrowAbove = 179;
    selector->AddTarget("rec", &failing);
    testsupport::gui::ScopedGuiLog log;
    EXPECT_NO_THROW(SelectItem(7));
    EXPECT_EQ(BoundId("e"), 241u);
    // The failure doesn't undo the move: block 7 counts as current, and the way back to block 0 is
    // worked out from there, 241 - 140 = 101.
    EXPECT_EQ(selector->GetCurrentBlockIdx(), 7u);
    EXPECT_TRUE(log.Contains("s: a target failed to move to block 7: no such parameter"));
    SelectItem(0);
    EXPECT_EQ(BoundId("e"), 101u);
}

TEST_F(ParamBlockSelectorTest, IncludeChildrenTakesTheBoundDescendantsButTheExcluded)
{
    // "deep" sits inside "group" while "kept" is a direct child of "top", so the two differ only
    // in whether an excluded component lies above them.
    const std::string components =
        "<echo title='top' param='100' x='0' y='0' w='100' h='100'>"
        "<smartcomponent title='group' x='0' y='0' w='50' h='50'>" + Echo("deep", "102") + "</smartcomponent>" +
        Echo("kept", "103") + "</echo>";
    BuildSelector(components, "block-start-param='OscBLOCK_IDXGain'",
                  "<smartcomponent title='top' include-children='1' exclude='group'/>");
    SelectItem(1);
    EXPECT_EQ(BoundId("top"), 120u);
    EXPECT_EQ(BoundId("kept"), 123u);
    // Excluding a component leaves out everything below it too: "group" has no parameter of its
    // own, yet "deep" keeps its id. "top" itself does move along with its descendants.
    EXPECT_EQ(BoundId("deep"), 102u);
}

} // namespace

} // namespace ParamBlockSelector_test
} // namespace
