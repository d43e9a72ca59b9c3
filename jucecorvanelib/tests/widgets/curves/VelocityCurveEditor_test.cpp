/*
 * Drives a velocity curve editor through the rig's parameter table and hand-made mouse events,
 * then checks point positions, written values and rendered pixels. Values set in the table move
 * the points; mouse edits and SetPoints go the other way and are read back with rig.Value. The
 * editor is 300 x 200, so a pair (x, y) puts a point's centre at (300x, 200(1 - y)). Each test
 * builds its own rig, so no state passes between them.
 */
#include "jucecorvanelib/src/widgets/curves/VelocityCurveEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "jucecorvanelib/tests/widgets/curves/VelocityCurveRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
namespace VelocityCurveEditor_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;

using VelocityRig = testsupport::gui::VelocityCurveRig<VelocityCurveEditor>;
using testsupport::gui::kVelocityCountId;
constexpr std::uint32_t kCountId = kVelocityCountId;

TEST(VelocityCurveEditor, ParameterListsAreSplitOrRefused)
{
    VelocityRig rig;
    EXPECT_EQ(rig.editor->GetMaxPoints(), 4u);
    struct Case
    {
        int mCurveIds;
        const char* mError;
    };
    // The rig lists 129 + mCurveIds ids. 7 leaves half a pair over, 2 makes one pair where a curve
    // needs two, 0 gives no pair, and -1 or -100 ends the list before the count parameter itself.
    const Case cases[] = {{7, "Velocity curve editor - Wrong number of curve parameters"},
                          {2, "Velocity curve editor - Wrong number of curve parameters (velocitycurveeditor: fewer "
                              "than two points)"},
                          {0, "fewer than two points"},
                          {-1, "Velocity curve editor - Wrong number of parameters"},
                          {-100, "Velocity curve editor - Wrong number of parameters"}};
    for (const Case& c : cases)
    {
        try
        {
            VelocityRig refused(c.mCurveIds);
            ADD_FAILURE() << c.mCurveIds;
        }
        catch (const Corvane::CException& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(c.mError), std::string::npos) << inError.what();
        }
    }
}

TEST(VelocityCurveEditor, PointsFollowTheirParametersAndTheEndsStayAtTheEdges)
{
    VelocityRig rig;
    VelocityCurveEditor& editor = *rig.editor;
    ASSERT_EQ(editor.GetNbPoints(), 2u);
    EXPECT_EQ(rig.Centre(0), juce::Point<int>(0, 100)) << "x 0.5 read as 0 for the first point";
    EXPECT_EQ(rig.Centre(1), juce::Point<int>(300, 100)) << "and as 1 for the last";

    // The count from 2 to 4: two more points at the bottom-right corner until their pairs change.
    rig.shared.mTable.SetValueFromOutside(kCountId, 4.5f / 5.0f);
    ASSERT_EQ(editor.GetNbPoints(), 4u);
    EXPECT_EQ(rig.Centre(2), juce::Point<int>(300, 200)) << "added after the points at the right edge";
    EXPECT_EQ(rig.Centre(3), juce::Point<int>(300, 200));
    rig.shared.mTable.SetValueFromOutside(131, 0.25f);
    rig.shared.mTable.SetValueFromOutside(132, 0.75f);
    EXPECT_EQ(rig.Centre(1), juce::Point<int>(75, 50));
    // 4 to 3 rebuilds: the two ends and one point in the corner.
    rig.shared.mTable.SetValueFromOutside(kCountId, 3.5f / 5.0f);
    ASSERT_EQ(editor.GetNbPoints(), 3u);
    // The table still holds 0.25 for id 131, which would be x 75, so 300 shows that the rebuild
    // does not apply the stored pairs again.
    EXPECT_EQ(rig.Centre(1).x, 300);
    rig.shared.mTable.SetValueFromOutside(kCountId, 0.0f);
    EXPECT_EQ(editor.GetNbPoints(), 3u) << "fewer than two is ignored";
    // A count past the pairs is the pairs' number.
    rig.shared.AddParameter(kCountId, "Count", 0.0f, {"0", "1", "2", "3", "4", "5", "6", "7", "8"});
    // 8.5 / 9 picks item 8, twice the four pairs that the rig lists.
    rig.shared.mTable.SetValueFromOutside(kCountId, 8.5f / 9.0f);
    EXPECT_EQ(editor.GetNbPoints(), 4u);
}

TEST(VelocityCurveEditor, MouseEditsWriteQuantisedValues)
{
    VelocityRig rig(8, 3.5f / 5.0f);
    VelocityCurveEditor& editor = *rig.editor;
    ASSERT_EQ(editor.GetNbPoints(), 3u);
    rig.shared.mTable.SetValueFromOutside(131, 0.2f);
    DraggablePoint& point = *editor.GetPoint(1);
    const juce::Point<float> grip(25.0f, 25.0f);
    // Read before the press, because the drag is given as target minus current centre: from (60,
    // 100) the grip travels (90, -50).
    const juce::Point<int> from = point.GetCentre();
    point.mouseDown(MakeMouseEvent(point, grip));
    point.mouseDrag(MakeDragEvent(point, grip, grip + (juce::Point<int>(150, 50) - from).toFloat()));
    point.mouseUp(MakeMouseEvent(point, grip));
    EXPECT_EQ(point.GetCentre(), juce::Point<int>(150, 50));
    // x 150 is 0.5 of the width, or 63.5 of 127 steps; y 50 is 0.75, or 95.25 steps, stored as 95.
    // The point itself stays on its pixel and is not moved to the rounded value.
    EXPECT_FLOAT_EQ(rig.Value(131), 64.0f / 127.0f) << "63.5 rounds up";
    EXPECT_FLOAT_EQ(rig.Value(132), 95.0f / 127.0f);
    EXPECT_FLOAT_EQ(rig.Value(kCountId), 0.75f);

    // A right click on the middle point: the count and the shifted last pair are written, the
    // pair after the last point keeps its values.
    rig.shared.mTable.SetValueFromOutside(135, 0.3f);
    juce::Component::SafePointer<DraggablePoint> alive(&point);
    // The press deletes the very point it is sent to, so the reference must not be used after this
    // line; the SafePointer turns null instead of dangling.
    point.mouseDown(MakeMouseEvent(point, grip, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(alive.getComponent(), nullptr);
    EXPECT_EQ(editor.GetNbPoints(), 2u);
    EXPECT_FLOAT_EQ(rig.Value(kCountId), 0.5f);
    EXPECT_FLOAT_EQ(rig.Value(131), 1.0f) << "the last point moved into the second pair";
    EXPECT_FLOAT_EQ(rig.Value(135), 0.3f);
}

TEST(VelocityCurveEditor, SetAndGetPoints)
{
    VelocityRig rig;
    VelocityCurveEditor& editor = *rig.editor;
    // Values are clamped to 0 .. 1 and rounded to steps of 1 / 127, so 1.5 comes back as 1 and 0.5
    // as 64 / 127. The count 3 is stored as 3 / 4, its index over the last index.
    editor.SetPoints({{0.0f, 0.0f}, {0.5f, 1.5f}, {1.0f, 1.0f}});
    EXPECT_EQ(editor.GetPoints(), (VelocityCurveEditor::Points{{0.0f, 0.0f}, {64.0f / 127.0f, 1.0f}, {1.0f, 1.0f}}));
    EXPECT_FLOAT_EQ(rig.Value(kCountId), 0.75f);
    EXPECT_THROW(editor.SetPoints(VelocityCurveEditor::Points(5, {0.5f, 0.5f})), Corvane::CException);
    EXPECT_EQ(editor.GetNbPoints(), 3u) << "a refused load changes nothing";
}

TEST(VelocityCurveEditor, FeedbackFlashesALineUnderTheCurve)
{
    VelocityRig rig;
    VelocityCurveEditor& editor = *rig.editor;
    editor.setOpaque(false);
    for (int i = 0; i < 2; ++i)
        editor.GetPoint(i)->setVisible(false);
    // Neither 0 nor a value above 1 starts a flash, so the timer stays off until 0.5 arrives.
    rig.shared.mTable.SetValueFromOutside(10, 0.0f);
    rig.shared.mTable.SetValueFromOutside(11, 1.5f);
    EXPECT_FALSE(editor.isTimerRunning());
    rig.shared.mTable.SetValueFromOutside(12, 0.5f);
    EXPECT_TRUE(editor.isTimerRunning());
    // x = trunc((300 - 50) * 0.5 + 25) = 150, from the curve (y 100) down.
    juce::Image image = testsupport::gui::RenderComponent(editor);
    EXPECT_EQ(testsupport::gui::PixelAt(image, 150, 190).getRed(), 211);
    EXPECT_EQ(testsupport::gui::PixelAt(image, 150, 190).getAlpha(), 255);
    EXPECT_EQ(testsupport::gui::PixelAt(image, 152, 190).getAlpha(), 0);
    // Ticks are called by hand, so the fade does not depend on real time. It lasts 20 of them,
    // which puts alpha near 255 / 2 after 10.
    for (int tick = 0; tick < 10; ++tick)
        editor.timerCallback();
    image = testsupport::gui::RenderComponent(editor);
    EXPECT_NEAR(testsupport::gui::PixelAt(image, 150, 190).getAlpha(), 128, 2) << "half way after 10 ticks";
    for (int tick = 0; tick < 10; ++tick)
        editor.timerCallback();
    EXPECT_EQ(editor.GetFlashLevel(12), 0);
    EXPECT_FALSE(editor.isTimerRunning());
}

TEST(VelocityCurveEditor, RandomValuesIntoEveryParameterAreSurvived)
{
    VelocityRig rig;
    std::mt19937 random(131);
    for (int round = 0; round < 1000; ++round)
    {
        // Ids 120 .. 136 take in the last eight feedback parameters, the count and the eight curve
        // values; the values overshoot 0 .. 1 by half on both sides.
        const auto id = static_cast<std::uint32_t>(120 + random() % 17);
        rig.shared.mTable.SetValueFromOutside(id, std::uniform_real_distribution<float>(-0.5f, 1.5f)(random));
        if (round % 100 == 0)
            (void)testsupport::gui::RenderComponent(*rig.editor);
    }
    EXPECT_LE(rig.editor->GetNbPoints(), 4u);
}

} // namespace

} // namespace VelocityCurveEditor_test
} // namespace
