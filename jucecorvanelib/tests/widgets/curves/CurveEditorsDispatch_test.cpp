// The curve and envelope editors built through the UI builder from a description.
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/widgets/curves/BasicCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/curves/CurveEditorRegistration.h"
#include "jucecorvanelib/src/widgets/curves/MultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/curves/NoteCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/SyncedTimeRuler.h"
#include "jucecorvanelib/src/widgets/curves/TimeRuler.h"
#include "jucecorvanelib/src/widgets/curves/VelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/older_products/DeprecatedVelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/older_products/PexaNoteCurveEditor.h"

#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace CurveEditorsDispatch_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::ParamList;

// Adds one parameter for every id from inFirst to inLast, both ends included. A non-zero inBytes
// makes them data parameters holding that many zero bytes; 0 makes them plain ones.
// AddParameters(table, 1, 4, 8) thus adds ids 1, 2, 3 and 4 with 8 zero bytes each.
void AddParameters(InMemoryParameterTable& ioTable, std::uint32_t inFirst, std::uint32_t inLast, std::size_t inBytes)
{
    for (std::uint32_t id = inFirst; id <= inLast; ++id)
    {
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = id;
        parameter.mName = "P" + std::to_string(id);
        parameter.mIsData = inBytes > 0;
        parameter.mData.assign(inBytes, 0);
        parameter.mItems = {"a", "b", "c", "d", "e", "f", "g"};
        ioTable.AddParameter(parameter);
    }
}

TEST(CurveEditorsDispatch, OneOfEachElementBuilds)
{
    // The order matters: framework state is reset first, then the editors are registered, and then
    // a view is created whose builder has to know their elements.
    testsupport::gui::ResetFrameworkState();
    RegisterCurveEditors();
    testsupport::gui::BuiltView view(1200, 660);
    // This is a reference to the builder's own table, so parameters added here are there when
    // Build resolves the ids in the description.
    InMemoryParameterTable& table = view.Builder().GetParameterTable();
    AddParameters(table, 1, 4, 8);     // points
    // Ids 5 to 8 complete the breakpoint editor's list: four points need three tensions, and the
    // last id holds the count of active points. Ids 9 to 14 are three pairs for the multi-segment,
    // which has no tensions here. Id 20 is named by the ruler's param attribute.
    AddParameters(table, 5, 20, 0);    // tensions, the multi-segment's values, the ruler's grid
    AddParameters(table, 100, 227, 0); // notes
    // Ids 228 and 229 are data blocks that follow the 128 notes, so the note editor's list is 128
    // + 2 = 130 ids long.
    AddParameters(table, 228, 228, 384);
    AddParameters(table, 229, 229, 512);
    // The range holds 133 ids: 128 velocities, one count and 2 x 2 values for the pairs.
    // GetMaxPoints below has to come out as 2 from this length.
    AddParameters(table, 300, 432, 0); // velocities, count, two pairs
    // The ids handed to ParamList must match the layout set up above, since an editor given a list
    // of the wrong length can refuse to build. A failure ends the test here and prints the
    // builder's message, because the lookups below need the built widgets.
    ASSERT_TRUE(view.Build(
        "<timeruler title='ruler' max_time='10' ruler_height='20' x='0' y='0' w='400' h='40'/>"
        "<syncedtimeruler title='synced' ruler_height='20' length='16' resolution='64' x='0' y='40' w='400' h='40'/>"
        "<syncedtimeruler title='grid' ruler_height='20' length='128' param='20' x='0' y='80' w='400' h='40'/>"
        "<multipointenvelopeditor title='breakpoints' segment-color='FFFFFFFF' max-points='4' x='0' y='120' "
        "w='400' h='200'>" +
        ParamList(1, 8) +
        "</multipointenvelopeditor>"
        "<multisegment title='segments' segment-color='FFFFFFFF' max-points='3' has-tension='0' x='400' y='120' "
        "w='400' h='200'>" +
        ParamList(9, 14) +
        "</multisegment>"
        "<basiccurveeditor title='curve' gap-size='4' x='600' y='320' w='300' h='200'/>"
        "<velocitycurveeditor title='velocity' x='900' y='320' w='300' h='200'>" +
        ParamList(300, 432) +
        "</velocitycurveeditor>"
        "<notecurveeditor title='notes' segment-color='FFFFFFFF' max-points='8' x='0' y='320' w='508' h='264'>" +
        ParamList(100, 229) + "</notecurveeditor>"))
        << view.Error();
    EXPECT_NE(view.Get<TimeRuler>("ruler"), nullptr);
    // A type derived from TimeRuler would pass the check above as well, so the cast makes sure
    // that the plain element did not give the synced ruler.
    EXPECT_EQ(dynamic_cast<SyncedTimeRuler*>(view.Get<TimeRuler>("ruler")), nullptr);
    EXPECT_EQ(view.Get<SyncedTimeRuler>("synced")->GetStepsPerBar(), 16);
    EXPECT_NE(view.Get<SyncedTimeRulerControlled>("grid"), nullptr);
    // ASSERT rather than EXPECT: a missing editor ends the test before the next line dereferences
    // the pointer.
    ASSERT_NE(view.Get<MultiPointEnvelopEditor>("breakpoints"), nullptr);
    EXPECT_EQ(view.Get<MultiPointEnvelopEditor>("breakpoints")->GetNbPoints(), 4) << "InitAfterBuild ran";
    ASSERT_NE(view.Get<BasicMultiPointEnvelopEditor>("segments"), nullptr);
    // Six ids at two per point make three points.
    EXPECT_EQ(view.Get<BasicMultiPointEnvelopEditor>("segments")->GetNbPoints(), 3);
    ASSERT_NE(view.Get<BasicCurveEditor>("curve"), nullptr);
    // The element lists no parameters, so its two points come from the editor itself.
    EXPECT_EQ(view.Get<BasicCurveEditor>("curve")->GetNbPoints(), 2u);
    ASSERT_NE(view.Get<VelocityCurveEditor>("velocity"), nullptr);
    EXPECT_EQ(view.Get<VelocityCurveEditor>("velocity")->GetMaxPoints(), 2u);
    ASSERT_NE(view.Get<NoteCurveEditor>("notes"), nullptr);
    EXPECT_EQ(view.Get<NoteCurveEditor>("notes")->GetNbPoints(), 2) << "an empty record is taken as two points";
}

// The self-contained editors, built from their elements and their predefined styles.
TEST(CurveEditorsDispatch, TheSelfContainedEditorsBuild)
{
    testsupport::gui::ResetFrameworkState();
    RegisterCurveEditors();
    testsupport::gui::BuiltView view(1200, 660);
    InMemoryParameterTable& table = view.Builder().GetParameterTable();
    AddParameters(table, 100, 227, 0); // notes
    AddParameters(table, 228, 228, 384);
    AddParameters(table, 229, 229, 512);
    ASSERT_TRUE(view.Build("<pexa_notecurveeditor title='pexa' bg-color='FF00FF00' fg-color='FFFFFFFF' x='0' y='0' "
                           "w='508' h='200'>" +
                           ParamList(100, 229) + "</pexa_notecurveeditor>"))
        << view.Error();
    ASSERT_NE(view.Get<PexaNoteCurveEditor>("pexa"), nullptr);
    EXPECT_EQ(view.Get<PexaNoteCurveEditor>("pexa")->GetNbPoints(), 2u) << "an empty record gives the default curve";

    // The second view relies on the registration made above; there is no reset in between.
    testsupport::gui::BuiltView refused(800, 600);
    // All 130 ids exist in the table, so the refusal cannot come from an unknown id. The list
    // below stops at 228 and is one id short.
    AddParameters(refused.Builder().GetParameterTable(), 100, 229, 0);
    EXPECT_FALSE(refused.Build("<pexa_notecurveeditor title='pexa' bg-color='FF00FF00' fg-color='FFFFFFFF'>" +
                               ParamList(100, 228) + "</pexa_notecurveeditor>"));
    EXPECT_NE(refused.Error().find("Note curve editor - Wrong number of parameters"), std::string::npos)
        << refused.Error();
}

// "velocitycurveeditor" builds the older editor only in a slot view of the older product.
TEST(CurveEditorsDispatch, OlderProductSlotViewsBuildTheOlderVelocityEditor)
{
    struct Case
    {
        int mSlot;
        const char* mProduct;
        bool mOlder;
    };
    // The first row meets both conditions and the other two break one each, so neither the slot
    // nor the product alone may select the older editor.
    const Case cases[] = {{1, "Ostrum", true}, {0, "Ostrum", false}, {1, "Other", false}};
    for (const Case& c : cases)
    {
        testsupport::gui::ResetFrameworkState();
        RegisterCurveEditors();
        // The slot goes to the view's constructor while the product is passed to Build; the choice
        // of editor depends on both.
        testsupport::gui::BuiltView view(800, 600, c.mSlot);
        AddParameters(view.Builder().GetParameterTable(), 300, 432, 0);
        ASSERT_TRUE(view.Build("<velocitycurveeditor title='velocity' x='0' y='0' w='300' h='200'>" +
                                   ParamList(300, 432) + "</velocitycurveeditor>",
                               c.mProduct))
            << view.Error();
        // Get gives null when the widget is not of the asked type, so this check and the next
        // together show that one of the two editors was built and not the other.
        EXPECT_EQ(view.Get<DeprecatedVelocityCurveEditor>("velocity") != nullptr, c.mOlder) << c.mSlot << c.mProduct;
        EXPECT_EQ(view.Get<VelocityCurveEditor>("velocity") != nullptr, !c.mOlder) << c.mSlot << c.mProduct;
        // For the other rows the older type is not found, and the pointer below would be null.
        if (c.mOlder)
        {
            EXPECT_EQ(view.Get<DeprecatedVelocityCurveEditor>("velocity")->GetNbPoints(), 2u) << "InitAfterBuild ran";
        }
    }
}

// A refusal has to show in two ways: Build returns false, and the editor's own message reaches
// Error(). The messages are searched for as parts of the text, so the builder may put more around
// them.
TEST(CurveEditorsDispatch, TheBuilderReportsTheEditorsRefusals)
{
    struct Case
    {
        std::string mXml;
        const char* mError;
    };
    // The multi-segment row gives three ids, too few for two points at two ids each. The note row
    // gives 8 ids where the editor's layout takes 130. The ruler row lists no parameters at all;
    // its length attribute is what gets refused.
    const Case cases[] = {
        {"<multipointenvelopeditor title='e' segment-color='FFFFFFFF' max-points='4'>" + ParamList(1, 4) +
             "</multipointenvelopeditor>",
         "MultiPointEnvelopEditor needs at least 1 segment"},
        {"<multisegment title='e' segment-color='FFFFFFFF' max-points='4'>" + ParamList(1, 3) + "</multisegment>",
         "BasicMultiPointEnvelopEditor needs at least 2 points"},
        {"<notecurveeditor title='e' segment-color='FFFFFFFF' max-points='4'>" + ParamList(1, 8) +
             "</notecurveeditor>",
         "Note curve editor - Wrong number of parameters"},
        {"<syncedtimeruler title='e' ruler_height='20' length='5' resolution='10'/>", "length 5 is no grid"},
    };
    for (const Case& c : cases)
    {
        // State, registration and view are renewed for each row, so the error read below belongs
        // to this row's description.
        testsupport::gui::ResetFrameworkState();
        RegisterCurveEditors();
        testsupport::gui::BuiltView view(800, 600);
        // The rows use ids between 1 and 8, so every id they list is in the table.
        AddParameters(view.Builder().GetParameterTable(), 1, 8, 0);
        EXPECT_FALSE(view.Build(c.mXml));
        EXPECT_NE(view.Error().find(c.mError), std::string::npos) << view.Error();
    }
}

} // namespace

} // namespace CurveEditorsDispatch_test
} // namespace
