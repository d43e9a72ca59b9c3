// The single-class knob and fader: attributes, frame choice, drags, clicks, double-clicks, the
// automatic return, typed values, edit gestures and the drawing of its styles on images the test
// writes.
#include "jucecorvanelib/src/widgets/general/Slider.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/QuietMidiManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace Slider_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::WriteImageFile;
using testsupport::gui::XmlSnippet;
using ::testing::HasSubstr;

constexpr std::uint32_t kParam = 7;
const juce::ModifierKeys kLeft = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys kCtrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys kRight = juce::ModifierKeys::rightButtonModifier;

juce::MouseEvent Event(juce::Component& inComponent, juce::Point<float> inDown, juce::Point<float> inNow,
                       juce::ModifierKeys inMods = kLeft, int inClicks = 1)
{
    return testsupport::gui::MakeDragEvent(inComponent, inDown, inNow, inMods, inClicks);
}

// Frame k of a strip: blue rising with k, so that a pixel tells the frame.
juce::Colour FrameColour(int inFrame)
{
    // The cast holds up to frame 85 (255); beyond that the blue would wrap and two frames could
    // look alike.
    return juce::Colour(0, 0, static_cast<juce::uint8>(inFrame * 3));
}

class SliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        // No name leads to an id here, so the tests give the parameter by its number, param='7'.
        mShared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
    }
    void TearDown() override
    {
        // Destroyed while the parameter table still exists and before the framework state is
        // reset.
        mSlider.reset();
        testsupport::gui::ResetFrameworkState();
    }

    // Assignable when the sliders are given an assignment service.
    DeclarativeUI::InMemoryParameterTable::SParameter& Param(float inValue = 0.0f, std::vector<std::string> inItems = {})
    {
        // Tests call this again for each case to start from a known value and item list. Because
        // mMidi is read here, it has to be set before this call as well as before Make.
        auto& parameter = mShared.AddParameter(kParam, "Level", inValue, std::move(inItems));
        parameter.mMidiAssignable = mMidi != nullptr;
        return parameter;
    }

    // A strip "<stem>.png" of n frames "<stem><k>.png", 8 x 8 each; its path.
    std::string WriteStrip(const std::string& inStem, int inFrames)
    {
        // The returned path names no file on disk: knob_64.png stands for knob_641.png to
        // knob_6464.png. The slider reads the number of frames from the _64 in the name, or needs
        // image-nb when there is none.
        for (int k = 1; k <= inFrames; ++k)
            WriteImageFile(mDir / (inStem + std::to_string(k) + ".png"), 8, 8, FrameColour(k));
        return mDir / (inStem + ".png");
    }

    // The slider of an element ("param" is added), sized and built.
    Slider& Make(const std::string& inAttributes, int inWidth = 20, int inHeight = 100)
    {
        XmlSnippet xml("<knob param='7' " + inAttributes + "/>");
        // The new slider is created first and the old one deleted after, so a reference from an
        // earlier Make dangles from here on. When Create throws, the old slider stays.
        mSlider.reset(Slider::Create(xml.Root(), "s", mMidi, mShared.mShared));
        // A width of 0 leaves the slider at the size it took by itself, from its image for
        // instance.
        if (inWidth > 0)
            mSlider->setSize(inWidth, inHeight);
        // Records the current height as the initial one, against which cursor, shift and cropping
        // pixels are scaled, so setSize has to come before it.
        mSlider->UpdateAfterChildrenLoading();
        // Forgets what building the slider recorded, so a test sees the writes and edits of its
        // own actions.
        mShared.mTable.ClearRecords();
        return *mSlider;
    }

    std::string CreateError(const std::string& inXml)
    {
        XmlSnippet xml(inXml);
        try
        {
            // Held by a unique_ptr so that a slider built without an error is deleted at once;
            // mSlider is left alone.
            std::unique_ptr<Slider> slider(Slider::Create(xml.Root(), "s", nullptr, mShared.mShared));
        }
        catch (const std::exception& inError)
        {
            return inError.what();
        }
        // A fixed text instead of an empty one, so a case that should fail but builds shows up
        // readably in the comparison.
        return "no error";
    }

    float Value() { return mShared.mTable.FindParameter(kParam)->mValue; }

    void Drag(juce::Point<float> inDown, juce::Point<float> inTo, juce::ModifierKeys inMods = kLeft)
    {
        // Press, one jump to the target, release. The distance between the two points decides the
        // change, not the number of drag events.
        mSlider->mouseDown(Event(*mSlider, inDown, inDown, inMods));
        mSlider->mouseDrag(Event(*mSlider, inDown, inTo, inMods));
        mSlider->mouseUp(Event(*mSlider, inDown, inTo, inMods));
    }

    // Every begin of an edit has its end, none nested, for every id.
    bool EditsBalanced() const
    {
        // Open edits per id, which may be 0 or 1: a second begin gives 2 and an end without a
        // begin gives -1, and both fail at once. What is still open after the last record fails in
        // the second loop.
        std::map<std::uint32_t, int> open;
        for (const auto& edit : mShared.mTable.GetEdits())
        {
            open[edit.mId] += edit.mBegin ? 1 : -1;
            if (open[edit.mId] < 0 || open[edit.mId] > 1)
                return false;
        }
        for (const auto& entry : open)
            if (entry.second != 0)
                return false;
        return true;
    }

    testsupport::TempDir mDir;
    MinimalShared mShared;
    IMidiAssignmentManager* mMidi = nullptr; // the assignment service Make gives the slider
    std::unique_ptr<Slider> mSlider;
};

// ---- attributes and frames

TEST_F(SliderTest, FrameCountFromTheNameAndTheFrameChoice)
{
    // The stem ends in the count, which is how the slider learns of 64 frames without image-nb.
    const std::string strip = WriteStrip("knob_64", 64);
    Param(1.0f);
    Slider& knob = Make("image='" + strip + "'", 8, 8);
    EXPECT_EQ(knob.GetFrameCount(), 64);
    // The frame is int(64 * value) + 1, which would be 65 at 1.0, so the last frame caps it.
    EXPECT_EQ(knob.GetCurrentFrame(), 64);
    mShared.mTable.SetValueFromOutside(kParam, 0.0f);
    EXPECT_EQ(knob.GetCurrentFrame(), 1);
    EXPECT_EQ(PixelAt(RenderComponent(knob), 4, 4), FrameColour(1));

    // Reversed: 0.25 shows the frame of 0.75.
    mShared.mTable.SetValueFromOutside(kParam, 0.25f);
    Slider& reversed = Make("image='" + strip + "' style-reverse='1'", 8, 8);
    // int(64 * 0.75) + 1 = 49.
    EXPECT_EQ(reversed.GetCurrentFrame(), static_cast<int>(64 * 0.75f) + 1);
    EXPECT_EQ(PixelAt(RenderComponent(reversed), 4, 4), FrameColour(49));

    // A fader's cap carries no count: no frames, frame 1 whatever the value.
    WriteImageFile(mDir / "cap.png", 8, 4, juce::Colours::green);
    Slider& fader = Make("style='kVerticalFader' image='" + mDir / "cap.png" + "'");
    EXPECT_EQ(fader.GetFrameCount(), 0);
    mShared.mTable.SetValueFromOutside(kParam, 0.9f);
    EXPECT_EQ(fader.GetCurrentFrame(), 1);
}

TEST_F(SliderTest, StylesAndTheirErrors)
{
    Param();
    const std::string strip = WriteStrip("k", 2);
    // Lets image-nb='N' resolve through a constant; 'two' has no such entry and is refused.
    mShared.mShared.mConstants["N"] = 2;
    struct SCase
    {
        std::string mAttributes;
        std::string mError; // empty: built
    };
    // The strip is called k.png, with no count in its name, so the knob cases depend on image-nb.
    // none_4.png does carry a count and so gets as far as looking for its frames. Each mapping
    // bound requires the other one.
    const SCase cases[] = {
        {"style='kVerticalBar'", ""},
        // Unknown and wrong-case styles fall back to the knob, which needs its frames.
        {"style='kverticalbar' image='" + strip + "'", "Attribute (image-nb) required not defined"},
        {"image='" + strip + "'", "Attribute (image-nb) required not defined"},
        {"image='" + strip + "' image-nb='N'", ""},
        {"image='" + strip + "' image-nb='two'", "Element fader, attribute image-nb"},
        {"image='" + mDir / "none_4.png" + "'", "Can't find image strip " + mDir / "none_4.png" + " for slider s"},
        {"image='" + mDir / "none.png" + "' style='kVerticalFader'", "Can't find image " + mDir / "none.png" + " for slider s"},
        {"mapping='linear' mapping-min='0'", "Attribute (mapping-max) required not defined"},
        {"mapping-max='2'", "Attribute (mapping-min) required not defined"},
        {"mapping-precision='16'", "Attribute (mapping-precision) of slider s must lie in -1..15: 16"},
        {"mapping-precision-finetune='-2'", "Attribute (mapping-precision-finetune) of slider s must lie in -1..15: -2"},
        {"discrete-value-offset='3'", "The slider attribute discrete-value-offset can be used only for discrete parameters (s)."},
        {"circular='yes'", "circular"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        const std::string error = CreateError("<fader param='7' " + test.mAttributes + "/>");
        // Errors are compared by a part of their text, success by the exact fallback text of
        // CreateError.
        if (test.mError.empty())
            EXPECT_EQ(error, "no error");
        else
            EXPECT_THAT(error, HasSubstr(test.mError));
    }
    // Through a predefined style too.
    XmlSnippet style("<style mapping-precision='20'/>");
    // The style holds 20 where the element says nothing, so the range check has to run on the
    // value after the style is applied.
    mShared.mShared.mStyles["fine"] = style.Root();
    EXPECT_THAT(CreateError("<knob param='7' predefined-style='fine'/>"),
                HasSubstr("Attribute (mapping-precision) of slider s must lie in -1..15: 20"));
}

// ---- drags

TEST_F(SliderTest, DragLawsAndCircularWrap)
{
    struct SCase
    {
        const char* mAttributes;
        std::vector<std::string> mItems;
        juce::ModifierKeys mMods;
        float mUp; // pixels dragged upwards (rightwards for horizontal styles)
        float mExpected;
    };
    // A drag covers the range in 250 pixels, a fine-tuned one in 4000: 400 pixels add 0.1.
    // Following the mouse uses the slider's own length, 50 of 100 high or 10 of 20 wide for 0.5. A
    // circular value wraps: 0.2 + 275 / 250 = 1.3 becomes 0.3, and 0.2 - 0.5 = -0.3 becomes 0.7.
    // In the discrete case 100 of 200 pixels add 0.5, ending on the step 0.75.
    const SCase cases[] = {
        {"", {}, kLeft, 100.0f, 0.2f + 100.0f / 250.0f},
        {"", {}, kCtrl, 400.0f, 0.2f + 0.1f},
        {"", {}, kRight, 400.0f, 0.2f + 0.1f},
        {"fine-tune='0'", {}, kCtrl, 100.0f, 0.2f + 0.4f},
        {"follow-mouse='1' style='kVerticalBar'", {}, kLeft, 50.0f, 0.7f},
        {"follow-mouse='1' style='kHorizontalBar'", {}, kLeft, 10.0f, 0.7f},
        {"style-reverse='1'", {}, kLeft, 50.0f, 0.2f - 0.2f},
        {"", {}, kLeft, -100.0f, 0.0f},
        {"circular='1'", {}, kLeft, 275.0f, 0.3f},
        {"circular='1'", {}, kLeft, -125.0f, 0.7f},
        // Discrete vertical fader of 5 values: twice its height for the range.
        {"style='kVerticalFader'", {"a", "b", "c", "d", "e"}, kLeft, 100.0f, 0.75f},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(std::string(test.mAttributes) + " " + std::to_string(test.mUp));
        Param(0.2f, test.mItems);
        Slider& slider = Make(test.mAttributes);
        // Horizontal styles read the movement along x. For the others up is positive, so it is
        // subtracted from y, which grows downwards.
        const bool horizontal = std::string(test.mAttributes).find("Horizontal") != std::string::npos;
        const juce::Point<float> to = horizontal ? juce::Point<float>(5.0f + test.mUp, 50.0f)
                                                 : juce::Point<float>(5.0f, 50.0f - test.mUp);
        Drag({5.0f, 50.0f}, to, test.mMods);
        EXPECT_NEAR(Value(), test.mExpected, 1e-4f);
        EXPECT_TRUE(EditsBalanced());
        // The slider's own list of open edits has to agree with the records in the table.
        EXPECT_TRUE(slider.GetOpenEdits().empty());
    }
}

// Precision 1 and fine-tune precision 3: a fine-tuned 0.43 keeps its 0.03 through normal drags;
// a ctrl-double-click drops it.
TEST_F(SliderTest, FineTuneRemainderAndCtrlDoubleClick)
{
    Param(0.4f);
    Slider& slider = Make("mapping-precision='1' mapping-precision-finetune='3'");
    // 120 / 4000 = 0.03, which the three decimals of fine-tuning keep and the one decimal of
    // normal drags would lose.
    Drag({5, 50}, {5, 50 - 120}, kCtrl); // 0.4 + 0.03
    EXPECT_NEAR(Value(), 0.43f, 1e-5f);
    // 25 / 250 = 0.1 moves the coarse part from 0.4 to 0.5, and the remembered 0.03 is added back
    // on top.
    Drag({5, 50}, {5, 50 - 25}); // + 0.1
    EXPECT_NEAR(Value(), 0.53f, 1e-5f);
    Drag({5, 50}, {5, 50 - 25});
    EXPECT_NEAR(Value(), 0.63f, 1e-5f);
    slider.mouseDown(Event(slider, {5, 50}, {5, 50}, kCtrl));
    // Arrives while the press still has its edit open, so the reset must not begin a second one;
    // EditsBalanced would see it as nested.
    slider.mouseDoubleClick(Event(slider, {5, 50}, {5, 50}, kCtrl, 2));
    slider.mouseUp(Event(slider, {5, 50}, {5, 50}, kCtrl));
    EXPECT_NEAR(Value(), 0.6f, 1e-5f);
    EXPECT_TRUE(EditsBalanced());
}

TEST_F(SliderTest, DoubleClickResetsOnlyResettableParameters)
{
    for (const bool resettable : {true, false})
    {
        // The value, default and reset flag are set before Make, so the slider is built with them.
        auto& param = Param(0.9f);
        param.mDefaultValue = 0.3f;
        param.mResetable = resettable;
        Slider& slider = Make("style-reverse='1'");
        slider.mouseDoubleClick(Event(slider, {5, 50}, {5, 50}, kLeft, 2));
        // The default is written as it is: a reversed slider gives 0.3 and not 1 - 0.3 = 0.7.
        EXPECT_FLOAT_EQ(Value(), resettable ? 0.3f : 0.9f) << resettable;
    }
}

// ---- automatic return

TEST_F(SliderTest, AutomaticReturnInTenSteps)
{
    for (const bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed);
        auto& param = Param(0.2f);
        param.mDefaultValue = 0.5f;
        Slider& slider = Make(std::string("automatic-reset-ms='100'") + (reversed ? " style-reverse='1'" : ""));
        // 50 pixels add 50 / 250 = 0.2 to 0.2. The reversed slider gets there by dragging down
        // instead of up.
        Drag({5, 50}, {5, reversed ? 100.0f : 0.0f}); // 0.4 towards the top
        const float start = Value();
        EXPECT_NEAR(start, 0.4f, 1e-5f);
        TimerReset& timer = slider.GetTimerReset();
        ASSERT_TRUE(timer.isTimerRunning());
        for (int step = 1; step <= 10; ++step)
        {
            // Steps are run by hand. 100 ms at 10 ms a step make ten, and each one moves the value
            // by a tenth of the way from 0.4 to 0.5, that is 0.01.
            timer.timerCallback();
            EXPECT_NEAR(Value(), start + (0.5f - start) * static_cast<float>(step) / 10.0f, 1e-5f) << step;
        }
        EXPECT_FLOAT_EQ(Value(), 0.5f);
        EXPECT_FALSE(timer.isTimerRunning());
    }
    // A time of 0 means the same as no attribute: the release starts no timer.
    for (const char* attributes : {"automatic-reset-ms='0'", ""})
    {
        Param(0.2f);
        Slider& slider = Make(attributes);
        Drag({5, 50}, {5, 0});
        EXPECT_FALSE(slider.GetTimerReset().isTimerRunning()) << attributes;
    }
}

// The return counts its 10 ms steps in an int: an hour, the longest it takes, runs its steps; a
// longer one, up to the int's end, is refused where it is read, before any step could overflow.
TEST_F(SliderTest, AnAutomaticReturnTakesAnHourAtMost)
{
    struct SCase
    {
        // Wider than an int, so that rounding up with + 9 below cannot overflow even for
        // 2147483647.
        long long mMs;
        bool mBuilt;
    };
    for (const SCase& c : {SCase{3600000, true}, SCase{3600001, false}, SCase{2147483647, false}})
    {
        SCOPED_TRACE(c.mMs);
        Param(0.2f).mDefaultValue = 0.5f;
        try
        {
            Slider& slider = Make("automatic-reset-ms='" + std::to_string(c.mMs) + "'");
            // Reached when Make did not throw, which is right for the first case alone; the
            // refused ones go to the catch below.
            EXPECT_TRUE(c.mBuilt) << "accepted";
            Drag({5, 50}, {5, 0});
            TimerReset& timer = slider.GetTimerReset();
            // Divided by 10 ms and rounded up, so an hour takes 360000 steps.
            const long long steps = (c.mMs + 9) / 10;
            EXPECT_EQ(timer.GetStepsLeft(), steps);
            const float start = Value();
            // Two steps are enough to show that the count goes down and the value moves from 0.4
            // towards 0.5, without running all of them.
            timer.timerCallback();
            timer.timerCallback();
            EXPECT_EQ(timer.GetStepsLeft(), steps - 2);
            EXPECT_TRUE(timer.isTimerRunning());
            EXPECT_GT(Value(), start);
        }
        catch (const std::exception& inError)
        {
            EXPECT_FALSE(c.mBuilt) << inError.what();
            EXPECT_THAT(inError.what(), HasSubstr("automatic-reset-ms"));
        }
    }
}

// ---- clicks

TEST_F(SliderTest, ClickJumps)
{
    struct SCase
    {
        const char* mAttributes;
        bool mThreshold;
        float mClickY;
        float mExpected;
    };
    // At 0.5 the cursor sits at y 50. A click at 45 is 5 away, within half of 20, and changes
    // nothing; one at 10 is 40 away and jumps to 1 - 10 / 100 = 0.9. With the threshold cleared
    // the position counts directly: 45 gives 0.55 and 80 gives 0.2.
    const SCase cases[] = {
        {"style='kVerticalBar'", true, 10.0f, 0.5f},                          // no cursor size: no jump
        {"style='kVerticalBar' fader-cursor-size='20'", true, 45.0f, 0.5f},   // within half the cursor
        {"style='kVerticalBar' fader-cursor-size='20'", true, 10.0f, 0.9f},   // beyond it
        {"style='kVerticalBar'", false, 45.0f, 0.55f},                        // threshold cleared
        {"style='kVerticalFaderAndBar'", false, 80.0f, 0.2f},
        {"", false, 10.0f, 0.5f},                                             // a knob has no jump
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        Param(0.5f);
        Slider& slider = Make(test.mAttributes);
        slider.SetClickThreshold(test.mThreshold);
        slider.mouseDown(Event(slider, {5, test.mClickY}, {5, test.mClickY}));
        slider.mouseUp(Event(slider, {5, test.mClickY}, {5, test.mClickY}));
        EXPECT_NEAR(Value(), test.mExpected, 1e-5f);
        EXPECT_TRUE(EditsBalanced());
    }
}

// Before the build records a height, a click has nothing to measure its cursor with.
TEST_F(SliderTest, NoJumpBeforeTheInitialHeight)
{
    Param(0.5f);
    XmlSnippet xml("<fader param='7' style='kVerticalBar' fader-cursor-size='20'/>");
    mSlider.reset(Slider::Create(xml.Root(), "s", nullptr, mShared.mShared));
    // Sized but without UpdateAfterChildrenLoading, so there is no initial height. The same click
    // at y 10 jumps to 0.9 in ClickJumps.
    mSlider->setSize(20, 100);
    mSlider->mouseDown(Event(*mSlider, {5, 10}, {5, 10}));
    mSlider->mouseUp(Event(*mSlider, {5, 10}, {5, 10}));
    EXPECT_FLOAT_EQ(Value(), 0.5f);
}

// ---- values

TEST_F(SliderTest, DiscreteValuesAndTheirSignals)
{
    // A single item leaves 0 as the one possible value, and a step size of 1 / (items - 1) would
    // divide by zero; the drag and the direct call both have to end at 0.
    Param(0.0f, {"only"});
    Slider& single = Make("");
    Drag({5, 50}, {5, 0});
    EXPECT_FLOAT_EQ(Value(), 0.0f);
    single.SetNormalizedValue(0.9f);
    EXPECT_FLOAT_EQ(Value(), 0.0f);

    Param(0.0f);
    auto& param = *mShared.mTable.FindParameter(kParam);
    // Set before Make so that the slider is built on a range of -10 to 10.
    param.mMapping = Corvane::MappingTools::Mapping("linear", -1, -10.0f, 10.0f);
    Slider& slider = Make("mapping-precision='1'");
    // Declared before the connection, whose slot writes into it: the connection is cut first when
    // the test ends.
    std::vector<std::string> scaled;
    boost::signals2::scoped_connection connection =
        slider.GetSignal<void(double, double)>("ValueScaledChanged")->connect([&](double inId, double inPlain) {
            scaled.push_back(std::to_string(static_cast<int>(inId)) + ":" + juce::String(inPlain, 2).toStdString());
        });
    // -10 + 0.7777 * 20 = 5.554, which one decimal turns into 5.6. The signal carries this plain
    // value, not the normalized one, and fires once.
    slider.SetNormalizedValue(0.7777f);
    EXPECT_THAT(scaled, ::testing::ElementsAre("7:5.60"));
}

TEST_F(SliderTest, SetNormalizedValue)
{
    struct SCase
    {
        const char* mAttributes;
        std::vector<std::string> mItems;
        float mGiven;
        float mExpected;
    };
    // A reversed slider writes 1 minus the given value: 0.3 becomes 0.7. Three items allow 0, 0.5
    // and 1, so 0.99 becomes 1.0, and 0.9 reversed is 0.1 and becomes 0. Above the range 1.5 is
    // held at 1.
    const SCase cases[] = {
        {"", {}, 0.3f, 0.3f},
        {"style-reverse='1'", {}, 0.3f, 0.7f},
        {"", {"a", "b", "c"}, 0.5f, 0.5f},
        {"", {"a", "b", "c"}, 0.99f, 1.0f},
        {"style-reverse='1'", {"a", "b", "c"}, 0.9f, 0.0f},
        {"mapping-precision='1'", {}, 0.4321f, 0.4f},
        {"", {}, 1.5f, 1.0f},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(std::string(test.mAttributes) + " " + std::to_string(test.mGiven));
        Param(0.0f, test.mItems);
        Make(test.mAttributes).SetNormalizedValue(test.mGiven);
        EXPECT_NEAR(Value(), test.mExpected, 1e-5f);
    }
}

// Typed 12 with offset 10 picks item 2; 5 picks item 0; a reversed slider writes what was
// typed; text that is no number is logged and changes nothing.
TEST_F(SliderTest, TypedValues)
{
    Param(0.0f, {"a", "b", "c", "d", "e"});
    Slider& slider = Make("style='kDraggableText' discrete-value-offset='10' type-value='1'", 40, 20);
    ASSERT_NE(slider.GetValueEditor(), nullptr);
    struct SCase
    {
        const char* mText;
        float mExpected;
    };
    // The offset is taken off first: 12 - 10 is index 2 of 0..4, hence 0.5, and 14 gives the last
    // item. 5 - 10 is negative and is held at the first.
    for (const SCase& test : {SCase{"12", 0.5f}, SCase{"5", 0.0f}, SCase{"14", 1.0f}})
    {
        slider.GetValueEditor()->setText(test.mText);
        slider.textEditorReturnKeyPressed(*slider.GetValueEditor());
        EXPECT_FLOAT_EQ(Value(), test.mExpected) << test.mText;
        // The return key also closes the editor, whatever was typed.
        EXPECT_FALSE(slider.GetValueEditor()->isVisible());
    }
    EXPECT_TRUE(EditsBalanced());

    Param(0.0f);
    Slider& reversed = Make("style='kDraggableText' style-reverse='1' mapping-precision='2'", 40, 20);
    reversed.GetValueEditor()->setText("0.25");
    reversed.textEditorReturnKeyPressed(*reversed.GetValueEditor());
    // Unlike SetNormalizedValue, typing does not mirror the value on a reversed slider.
    EXPECT_FLOAT_EQ(Value(), 0.25f);

    // Opened just before the bad text so that it catches the message.
    testsupport::gui::ScopedGuiLog log;
    reversed.GetValueEditor()->setText("-");
    reversed.textEditorReturnKeyPressed(*reversed.GetValueEditor());
    EXPECT_FLOAT_EQ(Value(), 0.25f);
    EXPECT_TRUE(log.Contains("typed value not applied: -"));
}

// ---- gestures

// Whatever ends the gesture ends every edit begun, also on a disabled slider and in assign mode.
TEST_F(SliderTest, EveryGestureEnds)
{
    Param(0.5f);
    Slider& slider = Make("");
    slider.setVisible(true);
    slider.mouseDown(Event(slider, {5, 50}, {5, 50}));
    // Disabling in the middle of a press has to end the edit itself. The release that follows must
    // not add a second end, which the count of records at the bottom would show.
    slider.setEnabled(false);
    EXPECT_TRUE(slider.GetOpenEdits().empty());
    slider.mouseUp(Event(slider, {5, 50}, {5, 50}));
    slider.setEnabled(true);

    slider.mouseDown(Event(slider, {5, 50}, {5, 50}));
    // Hiding is the second way to lose the gesture; no release is sent this time.
    slider.setVisible(false);
    EXPECT_TRUE(slider.GetOpenEdits().empty());
    slider.setVisible(true);

    slider.mouseDown(Event(slider, {5, 50}, {5, 50}));
    EXPECT_EQ(slider.GetOpenEdits().size(), 1u);
    // Deleting the slider while it is pressed is the third. The references to it are invalid from
    // here on, so the checks below use the table.
    mSlider.reset();
    EXPECT_TRUE(EditsBalanced());
    // Three presses with a begin and an end each.
    EXPECT_EQ(mShared.mTable.GetEdits().size(), 6u);
}

// A value that comes from the parameter is only shown: nothing is written back or edited, whatever
// the slider's kind.
TEST_F(SliderTest, ValuesFromTheParameterAreNotWrittenBack)
{
    const std::string strip = WriteStrip("knob_4", 4);
    struct SCase
    {
        std::string mAttributes;
        std::vector<std::string> mItems; // discrete when not empty
    };
    const SCase cases[] = {
        {"image='" + strip + "'", {}},
        {"style='kVerticalBar'", {}},
        {"automatic-reset-ms='100'", {}},
        {"style='kVerticalBar'", {"a", "b", "c"}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mAttributes + (test.mItems.empty() ? "" : " (discrete)"));
        Param(0.0f, test.mItems);
        Make(test.mAttributes);
        // 0.35 lies between the steps of the three-item slider. Snapping it for display is fine,
        // but writing the snapped value back would show up as a write.
        for (const float value : {1.0f, 0.5f, 0.0f, 0.35f})
            mShared.mTable.SetValueFromOutside(kParam, value);
        EXPECT_TRUE(mShared.mTable.GetWrites().empty());
        EXPECT_TRUE(mShared.mTable.GetEdits().empty());
    }
}

// ---- drawing

class SliderDrawingTest : public SliderTest
{
protected:
    static constexpr juce::uint32 kBackground = 0xFF202020;
    static constexpr juce::uint32 kForeground = 0xFFFF0000;

    Slider& MakeDrawn(const std::string& inAttributes, int inWidth, int inHeight, float inValue)
    {
        Param(inValue);
        Slider& slider = Make(inAttributes, inWidth, inHeight);
        // The colours are set after Make, and a clear border keeps the outline from covering the
        // pixels that the tests read.
        slider.SetBackgroundColour(juce::Colour(kBackground));
        slider.SetForegroundColour(juce::Colour(kForeground));
        slider.SetBorderColour(juce::Colours::transparentBlack);
        return slider;
    }
    // Renders the slider again on each call, so a change of value, size or colour shows in the
    // next reading.
    juce::Colour At(Slider& inSlider, int inX, int inY) { return PixelAt(RenderComponent(inSlider), inX, inY); }
};

TEST_F(SliderDrawingTest, BarsAndTheirInnerWidth)
{
    // Half of 20 leaves a bar 10 wide from x 5 up to 15, with nothing drawn beside it, not even
    // the background. At 0.3 it is filled from y 70 down.
    Slider& vertical = MakeDrawn("style='kVerticalBar' inner-width='0.5'", 20, 100, 0.3f);
    EXPECT_EQ(At(vertical, 10, 90), juce::Colour(kForeground));
    EXPECT_EQ(At(vertical, 10, 50), juce::Colour(kBackground));
    EXPECT_EQ(At(vertical, 4, 90).getAlpha(), 0);
    EXPECT_EQ(At(vertical, 5, 90), juce::Colour(kForeground));
    EXPECT_EQ(At(vertical, 15, 90).getAlpha(), 0);

    // Filled between the origin at x 50 and the value at x 80, so 40 and 85 both show the
    // background.
    Slider& horizontal = MakeDrawn("style='kHorizontalBar' origin='0.5'", 100, 10, 0.8f);
    EXPECT_EQ(At(horizontal, 60, 5), juce::Colour(kForeground));
    EXPECT_EQ(At(horizontal, 40, 5), juce::Colour(kBackground));
    EXPECT_EQ(At(horizontal, 85, 5), juce::Colour(kBackground));

    // A knob without frames draws the bar between its origin and its value.
    // Origin 0 is the top: the bar runs from there down to the value's line.
    Slider& knob = MakeDrawn("", 10, 100, 0.7f);
    // The value's line is at 100 * (1 - 0.7) = 30. Below it a knob draws no background, unlike the
    // bars above.
    EXPECT_EQ(At(knob, 5, 20), juce::Colour(kForeground));
    EXPECT_EQ(At(knob, 5, 50).getAlpha(), 0);
}

// The cap moves along the travel; shift and cropping are given at the initial height.
TEST_F(SliderDrawingTest, FaderCapWithShiftAndCropping)
{
    WriteImageFile(mDir / "cap.png", 10, 10, juce::Colours::green);
    const std::string cap = "image='" + mDir / "cap.png" + "'";
    // The shift and cropping attributes are absent, so this is the plain position that the later
    // sliders depart from.
    Slider& fader = MakeDrawn("style='kVerticalFader' " + cap, 10, 100, 0.5f);
    // Cap 10 high at int(0.5 * 90) = 45.
    EXPECT_EQ(At(fader, 5, 50), juce::Colours::green);
    EXPECT_NE(At(fader, 5, 40), juce::Colours::green);

    // At value 1.0 the shift applies in full; at 0 the cap would not move sideways.
    Slider& shifted = MakeDrawn("style='kVerticalFader' shift-px='4' " + cap, 20, 100, 1.0f);
    shifted.setSize(20, 200);
    // At twice the initial height: 8 pixels narrower, moved 8 * v to the right.
    EXPECT_NE(At(shifted, 7, 5), juce::Colours::green);
    EXPECT_EQ(At(shifted, 8, 5), juce::Colours::green);

    // Cropping stretches the travel by its pixels: at 0.25, int(67 * (20 / 90 + 1) - 10) = 71
    // instead of 67; at twice the height the pixels double: int(142 * (40 / 190 + 1) - 20) = 151.
    Slider& cropped = MakeDrawn("style='kVerticalFader' cropping-min='10' cropping-max='10' " + cap, 10, 100, 0.25f);
    EXPECT_NE(At(cropped, 5, 70), juce::Colours::green);
    EXPECT_EQ(At(cropped, 5, 71), juce::Colours::green);
    EXPECT_EQ(At(cropped, 5, 80), juce::Colours::green);
    EXPECT_NE(At(cropped, 5, 81), juce::Colours::green);
    // Resized after the build, so the initial height stays 100 and the cropping counts double.
    cropped.setSize(10, 200);
    EXPECT_NE(At(cropped, 5, 150), juce::Colours::green);
    EXPECT_EQ(At(cropped, 5, 151), juce::Colours::green);
}

// Before the build records a height the pixels count at scale 1; a cap as high as the fader has
// no travel to crop.
TEST_F(SliderDrawingTest, FaderBeforeTheInitialHeightAndWithoutTravel)
{
    WriteImageFile(mDir / "cap.png", 10, 10, juce::Colours::green);
    WriteImageFile(mDir / "tall.png", 20, 100, juce::Colours::green);
    // At 1.0 the cap is at the top of its travel and shifted by the full 4 pixels.
    Param(1.0f);
    for (const std::string& image : {mDir / "cap.png", mDir / "tall.png"})
    {
        SCOPED_TRACE(image);
        XmlSnippet xml("<fader param='7' style='kVerticalFader' shift-px='4' cropping-min='5' cropping-max='5' image='" +
                       image + "'/>");
        // UpdateAfterChildrenLoading is left out on purpose: with no initial height to divide by,
        // the scale has to be 1, so the cap starts at x 4. With tall.png the travel is 100 - 100 =
        // 0, which the cropping must not divide by.
        mSlider.reset(Slider::Create(xml.Root(), "s", nullptr, mShared.mShared));
        mSlider->setSize(20, 100);
        const juce::Image pixels = RenderComponent(*mSlider);
        EXPECT_NE(PixelAt(pixels, 3, 5), juce::Colours::green);
        EXPECT_EQ(PixelAt(pixels, 4, 5), juce::Colours::green);
    }
}

// Offsets and cropping no int holds are refused with the attribute's name, never cast.
TEST_F(SliderDrawingTest, PixelAttributesNoIntHoldsAreRefused)
{
    for (const char* name : {"shift-px", "cropping-min", "cropping-max"})
        for (const char* value : {"1e12", "-3e9", "nan"})
        {
            SCOPED_TRACE(std::string(name) + "=" + value);
            XmlSnippet xml(std::string("<fader param='7' style='kVerticalFader' ") + name + "='" + value + "'/>");
            try
            {
                mSlider.reset(Slider::Create(xml.Root(), "s", nullptr, mShared.mShared));
                ADD_FAILURE() << "accepted";
            }
            catch (const CException& error)
            {
                EXPECT_NE(std::string(error.what()).find(std::string(name) + " out of range"), std::string::npos)
                    << error.what();
            }
        }
}

TEST_F(SliderDrawingTest, FaderAndBarDrawsBothAndTheGhost)
{
    WriteImageFile(mDir / "cap.png", 10, 4, juce::Colours::green);
    Slider& slider = MakeDrawn("style='kVerticalFaderAndBar' image='" + mDir / "cap.png" + "'", 10, 100, 0.5f);
    // The bar fills the lower half, from y 50 down, and the cap, 4 high, starts at int(0.5 * 96) =
    // 48 and covers the bar's edge.
    EXPECT_EQ(At(slider, 5, 80), juce::Colour(kForeground));
    EXPECT_EQ(At(slider, 5, 49), juce::Colours::green);

    Slider& ghost = MakeDrawn("style='kVerticalBar' show-ghost='1'", 10, 100, 0.2f);
    // The slider's own value stays 0.2, a bar from y 80 down, while the ghost reaches up to y 40.
    // So 60 lies in the ghost alone, in a colour of its own, 90 in the bar and 30 above both.
    ghost.OnFeedbackValue(0.6f);
    const juce::Colour ghostColour = At(ghost, 5, 60);
    EXPECT_NE(ghostColour, juce::Colour(kBackground));
    EXPECT_NE(ghostColour, juce::Colour(kForeground));
    EXPECT_EQ(At(ghost, 5, 90), juce::Colour(kForeground));
    EXPECT_EQ(At(ghost, 5, 30), juce::Colour(kBackground));
}

// In assign mode the drawn shape, and only it, is painted again in the overlay's colour.
TEST_F(SliderDrawingTest, AssignOverlayCoversTheShapeOnly)
{
    WriteImageFile(mDir / "cap.png", 10, 10, juce::Colours::green);
    const std::string strip = WriteStrip("knob_2", 2);
    struct SCase
    {
        std::string mAttributes;
        int mWidth, mHeight;
        float mValue;
        juce::Colour mForeground; // transparent white: no foreground mask over the knob's frame
        juce::Point<int> mInside;
        juce::Colour mShape;
        juce::Point<int> mOutside; // (-1, -1): the shape fills the slider
    };
    const SCase cases[] = {
        {"image='" + strip + "'", 8, 8, 1.0f, juce::Colours::transparentWhite, {4, 4}, FrameColour(2), {-1, -1}},
        {"style='kVerticalFader' image='" + mDir / "cap.png" + "'", 10, 100, 0.5f, juce::Colour(kForeground),
         {5, 50}, juce::Colours::green, {5, 20}},
        {"style='kVerticalBar'", 20, 100, 0.3f, juce::Colour(kForeground), {10, 90}, juce::Colour(kForeground),
         {10, 50}},
    };
    testsupport::gui::QuietMidiManager midi;
    // Has to come before MakeDrawn: Param marks the parameter as assignable and Make passes the
    // service on, both by reading mMidi.
    mMidi = &midi;
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        Slider& slider = MakeDrawn(test.mAttributes, test.mWidth, test.mHeight, test.mValue);
        slider.SetForegroundColour(test.mForeground);
        const juce::Image plain = RenderComponent(slider);
        // Makes sure the chosen point lies on the shape before the overlay is judged there;
        // otherwise the later comparison would prove nothing.
        ASSERT_EQ(PixelAt(plain, test.mInside.x, test.mInside.y), test.mShape);

        MidiAssignable* assignable = slider.GetMidiAssignable(kParam);
        ASSERT_NE(assignable, nullptr);
        assignable->SetMidiAssignMode(true);
        const juce::Colour overlay = assignable->GetAssignOverlayColour();
        // A clear overlay would make the check below pass without any painting, and an opaque one
        // would hide the shape.
        ASSERT_GT(overlay.getAlpha(), 0);
        ASSERT_LT(overlay.getAlpha(), 255) << "the shape must show through";
        const juce::Image assigning = RenderComponent(slider);
        // Blending may round a channel differently than overlaidWith does, so a difference of one
        // step is accepted.
        EXPECT_TRUE(testsupport::gui::WithinOneStep(PixelAt(assigning, test.mInside.x, test.mInside.y),
                                                    test.mShape.overlaidWith(overlay)));
        if (test.mOutside.x >= 0)
        {
            EXPECT_EQ(PixelAt(assigning, test.mOutside.x, test.mOutside.y),
                      PixelAt(plain, test.mOutside.x, test.mOutside.y));
        }
    }
}

TEST_F(SliderDrawingTest, KnobMasksAndHitTest)
{
    // Frame 2 of 2: an opaque left half, a transparent right half.
    WriteImageFile(mDir / "k1.png", 8, 8, FrameColour(1));
    juce::Image frame(juce::Image::ARGB, 8, 8, true);
    {
        // The right half has two bands, alpha 63 at x 4 and 5 and alpha 64 at x 6 and 7, one on
        // each side of the limit at which the hit test takes a pixel.
        juce::Graphics g(frame);
        g.setColour(FrameColour(2));
        g.fillRect(0, 0, 4, 8);
        g.setColour(juce::Colour::fromRGBA(0, 0, 0, 63));
        g.fillRect(4, 0, 2, 8);
        g.setColour(juce::Colour::fromRGBA(0, 0, 0, 64));
        g.fillRect(6, 0, 2, 8);
    }
    {
        // The stream lives in its own block so that the file is written out and closed before the
        // slider loads it.
        juce::FileOutputStream out(juce::File(mDir / "k2.png"));
        juce::PNGImageFormat().writeImageToStream(frame, out);
    }
    // The value 1.0 selects frame 2, the one drawn above. Width 0 makes Make skip setSize.
    Slider& knob = MakeDrawn("image='" + mDir / "k.png" + "' image-nb='2'", 0, 0, 1.0f);
    EXPECT_EQ(knob.getWidth(), 8); // the size taken from the image
    EXPECT_TRUE(knob.hitTest(1, 4));
    // Alpha 63 lets the mouse through, while 64, tested next, takes it.
    EXPECT_FALSE(knob.hitTest(4, 4));
    EXPECT_TRUE(knob.hitTest(7, 4));
    // The foreground colour acts as a mask over the frame; a clear one lets the frame's own colour
    // be read.
    knob.SetForegroundColour(juce::Colours::transparentWhite);
    EXPECT_EQ(At(knob, 1, 1), FrameColour(2));
    knob.SetDisabledColour(juce::Colours::white);
    knob.setEnabled(false);
    // The disabled colour covers the frame in the same way, and being opaque it hides it
    // completely.
    EXPECT_EQ(At(knob, 1, 1), juce::Colours::white);

    // Without the alpha test every point takes the mouse.
    knob.SetIgnoreAlphaOnHitTest(true);
    EXPECT_TRUE(knob.hitTest(4, 4));
}

} // namespace

} // namespace Slider_test
} // namespace
