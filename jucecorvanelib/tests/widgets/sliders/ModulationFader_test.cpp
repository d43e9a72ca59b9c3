// The modulation display with a fader cap: what the six views share (typed: jumps with and
// without modulation, painted and pressed before being built), the routing table of gestures,
// cap edges, the knob's press rule, the discrete vertical speed, the error order and the sign
// rule of the amount's tooltip.
#include "jucecorvanelib/src/widgets/sliders/families/ModulationFader.h"

#include "jucecorvanelib/tests/widgets/sliders/FamilyFixture.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {
namespace ModulationFader_test {

using namespace slidertest;
using testsupport::gui::RenderComponent;
using ::testing::HasSubstr;

namespace {

// The main parameter 7 (0.25), the amount 9 (0.5), the feedback 10.
const char* kRecords =
    R"(<multiple_params param="9" title="mod-amount"/><multiple_params param="10" title="feedback"/>)";

template <typename Slider>
using ModulationFaderViews = ViewsFixture<Slider>;

using AllViews = ::testing::Types<JCL::ModulationFaderISlider, JCL::ModulationFaderSoftBar,
                                  JCL::ModulationFaderSoftKnob, JCL::ModulationFaderImageSlider,
                                  JCL::ModulationFaderTextSlider, JCL::ModulationFaderImageTextSlider>;
TYPED_TEST_SUITE(ModulationFaderViews, AllViews);

struct ModulationFaderTest : FamilyFixture
{
    std::unique_ptr<JCL::ModulationFaderISlider> Plain(const std::string& inAttributes)
    {
        return Make<JCL::ModulationFaderISlider>("<slider param=\"7\" fader-size=\"10\" " + inAttributes + ">" +
                                                 kRecords + "</slider>");
    }
};

} // namespace

TYPED_TEST(ModulationFaderViews, APressBesideTheCapJumpsUnlessTheAmountIsEdited)
{
    // Height 100, value 0.25: the press at y = 25 is beside the cap on every view.
    auto slider = this->template Make<TypeParam>(this->Xml(R"(fader-size="10")", kRecords));
    const juce::Point<float> at(10.0f, 25.0f);
    Gesture(*slider, at, {});
    EXPECT_FLOAT_EQ(this->Value(7), 0.75f);
    EXPECT_EQ(this->mCalls.mCalls, "b7 v7 e7");

    // Modulated: a plain press edits the amount, the cap does not jump.
    this->mShared.mTable.FindParameter(7)->mValue = 0.25f;
    slider->SetHasModulation(true);
    this->mCalls.mCalls.clear();
    Gesture(*slider, at, {{10.0f, 15.0f}});
    EXPECT_FLOAT_EQ(this->Value(7), 0.25f);
    EXPECT_NEAR(this->Value(9), 0.5f + 10.0f / 375.0f, 1e-6f);
    EXPECT_EQ(this->mCalls.mCalls, "b9 v9 e9");
    // Shift: the base, and the jump.
    this->mCalls.mCalls.clear();
    Gesture(*slider, at, {}, kShift);
    EXPECT_FLOAT_EQ(this->Value(7), 0.75f);
    EXPECT_EQ(this->mCalls.mCalls, "b7 v7 e7");
    EXPECT_THAT(slider->GetTooltipText(), HasSubstr("Amount: "));
}

TYPED_TEST(ModulationFaderViews, PaintedAndPressedBeforeBeingBuilt)
{
    XmlSnippet xml(this->Xml(R"(fader-size="10" fader-color="FFFF0000" fader-glow="1")", kRecords));
    std::unique_ptr<TypeParam> slider(TypeParam::Create(xml.Root(), "s", nullptr, this->mShared.mShared));
    slider->setSize(20, 100);
    EXPECT_EQ(slider->GetCapSize(), 10) << "scale 1 without a reference height";
    slider->SetHasModulation(true);
    RenderComponent(*slider);
    const juce::Point<float> at(10.0f, 25.0f);
    Gesture(*slider, at, {}, kShift);
    EXPECT_FLOAT_EQ(this->Value(7), 0.75f);
}

TEST_F(ModulationFaderTest, GesturesRouteToTheAmountOrTheBase)
{
    struct SCase
    {
        bool mModulated;
        const char* mAttributes;
        juce::ModifierKeys mPress;
        juce::ModifierKeys mMidDrag;
        const char* mCalls;
        float mSensitivity; // of the first drag step, per pixel (0: not checked)
    };
    const float amount = 1.0f / 375.0f;
    const SCase cases[] = {
        {false, "", kLeft, kLeft, "b7 v7 e7", 0.004f},
        {false, "", kCtrl, kCtrl, "b7 v7 e7", 0.00025f},
        {true, "", kLeft, kLeft, "b9 v9 e9", amount},
        {true, "", kCtrl, kCtrl, "b9 v9 e9", 0.00025f},     // the amount's fine step is the standard one
        {true, "", kShift, kShift, "b7 v7 e7", 0.004f},
        {true, R"(mod-reverse="1")", kLeft, kLeft, "b9 v9 e9", -amount},
        {true, R"(mod-reverse="1")", kCtrl, kCtrl, "b9 v9 e9", -0.00025f},
        {true, R"(mod-amount-click="ctrl")", kLeft, kLeft, "b7 v7 e7", 0.004f},
        {true, R"(mod-amount-click="ctrl")", kCtrl, kCtrl, "b9 v9 e9", 0.00025f},
        {true, R"(mod-amount-click="ctrl")", kCtrlShift, kCtrlShift, "b7 v7 e7", 0.00025f}, // a tie: the base
        {true, R"(mod-amount-click="ctrl+shift")", kCtrlShift, kCtrlShift, "b9 v9 e9", 0.00025f},
        // Modifiers changed mid-drag move the gesture, each inside its own bracket.
        {true, "", kLeft, kShift, "b9 v9 e9 b7 v7 e7", 0.0f},
        {true, "", kShift, kLeft, "b7 v7 e7 b9 v9 e9", 0.0f},
    };
    const juce::Point<float> at(10.0f, 95.0f); // without jumps the press point does not matter
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mAttributes) + (c.mModulated ? " modulated" : "") + " press " +
                     std::to_string(c.mPress.getRawFlags()) + " then " + std::to_string(c.mMidDrag.getRawFlags()));
        mShared.mTable.FindParameter(7)->mValue = 0.25f;
        mShared.mTable.FindParameter(9)->mValue = 0.5f;
        auto slider = Plain(std::string(R"(jump-to-mouse="0" )") + c.mAttributes);
        slider->SetHasModulation(c.mModulated);
        mCalls.mCalls.clear();
        slider->mouseDown(Event(*slider, at, at, c.mPress));
        slider->mouseDrag(Event(*slider, at, {10.0f, 85.0f}, c.mPress));
        if (c.mSensitivity != 0.0f)
        {
            const bool amountEdited = std::string(c.mCalls).front() == 'b' && c.mCalls[1] == '9';
            const float moved = amountEdited ? Value(9) - 0.5f : Value(7) - 0.25f;
            EXPECT_NEAR(moved, 10.0f * c.mSensitivity, 1e-6f);
        }
        slider->mouseDrag(Event(*slider, at, {10.0f, 80.0f}, c.mMidDrag));
        slider->mouseUp(Event(*slider, at, {10.0f, 80.0f}, c.mMidDrag));
        EXPECT_EQ(mCalls.mCalls, c.mCalls);
        EXPECT_TRUE(slider->GetOpenEdits().empty());
    }
}

TEST_F(ModulationFaderTest, CapEdgesAndTheKnobsPressRule)
{
    // Value 0.25 on 100 pixels, cap 10: the cap spans y = 67.5 to 77.5; the integer mouse
    // position counts, top inclusive, bottom exclusive.
    struct SCase
    {
        float mY;
        float mExpected;
    };
    const SCase cases[] = {{68.0f, 0.25f}, {77.0f, 0.25f}, {67.0f, 0.33f}, {78.0f, 0.22f}, {0.0f, 1.0f}, {99.0f, 0.01f}};
    for (const SCase& c : cases)
    {
        mShared.mTable.FindParameter(7)->mValue = 0.25f;
        auto slider = Plain("");
        Gesture(*slider, {10.0f, c.mY}, {});
        EXPECT_NEAR(Value(7), c.mExpected, 1e-6f) << c.mY;
    }
    // The knob takes the jump from the press's height, not from an angle.
    mShared.mTable.FindParameter(7)->mValue = 0.25f;
    auto knob = Make<JCL::ModulationFaderSoftKnob>(std::string(R"(<softknob param="7" fader-size="4">)") + kRecords +
                                                   "</softknob>", 100, 100);
    Gesture(*knob, {90.0f, 40.0f}, {});
    EXPECT_NEAR(Value(7), 0.6f, 1e-6f);
    // Horizontal: from the press's x.
    mShared.mTable.FindParameter(7)->mValue = 0.25f;
    auto wide = Make<JCL::ModulationFaderISlider>(std::string(R"(<slider param="7" horizontal="1" fader-size="4">)") +
                                                  kRecords + "</slider>", 100, 20);
    Gesture(*wide, {80.0f, 10.0f}, {});
    EXPECT_NEAR(Value(7), 0.8f, 1e-6f);
}

TEST_F(ModulationFaderTest, DiscreteVerticalFadersDragAtHalfTheFollowMouseSpeed)
{
    auto steps = Make<JCL::ModulationFaderISlider>(std::string(R"(<slider param="11" fader-size="10">)") + kRecords +
                                                   "</slider>");
    const juce::MouseEvent plain = Event(*steps, {1, 1}, {1, 1}, kLeft);
    const juce::MouseEvent fine = Event(*steps, {1, 1}, {1, 1}, kCtrl);
    EXPECT_FLOAT_EQ(steps->GetDragSensitivity(plain, 11), 1.0f / 200.0f);
    EXPECT_FLOAT_EQ(steps->GetDragSensitivity(fine, 11), JCL::ISlider::kStandardSensitivity);
    // Modulated, the amount keeps its own speed.
    steps->SetHasModulation(true);
    EXPECT_FLOAT_EQ(steps->GetDragSensitivity(plain, 9), 1.0f / 375.0f);
}

TEST_F(ModulationFaderTest, ErrorsInTheirOrder)
{
    struct SCase
    {
        std::string mXml;
        const char* mError;
    };
    const SCase cases[] = {
        {R"(<slider param="7"/>)", "(s) : WithModulationDisplay requires a multiple-param with title \"mod-amount\" "},
        {R"(<slider param="7"><multiple_params param="9" title="mod-amount"/></slider>)",
         "Fader s needs a fader-image or a fader-size"},
        {"<slider param=\"7\" fader-image=\"" + std::string(mDir / "none.png") +
             "\"><multiple_params param=\"9\" title=\"mod-amount\"/></slider>",
         "doesn't exists."},
        {R"(<slider param="7" mod-base-click="Shift" fader-size="3"><multiple_params param="9" title="mod-amount"/></slider>)",
         "unknown mouse modifier 'Shift'"},
    };
    for (const SCase& c : cases)
        EXPECT_THAT(CreateError<JCL::ModulationFaderISlider>(c.mXml), HasSubstr(c.mError)) << c.mXml;
    // No feedback record: no error, the feedback stays idle.
    EXPECT_EQ(CreateError<JCL::ModulationFaderISlider>(
                  R"(<slider param="7" fader-size="3"><multiple_params param="9" title="mod-amount"/></slider>)"),
              "no error");
}

TEST(ReverseSignOfText, OneRuleForEveryTextThatReadsAsANumber)
{
    struct SCase
    {
        const char* mText;
        const char* mExpected;
    };
    const SCase cases[] = {{"0.25", "-0.25"}, {"-0.25", "0.25"}, {"+0.25", "-0.25"}, {"0", "0"},
                           {"12 %", "-12 %"}, {"off", "off"},     {"", ""}};
    for (const SCase& c : cases)
        EXPECT_EQ(JCL::SliderFeatureTools::ReverseSignOfText(c.mText), c.mExpected) << c.mText;
}

} // namespace ModulationFader_test
} // namespace
