// The first families on their views: Fader, Double, Modulation with its feedback cursor, Ghost.
// Edge cases as tables, edit brackets through a controller call log, pixels on software images.
#include "jucecorvanelib/src/widgets/sliders/families/Double.h"
#include "jucecorvanelib/src/widgets/sliders/families/Fader.h"
#include "jucecorvanelib/src/widgets/sliders/families/Ghost.h"
#include "jucecorvanelib/src/widgets/sliders/families/Modulation.h"

#include "jucecorvanelib/tests/widgets/sliders/FamilyFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/QuietMidiManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <type_traits>

namespace {
namespace Families_test {

using namespace slidertest;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::QuietMidiManager;
using testsupport::gui::RenderComponent;
using testsupport::gui::XmlSnippet;
using ::testing::HasSubstr;

// ---- Fader

TEST_F(FamilyFixture, FaderAttributesAndErrors)
{
    // Unequal sides, so the cap size tells which one was taken.
    const std::string image = testsupport::gui::WriteImageFile(mDir / "cap.png", 40, 12, kGreen);
    struct SCase
    {
        std::string mXml;
        int mCapSize; // -1: the error
        std::string mError;
    };
    // A vertical fader takes the image's height 12 as cap size, a horizontal one its width 40, and
    // an explicit size of 7 wins over the image. A size of 0 counts as none, so it gives the same
    // error as a missing one.
    const SCase cases[] = {
        {R"(<slider param="7" fader-size="20"/>)", 20, ""},
        {"<slider param=\"7\" fader-image=\"" + image + "\"/>", 12, ""},
        {"<slider param=\"7\" horizontal=\"1\" fader-image=\"" + image + "\"/>", 40, ""},
        {"<slider param=\"7\" fader-size=\"7\" fader-image=\"" + image + "\"/>", 7, ""},
        {R"(<slider param="7"/>)", -1, "Fader s needs a fader-image or a fader-size"},
        {R"(<slider param="7" fader-size="0"/>)", -1, "Fader s needs a fader-image or a fader-size"},
        {"<slider param=\"7\" fader-image=\"" + mDir / "none.png" + "\"/>", -1,
         "Fader image " + mDir / "none.png" + " doesn't exists."},
        {R"(<slider param="7" fader-size="20" jump-to-mouse="yes"/>)", -1,
         "Invalid argument for attribute jump-to-mouse"},
        {R"(<slider param="7" fader-size="20" fader-color="12345"/>)", -1, "Attribute color malformed 12345"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mXml);
        // The marker -1 cannot be confused with a cap size and sends the case to the error check.
        if (c.mCapSize < 0)
            EXPECT_THAT(CreateError<JCL::FaderISlider>(c.mXml), HasSubstr(c.mError));
        else
            EXPECT_EQ(Make<JCL::FaderISlider>(c.mXml)->GetCapSize(), c.mCapSize);
    }
}

// Covers the size scale, including a slider that was never built, and then the pixels of a
// coloured and a colourless cap.
TEST_F(FamilyFixture, FaderCapScalesWithTheHeightAndDrawsInItsColour)
{
    // Built at 200, shown at 300: a 20-pixel cap is 30 pixels.
    EXPECT_EQ(Make<JCL::FaderISlider>(R"(<slider param="7" fader-size="20"/>)", 20, 200, 300)->GetCapSize(), 30);
    // Never built (reference height 0): scale 1, no division by zero.
    XmlSnippet xml(R"(<slider param="7" fader-size="20"/>)");
    // Create alone, without the build step that records the reference height.
    std::unique_ptr<JCL::FaderISlider> unbuilt(JCL::FaderISlider::Create(xml.Root(), "s", nullptr, mShared.mShared));
    unbuilt->setSize(20, 300);
    EXPECT_EQ(unbuilt->GetCapSize(), 20);

    // Value 0.25 on a height of 100: the cap covers y 60..79.
    auto coloured = Make<JCL::FaderISlider>(R"(<slider param="7" fader-size="20" fader-color="FF00FF00"/>)");
    // The cap's centre runs over 100 - 20 = 80 pixels. At 0.25 it lies at 100 - 10 - 20 = 70, so
    // the cap reaches from 60 up to, but not including, 80.
    const juce::Image image = RenderComponent(*coloured);
    EXPECT_EQ(PixelAt(image, 10, 60), kGreen);
    EXPECT_EQ(PixelAt(image, 10, 79), kGreen);
    EXPECT_EQ(PixelAt(image, 10, 59).getAlpha(), 0);
    EXPECT_EQ(PixelAt(image, 10, 80).getAlpha(), 0);

    // Transparent black draws no cap, glow or not.
    auto none = Make<JCL::FaderISlider>(R"(<slider param="7" fader-size="20" fader-glow="1"/>)");
    const juce::Image empty = RenderComponent(*none);
    // Every fifth row is enough: a cap 20 pixels high could not fall between the samples.
    for (int y = 0; y < 100; y += 5)
        EXPECT_EQ(PixelAt(empty, 10, y).getAlpha(), 0) << y;
}

TEST_F(FamilyFixture, FaderImageCapIsScaledIntoTheCapRectangle)
{
    // 40 x 12 on a vertical fader: a 12-pixel cap across the width; at 0.25 it spans rows 66..77.
    const std::string image = testsupport::gui::WriteImageFile(mDir / "cap.png", 40, 12, kGreen);
    // Across the 20 pixel width the image is drawn at half its 40 pixels, but along the travel it
    // keeps its 12. The centre is at 100 - 6 - 0.25 * 88 = 72.
    auto fader = Make<JCL::FaderISlider>("<slider param=\"7\" fader-image=\"" + image + "\"/>");
    const juce::Image drawn = RenderComponent(*fader);
    EXPECT_EQ(PixelAt(drawn, 10, 66), kGreen);
    EXPECT_EQ(PixelAt(drawn, 10, 77), kGreen);
    // The rows right beside the cap, 65 and 78, are left out; the checks sit one row further away.
    EXPECT_EQ(PixelAt(drawn, 10, 64).getAlpha(), 0);
    EXPECT_EQ(PixelAt(drawn, 10, 79).getAlpha(), 0);
}

// Renders the same fader before and during the assign mode and compares one pixel of the cap.
TEST_F(FamilyFixture, FaderCapTakesTheAssignOverlay)
{
    mShared.mTable.FindParameter(7)->mMidiAssignable = true;
    // Declared before the fader, so it is destroyed after it.
    QuietMidiManager midi;
    XmlSnippet xml(R"(<slider param="7" fader-size="20" fader-color="FF00FF00"/>)");
    std::unique_ptr<JCL::FaderISlider> fader(JCL::FaderISlider::Create(xml.Root(), "s", &midi, mShared.mShared));
    fader->setSize(20, 100);
    // Called by hand, because this fader is made through Create in order to hand it the manager.
    fader->InitAfterBuild();
    // Row 70 is the middle of the cap, rows 60 to 79, and shows the plain colour first.
    EXPECT_EQ(PixelAt(RenderComponent(*fader), 10, 70), kGreen);
    fader->GetMidiAssignable(7)->SetMidiAssignMode(true);
    const juce::Colour overlay = fader->GetMidiAssignable(7)->GetAssignOverlayColour();
    // A fully transparent overlay would make the comparison below pass without proving anything.
    ASSERT_GT(overlay.getAlpha(), 0);
    const juce::Colour filled = PixelAt(RenderComponent(*fader), 10, 70);
    // One step of tolerance per channel allows for rounding when the colours are blended.
    EXPECT_TRUE(testsupport::gui::WithinOneStep(filled, kGreen.overlaidWith(overlay)))
        << "filled again: " << filled.toString();
}

// Goes through the press on and off the cap, the drag after a jump, and the two situations in
// which a press beside the cap must not jump.
TEST_F(FamilyFixture, FaderJumpsToTheMouseInsideTheEditBracket)
{
    struct SCase
    {
        const char* mExtra;
        float mY;
        float mExpected;
    };
    // The jump takes 1 - y/height: 25 pixels down on 100 gives 0.75, and y 0 gives 1.
    const SCase cases[] = {
        {"", 25.0f, 0.75f},           // beside the cap: the value jumps
        {"", 0.0f, 1.0f},             // the top edge
        {"", 70.0f, 0.25f},           // on the cap (60..79): a normal press, no jump
        {" jump-to-mouse=\"0\"", 25.0f, 0.25f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mExtra) + " y=" + std::to_string(c.mY));
        mShared.mTable.FindParameter(7)->mValue = 0.25f;
        auto fader = Make<JCL::FaderISlider>(std::string("<slider param=\"7\" fader-size=\"20\"") + c.mExtra + "/>");
        const juce::Point<float> at(10.0f, c.mY);
        fader->mouseDown(Event(*fader, at, at));
        // Checked before the release, since the jump belongs to the press itself.
        EXPECT_FLOAT_EQ(Value(7), c.mExpected);
        fader->mouseUp(Event(*fader, at, at));
        // Without a jump the press still opens and closes its edit, just with no value in between.
        // The exact float comparison holds because both sides come from the same literal.
        EXPECT_EQ(mCalls.mCalls, c.mExpected == 0.25f ? "b7 e7" : "b7 v7 e7");
    }

    // A drag after the jump starts from the new value.
    mShared.mTable.FindParameter(7)->mValue = 0.25f;
    QuietMidiManager midi; // outlives the faders: the assign mode needs a manager
    auto fader = Make<JCL::FaderISlider>(R"(<slider param="7" fader-size="20"/>)");
    // The first ten pixels add 0.04 to the 0.75 of the jump. Had the drag kept the value from
    // before the press, it would end at 0.29.
    Gesture(*fader, {10.0f, 25.0f}, {{10.0f, 15.0f}});
    EXPECT_NEAR(Value(7), 0.75f + 10 * 0.004f, 1e-5f);

    // No jump while the parameter is in an assign mode.
    mShared.mTable.FindParameter(7)->mValue = 0.25f;
    mShared.mTable.FindParameter(7)->mMidiAssignable = true;
    // Made anew after the parameter became assignable; the assignment destroys the previous fader.
    fader = Make<JCL::FaderISlider>(R"(<slider param="7" fader-size="20"/>)");
    fader->SetMidiLearnCallbacks(&midi, fader.get());
    fader->GetMidiAssignable(7)->SetMidiAssignMode(true);
    // If the mode were not on, the unchanged value below would prove nothing.
    ASSERT_TRUE(fader->GetMidiAssignable(7)->IsInAssignMode());
    // The same point that jumped to 0.75 in the table above.
    fader->mouseDown(Event(*fader, {10.0f, 25.0f}, {10.0f, 25.0f}));
    EXPECT_FLOAT_EQ(Value(7), 0.25f);
    fader->mouseUp(Event(*fader, {10.0f, 25.0f}, {10.0f, 25.0f}));
    fader->GetMidiAssignable(7)->SetMidiAssignMode(false);

    // Painting another parameter: the cap follows it (0.2: rows 64..83), and a press aimed at the
    // main one does not jump.
    mShared.mTable.FindParameter(7)->mValue = 0.25f;
    auto twoParams = Make<JCL::FaderISlider>(
        R"(<slider param="7" fader-size="20" fader-color="FF00FF00"><multiple_params param="8"/></slider>)");
    // Index 1 is parameter 8, the entry after the main one.
    twoParams->SetParamIdxToPaint(1);
    const juce::Image image = RenderComponent(*twoParams);
    EXPECT_EQ(PixelAt(image, 10, 64), kGreen);
    EXPECT_EQ(PixelAt(image, 10, 62).getAlpha(), 0);
    const juce::Point<float> top(10.0f, 5.0f);
    // Row 5 is far off the cap, so just the painted index keeps this press from jumping.
    twoParams->mouseDown(Event(*twoParams, top, top));
    twoParams->mouseUp(Event(*twoParams, top, top));
    EXPECT_FLOAT_EQ(Value(7), 0.25f);
}

// The fader's own speed applies under four conditions together: a discrete parameter, a vertical
// fader, the left button and no Ctrl. Each of the other cases breaks one of them and gets the
// standard constant back.
TEST_F(FamilyFixture, FaderSensitivityForDiscreteVerticalFaders)
{
    auto vertical = Make<JCL::FaderISlider>(R"(<slider param="11" fader-size="10"/>)");
    auto horizontal = Make<JCL::FaderISlider>(R"(<slider param="11" fader-size="10" horizontal="1"/>)");
    auto continuous = Make<JCL::FaderISlider>(R"(<slider param="7" fader-size="10"/>)");
    const juce::Point<float> at(5.0f, 5.0f);
    // Parameter 11 has five positions, 0.25 apart, so at 0.005 per pixel one step takes 50 pixels.
    EXPECT_FLOAT_EQ(vertical->GetDragSensitivity(Event(*vertical, at, at), 11), 0.005f) << "1 / (2 x 100)";
    EXPECT_EQ(vertical->GetDragSensitivity(Event(*vertical, at, at, kCtrl), 11), JCL::ISlider::kStandardSensitivity);
    EXPECT_EQ(vertical->GetDragSensitivity(Event(*vertical, at, at, kRight), 11), JCL::ISlider::kStandardSensitivity);
    EXPECT_EQ(horizontal->GetDragSensitivity(Event(*horizontal, at, at), 11), JCL::ISlider::kStandardSensitivity);
    EXPECT_EQ(continuous->GetDragSensitivity(Event(*continuous, at, at), 7), JCL::ISlider::kStandardSensitivity);
    vertical->setSize(20, 0);
    // A height of 0 counts as 1, giving 1 / (2 x 1).
    EXPECT_FLOAT_EQ(vertical->GetDragSensitivity(Event(*vertical, at, at), 11), 0.5f) << "no division by zero";
}

// ---- Double

TEST_F(FamilyFixture, DoubleFindsItsSecondaryParameter)
{
    struct SCase
    {
        std::string mChildren;
        // No parameter in these cases has the id 0, so it can mark an expected error.
        std::uint32_t mSecondaryId; // 0: the error
        std::string mError;
    };
    // The title must match to the letter, so "Secondary" is refused. If two entries carry it, the
    // first one wins.
    const SCase cases[] = {
        {R"(<multiple_params param="8" title="secondary"/>)", 8, ""},
        // An untitled entry before it: ids and titles stay parallel.
        {R"(<multiple_params param="9"/><multiple_params param="8" title="secondary"/>)", 8, ""},
        {R"(<multiple_params param="8" title="secondary"/><multiple_params param="9" title="secondary"/>)", 8, ""},
        {R"(<multiple_params param="8" title="Secondary"/>)", 0,
         "(s) WithSecondaryParam requires a multiple-param with title \"secondary\" "},
        {"", 0, "(s) WithSecondaryParam requires a multiple-param with title \"secondary\" "},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mChildren);
        const std::string xml = "<slider param=\"7\">" + c.mChildren + "</slider>";
        if (c.mSecondaryId == 0)
            EXPECT_THAT(CreateError<JCL::DoubleISlider>(xml), HasSubstr(c.mError));
        else
            EXPECT_EQ(Make<JCL::DoubleISlider>(xml)->GetSecondaryId(), c.mSecondaryId);
    }
    // The flag takes numbers: "true" is an error and not read as on.
    EXPECT_THAT(CreateError<JCL::DoubleISlider>(
                    R"(<slider param="7" show-both-params="true"><multiple_params param="8" title="secondary"/></slider>)"),
                HasSubstr("Invalid argument for attribute show-both-params"));
    EXPECT_TRUE(Make<JCL::DoubleISlider>(
                    R"(<slider param="7" show-both-params="1"><multiple_params param="8" title="secondary"/></slider>)")
                    ->mShowBothParams);
}

// Checks a plain gesture of each kind in the table, then a key pressed too late, the double clicks
// and a release that never arrives.
TEST_F(FamilyFixture, DoubleGesturesAndBrackets)
{
    const std::string xml = R"(<softbar param="7"><multiple_params param="8" title="secondary"/></softbar>)";
    const juce::Point<float> at(10.0f, 50.0f);
    struct SCase
    {
        juce::ModifierKeys mMods;
        float mMain;
        float mSecondary;
        std::string mCalls;
    };
    // All cases drag ten pixels up. Ctrl together with shift still goes to the secondary, but at
    // the fine step, so it moves by 0.0025 instead of 0.04.
    const SCase cases[] = {
        {kLeft, 0.25f + 10 * 0.004f, 0.2f, "b7 v7 e7"},
        {kShift, 0.25f, 0.2f + 10 * 0.004f, "b8 v8 e8"},
        {kRight, 0.25f, 0.2f + 10 * 0.004f, "b8 v8 e8"},
        {kCtrlShift, 0.25f, 0.2f + 10 * 0.00025f, "b8 v8 e8"}, // standard rule: fine tune
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mCalls);
        mShared.mTable.FindParameter(7)->mValue = 0.25f;
        mShared.mTable.FindParameter(8)->mValue = 0.2f;
        auto slider = Make<JCL::DoubleSoftBar>(xml);
        slider->mouseDown(Event(*slider, at, at, c.mMods));
        slider->mouseDrag(Event(*slider, at, {10.0f, 40.0f}, c.mMods));
        // Looked at before the release. An unchanged main value means the secondary was dragged,
        // which is index 1 in this description.
        EXPECT_EQ(slider->GetParamIdxToPaint(), c.mMain == 0.25f ? 1u : 0u) << "the view shows what moves";
        slider->mouseUp(Event(*slider, at, {10.0f, 40.0f}, c.mMods));
        // The release brings back the main value, whichever parameter was dragged.
        EXPECT_EQ(slider->GetParamIdxToPaint(), 0u);
        EXPECT_NEAR(Value(7), c.mMain, 1e-5f);
        EXPECT_NEAR(Value(8), c.mSecondary, 1e-5f);
        EXPECT_EQ(mCalls.mCalls, c.mCalls);
    }

    // Shift pressed mid-drag: the gesture stays on the main parameter.
    mShared.mTable.FindParameter(7)->mValue = 0.25f;
    auto slider = Make<JCL::DoubleSoftBar>(xml);
    slider->mouseDown(Event(*slider, at, at, kLeft));
    // The target is settled by the press, so a key that arrives during the drag comes too late to
    // change it.
    slider->mouseDrag(Event(*slider, at, {10.0f, 40.0f}, kShift));
    slider->mouseUp(Event(*slider, at, {10.0f, 40.0f}, kShift));
    EXPECT_EQ(mCalls.mCalls, "b7 v7 e7");

    // Double-clicks: with shift the secondary resets, without it the main one.
    slider->mouseDoubleClick(Event(*slider, at, at, kShift, 2));
    // 0.9 is the default of parameter 8; the main value's own default, 0.5, follows below.
    EXPECT_FLOAT_EQ(Value(8), 0.9f);
    slider->mouseDoubleClick(Event(*slider, at, at, kLeft, 2));
    EXPECT_FLOAT_EQ(Value(7), 0.5f);

    // A lost release (disabled mid-gesture) does not leave the next press on the secondary.
    slider->mouseDown(Event(*slider, at, at, kShift));
    // Disabled between press and release, so the release comes to a slider that no longer handles
    // it.
    slider->setEnabled(false);
    slider->mouseUp(Event(*slider, at, at, kShift));
    slider->setEnabled(true);
    mCalls.mCalls.clear();
    // A plain left drag: it would write parameter 8 if the secondary state had outlived the lost
    // release.
    Gesture(*slider, at, {{10.0f, 45.0f}});
    EXPECT_EQ(mCalls.mCalls, "b7 v7 e7");
    EXPECT_EQ(slider->GetParamIdxToPaint(), 0u);
}

TEST_F(FamilyFixture, DoubleMarkerAndTooltip)
{
    mShared.mTable.FindParameter(8)->mValue = 0.2f;
    auto both = Make<JCL::DoubleSoftBar>(
        R"(<softbar param="7" show-both-params="1" reverse="1"><multiple_params param="8" title="secondary"/></softbar>)");
    // The marker is the view's cursor at the mirrored value, 0.8.
    mShared.mTable.SetValueFromOutside(8, 0.2f);
    // "reverse" mirrors the secondary as well, 1 - 0.2.
    EXPECT_FLOAT_EQ(both->mSecondaryValue, 0.8f);
    const juce::Image drawn = RenderComponent(*both);
    // 0.8 of the travel is row 20, counted from the top. Row 80 is where the line would be without
    // the mirroring.
    EXPECT_EQ(PixelAt(drawn, 10, 20), juce::Colour(juce::Colours::white)) << "a line at 0.8 of the travel";
    EXPECT_NE(PixelAt(drawn, 10, 80), juce::Colour(juce::Colours::white));

    struct SCase
    {
        const char* mStandard;
        const char* mHide;
        std::string mExpected;
    };
    auto plain = Make<JCL::DoubleISlider>(R"(<slider param="7"><multiple_params param="8" title="secondary"/></slider>)");
    // The qualified call leaves the override out, so this is the standard part alone.
    const std::string standard = plain->DUI::IViewControlled::GetTooltipText();
    const std::string secondary = "Second: " + plain->GetParamValueText(8);
    // The separator appears just when both parts are there.
    const SCase cases[] = {{"1", "0", standard + ", " + secondary},
                           {"0", "0", secondary},
                           {"1", "1", standard},
                           {"0", "1", ""}};
    for (const SCase& c : cases)
    {
        auto slider = Make<JCL::DoubleISlider>(std::string("<slider param=\"7\" show-standard-tooltip=\"") + c.mStandard +
                                               "\" hide-secondary-tooltip=\"" + c.mHide +
                                               "\"><multiple_params param=\"8\" title=\"secondary\"/></slider>");
        EXPECT_EQ(slider->GetTooltipText(), c.mExpected) << c.mStandard << c.mHide;
    }
}

// ---- Modulation and feedback

namespace {
// The %s takes the attributes. The view name is written as softknob, and ModXml replaces exactly
// those eight letters in both tags.
const char* kModXml = R"(<softknob param="7" %s><multiple_params param="9" title="mod-amount"/>)"
                      R"(<multiple_params param="10" title="feedback"/></softknob>)";
// Fills in the attributes, then changes the element's name in the opening and the closing tag, so
// one template serves all the views.
std::string ModXml(const std::string& inAttributes, const char* inView = "softknob")
{
    // The finished text has to fit with its terminating zero. A longer one would be cut at 511
    // characters and lose the closing tag that the second replace counts on.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, kModXml, inAttributes.c_str());
    std::string xml = buffer;
    const std::string view = inView;
    // Position 1 is just behind the opening bracket.
    xml.replace(1, 8, view);
    // Counted from the end, nine characters for the name and the closing bracket. The size is read
    // again here, because the first replace may have changed it.
    xml.replace(xml.size() - 9, 8, view);
    return xml;
}
} // namespace

// Without a source the slider must behave like the plain view in gestures and tooltip, although
// the amount parameter is already known.
TEST_F(FamilyFixture, ModulationIsIdleUntilASourceIsBound)
{
    auto slider = Make<JCL::ModulationSoftKnob>(ModXml(""));
    // The cast goes from one base to another of the same object, so it needs the run-time type.
    // The fader below shows that it fails for a family without modulation.
    EXPECT_NE(dynamic_cast<JCL::ModulationManagerDest*>(static_cast<DUI::SmartComponent*>(slider.get())), nullptr);
    auto fader = Make<JCL::FaderISlider>(R"(<slider param="7" fader-size="3"/>)");
    EXPECT_EQ(dynamic_cast<JCL::ModulationManagerDest*>(static_cast<DUI::SmartComponent*>(fader.get())), nullptr);
    JCL::ModulationManagerDest& dest = *slider;
    // The first entry after the main parameter.
    EXPECT_EQ(dest.GetModAmountParamIdx(), 1);
    EXPECT_FLOAT_EQ(dest.GetNeutralModAmount(), 0.5f);

    const juce::Point<float> at(50.0f, 90.0f);
    Gesture(*slider, at, {{50.0f, 15.0f}});
    // The whole 75 pixels reach the main value at 0.004 each, 0.3 in all, and the amount keeps its
    // neutral 0.5.
    EXPECT_NEAR(Value(7), 0.25f + 75 * 0.004f, 1e-5f);
    EXPECT_FLOAT_EQ(Value(9), 0.5f);
    // No "Amount" part until a source is bound.
    EXPECT_EQ(slider->GetTooltipText(), slider->DUI::IViewControlled::GetTooltipText());

    EXPECT_THAT(CreateError<JCL::ModulationISlider>(R"(<slider param="7"><multiple_params param="9"/></slider>)"),
                HasSubstr("(s) : WithModulationDisplay requires a multiple-param with title \"mod-amount\" "));
    // Names of mouse modifiers are case sensitive, and an unknown one is an error at creation.
    EXPECT_THAT(CreateError<JCL::ModulationISlider>(
                    R"(<slider param="7" mod-base-click="Shift"><multiple_params param="9" title="mod-amount"/></slider>)"),
                HasSubstr("unknown mouse modifier 'Shift'"));
}

TEST_F(FamilyFixture, ModulationGesturesChooseTheAmountOrTheBase)
{
    struct SCase
    {
        std::string mAttributes;
        juce::ModifierKeys mMods;
        std::uint32_t mEdited;
    };
    // With no amount click given, the amount takes whatever the base click does not match. Once
    // one is given it has to match too, so a plain left drag goes to the base. If both match, the
    // one asking for more keys wins: "ctrl+shift" beats "shift" while both are held, and an equal
    // count goes to the base.
    const SCase cases[] = {
        {"", kLeft, 9},
        {"", kShift, 7},
        {R"(mod-amount-click="ctrl" mod-base-click="shift")", kLeft, 7},
        {R"(mod-amount-click="ctrl" mod-base-click="shift")", kCtrl, 9},
        {R"(mod-amount-click="ctrl" mod-base-click="shift")", kCtrlShift, 7}, // a tie goes to the base
        {R"(mod-amount-click="ctrl+shift" mod-base-click="shift")", kCtrlShift, 9},
        {R"(mod-amount-click="cmd" mod-base-click="shift")", kCtrl, 9}, // cmd is ctrl here
        {R"(mod-base-click="")", kShift, 7},                            // empty keeps shift
        {R"(mod-base-click="shift+ctrl")", kShift, 9},                  // both needed for the base
        {R"(mod-base-click="shift+ctrl")", kCtrlShift, 7},
    };
    const juce::Point<float> at(50.0f, 90.0f);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mAttributes + " mods=" + std::to_string(c.mMods.getRawFlags()));
        mShared.mTable.FindParameter(7)->mValue = 0.25f;
        mShared.mTable.FindParameter(9)->mValue = 0.5f;
        auto slider = Make<JCL::ModulationSoftKnob>(ModXml(c.mAttributes));
        // The choice exists just while a source is bound, so the modulation is switched on before
        // the gesture.
        slider->SetHasModulation(true);
        // Keeps the log to the gesture alone.
        mCalls.mCalls.clear();
        Gesture(*slider, at, {{50.0f, 15.0f}}, c.mMods);
        EXPECT_EQ(mCalls.mCalls, "b" + std::to_string(c.mEdited) + " v" + std::to_string(c.mEdited) + " e" +
                                     std::to_string(c.mEdited));
    }

    // Defaults: 75 pixels up raise the amount by 0.2.
    mShared.mTable.FindParameter(9)->mValue = 0.5f;
    auto slider = Make<JCL::ModulationSoftKnob>(ModXml(""));
    slider->SetHasModulation(true);
    // 75 pixels at 1/375 each.
    Gesture(*slider, at, {{50.0f, 15.0f}});
    EXPECT_NEAR(Value(9), 0.7f, 1e-5f);
    // Under "mod-reverse" the drag lowers it.
    mShared.mTable.FindParameter(9)->mValue = 0.5f;
    auto reversed = Make<JCL::ModulationSoftKnob>(ModXml(R"(mod-reverse="1")"));
    reversed->SetHasModulation(true);
    Gesture(*reversed, at, {{50.0f, 15.0f}});
    // The same 0.2, but downwards from 0.5.
    EXPECT_NEAR(Value(9), 0.3f, 1e-5f);

    // Shift pressed mid-drag moves the gesture to the base: the amount's edit ends first, and no
    // value is written outside a bracket.
    auto switching = Make<JCL::ModulationSoftKnob>(ModXml(""));
    switching->SetHasModulation(true);
    // Four events with two changes of target: left on the amount, shift on the base, and left
    // again on the amount.
    switching->mouseDown(Event(*switching, at, at, kLeft));
    switching->mouseDrag(Event(*switching, at, {50.0f, 80.0f}, kLeft));
    switching->mouseDrag(Event(*switching, at, {50.0f, 70.0f}, kShift));
    switching->mouseDrag(Event(*switching, at, {50.0f, 60.0f}, kLeft));
    switching->mouseUp(Event(*switching, at, {50.0f, 60.0f}, kLeft));
    // Three complete brackets in a row, none inside another, so a host would see each parameter's
    // edit closed before the next one opens.
    EXPECT_EQ(mCalls.mCalls, "b9 v9 e9 b7 v7 e7 b9 v9 e9");
    EXPECT_TRUE(switching->GetOpenEdits().empty());
}

// Follows the drawn range, the signal and the tooltip through the same states, first normally and
// then under "mod-reverse".
TEST_F(FamilyFixture, ModulationRangeSignalAndTooltip)
{
    mShared.mTable.FindParameter(7)->mValue = 0.2f;
    mShared.mTable.FindParameter(9)->mValue = 0.75f;
    // A mapping from -100 to 100 puts the neutral 0.5 at 0, so 0.75 reads as 50.00.
    mShared.mTable.FindParameter(9)->mMapping = Corvane::MappingTools::Mapping("linear", 2, -100.0f, 100.0f);
    mShared.mTable.FindParameter(9)->mUnit = "%";
    const juce::Colour orange(0xFFE88723);

    auto bar = Make<JCL::ModulationSoftBar>(ModXml("", "softbar"));
    testsupport::gui::SignalRecorder signals;
    ASSERT_TRUE(signals.Listen<void(int)>(*bar, "HasModulation"));
    EXPECT_EQ(PixelAt(RenderComponent(*bar), 10, 50), kBack) << "no range before a source is bound";
    bar->SetHasModulation(true);
    bar->SetHasModulation(true);
    EXPECT_EQ(signals.Events(), (std::vector<std::string>{"HasModulation(1)"})) << "once";
    // From 0.2 with length 0.5: y 30..80 on a height of 100.
    const juce::Image range = RenderComponent(*bar);
    EXPECT_EQ(PixelAt(range, 10, 35), orange);
    EXPECT_EQ(PixelAt(range, 10, 75), orange);
    EXPECT_EQ(PixelAt(range, 10, 25), kBack);
    const std::string standard = bar->DUI::IViewControlled::GetTooltipText();
    EXPECT_EQ(bar->GetTooltipText(), standard + ", Amount: 50.00 %");

    // The source stays bound; the neutral amount alone is enough for the signal to report 0.
    mShared.mTable.SetValueFromOutside(9, 0.5f);
    EXPECT_EQ(signals.Events().back(), "HasModulation(0)");
    EXPECT_EQ(PixelAt(RenderComponent(*bar), 10, 50), kBack) << "no range at the neutral amount";
    bar->SetHasModulation(false);
    EXPECT_EQ(signals.Events().back(), "HasModulation(0)");
    // The "Amount" part goes away with the source.
    EXPECT_EQ(bar->GetTooltipText(), standard);

    // "mod-reverse": the range runs down from 0.2 (clipped at 0) and the text's sign turns over.
    mShared.mTable.FindParameter(9)->mValue = 0.75f;
    auto reversed = Make<JCL::ModulationSoftBar>(ModXml(R"(mod-reverse="1")", "softbar"));
    reversed->SetHasModulation(true);
    // The length from above with its sign turned over.
    EXPECT_FLOAT_EQ(reversed->GetAmount(), -0.5f);
    const juce::Image down = RenderComponent(*reversed);
    // From 0.2 down by 0.5 would end at -0.3, so what remains is the stretch from row 80 to the
    // bottom edge.
    EXPECT_EQ(PixelAt(down, 10, 95), orange);
    EXPECT_EQ(PixelAt(down, 10, 50), kBack);
    struct SCase
    {
        float mAmount;
        std::string mText;
    };
    // The middle of the range matters most: turning the sign of zero must still give 0.00 and not
    // -0.00.
    const SCase texts[] = {{0.75f, "Amount: -50.00 %"}, {0.25f, "Amount: 50.00 %"}, {0.5f, "Amount: 0.00 %"}};
    for (const SCase& c : texts)
    {
        // Written straight into the table, with no notification: the tooltip has to read the
        // amount when it is asked.
        mShared.mTable.FindParameter(9)->mValue = c.mAmount;
        EXPECT_EQ(reversed->GetTooltipText(), standard + ", " + c.mText) << c.mAmount;
    }
}

TEST_F(FamilyFixture, FeedbackCursorFollowsItsParameter)
{
    mShared.mTable.FindParameter(10)->mValue = 0.3f;
    struct SCase
    {
        const char* mAttributes;
        float mExpected;
    };
    // "reverse" mirrors the cursor along with the view, 1 - 0.3 = 0.7. "feedback-reverse" mirrors
    // it once more, which brings it back to 0.3.
    const SCase cases[] = {{"", 0.3f}, {R"(reverse="1")", 0.7f}, {R"(reverse="1" feedback-reverse="1")", 0.3f}};
    for (const SCase& c : cases)
        EXPECT_FLOAT_EQ(Make<JCL::ModulationISlider>(ModXml(c.mAttributes, "slider"))->GetFeedbackCursorValue(),
                        c.mExpected)
            << c.mAttributes;

    // Without a "feedback" entry: created, nothing drawn.
    auto none = Make<JCL::ModulationSoftBar>(
        R"(<softbar param="7"><multiple_params param="9" title="mod-amount"/></softbar>)");
    // The feedback entry is optional, unlike the amount; -1 stands for its absence.
    EXPECT_EQ(none->mFeedbackIdx, -1);

    // The same value twice repaints once; the view repaints whole on ModulationISlider.
    auto slider = Make<JCL::ModulationISlider>(ModXml("", "slider"));
    auto* cache = new testsupport::gui::RecordingCachedImage();
    // The slider owns the recorder from here on and deletes it.
    slider->setCachedComponentImage(cache);
    // Setting up may have repainted already, so just the difference counts.
    const int before = cache->mInvalidateAll;
    mShared.mTable.SetValueFromOutside(10, 0.42f);
    mShared.mTable.SetValueFromOutside(10, 0.42f);
    // Two notifications, one repaint: the second value equals the last one kept.
    EXPECT_EQ(cache->mInvalidateAll, before + 1);
    mShared.mTable.SetValueFromOutside(10, 0.43f);
    EXPECT_EQ(cache->mInvalidateAll, before + 2);
    EXPECT_FLOAT_EQ(slider->mLastFeedbackValue, 0.43f);
}

// The amount's index is fixed by the description, but the parameter behind it can be exchanged.
// Everything derived from the amount has to follow the new id.
TEST_F(FamilyFixture, ModulationManagerRebindsTheAmount)
{
    // The value 0.9 differs from the 0.5 of parameter 9, so the result shows which of the two is
    // read.
    mShared.AddParameter(12, "Amount 2", 0.9f);
    auto slider = Make<JCL::ModulationISlider>(ModXml("", "slider"));
    testsupport::gui::SignalRecorder signals;
    ASSERT_TRUE(signals.Listen<void(int)>(*slider, "HasModulation"));
    // What the manager does for a selected source: rebind the amount entry, then switch on.
    slider->ReplaceParamId(static_cast<std::size_t>(slider->GetModAmountParamIdx()), 12);
    slider->SetHasModulation(true);
    EXPECT_EQ(slider->GetModAmountId(), 12u);
    // (0.9 - 0.5) * 2; the old parameter would give 0.
    EXPECT_FLOAT_EQ(slider->GetAmount(), 0.8f);
    EXPECT_EQ(signals.Events(), (std::vector<std::string>{"HasModulation(1)"}));
    // The change arrives through the new parameter, so the slider must be listening to 12 by now.
    mShared.mTable.SetValueFromOutside(12, 0.5f);
    EXPECT_EQ(signals.Events().back(), "HasModulation(0)");
}

// Two features share one press on the text view: the gesture is redirected to another parameter
// and the inline editor is armed all the same.
TEST_F(FamilyFixture, TextViewsKeepTheirEditorAndShowNoMarkers)
{
    const juce::Point<float> at(10.0f, 90.0f);
    // Modulation on the text view: the feature redirects, then the view arms; the range is not drawn.
    auto modulation = Make<JCL::ModulationTextSlider>(ModXml("", "textslider"));
    modulation->SetHasModulation(true);
    modulation->mouseDown(Event(*modulation, at, at));
    EXPECT_TRUE(modulation->IsArmed());
    modulation->mouseDrag(Event(*modulation, at, {10.0f, 15.0f}));
    modulation->mouseUp(Event(*modulation, at, {10.0f, 15.0f}));
    // The main parameter 7 has no entry, so the arming itself opened no edit on it.
    EXPECT_EQ(mCalls.mCalls, "b9 v9 e9");
    EXPECT_NE(modulation->GetTooltipText().find("Amount: "), std::string::npos);

    // Double on the text view: the secondary gesture works, no marker is drawn.
    auto twin = Make<JCL::DoubleTextSlider>(
        R"(<textslider param="7" show-both-params="1"><multiple_params param="8" title="secondary"/></textslider>)");
    mCalls.mCalls.clear();
    // The shift press arms the editor too, although its drag goes to the secondary.
    Gesture(*twin, at, {{10.0f, 80.0f}}, kShift);
    EXPECT_EQ(mCalls.mCalls, "b8 v8 e8");
    EXPECT_TRUE(twin->IsArmed());
}

// ---- Ghost

TEST_F(FamilyFixture, GhostStretchOnTheBar)
{
    // The two rows give the green stretch with both ends included.
    struct SCase
    {
        const char* mAttributes;
        float mValue;
        float mGhost;
        int mTop;    // first green row; -1: none
        int mBottom; // last green row
    };
    // Rows are counted from the top: a value of 0.2 is the boundary at 80 and a ghost of 0.6 the
    // one at 40, so rows 40 to 79 are filled. Under "reverse" just the value is mirrored, to 0.8
    // or row 20, so the stretch ends at row 39.
    const SCase cases[] = {
        {"", 0.2f, 0.6f, 40, 79},
        {"", 0.6f, 0.2f, 40, 79},             // below the value: the same shape
        {"", 0.2f, 1.5f, 0, 79},              // above 1: clipped by the bar
        {"", 0.2f, -1.0f, -1, 0},             // negative: none
        {R"(reverse="1")", 0.2f, 0.6f, 20, 39}, // from 1 - value to the ghost as received
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mAttributes) + " " + std::to_string(c.mGhost));
        mShared.mTable.FindParameter(7)->mValue = c.mValue;
        auto bar = Make<JCL::GhostSoftBar>(std::string("<softbar param=\"7\" ghost-color=\"FF00FF00\" ") +
                                           c.mAttributes + "/>");
        // The ghost arrives as a feedback value, apart from the parameter's own value, which stays
        // as set above.
        bar->OnFeedbackValue(7, c.mGhost);
        const juce::Image image = RenderComponent(*bar);
        // Each row must be green exactly when it lies in the stretch, so a gap and a spill both
        // fail.
        for (int y = 0; y < 100; ++y)
            EXPECT_EQ(PixelAt(image, 10, y) == kGreen, c.mTop >= 0 && y >= c.mTop && y <= c.mBottom) << y;
    }
}

TEST_F(FamilyFixture, GhostSegmentOnTheKnob)
{
    // At 0 the segment starts at the beginning of the ring, so the ghost value alone sets its
    // length.
    mShared.mTable.FindParameter(7)->mValue = 0.0f;
    auto knob = Make<JCL::GhostSoftKnob>(R"(<softknob param="7" ghost-color="FF00FF00"/>)", 100, 100);
    knob->OnFeedbackValue(7, 1.0f);
    // Radius factor 1 - (0.4 - 0.133) / 2: the inner ring between radii 35.2 and 41.6.
    const juce::Image full = RenderComponent(*knob);
    // The centre is at 50, 50, so this pixel is 38 away, between the two radii. The next one is 30
    // away, inside the smaller radius.
    EXPECT_EQ(PixelAt(full, 50, 12), kGreen) << "straight up, on the inner ring";
    EXPECT_NE(PixelAt(full, 50, 20), kGreen) << "inside the ring";
    // Half the travel ends at twelve o'clock. The two pixels tested are mirror images about 37
    // from the centre, both on the ring, so just the angle separates them.
    knob->OnFeedbackValue(7, 0.5f);
    const juce::Image half = RenderComponent(*knob);
    EXPECT_NE(PixelAt(half, 75, 23), kGreen) << "right of twelve o'clock: past the ghost";
    EXPECT_EQ(PixelAt(half, 25, 23), kGreen);

    // Radius factor <= 0: no ghost.
    auto thin = Make<JCL::GhostSoftKnob>(
        R"(<softknob param="7" ghost-color="FF00FF00" ring-thickness="2.5" inner-ring-thickness="0.1"/>)", 100, 100);
    // The factor here is 1 - (2.5 - 0.1) / 2 = -0.2, so even a full ghost has no radius to be
    // drawn with.
    thin->OnFeedbackValue(7, 1.0f);
    const juce::Image none = RenderComponent(*thin);
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 100; x += 3)
            ASSERT_NE(PixelAt(none, x, y), kGreen) << x << "," << y;
}

// Covers the plain and the text view, the repaint rule, and where the colour and the tooltip flag
// are read from.
TEST_F(FamilyFixture, GhostOnTheOtherViewsAndItsAttributes)
{
    // "slider" builds and draws nothing at all, whatever the ghost.
    auto plain = Make<JCL::GhostISlider>(R"(<slider param="7" ghost-color="FF00FF00"/>)");
    plain->OnFeedbackValue(7, 0.9f);
    // The value is kept even though this view has nothing to draw it with.
    EXPECT_FLOAT_EQ(plain->GetFeedbackValue(), 0.9f);
    const juce::Image nothing = RenderComponent(*plain);
    for (int y = 0; y < 100; y += 5)
        EXPECT_EQ(PixelAt(nothing, 10, y).getAlpha(), 0);

    // The text view still arms on a press and drags as the plain view.
    auto text = Make<JCL::GhostTextSlider>(R"(<textslider param="7"/>)");
    text->OnFeedbackValue(7, 0.9f);
    const juce::Point<float> at(10.0f, 50.0f);
    text->mouseDown(Event(*text, at, at));
    EXPECT_TRUE(text->IsArmed());
    // Ends the press, so no gesture is left open.
    text->mouseUp(Event(*text, at, at));

    // Each feedback value repaints, also the same one again.
    auto* cache = new testsupport::gui::RecordingCachedImage();
    plain->setCachedComponentImage(cache);
    const int before = cache->mInvalidateAll;
    plain->OnFeedbackValue(7, 0.9f);
    plain->OnFeedbackValue(7, 0.9f);
    // Unlike the feedback cursor of the modulation family, the ghost does not compare with the
    // last value: two calls give two repaints.
    EXPECT_EQ(cache->mInvalidateAll, before + 2);

    XmlSnippet styles(R"(<styles><style name="g" ghost-color="FF112233" show-standard-tooltip="0"/></styles>)");
    // The style is the first child of the root. The snippet stays in scope for as long as sliders
    // are built from it.
    mShared.mShared.mStyles["g"] = styles.Root()->first_node();
    struct SCase
    {
        const char* mXml;
        juce::uint32 mColour;
        bool mStandardTooltip;
    };
    // The default colour is white at about a quarter opacity, 0x3F of 0xFF. The style replaces it,
    // and the element's own attribute wins over the style. The tooltip flag in the style has no
    // effect: just the one on the element switches the text off.
    const SCase cases[] = {
        {R"(<slider param="7"/>)", 0x3FFFFFFFu, true},
        {R"(<slider param="7" predefined-style="g"/>)", 0xFF112233u, true}, // the flag: element only
        {R"(<slider param="7" predefined-style="g" ghost-color="FF00FF00"/>)", 0xFF00FF00u, true},
        {R"(<slider param="7" show-standard-tooltip="0"/>)", 0x3FFFFFFFu, false},
    };
    for (const SCase& c : cases)
    {
        auto slider = Make<JCL::GhostISlider>(c.mXml);
        EXPECT_EQ(slider->mGhostColour.getARGB(), c.mColour) << c.mXml;
        EXPECT_EQ(slider->GetTooltipText().empty(), !c.mStandardTooltip) << c.mXml;
    }
    EXPECT_THAT(CreateError<JCL::GhostISlider>(R"(<slider param="7" ghost-color="0x123"/>)"),
                HasSubstr("Attribute color malformed"));
}

// ---- Draw and mouse paths of the real features allocate nothing

TEST_F(FamilyFixture, FeaturePathsAllocateNothing)
{
    // All sliders, the image and the events are made before the counter starts, so the count
    // covers the draw and mouse calls alone.
    auto fader = Make<JCL::FaderISlider>(R"(<slider param="7" fader-size="20"/>)");
    auto twin = Make<JCL::DoubleISlider>(
        R"(<slider param="7" show-both-params="1"><multiple_params param="8" title="secondary"/></slider>)");
    auto modulation = Make<JCL::ModulationISlider>(ModXml("", "slider"));
    modulation->SetHasModulation(true);
    // Away from the neutral 0.5, so the modulation is in effect during the calls. The ghost gets
    // its value below for the same reason.
    mShared.mTable.FindParameter(9)->mValue = 0.8f;
    auto ghost = Make<JCL::GhostISlider>(R"(<slider param="7"/>)");
    ghost->OnFeedbackValue(7, 0.6f);
    juce::Image image(juce::Image::ARGB, 20, 100, true);
    juce::Graphics graphics(image);
    const juce::Point<float> at(10.0f, 50.0f);
    JCL::ISlider* sliders[] = {fader.get(), twin.get(), modulation.get(), ghost.get()};
    std::vector<juce::MouseEvent> events;
    for (JCL::ISlider* slider : sliders)
        events.push_back(Event(*slider, at, {10.0f, 40.0f}, kShift));

    // Counting begins with this object, so nothing that allocates may be placed between here and
    // the loop.
    testsupport::ScopedAllocationCounter counter;
    for (std::size_t k = 0; k < std::size(sliders); ++k)
    {
        JCL::ISlider& slider = *sliders[k];
        slider.Draw(graphics);
        // A new variable for each slider; the two calls below use the id as HandleMouseEvent
        // leaves it.
        std::uint32_t id = 7;
        slider.HandleMouseEvent(JCL::ISlider::kDrag, events[k], id);
        slider.GetDragSensitivity(events[k], id);
        slider.ApplyDelta(id, 0.3f, 0.01f);
    }
    EXPECT_EQ(counter.allocations(), 0u);
    // Checked separately: releasing memory allocated earlier would not show in the first count.
    EXPECT_EQ(counter.deallocations(), 0u);
}

} // namespace Families_test
} // namespace
