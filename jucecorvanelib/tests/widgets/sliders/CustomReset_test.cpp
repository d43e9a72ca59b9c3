// A double-click reset to a position of the description: the reset cases as a table (reverse,
// discrete steps, the slot, Ctrl, a parameter that is not resetable, the assign mode), the
// attribute errors, the fine-tune remainder, the automatic reset, and the six views (typed).
#include "jucecorvanelib/src/widgets/sliders/families/CustomReset.h"

#include "jucecorvanelib/tests/widgets/sliders/FamilyFixture.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/QuietMidiManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {
namespace CustomReset_test {

using namespace slidertest;
using ::testing::HasSubstr;

namespace {

struct CustomResetTest : FamilyFixture
{
    // Adds a parameter with four labels to the shared table, so its positions are 0, 1/3, 2/3 and
    // 1 and the middle of the travel falls between two of them.
    CustomResetTest() { mShared.AddParameter(12, "Four", 0.0f, {"a", "b", "c", "d"}); }

    // Wraps the attributes in a slider element for the given parameter, so a case spells out just
    // the attributes it is about.
    std::unique_ptr<JCL::CustomResetISlider> Plain(const std::string& inAttributes, std::uint32_t inParam = 7)
    {
        return Make<JCL::CustomResetISlider>("<slider param=\"" + std::to_string(inParam) + "\" " + inAttributes +
                                             "/>");
    }

    // Static, so the typed suite, which does not derive from this fixture, can call it as well.
    // Press point and current point are the same and the click count is 2, so no drag is involved.
    static void DoubleClick(JCL::ISlider& ioSlider, juce::ModifierKeys inMods = kLeft)
    {
        ioSlider.mouseDoubleClick(Event(ioSlider, {5, 5}, {5, 5}, inMods, 2));
    }
};

// The alias gives the shared views fixture a suite name of its own, so gtest lists these typed
// tests apart from the other suites built on the same template.
template <typename Slider>
using CustomResetViews = ViewsFixture<Slider>;

using AllViews = ::testing::Types<JCL::CustomResetISlider, JCL::CustomResetSoftBar, JCL::CustomResetSoftKnob,
                                  JCL::CustomResetImageSlider, JCL::CustomResetTextSlider,
                                  JCL::CustomResetImageTextSlider>;
TYPED_TEST_SUITE(CustomResetViews, AllViews);

} // namespace

// One slider goes through three stages that build on each other: the custom reset, a drag from the
// value it left, and a reset with the feature switched off. The fixture is a dependent base here,
// hence the this-> and the template keywords.
TYPED_TEST(CustomResetViews, ADoubleClickGoesToTheCustomPositionAndDragsStayTheBases)
{
    // Parameter 8: value 0.2, default 0.9.
    auto slider = this->template Make<TypeParam>(this->Xml(R"(custom-reset-value="0.3")", "", 8));
    // The start 0.2, the custom position 0.3 and the default 0.9 all differ, so the value alone
    // tells which reset took place.
    CustomResetTest::DoubleClick(*slider);
    EXPECT_FLOAT_EQ(this->Value(8), 0.3f);
    // A drag is the base's: 0.004 per pixel.
    this->mCalls.mCalls.clear();
    // 25 pixels up at 0.004 add 0.1 to the 0.3 left by the double click.
    Gesture(*slider, {10.0f, 90.0f}, {{10.0f, 65.0f}});
    EXPECT_NEAR(this->Value(8), 0.4f, 1e-6f);
    EXPECT_EQ(this->mCalls.mCalls, "b8 v8 e8");
    EXPECT_FALSE(slider->GetTooltipText().empty());
    EXPECT_TRUE(
        this->template Make<TypeParam>(this->Xml(R"(show-standard-tooltip="0")"))->GetTooltipText().empty());
    // Switched off through the slot: the parameter's default.
    ASSERT_TRUE(slider->template CallSlot<void(int)>("UseCustomReset", 0));
    CustomResetTest::DoubleClick(*slider);
    EXPECT_FLOAT_EQ(this->Value(8), 0.9f);
}

// Each case runs on a new slider but on the fixture's one parameter table, so the loop sets the
// value before and the flag after.
TEST_F(CustomResetTest, TheResetCases)
{
    // Makes QUARTER*3 evaluate to 0.75.
    mShared.mShared.mConstants["QUARTER"] = 0.25;
    struct SCase
    {
        const char* mAttributes;
        std::uint32_t mParam;
        int mSlot; // the argument sent to "UseCustomReset" first; 1 leaves it on
        juce::ModifierKeys mMods;
        bool mResetable;
        float mExpected;
    };
    // On discrete parameters the reset lands on a step: 0.5 over the four intervals of parameter
    // 11 is exactly step 2, or 0.5, while over the three intervals of parameter 12 it is 1.5,
    // which goes up to step 2, or 2/3. With "reverse" the position is mirrored, 1 - 0.2 = 0.8.
    const SCase cases[] = {
        {"", 7, 1, kLeft, true, 0.5f},                                  // 0.5 without the attribute, default 0.5
        {"", 8, 1, kLeft, true, 0.5f},                                  // whatever the default (0.9)
        {R"(custom-reset-value="0.2" reverse="1")", 7, 1, kLeft, true, 0.8f},
        {R"(custom-reset-value="QUARTER*3")", 7, 1, kLeft, true, 0.75f}, // an expression over a constant
        {R"(custom-reset-value="1")", 7, 1, kLeft, true, 1.0f},
        {R"(custom-reset-value="0")", 7, 1, kLeft, true, 0.0f},
        {"", 11, 1, kLeft, true, 0.5f},                                 // five steps: step 2 of 4
        {"", 12, 1, kLeft, true, 2.0f / 3.0f},                          // four steps: step 2 of 3
        {R"(custom-reset-value="0.3")", 8, 0, kLeft, true, 0.9f},       // off: the default
        {R"(custom-reset-value="0.3")", 8, -1, kLeft, true, 0.9f},
        {R"(custom-reset-value="0.3")", 8, 7, kLeft, true, 0.3f},       // any positive turns it on
        {R"(custom-reset-value="0.3")", 8, 1, kCtrl, true, 0.2f},       // Ctrl: the current value again
        {R"(custom-reset-value="0.3")", 8, 1, kShift, true, 0.3f},      // no other modifier matters
        {R"(custom-reset-value="0.3")", 8, 1, kRight, true, 0.3f},
        {R"(custom-reset-value="0.3")", 8, 1, kLeft, false, 0.2f},      // not resetable: nothing
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mAttributes) + " param " + std::to_string(c.mParam) + " slot " +
                     std::to_string(c.mSlot));
        // The cases that must not move, Ctrl and not resetable, expect this same 0.2.
        mShared.mTable.FindParameter(c.mParam)->mValue = 0.2f;
        auto slider = Plain(c.mAttributes, c.mParam);
        // Changed after the slider exists, so the case holds only if the flag is read later than
        // construction.
        mShared.mTable.FindParameter(c.mParam)->mResetable = c.mResetable;
        // Off first, so that a positive argument has to switch the feature on by itself: an
        // ignored 7 would leave the default 0.9 instead of 0.3.
        ASSERT_TRUE(slider->CallSlot<void(int)>("UseCustomReset", 0));
        ASSERT_TRUE(slider->CallSlot<void(int)>("UseCustomReset", c.mSlot));
        const float before = Value(c.mParam);
        DoubleClick(*slider, c.mMods);
        EXPECT_NEAR(Value(c.mParam), c.mExpected, 1e-6f);
        if (!c.mResetable)
        {
            EXPECT_FLOAT_EQ(Value(c.mParam), before);
        }
        // The table outlives the slider, so the flag is put back before the next one is made.
        mShared.mTable.FindParameter(c.mParam)->mResetable = true;
    }
}

// The custom position 0.9 is far from the value 0.25, so a reset that slipped through would show.
TEST_F(CustomResetTest, InAnAssignModeADoubleClickDoesNothing)
{
    mShared.mTable.FindParameter(7)->mMidiAssignable = true;
    auto slider = Plain(R"(custom-reset-value="0.9")");
    testsupport::gui::QuietMidiManager manager;
    slider->SetMidiLearnCallbacks(&manager, slider.get());
    slider->GetMidiAssignable(7)->SetMidiAssignMode(true);
    DoubleClick(*slider);
    EXPECT_FLOAT_EQ(Value(7), 0.25f);
    // Catches what the value check cannot: a write of the value that is already there.
    EXPECT_TRUE(mShared.mTable.GetWrites().empty());
}

TEST_F(CustomResetTest, AttributeErrors)
{
    struct SCase
    {
        const char* mAttributes;
        const char* mError;
    };
    // Both constants fit a double but not a float, whose largest magnitude is about 3.4e38. They
    // are reported as too big or too small, unlike 1.5 and -1, which convert well and then fail
    // the 0..1 check.
    mShared.mShared.mConstants["HUGE"] = 1e39;
    mShared.mShared.mConstants["VERYNEGATIVE"] = -1e300;
    const SCase cases[] = {
        // Outside the travel: refused instead of reaching the host.
        {R"(custom-reset-value="1.5")",
         "(s) WithCustomResetValue: element slider, attribute custom-reset-value 1.500000 outside 0..1"},
        {R"(custom-reset-value="-1")",
         "(s) WithCustomResetValue: element slider, attribute custom-reset-value -1.000000 outside 0..1"},
        {R"(custom-reset-value="VERYNEGATIVE")", "attribute custom-reset-value too small"},
        {R"(custom-reset-value="HUGE")", "attribute custom-reset-value too big"},
        {R"(custom-reset-value="1/0")", "attribute custom-reset-value too big"},
        {R"(custom-reset-value="0.5 +")", "Unexpected end of expression"},
        {R"(predefined-style="none")", "Style none not existing"},
        {R"(show-standard-tooltip="false")", "show-standard-tooltip"},
    };
    // The messages are matched by substring, so a case names just the part that identifies its
    // error.
    for (const SCase& c : cases)
        EXPECT_THAT(CreateError<JCL::CustomResetISlider>(std::string("<slider param=\"7\" ") + c.mAttributes + "/>"),
                    HasSubstr(c.mError))
            << c.mAttributes;
}

TEST_F(CustomResetTest, TheValueMayComeFromTheStyle)
{
    // The snippet holds the parsed node that the style table refers to, so it has to live through
    // the slider's creation.
    XmlSnippet style(R"(<style custom-reset-value="0.125"/>)");
    mShared.mShared.mStyles["knobs"] = style.Root();
    auto slider = Plain(R"(predefined-style="knobs")");
    EXPECT_FLOAT_EQ(slider->mCustomResetValue, 0.125f);
}

TEST_F(CustomResetTest, NoFineTuneRemainderAfterAFineDrag)
{
    // Precision 0 on 0..100: a fine drag leaves the value between two steps.
    auto slider = Plain(R"(custom-reset-value="0.333" mapping="linear" mapping-min="0" mapping-max="100" )"
                        R"(mapping-precision="0" mapping-precision-finetune="1")");
    // At the fine step of 0.00025 per pixel, 20 pixels take 0.25 to 0.255, which is 25.5 on the
    // mapping and lies between the whole steps 25 and 26.
    Gesture(*slider, {10.0f, 90.0f}, {{10.0f, 70.0f}}, kCtrl);
    DoubleClick(*slider);
    // 0.333 maps to 33.3 and rounds to the whole step 33. A half step left over from the fine drag
    // would be 0.005 off, far beyond the tolerance.
    EXPECT_NEAR(Value(7), 0.33f, 1e-6f);
}

// Two resets exist side by side: the timer's goes to the parameter's default 0.5, not to the
// custom 0.1.
TEST_F(CustomResetTest, TheAutomaticResetGoesToTheDefault)
{
    auto slider = Plain(R"(custom-reset-value="0.1" automatic-reset-ms="30")");
    Gesture(*slider, {10.0f, 90.0f}, {{10.0f, 40.0f}});
    ASSERT_TRUE(slider->GetTimerReset().isTimerRunning());
    // The callback is called by hand, so the test needs no message loop and no waiting. The bound
    // of ten steps ends the loop even if the timer never stops itself.
    for (int step = 0; step < 10 && slider->GetTimerReset().isTimerRunning(); ++step)
        slider->GetTimerReset().timerCallback();
    EXPECT_FLOAT_EQ(Value(7), 0.5f);
}

// Press, release and double click come in the order JUCE delivers them: the first press arms the
// inline editor, and the double click must still reset.
TEST_F(CustomResetTest, TheTextViewOpensItsEditorAndResets)
{
    auto text = Make<JCL::CustomResetTextSlider>(R"(<textslider param="7" custom-reset-value="0.75"/>)");
    const juce::Point<float> at(10.0f, 50.0f);
    text->mouseDown(Event(*text, at, at));
    EXPECT_TRUE(text->IsArmed());
    text->mouseUp(Event(*text, at, at));
    DoubleClick(*text);
    EXPECT_FLOAT_EQ(Value(7), 0.75f);
}

} // namespace CustomReset_test
} // namespace
