/*
 * Checks an envelope editor's rules for point counts, clicks, drags, tensions, drawing, repainting
 * and XML attributes. ArrayEnvelopeEditor answers the base class's reads from plain arrays and
 * logs its sends as strings. A test fills the arrays, plays mouse events on the editor, a point or
 * a segment handle, then compares the editor's values, pixel positions and log. The sends don't
 * write back to the arrays, so an edit lives in the editor while the arrays keep what the test put
 * there. Values run from 0 to 1, and a tension value of 0.5 stands for a straight segment.
 */
#include "jucecorvanelib/src/widgets/curves/IMultiPointEnvelopeEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeCurve.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {
namespace IMultiPointEnvelopeEditor_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;

// An envelope editor over plain arrays, recording what it sends.
class ArrayEnvelopeEditor : public IMultiPointEnvelopeEditor
{
public:
    // The length of inX sets the starting count. inY needs the same length and inTensions one
    // entry fewer, because a segment joins two neighbouring points.
    ArrayEnvelopeEditor(int inMaxPoints, int inMinPoints, std::vector<float> inX, std::vector<float> inY,
                        std::vector<float> inTensions)
        : IMultiPointEnvelopeEditor("envelope"), mX(std::move(inX)), mY(std::move(inY)), mTensions(std::move(inTensions))
    {
        SetMaxPoints(inMaxPoints);
        mMinPoints = inMinPoints;
        // Taken before the resize below, which would otherwise turn the count into 64.
        mCount = static_cast<int>(mX.size());
        // Spare slots, so that an index past the starting points can still be read when the count
        // grows. The added tensions are 0.5, so a segment that gets one of them starts straight.
        mX.resize(64, 0.0f);
        mY.resize(64, 0.0f);
        mTensions.resize(64, 0.5f);
        setSize(264, 164); // 200 x 100 of travel inside the 32-pixel margins
        // Has to come last: the points are built from the arrays and placed by the size set above.
        // It also belongs in this constructor, since the reads are virtual and the base class
        // constructor could not reach the overrides below.
        InitAfterBuild();
    }

    int ReadNbPoints() override { return mCount; }
    // The index is not checked here or in the two reads below; it has to stay within the 64 slots.
    float ReadPointX(int i) override { return mX[static_cast<std::size_t>(i)]; }
    float ReadPointY(int i) override { return mY[static_cast<std::size_t>(i)]; }
    float ReadSegmentTension(int k) override { return mTensions[static_cast<std::size_t>(k)]; }
    // X spans the whole width, without margins: pixel 132 of 264 gives 0.5.
    float PixelToX(int inPixel, int) override { return static_cast<float>(inPixel) / static_cast<float>(getWidth()); }
    float PixelToY(int inPixel) override
    {
        // Y is flipped and leaves out the margins at top and bottom. With a height of 164, pixel
        // 32 gives 1, pixel 132 gives 0, and pixel 82 gives 1 - 50 / 100 = 0.5. Pixels in the
        // margins give values outside 0 to 1, as nothing is limited here.
        return 1.0f - static_cast<float>(inPixel - Margin()) / static_cast<float>(getHeight() - 2 * Margin());
    }
    // The three sends append a kind and a number to one list, so a test can check the order across
    // the kinds as well as the number of sends.
    void SendPointValues(int i) override { mSent.push_back("point " + std::to_string(i)); }
    void SendNbPoints() override { mSent.push_back("count " + std::to_string(GetNbPoints())); }
    void SendSegmentTension(int k) override { mSent.push_back("tension " + std::to_string(k)); }
    bool CanRemoveLastPoint() override { return mCanRemoveLast; }
    void UpdatePoint(int i) override
    {
        // The component is moved first, so that the base class's own update already finds the
        // point at its new centre. Point i has to exist, since GetPoint(i) is dereferenced.
        const juce::Point<int> centre = PixelOfValues(i);
        GetPoint(i)->SetCentrePosition(centre.x, centre.y);
        IMultiPointEnvelopeEditor::UpdatePoint(i);
    }

    // These setters open base class settings to the tests. They only assign, so a change that
    // affects built handles, such as the tension limit, needs a RebuildPoints afterwards.
    void SetLastPointFixed(bool inFixed) { mLastPointFixed = inFixed; }
    void SetMaxTension(float inMax) { mMaxTension = inMax; }
    void SetColour(juce::Colour inColour) { mColour = inColour; }
    void SetDrawFill(bool inOn) { mDrawFill = inOn; }

    // Public so that a test can change the model behind the editor's back. The editor shows such a
    // change only after it has read the arrays again, through a changed count or RebuildPoints.
    std::vector<float> mX;
    std::vector<float> mY;
    std::vector<float> mTensions;
    int mCount = 0;
    bool mCanRemoveLast = false;
    std::vector<std::string> mSent;
};

// Presses and releases the right button at one spot, with no drag between, so the point itself
// doesn't move. The grip is in the point's own coordinates, not the editor's.
void RightClick(DraggablePoint& inPoint)
{
    const juce::Point<float> grip(32.0f, 32.0f);
    inPoint.mouseDown(MakeMouseEvent(inPoint, grip, juce::ModifierKeys::rightButtonModifier));
    inPoint.mouseUp(MakeMouseEvent(inPoint, grip, juce::ModifierKeys::rightButtonModifier));
}

// Each row starts from three points and makes one click, so the expected count tells whether the
// click added a point, removed one or was refused.
TEST(IMultiPointEnvelopeEditor, CountRulesOfClicksAndRightClicks)
{
    struct Case
    {
        const char* mWhat;
        int mMax;
        int mMin;
        bool mLastFixed;
        bool mCanRemoveLast;
        int mRightClicked; // -1: a left click on the free area instead
        int mExpectedCount;
    };
    // The last three rows separate two conditions: a fixed last point stays even when
    // CanRemoveLastPoint says yes, and a free one goes only when it says yes. The minimum row uses
    // 3 for both limits, so that even a middle point, otherwise removable, has to stay.
    const Case cases[] = {
        {"full: a click adds nothing", 3, 2, true, false, -1, 3},
        {"room: a click adds a point", 4, 2, true, false, -1, 4},
        {"the first point stays", 4, 2, true, false, 0, 3},
        {"a middle point goes", 4, 2, true, false, 1, 2},
        {"at the minimum nothing goes", 3, 3, true, false, 1, 3},
        {"a fixed last point stays", 4, 2, true, true, 2, 3},
        {"a free last point stays unless allowed", 4, 2, false, false, 2, 3},
        {"a free last point goes when allowed", 4, 2, false, true, 2, 2},
    };
    for (const Case& c : cases)
    {
        ArrayEnvelopeEditor editor(c.mMax, c.mMin, {0.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.0f}, {0.5f, 0.5f});
        editor.SetLastPointFixed(c.mLastFixed);
        editor.mCanRemoveLast = c.mCanRemoveLast;
        if (c.mRightClicked < 0)
        {
            // An empty spot between the first two points, which lie at x 0 and 132, so the click
            // lands on the editor and not on a point.
            const juce::Point<float> at(60.0f, 80.0f);
            editor.mouseDown(MakeMouseEvent(editor, at));
            editor.mouseUp(MakeMouseEvent(editor, at));
        }
        else
            RightClick(*editor.GetPoint(c.mRightClicked));
        EXPECT_EQ(editor.GetNbPoints(), c.mExpectedCount) << c.mWhat;
        // n points have n - 1 handles between them, which makes 2n - 1 children. A point removed
        // without its handle, or a handle left over after a refusal, would show here.
        EXPECT_EQ(editor.getNumChildComponents(), 2 * c.mExpectedCount - 1) << c.mWhat << ": points and handles";
    }
}

TEST(IMultiPointEnvelopeEditor, ClickInsertsIntoTheBentSegmentKeepingItsTensionOnTheLeft)
{
    // The only segment starts with a tension value of 0.8, so the test can tell the half that
    // keeps the bend from the half that is new.
    ArrayEnvelopeEditor editor(4, 2, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.8f});
    const juce::Point<float> at(132.0f, 82.0f); // x = 0.5, y = 0.5
    editor.mouseDown(MakeMouseEvent(editor, at));
    editor.mouseUp(MakeMouseEvent(editor, at));
    ASSERT_EQ(editor.GetNbPoints(), 3);
    EXPECT_FLOAT_EQ(editor.GetXValue(1), 0.5f);
    EXPECT_FLOAT_EQ(editor.GetYValue(1), 0.5f);
    EXPECT_FLOAT_EQ(editor.GetXValue(2), 1.0f) << "the right point moved up one slot";
    EXPECT_FLOAT_EQ(editor.GetTensionValue(0), 0.8f);
    EXPECT_FLOAT_EQ(editor.GetTensionValue(1), 0.5f) << "the new right part is straight";
    EXPECT_EQ(editor.GetSelectedIndex(), 1);
    // The count goes out first, so a receiver knows of the new slot before its values arrive. Then
    // come the new point, the new right segment and the old right point, now in slot 2. Tension 0
    // is left out because it didn't change.
    const std::vector<std::string> sent{"count 3", "point 1", "tension 1", "point 2"};
    EXPECT_EQ(editor.mSent, sent);
}

TEST(IMultiPointEnvelopeEditor, ConstrainPointX)
{
    // With a width of 264 the points lie at 0, 66, 132 and 264.
    ArrayEnvelopeEditor editor(4, 2, {0.0f, 0.25f, 0.5f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    const int w = editor.getWidth();
    const int c1 = editor.GetPoint(1)->GetCentre().x;
    const int c2 = editor.GetPoint(2)->GetCentre().x;
    struct Case
    {
        int mIndex;
        int mWanted;
        bool mLastFixed;
        int mExpected;
    };
    // The first point is held at 0 and a fixed last point at the full width, whatever is asked. A
    // middle point may go as far as its neighbours' centres: point 1 may reach 71 but is stopped
    // at 132 when asked for 172. A free last point is kept between its left neighbour and the
    // right edge.
    const Case cases[] = {
        {0, 100, true, 0},        {1, c1 + 5, true, c1 + 5}, {1, c2 + 40, true, c2}, {2, c1 - 30, true, c1},
        {3, 10, true, w},         {3, 10, false, c2},        {3, w + 50, false, w},  {2, -1000, true, c1},
    };
    for (const Case& c : cases)
    {
        editor.SetLastPointFixed(c.mLastFixed);
        EXPECT_EQ(editor.ConstrainPointX(c.mIndex, c.mWanted, false), c.mExpected) << c.mIndex << " " << c.mWanted;
    }
}

TEST(IMultiPointEnvelopeEditor, CountAboveTheMaximumIsClampedAndSetNbPointsFollowsTheModel)
{
    // Six points are given for a maximum of 3, so the clamp is already needed while the editor is
    // built.
    ArrayEnvelopeEditor editor(3, 2, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, std::vector<float>(6, 0.5f),
                               std::vector<float>(5, 0.5f));
    EXPECT_EQ(editor.GetNbPoints(), 3);
    editor.SetNbPoints(40);
    EXPECT_EQ(editor.GetNbPoints(), 3);
    editor.SetNbPoints(2);
    EXPECT_EQ(editor.GetNbPoints(), 2);
    // Two points and the one handle between them: the components of the dropped point are gone
    // too.
    EXPECT_EQ(editor.getNumChildComponents(), 3);
    // Written while the editor has only two points. Growing back to three has to read again both
    // the existing point 1 and the new segment 1, not just append a point with old values.
    editor.mX[1] = 0.7f;
    editor.mTensions[1] = 0.9f;
    editor.SetNbPoints(3);
    ASSERT_EQ(editor.GetNbPoints(), 3);
    EXPECT_FLOAT_EQ(editor.GetXValue(1), 0.7f);
    EXPECT_FLOAT_EQ(editor.GetTensionValue(1), 0.9f);
    // A tension value v stands for v * 20 - 10 at the limit of 10, so 0.9 becomes 8.
    EXPECT_NEAR(editor.GetSegmentHandle(1)->GetTension(), 8.0f, 1e-5f);
    editor.SetNbPoints(-5);
    EXPECT_EQ(editor.GetNbPoints(), 2) << "never below the minimum";
}

TEST(IMultiPointEnvelopeEditor, DraggingAPointStopsAtItsNeighboursAndReportsValues)
{
    ArrayEnvelopeEditor editor(4, 2, {0.0f, 0.5f, 1.0f}, {0.0f, 0.5f, 0.0f}, {0.5f, 0.5f});
    std::vector<int> moved;
    auto* signal = editor.GetSignal<void(int)>("PointMoved");
    ASSERT_NE(signal, nullptr);
    // The lambda holds a reference to moved. As the connection is declared after it, it is cut
    // before the vector is destroyed.
    boost::signals2::scoped_connection connection = signal->connect([&](int i) { moved.push_back(i); });
    DraggablePoint& point = *editor.GetPoint(1);
    const juce::Point<float> grip(32.0f, 32.0f);
    point.mouseDown(MakeMouseEvent(point, grip));
    // Far more than the room there is in both directions, so both limits are met in a single drag.
    point.mouseDrag(MakeDragEvent(point, grip, grip + juce::Point<float>(500.0f, -500.0f)));
    point.mouseUp(MakeMouseEvent(point, grip));
    EXPECT_FLOAT_EQ(editor.GetXValue(1), 1.0f) << "stopped at the last point";
    EXPECT_FLOAT_EQ(editor.GetYValue(1), 1.0f) << "the top, limited";
    EXPECT_EQ(editor.mSent, std::vector<std::string>{"point 1"});
    // One whole gesture gives a single send but two PointMoved signals, so a listener has to bear
    // being told of the same position twice.
    EXPECT_EQ(moved, (std::vector<int>{1, 1}));
    // A double click puts the point on the base line, which is value 0 normally and 0.5 once the
    // editor is bipolar.
    editor.PointDoubleClicked(&point, 1, MakeMouseEvent(point, grip));
    EXPECT_FLOAT_EQ(editor.GetYValue(1), 0.0f);
    editor.SetBipolar(true);
    editor.PointDoubleClicked(&point, 1, MakeMouseEvent(point, grip));
    EXPECT_FLOAT_EQ(editor.GetYValue(1), 0.5f);
}

TEST(IMultiPointEnvelopeEditor, HandlesSitOnTheCurveAndDoubleClickStraightens)
{
    ArrayEnvelopeEditor editor(2, 2, {0.0f, 1.0f}, {1.0f, 0.0f}, {0.5f});
    const juce::Point<int> a = editor.GetPoint(0)->GetCentre();
    const juce::Point<int> b = editor.GetPoint(1)->GetCentre();
    IMultiPointEnvelopeEditor::BendableSegment& handle = *editor.GetSegmentHandle(0);
    EXPECT_EQ(handle.getBounds().getCentre(), juce::Point<int>((a.x + b.x) / 2, (a.y + b.y) / 2));
    editor.mTensions[0] = 0.75f;
    // An unchanged count returns without reading the arrays, so the new tension shows only after
    // the RebuildPoints that follows.
    editor.SetNbPoints(2); // same count: nothing to re-read
    editor.RebuildPoints(false);
    const float xm = static_cast<float>(a.x + b.x) * 0.5f;
    // The expected height comes from the curve function itself: value 0.75 is tension 0.75 * 20 -
    // 10 = 5, taken at the middle column between the two points.
    const float ym = EnvelopeCurve::SegmentY(5.0f, static_cast<float>(a.x), static_cast<float>(a.y),
                                             static_cast<float>(b.x), static_cast<float>(b.y), xm);
    // 19 is the distance from the handle's top to its middle, so the handle's middle lies on the
    // curve. The cast drops the fraction after the subtraction, and the order matters for the
    // exact pixel.
    EXPECT_EQ(editor.GetSegmentHandle(0)->getY(), static_cast<int>(ym - 19.0f));
    EXPECT_FLOAT_EQ(editor.GetSegmentHandle(0)->GetTension(), 5.0f);
    // Fetched again after the rebuild instead of using the earlier reference, so the test does not
    // depend on the handles surviving a rebuild.
    IMultiPointEnvelopeEditor::BendableSegment& bent = *editor.GetSegmentHandle(0);
    bent.mouseDoubleClick(MakeMouseEvent(bent, {13.0f, 19.0f}));
    EXPECT_FLOAT_EQ(editor.GetTensionValue(0), 0.5f);
    EXPECT_EQ(bent.getBounds().getCentre(), juce::Point<int>((a.x + b.x) / 2, (a.y + b.y) / 2));
    // Only the double click has sent anything; reading and rebuilding must not echo values back to
    // the model.
    EXPECT_EQ(editor.mSent, std::vector<std::string>{"tension 0"});

    // With a limit of 0 the usual formula (tension + limit) / (2 * limit) would divide by zero.
    // The stored value is then plain 0, not the 0.5 that otherwise stands for straight.
    editor.SetMaxTension(0.0f);
    editor.RebuildPoints(false);
    EXPECT_EQ(editor.GetSegmentHandle(0)->GetTension(), 0.0f);
    editor.StoreSegmentTension(0);
    EXPECT_EQ(editor.GetTensionValue(0), 0.0f) << "no bending at all";
}

TEST(IMultiPointEnvelopeEditor, HandleDragBendsBySignedLogarithmStepsFinerWithControl)
{
    struct Case
    {
        float mUp;
        juce::ModifierKeys mMods;
        float mStep;
    };
    // Ten pixels up make a step of 0.2, or 0.02 per pixel. Control divides that by ten, and so
    // does dragging with the right button; the last row also goes down, which turns the sign.
    const Case cases[] = {
        {10.0f, juce::ModifierKeys::leftButtonModifier, 0.2f},
        {10.0f, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier), 0.02f},
        {-10.0f, juce::ModifierKeys::rightButtonModifier, -0.02f},
    };
    for (const Case& c : cases)
    {
        // A rising segment (first point below the second): the step keeps its sign.
        ArrayEnvelopeEditor editor(2, 2, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.6f});
        // The value 0.6 is read as 0.6 * 20 - 10 = 2, so the drag starts from a curve that is
        // already bent and not from the special case of 0.
        IMultiPointEnvelopeEditor::BendableSegment& handle = *editor.GetSegmentHandle(0);
        const float before = handle.GetTension();
        const juce::Point<float> grip(13.0f, 19.0f);
        handle.mouseDown(MakeMouseEvent(handle, grip, c.mMods));
        // Pixels grow downwards, so a positive mUp is subtracted to move the mouse up.
        handle.mouseDrag(MakeDragEvent(handle, grip, grip - juce::Point<float>(0.0f, c.mUp), c.mMods));
        const float expected = EnvelopeCurve::DraggedTension(before, c.mStep, 10.0f);
        EXPECT_NEAR(handle.GetTension(), expected, 1e-5f) << c.mUp;
        // The way back from tension to value: (tension + 10) / 20, so a tension of 2 is stored as
        // 0.6.
        EXPECT_NEAR(editor.GetTensionValue(0), (expected + 10.0f) / 20.0f, 1e-6f);
        EXPECT_EQ(editor.mSent, std::vector<std::string>{"tension 0"});
    }
    // A falling segment bends the other way for the same gesture.
    ArrayEnvelopeEditor falling(2, 2, {0.0f, 1.0f}, {1.0f, 0.0f}, {0.6f});
    IMultiPointEnvelopeEditor::BendableSegment& handle = *falling.GetSegmentHandle(0);
    const juce::Point<float> grip(13.0f, 19.0f);
    handle.mouseDown(MakeMouseEvent(handle, grip));
    handle.mouseDrag(MakeDragEvent(handle, grip, grip - juce::Point<float>(0.0f, 10.0f)));
    // The step is -0.2 where the rising segment had 0.2. Turning the sign with the slope makes an
    // upward drag lift the curve in both cases.
    EXPECT_NEAR(handle.GetTension(), EnvelopeCurve::DraggedTension(2.0f, -0.2f, 10.0f), 1e-5f);
}

// The path's points in order.
std::vector<juce::Point<float>> PathPoints(const juce::Path& inPath)
{
    // For a start or a line, x1 and y1 are its end point. For a curve element they would be a
    // control point, so this suits paths made of straight lines only.
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it(inPath);
    while (it.next())
        points.emplace_back(it.x1, it.y1);
    return points;
}

TEST(IMultiPointEnvelopeEditor, EnvelopePathOverhangsColumnsAndBaseLines)
{
    // One straight segment, which takes a single line, and one bent by 0.9, or tension 8, which
    // takes a line per column.
    ArrayEnvelopeEditor editor(3, 2, {0.0f, 0.5f, 1.0f}, {1.0f, 0.0f, 0.5f}, {0.5f, 0.9f});
    const juce::Point<int> a = editor.GetPoint(0)->GetCentre();
    const juce::Point<int> b = editor.GetPoint(1)->GetCentre();
    const juce::Point<int> c = editor.GetPoint(2)->GetCentre();
    const auto points = PathPoints(editor.GetEnvelopePath(editor.getLocalBounds().getHorizontalRange()));
    // start, left edge, point 0, straight to point 1, one line per column to point 2, end, right edge, base.
    ASSERT_EQ(points.size(), static_cast<std::size_t>(3 + 1 + (c.x - b.x) + 1 + 2));
    // The path goes 5 pixels past both sides, to -5 and 264 + 5 = 269, so its upright edges lie
    // outside the visible area.
    EXPECT_EQ(points[0], juce::Point<float>(-5.0f, 164.0f)) << "fill bottom closes at the bottom edge";
    EXPECT_EQ(points[1], juce::Point<float>(-5.0f, static_cast<float>(a.y)));
    EXPECT_EQ(points[3], b.toFloat());
    for (int x = b.x; x < c.x; ++x)
    {
        // Index 4 is the first vertex after point 1. Each vertex has the curve's height at column
        // x but stands at x + 1, so comparing heights at the vertex's own x would fail on a steep
        // curve.
        const auto& p = points[static_cast<std::size_t>(4 + x - b.x)];
        EXPECT_EQ(p.x, static_cast<float>(x + 1));
        EXPECT_FLOAT_EQ(p.y, EnvelopeCurve::SegmentY(8.0f, static_cast<float>(b.x), static_cast<float>(b.y),
                                                     static_cast<float>(c.x), static_cast<float>(c.y),
                                                     static_cast<float>(x)));
    }
    EXPECT_EQ(points[points.size() - 2], juce::Point<float>(269.0f, static_cast<float>(c.y)));
    EXPECT_EQ(points.back(), juce::Point<float>(269.0f, 164.0f));
    // The base line moves from the bottom, 164, to half the height, 82; the overhang at the sides
    // stays the same.
    editor.SetBipolar(true);
    EXPECT_EQ(PathPoints(editor.GetEnvelopePath(editor.getLocalBounds().getHorizontalRange())).back(),
              juce::Point<float>(269.0f, 82.0f))
        << "bipolar: the middle";
}

// A wide editor's path holds vertices for the columns a paint shows, and cut to those columns it
// is the path of every column cut the same way.
TEST(IMultiPointEnvelopeEditor, EnvelopePathFollowsTheColumnsAskedFor)
{
    ArrayEnvelopeEditor editor(3, 2, {0.0f, 0.4f, 1.0f}, {1.0f, 0.0f, 0.5f}, {0.9f, 0.1f});
    // Point 1 now lies at 0.4 * 200000 = 80000 and both segments are bent, so a path with a vertex
    // per column would hold about 200000 of them.
    editor.setSize(200000, 164);
    // Kept by value, so that the later calls for narrow ranges cannot change what they are
    // compared with.
    const juce::Path whole = editor.GetEnvelopePath(editor.getLocalBounds().getHorizontalRange());
    // The spans begin left of the editor, inside the first segment, just before point 1, exactly
    // on it, inside the second segment, and near the end, where 199800 + 448 runs past the right
    // edge.
    for (const int left : {-30, 1000, 79990, 80000, 150000, 199800})
    {
        const juce::Rectangle<int> clip(left, 0, 448, 164);
        const juce::Path& part = editor.GetEnvelopePath(clip.getHorizontalRange());
        // 448 visible columns leave room for about 50 extra vertices, for the points, the edges
        // and the base.
        EXPECT_LT(PathPoints(part).size(), 500u) << left;
        // The two paths differ in length by design, so they can be compared only after the same
        // cut.
        EXPECT_EQ(PathPoints(IMultiPointEnvelopeEditor::ClipEnvelopePath(clip, part, false, 164, true, 32)),
                  PathPoints(IMultiPointEnvelopeEditor::ClipEnvelopePath(clip, whole, false, 164, true, 32)))
            << left;
    }
}

TEST(IMultiPointEnvelopeEditor, ClipEnvelopePathKeepsTheVisibleSpan)
{
    juce::Path source;
    source.startNewSubPath(-5.0f, 100.0f);
    source.lineTo(-5.0f, 0.0f);
    source.lineTo(0.0f, 0.0f);
    source.lineTo(100.0f, 50.0f);
    source.lineTo(200.0f, 50.0f);
    source.lineTo(205.0f, 50.0f);
    source.lineTo(205.0f, 100.0f);
    const juce::Path clipped =
        IMultiPointEnvelopeEditor::ClipEnvelopePath({50, 0, 100, 100}, source, false, 100, true, 32);
    // The clip covers x 50 to 150. The first line is cut half way, at (50, 25), the flat one at
    // (150, 50), and the right end overhangs the clip by 5 to 155 before it drops to the base.
    const std::vector<juce::Point<float>> expected{{-5.0f, 100.0f}, {50.0f, 25.0f}, {100.0f, 50.0f},
                                                   {150.0f, 50.0f}, {155.0f, 50.0f}, {155.0f, 100.0f}};
    EXPECT_EQ(PathPoints(clipped), expected);
    const auto bipolar = PathPoints(IMultiPointEnvelopeEditor::ClipEnvelopePath({50, 0, 100, 100}, source, true, 100,
                                                                                true, 32));
    // In bipolar mode both ends lie on the middle, 100 / 2 = 50, and the left one stands 5 pixels
    // outside the clip, at 45.
    EXPECT_EQ(bipolar.front(), juce::Point<float>(45.0f, 50.0f));
    EXPECT_EQ(bipolar.back(), juce::Point<float>(155.0f, 50.0f));
}

TEST(IMultiPointEnvelopeEditor, DrawsTheGlowingLineAndFill)
{
    ArrayEnvelopeEditor editor(2, 2, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f});
    editor.SetColour(juce::Colours::red);
    // Renders the editor anew for each pixel asked, so a changed setting such as SetDrawFill shows
    // without a repaint.
    const auto alphaAt = [&](int inX, int inY) {
        return testsupport::gui::PixelAt(testsupport::gui::RenderComponent(editor), inX, inY).getAlpha();
    };
    // Both points have value 1, so the line is flat at y 32, the lower end of the top margin. Row
    // 3 lies 29 pixels above it.
    EXPECT_GT(alphaAt(100, 32), 200) << "the line at the top of the travel";
    EXPECT_EQ(alphaAt(100, 3), 0) << "above the glow";
    // 0.2 * 255 = 51, with 2 to spare for the renderer's rounding.
    EXPECT_NEAR(alphaAt(100, 120), 51, 2) << "the fill at alpha 0.2";
    editor.SetDrawFill(false);
    EXPECT_EQ(alphaAt(100, 120), 0);
}

// A move repaints the area of the segments it changed, widened by the glow: every pixel of the
// envelope outside it is the same before and after the move. (Off the desktop JUCE repaints
// nothing for moved children, so the points and handles are left out of the pictures.)
TEST(IMultiPointEnvelopeEditor, MovesRepaintEverythingTheyChangeAndOnlyNearTheirSegments)
{
    ArrayEnvelopeEditor editor(8, 2, {0.0f, 0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 1.0f},
                               {0.2f, 0.9f, 0.1f, 0.8f, 0.3f, 0.7f, 0.4f, 0.6f},
                               {0.8f, 0.3f, 0.7f, 0.5f, 0.9f, 0.2f, 0.6f});
    editor.SetColour(juce::Colours::red);
    editor.setSize(800, 164); // the height it was built at: a glow of 24 pixels
    juce::Component holder;
    holder.setSize(editor.getWidth(), editor.getHeight());
    // Both components have to be visible, as JUCE ignores repaint calls on a hidden one. The
    // holder stands in for a window, and its cached image receives the areas the editor repaints.
    holder.setVisible(true);
    editor.setVisible(true);
    holder.addChildComponent(editor);
    auto* recorder = new testsupport::gui::RecordingCachedImage;
    holder.setCachedComponentImage(recorder); // owned by the holder
    struct Case
    {
        const char* mWhat;
        int mFirstPoint; // the changed segments run between these points
        int mLastPoint;
        std::function<void()> mMove;
    };
    // Calls paint directly, which leaves out the child components, into a fresh clear image with
    // the software renderer, so the pictures before and after can be compared pixel by pixel.
    const auto envelope = [&] {
        juce::Image image(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics graphics(image);
        editor.paint(graphics);
        return image;
    };
    const juce::Point<float> grip(32.0f, 32.0f);
    const auto drag = [&](juce::Component& inTarget, juce::Point<float> inGrip, juce::Point<float> inBy) {
        inTarget.mouseDown(MakeMouseEvent(inTarget, inGrip));
        inTarget.mouseDrag(MakeDragEvent(inTarget, inGrip, inGrip + inBy));
        inTarget.mouseUp(MakeMouseEvent(inTarget, inGrip));
    };
    // A dragged point changes the segments on both sides, so point 3 covers points 2 to 4; a bent
    // segment covers just its own two ends. The moves run on one editor and add up, which is why
    // the picture before is taken again in each round.
    const Case cases[] = {
        {"a point dragged", 2, 4, [&] { drag(*editor.GetPoint(3), grip, {-30.0f, 40.0f}); }},
        {"a segment bent", 5, 6, [&] { drag(*editor.GetSegmentHandle(5), {13.0f, 19.0f}, {0.0f, -25.0f}); }},
        {"the first point dragged", 0, 1, [&] { drag(*editor.GetPoint(0), grip, {0.0f, 50.0f}); }},
        {"the last point dragged", 6, 7, [&] { drag(*editor.GetPoint(7), grip, {0.0f, -60.0f}); }},
        {"a point dragged to a neighbour's row", 1, 3, [&] { drag(*editor.GetPoint(2), grip, {10.0f, -1.0f}); }},
    };
    for (const Case& c : cases)
    {
        const juce::Image before = envelope();
        const int left = editor.GetPoint(c.mFirstPoint)->GetCentre().x;
        recorder->mAreas.clear();
        recorder->mInvalidateAll = 0;
        c.mMove();
        const juce::Image after = envelope();
        // Repainting everything would also leave no changed pixel uncovered, so it has to be ruled
        // out separately.
        EXPECT_EQ(recorder->mInvalidateAll, 0) << c.mWhat;
        juce::RectangleList<int> dirty;
        for (const juce::Rectangle<int>& area : recorder->mAreas)
            dirty.add(area);
        int missed = 0;
        for (int y = 0; y < after.getHeight(); ++y)
            for (int x = 0; x < after.getWidth(); ++x)
                missed += !dirty.containsPoint({x, y}) && before.getPixelAt(x, y) != after.getPixelAt(x, y) ? 1 : 0;
        EXPECT_EQ(missed, 0) << c.mWhat << ": changed pixels outside the repainted areas";
        const juce::Rectangle<int> bounds = dirty.getBounds();
        const int right = editor.GetPoint(c.mLastPoint)->GetCentre().x;
        // 5 pixels of overhang, 24 of glow and 32 for half of a point's box. The smaller of the
        // end's positions before and after is used, in case the move shifted that end.
        EXPECT_GE(bounds.getX(), std::min(left, editor.GetPoint(c.mFirstPoint)->GetCentre().x) - 5 - 24 - 32)
            << c.mWhat;
        EXPECT_LE(bounds.getRight(), std::max(right, editor.GetPoint(c.mLastPoint)->GetCentre().x) + 5 + 24 + 32)
            << c.mWhat << ": no further than the glow and the point's own box";
        // Two inner segments span 0.3 * 800 = 240 pixels, and the allowance of 61 on both sides
        // makes 362, still under 400.
        EXPECT_LT(bounds.getWidth(), editor.getWidth() / 2) << c.mWhat;
    }
}

TEST(IMultiPointEnvelopeEditor, ReadsTheSharedAttributes)
{
    struct Case
    {
        const char* mXml;
        const char* mError; // empty: reads
    };
    // A colour and a maximum are required, and a flag has to be 0 or 1. The last row sets the
    // optional attributes to values that differ from the ones the editor was built with.
    const Case cases[] = {
        {"<e max-points='5'/>", "Attribute (segment-color) required not defined"},
        {"<e segment-color='FF00FF00'/>", "Attribute (max-points) required not defined"},
        {"<e segment-color='FF00FF00' max-points='5' fill-bottom='yes'/>", "fill-bottom"},
        {"<e segment-color='FF00FF00' max-points='5' min-points='3' max-tension='4.5' constrained-last-point='0' "
         "draw-alpha='0' fill-bottom='0' set-value-on-mouse-up='1'/>",
         ""},
    };
    for (const Case& c : cases)
    {
        ArrayEnvelopeEditor editor(2, 2, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.5f});
        testsupport::gui::XmlSnippet xml(c.mXml);
        testsupport::gui::MinimalShared shared;
        try
        {
            editor.ReadAttributes(xml.Root(), shared.mShared);
            // Reached only when nothing was thrown, so a row that expects an error fails here.
            EXPECT_STREQ(c.mError, "") << c.mXml;
            EXPECT_EQ(editor.GetMaxPoints(), 5);
            EXPECT_EQ(editor.GetMinPoints(), 3);
            EXPECT_FLOAT_EQ(editor.GetMaxTension(), 4.5f);
            EXPECT_TRUE(editor.IsSetValueOnMouseUp());
            EXPECT_EQ(editor.GetColour(), juce::Colour(0xFF00FF00));
        }
        catch (const Corvane::CException& inError)
        {
            // Needed before the search below: an empty text is found in any message, so an
            // unexpected error in the good row would otherwise pass.
            ASSERT_STRNE(c.mError, "") << inError.what();
            EXPECT_NE(std::string(inError.what()).find(c.mError), std::string::npos) << inError.what();
        }
    }
}

TEST(IMultiPointEnvelopeEditor, HandleOfAMissingSegmentChangesNothing)
{
    ArrayEnvelopeEditor editor(2, 2, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.5f});
    const juce::Rectangle<int> before = editor.GetSegmentHandle(0)->getBounds();
    // Two points have the single segment 0. Index 1 is one past it and -1 is before it, and both
    // have to be ignored.
    editor.UpdateSegmentHandle(1);
    editor.UpdateSegmentHandle(-1);
    EXPECT_EQ(editor.GetSegmentHandle(0)->getBounds(), before);
}

} // namespace

} // namespace IMultiPointEnvelopeEditor_test
} // namespace
