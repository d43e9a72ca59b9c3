// A drag speed that follows the value: the worked sensitivities, the attribute errors in their
// order, drags that speed up, slow down and change with Ctrl mid-way without a jump, the wheel,
// and what the six views share (typed).
#include "jucecorvanelib/src/widgets/sliders/families/MappedSensitivity.h"

#include "jucecorvanelib/tests/widgets/sliders/FamilyFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace MappedSensitivity_test {

using namespace slidertest;
using testsupport::gui::RenderComponent;
using ::testing::HasSubstr;

namespace {

// The mapping runs linearly from 0.001 per pixel at value 0 to 0.01 at value 1, so the sensitivity
// at value v is 0.001 + 0.009 * v. At 0.5 that is 0.0055, a number that recurs in the tables
// below.
const char* kRising = R"(min-sensitivity="0.001" max-sensitivity="0.01")";

struct MappedSensitivityTest : FamilyFixture
{
    // The attributes are spliced into the tag as they stand, so the caller supplies the quotes.
    // The parameter is fixed at 7, which SetParam and Drag rely on.
    std::unique_ptr<JCL::MappedSensitivityISlider> Plain(const std::string& inAttributes)
    {
        return Make<JCL::MappedSensitivityISlider>("<slider param=\"7\" " + inAttributes + "/>");
    }

    // Writes the table entry directly, outside any gesture, so nothing is added to the call log
    // that other tests compare.
    void SetParam(float inValue, float inDefault)
    {
        auto* parameter = mShared.mTable.FindParameter(7);
        parameter->mValue = inValue;
        parameter->mDefaultValue = inDefault;
    }

    // From inStart, a press at y = 90 and a drag upwards through each offset (pixels), then the
    // release; the values after each step.
    std::vector<float> Drag(JCL::ISlider& ioSlider, float inStart, const std::vector<float>& inOffsets,
                            const std::vector<juce::ModifierKeys>& inMods)
    {
        // Also a direct write: the log of a drag still begins with the press, which is why callers
        // can expect exactly "b7 v7 e7".
        mShared.mTable.FindParameter(7)->mValue = inStart;
        const juce::Point<float> down(10.0f, 90.0f);
        // The press takes the first modifier and the loop reads one modifier per offset, so inMods
        // needs at least as many entries as inOffsets. Neither list may be empty, because front()
        // and back() are called on them.
        ioSlider.mouseDown(Event(ioSlider, down, down, inMods.front()));
        std::vector<float> values;
        for (std::size_t k = 0; k < inOffsets.size(); ++k)
        {
            // Each offset is the total distance from the press, not an increment: {10, 20} moves
            // the mouse 10 pixels twice. It is subtracted because y grows downwards, so a positive
            // offset drags up and a negative one drags down.
            ioSlider.mouseDrag(Event(ioSlider, down, {10.0f, 90.0f - inOffsets[k]}, inMods[k]));
            values.push_back(Value(7));
        }
        // The release repeats the position and modifiers of the last drag, so it adds no movement
        // of its own.
        ioSlider.mouseUp(Event(ioSlider, down, {10.0f, 90.0f - inOffsets.back()}, inMods.back()));
        return values;
    }
};

template <typename Slider>
using MappedSensitivityViews = ViewsFixture<Slider>;

using AllViews = ::testing::Types<JCL::MappedSensitivityISlider, JCL::MappedSensitivitySoftBar,
                                  JCL::MappedSensitivitySoftKnob, JCL::MappedSensitivityImageSlider,
                                  JCL::MappedSensitivityTextSlider, JCL::MappedSensitivityImageTextSlider>;
// Every TYPED_TEST of this suite runs once for each view in the list, so a new view is covered by
// adding its type there.
TYPED_TEST_SUITE(MappedSensitivityViews, AllViews);

} // namespace

TYPED_TEST(MappedSensitivityViews, ADragUsesTheMappedSensitivityInsideOneEdit)
{
    // At 0.25 on the rising mapping: 0.001 + 0.25 * 0.009 = 0.00325 per pixel for the first step.
    auto slider = this->template Make<TypeParam>(this->Xml(kRising));
    const juce::Point<float> down(10.0f, 90.0f);
    // One drag of 10 pixels upwards gives 0.25 + 0.0325 = 0.2825. With a single step, the
    // sensitivity is taken at the starting value only.
    Gesture(*slider, down, {{10.0f, 80.0f}});
    EXPECT_NEAR(this->Value(7), 0.25f + 10.0f * 0.00325f, 1e-6f);
    EXPECT_EQ(this->mCalls.mCalls, "b7 v7 e7");
    EXPECT_FALSE(slider->GetTooltipText().empty()) << "the standard tooltip, nothing added";
    EXPECT_TRUE(this->template Make<TypeParam>(this->Xml(R"(show-standard-tooltip="0")"))->GetTooltipText().empty());
    // Every view has to report the mixin's own message, prefixed with the slider's name in
    // brackets.
    EXPECT_THAT(this->template CreateError<TypeParam>(this->Xml(R"(min-sensitivity="0")")),
                HasSubstr("(s) WithMappedSensitivity: Invalid min sensitivity"));
}

TYPED_TEST(MappedSensitivityViews, PaintedAndDraggedBeforeBeingBuilt)
{
    // Declared before the slider, so the parsed XML is destroyed after it.
    XmlSnippet xml(this->Xml(kRising));
    // Calls the view's static Create directly instead of the fixture's Make, and takes ownership
    // of the result. The size is then set by hand, and painting and dragging must already work in
    // this state.
    std::unique_ptr<TypeParam> slider(TypeParam::Create(xml.Root(), "s", nullptr, this->mShared.mShared));
    slider->setSize(20, 100);
    RenderComponent(*slider);
    Gesture(*slider, {10.0f, 90.0f}, {{10.0f, 80.0f}});
    EXPECT_NEAR(this->Value(7), 0.2825f, 1e-6f);
}

TEST_F(MappedSensitivityTest, TheWorkedValues)
{
    // One row is one slider at one parameter state. The expected number is the sensitivity per
    // pixel that the row's value, default and attributes lead to.
    struct SCase
    {
        const char* mAttributes;
        float mValue;
        float mDefault;
        // Bipolar mapping measures from the default only if the parameter is resetable. With
        // false, the row at 0.75 falls back to the plain value: 0.001 + 0.009 * 0.75 = 0.00775,
        // not 0.0055.
        bool mResetable;
        float mSensitivity; // without Ctrl; with Ctrl or the right button a sixteenth
    };
    // The table keeps bare pointers from c_str(), so these strings have to stay alive and
    // unchanged until the loop is done.
    const std::string rising = kRising;
    // Bipolar sensitivity grows with the distance from the default, scaled by the room on that
    // side. For value 0.625 and default 0.25 it is 0.375 / 0.75 = 0.5, and for 0.125 it is 0.125 /
    // 0.25 = 0.5, so both give 0.0055.
    const std::string bipolar = rising + R"( bipolar-sensitivity="1")";
    const std::string reversedBipolar = bipolar + R"( reverse="1")";
    // Without attributes the value has no influence and 0.004 applies throughout. Reverse without
    // bipolar maps 1 - value: at 0.2 that is 0.001 + 0.009 * 0.8 = 0.0082. A minimum above the
    // maximum simply makes the line fall.
    const SCase cases[] = {
        {"", 0.0f, 0.5f, true, 0.004f},
        {"", 0.7f, 0.5f, true, 0.004f},
        {kRising, 0.0f, 0.5f, true, 0.001f},
        {kRising, 0.5f, 0.5f, true, 0.0055f},
        {kRising, 1.0f, 0.5f, true, 0.01f},
        {"reverse=\"1\" min-sensitivity=\"0.001\" max-sensitivity=\"0.01\"", 0.2f, 0.5f, true, 0.0082f},
        {bipolar.c_str(), 0.5f, 0.5f, true, 0.001f},
        {bipolar.c_str(), 0.75f, 0.5f, true, 0.0055f},
        {bipolar.c_str(), 0.25f, 0.5f, true, 0.0055f},
        {bipolar.c_str(), 0.0f, 0.5f, true, 0.01f},
        {bipolar.c_str(), 1.0f, 0.5f, true, 0.01f},
        {bipolar.c_str(), 0.625f, 0.25f, true, 0.0055f},
        {bipolar.c_str(), 0.125f, 0.25f, true, 0.0055f},
        {bipolar.c_str(), 0.75f, 0.5f, false, 0.00775f},
        {R"(min-sensitivity="0.01" max-sensitivity="0.001")", 1.0f, 0.5f, true, 0.001f},
        {R"(min-sensitivity="0.01" max-sensitivity="0.001")", 0.0f, 0.5f, true, 0.01f},
        // At the default the distance is 0 without dividing, also at either end; reverse does
        // not move the default.
        {bipolar.c_str(), 1.0f, 1.0f, true, 0.001f},
        {bipolar.c_str(), 0.0f, 0.0f, true, 0.001f},
        {bipolar.c_str(), 0.5f, 1.0f, true, 0.0055f},
        {reversedBipolar.c_str(), 0.5f, 0.5f, true, 0.001f},
        {reversedBipolar.c_str(), 0.75f, 0.5f, true, 0.0055f},
        // A curve: PotA's Forward(0.5) on 0.001..0.01.
        {R"(min-sensitivity="0.001" max-sensitivity="0.01" sensitivity-mapping="PotA")", 0.0f, 0.5f, true, 0.001f},
        {R"(min-sensitivity="0.001" max-sensitivity="0.01" sensitivity-mapping="PotA")", 1.0f, 0.5f, true, 0.01f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mAttributes) + " at " + std::to_string(c.mValue) + " default " +
                     std::to_string(c.mDefault));
        auto slider = Plain(c.mAttributes);
        // The parameter is changed after the slider has been made, so the row also shows that
        // value, default and resetable are read when the sensitivity is asked for, not at
        // creation.
        SetParam(c.mValue, c.mDefault);
        mShared.mTable.FindParameter(7)->mResetable = c.mResetable;
        // Press and current position are the same point; only the modifiers and the parameter
        // state can make a difference here.
        const juce::Point<float> at(10.0f, 50.0f);
        EXPECT_NEAR(slider->GetDragSensitivity(Event(*slider, at, at, kLeft), 7), c.mSensitivity,
                    c.mSensitivity * 1e-6f);
        // The fine step divides the mapped result and not the standard one: 0.0055 becomes
        // 0.00034375. Ctrl and the right button must agree.
        for (const juce::ModifierKeys& fine : {kCtrl, kRight})
            EXPECT_NEAR(slider->GetDragSensitivity(Event(*slider, at, at, fine), 7), c.mSensitivity / 16.0f,
                        c.mSensitivity * 1e-7f);
    }
    // A curve between the ends gives its own Forward, not the straight line.
    auto potA = Plain(R"(min-sensitivity="0.001" max-sensitivity="0.01" sensitivity-mapping="PotA")");
    SetParam(0.5f, 0.5f);
    // The expected value comes from the slider's own mapping object. The check against 0.0055
    // below is therefore needed: if the curve were a straight line, the last comparison would pass
    // without proving anything.
    const float expected = potA->mSensitivityMapping.NormalizedToValue(0.5f);
    EXPECT_NE(expected, 0.0055f);
    EXPECT_FLOAT_EQ(potA->GetDragSensitivity(Event(*potA, {1, 1}, {1, 1}, kLeft), 7), expected);
}

TEST_F(MappedSensitivityTest, AttributeErrorsInTheirOrder)
{
    // These constants sit at the limits of float. 1e-50 is positive as a double but becomes 0 as a
    // float, so it is refused like a plain 0. 1e39 lies above the largest float, about 3.4e38, and
    // -1e300 lies below the smallest, so both meet the range error instead.
    mShared.mShared.mConstants["TINY"] = 1e-50;
    mShared.mShared.mConstants["HUGE"] = 1e39;
    mShared.mShared.mConstants["VERYNEGATIVE"] = -1e300;
    struct SCase
    {
        const char* mAttributes;
        const char* mError;
    };
    // Rows with two bad attributes fix the order of the checks: minimum, maximum, mapping, then
    // bipolar. With both sensitivities at 0 the minimum is reported, and a negative maximum is
    // reported before an unknown mapping. Only a part of the message is compared.
    const SCase cases[] = {
        {R"(min-sensitivity="0")", "(s) WithMappedSensitivity: Invalid min sensitivity"},
        {R"(min-sensitivity="-1")", "(s) WithMappedSensitivity: Invalid min sensitivity"},
        {R"(min-sensitivity="TINY")", "(s) WithMappedSensitivity: Invalid min sensitivity"},
        {R"(min-sensitivity="VERYNEGATIVE")", "attribute min-sensitivity too small"},
        {R"(min-sensitivity="0" max-sensitivity="0")", "(s) WithMappedSensitivity: Invalid min sensitivity"},
        {R"(max-sensitivity="-0.5")", "(s) WithMappedSensitivity: Invalid max sensitivity"},
        {R"(max-sensitivity="-0.5" sensitivity-mapping="Wobbly")", "Invalid max sensitivity"},
        {R"(min-sensitivity="HUGE")", "attribute min-sensitivity too big"},
        {R"(max-sensitivity="1/0")", "attribute max-sensitivity too big"},
        {R"(sensitivity-mapping="Wobbly")", "Wobbly"},
        {R"(sensitivity-mapping="Exp(")", "Exp("},
        {R"(sensitivity-mapping="Wobbly" bipolar-sensitivity="2")", "Wobbly"},
        {R"(bipolar-sensitivity="2")", "bipolar-sensitivity"},
    };
    for (const SCase& c : cases)
        EXPECT_THAT(CreateError<JCL::MappedSensitivityISlider>(std::string("<slider param=\"7\" ") + c.mAttributes +
                                                               "/>"),
                    HasSubstr(c.mError))
            << c.mAttributes;
    // A larger minimum is accepted: the slider slows towards its maximum.
    EXPECT_EQ(CreateError<JCL::MappedSensitivityISlider>(
                  R"(<slider param="7" min-sensitivity="0.01" max-sensitivity="0.001"/>)"),
              "no error");
}

TEST_F(MappedSensitivityTest, WithoutAttributesTheStandardStepsAndNeitherFineTuneNorFollowMouse)
{
    struct SCase
    {
        const char* mAttributes;
        juce::ModifierKeys mMods;
        float mExpected;
    };
    // A normal drag of 25 pixels ends at 0.35 and a fine one at 0.25625. If follow-mouse took
    // effect, 25 of 100 pixels would end at 0.5.
    const SCase cases[] = {
        {"", kLeft, 0.25f + 25.0f * 0.004f},
        {"", kCtrl, 0.25f + 25.0f * 0.00025f},
        {"", kRight, 0.25f + 25.0f * 0.00025f},
        {R"(fine-tune="0")", kCtrl, 0.25f + 25.0f * 0.00025f}, // the fine step stays
        {R"(follow-mouse="1")", kLeft, 0.25f + 25.0f * 0.004f}, // not 25 of 100 pixels
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        auto slider = Plain(c.mAttributes);
        EXPECT_NEAR(Drag(*slider, 0.25f, {25.0f}, {c.mMods}).back(), c.mExpected, 1e-6f);
        EXPECT_EQ(mCalls.mCalls, "b7 v7 e7");
        // The log is shared by all rows, so without clearing it the second row would also see the
        // first gesture.
        mCalls.mCalls.clear();
    }
}

TEST_F(MappedSensitivityTest, ADragSpeedsUpAsTheValueRisesAndSlowsOnTheWayBack)
{
    auto slider = Plain(kRising);
    // Every step of 10 pixels goes at the sensitivity of the value it starts from.
    std::vector<float> offsets;
    // Offsets 10 to 120, so the last position is y = -30, above the component. The drag must go on
    // there.
    for (int k = 1; k <= 12; ++k)
        offsets.push_back(10.0f * static_cast<float>(k));
    const std::vector<float> up = Drag(*slider, 0.0f, offsets, std::vector<juce::ModifierKeys>(offsets.size(), kLeft));
    float expected = 0.0f;
    float lastStep = 0.0f;
    for (std::size_t k = 0; k < up.size(); ++k)
    {
        // The model feeds its own result back: 0.01, then 0.01 + 10 * 0.00109 = 0.0209, and so on
        // to about 0.2 after twelve steps. The value stays clear of 1, where clamping would break
        // the check for growing steps.
        expected += 10.0f * (0.001f + 0.009f * expected);
        EXPECT_NEAR(up[k], expected, 1e-5f) << k;
        const float step = up[k] - (k == 0 ? 0.0f : up[k - 1]);
        EXPECT_GT(step, lastStep) << k;
        lastStep = step;
    }
    // Twelve value changes still read as one v7, so the log shows the bracket around the edit and
    // not the number of steps.
    EXPECT_EQ(mCalls.mCalls, "b7 v7 e7");

    // Back down from the top: each step smaller than the one before.
    std::vector<float> down;
    for (float offset : offsets)
        down.push_back(-offset);
    // The first step is 10 * 0.01 = 0.1, the second 10 * 0.0091 = 0.091. After twelve steps the
    // value is still near 0.25, so the lower end does not cut a step short either.
    const std::vector<float> back = Drag(*slider, 1.0f, down, std::vector<juce::ModifierKeys>(down.size(), kLeft));
    float previous = 1.0f;
    // Larger than any step that can occur, so that the first comparison passes.
    lastStep = 1.0f;
    for (float value : back)
    {
        const float step = previous - value;
        EXPECT_GT(step, 0.0f);
        EXPECT_LT(step, lastStep);
        lastStep = step;
        previous = value;
    }
}

TEST_F(MappedSensitivityTest, CtrlDuringADragChangesTheSpeedWithoutAJump)
{
    auto slider = Plain("");
    // Left steps move 10 * 0.004 = 0.04 and Ctrl steps 10 * 0.00025 = 0.0025. Scaling the whole
    // distance from the press instead would give 0.5 + 20 * 0.00025 = 0.505 at the second step, a
    // jump back from 0.54.
    const std::vector<float> values = Drag(*slider, 0.5f, {10.0f, 20.0f, 30.0f, 40.0f}, {kLeft, kCtrl, kCtrl, kLeft});
    ASSERT_EQ(values.size(), 4u);
    EXPECT_NEAR(values[0], 0.54f, 1e-6f);
    EXPECT_NEAR(values[1], 0.5425f, 1e-6f) << "from the value reached, not from the press";
    EXPECT_NEAR(values[2], 0.545f, 1e-6f);
    EXPECT_NEAR(values[3], 0.585f, 1e-6f);
    EXPECT_EQ(mCalls.mCalls, "b7 v7 e7");
}

TEST_F(MappedSensitivityTest, TheWheelFollowsTheMappedSensitivity)
{
    // Sets the start value on each call, so the turns are independent of each other, and enters
    // the component before the first wheel move. No button is pressed at any point.
    const auto turn = [this](JCL::ISlider& ioSlider, std::uint32_t inId, float inStart, juce::ModifierKeys inMods,
                             int inNotches) {
        mShared.mTable.FindParameter(inId)->mValue = inStart;
        const juce::MouseEvent at = Event(ioSlider, {5, 5}, {5, 5}, inMods);
        ioSlider.mouseEnter(at);
        for (int k = 0; k < inNotches; ++k)
            ioSlider.mouseWheelMove(at, Wheel(0.0f, 0.5f)); // 10 pixels each
        return Value(inId);
    };
    const juce::ModifierKeys none;
    const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier);
    auto rising = Plain(std::string(kRising) + R"( use-wheel="1")");
    EXPECT_NEAR(turn(*rising, 7, 0.0f, none, 1), 0.01f, 1e-6f);
    // The second notch uses the sensitivity at 0.01, the value the first one reached: 0.01 + 10 *
    // 0.00109 = 0.0209.
    EXPECT_NEAR(turn(*rising, 7, 0.0f, none, 2), 0.01f + 10.0f * (0.001f + 0.009f * 0.01f), 1e-6f);
    EXPECT_NEAR(turn(*rising, 7, 0.5f, ctrl, 1), 0.5f + 10.0f * 0.0055f / 16.0f, 1e-6f);
    // Each wheel move outside a press is a gesture of its own.
    std::string gestures;
    // Four notches in all: one, two and one from the three turns above.
    for (int k = 0; k < 4; ++k)
        gestures += k == 0 ? "b7 v7 e7" : " b7 v7 e7";
    EXPECT_EQ(mCalls.mCalls, gestures);

    // A discrete parameter with "discrete-wheel": one step per notch whatever the sensitivity.
    auto steps = Make<JCL::MappedSensitivityISlider>(
        R"(<slider param="11" use-wheel="1" discrete-wheel="1" min-sensitivity="0.0001" max-sensitivity="0.0001"/>)");
    // Through the sensitivity, two notches would move only 2 * 10 * 0.0001 = 0.002.
    EXPECT_NEAR(turn(*steps, 11, 0.0f, none, 2), 0.5f, 1e-6f) << "two notches of a quarter";
}

TEST_F(MappedSensitivityTest, TheTextViewStillOpensItsEditor)
{
    auto text = Make<JCL::MappedSensitivityTextSlider>(std::string("<textslider param=\"7\" ") + kRising + "/>");
    const juce::Point<float> at(10.0f, 90.0f);
    text->mouseDown(Event(*text, at, at));
    // Checked between press and drag: the press alone arms the view, and the drag that follows
    // must still edit the value at the mapped speed.
    EXPECT_TRUE(text->IsArmed());
    text->mouseDrag(Event(*text, at, {10.0f, 80.0f}));
    text->mouseUp(Event(*text, at, {10.0f, 80.0f}));
    EXPECT_NEAR(Value(7), 0.2825f, 1e-6f);
    EXPECT_EQ(mCalls.mCalls, "b7 v7 e7");
}

TEST_F(MappedSensitivityTest, TheSensitivityAllocatesNothing)
{
    // Bipolar together with a curve sends the sensitivity through both calculations, while the bar
    // adds the drawing.
    auto bipolar = Plain(std::string(kRising) + R"( bipolar-sensitivity="1" sensitivity-mapping="PotA")");
    auto bar = Make<JCL::MappedSensitivitySoftBar>(std::string("<softbar param=\"7\" ") + kRising + "/>");
    juce::Image image(juce::Image::ARGB, 20, 100, true);
    juce::Graphics graphics(image);
    const juce::MouseEvent event = Event(*bar, {10.0f, 50.0f}, {10.0f, 40.0f}, kCtrl);

    // Everything that may allocate, such as the sliders, the image and the event, has to be
    // created above this line; new setup code belongs there too.
    testsupport::ScopedAllocationCounter counter;
    bar->Draw(graphics);
    // The list holds plain pointers to the shared base, so the loop itself takes nothing from the
    // heap.
    for (JCL::ISlider* slider : {static_cast<JCL::ISlider*>(bipolar.get()), static_cast<JCL::ISlider*>(bar.get())})
    {
        slider->GetDragSensitivity(event, 7);
        slider->ApplyDelta(7, 0.3f, 0.01f);
    }
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(counter.deallocations(), 0u);
}

} // namespace MappedSensitivity_test
} // namespace
