// The double slider: the second parameter under a right-button or shift press, the reset of both,
// its drag law and its creation checks.
#include "jucecorvanelib/src/widgets/general/DoubleSlider.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace DoubleSlider_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::IViewControlled;
using testsupport::gui::MinimalShared;
using testsupport::gui::XmlSnippet;
using ::testing::HasSubstr;

// These ids must match the param='7' and param='8' that Xml() writes.
constexpr std::uint32_t kFirst = 7;
constexpr std::uint32_t kSecond = 8;
const juce::ModifierKeys kLeft = juce::ModifierKeys::leftButtonModifier;

// inDown is where the button went down and inNow where the pointer is now; a press passes the same
// point twice.
juce::MouseEvent Event(juce::Component& inComponent, juce::Point<float> inDown, juce::Point<float> inNow,
                       juce::ModifierKeys inMods, int inClicks = 1)
{
    return testsupport::gui::MakeDragEvent(inComponent, inDown, inNow, inMods, inClicks);
}

// Holds a parameter table with two parameters and one slider bound to them. A test calls Make()
// first, then sends gestures, then reads the results back from the table through Value() and
// Edits().
class DoubleSliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        // Every name resolves to no id, so the descriptions here address their parameters by
        // number.
        mShared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        // Both values start at 0.2 while the defaults are 0.5 and 0.6, so a reset is visible and
        // shows which parameter it reached.
        mShared.AddParameter(kFirst, "Low", 0.2f).mDefaultValue = 0.5f;
        auto& second = mShared.AddParameter(kSecond, "High", 0.2f);
        second.mDefaultValue = 0.6f;
        second.mResetable = false;
    }
    void TearDown() override
    {
        // The slider goes before the framework state is reset, and while the parameter table it is
        // bound to still exists.
        mSlider.reset();
        testsupport::gui::ResetFrameworkState();
    }

    static std::string Xml(const std::string& inAttributes)
    {
        return "<double_fader " + inAttributes +
               "><multiple_params param='7'/><multiple_params param='8'/></double_fader>";
    }

    // Builds a slider ready for gestures and makes it the current one. Calling it again destroys
    // the previous slider, so references from an earlier call become invalid; the parameter values
    // are left as they are.
    DoubleSlider& Make(const std::string& inAttributes = "")
    {
        XmlSnippet xml(Xml(inAttributes));
        mSlider.reset(DoubleSlider::Create(xml.Root(), "d", nullptr, mShared.mShared));
        mSlider->setSize(20, 100);
        mSlider->UpdateAfterChildrenLoading();
        // Drops whatever building the slider recorded, so that Edits() starts with the test's own
        // gestures.
        mShared.mTable.ClearRecords();
        return *mSlider;
    }

    // Returns the message of the exception that creation throws, or "no error" when it succeeds;
    // the slider built in that case is freed at once.
    std::string CreateError(const std::string& inXml)
    {
        XmlSnippet xml(inXml);
        try
        {
            std::unique_ptr<DoubleSlider> slider(DoubleSlider::Create(xml.Root(), "d", nullptr, mShared.mShared));
        }
        catch (const std::exception& inError)
        {
            return inError.what();
        }
        return "no error";
    }

    // Plays a whole press, move and release. inUp counts pixels upwards while y grows downwards,
    // so 50 ends at y = 0 and -50 at y = 100. The modifiers are held through the release.
    void Drag(float inUp, juce::ModifierKeys inMods)
    {
        mSlider->mouseDown(Event(*mSlider, {5, 50}, {5, 50}, inMods));
        mSlider->mouseDrag(Event(*mSlider, {5, 50}, {5, 50 - inUp}, inMods));
        mSlider->mouseUp(Event(*mSlider, {5, 50}, {5, 50 - inUp}, inMods));
    }

    // The id must have been added to the table, since the result of the lookup is dereferenced
    // unchecked.
    float Value(std::uint32_t inId) { return mShared.mTable.FindParameter(inId)->mValue; }

    // "b7 e7 ..." in order.
    std::string Edits() const
    {
        std::string text;
        // Each record becomes b for a begin or e for an end plus the parameter id, with a space
        // before all but the first.
        for (const auto& edit : mShared.mTable.GetEdits())
            text += (text.empty() ? "" : " ") + std::string(edit.mBegin ? "b" : "e") + std::to_string(edit.mId);
        return text;
    }

    // Declared before the slider, so it is destroyed after it.
    MinimalShared mShared;
    std::unique_ptr<DoubleSlider> mSlider;
};

TEST_F(DoubleSliderTest, RightButtonOrShiftWorksOnTheSecondParameterUntilTheRelease)
{
    Make();
    // 50 pixels upwards are worth 0.2, which takes the second parameter from 0.2 to 0.4.
    Drag(50.0f, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FLOAT_EQ(Value(kFirst), 0.2f);
    EXPECT_NEAR(Value(kSecond), 0.4f, 1e-5f);
    // The switch to the second parameter lasts only for the gesture; the next plain left drag
    // therefore moves the first one again.
    EXPECT_EQ(mSlider->GetCurrentIndex(), 0);
    Drag(50.0f, kLeft);
    EXPECT_NEAR(Value(kFirst), 0.4f, 1e-5f);
    // Shift with the left button does the same as the right button: 0.4 goes back down to 0.2 and
    // the first parameter keeps its 0.4.
    Drag(-50.0f, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_NEAR(Value(kSecond), 0.2f, 1e-5f);
    EXPECT_NEAR(Value(kFirst), 0.4f, 1e-5f);
    EXPECT_EQ(Edits(), "b8 e8 b7 e7 b8 e8");
}

// Both parameters go back to their defaults, also one that is not resettable; no edit nests in
// the press's.
TEST_F(DoubleSliderTest, DoubleClickResetsBoth)
{
    DoubleSlider& slider = Make();
    slider.mouseDown(Event(slider, {5, 50}, {5, 50}, kLeft));
    slider.mouseDoubleClick(Event(slider, {5, 50}, {5, 50}, kLeft, 2));
    slider.mouseUp(Event(slider, {5, 50}, {5, 50}, kLeft));
    EXPECT_FLOAT_EQ(Value(kFirst), 0.5f);
    EXPECT_FLOAT_EQ(Value(kSecond), 0.6f);
    // The first pair belongs to the press and is closed before the reset opens a pair of its own
    // for each parameter. The release that follows adds no further end.
    EXPECT_EQ(Edits(), "b7 e7 b7 e7 b8 e8");
}

TEST_F(DoubleSliderTest, DragLaw)
{
    const juce::ModifierKeys ctrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    struct SCase
    {
        const char* mAttributes;
        juce::ModifierKeys mMods;
        float mUp;
        float mExpected;
    };
    // All cases start at 0.2. A plain drag adds 0.2 for 50 pixels, so 200 pixels add 0.8 and reach
    // 1.0. With ctrl the drag is 16 times finer: 400 pixels add 0.1 instead of 1.6, giving 0.3.
    // With fine-tune='0' ctrl has no effect, and 50 pixels give the usual 0.4.
    const SCase cases[] = {
        {"", kLeft, 200.0f, 1.0f},
        {"fine-tune='0'", kLeft, 200.0f, 1.0f},
        {"follow-mouse='1' style='kVerticalBar'", kLeft, 50.0f, 0.4f},
        {"", ctrl, 400.0f, 0.3f},
        {"fine-tune='0'", ctrl, 50.0f, 0.4f},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(std::string(test.mAttributes) + " " + std::to_string(test.mUp));
        // SetUp runs once for the whole test, not for each case, so the value left by the previous
        // drag has to be put back here.
        mShared.mTable.FindParameter(kFirst)->mValue = 0.2f;
        Make(test.mAttributes);
        Drag(test.mUp, test.mMods);
        EXPECT_NEAR(Value(kFirst), test.mExpected, 1e-5f);
    }
}

TEST_F(DoubleSliderTest, CreationChecks)
{
    // A parameter with named values, which stands for the discrete one below; 7 is continuous and
    // makes the check fail from second place.
    mShared.AddParameter(9, "Mode", 0.0f, {"a", "b"});
    EXPECT_THAT(CreateError("<double_knob param='7'/>"), HasSubstr("The double slider d needs two parameters"));
    // The second parameter is checked at creation, not at the press that would switch to it.
    EXPECT_THAT(CreateError("<double_knob discrete-value-offset='1'><multiple_params param='9'/>"
                            "<multiple_params param='7'/></double_knob>"),
                HasSubstr("The slider attribute discrete-value-offset can be used only for discrete parameters (d)."));
    // The style decides how the image is used and so which message a bad path gives: a single
    // image for kVerticalFader, a strip when no style is given.
    EXPECT_THAT(CreateError(Xml("style='kVerticalFader' image='/nowhere/cap.png'")),
                HasSubstr("Can't find image /nowhere/cap.png for double slider d"));
    EXPECT_THAT(CreateError(Xml("image='/nowhere/strip_4.png'")),
                HasSubstr("Can't find image strip /nowhere/strip_4.png for double slider d"));
    EXPECT_EQ(CreateError(Xml("style='kVerticalBar'")), "no error");

    // An index it cannot take is refused without leaving the current one.
    DoubleSlider& slider = Make();
    // Two parameters allow the indices 0 and 1, so 5 is out of range.
    slider.SetParamIndex(5);
    EXPECT_EQ(slider.GetCurrentIndex(), 0);
}

} // namespace

} // namespace DoubleSlider_test
} // namespace
