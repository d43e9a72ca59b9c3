// The end switch: its attributes and their errors, scripted pushes past the end (overshoot,
// anchor, both ends, the fine and follow-mouse speeds), the consumed press, the double-click,
// the wheel, outside changes, the image, and a property test over random gestures.
#include "jucecorvanelib/src/widgets/sliders/families/Switch.h"

#include "jucecorvanelib/tests/widgets/sliders/FamilyFixture.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace {
namespace Switch_test {

using namespace slidertest;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using ::testing::HasSubstr;

namespace {

// Has to agree with the param in kSwitchRecord below. The slider finds that record by its title,
// capital included.
constexpr std::uint32_t kSwitchId = 12;
const char* kSwitchRecord = R"(<multiple_params param="12" title="Switch"/>)";
const juce::ModifierKeys kNoButton;

// Adds a switch parameter to those of the fixture and builds sliders on parameter 7. In the
// description 7 has index 0 and the switch index 1, an order that the tests selecting by index
// rely on.
struct SwitchTest : FamilyFixture
{
    SwitchTest() { mShared.AddParameter(kSwitchId, "Switch", 0.0f); }

    // An empty inChildren leaves the switch record out, which the error tests need.
    std::string Xml(const std::string& inAttributes, const std::string& inView = "slider",
                    const std::string& inChildren = kSwitchRecord)
    {
        return "<" + inView + " param=\"7\" " + inAttributes + ">" + inChildren + "</" + inView + ">";
    }

    template <typename Slider = JCL::SwitchISlider>
    std::unique_ptr<Slider> MakeSwitch(const std::string& inAttributes, float inValue, int inWidth = 20,
                                       int inHeight = 100, const std::string& inView = "slider")
    {
        // Both values go straight into the table before the slider exists, so it starts from them
        // and they add nothing to the call log. The switch is set anew at each call: a second
        // slider in the same test starts from mSwitchAtCreation, whatever the first one wrote.
        mShared.mTable.FindParameter(7)->mValue = inValue;
        mShared.mTable.FindParameter(kSwitchId)->mValue = mSwitchAtCreation;
        return Make<Slider>(Xml(inAttributes, inView), inWidth, inHeight);
    }

    // A press at y = 50 and a drag through each y in turn; the release only when asked.
    void Drag(JCL::ISlider& ioSlider, const std::vector<float>& inYs, bool inRelease = true,
              juce::ModifierKeys inMods = kLeft)
    {
        // The numbers in inYs are positions, not distances: 88 is 38 pixels below the press. Y
        // grows downwards, so on a vertical slider larger numbers push towards the minimum.
        const juce::Point<float> down(10.0f, 50.0f);
        ioSlider.mouseDown(Event(ioSlider, down, down, inMods));
        for (const float y : inYs)
            ioSlider.mouseDrag(Event(ioSlider, down, {10.0f, y}, inMods));
        // A gesture left open lets a test look at the state between moves and send further drags.
        // Such a test sends the release itself, with the same press point.
        if (inRelease)
            ioSlider.mouseUp(Event(ioSlider, down, {10.0f, inYs.empty() ? 50.0f : inYs.back()}, inMods));
    }

    void WheelStep(JCL::ISlider& ioSlider, float inDeltaX, float inDeltaY)
    {
        const juce::Point<float> at(10.0f, 50.0f);
        ioSlider.mouseWheelMove(Event(ioSlider, at, at, kNoButton), Wheel(inDeltaX, inDeltaY));
    }

    // The switch parameter's value when the next slider is made.
    float mSwitchAtCreation = 0.0f;
};

} // namespace

TEST_F(SwitchTest, AttributeErrorsInTheirOrder)
{
    // Maps NOIMAGE to a path where no image exists, which shows that the message quotes the
    // attribute's text and not the path behind it.
    mShared.mShared.mStringConstants["NOIMAGE"] = std::string(mDir / "none.png");
    struct SCase
    {
        std::string mAttributes;
        std::string mChildren;
        const char* mError;
    };
    // The first two cases also lack the switch record, which fixes the order of the checks: the
    // image and the end attributes are reported before it. Giving both end attributes is an error
    // even when they agree, as 1 and 0 do. The sensitivity is evaluated as an expression, so "1/0"
    // fails for its size. The last case shows that the title is compared with its capitals.
    const SCase cases[] = {
        // The image text as written, and before the missing title.
        {R"(switch-img="NOIMAGE")", "", "Can't find switch image NOIMAGE for component s"},
        {R"(switch-on-min="1" switch-on-max="0")", "", "Can't have both switch-on-min & switch-on-max in Switch Slider s"},
        {R"(switch-on-min="0" switch-on-max="0")", kSwitchRecord, "Can't have both"},
        {R"(switch-on-min="2")", kSwitchRecord, "Invalid argument for attribute switch-on-min"},
        {R"(switch-sensitivity="1/0")", kSwitchRecord, "attribute switch-sensitivity too big"},
        {"", "", "Can't find switch parameter for component s"},
        {"", R"(<multiple_params param="12" title="switch"/>)", "Can't find switch parameter for component s"},
    };
    for (const SCase& c : cases)
        EXPECT_THAT(CreateError<JCL::SwitchISlider>(Xml(c.mAttributes, "slider", c.mChildren)), HasSubstr(c.mError))
            << c.mAttributes << c.mChildren;
}

TEST_F(SwitchTest, TheEndAndTheSensitivityComeFromTheDescription)
{
    // Lets the last case check that constants and arithmetic work in the sensitivity: 0.1 * 2
    // gives 0.2.
    mShared.mShared.mConstants["TENTH"] = 0.1;
    struct SCase
    {
        const char* mAttributes;
        bool mOnMin;
        float mSensitivity;
    };
    // Either attribute alone decides the end: switch-on-max="0" means the minimum, just as
    // switch-on-min="1" does. With neither, the minimum and a sensitivity of 0.15 apply.
    const SCase cases[] = {
        {"", true, 0.15f},
        {R"(switch-on-min="0")", false, 0.15f},
        {R"(switch-on-min="1")", true, 0.15f},
        {R"(switch-on-max="0")", true, 0.15f},
        {R"(switch-on-max="1" switch-sensitivity="TENTH * 2")", false, 0.2f},
    };
    for (const SCase& c : cases)
    {
        const auto slider = MakeSwitch(c.mAttributes, 0.5f);
        EXPECT_EQ(slider->mOnMin, c.mOnMin) << c.mAttributes;
        EXPECT_EQ(slider->GetEndValue(), c.mOnMin ? 0.0f : 1.0f) << c.mAttributes;
        EXPECT_FLOAT_EQ(slider->mSwitchSensitivity, c.mSensitivity) << c.mAttributes;
        // The qualified call bypasses virtual dispatch and so yields the base's text to compare
        // with.
        EXPECT_EQ(slider->GetTooltipText(), slider->DUI::IViewControlled::GetTooltipText()) << "no text of its own";
    }
    EXPECT_EQ(MakeSwitch(R"(show-standard-tooltip="0")", 0.5f)->GetTooltipText(), "");
}

TEST_F(SwitchTest, APushPastTheEndBeyondTheOvershootTurnsTheSwitchOn)
{
    // 0.004 per pixel: 37 pixels are 0.148, 38 pixels 0.152 past the end.
    auto slider = MakeSwitch("", 0.0f);
    // The gesture stays open because the switch has to change during the drag, not at the release.
    Drag(*slider, {87.0f}, false);
    EXPECT_FALSE(slider->mSwitchOn);
    slider->mouseDrag(Event(*slider, {10.0f, 50.0f}, {10.0f, 88.0f}));
    EXPECT_TRUE(slider->mSwitchOn);
    EXPECT_FALSE(slider->mDrawView);
    slider->mouseUp(Event(*slider, {10.0f, 50.0f}, {10.0f, 88.0f}));
    EXPECT_FLOAT_EQ(Value(kSwitchId), 1.0f);
    EXPECT_FLOAT_EQ(Value(7), 0.0f);
    // The edit of 12 opens inside that of 7 and outlasts it, as the release closes 7 first.
    EXPECT_EQ(mCalls.mCalls, "b7 b12 v12 e7 e12") << "the value at the end is not written; both edits close";

    // A drag that carries the value onto the end sets the anchor there: the rest of that move
    // does not count.
    auto carried = MakeSwitch("", 0.1f);
    // From 0.1 the end is 25 pixels away, and the move to y = 80 covers 30. The surplus of 0.02 is
    // dropped and y = 80 becomes the anchor, so 117 is 0.148 past the end and 118 is 0.152. If the
    // surplus counted, 117 would already give 0.168 and turn the switch on.
    Drag(*carried, {80.0f, 117.0f}, false);
    EXPECT_FLOAT_EQ(Value(7), 0.0f);
    EXPECT_FALSE(carried->mSwitchOn);
    carried->mouseDrag(Event(*carried, {10.0f, 50.0f}, {10.0f, 118.0f}));
    EXPECT_TRUE(carried->mSwitchOn);
    carried->mouseUp(Event(*carried, {10.0f, 50.0f}, {10.0f, 118.0f}));
    EXPECT_TRUE(carried->GetOpenEdits().empty());
}

TEST_F(SwitchTest, TheOvershootFollowsTheDragSpeedAndTheAxis)
{
    // mShort stops just below the default overshoot of 0.15 and mLong just beyond it, so each case
    // brackets the limit for one speed or direction.
    struct SCase
    {
        std::string mAttributes;
        juce::ModifierKeys mMods;
        int mWidth;
        int mHeight;
        juce::Point<float> mShort; // from the press at (10, 50)
        juce::Point<float> mLong;
        float mValue;
    };
    // Fine: 590 pixels give 0.1475 and 610 give 0.1525. Follow-mouse: 14 and 16 pixels of 100 give
    // 0.14 and 0.16; horizontally, 29 and 31 of 200 give 0.145 and 0.155. Points may lie outside
    // the slider, because the handlers are called directly and no hit test comes first.
    const SCase cases[] = {
        // Fine: 0.00025 per pixel, more than 600 pixels.
        {"", kCtrl, 20, 100, {10.0f, 640.0f}, {10.0f, 660.0f}, 0.0f},
        // Follow-mouse: 0.15 of the height, or of the width when horizontal.
        {R"(follow-mouse="1")", kLeft, 20, 100, {10.0f, 64.0f}, {10.0f, 66.0f}, 0.0f},
        {R"(follow-mouse="1" horizontal="1")", kLeft, 200, 20, {-19.0f, 50.0f}, {-21.0f, 50.0f}, 0.0f},
        // The maximum end: upwards.
        {R"(switch-on-min="0")", kLeft, 20, 100, {10.0f, 13.0f}, {10.0f, 12.0f}, 1.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mAttributes + " mods " + std::to_string(c.mMods.getRawFlags()));
        auto slider = MakeSwitch(c.mAttributes, c.mValue, c.mWidth, c.mHeight);
        const juce::Point<float> down(10.0f, 50.0f);
        slider->mouseDown(Event(*slider, down, down, c.mMods));
        slider->mouseDrag(Event(*slider, down, c.mShort, c.mMods));
        EXPECT_FALSE(slider->mSwitchOn);
        slider->mouseDrag(Event(*slider, down, c.mLong, c.mMods));
        EXPECT_TRUE(slider->mSwitchOn);
        slider->mouseUp(Event(*slider, down, c.mLong, c.mMods));
        // The value started at the end that was pushed against, so it must still be there.
        EXPECT_FLOAT_EQ(Value(7), c.mValue);
    }
}

TEST_F(SwitchTest, WhileOnDragsLeaveTheValueUntilAPushBack)
{
    mSwitchAtCreation = 1.0f;
    auto slider = MakeSwitch("", 0.0f);
    ASSERT_TRUE(slider->mSwitchOn) << "the switch's value is read at creation";
    EXPECT_FALSE(slider->mDrawView);
    // The press is consumed: the base begins nothing; the release is consumed with it.
    Drag(*slider, {90.0f, 50.0f, 13.0f}, false);
    // The push back is measured from the press, not from the farthest point: returning from 90 to
    // 50 is 40 pixels of movement but leaves no distance. At y = 13 it is 37 pixels, or 0.148,
    // still under the limit.
    EXPECT_TRUE(slider->mSwitchOn) << "towards the end, then 37 pixels back";
    EXPECT_EQ(mCalls.mCalls, "");
    slider->mouseDrag(Event(*slider, {10.0f, 50.0f}, {10.0f, 12.0f}));
    EXPECT_FALSE(slider->mSwitchOn);
    EXPECT_TRUE(slider->mDrawView);
    EXPECT_FLOAT_EQ(Value(7), 0.0f) << "off with the value still at the end";
    // The anchor is now y = 12, so y = 2 is 10 pixels further: 10 * 0.004 = 0.04. Measured from
    // the press it would be 48 pixels, or 0.192.
    slider->mouseDrag(Event(*slider, {10.0f, 50.0f}, {10.0f, 2.0f}));
    EXPECT_NEAR(Value(7), 0.04f, 1e-6f) << "measured from where the switch turned off";
    slider->mouseUp(Event(*slider, {10.0f, 50.0f}, {10.0f, 2.0f}));
    // The value's edit opens when the value first moves, inside the switch's edit, which lasts
    // until the release.
    EXPECT_EQ(mCalls.mCalls, "b12 v12 b7 v7 e7 e12");
    EXPECT_TRUE(slider->GetOpenEdits().empty());
}

TEST_F(SwitchTest, AConsumedPressConsumesItsRelease)
{
    mSwitchAtCreation = 1.0f;
    // The automatic reset serves as a probe: the base's release starts its timer, so a timer at
    // rest shows that the release was not passed on.
    auto slider = MakeSwitch(R"(automatic-reset-ms="100")", 0.0f);
    Drag(*slider, {});
    EXPECT_FALSE(slider->GetTimerReset().isTimerRunning()) << "the base's release did not run";
    EXPECT_EQ(mCalls.mCalls, "");
    // Off, the release is the base's again.
    mShared.mTable.SetValueFromOutside(kSwitchId, 0.0f);
    Drag(*slider, {});
    EXPECT_TRUE(slider->GetTimerReset().isTimerRunning());
    // A plain click while off opens and closes an edit without a write between.
    EXPECT_EQ(mCalls.mCalls, "b7 e7");
}

TEST_F(SwitchTest, ADoubleClickTurnsTheSwitchOffThenResets)
{
    mSwitchAtCreation = 1.0f;
    auto slider = MakeSwitch("", 0.0f);
    const juce::Point<float> at(10.0f, 50.0f);
    // Sent alone, with no press before it, so the log holds nothing but what the double-click
    // itself does.
    slider->mouseDoubleClick(Event(*slider, at, at, kLeft, 2));
    EXPECT_FALSE(slider->mSwitchOn);
    EXPECT_TRUE(slider->mDrawView);
    EXPECT_FLOAT_EQ(Value(kSwitchId), 0.0f);
    EXPECT_FLOAT_EQ(Value(7), 0.5f) << "the base's reset to the default";
    EXPECT_EQ(mCalls.mCalls, "b12 v12 e12 b7 v7 e7") << "each write in an edit of its own";
    EXPECT_TRUE(slider->GetOpenEdits().empty());
}

TEST_F(SwitchTest, ReverseAppliesToTheSwitchParameter)
{
    // Reversed, 0 reads as on.
    auto slider = MakeSwitch(R"(reverse="1")", 1.0f);
    // Parameter 7 at 1 is slider value 0, the minimum end, and parameter 12 at 0 is switch value
    // 1. The mouse directions stay as they are: 38 pixels up turn the switch off and 38 down turn
    // it on.
    EXPECT_TRUE(slider->mSwitchOn);
    Drag(*slider, {12.0f});
    EXPECT_FALSE(slider->mSwitchOn);
    EXPECT_FLOAT_EQ(Value(kSwitchId), 1.0f) << "off writes 1";
    // Slider value 0 (parameter 1): a push down turns it on by writing 0.
    Drag(*slider, {88.0f});
    EXPECT_TRUE(slider->mSwitchOn);
    EXPECT_FLOAT_EQ(Value(kSwitchId), 0.0f);
}

TEST_F(SwitchTest, OutsideChangesOnlyChangeWhatIsDrawn)
{
    auto slider = MakeSwitch("", 0.4f, 20, 100, "softbar");
    // The slider owns this object from the next line on. Its counter of full invalidations is what
    // the loop below watches.
    auto* cache = new testsupport::gui::RecordingCachedImage();
    slider->setCachedComponentImage(cache);
    struct SCase
    {
        float mSwitch;
        bool mOn;
    };
    // Even 0.01 reads as on, while 0 reads as off. Each case changes the state left by the one
    // before, the slider starting off, so each must bring a repaint.
    const SCase cases[] = {{1.0f, true}, {0.0f, false}, {0.01f, true}, {0.0f, false}};
    for (const SCase& c : cases)
    {
        const int before = cache->mInvalidateAll;
        mShared.mTable.SetValueFromOutside(kSwitchId, c.mSwitch);
        EXPECT_EQ(slider->mSwitchOn, c.mOn) << c.mSwitch;
        EXPECT_EQ(slider->mDrawView, !c.mOn) << c.mSwitch;
        EXPECT_GT(cache->mInvalidateAll, before) << c.mSwitch;
    }
    // 0.4 is away from the end, so this would also catch a slider that moved its value there when
    // the switch came on.
    EXPECT_FLOAT_EQ(Value(7), 0.4f) << "a notification moves no value";
    EXPECT_EQ(mCalls.mCalls, "");
    EXPECT_TRUE(mShared.mTable.GetWritesOf(7).empty());
}

TEST_F(SwitchTest, TheUsersGestureBringsTheDrawnValueToEitherEnd)
{
    // A maximum-end switch whose drawn parameter sits at 0: moved to 1, not left at 0.
    mShared.mTable.FindParameter(9)->mValue = 0.0f;
    mShared.mTable.FindParameter(7)->mValue = 1.0f;
    // Built with Make directly because it needs a second record. Parameter 12 keeps the 0 given in
    // the constructor, and parameter 9 gets index 2, after 7 and 12.
    auto slider = Make<JCL::SwitchISlider>(
        Xml(R"(switch-on-min="0")", "slider",
            std::string(kSwitchRecord) + R"(<multiple_params param="9" title="drawn"/>)"));
    slider->SetParamIdxToPaint(2);
    // Parameter 7 is already at the maximum, so all 38 pixels upwards count as overshoot.
    Drag(*slider, {12.0f});
    EXPECT_TRUE(slider->mSwitchOn);
    EXPECT_FLOAT_EQ(Value(9), 1.0f);
    // Three edits overlap: 7 from the press, 12 from the switch and 9 from the move of the drawn
    // value. Parameter 7 gets no write, as it already was at the end.
    EXPECT_EQ(mCalls.mCalls, "b7 b12 v12 b9 v9 e7 e9 e12");
}

TEST_F(SwitchTest, AGestureOnTheSwitchParameterIsTheBases)
{
    auto slider = MakeSwitch("", 0.0f);
    // Index 1 is the switch parameter itself, so the gesture edits 12 and leaves 7 alone.
    slider->SelectParamIndex(1);
    mCalls.mCalls.clear();
    Drag(*slider, {40.0f});
    // 10 pixels up at 0.004 each. The switch parameter can thus take a value between off and on.
    EXPECT_NEAR(Value(kSwitchId), 0.04f, 1e-6f) << "dragged as a value";
    EXPECT_EQ(mCalls.mCalls, "b12 v12 e12");
}

TEST_F(SwitchTest, WheelStepsTowardsTheEnd)
{
    const float down = -0.1f; // one step towards the minimum: 2 pixels
    const float up = 0.1f;
    // Off at the end: a step towards it turns the switch on, a sideways scroll does not.
    auto slider = MakeSwitch(R"(use-wheel="1")", 0.0f);
    WheelStep(*slider, 0.5f, 0.0f);
    EXPECT_FALSE(slider->mSwitchOn) << "no displacement";
    WheelStep(*slider, 0.0f, up);
    EXPECT_FALSE(slider->mSwitchOn) << "away from the end";
    EXPECT_GT(Value(7), 0.0f);
    // Put back to the end straight in the table: the step up moved the value away, and the next
    // step has to start from the end.
    mShared.mTable.FindParameter(7)->mValue = 0.0f;
    mCalls.mCalls.clear();
    // One step is enough, so the wheel needs no overshoot: 2 pixels at the drag's 0.004 would be
    // just 0.008 of the 0.15.
    WheelStep(*slider, 0.0f, down);
    EXPECT_TRUE(slider->mSwitchOn);
    EXPECT_EQ(mCalls.mCalls, "b7 b12 v12 e7 e12");
    // No release follows a wheel step, so the step has to close both edits itself.
    EXPECT_TRUE(slider->GetOpenEdits().empty());
    // On: steps towards the end do nothing; a step away turns it off and leaves the value.
    WheelStep(*slider, 0.0f, down);
    EXPECT_TRUE(slider->mSwitchOn);
    WheelStep(*slider, 0.0f, up);
    EXPECT_FALSE(slider->mSwitchOn);
    EXPECT_FLOAT_EQ(Value(7), 0.0f);

    // Off in the middle: the step only moves the value.
    auto middle = MakeSwitch(R"(use-wheel="1")", 0.5f);
    // The new slider starts at 0.5 with the switch set back to 0. Two steps stay short of the end,
    // so neither may turn the switch on.
    WheelStep(*middle, 0.0f, down);
    WheelStep(*middle, 0.0f, down);
    EXPECT_FALSE(middle->mSwitchOn);
    EXPECT_LT(Value(7), 0.5f);
    // Turned on from outside away from the end: a step turns it off.
    mShared.mTable.SetValueFromOutside(kSwitchId, 1.0f);
    // Here even a step towards the end turns the switch off, because the value is not at the end.
    // It is read first to show that the step goes into the switch and not into the value.
    const float value = Value(7);
    WheelStep(*middle, 0.0f, down);
    EXPECT_FALSE(middle->mSwitchOn);
    EXPECT_FLOAT_EQ(Value(7), value);
}

TEST_F(SwitchTest, TheImageReplacesTheViewWhileOn)
{
    // The image is 4 x 4 pixels and the slider 20 x 100, so green near the top, the middle and the
    // bottom shows that it is stretched and not drawn at its own size.
    const std::string image = testsupport::gui::WriteImageFile(mDir / "switch.png", 4, 4, kGreen);
    mSwitchAtCreation = 1.0f;
    auto withImage = MakeSwitch<JCL::SwitchSoftBar>("switch-img=\"" + image + "\"", 0.5f, 20, 100, "softbar");
    const juce::Image on = RenderComponent(*withImage);
    for (const auto& at : {juce::Point<int>(10, 10), juce::Point<int>(10, 50), juce::Point<int>(10, 90)})
        EXPECT_EQ(PixelAt(on, at.x, at.y), kGreen) << at.toString();
    mShared.mTable.SetValueFromOutside(kSwitchId, 0.0f);
    // At 0.5 the bar fills the lower half, so y = 20 shows its background.
    EXPECT_EQ(PixelAt(RenderComponent(*withImage), 10, 20), kBack) << "the bar again";

    // Without an image an active switch draws nothing, not even the bar's background.
    mSwitchAtCreation = 1.0f;
    // MakeSwitch sets parameter 12 to 1 again, after the outside change to 0 above.
    auto bare = MakeSwitch<JCL::SwitchSoftBar>("", 0.5f, 20, 100, "softbar");
    // Zero alpha tells a pixel that was never painted from one that got a background colour.
    EXPECT_EQ(PixelAt(RenderComponent(*bare), 10, 20).getAlpha(), 0);
}

// Random gestures and wheel steps on both ends: while the switch is on the value is never
// written, every gesture's edits close, and outside switch changes write nothing.
TEST_F(SwitchTest, PropertySwitchOnNeverWritesTheValueAndEditsBalance)
{
    // A fixed seed repeats the same run with a given standard library; another one may map the
    // numbers differently in its distributions.
    std::mt19937 random(59);
    std::uniform_int_distribution<int> pixels(-60, 60);
    std::uniform_int_distribution<int> pick(0, 9);
    const juce::ModifierKeys mods[] = {kLeft, kCtrl, kRight};
    for (int round = 0; round < 60; ++round)
    {
        // Even rounds use the minimum end, odd ones the maximum. The switch starts on in rounds 1,
        // 5, 9 and so on, hence with the maximum end. The value cycles through 0, 0.5 and 1, so
        // sliders start at their end, midway and at the opposite end.
        const bool onMin = round % 2 == 0;
        mSwitchAtCreation = round % 4 == 1 ? 1.0f : 0.0f;
        auto slider = MakeSwitch(std::string(R"(use-wheel="1" )") + (onMin ? "" : R"(switch-on-min="0")"),
                                 (round % 3) * 0.5f);
        SCOPED_TRACE("round " + std::to_string(round));
        for (int step = 0; step < 30; ++step)
        {
            // Of the ten numbers, 0 makes an outside change, 1 and 2 a wheel step and the other
            // seven a drag.
            const int what = pick(random);
            const std::size_t writesBefore = mShared.mTable.GetWritesOf(7).size();
            if (what == 0)
            {
                const std::string calls = mCalls.mCalls;
                mShared.mTable.SetValueFromOutside(kSwitchId, pick(random) < 5 ? 0.0f : 1.0f);
                EXPECT_EQ(mCalls.mCalls, calls);
                EXPECT_EQ(mShared.mTable.GetWritesOf(7).size(), writesBefore);
                continue;
            }
            if (what < 3)
            {
                // Taken before the step, which may itself turn the switch off: that step must not
                // write the value either, while a later one may.
                const bool on = slider->mSwitchOn;
                // The deltas run from -0.5 to 0.4 and include 0, a step without displacement.
                WheelStep(*slider, 0.0f, 0.1f * static_cast<float>(pick(random) - 5));
                if (on)
                {
                    EXPECT_EQ(mShared.mTable.GetWritesOf(7).size(), writesBefore) << "wheel while on";
                }
            }
            else
            {
                const juce::ModifierKeys held = mods[pick(random) % 3];
                const juce::Point<float> down(10.0f, 50.0f);
                slider->mouseDown(Event(*slider, down, down, held));
                float y = 50.0f;
                // One to five moves of up to 60 pixels either way. They add up in y, so one
                // gesture can turn the switch on and off again.
                for (int k = pick(random) % 5; k >= 0; --k)
                {
                    // Sampled anew for each move, because the state can change within the gesture;
                    // once the switch is off, the next move may write the value.
                    const bool on = slider->mSwitchOn;
                    const std::size_t writes = mShared.mTable.GetWritesOf(7).size();
                    y += static_cast<float>(pixels(random));
                    slider->mouseDrag(Event(*slider, down, {10.0f, y}, held));
                    if (on)
                    {
                        EXPECT_EQ(mShared.mTable.GetWritesOf(7).size(), writes) << "drag while on";
                    }
                }
                slider->mouseUp(Event(*slider, down, {10.0f, y}, held));
            }
            // The slider's own list and the table's record are checked separately: the list could
            // be empty although an end never reached the table.
            ASSERT_TRUE(slider->GetOpenEdits().empty());
            std::map<std::uint32_t, int> open;
            // A begin adds 1 and an end takes 1 away, so an id left open shows as 1 and a surplus
            // end as -1.
            for (const auto& edit : mShared.mTable.GetEdits())
                open[edit.mId] += edit.mBegin ? 1 : -1;
            for (const auto& [id, count] : open)
                ASSERT_EQ(count, 0) << "id " << id << ": " << mCalls.mCalls;
        }
    }
}

} // namespace Switch_test
} // namespace
