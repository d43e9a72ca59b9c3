// The slider base: drag laws, fine tuning, clamping, double-click, wheel, discrete values,
// value texts, modifiers, automatic reset, assign mode and the edit brackets of every gesture.
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include "basictools/CException.h"
#include "jucecorvanelib/tests/widgets/sliders/SliderTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/QuietMidiManager.h"

#include <gtest/gtest.h>

namespace {
namespace ISlider_test {

using namespace slidertest;
using JCL::ISlider;
using JCL::ISliderAttribute;
using testsupport::gui::MinimalShared;

namespace {

const juce::ModifierKeys kLeft = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys kLeftCtrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys kRight = juce::ModifierKeys::rightButtonModifier;

// Runs a real ISlider against a parameter table that records writes and edit brackets; the tests
// call the mouse handlers directly and then compare what the table holds. Make replaces the
// slider, so a reference from an earlier Make is dead after the next.
class SliderFixture : public ::testing::Test
{
protected:
    // A vertical 20 x 250 slider on parameter 1 (and 2 when asked).
    ISlider& Make(const ISliderAttribute& inAttributes = {}, std::vector<std::uint32_t> inIds = {1})
    {
        mSlider = std::make_unique<ISlider>("knob", inAttributes, &mShared.mTable, inIds);
        // Orientation 0 is horizontal. Either way 250 pixels lie along the drag axis, so the
        // expected numbers are the same for both.
        mSlider->setSize(inAttributes.mOrientation == 0 ? 250 : 20, inAttributes.mOrientation == 0 ? 20 : 250);
        // Cleared last, so that neither building the new slider nor destroying the one it replaces
        // leaves entries in the records a test compares.
        mShared.mTable.ClearRecords();
        return *mSlider;
    }
    // The stored parameter value, which on a reversed slider is 1 minus the displayed one.
    float Value(std::uint32_t inId = 1) { return mShared.mTable.FindParameter(inId)->mValue; }

    // Declared before mSlider and so destroyed after it: the slider holds a pointer to the table
    // and still ends its open edits there when it goes.
    MinimalShared mShared;
    std::unique_ptr<ISlider> mSlider;
};

} // namespace

TEST_F(SliderFixture, DragLaws)
{
    struct SCase
    {
        const char* mWhat;
        bool mHorizontal, mFollowMouse, mFineTune, mReverse;
        juce::ModifierKeys mMods;
        float mStart;
        juce::Point<float> mMove; // from the press at (10, 100) or (100, 10)
        float mExpected;
    };
    // A pixel is worth 1/250 = 0.004, or 1/4000 = 0.00025 in fine tuning, so 400 pixels with ctrl
    // give 0.1. Follow-mouse divides by the slider's height, here 250 as well. On the reversed
    // slider 0.8 is displayed as 0.2; 50 pixels up add 0.2 to that, and 0.4 displayed is stored as
    // 0.6. Upward movement has a negative y.
    const SCase cases[] = {
        {"250 pixels cover the range", false, false, true, false, kLeft, 0.0f, {0, -125}, 0.5f},
        {"down lowers", false, false, true, false, kLeft, 0.5f, {0, 25}, 0.4f},
        {"ctrl: 4000 pixels", false, false, true, false, kLeftCtrl, 0.0f, {0, -400}, 0.1f},
        {"right button fine tunes", false, false, true, false, kRight, 0.0f, {0, -400}, 0.1f},
        {"no fine tune: ctrl ignored", false, false, false, false, kLeftCtrl, 0.0f, {0, -100}, 0.4f},
        {"follow mouse: one height", false, true, true, false, kLeft, 0.0f, {0, -125}, 0.5f},
        {"horizontal: rightwards raises", true, false, true, false, kLeft, 0.0f, {125, 0}, 0.5f},
        {"reverse mirrors", false, false, true, true, kLeft, 0.8f, {0, -50}, 0.6f},
        {"clamped at the top", false, false, true, false, kLeft, 0.9f, {0, -500}, 1.0f},
        {"clamped at the bottom", false, false, true, false, kLeft, 0.1f, {0, 500}, 0.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        mShared.AddParameter(1, "Gain", c.mStart);
        ISliderAttribute attributes;
        attributes.mOrientation = c.mHorizontal ? 0 : 1;
        attributes.mFollowMouse = c.mFollowMouse;
        attributes.mFineTune = c.mFineTune;
        attributes.mReverse = c.mReverse;
        ISlider& slider = Make(attributes);
        const juce::Point<float> down = c.mHorizontal ? juce::Point<float>(100, 10) : juce::Point<float>(10, 100);
        Gesture(slider, down, {down + c.mMove}, c.mMods);
        EXPECT_NEAR(Value(), c.mExpected, 1e-5f);
        EXPECT_EQ(EditLog(mShared.mTable), "b1 e1");
    }
}

// An event adds the movement since the event before it, at its own rate: 50 pixels give 0.2, 40
// fine pixels add 0.01, and 10 normal ones add 0.04, ending at 0.25. Were the whole way from the
// press taken at the current rate, the ctrl event would drop the value to 90 * 0.00025 = 0.0225.
TEST_F(SliderFixture, CtrlPressedMidDragContinuesWithoutJump)
{
    mShared.AddParameter(1, "Gain", 0.0f);
    ISlider& slider = Make();
    const juce::Point<float> down(10, 200);
    slider.mouseDown(Event(slider, down, down));
    slider.mouseDrag(Event(slider, down, {10, 150}));
    EXPECT_NEAR(Value(), 0.2f, 1e-5f);
    slider.mouseDrag(Event(slider, down, {10, 110}, kLeftCtrl));
    EXPECT_NEAR(Value(), 0.2f + 40 * 0.00025f, 1e-5f);
    // Released again: back to the normal rate from where it is.
    slider.mouseDrag(Event(slider, down, {10, 100}));
    EXPECT_NEAR(Value(), 0.21f + 10 * 0.004f, 1e-5f);
    slider.mouseUp(Event(slider, down, {10, 100}));
}

TEST_F(SliderFixture, OutOfRangeFlagFollowsTheLastStep)
{
    mShared.AddParameter(1, "Gain", 0.5f);
    ISlider& slider = Make();
    const juce::Point<float> down(10, 100);
    slider.mouseDown(Event(slider, down, down));
    // 200 pixels up are 0.8, so the step asks for 1.3 and is held at 1.0 with the flag set. The
    // next 190 pixels down are 0.76, which ends inside the range whether counted from 1.0 or from
    // 1.3, and the flag clears although the drag is still going on.
    slider.mouseDrag(Event(slider, down, {10, -100}));
    EXPECT_TRUE(slider.IsOutOfRange());
    EXPECT_FLOAT_EQ(Value(), 1.0f);
    slider.mouseDrag(Event(slider, down, {10, 90}));
    EXPECT_FALSE(slider.IsOutOfRange());
    slider.mouseUp(Event(slider, down, {10, 90}));
}

TEST_F(SliderFixture, DoubleClickResetsOrResendsRounded)
{
    // A reference to the entry in the table; a copy would leave the default and the mapping of the
    // real parameter untouched.
    auto& gain = mShared.AddParameter(1, "Gain", 0.123456f);
    gain.mDefaultValue = 0.25f;
    // Range 0..100 with 2 decimals: the ctrl double-click turns 0.123456 into 12.3456, rounds that
    // to 12.35 and sends 0.1235.
    gain.mMapping = Corvane::MappingTools::Mapping("linear", 2, 0.0f, 100.0f);
    {
        ISlider& slider = Make();
        slider.mouseDoubleClick(Event(slider, {5, 5}, {5, 5}, kLeft, 2));
        EXPECT_FLOAT_EQ(Value(), 0.25f);
    }
    {
        gain.mValue = 0.123456f;
        ISlider& slider = Make();
        slider.mouseDoubleClick(Event(slider, {5, 5}, {5, 5}, kLeftCtrl, 2));
        EXPECT_NEAR(Value(), 0.1235f, 1e-6f);
    }
    {
        ISliderAttribute reversed;
        reversed.mReverse = true;
        ISlider& slider = Make(reversed);
        slider.mouseDoubleClick(Event(slider, {5, 5}, {5, 5}, kLeft, 2));
        EXPECT_FLOAT_EQ(Value(), 0.25f) << "the default is a parameter value";
    }
    {
        gain.mResetable = false;
        gain.mValue = 0.7f;
        ISlider& slider = Make();
        slider.mouseDoubleClick(Event(slider, {5, 5}, {5, 5}, kLeft, 2));
        EXPECT_FLOAT_EQ(Value(), 0.7f);
        EXPECT_TRUE(mShared.mTable.GetWrites().empty());
    }
}

TEST_F(SliderFixture, ADoubleClickResetIsAnEditOfItsOwnForTheHost)
{
    // JUCE reports the double-click after the second release, when the press's edit has ended.
    auto& gain = mShared.AddParameter(1, "Gain", 0.8f);
    gain.mDefaultValue = 0.25f;
    // Logs begin, value and end calls in one string in their order of arrival, which GetWrites and
    // EditLog do not show together. It has to outlive the slider that points to it, hence the
    // order of the two declarations.
    ForcedIndexGenerator generator(mShared.mTable);
    ISlider slider("knob", {}, &generator, {1});
    slider.setSize(20, 250);
    for (int click = 1; click <= 2; ++click)
    {
        slider.mouseDown(Event(slider, {5, 5}, {5, 5}, kLeft, click));
        slider.mouseUp(Event(slider, {5, 5}, {5, 5}, kLeft, click));
    }
    generator.mCalls.clear();
    slider.mouseDoubleClick(Event(slider, {5, 5}, {5, 5}, kLeft, 2));
    EXPECT_FLOAT_EQ(Value(), 0.25f);
    EXPECT_EQ(generator.mCalls, "b1 v1 e1");
    EXPECT_TRUE(slider.GetOpenEdits().empty());

    // Inside a press that is still open, the press's edit holds the reset.
    slider.mouseDown(Event(slider, {5, 5}, {5, 5}, kLeft, 2));
    generator.mCalls.clear();
    slider.mouseDoubleClick(Event(slider, {5, 5}, {5, 5}, kLeft, 2));
    EXPECT_EQ(generator.mCalls, "v1");
    slider.mouseUp(Event(slider, {5, 5}, {5, 5}, kLeft, 2));
    EXPECT_EQ(generator.mCalls, "v1 e1");
}

TEST_F(SliderFixture, DiscreteValuesAreQuantisedAndCounted)
{
    mShared.AddParameter(1, "Mode", 0.0f, {"a", "b", "c", "d", "e"});
    ISliderAttribute attributes;
    attributes.mDiscreteValueOffset = 1;
    ISlider& slider = Make(attributes);
    testsupport::gui::SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(int)>(slider, "DiscreteParameterValueChanged"));
    // Five items lie 0.25 apart: 0.45 is 1.8 steps, rounds to step 2 and is stored as 0.5. The
    // signal carries the plain index 2, while the text adds the offset of 1 and reads 3.
    slider.SetValue(0.45f);
    EXPECT_FLOAT_EQ(Value(), 0.5f);
    EXPECT_EQ(recorder.Events(), std::vector<std::string>{"DiscreteParameterValueChanged(2)"});
    EXPECT_EQ(slider.GetParamValueAsString(1), "3");
    slider.SetValue(7.0f); // far outside: the last step, no overflow
    EXPECT_FLOAT_EQ(Value(), 1.0f);
    // The limit has to be applied before the value becomes an integer step, as converting a float
    // beyond an int's range is undefined in C++.
    slider.SetValue(-1e30f);
    EXPECT_FLOAT_EQ(Value(), 0.0f);
}

TEST_F(SliderFixture, ValueTextsFollowThePrecisionRule)
{
    struct SCase
    {
        float mValue;
        int mDecimals;
        const char* mText;
    };
    // With -1 the decimals follow the size and keep about three figures: 0.5 gets three, 5.5 two,
    // 12.34 one and 250 none, while 0 gets two. With a fixed count, a small negative that rounds
    // to zero loses its minus sign. The last row prints 39 digits before the point and 15 after
    // it, 55 characters in all.
    const SCase cases[] = {{0.5f, -1, "0.500"},  {12.34f, -1, "12.3"}, {250.0f, -1, "250"},
                           {0.0f, -1, "0.00"},   {5.5f, -1, "5.50"},   {-0.0001f, 2, "0.00"},
                           {-0.004f, 2, "0.00"}, {1.005f, 1, "1.0"},   {3.0e38f, 15, nullptr}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mValue);
        const std::string text = ISlider::FormatRounded(c.mValue, c.mDecimals);
        if (c.mText)
            EXPECT_EQ(text, c.mText);
        else
            EXPECT_FALSE(text.empty()); // a huge value prints, it does not overflow the buffer
    }

    auto& gain = mShared.AddParameter(1, "Gain", 0.5f);
    gain.mMapping = Corvane::MappingTools::Mapping("linear", 1, -10.0f, 10.0f);
    // One decimal normally, but three when one decimal would hide something: 0 stays 0.0, while
    // 0.012 would otherwise read as 0.0 too.
    gain.mMapping.mPrecisionFinetune = 3;
    ISlider& slider = Make();
    EXPECT_EQ(slider.GetParamValueAsString(1), "0.0");
    gain.mValue = 0.5006f; // 0.012: the fine precision keeps something
    EXPECT_EQ(slider.GetParamValueAsString(1), "0.012");
}

TEST_F(SliderFixture, OwnMappingPrecisionRoundsAndKeepsFineResidual)
{
    mShared.AddParameter(1, "Gain", 0.0f);
    ISliderAttribute attributes;
    attributes.mMapping = Corvane::MappingTools::Mapping("linear", -1, 0.0f, 100.0f);
    attributes.mHasOwnMapping = true;
    attributes.mMappingPrecision = 0;
    attributes.mMappingPrecisionFineTune = 2;
    attributes.mHasOwnPrecision = true;
    ISlider& slider = Make(attributes);
    // A coarse drag lands on whole numbers.
    Gesture(slider, {10, 100}, {{10, 90}});
    EXPECT_NEAR(Value(), 0.04f, 1e-6f);
    // A fine drag keeps two decimals: 0.04 + 10 x 0.00025 = 4.25 %.
    Gesture(slider, {10, 100}, {{10, 90}}, kLeftCtrl);
    EXPECT_NEAR(Value(), 0.0425f, 1e-6f);
    // The next coarse drag keeps the residual 0.25.
    Gesture(slider, {10, 100}, {{10, 75}});
    EXPECT_NEAR(Value(), 0.1425f, 1e-6f);
    EXPECT_EQ(slider.GetParamValueAsString(1), "14.25");
}

TEST(SliderModifiers, ParseTable)
{
    struct SCase
    {
        const char* mText;
        int mFlags; // -1: throws
    };
    // The flags are JUCE's bits added up: shift 1, ctrl 2, alt 4, left 16, right 32, middle 64, so
    // ctrl+left is 18 and middle+shift 65. Words are case-sensitive, and a trailing plus leaves an
    // empty word, which is refused like an unknown one.
    const SCase cases[] = {{"ctrl+left", 18},   {"right", 32},    {"middle+shift", 65}, {"alt", 4},
                           {"cmd", juce::ModifierKeys::commandModifier}, {"foo", -1}, {"ctrl+", -1},
                           {"Ctrl", -1}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mText);
        if (c.mFlags >= 0)
        {
            EXPECT_EQ(ISlider::ParseMouseModifiers(c.mText), c.mFlags);
            continue;
        }
        try
        {
            ISlider::ParseMouseModifiers(c.mText);
            ADD_FAILURE() << "no error";
        }
        catch (const Corvane::CException& inError)
        {
            const std::string text = c.mText;
            const std::string word = text == "ctrl+" ? "" : text;
            EXPECT_NE(std::string(inError.what()).find("unknown mouse modifier '" + word + "'"), std::string::npos)
                << inError.what();
        }
    }
    // Holds where JUCE gives the command modifier the ctrl bit; on macOS it has a bit of its own,
    // and this line would fail there.
    EXPECT_EQ(juce::ModifierKeys::commandModifier, juce::ModifierKeys::ctrlModifier) << "cmd is ctrl on Linux";
}

TEST_F(SliderFixture, AutomaticResetReturnsToTheDefaultInSteps)
{
    for (const bool reverse : {false, true})
    {
        SCOPED_TRACE(reverse);
        auto& gain = mShared.AddParameter(1, "Gain", 0.2f);
        gain.mDefaultValue = 0.5f;
        ISliderAttribute attributes;
        attributes.mAutomaticResetMs = 35;
        attributes.mReverse = reverse;
        ISlider& slider = Make(attributes);
        // 25 pixels move the displayed value up by 0.1: the parameter goes from 0.2 to 0.3, or to
        // 0.1 on the reversed slider, and the reset must reach 0.5 from either.
        Gesture(slider, {10, 100}, {{10, 75}});
        const float released = Value();
        EXPECT_TRUE(slider.GetTimerReset().isTimerRunning());
        EXPECT_EQ(slider.GetTimerReset().GetStepsLeft(), 4);
        std::vector<float> steps;
        for (int tick = 0; tick < 4; ++tick)
        {
            // Called by hand instead of waiting for the timer, so the steps do not depend on a
            // clock or a message loop.
            slider.GetTimerReset().timerCallback();
            steps.push_back(Value());
        }
        EXPECT_FALSE(slider.GetTimerReset().isTimerRunning());
        // Compared exactly, since adding up quarter steps could end a rounding error away from the
        // default.
        EXPECT_EQ(steps.back(), 0.5f) << "the last step is the default itself";
        // With four steps the first leaves three quarters of the distance: from 0.3 it goes to
        // 0.35.
        EXPECT_NEAR(steps[0], 0.5f + 0.75f * (released - 0.5f), 1e-5f);
    }
    for (const int ms : {-1, 0})
    {
        mShared.AddParameter(1, "Gain", 0.2f);
        ISliderAttribute attributes;
        attributes.mAutomaticResetMs = ms;
        ISlider& slider = Make(attributes);
        Gesture(slider, {10, 100}, {{10, 75}});
        EXPECT_FALSE(slider.GetTimerReset().isTimerRunning()) << ms;
    }
}

TEST_F(SliderFixture, AssignModeOnlyBeginsAndSelects)
{
    mShared.AddParameter(1, "Gain", 0.3f).mMidiAssignable = true;
    ISlider& slider = Make();
    testsupport::gui::QuietMidiManager manager;
    slider.SetMidiLearnCallbacks(&manager, &slider);
    slider.GetMidiAssignable(1)->SetMidiAssignMode(true);
    // Checked first, because the rest depends on the mode: normally the 50 pixels below would add
    // 0.2.
    ASSERT_TRUE(slider.GetMidiAssignable(1)->IsInAssignMode());
    Gesture(slider, {10, 100}, {{10, 50}});
    slider.mouseDoubleClick(Event(slider, {5, 5}, {5, 5}, kLeft, 2));
    EXPECT_FLOAT_EQ(Value(), 0.3f);
    EXPECT_TRUE(mShared.mTable.GetWrites().empty());
    EXPECT_EQ(EditLog(mShared.mTable), "b1 e1");
}

TEST_F(SliderFixture, EditBracketsCloseWhateverEndsTheGesture)
{
    mShared.AddParameter(1, "Gain", 0.3f);
    mShared.AddParameter(2, "Pan", 0.3f);

    // Disabled mid-drag: ended at once; the ignored release ends nothing twice.
    ISlider& slider = Make({}, {1, 2});
    slider.mouseDown(Event(slider, {10, 100}, {10, 100}));
    slider.mouseDrag(Event(slider, {10, 100}, {10, 90}));
    slider.setEnabled(false);
    EXPECT_EQ(EditLog(mShared.mTable), "b1 e1");
    slider.mouseUp(Event(slider, {10, 100}, {10, 90}));
    EXPECT_EQ(EditLog(mShared.mTable), "b1 e1");
    slider.setEnabled(true);

    // The gesture moves to another parameter: the old edit ends, the new one begins.
    mShared.mTable.ClearRecords();
    slider.mouseDown(Event(slider, {10, 100}, {10, 100}));
    // Index 1 is the second id, parameter 2. The press had opened parameter 1, whose bracket must
    // end before the next begins, so that the host gets one end for each begin.
    slider.SelectParamIndex(1);
    slider.mouseDrag(Event(slider, {10, 100}, {10, 90}));
    slider.mouseUp(Event(slider, {10, 100}, {10, 90}));
    EXPECT_EQ(EditLog(mShared.mTable), "b1 e1 b2 e2");
    EXPECT_TRUE(slider.GetOpenEdits().empty());

    // Deleted mid-drag.
    mShared.mTable.ClearRecords();
    slider.mouseDown(Event(slider, {10, 100}, {10, 100}));
    slider.mouseDrag(Event(slider, {10, 100}, {10, 80}));
    // Destroying the slider closes the edit. From here the reference slider is dead, but the table
    // lives on in the fixture and can still be asked.
    mSlider.reset();
    EXPECT_EQ(EditLog(mShared.mTable), "b2 e2");
}

TEST_F(SliderFixture, WheelTurnsAlongTheSlidersAxis)
{
    for (const bool horizontal : {false, true})
    {
        SCOPED_TRACE(horizontal);
        mShared.AddParameter(1, "Gain", 0.5f);
        ISliderAttribute attributes;
        attributes.mUseWheel = true;
        attributes.mOrientation = horizontal ? 0 : 1;
        ISlider& slider = Make(attributes);
        const juce::MouseEvent at = Event(slider, {5, 5}, {5, 5}, juce::ModifierKeys());
        slider.mouseEnter(at);
        // A delta of 1 counts as 20 pixels at 0.004 each, so 0.5 adds 0.04. A notch is an edit of
        // its own, as the wheel has no release that could end one.
        slider.mouseWheelMove(at, Wheel(0.0f, 0.5f)); // 10 pixels: the first notch moves too
        EXPECT_NEAR(Value(), 0.54f, 1e-5f);
        slider.mouseWheelMove(at, Wheel(0.0f, 0.5f));
        EXPECT_NEAR(Value(), 0.58f, 1e-5f);
        slider.mouseWheelMove(at, Wheel(0.0f, -1.0f)); // 20 pixels back
        EXPECT_NEAR(Value(), 0.5f, 1e-5f);
        EXPECT_EQ(EditLog(mShared.mTable), "b1 e1 b1 e1 b1 e1");
        // The pointer gone and back: the next first notch moves from where the value is.
        slider.mouseExit(at);
        slider.mouseEnter(at);
        slider.mouseWheelMove(at, Wheel(0.0f, -0.5f));
        EXPECT_NEAR(Value(), 0.46f, 1e-5f);
    }

    // With shift alone the wheel's x delta counts.
    {
        mShared.AddParameter(1, "Gain", 0.5f);
        ISliderAttribute attributes;
        attributes.mUseWheel = true;
        ISlider& slider = Make(attributes);
        const juce::MouseEvent shifted = Event(slider, {5, 5}, {5, 5}, juce::ModifierKeys::shiftModifier);
        slider.mouseEnter(shifted);
        // The x delta of 0.5 adds 0.04; were y used, -3.0 would take 0.24 away.
        slider.mouseWheelMove(shifted, Wheel(0.5f, -3.0f));
        EXPECT_NEAR(Value(), 0.54f, 1e-5f);
    }

    // Without use-wheel nothing changes; discrete wheel steps by one item and stops at the end.
    mShared.AddParameter(1, "Gain", 0.5f);
    ISlider& plain = Make();
    plain.mouseWheelMove(Event(plain, {5, 5}, {5, 5}), Wheel(0.0f, 1.0f));
    plain.mouseWheelMove(Event(plain, {5, 5}, {5, 5}), Wheel(0.0f, 1.0f));
    EXPECT_TRUE(mShared.mTable.GetWrites().empty());

    mShared.AddParameter(1, "Mode", 0.5f, {"a", "b", "c", "d", "e"});
    ISliderAttribute discrete;
    discrete.mUseWheel = true;
    discrete.mDiscreteWheel = true;
    ISlider& stepper = Make(discrete);
    const juce::MouseEvent at = Event(stepper, {5, 5}, {5, 5}, juce::ModifierKeys());
    // The size of the delta does not matter here, just its sign: 0.1 would otherwise be 2 pixels
    // or 0.008, yet it moves one whole item, 0.25 for five items.
    stepper.mouseWheelMove(at, Wheel(0.0f, 0.1f));
    EXPECT_FLOAT_EQ(Value(), 0.75f);
    stepper.mouseWheelMove(at, Wheel(0.0f, 0.1f));
    // This notch meets the end and is not remembered: the one back leaves the top at once.
    stepper.mouseWheelMove(at, Wheel(0.0f, 0.1f));
    EXPECT_FLOAT_EQ(Value(), 1.0f);
    stepper.mouseWheelMove(at, Wheel(0.0f, -0.1f));
    EXPECT_FLOAT_EQ(Value(), 0.75f);
}

TEST_F(SliderFixture, ScaleIsOneUntilAHeightWasRecorded)
{
    mShared.AddParameter(1, "Gain", 0.5f);
    ISlider& slider = Make();
    EXPECT_EQ(slider.GetScale(), 1.0f);
    slider.setSize(20, 0);
    slider.InitAfterBuild();
    EXPECT_EQ(slider.GetScale(), 1.0f) << "a recorded height of 0 scales by 1";
    slider.setSize(20, 100);
    // InitAfterBuild records the present height as the reference: 100 here, so the later height of
    // 150 gives 150 / 100. A reference of 0 cannot be divided by, which is why it counts as scale
    // 1.
    slider.InitAfterBuild();
    slider.setSize(20, 150);
    EXPECT_FLOAT_EQ(slider.GetScale(), 1.5f);
}

TEST_F(SliderFixture, SlotsAndSignals)
{
    mShared.AddParameter(1, "Gain", 0.25f);
    mShared.AddParameter(2, "Pan", 0.75f);
    ISlider& slider = Make({}, {1, 2});
    testsupport::gui::SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(double, double)>(slider, "ValueScaledChanged"));
    DUI::Slots::SSlot slot;
    ASSERT_TRUE(slider.GetSlot("SetParamIdxToPaint", slot));
    // The cast needs the exact stored type; another signature, even a compatible one, would throw.
    // The argument is an index into the slider's ids, so 1 selects parameter 2.
    boost::any_cast<std::function<void(int)>>(slot.mFunction)(1);
    EXPECT_EQ(slider.GetParamIdToPaint(), 2u);
    EXPECT_FLOAT_EQ(slider.GetPaintedValue(), 0.75f);
    slider.SetValueForParam(0.5f, 2);
    EXPECT_EQ(recorder.Events(), std::vector<std::string>{"ValueScaledChanged(2,0.5)"});

    ASSERT_TRUE(slider.GetSlot("DisableWheel", slot));
    boost::any_cast<std::function<void(int)>>(slot.mFunction)(0);
    EXPECT_TRUE(slider.mUseWheel) << "an argument <= 0 turns the wheel on";
    boost::any_cast<std::function<void(int)>>(slot.mFunction)(1);
    EXPECT_FALSE(slider.mUseWheel);
}

TEST(SliderAttributes, CommonAttributesAndTheirErrors)
{
    MinimalShared shared;
    struct SCase
    {
        const char* mXml;
        const char* mError; // null: reads
    };
    // The row with a null error must read completely; the others must throw a message with the
    // given text. Either mapping limit requires the other. Precisions 16 and -2 are just outside
    // the allowed range, and 3000000000 is beyond a 32-bit int, so it must be refused rather than
    // wrapped.
    const SCase cases[] = {
        {R"(<slider horizontal="1" reverse="1" use-wheel="1" mapping-min="-5" mapping-max="5"
                    mapping-precision="2" automatic-reset-ms="35" discrete-value-offset="1"/>)", nullptr},
        {R"(<slider mapping="linear" mapping-min="0"/>)", "Attribute (mapping-max) required not defined"},
        {R"(<slider mapping-max="1"/>)", "Attribute (mapping-min) required not defined"},
        {R"(<slider mapping-precision="16"/>)", "Attribute (mapping-precision) of slider knob must lie in -1..15"},
        {R"(<slider mapping-precision-finetune="-2"/>)",
         "Attribute (mapping-precision-finetune) of slider knob must lie in -1..15"},
        {R"(<slider mapping-min="x" mapping-max="1"/>)", "Attribute (mapping-min) of slider knob is not a number"},
        {R"(<slider automatic-reset-ms="3000000000"/>)", "automatic-reset-ms"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mXml);
        testsupport::gui::XmlSnippet xml(c.mXml);
        ISliderAttribute attributes;
        try
        {
            ISlider::ReadCommonAttributes(xml.Root(), shared.mShared, attributes, "knob");
            // Reached when nothing was thrown, so a row that expected an error fails here. The
            // checks below hold the values of the first row, the one row meant to come this far.
            EXPECT_EQ(c.mError, nullptr);
            EXPECT_EQ(attributes.mOrientation, 0);
            EXPECT_TRUE(attributes.mReverse && attributes.mUseWheel && attributes.mHasOwnMapping);
            EXPECT_TRUE(attributes.mHasOwnPrecision);
            EXPECT_EQ(attributes.mMappingPrecision, 2);
            EXPECT_EQ(attributes.mMappingPrecisionFineTune, -1);
            EXPECT_EQ(attributes.mMapping.GetMin(), -5.0f);
            EXPECT_EQ(attributes.mAutomaticResetMs, 35);
            EXPECT_EQ(attributes.mDiscreteValueOffset, 1);
        }
        catch (const std::exception& inError)
        {
            // An error in the row meant to read fails here with its text, and the assertion leaves
            // the test before the null pointer reaches find.
            ASSERT_NE(c.mError, nullptr) << inError.what();
            EXPECT_NE(std::string(inError.what()).find(c.mError), std::string::npos) << inError.what();
        }
    }
    // Attributes come from the predefined style when the element has none.
    testsupport::gui::XmlSnippet style(R"(<style name="s" fine-tune="0" follow-mouse="1"/>)");
    shared.mShared.mStyles["s"] = style.Root();
    // The element carries no more than the style's name, so both values must have come from the
    // style. Fine tuning is on by default, as the ctrl drags on a default slider show, so false is
    // a real change.
    testsupport::gui::XmlSnippet styled(R"(<slider predefined-style="s"/>)");
    ISliderAttribute attributes;
    ISlider::ReadCommonAttributes(styled.Root(), shared.mShared, attributes, "knob");
    EXPECT_FALSE(attributes.mFineTune);
    EXPECT_TRUE(attributes.mFollowMouse);
}

} // namespace ISlider_test
} // namespace
