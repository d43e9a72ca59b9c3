// The controls as a user meets them: a knob's tooltip and value while the pointer rests on it
// and while it is dragged, every wheel notch over a knob, each choice of the meter calibration
// clicked and stepped with the wheel, a knob put back to its default by a double click, which
// reaches the host, and the tips of the clip lamp, the header's switches and the settings button,
// which say what they do.

#include "preampprocessor/tests/RecordingHandler.h"
#include "preampprocessor/tests/journeys/JourneyHarness.h"

#include <cmath>
#include <sstream>
#include <string>
#include <utility>

namespace {
namespace Controls_journey {

using Journeys::EditorJourney;
using PluginTest::RecordingHandler;

class ControlsJourney : public EditorJourney
{
};

TEST_F(ControlsJourney, AKnobShowsItsTooltipAndItsValueWhenHoveredAndWhileDragged)
{
    Hover("Ch1 Input Gain");
    ASSERT_TRUE(WaitFor([&] { return !ShownTooltipText().empty(); })) << "no tooltip over the knob";
    const std::string hovered = ShownTooltipText();
    EXPECT_NE(hovered.find("Input Gain"), std::string::npos) << hovered;
    EXPECT_NE(hovered.find(" dB"), std::string::npos) << "the tooltip shows no value: \"" << hovered << "\"";
    const juce::Rectangle<int> tip = BoundsInWindow(*ShownTooltip());
    EXPECT_FALSE(tip.isEmpty());
    EXPECT_TRUE(WindowSize().contains(tip)) << "the tooltip is outside the editor: " << tip.toString();

    // Pressed and dragged up, the read-out follows the value at once.
    const juce::Point<int> centre = BoundsOf("Ch1 Input Gain").getCentre();
    Press();
    std::string previous = hovered;
    for (int step = 1; step <= 3; ++step)
    {
        MoveTo(centre - juce::Point<int>(0, 16 * step));
        EXPECT_TRUE(WaitFor([&] {
            const std::string shown = ShownTooltipText();
            return shown.find(" dB") != std::string::npos && shown != previous;
        })) << "step " << step << ": the value shown stayed \"" << previous << "\"";
        previous = ShownTooltipText();
    }
    Release();
    EXPECT_GT(Value("Ch1InputGain"), DefaultValue("Ch1InputGain"));
}

// Three notches in a row over a knob the pointer has just come onto are three edits: the first
// notch too moves the value.
TEST_F(ControlsJourney, EveryWheelNotchTurnsAKnobTheFirstOneAfterThePointerCameToo)
{
    for (const auto& [control, parameter] : {std::pair{"Ch1 LowShelf Gain", "Ch1LowShelfGain"},
                                             {"Ch1 Presence Gain", "Ch1PresenceGain"},
                                             {"Ch2 HighShelf Gain", "Ch2HighShelfGain"}})
    {
        SCOPED_TRACE(control);
        Hover(control);
        ASSERT_TRUE(Settle());
        for (int notch = 1; notch <= 3; ++notch)
        {
            const double before = Value(parameter);
            Wheel(1);
            EXPECT_TRUE(WaitFor([&, parameter = parameter] { return Value(parameter) != before; }))
                << "notch " << notch << " left the value at " << before;
        }
    }
}

TEST_F(ControlsJourney, EachMeterCalibrationChoiceIsSelectedByAClick)
{
    // Three choices side by side, -18 (the default), -14 and -8 dBFS: the last first.
    constexpr int kChoices = 3;
    const juce::Rectangle<int> control = BoundsOf("Vumeter Calibration");
    ASSERT_FALSE(control.isEmpty());
    ASSERT_EQ(Value("VumeterCalibration"), 0.0);
    for (int choice : {2, 1, 0})
    {
        SCOPED_TRACE(choice);
        const std::vector<unsigned long> before = Pixels(control);
        const int x = control.getX() + control.getWidth() * (2 * choice + 1) / (2 * kChoices);
        Click(juce::Point<int>(x, control.getCentreY()));
        const double wanted = static_cast<double>(choice) / (kChoices - 1);
        EXPECT_TRUE(WaitFor([&] { return std::fabs(Value("VumeterCalibration") - wanted) < 1e-6; }))
            << "value " << Value("VumeterCalibration");
        EXPECT_TRUE(WaitFor([&] { return Pixels(control) != before; })) << "the lit choice did not change";
    }
    // The wheel steps from one choice to the next and stops at the ends.
    for (const auto& [steps, wanted] : {std::pair{1, 0.5}, {1, 1.0}, {1, 1.0}, {-2, 0.0}})
    {
        Wheel(steps);
        EXPECT_TRUE(WaitFor([&, wanted = wanted] { return std::fabs(Value("VumeterCalibration") - wanted) < 1e-6; }))
            << steps << " wheel steps: value " << Value("VumeterCalibration") << ", wanted " << wanted;
    }
}

TEST_F(ControlsJourney, ADoubleClickPutsAKnobBackToItsDefault)
{
    Steinberg::IPtr<RecordingHandler> handler = Steinberg::owned(new RecordingHandler());
    ASSERT_EQ(Controller().setComponentHandler(handler), Steinberg::kResultOk);
    const Steinberg::Vst::ParamID gain = IdOf("Ch1InputGain");
    const double standard = DefaultValue("Ch1InputGain");
    Drag("Ch1 Input Gain", 0, -48);
    ASSERT_TRUE(WaitFor([&] { return Value("Ch1InputGain") > standard + 0.05; }));
    ASSERT_TRUE(WaitFor([&] { return handler->Has('e', gain); }));
    handler->Take();

    DoubleClick("Ch1 Input Gain");
    EXPECT_TRUE(WaitFor([&] { return std::fabs(Value("Ch1InputGain") - standard) < 1e-6; }))
        << "value " << Value("Ch1InputGain") << ", default " << standard;
    ASSERT_TRUE(WaitFor([&] { return handler->Has('e', gain); })) << "the host heard of no reset";
    const std::vector<RecordingHandler::Edit> edits = handler->Take();
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front().mKind, 'b');
    EXPECT_EQ(edits.back().mKind, 'e');
    EXPECT_NEAR(edits[edits.size() - 2].mValue, standard, 1e-6) << "the host's last value is not the default";
    Controller().setComponentHandler(nullptr);
}

// The clip lamp lights on an input that overloads the preamp, not at the output's full scale;
// LINK copies channel 1 once and then moves both channels, while a preset loads each channel as
// it was saved; the learn switch's value reads Off and On as every switch's does.
TEST_F(ControlsJourney, TheClipLampAndTheHeaderSwitchesTipsSayWhatTheyDo)
{
    // The tip shown once the pointer rests on the control: another than the one before.
    std::string shown;
    const auto tipOver = [&](const std::string& inControl) {
        Hover(inControl);
        EXPECT_TRUE(WaitFor([&] { return !ShownTooltipText().empty() && ShownTooltipText() != shown; }))
            << "no tooltip of its own over " << inControl;
        shown = ShownTooltipText();
        return shown;
    };
    const std::string clip = tipOver("Ch1 Clip");
    EXPECT_EQ(clip.find("full scale"), std::string::npos) << clip;
    EXPECT_NE(clip.find("input"), std::string::npos) << clip;
    const std::string link = tipOver("Stereo Link");
    EXPECT_EQ(link.find("follows the controls"), std::string::npos) << link;
    EXPECT_NE(link.find("preset"), std::string::npos) << link;
    // Every other switch: its name, then Off or On.
    EXPECT_NE(tipOver("Bypass").find("\nBypass: Off"), std::string::npos);
    EXPECT_NE(tipOver("MIDI Learn").find("\nMIDI Learn: Off"), std::string::npos) << ShownTooltipText();
    Click("MIDI Learn");
    ASSERT_TRUE(WaitFor([&] { return Value("MIDI Assign") > 0.5; })) << "learn mode did not start";
    EXPECT_NE(tipOver("MIDI Learn").find("\nMIDI Learn: On"), std::string::npos) << ShownTooltipText();
    Click("MIDI Learn");
    ASSERT_TRUE(WaitFor([&] { return Value("MIDI Assign") < 0.5; }));
}

// Each name the settings button's tip gives is an item of the menu it opens, as it reads there.
TEST_F(ControlsJourney, TheSettingsButtonsTipNamesTheItemsOfItsMenu)
{
    Hover("Toolbar_Settings_Button");
    ASSERT_TRUE(WaitFor([&] { return !ShownTooltipText().empty(); }));
    const std::string tip = ShownTooltipText();
    Click("Toolbar_Settings_Button");
    ASSERT_TRUE(WaitFor([&] { return FindMenuItem("About") != nullptr; })) << "no settings menu";
    std::istringstream names(tip);
    std::string name;
    int count = 0;
    while (std::getline(names >> std::ws, name, ','))
    {
        ++count;
        EXPECT_TRUE(FindMenuItem(name) || FindMenuItem(name + "...")) << "the tip names \"" << name
                                                                       << "\", which the menu does not show";
    }
    EXPECT_GE(count, 5) << tip;
    EXPECT_NE(FindMenuItem("Resize Window"), nullptr);
    // A click beside the menu closes it.
    Click(WindowSize().getBottomRight() - juce::Point<int>(8, 8));
    EXPECT_TRUE(WaitFor([&] { return FindMenuItem("About") == nullptr; }));
}

} // namespace Controls_journey
} // namespace
