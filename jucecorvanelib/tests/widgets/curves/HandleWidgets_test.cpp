// The handle widgets over fixed parameter sets: the modulation curve, the five-point envelope
// editor, the envelope mixer and the ADSR envelope.
#include "jucecorvanelib/src/widgets/curves/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeEditor.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeMixer.h"
#include "jucecorvanelib/src/widgets/curves/ModulationCurve.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace HandleWidgets_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;

// Parameters 0 ... count - 1 named by the titles (or "P<id>"), a widget made by its factory.
template <class T>
struct HandleRig
{
    HandleRig(const std::string& inElement, const std::string& inAttributes, std::vector<std::string> inTitles,
              int inWidth, int inHeight)
    {
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DeclarativeUI::IViewControlled::kNoParamId;
        };
        std::string xml = "<" + inElement + " " + inAttributes + ">";
        for (std::size_t id = 0; id < inTitles.size(); ++id)
        {
            shared.AddParameter(static_cast<std::uint32_t>(id), inTitles[id], 0.0f, {"0", "1", "2", "3", "4", "5"});
            xml += "<multiple_params param='" + std::to_string(id) + "' title='" + inTitles[id] + "'/>";
        }
        snippet = std::make_unique<testsupport::gui::XmlSnippet>(xml + "</" + inElement + ">");
        widget.reset(T::Create(snippet->Root(), "widget", shared.mShared));
        window.setSize(inWidth * 2, inHeight * 2);
        window.addAndMakeVisible(widget.get());
        widget->setBounds(0, 0, inWidth, inHeight);
        widget->InitAfterBuild();
    }
    float Value(std::uint32_t inId) { return shared.mTable.FindParameter(inId)->mValue; }
    void Set(std::uint32_t inId, float inValue) { shared.mTable.SetValueFromOutside(inId, inValue); }
    juce::Point<float> Pixel(juce::Point<int> inPixel) const { return inPixel.toFloat(); }

    testsupport::gui::MinimalShared shared;
    std::unique_ptr<testsupport::gui::XmlSnippet> snippet;
    juce::Component window;
    std::unique_ptr<T> widget;
};

std::vector<std::string> Numbered(int inCount)
{
    std::vector<std::string> titles;
    for (int i = 0; i < inCount; ++i)
        titles.push_back("P" + std::to_string(i));
    return titles;
}

TEST(ModulationCurve, PixelsHandlesAndDrags)
{
    HandleRig<ModulationCurve> rig("modulation-curve", "line-color='FFFFFFFF'", Numbered(4), 200, 100);
    ModulationCurve& curve = *rig.widget;
    EXPECT_EQ(curve.ValueToPixel(0.0f, 0.0f), juce::Point<int>(10, 91));
    EXPECT_EQ(curve.ValueToPixel(1.0f, 1.0f), juce::Point<int>(191, 8));
    EXPECT_EQ(curve.ValueToPixel(0.5f, 0.5f), juce::Point<int>(100, 50));
    rig.Set(3, 0.5f);
    rig.Set(1, 0.0f);
    rig.Set(2, 1.0f);
    // Nothing within reach of (0.5, 0.5): handles at (0, 0), (0, 1), (1, 0.5).
    EXPECT_FALSE(curve.SelectHandle(0.5f, 0.5f));
    EXPECT_EQ(curve.GetSelectedHandle(), -1);
    // A press at (0.05, 0.1) takes the start handle and sets its level at once.
    const juce::Point<int> press = curve.ValueToPixel(0.05f, 0.1f);
    curve.mouseDown(MakeMouseEvent(curve, press.toFloat()));
    EXPECT_EQ(curve.GetSelectedHandle(), 1);
    EXPECT_NEAR(rig.Value(0), curve.PixelToValue(press).y, 1e-6f);
    curve.mouseUp(MakeMouseEvent(curve, press.toFloat()));
    // The end handle dragged below and above the frame stops at 0 and 1.
    const juce::Point<float> end = curve.ValueToPixel(1.0f, 0.5f).toFloat();
    curve.mouseDown(MakeMouseEvent(curve, end));
    ASSERT_EQ(curve.GetSelectedHandle(), 3);
    curve.mouseDrag(MakeDragEvent(curve, end, {end.x, 300.0f}));
    EXPECT_FLOAT_EQ(rig.Value(3), 0.0f);
    curve.mouseDrag(MakeDragEvent(curve, end, {end.x, -300.0f}));
    EXPECT_FLOAT_EQ(rig.Value(3), 1.0f);
    curve.mouseUp(MakeMouseEvent(curve, end));
    EXPECT_EQ(curve.GetSelectedHandle(), -1);
    const auto edits = rig.shared.mTable.GetEdits();
    ASSERT_GE(edits.size(), 2u);
    EXPECT_FALSE(edits.back().mBegin);
    EXPECT_EQ(edits.back().mId, 3u);
}

TEST(EnvelopeEditor, PixelsPointsAndDrags)
{
    HandleRig<EnvelopeEditor> rig("envelopeeditor", "line-color='FFFFFFFF'", Numbered(11), 430, 107);
    EnvelopeEditor& editor = *rig.widget;
    EXPECT_EQ(editor.ValueToPixel(0.0f, 0.0f), juce::Point<int>(5, 103));
    EXPECT_EQ(editor.ValueToPixel(1.0f, 1.0f), juce::Point<int>(105, 3));
    EXPECT_EQ(editor.ValueToPixel(4.2f, 0.0f).x, 425);
    EXPECT_EQ(editor.GetHandleSize(), 5);
    // All times 0: P0 ... P3 stacked at 0, P5 at 0.2; a press there picks P0.
    EXPECT_FLOAT_EQ(editor.GetPoint(5).x, 0.2f);
    EXPECT_TRUE(editor.SelectPoint(0.0f, 0.0f));
    EXPECT_EQ(editor.GetSelectedPoint(), 1);
    editor.mouseUp(MakeMouseEvent(editor, {5.0f, 103.0f}));
    // P2 dragged right by 0.3 (30 px) lengthens segment 2 and carries P3 and P5.
    rig.Set(1, 0.2f);
    rig.Set(3, 0.2f);
    rig.Set(4, 0.5f);
    const juce::Point<float> p2 = editor.ValueToPixel(0.4f, 0.5f).toFloat();
    editor.mouseDown(MakeMouseEvent(editor, p2));
    ASSERT_EQ(editor.GetSelectedPoint(), 3);
    editor.mouseDrag(MakeDragEvent(editor, p2, p2 + juce::Point<float>(30.0f, 0.0f)));
    EXPECT_NEAR(rig.Value(3), 0.2f + 30.0f / 430.0f * 4.29f, 1e-4f);
    EXPECT_NEAR(editor.GetPoint(5).x, editor.GetPoint(3).x + 0.2f, 1e-5f);
    editor.mouseDrag(MakeDragEvent(editor, p2, p2 + juce::Point<float>(30.0f, 300.0f)));
    EXPECT_FLOAT_EQ(rig.Value(4), 0.0f);
    editor.mouseUp(MakeMouseEvent(editor, p2));
    // A left press with Ctrl, or a right-button press, moves a fifth of the pointer's movement.
    const juce::Point<float> p1 = editor.ValueToPixel(0.2f, 0.0f).toFloat();
    editor.mouseDown(MakeMouseEvent(
        editor, p1, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)));
    EXPECT_EQ(editor.GetPrecision(), -5) << "Ctrl";
    editor.mouseUp(MakeMouseEvent(editor, p1));
    editor.mouseDown(MakeMouseEvent(editor, p1, juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ(editor.GetSelectedPoint(), 2);
    EXPECT_EQ(editor.GetPrecision(), -5);
    editor.mouseDrag(MakeDragEvent(editor, p1, p1 + juce::Point<float>(50.0f, 0.0f),
                                   juce::ModifierKeys::rightButtonModifier));
    EXPECT_NEAR(rig.Value(1), 0.2f + 50.0f / 430.0f * 4.29f / 5.0f, 1e-4f);
    editor.mouseUp(MakeMouseEvent(editor, p1));
}

TEST(EnvelopeEditor, LockedEndLevelAndTheShownLastTime)
{
    HandleRig<EnvelopeEditor> rig("envelopeeditor", "y5-locked='1'", Numbered(11), 430, 107);
    EnvelopeEditor& editor = *rig.widget;
    rig.Set(8, 0.5f);
    rig.Set(9, 0.6f);
    rig.Set(10, 1.0f);
    EXPECT_NEAR(editor.GetPoint(5).x, 0.2f + 0.6f, 1e-6f) << "the selector shows index 9";
    const juce::Point<float> p5 = editor.ValueToPixel(0.8f, 0.5f).toFloat();
    editor.mouseDown(MakeMouseEvent(editor, p5));
    ASSERT_EQ(editor.GetSelectedPoint(), 5);
    editor.mouseDrag(MakeDragEvent(editor, p5, p5 + juce::Point<float>(20.0f, 40.0f)));
    EXPECT_GT(rig.Value(7), 0.0f) << "the drag writes index 7";
    EXPECT_FLOAT_EQ(rig.Value(8), 0.5f) << "the end level is locked";
    EXPECT_NEAR(editor.GetPoint(5).x, 0.8f, 1e-6f);
    editor.mouseUp(MakeMouseEvent(editor, p5));
}

TEST(EnvelopeMixer, CornerWeightsHighlightsAndTheLowerPointOnTies)
{
    const std::string folder =
        juce::File::createTempFile("mixer").getFullPathName().toStdString();
    juce::File(folder).createDirectory();
    for (int k = 0; k < 5; ++k)
    {
        testsupport::gui::WriteImageFile(folder + "/p" + std::to_string(k) + "Off.png", 10, 10, juce::Colours::red);
        testsupport::gui::WriteImageFile(folder + "/p" + std::to_string(k) + "On.png", 10, 10, juce::Colours::lime);
    }
    HandleRig<EnvelopeMixer> rig("envelopemixer",
                                 "img-path='" + folder + "/p' compute-coeff='1' line-color='FF0000FF'",
                                 Numbered(14), 200, 200);
    EnvelopeMixer& mixer = *rig.widget;
    EXPECT_EQ(mixer.ValueToPixel(0.0f, 0.0f).x, 14) << "value (0, 0) is the diamond's left corner";
    EXPECT_NEAR(mixer.ValueToPixel(0.0f, 0.0f).y, 100, 1);
    EXPECT_NEAR(mixer.ValueToPixel(1.0f, 0.0f).y, 14, 1) << "(1, 0) at the top";
    for (std::uint32_t id = 0; id < 10; ++id)
        rig.Set(id, 0.2f);
    rig.Set(2, 0.7f); // point 2 at (0.7, 0.2)
    const juce::Point<float> at = mixer.ValueToPixel(0.2f, 0.2f).toFloat();
    mixer.mouseDown(MakeMouseEvent(mixer, at));
    EXPECT_EQ(mixer.GetSelectedPoint(), 1) << "points 1, 3, 4 and 5 tie: the first";
    EXPECT_EQ(mixer.GetDragPrecision(), -1);
    mixer.mouseUp(MakeMouseEvent(mixer, at));
    // Ctrl or the right button drags at the fine precision.
    for (const int modifiers : {juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier,
                                int(juce::ModifierKeys::rightButtonModifier)})
    {
        mixer.mouseDown(MakeMouseEvent(mixer, at, juce::ModifierKeys(modifiers)));
        EXPECT_EQ(mixer.GetDragPrecision(), -5) << modifiers;
        mixer.mouseUp(MakeMouseEvent(mixer, at));
    }
    const juce::Point<float> second = mixer.ValueToPixel(0.7f, 0.2f).toFloat();
    mixer.mouseDown(MakeMouseEvent(mixer, second));
    ASSERT_EQ(mixer.GetSelectedPoint(), 2);
    mixer.mouseDrag(MakeDragEvent(mixer, second, mixer.ValueToPixel(0.5f, 0.5f).toFloat()));
    for (std::uint32_t id = 10; id < 14; ++id)
        EXPECT_NEAR(rig.Value(id), 0.25f, 0.02f) << id;
    EXPECT_NEAR(rig.Value(10) + rig.Value(11) + rig.Value(12) + rig.Value(13), 1.0f, 1e-5f);
    mixer.mouseDrag(MakeDragEvent(mixer, second, {-500.0f, 100.0f}));
    EXPECT_FLOAT_EQ(rig.Value(2), 0.0f) << "pinned at the diamond's edge";
    mixer.mouseUp(MakeMouseEvent(mixer, second));
    // A press far from every point selects nothing.
    mixer.mouseDown(MakeMouseEvent(mixer, {199.0f, 100.0f}));
    EXPECT_EQ(mixer.GetSelectedPoint(), -1);
    mixer.CallSlot<void()>("segment-3-hl");
    mixer.CallSlot<void()>("segment-2-hl");
    EXPECT_TRUE(mixer.IsSegmentHighlighted(2));
    mixer.CallSlot<void()>("segment-2-no-hl");
    EXPECT_FALSE(mixer.IsSegmentHighlighted(2));
    EXPECT_TRUE(mixer.IsSegmentHighlighted(3));
    // The on image of a pressed point, with the later points (drawn over it) moved away.
    for (const std::uint32_t x : {4u, 6u, 8u})
        rig.Set(x, 0.9f);
    mixer.mouseDown(MakeMouseEvent(mixer, at));
    ASSERT_EQ(mixer.GetSelectedPoint(), 1);
    ASSERT_NE(mixer.FindImage("img-path1"), nullptr);
    const juce::Image image = testsupport::gui::RenderComponent(mixer);
    EXPECT_EQ(testsupport::gui::PixelAt(image, static_cast<int>(at.x), static_cast<int>(at.y)), juce::Colours::lime);
    mixer.mouseUp(MakeMouseEvent(mixer, at));
    juce::File(folder).deleteRecursively();
}

TEST(HandleWidgets, FactoriesRefuseWhatTheyCannotDraw)
{
    struct Case
    {
        const char* mElement;
        std::string mAttributes;
        int mParameters;
        const char* mError;
    };
    const Case cases[] = {
        {"modulation-curve", "", 3, "modulation-curve needs 4 parameters, 3 given"},
        {"envelopeeditor", "", 10, "envelopeeditor needs 11 parameters, 10 given"},
        {"envelopeeditor", "mouse-precision='0'", 11, "Invalid mouse-precision"},
        {"envelopeeditor", "mouse-precision-finetune='fine'", 11, "Invalid mouse-precision-finetune"},
        {"envelopeeditor", "y5-locked='yes'", 11, "required 0 or 1"},
        {"envelopemixer", "", 10, "img-path"},
        {"envelopemixer", "img-path='/nonexistent/p'", 9, "envelopemixer needs 10 parameters, 9 given"},
        {"envelopemixer", "img-path='/nonexistent/p' compute-coeff='1'", 13, "envelopemixer needs 14 parameters"},
        {"envelopemixer", "img-path='/nonexistent/p'", 10, "Can't find image /nonexistent/p0Off.png for envelopemixer"},
    };
    for (const Case& c : cases)
    {
        try
        {
            if (std::string(c.mElement) == "modulation-curve")
                HandleRig<ModulationCurve>(c.mElement, c.mAttributes, Numbered(c.mParameters), 100, 100);
            else if (std::string(c.mElement) == "envelopeeditor")
                HandleRig<EnvelopeEditor>(c.mElement, c.mAttributes, Numbered(c.mParameters), 100, 100);
            else
                HandleRig<EnvelopeMixer>(c.mElement, c.mAttributes, Numbered(c.mParameters), 100, 100);
            ADD_FAILURE() << c.mElement << " " << c.mAttributes;
        }
        catch (const Corvane::CException& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(c.mError), std::string::npos) << inError.what();
        }
    }
}

std::vector<std::string> AdsrTitles()
{
    return {"Env attack", "Env peak", "Env decay", "Env sustain", "Env release", "edited_point",
            "feedback_current_phase", "feedback_phase_position"};
}

TEST(ADSREnvelope, RolesByTheFirstWordTheirTitleContains)
{
    HandleRig<ADSREnvelope> rig("adsrenvelope", "",
                                {"attack", "peak", "decay and delay", "sustain", "release", "sustain 2", "nothing"},
                                400, 100);
    EXPECT_EQ(rig.widget->GetRoleId(ADSREnvelope::kDecay), 2u);
    EXPECT_EQ(rig.widget->GetRoleId(ADSREnvelope::kDelay), DeclarativeUI::IViewControlled::kNoParamId);
    EXPECT_EQ(rig.widget->GetRoleId(ADSREnvelope::kSustain), 5u) << "the later one";
    try
    {
        HandleRig<ADSREnvelope> refused("adsrenvelope", "", {"attack", "peak", "decay", "sustain"}, 400, 100);
        ADD_FAILURE();
    }
    catch (const Corvane::CException& inError)
    {
        EXPECT_NE(std::string(inError.what())
                      .find("ADSR Envelope : unable to find mandatory parameter(s) : attack, peak, decay, sustain, "
                            "release"),
                  std::string::npos);
    }
}

TEST(ADSREnvelope, StatusesPassTheMouseOrEdit)
{
    HandleRig<ADSREnvelope> rig("adsrenvelope", "index='2' status-to-thickness='1'", AdsrTitles(), 400, 100);
    ADSREnvelope& envelope = *rig.widget;
    EXPECT_EQ(envelope.GetStatus(), 3);
    EXPECT_TRUE(envelope.GetPoint(1)->isVisible()) << "shown in status 3 even without delay or initial peak";
    const juce::Point<int> centre = envelope.GetPoint(2)->GetCentre();
    EXPECT_TRUE(envelope.hitTest(centre.x, centre.y));
    envelope.CallSlot<void(int, int)>("adsrenvelope_status", 0, 0);
    EXPECT_EQ(envelope.GetStatus(), 3) << "addressed to another index";
    envelope.CallSlot<void(int, int)>("adsrenvelope_status", 1, 0);
    EXPECT_EQ(envelope.GetStatus(), 0);
    EXPECT_FALSE(envelope.hitTest(centre.x, centre.y));
    EXPECT_FALSE(envelope.GetPoint(2)->isVisible());
    juce::Image image(juce::Image::ARGB, 400, 100, true);
    juce::Graphics g(image);
    envelope.Draw(g); // status 0: lines only, nothing filled
}

TEST(ADSREnvelope, DragsWriteTimeAndLevelWithTheirSignals)
{
    HandleRig<ADSREnvelope> rig("adsrenvelope", "", AdsrTitles(), 400, 100);
    ADSREnvelope& envelope = *rig.widget;
    testsupport::gui::SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(int, float)>(envelope, "ParameterValueChangedWithParamId"));
    ASSERT_TRUE(recorder.Listen<void(int)>(envelope, "DiscreteParameterValueChanged"));
    DraggablePoint* attack = envelope.GetPoint(2);
    const juce::MouseEvent press = MakeMouseEvent(*attack, {5.0f, 5.0f});
    envelope.PointPressed(attack, 2, attack->GetCentre(), press);
    EXPECT_NEAR(rig.Value(5), 1.0f / 3.0f, 1e-6f) << "the edited point";
    // Further right than a quarter of the width and above the top: the largest time and level 1.
    envelope.PointDragged(attack, 2, {390, 0}, press);
    EXPECT_FLOAT_EQ(rig.Value(0), 1.0f);
    EXPECT_FLOAT_EQ(rig.Value(1), 1.0f);
    ASSERT_GE(recorder.Events().size(), 3u);
    EXPECT_EQ(recorder.Events()[0], "DiscreteParameterValueChanged(1)");
    const std::size_t n = recorder.Events().size();
    EXPECT_EQ(recorder.Events()[n - 2], "ParameterValueChangedWithParamId(0,1)");
    EXPECT_EQ(recorder.Events()[n - 1], "ParameterValueChangedWithParamId(1,1)");
    EXPECT_EQ(attack->GetCentre().x, envelope.GetPoint(1)->GetCentre().x + 100) << "moved by the notification";
    // Point 1 without delay and initial peak writes nothing.
    recorder.Clear();
    envelope.PointDragged(envelope.GetPoint(1), 1, {50, 50}, press);
    for (const std::string& event : recorder.Events())
        EXPECT_EQ(event.find("ParameterValueChangedWithParamId"), std::string::npos) << event;
}

TEST(ADSREnvelope, TheLastPointPositionAndThePhaseBall)
{
    HandleRig<ADSREnvelope> rig("adsrenvelope", "", AdsrTitles(), 400, 100);
    ADSREnvelope& envelope = *rig.widget;
    testsupport::gui::SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(double)>(envelope, "SendLastPtPosition"));
    envelope.GetPoint(4)->setTopLeftPosition(-10, 0);
    envelope.CallSlot<void()>("LastPtPositionAsked");
    ASSERT_EQ(recorder.Events().size(), 1u);
    EXPECT_EQ(recorder.Events()[0].substr(0, 22), "SendLastPtPosition(0.3");
    envelope.SetForegroundColour(juce::Colours::red);
    // The widget's own drawing (the points are children) at a phase (discrete index of six items)
    // and a position within it.
    const auto drawn = [&](int inPhase, float inPosition) {
        rig.Set(6, (static_cast<float>(inPhase) + 0.5f) / 6.0f);
        rig.Set(7, inPosition);
        juce::Image image(juce::Image::ARGB, 400, 100, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        envelope.Draw(g);
        return image;
    };
    const auto same = [](const juce::Image& inA, const juce::Image& inB) {
        for (int y = 0; y < inA.getHeight(); ++y)
            for (int x = 0; x < inA.getWidth(); ++x)
                if (inA.getPixelAt(x, y) != inB.getPixelAt(x, y))
                    return false;
        return true;
    };
    const juce::Image noBall = drawn(0, 0.5f);
    EXPECT_TRUE(same(noBall, drawn(0, 0.9f)));
    EXPECT_FLOAT_EQ(envelope.GetRoleValue(ADSREnvelope::kPhase), 0.0f);
    EXPECT_FALSE(same(noBall, drawn(2, 0.5f))) << "phase 2: a ball on the attack";
    EXPECT_TRUE(same(drawn(4, 0.1f), drawn(4, 0.9f))) << "the sustain holds the ball on point 3";
    EXPECT_FALSE(same(noBall, drawn(4, 0.5f)));
    EXPECT_FALSE(same(drawn(5, 0.1f), drawn(5, 0.9f))) << "the release moves it";
}

TEST(ADSREnvelope, AResizeBeforeTheBuildAndAZeroTimeMappingDivideByNothing)
{
    testsupport::gui::MinimalShared shared;
    for (std::uint32_t id = 0; id < 5; ++id)
        shared.AddParameter(id, "p", 0.5f).mMapping = Corvane::MappingTools::Mapping("linear", -1, 0.0f, 0.0f);
    ADSREnvelope envelope("adsr", &shared.mTable, {0, 1, 2, 3, 4}, {"attack", "peak", "decay", "sustain", "release"});
    envelope.setBounds(0, 0, 300, 90);
    EXPECT_EQ(envelope.GetPoint(2)->getWidth(), 64) << "before the build: the reference size";
    envelope.setBounds(0, 0, 0, 0);
    envelope.InitAfterBuild();
    envelope.setBounds(0, 0, 300, 90);
    EXPECT_FLOAT_EQ(envelope.GetRoleValue(ADSREnvelope::kAttack), 0.0f) << "no time to spread";
}

TEST(ADSREnvelope, RatesTurnTheTimeAround)
{
    HandleRig<ADSREnvelope> rig("adsrenvelope", "using-rates='1'", AdsrTitles(), 400, 100);
    ADSREnvelope& envelope = *rig.widget;
    DraggablePoint* decay = envelope.GetPoint(3);
    const juce::MouseEvent press = MakeMouseEvent(*decay, {5.0f, 5.0f});
    envelope.PointDragged(decay, 3, {399, 100}, press);
    EXPECT_FLOAT_EQ(rig.Value(2), 0.0f) << "the widest drag is the fastest rate";
    EXPECT_FLOAT_EQ(rig.Value(3), 0.0f) << "the bottom edge is level 0";
    rig.Set(2, 1.0f);
    EXPECT_EQ(envelope.GetPoint(3)->GetCentre().x, envelope.GetPoint(2)->GetCentre().x) << "rate 1: no width";
}

TEST(ModulationCurve, TheMiddleHandleSteersTheCurveWithoutBeingOnIt)
{
    HandleRig<ModulationCurve> rig("modulation-curve", "line-color='FFFF0000' background-color='FF000000'",
                                   Numbered(4), 200, 100);
    rig.Set(1, 0.5f);
    rig.Set(2, 1.0f);
    const juce::Image image = testsupport::gui::RenderComponent(*rig.widget);
    const juce::Point<int> peak = rig.widget->ValueToPixel(0.5f, 0.5f);
    const juce::Point<int> handle = rig.widget->ValueToPixel(0.5f, 1.0f);
    // The Bezier's peak is a quarter of each end's height and half the handle's: pixel row 49.5.
    EXPECT_GT(testsupport::gui::PixelAt(image, peak.x, peak.y - 1).getRed(), 128) << "the curve peaks at 0.5";
    EXPECT_GT(testsupport::gui::PixelAt(image, handle.x, handle.y).getRed(), 128) << "the handle's dot";
    EXPECT_EQ(testsupport::gui::PixelAt(image, handle.x, (handle.y + peak.y) / 2), juce::Colours::black);
    HandleRig<ModulationCurve> plain("modulation-curve", "", Numbered(4), 200, 100);
    const juce::Image nothing = testsupport::gui::RenderComponent(*plain.widget);
    for (int x = 0; x < 200; x += 7)
        for (int y = 0; y < 100; y += 7)
            ASSERT_EQ(testsupport::gui::PixelAt(nothing, x, y).getAlpha(), 0) << "default colours draw nothing";
}

} // namespace

} // namespace HandleWidgets_test
} // namespace
