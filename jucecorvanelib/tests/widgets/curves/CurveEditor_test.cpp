/*
 * Checks the curve view and the editor built on it against an in-memory parameter table. CurveRig
 * stores the curve and trails as raw float bytes, builds the component from an XML snippet that
 * ties parameters to roles, and sends notifications by hand. Data flows from the table through
 * ParameterChanged into the drawn paths. Gestures flow back: range tools shape a working copy that
 * reaches the table on release, while Undo and Redo write stored snapshots. Tests therefore
 * compare three things: the table, the working copy and the paths.
 */
#include "jucecorvanelib/src/widgets/curves/CurveSmallView.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
namespace CurveEditor_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;

// The ids must stay consecutive from 1 in this order: the rig loops from the first to the last and
// uses the id minus one as an index into its role names.
constexpr std::uint32_t kCurveId = 1;
constexpr std::uint32_t kRemanenceId = 2;
constexpr std::uint32_t kQuantizationId = 3;
constexpr std::uint32_t kTrackingId = 4;
constexpr std::uint32_t kActiveId = 5;

// Copies the floats' memory as it is, the form in which the table holds data parameters. The empty
// case is skipped because data() of an empty vector may be null, which memcpy does not allow even
// for zero bytes.
std::vector<std::uint8_t> Bytes(const std::vector<float>& inValues)
{
    std::vector<std::uint8_t> bytes(inValues.size() * sizeof(float));
    if (!bytes.empty())
        std::memcpy(bytes.data(), inValues.data(), bytes.size());
    return bytes;
}

// The inverse of Bytes. The integer division drops an incomplete float at the end: 10 bytes give 2
// values.
std::vector<float> Floats(const std::vector<std::uint8_t>& inBytes)
{
    std::vector<float> values(inBytes.size() / sizeof(float));
    if (!values.empty())
        std::memcpy(values.data(), inBytes.data(), values.size() * sizeof(float));
    return values;
}

// Takes the first coordinate pair of each path element, which is the end point for a move or a
// line. Moves are included, so a path's start counts as a point of its own.
std::vector<juce::Point<float>> PathPoints(const juce::Path& inPath)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it(inPath); it.next();)
        points.emplace_back(it.x1, it.y1);
    return points;
}

// A view or editor over a curve of `inPoints` values (all 0.25) with the roles given, 470 x 200.
template <class T>
struct CurveRig
{
    // inNotified: a notification follows the build (the builder sends none).
    explicit CurveRig(int inPoints = 48, std::string inRoles = "Curve", int inWidth = 470, bool inNotified = true)
    {
        // Must be in place before the view is created. It answers every lookup by name with no id,
        // which leaves the ids written in the XML as the way to reach a parameter.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DeclarativeUI::IViewControlled::kNoParamId;
        };
        DeclarativeUI::InMemoryParameterTable::SParameter curve;
        curve.mId = kCurveId;
        curve.mName = "Curve";
        curve.mIsData = true;
        curve.mData = Bytes(std::vector<float>(static_cast<std::size_t>(inPoints), 0.25f));
        shared.mTable.AddParameter(curve);
        DeclarativeUI::InMemoryParameterTable::SParameter trails;
        trails.mId = kRemanenceId;
        trails.mName = "Trails";
        trails.mIsData = true;
        // 32 rows of 6 positions, so the view is expected to find a trail length of 6.
        trails.mData = Bytes(std::vector<float>(32 * 6, 0.0f));
        shared.mTable.AddParameter(trails);
        // Ten choices over a value range of 0 to 1. Tests pick choice n with (n + 0.5) / 10, the
        // middle of its tenth, to stay clear of rounding at the edges.
        shared.AddParameter(kQuantizationId, "Steps", 0.0f, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
        shared.AddParameter(kTrackingId, "Tracking", 0.0f);
        shared.AddParameter(kActiveId, "Active", 1.0f);
        const char* names[] = {"Curve", "Remanence", "Quantization", "Tracking", "Active"};
        std::string xml = "<curve>";
        // A role is switched on when its name occurs anywhere in inRoles. This plain substring
        // search works because none of the five names is contained in another.
        for (std::uint32_t id = kCurveId; id <= kActiveId; ++id)
            if (inRoles.find(names[id - 1]) != std::string::npos)
                xml += "<multiple_params param='" + std::to_string(id) + "' title='" + names[id - 1] + "'/>";
        snippet = std::make_unique<testsupport::gui::XmlSnippet>(xml + "</curve>");
        view.reset(T::Create(snippet->Root(), "curve", shared.mShared));
        view->setBounds(0, 0, inWidth, 200);
        view->InitAfterBuild();
        if (inNotified)
            view->ParameterChanged(kCurveId);
    }
    // Reads the table, not the view, so it shows what has been written back and not what is merely
    // previewed.
    std::vector<float> Curve() { return Floats(shared.mTable.FindParameter(kCurveId)->mData); }
    void SetCurve(const std::vector<float>& inValues)
    {
        // Writing straight into the table notifies nobody, so the notification that follows is
        // what makes the view take the values. The size is free, which lets tests store curves
        // that do not fit.
        shared.mTable.FindParameter(kCurveId)->mData = Bytes(inValues);
        view->ParameterChanged(kCurveId);
    }
    void SetTrails(const std::vector<float>& inValues)
    {
        shared.mTable.FindParameter(kRemanenceId)->mData = Bytes(inValues);
        view->ParameterChanged(kRemanenceId);
    }
    // A press at one pixel, drags through the others, a release at the last.
    void Drag(std::vector<juce::Point<float>> inPixels)
    {
        // Needs at least one pixel. With exactly one there is a press and a release but no drag,
        // and each drag event names the first pixel as the place of the press.
        view->mouseDown(MakeMouseEvent(*view, inPixels.front()));
        for (std::size_t i = 1; i < inPixels.size(); ++i)
            view->mouseDrag(MakeDragEvent(*view, inPixels.front(), inPixels[i]));
        view->mouseUp(MakeMouseEvent(*view, inPixels.back()));
    }

    // Members are destroyed in reverse order, so the view goes first, then the snippet, then the
    // table and shared services it was built with. Keep the view last.
    testsupport::gui::MinimalShared shared;
    std::unique_ptr<testsupport::gui::XmlSnippet> snippet;
    std::unique_ptr<T> view;
};

TEST(CurveSmallView, QuantisationDrawsStaircasesOfTheFirstValueOfEachRun)
{
    CurveRig<CurveSmallView> rig(48, "Curve Quantization");
    std::vector<float> ramp(48);
    // Rises from -1 in steps of 1/24, so no two points share a value and holding the wrong one of
    // a run would show.
    for (int k = 0; k < 48; ++k)
        ramp[static_cast<std::size_t>(k)] = -1.0f + static_cast<float>(k) / 24.0f;
    struct Case
    {
        float mIndex;
        int mSteps;
    };
    // Choice 3 means 8 steps and choice 7 means 2, while the first and the last choice both mean
    // no quantisation.
    for (const Case c : {Case{3.5f / 10.0f, 8}, Case{0.0f, 0}, Case{9.5f / 10.0f, 0}, Case{7.5f / 10.0f, 2}})
    {
        // Set without a notification of its own; the one sent by SetCurve has to pick up the new
        // step count.
        rig.shared.mTable.FindParameter(kQuantizationId)->mValue = c.mIndex;
        rig.SetCurve(ramp);
        EXPECT_EQ(rig.view->GetQuantizationSteps(), c.mSteps);
        const std::vector<juce::Point<float>> points = PathPoints(rig.view->GetCurvePath());
        // One start point plus one for each of the 48 values, which is why the checks below read
        // index k + 1.
        ASSERT_EQ(points.size(), 49u);
        // Points per step: 48 / 8 = 6 and 48 / 2 = 24. Without quantisation each point is its own
        // run.
        const int run = c.mSteps > 0 ? 48 / c.mSteps : 1;
        for (int k = 0; k < 48; ++k)
        {
            // The integer division finds the start of the run. For k = 7 and runs of 6 it gives
            // index 6, value -0.75, so y = 200 * 1.75 * 0.5 = 175. Heights are cut to whole
            // pixels.
            const float expected = std::trunc(200.0f * (1.0f - ramp[static_cast<std::size_t>(k / run * run)]) * 0.5f);
            EXPECT_FLOAT_EQ(points[static_cast<std::size_t>(k + 1)].y, std::clamp(expected, 0.0f, 200.0f)) << k;
            EXPECT_FLOAT_EQ(points[static_cast<std::size_t>(k + 1)].x, static_cast<float>(k) * 470.0f / 48.0f);
        }
    }
}

TEST(CurveSmallView, ACurveOfAnotherSizeIsLoggedAndLeavesTheCurveEmpty)
{
    CurveRig<CurveSmallView> rig;
    ASSERT_EQ(rig.view->GetPointCount(), 48);
    // Opened after the build, so only the notification with 47 values can have produced the
    // message.
    testsupport::gui::ScopedGuiLog log;
    rig.SetCurve(std::vector<float>(47, 0.5f));
    EXPECT_TRUE(rig.view->GetCurvePath().isEmpty());
    EXPECT_TRUE(log.Contains("Data number incorrect Curve")) << log.Text();
}

// In a row the first value is the head and later ones are older positions. Paths are indexed by
// place in the row: path 1 joins the first value to the second for the rows together, path 2 the
// second to the third. Path 0 stays empty, as nothing comes before the head.
TEST(CurveSmallView, TrailsFollowTheCurveBackwardsAndWrapWithoutALine)
{
    CurveRig<CurveSmallView> rig(48, "Curve Remanence");
    ASSERT_EQ(rig.view->GetRemanenceLength(), 6);
    std::vector<float> trails(32 * 6, 0.0f);
    const float first[] = {20, 17, 15, 15, 15, 15};
    // Going backwards from 3 the trail passes 0 and continues at 47 down to 45. A straight line
    // from 3 to 45 would cross nearly the whole view, so the path restarts instead.
    const float wrapped[] = {3, 45, 45, 45, 45, 45};
    // The stride is 6, so offset 6 is row 1 and offset 12 is row 2. The other rows stay zero and
    // count as empty, which is why just two heads are drawn.
    std::copy(std::begin(first), std::end(first), trails.begin() + 6);
    std::copy(std::begin(wrapped), std::end(wrapped), trails.begin() + 12);
    rig.SetTrails(trails);
    const std::vector<juce::Path>& paths = rig.view->GetTrailPaths();
    ASSERT_EQ(paths.size(), 6u);
    EXPECT_TRUE(paths[0].isEmpty());
    const float xs = 470.0f / 48.0f;
    const std::vector<juce::Point<float>> one = PathPoints(paths[1]);
    // Row 1: 20, 19, 18, 17 after the start at 20; row 2 wraps: a start at 45 and no line.
    ASSERT_EQ(one.size(), 6u);
    EXPECT_FLOAT_EQ(one[0].x, 20.0f * xs);
    EXPECT_FLOAT_EQ(one[4].x, 17.0f * xs);
    EXPECT_FLOAT_EQ(one[5].x, 45.0f * xs);
    const std::vector<juce::Point<float>> two = PathPoints(paths[2]);
    EXPECT_FLOAT_EQ(two.front().x, 17.0f * xs);
    EXPECT_FLOAT_EQ(two[3].x, 15.0f * xs);
    const juce::Rectangle<float> heads = rig.view->GetHeadMarks().getBounds();
    // Each head circle reaches 8 pixels to either side of its point. A head drawn for an empty row
    // would sit at 0 and push the left edge to -8.
    EXPECT_NEAR(heads.getX(), 3.0f * xs - 8.0f, 1e-3f) << "two head circles, at points 20 and 3";
    EXPECT_NEAR(heads.getRight(), 20.0f * xs + 8.0f, 1e-3f);
}

// A 1 MiB blob (8192 positions a row) costs what the newest trails cost: the rows keep their
// stride, the trails older than the drawn ones are left out.
TEST(CurveSmallView, ALongRemanenceBuildsOnlyTheTrailsThatShow)
{
    constexpr std::size_t kLength = 8192;
    CurveRig<CurveSmallView> rig(48, "Curve Remanence");
    rig.shared.mTable.FindParameter(kRemanenceId)->mData = Bytes(std::vector<float>(32 * kLength, 0.0f));
    // The blob was enlarged after the first build, so the build step runs again to take the new
    // row length, 32 * 8192 / 32 = 8192.
    rig.view->InitAfterBuild();
    ASSERT_EQ(rig.view->GetRemanenceLength(), static_cast<int>(kLength));
    std::vector<float> trails(32 * kLength, 15.0f);
    trails[0] = 0.0f; // row 0 is empty
    const float row[] = {20, 17};
    std::copy(std::begin(row), std::end(row), trails.begin() + kLength);
    rig.SetTrails(trails);
    const std::vector<juce::Path>& paths = rig.view->GetTrailPaths();
    // The number of paths follows the cap and not the 8192 positions in a row.
    ASSERT_EQ(paths.size(), static_cast<std::size_t>(CurveSmallView::kMaxTrails));
    const float xs = 470.0f / 48.0f;
    const std::vector<juce::Point<float>> one = PathPoints(paths[1]);
    ASSERT_FALSE(one.empty());
    EXPECT_FLOAT_EQ(one[0].x, 20.0f * xs) << "row 1 starts one stride in";
    EXPECT_TRUE(paths[2].getBounds().getX() <= 17.0f * xs + 1e-3f);
    (void)testsupport::gui::RenderComponent(*rig.view);
}

// A value of 100 plus a position means moving forward, and a plain position means standing still.
// Positions from -1 to 1 map to index round((1 + p) * 23.5). Points between the last index and the
// new one get age 0, and the others grow older by one per notification.
TEST(CurveSmallView, TrackingAgesFreshenWhatThePositionPassed)
{
    CurveRig<CurveSmallView> rig(48, "Curve Tracking Active");
    auto& tracking = rig.shared.mTable.FindParameter(kTrackingId)->mValue;
    // The build's notification stood still at 0: index 24.
    tracking = 100.5f; // forward at 0.5: index round(1.5 * 23.5) = 35
    rig.view->ParameterChanged(kTrackingId);
    // A copy, because the next notification changes the ages while these values still serve as the
    // state after the first move.
    const std::vector<std::int32_t> afterFirst = rig.view->GetTrackingAges();
    EXPECT_EQ(afterFirst[23], 1);
    EXPECT_EQ(afterFirst[24], 0);
    EXPECT_EQ(afterFirst[35], 0);
    EXPECT_EQ(afterFirst[36], 1);
    tracking = 101.0f; // forward at 1: index 47
    rig.view->ParameterChanged(kTrackingId);
    const std::vector<std::int32_t>& ages = rig.view->GetTrackingAges();
    // Index 35 is where the last move ended and is refreshed again as the start of this one. Index
    // 34 was passed only the first time and so has aged to 1.
    for (int i = 35; i <= 47; ++i)
        EXPECT_EQ(ages[static_cast<std::size_t>(i)], 0) << i;
    EXPECT_EQ(ages[34], 1);
    EXPECT_EQ(ages[23], 2) << "one step per notification";
    EXPECT_EQ(rig.view->GetTrackingDirection(), 1);
    tracking = 0.3f; // still: every point fresh, the full colour
    rig.view->ParameterChanged(kTrackingId);
    for (const std::int32_t age : rig.view->GetTrackingAges())
        EXPECT_EQ(age, 0);
    EXPECT_EQ(rig.view->GetTrackingGradient().getColourAtPosition(0.7), juce::Colours::white);
    // The active role is read from its own parameter, and its notification is needed for the view
    // to see the change.
    rig.shared.mTable.FindParameter(kActiveId)->mValue = 0.0f;
    rig.view->ParameterChanged(kActiveId);
    EXPECT_FALSE(rig.view->IsActive());
}

// Converting a float that is NaN or too large to an integer is undefined in C++, so positions have
// to be limited before they become indices. Most of this test passes by running through; the size
// check at the end confirms the ages still match the curve.
TEST(CurveSmallView, PositionsOutsideTheCurveStayInsideIt)
{
    CurveRig<CurveSmallView> rig(48, "Curve Remanence Tracking");
    std::vector<float> trails(32 * 6, 1e9f);
    // Offsets 6 and 12 are the heads of rows 1 and 2, so the odd values reach the head marks as
    // well as the trail lines.
    trails[6] = std::nanf("");
    trails[12] = -7.0f;
    trails[13] = 1e30f;
    rig.SetTrails(trails);
    // Seven floats cannot fill the second row of 6, so reading by row number alone would run past
    // the end.
    rig.SetTrails(std::vector<float>(7, 30.0f)); // shorter than its rows
    // 101 already stands for the last point when moving forward, so 149 lies well beyond the
    // curve.
    for (const float t : {1e9f, -1e9f, std::nanf(""), 149.0f, -149.0f})
    {
        rig.shared.mTable.FindParameter(kTrackingId)->mValue = t;
        rig.view->ParameterChanged(kTrackingId);
    }
    EXPECT_EQ(rig.view->GetTrackingAges().size(), 48u);
}

// Random sizes and values into every data parameter, under the sanitizers.
TEST(CurveSmallView, RandomDataStaysInsideEveryBlob)
{
    // The fixed seed makes the generator repeat its sequence, so a failing round can be run again.
    std::mt19937 random(66);
    for (int round = 0; round < 30; ++round)
    {
        // Sizes run from 0 to 69 and so include an empty curve. The editor is used here, not the
        // plain view, so that drags, Undo and Redo meet the same odd sizes.
        CurveRig<CurveEditor> rig(static_cast<int>(random() % 70), "Curve Remanence Quantization Tracking");
        std::uniform_real_distribution<float> value(-300.0f, 300.0f);
        for (int change = 0; change < 5; ++change)
        {
            std::vector<float> curve(random() % 70);
            std::vector<float> trails(random() % 400);
            for (float& v : curve)
                v = random() % 9 == 0 ? std::nanf("") : value(random);
            for (float& v : trails)
                v = value(random);
            // The trails are swapped without a notification of their own, so the following calls
            // work over a blob whose size was not announced.
            rig.shared.mTable.FindParameter(kRemanenceId)->mData = Bytes(trails);
            rig.SetCurve(curve);
            rig.shared.mTable.FindParameter(kTrackingId)->mValue = value(random);
            rig.view->ParameterChanged(kTrackingId);
            // Gives tools from -1 to 8, one beyond each end of the valid 0 to 7.
            rig.view->SetActive(static_cast<int>(random() % 10) - 1);
            // Pixels go up to 499 on a view 470 wide, so some gestures start or end outside it.
            rig.Drag({{static_cast<float>(random() % 500), 10.0f}, {static_cast<float>(random() % 500), 190.0f}});
            rig.view->Undo();
            rig.view->Redo();
        }
        juce::Image image(juce::Image::ARGB, 470, 200, true);
        juce::Graphics g(image);
        rig.view->Draw(g);
    }
}

TEST(CurveEditor, TheLineToolPreviewsThenCommitsAllButItsStart)
{
    // At a width of 480 the pointer at 240 is halfway along the 47 intervals, at 23.5, which
    // rounds to point 24. Heights 50 and 150 of 200 stand for 0.5 and -0.5.
    CurveRig<CurveEditor> rig(48, "Curve", 480);
    CurveEditor& editor = *rig.view;
    editor.SetActive(CurveEditor::kLine);
    editor.mouseDown(MakeMouseEvent(editor, {0.0f, 50.0f}));
    editor.mouseDrag(MakeDragEvent(editor, {0.0f, 50.0f}, {240.0f, 150.0f}));
    // Held by reference: it follows the drag and is still read after the release, which leaves the
    // shaped values in place.
    const std::vector<float>& preview = editor.GetWorkingCopy();
    EXPECT_FLOAT_EQ(preview[0], 0.5f);
    // The line falls by 1 over 23.5 intervals and is evaluated at the whole point 24, so it ends
    // at about -0.521, slightly past the pointer's -0.5.
    EXPECT_NEAR(preview[24], 0.5f - 24.0f / 23.5f, 1e-5f);
    EXPECT_FLOAT_EQ(rig.Curve()[10], 0.25f) << "nothing written before the release";
    EXPECT_FALSE(editor.GetEditPath().isEmpty());
    editor.mouseUp(MakeMouseEvent(editor, {240.0f, 150.0f}));
    const std::vector<float> curve = rig.Curve();
    EXPECT_FLOAT_EQ(curve[0], 0.25f) << "the start point keeps its value";
    EXPECT_FLOAT_EQ(curve[1], preview[1]);
    EXPECT_FLOAT_EQ(curve[24], preview[24]);
    EXPECT_FLOAT_EQ(curve[25], 0.25f);
    // The single remaining element is the path's start; the drawn line is gone.
    EXPECT_EQ(PathPoints(editor.GetEditPath()).size(), 1u) << "the preview goes with the release";
    const auto writes = rig.shared.mTable.GetDataWrites();
    ASSERT_FALSE(writes.empty());
    EXPECT_FALSE(writes.back().mNotify) << "published whole, without notification";
    // The mirrored drag shapes the same range, each end keeping its height.
    editor.mouseDown(MakeMouseEvent(editor, {240.0f, 150.0f}));
    editor.mouseDrag(MakeDragEvent(editor, {240.0f, 150.0f}, {0.0f, 50.0f}));
    EXPECT_FLOAT_EQ(editor.GetWorkingCopy()[0], 0.5f);
    EXPECT_NEAR(editor.GetWorkingCopy()[24], 0.5f - 24.0f / 23.5f, 1e-5f);
    editor.mouseUp(MakeMouseEvent(editor, {0.0f, 50.0f}));
}

// No notification follows a build: the stored curve shows at once, and each range tool's first
// drag finds its working copy sized.
TEST(CurveEditor, ABuiltEditorShowsItsCurveAndTakesEachRangeToolAtOnce)
{
    for (const int tool : {CurveEditor::kLine, CurveEditor::kSine, CurveEditor::kNoise, CurveEditor::kSquare,
                           CurveEditor::kExponential, CurveEditor::kExponentialToo})
    {
        // The false leaves out the notification that the rig otherwise sends, so the build alone
        // has to load the curve and size the working copy.
        CurveRig<CurveEditor> rig(48, "Curve", 470, false);
        EXPECT_FALSE(rig.view->GetCurvePath().isEmpty()) << tool;
        rig.view->SetActive(tool);
        ASSERT_EQ(rig.view->GetWorkingCopy().size(), 48u) << tool;
        rig.Drag({{100.0f, 50.0f}, {200.0f, 150.0f}});
        // Pixels 100 to 200 cover points 10 to 20, so point 15 is in the middle, where none of
        // these tools leaves the original 0.25.
        EXPECT_NE(rig.Curve()[15], 0.25f) << tool << ": the drag shaped the curve";
    }
    CurveRig<CurveSmallView> view(48, "Curve", 470, false);
    EXPECT_FALSE(view.view->GetCurvePath().isEmpty());
}

TEST(CurveEditor, RangeToolsShapeTheirWaves)
{
    // Expected values are pairs of point index and height, read from the working copy during the
    // drag, before anything is committed. One full sine wave spans the dragged 10 points, so point
    // 12 is sin(2 * pi * 0.2) = 0.951. The square is low for the first half and high from point
    // 15. Both exponentials are above 0.5 at their middle, so they rise faster at first.
    struct Case
    {
        int mTool;
        float mFromPx;
        float mToPx;
        float mY;
        std::vector<std::pair<int, float>> mExpected;
    };
    // 470 px wide: point i at x = 10 i px; y 1 at 0 px, 0.8 at 20 px.
    const Case cases[] = {
        {CurveEditor::kSine, 100, 200, 0, {{10, 0.0f}, {15, 0.0f}, {12, 0.951f}, {17, -0.951f}, {20, 0.0f}}},
        {CurveEditor::kSquare, 100, 200, 20, {{10, -0.8f}, {14, -0.8f}, {15, 0.8f}, {20, 0.8f}}},
        {CurveEditor::kExponential, 0, 100, 0, {{0, 0.0f}, {10, 1.0f}, {5, 0.6225f}}},
        {CurveEditor::kExponentialToo, 0, 100, 0, {{5, 0.6225f}}},
    };
    for (const Case& c : cases)
    {
        CurveRig<CurveEditor> rig;
        rig.view->SetActive(c.mTool);
        rig.view->mouseDown(MakeMouseEvent(*rig.view, {c.mFromPx, c.mY}));
        rig.view->mouseDrag(MakeDragEvent(*rig.view, {c.mFromPx, c.mY}, {c.mToPx, c.mY}));
        for (const auto& [index, value] : c.mExpected)
            EXPECT_NEAR(rig.view->GetWorkingCopy()[static_cast<std::size_t>(index)], value, 1e-3f)
                << c.mTool << " at " << index;
    }
}

// Each point uses the seed for its offset and then advances it. The first point sees 0, the second
// 907633515, an offset of about 0.0908. Two points were shaped, so the seed has advanced twice.
TEST(CurveEditor, NoiseStartsWithoutOffsetAndKeepsItsSeedInUnsigned32Bits)
{
    CurveRig<CurveEditor> rig;
    rig.view->SetActive(CurveEditor::kNoise);
    rig.view->mouseDown(MakeMouseEvent(*rig.view, {100.0f, 0.0f}));
    rig.view->mouseDrag(MakeDragEvent(*rig.view, {100.0f, 0.0f}, {110.0f, 0.0f}));
    EXPECT_FLOAT_EQ(rig.view->GetWorkingCopy()[10], 0.25f) << "seed 0: no offset";
    EXPECT_NEAR(rig.view->GetWorkingCopy()[11], 0.25f + 907633515.0f * 1e-10f, 1e-6f);
    std::uint32_t seed = 907633515u;
    // Unsigned arithmetic wraps modulo 2^32, and the editor's seed has to wrap the same way to
    // match.
    seed = seed * 196314165u + 907633515u;
    EXPECT_EQ(rig.view->GetNoiseSeed(), seed);
    for (int i = 0; i < 200; ++i)
        rig.view->mouseDrag(MakeDragEvent(*rig.view, {0.0f, 0.0f}, {470.0f, 0.0f}));
    const std::vector<float>& shaped = rig.view->GetWorkingCopy();
    // Starts at 10, the point of the original press at pixel 100. The bound sits just above 2^31 *
    // 1e-10 = 0.2147, the most a 32-bit value read as signed can add. It also shows that 200 drags
    // start from the stored curve each time and do not pile up.
    for (std::size_t i = 10; i < shaped.size(); ++i)
        EXPECT_LE(std::abs(shaped[i] - 0.25f), 0.22f) << i;
}

TEST(CurveEditor, ThePencilWritesWhereThePointerPassed)
{
    CurveRig<CurveEditor> rig;
    rig.view->SetActive(CurveEditor::kPencil);
    rig.Drag({{100.0f, 0.0f}, {100.0f, 150.0f}});
    EXPECT_EQ(rig.Curve(), std::vector<float>(48, 0.25f)) << "a vertical move writes nothing";
    // One drag event crosses the whole width, so the points between press and pointer must be
    // filled in: the curve falls strictly from 1 to -1 with no gaps.
    rig.Drag({{0.0f, 0.0f}, {470.0f, 200.0f}});
    const std::vector<float> curve = rig.Curve();
    EXPECT_FLOAT_EQ(curve[0], 1.0f);
    EXPECT_NEAR(curve[47], -1.0f, 1e-4f);
    for (std::size_t k = 1; k < curve.size(); ++k)
        EXPECT_LT(curve[k], curve[k - 1]) << k;
    // One entry comes from the rig's first notification and one from the diagonal stroke. The
    // vertical drag wrote nothing and added none.
    EXPECT_EQ(rig.view->GetUndoHistory().size(), 2u) << "one snapshot for the whole stroke";
}

TEST(CurveEditor, QuantisedPreviewAndUnquantisedCommit)
{
    CurveRig<CurveEditor> rig(48, "Curve Quantization");
    rig.shared.mTable.FindParameter(kQuantizationId)->mValue = 3.5f / 10.0f; // 8 steps
    rig.view->ParameterChanged(kQuantizationId);
    rig.view->SetActive(CurveEditor::kLine);
    rig.view->mouseDown(MakeMouseEvent(*rig.view, {0.0f, 0.0f}));
    rig.view->mouseDrag(MakeDragEvent(*rig.view, {0.0f, 0.0f}, {470.0f, 200.0f}));
    const std::vector<juce::Point<float>> preview = PathPoints(rig.view->GetEditPath());
    // Guards the reads up to index 12 below. With 8 steps over 48 points a run is 6 long, so
    // points 6 to 11 share a height and 12 begins the next run.
    ASSERT_GE(preview.size(), 13u);
    EXPECT_FLOAT_EQ(preview[7].y, preview[11].y) << "points 7 and 11 are in the run of 6";
    EXPECT_NE(preview[11].y, preview[12].y);
    const std::vector<float> shaped = rig.view->GetWorkingCopy();
    rig.view->mouseUp(MakeMouseEvent(*rig.view, {470.0f, 200.0f}));
    EXPECT_FLOAT_EQ(rig.Curve()[11], shaped[11]);
    // Points 6 and 11 share a run, yet differ in the table: the staircase is a matter of drawing,
    // and the stored curve keeps the full line.
    EXPECT_NE(rig.Curve()[11], rig.Curve()[6]);
}

TEST(CurveEditor, UndoAndRedoWalkTheHistory)
{
    CurveRig<CurveEditor> rig;
    CurveEditor& editor = *rig.view;
    ASSERT_EQ(editor.GetUndoHistory().size(), 1u) << "the first notification's curve";
    editor.SetActive(CurveEditor::kEraser);
    // The pointer stays at the top, where a pencil would write 1. The eraser ignores the height
    // and writes 0, here to points 0 to 10.
    rig.Drag({{0.0f, 0.0f}, {100.0f, 0.0f}});
    EXPECT_FLOAT_EQ(rig.Curve()[5], 0.0f);
    const std::vector<float> erased = rig.Curve();
    editor.Undo();
    EXPECT_EQ(rig.Curve(), std::vector<float>(48, 0.25f));
    editor.Redo();
    EXPECT_EQ(rig.Curve(), erased);
    // The repeated Redo puts the same curve on the undo side once more, so the next Undo goes from
    // the erased curve to an equal one and seems to do nothing.
    editor.Redo();
    EXPECT_EQ(rig.Curve(), erased) << "the second Redo re-applies the same curve";
    editor.Undo();
    EXPECT_EQ(rig.Curve(), erased);
    editor.Undo();
    EXPECT_EQ(rig.Curve(), std::vector<float>(48, 0.25f)) << "two Undos to leave it";
    editor.Undo();
    EXPECT_EQ(rig.Curve(), std::vector<float>(48, 0.25f)) << "one entry left: nothing";
}

TEST(CurveEditor, HistoriesAreCappedAndClearedWhenTheSizeChanges)
{
    CurveRig<CurveEditor> rig;
    // Each notification adds a snapshot: the rig's first one plus these 300 make 301. The 45
    // oldest go, namely the first one and i = 0 to 43, which leaves i = 44 to 299, 256 entries.
    for (int i = 0; i < 300; ++i)
        rig.SetCurve(std::vector<float>(48, static_cast<float>(i) / 300.0f));
    EXPECT_EQ(rig.view->GetUndoHistory().size(), CurveEditor::kMaxHistory);
    EXPECT_FLOAT_EQ(rig.view->GetUndoHistory().front()[0], 44.0f / 300.0f) << "the oldest went";
    // Snapshots of 48 values no longer fit a curve of 96, so both histories are emptied, and the
    // Undo and Redo that follow have nothing to write.
    rig.SetCurve(std::vector<float>(96, 0.5f));
    EXPECT_TRUE(rig.view->GetUndoHistory().empty());
    EXPECT_TRUE(rig.view->GetRedoHistory().empty());
    rig.view->Undo();
    rig.view->Redo();
    EXPECT_EQ(rig.Curve(), std::vector<float>(96, 0.5f)) << "no snapshot of the old size written over it";
}

TEST(CurveEditor, SuspendedDrawingAndUnknownToolsChangeNothing)
{
    CurveRig<CurveEditor> rig;
    CurveEditor& editor = *rig.view;
    editor.SetActive(CurveEditor::kLine);
    editor.SetMouseEdit(false);
    rig.Drag({{0.0f, 0.0f}, {400.0f, 200.0f}});
    EXPECT_EQ(rig.Curve(), std::vector<float>(48, 0.25f));
    editor.SetMouseEdit(true);
    // A line shaped, then a tool outside 0 ... 7: its release commits nothing stale.
    editor.mouseDown(MakeMouseEvent(editor, {0.0f, 0.0f}));
    editor.mouseDrag(MakeDragEvent(editor, {0.0f, 0.0f}, {400.0f, 200.0f}));
    // Editing is suspended between drag and release, so the shaped line stays in the working copy
    // without being committed. That leftover is what the unknown tools below must not publish.
    editor.SetMouseEdit(false);
    editor.mouseUp(MakeMouseEvent(editor, {400.0f, 200.0f}));
    editor.SetMouseEdit(true);
    for (const int tool : {8, -1, 1000})
    {
        editor.SetActive(tool);
        rig.Drag({{0.0f, 0.0f}, {400.0f, 200.0f}});
        EXPECT_EQ(rig.Curve(), std::vector<float>(48, 0.25f)) << tool;
    }
}

// Compares two renderings around a single drag step and requires each changed pixel to lie in an
// area the editor asked to repaint. A missed pixel would stay stale on screen; repainting the full
// width would hide such errors, so that is ruled out too.
TEST(CurveEditor, AMoveRepaintsEverythingItChangedAndLittleElse)
{
    struct Case
    {
        int mTool;
        float mQuantisation;
        juce::Point<float> mFrom;
        juce::Point<float> mTo;
        const char* mWhat;
    };
    const Case cases[] = {
        {CurveEditor::kPencil, 0.0f, {230.0f, 80.0f}, {250.0f, 60.0f}, "pencil"},
        {CurveEditor::kPencil, 4.5f / 10.0f, {230.0f, 80.0f}, {250.0f, 60.0f}, "pencil over runs of 8"},
        {CurveEditor::kLine, 0.0f, {250.0f, 60.0f}, {300.0f, 150.0f}, "line, its preview growing"},
        {CurveEditor::kLine, 0.0f, {250.0f, 60.0f}, {100.0f, 20.0f}, "line, its preview moving left"},
        {CurveEditor::kEraser, 0.0f, {230.0f, 80.0f}, {280.0f, 60.0f}, "eraser"},
    };
    for (const Case& c : cases)
    {
        CurveRig<CurveEditor> rig(48, "Curve Remanence Quantization");
        CurveEditor& editor = *rig.view;
        std::vector<float> wave(48);
        for (std::size_t k = 0; k < wave.size(); ++k)
            wave[k] = 0.7f * std::sin(static_cast<float>(k) * 0.4f);
        rig.SetCurve(wave);
        // A trail across the edited points, its head among them.
        std::vector<float> trails(32 * 6, 0.0f);
        // The head at point 24 is drawn near pixel 235, inside the stretch the pencil edits, so
        // the trail and its head mark must be repainted along with the curve.
        const float row[] = {24, 22, 20, 18, 16, 14};
        std::copy(std::begin(row), std::end(row), trails.begin());
        rig.SetTrails(trails);
        rig.shared.mTable.FindParameter(kQuantizationId)->mValue = c.mQuantisation;
        editor.ParameterChanged(kQuantizationId);
        // JUCE ignores repaint requests of a component that is not visible, and without them the
        // recorder would collect nothing.
        editor.setVisible(true);
        editor.SetActive(c.mTool);
        editor.mouseDown(MakeMouseEvent(editor, {200.0f, 100.0f}));
        // Brings the gesture to its halfway state first, so the picture taken next already
        // contains a preview and the measured step has to erase it as well as draw the new one.
        editor.mouseDrag(MakeDragEvent(editor, {200.0f, 100.0f}, c.mFrom));
        const juce::Image before = testsupport::gui::RenderComponent(editor);
        auto* recorder = new testsupport::gui::RecordingCachedImage;
        editor.setCachedComponentImage(recorder); // owned by the editor, which repaints the whole once
        // Clears what installing the recorder caused, so the counts belong to the one drag below.
        recorder->mInvalidateAll = 0;
        recorder->mAreas.clear();
        editor.mouseDrag(MakeDragEvent(editor, {200.0f, 100.0f}, c.mTo));
        EXPECT_EQ(recorder->mInvalidateAll, 0) << c.mWhat;
        juce::RectangleList<int> repainted;
        // The areas are copied out now, because removing the recorder from the editor afterwards
        // destroys it.
        for (const juce::Rectangle<int>& area : recorder->mAreas)
            repainted.add(area);
        editor.setCachedComponentImage(nullptr);
        const juce::Image after = testsupport::gui::RenderComponent(editor);
        int changed = 0;
        int missed = 0;
        for (int y = 0; y < after.getHeight(); ++y)
            for (int x = 0; x < after.getWidth(); ++x)
                if (before.getPixelAt(x, y) != after.getPixelAt(x, y))
                {
                    ++changed;
                    missed += repainted.containsPoint({x, y}) ? 0 : 1;
                }
        // Without any changed pixel the check for missed ones would pass without testing anything.
        EXPECT_GT(changed, 0) << c.mWhat;
        EXPECT_EQ(missed, 0) << c.mWhat << ": changed pixels outside the repainted areas";
        EXPECT_LT(repainted.getBounds().getWidth(), 470) << c.mWhat << ": not the whole editor";
        editor.mouseUp(MakeMouseEvent(editor, c.mTo));
    }
}

} // namespace

} // namespace CurveEditor_test
} // namespace
