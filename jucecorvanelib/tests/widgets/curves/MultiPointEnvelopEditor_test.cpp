/*
 * Exercises an envelope editor against an in-memory parameter table, with synthetic mouse events
 * and rendered images in place of a host and a screen. One struct registers the parameters; a
 * second adds the editor, created from an XML description, then given its bounds, then
 * initialised, as the expected point positions are pixels of those bounds. The tests work in both
 * directions: they change a parameter and look at the points, or move a point and look at the
 * recorded writes. Bytes changed through Data() are followed by an explicit ParameterChanged,
 * whereas SetValueFromOutside needs no further call.
 */
#include "jucecorvanelib/src/widgets/curves/MultiPointEnvelopEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/tests/widgets/curves/EnvelopePointBytes.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace MultiPointEnvelopEditor_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using widgettest::PointBytes;

// Both ids must stay clear of the points and tensions, which take 0 .. 2n-2: the largest rig here
// has 9 points and ends at 16. The 41 is repeated as text in EditorRig's cursor-param attribute,
// so the two have to change together.
constexpr std::uint32_t kCountId = 40;
constexpr std::uint32_t kCursorId = 41;

std::pair<float, float> PointOf(const std::vector<std::uint8_t>& inBytes)
{
    // -1 lies outside a point's 0 .. 1 range, so bytes that are not exactly two floats fail the
    // caller's comparison rather than being read past their end.
    float values[2] = {-1.0f, -1.0f};
    if (inBytes.size() == 8)
        std::memcpy(values, inBytes.data(), 8);
    return {values[0], values[1]};
}

// Point parameters 0 .. n-1 (data: evenly spread at mid height), tensions n .. 2n-2, the
// points-count parameter by its name and a cursor parameter.
std::string Description(int inMaxPoints, int inParamCount, const std::string& inExtra = "")
{
    // inParamCount includes the named entry that closes the list, so n points with one tension per
    // segment need n + (n - 1) + 1 = 2n entries. For 8 points that is 16: ids 0 .. 7, then 8 ..
    // 14, then the points count.
    std::string xml = "<multipointenvelopeditor segment-color='FFFFFFFF' max-points='" + std::to_string(inMaxPoints) +
                      "' " + inExtra + ">";
    for (int id = 0; id < inParamCount - 1; ++id)
        xml += "<multiple_params param='" + std::to_string(id) + "'/>";
    return xml + "<multiple_params param='EnvelopLastActivePointIndex'/></multipointenvelopeditor>";
}

struct Parameters
{
    // inMaxPoints must be at least 2, because the spread of the points divides by inMaxPoints - 1.
    explicit Parameters(int inMaxPoints, float inCountValue = 1.0f)
    {
        // The description gives the points count by name and not by number, so this lookup has to
        // turn that name into kCountId for the list to be complete.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string& inName, bool&) {
            return inName == "EnvelopLastActivePointIndex" ? kCountId : DeclarativeUI::IViewControlled::kNoParamId;
        };
        for (int i = 0; i < inMaxPoints; ++i)
        {
            auto& point = shared.AddParameter(static_cast<std::uint32_t>(i), "Point" + std::to_string(i));
            point.mIsData = true;
            // With 4 points x becomes 0, 1/3, 2/3 and 1, which a 400 pixel wide editor shows at 0,
            // 133, 266 and 401.
            point.mData = PointBytes(static_cast<float>(i) / static_cast<float>(inMaxPoints - 1), 0.5f);
        }
        // Tension ids continue directly after the point ids, one per gap between neighbours: 4, 5
        // and 6 for 4 points.
        for (int k = 0; k < inMaxPoints - 1; ++k)
            shared.AddParameter(static_cast<std::uint32_t>(inMaxPoints + k), "Tension" + std::to_string(k), 0.5f);
        shared.AddParameter(kCountId, "EnvelopLastActivePointIndex", inCountValue);
        shared.AddParameter(kCursorId, "Play", 0.0f);
    }
    // Hands out the stored bytes themselves, so a test can also change their length. inId must be
    // a registered id, since the lookup result is dereferenced at once.
    std::vector<std::uint8_t>& Data(std::uint32_t inId) { return shared.mTable.FindParameter(inId)->mData; }
    // Returns -1 when nothing was written, a value that no normalised parameter can have.
    float LastWrite(std::uint32_t inId) const
    {
        const auto writes = shared.mTable.GetWritesOf(inId);
        return writes.empty() ? -1.0f : writes.back().mValue;
    }

    // Being in the base struct, it is built before the members of EditorRig and destroyed after
    // them, so the table outlives the editor that uses it.
    testsupport::gui::MinimalShared shared;
};

// A 400 x 264 editor (200 pixels of travel between the half-point margins) beside its three
// read-out labels in a holder.
struct EditorRig : Parameters
{
    explicit EditorRig(int inMaxPoints = 4, float inCountValue = 1.0f)
        : Parameters(inMaxPoints, inCountValue), xml(Description(inMaxPoints, 2 * inMaxPoints,
                                                                  "cursor-param='41' cursor-width='3'"))
    {
        holder.setSize(400, 400);
        // The labels carry the editor's own name plus a suffix and are in the holder before
        // InitAfterBuild runs. Their order here fixes the LabelText indices: 0 for x, 1 for y, 2
        // for the cursor.
        for (const char* suffix : {"_XLabel", "_YLabel", "_CursorLabel"})
        {
            auto* label = new DeclarativeUI::SmartComponent(std::string("env") + suffix);
            holder.AddSmartChild(label);
            labels.push_back(label);
        }
        editor = MultiPointEnvelopEditor::Create(xml.Root(), "env", shared.mShared);
        holder.AddSmartChild(editor);
        // The height is 200 pixels of travel plus a margin of 32 at the top and at the bottom.
        editor->setBounds(0, 0, 400, 264);
        editor->InitAfterBuild();
    }
    std::string LabelText(int inIndex) const { return labels[static_cast<std::size_t>(inIndex)]->GetText(); }

    // Kept as a member so that the parsed description lasts as long as the editor made from its
    // root.
    testsupport::gui::XmlSnippet xml;
    DeclarativeUI::SmartComponent holder{"holder"};
    std::vector<DeclarativeUI::SmartComponent*> labels;
    MultiPointEnvelopEditor* editor = nullptr;
};

TEST(MultiPointEnvelopEditor, CreateSplitsTheParameterListAndRefusesShortOnes)
{
    Parameters parameters(8);
    testsupport::gui::XmlSnippet xml(Description(8, 16));
    std::unique_ptr<MultiPointEnvelopEditor> editor(
        MultiPointEnvelopEditor::Create(xml.Root(), "env", parameters.shared.mShared));
    EXPECT_EQ(editor->GetPointParamIds(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(editor->GetTensionParamIds(), (std::vector<std::uint32_t>{8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(editor->GetPointsCountParamId(), kCountId);
    EXPECT_EQ(editor->GetCursorParamId(), DeclarativeUI::IViewControlled::kNoParamId)
        << "no parameter drives the cursor unless named";
    EXPECT_TRUE(editor->IsBipolar());

    struct Case
    {
        int mMaxPoints;
        int mParamCount;
        const char* mError;
    };
    // The tensions are what remains after the points and the closing count: 9 - 8 - 1 = 0 is
    // refused, 10 - 8 - 1 = 1 is enough. The third case has 2 left over, so it is the number of
    // points that fails there.
    const Case cases[] = {
        {8, 9, "MultiPointEnvelopEditor needs at least 1 segment"},
        {8, 5, "MultiPointEnvelopEditor needs at least 1 segment"}, // fewer ids than points
        {1, 4, "MultiPointEnvelopEditor needs at least 2 points"},
        {8, 10, ""},
    };
    for (const Case& c : cases)
    {
        testsupport::gui::XmlSnippet snippet(Description(c.mMaxPoints, c.mParamCount));
        try
        {
            std::unique_ptr<MultiPointEnvelopEditor> built(
                MultiPointEnvelopEditor::Create(snippet.Root(), "env", parameters.shared.mShared));
            // Reached when Create did not throw, so a row that expects an error fails here.
            EXPECT_STREQ(c.mError, "") << c.mParamCount;
            built->setBounds(0, 0, 400, 264);
            built->InitAfterBuild();
            EXPECT_EQ(built->GetNbPoints(), 8);
            // Id 8 serves segment 0; segment 6, the last of the seven, has no parameter of its
            // own.
            EXPECT_EQ(built->GetSegmentHandle(6)->GetTension(), 0.0f) << "a segment without parameter is straight";
        }
        catch (const std::logic_error& inError)
        {
            EXPECT_EQ(std::string(inError.what()), std::string(c.mError) + " (env: max-points and the parameter list)")
                << c.mMaxPoints << "/" << c.mParamCount;
        }
    }
}

TEST(MultiPointEnvelopEditor, PointsArePlacedFromTheirDataAndWrittenBackOnDrags)
{
    EditorRig rig;
    MultiPointEnvelopEditor& editor = *rig.editor;
    ASSERT_EQ(editor.GetNbPoints(), 4);
    EXPECT_EQ(editor.GetPoint(0)->GetCentre(), juce::Point<int>(0, 132));
    EXPECT_EQ(editor.GetPoint(1)->GetCentre(), juce::Point<int>(133, 132));
    EXPECT_EQ(editor.GetPoint(3)->GetCentre(), juce::Point<int>(401, 132)) << "the last point one pixel outside";
    EXPECT_EQ(editor.GetSegmentHandle(2)->getName(), "MultiPointEnvelopEditorSegment2");

    // A change from outside: 8 bytes move the point, a short or non-finite value keeps it.
    rig.Data(1) = PointBytes(0.25f, 1.0f);
    editor.ParameterChanged(1);
    // x is 0.25 x 400 = 100, and y runs upwards, so the value 1 lands on pixel 0.
    EXPECT_EQ(editor.GetPoint(1)->GetCentre(), juce::Point<int>(100, 0));
    rig.Data(1) = {1, 2, 3, 4};
    editor.ParameterChanged(1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rig.Data(2) = PointBytes(nan, 0.5f);
    editor.ParameterChanged(2);
    EXPECT_EQ(editor.GetPoint(1)->GetCentre(), juce::Point<int>(100, 0));
    // 2/3 x 400 = 266.67 becomes 266: the fraction of a pixel is cut off, not rounded.
    EXPECT_EQ(editor.GetPoint(2)->GetCentre(), juce::Point<int>(266, 132));
    rig.Data(2) = PointBytes(7.0f, -3.0f);
    editor.ParameterChanged(2);
    EXPECT_FLOAT_EQ(editor.GetXValue(2), 1.0f) << "values kept within 0 .. 1";
    EXPECT_FLOAT_EQ(editor.GetYValue(2), 0.0f);

    // Drag point 1 down by 50 pixels: the value goes out as the centre's fractions.
    rig.shared.mTable.ClearRecords();
    DraggablePoint& point = *editor.GetPoint(1);
    // Half of a point's 64 pixels in both directions, so the mouse holds it by its centre and the
    // centre follows the mouse without an offset.
    const juce::Point<float> grip(32.0f, 32.0f);
    point.mouseDown(MakeMouseEvent(point, grip));
    point.mouseDrag(MakeDragEvent(point, grip, grip + juce::Point<float>(0.0f, 50.0f)));
    point.mouseUp(MakeMouseEvent(point, grip + juce::Point<float>(0.0f, 50.0f)));
    const auto& writes = rig.shared.mTable.GetDataWrites();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().mId, 1u);
    EXPECT_FALSE(writes.back().mNotify);
    const juce::Point<int> centre = point.GetCentre();
    const auto written = PointOf(writes.back().mBytes);
    EXPECT_FLOAT_EQ(written.first, static_cast<float>(centre.x) / 400.0f);
    // The bytes come from the whole-pixel centre, while GetYValue below is 0.91 from the mouse
    // position. 0.09 x 264 = 23.76 is no whole pixel, so the two values differ slightly and are
    // checked apart.
    EXPECT_FLOAT_EQ(written.second, 1.0f - static_cast<float>(centre.y) / 264.0f);
    // The drag's y: 1 - (py - 32) / 200, placed again without margin.
    EXPECT_FLOAT_EQ(editor.GetYValue(1), 1.0f - (50.0f - 32.0f) / 200.0f);

    // A double click brings the point to the middle line.
    editor.PointDoubleClicked(&point, 1, MakeMouseEvent(point, grip));
    EXPECT_EQ(point.GetCentre().y, 132);
}

TEST(MultiPointEnvelopEditor, TensionsFollowAndWriteTheirNormalisedValue)
{
    EditorRig rig;
    MultiPointEnvelopEditor& editor = *rig.editor;
    // With 4 points, id 4 is the first tension. The expected 5 fits (2 x 0.75 - 1) x 10, with 0.5
    // as the straight segment.
    rig.shared.mTable.SetValueFromOutside(4, 0.75f);
    EXPECT_FLOAT_EQ(editor.GetSegmentHandle(0)->GetTension(), 5.0f);
    EXPECT_FLOAT_EQ(editor.GetTensionValue(0), 0.75f);
    rig.shared.mTable.ClearRecords();
    editor.SendSegmentTension(0);
    editor.SendSegmentTension(5); // no such segment
    // A single write for two calls shows that the index beyond the 3 segments was ignored.
    ASSERT_EQ(rig.shared.mTable.GetWrites().size(), 1u);
    EXPECT_EQ(rig.shared.mTable.GetWrites()[0].mId, 4u);
    EXPECT_FLOAT_EQ(rig.shared.mTable.GetWrites()[0].mValue, 0.75f);
    EXPECT_FALSE(rig.shared.mTable.GetWrites()[0].mNotify);
}

TEST(MultiPointEnvelopEditor, PointsCountParameterAddsAndRemovesPoints)
{
    // The value stands for the index of the last active point over the highest index, 8: 0.5 x 8 =
    // 4, hence 5 points. SendNbPoints does the reverse, 4 / 8.
    EditorRig rig(9, 0.5f);
    MultiPointEnvelopEditor& editor = *rig.editor;
    EXPECT_EQ(editor.GetNbPoints(), 5);
    editor.SendNbPoints();
    EXPECT_FLOAT_EQ(rig.LastWrite(kCountId), 0.5f);
    rig.shared.mTable.SetValueFromOutside(kCountId, 0.5f);
    EXPECT_EQ(editor.GetNbPoints(), 5);
    rig.shared.mTable.SetValueFromOutside(kCountId, 0.75f);
    EXPECT_EQ(editor.GetNbPoints(), 7) << "two points added before the last";
    // The last point keeps its place at the right edge, because new points go in before it.
    EXPECT_EQ(editor.GetPoint(6)->GetCentre().x, 401);
    rig.shared.mTable.SetValueFromOutside(kCountId, 0.25f);
    EXPECT_EQ(editor.GetNbPoints(), 3);
    // Index 0 would leave one point, so the lower limit of two applies.
    rig.shared.mTable.SetValueFromOutside(kCountId, 0.0f);
    EXPECT_EQ(editor.GetNbPoints(), 2) << "never fewer than the minimum";
}

TEST(MultiPointEnvelopEditor, ReadOutLabelsAndCursorSweep)
{
    EXPECT_EQ(MultiPointEnvelopEditor::TimeText(0.25f), "250 ms");
    EXPECT_EQ(MultiPointEnvelopEditor::TimeText(12.5f), "12.500 s");
    EditorRig rig;
    MultiPointEnvelopEditor& editor = *rig.editor;
    struct Case
    {
        float mX;
        float mY;
        const char* mTime;
        const char* mValue;
    };
    // The 400 pixels span 40 s, so x = 100 reads 10 s and x = 20 reads 2 s, which is still shown
    // in milliseconds. The value is 1 - 2y / 264: y = 66 gives 0.50.
    const Case cases[] = {{100.0f, 0.0f, "Time: 10.000 s", "Value: 1.00"},
                          {20.0f, 264.0f, "Time: 2000 ms", "Value: -1.00"},
                          {0.0f, 66.0f, "Time: 0 ms", "Value: 0.50"}};
    for (const Case& c : cases)
    {
        editor.mouseMove(MakeMouseEvent(editor, {c.mX, c.mY}, juce::ModifierKeys()));
        EXPECT_EQ(rig.LabelText(0), c.mTime);
        EXPECT_EQ(rig.LabelText(1), c.mValue);
    }

    // The real parameter 0 is a point: it never drives the cursor.
    rig.Data(0) = PointBytes(0.0f, 1.0f);
    editor.ParameterChanged(0);
    // -1 is the position of a cursor that is not shown.
    EXPECT_FLOAT_EQ(editor.GetCursorX(), -1.0f);
    rig.shared.mTable.SetValueFromOutside(kCursorId, 1.0f);
    EXPECT_FLOAT_EQ(editor.GetCursorX(), 0.0f);
    EXPECT_TRUE(editor.isTimerRunning());
    // The ticks are called by hand, so the result does not depend on real time. 20 ticks of 50 ms
    // are 1 s, and at 0.1 s per pixel that is 10 pixels.
    for (int tick = 0; tick < 20; ++tick)
        editor.timerCallback();
    EXPECT_FLOAT_EQ(editor.GetCursorX(), 10.0f) << "half a pixel per 50 ms tick over 400 pixels";
    EXPECT_EQ(rig.LabelText(2), "Cursor: 1000 ms");

    editor.setOpaque(false);
    editor.SetCursorColour(juce::Colours::red);
    const juce::Image image = testsupport::gui::RenderComponent(editor);
    // Row 250 is far below the envelope's line here, so the cursor's own colour is what gets read.
    // Its columns are 10 .. 12.
    EXPECT_EQ(testsupport::gui::PixelAt(image, 11, 250), juce::Colours::red) << "3 pixels wide from x = 10";
    EXPECT_NE(testsupport::gui::PixelAt(image, 14, 250), juce::Colours::red);

    rig.shared.mTable.SetValueFromOutside(kCursorId, 0.0f);
    EXPECT_FLOAT_EQ(editor.GetCursorX(), -1.0f);
    EXPECT_FALSE(editor.isTimerRunning());
}

TEST(MultiPointEnvelopEditor, RandomDataInEveryPointParameterIsSurvived)
{
    EditorRig rig(6);
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random(65);
    for (int round = 0; round < 200; ++round)
    {
        for (std::uint32_t id = 0; id < 6; ++id)
        {
            std::vector<std::uint8_t>& data = rig.Data(id);
            // About one size in 17 is the 8 bytes a point accepts, some 70 of the 1200 draws.
            // Those can still hold NaN, infinite or huge floats, while the other sizes test the
            // length check.
            data.resize(std::uniform_int_distribution<std::size_t>(0, 16)(random));
            for (std::uint8_t& byte : data)
                byte = static_cast<std::uint8_t>(random());
            rig.editor->ParameterChanged(id);
        }
        // Reaches below 0 and above 1 on purpose, so the points count has to be limited as well.
        rig.shared.mTable.SetValueFromOutside(kCountId, std::uniform_real_distribution<float>(-1.0f, 2.0f)(random));
        if (round % 20 == 0)
        {
            rig.editor->RebuildPoints(false);
            (void)testsupport::gui::RenderComponent(*rig.editor);
        }
        for (int i = 0; i < rig.editor->GetNbPoints(); ++i)
        {
            // A NaN fails both comparisons, so they also show that no such value was taken over.
            EXPECT_GE(rig.editor->GetXValue(i), 0.0f);
            EXPECT_LE(rig.editor->GetYValue(i), 1.0f);
        }
    }
}

} // namespace

} // namespace MultiPointEnvelopEditor_test
} // namespace
