// The togglable slider: the button over it, the click that switches it on and starts the
// gesture, the press without a drag that switches it off, and its constructor checks.
#include "jucecorvanelib/src/widgets/general/SliderTogglable.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace SliderTogglable_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::MinimalShared;

constexpr std::uint32_t kParam = 7;
const juce::ModifierKeys kLeft = juce::ModifierKeys::leftButtonModifier;

juce::MouseEvent Event(juce::Component& inComponent, juce::Point<float> inDown, juce::Point<float> inNow)
{
    return testsupport::gui::MakeDragEvent(inComponent, inDown, inNow);
}

// Writes "Clicked <source>" for each click it hears.
class ClickJournal : public DeclarativeUI::ISmartComponentListener
{
public:
    ClickJournal() : ISmartComponentListener("journal") {}
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override
    {
        mClicks.push_back(inComponent->getName().toStdString());
    }
    std::vector<std::string> mClicks;
};

Button* MakeButton(bool inTriggerOnPress = true)
{
    auto* button = new Button("switch", true);
    // SliderTogglable refuses a button that does not click on the press; false makes such a button
    // for the constructor test.
    button->SetClickOnMouseDown(inTriggerOnPress);
    button->setSize(20, 100);
    return button;
}

class SliderTogglableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        mShared.AddParameter(kParam, "Depth", 0.5f);
        mSlider = std::make_unique<SliderTogglable>("t", SSliderAttribute{}, &mShared.mTable, kParam, MakeButton());
        mSlider->setVisible(true);
        mSlider->AddListener(&mJournal);
        // Drops what the construction recorded, so that each test starts with no edits.
        mShared.mTable.ClearRecords();
    }
    void TearDown() override
    {
        // The slider goes before the framework state is reset and while mShared, which it points
        // into, still exists.
        mSlider.reset();
        testsupport::gui::ResetFrameworkState();
    }

    // The result of the lookup is used without a check, so kParam must have been added first.
    float Value() { return mShared.mTable.FindParameter(kParam)->mValue; }
    std::string Edits() const
    {
        // One letter for each record in order, b for a begin and e for an end: be is a finished
        // gesture, b one still open.
        std::string text;
        for (const auto& edit : mShared.mTable.GetEdits())
            text += edit.mBegin ? "b" : "e";
        return text;
    }

    MinimalShared mShared;
    ClickJournal mJournal;
    std::unique_ptr<SliderTogglable> mSlider;
};

TEST_F(SliderTogglableTest, TakesTheButtonsSizeAndShowsItWhileOff)
{
    // The slider was given no size; 20 x 100 is the size MakeButton set.
    EXPECT_EQ(mSlider->getBounds(), juce::Rectangle<int>(0, 0, 20, 100));
    EXPECT_TRUE(mSlider->GetButton().isVisible());
    // Off: a drag on the slider changes nothing.
    mSlider->mouseDown(Event(*mSlider, {5, 50}, {5, 50}));
    mSlider->mouseDrag(Event(*mSlider, {5, 50}, {5, 0}));
    mSlider->mouseUp(Event(*mSlider, {5, 50}, {5, 0}));
    EXPECT_FLOAT_EQ(Value(), 0.5f);
    // The press opens an edit and the release closes it even though the value stays at 0.5.
    EXPECT_EQ(Edits(), "be");
}

// The button's click switches it on, hides it and opens the gesture; a drag on the button turns
// the value; its release ends the gesture.
TEST_F(SliderTogglableTest, ClickOnTheButtonStartsTheGesture)
{
    Button& button = mSlider->GetButton();
    button.mouseEnter(Event(button, {5, 50}, {5, 50}));
    // The button clicks on the press, so everything checked before the drag has already happened
    // here.
    button.mouseDown(Event(button, {5, 50}, {5, 50}));
    EXPECT_TRUE(button.GetToggleState());
    EXPECT_FALSE(button.isVisible());
    EXPECT_EQ(Edits(), "b");
    ASSERT_FALSE(mJournal.mClicks.empty());
    // The click is heard under the slider's name, t, and not under the button's, switch.
    EXPECT_EQ(mJournal.mClicks.back(), "t");
    // 50 pixels up, at 250 for the full range, add 0.2 to 0.5. The button is hidden by now but
    // still gets the drag: in JUCE the component that took the press also receives the drag and
    // the release.
    button.mouseDrag(Event(button, {5, 50}, {5, 0}));
    EXPECT_NEAR(Value(), 0.7f, 1e-5f);
    button.mouseUp(Event(button, {5, 50}, {5, 0}));
    EXPECT_EQ(Edits(), "be");
    EXPECT_TRUE(button.GetToggleState());
}

TEST_F(SliderTogglableTest, PressWithoutDragSwitchesOffAndDragKeepsOn)
{
    Button& button = mSlider->GetButton();
    // Switches the slider on first; while off it would ignore the drag that follows.
    button.mouseEnter(Event(button, {5, 50}, {5, 50}));
    button.mouseDown(Event(button, {5, 50}, {5, 50}));
    button.mouseUp(Event(button, {5, 50}, {5, 50}));

    mSlider->mouseDown(Event(*mSlider, {5, 50}, {5, 50}));
    // 25 pixels up add 25 / 250 = 0.1 to 0.5.
    mSlider->mouseDrag(Event(*mSlider, {5, 50}, {5, 25}));
    mSlider->mouseUp(Event(*mSlider, {5, 50}, {5, 25}));
    EXPECT_TRUE(button.GetToggleState());
    EXPECT_NEAR(Value(), 0.6f, 1e-5f);

    // The same press as before but with no drag. The slider can tell the two apart only at the
    // release, so that is where it can switch off.
    mSlider->mouseDown(Event(*mSlider, {5, 50}, {5, 50}));
    mSlider->mouseUp(Event(*mSlider, {5, 50}, {5, 50}));
    EXPECT_FALSE(button.GetToggleState());
    EXPECT_TRUE(button.isVisible());
    // One pair each for switching on, for the drag and for switching off.
    EXPECT_EQ(Edits(), "bebebe");
}

TEST(SliderTogglable, ConstructorChecks)
{
    testsupport::gui::ResetFrameworkState();
    MinimalShared shared;
    shared.AddParameter(kParam, "Depth", 0.5f);
    struct SCase
    {
        Button* mButton;
        std::string mError;
    };
    // The second button differs from the fixture's in its click setting alone, so the error must
    // come from that setting. Both cases throw from the constructor, before a slider exists.
    for (const SCase& test : {SCase{nullptr, "Button cannot be null"},
                              SCase{MakeButton(false), "Button should be triggered on mouse down for the slidertogglable"}})
    {
        try
        {
            SliderTogglable slider("t", SSliderAttribute{}, &shared.mTable, kParam, test.mButton);
            ADD_FAILURE() << "built";
        }
        catch (const std::exception& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(test.mError), std::string::npos) << inError.what();
        }
    }
}

} // namespace

} // namespace SliderTogglable_test
} // namespace
