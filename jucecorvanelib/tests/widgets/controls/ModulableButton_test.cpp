/*
 * Checks a button that toggles an on/off parameter, or its modulation amount while modulation mode
 * is on, and that may be steered by a feedback parameter. The fixture ModButton builds one from an
 * XML snippet over an in-memory table, then starts recording signals and clears the table's
 * records, so the tests see just what happens after construction. State comes in through the table
 * or the mode setters, clicks are synthetic mouse events, and results are read from parameter
 * values, recorded HasModulation signals and tooltips.
 */
#include "jucecorvanelib/src/widgets/controls/ModulableButton.h"

#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/QuietMidiManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace ModulableButton_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::SignalRecorder;
using testsupport::gui::XmlSnippet;

// These ids must stay 1, 2, 3 in this order: ModButton writes param='1', param='2' and so on from
// a loop counter, and the button takes them by position as value, amount and feedback.
constexpr std::uint32_t kValue = 1;
constexpr std::uint32_t kAmount = 2;
constexpr std::uint32_t kFeedback = 3;
const std::vector<std::string> kOnOff = {"Off", "On"};
const std::vector<std::string> kFeedbackItems = {"Off", "Not Assigned Off", "Note Assigned On", "On"};

struct ModButton
{
    // The counts let a test pass a wrong number of parameters or items. Create then throws out of
    // this constructor, so a refused button never yields a ModButton object.
    explicit ModButton(const std::string& inAttributes = "", int inParams = 3, std::size_t inAmountItems = 2,
                       std::size_t inFeedbackItems = 4)
    {
        // No name resolves to an id here, so the parameters are found by the numeric param
        // attributes built below.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DeclarativeUI::IViewControlled::kNoParamId;
        };
        shared.AddParameter(kValue, "Power", 0.0f, kOnOff).mMidiAssignable = true;
        // The parentheses pick the count constructor: n items that are all "x". The "On" and "Off"
        // shown for Depth in the tooltip test therefore can't come from this item list.
        shared.AddParameter(kAmount, "Depth", 0.0f, std::vector<std::string>(inAmountItems, "x"));
        shared.AddParameter(kFeedback, "Feedback", 0.0f,
                            inFeedbackItems == 4 ? kFeedbackItems : std::vector<std::string>(inFeedbackItems, "x"));
        std::string params;
        for (int p = 1; p <= inParams; ++p)
            params += "<multiple_params param='" + std::to_string(p) + "'/>";
        XmlSnippet snippet("<modbutton " + inAttributes + ">" + params + "</modbutton>");
        button.reset(ModulableButton::Create(snippet.Root(), "Mod", &midi, shared.mShared));
        button->setSize(20, 20);
        // Listening starts after Create, so signals sent while the button is built don't appear in
        // the expected events.
        recorder.Listen<void(int)>(*button, "HasModulation");
        shared.mTable.ClearRecords();
    }

    // Four items lie at 0, 1/3, 2/3 and 1 on the normalised scale, so state 2 is sent as 2 / 3 =
    // 0.667.
    void Feedback(int inState) { shared.mTable.SetValueFromOutside(kFeedback, inState / 3.0f); }
    // Sends a whole click at (5, 5), inside the 20 x 20 bounds. Tests that care whether press or
    // release acts send the three events themselves.
    void Click()
    {
        button->mouseEnter(MakeMouseEvent(*button, {5, 5}));
        button->mouseDown(MakeMouseEvent(*button, {5, 5}));
        button->mouseUp(MakeMouseEvent(*button, {5, 5}));
    }
    float Value(std::uint32_t inId) { return shared.mTable.FindParameter(inId)->mValue; }

    // Members are destroyed in reverse order, so the button goes before the table and MIDI manager
    // it was created with.
    testsupport::gui::QuietMidiManager midi;
    MinimalShared shared;
    std::unique_ptr<ModulableButton> button;
    SignalRecorder recorder;
};

using Events = std::vector<std::string>;

// States 1 and 2 disable the button and the click leaves the value at 0; states 0 and 3 let the
// click set it to 1. Modulation mode enables the button in all four.
TEST(ModulableButton, FeedbackStatesDisableTheButtonUnlessInModulationMode)
{
    const struct
    {
        int mState;
        bool mEnabled;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, true}};
    for (const auto& c : cases)
    {
        // A new button for each state, since the click and the mode change would carry over into
        // the next case.
        ModButton b;
        b.Feedback(c.mState);
        EXPECT_EQ(b.button->GetFeedbackState(), static_cast<std::uint32_t>(c.mState));
        EXPECT_EQ(b.button->isEnabled(), c.mEnabled) << c.mState;
        b.Click();
        EXPECT_EQ(b.Value(kValue), c.mEnabled ? 1.0f : 0.0f) << c.mState;
        b.button->SetModulationMode(true);
        EXPECT_TRUE(b.button->isEnabled()) << c.mState;
    }
    // With two parameters there is no feedback: always enabled.
    ModButton two("", 2);
    // The same state 1 that disables a three-parameter button. The parameter is in the table, but
    // this button wasn't given it.
    two.shared.mTable.SetValueFromOutside(kFeedback, 1.0f / 3.0f);
    EXPECT_TRUE(two.button->isEnabled());
}

TEST(ModulableButton, InModulationModeClicksToggleTheAmountOnly)
{
    for (const bool onDown : {false, true})
    {
        ModButton b;
        b.button->SetClickOnMouseDown(onDown);
        // State 2 would disable the button outside modulation mode, which is why it is disabled
        // again once the mode is left at the end.
        b.Feedback(2);
        b.button->SetModulationMode(true);
        EXPECT_EQ(b.recorder.Events(), (Events{"HasModulation(0)"}));
        b.recorder.Clear();
        b.button->mouseEnter(MakeMouseEvent(*b.button, {5, 5}));
        b.button->mouseDown(MakeMouseEvent(*b.button, {5, 5}));
        EXPECT_EQ(b.Value(kAmount), onDown ? 1.0f : 0.0f) << onDown;
        b.button->mouseUp(MakeMouseEvent(*b.button, {5, 5}));
        EXPECT_EQ(b.Value(kAmount), 1.0f) << onDown; // toggled once, at press or release
        EXPECT_EQ(b.Value(kValue), 0.0f);
        EXPECT_EQ(b.recorder.Events(), (Events{"HasModulation(1)"}));
        b.recorder.Clear();
        b.button->SetModulationMode(false); // leaving says 0 even with the amount on
        EXPECT_EQ(b.recorder.Events(), (Events{"HasModulation(0)"}));
        EXPECT_FALSE(b.button->isEnabled());
    }
}

TEST(ModulableButton, EnteringModulationModeTellsTheAmount)
{
    ModButton b;
    // The amount is set before the mode is entered, so the announced 1 has to come from reading
    // the parameter at that moment.
    b.shared.mTable.FindParameter(kAmount)->mValue = 1.0f;
    b.button->SetHasModulation(true);
    EXPECT_EQ(b.recorder.Events(), (Events{"HasModulation(1)"}));
    b.button->SetHasModulation(true); // no change, nothing said
    EXPECT_EQ(b.recorder.Events().size(), 1u);
    // This is the position in the button's parameter list, counted from 0, and not the id: kAmount
    // is 2 but sits at index 1.
    EXPECT_EQ(b.button->GetModAmountParamIdx(), 1);
    EXPECT_EQ(b.button->GetNeutralModAmount(), 0.0f);
}

// While assign mode is on, a click writes nothing, whether the button is in its plain state or in
// modulation mode.
TEST(ModulableButton, AssignModeTakesTheClick)
{
    ModButton b;
    b.button->GetMidiAssignable()->SetMidiAssignMode(true);
    b.Click();
    b.button->SetModulationMode(true);
    b.Click();
    EXPECT_TRUE(b.shared.mTable.GetWrites().empty());
}

TEST(ModulableButton, TooltipsSayWhoControlsTheValue)
{
    ModButton b;
    b.Feedback(2);
    // Power itself is still 0 here, so the "On" follows feedback state 2 and not the value
    // parameter.
    EXPECT_EQ(b.button->GetTooltipText(), "Power: On (Controlled by an ASSIGN source)");
    b.Feedback(1);
    b.button->SetModulationMode(true);
    EXPECT_EQ(b.button->GetTooltipText(), "Power: Off, Depth: Off");
    b.Feedback(0);
    b.shared.mTable.SetValueFromOutside(kAmount, 1.0f);
    EXPECT_EQ(b.button->GetTooltipText(), "Power: Off, Depth: On");
}

TEST(ModulableButton, RefusesParametersOfTheWrongShape)
{
    // One shape is wrong in each row: a missing amount, an amount with three items, a feedback
    // with three items. The second row passes two parameters, so feedback plays no part in it.
    const struct
    {
        int mParams;
        std::size_t mAmountItems, mFeedbackItems;
        std::string mError;
    } cases[] = {
        {1, 2, 4, "ModulableButton need a param for the on/off value and a param for the modulation."},
        {2, 3, 4, "ModulableButton: Mod Amount must be a On/Off parameter."},
        {3, 2, 3, "ModulableButton: Feedback param must have 4 discrete values"},
    };
    for (const auto& c : cases)
    {
        try
        {
            ModButton b("", c.mParams, c.mAmountItems, c.mFeedbackItems);
            ADD_FAILURE() << "accepted: " << c.mError;
        }
        catch (const std::exception& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(c.mError), std::string::npos) << inError.what();
        }
    }
}

TEST(ModulableButton, BuildsThroughTheBuilder)
{
    RegisterControlsAndCables();
    testsupport::gui::BuiltView view;
    // The parameters go into the builder's table before Build, because the XML refers to them by
    // id.
    for (std::uint32_t id : {kValue, kAmount})
    {
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = id;
        parameter.mItems = kOnOff;
        view.Builder().GetParameterTable().AddParameter(parameter);
    }
    ASSERT_TRUE(view.Build("<modbutton title='Mod' x='0' y='0' w='20' h='20' mod-color='FF00FF00'>"
                           "<multiple_params param='1'/><multiple_params param='2'/></modbutton>"))
        << view.Error();
    EXPECT_NE(view.Get<ModulableButton>("Mod"), nullptr);
}

} // namespace

} // namespace ModulableButton_test
} // namespace
