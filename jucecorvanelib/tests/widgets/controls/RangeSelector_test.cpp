/*
 * Checks a two-handled range control built from XML over an in-memory parameter table. A fixture
 * registers the widgets, fills the table, builds the view and clears the records. A test then
 * sends mouse events or outside parameter changes and reads values, edits and writes back from the
 * table. The build result has to be asserted before the control is used, because the pointer to it
 * may be null after a failed build.
 */
#include "jucecorvanelib/src/widgets/controls/RangeSelector.h"

#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace RangeSelector_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::BuiltView;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;

// The ids run from 1 without gaps because the fixture looks up each initial value at index id - 1,
// and they have to match the numbers written out in the XML.
constexpr std::uint32_t kStart = 1;
constexpr std::uint32_t kStop = 2;
constexpr std::uint32_t kSplitStop = 3;
constexpr std::uint32_t kSplitStart = 4;

// A selector 200 wide over its child at x 10, 101 wide: position p lies at x = 100 p + 10.
struct Zone
{
    // The parameters go into the table before the build, since the XML refers to them by id. The
    // split parameters start at 0 and matter only to a test whose inAttributes names them.
    explicit Zone(float inStart = 0.2f, float inStop = 0.6f, const std::string& inAttributes = "",
                  const std::string& inChild = "<smartcomponent title='Zone_Child' x='10' y='0' w='101' h='40'/>")
    {
        RegisterControlsAndCables();
        const float values[] = {inStart, inStop, 0.0f, 0.0f};
        for (std::uint32_t id : {kStart, kStop, kSplitStop, kSplitStart})
        {
            InMemoryParameterTable::SParameter parameter;
            parameter.mId = id;
            parameter.mValue = values[id - 1];
            Table().AddParameter(parameter);
        }
        built = view.Build("<rangeselector title='Zone' x='0' y='0' w='200' h='40' param-id-start='1' "
                           "param-id-stop='2' " + inAttributes + ">" + inChild + "</rangeselector>");
        selector = view.Get<RangeSelector>("Zone");
        // The lookup can come back empty when the description is refused, and such a test still
        // needs the fixture to read the error text.
        if (selector)
            selector->InitAfterAllGUILoaded(nullptr);
        // Drops whatever the setup recorded, so a test counts just the edits and writes that its
        // own actions cause.
        Table().ClearRecords();
    }

    InMemoryParameterTable& Table() { return view.Builder().GetParameterTable(); }
    // inId has to be one of the four ids added by the constructor, since the result of the lookup
    // is dereferenced.
    float Value(std::uint32_t inId) { return Table().FindParameter(inId)->mValue; }
    void Press(juce::Point<float> inAt) { selector->mouseDown(MakeMouseEvent(*selector, inAt)); }
    // Sends a whole gesture in the selector's coordinates: the press, one move that still carries
    // the press point, and the release.
    void DragTo(juce::Point<float> inFrom, juce::Point<float> inTo)
    {
        Press(inFrom);
        selector->mouseDrag(MakeDragEvent(*selector, inFrom, inTo));
        selector->mouseUp(MakeMouseEvent(*selector, inTo));
    }

    BuiltView view;
    bool built = false;
    RangeSelector* selector = nullptr;
};

TEST(RangeSelector, APressNearAHandleGrabsIt)
{
    struct SCase
    {
        float mStart, mStop;
        juce::Point<float> mAt;
        bool mGrabbed;
        // Compared only when a grab is expected; in the other rows it just fills the field.
        std::uint32_t mParam;
    };
    // In the default zone the handles stand at x 30 and 70. x 75 is 5 px from the stop handle,
    // while x 50 is 20 px from both and grabs nothing.
    const SCase cases[] = {
        {0.2f, 0.6f, {21, 10}, true, kStart},  // 9 px left of the start handle (at 30)
        {0.2f, 0.6f, {21, 11}, false, kStart}, // below the handles
        {0.2f, 0.6f, {75, 3}, true, kStop},
        {0.2f, 0.6f, {50, 3}, false, kStart},
        {0.5f, 0.5f, {60, 3}, true, kStart},   // both at one place: the start wins
    };
    for (const SCase& c : cases)
    {
        Zone z(c.mStart, c.mStop);
        ASSERT_TRUE(z.built) << z.view.Error();
        z.Press(c.mAt);
        EXPECT_EQ(z.selector->IsDragging(), c.mGrabbed) << c.mAt.toString();
        if (c.mGrabbed)
        {
            EXPECT_EQ(z.selector->GetDraggedParam(), c.mParam) << c.mAt.toString();
        }
    }
}

TEST(RangeSelector, AHandlePushedPastTheOtherHandsTheDragOverInOneGesture)
{
    Zone z;
    ASSERT_TRUE(z.built) << z.view.Error();
    z.DragTo({30, 5}, {90, 5}); // v = 0.8, past the stop at 0.6
    // The start keeps the 0.2 it had at the press: the single move goes straight to 0.8, and that
    // value goes to the stop alone.
    EXPECT_FLOAT_EQ(z.Value(kStart), 0.2f);
    EXPECT_FLOAT_EQ(z.Value(kStop), 0.8f);
    std::string gesture;
    for (const auto& edit : z.Table().GetEdits())
        gesture += std::to_string(edit.mId) + (edit.mBegin ? "[" : "]");
    // The edit of the start opens first, the edit of the stop opens before the start's closes, and
    // the stop's closes last, so an edit is open throughout the gesture.
    EXPECT_EQ(gesture, "1[2[1]2]");
    for (const auto& write : z.Table().GetWrites())
        EXPECT_FALSE(write.mNotify);

    // A press on the child arrives in the child's coordinates.
    Zone child;
    ASSERT_TRUE(child.built) << child.view.Error();
    auto* keyboard = child.view.View().FindChild("Zone_Child", true);
    child.selector->mouseDown(MakeMouseEvent(*keyboard, {20, 5})); // x 30 in the selector
    EXPECT_TRUE(child.selector->IsDragging());
    child.selector->mouseDrag(MakeDragEvent(*keyboard, {20, 5}, {10, 5})); // x 20 in the selector
    // The child begins at x 10, so its x 10 is the selector's x 20 and the value is (20 - 10) /
    // 100 = 0.1. Taken without conversion, x 10 would give 0.
    EXPECT_FLOAT_EQ(child.Value(kStart), 0.1f);
}

TEST(RangeSelector, SplitParametersPushTheZone)
{
    Zone z(0.8f, 0.9f, "split-param-stop='3' split-param-start='4'");
    ASSERT_TRUE(z.built) << z.view.Error();
    z.Table().SetValueFromOutside(kSplitStop, 0.7f);
    EXPECT_FLOAT_EQ(z.Value(kStop), 0.7f); // even below the start
    EXPECT_FLOAT_EQ(z.Value(kStart), 0.8f);
    z.Table().SetValueFromOutside(kSplitStart, 0.3f);
    EXPECT_FLOAT_EQ(z.Value(kStart), 0.3f);
    // Two outside changes leave four entries: a begin and an end for each value moved.
    EXPECT_EQ(z.Table().GetEdits().size(), 4u);

    // Without split parameters, a change of parameter 0 (a valid id) moves nothing.
    Zone plain;
    ASSERT_TRUE(plain.built) << plain.view.Error();
    plain.selector->ParameterChanged(0);
    EXPECT_TRUE(plain.Table().GetWrites().empty());
}

TEST(RangeSelector, StoredZonesOutOfRangeOrOrderAreShownCorrected)
{
    Zone z(1.5f, 0.3f);
    ASSERT_TRUE(z.built) << z.view.Error();
    EXPECT_FLOAT_EQ(z.selector->GetHandleX(kStart), 40.0f);  // the smaller of 1 and 0.3
    // 1.5 is limited to 1, which lies at 100 * 1 + 10 = 110, the right end of the child.
    EXPECT_FLOAT_EQ(z.selector->GetHandleX(kStop), 110.0f);
}

TEST(RangeSelector, TheGrabDistanceFollowsTheWidthAndAChildWithoutExtentTakesNoDrag)
{
    Zone z;
    ASSERT_TRUE(z.built) << z.view.Error();
    z.selector->setSize(400, 40);
    EXPECT_FLOAT_EQ(z.selector->GetGrabDistance(), 20.0f);

    // Positions are spread over the child's width less one pixel, here 1 - 1 = 0, so no x can be
    // turned into a value. The press at x 0 is where both handles would sit, yet the drag writes
    // nothing.
    Zone narrow(0.0f, 0.0f, "", "<smartcomponent title='Zone_Child' x='0' y='0' w='1' h='40'/>");
    ASSERT_TRUE(narrow.built) << narrow.view.Error();
    narrow.DragTo({0, 5}, {50, 5});
    EXPECT_TRUE(narrow.Table().GetWrites().empty());
}

TEST(RangeSelector, RefusesBadDescriptions)
{
    // The child is looked up by the selector's title plus _Child, so one titled Other does not
    // count.
    Zone noChild(0.2f, 0.6f, "", "<smartcomponent title='Other' x='0' y='0' w='10' h='10'/>");
    EXPECT_FALSE(noChild.built);
    EXPECT_NE(noChild.view.Error().find("Midi Zone should have a keyboard child name Zone_Child"), std::string::npos)
        << noChild.view.Error();

    BuiltView view;
    // No fixture runs for this view, so the registration has to be made here before the build.
    RegisterControlsAndCables();
    EXPECT_FALSE(view.Build("<rangeselector title='Zone' x='0' y='0' w='10' h='10' param-id-stop='2'/>"));
    EXPECT_NE(view.Error().find("Attribute (param-id-start) required not defined"), std::string::npos) << view.Error();
}

} // namespace

} // namespace RangeSelector_test
} // namespace
