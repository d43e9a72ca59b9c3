/*
 * Builds a multi-point envelope editor from XML and a table of named parameters, then checks how
 * the two keep each other in step. Changes go in through the parameter table or as mouse events on
 * the editor and its points. Results are read from the editor and from the values it writes back
 * to the table. The parameters' order in the XML list decides which become coordinates and
 * tensions, so the rigs must add them in a fixed order before the editor is created.
 */
#include "jucecorvanelib/src/widgets/curves/BasicMultiPointEnvelopEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace BasicMultiPointEnvelopEditor_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Editor = BasicMultiPointEnvelopEditor;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;

// Parameters by name, id 100 + their place in the list.
struct NamedParameters
{
    NamedParameters()
    {
        // The lambda keeps a pointer to this object and searches the map at call time, so names
        // added later are found too. The object therefore has to stay where it was built.
        shared.mShared.mGetParamIdFromName = [this](const std::string&, const std::string& inName, bool&) {
            const auto found = ids.find(inName);
            return found == ids.end() ? DeclarativeUI::IViewControlled::kNoParamId : found->second;
        };
    }
    std::uint32_t Add(const std::string& inName, float inValue, int inItems = 0)
    {
        // Taken before the map grows, so the first parameter gets 100. Names must differ: a
        // repeated name would not enlarge the map, and the next parameter would get the same id.
        const auto id = static_cast<std::uint32_t>(100 + ids.size());
        ids[inName] = id;
        // Stays empty for zero items, which is how the rigs register a parameter without discrete
        // steps.
        std::vector<std::string> items;
        for (int i = 0; i < inItems; ++i)
            items.push_back(std::to_string(i));
        shared.AddParameter(id, inName, inValue, items);
        // The list grows in step with the ids, so a parameter's place in the XML is its id minus
        // 100.
        list += "<multiple_params param='" + inName + "'/>";
        return id;
    }
    // Reads the table rather than the editor, so it shows what the editor wrote back. An unknown
    // name throws from at().
    float Value(const std::string& inName) { return shared.mTable.FindParameter(ids.at(inName))->mValue; }
    void Set(const std::string& inName, float inValue) { shared.mTable.SetValueFromOutside(ids.at(inName), inValue); }
    // The item's value of a discrete parameter of n items.
    static float Item(int inIndex, int inItems) { return (static_cast<float>(inIndex) + 0.5f) / inItems; }

    testsupport::gui::MinimalShared shared;
    std::map<std::string, std::uint32_t> ids;
    std::string list;
};

// Four points at x 0, 0.2, 0.6, 1 and y 0.5 (tensions straight) with every named role, in a
// 400 x 264 editor (200 pixels of travel).
struct SegmentRig : NamedParameters
{
    explicit SegmentRig(const std::string& inAttributes = "", int inActive = 4)
    {
        const float xs[] = {0.0f, 0.2f, 0.6f, 1.0f};
        // X and Y must alternate and come first: point n takes places 2n and 2n + 1. The three
        // tensions then fill places 8 to 10, one for each segment between four points.
        for (int i = 0; i < 4; ++i)
        {
            Add("X" + std::to_string(i), xs[i]);
            Add("Y" + std::to_string(i), 0.5f);
        }
        for (int k = 0; k < 3; ++k)
            Add("T" + std::to_string(k), 0.5f);
        // The parameter holds the index of the last active point, not a count: four points give
        // item 3, value 3.5 / 4 = 0.875.
        Add("EnvelopLastActivePointIndex", Item(inActive - 1, 4), 4);
        // These take places 12 to 21, so a name inserted before the Rand entries shifts the places
        // the table test expects. Rand numbers start at 1 and each point has an x slot and a y
        // slot: RandX1 fills slot 0, RandY3 slot 5 and RandY4 slot 7.
        for (const char* name : {"Env Edited X", "Env Edited Y", "Env Current Phase Position", "Env Bipolar",
                                 "Env Added Point", "Env Removed Point", "Env LinkFirstAndLast", "RandX1", "RandY3",
                                 "RandY4"})
            Add(name, 0.0f);
        // Eight items for at most four points, so items 4 to 7 name no point and can be used to
        // test a refused selection.
        Add("Env Edited Point", 0.0f, 8);
        Add("Env Feedback Current Phase", 0.0f, 4);
        // Built only now because the list is complete only after the last Add.
        xml = std::make_unique<testsupport::gui::XmlSnippet>(
            "<multisegment segment-color='FF00FF00' max-points='4' " + inAttributes + ">" + list + "</multisegment>");
        editor.reset(Editor::Create(xml->Root(), "env", shared.mShared));
        // Sized before InitAfterBuild. With 32 pixels free above and below the travel, y 0.5 lies
        // at 32 + 0.5 * 200 = 132.
        editor->setBounds(0, 0, 400, 264);
        editor->InitAfterBuild();
    }
    juce::Point<int> Centre(int inIndex) const { return editor->GetPoint(inIndex)->GetCentre(); }

    // Declared before the editor and so destroyed after it; the parameter table in the base class
    // outlives both.
    std::unique_ptr<testsupport::gui::XmlSnippet> xml;
    std::unique_ptr<Editor> editor;
};

void Drag(DraggablePoint& inPoint, juce::Point<float> inBy)
{
    // The middle of a 64-pixel point box, in the point's own coordinates.
    const juce::Point<float> grip(32.0f, 32.0f);
    inPoint.mouseDown(MakeMouseEvent(inPoint, grip));
    inPoint.mouseDrag(MakeDragEvent(inPoint, grip, grip + inBy));
    inPoint.mouseUp(MakeMouseEvent(inPoint, grip + inBy));
}

// Checks the place tables of the full rig first, then which parameter lists Create accepts and
// with what message it refuses the others.
TEST(BasicMultiPointEnvelopEditor, ParameterTablesAndTheirRefusals)
{
    SegmentRig rig;
    Editor& editor = *rig.editor;
    // Entries are places in the XML list, not parameter ids.
    EXPECT_EQ(editor.GetPointIndexTable(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(editor.GetTensionIndexTable(), (std::vector<int>{8, 9, 10}));
    // RandX1, RandY3 and RandY4 stand at 19, 20 and 21 of the list.
    EXPECT_EQ(editor.GetRandomnessIndexTable(), (std::vector<int>{19, -1, -1, -1, -1, 20, -1, 21}));
    EXPECT_EQ(editor.GetNbPoints(), 4);
    EXPECT_EQ(rig.Centre(1), juce::Point<int>(80, 132));
    EXPECT_EQ(rig.Centre(3), juce::Point<int>(400, 132)) << "a fixed last point on the right edge";

    struct Case
    {
        const char* mAttributes;
        std::vector<std::string> mNames;
        const char* mError;
    };
    // Three parameters make only one whole x/y pair. Eight make four points but leave nothing for
    // a tension, so the same list passes only with has-tension='0'. An empty mError means the
    // editor must be built.
    const Case cases[] = {
        {"", {"a", "b", "c"}, "BasicMultiPointEnvelopEditor needs at least 2 points"},
        {"", {"a", "b", "c", "d", "e", "f", "g", "h"}, "BasicMultiPointEnvelopEditor needs at least 1 segment"},
        {"has-tension='0'", {"a", "b", "c", "d", "e", "f", "g", "h"}, ""},
        {"has-tension='0'", {"a", "b", "c", "d", "e", "f", "g", "h", "RandX"},
         "multisegment 'env': parameter 'RandX' has no point number"},
        {"has-tension='0'", {"a", "b", "c", "d", "e", "f", "g", "h", "RandYz"}, "parameter 'RandYz' has no point number"},
        {"has-tension='0'", {"a", "b", "c", "d", "e", "f", "g", "h", "RandX0", "RandY9"}, ""},
        {"has-tension='2'", {"a", "b", "c", "d", "e", "f", "g", "h"}, "has-tension"},
    };
    for (const Case& c : cases)
    {
        NamedParameters parameters;
        for (const std::string& name : c.mNames)
            parameters.Add(name, 0.5f);
        testsupport::gui::XmlSnippet xml("<multisegment segment-color='FF00FF00' max-points='4' " +
                                         std::string(c.mAttributes) + ">" + parameters.list + "</multisegment>");
        // Both outcomes are checked: a missing exception fails on the first expectation after
        // Create, an unwanted one on the ASSERT in the handler, which prints its message.
        try
        {
            std::unique_ptr<Editor> built(Editor::Create(xml.Root(), "env", parameters.shared.mShared));
            EXPECT_STREQ(c.mError, "") << c.mAttributes;
            EXPECT_FALSE(built->HasTension());
            EXPECT_TRUE(built->GetRandomnessIndexTable().empty()) << "numbers 0 and past the maximum are ignored";
            built->setBounds(0, 0, 400, 264);
            built->InitAfterBuild();
            // The cast gives null for any other segment type, hence the ASSERT before the pointer
            // is used.
            auto* segment = dynamic_cast<Editor::NotBendableSegment*>(built->GetSegmentHandle(0));
            ASSERT_NE(segment, nullptr);
            // Both start as true, so a false can only come from the call.
            bool children = true;
            bool self = true;
            segment->getInterceptsMouseClicks(self, children);
            EXPECT_FALSE(self) << "clicks pass to the editor";
            EXPECT_EQ(built->ReadSegmentTension(0), 0.5f);
        }
        catch (const std::exception& inError)
        {
            ASSERT_STRNE(c.mError, "") << inError.what();
            EXPECT_NE(std::string(inError.what()).find(c.mError), std::string::npos) << inError.what();
        }
    }
}

TEST(BasicMultiPointEnvelopEditor, AnOddPointListLeavesTheLastPointsHeightAlone)
{
    // Three points, five parameters: the last point has an x and no y.
    NamedParameters parameters;
    // Names without a role are assigned by place: a and b to point 0, c and d to point 1, e to the
    // x of point 2.
    for (const char* name : {"a", "b", "c", "d", "e"})
        parameters.Add(name, 0.25f);
    testsupport::gui::XmlSnippet xml("<multisegment segment-color='FF00FF00' max-points='3' has-tension='0'>" +
                                     parameters.list + "</multisegment>");
    std::unique_ptr<Editor> editor(Editor::Create(xml.Root(), "env", parameters.shared.mShared));
    editor->setBounds(0, 0, 400, 264);
    editor->InitAfterBuild();
    ASSERT_EQ(editor->GetNbPoints(), 3);
    const float height = editor->GetYValue(2);
    parameters.Set("e", 0.75f);
    EXPECT_EQ(editor->GetYValue(2), height) << "read from no parameter";
    parameters.Set("d", 0.5f);
    EXPECT_EQ(editor->GetYValue(1), 0.5f);
}

// The "Edited" parameters work both ways: selecting a point fills them, and setting them selects
// or moves a point. A value the editor can't accept is replaced in the table by the one it kept.
TEST(BasicMultiPointEnvelopEditor, EditedPointAndCoordinatesAreLimitedAndWrittenBack)
{
    SegmentRig rig;
    Editor& editor = *rig.editor;
    testsupport::gui::SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(int)>(editor, "DiscreteParameterValueChanged"));
    editor.SelectPoint(2, true);
    // Written back as index / (items - 1), while Item() sets the middle of an item's range. Both
    // name the same item: 2 / 7 * 8 is about 2.3, still item 2.
    EXPECT_FLOAT_EQ(rig.Value("Env Edited Point"), 2.0f / 7.0f);
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"DiscreteParameterValueChanged(2)"}));
    EXPECT_FLOAT_EQ(rig.Value("Env Edited X"), 0.6f);
    EXPECT_FLOAT_EQ(rig.Value("Env Edited Y"), 0.5f);

    rig.Set("Env Edited Point", NamedParameters::Item(6, 8));
    EXPECT_EQ(editor.GetSelectedIndex(), 2) << "no point 6";
    EXPECT_FLOAT_EQ(rig.Value("Env Edited Point"), 2.0f / 7.0f) << "the selection written back";
    rig.Set("Env Edited Point", NamedParameters::Item(1, 8));
    EXPECT_EQ(editor.GetSelectedIndex(), 1);

    struct Case
    {
        int mSelected;
        float mWanted;
        float mExpected;
    };
    // Point 1 is held between its neighbours at 0 and 0.6, so 0.9 becomes 0.6 and -0.5 becomes 0.
    // The first and last points keep x 0 and 1 whatever is asked. The cases run on one editor,
    // each starting from the state the previous one left.
    const Case cases[] = {{1, 0.9f, 0.6f}, {1, 0.1f, 0.1f}, {1, -0.5f, 0.0f}, {0, 0.3f, 0.0f}, {3, 0.3f, 1.0f}};
    for (const Case& c : cases)
    {
        editor.SelectPoint(c.mSelected, false);
        rig.Set("Env Edited X", c.mWanted);
        EXPECT_FLOAT_EQ(editor.GetXValue(c.mSelected), c.mExpected) << c.mSelected << " " << c.mWanted;
        EXPECT_FLOAT_EQ(rig.Value("Env Edited X"), c.mExpected);
        EXPECT_FLOAT_EQ(rig.Value("X" + std::to_string(c.mSelected)), c.mExpected);
    }
    // Without zeroed ends "Edited Y" moves nothing.
    editor.SelectPoint(1, false);
    rig.Set("Env Edited Y", 0.9f);
    EXPECT_FLOAT_EQ(editor.GetYValue(1), 0.5f);
}

TEST(BasicMultiPointEnvelopEditor, ZeroedEndsFollowTheBipolarModeAndCannotBeDragged)
{
    SegmentRig rig("zero-first-last='1'");
    Editor& editor = *rig.editor;
    // Unipolar comes first because the ends were set up at 0.5, which is also the bipolar zero; a
    // 0.0 here can't be a leftover start value.
    rig.Set("Env Bipolar", 0.0f);
    EXPECT_FLOAT_EQ(editor.GetYValue(0), 0.0f);
    EXPECT_FLOAT_EQ(rig.Value("Y3"), 0.0f);
    rig.Set("Env Bipolar", 1.0f);
    EXPECT_TRUE(editor.IsBipolar());
    EXPECT_FLOAT_EQ(editor.GetYValue(0), 0.5f);
    EXPECT_FLOAT_EQ(editor.GetYValue(3), 0.5f);
    const juce::Point<int> before = rig.Centre(0);
    Drag(*editor.GetPoint(0), {30.0f, -60.0f});
    EXPECT_EQ(rig.Centre(0), before);
    EXPECT_FALSE(editor.CanRemoveLastPoint());

    // "Edited Y" keeps the ends at zero and writes the zero back; a middle point takes it.
    editor.SelectPoint(3, false);
    rig.Set("Env Edited Y", 0.9f);
    EXPECT_FLOAT_EQ(editor.GetYValue(3), 0.5f);
    EXPECT_FLOAT_EQ(rig.Value("Env Edited Y"), 0.5f);
    editor.SelectPoint(2, false);
    rig.Set("Env Edited Y", 0.9f);
    EXPECT_FLOAT_EQ(editor.GetYValue(2), 0.9f);
    EXPECT_FLOAT_EQ(rig.Value("Y2"), 0.9f);
}

TEST(BasicMultiPointEnvelopEditor, LinkedEndsShareTheirHeightAndRandomness)
{
    SegmentRig rig("link-first-last='1' show-random='1'");
    Editor& editor = *rig.editor;
    // Linked by the attribute, although the link parameter still stands at 0.0.
    EXPECT_TRUE(editor.IsLinked());
    rig.Set("Y3", 0.8f);
    EXPECT_FLOAT_EQ(editor.GetYValue(0), 0.8f);
    EXPECT_FLOAT_EQ(rig.Value("Y0"), 0.8f);
    // The rig has no RandY1, so the first marker can get this value only through the link.
    rig.Set("RandY4", 0.3f);
    EXPECT_FLOAT_EQ(editor.GetMarker(0)->GetRandomnessY(), 0.3f);
    rig.Set("RandX1", 0.4f);
    EXPECT_FLOAT_EQ(rig.Value("RandX1"), 0.0f) << "the first point has no x randomness";

    // Downwards lowers the value; 40 pixels correspond to 40 / 200 = 0.2 of the travel.
    Drag(*editor.GetPoint(0), {0.0f, 40.0f});
    EXPECT_FLOAT_EQ(editor.GetYValue(3), editor.GetYValue(0));
    EXPECT_FLOAT_EQ(rig.Value("Y3"), editor.GetYValue(0));

    // The link parameter, inverted: 0 links, and switching on copies the first end.
    rig.Set("Env LinkFirstAndLast", 1.0f);
    EXPECT_TRUE(editor.IsLinked());
    SegmentRig inverted("invert-link-param='1'");
    EXPECT_FALSE(inverted.editor->IsLinked());
    // Set while unlinked, so the ends differ (0.2 and 0.5) and the later copy shows which end
    // wins. Going through 1.0 first makes the 0.0 that links them a real change.
    inverted.Set("Y0", 0.2f);
    inverted.Set("Env LinkFirstAndLast", 1.0f);
    EXPECT_FALSE(inverted.editor->IsLinked());
    inverted.Set("Env LinkFirstAndLast", 0.0f);
    EXPECT_TRUE(inverted.editor->IsLinked());
    EXPECT_FLOAT_EQ(inverted.editor->GetYValue(3), 0.2f);
    EXPECT_FLOAT_EQ(inverted.Value("Y3"), 0.2f);
}

TEST(BasicMultiPointEnvelopEditor, AddedAndRemovedPointsAreReported)
{
    SegmentRig rig("", 3);
    Editor& editor = *rig.editor;
    ASSERT_EQ(editor.GetNbPoints(), 3);
    // x 100 lies between point 1 at 80 and the last point at 400, so the new point gets index 2.
    const juce::Point<float> at(100.0f, 60.0f);
    editor.mouseDown(MakeMouseEvent(editor, at));
    editor.mouseUp(MakeMouseEvent(editor, at));
    ASSERT_EQ(editor.GetNbPoints(), 4);
    EXPECT_FLOAT_EQ(rig.Value("Env Added Point"), 1.0f) << "inserted at 2, before the last point at the right edge";
    // Four points again: last index 3 of four items is written as 3 / 3 = 1.
    EXPECT_FLOAT_EQ(rig.Value("EnvelopLastActivePointIndex"), 1.0f);
    DraggablePoint& point = *editor.GetPoint(2);
    const juce::Point<float> grip(32.0f, 32.0f);
    point.mouseDown(MakeMouseEvent(point, grip, juce::ModifierKeys::rightButtonModifier));
    point.mouseUp(MakeMouseEvent(point, grip, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(editor.GetNbPoints(), 3);
    EXPECT_FLOAT_EQ(rig.Value("Env Removed Point"), 1.0f);

    // The count parameter: item index + 1, never above the maximum.
    rig.Set("EnvelopLastActivePointIndex", NamedParameters::Item(1, 4));
    EXPECT_EQ(editor.GetNbPoints(), 2);
}

TEST(BasicMultiPointEnvelopEditor, PhaseMarkerRidesTheSegment)
{
    SegmentRig rig;
    Editor& editor = *rig.editor;
    EXPECT_TRUE(editor.PhaseMarkerBounds().isEmpty()) << "segment 0: no marker";
    // Item 0 stands for no segment, so item 2 is the second one, from point 1 to point 2. The
    // position is a share of that segment: 80 + 0.25 * (240 - 80) = 120.
    rig.Set("Env Feedback Current Phase", NamedParameters::Item(2, 4));
    rig.Set("Env Current Phase Position", 0.25f);
    // Between (80, 132) and (240, 132), straight: at (120, 132), 0.4 of a 64-pixel box wide.
    const juce::Rectangle<float> marker = editor.PhaseMarkerBounds();
    EXPECT_FLOAT_EQ(marker.getCentreX(), 120.0f);
    EXPECT_FLOAT_EQ(marker.getCentreY(), 132.0f);
    EXPECT_FLOAT_EQ(marker.getWidth(), 25.6f);
    editor.setOpaque(false);
    const juce::Image image = testsupport::gui::RenderComponent(editor);
    // Sampled 8 pixels below the marker's centre: inside its radius of 12.8, but off the envelope
    // line at 132.
    EXPECT_EQ(testsupport::gui::PixelAt(image, 120, 140), juce::Colour(0xFF00FF00)) << "opaque, over the envelope";

    // A bent segment carries it along its curve.
    rig.Set("Y2", 0.9f);
    // Read after Y2 has sloped the segment, so the difference measured next comes from the tension
    // alone.
    const float straight = editor.PhaseMarkerBounds().getCentreY();
    rig.Set("T1", 1.0f);
    EXPECT_GT(std::abs(editor.PhaseMarkerBounds().getCentreY() - straight), 5.0f);
    rig.Set("Env Feedback Current Phase", NamedParameters::Item(0, 4));
    EXPECT_TRUE(editor.PhaseMarkerBounds().isEmpty());
}

// Passes if nothing crashes or throws; the editor's state is checked only at the end.
TEST(BasicMultiPointEnvelopEditor, RandomValuesIntoEveryParameterAreSurvived)
{
    SegmentRig rig("min-points='1' link-first-last='1' zero-first-last='1' show-random='1'");
    // The fixed seed picks the same sequence of names on every run.
    std::mt19937 random(113);
    std::vector<std::string> names;
    for (const auto& entry : rig.ids)
        names.push_back(entry.first);
    for (int round = 0; round < 2000; ++round)
    {
        const std::string& name = names[random() % names.size()];
        // The range reaches half a unit past both ends of 0 to 1, so out-of-range values hit every
        // kind of parameter.
        rig.Set(name, std::uniform_real_distribution<float>(-0.5f, 1.5f)(random));
        if (round % 200 == 0)
            (void)testsupport::gui::RenderComponent(*rig.editor);
    }
    // min-points='1' allows a single point, which leaves no segment and no neighbour. Updating and
    // painting must cope with that too.
    rig.Set("EnvelopLastActivePointIndex", NamedParameters::Item(0, 4));
    EXPECT_EQ(rig.editor->GetNbPoints(), 1);
    rig.editor->UpdatePoint(0);
    (void)testsupport::gui::RenderComponent(*rig.editor);
}

} // namespace

} // namespace BasicMultiPointEnvelopEditor_test
} // namespace
