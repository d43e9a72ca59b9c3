/*
 * Drives draggable points with made-up mouse events and checks what they report to their owner,
 * then renders points and randomness markers and probes single pixels. A point does not move
 * itself: it sends its index and a centre to the owner, and the owner decides. The recording owner
 * turns each report into a line of text and leaves the point where it is, so a test can compare a
 * whole sequence at once. Sizes are set before positions are read or images rendered, because
 * clamping, relative positions and drawing all depend on them.
 */
#include "jucecorvanelib/src/widgets/curves/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/curves/RandomnessMarker.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace DraggablePoint_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;

// An owner that records what its points report.
class RecordingOwner : public DeclarativeUI::SmartComponent, public DraggablePoint::Owner
{
public:
    // A new owner has no size, and the tests that need one call setSize. CentreAndRelativePosition
    // makes use of the unsized state.
    RecordingOwner() : SmartComponent("owner") {}

    // The reports are recorded and the point is not moved in answer, so a later report still
    // carries the point's original centre.
    void PointDragged(DraggablePoint*, int inIndex, const juce::Point<int>& inCentre, const juce::MouseEvent&) override
    {
        Record("dragged", inIndex, inCentre);
    }
    void PointPressed(DraggablePoint*, int inIndex, const juce::Point<int>& inCentre, const juce::MouseEvent&) override
    {
        Record("pressed", inIndex, inCentre);
    }
    void PointReleased(DraggablePoint*, int inIndex, const juce::Point<int>& inCentre) override
    {
        Record("released", inIndex, inCentre);
    }
    void PointDoubleClicked(DraggablePoint*, int inIndex, const juce::MouseEvent&) override
    {
        mEvents.push_back("double " + std::to_string(inIndex));
    }

    void PointMouseEnter(DraggablePoint*, int inIndex, const juce::MouseEvent&) override
    {
        mEvents.push_back("enter " + std::to_string(inIndex));
    }
    void PointMouseExit(DraggablePoint*, int inIndex, const juce::MouseEvent&) override
    {
        mEvents.push_back("exit " + std::to_string(inIndex));
    }

    // Gives text such as "pressed 3 50, 40": the event, the index, then the centre as juce::Point
    // writes it.
    void Record(const std::string& inWhat, int inIndex, const juce::Point<int>& inCentre)
    {
        mEvents.push_back(inWhat + " " + std::to_string(inIndex) + " " + inCentre.toString().toStdString());
    }

    // Kept in order of arrival, so comparing the whole vector also catches missing, extra or
    // swapped reports.
    std::vector<std::string> mEvents;
};

TEST(DraggablePoint, ReportsClampedCentresAndNeverMovesItself)
{
    struct Case
    {
        int mOwnerWidth;
        juce::Point<float> mTravel;
        std::vector<std::string> mEvents;
    };
    // The owner is 200 x 100 in the first two rows. From 50, 40 a travel of 10, 5 gives 60, 45. A
    // travel of 1000, -1000 would give 1050, -960 and is limited to 200, 0, so the far edge itself
    // is allowed. An owner without size limits every report to 0, 0. The release gives the unmoved
    // centre, not the place where the mouse went up.
    const Case cases[] = {
        {200, {10.0f, 5.0f}, {"pressed 3 50, 40", "dragged 3 60, 45", "released 3 50, 40"}},
        {200, {1000.0f, -1000.0f}, {"pressed 3 50, 40", "dragged 3 200, 0", "released 3 50, 40"}},
        {0, {10.0f, 5.0f}, {"pressed 3 0, 0", "dragged 3 0, 0", "released 3 0, 0"}},
    };
    for (const Case& c : cases)
    {
        RecordingOwner owner;
        owner.setSize(c.mOwnerWidth, c.mOwnerWidth / 2);
        DraggablePoint point("p", &owner, 3, {50, 40}, 26);
        // The middle of a 26-pixel point, in the point's own coordinates.
        const juce::Point<float> grip(13.0f, 13.0f);
        point.mouseDown(MakeMouseEvent(point, grip));
        point.mouseDrag(MakeDragEvent(point, grip, grip + c.mTravel));
        point.mouseUp(MakeMouseEvent(point, grip + c.mTravel));
        EXPECT_EQ(owner.mEvents, c.mEvents) << c.mOwnerWidth;
        // Limiting applies to the reported centre and not to the stored one: with the unsized
        // owner the reports said 0, 0, yet the point still stands at 50, 40.
        EXPECT_EQ(point.GetCentre(), juce::Point<int>(50, 40));
    }
}

TEST(DraggablePoint, CentreAndRelativePosition)
{
    RecordingOwner owner;
    DraggablePoint point("p", &owner, 0, {10, 10}, 26);
    EXPECT_EQ(point.GetRelativePosition(), juce::Point<float>(1.0f, 1.0f)) << "an owner without size records nothing";
    owner.setSize(200, 100);
    // The odd size shows the rounding: half of 11 is taken as 5, so centre 50, 25 puts the corner
    // at 45, 20.
    point.setSize(11, 11);
    point.SetCentre(50, 25);
    EXPECT_EQ(point.getPosition(), juce::Point<int>(45, 20)) << "only the width is halved";
    // 50 / 200 and 25 / 100 both give 0.25. The ratio uses the centre and not the corner, which
    // would give 0.225 and 0.2.
    EXPECT_EQ(point.GetRelativePosition(), juce::Point<float>(0.25f, 0.25f));
}

TEST(DraggablePoint, HoverGrowthAndDrawing)
{
    RecordingOwner owner;
    owner.setSize(100, 100);
    DraggablePoint point("p", &owner, 0, {50, 50}, 26);
    // The resting dot takes 0.4 of the component's size: 26 x 0.4 = 10.4, and 52 x 0.4 = 20.8
    // after the resize below.
    EXPECT_FLOAT_EQ(point.GetDotDiameter(), 10.4f);
    // Not under the pointer: the fade shrinks back to the resting size and stops.
    point.mouseExit(MakeMouseEvent(point, {0.0f, 0.0f}));
    // The fade step is called by hand, so the test does not depend on a running message loop.
    point.timerCallback();
    EXPECT_FLOAT_EQ(point.GetDotDiameter(), 10.4f);
    point.setSize(52, 52);
    EXPECT_FLOAT_EQ(point.GetDotDiameter(), 20.8f) << "resizing rests at the new scale";

    point.SetColour(juce::Colours::red);
    point.SetSelected(true);
    const juce::Image image = RenderComponent(point);
    EXPECT_GT(PixelAt(image, 26, 26).getAlpha(), 0) << "the dot";
    // The dot's radius is 10.4, so a painted pixel 23 above the centre can only belong to the
    // ring.
    EXPECT_GT(PixelAt(image, 26, 26 - 23).getAlpha(), 0) << "the selection ring";
    point.SetShape(2);
    EXPECT_EQ(PixelAt(RenderComponent(point), 26, 26).getAlpha(), 0) << "unknown shapes paint nothing";
    EXPECT_TRUE(point.hitTest(0, 0));
}

TEST(DraggablePoint, DoubleClickAndEnterExitReachTheOwnerUnderBothSpellings)
{
    RecordingOwner owner;
    owner.setSize(200, 100);
    DraggablePoint point("p", &owner, 2, {50, 40}, 26);
    const juce::Point<float> grip(13.0f, 13.0f);
    point.mouseEnter(MakeMouseEvent(point, grip));
    // JUCE sends a double click as two press and release pairs, the second with a click count of
    // 2, followed by the double-click call. The point passes on all of them, so an owner sees two
    // presses before the double click.
    for (int click = 1; click <= 2; ++click)
    {
        point.mouseDown(MakeMouseEvent(point, grip, juce::ModifierKeys::leftButtonModifier, click));
        point.mouseUp(MakeMouseEvent(point, grip, juce::ModifierKeys::leftButtonModifier, click));
    }
    point.mouseDoubleClick(MakeMouseEvent(point, grip, juce::ModifierKeys::leftButtonModifier, 2));
    point.mouseExit(MakeMouseEvent(point, grip));
    const juce::MouseEvent event = MakeMouseEvent(point, grip);
    // The calls go through the base type and its OnPoint names, and must end in the PointPressed
    // family overridden above. Index 7 tells these records apart from the point's own, which carry
    // 2.
    DraggablePoint::Owner& asOwner = owner;
    asOwner.OnPointPressed(&point, 7, {1, 2}, event);
    asOwner.OnPointDragged(&point, 7, {3, 4}, event);
    asOwner.OnPointReleased(&point, 7, {5, 6});
    asOwner.OnPointDoubleClicked(&point, 7, event);
    asOwner.OnPointMouseEnter(&point, 7, event);
    asOwner.OnPointMouseExit(&point, 7, event);
    const std::vector<std::string> expected{
        "enter 2",          "pressed 2 50, 40", "released 2 50, 40", "pressed 2 50, 40", "released 2 50, 40",
        "double 2",         "exit 2",           "pressed 7 1, 2",    "dragged 7 3, 4",   "released 7 5, 6",
        "double 7",         "enter 7",          "exit 7"};
    EXPECT_EQ(owner.mEvents, expected);
}

TEST(DraggablePoint, InvisibleShapesStillTakeTheMouse)
{
    RecordingOwner owner;
    owner.setSize(200, 100);
    DraggablePoint point("p", &owner, 1, {50, 40}, 26);
    point.SetShape(5);
    EXPECT_EQ(PixelAt(RenderComponent(point), 13, 13).getAlpha(), 0);
    EXPECT_TRUE(point.hitTest(0, 0));
    // 0 and 25 are the first and last pixels of the 26-pixel square, so the corners take the mouse
    // too.
    EXPECT_TRUE(point.hitTest(25, 25));
    // The press is near a corner, yet the report below gives the centre 50, 40: owners receive the
    // point's centre and not the mouse position.
    point.mouseDown(MakeMouseEvent(point, {1.0f, 1.0f}));
    EXPECT_EQ(owner.mEvents, std::vector<std::string>{"pressed 1 50, 40"});
}

TEST(DraggablePoint, SquareShapeFillsItsSideAndHasNoRing)
{
    RecordingOwner owner;
    owner.setSize(200, 100);
    DraggablePoint point("p", &owner, 0, {50, 50}, 26);
    point.setSize(52, 52);
    point.SetShape(DraggablePoint::kSquare);
    point.SetSelected(true);
    point.SetHighlighted(true);
    // The square spans 15.6 to 36.4 on both axes. Pixel 18, 18 lies inside it but outside a round
    // dot of radius 10.4, so it tells the two shapes apart. The second probe, at y = 4, is well
    // above the square.
    const juce::Image image = RenderComponent(point);
    // Side 20.8 centred in 52: the square's corner region is painted, the ring's place is not.
    EXPECT_EQ(PixelAt(image, 18, 18).getAlpha(), 255) << "highlighted squares are opaque";
    EXPECT_EQ(PixelAt(image, 26, 26 - 22).getAlpha(), 0) << "no ring on a square";
}

TEST(RandomnessMarker, WedgesOnlyWhereTheyReachBeyondThePoint)
{
    struct Case
    {
        float mX;
        float mY;
        bool mHorizontal;
        bool mVertical;
    };
    // 100 x 60 marker around a 20-pixel point: wedge tips at half of width x amount and height x amount.
    const Case cases[] = {
        {0.0f, 0.0f, false, false},
        {0.5f, 0.0f, true, false},
        {0.15f, 0.0f, false, false}, // 15 pixels do not reach beyond the 20-pixel point
        {0.0f, 0.8f, false, true},
        {0.9f, 0.9f, true, true},
    };
    // The marker's centre is 50, 30 and the point covers 40 to 60 across and 20 to 40 down. An
    // amount of 0.5 puts the horizontal tips 25 pixels out, past the probes at 37 and 62. An
    // amount of 0.15 gives 7.5, less than the point's radius of 10. Vertically, 0.8 gives 24, past
    // the probes at 17 and 42.
    for (const Case& c : cases)
    {
        RandomnessMarker marker("m", 0, {0, 0});
        marker.setSize(100, 60);
        marker.SetColour(juce::Colours::red);
        marker.SetPointSize(20);
        marker.SetRandomnessX(c.mX);
        marker.SetRandomnessY(c.mY);
        const juce::Image image = RenderComponent(marker);
        const auto painted = [&](int inX, int inY) { return PixelAt(image, inX, inY).getAlpha() > 0; };
        // Just outside the point, on each side.
        EXPECT_EQ(painted(37, 30), c.mHorizontal) << c.mX << " " << c.mY << " left";
        EXPECT_EQ(painted(62, 30), c.mHorizontal) << c.mX << " " << c.mY << " right";
        EXPECT_EQ(painted(50, 17), c.mVertical) << c.mX << " " << c.mY << " top";
        EXPECT_EQ(painted(50, 42), c.mVertical) << c.mX << " " << c.mY << " bottom";
        EXPECT_FALSE(painted(50, 30)) << "the point itself is left free";
    }
}

TEST(RandomnessMarker, SelectionMakesTheWedgesMoreOpaqueAndClicksPassThrough)
{
    RandomnessMarker marker("m", 3, {100, 50});
    marker.setSize(100, 60);
    marker.SetCentrePosition(100, 50);
    // Half of 100 x 60 taken from the centre 100, 50 leaves the corner at 50, 20.
    EXPECT_EQ(marker.getPosition(), juce::Point<int>(50, 20));
    marker.SetPointSize(20);
    marker.SetRandomnessX(1.0f);
    // Pixel 36, 30 lies just left of the point's edge at 40 and inside the full-width wedge, so
    // both readings are of the wedge itself.
    const int before = PixelAt(RenderComponent(marker), 36, 30).getAlpha();
    marker.SetSelected(true);
    EXPECT_GT(PixelAt(RenderComponent(marker), 36, 30).getAlpha(), before);
    // Both flags start as true and are overwritten through references, so a false below must come
    // from the marker.
    bool childClicks = true;
    bool selfClicks = true;
    marker.getInterceptsMouseClicks(selfClicks, childClicks);
    EXPECT_FALSE(selfClicks);
    EXPECT_FALSE(childClicks);
}

} // namespace

} // namespace DraggablePoint_test
} // namespace
