// The controls as a user meets them: a knob's tooltip and value while the pointer rests on it
// and while it is dragged, each choice of the meter calibration clicked and stepped with the
// wheel, and a knob put back to its default by a double click, which reaches the host.

#include "preampprocessor/tests/RecordingHandler.h"
#include "preampprocessor/tests/journeys/JourneyHarness.h"

#include <cmath>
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

} // namespace Controls_journey
} // namespace
