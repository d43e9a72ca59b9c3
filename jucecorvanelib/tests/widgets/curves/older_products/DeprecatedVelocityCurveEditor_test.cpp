/*
 * Checks the older velocity curve editor through the same rig: parameter changes, clicks, drags,
 * SetPoints, resizes and the fading feedback lines. Positions here are top-left corners, not
 * centres, so with S = 40 a pair (x, y) lies at (260x, 160(1 - y)) and the centre is 20 further
 * right and down. Values go from the table to the points and, after an edit, from the points back
 * to the table.
 */
#include "jucecorvanelib/src/widgets/curves/older_products/DeprecatedVelocityCurveEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/tests/widgets/curves/VelocityCurveRig.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {
namespace DeprecatedVelocityCurveEditor_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::kVelocityCountId;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using Rig = testsupport::gui::VelocityCurveRig<DeprecatedVelocityCurveEditor>;
using Points = DeprecatedVelocityCurveEditor::Points;

// 300 x 200 with 40-pixel points: corners range over 0 .. 260 and 0 .. 160.
TEST(DeprecatedVelocityCurveEditor, CornersFollowTheirParametersWithinTheNeighbours)
{
    Rig rig;
    DeprecatedVelocityCurveEditor& editor = *rig.editor;
    ASSERT_EQ(editor.GetNbPoints(), 2u);
    // Both pairs hold 0.5, which gives 0.5 * 260 = 130 and 0.5 * 160 = 80; two points may share
    // one place.
    EXPECT_EQ(rig.Corner(0), juce::Point<int>(130, 80)) << "the first point is not forced to the edge";
    EXPECT_EQ(rig.Corner(1), juce::Point<int>(130, 80));
    EXPECT_EQ(rig.Centre(0), juce::Point<int>(150, 100));

    // Count 3: the third point starts in the bottom-right corner.
    rig.shared.mTable.SetValueFromOutside(kVelocityCountId, 3.5f / 5.0f);
    ASSERT_EQ(editor.GetNbPoints(), 3u);
    // The rebuild puts the first point at the bottom left although its pair still holds 0.5 and
    // 0.5. Stored values count again only once a parameter of the pair changes.
    EXPECT_EQ(rig.Corner(0), juce::Point<int>(0, 160));
    EXPECT_EQ(rig.Corner(2), juce::Point<int>(260, 160));
    rig.shared.mTable.SetValueFromOutside(129, 0.6f);
    // A change of x alone applies the whole pair: 0.6 * 260 = 156, and y jumps from 160 to the 80
    // that its unchanged 0.5 stands for.
    EXPECT_EQ(rig.Corner(0), juce::Point<int>(156, 80));
    // 0.1 * 260 = 26 would lie left of the first point at 156, and points must keep their order.
    rig.shared.mTable.SetValueFromOutside(131, 0.1f);
    EXPECT_EQ(rig.Corner(1).x, 156) << "corrected to its left neighbour's x";
    rig.shared.mTable.SetValueFromOutside(kVelocityCountId, 4.5f / 5.0f);
    EXPECT_EQ(editor.GetNbPoints(), 4u);
}

TEST(DeprecatedVelocityCurveEditor, FixedFirstXAndResizesKeepTheCorners)
{
    // Built by hand because the rig's XML has no place for the firstxaxisfixed attribute. Ids 129
    // .. 132 make two pairs.
    testsupport::gui::MinimalShared shared;
    for (std::uint32_t id = 0; id < 133; ++id)
        shared.AddParameter(id, "P" + std::to_string(id), 0.5f, id == kVelocityCountId ? std::vector<std::string>{"0", "1", "2"} : std::vector<std::string>{});
    shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return DeclarativeUI::IViewControlled::kNoParamId;
    };
    testsupport::gui::XmlSnippet snippet("<velocitycurveeditor firstxaxisfixed='1'>" + testsupport::gui::ParamList(0, 132) +
                                         "</velocitycurveeditor>");
    std::unique_ptr<DeprecatedVelocityCurveEditor> editor(
        DeprecatedVelocityCurveEditor::Create(snippet.Root(), "velocity", shared.mShared));
    editor->setBounds(0, 0, 300, 200);
    editor->InitAfterBuild();
    ASSERT_EQ(editor->GetNbPoints(), 2u);
    // The x value of 0.5 is overruled by the attribute, while y still follows its parameter.
    EXPECT_EQ(editor->GetPoint(0)->getPosition(), juce::Point<int>(0, 80)) << "pinned to x 0";
    EXPECT_EQ(editor->GetPoint(1)->getPosition(), juce::Point<int>(130, 80));
    editor->setBounds(0, 0, 600, 300);
    // Corners scale with the editor: 130 * 2 = 260 and 80 * 1.5 = 120. Working x out again from
    // its value would give 0.5 * (600 - 60) = 270 instead.
    EXPECT_EQ(editor->GetPoint(1)->getPosition(), juce::Point<int>(260, 120));
    EXPECT_EQ(editor->GetPoint(1)->getWidth(), 60) << "40 at 1.5 times the height";
    // 40 * 215 / 200 = 43, and the step up to 44 keeps half a point a whole number of pixels.
    editor->setBounds(0, 0, 300, 215);
    EXPECT_EQ(editor->GetPoint(1)->getWidth(), 44) << "43 made even";
}

TEST(DeprecatedVelocityCurveEditor, AClickAddsAPointThatOnlyItsOwnDragMoves)
{
    Rig rig;
    DeprecatedVelocityCurveEditor& editor = *rig.editor;
    editor.SetPoints({{0.0f, 0.0f}, {1.0f, 1.0f}});
    // SetPoints may leave the flag set, so it is cleared here for IsChanged to speak of the click
    // alone.
    editor.SetChanged(false);
    editor.mouseDown(MakeMouseEvent(editor, {150.0f, 100.0f}));
    ASSERT_EQ(editor.GetNbPoints(), 3u);
    EXPECT_TRUE(editor.IsChanged());
    EXPECT_EQ(rig.Corner(1), juce::Point<int>(130, 80)) << "(150 - 20) / 260 and (100 - 20) / 160";
    EXPECT_FLOAT_EQ(rig.Value(kVelocityCountId), 0.75f);
    EXPECT_FLOAT_EQ(rig.Value(131), 0.5f);
    // Sent to the editor and not to the new point, which moves only on events of its own.
    editor.mouseDrag(MakeDragEvent(editor, {150.0f, 100.0f}, {200.0f, 20.0f}));
    EXPECT_EQ(rig.Corner(1), juce::Point<int>(130, 80)) << "the click does not drag";

    DeprecatedBasicCurveEditor::DeprecatedBasicPoint& point = *editor.GetPoint(1);
    point.mouseDown(MakeMouseEvent(point, {5.0f, 5.0f}));
    EXPECT_TRUE(point.IsPressed());
    // The grip travels (300, -100). From (130, 80) that asks for (430, -20), which is held to 260,
    // where the last point stands, and to 0.
    point.mouseDrag(MakeDragEvent(point, {5.0f, 5.0f}, {305.0f, -95.0f}));
    EXPECT_EQ(rig.Corner(1), juce::Point<int>(260, 0)) << "up to the right neighbour, clamped at the top";
    point.mouseUp(MakeMouseEvent(point, {5.0f, 5.0f}));
    EXPECT_FALSE(point.IsPressed());
    EXPECT_EQ(editor.GetPoints()[1], std::make_pair(1.0f, 1.0f)) << "the corner (width - S, 0)";

    juce::Component::SafePointer<juce::Component> alive(&point);
    // The point is deleted inside its own mouseDown, so its reference is dead from here on and
    // only the SafePointer may be asked.
    point.mouseDown(MakeMouseEvent(point, {5.0f, 5.0f}, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(alive.getComponent(), nullptr);
    EXPECT_EQ(editor.GetNbPoints(), 2u);
    EXPECT_FLOAT_EQ(rig.Value(kVelocityCountId), 0.5f);
}

TEST(DeprecatedVelocityCurveEditor, SetPointsClampsAndRefusesEmptyOrTooLongLists)
{
    Rig rig;
    DeprecatedVelocityCurveEditor& editor = *rig.editor;
    editor.SetPoints({{-1.0f, 0.0f}, {0.25f, 0.75f}, {1.0f, 2.0f}});
    // 0.25 and 0.75 return exactly, with no rounding to steps of 1 / 127; only values outside 0 ..
    // 1 are changed.
    EXPECT_EQ(editor.GetPoints(), (Points{{0.0f, 0.0f}, {0.25f, 0.75f}, {1.0f, 1.0f}})) << "unrounded";
    EXPECT_FLOAT_EQ(rig.Value(129), 0.0f);
    EXPECT_FLOAT_EQ(rig.Value(131), 0.25f);
    EXPECT_FLOAT_EQ(rig.Value(132), 0.75f);
    struct Case
    {
        std::size_t mPoints;
        const char* mError;
    };
    // Five is the first length past the rig's four pairs, 33 lies far past it, and an empty list
    // has an error of its own.
    const Case cases[] = {{5, "Velocity curve editor - Trying to load too many points"},
                          {33, "Velocity curve editor - Trying to load too many points"},
                          {0, "Velocity curve editor - Trying to load an empty curve"}};
    for (const Case& c : cases)
    {
        try
        {
            editor.SetPoints(Points(c.mPoints, {0.5f, 0.5f}));
            ADD_FAILURE() << c.mPoints;
        }
        catch (const Corvane::CException& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(c.mError), std::string::npos) << inError.what();
        }
        // Checked after every refusal: the three points loaded above must survive, so the lengths
        // have to be tested before any point is replaced.
        EXPECT_EQ(editor.GetNbPoints(), 3u) << "nothing changes: " << c.mPoints;
    }
    // The next click still finds a point to take its size from.
    editor.mouseDown(MakeMouseEvent(editor, {100.0f, 100.0f}));
    EXPECT_EQ(editor.GetNbPoints(), 4u);
}

TEST(DeprecatedVelocityCurveEditor, FeedbackFlashesFadeTickByTick)
{
    Rig rig;
    DeprecatedVelocityCurveEditor& editor = *rig.editor;
    editor.setOpaque(false);
    // Both ends at 0.5 make the curve a flat line at y 100, so the pixel at 60 lies above it and
    // the one at 190 below.
    editor.SetPoints({{0.0f, 0.5f}, {1.0f, 0.5f}});
    // Hidden so that no point covers a pixel read below.
    for (int i = 0; i < 2; ++i)
        editor.GetPoint(i)->setVisible(false);
    rig.shared.mTable.SetValueFromOutside(12, 0.5f);
    EXPECT_TRUE(editor.isTimerRunning());
    // x = trunc(260 * 0.5 + 20) = 150, from the curve (y 100) down.
    juce::Image image = testsupport::gui::RenderComponent(editor);
    EXPECT_EQ(testsupport::gui::PixelAt(image, 150, 190).getAlpha(), 255);
    EXPECT_EQ(testsupport::gui::PixelAt(image, 152, 190).getAlpha(), 0);
    EXPECT_EQ(testsupport::gui::PixelAt(image, 150, 60).getAlpha(), 0) << "nothing above the curve";
    for (int tick = 0; tick < 20; ++tick)
    {
        // Read before the tick: the level starts at 20 and loses one per call, and the call that
        // brings the last level to 0 also stops the timer.
        EXPECT_EQ(editor.GetFlashLevel(12), 20 - tick);
        editor.timerCallback();
    }
    EXPECT_EQ(editor.GetFlashLevel(12), 0);
    EXPECT_FALSE(editor.isTimerRunning());
}

TEST(DeprecatedVelocityCurveEditor, RandomValuesIntoEveryParameterAreSurvived)
{
    Rig rig;
    std::mt19937 random(133);
    for (int round = 0; round < 1000; ++round)
    {
        const auto id = static_cast<std::uint32_t>(120 + random() % 17);
        rig.shared.mTable.SetValueFromOutside(id, std::uniform_real_distribution<float>(-0.5f, 1.5f)(random));
        // Width and height can both come out as 0 or smaller than a point, where the corner range
        // would be negative. Rounds that render are multiples of 50 too, so each render follows a
        // fresh resize.
        if (round % 50 == 0)
            rig.editor->setBounds(0, 0, static_cast<int>(random() % 400), static_cast<int>(random() % 300));
        if (round % 100 == 0)
            (void)testsupport::gui::RenderComponent(*rig.editor);
    }
    EXPECT_LE(rig.editor->GetNbPoints(), 4u);
}

} // namespace

} // namespace DeprecatedVelocityCurveEditor_test
} // namespace
