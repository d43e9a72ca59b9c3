// The drawn-curve view and editor and the handle widgets built through the UI builder.
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/src/widgets/controls/RangeSelector.h"
#include "jucecorvanelib/src/widgets/curves/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/curves/CurveEditorRegistration.h"
#include "jucecorvanelib/src/widgets/curves/CurveSmallView.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeEditor.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeMixer.h"
#include "jucecorvanelib/src/widgets/curves/ModulationCurve.h"

#include "tests/support/TempDir.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
namespace HandleWidgetsDispatch_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;

std::string Titled(std::uint32_t inId, const std::string& inTitle)
{
    return "<multiple_params param='" + std::to_string(inId) + "' title='" + inTitle + "'/>";
}

TEST(HandleWidgetsDispatch, OneOfEachElementBuilds)
{
    testsupport::gui::ResetFrameworkState();
    RegisterCurveEditors();
    testsupport::TempDir images;
    for (int k = 0; k < 5; ++k)
        for (const char* state : {"Off", "On"})
            testsupport::gui::WriteImageFile(images / ("m" + std::to_string(k) + state + ".png"), 12, 12,
                                             juce::Colours::white);
    testsupport::gui::BuiltView view(1200, 660);
    InMemoryParameterTable& table = view.Builder().GetParameterTable();
    for (std::uint32_t id = 1; id <= 30; ++id)
    {
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = id;
        parameter.mName = "P" + std::to_string(id);
        parameter.mIsData = id <= 2;
        parameter.mData.assign(id == 1 ? 192 : id == 2 ? 768 : 0, 0);
        table.AddParameter(parameter);
    }
    ASSERT_TRUE(view.Build(
        "<curve-small-view title='small' color='FF00FF00' x='0' y='0' w='300' h='100'>" + Titled(1, "Curve") +
        "</curve-small-view>"
        "<curve-editor title='editor' glow-size='0.5' x='0' y='100' w='600' h='300'>" + Titled(1, "Curve") +
        Titled(2, "Remanence") + "</curve-editor>"
        "<modulation-curve title='modulation' x='600' y='0' w='200' h='100'>" +
        testsupport::gui::ParamList(3, 6) +
        "</modulation-curve>"
        "<envelopeeditor title='envelope' x='600' y='100' w='430' h='107'>" +
        testsupport::gui::ParamList(3, 13) +
        "</envelopeeditor>"
        "<envelopemixer title='mixer' img-path='" + images.Path() + "/m' x='0' y='400' w='200' h='200'>" +
        testsupport::gui::ParamList(3, 12) +
        "</envelopemixer>"
        "<adsrenvelope title='adsr' index='1' x='300' y='400' w='400' h='200'>" + Titled(3, "attack") +
        Titled(4, "peak") + Titled(5, "decay") + Titled(6, "sustain") + Titled(7, "release") + "</adsrenvelope>"))
        << view.Error();
    ASSERT_NE(view.Get<CurveSmallView>("small"), nullptr);
    EXPECT_EQ(view.Get<CurveSmallView>("small")->GetPointCount(), 48) << "InitAfterBuild ran";
    ASSERT_NE(view.Get<CurveEditor>("editor"), nullptr);
    EXPECT_EQ(view.Get<CurveEditor>("editor")->GetRemanenceLength(), 6);
    EXPECT_NE(view.Get<ModulationCurve>("modulation"), nullptr);
    EXPECT_NE(view.Get<EnvelopeEditor>("envelope"), nullptr);
    ASSERT_NE(view.Get<EnvelopeMixer>("mixer"), nullptr);
    EXPECT_NE(view.Get<EnvelopeMixer>("mixer")->FindImage("img-path9"), nullptr);
    ASSERT_NE(view.Get<ADSREnvelope>("adsr"), nullptr);
    EXPECT_EQ(view.Get<ADSREnvelope>("adsr")->GetStatus(), 3);
}

TEST(HandleWidgetsDispatch, TheBuilderReportsTheirRefusals)
{
    struct Case
    {
        std::string mXml;
        const char* mError;
    };
    const Case cases[] = {
        {"<curve-small-view title='e' x='0' y='0' w='10' h='10'>" + Titled(1, "Remanence") + "</curve-small-view>",
         "Not curve param id for curve-small-view e"},
        {"<modulation-curve title='e' x='0' y='0' w='10' h='10'>" + testsupport::gui::ParamList(1, 3) + "</modulation-curve>",
         "modulation-curve needs 4 parameters"},
        {"<envelopemixer title='e' x='0' y='0' w='10' h='10'>" + testsupport::gui::ParamList(1, 10) + "</envelopemixer>", "img-path"},
        {"<adsrenvelope title='e' disp-sustain-point='1' x='0' y='0' w='10' h='10'>" + Titled(1, "attack") + Titled(2, "peak") +
             Titled(3, "decay") + Titled(4, "sustain") + Titled(5, "release") + "</adsrenvelope>",
         "sustain-point-img"},
    };
    for (const Case& c : cases)
    {
        testsupport::gui::ResetFrameworkState();
        RegisterCurveEditors();
        testsupport::gui::BuiltView view(800, 600);
        for (std::uint32_t id = 1; id <= 10; ++id)
        {
            InMemoryParameterTable::SParameter parameter;
            parameter.mId = id;
            parameter.mName = "P" + std::to_string(id);
            view.Builder().GetParameterTable().AddParameter(parameter);
        }
        EXPECT_FALSE(view.Build(c.mXml));
        EXPECT_NE(view.Error().find(c.mError), std::string::npos) << view.Error();
    }
}

// The range selector over a curve editor: while the selector drags a handle, the editor's drags
// and releases draw nothing; after the selector's release they do again.
TEST(HandleWidgetsDispatch, ARangeSelectorDragSuspendsTheCurveEditorUnderIt)
{
    testsupport::gui::ResetFrameworkState();
    RegisterControlsAndCables();
    RegisterCurveEditors();
    testsupport::gui::BuiltView view(800, 400);
    InMemoryParameterTable& table = view.Builder().GetParameterTable();
    for (std::uint32_t id : {1u, 2u})
    {
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = id;
        parameter.mValue = id == 1 ? 0.2f : 0.6f;
        table.AddParameter(parameter);
    }
    InMemoryParameterTable::SParameter curve;
    curve.mId = 5;
    curve.mName = "Curve";
    curve.mIsData = true;
    curve.mData.assign(48 * sizeof(float), 0);
    table.AddParameter(curve);
    ASSERT_TRUE(view.Build("<rangeselector title='Zone' x='0' y='0' w='470' h='200' param-id-start='1' "
                           "param-id-stop='2'><curve-editor title='Zone_Child' x='0' y='0' w='470' h='200'>" +
                           Titled(5, "Curve") + "</curve-editor></rangeselector>"))
        << view.Error();
    auto* selector = view.Get<RangeSelector>("Zone");
    auto* editor = view.Get<CurveEditor>("Zone_Child");
    ASSERT_NE(selector, nullptr);
    ASSERT_NE(editor, nullptr);
    selector->InitAfterAllGUILoaded(nullptr);
    const auto curveValue = [&](std::size_t inIndex) {
        float value = 0.0f;
        std::memcpy(&value, table.FindParameter(5)->mData.data() + inIndex * sizeof(float), sizeof(float));
        return value;
    };
    const auto pencil = [&](float inFromX, float inToX) {
        editor->mouseDown(MakeMouseEvent(*editor, {inFromX, 20.0f}));
        editor->mouseDrag(MakeDragEvent(*editor, {inFromX, 20.0f}, {inToX, 20.0f}));
        editor->mouseUp(MakeMouseEvent(*editor, {inToX, 20.0f}));
    };
    // The start handle (position 0.2, at x 94) taken.
    selector->mouseDown(MakeMouseEvent(*selector, {94.0f, 3.0f}));
    EXPECT_FALSE(editor->GetMouseEdit());
    selector->mouseDrag(MakeDragEvent(*selector, {94.0f, 3.0f}, {150.0f, 3.0f}));
    pencil(200.0f, 300.0f);
    EXPECT_FLOAT_EQ(curveValue(25), 0.0f) << "suspended while the selector drags";
    selector->mouseUp(MakeMouseEvent(*selector, {150.0f, 3.0f}));
    EXPECT_TRUE(editor->GetMouseEdit());
    pencil(200.0f, 300.0f);
    EXPECT_NEAR(curveValue(25), 0.8f, 1e-5f) << "drawing again after the release";
}

} // namespace

} // namespace HandleWidgetsDispatch_test
} // namespace
