/*
 * Drives a Mirel envelope editor through the same route as a real view: built from XML, fed from
 * an in-memory parameter table, then worked with mouse events and timer ticks. MirelRig sets this
 * up, and tests read results back from the editor's components or from the values written to the
 * table. The editor keeps a pool of points of which only those up to the last active index show;
 * that index is itself a parameter, a share of the highest point index. Points have to be
 * delivered before the index, since it has no effect while no point exists.
 */
#include "jucecorvanelib/src/widgets/curves/MirelMultiPointEnvelopEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/curves/CurveEditorRegistration.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeCurve.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/DrawingCounter.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace MirelMultiPointEnvelopEditor_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;

// The two parameters that are neither a point nor a segment. The rig's ids leave 1 to 8 for those.
constexpr std::uint32_t kLastActiveId = 9;
constexpr std::uint32_t kMainId = 10;
using Pair = std::pair<float, float>;

// Lays a point out as the editor stores it: x in the first four bytes, y in the next four, both in
// the machine's own float format. MirelRig::Stored reads the same layout back.
std::vector<std::uint8_t> PointBytes(Pair inPoint)
{
    std::vector<std::uint8_t> bytes(8);
    std::memcpy(bytes.data(), &inPoint.first, 4);
    std::memcpy(bytes.data() + 4, &inPoint.second, 4);
    return bytes;
}

// Points 1 .. 4 (8-byte data), segments 5 .. 4 + inSegments, the active count (9) and the main
// parameter (10), in a 400 x 200 editor. Every parameter is delivered once, in id order, as the
// framework does.
struct MirelRig
{
    // The default 2 / 3 of the highest index 3 gives last active index 2, so three points show and
    // one is left in the pool. inPoints needs at least four entries. inAttributes is put into the
    // XML tag as it stands, and a segment count below 4 leaves out the highest segment ids.
    explicit MirelRig(std::vector<Pair> inPoints = {{0.0f, 0.5f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}},
                      float inLastActive = 2.0f / 3.0f, int inSegments = 4, const std::string& inAttributes = "",
                      bool inNotified = true)
    {
        // Only the count is looked up by name. Any other name resolves to no parameter, so points
        // and segments are found by the numbers in the list.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string& inName, bool&) {
            return inName == "EnvelopLastActivePointIndex" ? kLastActiveId : DeclarativeUI::IViewControlled::kNoParamId;
        };
        std::string xml = "<mirel_multipointenvelopeditor max-points='4' param='10' " + inAttributes + ">";
        // The position in the list decides the role: the first max-points entries are points, the
        // ones after them segments.
        for (std::uint32_t id = 1; id <= 4; ++id)
        {
            auto& point = shared.AddParameter(id, "Point" + std::to_string(id));
            point.mIsData = true;
            point.mData = PointBytes(inPoints[id - 1]);
            xml += "<multiple_params param='" + std::to_string(id) + "'/>";
        }
        for (int k = 0; k < inSegments; ++k)
        {
            shared.AddParameter(static_cast<std::uint32_t>(5 + k), "Segment" + std::to_string(k));
            xml += "<multiple_params param='" + std::to_string(5 + k) + "'/>";
        }
        shared.AddParameter(kLastActiveId, "EnvelopLastActivePointIndex", inLastActive);
        shared.AddParameter(kMainId, "Play");
        // Kept as a member, so that the XML outlives this constructor along with the editor built
        // from it.
        snippet = std::make_unique<testsupport::gui::XmlSnippet>(
            xml + "<multiple_params param='EnvelopLastActivePointIndex'/></mirel_multipointenvelopeditor>");
        editor.reset(MirelMultiPointEnvelopEditor::Create(snippet->Root(), "mirel", shared.mShared));
        // The size is set before InitAfterBuild, because the points are placed in pixels.
        editor->setBounds(0, 0, 400, 200);
        editor->InitAfterBuild();
        // Leaves the editor as the builder does, without a single notification.
        if (!inNotified)
            return;
        for (std::uint32_t id = 1; id <= 4; ++id)
            editor->ParameterChanged(id);
        for (int k = 0; k < inSegments; ++k)
            editor->ParameterChanged(static_cast<std::uint32_t>(5 + k));
        // After the points and segments, so that the index already finds them with their stored
        // values.
        editor->ParameterChanged(kLastActiveId);
        editor->ParameterChanged(kMainId);
    }
    juce::Point<int> Centre(std::size_t inIndex) const { return editor->GetPoint(inIndex)->GetCentre(); }
    Pair Stored(std::uint32_t inId) const
    {
        // Searches backwards, so that the last of several writes to a parameter counts. If there
        // was none, the result is (-1, -1), which no expected point has.
        const auto& writes = shared.mTable.GetDataWrites();
        for (auto it = writes.rbegin(); it != writes.rend(); ++it)
            if (it->mId == inId)
            {
                Pair pair;
                std::memcpy(&pair.first, it->mBytes.data(), 4);
                std::memcpy(&pair.second, it->mBytes.data() + 4, 4);
                return pair;
            }
        return {-1.0f, -1.0f};
    }
    // The parameter has to be in the table, as the result of the search is dereferenced.
    float Value(std::uint32_t inId) { return shared.mTable.FindParameter(inId)->mValue; }
    void Set(std::uint32_t inId, float inValue) { shared.mTable.SetValueFromOutside(inId, inValue); }

    // The order matters: members are destroyed from the last to the first, so the editor goes
    // before the XML and the parameter table it was given.
    testsupport::gui::MinimalShared shared;
    std::unique_ptr<testsupport::gui::XmlSnippet> snippet;
    std::unique_ptr<MirelMultiPointEnvelopEditor> editor;
};

// The grid draws a line per unit of "max-x" only while the lines keep their room: a paint's
// work follows the width. A "max-x" no float holds is refused, naming the attribute.
TEST(MirelMultiPointEnvelopEditor, TheGridFollowsTheWidthNotMaxX)
{
    // A line per unit would mean up to three billion lines in 400 pixels. 3e9 is also beyond a
    // signed 32-bit integer, so a count kept in one would overflow.
    for (const char* maxX : {"40", "100000", "1000000", "3e9"})
    {
        MirelRig rig({{0.0f, 0.5f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}}, 2.0f / 3.0f, 4,
                     std::string("max-x='") + maxX + "'");
        EXPECT_GE(testsupport::gui::DrawingsOfPaint(*rig.editor, 20000), 0) << "max-x " << maxX;
    }
    // The largest float is about 3.4e38, so 1e39 doesn't fit. The other two are readable as
    // numbers, but no grid can be spaced by them.
    for (const char* maxX : {"nan", "inf", "1e39"})
    {
        try
        {
            MirelRig rig({{0.0f, 0.5f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}}, 2.0f / 3.0f, 4,
                         std::string("max-x='") + maxX + "'");
            // Reached only if the rig was built without an exception, which is the failure here.
            ADD_FAILURE() << "max-x " << maxX << " built";
        }
        catch (const Corvane::CException& inError)
        {
            EXPECT_NE(std::string(inError.what()).find("mirel_multipointenvelopeditor, attribute max-x"), std::string::npos)
                << inError.what();
        }
    }
}

// The builder sends no notification after the build: the stored points show at once.
TEST(MirelMultiPointEnvelopEditor, ABuiltEditorShowsItsStoredPoints)
{
    // The first rig gets no notification, the second the full round; their points have to match
    // pixel for pixel.
    MirelRig rig({{0.0f, 0.5f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}}, 2.0f / 3.0f, 4, "", false);
    MirelRig notified;
    for (std::size_t k = 0; k < 4; ++k)
    {
        // Stops the test if the point is missing, since Centre dereferences it.
        ASSERT_NE(rig.editor->GetPoint(k), nullptr) << k;
        EXPECT_EQ(rig.Centre(k), notified.Centre(k)) << k;
    }
}

TEST(MirelMultiPointEnvelopEditor, ParameterListsAreCutOrRefused)
{
    MirelRig rig;
    // After the four points the list holds five entries, four segments and the count. The count
    // has to be taken out before the rest are taken as segments.
    EXPECT_EQ(rig.editor->GetNbSegments(), 4u) << "the count is no segment";
    EXPECT_EQ(rig.editor->GetSegment(0)->getName(), "MirelMultiPointEnvelopEditorSegment0");
    EXPECT_EQ(rig.editor->GetPoint(3)->getName(), "Point 3");
    struct Case
    {
        std::string mXml;
        const char* mError;
    };
    // No max-points at all is treated like one that is too small. In the last row the four points
    // use up the list but for the count, so nothing remains for a segment.
    const Case cases[] = {
        {"<mirel_multipointenvelopeditor param='10'>" + testsupport::gui::ParamList(1, 6), "needs at least 2 points"},
        {"<mirel_multipointenvelopeditor max-points='1' param='10'>" + testsupport::gui::ParamList(1, 6),
         "needs at least 2 points"},
        {"<mirel_multipointenvelopeditor max-points='4' param='10'>" + testsupport::gui::ParamList(1, 4) +
             "<multiple_params param='EnvelopLastActivePointIndex'/>",
         "needs at least 1 segment"},
    };
    for (const Case& c : cases)
    {
        testsupport::gui::XmlSnippet snippet(c.mXml + "</mirel_multipointenvelopeditor>");
        try
        {
            // Create hands over ownership, so an editor that is built against expectation is
            // deleted at once. The rig's shared data is used so that the count's name resolves.
            delete MirelMultiPointEnvelopEditor::Create(snippet.Root(), "mirel", rig.shared.mShared);
            ADD_FAILURE() << c.mXml;
        }
        catch (const std::logic_error& inError)
        {
            EXPECT_EQ(std::string(inError.what()),
                      std::string("MirelMultiPointEnvelopEditor ") + c.mError + " (mirel: max-points and the parameter list)");
        }
    }
}

TEST(MirelMultiPointEnvelopEditor, ThePoolAndItsActiveRange)
{
    MirelRig rig;
    MirelMultiPointEnvelopEditor& editor = *rig.editor;
    ASSERT_EQ(editor.GetNbPoints(), 4u);
    EXPECT_EQ(editor.GetLastActiveIndex(), 2u);
    // There are no margins here: in 400 x 200, the value (0, 0.5) lies at (0, 100) and (0.25, 1)
    // at (100, 0).
    EXPECT_EQ(rig.Centre(0), juce::Point<int>(0, 100));
    EXPECT_EQ(rig.Centre(1), juce::Point<int>(100, 0));
    // Its stored x is 0.5, which alone would be pixel 200; being the last active point overrides
    // it.
    EXPECT_EQ(rig.Centre(2), juce::Point<int>(400, 200)) << "the last active point is pinned to the right edge";
    EXPECT_EQ(rig.Centre(3), juce::Point<int>(401, 200)) << "x 0 parks a point right of the editor";
    EXPECT_TRUE(editor.GetPoint(2)->isVisible());
    EXPECT_FALSE(editor.GetPoint(3)->isVisible());
    // Handle 0 between (0, 100) and (100, 0): a value of 0 is a tension of about -4.8e-6, so just
    // past half way.
    EXPECT_EQ(editor.GetSegment(0)->getBounds(), juce::Rectangle<int>(39, 32, 22, 34));
    // With last active index 2, segments 0 and 1 join active points; segment 2 would lead to the
    // parked one.
    EXPECT_TRUE(editor.GetSegment(1)->isVisible());
    EXPECT_FALSE(editor.GetSegment(2)->isVisible());

    // Indices outside the points, and beyond what the segments join, are limited.
    struct Case
    {
        float mValue;
        int mSegments;
        std::uint64_t mIndex;
    };
    // 1.5 * 3 = 4.5 is cut to the last point, 3. Two segments join only three points, so 1.0 gives
    // 2 and not 3. At the low end two points stay active, so 0 and -3 give 1, as does 0.34 * 3 =
    // 1.02.
    const Case cases[] = {{1.5f, 4, 3}, {1.0f, 2, 2}, {0.0f, 4, 1}, {-3.0f, 4, 1}, {0.34f, 4, 1}};
    for (const Case& c : cases)
    {
        MirelRig limited({{0.0f, 0.5f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.75f, 0.5f}}, c.mValue, c.mSegments);
        EXPECT_EQ(limited.editor->GetLastActiveIndex(), c.mIndex) << c.mValue << " " << c.mSegments;
    }
    // Before any point exists the count changes nothing.
    MirelRig empty;
    // Built directly and never initialised, so it has its list of ids but no points yet. It uses
    // the table of the other rig, which is declared first and so lives longer.
    MirelMultiPointEnvelopEditor fresh("fresh", &empty.shared.mTable, {1, 2, 3, 4, 5, 6, 9, 10}, 4, 10, 9);
    fresh.ParameterChanged(kLastActiveId);
    EXPECT_EQ(fresh.GetLastActiveIndex(), 0u);
    EXPECT_EQ(fresh.GetNbPoints(), 0u);
    (void)testsupport::gui::RenderComponent(fresh);
}

TEST(MirelMultiPointEnvelopEditor, ClicksActivatePointsAndRightClicksRemoveThem)
{
    MirelRig rig;
    MirelMultiPointEnvelopEditor& editor = *rig.editor;
    // Different tensions let the test see which segment each one ends up on.
    editor.GetSegment(0)->SetTension(1.0f);
    editor.GetSegment(1)->SetTension(2.0f);
    // x 300 / 400 = 0.75 and y 1 - 50 / 200 = 0.75. That is between points 1 and 2, so the new
    // point becomes 2 and the old last one becomes 3.
    editor.mouseDown(MakeMouseEvent(editor, {300.0f, 50.0f}));
    ASSERT_EQ(editor.GetLastActiveIndex(), 3u);
    EXPECT_EQ(rig.Centre(2), juce::Point<int>(300, 50)) << "sorted in";
    EXPECT_EQ(rig.Centre(3), juce::Point<int>(400, 200));
    EXPECT_FLOAT_EQ(editor.GetSegment(1)->GetTension(), 2.0f) << "the segment left of it keeps its tension";
    EXPECT_FLOAT_EQ(editor.GetSegment(2)->GetTension(), 0.0f) << "the new segment is straight";
    // The new last index 3 is stored as 3 / 3.
    EXPECT_FLOAT_EQ(rig.Value(kLastActiveId), 1.0f);
    EXPECT_EQ(rig.Stored(3), Pair(0.75f, 0.75f));
    // Parameter 6 is segment 1: the segments follow the four points, so segment k has id 5 + k.
    EXPECT_FLOAT_EQ(rig.Value(6), editor.ValueFromTension(2.0f));

    // The pool is used up now. The number of writes is compared, as a refused click must not store
    // unchanged values either.
    const std::size_t writes = rig.shared.mTable.GetDataWrites().size();
    editor.mouseDown(MakeMouseEvent(editor, {200.0f, 50.0f}));
    EXPECT_EQ(rig.shared.mTable.GetDataWrites().size(), writes) << "all points active: nothing changes";

    const auto right = juce::ModifierKeys::rightButtonModifier;
    // The first and the last active point hold the two ends of the envelope and cannot be removed.
    for (const std::size_t end : {std::size_t{0}, std::size_t{3}})
    {
        MirelDraggablePoint& point = *editor.GetPoint(end);
        point.mouseDown(MakeMouseEvent(point, {13.0f, 13.0f}, right));
        EXPECT_EQ(editor.GetLastActiveIndex(), 3u) << end;
    }
    editor.GetSegment(2)->SetTension(3.0f);
    // This reference follows the point object, not the index. After the removal the object is
    // parked at the end of the pool, and GetPoint(1) returns the one that stood behind it.
    MirelDraggablePoint& middle = *editor.GetPoint(1);
    middle.mouseDown(MakeMouseEvent(middle, {13.0f, 13.0f}, right));
    EXPECT_EQ(editor.GetLastActiveIndex(), 2u);
    EXPECT_FALSE(middle.isVisible());
    EXPECT_EQ(middle.GetCentre(), juce::Point<int>(401, 100)) << "parked at the height of 0";
    EXPECT_EQ(rig.Centre(1), juce::Point<int>(300, 50));
    EXPECT_FLOAT_EQ(editor.GetSegment(0)->GetTension(), 1.0f) << "the segment left of it keeps its tension";
    // The removed point joined segments 1 and 2. The tension 2 of its left neighbour segment's
    // successor is dropped, and the 3 of segment 2 moves into its place.
    EXPECT_FLOAT_EQ(editor.GetSegment(1)->GetTension(), 3.0f) << "those right of it move one place back";
    EXPECT_NEAR(rig.Value(kLastActiveId), 2.0f / 3.0f, 1e-6f);
    // The parked x is pixel 401 of 400, stored as 1.0025; a value past 1 is how an inactive point
    // is kept out of sight.
    EXPECT_EQ(rig.Stored(4).first, 1.0f + 1.0f / 400.0f) << "the inactive points are written too";
}

TEST(MirelMultiPointEnvelopEditor, DragsAndDoubleClicks)
{
    // A count of 1.0 makes the four points active, so the last one here is point 3.
    MirelRig rig({{0.0f, 0.5f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.75f, 0.5f}}, 1.0f);
    MirelMultiPointEnvelopEditor& editor = *rig.editor;
    const auto drag = [&](std::size_t inIndex, juce::Point<float> inBy) {
        MirelDraggablePoint& point = *editor.GetPoint(inIndex);
        point.mouseDown(MakeMouseEvent(point, {13.0f, 13.0f}));
        point.mouseDrag(MakeDragEvent(point, {13.0f, 13.0f}, juce::Point<float>(13.0f, 13.0f) + inBy));
        point.mouseUp(MakeMouseEvent(point, {13.0f, 13.0f}));
    };
    // The vertical part is taken, from 100 to 70, while the sideways 50 is dropped. The drags
    // below build on one another's positions.
    drag(0, {50.0f, -30.0f});
    EXPECT_EQ(rig.Centre(0), juce::Point<int>(0, 70)) << "the first point moves vertically only";
    drag(3, {-50.0f, 500.0f});
    EXPECT_EQ(rig.Centre(3), juce::Point<int>(400, 200)) << "the last too, inside the editor";
    drag(1, {-300.0f, 0.0f});
    EXPECT_EQ(rig.Centre(1).x, 0) << "not past its left neighbour's centre";
    drag(1, {1000.0f, 0.0f});
    EXPECT_EQ(rig.Centre(1).x, 200) << "nor past its right neighbour's";
    // Pixel 200 of 400 is stored as 0.5. The y is still 1, since neither drag moved the point up
    // or down.
    EXPECT_EQ(rig.Stored(2), Pair(0.5f, 1.0f));

    MirelDraggablePoint& point = *editor.GetPoint(2);
    point.mouseDoubleClick(MakeMouseEvent(point, {13.0f, 13.0f}, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ(rig.Centre(2).y, 100);
    MirelMultiPointEnvelopEditor::BendableSegment& handle = *editor.GetSegment(1);
    handle.SetTension(5.0f);
    handle.mouseDoubleClick(MakeMouseEvent(handle, {5.0f, 5.0f}, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_FLOAT_EQ(handle.GetTension(), 0.0f);
    // Straight is not stored as an exact 0, because the bend range doesn't turn into a value range
    // that is precisely even around it. Comparing the stored value with 0 would therefore miss a
    // straightened segment.
    EXPECT_GT(rig.Value(6), 0.0f) << "not exactly 0";
    EXPECT_LT(rig.Value(6), 1e-5f);
}

TEST(MirelMultiPointEnvelopEditor, HandlesAndTensionsRoundTrip)
{
    MirelRig rig;
    MirelMultiPointEnvelopEditor& editor = *rig.editor;
    // The two scales run against each other: the first end of the bend range is value 10 and the
    // second is -10.
    EXPECT_FLOAT_EQ(editor.ValueFromTension(EnvelopeCurve::kBendRange.mFirst), 10.0f);
    EXPECT_FLOAT_EQ(editor.ValueFromTension(EnvelopeCurve::kBendRange.mSecond), -10.0f);
    for (const float value : {-10.0f, -3.0f, 0.0f, 7.5f})
        EXPECT_NEAR(editor.ValueFromTension(editor.TensionFromValue(value)), value, 1e-5f) << value;

    // Handle 0 from (0, 100) to (100, 0), its centre dragged to y 30: 0.7 of the way.
    MirelMultiPointEnvelopEditor::BendableSegment& handle = *editor.GetSegment(0);
    // The handle's middle is 17 below its top, at 32 + 17 = 49, so reaching y 30 takes a move of
    // -19 pixels.
    const float up = static_cast<float>(30 - (handle.getY() + 17));
    handle.mouseDown(MakeMouseEvent(handle, {5.0f, 5.0f}));
    handle.mouseDrag(MakeDragEvent(handle, {5.0f, 5.0f}, {5.0f, 5.0f + up}));
    // The height tells the share of the way from the first point to the second, here (100 - 30) /
    // 100 = 0.7. The tension that puts the curve's middle there is 2 * ln(1 / 0.7 - 1), about
    // -1.69.
    EXPECT_NEAR(handle.GetTension(), 2.0f * std::log(1.0f / 0.7f - 1.0f), 1e-5f);
    EXPECT_FLOAT_EQ(rig.Value(5), editor.ValueFromTension(handle.GetTension()));
    handle.mouseDrag(MakeDragEvent(handle, {5.0f, 5.0f}, {5.0f, -500.0f}));
    EXPECT_FLOAT_EQ(handle.GetTension(), EnvelopeCurve::kBendRange.mSecond) << "stops at the second point";
    // A stored value places the handle where the drag would have put it.
    rig.Set(5, editor.ValueFromTension(2.0f * std::log(1.0f / 0.7f - 1.0f)));
    // An index value of 0 still leaves points 0 and 1 active, so handle 0 stays in use while the
    // count goes down and back up. It has to stand at y 30 after both changes, give or take the
    // cut to whole pixels.
    rig.Set(kLastActiveId, 0.0f);
    rig.Set(kLastActiveId, 2.0f / 3.0f);
    EXPECT_NEAR(handle.getY() + 17, 30, 1);

    // With a limit of 0 the value range has no width, so a value cannot be scaled into a tension.
    // The first end of the bend range is given instead, whatever the value.
    MirelRig flat({{0.0f, 0.5f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}}, 2.0f / 3.0f, 4, "max-tension='0'");
    flat.editor->GetSegment(0)->SetTension(3.0f);
    flat.editor->GetSegment(0)->mouseDoubleClick(MakeMouseEvent(*flat.editor->GetSegment(0), {5.0f, 5.0f}));
    EXPECT_FLOAT_EQ(flat.Value(5), 0.0f);
    EXPECT_FLOAT_EQ(flat.editor->TensionFromValue(0.7f), EnvelopeCurve::kBendRange.mFirst);
}

TEST(MirelMultiPointEnvelopEditor, TimeTextsLabelsAndTheCursor)
{
    // Shorter times are shown in whole milliseconds and longer ones in seconds with three
    // decimals. The hover checks below show that exactly 10 already counts as long.
    EXPECT_EQ(MirelMultiPointEnvelopEditor::FormatTime(2.5), "2500 ms");
    EXPECT_EQ(MirelMultiPointEnvelopEditor::FormatTime(12.3456), "12.346 s");

    // The framework's state is shared by the tests in this program, so it is reset before the
    // curve editors are registered and a view is built.
    testsupport::gui::ResetFrameworkState();
    RegisterCurveEditors();
    testsupport::gui::BuiltView view(800, 600);
    InMemoryParameterTable& table = view.Builder().GetParameterTable();
    // The parameters have to be in the table before Build, as the editor reads its points while it
    // is built.
    for (std::uint32_t id = 1; id <= 10; ++id)
    {
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = id;
        parameter.mName = "P" + std::to_string(id);
        parameter.mIsData = id <= 4;
        parameter.mData = id <= 4 ? PointBytes({0.5f, 0.5f}) : std::vector<std::uint8_t>();
        table.AddParameter(parameter);
    }
    // The editor finds its labels by its own title with a suffix, so the three label titles have
    // to begin with mirel_.
    ASSERT_TRUE(view.Build("<label title='mirel_XLabel' x='0' y='0' w='100' h='20'/>"
                           "<label title='mirel_YLabel' x='0' y='20' w='100' h='20'/>"
                           "<label title='mirel_CursorLabel' x='0' y='40' w='100' h='20'/>"
                           "<mirel_multipointenvelopeditor title='mirel' max-points='4' min-y='0' max-y='1' "
                           "segment-color='FF00FF00' param='10' x='0' y='100' w='400' h='200'>" +
                           testsupport::gui::ParamList(1, 9) + "</mirel_multipointenvelopeditor>"))
        << view.Error();
    auto* editor = view.Get<MirelMultiPointEnvelopEditor>("mirel");
    ASSERT_NE(editor, nullptr);
    auto* time = view.Get<DeclarativeUI::SmartComponent>("mirel_XLabel");
    auto* value = view.Get<DeclarativeUI::SmartComponent>("mirel_YLabel");
    auto* cursor = view.Get<DeclarativeUI::SmartComponent>("mirel_CursorLabel");
    editor->mouseMove(MakeMouseEvent(*editor, {100.0f, 0.0f}, juce::ModifierKeys()));
    // 400 pixels stand for 40 seconds unless max-x says otherwise, so pixel 100 is 10 seconds and
    // pixel 20 is 2.
    EXPECT_EQ(time->GetText(), "Time: 10.000 s");
    EXPECT_EQ(value->GetText(), "Value: -0.00");
    editor->mouseMove(MakeMouseEvent(*editor, {20.0f, 200.0f}, juce::ModifierKeys()));
    EXPECT_EQ(time->GetText(), "Time: 2000 ms");
    EXPECT_EQ(value->GetText(), "Value: -1.00");

    // The main parameter works as the play switch: 1 starts the cursor at the left edge, and 0
    // stops the timer and puts the cursor at -1, off the envelope.
    table.SetValueFromOutside(10, 1.0f);
    EXPECT_TRUE(editor->isTimerRunning());
    EXPECT_EQ(editor->getTimerInterval(), 50);
    EXPECT_FLOAT_EQ(editor->GetCursorPosition(), 0.0f);
    // The ticks are called by hand, so the test needs no waiting. 20 ticks of 50 ms are one
    // second, which moves the cursor 20 * 0.5 = 10 pixels.
    for (int tick = 0; tick < 20; ++tick)
        editor->timerCallback();
    EXPECT_FLOAT_EQ(editor->GetCursorPosition(), 10.0f) << "half a pixel per tick, 10 pixels a second";
    EXPECT_EQ(cursor->GetText(), "Cursor: 1000 ms");
    table.SetValueFromOutside(10, 0.0f);
    EXPECT_FALSE(editor->isTimerRunning());
    EXPECT_FLOAT_EQ(editor->GetCursorPosition(), -1.0f);
}

// More than the renderer's rounding (a step or two of each channel) apart.
bool Apart(juce::Colour inA, juce::Colour inB)
{
    // Widened to int first, so that the difference can be negative. Two steps still count as
    // equal.
    const auto far = [](juce::uint8 inX, juce::uint8 inY) { return std::abs(int(inX) - int(inY)) > 2; };
    return far(inA.getAlpha(), inB.getAlpha()) || far(inA.getRed(), inB.getRed()) ||
           far(inA.getGreen(), inB.getGreen()) || far(inA.getBlue(), inB.getBlue());
}

// A paint draws what its clip shows: an editor far taller or wider than any screen paints within
// the bound, and a clipped paint draws its part as the whole paint does (the dashes keep their
// places).
TEST(MirelMultiPointEnvelopEditor, TheGridDrawsWhatIsVisibleInBothDirections)
{
    // One editor is far too tall and one far too wide, since a loop over hidden grid lines or
    // dashes could hide in either direction.
    for (const juce::Rectangle<int> bounds : {juce::Rectangle<int>(0, 0, 400, 200000),
                                              juce::Rectangle<int>(0, 0, 200000, 300)})
    {
        MirelRig rig;
        rig.editor->setBounds(bounds);
        rig.editor->InitAfterBuild();
        EXPECT_GE(testsupport::gui::DrawingsOfPaint(*rig.editor, 5000), 0) << bounds.toString();
    }
    MirelRig rig;
    const juce::Image whole = testsupport::gui::RenderComponent(*rig.editor);
    // Uneven offsets, so that the clip begins in the middle of dashes and between grid lines; a
    // drawing that starts its dashes at the clip would be shifted.
    const juce::Rectangle<int> part(137, 41, 150, 97);
    // As large as the whole picture, so that a pixel has the same coordinates in both.
    juce::Image clipped(juce::Image::ARGB, whole.getWidth(), whole.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics graphics(clipped);
        graphics.reduceClipRegion(part);
        rig.editor->paintEntireComponent(graphics, true);
    }
    // The renderer blends a path's edge on the clip's own edge a little differently: inside it.
    const juce::Rectangle<int> inside = part.reduced(1);
    int differing = 0;
    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        for (int x = inside.getX(); x < inside.getRight(); ++x)
            differing += Apart(whole.getPixelAt(x, y), clipped.getPixelAt(x, y)) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST(MirelMultiPointEnvelopEditor, ResizesPutPointsBackAndKeepTheDashes)
{
    MirelRig rig;
    MirelMultiPointEnvelopEditor& editor = *rig.editor;
    // The lengths come from the size at build time: 200 / 6 gives 33, already odd, and 400 / 6
    // gives 66, which is raised to 67.
    EXPECT_EQ(editor.GetVerticalDashes().size(), 33u) << "200 / 6, made odd";
    EXPECT_EQ(editor.GetHorizontalDashes().size(), 67u);
    editor.setBounds(0, 0, 800, 100);
    EXPECT_EQ(rig.Centre(1), juce::Point<int>(200, 0));
    EXPECT_EQ(rig.Centre(2), juce::Point<int>(800, 100));
    // Point 0 lies at y 50 now and point 1 at 0, so the middle of the straight segment is 25.
    EXPECT_NEAR(editor.GetSegment(0)->getBounds().getCentre().y, 25, 1) << "half way down the new height";
    // A height of 100 would give 17 dashes; the number from the build is kept.
    EXPECT_EQ(editor.GetVerticalDashes().size(), 33u);
    // With no width or height, a division by the size has nothing to divide by. Hovering, a tick
    // and a paint all have to get through this.
    editor.setBounds(0, 0, 0, 0);
    editor.mouseMove(MakeMouseEvent(editor, {5.0f, 5.0f}, juce::ModifierKeys()));
    editor.timerCallback();
    (void)testsupport::gui::RenderComponent(editor);
}

TEST(MirelMultiPointEnvelopEditor, RandomValuesIntoEveryParameterAreSurvived)
{
    MirelRig rig;
    // A fixed seed, so that a failing run draws the same numbers from the generator again.
    std::mt19937 random(120);
    for (int round = 0; round < 1000; ++round)
    {
        const auto id = static_cast<std::uint32_t>(1 + random() % 10);
        if (id <= 4)
        {
            // About one in four blocks has a random length of 0 to 11 bytes, too short or too long
            // for a point. The others have the right 8 bytes but any bit pattern, so NaN and
            // infinity can occur.
            std::vector<std::uint8_t> bytes(random() % 4 == 0 ? random() % 12 : 8);
            for (std::uint8_t& byte : bytes)
                byte = static_cast<std::uint8_t>(random());
            // Point data is put in the table directly and announced by hand, since Set can pass
            // only a float.
            rig.shared.mTable.FindParameter(id)->mData = bytes;
            rig.editor->ParameterChanged(id);
        }
        else
            rig.Set(id, std::uniform_real_distribution<float>(-20.0f, 20.0f)(random));
        if (round % 50 == 0)
        {
            // Either side can come out as 0. The click and the paint then meet whatever points and
            // sizes the rounds so far have left.
            rig.editor->setBounds(0, 0, static_cast<int>(random() % 600), static_cast<int>(random() % 400));
            rig.editor->mouseDown(MakeMouseEvent(*rig.editor, {50.0f, 50.0f}));
            (void)testsupport::gui::RenderComponent(*rig.editor);
        }
        // The one added to the count lets an editor without points pass with its index of 0.
        ASSERT_LT(rig.editor->GetLastActiveIndex(), rig.editor->GetNbPoints() + 1);
    }
}

} // namespace

} // namespace MirelMultiPointEnvelopEditor_test
} // namespace
