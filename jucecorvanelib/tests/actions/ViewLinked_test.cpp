/*
 * Checks that linked parameters move together when one of them changes, and how modes, disabled
 * records, the on/off switch and a loading preset limit this. A test builds a short XML
 * description through the shared rig and looks up the action by its title 'v'. Start values go
 * straight into the parameter table, so the link does not react to them; Change then sets a value
 * as a user or host would. The values left in the table are compared with the expected ones.
 */
#include "jucecorvanelib/src/actions/ViewLinked.h"

#include "jucecorvanelib/tests/actions/ActionsTestRig.h"
#include "jucecorvanelib/tests/actions/FlagPresetManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace ViewLinked_test {

namespace {

using namespace actionstest;
using Corvane::JuceCorvaneLib::ViewLinked;
using Corvane::JuceCorvaneLib::ViewLinkedControlled;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Three continuous parameters (1 to 3), three of five items (11 to 13), a control (20).
class ViewLinkedTest : public ActionsTest
{
protected:
    // The rig gets a pointer to the fixture's own manager, so a test that flips mLoading reaches a
    // link it has already built.
    ViewLinkedTest() { mPresetManager = &mManager; }

    void AddParameters(ActionsBuilder& ioBuilder) override
    {
        for (std::uint32_t id = 1; id <= 3; ++id)
            ioBuilder.AddParameter(id, std::to_string(id));
        // The item list makes these discrete; the discrete mode refuses parameters without one.
        for (std::uint32_t id = 11; id <= 13; ++id)
            ioBuilder.AddParameter(id, std::to_string(id), 0.0f, {"a", "b", "c", "d", "e"});
        ioBuilder.AddParameter(20, "20");
    }

    // The number of linked children follows inIds: three by default, two in the controlled test.
    ViewLinked* Build3(const std::string& inAttributes, std::vector<std::string> inIds = {"1", "2", "3"},
                       const std::string& inElement = "view_linked")
    {
        std::string children;
        for (const std::string& id : inIds)
            children += "<multiple_params param='" + id + "'/>";
        EXPECT_TRUE(Build("", "<" + inElement + " title='v' " + inAttributes + ">" + children + "</" + inElement + ">"))
            << mBuilder->GetLastError();
        return Action<ViewLinked>("v");
    }
    // Writes the field directly, so the link is not told and uneven start values stay uneven. The
    // id must be one that AddParameters registered, as the result of the lookup is dereferenced.
    void Set(std::uint32_t inId, float inValue) { mBuilder->GetParameterTable().FindParameter(inId)->mValue = inValue; }
    void SetValues(std::uint32_t inFirst, const std::vector<float>& inValues)
    {
        for (std::size_t i = 0; i < inValues.size(); ++i)
            Set(inFirst + static_cast<std::uint32_t>(i), inValues[i]);
    }
    // A change from the user (or the host) of one linked parameter.
    void Change(std::uint32_t inId, float inValue) { mBuilder->GetParameterTable().SetValueFromOutside(inId, inValue); }
    std::vector<float> Values(std::uint32_t inFirst)
    {
        return {Value(inFirst), Value(inFirst + 1), Value(inFirst + 2)};
    }

    FlagPresetManager mManager;
};

TEST_F(ViewLinkedTest, RefusesBadDescriptions)
{
    struct SCase
    {
        std::string mElement;
        std::string mError;
    };
    const std::string params = "<multiple_params param='1'/><multiple_params param='2'/>";
    // The last row names parameter 1 as the control although it is also linked; it gets the same
    // error as a missing param.
    const SCase cases[] = {
        {"<view_linked title='v' mode='sometimes'>" + params + "</view_linked>", "Unknown mode sometimes for ViewLinked"},
        {"<view_linked title='v' link-affinity='max'>" + params + "</view_linked>", "Unknown affinity max for ViewLinked"},
        {"<view_linked title='v' start-as-unlinked='yes'>" + params + "</view_linked>", "start-as-unlinked"},
        {"<view_linked title='v' mode='discrete-increasing'><multiple_params param='11'/>" + params + "</view_linked>",
         "Trying to use the discrete inscreasing mode with non discrete parameters"},
        // The control parameter must be discrete too.
        {"<view_linked_controlled title='v' param='20' mode='discrete-increasing'><multiple_params param='11'/>"
         "<multiple_params param='12'/></view_linked_controlled>",
         "Trying to use the discrete inscreasing mode with non discrete parameters"},
        {"<view_linked_controlled title='v'>" + params + "</view_linked_controlled>",
         "ViewLinkedControlled requires a paramId"},
        {"<view_linked_controlled title='v' param='1'>" + params + "</view_linked_controlled>",
         "ViewLinkedControlled requires a paramId"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mElement);
        EXPECT_THAT(BuildError("", test.mElement), HasSubstr(test.mError));
    }
}

// Without a mode the new value is copied to the others. The increasing modes keep the values in
// rising order: a raised parameter pushes up later ones that lie below it, a lowered one pulls
// down earlier ones that lie above it.
TEST_F(ViewLinkedTest, FollowsTheChangedParameterByMode)
{
    struct SCase
    {
        std::string mAttributes;
        std::uint32_t mFirst;
        std::vector<float> mStart;
        std::uint32_t mChanged;
        float mValue;
        std::vector<float> mEnd;
    };
    // Second row: 0.5 goes to 0.9, the third (0.7) is now too low and becomes 0.9, the first stays
    // at 0.2. Third row: 0.5 goes to 0.1, the first (0.2) drops to 0.1 and the third stays at 0.7.
    const SCase cases[] = {
        {"", 1, {0.2f, 0.5f, 0.7f}, 2, 0.4f, {0.4f, 0.4f, 0.4f}},
        {"mode='increasing'", 1, {0.2f, 0.5f, 0.7f}, 2, 0.9f, {0.2f, 0.9f, 0.9f}},
        {"mode='increasing'", 1, {0.2f, 0.5f, 0.7f}, 2, 0.1f, {0.1f, 0.1f, 0.7f}},
        // Items 1, 2, 3 of 5; the second moves to item 4: the third gets 4/5.
        {"mode='discrete-increasing'", 11, {0.2f, 0.4f, 0.6f}, 12, 0.8f, {0.2f, 0.8f, 0.8f}},
        {"mode='discrete-increasing'", 11, {0.2f, 0.4f, 0.6f}, 12, 0.0f, {0.0f, 0.0f, 0.6f}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mAttributes + " " + std::to_string(test.mValue));
        NewBuilder();
        const std::string first = std::to_string(test.mFirst);
        Build3(test.mAttributes, {first, std::to_string(test.mFirst + 1), std::to_string(test.mFirst + 2)});
        SetValues(test.mFirst, test.mStart);
        Change(test.mChanged, test.mValue);
        EXPECT_THAT(Values(test.mFirst), ElementsAre(test.mEnd[0], test.mEnd[1], test.mEnd[2]));
    }
}

// A disabled record neither passes its change on nor receives one; its own change must not
// leave the link stuck (the busy flag is cleared on every way out).
TEST_F(ViewLinkedTest, DisabledParametersAndTheLinkAfterThem)
{
    ViewLinked* link = Build3("");
    SetValues(1, {0.2f, 0.5f, 0.7f});
    // The slot takes a zero-based index, not a parameter id: index 2 is parameter 3, which no
    // longer follows.
    EXPECT_TRUE(link->CallSlot<void(int, int)>("Parameter_NotifyIdx", 2, 0));
    Change(1, 0.3f);
    EXPECT_THAT(Values(1), ElementsAre(0.3f, 0.3f, 0.7f));
    Change(3, 0.9f);
    EXPECT_THAT(Values(1), ElementsAre(0.3f, 0.3f, 0.9f));
    // An id no record holds is only logged.
    link->UpdateViewFromModel(99);
    // Shows that the ignored change and the unknown id left the link working: parameter 1 still
    // follows.
    Change(2, 0.6f);
    EXPECT_THAT(Values(1), ElementsAre(0.6f, 0.6f, 0.9f));
}

TEST_F(ViewLinkedTest, SwitchingTheLinkOn)
{
    struct SCase
    {
        std::string mAttributes;
        std::vector<float> mEnd;
    };
    // The start values are 0.6, 0.3 and 0.9, so the first and the lowest differ: by default the
    // others take the first one's 0.6, with affinity min they take 0.3.
    const SCase cases[] = {
        {"start-as-unlinked='1'", {0.6f, 0.6f, 0.6f}},
        {"start-as-unlinked='1' link-affinity='min'", {0.3f, 0.3f, 0.3f}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        NewBuilder();
        ViewLinked* link = Build3(test.mAttributes);
        SetValues(1, {0.6f, 0.3f, 0.9f});
        // The link is still off, so the 0.3 must not spread to the neighbours.
        Change(2, 0.3f);
        EXPECT_THAT(Values(1), ElementsAre(0.6f, 0.3f, 0.9f));
        EXPECT_TRUE(link->CallSlot<void(int)>("ToggleLinkedViewActive", 1));
        EXPECT_THAT(Values(1), ElementsAre(test.mEnd[0], test.mEnd[1], test.mEnd[2]));
    }
    // Already on: switching on again moves nothing.
    NewBuilder();
    ViewLinked* link = Build3("");
    SetValues(1, {0.6f, 0.3f, 0.9f});
    link->ToggleLinkedViewActive(1);
    EXPECT_THAT(Values(1), ElementsAre(0.6f, 0.3f, 0.9f));
}

TEST_F(ViewLinkedTest, NothingMovesWhileAPresetLoads)
{
    ViewLinked* link = Build3("");
    // Off first, so that the later call is a real switch to on.
    link->ToggleLinkedViewActive(0);
    SetValues(1, {0.2f, 0.5f, 0.7f});
    mManager.mLoading = true;
    Change(1, 0.4f);
    link->ToggleLinkedViewActive(1);
    // Parameter 1 holds its own new value; neither its change nor the switch moved the others.
    EXPECT_THAT(Values(1), ElementsAre(0.4f, 0.5f, 0.7f));
    mManager.mLoading = false;
    // The switch made during the load did count: with loading over, one change reaches both
    // others.
    Change(1, 0.1f);
    EXPECT_THAT(Values(1), ElementsAre(0.1f, 0.1f, 0.1f));
}

TEST_F(ViewLinkedTest, TheControlParameterSwitchesTheLink)
{
    Build3("param='20'", {"1", "2"}, "view_linked_controlled");
    auto* link = Action<ViewLinkedControlled>("v");
    ASSERT_NE(link, nullptr);
    SetValues(1, {0.2f, 0.5f});
    Change(20, 0.0f);
    EXPECT_FALSE(link->IsActive());
    Change(1, 0.3f);
    EXPECT_EQ(Value(2), 0.5f);
    // On again: in step with the first.
    Change(20, 1.0f);
    EXPECT_TRUE(link->IsActive());
    // No linked parameter changed here: switching on alone copies 0.3 from parameter 1 over the
    // 0.5.
    EXPECT_EQ(Value(2), 0.3f);
    Change(2, 0.8f);
    EXPECT_EQ(Value(1), 0.8f);
    // The control parameter is no linked parameter.
    EXPECT_EQ(Value(20), 1.0f);
}

} // namespace

} // namespace ViewLinked_test
} // namespace
