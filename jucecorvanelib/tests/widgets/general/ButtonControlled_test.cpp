/*
 * Checks a button bound to a parameter in both directions: clicks and slots write the parameter
 * inside begin/end gestures, and changes from outside switch the button without being written
 * back. Fixture builds one parameter and one button from XML, collects the button's signals and
 * lets the parameter table record writes and gestures, which Trace turns into one short text. The
 * records are cleared once the button is built, so a trace holds only what the test did. The fade
 * is stepped by calling the timer callback by hand.
 */
#include "jucecorvanelib/src/widgets/general/ButtonControlled.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/QuietMidiManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace ButtonControlled_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::XmlSnippet;

// The same id stands in the snippets as param="7" and in front of each recorded signal, so all of
// them change together.
constexpr std::uint32_t kParam = 7;

struct Fixture
{
    explicit Fixture(const std::string& inXml, std::vector<std::string> inItems = {}, float inValue = 0.0f,
                     bool inMidiAssignable = false)
    {
        // The lookup by name finds nothing, so param="7" has to be taken as the id itself.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        // The parameter has to exist before the button, whose discrete attributes are checked
        // against its items.
        shared.AddParameter(kParam, "Phase", inValue, std::move(inItems)).mMidiAssignable = inMidiAssignable;
        // Assignable controls learn through a manager; without one they are not assignable.
        if (inMidiAssignable)
            shared.mShared.mMidiAssignmentManager = &midi;
        XmlSnippet snippet(inXml);
        button.reset(ButtonControlled::Create(snippet.Root(), "b", shared.mShared));
        button->setSize(20, 20);
        button->SetBackgroundColour(juce::Colours::grey);
        button->UpdateAfterChildrenLoading();
        // Connected after the loading step, so signals sent while the button is being built are
        // not collected.
        auto* signal = button->GetSignal<void(int, float)>("ParameterValueChangedWithParamId");
        if (signal)
            connection = signal->connect([this](int inId, float inValue) {
                signals.push_back(std::to_string(inId) + ":" + juce::String(inValue).toStdString());
            });
        shared.mTable.ClearRecords();
    }

    // Calls the handlers directly, without JUCE's event dispatch. The point (5, 5) lies inside the
    // 20 by 20 button.
    void Click(juce::ModifierKeys inMods = juce::ModifierKeys::leftButtonModifier)
    {
        button->mouseEnter(MakeMouseEvent(*button, {5, 5}, inMods));
        button->mouseDown(MakeMouseEvent(*button, {5, 5}, inMods));
        button->mouseUp(MakeMouseEvent(*button, {5, 5}, inMods));
    }

    // The written values, then whether every write sat inside its own begin/end pair.
    std::string Trace()
    {
        std::string text;
        // An exclamation mark follows a value that was written without notification.
        for (const auto& write : shared.mTable.GetWritesOf(kParam))
            text += (text.empty() ? "" : " ") + juce::String(write.mValue).toStdString() + (write.mNotify ? "" : "!");
        std::string edits;
        for (const auto& edit : shared.mTable.GetEdits())
            edits += edit.mBegin ? "[" : "]";
        // One pair is expected for each write, so two writes inside a single gesture give "1 0
        // edits []". Without writes the expected text is empty, and an empty trace therefore also
        // rules out a gesture that wrote nothing.
        std::string expected;
        for (std::size_t i = 0; i < shared.mTable.GetWritesOf(kParam).size(); ++i)
            expected += "[]";
        return edits == expected ? text : text + " edits " + edits;
    }

    float Value() { return shared.mTable.FindParameter(kParam)->mValue; }

    // Members are destroyed from the bottom up: first the connection, whose slot pushes into
    // signals, later the button, and only then the shared data and the manager it was built with.
    testsupport::gui::QuietMidiManager midi;
    MinimalShared shared;
    std::unique_ptr<ButtonControlled> button;
    std::vector<std::string> signals;
    boost::signals2::scoped_connection connection;
};

TEST(ButtonControlled, ClicksWriteInsideOneGestureAndFollowTheParameter)
{
    struct Case
    {
        const char* mXml;
        std::vector<std::string> mItems;
        const char* mTraceOn;
        float mValueOn;
        const char* mSignalsOn;
    };
    // Item 2 of 4 stands at 2 / (4 - 1) = 0.666667. The inverted button goes off, so its signal
    // says 0 while the parameter gets 1. The midi-only button leaves the parameter at 0 and
    // signals twice.
    const std::vector<Case> cases = {
        {"<buttoncontrolled param=\"7\"/>", {}, "1", 1.0f, "7:1"},
        {"<buttoncontrolled param=\"7\" invert=\"1\"/>", {}, "1", 1.0f, "7:0"},
        {"<buttoncontrolled param=\"7\" state-on-discrete-value=\"2\"/>", {"a", "b", "c", "d"}, "0.666667",
         2.0f / 3.0f, "7:0.666667"},
        {"<buttoncontrolled param=\"7\" midi-only=\"1\"/>", {}, "", 0.0f, "7:1 7:1"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mXml);
        Fixture fixture(test.mXml, test.mItems);
        if (std::string(test.mXml).find("invert") != std::string::npos)
        {
            // A parameter at 0 shows the inverted button on; off writes the on value.
            EXPECT_TRUE(fixture.button->GetToggleState());
            fixture.Click();
            EXPECT_FALSE(fixture.button->GetToggleState());
        }
        else
        {
            EXPECT_FALSE(fixture.button->GetToggleState());
            fixture.Click();
            EXPECT_TRUE(fixture.button->GetToggleState());
        }
        EXPECT_EQ(fixture.Trace(), test.mTraceOn);
        EXPECT_FLOAT_EQ(fixture.Value(), test.mValueOn);
        std::string signals;
        for (const auto& signal : fixture.signals)
            signals += (signals.empty() ? "" : " ") + signal;
        EXPECT_EQ(signals, test.mSignalsOn);
    }
}

TEST(ButtonControlled, ParameterChangesSwitchWithoutWritingBack)
{
    struct Case
    {
        std::vector<std::string> mItems;
        float mValue;
        bool mOn;
    };
    // On the continuous parameter 0.5 is enough to switch the button on. On the discrete one the
    // value has to hit the named item: 2 / 3 is item 2, whereas 1.0 is item 3 and leaves the
    // button off.
    const Case cases[] = {
        {{}, 0.5f, true}, {{}, 0.0f, false}, {{}, 1.0f, true},
        {{"a", "b", "c", "d"}, 2.0f / 3.0f, true}, {{"a", "b", "c", "d"}, 1.0f, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mValue);
        Fixture fixture(test.mItems.empty() ? "<buttoncontrolled param=\"7\"/>"
                                            : "<buttoncontrolled param=\"7\" state-on-discrete-value=\"2\"/>",
                        test.mItems);
        fixture.shared.mTable.SetValueFromOutside(kParam, test.mValue);
        EXPECT_EQ(fixture.button->GetToggleState(), test.mOn);
        EXPECT_TRUE(fixture.shared.mTable.GetWritesOf(kParam).size() <= 1u); // only the outside write
        // A gesture here would turn a change from outside into an edit by the user.
        EXPECT_TRUE(fixture.shared.mTable.GetEdits().empty());
    }
}

TEST(ButtonControlled, MonostableWritesOnOnPressAndOffOnRelease)
{
    Fixture fixture("<buttoncontrolled param=\"7\" monostable=\"1\"/>");
    fixture.button->mouseEnter(MakeMouseEvent(*fixture.button, {5, 5}));
    fixture.button->mouseDown(MakeMouseEvent(*fixture.button, {5, 5}));
    EXPECT_FLOAT_EQ(fixture.Value(), 1.0f);
    // The pointer leaves and the release falls outside the button, yet the off value must be
    // written, or the parameter would stay at 1 with nothing pressed.
    fixture.button->mouseExit(MakeMouseEvent(*fixture.button, {50, 50}));
    fixture.button->mouseUp(MakeMouseEvent(*fixture.button, {50, 50}));
    EXPECT_FLOAT_EQ(fixture.Value(), 0.0f);
    EXPECT_EQ(fixture.Trace(), "1 0");
}

TEST(ButtonControlled, OnValueOutsideTheRangeOnADiscreteParameter)
{
    // An on value far beyond 1 counts as the last item, without overflowing the conversion.
    Fixture fixture("<buttoncontrolled param=\"7\" state-on-value=\"1000000000000*1000000000000\"/>", {"a", "b", "c"}, 1.0f);
    // The start value 1.0 is item 2, the last of three, so the button is on only if the huge
    // product is held to that item.
    EXPECT_TRUE(fixture.button->GetToggleState());
    fixture.shared.mTable.SetValueFromOutside(kParam, 0.0f);
    EXPECT_FALSE(fixture.button->GetToggleState());
}

TEST(ButtonControlled, SlotOnAnAlreadyOnButtonWritesNothing)
{
    Fixture fixture("<buttoncontrolled param=\"7\"/>", {}, 1.0f);
    EXPECT_TRUE(fixture.button->GetToggleState());
    EXPECT_TRUE(fixture.button->CallSlot<void()>("SwitchOn"));
    EXPECT_EQ(fixture.Trace(), "");
    // The records are not cleared between the two calls, so the "0" below is the single write of
    // both.
    EXPECT_TRUE(fixture.button->CallSlot<void()>("SwitchOff"));
    EXPECT_EQ(fixture.Trace(), "0");
}

TEST(ButtonControlled, AssignModeBlocksClicks)
{
    Fixture fixture("<buttoncontrolled param=\"7\"/>", {}, 0.0f, true);
    // Needs the fixture's last argument, which makes the parameter assignable and supplies the
    // manager.
    fixture.button->GetMidiAssignable()->SetMidiAssignMode(true);
    fixture.Click();
    EXPECT_FALSE(fixture.button->GetToggleState());
    EXPECT_EQ(fixture.Trace(), "");
}

TEST(ButtonControlled, FadeIsDrivenByTheTimerCallback)
{
    Fixture fixture("<buttoncontrolled param=\"7\" automatic-reset-ms=\"100\"/>", {}, 1.0f);
    ASSERT_TRUE(fixture.button->GetToggleState());
    fixture.shared.mTable.SetValueFromOutside(kParam, 0.0f);
    auto& timer = fixture.button->GetResetTimer();
    EXPECT_TRUE(timer.isTimerRunning());
    // The outside change starts the fade, but the button stays on until the alpha has fallen below
    // one half.
    EXPECT_TRUE(fixture.button->GetToggleState());
    std::vector<float> alphas;
    std::vector<bool> states;
    int steps = 0;
    // Calling the callback by hand needs no message loop and no waiting. The cap of 20 ends the
    // loop if the timer never stops, and the count below then fails.
    while (timer.isTimerRunning() && steps < 20)
    {
        timer.timerCallback();
        alphas.push_back(fixture.button->getAlpha());
        states.push_back(fixture.button->GetToggleState());
        ++steps;
    }
    // 100 ms are split into ten steps of 0.1 alpha. The timer runs on to the tenth although the
    // state already goes off at the sixth.
    EXPECT_EQ(steps, 10);
    // Ends the test here if there are too few steps, since index 5 is read below.
    ASSERT_GE(alphas.size(), 6u);
    EXPECT_NEAR(alphas[0], 0.9f, 1.0f / 255); // JUCE keeps alpha in 8 bits
    EXPECT_NEAR(alphas[1], 0.8f, 1.0f / 255);
    EXPECT_NEAR(alphas[4], 0.5f, 1.0f / 255);
    EXPECT_TRUE(states[4]);
    EXPECT_FLOAT_EQ(alphas[5], 1.0f); // the 0.4 step switched it off and made it opaque
    EXPECT_FALSE(states[5]);
    EXPECT_EQ(fixture.Trace(), ""); // no write-back

    // A change that switches it on stops the fade.
    fixture.shared.mTable.SetValueFromOutside(kParam, 0.0f);
    fixture.shared.mTable.SetValueFromOutside(kParam, 1.0f);
    EXPECT_FALSE(timer.isTimerRunning());
}

TEST(ButtonControlled, ResetZeroSwitchesOffAtOnce)
{
    // The same change as in the fade test but without automatic-reset-ms, so the state follows
    // within the call.
    Fixture fixture("<buttoncontrolled param=\"7\"/>", {}, 1.0f);
    fixture.shared.mTable.SetValueFromOutside(kParam, 0.0f);
    EXPECT_FALSE(fixture.button->GetToggleState());
    EXPECT_FALSE(fixture.button->GetResetTimer().isTimerRunning());
}

TEST(ButtonControlled, AttributeErrors)
{
    struct Case
    {
        const char* mXml;
        std::vector<std::string> mItems;
        const char* mText;
    };
    // Four items are numbered 0 to 3, so 4 is refused although it equals the count. The texts are
    // looked for letter by letter inside the message, so a reworded error has to be changed here
    // too.
    const std::vector<Case> cases = {
        {"<buttoncontrolled param=\"7\" state-on-value=\"1\" state-on-discrete-value=\"1\"/>", {},
         "buttoncontrolled b: state-on-value and state-on-discrete-value are exclusive."},
        {"<buttoncontrolled param=\"7\" state-on-discrete-value=\"1\"/>", {},
         "buttoncontrolled b: can't use state-on-discrete-value with non-discrete parameter.Phase"},
        {"<buttoncontrolled param=\"7\" state-off-discrete-value=\"1\"/>", {},
         "buttoncontrolled b: can't use state-off-discrete-value with non-discrete parameter Phase"},
        {"<buttoncontrolled param=\"7\" state-on-discrete-value=\"4\"/>", {"a", "b", "c", "d"},
         "buttoncontrolled b: using state-on-discrete-value=\"4\" but param has 4 discrete values."},
        {"<buttoncontrolled param=\"7\" state-off-discrete-value=\"-1\"/>", {"a", "b", "c", "d"},
         "state-off-discrete-value can't be negative"},
        {"<buttoncontrolled param=\"7\" automatic-reset-ms=\"fast\"/>", {},
         "buttoncontrolled b: automatic-reset-ms is not a whole number: fast"},
        {"<buttoncontrolled param=\"7\" state-on-value=\"x+\"/>", {}, "buttoncontrolled, attribute state-on-value"},
        {"<buttoncontrolled param=\"7\" invert=\"2\"/>", {}, "invert"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mXml);
        try
        {
            Fixture fixture(test.mXml, test.mItems);
            // Reached only when the button was built without an error; the catch alone would let
            // such a case pass.
            ADD_FAILURE() << "no exception";
        }
        catch (const CException& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(test.mText), std::string::npos) << inError.what();
        }
    }
}

TEST(ButtonControlled, RecordsTheResetKeyWhenAsked)
{
    MinimalShared shared;
    shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return IViewControlled::kNoParamId;
    };
    shared.AddParameter(kParam, "Phase");
    // Has to be set before Create, which notes the key, so this test builds its button without
    // Fixture. The key joins the element name, here the icon form, and the attribute with an
    // underscore.
    shared.mShared.mRecordUsedComponents = true;
    XmlSnippet snippet("<icon-buttoncontrolled param=\"7\" automatic-reset-ms=\"5\"/>");
    std::unique_ptr<ButtonControlled> button(ButtonControlled::Create(snippet.Root(), "b", shared.mShared));
    EXPECT_EQ(shared.mShared.mUsedComponents.count("icon-buttoncontrolled_automatic-reset-ms"), 1u);
    EXPECT_EQ(button->GetResetTimer().GetResetTime(), 5);
}

} // namespace

} // namespace ButtonControlled_test
} // namespace
