// A switched knob (LOW FREQ: 35, 60, 110 and 220 Hz) given a value between two of its steps, by
// each of those that set values: a learnt MIDI controller, the host, a preset and a restored
// state. It takes the nearest step, as the processor plays it: the controller holds the step and
// saves it, the knob's read-out names it and the knob is drawn pointing at it.

#include "preampprocessor/tests/journeys/JourneyHarness.h"

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/VST3/StateStream.h"

#include "public.sdk/source/common/memorystream.h"

#include <cmath>
#include <functional>
#include <string>

namespace {
namespace SwitchedKnobs_journey {

namespace JCL = Corvane::JuceCorvaneLib;
using Journeys::EditorJourney;

constexpr const char* kKnob = "Ch1 LowShelf Freq";
constexpr const char* kParameter = "Ch1LowShelfFreq";
// Controller value 64 of 127: between 60 Hz (1/3) and 110 Hz (2/3), nearer to 110 Hz.
constexpr double kBetween = 64.0 / 127.0;
constexpr double kStep110 = 2.0 / 3.0;
constexpr int kController = 30;

class SwitchedKnobsJourney : public EditorJourney
{
protected:
    JCL::ISlider& Knob() { return *dynamic_cast<JCL::ISlider*>(Find(kKnob)); }

    // The controller's state as a host saves it.
    JCL::PresetData SavedState()
    {
        Steinberg::IPtr<Steinberg::MemoryStream> stream = Steinberg::owned(new Steinberg::MemoryStream);
        EXPECT_EQ(Controller().getState(stream), Steinberg::kResultOk);
        stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
        JCL::PresetData record;
        EXPECT_EQ(Corvane::WrapperLib::ReadStateRecord(stream, record, "journey"),
                  Corvane::WrapperLib::StateRead::kRecord);
        return record;
    }

    // The controller restores inRecord as a host restores a project.
    void Restore(const JCL::PresetData& inRecord)
    {
        Steinberg::IPtr<Steinberg::MemoryStream> stream = Steinberg::owned(new Steinberg::MemoryStream);
        ASSERT_TRUE(Corvane::WrapperLib::WriteStateRecord(stream, inRecord, "journey"));
        stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
        ASSERT_EQ(Controller().setState(stream), Steinberg::kResultOk);
    }

    // Learn mode on, a click on the knob, the controller moved, learn mode off.
    void LearnTheController()
    {
        Click("MIDI Learn");
        ASSERT_TRUE(WaitFor([&] { return Value("MIDI Assign") > 0.5; })) << "learn mode did not start";
        ASSERT_TRUE(Settle());
        Click(kKnob);
        const double chosen = IdOf(kParameter);
        ASSERT_TRUE(WaitFor([&] { return Value("CurrentParamIdSelectedForMidiCCAssignment") == chosen; }));
        ASSERT_TRUE(SendController(kController, 0, 0.0)) << "the host's MIDI input reaches no parameter";
        ASSERT_TRUE(Settle());
        Click("MIDI Learn");
        ASSERT_TRUE(WaitFor([&] { return Value("MIDI Assign") < 0.5; }));
    }
};

TEST_F(SwitchedKnobsJourney, ASwitchedKnobTakesOnlyItsStepsWhoeverSetsIt)
{
    // The default is 110 Hz: the knob as it points there, before learn mode tints it.
    ASSERT_NEAR(Value(kParameter), kStep110, 1e-6);
    Hover("MIDI Learn");
    ASSERT_TRUE(Settle());
    const juce::Rectangle<int> knob = BoundsOf(kKnob);
    const std::vector<unsigned long> at110 = Pixels(knob);
    ASSERT_NO_FATAL_FAILURE(LearnTheController());

    const struct
    {
        const char* mWho;
        std::function<void()> mSet;
    } setters[] = {
        {"a MIDI controller", [&] { ASSERT_TRUE(SendController(kController, 0, kBetween)); }},
        {"the host", [&] { Controller().setParamNormalized(IdOf(kParameter), kBetween); }},
        {"a preset",
         [&] {
             JCL::PresetData preset;
             preset.mId.mName = "Qjswitched";
             preset.mId.mPack = "Qjbank";
             preset.mValues[kParameter] = static_cast<float>(kBetween);
             ASSERT_TRUE(Controller().GetPresetManager()->Load(preset, 0));
         }},
        {"a restored state",
         [&] {
             JCL::PresetData state = SavedState();
             state.mValues[kParameter] = static_cast<float>(kBetween);
             ASSERT_NO_FATAL_FAILURE(Restore(state));
         }},
    };
    for (const auto& setter : setters)
    {
        SCOPED_TRACE(setter.mWho);
        // From 35 Hz, the first step, to between the second and the third.
        Controller().setParamNormalized(IdOf(kParameter), 0.0);
        ASSERT_TRUE(WaitFor([&] { return Value(kParameter) == 0.0 && Pixels(knob) != at110; }));
        ASSERT_NO_FATAL_FAILURE(setter.mSet());
        EXPECT_TRUE(WaitFor([&] { return std::fabs(Value(kParameter) - kStep110) < 1e-6; }))
            << "the controller holds " << Value(kParameter);
        ASSERT_TRUE(Settle());
        EXPECT_NEAR(Knob().GetPaintedValue(), kStep110, 1e-6);
        const std::string readOut = Knob().GetTooltipText();
        EXPECT_NE(readOut.find(": 110 Hz"), std::string::npos) << readOut;
        EXPECT_TRUE(WaitFor([&] { return Pixels(knob) == at110; })) << "the knob points elsewhere than at 110 Hz";
        EXPECT_NEAR(SavedState().mValues[kParameter], kStep110, 1e-6) << "the saved state holds another value";
    }
}

} // namespace SwitchedKnobs_journey
} // namespace
