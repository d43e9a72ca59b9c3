// MIDI learn as a user does it: the header's learn switch, a click on a knob, a controller moved
// on the host's MIDI input; the knob's label then shows the controller and its channel along the
// knob's bottom edge, where the user reads it. A switch's label lies just above the switch,
// leaving the switch's face in sight.
// The learn dialog a click opens is covered by no tooltip and stops saying "Learning..." once the
// controller is learnt. The labels grow with the GUI size.

#include "preampprocessor/tests/journeys/JourneyHarness.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/midi/ParamMidiAssignDialog.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"

#include <functional>

namespace {
namespace MidiLearnLabel_journey {

using Corvane::JuceCorvaneLib::MidiAssignable;
using Journeys::EditorJourney;

class MidiLearnLabelJourney : public EditorJourney
{
protected:
    // Learns inController (channel 1) for the control of that parameter: learn mode must be on.
    // The user moves the controller once the click has chosen the control.
    void Learn(const std::string& inControl, const std::string& inParameter, int inController)
    {
        Click(inControl);
        const double chosen = IdOf(inParameter);
        ASSERT_TRUE(WaitFor([&] { return Value("CurrentParamIdSelectedForMidiCCAssignment") == chosen; }))
            << "the click did not choose " << inControl;
        ASSERT_TRUE(SendController(inController, 0, 0.5)) << "the host's MIDI input reaches no parameter";
    }

    // The learn label of a control, wherever it lies; null when it has none.
    juce::Component* LabelOf(const std::string& inControl) const
    {
        auto* controlled = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(Find(inControl));
        MidiAssignable* assignable = controlled ? controlled->GetMidiAssignable() : nullptr;
        return assignable ? assignable->GetLabel() : nullptr;
    }

    // The label is on screen with the text, across the whole bottom edge of its control, and the
    // pixels there show it.
    void ExpectLabelShows(const std::string& inControl, const std::string& inText,
                          const std::vector<unsigned long>& inBefore)
    {
        SCOPED_TRACE(inControl);
        juce::Component* control = Find(inControl);
        ASSERT_NE(control, nullptr);
        juce::Component* label = LabelOf(inControl);
        ASSERT_NE(label, nullptr) << "the control has no learn label";
        EXPECT_TRUE(WaitFor([&] { return TextOf(*label) == inText; })) << "label text: " << TextOf(*label);
        EXPECT_TRUE(label->isShowing());
        const juce::Rectangle<int> owner = BoundsInWindow(*control);
        const juce::Rectangle<int> shown = BoundsInWindow(*label);
        EXPECT_EQ(shown, owner.withTrimmedTop(owner.getHeight() - MidiAssignable::kLabelHeight))
            << "label at " << shown.toString() << ", control at " << owner.toString();
        EXPECT_TRUE(WaitFor([&] { return Pixels(StripOf(inControl)) != inBefore; })) << "nothing drawn in the label";
    }

    // The learn dialog on show, null when none shows.
    static Corvane::JuceCorvaneLib::ParamMidiAssignDialog* ShownDialog()
    {
        std::function<Corvane::JuceCorvaneLib::ParamMidiAssignDialog*(juce::Component&)> find =
            [&](juce::Component& inComponent) -> Corvane::JuceCorvaneLib::ParamMidiAssignDialog* {
            if (auto* dialog = dynamic_cast<Corvane::JuceCorvaneLib::ParamMidiAssignDialog*>(&inComponent);
                dialog && dialog->isShowing())
                return dialog;
            for (juce::Component* child : inComponent.getChildren())
                if (auto* found = find(*child))
                    return found;
            return nullptr;
        };
        juce::Desktop& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* found = find(*desktop.getComponent(i)))
                return found;
        return nullptr;
    }

    juce::Rectangle<int> StripOf(const std::string& inControl)
    {
        const juce::Rectangle<int> owner = BoundsOf(inControl);
        return owner.withTrimmedTop(owner.getHeight() - MidiAssignable::kLabelHeight);
    }
};

TEST_F(MidiLearnLabelJourney, ALearntControllerShowsInTheKnobsLabelAlongItsBottomEdge)
{
    Click("MIDI Learn");
    ASSERT_TRUE(WaitFor([&] { return Value("MIDI Assign") > 0.5; })) << "learn mode did not start";
    ASSERT_TRUE(Settle());

    const std::vector<unsigned long> knobStrip = Pixels(StripOf("Ch1 Input Gain"));
    ASSERT_NO_FATAL_FAILURE(Learn("Ch1 Input Gain", "Ch1InputGain", 21));
    ExpectLabelShows("Ch1 Input Gain", "21[1]", knobStrip);

    // Out of learn mode the labels go.
    Click("MIDI Learn");
    ASSERT_TRUE(WaitFor([&] { return Value("MIDI Assign") < 0.5; }));
    juce::Component* label = LabelOf("Ch1 Input Gain");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(WaitFor([&] { return !label->isShowing(); }));
}

// A switch is shorter than two labels: its label, "40[1]" once learnt, lies just above it, where
// the user reads it, and the switch looks the same with the label as without it.
TEST_F(MidiLearnLabelJourney, ASwitchsLabelLiesAboveTheSwitchAndLeavesItsFaceInSight)
{
    Click("MIDI Learn");
    ASSERT_TRUE(WaitFor([&] { return Value("MIDI Assign") > 0.5; })) << "learn mode did not start";
    ASSERT_TRUE(Settle());
    const std::pair<const char*, const char*> switches[] = {{"Ch1 Phase Reverse", "Ch1PhaseReverse"},
                                                            {"Stereo Mode", "StereoMode"}};
    int controller = 40;
    for (const auto& [control, parameter] : switches)
    {
        SCOPED_TRACE(control);
        juce::Component* label = LabelOf(control);
        ASSERT_NE(label, nullptr);
        const juce::Rectangle<int> face = BoundsOf(control);
        const juce::Rectangle<int> strip(face.getX(), face.getY() - MidiAssignable::kLabelHeight, face.getWidth(),
                                         MidiAssignable::kLabelHeight);
        EXPECT_TRUE(label->isShowing()) << "an unlearnt switch's label shows too, empty";
        EXPECT_EQ(BoundsInWindow(*label), strip);
        const std::vector<unsigned long> empty = Pixels(strip);

        ASSERT_NO_FATAL_FAILURE(Learn(control, parameter, controller));
        const std::string text = std::to_string(controller++) + "[1]";
        EXPECT_TRUE(WaitFor([&] { return TextOf(*label) == text; })) << "label text: " << TextOf(*label);
        EXPECT_TRUE(label->isShowing());
        EXPECT_EQ(BoundsInWindow(*label), strip);
        EXPECT_TRUE(WaitFor([&] { return Pixels(strip) != empty; })) << "nothing drawn in the label";
        ASSERT_TRUE(Settle());

        // Hidden for a moment: the switch's own pixels do not change, the label's strip does.
        const std::vector<unsigned long> withLabel = Pixels(face);
        const std::vector<unsigned long> stripWithLabel = Pixels(strip);
        label->setVisible(false);
        EXPECT_TRUE(WaitFor([&] { return Pixels(strip) != stripWithLabel; })) << "the label drew nothing";
        EXPECT_EQ(Pixels(face), withLabel) << "the label covers part of the switch";
        label->setVisible(true);
    }
}

TEST_F(MidiLearnLabelJourney, TheLearnDialogIsLeftUncoveredAndStopsLearningOnceAssigned)
{
    Click("MIDI Learn");
    ASSERT_TRUE(WaitFor([&] { return Value("MIDI Assign") > 0.5; })) << "learn mode did not start";
    ASSERT_TRUE(Settle());
    Click("Ch1 Presence Freq");
    Corvane::JuceCorvaneLib::ParamMidiAssignDialog* dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = ShownDialog()) != nullptr; })) << "no learn dialog";
    const juce::Component::SafePointer<juce::Component> watched(dialog);
    std::function<bool(juce::Component&)> learningIn = [&](juce::Component& inComponent) {
        if (auto* text = dynamic_cast<juce::Label*>(&inComponent); text && text->getText() == "Learning...")
            return text->isShowing();
        for (juce::Component* child : inComponent.getChildren())
            if (learningIn(*child))
                return true;
        return false;
    };
    const auto learning = [&] { return watched != nullptr && learningIn(*watched); };
    EXPECT_TRUE(WaitFor(learning)) << "the dialog does not say it is learning";
    // A control without a controller: the dialog learns. The pointer rests on the knob beside it,
    // and no tip opens over the dialog, at the press or later.
    EXPECT_FALSE(WaitFor([&] { return ShownTooltip() != nullptr; }, 1500))
        << "a tooltip shows over the learn dialog: \"" << ShownTooltipText() << "\"";

    ASSERT_TRUE(SendController(30, 0, 0.5)) << "the host's MIDI input reaches no parameter";
    ASSERT_TRUE(WaitFor([&] { return LabelOf("Ch1 Presence Freq") && TextOf(*LabelOf("Ch1 Presence Freq")) == "30[1]"; }));
    ASSERT_NE(watched.getComponent(), nullptr);
    EXPECT_TRUE(WaitFor([&] { return !learning(); })) << "\"Learning...\" stays after the assignment";
}

TEST_F(MidiLearnLabelJourney, AtALargerGuiSizeTheLabelsAndTheirTextGrowWithTheControls)
{
    Click("Toolbar_Settings_Button");
    ASSERT_TRUE(ClickMenuItem("Resize Window"));
    ASSERT_TRUE(ClickMenuItem("150%"));
    ASSERT_TRUE(WaitFor([&] { return WindowSize().getWidth() == 1200; }));
    Click("MIDI Learn");
    ASSERT_TRUE(WaitFor([&] { return Value("MIDI Assign") > 0.5; })) << "learn mode did not start";
    ASSERT_TRUE(Settle());
    const int height = juce::roundToInt(MidiAssignable::kLabelHeight * 1.5f);
    // Along a knob's bottom edge; just above a switch.
    const std::pair<const char*, bool> controls[] = {{"Ch1 Input Gain", false}, {"Ch1 Phase Reverse", true}};
    for (const auto& [control, above] : controls)
    {
        SCOPED_TRACE(control);
        auto* label = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent*>(LabelOf(control));
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(WaitFor([&] { return label->isShowing(); }));
        const juce::Rectangle<int> owner = BoundsInWindow(*Find(control));
        EXPECT_EQ(BoundsInWindow(*label), above ? owner.withY(owner.getY() - height).withHeight(height)
                                                : owner.withTrimmedTop(owner.getHeight() - height));
        EXPECT_NEAR(label->GetFont().getHeight(), MidiAssignable::kLabelFontHeight * 1.5f, 0.01f);
    }
}

} // namespace MidiLearnLabel_journey
} // namespace
