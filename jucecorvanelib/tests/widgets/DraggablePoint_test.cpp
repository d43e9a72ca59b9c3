/*
 * Checks that a draggable point reports each gesture to its owner as a centre in the owner's
 * coordinates and leaves any move to the owner. The tests call the mouse handlers and the timer
 * callback directly and render the point to an image. The recording owner turns the reports into
 * lines of text in one list, and comparing the whole list fixes the order of the reports as well
 * as their values.
 */
#include "jucecorvanelib/src/widgets/DraggablePoint.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    RecordingOwner() : SmartComponent("owner") {}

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

    // Gives entries such as "dragged 3 60, 45": the event, the point's index, then the centre as
    // JUCE prints it.
    void Record(const std::string& inWhat, int inIndex, const juce::Point<int>& inCentre)
    {
        mEvents.push_back(inWhat + " " + std::to_string(inIndex) + " " + inCentre.toString().toStdString());
    }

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
    // With an owner of 200 by 100, a travel of (10, 5) takes the centre (50, 40) to (60, 45). A
    // travel of (1000, -1000) would give (1050, -960), which is clamped to (200, 0), so the far
    // edge itself is allowed. An owner of size 0 clamps every report to (0, 0).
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
        // The middle of the 26 pixel point, so the pointer sits on the centre when the drag
        // starts.
        const juce::Point<float> grip(13.0f, 13.0f);
        point.mouseDown(MakeMouseEvent(point, grip));
        point.mouseDrag(MakeDragEvent(point, grip, grip + c.mTravel));
        point.mouseUp(MakeMouseEvent(point, grip + c.mTravel));
        EXPECT_EQ(owner.mEvents, c.mEvents) << c.mOwnerWidth;
        // This owner never calls SetCentre, so the point stays put, and the release above reports
        // the unmoved centre too.
        EXPECT_EQ(point.GetCentre(), juce::Point<int>(50, 40));
    }
}

TEST(DraggablePoint, CentreAndRelativePosition)
{
    RecordingOwner owner;
    DraggablePoint point("p", &owner, 0, {10, 10}, 26);
    EXPECT_EQ(point.GetRelativePosition(), juce::Point<float>(1.0f, 1.0f)) << "an owner without size records nothing";
    owner.setSize(200, 100);
    point.setSize(11, 11);
    point.SetCentre(50, 25);
    // Integer halves: 50 - 11 / 2 = 45 and 25 - 11 / 2 = 20.
    EXPECT_EQ(point.getPosition(), juce::Point<int>(45, 20)) << "only the width is halved";
    // 50 / 200 and 25 / 100, both measured against the owner's size.
    EXPECT_EQ(point.GetRelativePosition(), juce::Point<float>(0.25f, 0.25f));
}

TEST(DraggablePoint, HoverGrowthAndDrawing)
{
    RecordingOwner owner;
    owner.setSize(100, 100);
    DraggablePoint point("p", &owner, 0, {50, 50}, 26);
    // The resting dot is 0.4 of the component's width: 26 gives 10.4, and 52 gives 20.8 below.
    EXPECT_FLOAT_EQ(point.GetDotDiameter(), 10.4f);
    // Not under the pointer: the fade shrinks back to the resting size and stops.
    point.mouseExit(MakeMouseEvent(point, {0.0f, 0.0f}));
    point.timerCallback();
    EXPECT_FLOAT_EQ(point.GetDotDiameter(), 10.4f);
    point.setSize(52, 52);
    EXPECT_FLOAT_EQ(point.GetDotDiameter(), 20.8f) << "resizing rests at the new scale";

    point.SetColour(juce::Colours::red);
    point.SetSelected(true);
    const juce::Image image = RenderComponent(point);
    EXPECT_GT(PixelAt(image, 26, 26).getAlpha(), 0) << "the dot";
    // Row 3 of 52, well outside the dot's radius of 10.4, so only the ring can colour it.
    EXPECT_GT(PixelAt(image, 26, 26 - 23).getAlpha(), 0) << "the selection ring";
    point.SetShape(2);
    EXPECT_EQ(PixelAt(RenderComponent(point), 26, 26).getAlpha(), 0) << "unknown shapes paint nothing";
    EXPECT_TRUE(point.hitTest(0, 0));
}

} // namespace
