/*
 * Tests a note curve editor whose parameters are 128 notes, one byte record holding the curve and
 * one table of 128 sampled floats. The rig stores a record, builds the editor from XML and
 * initialises it; tests then replace the record, drag points or trigger notes. An edit is expected
 * to send the whole record back and, unless sending is switched off, a new table sampled from the
 * placed points. The record measures y downwards between the margins, whereas the table measures
 * it upwards over the full height, so the expected numbers use two different formulas.
 */
#include "jucecorvanelib/src/widgets/curves/NoteCurveEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeCurve.h"
#include "tests/support/gui/ClippedPaint.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
namespace NoteCurveEditor_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;

// The notes occupy ids 0 .. 127, so these two directly follow them. NoteRig lists its ids in
// ascending order, which makes an id equal to its position in the parameter list.
constexpr std::uint32_t kDataId = 128;
constexpr std::uint32_t kTableId = 129;

// Copies the whole struct, including the array entries beyond mCount, so comparing two results
// also compares the unused part.
std::vector<std::uint8_t> Bytes(const SNoteCurveData& inRecord)
{
    std::vector<std::uint8_t> bytes(sizeof(inRecord));
    std::memcpy(bytes.data(), &inRecord, sizeof(inRecord));
    return bytes;
}

// The length of inX sets the count. inY needs the same length and inTensions one entry less, and
// none may exceed the record's arrays, as the copies do not check their room. Entries that are not
// copied keep the record's defaults.
SNoteCurveData Curve(std::vector<float> inX, std::vector<float> inY, std::vector<float> inTensions)
{
    SNoteCurveData record;
    record.mCount = static_cast<std::int32_t>(inX.size());
    std::copy(inX.begin(), inX.end(), record.mX);
    std::copy(inY.begin(), inY.end(), record.mY);
    std::copy(inTensions.begin(), inTensions.end(), record.mTensions);
    return record;
}

std::vector<float> Table(const std::vector<std::uint8_t>& inBytes)
{
    // Counts whole floats: 512 bytes give 128 values, one per note.
    std::vector<float> table(inBytes.size() / sizeof(float));
    std::memcpy(table.data(), inBytes.data(), table.size() * sizeof(float));
    return table;
}

// 128 note parameters (ids 0 .. 127), the curve (128) and the processor table (129), in a
// 508 x 264 editor: note k at x = 4k, 200 pixels of travel between the margins.
struct NoteRig
{
    // inIds sets how many parameters the description lists, while the table registers the full 130
    // regardless. 130 includes the processor table, 129 leaves it out. A refused description
    // throws out of this constructor, so tests catch around the construction.
    explicit NoteRig(const SNoteCurveData& inRecord, const std::string& inAttributes = "", int inIds = 130,
                     const std::string& inMaxPoints = "8")
    {
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DeclarativeUI::IViewControlled::kNoParamId;
        };
        for (std::uint32_t id = 0; id < 128; ++id)
            shared.AddParameter(id, "Note" + std::to_string(id));
        // The record must be stored before the editor is built: the tests find its points in place
        // without calling ParameterChanged first.
        auto& data = shared.AddParameter(kDataId, "Curve");
        data.mIsData = true;
        data.mData = Bytes(inRecord);
        shared.AddParameter(kTableId, "Table").mIsData = true;
        std::string xml =
            "<notecurveeditor segment-color='FF00FF00' max-points='" + inMaxPoints + "' " + inAttributes + ">";
        for (int id = 0; id < inIds; ++id)
            xml += "<multiple_params param='" + std::to_string(id) + "'/>";
        snippet = std::make_unique<testsupport::gui::XmlSnippet>(xml + "</notecurveeditor>");
        editor.reset(NoteCurveEditor::Create(snippet->Root(), "notes", shared.mShared));
        // 508 = 127 x 4 puts each note on a whole pixel, and the bounds are set first because the
        // points are placed in them.
        editor->setBounds(0, 0, 508, 264);
        editor->InitAfterBuild();
    }
    std::vector<std::uint8_t>& Data(std::uint32_t inId) { return shared.mTable.FindParameter(inId)->mData; }
    // Searches from the newest write backwards and returns null if inId was never written. The
    // pointer refers to an entry of the recorded list, so it is fetched again after a further
    // edit.
    const Corvane::JuceCorvaneLib::DeclarativeUI::InMemoryParameterTable::SDataWrite* LastDataWrite(std::uint32_t inId)
    {
        const auto& writes = shared.mTable.GetDataWrites();
        for (auto it = writes.rbegin(); it != writes.rend(); ++it)
            if (it->mId == inId)
                return &*it;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the editor goes first, before the description and
    // the shared table it was created with.
    testsupport::gui::MinimalShared shared;
    std::unique_ptr<testsupport::gui::XmlSnippet> snippet;
    std::unique_ptr<NoteCurveEditor> editor;
};

const SNoteCurveData kThreePoints = Curve({0.0f, 0.5f, 1.0f}, {0.25f, 0.75f, 0.5f}, {0.5f, 0.8f});

TEST(NoteCurveEditor, EditsWriteTheWholeRecordAndTheSampledTable)
{
    NoteRig rig(kThreePoints);
    NoteCurveEditor& editor = *rig.editor;
    ASSERT_EQ(editor.GetNbPoints(), 3);
    // y 0 at the top line: (254, 200 x 0.75 + 32).
    EXPECT_EQ(editor.GetPoint(1)->GetCentre(), juce::Point<int>(254, 182));
    // x is 508 + 1 and y is 200 x 0.5 + 32.
    EXPECT_EQ(editor.GetPoint(2)->GetCentre(), juce::Point<int>(509, 132)) << "last point one pixel outside";
    EXPECT_EQ(editor.NoteX(127), 508);

    DraggablePoint& point = *editor.GetPoint(1);
    const juce::Point<float> grip(32.0f, 32.0f);
    point.mouseDown(MakeMouseEvent(point, grip));
    // Moves the centre from (254, 182) to (200, 82).
    point.mouseDrag(MakeDragEvent(point, grip, grip + juce::Point<float>(-54.0f, -100.0f)));
    point.mouseUp(MakeMouseEvent(point, grip));
    const auto* write = rig.LastDataWrite(kDataId);
    ASSERT_NE(write, nullptr);
    EXPECT_FALSE(write->mNotify);
    // The expected record is written out by hand: the dragged point is x 200 / 508 and y 0.25. The
    // last x is 1, although that point is drawn one pixel further right.
    SNoteCurveData expected;
    expected.mCount = 3;
    expected.mX[1] = 200.0f / 508.0f;
    expected.mX[2] = 1.0f;
    expected.mY[0] = 0.25f;
    expected.mY[1] = (82.0f - 32.0f) / 200.0f;
    expected.mY[2] = 0.5f;
    expected.mTensions[0] = 0.5f;
    expected.mTensions[1] = 0.8f;
    EXPECT_EQ(write->mBytes, Bytes(expected)) << "byte for byte, zero past the count";

    const auto* table = rig.LastDataWrite(kTableId);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->mBytes.size(), 512u);
    const std::vector<float> values = Table(table->mBytes);
    // The table counts from the bottom over all 264 pixels: 1 - 82 / 264 is about 0.689. Point 0
    // and the dragged point both lie at 82, so the segment between them is flat and notes 0 and 50
    // (x = 200) agree.
    EXPECT_FLOAT_EQ(values[0], 1.0f - 82.0f / 264.0f);
    EXPECT_FLOAT_EQ(values[50], 1.0f - 82.0f / 264.0f) << "the drag's point itself";
    // Note 100 is at x = 400, inside the second segment. That segment ends at the placed pixel
    // 509, not 508, and the sample has to use the same end to match.
    const float bent = EnvelopeCurve::SegmentY(EnvelopeCurve::TensionFromNormalized(0.8f, 10.0f), 200.0f, 82.0f,
                                               509.0f, 132.0f, 400.0f);
    EXPECT_FLOAT_EQ(values[100], 1.0f - bent / 264.0f);

    // A double click brings the point to the middle line and sends the table of that curve.
    editor.PointDoubleClicked(&point, 1, MakeMouseEvent(point, grip));
    EXPECT_FLOAT_EQ(Table(rig.LastDataWrite(kTableId)->mBytes)[50], 1.0f - 132.0f / 264.0f);
}

TEST(NoteCurveEditor, StoredRecordsAreCheckedAndTheTableFollowsThePlacedPoints)
{
    NoteRig rig(kThreePoints);
    NoteCurveEditor& editor = *rig.editor;
    struct Case
    {
        const char* mWhat;
        std::vector<std::uint8_t> mBytes;
        int mPoints;
        bool mCorrupted;
    };
    // A count above the maximum is cut to 8 without a complaint, unlike counts below two, which
    // are logged as corrupted and leave two points.
    SNoteCurveData many = kThreePoints;
    many.mCount = 40;
    SNoteCurveData one = Curve({0.0f}, {0.1f}, {});
    SNoteCurveData negative = kThreePoints;
    negative.mCount = -5;
    // The order matters, since one editor takes these in turn: the last two rows expect the 2
    // points left by the row before them.
    const Case cases[] = {
        {"more than the maximum", Bytes(many), 8, false},
        {"one point", Bytes(one), 2, true},
        {"a negative count", Bytes(negative), 2, true},
        {"two points at the top", Bytes(Curve({0.0f, 1.0f}, {0.0f, 0.0f}, {0.5f})), 2, false},
        {"short data keeps the curve", std::vector<std::uint8_t>(100, 7), 2, true},
        {"long data keeps the curve", std::vector<std::uint8_t>(512, 7), 2, true},
    };
    for (const Case& c : cases)
    {
        // A new log for each case, so a message from an earlier one cannot satisfy the check.
        testsupport::gui::ScopedGuiLog log;
        rig.Data(kDataId) = c.mBytes;
        editor.ParameterChanged(kDataId);
        EXPECT_EQ(editor.GetNbPoints(), c.mPoints) << c.mWhat;
        EXPECT_EQ(log.Contains("[ ConsumeGuiData ] Note curve editor : corrupted preset data"), c.mCorrupted)
            << c.mWhat << log.Text();
    }
    // The last record taken was two points at the top: the table sampled them, not the curve before.
    ASSERT_NE(rig.LastDataWrite(kTableId), nullptr);
    // y = 0 lies on the top margin, pixel 32, so each note reads 1 - 32 / 264, about 0.879. The
    // refused data that came afterwards did not change this.
    for (const float value : Table(rig.LastDataWrite(kTableId)->mBytes))
        ASSERT_FLOAT_EQ(value, 1.0f - 32.0f / 264.0f);
    EXPECT_EQ(editor.GetRecord().mCount, 2);
}

TEST(NoteCurveEditor, NoteFlashesFadeOverTwentyTicks)
{
    NoteRig rig(kThreePoints);
    NoteCurveEditor& editor = *rig.editor;
    rig.shared.mTable.SetValueFromOutside(60, 0.0f);
    EXPECT_FALSE(editor.isTimerRunning()) << "0 is no event";
    rig.shared.mTable.SetValueFromOutside(60, 1.0f);
    rig.shared.mTable.SetValueFromOutside(61, 0.5f);
    // The event's value sets the bar: 1 fills the height and 0.5 leaves it at 0, yet both start
    // the same countdown of 20.
    EXPECT_EQ(editor.GetNoteLevel(60), 264) << "a full-height bar";
    EXPECT_EQ(editor.GetNoteLevel(61), 0) << "only the gradient";
    EXPECT_EQ(editor.GetNoteCountdown(61), 20);
    EXPECT_TRUE(editor.isTimerRunning());

    editor.setOpaque(false);
    juce::Image image = testsupport::gui::RenderComponent(editor);
    // Note 60 starts at x = 4 x 60 = 240, note 61 at 244. Column 250 is past both bars.
    EXPECT_GT(testsupport::gui::PixelAt(image, 240, 250).getAlpha(), 200) << "note 60's bar at full strength";
    EXPECT_EQ(testsupport::gui::PixelAt(image, 250, 250).getAlpha(), 0) << "beyond the bars' width";
    // 19 ticks leave a countdown of 1 with the timer still running; the next one ends both. 20
    // ticks in 1.2 s are 60 ms each.
    for (int tick = 0; tick < 19; ++tick)
        editor.timerCallback();
    EXPECT_EQ(editor.GetNoteCountdown(60), 1);
    EXPECT_TRUE(editor.isTimerRunning());
    editor.timerCallback();
    EXPECT_EQ(editor.GetNoteCountdown(60), 0);
    EXPECT_FALSE(editor.isTimerRunning()) << "stopped by itself after 1.2 s";
}

TEST(NoteCurveEditor, GridAndOctaveLabels)
{
    NoteRig rig(kThreePoints);
    // The checks below read alpha, so the editor must not count as opaque: unpainted pixels are
    // expected to stay at 0.
    rig.editor->setOpaque(false);
    rig.editor->SetTextColour(juce::Colours::white);
    const juce::Image image = testsupport::gui::RenderComponent(*rig.editor);
    // Note 12 is one octave above the first note, at x = 48. Its dotted line has a dot in row 0
    // and a gap in row 1.
    const int x = rig.editor->NoteX(12);
    EXPECT_NEAR(testsupport::gui::PixelAt(image, x, 0).getAlpha(), 128, 2) << "dots at half the colour's alpha";
    EXPECT_EQ(testsupport::gui::PixelAt(image, x, 1).getAlpha(), 0);
    EXPECT_EQ(testsupport::gui::PixelAt(image, 0, 0).getAlpha(), 0) << "no dots at C-2";
}

// The grid's dots and the bent envelope are drawn only where a paint shows them, with the same
// pixels there as a paint of the whole editor.
TEST(NoteCurveEditor, AClippedPaintShowsWhatTheWholeOneShowsThere)
{
    // Tensions away from 0.5 bend the three segments. The inner points lie near x = 152 and 279,
    // so the second and third clip each contain a joint, while the first and last cover the two
    // ends.
    NoteRig rig(Curve({0.0f, 0.3f, 0.55f, 1.0f}, {0.9f, 0.1f, 0.7f, 0.2f}, {0.9f, 0.15f, 0.7f}));
    rig.editor->setOpaque(false);
    rig.editor->SetTextColour(juce::Colours::white);
    for (const juce::Rectangle<int>& clip : {juce::Rectangle<int>(0, 0, 60, 264), juce::Rectangle<int>(140, 31, 90, 120),
                                             juce::Rectangle<int>(270, 0, 40, 264), juce::Rectangle<int>(430, 120, 78, 144)})
        EXPECT_EQ(testsupport::gui::ClippedPaintDifferences(*rig.editor, clip), 0) << clip.toString();
}

TEST(NoteCurveEditor, ParameterListAndSendingToTheProcessor)
{
    // The attribute is evaluated as an expression, and 2 - 2 = 0 switches sending off. That is why
    // 129 parameters suffice here, while the same number is refused below.
    NoteRig quiet(kThreePoints, "send-to-processor='2 - 2'", 129);
    EXPECT_FALSE(quiet.editor->IsSendingToProcessor());
    quiet.editor->SendValuesFrom(0);
    EXPECT_EQ(quiet.LastDataWrite(kTableId), nullptr);
    EXPECT_NE(quiet.LastDataWrite(kDataId), nullptr);

    EXPECT_THROW(
        {
            try
            {
                NoteRig shortList(kThreePoints, "", 129);
            }
            catch (const Corvane::CException& inError)
            {
                EXPECT_NE(std::string(inError.what()).find("Note curve editor - Wrong number of parameters"),
                          std::string::npos);
                // Thrown on after the text check so that EXPECT_THROW still sees the exception and
                // its type.
                throw;
            }
        },
        Corvane::CException);
    EXPECT_THROW(NoteRig(kThreePoints, "", 20), Corvane::CException) << "fewer than the 128 notes";
}

// A note curve always has its first and last point, and never more points than its maximum:
// a maximum that cannot hold both is refused at build.
TEST(NoteCurveEditor, PointsStayWithinTheMaximumWhateverTheDescription)
{
    SNoteCurveData many = kThreePoints;
    many.mCount = 40;
    // Counts of 1, 3 and 40: below the minimum, ordinary, and above the largest maximum tried.
    const SNoteCurveData records[] = {Curve({0.0f}, {0.1f}, {}), kThreePoints, many};
    for (const char* maximum : {"-3", "0", "1", "2", "3", "32"})
    {
        // Declared outside the try block so that a rig that was built can be used after it; a
        // refused one leaves the pointer null, hence the continue.
        std::unique_ptr<NoteRig> rig;
        try
        {
            rig = std::make_unique<NoteRig>(kThreePoints, "", 130, maximum);
        }
        catch (const Corvane::CException& inError)
        {
            EXPECT_NE(std::string(inError.what()).find("max-points must be at least 2"), std::string::npos)
                << inError.what();
            // Ensures that a maximum of 2 or more is not refused.
            EXPECT_LT(std::atoi(maximum), 2) << "refused: " << maximum;
            continue;
        }
        NoteCurveEditor& editor = *rig->editor;
        for (const SNoteCurveData& record : records)
        {
            rig->Data(kDataId) = Bytes(record);
            editor.ParameterChanged(kDataId);
            EXPECT_GE(editor.GetNbPoints(), 2) << maximum;
            EXPECT_LE(editor.GetNbPoints(), editor.GetMaxPoints()) << maximum << ", record of " << record.mCount;
            // The stored record has to respect the limit too, not just the points on screen.
            EXPECT_LE(editor.GetRecord().mCount, editor.GetMaxPoints()) << maximum;
        }
    }
}

TEST(NoteCurveEditor, RandomSizesAndBytesAreSurvived)
{
    NoteRig rig(kThreePoints);
    std::mt19937 random(103);
    for (int round = 0; round < 300; ++round)
    {
        std::vector<std::uint8_t>& data = rig.Data(kDataId);
        // A third of the rounds use a fixed size and the others range from 0 to 600 bytes, so both
        // the length check and the reading of random contents get exercised.
        data.resize(round % 3 == 0 ? 384 : std::uniform_int_distribution<std::size_t>(0, 600)(random));
        for (std::uint8_t& byte : data)
            byte = static_cast<std::uint8_t>(random());
        rig.editor->ParameterChanged(kDataId);
        // Holds whatever was taken or refused: the two end points at least, and at most the rig's
        // default maximum of 8.
        EXPECT_GE(rig.editor->GetNbPoints(), 2);
        EXPECT_LE(rig.editor->GetNbPoints(), 8);
        // Painting 10 of the 300 rounds also runs the drawing code on curves made from random
        // data.
        if (round % 30 == 0)
            (void)testsupport::gui::RenderComponent(*rig.editor);
    }
}

} // namespace

} // namespace NoteCurveEditor_test
} // namespace
