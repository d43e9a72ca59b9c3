/*
 * Checks how a widget binds named roles to parameters through titles, how it refuses inconsistent
 * declarations, and which roles follow when a parameter is replaced. RolesWidget exposes two
 * parallel lists, the parameter id and the record index of each role, both in the order of kRoles.
 * Each test creates the shared state before the widget, so the parameter table outlives the widget
 * that is bound to it.
 */
#include "jucecorvanelib/src/widgets/controls/IViewControlledWithParamList.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace IViewControlledWithParamList_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::IViewControlledWithParamList;
using testsupport::gui::MinimalShared;

// Id of a role that no title names. Its index is 0, the same as for a role bound to record 0, so
// only the id tells the two apart.
constexpr std::uint32_t kUnbound = IViewControlled::kNoParamId;

// The order matters: position 3 in the expected lists is SequencerState, for example.
const std::vector<std::string> kRoles = {"IsRunning", "PositionPointerCurrentStep", "PositionPointerInStep",
                                         "SequencerState", "SequencerParam1State"};

// A widget with the five roles above, bound to parameters 101, 102, ...
class RolesWidget : public DeclarativeUI::SmartComponent, public IViewControlledWithParamList
{
public:
    // inDeclaredCount has to match the five roles, while inParams is free: three parameters for
    // five roles are fine. Without an owner, error messages start with the class name instead of
    // "Roll". SmartComponent is the first base, so it is already constructed when this is handed
    // to the second one.
    RolesWidget(MinimalShared& ioShared, const std::vector<std::string>& inTitles, std::size_t inParams,
                std::uint32_t inDeclaredCount = 5, bool inOwned = true)
        : SmartComponent("Roll"),
          IViewControlledWithParamList(&ioShared.mTable, inOwned ? this : nullptr, inDeclaredCount, kRoles,
                                       MakeIds(ioShared, inParams), inTitles)
    {
    }

    void ParameterChanged(std::uint32_t) override {}
    const std::vector<std::uint32_t>& Ids() const { return mParamListIds; }
    const std::vector<std::size_t>& Indexes() const { return mParamListIndexes; }

private:
    // Static because it runs as an argument of a base constructor, before the widget exists. It
    // also adds the parameters to the table, so they are there when the binding starts; a count of
    // 3 gives 101, 102 and 103.
    static std::vector<std::uint32_t> MakeIds(MinimalShared& ioShared, std::size_t inCount)
    {
        std::vector<std::uint32_t> ids;
        for (std::uint32_t id = 101; id < 101 + inCount; ++id)
        {
            ioShared.AddParameter(id, "p" + std::to_string(id));
            ids.push_back(id);
        }
        return ids;
    }
};

// The title at place k belongs to the parameter at place k. In the "any order" row SequencerState
// comes first and gets 101 with index 0, IsRunning comes second and gets 102 with index 1. Seen by
// role, the ids therefore start with 102 and have 101 at position 3.
TEST(IViewControlledWithParamList, TitlesBindRolesByNameWhateverTheirOrder)
{
    struct SCase
    {
        const char* mWhat;
        std::vector<std::string> mTitles;
        std::vector<std::uint32_t> mIds;
        std::vector<std::size_t> mIndexes;
    };
    const SCase cases[] = {
        {"no titles", {}, {kUnbound, kUnbound, kUnbound, kUnbound, kUnbound}, {0, 0, 0, 0, 0}},
        {"any order",
         {"SequencerState", "IsRunning", "PositionPointerInStep"},
         {102, kUnbound, 103, 101, kUnbound},
         {1, 0, 2, 0, 0}},
        {"untitled entries keep their places", {"", "IsRunning", ""}, {102, kUnbound, kUnbound, kUnbound, kUnbound}, {1, 0, 0, 0, 0}},
        {"the later of two titles wins", {"IsRunning", "SequencerState", "IsRunning"},
         {103, kUnbound, kUnbound, 102, kUnbound}, {2, 0, 0, 1, 0}},
    };
    for (const SCase& c : cases)
    {
        MinimalShared shared;
        RolesWidget widget(shared, c.mTitles, 3);
        EXPECT_EQ(widget.Ids(), c.mIds) << c.mWhat;
        EXPECT_EQ(widget.Indexes(), c.mIndexes) << c.mWhat;
        // Counts the parameters passed in, not the bound roles: 3 even when there are no titles.
        EXPECT_EQ(widget.GetNbParams(), 3u) << c.mWhat;
    }
}

// Titles must match a role exactly, letter case included, and the first unknown one is named. Two
// valid titles for one parameter are refused too, as the second has nothing to bind to.
TEST(IViewControlledWithParamList, RefusesBadDeclarationsAndTitlesAndFreesWhatItBuilt)
{
    struct SCase
    {
        const char* mWhat;
        std::vector<std::string> mTitles;
        std::size_t mParams;
        std::uint32_t mDeclared;
        bool mOwned;
        std::string mMessage;
    };
    const SCase cases[] = {
        {"count mismatch", {}, 2, 4, true, "Roll : param count and param name incompatible"},
        {"count mismatch without owner", {}, 2, 6, false,
         "IViewControlledWithParamList : param count and param name incompatible"},
        {"letter case", {"isRunning"}, 1, 5, true, "Roll : unsupported parameter isRunning"},
        {"first unknown title", {"IsRunning", "Tempo", "Swing"}, 3, 5, true, "Roll : unsupported parameter Tempo"},
        {"more titles than parameters", {"IsRunning", "SequencerState"}, 1, 5, true,
         "Roll : more parameter titles (2) than parameters (1)"},
    };
    for (const SCase& c : cases)
    {
        MinimalShared shared;
        try
        {
            RolesWidget widget(shared, c.mTitles, c.mParams, c.mDeclared, c.mOwned);
            ADD_FAILURE() << c.mWhat << ": accepted";
        }
        catch (const Corvane::CException& inError)
        {
            // rfind with position 0 can only match at the start, so this is a prefix test.
            EXPECT_EQ(std::string(inError.what()).rfind(c.mMessage, 0), 0u) << c.mWhat << ": " << inError.what();
        }
        // shared is declared outside the try block, so the table can still be inspected after the
        // failed construction has been unwound.
        EXPECT_EQ(shared.mTable.GetControllerCount(), 0u) << c.mWhat << ": controllers of the partly built binding";
    }
}

// ReplaceParamId takes the record index, not an id or a role position. Replacing record 0 changes
// nothing here; replacing record 1 moves SequencerState from 102 to 900, and the indexes stay as
// they were.
TEST(IViewControlledWithParamList, AReplacedParameterMovesOnlyTheBoundRoleOfItsRecord)
{
    MinimalShared shared;
    shared.AddParameter(900, "new");
    // Record 0 is untitled: the unbound roles' index 0 must not make them follow it.
    RolesWidget widget(shared, {"", "SequencerState", "IsRunning"}, 3);
    widget.ReplaceParamId(0, 900);
    EXPECT_EQ(widget.Ids(), (std::vector<std::uint32_t>{103, kUnbound, kUnbound, 102, kUnbound}));
    widget.ReplaceParamId(1, 900);
    EXPECT_EQ(widget.Ids(), (std::vector<std::uint32_t>{103, kUnbound, kUnbound, 900, kUnbound}));
    EXPECT_EQ(widget.Indexes(), (std::vector<std::size_t>{2, 0, 0, 1, 0}));
}

} // namespace

} // namespace IViewControlledWithParamList_test
} // namespace
