/*
 * Exercises a note curve editor that keeps its curve in two data parameters: a record of points
 * and tensions, and the same curve sampled at 128 notes. PexaRig builds the editor; tests then
 * edit it with mouse events and decode the last bytes written for each parameter, or load bytes
 * and look at the points that result. Edits write both parameters, while loads write none. The
 * note parameters only light up activity bars, which fade as the timer ticks.
 */
#include "jucecorvanelib/src/widgets/curves/older_products/PexaNoteCurveEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeCurve.h"
#include "jucecorvanelib/src/widgets/curves/NoteCurveEditor.h"
#include "tests/support/gui/ClippedPaint.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {
namespace PexaNoteCurveEditor_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;

constexpr std::uint32_t kDataId = 128;
constexpr std::uint32_t kCurveId = 129;

// inCount is given apart from the lists so that a test can build a record whose count contradicts
// its slots. The lists are copied without a length check and must fit 32 x, 32 y and 31 tension
// slots; slots not named keep the record's defaults.
SNoteCurveData Record(std::uint32_t inCount, std::vector<float> inX, std::vector<float> inY,
                      std::vector<float> inTensions = {})
{
    SNoteCurveData record;
    record.mCount = static_cast<std::int32_t>(inCount);
    std::copy(inX.begin(), inX.end(), record.mX);
    std::copy(inY.begin(), inY.end(), record.mY);
    std::copy(inTensions.begin(), inTensions.end(), record.mTensions);
    return record;
}

std::vector<std::uint8_t> Bytes(const SNoteCurveData& inRecord)
{
    std::vector<std::uint8_t> bytes(sizeof(inRecord));
    std::memcpy(bytes.data(), &inRecord, sizeof(inRecord));
    return bytes;
}

// Copies the bytes into a T instead of casting the pointer, which keeps clear of the aliasing
// rules. T must be trivially copyable.
template <typename T>
T Read(const std::vector<std::uint8_t>& inBytes)
{
    T value;
    EXPECT_EQ(inBytes.size(), sizeof(T));
    std::memcpy(&value, inBytes.data(), sizeof(T));
    return value;
}
using NoteCurve = std::array<float, 128>;

// 128 note parameters, the stored curve (128) and the sampled one (129) in a 508 x 200 editor:
// note k at x = 4k, 60-pixel points, 20 x 31 handles.
struct PexaRig
{
    // 130 ids are the 128 notes and the two data parameters. Another number changes only the XML
    // list, since the table is given the same 130 parameters either way.
    explicit PexaRig(int inIds = 130)
    {
        // Answers no id for any name, so the numeric param attributes alone tie the editor to its
        // parameters.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DeclarativeUI::IViewControlled::kNoParamId;
        };
        for (std::uint32_t id = 0; id < 128; ++id)
            shared.AddParameter(id, "Note" + std::to_string(id));
        shared.AddParameter(kDataId, "Curve").mIsData = true;
        shared.AddParameter(kCurveId, "Notes").mIsData = true;
        std::string xml = "<pexa_notecurveeditor bg-color='FF00FF00' fg-color='FF0000FF'>";
        for (int id = 0; id < inIds; ++id)
            xml += "<multiple_params param='" + std::to_string(id) + "'/>";
        snippet = std::make_unique<testsupport::gui::XmlSnippet>(xml + "</pexa_notecurveeditor>");
        editor.reset(PexaNoteCurveEditor::Create(snippet->Root(), "pexa", shared.mShared));
        // 508 = 4 * 127, which puts note 127 exactly on the right edge.
        editor->setBounds(0, 0, 508, 200);
        editor->InitAfterBuild();
    }
    juce::Point<int> Centre(std::size_t inIndex) const
    {
        // 30 is half a point at height 200. After a resize the point size differs and this is no
        // longer the centre.
        return editor->GetPoint(inIndex)->getPosition() + juce::Point<int>(30, 30);
    }
    // Searches from the newest write back and gives null when the id was never written. The result
    // points into the table's list, so read it before the next edit.
    const InMemoryParameterTable::SDataWrite* LastWrite(std::uint32_t inId) const
    {
        const auto& writes = shared.mTable.GetDataWrites();
        for (auto it = writes.rbegin(); it != writes.rend(); ++it)
            if (it->mId == inId)
                return &*it;
        return nullptr;
    }
    // This and Sampled dereference the result of LastWrite, so an edit or an explicit send has to
    // come first.
    SNoteCurveData StoredRecord() const { return Read<SNoteCurveData>(LastWrite(kDataId)->mBytes); }
    NoteCurve Sampled() const { return Read<NoteCurve>(LastWrite(kCurveId)->mBytes); }
    // Puts the bytes straight into the parameter and notifies the editor by hand, so the load
    // itself leaves no entry in the list of writes.
    void Load(const std::vector<std::uint8_t>& inBytes)
    {
        shared.mTable.FindParameter(kDataId)->mData = inBytes;
        editor->ParameterChanged(kDataId);
    }

    // Members are destroyed in reverse order, so the editor goes before the snippet and the shared
    // state it was created from.
    testsupport::gui::MinimalShared shared;
    std::unique_ptr<testsupport::gui::XmlSnippet> snippet;
    std::unique_ptr<PexaNoteCurveEditor> editor;
};

TEST(PexaNoteCurveEditor, ParameterListsAndColoursAreRequired)
{
    // One id too few and one too many: the list has to hold exactly 130.
    for (const int ids : {129, 131})
        EXPECT_THROW(PexaRig rig(ids), Corvane::CException) << ids;
    testsupport::gui::MinimalShared shared;
    // Both fg-color and the parameters are absent, and the expected text shows that the colour is
    // reported first.
    testsupport::gui::XmlSnippet snippet("<pexa_notecurveeditor bg-color='FF00FF00'/>");
    try
    {
        // Create hands over ownership; the delete frees the editor should no exception come.
        delete PexaNoteCurveEditor::Create(snippet.Root(), "pexa", shared.mShared);
        ADD_FAILURE();
    }
    catch (const Corvane::CException& inError)
    {
        EXPECT_NE(std::string(inError.what()).find("Attribute color empty"), std::string::npos) << inError.what();
    }
}

TEST(PexaNoteCurveEditor, AFreshEditorShowsAStraightLineAndWritesNothing)
{
    PexaRig rig;
    PexaNoteCurveEditor& editor = *rig.editor;
    ASSERT_EQ(editor.GetNbPoints(), 2u);
    ASSERT_EQ(editor.GetNbSegments(), 1u);
    EXPECT_EQ(rig.Centre(0), juce::Point<int>(0, 100));
    EXPECT_EQ(rig.Centre(1), juce::Point<int>(508, 100));
    EXPECT_EQ(editor.GetPoint(0)->getName(), "Note Curve Editor Point 0");
    EXPECT_EQ(editor.GetSegment(0)->getName(), "Note Curve Editor Segment 0");
    // The 20 x 31 handle is centred on the middle of the line at (254, 100): 254 - 10 = 244 and
    // 100 - 15 = 85.
    EXPECT_EQ(editor.GetSegment(0)->getBounds(), juce::Rectangle<int>(244, 85, 20, 31));
    EXPECT_TRUE(rig.shared.mTable.GetDataWrites().empty());
}

TEST(PexaNoteCurveEditor, ClicksAddPointsUpTo32AndEveryEditWritesBothParameters)
{
    PexaRig rig;
    PexaNoteCurveEditor& editor = *rig.editor;
    editor.GetSegment(0)->SetTension(2.0f);
    editor.mouseDown(MakeMouseEvent(editor, {254.0f, 50.0f}));
    ASSERT_EQ(editor.GetNbPoints(), 3u);
    EXPECT_EQ(rig.Centre(1), juce::Point<int>(254, 50));
    EXPECT_FLOAT_EQ(editor.GetSegment(0)->GetTension(), 2.0f) << "the left segment keeps its tension";
    EXPECT_FLOAT_EQ(editor.GetSegment(1)->GetTension(), 0.0f) << "the new one is straight";
    const SNoteCurveData stored = rig.StoredRecord();
    EXPECT_EQ(stored.mCount, 3);
    EXPECT_FLOAT_EQ(stored.mX[1], 0.5f);
    // The record stores y downwards from the top, 50 / 200 = 0.25, whereas the sampled notes hold
    // the height, 1 - y / 200.
    EXPECT_FLOAT_EQ(stored.mY[1], 0.25f);
    EXPECT_FLOAT_EQ(stored.mTensions[0], 2.0f);
    EXPECT_FLOAT_EQ(stored.mX[3], 0.0f) << "slots past the points hold 0";
    const NoteCurve sampled = rig.Sampled();
    EXPECT_FLOAT_EQ(sampled[0], 0.5f);
    EXPECT_FLOAT_EQ(sampled[127], 0.5f) << "note 127 at x = width takes the last point";
    // Note 96 (x 384) on the straight segment from (254, 50) to (508, 100).
    EXPECT_NEAR(sampled[96], 1.0f - (50.0f + 50.0f * 130.0f / 254.0f) / 200.0f, 1e-5f);
    // Note 32 is at x 128 of a segment 254 wide that runs from y 100 to 50. With tension 2 the
    // share covered is expm1(1.008) / expm1(2) = 0.272, so y is about 86.4 and the sample 0.568; a
    // straight line would pass through y 74.8.
    const float t = 2.0f;
    const float y32 = 100.0f + static_cast<float>(-50.0 / std::expm1(2.0)) * static_cast<float>(std::expm1(128.0 * t / 254.0));
    EXPECT_NEAR(sampled[32], 1.0f - y32 / 200.0f, 1e-5f) << "the bent segment";

    // 37 clicks between x 38 and 398, of which 29 fit beside the three points already there. They
    // go straight to the editor's mouseDown, so no existing point can catch them.
    for (int i = 3; i < 40; ++i)
        editor.mouseDown(MakeMouseEvent(editor, {static_cast<float>(8 + i * 10), 150.0f}));
    EXPECT_EQ(editor.GetNbPoints(), 32u);
    EXPECT_EQ(editor.GetNbSegments(), 31u);
    // Taken before the refused click to show that even this one sends the record and the samples
    // once more.
    const std::size_t writes = rig.shared.mTable.GetDataWrites().size();
    editor.mouseDown(MakeMouseEvent(editor, {300.0f, 20.0f}));
    EXPECT_EQ(editor.GetNbPoints(), 32u) << "a 33rd point is refused";
    EXPECT_EQ(rig.shared.mTable.GetDataWrites().size(), writes + 2) << "both parameters are still written";
}

TEST(PexaNoteCurveEditor, RightClicksRemoveOnlyInteriorPoints)
{
    PexaRig rig;
    PexaNoteCurveEditor& editor = *rig.editor;
    editor.mouseDown(MakeMouseEvent(editor, {254.0f, 50.0f}));
    editor.GetSegment(0)->SetTension(3.0f);
    const auto right = juce::ModifierKeys::rightButtonModifier;
    // Points 0 and 2 are the ends of the three-point curve, which must always remain.
    for (const std::size_t end : {std::size_t{0}, std::size_t{2}})
    {
        PexaNoteCurveEditor::DraggablePoint& point = *editor.GetPoint(end);
        point.mouseDown(MakeMouseEvent(point, {30.0f, 30.0f}, right));
        EXPECT_EQ(editor.GetNbPoints(), 3u) << end;
    }
    juce::Component::SafePointer<juce::Component> alive(editor.GetPoint(1));
    // The removed point takes the segment to its right with it, and its mouseDown deletes it,
    // hence the SafePointer.
    editor.GetPoint(1)->mouseDown(MakeMouseEvent(*editor.GetPoint(1), {30.0f, 30.0f}, right));
    EXPECT_EQ(alive.getComponent(), nullptr);
    ASSERT_EQ(editor.GetNbPoints(), 2u);
    ASSERT_EQ(editor.GetNbSegments(), 1u);
    EXPECT_FLOAT_EQ(editor.GetSegment(0)->GetTension(), 3.0f) << "the left segment now reaches the last point";
    EXPECT_EQ(rig.StoredRecord().mCount, 2);
}

TEST(PexaNoteCurveEditor, DragsKeepTheEndsAtTheEdgesAndPointsBetweenTheirNeighbours)
{
    PexaRig rig;
    PexaNoteCurveEditor& editor = *rig.editor;
    editor.mouseDown(MakeMouseEvent(editor, {254.0f, 50.0f}));
    // Looks the point up again on each call, presses at the centre of its 60 pixels and moves by
    // inBy. No mouseUp follows, so the values checked below are written during the drag.
    const auto drag = [&](std::size_t inIndex, juce::Point<float> inBy) {
        PexaNoteCurveEditor::DraggablePoint& point = *editor.GetPoint(inIndex);
        point.mouseDown(MakeMouseEvent(point, {30.0f, 30.0f}));
        point.mouseDrag(MakeDragEvent(point, {30.0f, 30.0f}, juce::Point<float>(30.0f, 30.0f) + inBy));
    };
    // The sideways 200 is dropped, and 100 - 300 = -200 is held at centre y 0.
    drag(0, {200.0f, -300.0f});
    EXPECT_EQ(rig.Centre(0), juce::Point<int>(0, 0)) << "vertical only, its centre not above the top";
    drag(2, {-200.0f, 300.0f});
    EXPECT_EQ(rig.Centre(2), juce::Point<int>(508, 200));
    // Neighbours may end up at the same x but never swap places, which keeps the x values in
    // ascending order.
    drag(1, {-400.0f, 0.0f});
    EXPECT_EQ(editor.GetPoint(1)->getX(), editor.GetPoint(0)->getX()) << "stops at the left neighbour's edge";
    drag(1, {1000.0f, 0.0f});
    EXPECT_EQ(editor.GetPoint(1)->getX(), editor.GetPoint(2)->getX());
    EXPECT_FLOAT_EQ(rig.StoredRecord().mY[0], 0.0f);
}

TEST(PexaNoteCurveEditor, HandleDragsBendTheSegmentWithinTheRange)
{
    PexaRig rig;
    PexaNoteCurveEditor& editor = *rig.editor;
    PexaNoteCurveEditor::DraggablePoint& last = *editor.GetPoint(1);
    last.mouseDown(MakeMouseEvent(last, {30.0f, 30.0f}));
    last.mouseDrag(MakeDragEvent(last, {30.0f, 30.0f}, {30.0f, -70.0f})); // centre to (508, 0)
    PexaNoteCurveEditor::BendableSegment& handle = *editor.GetSegment(0);
    EXPECT_EQ(handle.getY() + 15, 50) << "a straight segment's handle sits half way";
    struct Case
    {
        int mBy;
        float mTension;
    };
    // Centre 50 → 20: the fraction of the way from the first point (100) is 0.8 → t = 2 ln 0.25.
    const Case cases[] = {{-30, static_cast<float>(2.0 * std::log(0.25))},
                          {-1000, EnvelopeCurve::kBendRange.mSecond},
                          {1000, EnvelopeCurve::kBendRange.mFirst}};
    for (const Case& c : cases)
    {
        const int top = handle.getY();
        handle.mouseDown(MakeMouseEvent(handle, {5.0f, 5.0f}));
        handle.mouseDrag(MakeDragEvent(handle, {5.0f, 5.0f}, {5.0f, 5.0f + static_cast<float>(c.mBy)}));
        EXPECT_FLOAT_EQ(handle.GetTension(), c.mTension) << c.mBy;
        EXPECT_FLOAT_EQ(rig.StoredRecord().mTensions[0], c.mTension) << c.mBy;
        // Back where it was: the way it went gives the tension it had.
        editor.GetSegment(0)->SetTension(0.0f);
        handle.setTopLeftPosition(handle.getX(), top);
    }
    // A handle placed from a stored tension reads it back.
    for (const float tension : {-4.0f, -1.0f, 0.5f, 3.0f})
    {
        rig.Load(Bytes(Record(2, {0.0f, 1.0f}, {0.5f, 0.0f}, {tension})));
        PexaNoteCurveEditor::BendableSegment& placed = *editor.GetSegment(0);
        // Moving the handle to where it already is works the tension out again from a whole pixel,
        // which is why the result may differ by up to 0.15.
        editor.MoveSegmentHandle(0, placed.getY());
        EXPECT_NEAR(placed.GetTension(), tension, 0.15f) << "within a pixel's step: " << tension;
    }
}

TEST(PexaNoteCurveEditor, StoredRecordsAreReadOrRefused)
{
    PexaRig rig;
    PexaNoteCurveEditor& editor = *rig.editor;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* mWhat;
        std::vector<std::uint8_t> mBytes;
        std::size_t mPoints;
        bool mCorrupted;
    };
    // A good record is 384 bytes long, has a count of 2 .. 32, holds only finite numbers and has
    // as many filled slots as it counts. A slot with x and y both 0 is empty and is skipped
    // wherever it stands. A record with no filled slot at all is accepted as a curve without
    // points, although its count says 2.
    const Case cases[] = {
        {"three points", Bytes(Record(3, {0.0f, 0.5f, 1.0f}, {0.5f, 0.25f, 1.0f}, {1.0f, -2.0f})), 3, false},
        {"a (0, 0) slot is empty", Bytes(Record(2, {0.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 1.0f}, {1.0f, 0.0f})), 2, false},
        {"one point", Bytes(Record(1, {0.0f}, {0.5f})), 2, true},
        {"four slots for three", Bytes(Record(3, {0.0f, 0.2f, 0.4f, 1.0f}, {0.5f, 0.5f, 0.5f, 0.5f})), 2, true},
        {"more than 32", Bytes(Record(33, {0.0f, 1.0f}, {0.5f, 0.5f})), 2, true},
        {"not a number", Bytes(Record(2, {0.0f, nan}, {0.5f, 0.5f})), 2, true},
        {"short", std::vector<std::uint8_t>(100, 1), 2, true},
        {"long", std::vector<std::uint8_t>(512, 1), 2, true},
        {"no point", Bytes(Record(2, {}, {})), 0, false},
    };
    for (const Case& c : cases)
    {
        testsupport::gui::ScopedGuiLog log;
        // Earlier writes are dropped so that a later one can only come from this load.
        rig.shared.mTable.ClearRecords();
        rig.Load(c.mBytes);
        EXPECT_EQ(editor.GetNbPoints(), c.mPoints) << c.mWhat;
        EXPECT_EQ(log.Contains("[ ConsumeGuiData ] Note curve editor : corrupted preset data"), c.mCorrupted)
            << c.mWhat << log.Text();
        EXPECT_TRUE(rig.shared.mTable.GetDataWrites().empty()) << "a load writes nothing: " << c.mWhat;
        if (c.mCorrupted)
        {
            EXPECT_EQ(rig.Centre(0), juce::Point<int>(0, 100)) << "the default curve: " << c.mWhat;
        }
    }
    // Without points nothing is sampled.
    editor.SendNoteCurve();
    EXPECT_EQ(rig.LastWrite(kCurveId), nullptr);

    rig.Load(Bytes(Record(3, {0.0f, 0.5f, 1.0f}, {0.5f, 0.25f, 1.0f}, {1.0f, -2.0f})));
    EXPECT_EQ(rig.Centre(1), juce::Point<int>(254, 50));
    EXPECT_FLOAT_EQ(editor.GetSegment(1)->GetTension(), -2.0f);
    // The load wrote nothing, so the record has to be sent before it can be read back.
    editor.SendGuiData();
    const SNoteCurveData stored = rig.StoredRecord();
    // 384 bytes are the whole record: a 4-byte count, 32 x, 32 y and 31 tensions of 4 bytes each.
    // The comparison therefore covers the unused slots as well.
    EXPECT_EQ(std::memcmp(&stored, Bytes(Record(3, {0.0f, 0.5f, 1.0f}, {0.5f, 0.25f, 1.0f}, {1.0f, -2.0f})).data(), 384), 0)
        << "the record read is the record written";
}

// The curve is smoothed and its glow stroked only where a paint shows them, with the same pixels
// there as a paint of the whole editor.
TEST(PexaNoteCurveEditor, AClippedPaintShowsWhatTheWholeOneShowsThere)
{
    PexaRig rig;
    // Strong bends of both signs, with inner points near x 152 and 279.
    const auto bytes = Bytes(Record(4, {0.0f, 0.3f, 0.55f, 1.0f}, {0.9f, 0.1f, 0.7f, 0.2f}, {4.0f, -6.0f, 2.5f}));
    ASSERT_TRUE(rig.editor->ConsumeGuiData(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    rig.editor->setOpaque(false);
    // The clips take in the left edge, both inner points and the bottom-right corner, so segments
    // are cut through as well as joined inside a clip.
    for (const juce::Rectangle<int>& clip : {juce::Rectangle<int>(0, 0, 60, 200), juce::Rectangle<int>(140, 30, 90, 120),
                                             juce::Rectangle<int>(270, 0, 40, 200), juce::Rectangle<int>(430, 120, 78, 80)})
        EXPECT_EQ(testsupport::gui::ClippedPaintDifferences(*rig.editor, clip), 0) << clip.toString();
}

TEST(PexaNoteCurveEditor, NotesLeftOfTheFirstPointTakeItsHeight)
{
    PexaRig rig;
    rig.Load(Bytes(Record(2, {0.5f, 1.0f}, {0.25f, 0.75f})));
    // A loaded first point keeps its own x, here 0.5 * 508 = 254; a load does not pull it to the
    // left edge.
    ASSERT_EQ(rig.Centre(0).x, 254);
    rig.editor->SendNoteCurve();
    const NoteCurve sampled = rig.Sampled();
    // Notes 0 .. 62 lie at x 0 .. 248, left of the first point. Stored y 0.25 from the top becomes
    // the height 0.75.
    for (int k = 0; k < 63; ++k)
        ASSERT_FLOAT_EQ(sampled[static_cast<std::size_t>(k)], 0.75f) << k;
    EXPECT_FLOAT_EQ(sampled[127], 0.25f);
}

TEST(PexaNoteCurveEditor, ResizesScaleThePointsAndHandles)
{
    PexaRig rig;
    PexaNoteCurveEditor& editor = *rig.editor;
    editor.setBounds(0, 0, 508, 300);
    // Sizes grow with the height alone: 60 * 1.5 = 90 and 20 * 1.5 = 30. The handle's 31 * 1.5 =
    // 46.5 is cut to 46, and at height 250 its 38.75 becomes 38.
    EXPECT_EQ(editor.GetPointSize(), 90);
    EXPECT_EQ(editor.GetHandleWidth(), 30);
    EXPECT_EQ(editor.GetHandleHeight(), 46);
    EXPECT_EQ(editor.GetSegment(0)->getWidth(), 30);
    // Its centre moves to (508, 150), so the corner is 45 less on both axes.
    EXPECT_EQ(rig.editor->GetPoint(1)->getBounds(), juce::Rectangle<int>(508 - 45, 105, 90, 90));
    editor.setBounds(0, 0, 508, 200);
    editor.setBounds(0, 0, 508, 250);
    EXPECT_EQ(editor.GetPointSize(), 76) << "75 made even";
    EXPECT_EQ(editor.GetHandleWidth(), 25);
    EXPECT_EQ(editor.GetHandleHeight(), 38);
}

TEST(PexaNoteCurveEditor, NoteActivityFadesInTwentyTicks)
{
    PexaRig rig;
    PexaNoteCurveEditor& editor = *rig.editor;
    editor.setOpaque(false);
    rig.shared.mTable.SetValueFromOutside(30, 0.5f);
    EXPECT_EQ(editor.GetNoteLevel(30), 20);
    EXPECT_EQ(editor.GetNoteHeight(30), 0) << "the integer part of 0.5";
    EXPECT_TRUE(editor.isTimerRunning());
    rig.shared.mTable.SetValueFromOutside(31, 1.0f);
    EXPECT_EQ(editor.GetNoteHeight(31), 200);
    // Points and handle are hidden so that only the note bars reach the pixels read below.
    for (int i = 0; i < 2; ++i)
        editor.GetPoint(static_cast<std::size_t>(i))->setVisible(false);
    editor.GetSegment(0)->setVisible(false);
    // Note 31's bar at x = 124 is solid from the top down; at 60 its column fades upwards.
    juce::Image image = testsupport::gui::RenderComponent(editor);
    EXPECT_EQ(testsupport::gui::PixelAt(image, 124, 20).getAlpha(), 255);
    EXPECT_EQ(testsupport::gui::PixelAt(image, 124, 20).getGreen(), 255);
    // Note 30 has height 0 but is still lit, so its column at x 120 is strongest at the bottom and
    // weakens towards the top.
    EXPECT_GT(testsupport::gui::PixelAt(image, 120, 190).getAlpha(), 200);
    EXPECT_GT(testsupport::gui::PixelAt(image, 120, 190).getAlpha(), testsupport::gui::PixelAt(image, 120, 150).getAlpha());
    EXPECT_GT(testsupport::gui::PixelAt(image, 120, 150).getAlpha(), testsupport::gui::PixelAt(image, 120, 10).getAlpha());
    for (int tick = 0; tick < 10; ++tick)
        editor.timerCallback();
    // Ten ticks have brought both notes down to 10. Only note 31 goes back to 20, so after 19 more
    // ticks note 30 is at 0 and note 31 at 1.
    rig.shared.mTable.SetValueFromOutside(31, 0.9f);
    EXPECT_EQ(editor.GetNoteLevel(31), 20) << "a new strike restarts it";
    for (int tick = 0; tick < 19; ++tick)
        editor.timerCallback();
    EXPECT_EQ(editor.GetNoteLevel(30), 0);
    EXPECT_EQ(editor.GetNoteLevel(31), 1);
    EXPECT_TRUE(editor.isTimerRunning());
    // The timer runs as long as a note is lit, so it stops with the last level of note 31.
    editor.timerCallback();
    EXPECT_FALSE(editor.isTimerRunning());
}

TEST(PexaNoteCurveEditor, RandomRecordsAndValuesAreSurvived)
{
    PexaRig rig;
    std::mt19937 random(121);
    for (int round = 0; round < 300; ++round)
    {
        // About a third of the buffers get a random length of 0 .. 599, which mostly fails the
        // size check; the others have the full 384 bytes so that their contents are looked at.
        std::vector<std::uint8_t> bytes(random() % 3 == 0 ? random() % 600 : 384);
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        // Purely random bytes seldom make a plausible count, so half of the full-length buffers
        // become structured records: counts 0 .. 33, one past the limit, with coordinates outside
        // 0 .. 1 and huge tensions.
        if (bytes.size() == 384 && random() % 2 == 0)
        {
            SNoteCurveData record;
            record.mCount = static_cast<std::int32_t>(random() % 34);
            for (int k = 0; k < 32; ++k)
            {
                record.mX[k] = std::uniform_real_distribution<float>(-1.0f, 2.0f)(random);
                record.mY[k] = std::uniform_real_distribution<float>(-1.0f, 2.0f)(random);
            }
            for (int k = 0; k < 31; ++k)
                record.mTensions[k] = std::uniform_real_distribution<float>(-1e6f, 1e6f)(random);
            bytes = Bytes(record);
        }
        rig.Load(bytes);
        rig.shared.mTable.SetValueFromOutside(static_cast<std::uint32_t>(random() % 128),
                                              std::uniform_real_distribution<float>(-2.0f, 2.0f)(random));
        if (round % 20 == 0)
        {
            // The width is at least 1 while the height may be 0. Sampling and painting follow at
            // once, so both also run at sizes where a point or handle shrinks to nothing.
            rig.editor->setBounds(0, 0, 1 + static_cast<int>(random() % 900), static_cast<int>(random() % 500));
            rig.editor->SendNoteCurve();
            (void)testsupport::gui::RenderComponent(*rig.editor);
        }
        ASSERT_LE(rig.editor->GetNbPoints(), 32u);
    }
}

} // namespace

} // namespace PexaNoteCurveEditor_test
} // namespace
